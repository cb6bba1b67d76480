// The helix: the generated curve, the setters that trade turns, turn
// height and height, and filing after the spline's record.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "ZaDbHelix.h"
#include "ZaGeKnotVector.h"

namespace zatest_ZaDbHelixTest {

// Checks a helix through the curve it generates, the values its setters derive from one another,
// and copies read back from a binary stream and from DXF. The fixture keeps the spline and helix
// classes registered for one test, the spline first and, as members are destroyed in reverse,
// released last. Two of the tests start from the same small helix, whose curve exists once
// createHelix has run on the parameters set before it.
struct HelixFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbHelix> helix;
};

ZaSmartPtr<ZaDbHelix> unitHelix(bool twist) {
  auto h = makeEnt<ZaDbHelix>();
  h->setStartPoint(ZaGePoint3d(1, 0, 0));
  h->setTwist(twist);
  h->createHelix();
  return h;
}

// One turn of radius 1 and height 1 about +Z from (1, 0, 0): the curve
// passes (cos t, ±sin t, t / 2π) at the knots t = 0, π/4, ..., 2π.
TEST(ZaDbHelix, GeneratedCurve) {
  HelixFixture f;
  for (bool twist : {true, false}) {
    SCOPED_TRACE(twist);
    auto h = unitHelix(twist);
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    ZaGePoint3dArray pts;
    ZaGeKnotVector knots;
    ZaGeDoubleArray w;
    double tol = 0;
    h->getNurbsData(degree, rational, closed, periodic, pts, knots, w, tol);
    EXPECT_EQ(degree, 3);
    // Nine distinct knots run from 0 to 2π in steps of π/4, and the cubic's end knots occur four
    // times, adding three at each end. So index 3 is the last zero, index 4 is π/4 and index 14
    // the last 2π.
    ASSERT_EQ(knots.length(), 9 + 6);
    EXPECT_EQ(knots[3], 0.0);
    EXPECT_NEAR(knots[4], kTestPi / 4, 1e-12);
    EXPECT_NEAR(knots[14], kTestTwoPi, 1e-12);
    EXPECT_EQ(h->numFitPoints(), 0);
    for (int i = 0; i <= 8; ++i) {
      const double t = i * kTestPi / 4;
      ZaGePoint3d p;
      ASSERT_EQ(h->getPointAtParam(t, p), eOk);
      EXPECT_PT_NEAR(p, ZaGePoint3d(std::cos(t), (twist ? 1 : -1) * std::sin(t), t / kTestTwoPi), 1e-9);
    }
    ZaGeVector3d d;
    h->getFirstDeriv(0, d);
    EXPECT_PT_NEAR(d, ZaGeVector3d(0, twist ? 1 : -1, 1 / kTestTwoPi), 1e-9);
  }
}

TEST(ZaDbHelix, ConstrainedSetters) {
  HelixFixture f;
  auto h = makeEnt<ZaDbHelix>();
  h->setTurnHeight(2);
  h->setConstrain(ZaDbHelix::kTurnHeight);
  // With the turn height held at 2, four turns give height 4 * 2 = 8.
  h->setTurns(4);
  EXPECT_DOUBLE_EQ(h->height(), 8.0);
  h->setConstrain(ZaDbHelix::kTurns);
  // Now the four turns are held, so height 2 leaves 2 / 4 = 0.5 per turn.
  h->setHeight(2);
  EXPECT_DOUBLE_EQ(h->turnHeight(), 0.5);
  // A negative height turns the axis round and is kept as its magnitude.
  h->setHeight(-3);
  EXPECT_EQ(h->axisVector(), ZaGeVector3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(h->height(), 3.0);
  auto flat = makeEnt<ZaDbHelix>();
  flat->setConstrain(ZaDbHelix::kTurnHeight);
  flat->setTurnHeight(0);
  // With a turn height of zero held, no number of turns can reach height 5.
  EXPECT_ZA_ERROR(flat->setHeight(5), eNotApplicable);
  EXPECT_ZA_ERROR(flat->setAxisVector(ZaGeVector3d(0, 0, 0)), eInvalidInput);
  // The start point loses its part along the axis, here z = 7.
  flat->setStartPoint(ZaGePoint3d(2, 0, 7));
  EXPECT_EQ(flat->startPoint(), ZaGePoint3d(2, 0, 0));
  flat->setBaseRadius(3);
  EXPECT_EQ(flat->startPoint(), ZaGePoint3d(3, 0, 0));
}

TEST(ZaDbHelix, FilingKeepsParametersAndCurve) {
  HelixFixture f;
  auto h = unitHelix(true);
  h->setTopRadius(2);
  auto back = makeEnt<ZaDbHelix>();
  streamRoundTrip(h.get(), back.get(), ZaDb::kDHL_1024);
  EXPECT_EQ(back->topRadius(), 2.0);
  EXPECT_TRUE(back->twist());
  ZaGePoint3d a, b;
  h->getPointAtParam(2, a);
  back->getPointAtParam(2, b);
  EXPECT_PT_NEAR(a, b, 1e-9);
  TestDxfFiler out;
  ASSERT_EQ(h->dxfOutFields(&out), eOk);
  rewind(out);
  auto dxf = makeEnt<ZaDbHelix>();
  ASSERT_EQ(dxf->dxfInFields(&out), eOk);
  EXPECT_EQ(dxf->topRadius(), 2.0);
  EXPECT_DOUBLE_EQ(dxf->baseRadius(), 1.0);
  dxf->getPointAtParam(2, b);
  EXPECT_PT_NEAR(a, b, 1e-9);
}

}  // namespace zatest_ZaDbHelixTest
