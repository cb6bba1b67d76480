// A multileader's drawn pieces as sub-entities: the selection markers of
// its leader lines, landings, text and block mapped to paths and back, a
// piece as an entity of its own, and leader lines deleted by their path.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSubentId.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderSubentDetail {
using Style = ZaDbMLeaderStyle;
// The one subentity type that marker lookups accept and that the resulting paths carry; another
// type is answered with eWrongSubentityType.
constexpr ZaDb::SubentType kPart = ZaDb::SubentType(5);

/// The landing of `root` is drawn as a piece of its own.
bool landingDrawn(const ZaDbMLeaderImpl* impl, const ML_LeaderRoot& root) {
  // When this is false, linePiece runs the leader line on to the far end of the landing, so the
  // landing is either a piece of its own or part of the line.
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
      // The block itself is 15004 and each label adds one marker after it, so three labels make
      // 15004 to 15007 valid.
      return ctx->getContent(Style::kBlockContent) && marker >= 15004 &&
             marker <= 15004 + ZaGsMarker(m_labels.length());
    default: return false;
  }
}

ZaResult ZaDbMLeader::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                  const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                  const ZaArray<ZaDbObjectId>* stack) const {
  assertReadEnabled();
  // Emptied before the checks, so that an error leaves no old paths behind. Marker zero names no
  // piece and succeeds with an empty result.
  paths.setLogicalLength(0);
  if (marker == 0) return eOk;
  if (type != kPart) return eWrongSubentityType;
  if (!mleaderImpl()->CheckGsMarker(this, marker)) return eInvalidInput;
  ZaDbFullSubentPath path(ZaDbObjectId(), kPart, marker);
  path.objectIds().setLogicalLength(0);
  // The stack is copied in reverse, because a path ends with the entity itself: a stack of this
  // entity, then B, then A gives A, B, this entity. The own id is added below only if the stack
  // did not supply it.
  if (stack)
    for (auto i = stack->length(); i > 0; --i) path.objectIds().append((*stack)[i - 1]);
  if (path.objectIds().isEmpty() || path.objectIds().last() != objectId()) path.objectIds().append(objectId());
  paths.append(path);
  return eOk;
}

ZaResult ZaDbMLeader::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  if (path.objectIds().isEmpty()) return eNotApplicable;
  // The path carries its marker as the subentity index, so the way back is just a read. The marker
  // is appended to what the caller's array holds, and it is not checked against the leaders.
  markers.append(path.subentId().index());
  return eOk;
}

ZaResult ZaDbMLeader::subDeleteSubentPaths(const ZaDbFullSubentPathArray& paths) {
  assertWriteEnabled();
  return mleaderImpl()->DeleteSubentPath(this, paths);
}

// The marker names a leader line, and that line goes (not the leader that
// happens to carry the line's number).
ZaResult ZaDbMLeaderImpl::DeleteSubentPath(ZaDbMLeader* entity, const ZaDbFullSubentPathArray& paths) {
  for (const ZaDbFullSubentPath& path : paths) {
    // Paths that end in another entity are passed over without an error, as are markers outside
    // the leader line range, such as those of landings and text.
    if (path.objectIds().isEmpty() || path.objectIds().last() != entity->objectId()) continue;
    const std::int64_t marker = path.subentId().index();
    if (marker < 5001 || marker > 10000) continue;
    const auto line = std::int32_t(marker - 5001);
    if (findLeaderLine(getCurContextData(entity, nullptr), line)) entity->removeLeaderLine(line);
  }
  return eOk;
}

bool ZaDbMLeader::isOverride(std::int32_t lineIndex, ML_Leader::OverrideBit bit) const {
  assertReadEnabled();
  return ZaDbMLeaderImpl::safeGetLeaderLine(mleaderImpl()->getCurContextData(this, nullptr), lineIndex, nullptr)
      ->isOverride(bit);
}

