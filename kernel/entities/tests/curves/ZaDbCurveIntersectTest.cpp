// Intersections of curve entities: crossings of every curve kind in
// closed form, the extension modes, overlaps, projection onto a plane,
// bounding boxes and the answers for entities that are not curves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbCurveIntersectionPE.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbCurveIntersectTest {

// Intersection tests share this setup. The member registrations finish before the constructor body
// calls rxInit, and the destructor body calls rxUninit before any of them is undone, so the
// attachment only ever works on registered classes. Moving these calls into a member declared
// earlier would break that order.
struct IntersectFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionPE;
  IntersectFixture() { ZaDbCurveIntersectionPEAttachment::rxInit(); }
  ~IntersectFixture() { ZaDbCurveIntersectionPEAttachment::rxUninit(); }
};

using EntPtr = ZaSmartPtr<ZaDbEntity>;
using Pts = std::vector<ZaGePoint3d>;

EntPtr line(ZaGePoint3d a, ZaGePoint3d b) { return EntPtr(new ZaDbLine(a, b), kZaRxObjAttach); }
EntPtr circle(ZaGePoint3d c, double r) { return EntPtr(new ZaDbCircle(c, ZaGeVector3d::kZAxis, r), kZaRxObjAttach); }
EntPtr arc(ZaGePoint3d c, double r, double a0, double a1) {
  return EntPtr(new ZaDbArc(c, ZaGeVector3d::kZAxis, r, a0, a1), kZaRxObjAttach);
}
// The major vector gives both the direction and the length of the half axis. (4,0,0) with ratio
// 0.5 is x²/16 + y²/4 = 1, so y = 1 gives x² = 12, the kR12 of the table.
EntPtr ellipse(ZaGeVector3d major, double ratio) {
  auto e = makeEnt<ZaDbEllipse>();
  e->set(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, major, ratio);
  // No kZaRxObjAttach here: e still owns its reference and drops it on return, so the result needs
  // one of its own. The same holds for the other builders that return through get().
  return EntPtr(e.get());
}
/// A light polyline through (x, y, bulge) vertices.
EntPtr lwpoly(std::initializer_list<std::array<double, 3>> vs, bool closed) {
  auto p = makeEnt<ZaDbPolyline>();
  unsigned i = 0;
  // The bulge belongs to the segment that starts at the vertex and is the tangent of a quarter of
  // the arc's angle. Bulge 1 from (0,0) to (4,0) is a counterclockwise half circle about (2,0),
  // with its lowest point at (2,-2).
  for (const auto& v : vs) p->addVertexAt(i++, ZaGePoint2d(v[0], v[1]), v[2]);
  p->setClosed(closed);
  return EntPtr(p.get());
}
EntPtr poly2d(std::initializer_list<ZaGePoint3d> vs) {
  auto p = makeEnt<ZaDb2dPolyline>();
  for (const auto& v : vs) {
    ZaSmartPtr<ZaDb2dVertex> vx(new ZaDb2dVertex(v), kZaRxObjAttach);
    p->appendVertex(vx.get());
  }
  return EntPtr(p.get());
}
EntPtr poly3d(std::initializer_list<ZaGePoint3d> vs) {
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const auto& v : vs) {
    auto vx = makeEnt<ZaDb3dPolylineVertex>();
    vx->setPosition(v);
    p->appendVertex(vx.get());
  }
  return EntPtr(p.get());
}
/// The quadratic Bezier (0,0) (2,4) (4,0): (4t, 8t(1 - t)).
EntPtr bezierSpline() {
  // Six knots are three control points plus degree 2 plus 1. Three equal knots at each end make
  // the curve a single Bezier piece that starts and ends on its outer control points. At y = 1.5,
  // 8t(1 - t) gives t = 1/4 and 3/4, hence x = 1 and 3.
  const double knots[] = {0, 0, 0, 1, 1, 1};
  ZaGePoint3dArray cps;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 4, 0), ZaGePoint3d(4, 0, 0)}) cps.append(p);
  ZaSmartPtr<ZaDbCurve> c;
  // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function
  // returning void.
  EXPECT_EQ(ZaDbCurve::createFromZaGeCurve(ZaGeNurbCurve3d(2, ZaGeKnotVector(6, knots), cps), c), eOk);
  return EntPtr(c.get());
}
EntPtr ray(ZaGePoint3d base, ZaGeVector3d dir) {
  auto r = makeEnt<ZaDbRay>();
  r->setBasePoint(base);
  // Normalized here so that callers can pass directions of any length but zero, such as (1,1,0).
  r->setUnitDir(dir.normal());
  return EntPtr(r.get());
}
EntPtr xline(ZaGePoint3d base, ZaGeVector3d dir) {
  auto r = makeEnt<ZaDbXline>();
  r->setBasePoint(base);
  r->setUnitDir(dir.normal());
  return EntPtr(r.get());
}

