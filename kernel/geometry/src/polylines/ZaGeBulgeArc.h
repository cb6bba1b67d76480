// The circle of a bulged segment: bulge b is the arc of sweep 4 atan|b|
// from the segment's start to its end (counter-clockwise for b > 0).
#pragma once

#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace za_ge_bulge {

// The circle of one bulged segment.
struct BulgeArc {
  ZaGePoint2d center;
  double radius;
  double startAngle;
  double sweep;  // absolute
  double sign;   // +1 counter-clockwise

  BulgeArc(const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge) {
    const ZaGeVector2d u = b - a, n(-u.y, u.x);
    const double c = u.length();
    if (c <= ZaGeContext::gTol.equalPoint()) GE_ERROR(eInvalidInput);
    sign = bulge < 0 ? -1.0 : 1.0;
    sweep = 4.0 * std::atan(std::fabs(bulge));
    radius = c / (2.0 * std::sin(sweep / 2.0));
    center = a + u / 2.0 + n * ((1.0 - bulge * bulge) / (4.0 * bulge));
    startAngle = std::atan2(a.y - center.y, a.x - center.x);
  }
  double length() const { return radius * sweep; }
  double segmentArea() const { return (sweep - std::sin(sweep)) * radius * radius / 2.0; }
  ZaGePoint2d at(double s) const {
    const double a = startAngle + sign * s;
    return ZaGePoint2d(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
  }
};

}  // namespace za_ge_bulge
