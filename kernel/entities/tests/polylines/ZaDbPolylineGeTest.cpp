// Polylines as geometry composite curves and set from them: lightweight,
// 2D and 3D polylines and the polyline kind made for a composite.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace zatest_ZaDbPolylineGeTest {

// Adds the spline, ray, xline and 3D polyline classes to those of CurveFixture. The 3D vertex
// class is declared ahead of the polyline that holds such vertices, so it is also the later of the
// two to go.
struct GeFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

using Curves = ZaArray<ZaSharedPtr<ZaGeCurve3d>>;

// The shared pointer takes ownership of the new segment, so callers can pass the result straight
// into a composite's list.
ZaSharedPtr<ZaGeCurve3d> seg(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(a, b));
}

ZaGePoint3dArray pointsOf(std::initializer_list<ZaGePoint3d> values) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : values) out.append(p);
  return out;
}

// Pieces go in as written, without sorting or joining; the tests list them so that each starts
// where the one before ends.
ZaGeCompositeCurve3d compositeOf(std::initializer_list<ZaSharedPtr<ZaGeCurve3d>> pieces) {
  Curves list;
  for (const auto& p : pieces) list.append(p);
  return ZaGeCompositeCurve3d(list);
}

/// Start, middle and end point of each member of a composite.
std::vector<ZaGePoint3d> samplesOf(const ZaGeCurve3d* curve) {
  std::vector<ZaGePoint3d> out;
  // The cast is unchecked, so expectSamples tests the curve's type before it calls this.
  for (const auto& piece : static_cast<const ZaGeCompositeCurve3d*>(curve)->getCurveList()) {
    ZaGeInterval range;
    piece->getInterval(range);
    const double lo = range.lowerBound(), hi = range.upperBound();
    // The middle is that of the parameter range, which for line segments and circular arcs is also
    // halfway along the piece. An inner joint comes out twice, as the end of one piece and the
    // start of the next.
    for (double t : {lo, (lo + hi) / 2, hi}) out.push_back(piece->evalPoint(t));
  }
  return out;
}

// The bulge belongs to the segment that starts at the vertex and is the tangent of a quarter of
// its arc's angle, positive for counter-clockwise: 0 is a line, 1 a half circle, and
// 0.41421356237309503 a quarter circle, tan(22.5°).
struct Vertex {
  double x, y, bulge;
};

ZaSmartPtr<ZaDbPolyline> lightweightOf(const std::vector<Vertex>& vertices, const ZaGeVector3d& normal,
                                       double elevation, bool closed) {
  auto p = makeEnt<ZaDbPolyline>();
  // Using the current vertex count as the index appends at the end.
  for (const Vertex& v : vertices) p->addVertexAt(p->numVerts(), ZaGePoint2d(v.x, v.y), v.bulge);
  p->setNormal(normal);
  p->setElevation(elevation);
  p->setClosed(closed);
  return p;
}

// Takes the same arguments as lightweightOf, so one table row can feed both kinds. The vertices
// get z = 0, and the height comes only from setElevation.
ZaSmartPtr<ZaDb2dPolyline> twoDOf(const std::vector<Vertex>& vertices, const ZaGeVector3d& normal, double elevation,
                                  bool closed) {
  auto p = makeEnt<ZaDb2dPolyline>();
  for (const Vertex& v : vertices) {
    ZaSmartPtr<ZaDb2dVertex> x(new ZaDb2dVertex(ZaGePoint3d(v.x, v.y, 0), v.bulge), kZaRxObjAttach);
    p->appendVertex(x.get());
  }
  p->setNormal(normal);
  p->setElevation(elevation);
  if (closed) p->makeClosed();
  return p;
}

