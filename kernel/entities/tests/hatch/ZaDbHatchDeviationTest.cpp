// The chord height a hatch boundary is flattened with follows the boundary's
// size, also for a boundary of one closed curve, whose coarsest flattening
// is no ring at all. A circle of radius r at chord height h needs about
// pi / sqrt(2h / r) points.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_ZaDbHatchDeviationTest {
struct DeviationFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};
// A closed clamped cubic through the corners of a 100 by 100 square.
ZaGeCurve2d* closedSpline() {
  const double k[] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
  ZaGePoint2dArray pts;
  for (const ZaGePoint2d& p : {ZaGePoint2d(50, 0), ZaGePoint2d(50, 50), ZaGePoint2d(-50, 50), ZaGePoint2d(-50, -50),
                               ZaGePoint2d(50, -50), ZaGePoint2d(50, 0)})
    pts.append(p);
  return new ZaGeNurbCurve2d(3, ZaGeKnotVector(10, k), pts);
}
const ZaDbHatchImpl& implOf(ZaDbHatch* h) { return *static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(h)); }
}  // namespace zatest_ZaDbHatchDeviationTest
namespace zatest_ZaDbHatchDeviationTest {

// Catches: a closed spline boundary (whose coarsest flattening is no ring)
// flattened at a fixed 1e-6, some ten thousand points, in place of a chord
// height of its size.
TEST(ZaDbHatchDeviation, OneClosedCurveBoundaryFollowsItsSize) {
  DeviationFixture f;
  const struct Row {
    const char* name;
    ZaGeCurve2d* (*edge)();
    double minDeviation, maxDeviation;  // 1e-4 of the size: the control box is 100 by 100
    std::size_t maxPoints;
  } rows[] = {
      {"circle r 50", [] { return static_cast<ZaGeCurve2d*>(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 50)); }, 5e-3, 5e-3,
       600},
      {"closed cubic spline", [] { return closedSpline(); }, 2e-3, 5e-3, 2000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    ZaArray<ZaGeCurve2d*> edges;
    edges.append(row.edge());
    h->appendLoop(ZaDbHatch::kExternal, edges);
    const double deviation = ZaDbHatchRings::defaultDeviation(implOf(h.get()));
    EXPECT_GE(deviation, row.minDeviation * (1 - 1e-9));
    EXPECT_LE(deviation, row.maxDeviation * (1 + 1e-9));
    const std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::flatten(implOf(h.get()), deviation);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_LT(rings[0].points.size(), row.maxPoints);
    EXPECT_GT(rings[0].points.size(), 32u);
  }
}

}  // namespace zatest_ZaDbHatchDeviationTest
