// The simplifier's curves, polylines and polygons: curves are sampled at
// the chordal deviation and end in polylineProc or polygonProc, which pass
// plain lists to the output hooks and extruded ones on as meshes and shells.
#include <cmath>
#include <numbers>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace {
// Reduces circles, arcs, ellipses and NURBS curves to point lists and sends these on as lines,
// polygons, meshes or shells. The circular routines set the shared scratch arc of tmpCircArc3d
// first, and sampleFullCircle and tinyArc read it back, so nothing may reset it in between. Fill
// mode, arc type and point count then choose between polygonProc and polylineProc. There a
// non-zero extrusion makes a band mesh of a polyline and a capped prism of a polygon, while flat
// input reaches polylineOut or polygonOut.
constexpr double kZaGiSimplifierTwoPi = 2.0 * std::numbers::pi;

// Restores the current marker on every exit of polylineProc.
class ZaGiSimplifierMarkerScope {
 public:
  // The old value is saved in the initializer list, before the body overwrites the variable that
  // the reference names.
  ZaGiSimplifierMarkerScope(std::int64_t& marker, std::int64_t value) : m_marker(marker), m_old(marker) {
    marker = value;
  }
  ~ZaGiSimplifierMarkerScope() { m_marker = m_old; }
  ZaGiSimplifierMarkerScope(const ZaGiSimplifierMarkerScope&) = delete;
  ZaGiSimplifierMarkerScope& operator=(const ZaGiSimplifierMarkerScope&) = delete;

 private:
  std::int64_t& m_marker;
  std::int64_t m_old;
};

// A null pointer and a zero-length vector both count as no extrusion, so callers may dereference
// the pointer once this returns true.
bool zaGiSimplifierExtruded(const ZaGeVector3d* pExtrusion) {
  return pExtrusion && !pExtrusion->isZeroLength();
}

const ZaGePoint3d* zaGiSimplifierData(const ZaGePoint3dArray& points) {
  return points.isEmpty() ? nullptr : points.asArrayPtr();
}
}  // namespace

// While the context's fill mode is off, closed curves still fill when their
// fill type says so: draw flag 0x2000000 for the length of the curve.
#define ZA_GI_SIMPLIFIER_FILL_OVERRIDE                                                                  \
  ZaGiDrawFlagsHelper zaGiFillOverride((m_simplifierFlags & kFillModeOff) ? m_pTraits : nullptr, 0x2000000)

// Samples whatever circle the caller has just set in the scratch arc; the point passed in only
// serves to find the deviation there.
void ZaGiGeometrySimplifier::sampleFullCircle(const ZaGePoint3d& at, ZaGePoint3dArray& points) {
  points.clear();
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.appendSamplePoints(0.0, kZaGiSimplifierTwoPi, samplingDeviation(kZaGiMaxDevForCircle, at), points);
  // The sample at a full turn can differ from the one at zero by rounding, so the first point is
  // copied over it to close the ring exactly.
  if (!points.isEmpty()) points.last() = points.first();
}

// Lists shorter than minPolygonPoints are drawn as polylines even in fill mode. The callers with a
// centre or an ellipse pass 3; the circle through three points passes 0, which leaves the choice
// to the fill mode alone.
void ZaGiGeometrySimplifier::outputClosedCurve(ZaGePoint3dArray& points, const ZaGeVector3d* pNormal,
                                               const ZaGeVector3d* pExtrusion, std::int32_t minPolygonPoints) {
  ZA_GI_SIMPLIFIER_FILL_OVERRIDE;
  const std::int32_t n = std::int32_t(points.length());
  if (fillMode() && n >= minPolygonPoints) polygonProc(n, zaGiSimplifierData(points), pNormal, pExtrusion);
  else polylineProc(n, zaGiSimplifierData(points), pNormal, pExtrusion, -1);
}

void ZaGiGeometrySimplifier::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d* pExtrusion) {
  tmpCircArc3d().set(center, normal, radius);
  ZaGePoint3dArray points;
  sampleFullCircle(center, points);
  outputClosedCurve(points, &normal, pExtrusion, 3);
}

void ZaGiGeometrySimplifier::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                         const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  // The start vector sets where angle zero lies, and so where the first and last samples fall.
  tmpCircArc3d().set(center, normal, startVector, radius, 0.0, kZaGiSimplifierTwoPi);
  ZaGePoint3dArray points;
  sampleFullCircle(center, points);
  outputClosedCurve(points, &normal, pExtrusion, 3);
}

