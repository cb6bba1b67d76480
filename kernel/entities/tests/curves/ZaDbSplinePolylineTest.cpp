// A spline approximated by polylines: the kind of polyline by flatness and
// the caller's choices, bulges by the tangent's turn, closed splines, fit
// points met exactly, the least vertex count and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_ZaDbSplinePolylineTest {

struct SplinePolyFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

/// A clamped uniform spline of `degree` over `pts`.
ZaSmartPtr<ZaDbSpline> splineOver(int degree, const std::vector<ZaGePoint3d>& pts) {
  ZaGePoint3dArray ctl;
  for (const ZaGePoint3d& p : pts) ctl.append(p);
  ZaGeKnotVector knots;
  const int n = int(pts.size());
  for (int i = 0; i <= degree; ++i) knots.append(0.0);
  for (int i = 1; i < n - degree; ++i) knots.append(double(i) / (n - degree));
  for (int i = 0; i <= degree; ++i) knots.append(1.0);
  auto s = makeEnt<ZaDbSpline>();
  s->setNurbsData(degree, false, false, false, ctl, knots, ZaGeDoubleArray(), 1e-10);
  return s;
}

struct Made {
  ZaSmartPtr<ZaDbCurve> curve;
  ZaResult result;
};
Made convert(const ZaDbSpline* s, bool arcs, bool lightweight, int precision, int maxVertices = 100000) {
  ZaDbCurve* raw = nullptr;
  Made m;
  m.result = s->toPolyline(raw, arcs, lightweight, precision, nullptr, maxVertices);
  m.curve = ZaSmartPtr<ZaDbCurve>(raw, kZaRxObjAttach);
  return m;
}

// The arch at z = 0 becomes a lightweight polyline from its start to its
// end whose bulges all turn clockwise; a straight spline has no bulge;
// without the lightweight choice it is a 2D polyline of as many vertices;
// lifted to z = 1 it is a 3D polyline in that plane.
TEST(ZaDbSplinePolyline, KindByFlatnessAndChoice) {
  SplinePolyFixture f;
  const std::vector<ZaGePoint3d> arch = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  auto s = splineOver(3, arch);
  Made light = convert(s.get(), true, true, 4);
  ASSERT_EQ(light.result, eOk);
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::cast(light.curve.get());
  ASSERT_TRUE(pl);
  ASSERT_GE(pl->numVerts(), 3u);
  ZaGePoint2d first, last;
  pl->getPointAt(0, first);
  pl->getPointAt(pl->numVerts() - 1, last);
  EXPECT_EQ(first, ZaGePoint2d(0, 0));
  EXPECT_TRUE(last.isEqualTo(ZaGePoint2d(4, 0)));
  for (unsigned i = 0; i + 1 < pl->numVerts(); ++i) {
    EXPECT_LT(pl->getBulgeAt(i), 0.0) << i;
  }

  Made old = convert(s.get(), true, false, 4);
  ASSERT_EQ(old.result, eOk);
  ZaSmartPtr<ZaDb2dPolyline> p2 = ZaDb2dPolyline::cast(old.curve.get());
  ASSERT_TRUE(p2);
  std::size_t count = 0;
  for (auto it = p2->vertexIterator(); !it->done(); it->step()) ++count;
  EXPECT_EQ(count, pl->numVerts());

  Made straight = convert(splineOver(2, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}).get(), true, true, 2);
  ASSERT_EQ(straight.result, eOk);
  ZaSmartPtr<ZaDbPolyline> line = ZaDbPolyline::cast(straight.curve.get());
  for (unsigned i = 0; i < line->numVerts(); ++i) {
    EXPECT_NEAR(line->getBulgeAt(i), 0.0, 1e-12) << i;
  }

  std::vector<ZaGePoint3d> lifted = arch;
  for (ZaGePoint3d& p : lifted) p.z = 1;
  Made up = convert(splineOver(3, lifted).get(), true, true, 4);
  ASSERT_EQ(up.result, eOk);
  ZaSmartPtr<ZaDb3dPolyline> p3 = ZaDb3dPolyline::cast(up.curve.get());
  ASSERT_TRUE(p3);
  for (auto it = p3->vertexIterator(); !it->done(); it->step())
    EXPECT_NEAR(ZaDb3dPolylineVertex::cast(it->entity().get())->position().z, 1.0, 1e-12);
}

// Too few control points or a vertex limit below their count less 2 are
// refused; precision 0 on six control points still gives 4 vertices; the
// highest precision is -1 when the samples stay under the limit.
TEST(ZaDbSplinePolyline, RefusalsAndCounts) {
  SplinePolyFixture f;
  EXPECT_EQ(convert(splineOver(1, {{0, 0, 0}, {1, 0, 0}}).get(), false, true, 2).result, eNotImplementedYet);
  EXPECT_EQ(convert(splineOver(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}).get(), false, true, 2, 0).result,
            eInvalidInput);
  auto six = splineOver(3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
  Made coarse = convert(six.get(), false, true, 0);
  ASSERT_EQ(coarse.result, eOk);
  EXPECT_GE(ZaDbPolyline::cast(coarse.curve.get())->numVerts(), 4u);
  ZaDbCurve* raw = nullptr;
  int best = 7;
  ASSERT_EQ(six->toPolyline(raw, false, true, 3, &best, 100000), eOk);
  raw->release();
  EXPECT_EQ(best, -1);
  EXPECT_EQ(six->toPolyline(raw, 3, &best, 100), eNoDatabase);
}

// A closed spline gives a closed polyline; the interior fit points of a
// fit-point spline are among the vertices.
TEST(ZaDbSplinePolyline, ClosedAndFitPoints) {
  SplinePolyFixture f;
  Made loop = convert(splineOver(2, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}).get(), false, true, 3);
  ASSERT_EQ(loop.result, eOk);
  EXPECT_TRUE(loop.curve->isClosed());

  auto fitted = makeEnt<ZaDbSpline>();
  ZaGePoint3dArray fits;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(2.5, 0.5, 0),
                               ZaGePoint3d(4, 2, 0), ZaGePoint3d(5, 0, 0)})
    fits.append(p);
  fitted->setFitData(fits, 3, 0.0, ZaGeVector3d(), ZaGeVector3d());
  Made m = convert(fitted.get(), false, true, 2);
  ASSERT_EQ(m.result, eOk);
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::cast(m.curve.get());
  for (unsigned k = 1; k + 1 < fits.length(); ++k) {
    SCOPED_TRACE(k);
    bool found = false;
    for (unsigned i = 0; i < pl->numVerts() && !found; ++i) {
      ZaGePoint2d p;
      pl->getPointAt(i, p);
      found = p == ZaGePoint2d(fits[k].x, fits[k].y);
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace zatest_ZaDbSplinePolylineTest
namespace zatest_ZaDbSplinePolylineTest {

}  // namespace zatest_ZaDbSplinePolylineTest
