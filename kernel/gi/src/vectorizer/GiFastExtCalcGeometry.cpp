// The fast extents calculator's primitives: each grows the current box.
#include <cmath>

#include "runtime/gi/GiContext.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiTextStyle.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/text/ZaString.h"

namespace fastextgeom_detail {
constexpr double kTwoPi = 6.283185307179586;

ZaGeExtents3d emptyBox() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }

/// Whether three points define a circle (they are not collinear).
bool definesCircle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  // The cross product also vanishes when two of the points coincide. For (0,0,0), (1,0,0) and
  // (2,0,0) it is zero, so callers fall back to the bare points.
  return !(p2 - p1).crossProduct(p3 - p1).isZeroLength();
}

ZaGeExtents3d arcBox(const ZaGeCircArc3d& arc) {
  ZaGeExtents3d box = emptyBox();
  arc.getGeomExtents(box);
  return box;
}
}  // namespace fastextgeom_detail

// The absolute value lets negative thickness count too; it extrudes against the normal.
bool ZaGiFastExtCalc::hasThickness() const { return std::fabs(m_traits.thickness()) > 1e-10; }

// A count of zero or less adds nothing, because the loop never starts.
void ZaGiFastExtCalc::addPoints(std::int32_t n, const ZaGePoint3d* points) {
  if (regenAbort() || !points) return;
  ZaGeExtents3d& box = current();
  for (std::int32_t i = 0; i < n; ++i) box.addPoint(points[i]);
}

// The box is taken by value, so the sweep leaves the caller's copy alone. The normal is scaled to
// unit length first: thickness 3 with normal (0,0,2) gives an offset of (0,0,3), not (0,0,6). An
// invalid box is dropped before it can be expanded.
void ZaGiFastExtCalc::addCurveBox(ZaGeExtents3d box, const ZaGeVector3d& normal) {
  if (!box.isValidExtents()) return;
  if (hasThickness()) box.expandBy(normal.normal() * m_traits.thickness());
  current().addExt(box);
}

void ZaGiFastExtCalc::polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) {
  addPoints(numVertices, vertexList);
}

void ZaGiFastExtCalc::mesh(std::int32_t numRows, std::int32_t numColumns, const ZaGePoint3d* vertexList,
                           const ZaGiEdgeData*, const ZaGiFaceData*, const ZaGiVertexData*) {
  // Both counts are tested, not just their product: -2 rows by -3 columns would give 6 and read
  // points that no valid grid describes.
  if (numRows > 0 && numColumns > 0) addPoints(numRows * numColumns, vertexList);
}

void ZaGiFastExtCalc::shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                            const std::int32_t* faceList, const ZaGiEdgeData*, const ZaGiFaceData*,
                            const ZaGiVertexData*) {
  if (regenAbort() || !vertexList || !faceList) return;
  ZaGeExtents3d& box = current();
  // The list holds runs of a vertex count followed by that many indices, and a negative count is
  // used by its magnitude. For {3,0,1,2,-3,4,5,6} the loop takes vertices 0, 1, 2, moves i to 4,
  // then takes 4, 5, 6. Vertices that no face names do not grow the box.
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t n = std::abs(faceList[i]);
    // The second condition stops at the end of the list when the last run announces more indices
    // than remain.
    for (std::int32_t k = 1; k <= n && i + k < faceListSize; ++k) {
      const std::int32_t v = faceList[i + k];
      // Indices outside the vertex array are passed over, and the rest of the face still counts.
      if (v >= 0 && v < numVertices) box.addPoint(vertexList[v]);
    }
    // The extra one steps over the count itself, so even a count of zero moves forward and the
    // loop ends.
    i += n + 1;
  }
}

void ZaGiFastExtCalc::polyline(std::int32_t numVertices, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                               std::int64_t) {
  if (regenAbort() || !vertexList || numVertices <= 0) return;
  if (!pNormal || !hasThickness()) return addPoints(numVertices, vertexList);
  // A separate box is used so that the thickness sweeps only these vertices and not everything the
  // current box has gathered before.
  ZaGeExtents3d box = fastextgeom_detail::emptyBox();
  for (std::int32_t i = 0; i < numVertices; ++i) box.addPoint(vertexList[i]);
  box.expandBy(*pNormal * m_traits.thickness());
  current().addExt(box);
}