/// Each expected point is found once, and nothing else.
void expectSamePoints(const ZaGePoint3dArray& found, const Pts& expected) {
  // A wrong count leaves only this helper; the calling test goes on with its next statement.
  ASSERT_EQ(std::size_t(found.length()), expected.size());
  for (const ZaGePoint3d& e : expected) {
    // Order does not matter. Equal counts alone would let a repeated point hide a missing one:
    // finding (2,0,0) twice where (2,0,0) and (4,0,0) are expected passes the length check, but
    // gives 2 hits and 0 hits here.
    int hits = 0;
    for (const ZaGePoint3d& f : found) hits += f.distanceTo(e) < 1e-7;
    EXPECT_EQ(hits, 1) << "expected (" << e.x << ", " << e.y << ", " << e.z << ")";
  }
}

// The operands are makers, not entities, so each pass of the test builds its own pair and releases
// it at the end. The call is made on a, so kExtendThis lengthens a and kExtendArg lengthens b.
struct Row {
  const char* name;
  std::function<EntPtr()> a, b;
  ZaDb::Intersect mode;
  Pts expected;
};

// Half chords of the table: radius 2 cut 1 away from the centre gives 4 - 1 = 3, the ellipse at y
// = 1 gives 12, and radius 5 cut 1 away from the centre gives 25 - 1 = 24.
const double kR3 = std::sqrt(3.0), kR12 = std::sqrt(12.0), kR24 = std::sqrt(24.0);

