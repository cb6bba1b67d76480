// The closed-form curve-curve cases: straight curves, circles, conics, and
// polylines and composites cut into pieces for nested runs.
#include <algorithm>
#include <cmath>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "runtime/base/ZaSharedPtr.h"

namespace za_ge_curves_cases_detail {

// Holds the closed-form cases and the dispatcher that picks one from the types of the two curves.
// A case returns true when it has settled the pair, even if it recorded nothing, and false to
// leave the pair to a later case or the generic search. Straight curves and conics are solved
// directly, the conics in a local plane frame, while polylines and composites are cut into pieces
// that run through nested intersectors. Piece results are mapped back to the parameters of the
// whole curve and merged into the shared result array.
bool isLinear(ZaGe::EntityId t) { return t == ZaGe::kLine3d || t == ZaGe::kLineSeg3d || t == ZaGe::kRay3d; }

// A conic in its plane: centre, unit axes u (angle 0) and v, unit normal,
// radii along u and v.
struct ConicFrame {
  ZaGePoint3d center;
  ZaGeVector3d u, v, n;
  double ru = 0.0, rv = 0.0;

  ZaGePoint2d to2d(const ZaGePoint3d& p) const {
    const ZaGeVector3d d = p - center;
    return {d.dotProduct(u), d.dotProduct(v)};
  }
  // Directions are projected without subtracting the centre, unlike points.
  ZaGeVector2d to2d(const ZaGeVector3d& d) const { return {d.dotProduct(u), d.dotProduct(v)}; }
  ZaGePoint3d to3d(const ZaGePoint2d& p) const { return center + u * p.x + v * p.y; }
};

// Accepts only a circle or an ellipse: whatever is not a circle is cast to an ellipse.
ConicFrame frameOf(const ZaGeCurve3d& c) {
  ConicFrame f;
  if (c.type() == ZaGe::kCircArc3d) {
    const auto& arc = static_cast<const ZaGeCircArc3d&>(c);
    f.center = arc.center();
    f.n = arc.normal().normal();
    f.u = arc.refVec().normal();
    f.ru = f.rv = std::fabs(arc.radius());
  } else {
    const auto& ell = static_cast<const ZaGeEllipArc3d&>(c);
    f.center = ell.center();
    f.u = ell.majorAxis().normal();
    // Taking the normal from u and the minor axis makes v, computed below as n x u, point along
    // the minor axis, so rv belongs to v.
    f.n = f.u.crossProduct(ell.minorAxis()).normal();
    f.ru = std::fabs(ell.majorRadius());
    f.rv = std::fabs(ell.minorRadius());
  }
  f.v = f.n.crossProduct(f.u);
  return f;
}


}  // namespace za_ge_curves_cases_detail

using namespace za_ge_curves_cases_detail;
using za_ge_curves_intersector_detail::fromInterval;
using za_ge_curves_intersector_detail::toInterval;