void ZaGiGeometrySimplifier::circleProc(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint,
                                        const ZaGePoint3d& thirdPoint, const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(firstPoint, secondPoint, thirdPoint, condition);
  // Three points that define no circle, such as collinear ones, are still drawn, as a polyline
  // through them.
  if (condition != ZaGe::kConditionOk) {
    const ZaGePoint3d points[3] = {firstPoint, secondPoint, thirdPoint};
    polylineProc(3, points, pExtrusion, nullptr, -1);
    return;
  }
  ZaGePoint3dArray points;
  sampleFullCircle(secondPoint, points);
  const ZaGeVector3d normal = arc.normal();
  outputClosedCurve(points, &normal, pExtrusion, 0);
}

// Draws an arc whose radius does not exceed the deviation with a handful of points, reading the
// scratch arc that circularArcProc has set.
void ZaGiGeometrySimplifier::tinyArc(double radius, double sweepAngle, const ZaGeVector3d* pExtrusion) {
  const double twoPi = kZaGiSimplifierTwoPi;
  double sweep = sweepAngle;
  if (sweep > twoPi) sweep = twoPi;
  if (sweep < 0.0) sweep = std::max(sweep, -twoPi) + twoPi;
  // A NaN fails every comparison, so the negated test catches it before the conversion to an
  // integer below, which would be undefined for it.
  if (!(sweep >= 0.0)) sweep = 0.0;  // NaN
  // The count grows by one for each full quarter turn: a sweep of pi gives 2 + 2 = 4 points, in
  // three steps of pi / 3. A radius within 1e-10 of zero keeps just the two end points. As n is at
  // least 2, the division by n - 1 below is always defined.
  const std::int32_t n = std::fabs(radius) > 1e-10 ? std::int32_t(sweep / (std::numbers::pi / 2)) + 2 : 2;
  const ZaGeCircArc3d& arc = tmpCircArc3d();
  ZaGePoint3dArray points;
  points.append(arc.startPoint());
  for (std::int32_t i = 1; i + 1 < n; ++i) points.append(arc.evalPoint(i * sweep / (n - 1)));
  points.append(arc.endPoint());
  polylineProc(n, points.asArrayPtr(), pExtrusion, nullptr, -1);
}

void ZaGiGeometrySimplifier::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                             const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                             const ZaGeVector3d* pExtrusion) {
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(center, normal, startVector, radius, 0.0, sweepAngle);
  const double d = samplingDeviation(kZaGiMaxDevForCircle, center);
  // Written as a negation so that a NaN radius also takes the short path. With a deviation of 0.1,
  // radii from -0.1 to 0.1 go to tinyArc, and larger ones of either sign are sampled.
  if (!(radius > d || radius < -d)) {
    tinyArc(radius, sweepAngle, pExtrusion);
    return;
  }
  ZaGeInterval range;
  arc.getInterval(range);
  ZaGePoint3dArray points;
  arc.appendSamplePoints(range.lowerBound(), range.upperBound(), d, points);
  if (!points.isEmpty()) points.last() = arc.endPoint();
  drawTypedArc(arcType, center, points, &normal, pExtrusion);
}

void ZaGiGeometrySimplifier::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                             const ZaGePoint3d& end, ZaGiArcType arcType,
                                             const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(start, point, end, condition);
  if (condition != ZaGe::kConditionOk) {
    const ZaGePoint3d points[3] = {start, point, end};
    polylineProc(3, points, pExtrusion, nullptr, -1);
    return;
  }
  const ZaGePoint3d center = arc.center();
  const ZaGeVector3d normal = arc.normal();
  ZaGeInterval range;
  arc.getInterval(range);
  ZaGePoint3dArray points;
  arc.appendSamplePoints(range.lowerBound(), range.upperBound(), samplingDeviation(kZaGiMaxDevForCircle, center),
                         points);
  // The samples at both ends are replaced by the caller's own points, so the arc meets its
  // neighbours without rounding gaps.
  if (!points.isEmpty()) {
    points.first() = start;
    points.last() = end;
  }
  drawTypedArc(arcType, center, points, &normal, pExtrusion);
}

