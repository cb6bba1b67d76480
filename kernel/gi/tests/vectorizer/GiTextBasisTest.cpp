/*
 * Checks how a text's direction, height, width, slant and mirror flags become the vectors u and v,
 * and what a prepared style keeps. A table drives the first test: each row holds the inputs and
 * the expected vectors, and one loop runs them with the z axis as the normal. The second test
 * expects size, width, slant and mirroring to be reset, while underline and style name survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gi/vectorizer/GiTextBasis.h"
#include "runtime/gi/GiTextStyle.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zatest_GiTextBasisTest {
struct BasisRow {
  const char* name;
  ZaGeVector3d direction;
  double height, width, oblique;
  bool backward, upsideDown;
  ZaGeVector3d u, v;
};

// Expected vectors worked out by hand (tan 0.5 = 0.54630248984, tan 0.1 = 0.10033467208).
TEST(GiTextBasis, BasisTable) {
  // The slant moves v along the direction by height times tangent: height 2 and angle 0.5 give 2 *
  // 0.54630248984 = 1.09260497968.
  const BasisRow rows[] = {
      {"plain", {2, 0, 0}, 2.5, 0.8, 0, false, false, {2, 0, 0}, {0, 2.5, 0}},
      {"backward", {2, 0, 0}, 2.5, 0.8, 0, true, false, {-2, 0, 0}, {0, 2.5, 0}},
      {"upside down", {2, 0, 0}, 2.5, 0.8, 0, false, true, {2, 0, 0}, {0, -2.5, 0}},
      {"oblique", {1, 0, 0}, 1, 1, 0.5, false, false, {1, 0, 0}, {0.54630248984, 1, 0}},
      {"oblique scaled by width", {1, 0, 0}, 2, 0.5, 0.5, false, false, {1, 0, 0}, {1.09260497968, 2, 0}},
      {"oblique beyond 85 degrees", {1, 0, 0}, 1, 1, 1.5, false, false, {1, 0, 0}, {0, 1, 0}},
      {"negative slant", {1, 0, 0}, 1, 1, 2 * std::numbers::pi - 0.1, false, false, {1, 0, 0}, {-0.10033467208, 1, 0}},
      {"zero height", {1, 0, 0}, 0, 3, 0, false, false, {1.1e-10, 0, 0}, {0, 1.1e-10, 0}},
      {"zero width", {0, 3, 0}, 2, 0, 0, false, false, {0, 2, 0}, {-2, 0, 0}},
  };
  for (const BasisRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeVector3d u, v;
    zagiCalculateTextBasis(u, v, ZaGeVector3d::kZAxis, row.direction, row.height, row.width, row.oblique,
                           row.backward, row.upsideDown);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(u[i], row.u[i], 1e-9 * std::max(1.0, std::fabs(row.u[i])) + 1e-20);
      EXPECT_NEAR(v[i], row.v[i], 1e-9 * std::max(1.0, std::fabs(row.v[i])) + 1e-20);
    }
    // The tolerance above is at least 1e-9, so a zero u would pass against the expected 1.1e-10.
    // This check makes sure that zero height still leaves u with a length.
    if (row.height == 0) {
      EXPECT_GT(u.length(), 0.0);
    }
  }
}

TEST(GiTextBasis, PreparedStyleIsNeutral) {
  ZaGiTextStyle source;
  source.setTextSize(2.5);
  source.setXScale(0.7);
  source.setObliquingAngle(0.3);
  source.setBackward(true);
  source.setUpsideDown(true);
  source.setUnderlined(true);
  source.setStyleName(L"Notes");
  ZaGiTextStyle dest;
  zagiPrepareTextStyle(source, dest);
  EXPECT_EQ(dest.textSize(), 1.0);
  EXPECT_EQ(dest.xScale(), 1.0);
  EXPECT_EQ(dest.obliquingAngle(), 0.0);
  EXPECT_FALSE(dest.isBackward());
  EXPECT_FALSE(dest.isUpsideDown());
  EXPECT_TRUE(dest.isUnderlined());
  EXPECT_EQ(dest.styleName(), ZaString(L"Notes"));
}

}  // namespace zatest_GiTextBasisTest