// Tries the cases in order and stops at the first that returns true. The swapped flag exchanges
// the curves for cases that expect a fixed order, such as the straight curve first or the polyline
// second.
bool ZaGeCurvesIntersector::handleAnalyticCases() {
  if (!m_enableAnalyticCases) return false;
  using F = bool (ZaGeCurvesIntersector::*)();
  const ZaGe::EntityId t0 = m_curves[0]->type(), t1 = m_curves[1]->type();
  const auto tryCase = [&](bool cond, F fn, bool swapped) {
    return cond && (swapped ? trySwapped(fn) : (this->*fn)());
  };
  const bool conic0 = t0 == ZaGe::kCircArc3d || t0 == ZaGe::kEllipArc3d;
  const bool conic1 = t1 == ZaGe::kCircArc3d || t1 == ZaGe::kEllipArc3d;
  // Composites and polylines come first because their pieces return here through nested runs. With
  // two composites, the first is cut up here and the second is cut up inside those nested runs.
  return tryCase(t0 == ZaGe::kCompositeCrv3d, &ZaGeCurvesIntersector::tryIntersectCurveAndCompositeCurve, true) ||
         tryCase(t1 == ZaGe::kCompositeCrv3d, &ZaGeCurvesIntersector::tryIntersectCurveAndCompositeCurve, false) ||
         tryCase(t0 == ZaGe::kPolyline3d, &ZaGeCurvesIntersector::tryIntersectCurveAndPolyline, true) ||
         tryCase(t1 == ZaGe::kPolyline3d, &ZaGeCurvesIntersector::tryIntersectCurveAndPolyline, false) ||
         tryCase(isLinear(t0) && isLinear(t1), &ZaGeCurvesIntersector::tryIntersectLines, false) ||
         tryCase(t0 == ZaGe::kCircArc3d && t1 == ZaGe::kCircArc3d, &ZaGeCurvesIntersector::tryIntersectCircles,
                 false) ||
         tryCase(t0 == ZaGe::kEllipArc3d && t1 == ZaGe::kEllipArc3d, &ZaGeCurvesIntersector::tryIntersectEllipses,
                 false) ||
         tryCase(isLinear(t0) && conic1, &ZaGeCurvesIntersector::tryIntersectLineAndCircle, false) ||
         tryCase(conic0 && isLinear(t1), &ZaGeCurvesIntersector::tryIntersectLineAndCircle, true) ||
         tryCase(t0 == ZaGe::kCircArc3d && t1 == ZaGe::kEllipArc3d,
                 &ZaGeCurvesIntersector::tryIntersectCircleAndEllipse, false) ||
         tryCase(t0 == ZaGe::kEllipArc3d && t1 == ZaGe::kCircArc3d,
                 &ZaGeCurvesIntersector::tryIntersectCircleAndEllipse, true);
}

bool ZaGeCurvesIntersector::tryIntersectLines() {
  const auto& l0 = static_cast<const ZaGeLinearEnt3d&>(*m_curves[0]);
  const auto& l1 = static_cast<const ZaGeLinearEnt3d&>(*m_curves[1]);
  const ZaGeVector3d d0 = l0.direction(), d1 = l1.direction();
  // A direction of zero length turns the line into a point. If both are points, the first is
  // treated as the degenerate one and the second as the curve it may lie on.
  const bool zero0 = d0.isZeroLength(ZaGeContext::gTol), zero1 = !zero0 && d1.isZeroLength(ZaGeContext::gTol);
  if (zero0 || zero1) {
    const int g = zero0 ? 0 : 1;
    const ZaGeCurve3d& o = *m_curves[1 - g];
    const ZaGePoint3d pg = (g == 0 ? l0 : l1).pointOnLine();
    const ZaGeInterval oi = toInterval(m_ranges[1 - g]);
    const double t = o.paramOf(pg, &oi, m_tol);
    if (!o.evalPoint(t).isEqualTo(pg, m_tol)) return true;
    const ZaGeRange single(t, t);
    // A point on the other curve is reported as an overlap, because the whole range of the
    // degenerate curve maps to that one position. The other side gets the single-value range [t,
    // t].
    m_results.append(ZaGeCurvesIntersection().createOverlapping(g == 0 ? m_ranges[0] : single,
                                                                g == 0 ? single : m_ranges[1], false));
    return true;
  }
  bool coincident = false;
  ZaGePoint3d x;
  if (!ZaGeIntersectionUtils::intersectLines(l0.pointOnLine(), d0, l1.pointOnLine(), d1, coincident, x, m_tol)) {
    return true;
  }
  if (m_unboundedMode && coincident) {
    addOverlap();
  } else if (!coincident) {
    addPoint(x);
  } else {
    // Only the sign of the dot product matters there: negative means the lines run in opposite
    // directions.
    tryIntersectCollinear(d1.dotProduct(d0));
  }
  return true;
}

