// The 2D polyline's data, evaluation, queries over its vertex list and the
// public handle.
#include "geometry/polylines/ZaGePolyline2dImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/polylines/ZaGePolyline2d.h"
#include "polylines/ZaGePolyline2dDrawer.h"
#include "geometry/polylines/ZaGePolyline3dImpl.h"

namespace za_ge_polyline2d_detail {

// Keeps a run of 2D vertices with one knot per vertex and answers evaluation, closest-point,
// bounding, area and conversion queries on the straight segments between them. When no knots are
// given, updateLengths makes each knot the chord length travelled so far. Parameters go through
// evaluateWithNumSeg, which finds the segment and interpolates on it; the range queries reuse the
// segment index it reports to pick the inner vertices. m_range is a window over the knots that can
// be trimmed or widened without touching the vertices. The handle methods at the end forward to a
// heap-allocated implementation object.
bool isRealSpan2d(double d) { return d > 1e-10 || d < -1e-10; }

// Projects p on the line through a and b and clamps the fraction to [0, 1], so the result never
// leaves the segment. With a = (0,0), b = (10,0), p = (13,4) the fraction 130/100 is cut to 1 and
// b is returned.
ZaGePoint2d closestOnSegment2d(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p) {
  const ZaGeVector2d d = b - a;
  const double len2 = d.lengthSqrd();
  // A zero-length segment would divide by zero below; its single point is the answer.
  if (len2 == 0.0) return a;
  return a + d * std::clamp((p - a).dotProduct(d) / len2, 0.0, 1.0);
}

}  // namespace za_ge_polyline2d_detail

using namespace za_ge_polyline2d_detail;

ZaGePolyline2dImpl::ZaGePolyline2dImpl(const ZaGePolyline2dImpl& source) : ZaGeSplineEnt2dImpl() { *this = source; }

ZaGePolyline2dImpl::ZaGePolyline2dImpl(const ZaGePoint2dArray& points) : m_points(points) { updateLengths(); }

ZaGePolyline2dImpl::ZaGePolyline2dImpl(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points)
    : m_points(points) {
  // Evaluation needs exactly one knot per vertex. On a mismatch the points are already stored but
  // the knots are not taken over.
  if (knots.length() != int(points.length())) {
    GE_ERROR(eInvalidInput);
    return;
  }
  m_knots = knots;
  m_range = knots.isEmpty() ? ZaGeInterval(0.0, 0.0) : ZaGeInterval(knots.startParam(), knots.endParam());
}

ZaGePolyline2dImpl::ZaGePolyline2dImpl(const ZaGeCurve2dImpl& curve, double approxEps) {
  ZaGeInterval range;
  curve.getInterval(range);
  // Sampling needs two finite ends, so an unbounded curve is refused.
  if (!range.isBounded()) {
    GE_ERROR(eInvalidInput);
    return;
  }
  // The sample parameters are dropped (nullptr): updateLengths assigns chord-length knots, so
  // parameters of this polyline are not those of the source curve.
  curve.getSamplePoints(range.lowerBound(), range.upperBound(), approxEps, m_points, nullptr);
  updateLengths();
}

ZaGePolyline2dImpl& ZaGePolyline2dImpl::operator=(const ZaGePolyline2dImpl& source) {
  if (this == &source) return *this;
  // The base assignment has to run too, since only the vertices are copied here.
  ZaGeSplineEnt2dImpl::operator=(source);
  m_points = source.m_points;
  return *this;
}

ZaGePolyline2dImpl::~ZaGePolyline2dImpl() = default;

void ZaGePolyline2dImpl::updateLengths() {
  ZaGeDoubleArray k;
  double total = 0.0;
  for (unsigned i = 0; i < m_points.length(); ++i) {
    // Vertices (0,0), (3,4), (3,10) give the knots 0, 5, 11. Coincident neighbours give equal
    // knots, which evaluation skips as empty spans.
    if (i > 0) total += (m_points[i] - m_points[i - 1]).length();
    k.append(total);
  }
  m_knots = ZaGeKnotVector(k, m_knots.tolerance());
  // Any earlier trimming of the range is lost here: it is reset to the whole length.
  m_range.set(0.0, total);
}

