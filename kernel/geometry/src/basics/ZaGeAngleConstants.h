// The angle constants and angle helpers of the geometry sources, declared
// once so that the sources can share a translation unit (unity builds).
#pragma once

#include <cmath>

namespace za_ge_angles {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kTwoPi = 6.283185307179586;

/// Into [0, 2pi] by whole turns; non-finite values stay.
inline double intoTurn(double x) {
  if (!std::isfinite(x)) return x;
  if (x < 0 || x > k2Pi) x -= k2Pi * std::floor(x / k2Pi);
  return x;
}

}  // namespace za_ge_angles
