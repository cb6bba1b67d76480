// The helix: the generated curve, the setters that trade turns, turn
// height and height, and filing after the spline's record.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/curves/ZaDbHelix.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDbHelixTest {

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

// Lengths by numerical integration of the speed (Simpson, 200000 steps):
// one unit turn, and a cone from radius 2 to 1 in 3 turns of height 0.5.
TEST(ZaDbHelix, TotalLength) {
  HelixFixture f;
  auto h = unitHelix(true);
  EXPECT_NEAR(h->totalLength(), 6.362265131567328, 1e-9);
  auto cone = makeEnt<ZaDbHelix>();
  cone->setStartPoint(ZaGePoint3d(2, 0, 0));
  cone->setTopRadius(1);
  cone->setTurnHeight(0.5);
  cone->setTurns(3);
  cone->createHelix();
  EXPECT_NEAR(cone->totalLength(), 28.334015640562086, 1e-6);
}

TEST(ZaDbHelix, ConstrainedSetters) {
  HelixFixture f;
  auto h = makeEnt<ZaDbHelix>();
  h->setTurnHeight(2);
  h->setConstrain(ZaDbHelix::kTurnHeight);
  h->setTurns(4);
  EXPECT_DOUBLE_EQ(h->height(), 8.0);
  h->setConstrain(ZaDbHelix::kTurns);
  h->setHeight(2);
  EXPECT_DOUBLE_EQ(h->turnHeight(), 0.5);
  h->setHeight(-3);
  EXPECT_EQ(h->axisVector(), ZaGeVector3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(h->height(), 3.0);
  auto flat = makeEnt<ZaDbHelix>();
  flat->setConstrain(ZaDbHelix::kTurnHeight);
  flat->setTurnHeight(0);
  EXPECT_ZA_ERROR(flat->setHeight(5), eNotApplicable);
  EXPECT_ZA_ERROR(flat->setAxisVector(ZaGeVector3d(0, 0, 0)), eInvalidInput);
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

// Two turns from radius 1 to 2 and turn height 1. A move, a tilt, a
// uniform scale with a move and a mirror: at the fit parameters (multiples
// of π/4) the regenerated curve passes the images of the original points;
// the mirror turns the twist round. A non-uniform scale is refused.
TEST(ZaDbHelix, TransformationRegenerates) {
  HelixFixture f;
  ZaGeMatrix3d mirror;
  mirror.setToMirroring(ZaGePlane(ZaGePoint3d(0.5, 0, 0), ZaGeVector3d::kXAxis));
  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    bool twist;
  } rows[] = {
      {"move", ZaGeMatrix3d::translation(ZaGeVector3d(3, -2, 1)), true},
      {"tilt", ZaGeMatrix3d::rotation(0.7, ZaGeVector3d(1, 2, 3).normal(), ZaGePoint3d(1, 1, 0)), true},
      {"scale", ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0)) * ZaGeMatrix3d::scaling(2.5), true},
      {"mirror", mirror, false},
  };
  auto original = unitHelix(true);
  original->setTopRadius(2);
  original->setTurns(2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto h = unitHelix(true);
    h->setTopRadius(2);
    h->setTurns(2);
    ASSERT_EQ(h->transformBy(row.m), eOk);
    EXPECT_EQ(h->twist(), row.twist);
    for (int i = 0; i <= 16; ++i) {
      ZaGePoint3d before, after;
      ASSERT_EQ(original->getPointAtParam(i * kTestPi / 4, before), eOk);
      ASSERT_EQ(h->getPointAtParam(i * kTestPi / 4, after), eOk);
      EXPECT_PT_NEAR(after, row.m * before, 1e-9);
    }
  }
  auto h = unitHelix(true);
  EXPECT_EQ(h->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1))), eCannotScaleNonUniformly);
  EXPECT_EQ(h->baseRadius(), 1.0);
}

// Reversed, a cone from radius 1 to 2 runs from its top back down: the
// start is the old end, the radii swap and the axis turns round.
TEST(ZaDbHelix, ReverseSwapsTheEnds) {
  HelixFixture f;
  auto h = unitHelix(true);
  h->setTopRadius(2);
  ZaGePoint3d start, end;
  h->getStartPoint(start);
  h->getEndPoint(end);
  ASSERT_EQ(h->reverseCurve(), eOk);
  ZaGePoint3d newStart, newEnd;
  h->getStartPoint(newStart);
  h->getEndPoint(newEnd);
  EXPECT_PT_NEAR(newStart, end, 1e-9);
  EXPECT_PT_NEAR(newEnd, start, 1e-9);
  EXPECT_PT_NEAR(h->startPoint(), end, 1e-12);
  EXPECT_DOUBLE_EQ(h->topRadius(), 1.0);
  EXPECT_DOUBLE_EQ(h->baseRadius(), 2.0);
  EXPECT_PT_NEAR(h->axisPoint(), ZaGePoint3d(0, 0, 1), 1e-12);
  EXPECT_EQ(h->axisVector(), ZaGeVector3d(0, 0, -1));
}

