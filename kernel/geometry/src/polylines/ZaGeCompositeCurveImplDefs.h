// Definitions of the composite curve template: list upkeep, parameter
// mapping, evaluation, motions and the queries that visit the sub-curves.
// Included by the two files that instantiate it.
#pragma once

#include <cmath>
#include <iterator>
#include <limits>

#include "runtime/rx/ZaError.h"
#include "geometry/polylines/ZaGeCompositeCurveImpl.h"
#include "geometry/basics/ZaGeContext.h"

namespace ZaGeCompositeCurveDetail {

// Treats a chain of sub-curves as one curve whose parameter is arc length from the chain's start.
// updateLengths() measures the sub-curves and fills parallel tables of lengths and intervals, from
// which updateLengthsAccum() builds a map of running sums. globalToLocalParam() uses that map to
// find a sub-curve and its own parameter, and localToGlobalParam() goes back. Evaluation, closest
// point, extents and sampling are built on this pair, often visiting the sub-curves through a
// Span. Code that changes the list or the lengths must rebuild the tables before parameters are
// mapped again.
constexpr double kZeroLength = 1e-10;
constexpr double kFarBound = 1e100;

// `s` wrapped into [0, total] the way repeated whole turns would wrap it
// (a value above total by whole turns lands on total), without a loop.
inline double wrapParam(double s, double total) {
  // With a total of 10, -3 becomes 7, 25 becomes 5 and 20 becomes 10, not 0. The total must not be
  // zero, because fmod would then give NaN.
  if (s < 0.0) {
    s = std::fmod(s, total);
    if (s < 0.0) s += total;
  } else if (s > total) {
    s = std::fmod(s, total);
    if (s == 0.0) s = total;
  }
  return s;
}

inline double eqPoint() { return ZaGeContext::gTol.equalPoint(); }

inline ZaGeInterval fullRange(double total) { return ZaGeInterval(0.0, total, eqPoint()); }

}  // namespace ZaGeCompositeCurveDetail

template <class Traits>
ZaGeCompositeCurveImpl<Traits>::ZaGeCompositeCurveImpl() = default;

template <class Traits>
ZaGeCompositeCurveImpl<Traits>::ZaGeCompositeCurveImpl(const ZaGeCompositeCurveImpl& src) : Base(src) {
  *this = src;
}

template <class Traits>
ZaGeCompositeCurveImpl<Traits>& ZaGeCompositeCurveImpl<Traits>::operator=(const ZaGeCompositeCurveImpl& src) {
  if (this == &src) return *this;
  Base::operator=(src);
  // Copies are gathered in a local list first, so a sub-curve that cannot be copied throws before
  // the own list is replaced. The tables can be taken over as they are, because the copies keep
  // the source's order.
  CurveList copies;
  for (const auto& sub : src.m_curveList) copies.append(ZaSharedPtr<Curve>(Traits::copyCurve(*sub)));
  m_curveList = copies;
  m_lengths = src.m_lengths;
  m_intervals = src.m_intervals;
  m_lengthsAccum = src.m_lengthsAccum;
  m_interval = src.m_interval;
  return *this;
}

template <class Traits>
ZaGeCompositeCurveImpl<Traits>::~ZaGeCompositeCurveImpl() = default;

// ---- list upkeep ----

template <class Traits>
const typename Traits::CurveImpl& ZaGeCompositeCurveImpl<Traits>::subImpl(int i) const {
  // The null test comes before getImpl(), so a null entry gives eInvalidInput here.
  const Curve* curve = m_curveList[unsigned(i)].get();
  if (curve == nullptr) throw ZaError(eInvalidInput);
  return *static_cast<const CurveImpl*>(EntityImpl::getImpl(curve));
}