// Expected points solved by hand from the equations of both curves.
std::vector<Row> rows() {
  using P = ZaGePoint3d;
  // The inner lambda must copy the points, since the parameters are gone by the time the maker is
  // called.
  auto seg = [](P a, P b) { return [=] { return line(a, b); }; };
  // Rows come in groups that change one thing at a time. In "second extended only" the second
  // segment already crosses y = 0 at x = 3 while the first stops at x = 1, so lengthening the
  // second gains nothing. The arcs are centred at (5,1), so the line y = 0 cuts the lower half;
  // the upper half meets it only once extended to the full circle. Overlapping collinear segments
  // answer with the two ends of the shared part.
  return {
      {"crossing segments", seg(P(0, 0, 0), P(4, 4, 0)), seg(P(0, 4, 0), P(4, 0, 0)), ZaDb::kOnBothOperands,
       {P(2, 2, 0)}},
      {"segments apart", seg(P(0, 0, 0), P(1, 0, 0)), seg(P(3, -1, 0), P(3, 1, 0)), ZaDb::kOnBothOperands, {}},
      {"first extended", seg(P(0, 0, 0), P(1, 0, 0)), seg(P(3, -1, 0), P(3, 1, 0)), ZaDb::kExtendThis,
       {P(3, 0, 0)}},
      {"second extended only", seg(P(0, 0, 0), P(1, 0, 0)), seg(P(3, -1, 0), P(3, 1, 0)), ZaDb::kExtendArg, {}},
      {"both extended", seg(P(0, 0, 0), P(1, 0, 0)), seg(P(3, 2, 0), P(3, 1, 0)), ZaDb::kExtendBoth, {P(3, 0, 0)}},
      {"collinear overlap", seg(P(0, 0, 0), P(4, 0, 0)), seg(P(2, 0, 0), P(6, 0, 0)), ZaDb::kOnBothOperands,
       {P(2, 0, 0), P(4, 0, 0)}},
      {"segment and circle", seg(P(-5, 3, 0), P(5, 3, 0)), [] { return circle(P(0, 0, 0), 5); },
       ZaDb::kOnBothOperands, {P(-4, 3, 0), P(4, 3, 0)}},
      {"two circles", [] { return circle(P(0, 0, 0), 5); }, [] { return circle(P(6, 0, 0), 5); },
       ZaDb::kOnBothOperands, {P(3, 4, 0), P(3, -4, 0)}},
      {"lower arc", seg(P(0, 0, 0), P(10, 0, 0)), [] { return arc(P(5, 1, 0), 2, kTestPi, kTestTwoPi); },
       ZaDb::kOnBothOperands, {P(5 - kR3, 0, 0), P(5 + kR3, 0, 0)}},
      {"upper arc misses", seg(P(0, 0, 0), P(10, 0, 0)), [] { return arc(P(5, 1, 0), 2, 0, kTestPi); },
       ZaDb::kOnBothOperands, {}},
      {"upper arc extended", seg(P(0, 0, 0), P(10, 0, 0)), [] { return arc(P(5, 1, 0), 2, 0, kTestPi); },
       ZaDb::kExtendArg, {P(5 - kR3, 0, 0), P(5 + kR3, 0, 0)}},
      {"ellipse", [] { return ellipse(ZaGeVector3d(4, 0, 0), 0.5); }, seg(P(-10, 1, 0), P(10, 1, 0)),
       ZaDb::kOnBothOperands, {P(-kR12, 1, 0), P(kR12, 1, 0)}},
      {"closed light polyline", [] { return lwpoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true); },
       seg(P(2, -1, 0), P(2, 5, 0)), ZaDb::kOnBothOperands, {P(2, 0, 0), P(2, 4, 0)}},
      {"light polyline bulge", [] { return lwpoly({{0, 0, 1}, {4, 0, 0}}, false); }, seg(P(2, -5, 0), P(2, 5, 0)),
       ZaDb::kOnBothOperands, {P(2, -2, 0)}},
      {"2D polyline", [] { return poly2d({P(0, 0, 0), P(4, 0, 0), P(4, 4, 0)}); }, seg(P(-1, 2, 0), P(5, 2, 0)),
       ZaDb::kOnBothOperands, {P(4, 2, 0)}},
      {"3D polyline", [] { return poly3d({P(0, 0, 0), P(4, 0, 4)}); }, seg(P(2, -1, 2), P(2, 1, 2)),
       ZaDb::kOnBothOperands, {P(2, 0, 2)}},
      {"spline", bezierSpline, seg(P(-1, 1.5, 0), P(5, 1.5, 0)), ZaDb::kOnBothOperands,
       {P(1, 1.5, 0), P(3, 1.5, 0)}},
      {"ray ahead", [] { return ray(P(0, 0, 0), ZaGeVector3d(1, 1, 0)); }, seg(P(-5, 3, 0), P(5, 3, 0)),
       ZaDb::kOnBothOperands, {P(3, 3, 0)}},
      {"ray behind", [] { return ray(P(0, 0, 0), ZaGeVector3d(1, 1, 0)); }, seg(P(-5, -3, 0), P(5, -3, 0)),
       ZaDb::kOnBothOperands, {}},
      {"ray extended", [] { return ray(P(0, 0, 0), ZaGeVector3d(1, 1, 0)); }, seg(P(-5, -3, 0), P(5, -3, 0)),
       ZaDb::kExtendThis, {P(-3, -3, 0)}},
      {"construction line", [] { return xline(P(0, 1, 0), ZaGeVector3d(1, 0, 0)); },
       [] { return circle(P(0, 0, 0), 5); }, ZaDb::kOnBothOperands, {P(-kR24, 1, 0), P(kR24, 1, 0)}},
  };
}