/// The helix's curve with its knots mapped onto [0, `last`].
void rescaleKnots(ZaDbHelix* h, double last) {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  ZaGePoint3dArray pts;
  ZaGeKnotVector knots;
  ZaGeDoubleArray w;
  double tol = 0;
  h->getNurbsData(degree, rational, closed, periodic, pts, knots, w, tol);
  ZaGeKnotVector scaled(1e-9);
  for (int i = 0; i < knots.length(); ++i) scaled.append(knots[i] * last / knots[knots.length() - 1]);
  h->setNurbsData(degree, rational, closed, periodic, pts, scaled, w, tol);
}

// Read from a file, the helix is generated again over the parameter range
// of the curve stored: one turn stored over [0, 10] runs over [0, 10]
// again, with the half turn (-1, 0, 0.5) at 5. Turns that would need
// millions of points keep the curve as stored.
TEST(ZaDbHelix, FileInputRegeneratesOverTheStoredRange) {
  HelixFixture f;
  auto h = unitHelix(true);
  rescaleKnots(h.get(), 10);
  auto back = makeEnt<ZaDbHelix>();
  streamRoundTrip(h.get(), back.get(), ZaDb::kDHL_1024);
  double start = -1, end = -1;
  back->getStartParam(start);
  back->getEndParam(end);
  EXPECT_DOUBLE_EQ(start, 0.0);
  EXPECT_DOUBLE_EQ(end, 10.0);
  ZaGePoint3d half;
  ASSERT_EQ(back->getPointAtParam(5, half), eOk);
  EXPECT_PT_NEAR(half, ZaGePoint3d(-1, 0, 0.5), 1e-9);

  auto stored = makeEnt<ZaDbHelix>();
  stored->setStartPoint(ZaGePoint3d(1, 0, 0));
  ZaGePoint3dArray control;
  for (const ZaGePoint3d& p : {ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 1, 0), ZaGePoint3d(-1, 0, 0), ZaGePoint3d(0, -1, 0)})
    control.append(p);
  const double bezier[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  stored->setNurbsData(3, false, false, false, control, ZaGeKnotVector(8, bezier), ZaGeDoubleArray(), 0);
  stored->setTurns(1e12);
  auto huge = makeEnt<ZaDbHelix>();
  streamRoundTrip(stored.get(), huge.get(), ZaDb::kDHL_1024);
  EXPECT_EQ(huge->numControlPoints(), 4);
  EXPECT_EQ(huge->turns(), 1e12);
}

// Explode gives one plain spline over the same curve with the helix's
// properties.
TEST(ZaDbHelix, ExplodesIntoOneSpline) {
  HelixFixture f;
  auto h = unitHelix(true);
  h->setColorIndex(3);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(h->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 1u);
  ZaSmartPtr<ZaDbSpline> s = ZaDbSpline::cast(pieces[0].get());
  ASSERT_TRUE(s);
  EXPECT_FALSE(ZaDbHelix::cast(s.get()));
  EXPECT_EQ(s->type(), ZaDbSpline::kControlPoints);
  EXPECT_EQ(s->numFitPoints(), 0);
  EXPECT_EQ(s->colorIndex(), 3);
  for (double t : {0.0, 1.0, 3.5, 2 * kTestPi}) {
    SCOPED_TRACE(t);
    ZaGePoint3d a, b;
    ASSERT_EQ(h->getPointAtParam(t, a), eOk);
    ASSERT_EQ(s->getPointAtParam(t, b), eOk);
    EXPECT_PT_NEAR(a, b, 1e-12);
  }
}

// Saved to ASCII DXF of R13 or R14 the helix gives its place to its spline
// copy; DWG files and other versions keep the helix.
TEST(ZaDbHelix, SplineInItsPlaceForOlderDxf) {
  HelixFixture f;
  struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool replaced;
  } rows[] = {{ZaDb::kDxf, ZaDb::kDHL_1014, true},
              {ZaDb::kDxf, ZaDb::kDHL_1010, true},
              {ZaDb::kDwg, ZaDb::kDHL_1014, false},
              {ZaDb::kDxf, ZaDb::kDHL_1015, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    auto h = unitHelix(true);
    h->setColorIndex(2);
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), h.detach());
    f.write<ZaDbEntity>(id)->convertForSave(row.version, row.type);
    ZaSmartPtr<ZaDbEntity> now = f.read<ZaDbEntity>(id);
    EXPECT_EQ(now->isA() == ZaDbSpline::desc(), row.replaced);
    EXPECT_EQ(now->colorIndex(), 2);
  }
}

}  // namespace zatest_ZaDbHelixTest