template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isDroppable(int i) const {
  const double len = m_lengths[unsigned(i)];
  // The test is written as a negated range so that a NaN length counts as not droppable. Of the
  // curves with near-zero length, only segments, circular arcs and elliptical arcs may go; other
  // kinds stay in the list.
  if (!(len >= -ZaGeCompositeCurveDetail::kZeroLength && len <= ZaGeCompositeCurveDetail::kZeroLength)) return false;
  const ZaGe::EntityId kind = subImpl(i).type();
  return kind == Traits::kLineSeg || kind == Traits::kCircArc || kind == Traits::kEllipArc;
}

// The three lists share one index, so an entry leaves all of them together. The running-sum map
// also stores indices and must be rebuilt afterwards.
template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::removeEntry(int i) {
  m_curveList.removeAt(unsigned(i));
  m_lengths.removeAt(unsigned(i));
  m_intervals.removeAt(unsigned(i));
}

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::updateLengths() {
  m_lengths.resize(m_curveList.length(), 0.0);
  m_intervals.resize(m_curveList.length(), ZaGeInterval());
  // The index moves on only when the entry stays. After a removal the next sub-curve has slid into
  // position i and still has to be measured.
  for (int i = 0; i < int(m_curveList.length());) {
    ZaGeInterval range;
    subImpl(i).getInterval(range);
    m_intervals[unsigned(i)] = range;
    if (!range.isBounded()) {
      GE_ERROR(eInvalidInput);
      return;
    }
    m_lengths[unsigned(i)] = subImpl(i).length(range.lowerBound(), range.upperBound(),
                                               ZaGeCompositeCurveDetail::eqPoint());
    if (isDroppable(i)) {
      removeEntry(i);
    } else {
      ++i;
    }
  }
  // The sums come first because totalLength() reads them. Setting the interval here also discards
  // any earlier trimming, so callers that want to keep a range must save it.
  updateLengthsAccum();
  m_interval = ZaGeCompositeCurveDetail::fullRange(totalLength());
}

// Maps the running length at the end of each sub-curve to its index. Lengths 2, 0 and 3 give the
// entries 2 to 0 and 5 to 2; without the skip, the zero-length curve would take over key 2 from
// the curve that really ends there.
template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::updateLengthsAccum() {
  m_lengthsAccum.clear();
  double sum = 0.0;
  for (unsigned i = 0; i < m_lengths.length(); ++i) {
    if (m_lengths[i] == 0.0) continue;
    sum += m_lengths[i];
    m_lengthsAccum[sum] = i;
  }
}

template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::totalLength() const {
  return m_lengthsAccum.empty() ? 0.0 : m_lengthsAccum.rbegin()->first;
}

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::getCurveList(CurveList& curves) const {
  curves = m_curveList;
}

template <class Traits>
const typename ZaGeCompositeCurveImpl<Traits>::CurveList& ZaGeCompositeCurveImpl<Traits>::getCurveList() const {
  return m_curveList;
}

template <class Traits>
ZaGeCompositeCurveImpl<Traits>& ZaGeCompositeCurveImpl<Traits>::setCurveList(const CurveList& curves) {
  // Nulls are rejected before anything changes, so that failure leaves the old chain intact. The
  // pointers are then stored without copyCurve(), unlike in operator=.
  for (const auto& sub : curves) {
    if (sub.isNull()) throw ZaError(eInvalidInput);
  }
  m_curveList = curves;
  updateLengths();
  return *this;
}

// ---- parameter mapping ----

template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isChainClosed() const {
  Point start = Point::kOrigin;
  Point end = Point::kOrigin;
  // Closure looks at the ends of the whole chain and ignores the trimmed interval. The tolerance
  // is a fixed 1e-5, not the global one.
  subImpl(0).hasStartPoint(start);
  subImpl(int(m_curveList.length()) - 1).hasEndPoint(end);
  return start.isEqualTo(end, ZaGeTol(1e-5, 1e-5));
}