TEST(ZaDbCurveIntersect, CurvesMeetWhereTheirEquationsAgree) {
  IntersectFixture f;
  for (const Row& row : rows()) {
    // Names the row in any failure, including those reported inside expectSamePoints.
    SCOPED_TRACE(row.name);
    EntPtr a = row.a(), b = row.b();
    ZaGePoint3dArray found;
    ASSERT_EQ(a->intersectWith(b.get(), row.mode, found), eOk);
    expectSamePoints(found, row.expected);
  }
}

// Skew segments meet only seen along the plane's normal; the point lies
// on the entity asked, at its own height.
TEST(ZaDbCurveIntersect, ProjectedCrossingLiesOnTheEntityAsked) {
  IntersectFixture f;
  EntPtr low = line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 4, 0));
  EntPtr high = line(ZaGePoint3d(0, 4, 5), ZaGePoint3d(4, 0, 5));
  ZaGePoint3dArray found;
  // Without a plane the test is truly spatial: over (2,2) the segments are at heights 0 and 5.
  ASSERT_EQ(low->intersectWith(high.get(), ZaDb::kOnBothOperands, found), eOk);
  EXPECT_EQ(found.length(), 0);
  ASSERT_EQ(low->intersectWith(high.get(), ZaDb::kOnBothOperands, ZaGePlane::kXYPlane, found), eOk);
  expectSamePoints(found, {ZaGePoint3d(2, 2, 0)});
  // Emptied so that the next count covers the next call alone.
  found.setLogicalLength(0);
  // The plane lies at -7, a height neither segment has, so the expected z of 5 can only come from
  // the entity asked.
  const ZaGePlane raised(ZaGePoint3d(0, 0, -7), ZaGeVector3d::kZAxis);
  ASSERT_EQ(high->intersectWith(low.get(), ZaDb::kOnBothOperands, raised, found), eOk);
  expectSamePoints(found, {ZaGePoint3d(2, 2, 5)});
  // A segment along the plane's normal projects to a point: nothing.
  EntPtr upright = line(ZaGePoint3d(2, 2, -1), ZaGePoint3d(2, 2, 9));
  found.setLogicalLength(0);
  // In space the two do cross, at (2,2,0), so the empty answer comes from the projection and not
  // from a miss.
  ASSERT_EQ(upright->intersectWith(low.get(), ZaDb::kOnBothOperands, ZaGePlane::kXYPlane, found), eOk);
  EXPECT_EQ(found.length(), 0);
}

// The outlines of the boxes [0,4]x[0,4] and [2,6]x[-1,3] cross at (4,3)
// and (2,0); boxes apart add nothing.
TEST(ZaDbCurveIntersect, BoundingBoxOutlinesCross) {
  IntersectFixture f;
  // Both segments have slope 1 and never meet, so any point found comes from their boxes. The side
  // x = 4 of the first box meets the top y = 3 of the second, and its bottom y = 0 meets the side
  // x = 2.
  EntPtr a = line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 4, 0));
  EntPtr b = line(ZaGePoint3d(2, -1, 0), ZaGePoint3d(6, 3, 0));
  ZaGePoint3dArray found;
  ASSERT_EQ(a->boundingBoxIntersectWith(b.get(), ZaDb::kOnBothOperands, found), eOk);
  expectSamePoints(found, {ZaGePoint3d(4, 3, 0), ZaGePoint3d(2, 0, 0)});
  EntPtr far = line(ZaGePoint3d(10, 10, 0), ZaGePoint3d(11, 11, 0));
  found.setLogicalLength(0);
  ASSERT_EQ(a->boundingBoxIntersectWith(far.get(), ZaDb::kOnBothOperands, found), eOk);
  EXPECT_EQ(found.length(), 0);
}

