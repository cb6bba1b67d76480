// The 3D polyline's data, parametrisation, evaluation, vertex and knot
// edits, lengths, reversal and comparison.
#include "geometry/polylines/ZaGePolyline3dImpl.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurveLengthUtils.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_ge_polyline3d_detail {

// Stores 3D vertices with one knot each, evaluates points on the straight segments and keeps the
// knots, the interval and one flag consistent through edits. m_knotsAreLengths says whether a knot
// difference equals the distance along the polyline. updateLengths sets it; given knots, moved
// vertices, changed knots and transforms clear it. While it holds, length and paramAtLength are
// plain arithmetic, otherwise they fall back to general routines. An edit added here that changes
// distances or knots has to clear the flag as well.
constexpr double kDegenerateSpan = 1e-10;

// Negative spans count as real too; only those within 1e-10 of zero are skipped, since evaluation
// divides by the span.
bool isRealSpan(double span) { return span > kDegenerateSpan || span < -kDegenerateSpan; }

}  // namespace za_ge_polyline3d_detail

using namespace za_ge_polyline3d_detail;

ZaGePolyline3dImpl::ZaGePolyline3dImpl(const ZaGePolyline3dImpl& source) : ZaGeSplineEnt3dImpl() { *this = source; }

ZaGePolyline3dImpl::ZaGePolyline3dImpl(int count, const ZaGePoint3d* points) {
  if (count < 0) throw ZaError(eInvalidInput);
  for (int i = 0; i < count; ++i) m_points.append(points[i]);
  updateLengths();
}

ZaGePolyline3dImpl::ZaGePolyline3dImpl(const ZaGePoint3dArray& points) : m_points(points) { updateLengths(); }

// The flag starts false because nothing ties the caller's knots to the distances between the
// points.
ZaGePolyline3dImpl::ZaGePolyline3dImpl(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points)
    : m_points(points), m_knotsAreLengths(false) {
  if (knots.length() != int(points.length())) {
    GE_ERROR(eInvalidInput);
    return;
  }
  m_knots = knots;
  m_interval = knots.isEmpty() ? ZaGeInterval(0.0, 0.0) : ZaGeInterval(knots.startParam(), knots.endParam());
}

ZaGePolyline3dImpl::ZaGePolyline3dImpl(const ZaGeCurve3dImpl& curve, double approxEps) {
  ZaGeInterval range;
  curve.getInterval(range);
  if (!range.isBounded()) {
    GE_ERROR(eInvalidInput);
    return;
  }
  curve.getSamplePoints(range.lowerBound(), range.upperBound(), approxEps, m_points, nullptr);
  // Gives the samples chord-length knots, so the source curve's own parameters are not kept.
  updateLengths();
}

ZaGePolyline3dImpl& ZaGePolyline3dImpl::operator=(const ZaGePolyline3dImpl& source) {
  if (this == &source) return *this;
  ZaGeSplineEnt3dImpl::operator=(source);
  m_points = source.m_points;
  m_knotsAreLengths = source.m_knotsAreLengths;
  return *this;
}

ZaGePolyline3dImpl::~ZaGePolyline3dImpl() = default;

void ZaGePolyline3dImpl::updateLengths() {
  ZaGeDoubleArray k;
  double total = 0.0;
  for (unsigned i = 0; i < m_points.length(); ++i) {
    // Vertices (0,0,0), (0,3,4), (0,3,10) give the knots 0, 5, 11.
    if (i > 0) total += (m_points[i - 1] - m_points[i]).length();
    k.append(total);
  }
  // Read before m_knots is replaced, so that the vector's tolerance survives.
  const double tol = m_knots.tolerance();
  m_knots = ZaGeKnotVector(k, tol);
  m_interval.set(0.0, total);
  m_knotsAreLengths = true;
}

// ---- kind, copy, comparison ------------------------------------------------------

bool ZaGePolyline3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPolyline3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePolyline3dImpl::type() const { return ZaGe::kPolyline3d; }

ZaGeEntity3dImpl* ZaGePolyline3dImpl::copy() const { return geHeapNew<ZaGePolyline3dImpl>(*this); }

// Both the vertices and the knots must agree within the tolerance, so the same shape with another
// parametrisation is unequal. The interval is not compared.
bool ZaGePolyline3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePolyline3dImpl&>(other);
  if (o.m_knots.length() != m_knots.length() || o.m_points.length() != m_points.length()) return false;
  for (unsigned i = 0; i < m_points.length(); ++i) {
    if (!m_points[i].isEqualTo(o.m_points[i], tol)) return false;
  }
  for (int i = 0; i < m_knots.length(); ++i) {
    if (std::fabs(m_knots[i] - o.m_knots[i]) > tol.equalPoint()) return false;
  }
  return true;
}