bool ZaGePolyline2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPolyline2d || ZaGeSplineEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePolyline2dImpl::type() const { return ZaGe::kPolyline2d; }

ZaGeEntity2dImpl* ZaGePolyline2dImpl::copy() const { return geHeapNew<ZaGePolyline2dImpl>(*this); }

// Compares the vertices in order and nothing else, so two polylines with different knots or ranges
// can still be equal.
bool ZaGePolyline2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePolyline2dImpl&>(other);
  if (o.m_points.length() != m_points.length()) return false;
  for (unsigned i = 0; i < m_points.length(); ++i) {
    if (!m_points[i].isEqualTo(o.m_points[i], tol)) return false;
  }
  return true;
}

ZaGeEntity2dImpl& ZaGePolyline2dImpl::transformBy(const ZaGeMatrix2d& m) {
  // The knots stay as they were, so after a scaling they no longer match the chord lengths; each
  // vertex keeps its parameter.
  for (ZaGePoint2d& p : m_points) p.transformBy(m);
  return *this;
}

void ZaGePolyline2dImpl::getInterval(ZaGeInterval& range) const { range = m_range; }

double ZaGePolyline2dImpl::startParam() const {
  if (m_points.isEmpty()) return 0.0;
  ZaGeInterval r;
  getInterval(r);
  return r.lowerBound();
}

double ZaGePolyline2dImpl::endParam() const {
  if (m_points.isEmpty()) return 0.0;
  ZaGeInterval r;
  getInterval(r);
  return r.upperBound();
}

// Walks the spans from the first knot until one contains t, then interpolates linearly. derivs
// must have room for numDeriv + 1 vectors: the point goes in slot 0 and the first derivative in
// slot 1. segment is the index of the segment's first vertex, or -1 for a single vertex.
void ZaGePolyline2dImpl::evaluateWithNumSeg(double t, int numDeriv, ZaGeVector2d* derivs, int& segment) const {
  if (!derivs) return;
  const int n = int(m_points.length());
  const double e = ZaGeContext::gTol.equalPoint();
  if (n == 0 || m_knots.length() != n) {
    GE_ERROR(eDegenerateGeometry);
    return;
  }
  // With one vertex or an empty first span there is no direction in which to extrapolate
  // backwards, so a negative t is reported.
  if (t < -e && (n == 1 || !isRealSpan2d(m_knots[1] - m_knots[0]))) GE_ERROR(eInvalidInput);
  // Second and higher derivatives of a straight segment are zero and keep this value.
  for (int i = 0; i <= numDeriv; ++i) derivs[i] = ZaGeVector2d();
  if (n == 1) {
    if (t > m_knots[0] + e) GE_ERROR(eInvalidInput);
    derivs[0] = m_points[0].asVector();
    segment = -1;
    return;
  }
  double h = m_knots[0];
  for (int i = 1; i < n; ++i) {
    const double d = m_knots[i] - m_knots[i - 1];
    // Empty spans are skipped, as they would divide by zero. The test is strict, so a t on a knot
    // belongs to the segment after it: with knots 0, 5, 5, 8 and t = 5 the first span fails, the
    // second is empty and segment 2 is taken. The last span accepts any t that is left.
    if (isRealSpan2d(d) && (t < h + d || i == n - 1)) {
      const ZaGeVector2d step = m_points[unsigned(i)] - m_points[unsigned(i - 1)];
      if (numDeriv > 0) derivs[1] = step / d;
      // The fraction is not clamped, so a t outside the knots extrapolates the first or last
      // segment: t = -1 on a first span 0..5 gives -0.2.
      derivs[0] = m_points[unsigned(i - 1)].asVector() + step * ((t - h) / d);
      segment = i - 1;
      return;
    }
    h += d;
  }
  // Reached only when the last span is empty, so there is no segment to extend past the end; the
  // last vertex is the result.
  if (t > h + e) GE_ERROR(eInvalidInput);
  derivs[0] = m_points.last().asVector();
  segment = n - 2;
}

