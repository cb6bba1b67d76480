// Sampling of 2D polylines and segment chains for display and approximation.
#include "polylines/ZaGePolyline2dDrawer.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGeSegmentChain2dImpl.h"

using za_ge_bulge::BulgeArc;

namespace za_ge_drawer_detail {

constexpr double kDrawerPi = 3.14159265358979323846;
// Both limits below agree on this: at most 1500 steps, which is 1501 points.
constexpr int kDrawerMaxArcSteps = 1500;

void drawerAdd(ZaGePoint2dArray& points, ZaGeDoubleArray* params, const ZaGePoint2d& p, double t) {
  points.append(p);
  if (params) params->append(t);
}

void drawerDropLast(ZaGePoint2dArray& points, ZaGeDoubleArray* params) {
  points.removeLast();
  if (params) params->removeLast();
}

// The step angle whose chord stays within eps of an arc of radius r.
double drawerStepAngle(double radius, double eps) {
  // A chord over angle alpha leaves the arc by radius * (1 - cos(alpha / 2)); solving for alpha
  // gives the acos form. For r = 0.01 that is about 0.283. At r = 5e-6 it gives about 0.00632,
  // close to the fixed 2 pi / 1000 used for smaller ratios, where 1 - r loses digits. From r = 2
  // on, acos would leave its domain.
  const double r = eps / radius;
  double alpha;
  if (r <= 0) alpha = kDrawerPi / 16;
  else if (r < 5e-6) alpha = 2 * kDrawerPi / 1000;
  else if (1 - r <= -1) alpha = kDrawerPi / 2;
  else alpha = 2 * std::acos(1 - r);
  // The cap keeps a full turn at eight steps or more, however coarse the tolerance.
  return std::min(alpha, kDrawerPi / 4);
}

// Steps over the sweep theta (absolute) of an arc of the given radius.
int drawerArcSteps(double radius, double eps, double theta) {
  // A tolerance that is negative or wider than the circle is replaced by half the radius, which
  // ends up at the pi/4 cap.
  if (eps < 0 || eps > 2 * radius) eps = radius / 2;
  if (std::fabs(radius) <= 1e-10) return 32;
  const double alpha = drawerStepAngle(radius, eps);
  // Written as a negated comparison so that a NaN angle also takes the fallback.
  if (!(alpha > 1e-10) || !std::isfinite(theta)) return 32;
  // The limit is applied before the cast, so a huge quotient cannot overflow int. Adding 1 keeps
  // the actual step no larger than alpha.
  return int(std::min(theta / alpha, double(kDrawerMaxArcSteps - 1))) + 1;
}

// Points per arc of `theta` in count mode: `perTurn` points a full turn.
int drawerArcCount(double theta, double perTurn) {
  const double count = theta * perTurn / (2 * kDrawerPi);
  // Three points are the least: both ends and one between them, so the arc doesn't collapse to its
  // chord. NaN lands here too. With 16 per turn, a semicircle gets 8.
  if (!(count > 3)) return 3;
  return int(std::min(count, double(kDrawerMaxArcSteps + 1)));
}

}  // namespace za_ge_drawer_detail

using namespace za_ge_drawer_detail;

// A requested parameter range and where its ends lie relative to the curve's interval. The flags
// are set in appendSamplePoints_Polyline and steer polylineInside and polylineClosing.
struct ZaGePolyline2dDrawer::Range {
  double from, to;
  bool whole = false, fromBefore = false, fromAfter = false, toBefore = false, toAfter = false;
};

