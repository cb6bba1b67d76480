// The pyramid query shape: its side planes for a known eye frame, inside
// and outside points, near and far planes, box containment against
// intersection, transforms and the field-of-view helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/indexes/ZaSiVolume.h"

namespace zatest_ZaSiVolumeTest {

using ZaSi::Volume;
constexpr double kHalfPi = 1.5707963267948966;

Volume eye(bool nearClip = false, double nearDist = 0.01, bool farClip = false, double farDist = 1.0) {
  return Volume(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kXAxis, kHalfPi,
                kHalfPi, false, false, nearClip, nearDist, farClip, farDist);
}

ZaGeExtents3d point(double x, double y, double z) { return ZaGeExtents3d(ZaGePoint3d(x, y, z), ZaGePoint3d(x, y, z)); }

}  // namespace zatest_ZaSiVolumeTest
namespace zatest_ZaSiVolumeTest {

// The side normals of a right-angled pyramid, worked out by hand from the
// rectangle corners: (0,-r,-r), (r,0,-r), (0,r,-r), (-r,0,-r), d = 0.
TEST(SiVolume, SidePlanesOfARightAngledPyramid) {
  const Volume v = eye();
  const double r = std::sqrt(0.5);
  const ZaGeVector3d expected[4] = {{0, -r, -r}, {r, 0, -r}, {0, r, -r}, {-r, 0, -r}};
  EXPECT_EQ(v.planeCount(), 4u);
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(v.isPlaneEnabled(i));
    EXPECT_NEAR((v.plane(i).normal - expected[i]).length(), 0.0, 1e-12);
    EXPECT_NEAR(v.plane(i).d, 0.0, 1e-12);
  }
  const ZaGeTol tol = ZaGeContext::gTol;
  EXPECT_TRUE(v.intersects(point(0, 0, -1), false, tol));
  EXPECT_FALSE(v.intersects(point(0, 0, 1), false, tol));
  EXPECT_FALSE(v.intersects(point(2, 0, -1), false, tol));
}

// Near and far planes keep what lies between their distances from the eye
// along the view direction.
TEST(SiVolume, NearAndFarPlanes) {
  const Volume v = eye(true, 1.0, true, 10.0);
  const ZaGeTol tol = ZaGeContext::gTol;
  EXPECT_EQ(v.planeCount(), 6u);
  const struct {
    double z;
    bool inside;
  } cases[] = {{-0.5, false}, {-1.0, true}, {-5.0, true}, {-10.0, true}, {-20.0, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.z);
    EXPECT_EQ(v.intersects(point(0, 0, row.z), false, tol), row.inside);
  }
}

// A box across a side meets the volume but is not contained; one wholly
// inside is both; a wide box beyond the apex, which no single side
// excludes, counts as meeting (the test is conservative).
TEST(SiVolume, ContainsAgainstIntersects) {
  const Volume v = eye();
  const ZaGeTol tol = ZaGeContext::gTol;
  const ZaGeExtents3d across(ZaGePoint3d(0, 0, -2), ZaGePoint3d(5, 0.5, -1.5));
  const ZaGeExtents3d inside(ZaGePoint3d(-0.5, -0.5, -3), ZaGePoint3d(0.5, 0.5, -2));
  const ZaGeExtents3d beyondApex(ZaGePoint3d(-5, -5, 1), ZaGePoint3d(5, 5, 2));
  EXPECT_TRUE(v.intersects(across, false, tol));
  EXPECT_FALSE(v.contains(across, false, tol));
  EXPECT_TRUE(v.contains(inside, false, tol));
  EXPECT_TRUE(v.intersects(beyondApex, false, tol));
}

// A moved volume tests in its new place; a clone answers alike; a plane
// through coincident points is refused; the field helpers invert each
// other (tan(pi/4) = 1 gives a width of 2 at distance 1).
TEST(SiVolume, TransformCloneAndHelpers) {
  Volume v = eye();
  v.transform(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 10)));
  const ZaGeTol tol = ZaGeContext::gTol;
  EXPECT_TRUE(v.intersects(point(0, 0, 9), false, tol));
  EXPECT_FALSE(v.intersects(point(0, 0, 11), false, tol));
  std::unique_ptr<ZaSiShape> copy(v.clone());
  EXPECT_TRUE(copy->intersects(point(0, 0, 9), false, tol));
  Volume::PlaneImpl plane;
  EXPECT_FALSE(Volume::planeFromTri(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 1), ZaGePoint3d(2, 0, 0), plane));
  EXPECT_NEAR(Volume::fovToPlane(kHalfPi, 1.0), 2.0, 1e-12);
  EXPECT_NEAR(Volume::fovFromPlane(2.0, 1.0), kHalfPi, 1e-12);
  double a, b, c, d;
  v.plane(0).getCoefficients(a, b, c, d);
  EXPECT_NEAR(d, -c * 10.0, 1e-12);
}

}  // namespace zatest_ZaSiVolumeTest