ZaGePoint2d ZaGePolyline2dImpl::evalPointSeg(double param, int& segment) const {
  ZaGeVector2d v;
  evaluateWithNumSeg(param, 0, &v, segment);
  return ZaGePoint2d(v.x, v.y);
}

void ZaGePolyline2dImpl::evaluate(double param, int numDeriv, ZaGeVector2d* values) const {
  int segment = 0;
  evaluateWithNumSeg(param, numDeriv, values, segment);
}

ZaGePoint2d ZaGePolyline2dImpl::startPoint() const {
  if (m_points.isEmpty()) throw ZaError_InvalidIndex();
  // A trimmed or widened range starts at an evaluated point; the exact comparison returns the
  // stored vertex untouched when the range begins at the first knot.
  if (m_range.isBoundedBelow() && m_range.lowerBound() != m_knots[0]) return evalPoint(m_range.lowerBound());
  return m_points.first();
}

ZaGePoint2d ZaGePolyline2dImpl::endPoint() const {
  if (m_points.isEmpty()) throw ZaError_InvalidIndex();
  if (m_range.isBoundedAbove() && m_range.upperBound() != m_knots[m_knots.length() - 1]) {
    return evalPoint(m_range.upperBound());
  }
  return m_points.last();
}

bool ZaGePolyline2dImpl::hasStartPoint(ZaGePoint2d& p) const {
  if (m_points.isEmpty()) return false;
  p = startPoint();
  return true;
}

bool ZaGePolyline2dImpl::hasEndPoint(ZaGePoint2d& p) const {
  if (m_points.isEmpty()) return false;
  p = endPoint();
  return true;
}

bool ZaGePolyline2dImpl::isClosed(const ZaGeTol& tol) const {
  // The ends are those of the current range, so a closed outline that has been trimmed counts as
  // open. An empty polyline counts as closed.
  return m_points.isEmpty() || startPoint().isEqualTo(endPoint(), tol);
}

bool ZaGePolyline2dImpl::isPeriodic(double&) const { return false; }

bool ZaGePolyline2dImpl::setInterval(const ZaGeInterval& range) {
  // Only a reversed range is refused. One that reaches past the knots is accepted, and evaluation
  // extrapolates there.
  if (range.lowerBound() > range.upperBound()) return false;
  m_range = range;
  return true;
}

ZaGeCurve2dImpl& ZaGePolyline2dImpl::reverseParam() {
  const int n = m_knots.length();
  if (n == 0 || m_points.isEmpty()) throw ZaError_InvalidIndex();
  // A copy is needed because the loop overwrites knots that it reads again later.
  const ZaGeKnotVector old = m_knots;
  // Mirrors the inner knots between fixed ends so that each span travels with its segment: 0, 2,
  // 7, 10 becomes 0, 3, 8, 10, turning the spans 2, 5, 3 into 3, 5, 2.
  for (int j = 1; j <= n - 2; ++j) m_knots[j] = old[0] + old[n - 1] - old[n - 1 - j];
  m_points.reverse();
  const double K = old[0] + old[n - 1];
  // The range is mirrored in the same way: [1, 10] over knots 0..10 becomes [0, 9], which covers
  // the same piece of the curve.
  const double lower = K - m_range.upperBound(), upper = K - m_range.lowerBound();
  m_range.set(lower, upper);
  return *this;
}

// ---- vertex access -------------------------------------------------------------------

int ZaGePolyline2dImpl::numFitPoints() const { return int(m_points.length()); }