namespace ZaDbMLeaderSubentDetail {
/// The leader's linetype, lineweight and colour (the entity's where it
/// overrides them, else the style's) and the entity's layer.
void leaderTraits(const ZaDbMLeader* m, ZaDbEntity* piece, const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  // Without a style to fall back on, the entity's stored values are used whether or not they are
  // marked as overrides.
  const bool own = !style;
  piece->setLayer(m->layerId());
  piece->setLinetype(own || impl->isOverride(ZaDbMLeader::kLeaderLineTypeId) ? impl->m_leaderLineTypeId
                                                                              : style->leaderLineTypeId());
  piece->setLineWeight(own || impl->isOverride(ZaDbMLeader::kLeaderLineWeight)
                           ? ZaDb::LineWeight(impl->m_leaderLineWeight)
                           : style->leaderLineWeight());
  piece->setColor(own || impl->isOverride(ZaDbMLeader::kLeaderLineColor) ? impl->m_leaderLineColor
                                                                          : style->leaderLineColor());
}

ZaSmartPtr<ZaDbEntity> lineBetween(const ZaDbMLeader* m, const ZaGePoint3d& a, const ZaGePoint3d& b,
                                   const ZaDbMLeaderStyle* style) {
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(a, b), kZaRxObjAttach);
  leaderTraits(m, line.get(), style);
  line->setNormal(m->mleaderImpl()->getCurContextData(m, nullptr)->m_plane.normal());
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

// Copies from the polyline, so leaderTraits must have been applied to it before the first vertex
// is made.
void vertexTraits(ZaDbEntity* vertex, const ZaDbEntity* poly) {
  vertex->setColor(poly->color());
  vertex->setLinetype(poly->linetypeId());
  vertex->setLinetypeScale(poly->linetypeScale());
  vertex->setLineWeight(poly->lineWeight());
  vertex->setLayer(poly->layerId());
}

/// A flat polyline in the points' plane, a 3D one when they are not
/// coplanar; closed when the last point returns to the first.
ZaSmartPtr<ZaDbEntity> polylineThrough(const ZaDbMLeader* m, ZaGePoint3dArray points, const ZaDbMLeaderStyle* style) {
  // The repeated end point is dropped and the closed flag takes its place: A, B, C, A becomes
  // three vertices and a closing segment. The array is a copy, so the caller's points stay whole.
  const bool closed = points.first().isEqualTo(points.last());
  if (closed) points.setLogicalLength(points.length() - 1);
  ZaGeVector3d normal;
  if (geCalculateNormal(points, &normal) != ZaGe::kConditionOk) {
    ZaSmartPtr<ZaDb3dPolyline> poly(new ZaDb3dPolyline, kZaRxObjAttach);
    leaderTraits(m, poly.get(), style);
    for (const ZaGePoint3d& q : points) {
      ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
      vertexTraits(v.get(), poly.get());
      poly->appendVertex(v.get());
    }
    if (closed) poly->makeClosed();
    return ZaSmartPtr<ZaDbEntity>(poly.get());
  }
  // Snapping to the exact Z axis keeps rounding in the computed normal from tilting a polyline
  // that lies flat.
  if (normal.isParallelTo(ZaGeVector3d::kZAxis)) normal = ZaGeVector3d::kZAxis;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  ZaSmartPtr<ZaDb2dPolyline> poly(new ZaDb2dPolyline, kZaRxObjAttach);
  leaderTraits(m, poly.get(), style);
  poly->setNormal(normal);
  // The points share one plane, so the first gives the height for all of them. With the Z axis as
  // normal and points at z = 5, the elevation and each vertex's z are 5.
  const double elevation = (toPlane * points[0]).z;
  poly->setElevation(elevation);
  for (const ZaGePoint3d& q : points) {
    const ZaGePoint3d local = toPlane * q;
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(local.x, local.y, elevation)), kZaRxObjAttach);
    vertexTraits(v.get(), poly.get());
    poly->appendVertex(v.get());
  }
  if (closed) poly->makeClosed();
  return ZaSmartPtr<ZaDbEntity>(poly.get());
}

/// A spline fitted through the points as the leader draws it; null when
/// two points in a row coincide.
ZaSmartPtr<ZaDbEntity> splineThrough(const ZaDbMLeader* m, const ML_LeaderRoot& root, const ZaGePoint3dArray& points,
                                     const ZaDbMLeaderStyle* style) {
  // Reading points[1] below needs at least two points, which linePiece has made sure of.
  for (unsigned i = 1; i < points.length(); ++i)
    if (points[i].isEqualTo(points[i - 1])) return nullptr;
  ZaGeVector3d start = points[1] - points[0];
  // With an attachment direction of zero the curve ends along the dogleg, so it runs smoothly into
  // the landing; otherwise it ends along its last segment.
  ZaGeVector3d end = root.m_attachmentDirection != 0 ? points.last() - points[points.length() - 2]
                                                     : root.m_doglegDirection;
  if (start.length() > 1e-10) start.normalize();
  if (end.length() > 1e-10) end.normalize();
  // This curve is not returned; it only supplies the degree and the fit tolerance with which the
  // spline entity is fitted through the same points.
  ZaGeNurbCurve3d curve;
  curve.setFitData(points, start, end);
  ZaSmartPtr<ZaDbSpline> spline(new ZaDbSpline, kZaRxObjAttach);
  ZaGeTol tol = ZaGeContext::gTol;
  curve.getFitTolerance(tol);
  spline->setFitData(points, curve.degree(), tol.equalPoint(), start, end);
  leaderTraits(m, spline.get(), style);
  return ZaSmartPtr<ZaDbEntity>(spline.get());
}

