// Tests of the 2D bound block: both forms, conversion between them, growth,
// containment, disjointness and motions.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaGeBoundBlock2dTest {

const double kPi = std::acos(-1.0);

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

void expectMinMax(const ZaGeBoundBlock2d& b, const ZaGePoint2d& lo, const ZaGePoint2d& hi, double eps = 1e-12) {
  ZaGePoint2d mn, mx;
  b.getMinMaxPoints(mn, mx);
  expectNear(mn, lo, eps);
  expectNear(mx, hi, eps);
}

// Catches a default block that is empty instead of the box at the origin,
// and an extend that does not grow it.
TEST(ZaGeBoundBlock2d, DefaultBlock) {
  ZaGeBoundBlock2d b;
  EXPECT_TRUE(b.isBox());
  EXPECT_TRUE(b.contains(pt(0, 0)));
  EXPECT_FALSE(b.contains(pt(0.1, 0)));
  b.extend(pt(2, 3));
  expectMinMax(b, pt(0, 0), pt(2, 3));
  EXPECT_EQ(b.type(), ZaGe::kBoundBlock2d);
  EXPECT_TRUE(b.isKindOf(ZaGe::kEntity2d));
}

// Catches a constructor that keeps unordered corners, and a set that orders
// them (an invalid box must stay invalid until extended).
TEST(ZaGeBoundBlock2d, ConstructorOrdersSetDoesNot) {
  ZaGeBoundBlock2d b(pt(3, 1), pt(1, 2));
  expectMinMax(b, pt(1, 1), pt(3, 2));
  b.set(pt(3, 1), pt(1, 2));
  expectMinMax(b, pt(3, 1), pt(1, 2));
  EXPECT_FALSE(b.contains(pt(2, 1.5)));
  EXPECT_FALSE(b.contains(pt(3, 1)));
  b.extend(pt(7, 8));
  expectMinMax(b, pt(7, 8), pt(7, 8));
}

// Catches wrong extreme points, centre, corner and edges of the general form
// and of a box read as general.
TEST(ZaGeBoundBlock2d, GeneralFormQueries) {
  ZaGeBoundBlock2d b(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(1, 1));
  EXPECT_FALSE(b.isBox());
  expectMinMax(b, pt(0, 0), pt(3, 1));
  ZaGePoint2d base;
  ZaGeVector2d e1, e2;
  ZaGeBoundBlock2d(pt(1, 2), pt(4, 7)).get(base, e1, e2);
  EXPECT_EQ(base, pt(1, 2));
  EXPECT_EQ(e1, ZaGeVector2d(3, 0));
  EXPECT_EQ(e2, ZaGeVector2d(0, 5));
  // centre (1.5, 0.5) shows through disjointness from a box just beyond it
  EXPECT_FALSE(b.isDisjoint(ZaGeBoundBlock2d(pt(1.5, 0.5), pt(1.5, 0.5))));
}

// Catches swell that does not grow a parallelogram by d along each edge, and
// a zero edge that divides by zero.
TEST(ZaGeBoundBlock2d, Swell) {
  ZaGeBoundBlock2d b(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(0, 2));
  b.swell(1.0);
  ZaGePoint2d base;
  ZaGeVector2d e1, e2;
  b.get(base, e1, e2);
  EXPECT_EQ(base, pt(-1, -1));
  EXPECT_EQ(e1, ZaGeVector2d(4, 0));
  EXPECT_EQ(e2, ZaGeVector2d(0, 4));
  ZaGeBoundBlock2d box(pt(0, 0), pt(1, 1));
  box.swell(0.5);
  expectMinMax(box, pt(-0.5, -0.5), pt(1.5, 1.5));

  ZaGeBoundBlock2d thin(pt(0, 0), ZaGeVector2d(3, 4), ZaGeVector2d(0, 0));
  thin.swell(1.0);
  thin.get(base, e1, e2);
  expectNear(base, pt(-0.6 + 0.8, -0.8 - 0.6));
  expectNear(e1, ZaGeVector2d(4.2, 5.6));
  expectNear(e2, ZaGeVector2d(-1.6, 1.2));
  EXPECT_TRUE(thin.contains(pt(1.5 - 0.8 * 0.9, 2 + 0.6 * 0.9)));
  EXPECT_FALSE(thin.contains(pt(1.5 - 0.8 * 1.1, 2 + 0.6 * 1.1)));
}

