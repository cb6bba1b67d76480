// Tests of plane fitting, loop normals, polygon areas and solid volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GeTestSupport.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaGeCalculatePlaneTest {

// A segment or a full circle of radius 1 about `c` in the XY plane, enough
// of a curve for the sampling and end-point reads of the fitting.
class TestCurveImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(TestCurveImpl)
  TestCurveImpl(ZaGe::EntityId kind, const ZaGePoint3d& a, const ZaGePoint3d& b) : kind(kind), a(a), b(b) {}
  ZaGe::EntityId type() const override { return kind; }
  bool isKindOf(ZaGe::EntityId k) const override { return k == kind || ZaGeCurve3dImpl::isKindOf(k); }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<TestCurveImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override {
    r = kind == ZaGe::kCircArc3d ? ZaGeInterval(0, 2 * M_PI) : ZaGeInterval(0, 1);
  }
  bool isClosed(const ZaGeTol&) const override { return kind == ZaGe::kCircArc3d; }
  bool isPeriodic(double& period) const override {
    period = 2 * M_PI;
    return kind == ZaGe::kCircArc3d;
  }
  void evaluate(double t, int, ZaGeVector3d* v) const override {
    v[0] = kind == ZaGe::kCircArc3d ? a.asVector() + ZaGeVector3d(std::cos(t), std::sin(t), 0)
                                    : a.asVector() + t * (b - a);
  }
  ZaGe::EntityId kind;
  ZaGePoint3d a, b;
};

class TestCurve : public ZaGeCurve3d {
 public:
  TestCurve(ZaGe::EntityId kind, const ZaGePoint3d& a, const ZaGePoint3d& b = ZaGePoint3d()) {
    connectTo(geHeapNew<TestCurveImpl>(kind, a, b));
  }
};

using Curves = std::vector<std::unique_ptr<TestCurve>>;

Curves loop(const std::vector<ZaGePoint3d>& corners) {
  Curves out;
  for (size_t i = 0; i < corners.size(); ++i) {
    out.push_back(std::make_unique<TestCurve>(ZaGe::kLineSeg3d, corners[i], corners[(i + 1) % corners.size()]));
  }
  return out;
}

std::vector<const ZaGeCurve3d*> ptrs(const Curves& c) {
  std::vector<const ZaGeCurve3d*> out;
  for (const auto& p : c) out.push_back(p.get());
  return out;
}

// Catches a wrong choice of extremes, farthest point or plane origin.
TEST(ZaGeCalculatePlane, PointForm) {
  ZaGePlane plane;
  const ZaGePoint3d tri[3] = {{1, 2, 3}, {4, 0, 1}, {2, 5, -1}};
  ASSERT_EQ(geCalculatePlane(tri, 3, plane), ZaGe::kConditionOk);
  expectNear(plane.pointOnPlane(), {3, 2.5, 0});
  // Normal of (C - B) x (P - B) for the farthest P, by python3.
  expectNear(plane.normal(), {0.6855829496241485, 0.48970210687439175, 0.5386723175618309});

  // Not oriented by point order: the extremes decide the sign.
  const ZaGePoint3d a[3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  ZaGeVector3d n(9, 9, 9);
  ASSERT_EQ(geCalculateNormal(a, 3, &n), ZaGe::kConditionOk);
  EXPECT_EQ(n.z, 1.0);
  EXPECT_EQ(n.x, 0.0);
  const ZaGePoint3d b1[3] = {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}};
  // Another order with the same extremes B = (0,0,0), C = (0,2,0); with
  // (1,0,0) first it would be the first smallest y and so B.
  const ZaGePoint3d b2[3] = {{0, 2, 0}, {0, 0, 0}, {1, 0, 0}};
  ASSERT_EQ(geCalculateNormal(b1, 3, &n), ZaGe::kConditionOk);
  expectNear(n, {0, 0, -1});
  ASSERT_EQ(geCalculateNormal(b2, 3, &n), ZaGe::kConditionOk);
  expectNear(n, {0, 0, -1});
}

