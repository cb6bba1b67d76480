// The caching curve: a source curve's sample points, parameters and chord
// lengths, and the answers interpolated from them.
#include "geometry/curves/ZaGeCachingCurve3d.h"

#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCachingCurve3dImpl.h"
#include "geometry/basics/ZaGeContext.h"

namespace za_ge_caching_detail {

// The index k of the table segment [t[k], t[k+1]] that holds x.
unsigned getFirstNum(unsigned n, const double* t, double x) {
  // Must come first: with n == 0 the unsigned n - 1 below would wrap around.
  if (n == 0) throw ZaError(eDegenerateGeometry);
  const double eps = ZaGeContext::gTol.equalVector();
  unsigned lo = 0, hi = n - 1;
  // Bisects until lo and hi are neighbours. For t = {0, 1, 2, 3} and x = 2: mid = 1 moves lo to 1,
  // then mid = 2 moves hi to 2, and 1 is returned. A value equal to an inner sample therefore
  // belongs to the segment on its left. With one or two samples the loop is not entered and the
  // result is 0.
  while (lo + 1 < hi) {
    // x == x fails only for NaN, which has to be caught here because fmax and fmin below would
    // replace it by a table value.
    if (t[lo] > x + eps || x - eps > t[hi] || !(x == x)) throw ZaError(eDegenerateGeometry);
    // Pulls an x within eps outside back onto the table, so the comparisons with t[mid] stay
    // consistent. Only the local copy changes; callers go on with their own value.
    x = std::fmin(std::fmax(x, t[lo]), t[hi]);
    const unsigned mid = (lo + hi) / 2;
    if (t[lo] <= x && x <= t[mid]) hi = mid;
    else lo = mid;
  }
  return lo;
}

// Being noreturn, it lets the refusing members below with a result type end without a return
// statement.
[[noreturn]] void cachingRefuse() { throw ZaError(eNotImplementedYet); }

}  // namespace za_ge_caching_detail

using namespace za_ge_caching_detail;

// Samples the source once; evaluation and lengths are later answered from the tables alone. The
// source is called right away, so it must not be null, and its pointer is kept for isEqualTo.
ZaGeCachingCurve3dImpl::ZaGeCachingCurve3dImpl(const ZaGeCurve3d* source, double approxEps)
    : m_pSourceCurve(source) {
  source->appendSamplePoints(nullptr, approxEps, m_points, &m_params);
  m_nPoints = m_points.length();
  // Points and parameters are read with a shared index everywhere below, so their counts must
  // match.
  if (m_params.length() != m_nPoints) throw ZaError(eDegenerateGeometry);
  // m_lengths[i] is the chord from point i to point i + 1, so n points give n - 1 entries. Writing
  // i + 1 < n instead of i < n - 1 keeps an empty table from wrapping the unsigned bound.
  for (unsigned i = 0; i + 1 < m_nPoints; ++i) m_lengths.append((m_points[i + 1] - m_points[i]).length());
}

ZaGeCachingCurve3dImpl::ZaGeCachingCurve3dImpl(const ZaGeCachingCurve3dImpl& other) : ZaGeCurve3dImpl() {
  *this = other;
}

// The copy refers to the same source curve but takes over the sample tables, so nothing is sampled
// again. A new field has to be added here too, since the copy constructor relies on this operator.
ZaGeCachingCurve3dImpl& ZaGeCachingCurve3dImpl::operator=(const ZaGeCachingCurve3dImpl& other) {
  if (this == &other) return *this;
  m_pSourceCurve = other.m_pSourceCurve;
  m_points = other.m_points;
  m_params = other.m_params;
  m_lengths = other.m_lengths;
  m_nPoints = other.m_nPoints;
  return *this;
}

ZaGeCachingCurve3dImpl::~ZaGeCachingCurve3dImpl() = default;

bool ZaGeCachingCurve3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kExternalCurve3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCachingCurve3dImpl::type() const { return ZaGe::kExternalCurve3d; }

