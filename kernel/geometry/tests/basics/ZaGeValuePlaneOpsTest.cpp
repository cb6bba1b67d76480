// Tests of the point, vector and matrix members that take a plane.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaGeValuePlaneOpsTest {

// Catches raw and normalised axes mixed up in the plane coordinates.
TEST(ZaGeValuePlaneOps, PlaneCoordinates) {
  const ZaGePlane p(ZaGePoint3d(1, 1, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  expectNear(ZaGePoint3d(3, 4, 7).convert2d(p), {4, 9});
  expectNear(ZaGePoint3d(p, ZaGePoint2d(1, 1)), {3, 4, 0});
  expectNear(ZaGeVector3d(p, ZaGeVector2d(1, -1)), {2, -3, 0});
  expectNear(ZaGeVector3d(0, 3, 5).convert2d(p), {0, 3});
  EXPECT_NEAR(ZaGeVector3d(0, 1, 5).angleOnPlane(ZaGePlane::kXYPlane), M_PI / 2, 1e-15);
  EXPECT_NEAR(ZaGeVector3d(0, 0, -1).angleOnPlane(ZaGePlane::kZXPlane), M_PI, 1e-15);
  EXPECT_NEAR(ZaGeVector3d(0, -1, 0).angleOnPlane(ZaGePlane::kXYPlane), 1.5 * M_PI, 1e-15);
}

// Catches projections along the wrong direction and parallel directions accepted.
TEST(ZaGeValuePlaneOps, PointProjections) {
  const ZaGePlane z1(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 1));
  expectNear(ZaGePoint3d(1, 1, 3).project(z1, ZaGeVector3d(1, 0, -1)), {3, 1, 1});
  expectNear(ZaGePoint3d(1, 2, 3).orthoProject(z1), {1, 2, 1});
  expectNear(ZaGePoint3d(1, 2, 3).mirror(z1), {1, 2, -1});
  RecordingHook hook;
  expectNear(ZaGePoint3d(1, 1, 3).project(z1, ZaGeVector3d(1, 0, 0)), {0, 0, 0});
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidAxis);
}

// Catches wrong reflection matrices of the global and general planes.
TEST(ZaGeValuePlaneOps, Mirroring) {
  const ZaGeMatrix3d xy = ZaGeMatrix3d::mirroring(ZaGePlane::kXYPlane);
  ZaGeMatrix3d diag;
  diag[2][2] = -1;
  EXPECT_TRUE(xy.isEqualTo(diag, ZaGeTol(0.0)));
  expectNear(ZaGePoint3d(1, 2, 3).transformBy(ZaGeMatrix3d::mirroring(ZaGePlane::kYZPlane)), {-1, 2, 3});
  expectNear(ZaGePoint3d(1, 2, 3).transformBy(ZaGeMatrix3d::mirroring(ZaGePlane::kZXPlane)), {1, -2, 3});
  const ZaGePlane tilted(ZaGePoint3d(0, 0, 1), ZaGeVector3d(1, 0, 1));
  // Reflection of (2, 0, 0) in x + z = 1: (2,0,0) - 2 * ((2 - 1) / 2) * (1,0,1) = (1, 0, -1).
  expectNear(ZaGePoint3d(2, 0, 0).transformBy(ZaGeMatrix3d::mirroring(tilted)), {1, 0, -1});
  const ZaGePlane copyXY;
  EXPECT_TRUE(ZaGeMatrix3d::mirroring(copyXY).isEqualTo(diag));
}

// Catches a projection matrix with the wrong translation or a silent NaN.
TEST(ZaGeValuePlaneOps, Projection) {
  const ZaGePlane z1(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 1));
  const ZaGeMatrix3d m = ZaGeMatrix3d::projection(z1, ZaGeVector3d(1, 0, -1));
  expectNear(ZaGePoint3d(1, 1, 2).transformBy(m), {2, 1, 1});
  RecordingHook hook;
  ZaGeMatrix3d keep;
  keep.setToProjection(z1, ZaGeVector3d(1, 0, 0));
  EXPECT_TRUE(keep.isEqualTo(ZaGeMatrix3d(), ZaGeTol(0.0)));
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
}

// Catches plane frames built from unnormalised axes or without the inverse.
TEST(ZaGeValuePlaneOps, PlaneFrames) {
  const ZaGePlane p(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 2, 0), ZaGeVector3d(0, 0, 3));
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(p);
  expectNear(ZaGePoint3d(1, 2, 5).transformBy(toWorld), {5, 1, 3});
  expectNear(ZaGePoint3d(5, 1, 3).transformBy(ZaGeMatrix3d::worldToPlane(p)), {1, 2, 5});
}

}  // namespace zatest_ZaGeValuePlaneOpsTest
