// Curve entities made and set from geometry curves: the class chosen by
// the geometry kind, splines from arcs, segments and NURBS curves, and 3D
// polylines from segments and geometry polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/curves/ZaGeRay3d.h"

namespace zatest_ZaDbCurveFromGeTest {

struct FromGeFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbSplinePE> splinePE;
};

/// A spline extension with fixed answers.
class FixedSplinePE : public ZaDbSplinePE {
 public:
  ZaResult getParamAtPoint(const ZaDbSpline*, const ZaGePoint3d&, double& param) const override {
    param = 42;
    return eOk;
  }
  ZaResult getArea(const ZaDbSpline*, double& area) const override {
    area = 7;
    return eOk;
  }
};

ZaGePoint3dArray pointsOf(std::initializer_list<ZaGePoint3d> values) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : values) out.append(p);
  return out;
}

std::vector<ZaGePoint3d> verticesOf(const ZaDb3dPolyline* p) {
  std::vector<ZaGePoint3d> out;
  for (auto it = p->vertexIterator(); !it->done(); it->step())
    out.push_back(ZaDb3dPolylineVertex::cast(it->entity().get())->position());
  return out;
}

// Each geometry kind makes its own entity class; a kind without one makes
// nothing.
TEST(ZaDbCurveFromGe, ClassByGeometryKind) {
  FromGeFixture f;
  const ZaGeRay3d ray(ZaGePoint3d(1, 0, 0), ZaGeVector3d(0, 2, 0));
  const ZaGeLine3d line(ZaGePoint3d(0, 0, 1), ZaGeVector3d(1, 0, 0));
  const ZaGePolyline3d poly(pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}));
  ZaGeKnotVector knots;
  for (double k : {0, 0, 1, 1}) knots.append(k);
  const ZaGeNurbCurve3d nurbs(1, knots, pointsOf({{0, 0, 0}, {3, 0, 0}}));
  struct Row {
    const char* name;
    const ZaGeCurve3d* curve;
    ZaRxClass* cls;
    ZaGePoint3d start;
  } rows[] = {
      {"ray", &ray, ZaDbRay::desc(), {1, 0, 0}},
      {"line", &line, ZaDbXline::desc(), {0, 0, 1}},
      {"polyline", &poly, ZaDb3dPolyline::desc(), {0, 0, 0}},
      {"nurbs", &nurbs, ZaDbSpline::desc(), {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbCurve> made;
    ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(*row.curve, made), eOk);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->isA(), row.cls);
    ZaGePoint3d start;
    ASSERT_EQ(made->getPointAtParam(0.0, start), eOk);
    EXPECT_PT_NEAR(start, row.start, 1e-12);
  }
}

// A quarter arc becomes a rational control-point spline through the same
// points; a segment a degree-1 spline; a NURBS curve is taken as it is; a
// construction line cannot be a spline and changes nothing.
TEST(ZaDbCurveFromGe, SplineFromArcSegmentAndNurbs) {
  FromGeFixture f;
  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0, kTestPi / 2);
  auto s = makeEnt<ZaDbSpline>();
  ASSERT_EQ(s->setFromZaGeCurve(arc), eOk);
  EXPECT_EQ(s->type(), ZaDbSpline::kControlPoints);
  EXPECT_TRUE(s->isRational());
  ZaGePoint3d p;
  ASSERT_EQ(s->getStartPoint(p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(2, 0, 0), 1e-12);
  ASSERT_EQ(s->getEndPoint(p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(0, 2, 0), 1e-12);
  double start = 0, end = 0;
  s->getStartParam(start);
  s->getEndParam(end);
  ASSERT_EQ(s->getPointAtParam((start + end) / 2, p), eOk);
  EXPECT_NEAR(p.distanceTo(ZaGePoint3d::kOrigin), 2.0, 1e-12);

  ASSERT_EQ(s->setFromZaGeCurve(ZaGeLineSeg3d(ZaGePoint3d(1, 1, 1), ZaGePoint3d(3, 1, 1))), eOk);
  EXPECT_EQ(s->degree(), 1);
  ASSERT_EQ(s->getEndPoint(p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(3, 1, 1), 1e-12);

  const ZaGeNurbCurve3d fitted(pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}));
  ASSERT_EQ(s->setFromZaGeCurve(fitted), eOk);
  EXPECT_EQ(s->type(), ZaDbSpline::kFitPoints);
  EXPECT_EQ(s->numFitPoints(), 4);

  EXPECT_EQ(s->setFromZaGeCurve(ZaGeLine3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0))), eNotImplementedYet);
  EXPECT_EQ(s->numFitPoints(), 4);
}

