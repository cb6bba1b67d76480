// The ray and the construction line: parameters, splitting, filing,
// drawing and transformation.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/curves/ZaDbRay.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDbRayTest {

// The class members are built after the CurveFixture base and destroyed before it. Each test makes
// its fixture first, so they outlive the entities the test creates after it.
struct RayFixture : CurveFixture {
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
};

// Builds either class, since both take a base point and a direction. `dir` may have any length
// other than zero: setUnitDir scales it, so (0, 0, 2) is stored as (0, 0, 1).
template <class T>
ZaSmartPtr<T> rayAlong(const ZaGePoint3d& base, const ZaGeVector3d& dir) {
  auto e = makeEnt<T>();
  e->setBasePoint(base);
  e->setUnitDir(dir);
  return e;
}

TEST(ZaDbRay, DefaultsAndParameters) {
  RayFixture f;
  auto fresh = makeEnt<ZaDbXline>();
  EXPECT_EQ(fresh->basePoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(fresh->unitDir(), ZaGeVector3d(0, 0, 1));
  // The vector has length 5, so it is stored as (0, 3/5, 4/5).
  fresh->setUnitDir(ZaGeVector3d(0, 3, 4));
  EXPECT_PT_NEAR(fresh->unitDir(), ZaGeVector3d(0, 0.6, 0.8), 1e-15);

  auto ray = rayAlong<ZaDbRay>(ZaGePoint3d(1, 1, 0), ZaGeVector3d(1, 0, 0));
  auto xl = rayAlong<ZaDbXline>(ZaGePoint3d(1, 1, 0), ZaGeVector3d(1, 0, 0));
  ZaGePoint3d p;
  // A ray starts at parameter 0 with a little slack: 1e-11 before the start still passes, 1e-9
  // before it is refused.
  EXPECT_EQ(ray->getPointAtParam(-1e-11, p), eOk);
  EXPECT_EQ(ray->getPointAtParam(-1e-9, p), eInvalidInput);
  // A construction line has no start, so negative parameters are valid: x = 1 + (-5) * 1 = -4.
  EXPECT_EQ(xl->getPointAtParam(-5, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(-4, 1, 0));
  double t = 99;
  // The point lies 2 behind the base, at parameter -2. The ray refuses it and the construction
  // line returns it.
  EXPECT_EQ(ray->getParamAtPoint(ZaGePoint3d(-1, 1, 0), t), eInvalidInput);
  EXPECT_EQ(xl->getParamAtPoint(ZaGePoint3d(-1, 1, 0), t), eOk);
  EXPECT_EQ(t, -2.0);
  EXPECT_EQ(ray->getParamAtPoint(ZaGePoint3d(1, 1, 0), t), eOk);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(xl->getStartParam(t), eNotApplicable);
  EXPECT_EQ(ray->getEndParam(t), eNotApplicable);
  // Parameters measure distance along the scaled direction, so z = 4 seen from z = 1 is 3, not the
  // 1.5 that the given vector would yield.
  auto up = rayAlong<ZaDbXline>(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 2));
  EXPECT_EQ(up->getParamAtPoint(ZaGePoint3d(0, 0, 4), t), eOk);
  EXPECT_EQ(t, 3.0);
  ZaGeExtents3d box;
  EXPECT_EQ(ray->getGeomExtents(box), eInvalidExtents);
  EXPECT_EQ(xl->setFromZaGeCurve(ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0))), eWrongObjectType);
  EXPECT_EQ(ray->setFromZaGeCurve(ZaGeRay3d(ZaGePoint3d(2, 0, 0), ZaGeVector3d(0, 5, 0))), eOk);
  EXPECT_EQ(ray->unitDir(), ZaGeVector3d(0, 1, 0));
}