ZaSmartPtr<ZaDbEntity> linePiece(const ZaDbMLeader* m, const ML_LeaderRoot& r, const ML_Leader& l,
                                 const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaGePoint3dArray points = l.m_points;
  // The stored vertices stop short of the connection point, so it is added here, or the far end of
  // the landing when that is not a separate piece. A line without vertices ends up with one point
  // and gives null.
  points.append(landingDrawn(impl, r) ? r.m_lastLeaderPoint
                                      : r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance);
  if (points.length() < 2) return nullptr;
  // Tested before the count, so that a spline leader with just two points still becomes a spline
  // and not a straight line.
  if (impl->m_leaderLineType == Style::kSplineLeader) return splineThrough(m, r, points, style);
  if (points.length() == 2) return lineBetween(m, points[0], points[1], style);
  return polylineThrough(m, points, style);
}

ZaSmartPtr<ZaDbEntity> leaderPiece(const ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx, ZaGsMarker marker,
                                   const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  for (const ML_LeaderRoot& r : ctx->m_leaderRoots) {
    const ZaGePoint3d end = r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance;
    if (marker > 10000 && landingDrawn(impl, r) && r.m_leaderIndex + 10001 == marker)
      return lineBetween(m, r.m_lastLeaderPoint, end, style);
    // Landings have been dealt with above, so a marker over 10000 has nothing more to match in
    // this root. Invisible leader lines yield no piece, but that does not hide their landing.
    if (marker > 10000 || impl->m_leaderLineType == Style::kInVisibleLeader) continue;
    for (const ML_Leader& l : r.m_leaderLines)
      if (l.m_leaderLineIndex + 5001 == marker) return linePiece(m, r, l, style);
  }
  return nullptr;
}

ZaSmartPtr<ZaDbEntity> textPiece(const ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx,
                                 const ZaDbMLeaderStyle* style) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  const auto* content = static_cast<const MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  ZaSmartPtr<ZaDbMText> text = content ? impl->mtext(m, ctx, true, false) : nullptr;
  if (!text) return nullptr;
  if (impl->isOverride(ZaDbMLeader::kTextColor) || !style) text->setColor(content->m_color);
  else text->setColor(style->textColor());
  text->setNormal(content->m_normal);
  return ZaSmartPtr<ZaDbEntity>(text.get());
}

/// The block reference with an attribute per label.
ZaSmartPtr<ZaDbEntity> blockPiece(const ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  const auto* block = static_cast<const MLContent_Block*>(ctx->getContent(Style::kBlockContent));
  ZaSmartPtr<ZaDbBlockReference> ref = block ? ZaDbMLeaderGeometry::blockReferenceOf(m, *block) : nullptr;
  if (!ref) return nullptr;
  for (unsigned k = 0; k < impl->m_labels.length(); ++k) {
    const ML_Label& label = impl->m_labels[k];
    ZaSmartPtr<ZaDbAttributeDefinition> def =
        ZaDbAttributeDefinition::cast(label.m_attDefId.openObject(ZaDb::kForRead).get());
    // A label whose definition cannot be opened is left out, so the reference may carry fewer
    // attributes than there are labels.
    if (!def) continue;
    ZaSmartPtr<ZaDbAttribute> att(new ZaDbAttribute, kZaRxObjAttach);
    if (ZaDbDatabase* db = m->database()) att->setDatabaseDefaults(db, false);
    att->setAttributeFromBlock(def.get(), ref->blockTransform());
    // Follows setAttributeFromBlock so that the label's text, not the one from the definition, is
    // what remains.
    att->setTextString(label.m_text);
    ZaDbMLeaderImpl::copyAttributeField(m, int(k) + 1, att.get());
    ref->appendAttribute(att.get());
  }
  return ZaSmartPtr<ZaDbEntity>(ref.get());
}
}  // namespace ZaDbMLeaderSubentDetail

ZaSmartPtr<ZaDbEntity> ZaDbMLeader::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  const ZaGsMarker marker = path.subentId().index();
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
  // Tries the style that MLeaderStyleForMLeaderOverrides finds. If that throws, style stays null
  // and leaderTraits and textPiece use the entity's own values.
  if (!style) {
    try {
      style = ZaDbMLeaderImpl::MLeaderStyleForMLeaderOverrides(this);
    } catch (const ZaError&) {
      // A drawing without its style dictionary: the entity's own values.
    }
  }
  // Fewer markers lead to an entity than CheckGsMarker accepts: 1 to 5000, 15002 and those of
  // single labels end in null.
  if (marker > 5000 && marker <= 15000) return leaderPiece(this, ctx, marker, style.get());
  if (marker == 15001 && ctx->m_contentType == Style::kMTextContent) return textPiece(this, ctx, style.get());
  if (marker == 15004 && ctx->m_contentType == Style::kBlockContent) return blockPiece(this, ctx);
  return nullptr;
}