// Segment and geometry polyline points become simple vertices; a closed
// geometry polyline closes the polyline without repeating its start; other
// kinds change nothing.
TEST(ZaDbCurveFromGe, ThreeDPolylineFromSegmentsAndPolylines) {
  FromGeFixture f;
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const ZaGePoint3d& q : {ZaGePoint3d(9, 9, 9), ZaGePoint3d(8, 8, 8), ZaGePoint3d(7, 7, 7)}) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
    v->setVertexType(ZaDb::k3dControlVertex);
    p->appendVertex(v.get());
  }
  const ZaGePolyline3d square(pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  ASSERT_EQ(p->setFromZaGeCurve(square), eOk);
  EXPECT_TRUE(p->isClosed());
  EXPECT_EQ(p->polyType(), ZaDb::k3dSimplePoly);
  EXPECT_EQ(verticesOf(p.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  double end = 0;
  p->getEndParam(end);
  EXPECT_EQ(end, 4.0);

  ASSERT_EQ(p->setFromZaGeCurve(ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 0, 5))), eOk);
  EXPECT_FALSE(p->isClosed());
  EXPECT_EQ(verticesOf(p.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {0, 0, 5}}));

  const ZaGeCircArc3d circle(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 1);
  EXPECT_EQ(p->setFromZaGeCurve(circle), eWrongObjectType);
  EXPECT_EQ(verticesOf(p.get()).size(), 2u);
}

// A spline made after a pattern takes its colour, and a curve that makes
// no spline is refused; an attached extension answers the area and the
// parameter.
TEST(ZaDbCurveFromGe, SplineAreaPatternAndExtension) {
  FromGeFixture f;
  const ZaGeNurbCurve3d circle(ZaGeEllipArc3d(ZaGeCircArc3d(ZaGePoint3d(1, 1, 0), ZaGeVector3d::kZAxis, 2)));
  auto pattern = makeEnt<ZaDbSpline>();
  pattern->setColorIndex(6);
  ZaSmartPtr<ZaDbSpline> s = ZaDbSpline::createSplineFromGeCurve(circle, pattern.get());
  EXPECT_EQ(s->colorIndex(), 6);
  double area = 0;
  EXPECT_ZA_ERROR(ZaDbSpline::createSplineFromGeCurve(ZaGeLineSeg3d(ZaGePoint3d(), ZaGePoint3d(1, 0, 0)),
                                                      pattern.get()),
                  eNotThatKindOfClass);

  ZaStaticRxObject<FixedSplinePE> pe;
  ZaDbSpline::desc()->addX(ZaDbSplinePE::desc(), &pe);
  double param = 0;
  EXPECT_EQ(s->getArea(area), eOk);
  EXPECT_EQ(area, 7.0);
  EXPECT_EQ(s->getParamAtPoint(ZaGePoint3d(100, 0, 0), param), eOk);
  EXPECT_EQ(param, 42.0);
  ZaDbSpline::desc()->delX(ZaDbSplinePE::desc());
}

}  // namespace zatest_ZaDbCurveFromGeTest
namespace zatest_ZaDbCurveFromGeTest {

}  // namespace zatest_ZaDbCurveFromGeTest
