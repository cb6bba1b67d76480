#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "GeTestSupport.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeArcConvertTo2dTest {

const double kPi = std::acos(-1.0);

struct Flat {
  std::unique_ptr<ZaGeEntity2d> entity;
  const ZaGeCurve2d& curve() const { return static_cast<const ZaGeCurve2d&>(*entity); }
};

Flat flatten(const ZaGeCurve3d& arc) { return Flat{std::unique_ptr<ZaGeEntity2d>(arc.convertTo2d())}; }

// Catches a flat conversion that changes the parameters or loses the sense
// of rotation (normal +Z and -Z), hand-computed points (1 -+ sin t, 2 + 3 cos t).
TEST(ZaGeArcConvertTo2d, EllipseParallelToXyKeepsParameters) {
  for (double side : {1.0, -1.0}) {
    const ZaGeEllipArc3d arc(ZaGePoint3d(1, 2, 5), ZaGeVector3d(0, 1, 0), ZaGeVector3d(-side, 0, 0), 3, 1, 0.5, 2.0);
    const Flat flat = flatten(arc);
    ASSERT_TRUE(flat.entity);
    EXPECT_EQ(flat.entity->type(), ZaGe::kEllipArc2d);
    for (double t : {0.5, 1.2, 2.0}) {
      expectNear(flat.curve().evalPoint(t), ZaGePoint2d(1 - side * std::sin(t), 2 + 3 * std::cos(t)), 1e-12);
    }
  }
}

// Catches a tilted arc whose image is not the projected ellipse: the arc
// centre (1,2,3), R = 2 along X, r = 1 at 60 degrees to XY, over [0, pi/2]
// starts at (3,2), ends at (1,2.5) and passes (1 + sqrt2, 2 + sqrt2/4).
TEST(ZaGeArcConvertTo2d, TiltedEllipseBecomesProjectedEllipse) {
  const ZaGeEllipArc3d arc(ZaGePoint3d(1, 2, 3), ZaGeVector3d(1, 0, 0),
                           ZaGeVector3d(0, 0.5, std::sqrt(3.0) / 2), 2, 1, 0, kPi / 2);
  const Flat flat = flatten(arc);
  ASSERT_TRUE(flat.entity);
  EXPECT_EQ(flat.entity->type(), ZaGe::kEllipArc2d);
  ZaGePoint2d start, end;
  ASSERT_TRUE(flat.curve().hasStartPoint(start));
  ASSERT_TRUE(flat.curve().hasEndPoint(end));
  expectNear(start, ZaGePoint2d(3, 2), 1e-9);
  expectNear(end, ZaGePoint2d(1, 2.5), 1e-9);
  EXPECT_TRUE(flat.curve().isOn(ZaGePoint2d(1 + std::sqrt(2.0), 2 + std::sqrt(2.0) / 4)));
  EXPECT_FALSE(flat.curve().isOn(ZaGePoint2d(1, 1.5)));
}

// Catches an arc seen edge-on that is not turned into the segment its
// projection covers: ellipse in a plane parallel to XZ, centre (1,1,1).
TEST(ZaGeArcConvertTo2d, EdgeOnArcBecomesSegment) {
  const struct {
    double end;
    ZaGePoint2d a, b;
  } cases[] = {{2 * kPi, {-1, 1}, {3, 1}}, {kPi / 2, {1, 1}, {3, 1}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(tableRow(cases, k));
    const ZaGeEllipArc3d arc(ZaGePoint3d(1, 1, 1), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 0, 1), 2, 1, 0, k.end);
    const Flat flat = flatten(arc);
    ASSERT_TRUE(flat.entity);
    EXPECT_EQ(flat.entity->type(), ZaGe::kLineSeg2d);
    ZaGePoint2d p = flat.curve().evalPoint(0.0), q = flat.curve().evalPoint(1.0);
    if (p.x > q.x) std::swap(p, q);
    expectNear(p, k.a, 1e-12);
    expectNear(q, k.b, 1e-12);
  }
}

// Catches a circle facing +Z or -Z that is not kept a circle with its
// parameters (points (1 + 2 cos t, 1 +- 2 sin t)), and a tilted circle
// that is not the ellipse with semi-axes 2 and sqrt2.
TEST(ZaGeArcConvertTo2d, CircleFlatOrTilted) {
  for (double side : {1.0, -1.0}) {
    const ZaGeCircArc3d arc(ZaGePoint3d(1, 1, 4), ZaGeVector3d(0, 0, side), ZaGeVector3d(1, 0, 0), 2, 0.25, 1.5);
    const Flat flat = flatten(arc);
    ASSERT_TRUE(flat.entity);
    ASSERT_EQ(flat.entity->type(), ZaGe::kCircArc2d);
    const auto& circle = static_cast<const ZaGeCircArc2d&>(*flat.entity);
    expectNear(circle.center(), ZaGePoint2d(1, 1), 1e-15);
    EXPECT_EQ(circle.radius(), 2.0);
    for (double t : {0.25, 1.0, 1.5}) {
      expectNear(circle.evalPoint(t), ZaGePoint2d(1 + 2 * std::cos(t), 1 + side * 2 * std::sin(t)), 1e-12);
    }
  }
  const ZaGeCircArc3d tilted(ZaGePoint3d::kOrigin, ZaGeVector3d(0, 1, 1), 2);
  const Flat flat = flatten(tilted);
  ASSERT_TRUE(flat.entity);
  EXPECT_EQ(flat.entity->type(), ZaGe::kEllipArc2d);
  for (double t : {0.0, 0.7, 2.0, 4.0}) {
    EXPECT_TRUE(flat.curve().isOn(ZaGePoint2d(2 * std::cos(t), std::sqrt(2.0) * std::sin(t)))) << t;
  }
  EXPECT_FALSE(flat.curve().isOn(ZaGePoint2d(0, 2)));
}

}  // namespace zatest_ZaGeArcConvertTo2dTest
