#include <gtest/gtest.h>

#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeNurbsUtilsTest {

using namespace ZaGeNurbsUtils;

ZaGeKnotVector knotsOf(std::initializer_list<double> k) { return ZaGeKnotVector(int(k.size()), k.begin()); }

// Value, first and second derivative of N(i, 3) on knots 0,0,0,0,1,2,3,3,3,3,
// computed with scipy.interpolate.BSpline.
struct BasisRow {
  double u;
  double v[6][3];
};
const BasisRow kCubicBasis[] = {
    {0.0, {{1, -3, 6}, {0, 3, -9}, {0, 0, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {0.5,
     {{0.125, -0.75, 3}, {0.59375, -0.1875, -3.75}, {0.26041666666666663, 0.8125, 0.25},
      {0.020833333333333332, 0.125, 0.5}, {0, 0, 0}, {0, 0, 0}}},
    {1.0,
     {{0, 0, 0}, {0.25, -0.75, 1.5}, {0.58333333333333326, 0.25, -2.5}, {0.16666666666666666, 0.5, 1},
      {0, 0, 0}, {0, 0, 0}}},
    {1.7,
     {{0, 0, 0}, {0.00675, -0.0675, 0.45}, {0.34591666666666671, -0.6425, -0.05},
      {0.56158333333333332, 0.3425, -1.45}, {0.08575, 0.3675, 1.05}, {0, 0, 0}}},
    {3.0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, -3, -9}, {1, 3, 6}}},
};

// Catches a span search that returns an empty span, misses the snapping or
// answers for parameters outside the domain.
TEST(ZaGeNurbsUtils, LookForSpanTable) {
  const ZaGeKnotVector k = knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
  EXPECT_EQ(lookForSpan(0.0, k, 3), 3);
  EXPECT_EQ(lookForSpan(1.0, k, 3), 4);
  EXPECT_EQ(lookForSpan(3.0, k, 3), 5);
  EXPECT_EQ(lookForSpan(3.0 + 5e-11, k, 3), 5);
  EXPECT_EQ(lookForSpan(3.1, k, 3), -1);
  EXPECT_EQ(lookForSpan(-0.1, k, 3), -1);
  const ZaGeKnotVector d = knotsOf({0, 0, 0, 1, 1, 2, 2, 2});
  EXPECT_EQ(lookForSpan(1.0, d, 2), 4);
}

// Catches wrong recursion terms in the single basis functions and their
// derivatives (values from scipy), including the closed last span.
TEST(ZaGeNurbsUtils, DeBoorMatchesScipy) {
  const ZaGeKnotVector k = knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
  for (const BasisRow& row : kCubicBasis) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(deBoor(k, i, 3, row.u), row.v[i][0], 1e-12) << row.u << " " << i;
      EXPECT_NEAR(deBoorDer(k, i, 3, row.u), row.v[i][1], 1e-12) << row.u << " " << i;
      EXPECT_NEAR(deBoor2Der(k, i, 3, row.u), row.v[i][2], 1e-12) << row.u << " " << i;
    }
  }
  EXPECT_EQ(deBoor2Der(k, 2, 1, 0.5), 0.0);
  EXPECT_EQ(deBoorDer(k, 3, 0, 0.5), 0.0);
}

// Catches a triangular scheme or derivative table that disagrees with the
// single-function values, and a partition of unity that fails.
TEST(ZaGeNurbsUtils, SpanBasisAndDerivativesMatchScipy) {
  const ZaGeKnotVector k = knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
  for (const BasisRow& row : kCubicBasis) {
    SCOPED_TRACE(tableRow(kCubicBasis, row));
    double** ders = nullptr;
    const int span = dersBasisFunctions(k, 3, row.u, 2, ders);
    ASSERT_GE(span, 3);
    DoubleArray N;
    basisFunctions(span, row.u, 3, k, N);
    double sum0 = 0, sum1 = 0;
    for (int j = 0; j <= 3; ++j) {
      const int i = span - 3 + j;
      EXPECT_NEAR(ders[0][j], row.v[i][0], 1e-12);
      EXPECT_NEAR(ders[1][j], row.v[i][1], 1e-12);
      EXPECT_NEAR(ders[2][j], row.v[i][2], 1e-12);
      EXPECT_NEAR(N[unsigned(j)], row.v[i][0], 1e-12);
      sum0 += ders[0][j];
      sum1 += ders[1][j];
    }
    EXPECT_NEAR(sum0, 1.0, 1e-14);
    EXPECT_NEAR(sum1, 0.0, 1e-12);
    delete2DArrayD(ders);
    EXPECT_EQ(ders, nullptr);
  }
  double** untouched = reinterpret_cast<double**>(0x10);
  EXPECT_EQ(dersBasisFunctions(k, 3, 4.0, 1, untouched), -1);
  EXPECT_EQ(untouched, reinterpret_cast<double**>(0x10));
}

// Catches off-by-one interior knots and scaling that recomputes instead of
// scaling the spacing.
TEST(ZaGeNurbsUtils, UniformAndScaledKnots) {
  ZaGeKnotVector k;
  makeUniformKnots(k, 3, 10, 0.0, 1.0);
  const double want[] = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
  ASSERT_EQ(k.length(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(k[i], want[i]);
  makeUniformKnots(k, 3, 8, 0.0, 1.0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(k[i], i < 4 ? 0.0 : 1.0);
  ZaGeKnotVector s = knotsOf({0, 0, 1, 1});
  scaleKnots(s, 2, 5);
  EXPECT_EQ(s[0], 2.0);
  EXPECT_EQ(s[1], 2.0);
  EXPECT_EQ(s[2], 5.0);
  EXPECT_EQ(s[3], 5.0);
  ZaGeKnotVector empty;
  scaleKnots(empty, 2, 5);
  EXPECT_TRUE(empty.isEmpty());
}

// Catches a binomial table filled without the look-ahead rows or read at the
// wrong row offset.
TEST(ZaGeNurbsUtils, BinomialTable) {
  IntArray table;
  int rows = -1;
  EXPECT_EQ(binCoef(table, rows, 3, 1), 3);
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(table.length(), 45u);
  EXPECT_EQ(binCoef(table, rows, 5, 2), 10);
  EXPECT_EQ(binCoef(table, rows, 0, 0), -1);
  EXPECT_EQ(binCoef(table, rows, 4, 0), 1);
  EXPECT_EQ(binCoef(table, rows, 12, 6), 924);
}

// Catches a row-pointer matrix whose rows overlap or whose terminator is missing.
TEST(ZaGeNurbsUtils, RowPointerMatrix) {
  double** m = new2DArrayD(3, 2);
  EXPECT_EQ(m[1], m[0] + 2);
  EXPECT_EQ(m[2], m[0] + 4);
  EXPECT_EQ(m[3], nullptr);
  delete2DArrayD(m);
  EXPECT_EQ(m, nullptr);
  delete2DArrayD(m);
  double** none = new2DArrayD(0, 4);
  EXPECT_EQ(none[0], nullptr);
  delete2DArrayD(none);
  EXPECT_THROW(new2DArrayD(-2, 2), std::bad_array_new_length);
}

}  // namespace zatest_ZaGeNurbsUtilsTest
