// The base vectorizer's geometry calls: the common prologue, the extrusion
// from the thickness trait, per-segment selection markers and text bases.
#include <cmath>
#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/vectorizer/GiRasterWrappers.h"
#include "gi/vectorizer/GiTextBasis.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

// Sends primitives to a geometry destination once the shared prologue has passed: nothing is drawn
// when the vectorizer is not effectively visible or a regeneration abort is signalled, and
// onTraitsModified runs before the geometry goes out. Curves, polylines and text also get an
// extrusion vector built from the effective thickness and kept in one shared member. Clip
// boundaries are drawn as outlines before they are pushed, and the model-to-view link is switched
// off and on as the clip set becomes empty or stops being so. Eye and device calls skip the usual
// destination and enter the pipeline at a chosen entry point.
bool ZaGiBaseVectorizer::beginGeometry() {
  if (!effectivelyVisible() || regenAbort()) return false;
  onTraitsModified();
  return true;
}

const ZaGeVector3d* ZaGiBaseVectorizer::extrusion(const ZaGeVector3d& normal) {
  const double t = effectiveTraits().thickness();
  // A null result means no extrusion, either because the thickness is within 1e-10 of zero or
  // because the normal has no direction to scale. The sign of the thickness is kept, so thickness
  // -2 with normal (0,0,5) gives (0,0,-2).
  if (std::fabs(t) <= 1e-10 || normal.isZeroLength()) return nullptr;
  // The result lives in a member, so the returned pointer stays valid after return but its content
  // is overwritten by the next call that yields an extrusion. Use it before asking for another.
  m_extrusionVector = normal.normal() * t;
  return &m_extrusionVector;
}

const ZaGeVector3d* ZaGiBaseVectorizer::extrusion(const ZaGePoint3d& p1, const ZaGePoint3d& p2,
                                                  const ZaGePoint3d& p3) {
  // Points (0,0,0), (1,0,0) and (0,1,0) give the normal (0,0,1). Collinear or coincident points
  // give a zero cross product, which the other overload turns into null.
  return extrusion((p2 - p1).crossProduct(p3 - p1));
}

void ZaGiBaseVectorizer::pushModelTransform(const ZaGeVector3d& normal) {
  // Both push overloads add one matrix to the stack in m_pModelToView, so each needs its own
  // popModelTransform.
  m_pModelToView->pushModelTransform(ZaGeMatrix3d::planeToWorld(normal));
}
void ZaGiBaseVectorizer::pushModelTransform(const ZaGeMatrix3d& xfm) { m_pModelToView->pushModelTransform(xfm); }
void ZaGiBaseVectorizer::popModelTransform() { m_pModelToView->popModelTransform(); }

void ZaGiBaseVectorizer::circle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
  if (beginGeometry()) destination().circleProc(center, radius, normal, extrusion(normal));
}

void ZaGiBaseVectorizer::circle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  if (beginGeometry()) destination().circleProc(p1, p2, p3, extrusion(p1, p2, p3));
}

void ZaGiBaseVectorizer::circularArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                     const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType) {
  if (beginGeometry())
    destination().circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, extrusion(normal));
}

void ZaGiBaseVectorizer::circularArc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                     ZaGiArcType arcType) {
  if (beginGeometry()) destination().circularArcProc(start, point, end, arcType, extrusion(start, point, end));
}

void ZaGiBaseVectorizer::polyline(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                                  std::int64_t marker) {
  // The prologue is tested first, so a visible but empty polyline still triggers onTraitsModified.
  if (!beginGeometry() || n <= 0 || !points) return;
  // Without a normal there is no direction to extrude along, so the thickness is ignored.
  const ZaGeVector3d* ext = pNormal ? extrusion(*pNormal) : nullptr;
  // Unless the marker is at least 1 and bit 0x100 is set in the context flags, the polyline goes
  // out whole and carries its marker as an argument.
  if (marker < 1 || !(m_drawContextFlags & 0x100)) {
    destination().polylineProc(n, points, pNormal, ext, marker);
    return;
  }
  // A single point has no segment, so the loop below would send nothing for it.
  if (n == 1) {
    setSelectionMarker(marker);
    destination().polylineProc(n, points, pNormal, ext, -1);
    return;
  }
  // Each segment gets its own marker: four points with marker 10 give segments 0-1, 1-2 and 2-3
  // the markers 10, 11 and 12. The marker is set beforehand, so the call itself passes -1.
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    setSelectionMarker(marker + i);
    destination().polylineProc(2, points + i, pNormal, ext, -1);
  }
}