ZaGeEntity3dImpl* ZaGeCachingCurve3dImpl::copy() const { return geHeapNew<ZaGeCachingCurve3dImpl>(*this); }

// Two caches match only if both have a source, the sources are equal, and the tables agree entry
// by entry. The points use the caller's tolerance, while parameters and chord lengths use a fixed
// 1e-10.
bool ZaGeCachingCurve3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  const auto* o = dynamic_cast<const ZaGeCachingCurve3dImpl*>(&other);
  if (!o || !m_pSourceCurve || !o->m_pSourceCurve || !m_pSourceCurve->isEqualTo(*o->m_pSourceCurve, tol)) {
    return false;
  }
  if (m_nPoints != o->m_nPoints || m_params.length() != o->m_params.length()) return false;
  if (m_lengths.length() != o->m_lengths.length()) return false;
  for (unsigned i = 0; i < m_nPoints; ++i) {
    if (!m_points[i].isEqualTo(o->m_points[i], tol)) return false;
  }
  for (unsigned i = 0; i < m_params.length(); ++i) {
    if (std::fabs(m_params[i] - o->m_params[i]) > 1e-10) return false;
  }
  for (unsigned i = 0; i < m_lengths.length(); ++i) {
    if (std::fabs(m_lengths[i] - o->m_lengths[i]) > 1e-10) return false;
  }
  return true;
}

void ZaGeCachingCurve3dImpl::getInterval(ZaGeInterval& range) const {
  // An empty table has no first or last parameter to report.
  if (m_params.isEmpty()) throw ZaError_InvalidIndex();
  range.setLower(m_params.first());
  range.setUpper(m_params.last());
}

bool ZaGeCachingCurve3dImpl::hasStartPoint(ZaGePoint3d& p) const {
  if (m_nPoints == 0) return false;
  p = m_points.first();
  return true;
}

bool ZaGeCachingCurve3dImpl::hasEndPoint(ZaGePoint3d& p) const {
  if (m_nPoints == 0) return false;
  p = m_points.last();
  return true;
}

ZaGePoint3d ZaGeCachingCurve3dImpl::evalPoint(double param) const {
  // Order 0 leaves the array untouched, so an empty one will do.
  ZaGeVector3dArray none;
  return evalPoint(param, 0, none);
}

// Linear interpolation in the segment holding x. With parameters 1 and 3 and points (0,0,0) and
// (4,0,0), x = 2 gives the point (2,0,0) and the first derivative (2,0,0).
ZaGePoint3d ZaGeCachingCurve3dImpl::evalPoint(double x, int order, ZaGeVector3dArray& derivs) const {
  const unsigned k = getFirstNum(m_nPoints, m_params.data(), x);
  // A table of one sample has no segment to interpolate.
  if (k + 1 >= m_nPoints) throw ZaError(eDegenerateGeometry);
  const double t0 = m_params[k], t1 = m_params[k + 1];
  const ZaGeVector3d step = m_points[k + 1] - m_points[k];
  if (order > 0) {
    derivs.resize(unsigned(order));
    // The first derivative is the constant slope of the segment, so it jumps at samples; at an
    // inner sample the left segment's slope is returned, following getFirstNum.
    derivs[0] = step / (t1 - t0);
    // Higher derivatives of a straight segment are zero.
    for (unsigned i = 1; i < unsigned(order); ++i) derivs[i] = ZaGeVector3d();
  }
  return m_points[k] + step * ((x - t0) / (t1 - t0));
}

void ZaGeCachingCurve3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  ZaGeVector3dArray derivs;
  // values needs room for order + 1 entries: the position first, then derivative k at index k.
  values[0] = evalPoint(param, order, derivs).asVector();
  for (int k = 1; k <= order; ++k) values[k] = derivs[unsigned(k - 1)];
}

