// Tests of the planar entity, the plane and the bounded plane.
#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

#include "GeTestSupport.h"
#include "geometry/surfaces/ZaGeBoundedPlane.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/surfaces/ZaGePointOnSurface.h"

namespace zatest_ZaGePlaneTest {

// Compares the stored origin and axes and, separately, the normal, because get() does not return
// the normal and a reversal changes it while leaving U and V alone.
void expectFrame(const ZaGePlanarEnt& p, const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v,
                 const ZaGeVector3d& n) {
  ZaGePoint3d po;
  ZaGeVector3d pu, pv;
  p.get(po, pu, pv);
  expectNear(po, o);
  expectNear(pu, u);
  expectNear(pv, v);
  expectNear(p.normal(), n);
}

// Catches wrong defaults and global plane axes.
TEST(ZaGePlane, DefaultsAndGlobals) {
  const ZaGePlane p;
  expectNear(p.evalPoint({1, 2}), {1, 2, 0});
  expectNear(p.normal(), {0, 0, 1});
  ZaGeUvBox env;
  p.getEnvelope(env);
  EXPECT_FALSE(env.u.isBoundedBelow() || env.u.isBoundedAbove() || env.v.isBoundedBelow() || env.v.isBoundedAbove());
  expectNear(ZaGePlane::kXYPlane.normal(), {0, 0, 1});
  expectNear(ZaGePlane::kYZPlane.normal(), {1, 0, 0});
  expectNear(ZaGePlane::kZXPlane.normal(), {0, 1, 0});
  // U of this plane runs along Z and V along X, so (2, 3) lands at x = 3, z = 2. Z cross X is +Y,
  // which agrees with the normal checked above.
  expectNear(ZaGePlane::kZXPlane.evalPoint({2, 3}), {3, 0, 2});
  ZaGePlane q(ZaGePoint3d(5, 5, 5), ZaGeVector3d(1, 1, 1));
  // Assigning from a global and then reversing the target must leave the global as it was. Shared
  // mutable state between the two would turn the YZ plane round for its other users.
  q = ZaGePlane::kYZPlane;
  expectNear(q.normal(), {1, 0, 0});
  q.reverseNormal();
  expectNear(ZaGePlane::kYZPlane.normal(), {1, 0, 0});
  EXPECT_EQ(ZaGePlane::kYZPlane.type(), ZaGe::kPlane);
  std::unique_ptr<ZaGeEntity3d> c(ZaGePlane::kXYPlane.copy());
  EXPECT_TRUE(c->isEqualTo(ZaGePlane::kXYPlane));
}

// Catches wrong frames of the four definitions.
TEST(ZaGePlane, Definitions) {
  expectFrame(ZaGePlane(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 0, 5)), {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // The coefficients mean z - 5 = 0, so the origin is expected at z = +5, opposite in sign to d.
  expectFrame(ZaGePlane(0, 0, 1, -5), {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // The middle point is the origin, with U going to the first point and V to the third: U = (2, 0,
  // 0), V = (0, 0, 4). Hence (1, 1) gives (3, 0, 4), and X cross Z gives -Y.
  const ZaGePlane three(ZaGePoint3d(3, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 0, 4));
  expectNear(three.evalPoint({1, 1}), {3, 0, 4});
  expectNear(three.normal(), {0, -1, 0});
  // (origin, U, V) keeps lengths; N from the normalised axes.
  const ZaGePlane axes(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(1, 1, 0));
  expectNear(axes.evalPoint({1, 1}), {3, 1, 0});
  expectNear(axes.normal(), {0, 0, 1});
  // The axes are not orthogonal, so the parameters must be solved together. Projecting on U alone
  // would give 6 / 4 = 1.5 instead of 1. The height 7 has no effect.
  expectNear(axes.paramOf({3, 1, 7}), {1, 1});
  EXPECT_FALSE(axes.isLeftHanded());
  double a, b, c, d;
  // The coefficients come back for a unit normal: 2z - 10 = 0 is reported as z - 5 = 0.
  ZaGePlane(0, 0, 2, -10).getCoefficients(a, b, c, d);
  EXPECT_EQ(c, 1.0);
  EXPECT_EQ(d, -5.0);
}

// Catches degenerate definitions that divide by zero instead of reporting.
TEST(ZaGePlane, DegenerateInput) {
  EXPECT_EQ(thrownCode([] { ZaGePlane(0, 0, 0, 1); }), eInvalidInput);
  // While the hook is in place the error is recorded and the call returns, so what the plane holds
  // after a rejected definition can be checked: here still the default normal.
  RecordingHook hook;
  ZaGePlane p;
  p.set(0, 0, 1e-30, 1);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
  expectNear(p.normal(), {0, 0, 1});
  // back() looks at the latest code, so this pins the error of paramOf on a plane without a usable
  // normal, not whether set reported one as well.
  p.set(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 0));
  const ZaGePoint2d uv = p.paramOf({1, 1, 1});
  EXPECT_EQ(RecordingHook::codes().back(), eInvalidAxis);
  EXPECT_EQ(uv.x, 0.0);
  ZaGePoint3d r;
  // Comparisons with NaN are false, so a parallel test written as "smaller than the tolerance"
  // would let this direction through.
  EXPECT_FALSE(ZaGePlane().project({0, 0, 1}, ZaGeVector3d(std::nan(""), 0, 1), r));
}

// Catches a reversal that changes the axes or is not its own inverse.
TEST(ZaGePlane, ReverseNormal) {
  ZaGePlane p;
  EXPECT_GT(p.signedDistanceTo({0, 0, 2}), 0);
  p.reverseNormal();
  EXPECT_TRUE(p.isLeftHanded());
  EXPECT_TRUE(p.isNormalReversed());
  // The reversal changes the sign of the distance, while the same parameters still give the same
  // point.
  EXPECT_EQ(p.signedDistanceTo({0, 0, 2}), -2.0);
  expectNear(p.evalPoint({1, 2}), {1, 2, 0});
  // Defining the plane anew drops the reversal, so the flag does not carry over from the earlier
  // frame.
  p.set(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1));
  EXPECT_FALSE(p.isNormalReversed());
  p.reverseNormal();
  p.reverseNormal();
  EXPECT_FALSE(p.isLeftHanded());
}

// Catches envelope storage and tests with the wrong strictness or units.
TEST(ZaGePlane, EnvelopeAndIsOn) {
  ZaGePlane p(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 2, 0));
  // Bounds in descending order with a coarse tolerance of 0.5: the envelope must come back as [0,
  // 1] with tolerance 1e-12, not with the caller's value.
  ZaGeInterval rev(1, 0, 0.5);
  p.setEnvelope(rev, ZaGeInterval(0, 1));
  ZaGeUvBox env;
  p.getEnvelope(env);
  EXPECT_EQ(env.u.lowerBound(), 0.0);
  EXPECT_EQ(env.u.upperBound(), 1.0);
  EXPECT_EQ(env.u.tolerance(), 1e-12);
  const ZaGeTol tol(0.01);
  EXPECT_TRUE(p.isOn({2.0, 1, 0}, tol));
  EXPECT_TRUE(p.isOn({2.01, 1, 0}, tol));   // u = 1.005, within 0.01 of the bound
  EXPECT_FALSE(p.isOn({2.05, 1, 0}, tol));  // u = 1.025
  EXPECT_FALSE(p.isOn({1, 1, 0.5}, tol));
  // Clamped only where asked.
  expectNear(p.paramOf({6, 1, 0}), {3, 0.5});
  // The cast picks the overload taking a box. A null box means the plane's own envelope, so u = 6
  // / 2 = 3 is cut to 1; the box below takes the envelope's place and cuts it to 2.
  expectNear(p.paramOf({6, 1, 0}, static_cast<const ZaGeUvBox*>(nullptr)), {1, 0.5});
  const ZaGeUvBox box(ZaGeInterval(0, 2), ZaGeInterval(0, 1));
  expectNear(p.paramOf({6, 1, 0}, &box), {2, 0.5});
  ZaGePoint2d uv;
  expectNear(p.closestPointTo({6, 1, 5}, &uv, nullptr), {2, 1, 0});
  expectNear(p.closestPointTo({6, 1, 5}), {6, 1, 0});
  // The distance is to the unbounded plane, hence 5. Measured to the clamped point (2, 1, 0) it
  // would be sqrt(16 + 25), about 6.4.
  EXPECT_EQ(p.distanceTo({6, 1, 5}), 5.0);
  EXPECT_FALSE(p.isClosedInU());
  EXPECT_FALSE(p.getPoles(nullptr, nullptr, nullptr, nullptr, 1e-6));
}

// Catches projections that ignore the direction or accept a parallel one.
TEST(ZaGePlane, Projections) {
  const ZaGePlane p(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 1));
  ZaGePoint3d r;
  // From z = 3 to the plane z = 1 takes two steps of (1, 0, -1), which moves x from 1 to 3.
  EXPECT_TRUE(p.project({1, 1, 3}, ZaGeVector3d(1, 0, -1), r));
  expectNear(r, {3, 1, 1});
  EXPECT_FALSE(p.project({1, 1, 3}, ZaGeVector3d(1, 1, 0), r));
  EXPECT_TRUE(p.project({4, 5, 9}, r));
  expectNear(r, {4, 5, 1});
}