// Turns a length along the chain into a sub-curve index and that curve's own parameter. With
// lengths 2 and 3, s = 3.5 finds key 5, so index 1, and walks 3.5 - 2 = 1.5 from its lower bound.
// A value exactly on a joint, s = 2, belongs to the end of the earlier curve. With no sub-curves
// the index is -1, which callers must test.
template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::globalToLocalParam(double s, int& index) const {
  if (m_lengths.isEmpty()) {
    index = -1;
    return 0.0;
  }
  if (s == 0.0) {
    index = 0;
    return m_intervals[0].lowerBound();
  }
  const double total = totalLength();
  // Only a closed chain wraps. On an open one, values outside the range stay as they are and are
  // measured along the first or last sub-curve.
  if (total > 0.0 && !m_curveList.isEmpty() && isChainClosed()) s = ZaGeCompositeCurveDetail::wrapParam(s, total);
  double before = 0.0;
  if (s <= total && !m_lengthsAccum.empty()) {
    const auto it = m_lengthsAccum.lower_bound(s);
    index = int(it->second);
    if (s == it->first) return m_intervals[it->second].upperBound();
    if (it != m_lengthsAccum.begin()) before = std::prev(it)->first;
  } else {
    // A value beyond the end continues on the last sub-curve. For lengths 2 and 3 the second-last
    // key is 2, so s = 6 asks for 4 units from that curve's start.
    index = int(m_lengths.length()) - 1;
    if (m_lengthsAccum.size() > 1) before = std::prev(m_lengthsAccum.end(), 2)->first;
  }
  return subImpl(index).paramAtLength(m_intervals[unsigned(index)].lowerBound(), s - before, true,
                                      ZaGeCompositeCurveDetail::eqPoint());
}

// Adds the lengths of all earlier sub-curves to the length from this curve's lower bound to t.
// With lengths 2 and 3, a point 1.5 along index 1 gives 3.5. A bad index throws, and so does index
// 0 on an empty chain.
template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::localToGlobalParam(double t, int index) const {
  if (index < 0 || index >= int(m_curveList.length()) || index >= int(m_lengths.length())) {
    GE_ERROR(eInvalidInput);
    throw ZaError_InvalidIndex();
  }
  double sum = 0.0;
  for (int i = 0; i < index; ++i) sum += m_lengths[unsigned(i)];
  return sum + subImpl(index).length(m_intervals[unsigned(index)].lowerBound(), t, ZaGeCompositeCurveDetail::eqPoint());
}

// ---- interval, ends, evaluation ----

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::getInterval(ZaGeInterval& range) const {
  range = m_interval;
}

template <class Traits>
typename Traits::CurveImpl& ZaGeCompositeCurveImpl<Traits>::setInterval() {
  m_interval = ZaGeCompositeCurveDetail::fullRange(totalLength());
  return *this;
}

// An unbounded range is refused and the old interval kept. A bounded one is stored as given,
// without being clipped to the total length.
template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::setInterval(const ZaGeInterval& range) {
  if (!range.isBounded()) return false;
  m_interval = range;
  return true;
}

// Reports no period even for a closed chain, although globalToLocalParam() does wrap parameters
// there.
template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isPeriodic(double&) const {
  return false;
}

// The parameter is already arc length, so a plain difference is enough and the tolerance is not
// needed. The result is negative when toParam lies before fromParam.
template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::length(double fromParam, double toParam, double) const {
  return toParam - fromParam;
}

template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::paramAtLength(double datum, double len, bool forward, double) const {
  return forward ? datum + len : datum - len;
}

template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::hasStartPoint(Point& p) const {
  if (m_curveList.isEmpty()) {
    p = Point::kOrigin;
    return true;
  }
  // A chain that starts at 0 asks its first sub-curve directly. Only a trimmed start needs the
  // parameter mapping.
  if (m_interval.lowerBound() == 0.0) return subImpl(0).hasStartPoint(p);
  p = this->evalPoint(m_interval.lowerBound());
  return true;
}

template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::hasEndPoint(Point& p) const {
  p = m_curveList.isEmpty() ? Point::kOrigin : this->evalPoint(m_interval.upperBound());
  return true;
}

