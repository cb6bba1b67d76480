// The angle constants of the geometry sources, declared once so that the
// sources can share a translation unit (unity builds).
#pragma once

namespace za_ge_angles {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kTwoPi = 6.283185307179586;

}  // namespace za_ge_angles