// The type goes to every vertex before it is appended; passing k3dControlVertex makes a polyline
// without a single simple vertex.
ZaSmartPtr<ZaDb3dPolyline> threeDOf(std::initializer_list<ZaGePoint3d> points,
                                    ZaDb::Vertex3dType type = ZaDb::k3dSimpleVertex) {
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const ZaGePoint3d& q : points) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
    v->setVertexType(type);
    p->appendVertex(v.get());
  }
  return p;
}

// Rows of pieces as (start, middle, end) in world coordinates; the normal
// (0, 0, -1) maps plane (x, y, e) to world (-x, y, -e).
struct GetRow {
  const char* name;
  std::vector<Vertex> vertices;
  ZaGeVector3d normal;
  double elevation;
  bool closed;
  // Three points per expected piece. A closed polyline of two vertices has two segments and so six
  // samples.
  std::vector<ZaGePoint3d> samples;
};

// In the first row the repeated (2, 0) would make a segment of no length, so four vertices give
// two pieces. In the second, the clockwise arc from (2, 0) back to (0, 0) has its middle at (1,
// -1) in the plane; with the normal down and elevation 2 that becomes (-1, -1, -2) in the world.
const std::vector<GetRow>& getRows() {
  static const std::vector<GetRow> rows = {
      {"half circle then line, repeated vertex skipped",
       {{0, 0, 1}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}},
       ZaGeVector3d::kZAxis,
       5,
       false,
       {{0, 0, 5}, {1, -1, 5}, {2, 0, 5}, {2, 0, 5}, {2, 1.5, 5}, {2, 3, 5}}},
      {"closed, clockwise closing arc, normal down",
       {{0, 0, 0}, {2, 0, -1}},
       -ZaGeVector3d::kZAxis,
       2,
       true,
       {{0, 0, -2}, {-1, 0, -2}, {-2, 0, -2}, {-2, 0, -2}, {-1, -1, -2}, {0, 0, -2}}},
      {"quarter arc counter-clockwise",
       {{1, 0, 0.41421356237309503}, {0, 1, 0}},
       ZaGeVector3d::kZAxis,
       0,
       false,
       {{1, 0, 0}, {0.7071067811865476, 0.7071067811865476, 0}, {0, 1, 0}}},
  };
  return rows;
}

