// Tests of the 3D bound block in its box and general forms.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeBoundBlock3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeBoundBlock3dTest {

const double kPi = std::acos(-1.0);

void expectCorners(const ZaGeBoundBlock3d& b, const ZaGePoint3d& mn, const ZaGePoint3d& mx, double eps = 1e-12) {
  ZaGePoint3d lo, hi;
  b.getMinMaxPoints(lo, hi);
  expectNear(lo, mn, eps);
  expectNear(hi, mx, eps);
}

const ZaGeBoundBlock3dImpl& implOf(const ZaGeBoundBlock3d& b) {
  return *static_cast<const ZaGeBoundBlock3dImpl*>(ZaGeEntity3dImpl::getImpl(&b));
}

// Catches an empty box that contains points, that a swell makes non-empty,
// or that extend does not replace by the point.
TEST(ZaGeBoundBlock3d, EmptyBox) {
  ZaGeBoundBlock3d b;
  EXPECT_TRUE(b.isBox());
  EXPECT_EQ(b.type(), ZaGe::kBoundBlock3d);
  EXPECT_TRUE(b.isKindOf(ZaGe::kEntity3d));
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, 0, 0)})
    EXPECT_FALSE(b.contains(p));
  b.swell(9.9e19);
  EXPECT_FALSE(b.contains(ZaGePoint3d(0, 0, 0)));
  ZaGeBoundBlock3d c;
  c.extend(ZaGePoint3d(1, 2, 3));
  expectCorners(c, ZaGePoint3d(1, 2, 3), ZaGePoint3d(1, 2, 3));
  c.extend(ZaGePoint3d(-1, 5, 3));
  expectCorners(c, ZaGePoint3d(-1, 2, 3), ZaGePoint3d(1, 5, 3));
}