// ---- evaluation ----------------------------------------------------------------

void ZaGePolyline3dImpl::evaluateWithNumSeg(double t, int numDeriv, ZaGeVector3d* derivs, int& segment) const {
  if (derivs == nullptr) return;
  const int n = int(m_points.length());
  const double e = ZaGeContext::gTol.equalPoint();
  if (n == 0 || m_knots.length() != n) {
    GE_ERROR(eDegenerateGeometry);
    return;
  }
  // A negative t can only be extrapolated along a real first span; without one it is reported.
  if (t < -e && (n == 1 || !isRealSpan(m_knots[1] - m_knots[0]))) GE_ERROR(eInvalidInput);
  // Clears the slots that are not written later, so derivatives above the first are zero.
  for (int i = 0; i <= numDeriv; ++i) derivs[i] = ZaGeVector3d();
  if (n == 1) {
    if (t > m_knots[0] + e) GE_ERROR(eInvalidInput);
    derivs[0] = m_points[0].asVector();
    segment = -1;
    return;
  }
  double r = m_knots[0];
  for (int i = 1; i < n; ++i) {
    const double span = m_knots[i] - m_knots[i - 1];
    // The strict comparison gives a t on a knot to the segment that begins there: with knots 0, 4,
    // 10 and t = 4 the result is segment 1 at fraction 0. The last real span at the end of the
    // list also takes every larger t.
    if (isRealSpan(span) && (r + span > t || i == n - 1)) {
      const ZaGeVector3d d = m_points[unsigned(i)] - m_points[unsigned(i - 1)];
      if (numDeriv > 0) derivs[1] = d / span;
      // The fraction may be below 0 or above 1, which extends the end segments: t = 13 on the span
      // 4..10 gives 1.5.
      derivs[0] = m_points[unsigned(i - 1)].asVector() + d * ((t - r) / span);
      segment = i - 1;
      return;
    }
    r += span;
  }
  // The last span was empty, so nothing can be extended beyond the last vertex.
  if (t > r + e) GE_ERROR(eInvalidInput);
  derivs[0] = m_points.last().asVector();
  segment = n - 2;
}

ZaGePoint3d ZaGePolyline3dImpl::evalPointSeg(double param, int& segment) const {
  ZaGeVector3d point;
  evaluateWithNumSeg(param, 0, &point, segment);
  return point.asPoint();
}

void ZaGePolyline3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  int segment = 0;
  evaluateWithNumSeg(param, order, values, segment);
}

ZaGePoint3d ZaGePolyline3dImpl::startPoint() const {
  if (m_points.isEmpty()) throw ZaError_InvalidIndex();
  // The stored vertex is returned exactly when the interval starts at the first knot; otherwise
  // the start is evaluated.
  if (m_interval.isBoundedBelow() && m_interval.lowerBound() != m_knots[0]) return evalPoint(m_interval.lowerBound());
  return m_points.first();
}

ZaGePoint3d ZaGePolyline3dImpl::endPoint() const {
  if (m_points.isEmpty()) throw ZaError_InvalidIndex();
  if (m_interval.isBoundedAbove() && m_interval.upperBound() != m_knots[m_knots.length() - 1]) {
    return evalPoint(m_interval.upperBound());
  }
  return m_points.last();
}

bool ZaGePolyline3dImpl::hasStartPoint(ZaGePoint3d& p) const {
  if (m_points.isEmpty()) return false;
  p = startPoint();
  return true;
}

bool ZaGePolyline3dImpl::hasEndPoint(ZaGePoint3d& p) const {
  if (m_points.isEmpty()) return false;
  p = endPoint();
  return true;
}

bool ZaGePolyline3dImpl::isOn(double param, const ZaGeTol& tol) const {
  const double d = m_interval.tolerance();
  const bool belowStart = m_interval.isBoundedBelow() && param < m_interval.lowerBound() - d;
  // Inside the interval, widened by its tolerance, the parameter alone decides and no point is
  // computed.
  if (!belowStart && (!m_interval.isBoundedAbove() || param <= m_interval.upperBound() + d)) return true;
  if (m_points.isEmpty()) return false;
  const ZaGePoint3d p = evalPoint(param);
  // A parameter outside still passes if its point falls on the first or last vertex. These are the
  // stored vertices, not the ends of a trimmed interval.
  return p.isEqualTo(m_points.first(), tol) || p.isEqualTo(m_points.last(), tol);
}

