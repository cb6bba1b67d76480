// Whole-record copies of the general element record, the scale it carries
// over beside the geometry, and the thickness it keeps from its linkage.
#include "dgn/elements/ZaDgElementGeneral.h"

#include <cmath>
#include <cstring>

#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr double kZeroThickness = 1e-10;

// The thickness linkage of a value and direction as a whole record (header
// word included), ready for the linkage container.
ZaBinaryData thicknessRecord(double thickness, const ZaGeVector3d& direction) {
  if (!ZaDgThicknessLinkage::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDgThicknessLinkage> linkage = ZaDgThicknessLinkage::cast(zaRxCreateFrom(ZaDgThicknessLinkage::desc()));
  if (linkage.isNull()) throw ZaError(eNotInitializedYet);
  linkage->setThickness(thickness);
  if (!direction.isZeroLength()) linkage->setThicknessDirection(direction);
  ZaBinaryData payload;
  linkage->getData(payload);
  ZaDgAttributeLinkageHeader header(ZaDgThicknessLinkage::kPrimaryId, payload.length() + 4);
  header.setModifiedFlag(true);
  ZaBinaryData record;
  record.resize(header.getLinkageDataSize(), 0);
  const std::uint32_t word = header.getLinkageHeaderValue();
  for (int i = 0; i < 4; ++i) record.asArrayPtr()[i] = std::uint8_t(word >> (8 * i));
  std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), payload.length());
  return record;
}
}  // namespace

ZaResult CDGElementGeneral::directCopyFrom(const CDGElementGeneral* source) {
  if (!source) return eNullObjectPointer;
  if (source == this) return eOk;
  if (source->m_header.displayData()) {
    m_header = source->m_header;
  } else {
    // A source without display header leaves this record's in place.
    m_header.CDGElmHeader::operator=(source->m_header);
    m_header.setTake3dFromOwner(source->m_header.take3dFromOwner());
  }
  m_header.header().elementId = 0;
  m_scale = source->m_scale;
  m_thickness = source->m_thickness;
  m_thicknessDirection = source->m_thicknessDirection;
  m_thicknessModified = source->m_thicknessModified;
  m_display = source->m_display;
  m_materialName = source->m_materialName;
  m_materialPaletteIndex = source->m_materialPaletteIndex;
  copyRecordDataFrom(*source);
  return eOk;
}

ZaResult CDGElementGeneral::StoreScaleValue(double factor) {
  if (m_thickness != 0.0) {
    m_thickness *= factor;
    m_thicknessModified = true;
  }
  m_scale *= factor;
  return eOk;
}

void CDGElementGeneral::setThickness(double thickness) {
  m_thickness = thickness;
  m_thicknessModified = true;
}

void CDGElementGeneral::setThicknessDirection(const ZaGeVector3d& direction) {
  m_thicknessDirection = direction;
  m_thicknessModified = true;
}

void CDGElementGeneral::readThickness() {
  m_thickness = 0.0;
  m_thicknessModified = false;
  auto found = linkages().items().find(ZaDgThicknessLinkage::kPrimaryId);
  if (found == linkages().items().end()) {
    m_thicknessDirection = ZaGeVector3d(0, 0, 0);
    return;
  }
  const ZaBinaryData& bytes = found->second.data;
  // Header, type and one value at least; a shorter record is damage and
  // gives no thickness.
  if (bytes.length() < 16 || !ZaDgThicknessLinkage::desc()) return;
  ZaDgAttributeLinkagePtr read = zadgReadThicknessLinkage(bytes.getPtr(), bytes.length());
  ZaSmartPtr<ZaDgThicknessLinkage> linkage = ZaDgThicknessLinkage::cast(read.get());
  if (linkage.isNull()) return;
  m_thickness = linkage->getThickness();
  m_thicknessDirection = linkage->getThicknessDirection();
  // The linkage holds the size the file stored; the record may have been
  // scaled since.
  if (std::fabs(m_scale - 1.0) > 1e-10) m_thickness *= m_scale;
}

void CDGElementGeneral::updateLinkageBasedData(std::uint16_t linkageId, bool present) {
  if (linkageId == ZaDgThicknessLinkage::kPrimaryId) readThickness();
  if (linkageId == ZaDgDisplayStyleLinkage::kPrimaryId) {
    // The palette index is not read again with them.
    const std::uint32_t palette = m_materialPaletteIndex;
    readDisplayAttributes();
    m_materialPaletteIndex = palette;
  }
  if (linkageId == ZaDgMaterialLinkage::kPrimaryId) {
    if (!present) m_materialName = ZaString();
    else readMaterialName();
  }
}

void CDGElementGeneral::writeLinkageArea(ZaBinaryData& area, bool clearModified) const {
  if (!m_thicknessModified) return linkages().writeData(area, clearModified);
  // A changed thickness replaces the stored thickness linkages.
  ZaDgLinkageData regenerated = linkages();
  regenerated.items().erase(ZaDgThicknessLinkage::kPrimaryId);
  if (std::fabs(m_thickness) > kZeroThickness) {
    ZaBinaryData record = thicknessRecord(m_thickness, m_thicknessDirection);
    regenerated.addItem(record.getPtr(), record.length());
  }
  regenerated.writeData(area, clearModified);
}