// Catches unordered corners and a wrong frame from a corner and edges,
// including the filler axes of zero-length edges.
TEST(ZaGeBoundBlock3d, SetForms) {
  ZaGeBoundBlock3d b(ZaGePoint3d(5, 0, 2), ZaGePoint3d(1, 3, 0));
  expectCorners(b, ZaGePoint3d(1, 0, 0), ZaGePoint3d(5, 3, 2));
  EXPECT_EQ(b.center(), ZaGePoint3d(3, 1.5, 1));

  const ZaGePoint3d base(1, 1, 1);
  b.set(base, ZaGeVector3d(), ZaGeVector3d(), ZaGeVector3d());
  EXPECT_TRUE(b.isBox());
  expectCorners(b, base, base);

  b.set(base, ZaGeVector3d(4, 0, 0), ZaGeVector3d(), ZaGeVector3d());
  EXPECT_FALSE(b.isBox());
  EXPECT_EQ(b.center(), ZaGePoint3d(3, 1, 1));
  EXPECT_EQ(implOf(b).maxOrHalfLengths, ZaGePoint3d(2, 0, 0));
  EXPECT_EQ(implOf(b).axis2, ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(implOf(b).axis3, ZaGeVector3d(0, -1, 0));
  ZaGePoint3d corner;
  ZaGeVector3d d1, d2, d3;
  b.get(corner, d1, d2, d3);
  EXPECT_EQ(corner, base);
  EXPECT_EQ(d1, ZaGeVector3d(4, 0, 0));
  EXPECT_EQ(d2, ZaGeVector3d());
  EXPECT_EQ(d3, ZaGeVector3d());
  EXPECT_FALSE(b.contains(base + ZaGeVector3d(2, 1, 0)));
  EXPECT_TRUE(b.contains(base + ZaGeVector3d(2, 0, 0)));
}

// Catches parallel or coplanar edges being accepted, a failed set changing
// the block, and a failed constructor keeping its pool block.
TEST(ZaGeBoundBlock3d, InvalidEdges) {
  const ZaGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const ZaGeVector3d bad[][3] = {{x, x * 2, z}, {x, y, x + y}, {x, ZaGeVector3d(), x * -3}};
  ZaGeBoundBlock3d b(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  for (const auto& e : bad) {
    SCOPED_TRACE(tableRow(bad, e));
    try {
      b.set(ZaGePoint3d(), e[0], e[1], e[2]);
      ADD_FAILURE() << "accepted";
    } catch (const ZaError& err) {
      EXPECT_EQ(err.code(), eInvalidInput);
    }
    EXPECT_TRUE(b.isBox());
    expectCorners(b, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
    EXPECT_EQ(implOf(b).axis1, x);
  }
  GeHeap* heap = GeHeapWrap<ZaGeBoundBlock3dImpl>::geHeap();
  const int used = heap->usedCount();
  EXPECT_THROW(ZaGeBoundBlock3d(ZaGePoint3d(), x, y, x + y), ZaError);
  EXPECT_EQ(heap->usedCount(), used);
}

// Catches the wrong form after a transformation and wrong extreme points of
// a rotated block.
TEST(ZaGeBoundBlock3d, TransformAndRotate) {
  const ZaGeMatrix3d quarter = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis);
  ZaGeBoundBlock3d a(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 3)), b(a);
  a.transformBy(quarter);
  EXPECT_TRUE(a.isBox());
  expectCorners(a, ZaGePoint3d(-2, 0, 0), ZaGePoint3d(0, 1, 3));
  b.rotateBy(kPi / 2, ZaGeVector3d::kZAxis);
  EXPECT_FALSE(b.isBox());
  expectCorners(b, ZaGePoint3d(-2, 0, 0), ZaGePoint3d(0, 1, 3));

  ZaGeBoundBlock3d unit(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  unit.transformBy(ZaGeMatrix3d::rotation(kPi / 4, ZaGeVector3d::kZAxis));
  EXPECT_FALSE(unit.isBox());
  const ZaGeVector3d span = unit.maxPoint() - unit.minPoint();
  expectNear(span, ZaGeVector3d(std::sqrt(2.0), std::sqrt(2.0), 1));

  ZaGeBoundBlock3d moved(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  moved.translateBy(ZaGeVector3d(1, 2, 3));
  expectCorners(moved, ZaGePoint3d(1, 2, 3), ZaGePoint3d(2, 3, 4));
}

// Catches mirroring that is missing or moves the block to the wrong side of
// the plane: the box (0,0,0)-(1,2,3) mirrored in x = 2 spans x 3..4.
TEST(ZaGeBoundBlock3d, MirrorInPlane) {
  ZaGeBoundBlock3d b(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 3));
  b.mirror(ZaGePlane(ZaGePoint3d(2, 0, 0), ZaGeVector3d::kXAxis));
  expectCorners(b, ZaGePoint3d(3, 0, 0), ZaGePoint3d(4, 2, 3));
}

// Catches a singular matrix turning the block into NaNs instead of
// reporting through the error hook.
TEST(ZaGeBoundBlock3d, SingularTransformReports) {
  ZaGeMatrix3d flat;
  flat[2][2] = 0.0;
  ZaGeBoundBlock3d b(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
  try {
    b.transformBy(flat);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eDegenerateGeometry);
  }
  RecordingHook hook;
  b.transformBy(flat);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_TRUE(b.isBox());
  expectCorners(b, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1));
}

// Catches scaling that treats the two forms differently, and growth of a
// general block beyond what the point needs.
TEST(ZaGeBoundBlock3d, ScaleSwellExtend) {
  const ZaGePoint3d p(1, -1, 2);
  ZaGeBoundBlock3d box(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 4, 6)), general(box);
  general.setToBox(false);
  box.scaleBy(2.0, p);
  general.scaleBy(2.0, p);
  EXPECT_EQ(general.center(), p + (ZaGePoint3d(1, 2, 3) - p) * 2.0);
  expectCorners(general, box.minPoint(), box.maxPoint());
  EXPECT_EQ(implOf(general).maxOrHalfLengths, ZaGePoint3d(2, 4, 6));

  ZaGeBoundBlock3d g(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 2, 2));
  g.setToBox(false);
  g.extend(ZaGePoint3d(4, 1, 1));
  expectCorners(g, ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 2, 2));
  g.extend(ZaGePoint3d(1, 1, -2));
  expectCorners(g, ZaGePoint3d(0, 0, -2), ZaGePoint3d(4, 2, 2));
  g.swell(1.0);
  expectCorners(g, ZaGePoint3d(-1, -1, -3), ZaGePoint3d(5, 3, 3));
  EXPECT_FALSE(g.isBox());
}

