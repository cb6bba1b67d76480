// Where the parallel lines of a hatch lie along the sweep axis: equally
// spaced positions or an explicit ascending list. +infinity is the only
// "no further stroke" answer; callers compare against it exactly.
#pragma once

#include "runtime/base/ZaArray.h"

/// A family of stroke positions. A walk starts with getNearestStroke and
/// goes on with getNextStroke until the value passes the walk's end.
class ZaGeHatchStrokes {
 public:
  /// The smallest stroke position that is not below x.
  virtual double getNearestStroke(double x) const = 0;
  /// The stroke after x (x is expected to be a stroke position).
  virtual double getNextStroke(double x) const = 0;
  virtual ~ZaGeHatchStrokes() = default;
};

/// Strokes at base + k * step for every integer k.
class ZaGeEqualStepHatchStrokes final : public ZaGeHatchStrokes {
 public:
  ZaGeEqualStepHatchStrokes(double base, double step) : m_base(base), m_step(step) {}
  double getNearestStroke(double x) const override;
  double getNextStroke(double x) const override { return x + m_step; }

 private:
  double m_base;
  double m_step;
};

/// Strokes at the given ascending positions. The walk keeps a cursor, so
/// one object serves one sweep at a time.
class ZaGeNonEqualStepHatchStrokes final : public ZaGeHatchStrokes {
 public:
  ZaGeNonEqualStepHatchStrokes(double value, const ZaArray<double>& positions)
      : m_value(value), m_positions(positions) {}
  double getNearestStroke(double x) const override;
  /// Ignores x: the position after the cursor, +infinity past the last.
  double getNextStroke(double x) const override;

 private:
  [[maybe_unused]] double m_value;  // kept for the callers, not read by the walk
  ZaArray<double> m_positions;
  mutable int m_cursor = -1;
};
