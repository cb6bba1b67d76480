// The extents accumulator: each call gathers a local box and merges it into
// the accumulated one.
#include <numbers>

#include "runtime/gi/GiContext.h"
#include "gi/nodes/GiExtAccumImpl.h"
#include "runtime/gi/GiFill.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
constexpr double kZaGiExtAccumTwoPi = 2.0 * std::numbers::pi;

ZaRxObjectPtr zaGiExtAccumCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiExtAccumImpl, ZaGiExtAccumImpl>::createObject().detach(), kZaRxObjAttach);
}

// An inverted box, with its minimum above its maximum, stands for "nothing yet". It fails
// isValidExtents, and the first point added becomes both corners.
ZaGeExtents3d zaGiExtAccumEmpty() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }

// The frame of text, shapes and images: origin and two axes, no third.
ZaGeMatrix3d zaGiExtAccumFrame(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v) {
  // With a zero third axis a local point (x, y, z) lands on origin + u*x + v*y, so the local z
  // drops out. The matrix is singular and must not be inverted.
  ZaGeMatrix3d frame;
  frame.setCoordSystem(origin, u, v, ZaGeVector3d(0, 0, 0));
  return frame;
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiExtAccum, ZaGiConveyorNode, L"ZaGiExtAccum", zaGiExtAccumCreate)

void ZaGiExtAccum::textExtents(ZaGiConveyorContext* pDrawContext, const ZaGiTextStyle& textStyle, const wchar_t* msg,
                               std::int32_t length, std::uint32_t flags, ZaGePoint3d& minPoint,
                               ZaGePoint3d& maxPoint, ZaGePoint3d* pEndPos, ZaGeExtents3d* pRawExtents) {
  ZaGePoint3d end(0, 0, 0);
  ZaGiContext& gi = pDrawContext->giContext();
  // Flag 0x40 is added only when the caller does not ask for the raw box, so the two kinds of call
  // measure with different flags.
  gi.textExtentsBox(textStyle, msg, length, pRawExtents ? flags : (flags | 0x40), minPoint, maxPoint, &end);
  // The raw box must be taken here, before the font's line positions replace the measured corners
  // below.
  if (pRawExtents) pRawExtents->set(minPoint, maxPoint);
  ZaFont* font = textStyle.getFont();
  // Text with an advance in a font that is not SHX gets a box from the origin to the end position
  // in x, and from underline to overline in y. With end.x = 5 the box runs from x = 0 to x = 5,
  // whatever the glyphs cover. The measured z values are kept.
  if (!textStyle.isShxFont() && std::fabs(end.x) > 1e-10 && font) {
    minPoint.set(0.0, font->getUnderlinePos(textStyle.textSize()), minPoint.z);
    maxPoint.set(end.x, font->getOverlinePos(textStyle.textSize()), maxPoint.z);
  }
  if (pEndPos) *pEndPos = end;
}

void ZaGiExtAccumImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  // Null goes to the simplifier as null. The wrapper's own address is never null, so wrapping it
  // would hide that there is no context.
  if (!pDrawContext) {
    ZaGiGeometrySimplifier::setDrawContext(nullptr);
    return;
  }
  // The wrapper gets its target before the simplifier sees it, so a call made during the handover
  // already finds the new context.
  m_contextWrapper.setWrappedContext(pDrawContext);
  ZaGiGeometrySimplifier::setDrawContext(&m_contextWrapper);
}

bool ZaGiExtAccumImpl::getExtents(ZaGeExtents3d& extents) const {
  // With nothing accumulated the caller's box is left untouched, so the return value must be
  // checked before the box is used.
  if (!m_accumExtents.isValidExtents()) return false;
  extents = m_accumExtents;
  return true;
}

// Replaces the accumulated box instead of merging into it. Passing an inverted box starts again
// from empty. The bulge flag is cleared too, so that it does not carry over into the next run.
void ZaGiExtAccumImpl::resetExtents(const ZaGeExtents3d& newExtents) {
  m_accumExtents = newExtents;
  m_simplifierFlags &= ~kPlineContainsBulges;
}

void ZaGiExtAccumImpl::addExtents(const ZaGeExtents3d& extents) { merge(extents); }

void ZaGiExtAccumImpl::addPoint(const ZaGePoint3d& p) { m_accumExtents.addPoint(p); }