template <class Traits>
typename Traits::Point ZaGeCompositeCurveImpl<Traits>::midPoint(double fraction) const {
  if (m_curveList.isEmpty()) return Point::kOrigin;
  return Base::midPoint(fraction);
}

// Evaluates the sub-curve in its own parameter, then rescales the derivatives to arc length, which
// is the composite's parameter. The values array must have room for numDeriv + 1 vectors.
template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::evaluate(double param, int numDeriv, Vector* values) const {
  if (numDeriv > 2) throw ZaError(eNotImplementedYet);
  if (values == nullptr) return;
  int index = -1;
  const double t = globalToLocalParam(param, index);
  if (index < 0) {
    GE_ERROR(eInvalidInput);
    return;
  }
  // This kind is evaluated through its public handle, which returns the point separately and the
  // derivatives from index 0, so they move up by one place.
  if (subImpl(index).type() == Traits::kExternal) {
    typename Traits::VectorArray derivs;
    values[0] = m_curveList[unsigned(index)]->evalPoint(t, numDeriv, derivs).asVector();
    for (int k = 1; k <= numDeriv; ++k) values[k] = derivs[unsigned(k - 1)];
  } else {
    subImpl(index).evaluate(t, numDeriv, values);
  }
  if (numDeriv < 1) return;
  // The first derivative becomes a unit tangent, and its former length is kept as the speed. At a
  // vanishing speed the second derivative is left unscaled to avoid dividing by zero.
  const double speed = values[1].normalizeGetLength(1e-300);
  if (numDeriv < 2 || !(speed > 1e-300)) return;
  // Removes the part along the tangent and divides by the squared speed. For a circle of radius 2
  // with first derivative (0, 2) and second (-2, 0), the result is (-0.5, 0), whose length is 1 /
  // radius.
  values[2] = (values[2] - values[1] * values[1].dotProduct(values[2])) / (speed * speed);
}

// ---- motions, comparison ----

template <class Traits>
typename Traits::CurveImpl& ZaGeCompositeCurveImpl<Traits>::reverseParam() {
  // The total and interval are saved now because updateLengths() below resets them. Reversing
  // takes both steps: the order of the sub-curves is mirrored and each one is turned around.
  const double oldTotal = totalLength();
  const ZaGeInterval old = m_interval;
  const unsigned n = m_curveList.length();
  for (unsigned i = 0; i < n / 2; ++i) std::swap(m_curveList[i], m_curveList[n - 1 - i]);
  for (unsigned i = 0; i < n; ++i) m_curveList[i]->reverseParam();
  updateLengths();
  const double total = totalLength();
  const double eq = ZaGeCompositeCurveDetail::eqPoint();
  // Mirrors the old range about the chain: with a total of 5, [1, 3] becomes [2, 4].
  m_interval = ZaGeInterval(total - old.upperBound(), total - old.lowerBound(), eq);
  // Measuring again can give a slightly smaller total. A range that ran to the old end would then
  // start just below 0, so its start is set to 0.
  if (std::fabs(old.upperBound() - oldTotal) <= 1e-10 && ZaGeInterval(0.0, oldTotal, eq).contains(old) &&
      total - old.upperBound() < 0.0) {
    m_interval = ZaGeInterval(0.0, std::max(total - old.lowerBound(), 0.0), eq);
  }
  return *this;
}

template <class Traits>
typename Traits::EntityImpl& ZaGeCompositeCurveImpl<Traits>::transformBy(const Matrix& m) {
  // Other matrices leave the curve unchanged, since the stored lengths can only follow a single
  // scale factor.
  if (!m.isUniScaledOrtho(ZaGeContext::gTol)) return *this;
  for (unsigned i = 0; i < m_curveList.length(); ++i) m_curveList[i]->transformBy(m);
  const double s = m.scale();
  for (int i = 0; i < int(m_lengths.length());) {
    m_lengths[unsigned(i)] *= s;
    // Only shrinking can bring a length into the droppable range: 1e-9 scaled by 0.05 is 5e-11,
    // below the 1e-10 limit.
    if (std::fabs(s) < 1.0 && isDroppable(i)) {
      removeEntry(i);
    } else {
      ++i;
    }
  }
  // The interval is measured in length and so scales too: [1, 3] at scale 2 becomes [2, 6]. The
  // map is rebuilt last, after removals have shifted the indices.
  m_interval.scale(s);
  updateLengthsAccum();
  return *this;
}