void expectSamples(const ZaGeCurve3d* curve, const std::vector<ZaGePoint3d>& expected) {
  // A failed assertion leaves only this function, so the calling test goes on to its next row. It
  // also has to come first, since samplesOf casts without checking.
  ASSERT_EQ(curve->type(), ZaGe::kCompositeCrv3d);
  const std::vector<ZaGePoint3d> got = samplesOf(curve);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_PT_NEAR(got[i], expected[i], 1e-9);
  }
}

}  // namespace zatest_ZaDbPolylineGeTest
namespace zatest_ZaDbPolylineGeTest {

// Both polyline kinds give one piece per segment with the bulge's arc, in
// the polyline's plane and turning the bulge's way.
TEST(ZaDbPolylineGe, LightweightAnd2dGiveCompositeOfTheirSegments) {
  GeFixture f;
  for (const GetRow& row : getRows()) {
    SCOPED_TRACE(row.name);
    ZaGeCurve3d* raw = nullptr;
    // The polyline is a temporary that ends with this statement, so the curve it returns must not
    // depend on it.
    ASSERT_EQ(lightweightOf(row.vertices, row.normal, row.elevation, row.closed)->getZaGeCurve(raw), eOk);
    // The caller owns the returned curve. Taking it over here frees `raw` for the second call, and
    // the curve is released even if an assertion leaves the test early.
    std::unique_ptr<ZaGeCurve3d> flat(raw);
    expectSamples(flat.get(), row.samples);
    ASSERT_EQ(twoDOf(row.vertices, row.normal, row.elevation, row.closed)->getZaGeCurve(raw), eOk);
    std::unique_ptr<ZaGeCurve3d> old(raw);
    expectSamples(old.get(), row.samples);
  }
  ZaGeCurve3d* none = nullptr;
  // One vertex makes no segment. The two kinds answer with different codes, and neither may touch
  // the output pointer, which is checked below.
  EXPECT_EQ(lightweightOf({{1, 1, 0}}, ZaGeVector3d::kZAxis, 0, false)->getZaGeCurve(none), eDegenerateGeometry);
  EXPECT_EQ(twoDOf({{1, 1, 0}}, ZaGeVector3d::kZAxis, 0, false)->getZaGeCurve(none), eNullExtents);
  EXPECT_EQ(none, nullptr);
}

// A line at z = 5 and a half circle back to its start: a closed polyline of
// two vertices, the bulge's sign and the elevation following the plane
// normal found; the same points whichever normal that is.
TEST(ZaDbPolylineGe, LightweightAnd2dFromLineAndHalfCircle) {
  GeFixture f;
  // The arc starts at (10, 0, 5), where the line ends, and runs counter-clockwise through (5, 5,
  // 5) back to the line's start.
  const ZaGeCompositeCurve3d loop = compositeOf(
      {seg(ZaGePoint3d(0, 0, 5), ZaGePoint3d(10, 0, 5)),
       ZaSharedPtr<ZaGeCurve3d>(new ZaGeCircArc3d(ZaGePoint3d(5, 0, 5), ZaGeVector3d::kZAxis,
                                                  ZaGeVector3d::kXAxis, 5, 0, kTestPi))});
  // Three vertices, a bulge and other positions to begin with, so that anything left of the old
  // shape would show in the checks below.
  auto flat = lightweightOf({{7, 7, 0.5}, {8, 8, 0}, {9, 9, 0}}, ZaGeVector3d::kZAxis, 0, false);
  auto old = twoDOf({{7, 7, 0.5}, {8, 8, 0}, {9, 9, 0}}, ZaGeVector3d::kZAxis, 0, false);
  // Makes the type something other than simple, so the later polyType check proves that setting
  // from a curve resets it.
  old->convertToPolyType(ZaDb::k2dCubicSplinePoly);
  ASSERT_EQ(flat->setFromZaGeCurve(loop), eOk);
  ASSERT_EQ(old->setFromZaGeCurve(loop), eOk);
  EXPECT_EQ(old->polyType(), ZaDb::k2dSimplePoly);
  for (ZaDbCurve* c : {static_cast<ZaDbCurve*>(flat.get()), static_cast<ZaDbCurve*>(old.get())}) {
    SCOPED_TRACE(c == old.get() ? "2D" : "lightweight");
    EXPECT_TRUE(c->isClosed());
    double end = 0;
    c->getEndParam(end);
    // Two vertices and closed means two segments, one parameter unit each. A third vertex
    // repeating the start point would give a different shape or count.
    EXPECT_EQ(end, 2.0);
    ZaGePoint3d p;
    // 0.5 is the middle of the line and 1.5 the top of the arc, so a bulge of the wrong sign would
    // put the last point at y = -5.
    for (const auto& [t, q] : std::vector<std::pair<double, ZaGePoint3d>>{
             {0.0, {0, 0, 5}}, {0.5, {5, 0, 5}}, {1.0, {10, 0, 5}}, {1.5, {5, 5, 5}}}) {
      ASSERT_EQ(c->getPointAtParam(t, p), eOk);
      EXPECT_PT_NEAR(p, q, 1e-9);
    }
  }
  // The plane's normal may come out either way. If it points down, the half circle turns clockwise
  // in the plane, so its bulge is -1 and the elevation of z = 5 is -5.
  const double up = flat->normal().z > 0 ? 1.0 : -1.0;
  EXPECT_NEAR(flat->getBulgeAt(0), 0.0, 1e-12);
  EXPECT_NEAR(flat->getBulgeAt(1), up, 1e-12);
  EXPECT_NEAR(flat->elevation(), 5 * up, 1e-12);
  // Judged by its own normal, since the 2D polyline need not have settled on the same direction as
  // the lightweight one.
  EXPECT_NEAR(old->elevation(), 5 * (old->normal().z > 0 ? 1.0 : -1.0), 1e-12);
}

// Curves the polylines refuse leave them as they were.
TEST(ZaDbPolylineGe, LightweightAnd2dRefusals) {
  GeFixture f;
  const ZaGePoint3d o(0, 0, 0);
  // The first two segments fix the plane z = 0 and the third leaves it.
  const ZaGeCompositeCurve3d bent = compositeOf({seg(o, ZaGePoint3d(1, 0, 0)), seg(ZaGePoint3d(1, 0, 0),
                                                 ZaGePoint3d(1, 1, 0)), seg(ZaGePoint3d(1, 1, 0), ZaGePoint3d(1, 1, 1))});
  // Planar and connected, so the elliptical member is the only ground for refusal.
  const ZaGeCompositeCurve3d withEllipse = compositeOf(
      {seg(ZaGePoint3d(-2, 0, 0), ZaGePoint3d(2, 0, 0)),
       ZaSharedPtr<ZaGeCurve3d>(new ZaGeEllipArc3d(o, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 0, kTestPi))});
  const ZaGeCircArc3d circle(o, ZaGeVector3d::kZAxis, 1);
  const ZaGePolyline3d poly(pointsOf({o, ZaGePoint3d(1, 0, 0)}));
  struct Row {
    const char* name;
    // A reference, because the rows mix several curve classes; the curves are locals declared
    // above and outlive the table.
    const ZaGeCurve3d& curve;
    ZaResult expected;
  };
  for (const Row& row : {Row{"circle", circle, eWrongObjectType}, Row{"polyline", poly, eNotImplementedYet},
                         Row{"not planar", bent, eNonPlanarEntity}, Row{"ellipse member", withEllipse, eIllegalEntityType}}) {
    SCOPED_TRACE(row.name);
    // Both are built anew for each curve, with a bulge, an elevation and the closed flag set, so
    // that a change made before the refusal can be seen.
    auto flat = lightweightOf({{7, 7, 0.5}, {8, 8, 0}, {9, 9, 0}}, ZaGeVector3d::kZAxis, 3, true);
    auto old = twoDOf({{7, 7, 0.5}, {8, 8, 0}, {9, 9, 0}}, ZaGeVector3d::kZAxis, 3, true);
    EXPECT_EQ(flat->setFromZaGeCurve(row.curve), row.expected);
    EXPECT_EQ(old->setFromZaGeCurve(row.curve), row.expected);
    EXPECT_EQ(flat->numVerts(), 3u);
    EXPECT_TRUE(flat->isClosed());
    EXPECT_EQ(flat->getBulgeAt(0), 0.5);
    EXPECT_EQ(flat->elevation(), 3.0);
    double end = 0;
    old->getEndParam(end);
    // Three vertices give an end parameter of 3 only when closed, 2 when open, so this one value
    // covers the 2D polyline's count and its closed state.
    EXPECT_EQ(end, 3.0);
  }
}

// The 3D polyline's composite runs through its simple vertices, repeated
// points dropped, back to the start when closed.
TEST(ZaDbPolylineGe, ThreeDPolylineToComposite) {
  GeFixture f;
  ZaGeCurve3d* raw = nullptr;
  ASSERT_EQ(threeDOf({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}})->getZaGeCurve(raw), eOk);
  std::unique_ptr<ZaGeCurve3d> open(raw);
  // One piece only: the doubled first point must not add a segment of zero length.
  expectSamples(open.get(), {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});