void ZaGiExtAccumImpl::merge(const ZaGeExtents3d& box) {
  // The first box is copied, since there is nothing to join it to. After that an invalid box is
  // ignored, so an empty primitive cannot spoil the result.
  if (!m_accumExtents.isValidExtents()) m_accumExtents = box;
  else if (box.isValidExtents()) m_accumExtents.addExt(box);
}

void ZaGiExtAccumImpl::mergeExtruded(ZaGeExtents3d box, const ZaGeVector3d* pExtrusion) {
  // An empty box must not be extruded. Its corners are 1e20 and -1e20, and adding them as points
  // would turn it into a valid box of enormous size.
  if (pExtrusion && box.isValidExtents()) {
    const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    // Extrusion only shifts the shape, so the two shifted corners are enough. A box from (0,0,0)
    // to (2,1,0) with extrusion (0,0,3) becomes (0,0,0) to (2,1,3).
    box.addPoint(lo + *pExtrusion);
    box.addPoint(hi + *pExtrusion);
  }
  merge(box);
}

void ZaGiExtAccumImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                    const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* pExtrusion,
                                    std::int64_t /*baseSubEntMarker*/) {
  if (numPoints <= 0) return;
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  for (std::int32_t i = 0; i < numPoints; ++i) box.addPoint(vertexList[i]);
  mergeExtruded(box, pExtrusion);
}

void ZaGiExtAccumImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                                   const ZaGeVector3d* pExtrusion) {
  // The closing edge runs between two vertices already in the box, so the polyline code gives the
  // right extents. The marker -1 is ignored there.
  polylineProc(numPoints, vertexList, pNormal, pExtrusion, -1);
}

void ZaGiExtAccumImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor*,
                                     const ZaCmTransparency*, const ZaGeVector3d*, const ZaGeVector3d* pExtrusions,
                                     const std::int64_t*, std::int32_t) {
  if (numPoints <= 0) return;
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  for (std::int32_t i = 0; i < numPoints; ++i) {
    box.addPoint(vertexList[i]);
    // Here the extrusion is an array with one vector for each point, unlike the single vector of
    // the other calls, so mergeExtruded does not fit.
    if (pExtrusions) box.addPoint(vertexList[i] + pExtrusions[i]);
  }
  merge(box);
}

void ZaGiExtAccumImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                     const ZaGeVector3d& dirToNextPoint) {
  if (numPoints <= 0) return;
  addPoint(startPoint);
  // The dots lie on a straight line, so its two ends bound them all. Four dots from x = 1 with
  // step 2 end at 1 + 2 * 3 = 7. For one dot both points are the same.
  addPoint(startPoint + dirToNextPoint * double(numPoints - 1));
}

// points must hold two entries, which are not checked. They are added as given, whatever the
// transform flag says.
void ZaGiExtAccumImpl::setExtentsProc(const ZaGePoint3d* points, bool /*transform*/) {
  addPoint(points[0]);
  addPoint(points[1]);
}

void ZaGiExtAccumImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                  const ZaGeVector3d* pExtrusion) {
  ZaGeCircArc3d& arc = tmpCircArc3d();
  // A full turn covers the same circle from any start, so any vector perpendicular to the normal
  // will do as the reference direction.
  arc.set(center, normal, normal.perpVector(), radius, 0.0, kZaGiExtAccumTwoPi);
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  arc.getGeomExtents(box);
  mergeExtruded(box, pExtrusion);
}

// The fallback when no circle passes through the three points, as when they lie on one line. The
// points themselves still count.
void ZaGiExtAccumImpl::mergeThreePoints(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                        const ZaGeVector3d* pExtrusion) {
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  box.addPoint(p1);
  box.addPoint(p2);
  box.addPoint(p3);
  mergeExtruded(box, pExtrusion);
}

void ZaGiExtAccumImpl::mergeArcWithCenter(const ZaGeCircArc3d& arc, ZaGiArcType arcType,
                                          const ZaGeVector3d* pExtrusion) {
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  arc.getGeomExtents(box);
  // A sector also has edges to its center, which can lie outside the box of the arc. An arc of
  // radius 1 from 0 to 60 degrees spans x from 0.5 to 1, and the center extends that to 0. A chord
  // needs nothing more, as it joins two points of the arc.
  if (arcType == kZaGiArcSector) box.addPoint(arc.center());
  mergeExtruded(box, pExtrusion);
}

void ZaGiExtAccumImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                  const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(p1, p2, p3, condition);
  if (condition != ZaGe::kConditionOk) return mergeThreePoints(p1, p2, p3, pExtrusion);
  // The three points define only an arc through them. The angles are widened to a full turn
  // because this call draws the whole circle.
  arc.setAngles(0.0, kZaGiExtAccumTwoPi);
  mergeArcWithCenter(arc, kZaGiArcSimple, pExtrusion);
}

void ZaGiExtAccumImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                       const ZaGeVector3d* pExtrusion) {
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(center, normal, startVector, radius, 0.0, sweepAngle);
  mergeArcWithCenter(arc, arcType, pExtrusion);
}

void ZaGiExtAccumImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(start, point, end, condition);
  if (condition != ZaGe::kConditionOk) return mergeThreePoints(start, point, end, pExtrusion);
  // The angles stay as the points set them, so only the part from start through point to end is
  // measured.
  mergeArcWithCenter(arc, arcType, pExtrusion);
}

void ZaGiExtAccumImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                    ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  ellipArc.getGeomExtents(box);
  // The overrides are added to the box and do not replace the computed end points, so the result
  // covers both.
  if (endPointOverrides) {
    box.addPoint(endPointOverrides[0]);
    box.addPoint(endPointOverrides[1]);
  }
  if (arcType == kZaGiArcSector) box.addPoint(ellipArc.center());
  mergeExtruded(box, pExtrusion);
}

void ZaGiExtAccumImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                 const std::int32_t* faceList, const ZaGiEdgeData*, const ZaGiFaceData*,
                                 const ZaGiVertexData*) {
  if (numVertices <= 0) return;
  // Starting from vertex 0 makes the box valid even if the face list adds nothing.
  ZaGeExtents3d box(vertexList[0], vertexList[0]);
  // Counts and indices come from the caller: steps are taken in 64 bits and
  // indices outside the vertex list are skipped.
  for (std::int64_t i = 0; i < faceListSize;) {
    // Each face is a count followed by that many indices, and a negative count marks a hole. In
    // {3, 0, 1, 2, -3, 3, 4, 5} the first face reads vertices 0 to 2 and moves i to 4.
    const std::int64_t count = faceList[i];
    if (count <= 0) {
      // A hole lies inside its face and cannot widen the box, so its indices are skipped. A count
      // of -3 moves i by 4, and a count of 0 moves it by 1, so the loop still advances.
      i += 1 - count;
      continue;
    }
    // The second condition stops the reading at the end of the list when the last count promises
    // more indices than are left.
    for (std::int64_t k = 1; k <= count && i + k < faceListSize; ++k) {
      const std::int32_t v = faceList[i + k];
      if (v >= 0 && v < numVertices) box.addPoint(vertexList[v]);
    }
    i += count + 1;
  }
  addPoint(box.minPoint());
  addPoint(box.maxPoint());
}

void ZaGiExtAccumImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                       std::int32_t faceListSize, const std::int32_t* faceList, const std::uint8_t*,
                                       const ZaGiFaceData* pFaceData) {
  // Control points are treated as plain vertices. A Bezier curve stays within the hull of its
  // control points, so the box can be too large but not too small.
  shellProc(numVertices, vertexList, faceListSize, faceList, nullptr, pFaceData, nullptr);
}

void ZaGiExtAccumImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                const ZaGiEdgeData* pEdgeData, const ZaGiFaceData*, const ZaGiVertexData*) {
  // Face visibilities are not carried by the face data of this system yet;
  // edge visibilities in 2D select the vertices of visible edges.
  if (rows <= 0 || columns <= 0) return;
  const std::uint8_t* visible = pEdgeData ? pEdgeData->visibility() : nullptr;
  // Edge visibility counts only in render mode 0. In other modes, or without visibility data, all
  // vertices are added.
  if (m_renderMode != 0 || !visible) {
    for (std::int32_t i = 0; i < rows * columns; ++i) addPoint(vertexList[i]);
    return;
  }
  auto vertex = [&](std::int32_t r, std::int32_t c) { return vertexList[r * columns + c]; };
  // The visibility array starts with the edges along the rows, columns - 1 of them for each row.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c + 1 < columns; ++c)
      if (visible[r * (columns - 1) + c]) {
        addPoint(vertex(r, c));
        addPoint(vertex(r, c + 1));
      }
  // The edges along the columns follow, rows - 1 for each column. With 3 rows and 4 columns the
  // row edges take entries 0 to 8, and the edge from r = 1 in column c = 1 is entry 9 + 2 + 1 =
  // 12.
  for (std::int32_t c = 0; c < columns; ++c)
    for (std::int32_t r = 0; r + 1 < rows; ++r)
      if (visible[rows * (columns - 1) + c * (rows - 1) + r]) {
        addPoint(vertex(r, c));
        addPoint(vertex(r + 1, c));
      }
}