// Keeps a pointer to the curve, which must outlive the drawer. The cast for chains is unchecked,
// so isChain may be true only for a ZaGeSegmentChain2dImpl.
ZaGePolyline2dDrawer::ZaGePolyline2dDrawer(const ZaGePolyline2dImpl& curve, bool isChain)
    : m_curve(&curve), m_isChain(isChain), m_closed(curve.isClosed(ZaGeContext::gTol)),
      m_vertices(curve.getVertices()) {
  if (!isChain) return;
  m_bulges = static_cast<const ZaGeSegmentChain2dImpl&>(curve).getBulges();
  const unsigned n = m_vertices.length();
  if (!m_closed || n == 0) return;
  // A closed chain needs an explicit end vertex for its closing segment, since segment i runs from
  // vertex i to i + 1. More bulges than vertices also means that the closing segment still lacks
  // its end. The point is copied first because it comes from the array being extended.
  if (!m_vertices.first().isEqualTo(m_vertices.last(), ZaGeContext::gTol) || m_bulges.length() > n)
    m_vertices.append(ZaGePoint2d(m_vertices.first()));
}

// Segments with no bulge entry, a tiny bulge or coinciding ends count as lines. Test this before
// getArcAt, which throws when there is no bulge entry.
bool ZaGePolyline2dDrawer::isSegmentLine(int i) const {
  if (i < 0 || i + 1 >= vertexCount()) throw ZaError_InvalidIndex();
  if (i >= int(m_bulges.length()) || std::fabs(m_bulges[unsigned(i)]) <= ZaGeContext::gTol.equalVector()) return true;
  return m_vertices[unsigned(i)].isEqualTo(m_vertices[unsigned(i + 1)], ZaGeContext::gTol);
}

BulgeArc ZaGePolyline2dDrawer::getArcAt(int i) const {
  if (i < 0 || i >= int(m_bulges.length()) || i + 1 >= vertexCount()) throw ZaError_InvalidIndex();
  return BulgeArc(m_vertices[unsigned(i)], m_vertices[unsigned(i + 1)], m_bulges[unsigned(i)]);
}

// For a chain this reads m_cumulative, so scanChain must have run and reached vertex i.
double ZaGePolyline2dDrawer::paramAt(int i) const {
  return m_isChain ? m_cumulative[unsigned(i)] : m_curve->knots()[i];
}

// The result has two meanings: on a chain arc it is the angle travelled from the arc's start,
// otherwise the fraction of the segment. A zero span gives 0 instead of dividing.
double ZaGePolyline2dDrawer::global2Local(double g, int i) const {
  if (m_isChain && !isSegmentLine(i)) return (g - m_cumulative[unsigned(i)]) / getArcAt(i).radius;
  const double a = paramAt(i), span = paramAt(i + 1) - a;
  return span > 0 ? (g - a) / span : 0.0;
}

ZaGePoint2d ZaGePolyline2dDrawer::linePoint(int i, double g) const {
  const ZaGePoint2d& a = m_vertices[unsigned(i)];
  return a + (m_vertices[unsigned(i + 1)] - a) * global2Local(g, i);
}

// Angles u0..u1 of the arc of segment i; parameters are arc lengths.
void ZaGePolyline2dDrawer::arcRange(int i, double u0, double u1, double eps, ZaGePoint2dArray& points,
                                    ZaGeDoubleArray* params, bool countMode) const {
  const BulgeArc arc = getArcAt(i);
  const double theta = u1 - u0;
  // In count mode eps carries the number of points per full turn, not a tolerance. Either way
  // count is at least 2, so the division by count - 1 below is valid.
  const int count = countMode ? drawerArcCount(std::fabs(theta), eps)
                              : drawerArcSteps(arc.radius, eps, std::fabs(theta)) + 1;
  const double d = theta / (count - 1), a0 = arc.startAngle + arc.sign * u0;
  // Each point is found by rotating the previous direction by the fixed step with the angle-sum
  // formulas, so sine and cosine are evaluated just once for the start and once for the step.
  const double cd = std::cos(arc.sign * d), sd = std::sin(arc.sign * d);
  double c = std::cos(a0), s = std::sin(a0);
  const unsigned base = points.length();
  points.resize(base + unsigned(count));
  for (int k = 0; k < count; ++k) {
    points[base + unsigned(k)] = ZaGePoint2d(arc.center.x + arc.radius * c, arc.center.y + arc.radius * s);
    // Angle times radius is the arc length within the segment; adding the length at its start
    // gives the chain parameter. This needs m_cumulative filled whenever params is given.
    if (params) params->append(m_cumulative[unsigned(i)] + (u0 + k * d) * arc.radius);
    const double next = c * cd - s * sd;
    s = s * cd + c * sd;
    c = next;
  }
}