// Compares the chains piece by piece, so the same shape divided differently is not equal. The type
// test must come first because it makes the cast valid.
template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isEqualTo(const EntityImpl& other, const ZaGeTol& tol) const {
  if (this->type() != other.type()) return false;
  const auto& o = static_cast<const ZaGeCompositeCurveImpl&>(other);
  const unsigned n = m_curveList.length();
  if (o.m_curveList.length() != n) return false;
  for (unsigned i = 0; i < n; ++i) {
    if (!m_curveList[i]->isEqualTo(*o.m_curveList[i], tol)) return false;
  }
  const double eq = tol.equalPoint();
  if (o.m_lengths.length() != m_lengths.length() || o.m_intervals.length() != m_intervals.length()) return false;
  for (unsigned i = 0; i < m_lengths.length(); ++i) {
    if (std::fabs(m_lengths[i] - o.m_lengths[i]) > eq) return false;
  }
  for (unsigned i = 0; i < m_intervals.length(); ++i) {
    if (std::fabs(m_intervals[i].lowerBound() - o.m_intervals[i].lowerBound()) > eq ||
        std::fabs(m_intervals[i].upperBound() - o.m_intervals[i].upperBound()) > eq)
      return false;
  }
  return std::fabs(m_interval.lowerBound() - o.m_interval.lowerBound()) <= eq &&
         std::fabs(m_interval.upperBound() - o.m_interval.upperBound()) <= eq;
}

// ---- spans of a global range ----

template <class Traits>
typename ZaGeCompositeCurveImpl<Traits>::Span ZaGeCompositeCurveImpl<Traits>::spanOf(
    const ZaGeInterval& range) const {
  using ZaGeCompositeCurveDetail::kFarBound;
  // An open side gets a huge bound, so it normally causes no clipping at that end.
  const double lo = range.isBoundedBelow() ? range.lowerBound() : -kFarBound;
  const double hi = range.isBoundedAbove() ? range.upperBound() : kFarBound;
  Span span;
  span.last = int(m_curveList.length()) - 1;
  if (span.last < 0) return span;
  // Ends are clipped only where the range starts after 0 or stops before the total. With lengths 2
  // and 3, [1, 4] starts 1 along curve 0 and stops 2 along curve 1. A start on the joint, 2, still
  // gives curve 0, clipped to its end point.
  if (lo > 0.0) {
    span.localLow = globalToLocalParam(lo, span.first);
    span.clipLow = true;
  }
  if (hi < totalLength()) {
    span.localHigh = globalToLocalParam(hi, span.last);
    span.clipHigh = true;
  }
  return span;
}

template <class Traits>
ZaGeInterval ZaGeCompositeCurveImpl<Traits>::spanInterval(const Span& span, int i) const {
  ZaGeInterval range = m_intervals[unsigned(i)];
  // When the span lies within one sub-curve, both conditions hold and that curve is cut at both
  // ends.
  if (i == span.first && span.clipLow) range.setLower(span.localLow);
  if (i == span.last && span.clipHigh) range.setUpper(span.localHigh);
  return range;
}

// ---- point queries ----