// An entity that is not a curve gets no answer, and the points are kept.
TEST(ZaDbCurveIntersect, NonCurvesAreNotAnswered) {
  IntersectFixture f;
  EntPtr a = line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 4, 0));
  EntPtr face = makeEnt<ZaDbFace>();
  ZaGePoint3dArray found;
  // A marker point: a call that cleared the array or added to it would change the length checked
  // at the end.
  found.append(ZaGePoint3d(7, 7, 7));
  EXPECT_EQ(a->intersectWith(face.get(), ZaDb::kOnBothOperands, found), eNotImplementedYet);
  EXPECT_EQ(face->intersectWith(a.get(), ZaDb::kOnBothOperands, found), eNotImplementedYet);
  EXPECT_EQ(found.length(), 1);
}

// Degenerate curves read from damaged files end with an answer: a
// zero-length segment, a zero radius, coordinates that are not numbers.
TEST(ZaDbCurveIntersect, DegenerateCurvesEndWithAnAnswer) {
  IntersectFixture f;
  const double nan = std::nan("");
  const std::function<EntPtr()> makers[] = {
      [] { return line(ZaGePoint3d(5, 0, 0), ZaGePoint3d(5, 0, 0)); },
      [] { return circle(ZaGePoint3d(1, 1, 0), 0); },
      [=] { return line(ZaGePoint3d(nan, 0, 0), ZaGePoint3d(1, nan, 0)); },
      [=] { return circle(ZaGePoint3d(nan, nan, 0), 2); },
  };
  EntPtr c = circle(ZaGePoint3d(0, 0, 0), 5);
  for (const auto& make : makers) {
    EntPtr d = make();
    // Extending takes the curves beyond their own ranges, so each degenerate curve is tried both
    // ways.
    for (ZaDb::Intersect mode : {ZaDb::kOnBothOperands, ZaDb::kExtendBoth}) {
      ZaGePoint3dArray found;
      const ZaResult r = d->intersectWith(c.get(), mode, found);
      // Which answer comes back is left open, and the points are not checked; what counts is that
      // the call returns with one of these results.
      EXPECT_TRUE(r == eOk || r == eGeneralModelingFailure || r == eNotImplementedYet) << r;
      // The second call swaps the operands and adds a plane, so the degenerate curve is also met
      // as the argument and under projection.
      const ZaResult back = c->intersectWith(d.get(), mode, ZaGePlane::kXYPlane, found);
      EXPECT_TRUE(back == eOk || back == eGeneralModelingFailure || back == eNotImplementedYet) << back;
    }
  }
}

// The entities module gives every curve class the extension, and takes
// it away again.
TEST(ZaDbCurveIntersect, EntitiesModuleAttachesTheExtension) {
  // Not IntersectFixture, whose constructor attaches the extension itself; here the module has to
  // do it.
  EntityFixture f;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionPE;
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbEntitiesModule(L"KV_DbEntities.qx");
  module->initApp();
  {
    // The inner block releases both entities before the module is shut down.
    EntPtr a = line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 4, 0));
    // The line x + y = 4 meets y = x at (2,2).
    EntPtr b = xline(ZaGePoint3d(0, 4, 0), ZaGeVector3d(1, -1, 0));
    EXPECT_FALSE(ZaDbEntityIntersectionPE::cast(a.get()).isNull());
    ZaGePoint3dArray found;
    ASSERT_EQ(b->intersectWith(a.get(), ZaDb::kOnBothOperands, found), eOk);
    expectSamePoints(found, {ZaGePoint3d(2, 2, 0)});
  }
  // Runs while intersectionPE is still in scope, so the extension's class is still registered when
  // the module detaches it. The module object goes last and must not be used after that.
  module->uninitApp();
  module->deleteModule();
}

}  // namespace zatest_ZaDbCurveIntersectTest