void ZaGePolyline2dDrawer::arcSamplePoints(ZaGePoint2dArray& points, double eps, int i, bool countMode) {
  arcRange(i, 0.0, getArcAt(i).sweep, eps, points, nullptr, countMode);
}

void ZaGePolyline2dDrawer::appendSamplePointsAB00(int i, double eps, ZaGePoint2dArray& points,
                                                  ZaGeDoubleArray* params, bool countMode) {
  if (!isSegmentLine(i)) return arcRange(i, 0.0, getArcAt(i).sweep, eps, points, params, countMode);
  // paramAt is skipped without params because a chain's m_cumulative may not be filled yet on that
  // path.
  drawerAdd(points, params, m_vertices[unsigned(i)], params ? paramAt(i) : 0.0);
  drawerAdd(points, params, m_vertices[unsigned(i + 1)], params ? paramAt(i + 1) : 0.0);
}

// Leaves out the end vertex, which the next segment adds as its own start; joints would otherwise
// appear twice.
void ZaGePolyline2dDrawer::appendPointsNoLastAB00(int i, double eps, ZaGePoint2dArray& points,
                                                  ZaGeDoubleArray* params, bool countMode) {
  if (isSegmentLine(i)) return drawerAdd(points, params, m_vertices[unsigned(i)], params ? paramAt(i) : 0.0);
  appendSamplePointsAB00(i, eps, points, params, countMode);
  drawerDropLast(points, params);
}

// Chain segment i over [from, to], both ends included.
void ZaGePolyline2dDrawer::appendSegmentRange(int i, double from, double to, double eps, ZaGePoint2dArray& points,
                                              ZaGeDoubleArray* params) {
  // An arc takes its limits as angles, a line as parameters, hence the conversion for arcs alone.
  if (!isSegmentLine(i)) return arcRange(i, global2Local(from, i), global2Local(to, i), eps, points, params, false);
  drawerAdd(points, params, linePoint(i, from), from);
  drawerAdd(points, params, linePoint(i, to), to);
}

void ZaGePolyline2dDrawer::appendPointsNoLast(int i, double from, double to, double eps, ZaGePoint2dArray& points,
                                              ZaGeDoubleArray* params) {
  if (isSegmentLine(i)) return drawerAdd(points, params, linePoint(i, from), from);
  appendSegmentRange(i, from, to, eps, points, params);
  drawerDropLast(points, params);
}

// Knots strictly between from and to are added as corners, so a range may run past the segment's
// end. With knots 0 and 1 and a range from 0.5 to 1.5, the points are at 0.5, 1 and 1.5.
void ZaGePolyline2dDrawer::appendPolylineSegment(int i, double from, double to, ZaGePoint2dArray& points,
                                                 ZaGeDoubleArray* params) {
  drawerAdd(points, params, m_curve->evalPoint(from), from);
  for (int k = i; k <= i + 1; ++k) {
    const double t = paramAt(k);
    if (from < t && t < to) drawerAdd(points, params, m_curve->evalPoint(t), t);
  }
  drawerAdd(points, params, m_curve->evalPoint(to), to);
}

// Overwrites the last point with the first, so a closed outline meets exactly despite rounding.
// The parameters stay as they are.
void ZaGePolyline2dDrawer::closeOutput(ZaGePoint2dArray& points) const {
  if (!m_closed) return;
  if (points.isEmpty()) throw ZaError_InvalidIndex();
  points.last() = ZaGePoint2d(points.first());
}

