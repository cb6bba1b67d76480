// The readers the "VN_Db" module puts into the linkage factory: one row per
// primary id, in the order the start-up sets them. The display attribute
// reader of id 0x41 comes with its classes.
#include "dgn/module/ZaDgnModule.h"

#include <cstdint>

#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "dgn/linkage/ZaDgCellLinkages.h"
#include "dgn/linkage/ZaDgDataLinkages.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "dgn/linkage/ZaDgLineStyleModificationLinkage.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "dgn/linkage/ZaDgRecordLinkages.h"
#include "dgn/linkage/ZaDgSheetLinkages.h"
#include "dgn/linkage/ZaDgTextLinkages.h"

namespace {
struct LinkageHandler {
  std::uint16_t primaryId;
  ZaDgLinkageReader reader;
};

// The ten database ids share one reader, which tells the type by the id.
const LinkageHandler kLinkageHandlers[] = {
    {ZaDgStringLinkage::kPrimaryId, &ZaDgStringLinkageImpl::createObject},
    {ZaDgDependencyLinkage::kPrimaryId, &zadgReadDependencyLinkage},
    {ZaDgBrepLinkage::kPrimaryId, &ZaDgBrepLinkageImpl::createObject},
    {ZaDgElementVersionLinkage::kPrimaryId, &ZaDgElementVersionLinkageImpl::createObject},
    {ZaDgByteArrayLinkage::kPrimaryId, &ZaDgByteArrayLinkageImpl::createObject},
    {ZaDgFilterMemberLinkage::kPrimaryId, &ZaDgFilterMemberLinkageImpl::createObject},
    {ZaDgLineStyleModificationLinkage::kPrimaryId, &readLineStyleModificationLinkage},
    {ZaDgSeedPointsLinkage::kPrimaryId, &readSeedPointsLinkage},
    {ZaDgThicknessLinkage::kPrimaryId, &zadgReadThicknessLinkage},
    {ZaDgInfiniteLineLinkage::kPrimaryId, &zadgReadInfiniteLineLinkage},
    {ZaDgXmlLinkage::kPrimaryId, &readXmlLinkage},
    {ZaDgSheetModelLinkage::kPrimaryId, &readSheetModelLinkage},
    {ZaDgSheetAnnotationScaleLinkage::kPrimaryId, &readSheetAnnotationScaleLinkage},
    {ZaDgSheetModelExtensionLinkage::kPrimaryId, &readSheetModelExtensionLinkage},
    {0x0020, &readDBLinkage},
    {0x0F81, &readDBLinkage},
    {0x1971, &readDBLinkage},
    {0x3948, &readDBLinkage},
    {0x3A77, &readDBLinkage},
    {0x4F58, &readDBLinkage},
    {0x5E62, &readDBLinkage},
    {0x5800, &readDBLinkage},
    {0x6091, &readDBLinkage},
    {0x71FB, &readDBLinkage},
    {ZaDgMaterialLinkage::kPrimaryId, &zadgReadMaterialLinkage},
    {ZaDgReferenceAttachPathLinkage::kPrimaryId, &readReferenceAttachPathLinkage},
    {ZaDgOleLinkage::kPrimaryId, &readOleLinkage},
    {ZaDgDoubleArrayLinkage::kPrimaryId, &ZaDgDoubleArrayLinkageImpl::createObject},
    {ZaDgBitMaskLinkage::kPrimaryId, &readBitMaskLinkage},
    {ZaDgTextIndentationLinkage::kPrimaryId, &readTextIndentationLinkage},
    {ZaDgBoundaryClipLinkage::kPrimaryId, &readBoundaryClipLinkage},
    {ZaDgTextAnnotationLinkage::kPrimaryId, &readTextAnnotationLinkage},
    {ZaDgAssocRegionLinkage::kPrimaryId, &readAssocRegionLinkage},
    {ZaDgSharedCellFlagsLinkage::kPrimaryId, &readSharedCellFlagsLinkage},
};
}  // namespace

void ZaDgnModule::setLinkageHandlers() {
  for (const LinkageHandler& row : kLinkageHandlers) zadgSetLinkageHandler(row.primaryId, row.reader);
}

void ZaDgnModule::removeLinkageHandlers() {
  for (const LinkageHandler& row : kLinkageHandlers) zadgSetLinkageHandler(row.primaryId, nullptr);
}