TEST(ZaDbRay, Splitting) {
  RayFixture f;
  auto ray = rayAlong<ZaDbRay>(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  ZaArray<ZaRxObjectPtr> out;
  // A cut at the base point leaves no piece before it, so the whole ray comes back as one piece.
  ASSERT_EQ(ray->getSplitCurves(arrayOf<ZaGePoint3d>({{0, 0, 0}}), out), eOk);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_EQ(ZaDbRay::cast(out[0].get())->basePoint(), ZaGePoint3d(0, 0, 0));

  // Results are appended to `out`, which still holds the ray from above: 1 + 3 = 4. Index 1 is the
  // line from 0 to 2, index 2 the line from 2 to 5, index 3 the ray from 5.
  ASSERT_EQ(ray->getSplitCurves(arrayOf<double>({2, 5}), out), eOk);
  ASSERT_EQ(out.length(), 4u);
  auto first = ZaDbLine::cast(out[1].get());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->endPoint(), ZaGePoint3d(2, 0, 0));
  EXPECT_EQ(ZaDbRay::cast(out[3].get())->basePoint(), ZaGePoint3d(5, 0, 0));
  // The second point is off the ray. The call fails as a whole and adds nothing, not even the
  // piece for the valid first point.
  EXPECT_EQ(ray->getSplitCurves(arrayOf<ZaGePoint3d>({{2, 0, 0}, {3, 1, 0}}), out), eInvalidInput);
  EXPECT_EQ(out.length(), 4u);

  auto xl = rayAlong<ZaDbXline>(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(xl->getSplitCurves(arrayOf<ZaGePoint3d>({{3, 0, 0}}), pieces), eOk);
  ASSERT_EQ(pieces.length(), 2u);
  // A construction line cut once gives two rays from the cut, the backward one first.
  auto back = ZaDbRay::cast(pieces[0].get()), on = ZaDbRay::cast(pieces[1].get());
  EXPECT_EQ(back->unitDir(), ZaGeVector3d(-1, 0, 0));
  EXPECT_EQ(on->unitDir(), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(back->basePoint(), ZaGePoint3d(3, 0, 0));
  EXPECT_EQ(xl->getSplitCurves(arrayOf<ZaGePoint3d>({{3, 1, 0}}), pieces), eInvalidInput);
  EXPECT_EQ(pieces.length(), 2u);
}

TEST(ZaDbRay, FilingDrawingAndTransform) {
  RayFixture f;
  auto xl = rayAlong<ZaDbXline>(ZaGePoint3d(1, 2, 3), ZaGeVector3d(1, 0, 0));
  TestDxfFiler out;
  ASSERT_EQ(xl->dxfOutFields(&out), eOk);
  EXPECT_EQ(groupOf(out, 10)->getPoint3d(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(groupOf(out, 11)->getVector3d(), ZaGeVector3d(1, 0, 0));
  TestDxfFiler in;
  in.add(100).setString(ZaDbRay::desc()->name());
  in.add(10).setPoint3d(ZaGePoint3d(4, 5, 6));
  // This direction has length 5 and the reader keeps it as filed, unlike setUnitDir. The drawing
  // check below relies on that.
  in.add(11).setVector3d(ZaGeVector3d(0, 3, 4));
  auto ray = makeEnt<ZaDbRay>();
  ASSERT_EQ(ray->dxfInFields(&in), eOk);
  EXPECT_EQ(ray->unitDir(), ZaGeVector3d(0, 3, 4));
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1009;
  TestDxfFiler r12;
  r12.ctrl = &ctrl;
  EXPECT_EQ(ray->dxfOutFields(&r12), eOk);
  EXPECT_TRUE(r12.items.empty());

  auto back = makeEnt<ZaDbXline>();
  streamRoundTrip(xl.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(back->basePoint(), ZaGePoint3d(1, 2, 3));

  GiDrawRecorder rec;
  rec.drawTop(xl.get());
  rec.drawTop(ray.get());
  ASSERT_EQ(rec.geometryLines().size(), 2u);
  // rfind with position 0 tests for a prefix. The second point drawn is base plus direction, so
  // the ray's unscaled (0, 3, 4) shows up as (4, 5 + 3, 6 + 4).
  EXPECT_EQ(rec.geometryLines()[0].rfind("xline (1,2,3) (2,2,3)", 0), 0u) << rec.geometryLines()[0];
  EXPECT_EQ(rec.geometryLines()[1].rfind("ray (4,5,6) (4,8,10)", 0), 0u) << rec.geometryLines()[1];

  // Scaling x by 3 stretches the direction (0.707, 0.707, 0) to a length of about 2.24, so
  // transformBy has to bring it back to 1. The base point's x goes from 1 to 3.
  xl->setUnitDir(ZaGeVector3d(1, 1, 0));
  xl->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(3, 1, 1)));
  EXPECT_NEAR(xl->unitDir().length(), 1.0, 1e-15);
  EXPECT_EQ(xl->basePoint(), ZaGePoint3d(3, 2, 3));
}

}  // namespace zatest_ZaDbRayTest
