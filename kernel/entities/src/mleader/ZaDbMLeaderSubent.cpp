// A multileader's drawn pieces as sub-entities: the selection markers of
// its leader lines, landings, text and block mapped to paths and back, a
// piece as an entity of its own, and leader lines deleted by their path.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSubentId.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderSubentDetail {
using Style = ZaDbMLeaderStyle;
constexpr ZaDb::SubentType kPart = ZaDb::SubentType(5);

/// The landing of `root` is drawn as a piece of its own.
bool landingDrawn(const ZaDbMLeaderImpl* impl, const ML_LeaderRoot& root) {
  return impl->m_enableDogleg && root.m_attachmentDirection != Style::kAttachmentVertical &&
         root.m_landingDistance >= 1e-8 && impl->m_leaderLineType != Style::kSplineLeader;
}
}  // namespace ZaDbMLeaderSubentDetail
using namespace ZaDbMLeaderSubentDetail;

bool ZaDbMLeaderImpl::CheckGsMarker(const ZaDbObject* entity, ZaGsMarker marker) const {
  ZaDbMLeaderAnnotContextImpl* ctx = getCurContextData(entity, nullptr);
  if (marker >= 1 && marker <= 15000) {
    if (ctx->m_leaderRoots.isEmpty()) return false;
    const bool landings = landingDrawn(this, ctx->m_leaderRoots[0]);
    for (const ML_LeaderRoot& r : ctx->m_leaderRoots) {
      if (landings && marker == r.m_leaderIndex + 10001) return true;
      for (const ML_Leader& l : r.m_leaderLines)
        if (marker == l.m_leaderLineIndex + 1 || marker == l.m_leaderLineIndex + 5001) return true;
    }
    return false;
  }
  switch (ctx->m_contentType) {
    case Style::kMTextContent:
      return (marker == 15001 || marker == 15002) && ctx->getContent(Style::kMTextContent);
    case Style::kToleranceContent: return marker == 15003;
    case Style::kBlockContent:
      return ctx->getContent(Style::kBlockContent) && marker >= 15004 &&
             marker <= 15004 + ZaGsMarker(m_labels.length());
    default: return false;
  }
}

ZaResult ZaDbMLeader::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                  const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                  const ZaArray<ZaDbObjectId>* stack) const {
  assertReadEnabled();
  paths.setLogicalLength(0);
  if (marker == 0) return eOk;
  if (type != kPart) return eWrongSubentityType;
  if (!mleaderImpl()->CheckGsMarker(this, marker)) return eInvalidInput;
  ZaDbFullSubentPath path(ZaDbObjectId(), kPart, marker);
  path.objectIds().setLogicalLength(0);
  if (stack)
    for (auto i = stack->length(); i > 0; --i) path.objectIds().append((*stack)[i - 1]);
  if (path.objectIds().isEmpty() || path.objectIds().last() != objectId()) path.objectIds().append(objectId());
  paths.append(path);
  return eOk;
}

ZaResult ZaDbMLeader::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  if (path.objectIds().isEmpty()) return eNotApplicable;
  markers.append(path.subentId().index());
  return eOk;
}

void ZaDbMLeader::deleteSubentPaths(const ZaDbFullSubentPathArray& paths) {
  assertWriteEnabled();
  ZaDbMLeaderAnnotContextImpl* ctx = mleaderImpl()->getCurContextData(this, nullptr);
  for (const ZaDbFullSubentPath& path : paths) {
    if (path.objectIds().isEmpty() || path.objectIds().last() != objectId()) continue;
    const std::int64_t marker = path.subentId().index();
    if (marker < 5001 || marker > 10000) continue;
    if (ZaDbMLeaderImpl::findLeaderLine(ctx, std::int32_t(marker - 5001))) removeLeaderLine(std::int32_t(marker - 5001));
  }
}

bool ZaDbMLeader::isOverride(std::int32_t lineIndex, ML_Leader::OverrideBit bit) const {
  assertReadEnabled();
  return ZaDbMLeaderImpl::safeGetLeaderLine(mleaderImpl()->getCurContextData(this, nullptr), lineIndex, nullptr)
      ->isOverride(bit);
}

namespace ZaDbMLeaderSubentDetail {
ZaSmartPtr<ZaDbEntity> lineBetween(const ZaDbMLeader* m, const ZaGePoint3d& a, const ZaGePoint3d& b,
                                   const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(a, b), kZaRxObjAttach);
  line->setLayer(m->layerId());
  line->setNormal(impl->getCurContextData(m, nullptr)->m_plane.normal());
  const bool own = !style;
  line->setLinetype(own || impl->isOverride(ZaDbMLeader::kLeaderLineTypeId) ? impl->m_leaderLineTypeId
                                                                             : style->leaderLineTypeId());
  line->setLineWeight(own || impl->isOverride(ZaDbMLeader::kLeaderLineWeight)
                          ? ZaDb::LineWeight(impl->m_leaderLineWeight)
                          : style->leaderLineWeight());
  line->setColor(own || impl->isOverride(ZaDbMLeader::kLeaderLineColor) ? impl->m_leaderLineColor
                                                                         : style->leaderLineColor());
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

ZaSmartPtr<ZaDbEntity> leaderPiece(const ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx, ZaGsMarker marker,
                                   const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  for (const ML_LeaderRoot& r : ctx->m_leaderRoots) {
    const ZaGePoint3d end = r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance;
    if (marker > 10000 && landingDrawn(impl, r) && r.m_leaderIndex + 10001 == marker)
      return lineBetween(m, r.m_lastLeaderPoint, end, style);
    for (const ML_Leader& l : r.m_leaderLines) {
      if (marker > 10000 || l.m_leaderLineIndex + 5001 != marker) continue;
      // A line of two points stands alone; longer ones and splines are
      // not made into entities here.
      if (impl->m_leaderLineType != Style::kStraightLeader || l.m_points.length() != 1) return nullptr;
      return lineBetween(m, l.m_points[0], landingDrawn(impl, r) ? r.m_lastLeaderPoint : end, style);
    }
  }
  return nullptr;
}
}  // namespace ZaDbMLeaderSubentDetail

ZaSmartPtr<ZaDbEntity> ZaDbMLeader::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  const ZaGsMarker marker = path.subentId().index();
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
  if (marker > 5000 && marker <= 15000) return leaderPiece(this, ctx, marker, style.get());
  if (marker == 15001 && ctx->m_contentType == Style::kMTextContent) {
    ZaSmartPtr<ZaDbMText> text = impl->mtext(this, ctx, true, false);
    return ZaSmartPtr<ZaDbEntity>(text.get());
  }
  if (marker == 15004 && ctx->m_contentType == Style::kBlockContent)
    if (const auto* block = static_cast<const MLContent_Block*>(ctx->getContent(Style::kBlockContent))) {
      ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(this, *block);
      return ZaSmartPtr<ZaDbEntity>(ref.get());
    }
  return nullptr;
}