// Catches wrong relations and closest points between planes.
TEST(ZaGePlane, PlanePairs) {
  const ZaGePlane xy;
  const ZaGePlane x1(ZaGePoint3d(1, 7, 7), ZaGeVector3d(1, 0, 0));
  // The normal points down, so the parallel and coplanar tests must accept opposite normals; z3
  // fails as coplanar because of its offset of 3.
  const ZaGePlane z3(ZaGePoint3d(2, 3, 3), ZaGeVector3d(0, 0, -1));
  EXPECT_TRUE(xy.isPerpendicularTo(x1));
  EXPECT_TRUE(xy.isParallelTo(z3));
  EXPECT_FALSE(xy.isCoplanarTo(z3));
  EXPECT_TRUE(xy.isCoplanarTo(ZaGePlane(ZaGePoint3d(5, 5, 0), ZaGeVector3d(0, 0, -1))));
  ZaGePoint3d other;
  // The planes cross in the line x = 1, z = 0, and both answers are its point nearest (0, 0, 0),
  // not one at the y = 7 of x1's origin.
  expectNear(xy.closestPointToPlanarEnt(x1, other), {1, 0, 0});
  expectNear(other, {1, 0, 0});
  // Parallel planes have no unique closest pair; the expected one is the origin of z3 and its foot
  // on xy.
  expectNear(xy.closestPointToPlanarEnt(z3, other), {2, 3, 0});
  expectNear(other, {2, 3, 3});
}

