/*
 * Decides whether a point is visible to a clip stage: the plane tests come first, then the XY
 * region test, which combines even-odd tests of the contours.
 */
#include "clip/GiOrthoClipperExStages.h"

namespace ZaGiClipStages {
namespace {
constexpr double kTol = 1e-10;
}

bool Contour::contains(double x, double y) const {
  bool in = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const ZaGePoint2d& a = points[i];
    const ZaGePoint2d& b = points[j];
    // Exactly one end being above y rules out horizontal edges, so the division never meets a zero
    // denominator.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool Stage::inRegion(double x, double y) const {
  if (contours.empty()) return true;
  bool inOuter = false, inHole = false;
  for (const Contour& c : contours) {
    if (!c.contains(x, y)) continue;
    (c.hole ? inHole : inOuter) = true;
  }
  return (inOuter && !inHole) != inverted;
}

bool Stage::contains(const ZaGePoint3d& p) const {
  for (const Plane& pl : planes)
    if (pl.signedDistance(p) < -kTol) return false;
  return inRegion(p.x, p.y);
}

}  // namespace ZaGiClipStages
