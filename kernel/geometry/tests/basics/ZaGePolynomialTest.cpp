/*
 * Checks root finding, arithmetic and degree trimming of polynomials whose coefficients are listed
 * from the constant term up. One helper builds a polynomial from such a list, another copies the
 * found roots into a vector sized by the returned count. One root table is compared in the exact
 * order written, the other only after sorting, so the first alone pins the order.
 */
#include "geometry/basics/ZaGePolynomial.h"
#include "runtime/testsupport/ZaTestTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zatest_ZaGePolynomialTest {

ZaGePolynomial poly(std::initializer_list<double> c) {
  ZaGePolynomial p;
  for (double v : c) p.append(v);
  return p;
}

std::vector<double> roots(const ZaGePolynomial& p, bool keepMultiple) {
  // Four slots are enough because degree four is the highest that yields roots in these tests; the
  // quintic row expects none.
  double r[4];
  return std::vector<double>(r, r + p.findRoots(r, keepMultiple));
}

struct RootCase {
  std::initializer_list<double> coeffs;  // constant term first
  bool keepMultiple;
  std::vector<double> expected;          // in the order the finder writes them
};

// Catches wrong branch order or root order in the closed-form finders.
TEST(ZaGePolynomial, RootsInDocumentedOrder) {
  // Without keepMultiple a repeated root is written once; with it, x^3 - x^2 gives 0, 1, 0, the
  // second zero coming last. The quintic row expects an empty result although -1 is a real root of
  // it.
  const RootCase cases[] = {
      {{1, -2, 1}, false, {1}},
      {{1, -2, 1}, true, {1, 1}},
      {{1, 0, 1}, false, {}},
      {{6, -7, 0, 1}, false, {2, -3, 1}},
      {{2, -3, 0, 1}, false, {-2, 1}},
      {{2, -3, 0, 1}, true, {-2, 1, 1}},
      {{0, -1, 0, 1}, false, {0, 1, -1}},
      {{0, 0, -1, 1}, false, {0, 1}},
      {{0, 0, -1, 1}, true, {0, 1, 0}},
      {{4, 0, -5, 0, 1}, false, {2, -2, 1, -1}},
      {{1, -4, 6, -4, 1}, false, {1}},
      {{1, -4, 6, -4, 1}, true, {1, 1}},
      {{3}, false, {}},
      {{1, 1, 1, 1, 1, 1}, false, {}},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const std::vector<double> got = roots(poly(c.coeffs), c.keepMultiple);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9);
  }
  // x^3 + x + 1 has one real root; its complex pair must not be counted.
  const std::vector<double> single = roots(poly({1, 1, 0, 1}), false);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NEAR(single[0], -0.6823278038280193, 1e-12);
}

// Catches faults in the shifted quartic and the Cardano path; values from numpy.roots.
TEST(ZaGePolynomial, RootsAgreeWithNumpy) {
  const struct {
    std::initializer_list<double> coeffs;
    std::vector<double> sorted;
  } cases[] = {
      {{24, -50, 35, -10, 1}, {1, 2, 3, 4}},
      {{1, 3, -11, -3, 2}, {-1.8440125660036368, -0.1981609056813726, 0.4412646687738107, 3.100908802911202}},
      {{24, -14, -13, 2, 1}, {-4, -2, 1, 3}},
      {{-0.5, -1, 0, 0, 1}, {-0.4565526370148527, 1.1299007279131668}},
      {{2, -4, -1, 1}, {-1.813606502648331, 0.4706834198711606, 2.34292308277717}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    std::vector<double> got = roots(poly(c.coeffs), false);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), c.sorted.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.sorted[i], 1e-9);
  }
}

// Catches a wrong length of the array form and of sums and products.
TEST(ZaGePolynomial, ArithmeticAndArrayForm) {
  ZaGeDoubleArray r;
  poly({6, -7, 0, 1}).findRoots(r, false);
  EXPECT_EQ(r.length(), 3u);
  ZaGePolynomial sum, product, deriv;
  sum.setToSum(poly({1, 2}), poly({1, 1, 3}));
  EXPECT_EQ(sum, poly({2, 3, 3}));
  product.setToProduct(poly({-1, 1}), poly({1, 1}));
  EXPECT_EQ(product, poly({-1, 0, 1}));
  EXPECT_DOUBLE_EQ(product(3.0), 8.0);
  product.getDerivative(deriv);
  EXPECT_EQ(deriv, poly({0, 2}));
  // The result 1 for 5 - x shows that the norm is neither the largest coefficient nor the
  // Euclidean length.
  EXPECT_DOUBLE_EQ(poly({5, -1}).norm(), 1.0);
}

// Catches a leading-coefficient trim that stops too early or goes too far.
TEST(ZaGePolynomial, KillDummyDegreeAndStandartize) {
  ZaGePolynomial p = poly({1, 2, 1e-12});
  p.killDummyDegree(1e-9);
  EXPECT_EQ(p, poly({1, 2}));
  // A constant below the tolerance is trimmed too, which leaves no coefficients at all.
  ZaGePolynomial q = poly({1e-12});
  q.killDummyDegree(1e-9);
  EXPECT_TRUE(q.isEmpty());
  // p is still 1 + 2x from the trim above; dividing by the leading 2 gives 0.5 + x.
  p.standartize();
  EXPECT_EQ(p, poly({0.5, 1}));
}

}  // namespace zatest_ZaGePolynomialTest
