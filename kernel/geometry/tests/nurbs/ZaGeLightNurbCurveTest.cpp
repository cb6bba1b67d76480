/*
 * Checks splitting, cutting, conversion and validation of light curves on one clamped cubic, with
 * and without weights. The curves borrow file-level arrays, so a result whose pointer equals the
 * array's shows that nothing was copied. Expected points come from evaluating the uncut curve at
 * the same parameter, which means pieces must keep the original parametrization. It also means an
 * error shared by the evaluator and the pieces would not show here. Pieces built with an allocator
 * are reset before their variables are reused or dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_ZaGeLightNurbCurveTest {

// Ten knots for six points and degree 3. The spans have lengths 1, 1.5 and 1.5, so code that
// assumes uniform knots gives wrong points.
const std::vector<double> kKnots = {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
const std::vector<ZaGePoint3d> kPoints = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 1}};
const std::vector<double> kWeights = {1, 2, 0.5, 1, 3, 1};

// The returned curve points into the constant vectors above, which outlive the tests, so returning
// it by value is fine. An empty weight view makes it non-rational.
ZaGeLightNurbCurve borrowed(bool rational) {
  ZaGeLightNurbCurve c;
  c.initBorrowFrom({kKnots.data(), unsigned(kKnots.size())}, {kPoints.data(), unsigned(kPoints.size())},
                   rational ? ZaGeArrayView<const double>(kWeights.data(), 6) : ZaGeArrayView<const double>());
  return c;
}

ZaGePoint3d at(const ZaGeLightNurbCurve& c, double t) {
  // Room for one vector requests the point alone, without derivatives.
  ZaGeVector3d out[1];
  c.evaluate(t, {out, 1}, 1e-9);
  return out[0].asPoint();
}

// Catches split halves (rational and not) that do not follow the curve or do
// not meet at the split point.
TEST(ZaGeLightNurbCurve, SplitFollowsCurve) {
  for (bool rational : {false, true}) {
    const ZaGeLightNurbCurve c = borrowed(rational);
    // One parameter inside the first span, one exactly on a knot and one in the last span.
    for (double t : {0.6, 1.0, 3.1}) {
      ZaGeLightNurbCurve left, right;
      ASSERT_TRUE(c.splitAt(t, left, right, ZaGeAllocator::g_defaultAlloc(), 1e-9));
      // Exact comparison: the end knot has to be t itself, not a value rounded near it.
      EXPECT_EQ(left.knots[left.knots.count - 1], t);
      EXPECT_EQ(right.knots[0], t);
      expectNear(left.points[left.points.count - 1], at(c, t), 1e-12);
      expectNear(right.points[0], at(c, t), 1e-12);
      expectNear(at(left, t * 0.5), at(c, t * 0.5), 1e-12);
      expectNear(at(right, (t + 4) * 0.5), at(c, (t + 4) * 0.5), 1e-12);
      left.reset();
      right.reset();
    }
  }
}

// Catches splits at the ends that allocate, and a failing split that is
// reported as success.
TEST(ZaGeLightNurbCurve, SplitAtEnds) {
  const ZaGeLightNurbCurve c = borrowed(false);
  ZaGeLightNurbCurve left, right;
  // 1e-10 is within the tolerance of the domain start, so there is no left half and splitAt
  // reports false. splitAtAlways accepts an end: it leaves the left curve empty and lets the right
  // one borrow the original points.
  EXPECT_FALSE(c.splitAt(1e-10, left, right, ZaGeAllocator::g_defaultAlloc(), 1e-9));
  c.splitAtAlways(0.0, left, right, ZaGeAllocator::g_defaultAlloc(), 1e-9);
  EXPECT_EQ(left.points.count, 0u);
  EXPECT_EQ(right.points.ptr, kPoints.data());
  // Knot 1 is fourfold in a cubic, one more than the degree, and this split fails there. Both
  // halves of the failure are checked: splitAt returns false, splitAtAlways throws.
  const std::vector<double> full = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
  const std::vector<ZaGePoint3d> pts(8, ZaGePoint3d(1, 1, 1));
  ZaGeLightNurbCurve broken;
  broken.initBorrowFrom({full.data(), 12}, {pts.data(), 8}, {});
  EXPECT_FALSE(broken.splitAt(1.0, left, right, ZaGeAllocator::g_defaultAlloc(), 1e-9));
  EXPECT_THROW(broken.splitAtAlways(1.0, left, right, ZaGeAllocator::g_defaultAlloc(), 1e-9), ZaError);
}

// Catches a cut that does not follow the curve, does not clamp, or copies a
// curve that already is the requested piece.
TEST(ZaGeLightNurbCurve, CutInterval) {
  for (bool rational : {false, true}) {
    const ZaGeLightNurbCurve c = borrowed(rational);
    ZaGeLightNurbCurve piece;
    // Both ends lie inside spans and the range crosses the knots 1 and 2.5.
    ASSERT_TRUE(c.cutInterval(ZaGeRange(0.4, 2.9), piece, ZaGeAllocator::g_defaultAlloc(), 1e-9));
    expectNear(piece.points[0], at(c, 0.4), 1e-12);
    expectNear(piece.points[piece.points.count - 1], at(c, 2.9), 1e-12);
    for (double t : {0.5, 1.0, 2.0, 2.8}) expectNear(at(piece, t), at(c, t), 1e-12);
    EXPECT_EQ(piece.knots[0], 0.4);
    // Knots 0 to 3 all equal 0.4, so the piece is clamped at its start.
    EXPECT_EQ(piece.knots[3], 0.4);
    piece.reset();
    ZaGeLightNurbCurve whole;
    ASSERT_TRUE(c.cutInterval(ZaGeRange(0, 4), whole, ZaGeAllocator::g_defaultAlloc(), 1e-9));
    // A null allocator and the original pointer show that the whole-domain cut borrows the data.
    EXPECT_EQ(whole.allocator, nullptr);
    EXPECT_EQ(whole.points.ptr, kPoints.data());
    // A range narrower than the tolerance gives no piece, and neither does [4, 5] below, which
    // meets the domain in its end point alone.
    EXPECT_FALSE(c.cutInterval(ZaGeRange(1, 1 + 1e-10), piece, ZaGeAllocator::g_defaultAlloc(), 1e-9));
    piece.reset();
    EXPECT_FALSE(c.cutInterval(ZaGeRange(4, 5), piece, ZaGeAllocator::g_defaultAlloc(), 1e-9));
    piece.reset();
  }
}

// Catches full-curve conversions that lose the weights or the shape, and a
// validation that does not throw the documented error.
TEST(ZaGeLightNurbCurve, FullCurvesAndValidation) {
  const ZaGeLightNurbCurve c = borrowed(true);
  // The caller owns the created curve, as it does the results of the pointer overloads of splitAt
  // and cutInterval below.
  std::unique_ptr<ZaGeNurbCurve3d> full(c.createGeCurve3d(1e-9));
  EXPECT_TRUE(full->isRational());
  expectNear(full->evalPoint(1.3), at(c, 1.3), 1e-12);
  ZaGeNurbCurve3d *l = nullptr, *r = nullptr;
  EXPECT_TRUE(c.splitAt(2.0, l, r, 1e-9));
  std::unique_ptr<ZaGeNurbCurve3d> lo(l), ro(r);
  expectNear(l->evalPoint(1.3), at(c, 1.3), 1e-12);
  expectNear(r->evalPoint(3.3), at(c, 3.3), 1e-12);
  ZaGeNurbCurve3d* cut = nullptr;
  ASSERT_TRUE(c.cutInterval(ZaGeRange(0.5, 3.5), cut, 1e-9));
  std::unique_ptr<ZaGeNurbCurve3d> co(cut);
  expectNear(cut->evalPoint(1.7), at(c, 1.7), 1e-12);
  // A valid curve must pass silently; an exception here would fail the test.
  c.validate(1e-9);
  const std::vector<double> negative = {1, -1, 1, 1, 1, 1};
  ZaGeLightNurbCurve bad;
  bad.initBorrowFrom(c.knots, c.points, {negative.data(), 6});
  try {
    bad.validate(1e-9);
    FAIL() << "no error";
  } catch (const ZaError& e) {
    const std::wstring w(e.context()->description().c_str());
    EXPECT_EQ(std::string(w.begin(), w.end()), "Weight 1 negative: -1");
  }
  ZaGeLightNurbCurve empty;
  // The minimum corner of a box without points is the largest finite double, not 0, so an empty
  // curve does not appear to cover the origin.
  EXPECT_EQ(empty.bounds().minPoint().x, 1.7976931348623157e308);
}

}  // namespace zatest_ZaGeLightNurbCurveTest