void ZaGiExtAccumImpl::mergeFramed(const ZaGePoint3d& minPoint, const ZaGePoint3d& maxPoint,
                                   const ZaGePoint3d& position, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                   const ZaGeVector3d* pExtrusion) {
  // Equal corners mean that there was nothing to measure. Without this return, blank text would
  // add its position as a point.
  if (minPoint.isEqualTo(maxPoint)) return;
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  box.addPoint(minPoint);
  box.addPoint(maxPoint);
  // The extrusion acts in the text's own axes, before the frame.
  if (pExtrusion) {
    box.addPoint(minPoint + *pExtrusion);
    box.addPoint(maxPoint + *pExtrusion);
  }
  box.transformBy(zaGiExtAccumFrame(position, u, v));
  merge(box);
}

void ZaGiExtAccumImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // Without a style or a context the text cannot be measured, so it adds nothing.
  if (!pTextStyle || !m_pDrawCtx) return;
  ZaGePoint3d lo(0, 0, 0), hi(0, 0, 0);
  ZaGiExtAccum::textExtents(m_pDrawCtx, *pTextStyle, msg, length, raw ? 4 : 0, lo, hi);
  mergeFramed(lo, hi, position, direction, upVector, pExtrusion);
}

void ZaGiExtAccumImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                 const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                 const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                 const ZaGeExtents3d* extentsBox) {
  // A usable box from the sender saves measuring the text again. A missing or inverted one falls
  // back to textProc, while a box with equal corners means blank text and adds nothing.
  if (!extentsBox || !extentsBox->isValidExtents())
    return textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  if (extentsBox->minPoint().isEqualTo(extentsBox->maxPoint())) return;
  ZaGeExtents3d box = *extentsBox;
  box.transformBy(zaGiExtAccumFrame(position, direction, upVector));
  // The box is already placed by the frame here, so the extrusion is applied in the target axes.
  mergeExtruded(box, pExtrusion);
}

void ZaGiExtAccumImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                 const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                 const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  if (!pTextStyle || !m_pDrawCtx) return;
  ZaGePoint3d lo(0, 0, 0), hi(0, 0, 0);
  m_pDrawCtx->giContext().shapeExtentsBox(*pTextStyle, shapeNumber, lo, hi);
  // lo and hi start equal, so a shape whose box is not filled in is dropped by mergeFramed.
  mergeFramed(lo, hi, position, direction, upVector, pExtrusion);
}

void ZaGiExtAccumImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                       std::uint32_t numBoundPts, bool, double, double, double) {
  if (!pImage) return;
  const double w = pImage->pixelWidth(), h = pImage->pixelHeight();
  // Pixel rows count downwards while v points up. The frame therefore starts at the top left
  // corner, origin + v * h, and steps along -v.
  const ZaGeMatrix3d frame = zaGiExtAccumFrame(origin + v * h, u, -v);
  // Boundary coordinates have pixel centers at whole numbers, so the shift by 0.5 moves -0.5 to
  // the image edge at 0.
  auto addPixel = [&](double x, double y) { addPoint(frame * ZaGePoint3d(x + 0.5, y + 0.5, 0.0)); };
  // Two points are opposite corners of a rectangle, and no points mean the whole image. For 100 by
  // 50 pixels the default corners become (0, 0) and (100, 50), which land on origin + v * 50 and
  // origin + u * 100. All four corners are added because u and v may be rotated.
  if (numBoundPts == 0 || numBoundPts == 2) {
    const ZaGePoint2d c0 = numBoundPts ? uvBoundary[0] : ZaGePoint2d(-0.5, -0.5);
    const ZaGePoint2d c1 = numBoundPts ? uvBoundary[1] : ZaGePoint2d(w - 0.5, h - 0.5);
    addPixel(c0.x, c0.y);
    addPixel(c1.x, c1.y);
    addPixel(c0.x, c1.y);
    addPixel(c1.x, c0.y);
    return;
  }
  for (std::uint32_t i = 0; i < numBoundPts; ++i) addPixel(uvBoundary[i].x, uvBoundary[i].y);
}