void ZaGiFastExtCalc::polypoint(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor*,
                                const ZaCmTransparency*, const ZaGeVector3d* pNormals, const std::int64_t*,
                                std::int32_t) {
  addPoints(numPoints, vertexList);
  if (!pNormals || !hasThickness() || regenAbort() || !vertexList) return;
  for (std::int32_t i = 0; i < numPoints; ++i) current().addPoint(vertexList[i] + pNormals[i]);
}

void ZaGiFastExtCalc::rowOfDots(std::int32_t numDots, const ZaGePoint3d& startPoint,
                                const ZaGeVector3d& dirToNextDot) {
  if (numDots <= 0) return;
  // The dots lie on a straight line, so the two end dots bound them all. Five dots from (0,0,0)
  // with step (2,0,0) make four steps and end at (8,0,0); a single dot gives the same point twice.
  const ZaGePoint3d ends[2] = {startPoint, startPoint + dirToNextDot * double(numDots - 1)};
  addPoints(2, ends);
}

// Construction lines and rays are endless, so no finite box could hold them and they add nothing.
void ZaGiFastExtCalc::xline(const ZaGePoint3d&, const ZaGePoint3d&) {}
void ZaGiFastExtCalc::ray(const ZaGePoint3d&, const ZaGePoint3d&) {}
// Clipping is not taken into account: geometry counts in full, and the box may be larger than what
// a clip would leave.
void ZaGiFastExtCalc::pushClipBoundary(ZaGiClipBoundary*) {}
void ZaGiFastExtCalc::popClipBoundary() {}

// These points are in world coordinates already, so they go straight to m_root. In the box of a
// pushed level they would be transformed once more by popModelTransform().
void ZaGiFastExtCalc::worldLine(const ZaGePoint3d points[2]) {
  if (regenAbort()) return;
  m_root.addPoint(points[0]);
  m_root.addPoint(points[1]);
}

void ZaGiFastExtCalc::image(const ZaGiImageBGRA32&, const ZaGePoint3d& origin, const ZaGeVector3d& uVec,
                            const ZaGeVector3d& vVec, std::int32_t) {
  // The two vectors are full edges of a parallelogram. Origin (1,1,0) with edges (4,0,0) and
  // (0,2,0) has its far corner at (5,3,0). All four corners are needed, since with slanted edges
  // any of them may be extreme.
  const ZaGePoint3d corners[4] = {origin, origin + uVec, origin + vVec, origin + uVec + vVec};
  addPoints(4, corners);
}

void ZaGiFastExtCalc::edge(const ZaArray<ZaGeCurve2d*>& edges) {
  if (regenAbort()) return;
  for (const ZaGeCurve2d* curve : edges) {
    ZaGeInterval range;
    if (!curve) continue;
    curve->getInterval(range);
    // A curve without finite parameter limits cannot be sampled from end to end, so it is skipped,
    // as null entries are.
    if (!range.isBounded()) continue;
    ZaGePoint2dArray samples;
    ZaGeDoubleArray params;
    curve->getSamplePoints(range.lowerBound(), range.upperBound(), 0.0, samples, params);
    // The curves are planar; their samples are laid into the z = 0 plane of the current model
    // space.
    for (const ZaGePoint2d& p : samples) current().addPoint(ZaGePoint3d(p.x, p.y, 0.0));
  }
}

void ZaGiFastExtCalc::nurbs(const ZaGeNurbCurve3d& nurbsCurve) {
  // The check comes before startParam() and endParam() are asked of a curve that has no control
  // points.
  if (regenAbort() || nurbsCurve.numControlPoints() == 0) return;
  ZaGePoint3dArray samples;
  nurbsCurve.appendSamplePoints(nurbsCurve.startParam(), nurbsCurve.endParam(), 0.0, samples);
  polyline(std::int32_t(samples.length()), samples.getPtr());
}

// ---- arcs ----