bool ZaGePolyline3dImpl::isClosed(const ZaGeTol& tol) const {
  return m_points.isEmpty() || startPoint().isEqualTo(endPoint(), tol);
}

bool ZaGePolyline3dImpl::isPeriodic(double&) const { return false; }

// ---- lengths ------------------------------------------------------------------

double ZaGePolyline3dImpl::length(double fromParam, double toParam, double tol) const {
  if (fromParam > toParam + tol) GE_ERROR(eInvalidInput);
  // With length knots the distance from 2 to 7 is simply 5. The interval plays no part in this
  // shortcut.
  if (m_knotsAreLengths) return toParam - fromParam;
  return ZaGeSplineEnt3dImpl::length(fromParam, toParam, tol);
}

double ZaGePolyline3dImpl::paramAtLength(double datumParam, double length, bool forward, double tol) const {
  // The result is not clamped and may lie outside the interval.
  if (m_knotsAreLengths) return forward ? datumParam + length : datumParam - length;
  return ZaGeCurveLengthUtils::paramAtLength(this, datumParam, length, forward, tol);
}

// ---- edits -------------------------------------------------------------------------

ZaGeCurve3dImpl& ZaGePolyline3dImpl::setInterval() {
  notImplemented("setInterval");
  return *this;
}

bool ZaGePolyline3dImpl::setInterval(const ZaGeInterval& range) {
  // Only reversed bounds are refused; an interval reaching past the knots is accepted and
  // evaluated by extrapolation.
  if (range.lowerBound() > range.upperBound()) return false;
  m_interval = range;
  return true;
}

int ZaGePolyline3dImpl::numFitPoints() const { return int(m_points.length()); }

ZaGePoint3d ZaGePolyline3dImpl::fitPointAt(int index) const {
  if (index < 0 || index >= int(m_points.length())) throw ZaError_InvalidIndex();
  return m_points[unsigned(index)];
}

ZaGePolyline3dImpl& ZaGePolyline3dImpl::setFitPointAt(int index, const ZaGePoint3d& point) {
  if (index < 0 || index >= int(m_points.length())) {
    GE_ERROR(eInvalidInput);
    throw ZaError_InvalidIndex();
  }
  m_points[unsigned(index)] = point;
  // The neighbouring chords have changed while the knots have not, so differences of knots stop
  // being distances.
  m_knotsAreLengths = false;
  return *this;
}

ZaGePoint3d ZaGePolyline3dImpl::controlPointAt(int index) const {
  if (index < 0 || index >= numControlPoints()) throw ZaError_InvalidIndex();
  return m_points[unsigned(index)];
}

ZaGeSplineEnt3dImpl& ZaGePolyline3dImpl::setControlPointAt(int index, const ZaGePoint3d& point) {
  if (index < 0 || index >= numControlPoints()) throw ZaError_InvalidIndex();
  // Goes through setFitPointAt so that the length flag is cleared there too.
  return setFitPointAt(index, point);
}

ZaGeSplineEnt3dImpl& ZaGePolyline3dImpl::setKnotAt(int index, double value) {
  m_knotsAreLengths = false;
  return ZaGeSplineEnt3dImpl::setKnotAt(index, value);
}

ZaGeEntity3dImpl& ZaGePolyline3dImpl::transformBy(const ZaGeMatrix3d& m) {
  for (ZaGePoint3d& p : m_points) p = m * p;
  // Cleared for every matrix, even one that preserves distances, because the matrix is not
  // examined.
  m_knotsAreLengths = false;
  return *this;
}

ZaGeCurve3dImpl& ZaGePolyline3dImpl::reverseParam() {
  const int n = m_knots.length();
  if (n == 0 || m_points.isEmpty()) throw ZaError_InvalidIndex();
  // The loop overwrites m_knots while still needing the old values, hence the copy.
  const ZaGeKnotVector old = m_knots;
  // Each span follows its segment to the other end: 0, 2, 7, 10 becomes 0, 3, 8, 10. Length knots
  // therefore remain length knots, and the flag can stay as it is.
  for (int j = 1; j <= n - 2; ++j) m_knots[j] = old[0] + old[n - 1] - old[n - 1 - j];
  m_points.reverse();
  const double K = old[0] + old[int(m_points.length()) - 1];
  // Mirrors the interval about the same sum, so that it still covers the same piece; [1, 10] over
  // knots 0..10 becomes [0, 9].
  const double lower = K - m_interval.upperBound(), upper = K - m_interval.lowerBound();
  m_interval.set(lower, upper);
  return *this;
}
