// Interval tests, intersection, merging and subtraction.
#include "geometry/basics/ZaGeInterval.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The flags travel with the values, so an interval bounded only below by a becomes one bounded
// only above by a.
ZaGeInterval& ZaGeInterval::swap() {
  std::swap(m_lower, m_upper);
  std::swap(m_boundedBelow, m_boundedAbove);
  return *this;
}

bool ZaGeInterval::operator==(const ZaGeInterval& b) const {
  // Where an end is unbounded only the flags have to agree; its stored value is ignored. The
  // tolerances of the two intervals take no part in equality.
  if (m_boundedBelow != b.m_boundedBelow || m_boundedAbove != b.m_boundedAbove) return false;
  if (m_boundedBelow && !(std::fabs(m_lower - b.m_lower) <= 1e-10)) return false;
  return !m_boundedAbove || std::fabs(m_upper - b.m_upper) <= 1e-10;
}

bool ZaGeInterval::isSingleton() const { return isBounded() && std::fabs(m_upper - m_lower) <= m_tol; }

double ZaGeInterval::element() const {
  // The upper bound is preferred when both exist, and an interval with no bounds yields 0.
  if (m_boundedAbove) return m_upper;
  return m_boundedBelow ? m_lower : 0.0;
}

bool ZaGeInterval::intersectWith(const ZaGeInterval& b, ZaGeInterval& result) const {
  // The rejection uses no tolerance and is strict, so [0, 1] and [1, 2] meet in [1, 1]. On false,
  // result keeps its old content.
  if (m_boundedAbove && b.m_boundedBelow && b.m_lower > m_upper) return false;
  if (m_boundedBelow && b.m_boundedAbove && m_lower > b.m_upper) return false;
  const ZaGeInterval a = *this;  // `result` may be this interval or `b`
  const ZaGeInterval c = b;
  result.reset();
  if (a.m_boundedAbove || c.m_boundedAbove) {
    const double upper = !a.m_boundedAbove ? c.m_upper
                         : !c.m_boundedAbove ? a.m_upper
                                             : std::min(a.m_upper, c.m_upper);
    result.setUpper(upper);
  }
  if (a.m_boundedBelow || c.m_boundedBelow) {
    const double lower = !a.m_boundedBelow ? c.m_lower
                         : !c.m_boundedBelow ? a.m_lower
                                             : std::max(a.m_lower, c.m_lower);
    result.setLower(lower);
  }
  return true;
}

bool ZaGeInterval::finiteIntersectWith(const ZaGeInterval& b, ZaGeInterval& result) const {
  // Each side needs a bound from at least one operand, or the common part could not be finite. An
  // interval bounded below by 0 and one bounded above by 5 give [0, 5].
  if (!m_boundedBelow && !b.m_boundedBelow) return false;
  if (!m_boundedAbove && !b.m_boundedAbove) return false;
  const double lower = !m_boundedBelow ? b.m_lower
                       : !b.m_boundedBelow ? m_lower
                                           : std::max(m_lower, b.m_lower);
  const double upper = !m_boundedAbove ? b.m_upper
                       : !b.m_boundedAbove ? m_upper
                                           : std::min(m_upper, b.m_upper);
  if (lower > upper) return false;
  result.set(lower, upper);
  return true;
}

void ZaGeInterval::getMerge(const ZaGeInterval& b, ZaGeInterval& result) const {
  const ZaGeInterval a = *this;
  const ZaGeInterval c = b;
  result.reset();
  // The merge is bounded on a side only when both operands are. It also covers a gap between them:
  // [0, 1] and [3, 4] merge to [0, 4].
  if (a.m_boundedAbove && c.m_boundedAbove) result.setUpper(std::max(a.m_upper, c.m_upper));
  if (a.m_boundedBelow && c.m_boundedBelow) result.setLower(std::min(a.m_lower, c.m_lower));
}

bool ZaGeInterval::isDisjoint(const ZaGeInterval& b) const {
  // The gap must exceed each tolerance separately, not their sum. With tolerances 0.1 and 0.3, [0,
  // 1] and [1.2, 2] are not disjoint, since the gap of 0.2 passes the first test but fails the
  // second.
  if (m_boundedAbove && b.m_boundedBelow && m_upper + m_tol < b.m_lower && m_upper < b.m_lower - b.m_tol)
    return true;
  return m_boundedBelow && b.m_boundedAbove && b.m_upper + b.m_tol < m_lower &&
         b.m_upper < m_lower - m_tol;
}