// Catches containment of a parallelogram tested on the axis-aligned hull,
// and a point-block with zero edges that answers NaN comparisons.
TEST(ZaGeBoundBlock2d, Contains) {
  const ZaGeBoundBlock2d b(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(1, 1));
  const struct {
    ZaGePoint2d p;
    bool in;
  } cases[] = {{pt(1, 0.5), true}, {pt(2.9, 0.95), true}, {pt(0.1, 0.9), false}, {pt(3, 1), true},
               {pt(-1e-11, 0), true}, {pt(-1e-9, 0), false}};
  for (const auto& c : cases) EXPECT_EQ(b.contains(c.p), c.in) << c.p.x << "," << c.p.y;
  const ZaGeBoundBlock2d point(pt(1, 1), ZaGeVector2d(0, 0), ZaGeVector2d(0, 0));
  EXPECT_TRUE(point.contains(pt(1, 1)));
  EXPECT_FALSE(point.contains(pt(1, 1.1)));
}

// Catches extend of a general block that moves the base the wrong way or
// grows an edge that already reaches the point.
TEST(ZaGeBoundBlock2d, ExtendGeneral) {
  ZaGeBoundBlock2d b(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(0, 1));
  b.extend(pt(-1, 3));
  ZaGePoint2d base;
  ZaGeVector2d e1, e2;
  b.get(base, e1, e2);
  EXPECT_EQ(base, pt(-1, 0));
  EXPECT_EQ(e1, ZaGeVector2d(3, 0));
  EXPECT_EQ(e2, ZaGeVector2d(0, 3));
  EXPECT_FALSE(b.isBox());
}

// Catches boxes apart by less than the tolerance reported disjoint, and a
// separating-axis test that misses a rotated block's gap.
TEST(ZaGeBoundBlock2d, Disjoint) {
  const ZaGeBoundBlock2d a(pt(0, 0), pt(1, 1));
  const ZaGeTol tol(0.1);
  EXPECT_FALSE(a.isDisjoint(ZaGeBoundBlock2d(pt(1.05, 0), pt(2, 1)), tol));
  EXPECT_TRUE(a.isDisjoint(ZaGeBoundBlock2d(pt(1.2, 0), pt(2, 1)), tol));
  // A diamond whose hull overlaps the box but whose edge passes its corner.
  const ZaGeBoundBlock2d diamond(pt(1.5, 1.5), ZaGeVector2d(1, -1), ZaGeVector2d(1, 1));
  EXPECT_TRUE(a.isDisjoint(diamond));
  EXPECT_TRUE(diamond.isDisjoint(a));
  const ZaGeBoundBlock2d touching(pt(0.5, 1.5), ZaGeVector2d(1, -1), ZaGeVector2d(1, 1));
  EXPECT_FALSE(a.isDisjoint(touching));
  EXPECT_FALSE(touching.isDisjoint(a));
}

// Catches a transformed box that stays general after a quarter turn, or
// becomes a box after a turn of 30 degrees.
TEST(ZaGeBoundBlock2d, Transform) {
  ZaGeBoundBlock2d b(pt(0, 0), pt(2, 1));
  b.rotateBy(kPi / 2);
  EXPECT_TRUE(b.isBox());
  expectMinMax(b, pt(-1, 0), pt(0, 2), 1e-15);
  ZaGeBoundBlock2d c(pt(0, 0), pt(2, 1));
  c.rotateBy(kPi / 6);
  EXPECT_FALSE(c.isBox());
  c.translateBy(ZaGeVector2d(1, 1));
  ZaGePoint2d base;
  ZaGeVector2d e1, e2;
  c.get(base, e1, e2);
  EXPECT_EQ(base, pt(1, 1));
  expectNear(e1, ZaGeVector2d(2 * std::cos(kPi / 6), 2 * std::sin(kPi / 6)));
  ZaGeBoundBlock2d m(pt(1, 1), pt(2, 3));
  m.mirror(ZaGeLine2d(pt(0, 0), ZaGeVector2d(0, 1)));
  EXPECT_TRUE(m.isBox());
  expectMinMax(m, pt(-2, 1), pt(-1, 3), 1e-15);
  ZaGeBoundBlock2d dot;
  EXPECT_THROW(dot.scaleBy(2.0), ZaError);
}

// Catches setToBox that drops the edges, and equality that ignores them.
TEST(ZaGeBoundBlock2d, FormsAndEquality) {
  ZaGeBoundBlock2d g(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(0, 1));
  g.setToBox(true);
  EXPECT_TRUE(g.isBox());
  expectMinMax(g, pt(0, 0), pt(2, 1));
  EXPECT_FALSE(g.isEqualTo(ZaGeBoundBlock2d(pt(0, 0), pt(2, 1))));
  g.setToBox(false);
  EXPECT_FALSE(g.isBox());
  EXPECT_TRUE(g.isEqualTo(ZaGeBoundBlock2d(pt(0, 0), ZaGeVector2d(2, 0), ZaGeVector2d(0, 1))));
  ZaGeBoundBlock2d copy(g);
  EXPECT_TRUE(copy == g);
  ZaGeBoundBlock2d assigned;
  assigned = g;
  EXPECT_TRUE(assigned == g);
}

}  // namespace zatest_ZaGeBoundBlock2dTest