// Catches degenerate sets reported with the wrong code or not at all.
TEST(ZaGeCalculatePlane, DegenerateSets) {
  ZaGePlane plane;
  const ZaGePoint3d line[3] = {{0, 0, 0}, {1, 1e-12, 0}, {2, 0, 0}};
  const ZaGePoint3d same[2] = {{1, 1, 1}, {1, 1, 1}};
  const ZaGePoint3d nan[3] = {{0, 0, 0}, {std::nan(""), 1, 0}, {2, 0, 1}};
  EXPECT_EQ(geCalculatePlane(line, 3, plane), ZaGe::kDegenerateResult);
  EXPECT_EQ(geCalculatePlane(same, 2, plane), ZaGe::kCoincidentInput);
  EXPECT_EQ(geCalculatePlane(same, 1, plane), ZaGe::kCoincidentInput);
  EXPECT_EQ(geCalculatePlane(static_cast<const ZaGePoint3d*>(nullptr), 3, plane), ZaGe::kDegenerateResult);
  EXPECT_EQ(geCalculatePlane(same, 0, plane), ZaGe::kDegenerateResult);
  EXPECT_NE(geCalculatePlane(nan, 3, plane), ZaGe::kConditionOk);
  ZaGeVector3d n(7, 7, 7);
  EXPECT_EQ(geCalculateNormal(line, 3, &n), ZaGe::kDegenerateResult);
  expectNear(n, {7, 7, 7});
}

// Catches the planarity check running without being asked or not at all.
TEST(ZaGeCalculatePlane, CheckFlag) {
  const ZaGePoint3d pts[4] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0.5}};
  ZaGePlane plane(ZaGePoint3d(5, 5, 5), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(geCalculatePlane(pts, 4, plane, ZaGeContext::gTol, false), ZaGe::kConditionOk);
  ZaGePlane checked(ZaGePoint3d(5, 5, 5), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(geCalculatePlane(pts, 4, checked, ZaGeContext::gTol, true), ZaGe::kNonPlanarInput);
  EXPECT_TRUE(checked.isEqualTo(plane));
  ZaGeVector3d n;
  EXPECT_EQ(geCalculateNormal(pts, 4, &n), ZaGe::kNonPlanarInput);
}

// Catches a loop plane that is not turned to run counter-clockwise.
TEST(ZaGeCalculatePlane, CurveLoopOrientation) {
  const Curves square = loop({{0, 0, 1}, {3, 0, 1}, {3, 2, 1}, {0, 2, 1}});
  const auto fwd = ptrs(square);
  ZaGePlane plane;
  ASSERT_EQ(geCalculatePlane(fwd.data(), 4, plane, ZaGeContext::gTol, true), ZaGe::kConditionOk);
  expectNear(plane.normal(), {0, 0, 1});
  EXPECT_NEAR(plane.signedDistanceTo({0, 0, 0}), -1, 1e-12);
  const std::vector<const ZaGeCurve3d*> back(fwd.rbegin(), fwd.rend());
  const bool flags[4] = {true, true, true, true};
  ASSERT_EQ(geCalculatePlane(back.data(), flags, 4, plane), ZaGe::kConditionOk);
  expectNear(plane.normal(), {0, 0, -1});
  // Clockwise corners give the opposite normal.
  const Curves cw = loop({{0, 0, 1}, {0, 2, 1}, {3, 2, 1}, {3, 0, 1}});
  ASSERT_EQ(geCalculatePlane(ptrs(cw).data(), 4, plane), ZaGe::kConditionOk);
  expectNear(plane.normal(), {0, 0, -1});
  EXPECT_EQ(geCalculatePlane(static_cast<const ZaGeCurve3d* const*>(nullptr), 4, plane), ZaGe::kDegenerateResult);
}

// Catches sampled circles taken forwards when flagged reversed.
TEST(ZaGeCalculatePlane, CircleSamples) {
  const TestCurve circle(ZaGe::kCircArc3d, ZaGePoint3d(1, 1, 2));
  const ZaGeCurve3d* c[1] = {&circle};
  ZaGePlane plane;
  ASSERT_EQ(geCalculatePlane(c, 1, plane), ZaGe::kConditionOk);
  expectNear(plane.normal(), {0, 0, 1});
  const bool rev[1] = {true};
  ASSERT_EQ(geCalculatePlane(c, rev, 1, plane), ZaGe::kConditionOk);
  expectNear(plane.normal(), {0, 0, -1});
}

// Catches a non-planar segment loop accepted by the check.
TEST(ZaGeCalculatePlane, NonPlanarCurves) {
  const Curves skew = loop({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0.5}});
  const auto p = ptrs(skew);
  ZaGePlane plane;
  EXPECT_EQ(geCalculatePlane(p.data(), 4, plane, ZaGeContext::gTol, false), ZaGe::kConditionOk);
  EXPECT_EQ(geCalculatePlane(p.data(), 4, plane, ZaGeContext::gTol, true), ZaGe::kNonPlanarInput);
}