// Two collinear straight curves with bounded or open ranges: their shared
// stretch, or the point where they only touch.
bool ZaGeCurvesIntersector::tryIntersectCollinear(double dot) {
  double lo[2], hi[2];
  bool touch = false;
  for (int s = 0; s < 2; ++s) {
    const ZaGeCurve3d& cs = *m_curves[s];
    const ZaGeCurve3d& co = *m_curves[1 - s];
    const double oLo = m_ranges[1 - s].lower, oHi = m_ranges[1 - s].upper;
    // An open bound is not evaluated but replaced by a huge value. For opposite directions its
    // sign is reversed, so that the swap below puts it on the correct side.
    double a = oLo <= -1e99 ? (dot < 0.0 ? 1e100 : -1e100) : cs.paramOf(co.evalPoint(oLo), ZaGeContext::gTol);
    double b = oHi >= 1e99 ? (dot < 0.0 ? -1e100 : 1e100) : cs.paramOf(co.evalPoint(oHi), ZaGeContext::gTol);
    if (dot < 0.0) std::swap(a, b);
    lo[s] = std::max(m_ranges[s].lower, a);
    hi[s] = std::min(m_ranges[s].upper, b);
    // Keeps evalPoint from being called at the huge values that stand for open ends.
    const bool finite = lo[s] > -1e99 && hi[s] < 1e99;
    // Compares 3D distance rather than parameters, so ends separated by a gap within the tolerance
    // also count as touching, although lo is then above hi.
    if (finite && cs.evalPoint(lo[s]).distanceTo(cs.evalPoint(hi[s])) <= m_tol.equalPoint()) {
      // Once one side reports a touch, a slightly reversed interval on the other side no longer
      // discards the result.
      touch = true;
    } else if (lo[s] > hi[s] && !touch) {
      return true;
    }
  }
  if (touch) {
    // The middle of the tiny stretch is used, which also works when lo and hi are slightly
    // reversed.
    m_results.append(ZaGeCurvesIntersection().createPoint((lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5));
  } else {
    m_results.append(
        ZaGeCurvesIntersection().createOverlapping(ZaGeRange(lo[0], hi[0]), ZaGeRange(lo[1], hi[1]), dot < 0.0));
  }
  return true;
}

// Coplanar circles are intersected in the plane frame of the first. Otherwise the line shared by
// both planes is cut with the first circle.
bool ZaGeCurvesIntersector::tryIntersectCircles() {
  const ConicFrame f0 = frameOf(*m_curves[0]), f1 = frameOf(*m_curves[1]);
  if (f0.n.isParallelTo(f1.n, m_tol)) {
    // Parallel planes further apart than the tolerance cannot meet, so the pair is settled without
    // records.
    if (std::fabs((f1.center - f0.center).dotProduct(f0.n)) > m_tol.equalPoint()) return true;
    ZaGePoint2d pts[2];
    int count = 0;
    bool coincident = false;
    // The first centre is the origin of the frame. With both radii 5 and the second centre at (6,
    // 0), the points are (3, 4) and (3, -4), which to3d then places in space.
    ZaGeIntersectionUtils::intersectCircles(ZaGePoint2d(0, 0), f0.ru, f0.to2d(f1.center), f1.ru, pts, count,
                                            coincident, m_tol);
    if (coincident) {
      addOverlap();
      return true;
    }
    for (int i = 0; i < count; ++i) addPoint(f0.to3d(pts[i]));
    return true;
  }
  bool coincident = false;
  ZaGePoint3d lp;
  ZaGeVector3d ld;
  if (!ZaGeIntersectionUtils::intersectPlanes(f0.center, f0.n, f1.center, f1.n, coincident, lp, ld, m_tol)) {
    return true;
  }
  ZaGePoint2d pts[2];
  int count = 0;
  bool tangent = false;
  ZaGeIntersectionUtils::intersectLineCircle2d(f0.to2d(lp), f0.to2d(ld), ZaGePoint2d(0, 0), f0.ru, nullptr,
                                               tangent, pts, count, m_tol);
  // These hits lie on the first circle by construction and are passed on as candidates, without a
  // test against the second circle in this method.
  for (int i = 0; i < count; ++i) addPoint(f0.to3d(pts[i]));
  return true;
}

// Recognizes only ellipses that coincide. Anything else returns false, which means undecided and
// not that the ellipses are apart.
bool ZaGeCurvesIntersector::tryIntersectEllipses() {
  const auto& e0 = static_cast<const ZaGeEllipArc3d&>(*m_curves[0]);
  const auto& e1 = static_cast<const ZaGeEllipArc3d&>(*m_curves[1]);
  const double tol = m_tol.equalPoint();
  if (!e0.center().isEqualTo(e1.center(), m_tol)) return false;
  const bool same = e0.majorAxis().isParallelTo(e1.majorAxis()) && e0.minorAxis().isParallelTo(e1.minorAxis()) &&
                    std::fabs(e0.majorRadius() - e1.majorRadius()) < tol &&
                    std::fabs(e0.minorRadius() - e1.minorRadius()) < tol;
  // The same ellipse can be described with its axes exchanged: radii 3 and 2 on one side match 2
  // and 3 on the other if the axes are exchanged as well.
  const bool crossed = e0.majorAxis().isParallelTo(e1.minorAxis()) &&
                       e0.minorAxis().isParallelTo(e1.majorAxis()) &&
                       std::fabs(e0.majorRadius() - e1.minorRadius()) < tol &&
                       std::fabs(e0.minorRadius() - e1.majorRadius()) < tol;
  if (!same && !crossed) return false;
  addOverlap();
  return true;
}

// Serves ellipses as well as circles, since frameOf yields two radii. The straight curve must be
// the first one, which the dispatcher ensures by swapping.
bool ZaGeCurvesIntersector::tryIntersectLineAndCircle() {
  const auto& line = static_cast<const ZaGeLinearEnt3d&>(*m_curves[0]);
  const ConicFrame f = frameOf(*m_curves[1]);
  const ZaGePoint3d lp = line.pointOnLine();
  const ZaGeVector3d ld = line.direction();
  bool inPlane = false;
  ZaGePoint3d x;
  const bool met = ZaGeIntersectionUtils::intersectLinePlane(f.center, f.n, lp, ld, inPlane, x, m_tol);
  // A line that is not in the conic's plane can meet it only where it pierces that plane, so there
  // is at most one candidate.
  if (!inPlane) {
    if (met) addPoint(x);
    return true;
  }
  ZaGePoint2d pts[2], tangentPoint;
  int count = 0;
  bool tangent = false;
  // In the frame the conic is centred at the origin with its axes along x and y. The shape is
  // passed as the first radius and the ratio of the radii: 4 and 2 give 2, a circle gives 1.
  ZaGeIntersectionUtils::intersectLineEllipse2d(f.to2d(lp), f.to2d(ld), ZaGePoint2d(0, 0), ZaGeVector2d(1, 0),
                                                ZaGeVector2d(0, 1), f.ru, f.ru / f.rv, &tangentPoint, tangent,
                                                pts, count, m_tol);
  if (tangent) {
    addPoint(f.to3d(tangentPoint));
    // The tangent point is enough if it was recorded as the only result; otherwise the computed
    // cut points are tried too.
    if (m_results.length() == 1) return true;
  }
  for (int i = 0; i < count; ++i) addPoint(f.to3d(pts[i]));
  return true;
}

// Only proves that the two are apart and never records a point. A circle of radius 2 and an
// ellipse with radii 5 and 3 cannot meet when the centres are 8 apart, as 8 > 2 + 5. At a distance
// of 6 the method returns false and the pair stays undecided.
bool ZaGeCurvesIntersector::tryIntersectCircleAndEllipse() {
  const auto& c = static_cast<const ZaGeCircArc3d&>(*m_curves[0]);
  const auto& e = static_cast<const ZaGeEllipArc3d&>(*m_curves[1]);
  const double d = c.center().distanceTo(e.center());
  return d - 1e-10 > std::fabs(c.radius()) + std::max(std::fabs(e.majorRadius()), std::fabs(e.minorRadius()));
}

// Intersects the first curve with one piece of the second. Settings beyond those copied here must
// be made on the nested object before the call, as the composite case does for end points.
bool ZaGeCurvesIntersector::runNested(const ZaGeCurve3d* second, const ZaGeRange& range,
                                      ZaGeCurvesIntersector& nested) const {
  nested.setInternalDepth(m_internalDepth + 1);
  nested.setCurve(0, m_curves[0], m_ranges[0]);
  nested.setCurve(1, second, range);
  nested.setTolerance(m_tol);
  nested.setUnboundedMode(m_unboundedMode);
  nested.setDetectSelfIntersections(m_detectSelfIntersections);
  return nested.run();
}

// Neighbouring pieces share a vertex, so an intersection there is found twice. The test compares
// 3D positions against the point records already stored.
bool ZaGeCurvesIntersector::isDuplicatePoint(const ZaGePoint3d& q, double p1, double p2) const {
  for (unsigned k = 0; k < m_results.length(); ++k) {
    const ZaGeCurvesIntersection& r = m_results[k];
    if (r.isOverlap || !m_curves[0]->evalPoint(r.param1).isEqualTo(q, m_tol)) continue;
    // When self-intersections are wanted, equal positions are not enough: a curve crossing itself
    // at parameters 1.5 and 3.5 yields two separate records. Parameters are compared only for a
    // curve that can cross itself.
    if (!m_detectSelfIntersections) return true;
    const bool agree0 = !m_canSelfIntersect[0] || std::fabs(r.param1 - p1) <= m_paramTol[0];
    const bool agree1 = !m_canSelfIntersect[1] || std::fabs(r.param2 - p2) <= m_paramTol[1];
    if (agree0 && agree1) return true;
  }
  return false;
}

// Runs the first curve against the segments of the polyline in turn. If a nested run fails, the
// case returns false.
bool ZaGeCurvesIntersector::tryIntersectCurveAndPolyline() {
  const auto& poly = static_cast<const ZaGePolyline3d&>(*m_curves[1]);
  const int n = poly.numFitPoints();
  for (int i = 0; i + 1 < n; ++i) {
    const double k0 = poly.knotAt(i), k1 = poly.knotAt(i + 1);
    ZaGeInterval cut;
    if (!ZaGeInterval(k0, k1).finiteIntersectWith(toInterval(m_ranges[1]), cut)) continue;
    const ZaGePoint3d v0 = poly.fitPointAt(i), v1 = poly.fitPointAt(i + 1);
    const double len = v0.distanceTo(v1);
    // Parameter per unit of length on this segment. Zero marks a segment shorter than the
    // tolerance, whose hits all map to its first knot.
    const double scale = len < m_tol.equalPoint() ? 0.0 : (k1 - k0) / len;
    // Stored vertices are used where the cut reaches a knot, so neighbouring segments meet in
    // exactly the same point.
    const ZaGePoint3d s = cut.isEqualAtLower(k0) ? v0 : poly.evalPoint(cut.lowerBound());
    const ZaGePoint3d e = scale == 0.0 ? s : cut.isEqualAtUpper(k1) ? v1 : poly.evalPoint(cut.upperBound());
    const ZaGeLineSeg3d seg(s, e - s);
    ZaGeInterval segRange;
    seg.getInterval(segRange);
    ZaGeCurvesIntersector nested;
    if (!runNested(&seg, fromInterval(segRange), nested)) return false;
    // Distance is measured from the vertex v0, not from the start of the cut, so a shortened
    // segment needs no offset. With knots 2 and 3 and length 4, a hit 1 unit from v0 maps to 2 + 1
    // * 0.25 = 2.25.
    const auto map = [&](double u) { return k0 + v0.distanceTo(seg.evalPoint(u)) * scale; };
    const ZaGeCurvesIntersectionArray& found = nested.getIntersections();
    for (unsigned j = 0; j < found.length(); ++j) {
      const ZaGeCurvesIntersection& r = found[j];
      if (r.isOverlap) {
        m_results.append(ZaGeCurvesIntersection().createOverlapping(
            r.range1, ZaGeRange(map(r.range2.lower), map(r.range2.upper)), r.isOpposite));
      } else {
        const double w = map(r.param2);
        if (isDuplicatePoint(seg.evalPoint(r.param2), r.param1, w)) continue;
        m_results.append(ZaGeCurvesIntersection().createPoint(r.param1, w));
      }
      // Reached only after a record was added, since a duplicate skips to the next one.
      if (m_stopAtFirstFoundIntersection) return true;
    }
  }
  return true;
}

// Cuts the composite into its member curves and runs those within the range against the first
// curve. Nested parameters are local to a member and are converted to global ones before storing.
bool ZaGeCurvesIntersector::tryIntersectCurveAndCompositeCurve() {
  const auto& comp = static_cast<const ZaGeCompositeCurve3d&>(*m_curves[1]);
  const auto& list = comp.getCurveList();
  const int n = int(list.length());
  if (n == 0) return true;
  ZaGeInterval lastInterval;
  list[unsigned(n - 1)]->getInterval(lastInterval);
  const double globalEnd = comp.localToGlobalParam(lastInterval.upperBound(), n - 1);
  int first = 0, last = n - 1;
  double localLo = 0.0, localHi = 0.0;
  // Global parameters are taken to start at 0. A bound is converted only if it really cuts the
  // composite, so an open range keeps all members and skips the conversion of huge values.
  const bool cutLo = m_ranges[1].lower > 0.0, cutHi = m_ranges[1].upper < globalEnd;
  if (cutLo) localLo = comp.globalToLocalParam(m_ranges[1].lower, first);
  if (cutHi) localHi = comp.globalToLocalParam(m_ranges[1].upper, last);
  for (int k = first; k <= last; ++k) {
    const ZaGeCurve3d* sub = list[unsigned(k)].get();
    ZaGeInterval work;
    sub->getInterval(work);
    if (k == first && cutLo) work.setLower(localLo);
    if (k == last && cutHi) work.setUpper(localHi);
    // A range that begins or ends exactly at a joint leaves a member with no width, which has
    // nothing to intersect.
    if (work.isBounded() && work.upperBound() - work.lowerBound() <= 0.0) continue;
    ZaGeCurvesIntersector nested;
    nested.setSkipEndPointsFromResult(m_skipEndPointsFromResult);
    if (!runNested(sub, fromInterval(work), nested)) return false;
    const ZaGeCurvesIntersectionArray& found = nested.getIntersections();
    for (unsigned j = 0; j < found.length(); ++j) {
      ZaGeCurvesIntersection r = found[j];
      if (r.isOverlap) {
        r.range2 = ZaGeRange(comp.localToGlobalParam(r.range2.lower, k), comp.localToGlobalParam(r.range2.upper, k));
        // The nested param2 is local to the member, so it is replaced by the middle of the
        // converted range.
        r.param2 = (r.range2.lower + r.range2.upper) * 0.5;
        m_results.append(r);
        continue;
      }
      const double w = comp.localToGlobalParam(r.param2, k);
      if (!isDuplicatePoint(sub->evalPoint(r.param2), r.param1, w)) {
        // The new record takes over only the two parameters, so widths found by the nested run are
        // dropped; prepareResults estimates them for the whole curve when that is enabled.
        m_results.append(ZaGeCurvesIntersection().createPoint(r.param1, w));
      }
    }
  }
  return true;
}