// Tries to take the extents from the hatch fill instead of the curves. True tells edgeProc to
// stop. False lets it sample the curves, and skipSampled then says whether the sampled box is left
// out of the result.
bool ZaGiExtAccumImpl::edgeExtentsFromHatch(const ZaGeMatrix3d* pXform, bool& skipSampled) {
  skipSampled = false;
  if (!m_pTraits) return false;
  ZaSmartPtr<ZaGiFillHatch> hatch = ZaGiFillHatch::cast(m_pTraits->fill());
  if (hatch.isNull()) return false;
  const auto flags = hatch->getLoopsFlags();
  // The stored box counts as usable when there are no loop flags, or when at least one loop lacks
  // flag 0x8.
  bool storedUsable = flags.isEmpty();
  for (std::uint32_t f : flags) storedUsable = storedUsable || !(f & 0x8);
  const bool evaluate2 = hatch->getEvaluateData() == ZaGiFillHatch::EvaluateEnum(2);
  const ZaGiPlainExtents3d& stored = hatch->getExtents();
  if (storedUsable && stored.isValidExtents() && !evaluate2) {
    ZaGeExtents3d box(ZaGePoint3d(stored.minPoint[0], stored.minPoint[1], stored.minPoint[2]),
                      ZaGePoint3d(stored.maxPoint[0], stored.maxPoint[1], stored.maxPoint[2]));
    if (pXform) box.transformBy(*pXform);
    merge(box);
    return true;
  }
  // setupForEntity is asked only when the loops or the evaluate mode rule out the stored box. A
  // box that is merely invalid leaves skipSampled false, so the sampled curves are merged.
  skipSampled = (!storedUsable || evaluate2) && m_pTraits->setupForEntity() == 1;
  return evaluate2 && skipSampled;
}

void ZaGiExtAccumImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  bool skipSampled = false;
  if (edgeExtentsFromHatch(pXform, skipSampled)) return;
  ZaGeExtents3d box = zaGiExtAccumEmpty();
  for (const ZaGeCurve2d* curve : edges) {
    ZaGeInterval range(1e-12);
    curve->getInterval(range);
    // An unbounded curve has no middle and no end to sample up to, so it is left out.
    if (!range.isBounded()) continue;
    const ZaGePoint2d mid2 = curve->evalPoint(range.lowerBound() + 0.5 * (range.upperBound() - range.lowerBound()));
    // The middle point is taken through pXform first, so that the deviation is asked for at the
    // place where the curve will appear.
    const ZaGePoint3d mid = pXform ? *pXform * ZaGePoint3d(mid2.x, mid2.y, 0) : ZaGePoint3d(mid2.x, mid2.y, 0);
    ZaGePoint2dArray samples;
    curve->appendSamplePoints(range.lowerBound(), range.upperBound(), deviation(kZaGiMaxDevForBoundary, mid),
                              samples);
    for (const ZaGePoint2d& s : samples) box.addPoint(ZaGePoint3d(s.x, s.y, 0));
  }
  // Samples are gathered in the plane of the edges and the finished box is transformed once. An
  // empty box is left alone, as its 1e20 corners are not real points.
  if (pXform && box.isValidExtents()) box.transformBy(*pXform);
  if (!skipSampled && box.isValidExtents()) merge(box);
}

// Infinite lines, rays and metafiles add nothing.
void ZaGiExtAccumImpl::xlineProc(const ZaGePoint3d&, const ZaGePoint3d&) {}
void ZaGiExtAccumImpl::rayProc(const ZaGePoint3d&, const ZaGePoint3d&) {}
void ZaGiExtAccumImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  // This form is not dropped here but left to the simplifier. The class name in the call is
  // needed, since a plain xlineProc2 would call this method again without end.
  ZaGiGeometrySimplifier::xlineProc2(basePoint, direction);
}
void ZaGiExtAccumImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  ZaGiGeometrySimplifier::rayProc2(basePoint, direction);
}
void ZaGiExtAccumImpl::metafileProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*,
                                    bool, bool) {}

// Start-vector circles and NURBS curves are sampled by the simplifier part,
// whose samples come back here.
void ZaGiExtAccumImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                   const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  ZaGiGeometrySimplifier::circleProc2(center, radius, normal, startVector, pExtrusion);
}
void ZaGiExtAccumImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) { ZaGiGeometrySimplifier::nurbsProc(nurbsCurve); }

// Point clouds add nothing: they stop here, as the interface's default
// drops them.
void ZaGiExtAccumImpl::pointCloudProc(const ZaGiPointCloud&, const ZaGiPointCloudFilter*) {}
