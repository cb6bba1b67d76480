#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix.h"

namespace zatest_ZaGeMatrixTest {

// Rows listed top to bottom.
ZaGeMatrix matrixOf(int n, std::initializer_list<double> rowsTopDown) {
  ZaGeMatrix m(n);
  int k = 0;
  for (double v : rowsTopDown) {
    m.at(k % n, k / n) = v;
    ++k;
  }
  return m;
}

double el(const ZaGeMatrix& m, int row, int col) { return m.at(col, row); }

// Catches pivoting that ignores off-diagonal pivots or reorders the result.
TEST(ZaGeMatrix, InverseTable) {
  ZaGeMatrix zero(0);
  EXPECT_TRUE(zero.inverse());
  ZaGeMatrix one = matrixOf(1, {4});
  EXPECT_TRUE(one.inverse());
  EXPECT_EQ(el(one, 0, 0), 0.25);
  ZaGeMatrix anti = matrixOf(2, {0, 2, 3, 0});
  EXPECT_TRUE(anti.inverse());
  EXPECT_DOUBLE_EQ(el(anti, 0, 1), 1.0 / 3);
  EXPECT_DOUBLE_EQ(el(anti, 1, 0), 0.5);
  EXPECT_EQ(el(anti, 0, 0), 0.0);
  EXPECT_EQ(el(anti, 1, 1), 0.0);
  // numpy.linalg.inv of the same matrix.
  ZaGeMatrix full = matrixOf(3, {4, 1, 2, 1, 3, 0.5, 2, -1, 5});
  const double want[3][3] = {{0.35227272727272724, -0.1590909090909091, -0.125},
                             {-0.09090909090909091, 0.36363636363636365, 0.0},
                             {-0.1590909090909091, 0.13636363636363635, 0.25}};
  ASSERT_TRUE(full.inverse());
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(el(full, r, c), want[r][c], 1e-15);
  }
}

// Catches a singularity test with the wrong sense and free rows and columns
// that are not marked.
TEST(ZaGeMatrix, SingularInverse) {
  ZaGeMatrix z(2);
  EXPECT_FALSE(z.inverse());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(z[unsigned(i)], 1e300);
  ZaGeMatrix s = matrixOf(2, {1, 2, 2, 4});
  EXPECT_FALSE(s.inverse());
  EXPECT_EQ(el(s, 0, 0), 1e300);
  EXPECT_EQ(el(s, 0, 1), 1e300);
  EXPECT_EQ(el(s, 1, 0), 1e300);
  EXPECT_EQ(el(s, 1, 1), 0.25);
  ZaGeMatrix tiny = matrixOf(1, {1e-99});
  EXPECT_TRUE(tiny.inverse());
  ZaGeMatrix tinier = matrixOf(1, {5e-100});
  EXPECT_FALSE(tinier.inverse());
  EXPECT_EQ(el(tinier, 0, 0), 1e300);
}

// Catches an index test on (i, j) instead of the flat index.
TEST(ZaGeMatrix, FlatIndexTest) {
  ZaGeMatrix m = matrixOf(2, {1, 2, 3, 4});
  EXPECT_EQ(m.at(2, 0), 3.0);
  EXPECT_THROW(m.at(0, 2), ZaError_InvalidIndex);
  EXPECT_THROW(m.at(-1, 0), ZaError_InvalidIndex);
  ZaGeMatrix id(3);
  id.MakeI();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(el(id, r, c), r == c ? 1.0 : 0.0);
  }
}

// Catches a product that reads updated elements or writes on a count mismatch.
TEST(ZaGeMatrix, ProductsWithPointsAndVectors) {
  ZaGeMatrix m = matrixOf(2, {1, 2, 3, 4});
  ZaGeMatrix::PointArray x, y, shortY;
  x.append(ZaGePoint3d(1, 0, 2));
  x.append(ZaGePoint3d(0, 1, 1));
  y.resize(2);
  shortY.append(ZaGePoint3d(9, 9, 9));
  EXPECT_TRUE(m.mult(x, y));
  expectNear(y[0], ZaGePoint3d(1, 2, 4));
  expectNear(y[1], ZaGePoint3d(3, 4, 10));
  EXPECT_FALSE(m.mult(x, shortY));
  expectNear(shortY[0], ZaGePoint3d(9, 9, 9));
  ZaGeVector v;
  v.append(1);
  v.append(1);
  v *= m;
  EXPECT_EQ(v[0], 3.0);
  EXPECT_EQ(v[1], 7.0);
  ZaGeVector three, two;
  for (double d : {1.0, 2.0, 3.0}) three.append(d);
  two.append(10);
  two.append(20);
  EXPECT_THROW(three += two, ZaError_InvalidIndex);
  EXPECT_EQ(three[0], 11.0);
  EXPECT_EQ(three[1], 22.0);
  EXPECT_EQ(three[2], 3.0);
}

}  // namespace zatest_ZaGeMatrixTest