template <class Traits>
double ZaGeCompositeCurveImpl<Traits>::paramOf(const Curve&, const Point& p, const ZaGeTol& tol) const {
  double best = std::numeric_limits<double>::infinity();
  int bestIndex = -1;
  double bestParam = 0.0;
  for (int i = 0; i < int(m_curveList.length()); ++i) {
    const CurveImpl& sub = subImpl(i);
    double t = sub.paramOf(*m_curveList[unsigned(i)], p, tol);
    ZaGeInterval range;
    sub.getInterval(range);
    // The sub-curve may answer with a parameter outside its own range, so it is clamped before the
    // distance is taken. On equal distances the earlier sub-curve wins.
    if (range.isBoundedAbove() && t > range.upperBound()) t = range.upperBound();
    if (range.isBoundedBelow() && t < range.lowerBound()) t = range.lowerBound();
    const double d = sub.evalPoint(t).distanceTo(p);
    if (d < best) {
      best = d;
      bestIndex = i;
      bestParam = t;
    }
  }
  if (bestIndex < 0) return localToGlobalParam(0.0, 0);
  return localToGlobalParam(bestParam, bestIndex);
}

template <class Traits>
typename Traits::Point ZaGeCompositeCurveImpl<Traits>::closestPointTo(const Curve& curve, const Point& p,
                                                                      const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(curve, p, param, &m_interval, tol);
}

template <class Traits>
typename Traits::Point ZaGeCompositeCurveImpl<Traits>::closestPointTo(const Curve&, const Point& p, double& param,
                                                                      const ZaGeInterval* range,
                                                                      const ZaGeTol& tol) const {
  param = 0.0;
  const Span span = spanOf(range != nullptr ? *range : m_interval);
  double best = std::numeric_limits<double>::infinity();
  int bestIndex = -1;
  double bestParam = 0.0;
  Point bestPoint = Point::kOrigin;
  for (int i = span.first; i <= span.last; ++i) {
    ZaGeInterval sub = spanInterval(span, i);
    const double len = m_lengths[unsigned(i)];
    const double width = m_intervals[unsigned(i)].length();
    // Converts the tolerance from length to the sub-curve's parameter. A parameter width of 1 over
    // a length of 10 turns 0.01 into 0.001.
    sub.setTolerance(len > 0.0 ? width * tol.equalPoint() / len : tol.equalPoint());
    double t = 0.0;
    const Point q = subImpl(i).closestPointTo(*m_curveList[unsigned(i)], p, t, &sub, tol);
    const double d = (q - p).lengthSqrd();
    if (d < best) {
      best = d;
      bestIndex = i;
      bestParam = t;
      bestPoint = q;
    }
  }
  // If no sub-curve gave a candidate, the index is still -1 and this call throws.
  param = localToGlobalParam(bestParam, bestIndex);
  return bestPoint;
}

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::getClosestPointTo(const Curve& curve, const Curve& other,
                                                       PointOnCurve& resultThis, PointOnCurve& resultOther,
                                                       const ZaGeTol& tol) const {
  resultThis.setCurve(curve);
  double best = 1e300;
  int bestIndex = -1;
  double bestParam = 0.0;
  for (int i = 0; i < int(m_curveList.length()); ++i) {
    PointOnCurve a;
    PointOnCurve b;
    m_curveList[unsigned(i)]->getClosestPointTo(other, a, b, tol);
    const double d = (a.point() - b.point()).lengthSqrd();
    if (d < best) {
      best = d;
      bestIndex = i;
      bestParam = a.parameter();
      // The partner point is stored with each new best, so both results come from the same pair.
      resultOther = b;
    }
  }
  if (bestIndex >= 0) resultThis.setParameter(localToGlobalParam(bestParam, bestIndex));
}