ZaGePoint2d ZaGePolyline2dImpl::fitPointAt(int index) const {
  // The cast turns a negative index into a huge one, so one comparison covers both bounds.
  if (unsigned(index) >= m_points.length()) throw ZaError_InvalidIndex();
  return m_points[unsigned(index)];
}

ZaGePolyline2dImpl& ZaGePolyline2dImpl::setFitPointAt(int index, const ZaGePoint2d& point) {
  if (index < 0 || index >= int(m_points.length())) GE_ERROR(eInvalidInput);
  if (unsigned(index) >= m_points.length()) throw ZaError_InvalidIndex();
  // The knots are not recomputed, so the parameters of all vertices survive the move.
  m_points[unsigned(index)] = point;
  return *this;
}

ZaGePoint2d ZaGePolyline2dImpl::controlPointAt(int index) const {
  if (index < 0 || index >= numControlPoints()) throw ZaError_InvalidIndex();
  return m_points[unsigned(index)];
}

ZaGeSplineEnt2dImpl& ZaGePolyline2dImpl::setControlPointAt(int index, const ZaGePoint2d& point) {
  if (index < 0 || index >= numControlPoints()) throw ZaError_InvalidIndex();
  m_points[unsigned(index)] = point;
  return *this;
}

// ---- queries over the vertices -------------------------------------------------------

void ZaGePolyline2dImpl::rangeEnds(const ZaGeInterval& range, ZaGePoint2d& a, int& s1, ZaGePoint2d& b,
                                   int& s2) const {
  const int n = int(m_points.length());
  // Starts from the whole polyline; each bounded end that differs from the outer knot is then
  // replaced by the evaluated point and its segment.
  a = m_points.first(), s1 = 0, b = m_points.last(), s2 = n - 2;
  if (range.isBoundedBelow() && range.lowerBound() != m_knots[0]) a = evalPointSeg(range.lowerBound(), s1);
  if (range.isBoundedAbove() && range.upperBound() != m_knots[n - 1]) b = evalPointSeg(range.upperBound(), s2);
}

double ZaGePolyline2dImpl::paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return paramOf(curve, p, &m_range, tol);
}

double ZaGePolyline2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeInterval* range,
                                   const ZaGeTol& tol) const {
  if (m_points.isEmpty()) return 0.0;
  const ZaGeInterval R = range ? *range : m_range;
  ZaGePoint2d A, B, C;
  int s1 = 0, s2 = 0, c = 0;
  rangeEnds(R, A, s1, B, s2);
  double best = std::numeric_limits<double>::max();
  for (int i = s1; i <= s2; ++i) {
    const ZaGePoint2d q = closestOnSegment2d(i == s1 ? A : m_points[unsigned(i)],
                                             i == s2 ? B : m_points[unsigned(i + 1)], p);
    // The strict comparison keeps the earliest segment when several are equally near, for instance
    // at a shared vertex.
    if ((q - p).lengthSqrd() < best) best = (q - p).lengthSqrd(), c = i, C = q;
  }
  // Measured on the full segment, not on its trimmed part, because the knot span belongs to the
  // full segment.
  const ZaGeVector2d seg = m_points.at(unsigned(c + 1)) - m_points.at(unsigned(c)), off = C - m_points[unsigned(c)];
  double dist = off.length();
  // The nearest point can lie before the segment's first vertex when the range extends past the
  // first knot; the offset then counts as negative. Below the tolerance the direction of so short
  // a vector means nothing and is not tested.
  if (dist >= tol.equalPoint() && !off.isCodirectionalTo(seg, tol)) dist = -dist;
  const double L = seg.length();
  // Scales distance to parameter: 4 along a segment of length 10 with knots 0..5 gives 0 + 0.4 * 5
  // = 2. A zero-length segment takes its first knot.
  double param = L == 0.0 ? m_knots[c] : m_knots[c] + (dist / L) * (m_knots[c + 1] - m_knots[c]);
  // Rounding in the scaling can step just past the range, so the result is clamped to it.
  if (R.isBoundedAbove()) param = std::min(param, R.upperBound());
  if (R.isBoundedBelow()) param = std::max(R.lowerBound(), param);
  return param;
}