// Catches transforms that lose the orientation rule of the normal.
TEST(ZaGePlane, TransformBy) {
  ZaGePlane p;
  ZaGeMatrix3d mirror;
  // Maps z to 4 - z. The X and Y axes are unchanged, so their cross product still points up while
  // the mirrored normal points down; the plane has to become left-handed.
  mirror[2][2] = -1;
  mirror[2][3] = 4;
  p.transformBy(mirror);
  expectNear(p.pointOnPlane(), {0, 0, 4});
  expectNear(p.normal(), {0, 0, -1});
  EXPECT_TRUE(p.isLeftHanded());
  ZaGePlane r;
  r.rotateBy(M_PI / 2, ZaGeVector3d(1, 0, 0));
  expectNear(r.normal(), {0, -1, 0});
  // Scaling must reach the length of U as well as the origin, otherwise (1, 0) would still
  // evaluate to x = 1.
  r.scaleBy(3.0);
  expectNear(r.evalPoint({1, 0}), {3, 0, 0});
}

// Catches extents from the wrong corners or an unbounded plane accepted.
TEST(ZaGePlane, GeomExtents) {
  const ZaGeBoundedPlane b(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  const ZaGeExtents3d e = b.getGeomExtents(ZaGeUvBox());
  expectNear(e.minPoint(), {0, 0, 0});
  expectNear(e.maxPoint(), {1, 1, 0});
  ZaGeMatrix3d frame;
  frame.setToTranslation({10, 0, 0});
  // The extents are expressed in the given frame: with its origin at x = 10, the corner at x = 0
  // reads -10.
  const ZaGeExtents3d f = b.getGeomExtents(ZaGeUvBox(), &frame);
  expectNear(f.minPoint(), {-10, 0, 0});
  // Neither the plane nor the request box has bounds, so there are no corners to take. A bounded
  // box alone is enough, as the next case shows.
  EXPECT_EQ(thrownCode([] { ZaGePlane().getGeomExtents(ZaGeUvBox()); }), eInvalidInput);
  const ZaGeExtents3d g = ZaGePlane().getGeomExtents(ZaGeUvBox(ZaGeInterval(-1, 2), ZaGeInterval(0, 3)));
  expectNear(g.maxPoint(), {2, 3, 0});
}

// Catches bounded planes without their unit envelope or with envelopes compared.
TEST(ZaGePlane, BoundedPlane) {
  const ZaGePoint3d o(1, 1, 0);
  const ZaGeBoundedPlane b(o, ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  ZaGeUvBox env;
  b.getEnvelope(env);
  EXPECT_TRUE(env.isBounded());
  EXPECT_EQ(env.u.upperBound(), 1.0);
  expectNear(b.evalPoint({1, 1}), {3, 4, 0});
  const ZaGeBoundedPlane pts(ZaGePoint3d(2, 0, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 5, 0));
  expectNear(pts.evalPoint({1, 1}), {2, 5, 0});
  // Without a definition there is no unit envelope, so a point far from the origin still counts as
  // on it.
  const ZaGeBoundedPlane def;
  EXPECT_TRUE(def.isOn({100, -50, 0}));
  ZaGeBoundedPlane s(o, ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  // Redefining a plane that already has the unit envelope keeps it, so x = 2 lies outside below.
  s.set(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  s.getEnvelope(env);
  EXPECT_TRUE(env.isBounded());
  EXPECT_FALSE(s.isOn({2, 0.5, 0}));
  // As with the plain plane, the distance ignores the envelope: 2, although the clamped closest
  // point is (1, 1, 0).
  EXPECT_EQ(s.distanceTo({5, 5, 2}), 2.0);
  ZaGePoint2d uv;
  expectNear(s.closestPointTo({5, 5, 2}, &uv, nullptr), {1, 1, 0});
  ZaGeBoundedPlane wide(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  wide.setEnvelope(ZaGeInterval(0, 5), ZaGeInterval(0, 5));
  // The frames match and just the envelopes differ, [0, 5] against [0, 1]; equality does not look
  // at envelopes.
  EXPECT_TRUE(wide.isEqualTo(s));
  EXPECT_EQ(wide.type(), ZaGe::kBoundedPlane);
  EXPECT_TRUE(wide.isKindOf(ZaGe::kPlanarEnt));
  // A bounded plane is a planar entity beside the plane, not a kind of it, so a test for kPlane
  // does not find it.
  EXPECT_FALSE(wide.isKindOf(ZaGe::kPlane));
}

// Catches a bare planar entity that can be copied.
TEST(ZaGePlane, PlanarEntCopyNotImplemented) {
  ZaGePlanarEntImpl* impl = geHeapNew<ZaGePlanarEntImpl>();
  try {
    impl->copy();
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method copy for Ge type kPlanarEnt");
  }
  delete impl;
}

// Catches a closest point on a bounded plane that ignores its envelope or
// a result that does not name its surface.
TEST(ZaGePlane, GetClosestPointTo) {
  const ZaGeBoundedPlane b(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  ZaGePointOnSurface pos;
  b.getClosestPointTo({5, 0.5, 2}, pos);
  // The result refers to b itself, not to a copy of it, so the addresses must match.
  EXPECT_EQ(pos.surface(), &b);
  expectNear(pos.parameter(), {1, 0.5});
  expectNear(pos.point(), {1, 0.5, 0});
  EXPECT_EQ(b.distanceTo({5, 0.5, 2}), 2.0);
  ZaGePointOnSurface copy(pos);
  EXPECT_TRUE(copy.isEqualTo(pos));
  // The copy carries its own parameter: moving it leaves pos alone, and the two then differ
  // although they share the surface.
  copy.setParameter({0, 0});
  EXPECT_FALSE(copy.isEqualTo(pos));
  const ZaGePointOnSurface none;
  // Without a surface there is nothing to evaluate, so asking for the point throws, while the type
  // can still be asked.
  EXPECT_EQ(thrownCode([&] { (void)none.point(); }), eNotInitializedYet);
  EXPECT_EQ(none.type(), ZaGe::kPointOnSurface);
}

}  // namespace zatest_ZaGePlaneTest
