#include <gtest/gtest.h>

#include <vector>

#include "GeTestSupport.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace zatest_ZaGeLightNurbsSurfaceTest {

using Utils = ZaGeLightNurbsUtils;

// A row-major grid with its knots; rows along u.
struct Grid {
  ZaGeKnotVector u, v;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  int numU = 0, numV = 0;
};

ZaGePoint3d evalLine(const ZaGeDoubleArray& knots, const std::vector<ZaGePoint3d>& pts, double t) {
  ZaGeLightNurbCurve c;
  c.initBorrowFrom(geConstView(knots), {pts.data(), unsigned(pts.size())}, {});
  ZaGeVector3d out[1];
  c.evaluate(t, {out, 1}, 1e-9);
  return out[0].asPoint();
}

// Tensor-product point: each column evaluated at u, then the row at v.
ZaGePoint3d evalGrid(const Grid& g, double u, double v) {
  std::vector<ZaGePoint3d> row;
  for (int c = 0; c < g.numV; ++c) {
    std::vector<ZaGePoint3d> col;
    for (int r = 0; r < g.numU; ++r) col.push_back(g.points[unsigned(r * g.numV + c)]);
    row.push_back(evalLine(g.u.getArray(), col, u));
  }
  return evalLine(g.v.getArray(), row, v);
}

// Degree 2 in u (4 rows), degree 1 in v (3 columns).
Grid sample() {
  Grid g;
  const double uk[] = {0, 0, 0, 1, 2, 2, 2}, vk[] = {0, 0, 1, 3, 3};
  g.u = ZaGeKnotVector(7, uk);
  g.v = ZaGeKnotVector(5, vk);
  g.numU = 4;
  g.numV = 3;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) g.points.append(ZaGePoint3d(r, c, (r * 7 + c * 3) % 5));
  }
  return g;
}

// Catches surface refinement that moves the surface or miscounts the grid.
TEST(ZaGeLightNurbsSurface, InsertionKeepsShape) {
  const Grid before = sample();
  for (bool inU : {true, false}) {
    Grid g = sample();
    ZaGeDoubleArray values;
    ZaGeIntArray mults;
    values.append(inU ? 0.5 : 2.0);
    mults.append(2);
    ZaGeDoubleArray uk = g.u.getArray(), vk = g.v.getArray();
    ASSERT_TRUE(Utils::insertMultipleKnotsSurface(2, 1, uk, vk, g.points, g.weights, values, mults, g.numU, g.numV,
                                                  inU, 1e-9));
    g.u = ZaGeKnotVector(uk);
    g.v = ZaGeKnotVector(vk);
    EXPECT_EQ(g.numU, inU ? 6 : 4);
    EXPECT_EQ(g.numV, inU ? 3 : 4);
    EXPECT_EQ(g.points.length(), unsigned(g.numU * g.numV));
    for (double u : {0.25, 1.0, 1.7}) {
      for (double v : {0.5, 2.2}) expectNear(evalGrid(g, u, v), evalGrid(before, u, v), 1e-12);
    }
  }
}

// Catches a patch whose corners leave the surface.
TEST(ZaGeLightNurbsSurface, CutPatch) {
  const Grid before = sample();
  Grid g = sample();
  ASSERT_TRUE(Utils::cutNurbSurface(2, 1, g.numU, g.numV, g.u, g.v, g.points, g.weights, 0.5, 1.5, 0.5, 2.5));
  EXPECT_EQ(g.points.length(), unsigned(g.numU * g.numV));
  expectNear(g.points[0], evalGrid(before, 0.5, 0.5), 1e-12);
  expectNear(g.points.last(), evalGrid(before, 1.5, 2.5), 1e-12);
  expectNear(evalGrid(g, 1.2, 1.1), evalGrid(before, 1.2, 1.1), 1e-12);
  Grid same = sample();
  EXPECT_TRUE(Utils::clampSurface(2, 1, same.numU, same.numV, same.u, same.v, same.points, same.weights));
  EXPECT_EQ(same.numU, 4);
  EXPECT_FALSE(Utils::cutNurbSurface(2, 1, g.numU, g.numV, g.u, g.v, g.points, g.weights, 1.0, 0.5, 0.5, 2.5));
}

// Catches a repair that keeps rows after an interior group of full
// multiplicity or keeps surplus start columns.
TEST(ZaGeLightNurbsSurface, RepairOverMultipleKnots) {
  const double uk[] = {0, 0, 1, 1, 2, 2}, vk[] = {0, 0, 0, 1, 1};
  ZaGeKnotVector u(6, uk), v(5, vk);
  ZaGePoint3dArray p;
  ZaGeDoubleArray w;
  for (int i = 0; i < 12; ++i) p.append(ZaGePoint3d(i, 0, 0)), w.append(1.0 + i);
  int numU = 4, numV = 3;
  Utils::fixOverMultipleKnots(1, 1, numU, numV, u, v, p, w);
  EXPECT_EQ(numU, 2);
  EXPECT_EQ(numV, 2);
  EXPECT_EQ(u.length(), 4);
  EXPECT_EQ(v.length(), 4);
  ASSERT_EQ(p.length(), 4u);
  ASSERT_EQ(w.length(), 4u);
  EXPECT_EQ(p[0].x, 1.0);
  EXPECT_EQ(p[2].x, 4.0);
  EXPECT_EQ(w[3], 6.0);
}

// Catches a grid split whose strides or alpha table disagree with the curve
// split of each row.
TEST(ZaGeLightNurbsSurface, GridSplitMatchesCurveSplit) {
  const double knots[] = {0, 0, 0, 1, 2, 2};  // t_(span - degree) .. for a quadratic at u = 0.7
  const ZaGePoint3d src[6] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {0, 5, 0}, {2, 2, 2}, {4, 0, 1}};
  const double srcW[6] = {1, 2, 1, 1, 0.5, 3};
  ZaGePoint3d left[6], right[6];
  double leftW[6], rightW[6];
  // Rows of three points; points along a row one element apart.
  Utils::surfaceSplitEvalDeBoor(3, 2, 0.7, knots, 2, src, srcW, 1, 3, left, leftW, 1, 3, right, rightW, 1, 3);
  for (int row = 0; row < 2; ++row) {
    ZaGePoint3d p[3] = {src[row * 3], src[row * 3 + 1], src[row * 3 + 2]}, r[3];
    double w[3] = {srcW[row * 3], srcW[row * 3 + 1], srcW[row * 3 + 2]}, rw[3];
    Utils::curveSplitEvalDeBoor(3, 2, 0.7, knots, p, w, r, rw);
    for (int i = 0; i < 3; ++i) {
      expectNear(left[row * 3 + i], p[i], 1e-14);
      expectNear(right[row * 3 + i], r[i], 1e-14);
      EXPECT_NEAR(leftW[row * 3 + i], w[i], 1e-14);
      EXPECT_NEAR(rightW[row * 3 + i], rw[i], 1e-14);
    }
  }
}

}  // namespace zatest_ZaGeLightNurbsSurfaceTest