void ZaGiBaseVectorizer::polygon(std::int32_t n, const ZaGePoint3d* points) {
  if (beginGeometry() && n > 0 && points) destination().polygonProc(n, points, nullptr, nullptr);
}

void ZaGiBaseVectorizer::polygon(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal) {
  // The normal is passed on but the extrusion is null, so thickness has no effect on polygons.
  if (beginGeometry() && n > 0 && points) destination().polygonProc(n, points, pNormal, nullptr);
}

void ZaGiBaseVectorizer::pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) {
  if (beginGeometry()) destination().plineProc(polyline, nullptr, fromIndex, numSegs);
}

void ZaGiBaseVectorizer::mesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* points,
                              const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                              const ZaGiVertexData* pVertexData) {
  // The size is tested before the prologue, so an empty mesh does not trigger onTraitsModified.
  if (rows < 1 || columns < 1) return;
  if (beginGeometry()) destination().meshProc(rows, columns, points, pEdgeData, pFaceData, pVertexData);
}

void ZaGiBaseVectorizer::shell(std::int32_t numVertices, const ZaGePoint3d* points, std::int32_t faceListSize,
                               const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                               const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  if (beginGeometry())
    destination().shellProc(numVertices, points, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiBaseVectorizer::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                              double height, double width, double oblique, const ZaString& msg) {
  if (!beginGeometry()) return;
  m_pContext->getDefaultTextStyle(m_textStyle);
  ZaGeVector3d u, v;
  // Height, width factor, slant and mirroring all go into the two basis vectors here.
  zagiCalculateTextBasis(u, v, normal, direction, height, width, oblique, m_textStyle.isBackward(),
                         m_textStyle.isUpsideDown());
  // The height is already in u and v, so the style's own size is set to 1 to keep it from counting
  // twice. This must follow the fetch of the default style, which fills the same member.
  m_textStyle.setTextSize(1.0);
  onTextProcessing(position, u, v);
  modelDestination().textProc(position, u, v, msg.c_str(), std::int32_t(msg.getLength()), true, &m_textStyle,
                              extrusion(normal));
}

void ZaGiBaseVectorizer::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                              const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pStyle) {
  if (!beginGeometry() || !pStyle) return;
  ZaGeVector3d u, v;
  // Here the size and shape come from the caller's style, which stays unchanged; the destination
  // receives the prepared copy in m_textStyle.
  zagiCalculateTextBasis(u, v, normal, direction, pStyle->textSize(), pStyle->xScale(), pStyle->obliquingAngle(),
                         pStyle->isBackward(), pStyle->isUpsideDown());
  onTextProcessing(position, u, v);
  zagiPrepareTextStyle(*pStyle, m_textStyle);
  modelDestination().textProc(position, u, v, msg, length, raw, &m_textStyle, extrusion(normal));
}

void ZaGiBaseVectorizer::xline(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  // The second argument is a direction, not a point, hence the subtraction; ray does the same.
  if (beginGeometry()) modelDestination().xlineProc2(p1, p2 - p1);
}

void ZaGiBaseVectorizer::ray(const ZaGePoint3d& base, const ZaGePoint3d& through) {
  if (beginGeometry()) modelDestination().rayProc2(base, through - base);
}

void ZaGiBaseVectorizer::nurbs(const ZaGeNurbCurve3d& curve) {
  if (beginGeometry()) destination().nurbsProc(curve);
}

void ZaGiBaseVectorizer::ellipArc(const ZaGeEllipArc3d& arc, const ZaGePoint3d* endPoints, ZaGiArcType arcType) {
  if (beginGeometry()) destination().ellipArcProc(arc, endPoints, arcType, nullptr);
}

void ZaGiBaseVectorizer::worldLine(const ZaGePoint3d points[2]) {
  if (!beginGeometry()) return;
  // The destination expects model coordinates, so world points are taken back through the inverse
  // route first.
  const ZaGeMatrix3d toModel = getWorldToModelTransform();
  const ZaGePoint3d line[2] = {toModel * points[0], toModel * points[1]};
  destination().polylineProc(2, line, nullptr, nullptr, -1);
}