  auto square = threeDOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {0, 1, 2}});
  square->makeClosed();
  ASSERT_EQ(square->getZaGeCurve(raw), eOk);
  std::unique_ptr<ZaGeCurve3d> closed(raw);
  // Four pieces of three samples; the last three are the closing segment from (0, 1, 2) down to
  // the start, with its middle at (0, 0.5, 1).
  expectSamples(closed.get(), {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0.5, 1}, {1, 1, 2},
                               {1, 1, 2}, {0.5, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 0.5, 1}, {0, 0, 0}});

  // `raw` still holds the address of the curve that `closed` owns. It is reset so that the check
  // after the refused call shows the output was left alone.
  raw = nullptr;
  EXPECT_EQ(threeDOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, ZaDb::k3dControlVertex)->getZaGeCurve(raw), eNullExtents);
  EXPECT_EQ(raw, nullptr);
}

// A closed composite of four segments becomes four simple vertices, closed;
// a composite holding an arc changes nothing.
TEST(ZaDbPolylineGe, ThreeDPolylineFromComposite) {
  GeFixture f;
  const ZaGePoint3d a(0, 0, 0), b(1, 0, 0), c(1, 1, 1), d(0, 1, 1);
  // The single vertex (9, 9, 9) must be gone afterwards, which the comparison of the whole list
  // below proves.
  auto p = threeDOf({{9, 9, 9}});
  ASSERT_EQ(p->setFromZaGeCurve(compositeOf({seg(a, b), seg(b, c), seg(c, d), seg(d, a)})), eOk);
  EXPECT_TRUE(p->isClosed());
  std::vector<ZaGePoint3d> got;
  for (auto it = p->vertexIterator(); !it->done(); it->step()) {
    auto v = ZaDb3dPolylineVertex::cast(it->entity().get());
    EXPECT_EQ(v->vertexType(), ZaDb::k3dSimpleVertex);
    got.push_back(v->position());
  }
  // The last segment ends at `a` again, but that point is not stored twice; the closed flag stands
  // for it.
  EXPECT_EQ(got, (std::vector<ZaGePoint3d>{a, b, c, d}));

  ZaGePolyline3d chain(pointsOf({b, c, d}));
  // A polyline member adds its inner points as well: `a` to `b`, then `b`, `c`, `d` give four
  // vertices. The result is open, so the closed flag from the call before must be cleared and the
  // end parameter is 4 - 1 = 3.
  ASSERT_EQ(p->setFromZaGeCurve(compositeOf({seg(a, b), ZaSharedPtr<ZaGeCurve3d>(new ZaGePolyline3d(chain))})), eOk);
  EXPECT_FALSE(p->isClosed());
  double end = 0;
  p->getEndParam(end);
  EXPECT_EQ(end, 3.0);

  const ZaGeCompositeCurve3d withArc = compositeOf(
      {seg(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(1, 0, 0)),
       ZaSharedPtr<ZaGeCurve3d>(new ZaGeCircArc3d(a, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 0, kTestPi))});
  // The line member alone would be acceptable, so this also checks that nothing is replaced before
  // the arc is met: the end parameter stays 3.
  EXPECT_EQ(p->setFromZaGeCurve(withArc), eInvalidInput);
  p->getEndParam(end);
  EXPECT_EQ(end, 3.0);
}

// A planar composite becomes a lightweight polyline, a bent one a 3D
// polyline.
TEST(ZaDbPolylineGe, CompositeMakesPolylineKinds) {
  GeFixture f;
  // `a`, `b` and `c` lie at z = 0 and only `d` is raised, so adding the segment to `d` is what
  // makes the second composite non-planar.
  const ZaGePoint3d a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 3);
  ZaSmartPtr<ZaDbCurve> made;
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(compositeOf({seg(a, b), seg(b, c)}), made), eOk);
  // isA names the exact class, so a result of a derived class would not pass as it would with a
  // cast.
  EXPECT_EQ(made->isA(), ZaDbPolyline::desc());
  // `made` still holds the first polyline, so this call also has to replace what the pointer had.
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(compositeOf({seg(a, b), seg(b, c), seg(c, d)}), made), eOk);
  EXPECT_EQ(made->isA(), ZaDb3dPolyline::desc());

}

}  // namespace zatest_ZaDbPolylineGeTest