void ZaGePolyline2dDrawer::wholePath(double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params,
                                     bool countMode) {
  const int n = vertexCount();
  if (n < 2) return;
  // With four vertices and straight segments, segments 0 and 1 add one point each and segment 2
  // adds both its ends, giving four points.
  for (int s = 0; s <= n - 3; ++s) appendPointsNoLastAB00(s, eps, points, params, countMode);
  appendSamplePointsAB00(n - 2, eps, points, params, countMode);
  closeOutput(points);
}

// The sample count applies to a full turn of an arc; straight segments contribute just their
// vertices.
void ZaGePolyline2dDrawer::appendSamplePointsOptimal(int samples, ZaGePoint2dArray& points) {
  wholePath(double(samples), points, nullptr, true);
}

// ---- polyline ------------------------------------------------------------------------------

bool ZaGePolyline2dDrawer::findPolylineSegments(double from, double to, int& start, int& end) const {
  const ZaGeKnotVector& k = m_curve->knots();
  // Limited by both lists, so that neither k[i + 1] nor vertex i + 1 is read past its end.
  const int last = std::min(vertexCount(), k.length()) - 2;
  start = from < k[0] ? 0 : -1;
  for (int i = 0; i <= last; ++i) {
    // Spans are half-open: a value on a knot belongs to the segment starting there, and a
    // zero-length span is never chosen. A from at or beyond the last knot leaves start at -1. With
    // knots 0, 1, 2, 3, the range 0.5 to 2 gives start 0 and end 2.
    if (k[i] <= from && from < k[i + 1]) start = i;
    end = i;
    if (k[i] <= to && to < k[i + 1]) break;
  }
  return start >= 0 && last >= 0;
}

void ZaGePolyline2dDrawer::polylineInside(const Range& r, double eps, ZaGePoint2dArray& points,
                                          ZaGeDoubleArray* params) {
  int start = 0, end = 0;
  if (!findPolylineSegments(r.from, r.to, start, end)) return polylineClosing(r, points, params);
  if (r.from == r.to) return drawerAdd(points, params, m_curve->evalPoint(r.from), r.from);
  if (r.whole) {
    wholePath(eps, points, params, false);
    return polylineClosing(r, points, params);
  }
  if (start == end) return appendPolylineSegment(start, r.from, r.to, points, params);
  // The range begins ahead of the curve, so the point at from comes first, then the first segment
  // from its own start.
  if (r.fromBefore) {
    drawerAdd(points, params, m_curve->evalPoint(r.from), r.from);
    appendPointsNoLast(start, paramAt(start), paramAt(start + 1), eps, points, params);
  } else {
    appendPointsNoLast(start, r.from, paramAt(start + 1), eps, points, params);
  }
  for (int s = start + 1; s <= end - 1; ++s) appendPointsNoLastAB00(s, eps, points, params, false);
  // When to lies on the knot that starts the end segment, its vertex is enough; sampling the
  // segment would repeat that point.
  if (std::fabs(paramAt(end) - r.to) > 1e-10) appendPolylineSegment(end, paramAt(end), r.to, points, params);
  else drawerAdd(points, params, m_vertices[unsigned(end)], r.to);
  polylineClosing(r, points, params);
}

// Handles ranges that touch no segment. A range wholly before or after the curve becomes its two
// evaluated ends. A single parameter on the last knot, for which no segment is found, gets its
// point here.
void ZaGePolyline2dDrawer::polylineClosing(const Range& r, ZaGePoint2dArray& points, ZaGeDoubleArray* params) const {
  if (r.from == r.to) {
    const bool none = !(r.fromBefore || r.fromAfter || r.toBefore || r.toAfter);
    if (r.toBefore || none) drawerAdd(points, params, m_curve->evalPoint(r.to), r.to);
    return;
  }
  if ((r.fromAfter && r.toAfter) || (r.fromBefore && r.toBefore)) {
    drawerAdd(points, params, m_curve->evalPoint(r.from), r.from);
    drawerAdd(points, params, m_curve->evalPoint(r.to), r.to);
  }
}