// A simple arc stays an open polyline, a sector gains the centre as an extra corner, and a chord
// is bounded by the straight line between its ends. Another arc type draws nothing. The point list
// is changed in place, so callers can't reuse it as the bare arc.
void ZaGiGeometrySimplifier::drawTypedArc(ZaGiArcType arcType, const ZaGePoint3d& center,
                                          ZaGePoint3dArray& points, const ZaGeVector3d* pNormal,
                                          const ZaGeVector3d* pExtrusion) {
  ZA_GI_SIMPLIFIER_FILL_OVERRIDE;
  if (arcType == kZaGiArcSimple) {
    polylineProc(std::int32_t(points.length()), zaGiSimplifierData(points), pNormal, pExtrusion, -1);
    return;
  }
  if (arcType != kZaGiArcSector && arcType != kZaGiArcChord) return;
  if (arcType == kZaGiArcSector) points.append(center);
  if (fillMode()) {
    polygonProc(std::int32_t(points.length()), zaGiSimplifierData(points), pNormal, pExtrusion);
    return;
  }
  // The polyline needs its closing point spelled out, unless the ring is already closed or has no
  // more than two points. The explicit copy keeps the value intact if append moves the storage
  // that first() refers to.
  if (points.length() > 2 && !points.first().isEqualTo(points.last())) points.append(ZaGePoint3d(points.first()));
  polylineProc(std::int32_t(points.length()), zaGiSimplifierData(points), pNormal, pExtrusion, -1);
}

void ZaGiGeometrySimplifier::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                          ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  ZaGeInterval range;
  ellipArc.getInterval(range);
  ZaGePoint3dArray points;
  ellipArc.appendSamplePoints(range.lowerBound(), range.upperBound(),
                              samplingDeviation(kZaGiMaxDevForCurve, ellipArc.center()), points);
  // The override array must hold two points, the start and then the end.
  if (endPointOverrides && !points.isEmpty()) {
    points.first() = endPointOverrides[0];
    points.last() = endPointOverrides[1];
  }
  // An ellipse with a radius of zero or less has no dependable plane, so its normal is withheld
  // from drawTypedArc and it can't take the closed-curve path.
  const bool regular = ellipArc.majorRadius() > 0.0 && ellipArc.minorRadius() > 0.0;
  const ZaGeVector3d normal = ellipArc.normal();
  // A simple arc whose ends meet is a whole ellipse and is treated like a circle, so that it can
  // be filled.
  if (arcType == kZaGiArcSimple && regular && !points.isEmpty() && points.first().isEqualTo(points.last())) {
    outputClosedCurve(points, &normal, pExtrusion, 3);
    return;
  }
  drawTypedArc(arcType, ellipArc.center(), points, regular ? &normal : nullptr, pExtrusion);
}

// Derives the sampling tolerance from the deviation at the first control point and the size of the
// control polygon. The curve must have a control point, which nurbsProc checks before calling.
double ZaGiGeometrySimplifier::nurbsDeviation(const ZaGeNurbCurve3d& curve) const {
  double d = samplingDeviation(kZaGiMaxDevForCurve, curve.controlPointAt(0));
  if (d == 0.0) return d;
  // The box starts inside out, so the first control point sets both corners.
  ZaGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    const ZaGePoint3d p = curve.controlPointAt(i);
    for (unsigned a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
  double size = (dy + 1e-10 < dx) ? dx : dy;
  if (size + 1e-10 < dz) size = dz;
  // This mode samples more finely, turning a deviation of 1.0 into 0.007. It has to happen before
  // the lower limit is applied, or the result could fall below that limit.
  if (m_renderMode == 0) d *= 0.007;
  // The deviation never drops noticeably below 1e-5 of the largest extent, which bounds the work
  // on big curves: for a size of 1000 the limit is 0.01, so a deviation of 0.001 is raised to
  // 0.01.
  return d + 1e-10 >= size * 1e-5 ? d : size * 1e-5;
}

void ZaGiGeometrySimplifier::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  if (nurbsCurve.numControlPoints() <= 0) return;
  ZaGePoint3dArray points;
  nurbsCurve.appendSamplePoints(nurbsCurve.startParam(), nurbsCurve.endParam(), nurbsDeviation(nurbsCurve), points);
  if (!points.isEmpty()) polylineProc(std::int32_t(points.length()), points.asArrayPtr(), nullptr, nullptr, -1);
}

// The sub-entity marker is set only around the flat output; the extruded branches leave the
// current one as it is.
void ZaGiGeometrySimplifier::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                          const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* pExtrusion,
                                          std::int64_t baseSubEntMarker) {
  if (!zaGiSimplifierExtruded(pExtrusion)) {
    ZaGiSimplifierMarkerScope marker(m_currentSubEntityMarker, baseSubEntMarker);
    polylineOut(numPoints, vertexList);
    return;
  }
  // A single point, or two equal ones, would sweep out a band without width, so it becomes one
  // line along the extrusion.
  if (numPoints == 1 || (numPoints == 2 && vertexList[0].isEqualTo(vertexList[1]))) {
    const ZaGePoint3d line[2] = {vertexList[0], vertexList[0] + *pExtrusion};
    polylineOut(2, line);
    return;
  }
  outputExtrudedPolyline(numPoints, vertexList, *pExtrusion);
}