// A sub-curve that cannot place the point (eInvalidInput from its search)
// does not hold it.
template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isOn(const Curve&, const Point& p, double& param, const ZaGeTol& tol) const {
  param = 0.0;
  const Span span = spanOf(m_interval);
  double running = 0.0;
  // Lengths before the span must be counted, because the returned parameter is measured from the
  // start of the chain, not of the interval.
  for (int i = 0; i < span.first && i < int(m_lengths.length()); ++i) running += m_lengths[unsigned(i)];
  for (int i = span.first; i <= span.last; ++i) {
    const ZaGeInterval range = spanInterval(span, i);
    const CurveImpl& sub = subImpl(i);
    double t = 0.0;
    try {
      t = sub.paramOf(*m_curveList[unsigned(i)], p, &range, tol);
    } catch (const ZaError& e) {
      if (e.code() != eInvalidInput) throw;
      // The skipped curve still adds its length; otherwise a hit on a later one would report too
      // small a parameter.
      running += m_lengths[unsigned(i)];
      continue;
    }
    if (sub.evalPoint(t).isEqualTo(p, tol)) {
      param = running + sub.length(m_intervals[unsigned(i)].lowerBound(), t, ZaGeCompositeCurveDetail::eqPoint());
      return true;
    }
    running += m_lengths[unsigned(i)];
  }
  return false;
}

template <class Traits>
bool ZaGeCompositeCurveImpl<Traits>::isLinear(LineImpl& line, const ZaGeTol& tol) const {
  if (m_curveList.isEmpty()) return false;
  const Span span = spanOf(m_interval);
  if (span.first > span.last) return false;
  using LinearEnt = typename Traits::LinearEntImpl;
  for (int i = span.first; i <= span.last; ++i) {
    LineImpl found;
    if (!subImpl(i).isLinear(found, tol)) return false;
    if (i == span.first) {
      line = found;
      continue;
    }
    const LinearEnt& f = found;
    // Being parallel is not enough, as two offset segments are parallel too. The line must also
    // pass through a point of the first one.
    if (!f.isParallelTo(line, tol) || !f.isOn(static_cast<const LinearEnt&>(line).pointOnLine(), tol)) return false;
  }
  return true;
}

// ---- extents ----

template <class Traits>
typename Traits::Extents ZaGeCompositeCurveImpl<Traits>::subExtents(int i, double from, double to,
                                                                    const Matrix* transform) const {
  return subImpl(i).getGeomExtents(ZaGeInterval(from, to), transform);
}

template <class Traits>
typename Traits::Extents ZaGeCompositeCurveImpl<Traits>::getGeomExtents(const ZaGeInterval& range,
                                                                        const Matrix* transform) const {
  Extents result;
  ZaGeInterval part = m_interval;
  // The request is cut down to the composite's own interval, and an empty or unbounded result is
  // an error.
  if (!m_interval.finiteIntersectWith(range, part) || !part.isBounded()) GE_ERROR(eInvalidInput);
  int i0 = -1;
  int i1 = -1;
  const double t0 = globalToLocalParam(part.lowerBound(), i0);
  const double t1 = globalToLocalParam(part.upperBound(), i1);
  if (i0 < 0 || i1 < 0) GE_ERROR(eInvalidInput);
  if (i0 == i1) return subExtents(i0, t0, t1, transform);
  auto merge = [&result](const Extents& box) {
    // Invalid boxes are ignored, and the first valid one replaces the empty result instead of
    // being merged with it.
    if (!box.isValidExtents()) return;
    if (!result.isValidExtents()) {
      result = box;
    } else {
      result.addExt(box);
    }
  };
  merge(subExtents(i0, t0, m_intervals[unsigned(i0)].upperBound(), transform));
  merge(subExtents(i1, m_intervals[unsigned(i1)].lowerBound(), t1, transform));
  for (int i = i0 + 1; i < i1; ++i) {
    merge(subExtents(i, m_intervals[unsigned(i)].lowerBound(), m_intervals[unsigned(i)].upperBound(), transform));
  }
  return result;
}