void ZaGiBaseVectorizer::image(const ZaGiImageBGRA32& img, const ZaGePoint3d& origin, const ZaGeVector3d& uVec,
                               const ZaGeVector3d& vVec, std::int32_t trpMode) {
  // The prologue is written out so that an image without pixels leaves before onTraitsModified and
  // before the divisions by width and height below.
  if (!effectivelyVisible() || regenAbort() || img.width() == 0 || img.height() == 0) return;
  onTraitsModified();
  // The wrapper lends the caller's pixels for this one call.
  const ZaSmartPtr<ZaGiRasterImage> raster =
      ZaGiRasterImageBGRA32::createObject(&img, ZaGiRasterImage::TransparencyMode(trpMode));
  // The destination takes steps per pixel, not full edges: a uVec of length 200 over 100 pixels
  // becomes a step of length 2.
  destination().rasterImageProc(origin, uVec / double(img.width()), vVec / double(img.height()), raster.get(),
                                nullptr, 0, trpMode != 0, 50.0, 50.0, 0.0);
}

void ZaGiBaseVectorizer::edge(const ZaArray<ZaGeCurve2d*>& edges) {
  if (!edges.isEmpty() && beginGeometry()) destination().edgeProc(edges, nullptr);
}

void ZaGiBaseVectorizer::setExtents(const ZaGePoint3d*) {}

void ZaGiBaseVectorizer::pushClipBoundary(ZaGiClipBoundary* pBoundary) { pushClipBoundary(pBoundary, nullptr); }

namespace za_gi_vect_clip_outline_detail {
/// The closed outline of `n` boundary points at z = 0 under `m`; two points
/// span a rectangle.
void closedOutline(const ZaGePoint2d* pts, std::int32_t n, const ZaGeMatrix3d& m, std::vector<ZaGePoint3d>& out) {
  out.clear();
  if (n == 2) {
    // The corners run round the rectangle: (0,0) and (2,1) give (0,0), (0,1), (2,1), (2,0), and
    // the closing point makes five.
    const ZaGePoint2d corners[4] = {pts[0], {pts[0].x, pts[1].y}, pts[1], {pts[1].x, pts[0].y}};
    for (const ZaGePoint2d& p : corners) out.push_back(m * ZaGePoint3d(p.x, p.y, 0));
  } else if (n > 2) {
    for (std::int32_t i = 0; i < n; ++i) out.push_back(m * ZaGePoint3d(pts[i].x, pts[i].y, 0));
  }
  // Fewer than two points leave the list empty, so there is no first point to repeat.
  if (!out.empty()) out.push_back(out.front());
}
}  // namespace za_gi_vect_clip_outline_detail

void ZaGiBaseVectorizer::drawClipBoundary(const ZaGiClipBoundary& boundary, const ZaGiAbstractClipBoundary* pClipInfo) {
  using namespace za_gi_vect_clip_outline_detail;
  if (!boundary.m_bDrawBoundary && !(m_vectorizerFlags & kDrawInvisible)) return;
  if (drawFlags() & 0x40000) return;
  ZaGeMatrix3d toClip;
  if (!boundary.m_xToClipSpace.inverse(toClip, 1e-300)) return;  // a boundary without a place to draw it
  // The right-hand matrix acts first: points leave clip space, then pass through the inverse block
  // reference transform.
  const ZaGeMatrix3d m = boundary.m_xInverseBlockRefXForm * toClip;
  std::vector<std::vector<ZaGePoint3d>> loops(1);
  const auto type = pClipInfo ? pClipInfo->type() : ZaGiAbstractClipBoundary::kNormal;
  if (type == ZaGiAbstractClipBoundary::kExtended || type == ZaGiAbstractClipBoundary::kComplex) {
    const auto& ext = static_cast<const ZaGiExtendedClipBoundary&>(*pClipInfo);
    loops.clear();
    std::uint32_t first = 0;
    for (std::int32_t count : ext.m_clipBoundaryCounts) {
      // A negative count stands for its magnitude, so -5 covers five points. Negating as unsigned
      // also copes with the smallest 32-bit value, which has no positive signed counterpart.
      const std::uint32_t k = count < 0 ? 0u - std::uint32_t(count) : std::uint32_t(count);
      // This test keeps first within the array size, so the unsigned subtraction cannot wrap.
      if (k > ext.m_clipBoundary.size() - first) break;  // counts past the points end the outline
      loops.emplace_back();
      // Loops of one or two points are passed as length 0 and draw nothing, yet first still moves
      // past them so that later loops stay aligned.
      closedOutline(ext.m_clipBoundary.asArrayPtr() + first, k > 2 ? std::int32_t(k) : 0, m, loops.back());
      first += k;
    }
  } else {
    const ZaGePoint2dArray& pts = type == ZaGiAbstractClipBoundary::kInverted
                                      ? static_cast<const ZaGiInvertedClipBoundary&>(*pClipInfo).m_invBoundary
                                      : boundary.m_Points;
    closedOutline(pts.asArrayPtr(), std::int32_t(pts.size()), m, loops[0]);
  }
  onTraitsModified();
  for (const std::vector<ZaGePoint3d>& loop : loops)
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) destination().polylineProc(2, &loop[i], nullptr, nullptr, -1);
}