void ZaGiFastExtCalc::circle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
  if (regenAbort()) return;
  // Any direction perpendicular to the normal will do as the start, because the sweep is a full
  // turn.
  const ZaGeCircArc3d arc(center, normal, normal.perpVector(), radius, 0.0, fastextgeom_detail::kTwoPi);
  addCurveBox(fastextgeom_detail::arcBox(arc), arc.normal());
}

void ZaGiFastExtCalc::circle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  if (regenAbort()) return;
  // Collinear or coincident points have no circle through them, so the points themselves are
  // measured, without thickness.
  if (!fastextgeom_detail::definesCircle(p1, p2, p3)) {
    const ZaGePoint3d pts[3] = {p1, p2, p3};
    return addPoints(3, pts);
  }
  ZaGeCircArc3d arc(p1, p2, p3);
  // Three points define an arc that ends at p3; opening the angles to a full turn makes the box
  // cover the whole circle.
  arc.setAngles(0.0, fastextgeom_detail::kTwoPi);
  addCurveBox(fastextgeom_detail::arcBox(arc), arc.normal());
}

void ZaGiFastExtCalc::circularArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                  const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType) {
  if (regenAbort()) return;
  const ZaGeCircArc3d arc(center, normal, startVector, radius, 0.0, sweepAngle);
  ZaGeExtents3d box = fastextgeom_detail::arcBox(arc);
  // A sector also covers the area back to its centre. With radius 2 about the origin, start vector
  // (1,-1,0) and a quarter turn around z, the arc alone begins at x = 1.414; the centre pulls that
  // to 0. An invalid box is left alone, or the centre by itself would turn it into a valid one.
  if (arcType == kZaGiArcSector && box.isValidExtents()) box.addPoint(center);
  addCurveBox(box, arc.normal());
}

void ZaGiFastExtCalc::circularArc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                  ZaGiArcType arcType) {
  if (regenAbort()) return;
  if (!fastextgeom_detail::definesCircle(start, point, end)) {
    const ZaGePoint3d pts[3] = {start, point, end};
    return addPoints(3, pts);
  }
  const ZaGeCircArc3d arc(start, point, end);
  ZaGeExtents3d box = fastextgeom_detail::arcBox(arc);
  // The centre comes from the fitted arc here, as the caller supplies only points on the curve.
  if (arcType == kZaGiArcSector && box.isValidExtents()) box.addPoint(arc.center());
  addCurveBox(box, arc.normal());
}

void ZaGiFastExtCalc::ellipArc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d*, ZaGiArcType arcType) {
  if (regenAbort()) return;
  ZaGeExtents3d box = fastextgeom_detail::emptyBox();
  ellipArc.getGeomExtents(box);
  if (arcType == kZaGiArcSector && box.isValidExtents()) box.addPoint(ellipArc.center());
  addCurveBox(box, ellipArc.normal());
}

// ---- lightweight polylines ----

void ZaGiFastExtCalc::pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) {
  if (regenAbort() || polyline.numVerts() == 0) return;
  // Zero segments means up to the last one. With 4 vertices a closed polyline ends at 4 and an
  // open one at 3, since only the closed one has a segment back to the start. An open polyline of
  // one vertex ends at 0 and adds nothing.
  const std::uint32_t end =
      numSegs ? fromIndex + numSegs : polyline.numVerts() - (polyline.isClosed() ? 0u : 1u);
  const ZaGeVector3d normal = polyline.normal();
  ZaGeExtents3d box = fastextgeom_detail::emptyBox();
  for (std::uint32_t i = fromIndex; i < end; ++i) {
    switch (polyline.segType(i)) {
      case ZaGiPolyline::kArc: {
        ZaGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        box.addExt(fastextgeom_detail::arcBox(arc));
        break;
      }
      case ZaGiPolyline::kLine: {
        ZaGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        if (i == 0) box.addPoint(line.startPoint());
        box.addPoint(line.endPoint());
        break;
      }
      case ZaGiPolyline::kCoincident:
      case ZaGiPolyline::kPoint: {
        ZaGePoint2d p;
        polyline.getPointAt(i, p);
        // The vertex is a 2D point in the polyline's own plane, so elevation serves as its z.
        // planeToWorld() then turns it into model space; for a normal along z that matrix would be
        // the identity, and the step is saved.
        ZaGePoint3d q(p.x, p.y, polyline.elevation());
        if (!normal.isEqualTo(ZaGeVector3d::kZAxis)) q = ZaGeMatrix3d::planeToWorld(normal) * q;
        box.addPoint(q);
        break;
      }
      default: break;
    }
  }
  if (!box.isValidExtents()) return;
  // The polyline's own thickness is used here, not the one in m_traits that the other primitives
  // read.
  if (std::fabs(polyline.thickness()) > 1e-10) box.expandBy(normal * polyline.thickness());
  current().addExt(box);
}

