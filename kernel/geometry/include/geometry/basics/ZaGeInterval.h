// The parameter range of curves and surfaces: two bounds, either of which may
// be absent, with a tolerance of its own.
#pragma once

#include <concepts>

/// A range [lower, upper] whose sides may each be unbounded; the bound value
/// of an unbounded side has no meaning. Its own tolerance is used by its
/// tests (equality uses a fixed 1e-10). No operation raises errors: empty
/// results are reported by the boolean or count result.
class ZaGeInterval {
 public:
  /// Unbounded on both sides, bounds 0 and 0.
  explicit ZaGeInterval(double tol = 1e-12) : m_tol(tol) {}
  /// Bounded on both sides; no reordering.
  ZaGeInterval(double lower, double upper, double tol = 1e-12)
      : m_lower(lower), m_upper(upper), m_tol(tol), m_boundedBelow(true), m_boundedAbove(true) {}
  /// Bounds 0 and 0, then set(boundedBelow, bound). Takes a real bool only,
  /// so that ZaGeInterval(0, 1) always means the bounded interval [0, 1].
  template <class Flag>
    requires std::same_as<Flag, bool>
  ZaGeInterval(Flag boundedBelow, double bound, double tol = 1e-12) : m_tol(tol) {
    set(boundedBelow, bound);
  }

  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  double tolerance() const { return m_tol; }
  void setTolerance(double tol) { m_tol = tol; }
  ZaGeInterval& setLower(double lower) { m_lower = lower; m_boundedBelow = true; return *this; }
  ZaGeInterval& setUpper(double upper) { m_upper = upper; m_boundedAbove = true; return *this; }
  ZaGeInterval& set(double lower, double upper) { setLower(lower); return setUpper(upper); }
  /// With true: bounded below at `bound` and unbounded above; with false the
  /// reverse. The other bound keeps its number.
  template <class Flag>
    requires std::same_as<Flag, bool>
  ZaGeInterval& set(Flag boundedBelow, double bound) {
    (boundedBelow ? m_lower : m_upper) = bound;
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    return *this;
  }
  bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
  bool isBoundedBelow() const { return m_boundedBelow; }
  bool isBoundedAbove() const { return m_boundedAbove; }
  /// upper - lower, or -1 unless bounded on both sides.
  double length() const { return isBounded() ? m_upper - m_lower : -1.0; }
  double middle() const { return (m_lower + m_upper) / 2.0; }
  double eval(double t) const { return m_lower * (1.0 - t) + m_upper * t; }
  /// Multiplies both bounds; the flags stay, a negative factor does not reorder.
  ZaGeInterval& scale(double f) { m_lower *= f; m_upper *= f; return *this; }
  /// Exchanges the bounds and the two flags.
  ZaGeInterval& swap();

  /// Same flags and bounded sides within 1e-10.
  bool operator==(const ZaGeInterval& b) const;
  bool operator!=(const ZaGeInterval& b) const { return !(*this == b); }
  bool isSingleton() const;
  /// The upper bound, else the lower bound, else 0.
  double element() const;

  /// The common part, unbounded where both are; false when they are apart.
  /// The result's tolerance is kept.
  bool intersectWith(const ZaGeInterval& b, ZaGeInterval& result) const;
  /// The common part as a bounded interval; false when it has no finite
  /// bound on a side or is empty.
  bool finiteIntersectWith(const ZaGeInterval& b, ZaGeInterval& result) const;
  /// The hull; a side unbounded in either interval stays unbounded.
  void getMerge(const ZaGeInterval& b, ZaGeInterval& result) const;
  /// The gap between the two exceeds the larger tolerance.
  bool isDisjoint(const ZaGeInterval& b) const;
  bool contains(const ZaGeInterval& b) const;
  bool isContinuousAtUpper(const ZaGeInterval& b) const;
  /// The upper end of this overlaps the lower end of `b`; the overlap is
  /// written only when true.
  bool isOverlapAtUpper(const ZaGeInterval& b, ZaGeInterval& overlap) const;
  bool isEqualAtUpper(const ZaGeInterval& b) const;
  bool isEqualAtUpper(double value) const;
  bool isEqualAtLower(const ZaGeInterval& b) const;
  bool isEqualAtLower(double value) const;
  /// The parts of this outside `b`: returns 0, 1 or 2 and writes that many
  /// outputs (the lower piece first).
  int subtract(const ZaGeInterval& b, ZaGeInterval& first, ZaGeInterval& second) const;
  /// Shifts `param` by whole periods into the interval when it lies outside;
  /// answers whether it lies inside (within the tolerance) afterwards. A
  /// period that is not positive and finite leaves `param` unchanged.
  bool isPeriodicallyOn(double period, double& param) const;

 private:
  void reset() { m_lower = m_upper = 0.0; m_boundedBelow = m_boundedAbove = false; }

  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol;
  bool m_boundedBelow = false;
  bool m_boundedAbove = false;
};