// Builds a grid with one row per point and two columns, so point i lies at index 2i and its
// extruded copy at 2i + 1. Three points give six vertices and two faces. With no points, meshProc
// returns at once.
void ZaGiGeometrySimplifier::outputExtrudedPolyline(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                    const ZaGeVector3d& extrusion) {
  ZaGePoint3dArray band;
  for (std::int32_t i = 0; i < numPoints; ++i) {
    band.append(vertexList[i]);
    band.append(vertexList[i] + extrusion);
  }
  meshProc(numPoints, 2, zaGiSimplifierData(band), nullptr, nullptr, nullptr);
}

void ZaGiGeometrySimplifier::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  // The helper lives to the end of the method, so the flag covers the prism as well as the flat
  // polygon.
  ZaGiDrawFlagsHelper polygonFlag(m_pTraits, 0x800000);
  if (zaGiSimplifierExtruded(pExtrusion) && numPoints > 0) outputPrism(numPoints, vertexList, *pExtrusion);
  else outputFlatPolygon(numPoints, vertexList, pNormal);
}

void ZaGiGeometrySimplifier::outputFlatPolygon(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                               const ZaGeVector3d* pNormal) {
  if (!m_pTraits || !(m_pTraits->drawFlags() & 0x8000) || !fillMode() || m_renderMode == 2) {
    polygonOut(numPoints, vertexList, pNormal);
    return;
  }
  // Filled in the secondary colour, outlined in the ordinary one.
  const ZaCmEntityColor color = m_pTraits->trueColor();
  // The context is notified after each colour change, so the polygon goes out under the secondary
  // colour and the outline under the restored one.
  m_pTraits->setTrueColor(m_pTraits->secondaryTrueColor());
  m_pDrawCtx->onTraitsModified();
  polygonOut(numPoints, vertexList, pNormal);
  m_pTraits->setTrueColor(color);
  m_pDrawCtx->onTraitsModified();
  ZaGePoint3dArray outline;
  for (std::int32_t i = 0; i < numPoints; ++i) outline.append(vertexList[i]);
  // polylineOut draws an open list, so the first vertex is repeated to close the outline.
  if (numPoints > 0) outline.append(ZaGePoint3d(vertexList[0]));
  polylineOut(std::int32_t(outline.length()), zaGiSimplifierData(outline));
}

void ZaGiGeometrySimplifier::outputPrism(std::int32_t n, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d& extrusion) {
  // Up to four points the input comes first, past four the extruded copy.
  ZaGePoint3dArray points;
  points.resize(std::uint32_t(2 * n));
  // With n = 4 the input takes indices 0 to 3 and the copy 4 to 7; with n = 5 the copy takes 0 to
  // 4 and the input 5 to 9.
  const std::int32_t base = n <= 4 ? 0 : n, top = n <= 4 ? n : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    points[std::uint32_t(base + i)] = vertexList[i];
    points[std::uint32_t(top + i)] = vertexList[i] + extrusion;
  }
  std::vector<std::int32_t> faces;
  // Two caps of n + 1 entries and n sides of 5 make 7n + 2, which is 30 for a square.
  faces.reserve(std::size_t(7 * n + 2));
  faces.push_back(n);
  for (std::int32_t i = 0; i < n; ++i) faces.push_back(i);
  faces.push_back(n);
  // The second cap is listed backwards so that the two caps face opposite ways.
  for (std::int32_t i = 2 * n - 1; i >= n; --i) faces.push_back(i);
  std::vector<std::uint8_t> visible(std::size_t(2 * n), 1);
  for (std::int32_t i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    // For n = 4 the first side is 1, 0, 4, 5 and the last wraps round to 0, 3, 7, 4. Each starts
    // by running its edge of the first cap in reverse, as neighbouring faces of a closed shell
    // must.
    const std::int32_t quad[5] = {4, last ? 0 : i + 1, last ? n - 1 : i, last ? 2 * n - 1 : n + i,
                                  last ? n : n + i + 1};
    faces.insert(faces.end(), quad, quad + 5);
    // The flags follow the edge order of the faces. The cap edges are already shown, so each side
    // shows only its second edge, from i to n + i; its fourth is the second edge of the next side.
    // Every prism edge is thus drawn once.
    visible.insert(visible.end(), {0, 1, 0, 0});
  }
  ZaGiEdgeData edges;
  // The pointer is taken after the last insertion, because a growing vector may move its storage.
  edges.setVisibility(visible.data());
  shellProc(2 * n, points.asArrayPtr(), std::int32_t(faces.size()), faces.data(), &edges, nullptr, nullptr);
}

#undef ZA_GI_SIMPLIFIER_FILL_OVERRIDE
