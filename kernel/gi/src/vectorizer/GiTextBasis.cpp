/*
 * Turns text direction, height, width factor, slant and mirroring into two basis vectors, and
 * separately copies a text style with those settings reset to neutral values.
 */
#include "gi/vectorizer/GiTextBasis.h"

#include <cmath>

#include "runtime/gi/GiTextStyle.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_gi_text_basis_detail {
constexpr double kTol = 1e-10;
constexpr double kMaxOblique = 1.4835298641951802;  // 85 degrees
constexpr double kTwoPi = 6.283185307179586;

// Angles just below a full turn count as small negative slants: 350 degrees passes as -10, while
// 90 is refused because its tangent has no usable value.
bool obliqueApplies(double oblique) {
  return std::fabs(oblique) > kTol && (oblique <= kMaxOblique || kTwoPi - oblique <= kMaxOblique);
}
}  // namespace za_gi_text_basis_detail

void zagiCalculateTextBasis(ZaGeVector3d& u, ZaGeVector3d& v, const ZaGeVector3d& normal,
                            const ZaGeVector3d& direction, double height, double width, double oblique,
                            bool backward, bool upsideDown) {
  using namespace za_gi_text_basis_detail;
  // A zero height would collapse both vectors, so a tiny one replaces it.
  if (std::fabs(height) <= kTol) {
    height = 1.1e-10;
    width = 1.0;
  } else if (std::fabs(width) <= kTol) {
    width = 1.0;
  }
  u = direction.normal();
  v = normal.crossProduct(direction);
  if (!v.isZeroLength()) v.normalize();
  v *= height;
  u *= height * width;
  if (backward) u = -u;
  if (upsideDown) v = -v;
  // Dividing by width cancels the factor in u: height 2, width 0.5 and 45 degrees shift v by 2,
  // the height times the tangent.
  if (obliqueApplies(oblique)) v += u * (std::tan(oblique) / width);
}

void zagiPrepareTextStyle(const ZaGiTextStyle& source, ZaGiTextStyle& dest) {
  dest = source;
  dest.setBackward(false);
  dest.setObliquingAngle(0.0);
  dest.setTextSize(1.0);
  dest.setUpsideDown(false);
  dest.setXScale(1.0);
}