// ---- sampling ----

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::sampleSub(int i, double from, double to, double approxEps, PointArray& points,
                                               ZaGeDoubleArray* params) const {
  const unsigned before = params != nullptr ? params->length() : 0;
  subImpl(i).appendSamplePoints(from, to, approxEps, points, params);
  if (params == nullptr) return;
  // The sub-curve appended its own parameters, so just the new entries are changed to chain
  // lengths. Earlier ones belong to the caller or are already converted.
  for (unsigned k = before; k < params->length(); ++k) (*params)[k] = localToGlobalParam((*params)[k], i);
}

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::sampleSpan(int i0, double t0, int i1, double t1, double approxEps,
                                                PointArray& points, ZaGeDoubleArray* params) const {
  sampleSub(i0, t0, m_intervals[unsigned(i0)].upperBound(), approxEps, points, params);
  // An end index below the start means the range crosses the seam of a closed chain. From 3 to 1
  // among five curves, the order is the rest of 3, then 4, 0 and the start of 1.
  const int end = i1 < i0 ? int(m_curveList.length()) : i1;
  auto whole = [&](int i) {
    const ZaGeInterval& r = m_intervals[unsigned(i)];
    sampleSub(i, r.lowerBound(), r.upperBound(), approxEps, points, params);
  };
  for (int i = i0 + 1; i < end; ++i) whole(i);
  if (i1 < i0) {
    for (int i = 0; i < i1; ++i) whole(i);
  }
  sampleSub(i1, m_intervals[unsigned(i1)].lowerBound(), t1, approxEps, points, params);
}

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::appendSamplePoints(double from, double to, double approxEps,
                                                        PointArray& points, ZaGeDoubleArray* params) const {
  const unsigned m = points.length();
  const unsigned q = params != nullptr ? params->length() : 0;
  int i0 = -1;
  int i1 = -1;
  const double t0 = globalToLocalParam(from, i0);
  const double t1 = globalToLocalParam(to, i1);
  if (i0 < 0 || i1 < 0) {
    GE_ERROR(eInvalidInput);
    return;
  }
  if (i0 != i1) {
    sampleSpan(i0, t0, i1, t1, approxEps, points, params);
  } else if (t1 >= t0) {
    sampleSub(i0, t0, t1, approxEps, points, params);
  }
  // Neighbouring sub-curves can both emit their joint, so the later of two equal points is
  // removed. Going backwards keeps the remaining indices valid, and stopping at m + 1 leaves the
  // caller's earlier points alone. Parameters have their own offset: with m = 10 and q = 4, point
  // 12 matches parameter 6.
  for (unsigned j = points.length(); j-- > m + 1;) {
    if (!points[j].isEqualTo(points[j - 1], ZaGeContext::gTol)) continue;
    points.removeAt(j);
    if (params != nullptr && j - m + q < params->length()) params->removeAt(j - m + q);
  }
}

// ---- splitting ----

template <class Traits>
void ZaGeCompositeCurveImpl<Traits>::getSplitCurves(double s, Curve*& piece1, Curve*& piece2) const {
  piece1 = nullptr;
  piece2 = nullptr;
  const double a = m_interval.lowerBound();
  const double b = m_interval.upperBound();
  const double e = m_interval.tolerance();
  // NaN fails every comparison below and would get through as a split position, so it is turned
  // away first with both pieces null.
  if (std::isnan(s)) return;
  if (m_interval.isBoundedBelow() && s < a - e) return;
  if (m_interval.isBoundedAbove() && s > b + e) return;
  // A position outside the interval but within its tolerance moves onto the end, which gives one
  // piece of zero length.
  if (m_interval.isBoundedAbove() && s > b) s = b;
  if (m_interval.isBoundedBelow() && s < a) s = a;
  const auto& self = static_cast<const typename Traits::CompositeImpl&>(*this);
  // Each piece is a full copy of the composite with a narrower interval; the sub-curves themselves
  // are not cut. The caller receives ownership of both.
  auto piece = [&self](double lo, double hi) {
    auto* impl = static_cast<typename Traits::CompositeImpl*>(self.copy());
    impl->setInterval(ZaGeInterval(lo, hi));
    return Traits::adopt(impl);
  };
  piece1 = piece(a, s);
  try {
    piece2 = piece(s, b);
  } catch (...) {
    // The caller gets both pieces or neither, so the first is freed when the second cannot be
    // made.
    delete piece1;
    piece1 = nullptr;
    throw;
  }
}