// Catches wrong signs, halving or closing of the loop areas.
TEST(ZaGeCalculatePlane, Areas) {
  ZaArray<ZaGePoint2d> ccw, cw;
  for (auto p : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 0), ZaGePoint2d(1, 1), ZaGePoint2d(0, 1)}) ccw.append(p);
  for (auto p : {ZaGePoint2d(0, 0), ZaGePoint2d(0, 1), ZaGePoint2d(1, 1), ZaGePoint2d(1, 0)}) cw.append(p);
  EXPECT_EQ(getSignedArea(ccw), 1.0);
  EXPECT_EQ(getSignedArea(cw), -1.0);
  EXPECT_EQ(getSignedArea(ZaArray<ZaGePoint2d>()), 0.0);
  ZaGePoint3dArray sq;
  for (auto p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(0, 1, 0)}) sq.append(p);
  EXPECT_EQ((geLoop2dOrientation<ZaGePoint3dArray, ZaGePoint3d>(sq).getSquare()), 2.0);
  sq.append(ZaGePoint3d(0, 0, 0));
  EXPECT_EQ((geLoop2dOrientation<ZaGePoint3dArray, ZaGePoint3d>(sq).getSquare()), 2.0);
  const ZaGePoint3dArray empty;
  EXPECT_THROW((geLoop2dOrientation<ZaGePoint3dArray, ZaGePoint3d>(empty).getSquare()), ZaError);
}

// Catches volumes that depend on the reference point or accept bad counts.
TEST(ZaGeCalculatePlane, Volumes) {
  const double cube[36][3] = {{0,0,0},{0,1,0},{1,1,0},{0,0,0},{1,1,0},{1,0,0},{0,0,1},{1,0,1},{1,1,1},{0,0,1},{1,1,1},{0,1,1},{0,0,0},{1,0,0},{1,0,1},{0,0,0},{1,0,1},{0,0,1},{0,1,0},{0,1,1},{1,1,1},{0,1,0},{1,1,1},{1,1,0},{0,0,0},{0,0,1},{0,1,1},{0,0,0},{0,1,1},{0,1,0},{1,0,0},{1,1,0},{1,1,1},{1,0,0},{1,1,1},{1,0,1}};
  ZaGePoint3dArray tris;
  for (const auto& p : cube) tris.append(ZaGePoint3d(p[0], p[1], p[2]));
  double v = 0;
  ASSERT_EQ(geSolidSignedVolume(tris, v), ZaGe::kConditionOk);
  EXPECT_NEAR(v, 1.0, 1e-12);
  const ZaGePoint3d ref(5, -3, 2);
  ASSERT_EQ(geSolidSignedVolume(tris, v, &ref), ZaGe::kConditionOk);
  EXPECT_NEAR(v, 1.0, 1e-12);
  tris.setLogicalLength(10);
  v = 42;
  EXPECT_EQ(geSolidSignedVolume(tris, v), ZaGe::kDegenerateResult);
  EXPECT_EQ(v, 42.0);
  EXPECT_EQ(geTetrahedronSignedVolume({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0 / 6.0);
}

// Catches polygons crossing or inside the rectangle counted as outside.
TEST(ZaGeCalculatePlane, PolygonOutOfRect) {
  const ZaGePoint2d far[3] = {{5, 5}, {6, 5}, {5, 6}};
  const ZaGePoint2d crossing[3] = {{-1, 0.5}, {2, 0.5}, {0.5, 3}};
  const ZaGePoint2d around[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  const ZaGePoint2d nearCorner[3] = {{1 + 5e-7, 1 + 5e-7}, {3, 3}, {3, 4}};
  EXPECT_TRUE(isPolygonOutOfRect2d(3, far, {1, 1}, {0, 0}));
  EXPECT_FALSE(isPolygonOutOfRect2d(3, crossing, {0, 0}, {1, 1}));
  EXPECT_TRUE(isPolygonOutOfRect2d(4, around, {0, 0}, {1, 1}));
  EXPECT_FALSE(isPolygonOutOfRect2d(3, nearCorner, {0, 0}, {1, 1}));
}

}  // namespace zatest_ZaGeCalculatePlaneTest