// Adds the covered share of the first segment, the whole chords between, and the share of the
// last. With parameters 0, 1, 2, 3 and chords 2, 4, 6, going from 0.5 to 2.5 gives 1 + 4 + 3 = 8.
// Expects from to be no greater than to; the tolerance argument is ignored.
double ZaGeCachingCurve3dImpl::length(double from, double to, double) const {
  const double* t = m_params.data();
  const unsigned i = getFirstNum(m_nPoints, t, from), j = getFirstNum(m_nPoints, t, to);
  // True only for a table of a single sample, since with two or more getFirstNum returns at most n
  // - 2.
  if (j + 1 >= m_nPoints) throw ZaError(eDegenerateGeometry);
  if (i == j) return (to - from) * m_lengths[i] / (t[i + 1] - t[i]);
  double sum = (t[i + 1] - from) * m_lengths[i] / (t[i + 1] - t[i]);
  for (unsigned k = i + 1; k < j; ++k) sum += m_lengths[k];
  return sum + (to - t[j]) * m_lengths[j] / (t[j + 1] - t[j]);
}

// Inverse of length: walks whole chords away from datum until the rest of len fits into one, then
// interpolates there. With parameters 0, 1, 2, 3 and chords 2, 4, 6, datum 0.5 and len 3 forward:
// 1 is used up to parameter 1, and the remaining 2 of 4 give 1.5. A len beyond the table stops at
// its last or first parameter.
double ZaGeCachingCurve3dImpl::paramAtLength(double datum, double len, bool forward, double) const {
  const double eps = ZaGeContext::gTol.equalVector();
  // After this exit a positive len exceeds eps, so a first distance d of 0 cannot pass the d + eps
  // > len tests below and be divided by.
  if (-eps <= len && len <= eps) return datum;
  int k = int(getFirstNum(m_nPoints, m_params.data(), datum));
  if (unsigned(k) + 1 >= m_nPoints) throw ZaError_InvalidIndex();
  const ZaGePoint3d q = evalPoint(datum);
  const int n = int(m_nPoints);
  if (forward) {
    // The first step is measured from the point at datum, not from a sample. If datum sits on
    // sample k + 1, d is 0 and the walk moves on to the next segment.
    double d = (q - m_points[unsigned(k + 1)]).length();
    if (d + eps > len) return datum + (m_params[unsigned(k + 1)] - datum) * len / d;
    for (;;) {
      len -= d;
      // Checked before k advances: k is already the last segment, so what is left of len lies past
      // the end.
      if (k + 2 >= n) return m_params.last();
      d = m_lengths.at(unsigned(++k));
      if (len <= d + eps) return m_params[unsigned(k)] + (m_params[unsigned(k + 1)] - m_params[unsigned(k)]) * len / d;
    }
  }
  double d = (q - m_points[unsigned(k)]).length();
  if (d + eps > len) return datum - (datum - m_params[unsigned(k)]) * len / d;
  for (;;) {
    len -= d;
    // k is a signed int so that stepping below the first segment can be seen here.
    if (--k < 0) return m_params.first();
    d = m_lengths.at(unsigned(k));
    // Going backward, the rest is measured down from the segment's upper parameter. With the table
    // above, datum 2.5 and len 5: 3 is used down to 2, and 2 of 4 gives 1.5.
    if (len <= d + eps) return m_params[unsigned(k + 1)] - (m_params[unsigned(k + 1)] - m_params[unsigned(k)]) * len / d;
  }
}

