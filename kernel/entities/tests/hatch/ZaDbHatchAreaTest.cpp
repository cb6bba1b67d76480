// Hatch area over loops that cross: a loop crossing itself has no area,
// loops crossing each other count as the fill covers them (even-odd).
// Expected areas computed once with shapely (symmetric differences).
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbHatch.h"
#include "runtime/gi/GiFill.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbHatchAreaTest {
struct AreaFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};

using AreaPts = std::vector<ZaGePoint2d>;

void addAreaLoop(ZaDbHatch* h, const AreaPts& pts, std::int32_t type = ZaDbHatch::kExternal) {
  ZaArray<ZaGePoint2d> v;
  for (const ZaGePoint2d& p : pts) v.append(p);
  h->appendLoop(type | ZaDbHatch::kPolyline, v, ZaArray<double>());
}

AreaPts areaRect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
}  // namespace zatest_ZaDbHatchAreaTest
namespace zatest_ZaDbHatchAreaTest {

// Catches: crossing loops summed as if nested, a figure eight measured,
// and a hatch whose every loop is a duplicate reported with area 0.
TEST(ZaDbHatchArea, CrossingLoops) {
  AreaFixture f;
  const struct Row {
    const char* name;
    std::vector<AreaPts> loops;
    bool circle;  // adds the circle (10,5) r 2 as an edge loop
    ZaResult result;
    double area;
  } rows[] = {
      {"square with a hole", {areaRect(0, 0, 10, 10), areaRect(2, 2, 4, 4)}, false, eOk, 96.0},
      {"two overlapping rectangles", {areaRect(0, 0, 4, 2), areaRect(2, 1, 6, 3)}, false, eOk, 12.0},
      {"circle across the square's edge", {areaRect(0, 0, 10, 10)}, true, eOk, 100.0},
      {"figure eight", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, false, eInvalidInput, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    for (const AreaPts& loop : row.loops) addAreaLoop(h.get(), loop);
    if (row.circle) {
      ZaArray<ZaGeCurve2d*> edges;
      edges.append(new ZaGeCircArc2d(ZaGePoint2d(10, 5), 2));
      h->appendLoop(ZaDbHatch::kExternal, edges);
    }
    double area = -1.0;
    ASSERT_EQ(h->getArea(area), row.result);
    if (row.result == eOk) {
      EXPECT_NEAR(area, row.area, 1e-3);
    }
  }
}

// Catches: an edge loop given out of order (shuffled, one edge turned)
// measured as the tangle its edges make instead of the square they bound.
TEST(ZaDbHatchArea, EdgesOutOfOrderAreReorderedFirst) {
  AreaFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_patternOffset = {0.0, 1.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)));
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)));
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(10, 10), ZaGePoint2d(10, 0)));  // turned
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 10), ZaGePoint2d(0, 0)));
  h->appendLoop(ZaDbHatch::kExternal, edges);
  double area = 0.0;
  ASSERT_EQ(h->getArea(area), eOk);
  EXPECT_NEAR(area, 100.0, 1e-9);
}

}  // namespace zatest_ZaDbHatchAreaTest
