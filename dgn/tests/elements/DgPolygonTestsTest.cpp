// The polygon tests on point lists: two polygons crossing or nested, a point
// inside a polygon, normals, planarity, near-duplicate points, the signed
// area measure and a segment as a NURBS curve. The areas were worked out by
// the shoelace sum outside the code.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dgn/elements/ZaDgPolygonTests.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_DgPolygonTestsTest {

std::vector<ZaGePoint2d> box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

TEST(DgPolygonTests, TwoPolygonsCrossOrTellWhichLiesInsideWhich) {
  const std::vector<ZaGePoint2d> outer = box(0, 0, 10, 10);
  struct Case {
    std::vector<ZaGePoint2d> a, b;
    bool crosses;
    int relation;
  } cases[] = {
      {outer, box(2, 2, 5, 5), false, 1},    // the second inside the first
      {box(2, 2, 5, 5), outer, false, 2},    // the first inside the second
      {outer, box(20, 20, 30, 30), false, 0},
      {outer, box(5, 5, 15, 15), true, 7},   // crossing: the relation is left
      {outer, {}, false, 2},                 // a polygon without edges
  };
  for (const Case& c : cases) {
    std::uint8_t relation = 7;
    EXPECT_EQ(Dgn8::isPolygonsIntersect(c.a, c.b, relation), c.crosses);
    EXPECT_EQ(int(relation), c.relation);
  }
}

TEST(DgPolygonTests, APointIsInsideByTheParityOfItsRayCrossings) {
  const std::vector<ZaGePoint2d> square = box(0, 0, 10, 10);
  const std::vector<Dgn8::ZaDgGeSegmentData> edges = Dgn8::polygonEdges(square);
  ASSERT_EQ(edges.size(), 4u);
  const ZaGeExtents2d grown(ZaGePoint2d(-2, -2), ZaGePoint2d(12, 12));
  EXPECT_TRUE(Dgn8::isPointIntoPolygon(ZaGePoint2d(5, 3), edges, grown));
  EXPECT_FALSE(Dgn8::isPointIntoPolygon(ZaGePoint2d(15, 5), edges, grown));
  // The ray from (5, 5) runs through the corner (10, 10): one crossing.
  EXPECT_TRUE(Dgn8::isPointIntoPolygon(ZaGePoint2d(5, 5), edges, grown));
  // Repeated points make no edge.
  EXPECT_EQ(Dgn8::polygonEdges({{0, 0}, {0, 0}, {1, 0}, {0, 0}}).size(), 2u);
}

TEST(DgPolygonTests, TheNormalValueCoversLinesAndDegenerateLists) {
  const ZaGeVector3d z(0, 0, 1);
  struct Case {
    std::vector<ZaGePoint3d> points;
    bool keep;
    ZaGeVector3d expected;
  } cases[] = {
      {{}, false, z},
      {{{1, 1, 1}, {1, 1, 1}}, false, z},
      // (p0 - p1) x (p2 - p1): counterclockwise points give -z, turned up
      // unless the orientation is kept.
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false, z},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true, -z},
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, true, z},
      {{{0, 0, 0}, {2, 0, 0}, {5, 0, 0}}, false, z},         // a line along x
      {{{0, 0, 0}, {0, 0, 3}, {0, 0, 4}}, false, {1, 0, 0}},  // a vertical line
  };
  for (const Case& c : cases) {
    ZaGeVector3d n = Dgn8::getNormal(c.points, c.keep, 1e-10, 1e-10);
    EXPECT_NEAR(n.x, c.expected.x, 1e-12);
    EXPECT_NEAR(n.y, c.expected.y, 1e-12);
    EXPECT_NEAR(n.z, c.expected.z, 1e-12);
  }
}

TEST(DgPolygonTests, PlanarityAndNearDuplicatePoints) {
  const ZaGePoint3d lifted[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}};
  EXPECT_FALSE(Dgn8::isPlanarPts(4, lifted, 0.1));
  EXPECT_TRUE(Dgn8::isPlanarPts(4, lifted, 1.0));
  EXPECT_TRUE(Dgn8::isPlanarPts(3, lifted, 0.0));
  const ZaGePoint3d collinearFirst[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 5, 0}};
  EXPECT_TRUE(Dgn8::isPlanarPts(5, collinearFirst, 1e-10));

  std::vector<ZaGePoint2d> four{{0, 0}, {0, 0.001}, {1, 0}, {1, 1}};
  EXPECT_EQ(Dgn8::removeEqualPoints(four, 0.01, 0.5).size(), 3u);
  std::vector<ZaGePoint2d> three{{0, 0}, {0, 0.001}, {1, 0}};
  EXPECT_EQ(Dgn8::removeEqualPoints(three, 0.5, 0.01).size(), 3u);  // two would be left: unchanged
  std::vector<ZaGePoint3d> pts{{0, 0, 0}, {0, 0, 1e-4}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}};
  EXPECT_EQ(Dgn8::removeEqualPoints(pts, 1e-3, 1e-3).size(), 3u);
  EXPECT_TRUE(Dgn8::removeEqualPoints(std::vector<ZaGePoint3d>{}, 1, 1).empty());
}

TEST(DgPolygonTests, TheAreaMeasureIsTwiceTheSignedAreaAboutTheNormal) {
  const ZaGeVector3d z(0, 0, 1);
  struct Case {
    std::vector<ZaGePoint3d> points;
    ZaGeVector3d normal;
    double expected;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, z, 2.0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, z, 2.0},  // open: closed back to the start
      {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, z, -2.0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, -z, -2.0},
      {{{0, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {1, 0, 0}, 6.0},
      {{{5, 5, 7}, {9, 5, 7}, {9, 8, 7}}, {0, 0, 2}, 12.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Dgn8::getSquare(c.points, c.normal), c.expected, 1e-12);
}

TEST(DgPolygonTests, ASegmentBecomesADegreeOneNurbsOverItsInterval) {
  const ZaGeLineSeg2d segment(ZaGePoint2d(0, 0), ZaGePoint2d(4, 2));
  ZaGeNurbCurve2d unit = Dgn8::createNurbCurve(segment, ZaGeInterval());
  ZaGeNurbCurve2d scaled = Dgn8::createNurbCurve(segment, ZaGeInterval(2.0, 5.0));
  for (const auto& [curve, lo, hi] : {std::tuple{&unit, 0.0, 1.0}, std::tuple{&scaled, 2.0, 5.0}}) {
    int degree;
    bool rational, periodic;
    ZaGeKnotVector knots;
    ZaGePoint2dArray points;
    ZaGeDoubleArray weights;
    curve->getDefinitionData(degree, rational, periodic, knots, points, weights);
    EXPECT_EQ(degree, 1);
    EXPECT_FALSE(rational);
    ASSERT_EQ(knots.length(), 4);
    EXPECT_DOUBLE_EQ(knots[0], lo);
    EXPECT_DOUBLE_EQ(knots[1], lo);
    EXPECT_DOUBLE_EQ(knots[2], hi);
    EXPECT_DOUBLE_EQ(knots[3], hi);
    ZaGePoint2d mid = curve->evalPoint((lo + hi) / 2);
    EXPECT_NEAR(mid.x, 2.0, 1e-12);
    EXPECT_NEAR(mid.y, 1.0, 1e-12);
  }
}

}  // namespace zatest_DgPolygonTestsTest