ZaGePoint2d ZaGePolyline2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                                               const ZaGeInterval* range, const ZaGeTol& tol) const {
  param = paramOf(curve, p, range, tol);
  return evalPoint(param);
}

bool ZaGePolyline2dImpl::isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const {
  const int n = int(m_points.length());
  if (n == 0) throw ZaError_InvalidIndex();
  int a = 0;
  // Looks from the end for a vertex apart from the first, because a closed polyline's last vertex
  // gives no direction.
  for (int j = n - 1; j >= 1 && a == 0; --j) {
    if (!m_points[unsigned(j)].isEqualTo(m_points[0], ZaGeContext::gTol)) a = j;
  }
  line.set(m_points[0], m_points[unsigned(a)]);
  // The last vertex needs no test: it either defined the line or coincides with the first.
  for (int j = 1; j <= n - 2; ++j) {
    if (!line.isOn(m_points[unsigned(j)], tol)) return false;
  }
  return true;
}

ZaGeBoundBlock2d ZaGePolyline2dImpl::orthoBoundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  ZaGeExtents2d ext;
  const int n = int(m_points.length());
  if (n > 0 && range.lowerBound() == m_range.lowerBound() && range.upperBound() == m_range.upperBound()) {
    for (const ZaGePoint2d& v : m_points) ext.addPoint(v);
  } else {
    int s0 = 0, s1 = 0;
    ext.addPoint(evalPointSeg(range.lowerBound(), s0)).addPoint(evalPointSeg(range.upperBound(), s1));
    // The two end points are already in; only vertices between them are missing. With ends on
    // segments 1 and 3 these are vertices 2 and 3.
    for (int i = s0 + 1; i <= s1; ++i) ext.addPoint(m_points.at(unsigned(i)));
  }
  ZaGeBoundBlock2d block(ext.minPoint(), ext.maxPoint());
  block.swell(1e-8);
  return block;
}

ZaGeBoundBlock2d ZaGePolyline2dImpl::boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  ZaGePoint2dArray pts;
  const int n = int(m_points.length());
  if (n > 0 && range.lowerBound() == m_range.lowerBound() && range.upperBound() == m_range.upperBound()) {
    pts = m_points;
  } else {
    int s0 = 0, s1 = 0;
    pts.append(evalPointSeg(range.lowerBound(), s0));
    pts.append(evalPointSeg(range.upperBound(), s1));
    for (int i = s0 + 1; i <= s1; ++i) pts.append(m_points.at(unsigned(i)));
  }
  ZaGeVector2d axes[2];
  // The box is aligned with the main directions of the points; when none can be found, the
  // axis-aligned box serves instead.
  if (pts.isEmpty() || !ZaGeLinAlgUtils::findMainComponents2d(ZaGeArrayView<const ZaGePoint2d>(pts.data(), pts.length()), axes)) {
    return orthoBoundBlock(curve, range);
  }
  // The tiny factor keeps the axis directions while giving the box practically no size, so that
  // extend alone determines its dimensions.
  ZaGeBoundBlock2d block(pts[0], axes[0] * 1e-30, axes[1] * 1e-30);
  for (unsigned i = 1; i < pts.length(); ++i) block.extend(pts[i]);
  block.swell(1e-8);
  return block;
}