bool ZaGeInterval::contains(const ZaGeInterval& b) const {
  // The larger tolerance serves the half-bounded cases only; the bounded case below widens by this
  // interval's own m_tol.
  const double t = std::max(m_tol, b.m_tol);
  if (!m_boundedBelow && !m_boundedAbove) return true;
  if (!m_boundedAbove) return b.m_boundedBelow && b.m_lower > m_lower - t;
  if (!m_boundedBelow) return b.m_boundedAbove && b.m_upper < m_upper + t;
  if (!b.isBounded()) return false;
  const double lo = m_lower - m_tol, hi = m_upper + m_tol;
  // Each end of b is checked against both limits, so the answer does not depend on the order of
  // b's ends.
  return b.m_lower >= lo && b.m_lower <= hi && b.m_upper >= lo && b.m_upper <= hi;
}

bool ZaGeInterval::isContinuousAtUpper(const ZaGeInterval& b) const {
  return m_boundedAbove && b.m_boundedBelow && std::fabs(m_upper - b.m_lower) <= m_tol;
}

// True when b starts inside this interval and reaches at least to its upper end, within tolerance:
// [0, 5] and [3, 8] overlap in [3, 5]. Singletons are refused, and overlap is written only on
// success.
bool ZaGeInterval::isOverlapAtUpper(const ZaGeInterval& b, ZaGeInterval& overlap) const {
  if (!m_boundedAbove || !b.m_boundedBelow || isSingleton() || b.isSingleton()) return false;
  if (!(m_upper >= b.m_lower - b.m_tol)) return false;
  if (b.m_boundedAbove && !(m_upper <= b.m_upper + b.m_tol)) return false;
  if (m_boundedBelow) {
    if (!(b.m_lower >= m_lower - m_tol && b.m_lower <= m_upper + m_tol)) return false;
    // b has to start clearly after this interval's lower end; otherwise it would cover the whole
    // interval and not just its upper part.
    if (!(b.m_lower - b.m_tol > m_lower)) return false;
  } else if (!(b.m_lower <= m_upper + m_tol)) {
    return false;
  }
  overlap.set(b.m_lower, m_upper);
  return true;
}

bool ZaGeInterval::isEqualAtUpper(const ZaGeInterval& b) const {
  if (!m_boundedAbove) return !b.m_boundedAbove;
  return b.m_boundedAbove && std::fabs(m_upper - b.m_upper) <= std::max(m_tol, b.m_tol);
}

bool ZaGeInterval::isEqualAtUpper(double value) const {
  return m_boundedAbove && std::fabs(m_upper - value) <= m_tol;
}

bool ZaGeInterval::isEqualAtLower(const ZaGeInterval& b) const {
  if (!m_boundedBelow) return !b.m_boundedBelow;
  return b.m_boundedBelow && std::fabs(m_lower - b.m_lower) <= std::max(m_tol, b.m_tol);
}

bool ZaGeInterval::isEqualAtLower(double value) const {
  return m_boundedBelow && std::fabs(m_lower - value) <= m_tol;
}

// Returns how many pieces of this interval remain outside b: [0, 10] minus [3, 5] gives 2, with
// [0, 3] in first and [5, 10] in second. Outputs beyond the count are not written, and remainders
// no longer than m_tol are dropped.
int ZaGeInterval::subtract(const ZaGeInterval& b, ZaGeInterval& first, ZaGeInterval& second) const {
  const double t = m_tol;
  // The pieces are built in locals because first or second may be this interval or b, which are
  // still read below.
  ZaGeInterval pieces[2];
  int count = 0;
  if (b.m_boundedBelow && (!m_boundedBelow || m_lower < b.m_lower - t)) {
    pieces[count] = *this;
    // When b lies wholly above this interval nothing is cut off, and the piece keeps its own upper
    // bound.
    if (!(m_boundedAbove && b.m_lower > m_upper + t)) pieces[count].setUpper(b.m_lower);
    ++count;
  }
  if (b.m_boundedAbove && (!m_boundedAbove || m_upper > b.m_upper + t)) {
    pieces[count] = *this;
    const bool inside = (!m_boundedBelow || b.m_upper >= m_lower - t) &&
                        (!m_boundedAbove || b.m_upper <= m_upper + t);
    if (inside) pieces[count].setLower(b.m_upper);
    ++count;
  }
  if (count > 0) first = pieces[0];
  if (count > 1) second = pieces[1];
  return count;
}

// param is moved in place by whole periods and stays moved even when the answer is false.
bool ZaGeInterval::isPeriodicallyOn(double period, double& param) const {
  if (!isBounded()) return true;
  const double lo = m_lower - m_tol, hi = m_upper + m_tol;
  const bool periodOk = period > 0.0 && std::isfinite(period);
  // For [0, 10] and period 10, param = -23 gives floor(23 / 10) + 1 = 3 periods and lands on 7. An
  // unusable period skips the shift and leaves the plain range test.
  if (periodOk && param < lo)
    param += (std::floor((m_lower - param) / period) + 1.0) * period;
  else if (periodOk && param > hi)
    param -= (std::floor((param - m_upper) / period) + 1.0) * period;
  return param >= lo && param <= hi;
}