// ---- text and shapes ----

void ZaGiFastExtCalc::addTextExtents(const ZaGePoint3d& minPoint, const ZaGePoint3d& maxPoint,
                                     const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                     const ZaGeVector3d& direction) {
  if (regenAbort()) return;
  ZaGeExtents3d box(minPoint, maxPoint);
  if (minPoint.distanceTo(maxPoint) > 1e-10) {
    if (hasThickness()) box.expandBy(normal * m_traits.thickness());
    ZaGeMatrix3d place;
    // The box is measured in the text's own axes and placed afterwards: x runs along direction, y
    // along normal cross direction. For normal (0,0,1), direction (0,1,0) and position (10,0,0), y
    // points along (-1,0,0), and a flat box of 4 by 1 from the origin lands at (9,0,0) to
    // (10,4,0).
    place.setCoordSystem(position, direction, normal.crossProduct(direction), normal);
    box.transformBy(place);
  } else if (minPoint.isEqualTo(ZaGePoint3d::kOrigin)) {
    // Both corners at the origin mean that nothing was measured; going on would add the model
    // origin to the box.
    return;
  }
  current().addExt(box);
}

void ZaGiFastExtCalc::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                           const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) {
  // Measuring needs both a context and a style; without either one the text is ignored.
  if (regenAbort() || !m_pContext || !pTextStyle) return;
  ZaGePoint3d lo, hi;
  m_pContext->textExtentsBox(*pTextStyle, msg, length, raw ? 4u : 0u, lo, hi);
  // Backward text runs to the other side of its start. The width is saved first because hi.x is
  // overwritten: 0 to 4 gives w = 4, then hi.x = 0 and lo.x = -4.
  if (pTextStyle->isBackward()) {
    const double w = hi.x - lo.x;
    hi.x = lo.x;
    lo.x -= w;
  }
  // The same flip in y, independent of the one above, so a style with both flags moves the box
  // across both axes.
  if (pTextStyle->isUpsideDown()) {
    const double h = hi.y - lo.y;
    hi.y = lo.y;
    lo.y -= h;
  }
  addTextExtents(lo, hi, position, normal, direction);
}

void ZaGiFastExtCalc::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                           double height, double width, double oblique, const ZaString& msg) {
  if (regenAbort() || !m_pContext) return;
  ZaGiTextStyle style;
  // The context's default style supplies whatever the three setters below do not replace.
  m_pContext->getDefaultTextStyle(style);
  style.setTextSize(height);
  style.setXScale(width);
  style.setObliquingAngle(oblique);
  text(position, normal, direction, msg.c_str(), -1, true, &style);
}

void ZaGiFastExtCalc::shape(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                            std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle) {
  if (regenAbort() || !m_pContext || !pTextStyle) return;
  ZaGePoint3d lo, hi;
  m_pContext->shapeExtentsBox(*pTextStyle, shapeNumber, lo, hi);
  addTextExtents(lo, hi, position, normal, direction);
}

// The order matters: the two corners are added first, while primitives are still accepted, and
// only then is the abort flag raised so that the drawable's remaining geometry is skipped. The
// null normal keeps thickness from widening the given extents. draw() lowers the flag once the
// drawable is done.
void ZaGiFastExtCalc::setExtents(const ZaGePoint3d* newExtents) {
  if (!newExtents) return;
  polyline(2, newExtents, nullptr, -1);
  m_flags |= kRegenAborted;
}