// Catches the tolerance of contains and isDisjoint being ignored or applied
// twice, and the separating-axis test missing a separation.
TEST(ZaGeBoundBlock3d, ContainsAndDisjoint) {
  const ZaGeTol tol(0.1);
  ZaGeBoundBlock3d box(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1)), general(box);
  general.setToBox(false);
  for (const ZaGeBoundBlock3d* b : {&box, &general}) {
    EXPECT_TRUE(b->contains(ZaGePoint3d(1.05, 0.5, -0.05), tol));
    EXPECT_FALSE(b->contains(ZaGePoint3d(1.2, 0.5, 0.5), tol));
  }
  const struct {
    double gap;
    bool disjoint;
  } cases[] = {{0.0, false}, {0.05, false}, {0.2, true}};
  for (const auto& c : cases) {
    ZaGeBoundBlock3d other(ZaGePoint3d(1 + c.gap, 0, 0), ZaGePoint3d(2, 1, 1)), otherGeneral(other);
    otherGeneral.setToBox(false);
    EXPECT_EQ(box.isDisjoint(other, tol), c.disjoint) << c.gap;
    EXPECT_EQ(other.isDisjoint(box, tol), c.disjoint) << c.gap;
    EXPECT_EQ(general.isDisjoint(other, tol), c.disjoint) << c.gap;
    EXPECT_EQ(general.isDisjoint(otherGeneral, tol), c.disjoint) << c.gap;
  }
  // A diamond whose enclosing box overlaps the box, but which lies apart.
  ZaGeBoundBlock3d diamond(ZaGePoint3d(-0.5, -0.5, 0), ZaGePoint3d(0.5, 0.5, 1));
  diamond.rotateBy(kPi / 4, ZaGeVector3d::kZAxis);
  diamond.translateBy(ZaGeVector3d(1.6, 1.6, 0));
  EXPECT_TRUE(box.isDisjoint(diamond, ZaGeTol(1e-3)));
  EXPECT_TRUE(diamond.isDisjoint(box, ZaGeTol(1e-3)));
  diamond.translateBy(ZaGeVector3d(-0.4, -0.4, 0));
  EXPECT_FALSE(box.isDisjoint(diamond, ZaGeTol(1e-3)));
}

// Catches a box and a general block of one region comparing equal, and
// assignment or copy sharing an implementation object.
TEST(ZaGeBoundBlock3d, EqualityCopyAndKinds) {
  ZaGeBoundBlock3d box(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1)), general(box), same(box);
  general.setToBox(false);
  EXPECT_TRUE(box == same);
  EXPECT_FALSE(box.isEqualTo(general));
  same = general;
  EXPECT_FALSE(same.isBox());
  EXPECT_NE(&implOf(same), &implOf(general));
  ZaGeEntity3d* c = general.copy();
  EXPECT_TRUE(c->isEqualTo(general));
  delete c;
  try {
    box.isOn(ZaGePoint3d());
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method isOn for Ge type kBoundBlock3d");
  }
}

// Catches wrong corners of extents carried through a matrix.
TEST(ZaGeBoundBlock3d, FromMatrixAndExtents) {
  const ZaGeExtents3d ext(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 3));
  ZaGeBoundBlock3d b(ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 1)), ext);
  EXPECT_FALSE(b.isBox());
  EXPECT_EQ(b.center(), ZaGePoint3d(1.5, 2, 2.5));
  expectCorners(b, ZaGePoint3d(1, 1, 1), ZaGePoint3d(2, 3, 4));
  ZaGeBoundBlock3d dot(ZaGeMatrix3d::scaling(2.0), ZaGeExtents3d(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 1)));
  EXPECT_TRUE(dot.isBox());
  expectCorners(dot, ZaGePoint3d(2, 2, 2), ZaGePoint3d(2, 2, 2));
}

}  // namespace zatest_ZaGeBoundBlock3dTest