bool ZaGePolyline2dImpl::area(const ZaGeCurve2d&, double from, double to, double& value, const ZaGeTol&) const {
  ZaGeInterval r;
  getInterval(r);
  const ZaGeDoubleArray none;
  // Equal parameters select the whole polyline, not an empty piece.
  if (from == to || (from == 0.0 && to == r.upperBound())) {
    // The absolute value makes the result independent of the direction of travel.
    value = std::fabs(zagePolylineArea(m_points, none));
    return true;
  }
  ZaGePoint2dArray piece;
  ZaGeDoubleArray bulges;
  if (!extractSegments(m_points, none, from, to, piece, bulges)) return false;
  value = std::fabs(zagePolylineArea(piece, bulges));
  return true;
}

void ZaGePolyline2dImpl::appendSamplePoints(double from, double to, double approxEps, ZaGePoint2dArray& points,
                                            ZaGeDoubleArray* params) const {
  if (m_points.isEmpty()) return;
  ZaGePolyline2dDrawer(*this, false).appendSamplePoints_Polyline(from, to, approxEps, points, params);
}

void ZaGePolyline2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  // Must come before the static_cast below, which does not check the type itself.
  if (target.type() != ZaGe::kPolyline3d) throw ZaError(eNotThatKindOfClass);
  ZaGePoint3dArray pts;
  for (const ZaGePoint2d& p : m_points) pts.append(ZaGePoint3d(p.x, p.y, 0.0));
  auto& polyline = static_cast<ZaGePolyline3dImpl&>(target);
  polyline = ZaGePolyline3dImpl(m_knots, pts);
  // The knot constructor sets the range to all the knots, so a trimmed range has to be restored
  // afterwards.
  polyline.setInterval(m_range);
}

ZaGeEntity3dImpl* ZaGePolyline2dImpl::convertTo3d() const {
  auto* target = geHeapNew<ZaGePolyline3dImpl>();
  // The caller owns the result; if the conversion throws, the new object is freed here before the
  // error goes on.
  try {
    convertTo3d(*target);
  } catch (...) {
    delete target;
    throw;
  }
  return target;
}

// ---- public handle ---------------------------------------------------------------------

ZaGePolyline2dImpl& ZaGePolyline2d::polylineImpl() const { return *static_cast<ZaGePolyline2dImpl*>(m_pImpl); }
ZaGePolyline2d::ZaGePolyline2d() { connectTo(geHeapNew<ZaGePolyline2dImpl>()); }
ZaGePolyline2d::ZaGePolyline2d(const ZaGePolyline2d& other) : ZaGeSplineEnt2d() {
  // The copy gets its own implementation object, so later edits to one handle do not reach the
  // other.
  connectTo(geHeapNew<ZaGePolyline2dImpl>(other.polylineImpl()));
}
ZaGePolyline2d::ZaGePolyline2d(const ZaGePoint2dArray& points) { connectTo(geHeapNew<ZaGePolyline2dImpl>(points)); }
ZaGePolyline2d::ZaGePolyline2d(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points) {
  connectTo(geHeapNew<ZaGePolyline2dImpl>(knots, points));
}
ZaGePolyline2d::ZaGePolyline2d(const ZaGeCurve2d& curve, double approxEps) {
  connectTo(geHeapNew<ZaGePolyline2dImpl>(
      *static_cast<const ZaGeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(&curve)), approxEps));
}
ZaGePolyline2d& ZaGePolyline2d::operator=(const ZaGePolyline2d& other) {
  // Assigns into the implementation this handle already has instead of replacing the object.
  if (this != &other) polylineImpl() = other.polylineImpl();
  return *this;
}
int ZaGePolyline2d::numFitPoints() const { return polylineImpl().numFitPoints(); }
ZaGePoint2d ZaGePolyline2d::fitPointAt(int index) const { return polylineImpl().fitPointAt(index); }
ZaGePolyline2d& ZaGePolyline2d::setFitPointAt(int index, const ZaGePoint2d& point) {
  polylineImpl().setFitPointAt(index, point);
  return *this;
}
ZaGePoint2d ZaGePolyline2d::evalPointSeg(double param, int& segment) const {
  return polylineImpl().evalPointSeg(param, segment);
}