// The operations from here on are refused with an exception, so that no caller mistakes a default
// value for an answer.
bool ZaGeCachingCurve3dImpl::isOn(double*, const ZaGePoint3d&, const ZaGeTol&) const { cachingRefuse(); }
ZaGeEntity3dImpl& ZaGeCachingCurve3dImpl::transformBy(const ZaGeMatrix3d&) { cachingRefuse(); }
ZaGeCurve3dImpl& ZaGeCachingCurve3dImpl::setInterval() { cachingRefuse(); }
bool ZaGeCachingCurve3dImpl::setInterval(const ZaGeInterval&) { cachingRefuse(); }
ZaGeCurve3dImpl& ZaGeCachingCurve3dImpl::reverseParam() { cachingRefuse(); }
double ZaGeCachingCurve3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeTol&) const { cachingRefuse(); }
bool ZaGeCachingCurve3dImpl::isPlanar(ZaGePlane&, const ZaGeTol&) const { cachingRefuse(); }
bool ZaGeCachingCurve3dImpl::isLinear(ZaGeLine3dImpl&, const ZaGeTol&) const { cachingRefuse(); }
bool ZaGeCachingCurve3dImpl::isPeriodic(double&) const { cachingRefuse(); }
void ZaGeCachingCurve3dImpl::getSplitCurves(double, ZaGeCurve3d*&, ZaGeCurve3d*&) const { cachingRefuse(); }
void ZaGeCachingCurve3dImpl::appendSamplePoints(double, double, double, ZaGePoint3dArray&, ZaGeDoubleArray*) const {
  cachingRefuse();
}

// Unlike the members above, this one reports through GE_ERROR and has a null result for the case
// that control continues.
ZaGeEntity3d* ZaGeCachingCurve3dImpl::project(const ZaGePlane&, const ZaGeVector3d&, const ZaGeTol&) const {
  GE_ERROR(eNotImplementedYet);
  return nullptr;
}

// ---- length-scaled curve -------------------------------------------------------------

ZaGeEntity3dImpl* ZaGeLengthScaledCurve3dImpl::copy() const { return geHeapNew<ZaGeLengthScaledCurve3dImpl>(*this); }

// Compares the wrapped curves with the caller's tolerance and the scales with a fixed 1e-10; a
// missing curve on either side makes them unequal.
bool ZaGeLengthScaledCurve3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  const auto* o = dynamic_cast<const ZaGeLengthScaledCurve3dImpl*>(&other);
  return o && m_pCurve && o->m_pCurve && m_pCurve->isEqualTo(*o->m_pCurve, tol) &&
         std::fabs(m_scale - o->m_scale) <= 1e-10;
}

// Only lengths are scaled; parameters are those of the wrapped curve.
void ZaGeLengthScaledCurve3dImpl::getInterval(ZaGeInterval& range) const { m_pCurve->getInterval(range); }

double ZaGeLengthScaledCurve3dImpl::length(double from, double to, double tol) const {
  return m_pCurve->length(from, to, tol) * m_scale;
}

double ZaGeLengthScaledCurve3dImpl::paramAtLength(double datum, double len, bool forward, double tol) const {
  // The requested length is converted back to the wrapped curve's units: with scale 2, a len of 10
  // walks 5 there. The scale must not be 0.
  return m_pCurve->paramAtLength(datum, len / m_scale, forward, tol);
}