void ZaGiBaseVectorizer::pushClipBoundary(ZaGiClipBoundary* pBoundary, ZaGiAbstractClipBoundary* pClipInfo) {
  // The outline goes out before the push, while the new boundary is not yet in force.
  if (pBoundary) drawClipBoundary(*pBoundary, pClipInfo);
  const bool wasEmpty = m_pModelToView->isEmptyClipSet();
  if (pClipInfo) m_pModelToView->pushClipBoundary(pBoundary, pClipInfo);
  else m_pModelToView->pushClipBoundary(pBoundary);
  // Only a push that turns the clip set from non-empty to empty goes on to disconnect model from
  // view. Empty describes the resulting set, not the stack, which has just grown.
  if (wasEmpty || !m_pModelToView->isEmptyClipSet()) return;
  connectModelToView(false);
  if (drawFlags() & 0x40000) setDrawFlags(drawFlags() | 0x80000);
}

void ZaGiBaseVectorizer::popClipBoundary() {
  const bool wasEmpty = m_pModelToView->isEmptyClipSet();
  m_pModelToView->popClipBoundary();
  // The mirror of the push: only a pop that makes an empty set non-empty again reconnects, so pops
  // inside a still empty set change nothing.
  if (!wasEmpty || m_pModelToView->isEmptyClipSet()) return;
  if (drawFlags() & 0x20000) setDrawFlags(drawFlags() & ~std::uint32_t(0x40000 | 0x80000));
  connectModelToView(true);
}

void ZaGiBaseVectorizer::sendToCoordinateSystem(int cs, std::uint32_t n, const ZaGePoint3d* points, bool polygon) {
  if (!effectivelyVisible() || regenAbort() || n == 0 || !points) return;
  cs = updateDcXform(int(m_pContext->customViewportGeometryCS(ZaGiContext::CoordinatesSystem(cs))));
  // The context and updateDcXform may both change the index, so it is checked after them and
  // before it selects one of entry points 0 to 3.
  if (cs < 0 || cs > 3) return;
  onTraitsModified();
  ZaGiConveyorGeometry& dest = m_entryPoints[cs].destGeometry();
  if (polygon) dest.polygonProc(std::int32_t(n), points, nullptr, nullptr);
  else dest.polylineProc(std::int32_t(n), points, nullptr, nullptr, -1);
}

void ZaGiBaseVectorizer::polylineEye(std::uint32_t n, const ZaGePoint3d* points) {
  // The eye calls use index 1 and the device calls index 2; the last argument chooses polygon or
  // polyline.
  sendToCoordinateSystem(1, n, points, false);
}
void ZaGiBaseVectorizer::polygonEye(std::uint32_t n, const ZaGePoint3d* points) {
  sendToCoordinateSystem(1, n, points, true);
}
void ZaGiBaseVectorizer::polylineDc(std::uint32_t n, const ZaGePoint3d* points) {
  sendToCoordinateSystem(2, n, points, false);
}
void ZaGiBaseVectorizer::polygonDc(std::uint32_t n, const ZaGePoint3d* points) {
  sendToCoordinateSystem(2, n, points, true);
}