void ZaGePolyline2dDrawer::appendSamplePoints_Polyline(double from, double to, double eps, ZaGePoint2dArray& points,
                                                       ZaGeDoubleArray* params) {
  // The negated comparison also rejects NaN.
  if (!(from <= to) || !std::isfinite(from) || !std::isfinite(to)) throw ZaError(eInvalidInput);
  const ZaGeKnotVector& k = m_curve->knots();
  Range r{from, to};
  if (from == to) {
    if (from > k.endParam()) r.fromAfter = r.toAfter = true;
    else if (to < k.startParam()) r.fromBefore = r.toBefore = true;
  } else {
    ZaGeInterval range;
    m_curve->getInterval(range);
    const double lo = range.lowerBound(), hi = range.upperBound();
    r.whole = from == lo && to == hi;
    r.fromBefore = lo > from, r.fromAfter = from > hi, r.toBefore = lo > to, r.toAfter = to > hi;
  }
  // Must precede polylineInside, whose segment search reads k[0] without checking that knots
  // exist.
  if (k.length() == 0 || to <= k[0] || vertexCount() < 2) return polylineClosing(r, points, params);
  polylineInside(r, eps, points, params);
}

// ---- segment chain -------------------------------------------------------------------------

// Fills the arc-length parameters of the vertices up to the segment holding `to`.
bool ZaGePolyline2dDrawer::scanChain(double from, double to, int& start, int& end) {
  const int n = vertexCount();
  m_cumulative.resize(unsigned(n), 0.0);
  start = -1;
  double s = 0.0;
  for (int i = 0; i <= n - 2; ++i) {
    const double len = isSegmentLine(i) ? m_vertices[unsigned(i)].distanceTo(m_vertices[unsigned(i + 1)])
                                        : getArcAt(i).length();
    m_cumulative[unsigned(i)] = s;
    m_cumulative[unsigned(i + 1)] = s + len;
    if (s <= from && from < s + len) start = i;
    end = i;
    if (s <= to && to < s + len) break;
    s += len;
  }
  return start >= 0;
}

void ZaGePolyline2dDrawer::chainInside(double from, double to, int start, int end, double eps,
                                       ZaGePoint2dArray& points, ZaGeDoubleArray* params) {
  if (start == end) return appendSegmentRange(start, from, to, eps, points, params);
  appendPointsNoLast(start, from, m_cumulative[unsigned(start + 1)], eps, points, params);
  for (int s = start + 1; s <= end - 1; ++s) appendPointsNoLastAB00(s, eps, points, params, false);
  const double at = m_cumulative[unsigned(end)];
  // In that example to = 5 is the start of segment 2, so one vertex finishes the path instead of a
  // zero-length piece.
  if (std::fabs(at - to) <= 1e-10) return drawerAdd(points, params, m_vertices[unsigned(end)], to);
  appendSegmentRange(end, at, to, eps, points, params);
}

void ZaGePolyline2dDrawer::appendSamplePoints_SegmentChain(double from, double to, double eps,
                                                           ZaGePoint2dArray& points, ZaGeDoubleArray* params) {
  ZaGeInterval range;
  m_curve->getInterval(range);
  const double lo = range.lowerBound(), hi = range.upperBound();
  bool whole = true;
  // Equal limits ask for the whole chain. A reversed range, or one reaching outside the interval,
  // adds no points and raises no error.
  if (from < to) {
    if (from < lo || to > hi) return;
    whole = from == lo && to == hi;
  } else if (from == to) {
    from = lo, to = hi;
  } else {
    return;
  }
  // Without params the whole path needs no arc lengths, so the scan is skipped. With params
  // scanChain has to fill m_cumulative before wholePath runs.
  if (whole && !params) return wholePath(eps, points, nullptr, false);
  int start = 0, end = 0;
  if (vertexCount() < 2 || !scanChain(from, to, start, end)) return;
  if (whole) return wholePath(eps, points, params, false);
  chainInside(from, to, start, end, eps, points, params);
}