bool ZaGeLengthScaledCurve3dImpl::isOn(double*, const ZaGePoint3d&, const ZaGeTol&) const { cachingRefuse(); }
ZaGeEntity3dImpl& ZaGeLengthScaledCurve3dImpl::transformBy(const ZaGeMatrix3d&) { cachingRefuse(); }
ZaGeCurve3dImpl& ZaGeLengthScaledCurve3dImpl::setInterval() { cachingRefuse(); }
bool ZaGeLengthScaledCurve3dImpl::setInterval(const ZaGeInterval&) { cachingRefuse(); }
ZaGeCurve3dImpl& ZaGeLengthScaledCurve3dImpl::reverseParam() { cachingRefuse(); }
double ZaGeLengthScaledCurve3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d&, const ZaGeTol&) const {
  cachingRefuse();
}
bool ZaGeLengthScaledCurve3dImpl::isPlanar(ZaGePlane&, const ZaGeTol&) const { cachingRefuse(); }
bool ZaGeLengthScaledCurve3dImpl::isLinear(ZaGeLine3dImpl&, const ZaGeTol&) const { cachingRefuse(); }
bool ZaGeLengthScaledCurve3dImpl::isPeriodic(double&) const { cachingRefuse(); }
void ZaGeLengthScaledCurve3dImpl::getSplitCurves(double, ZaGeCurve3d*&, ZaGeCurve3d*&) const { cachingRefuse(); }
bool ZaGeLengthScaledCurve3dImpl::hasStartPoint(ZaGePoint3d&) const { cachingRefuse(); }
bool ZaGeLengthScaledCurve3dImpl::hasEndPoint(ZaGePoint3d&) const { cachingRefuse(); }
// Points are refused as well: this curve answers for its interval and lengths, not for positions.
ZaGePoint3d ZaGeLengthScaledCurve3dImpl::evalPoint(double) const { cachingRefuse(); }
ZaGePoint3d ZaGeLengthScaledCurve3dImpl::evalPoint(double, int, ZaGeVector3dArray&) const { cachingRefuse(); }
void ZaGeLengthScaledCurve3dImpl::appendSamplePoints(double, double, double, ZaGePoint3dArray&,
                                                     ZaGeDoubleArray*) const {
  cachingRefuse();
}

ZaGeEntity3d* ZaGeLengthScaledCurve3dImpl::project(const ZaGePlane&, const ZaGeVector3d&, const ZaGeTol&) const {
  GE_ERROR(eNotImplementedYet);
  return nullptr;
}

// ---- public handles ----------------------------------------------------------------

ZaGeCachingCurve3d::ZaGeCachingCurve3d(const ZaGeCurve3d* source, double approxEps) {
  connectTo(geHeapNew<ZaGeCachingCurve3dImpl>(source, approxEps));
}

ZaGeCachingCurve3d::ZaGeCachingCurve3d(const ZaGeCachingCurve3d& other) : ZaGeCurve3d() {
  // The new handle gets its own implementation, with the tables copied rather than sampled anew.
  connectTo(geHeapNew<ZaGeCachingCurve3dImpl>(*static_cast<const ZaGeCachingCurve3dImpl*>(other.m_pImpl)));
}

// Overwrites the contents of the existing implementation instead of connecting a new one;
// self-assignment is caught in the implementation's operator.
ZaGeCachingCurve3d& ZaGeCachingCurve3d::operator=(const ZaGeCachingCurve3d& other) {
  *static_cast<ZaGeCachingCurve3dImpl*>(m_pImpl) = *static_cast<const ZaGeCachingCurve3dImpl*>(other.m_pImpl);
  return *this;
}

const ZaGeCurve3d* ZaGeCachingCurve3d::originalCurve() const {
  return static_cast<const ZaGeCachingCurve3dImpl*>(m_pImpl)->sourceCurve();
}

ZaGeLengthScaledCurve3d::ZaGeLengthScaledCurve3d(const ZaGeCurve3d* curve, double scale) {
  connectTo(geHeapNew<ZaGeLengthScaledCurve3dImpl>(curve, scale));
}

ZaGeLengthScaledCurve3d::ZaGeLengthScaledCurve3d(const ZaGeLengthScaledCurve3d& other) : ZaGeCurve3d() {
  connectTo(geHeapNew<ZaGeLengthScaledCurve3dImpl>(*static_cast<const ZaGeLengthScaledCurve3dImpl*>(other.m_pImpl)));
}

// As with the caching handle, the implementation object stays and only its contents are replaced.
ZaGeLengthScaledCurve3d& ZaGeLengthScaledCurve3d::operator=(const ZaGeLengthScaledCurve3d& other) {
  *static_cast<ZaGeLengthScaledCurve3dImpl*>(m_pImpl) =
      *static_cast<const ZaGeLengthScaledCurve3dImpl*>(other.m_pImpl);
  return *this;
}
