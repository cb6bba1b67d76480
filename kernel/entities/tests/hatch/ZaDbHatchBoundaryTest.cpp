// Hatch loops from boundary entities and associative boundaries.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchBoundary.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbHatchBoundaryTest {
// Turns entities into hatch edges and follows how a hatch stays tied to the entities its loops
// came from. The first test calls the edge conversion directly; the others append loops by object
// id and look at the marks, the rebuilt area and the reactors. A change to a source line marks the
// loop, and the rebuild comes from updateMarkedLoops or from a later close of the hatch, so the
// tests depend on when each object is opened and released.
struct BoundaryFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaOleItemHandlerBase> oleHandlerBase;
  ScopedRxClass<ZaOleItemHandler> oleHandler;
  ScopedRxClass<ZaOleItemInitStream> oleInitStream;
  ScopedRxClass<ZaDbFrame> frame;
  ScopedRxClass<ZaDbOleFrame> oleFrame;
  ScopedRxClass<ZaDbOle2Frame> ole2Frame;
  /// The database goes while the hatch class is still registered.
  ~BoundaryFixture() { db = ZaSmartPtr<EntityTestDb>(); }
};

/// Kinds and end points of the edges, as text.
std::string edgesText(const ZaArray<ZaGeCurve2d*>& edges) {
  std::string s;
  for (ZaGeCurve2d* c : edges) {
    ZaGePoint2d a, b;
    c->hasStartPoint(a);
    c->hasEndPoint(b);
    // Rounding noise such as 6e-17, or a negative zero, would otherwise print as its own text and
    // break the exact string compare.
    for (double* v : {&a.x, &a.y, &b.x, &b.y})
      if (std::fabs(*v) < 1e-12) *v = 0.0;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s(%g,%g)-(%g,%g) ", c->type() == ZaGe::kLineSeg2d ? "line" :
                  c->type() == ZaGe::kCircArc2d ? "arc" : c->type() == ZaGe::kEllipArc2d ? "ellipse" : "other",
                  a.x, a.y, b.x, b.y);
    s += buf;
    // The text is the last use of the edges: each curve is freed here, so the caller's array holds
    // dangling pointers afterwards.
    delete c;
  }
  return s;
}

ZaSmartPtr<ZaDbPolyline> lwpoly(const std::vector<ZaGePoint2d>& pts, bool closed, double bulge0 = 0.0) {
  ZaSmartPtr<ZaDbPolyline> p = makeEnt<ZaDbPolyline>();
  // Only vertex 0 can carry a bulge, so at most the first segment is an arc.
  for (unsigned i = 0; i < pts.size(); ++i) p->addVertexAt(i, pts[i], i == 0 ? bulge0 : 0.0);
  p->setClosed(closed);
  return p;
}
}  // namespace zatest_ZaDbHatchBoundaryTest
namespace zatest_ZaDbHatchBoundaryTest {

TEST(ZaDbHatchBoundary, EntityKindsGiveTheirEdges) {
  BoundaryFixture f;
  const ZaGePlane xy;
  ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
  circle->setCenter(ZaGePoint3d(1, 1, 0));
  circle->setRadius(2);
  ZaSmartPtr<ZaDbEllipse> ellipse = makeEnt<ZaDbEllipse>();
  ellipse->set(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 0.5, 0.0, kTestPi);
  // Ends at the polar angle of 45 degrees: (t, t) with t = sqrt(9/5).
  ZaSmartPtr<ZaDbEllipse> eighth = makeEnt<ZaDbEllipse>();
  // Taken as an ellipse parameter, pi/4 would end the arc at (3 cos, 1.5 sin) = (2.12, 1.06),
  // which the expected end point tells apart.
  eighth->set(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 0.5, 0.0, kTestPi / 4);
  ZaSmartPtr<ZaDbOle2Frame> ole = makeEnt<ZaDbOle2Frame>();
  // The corners come row by row: top left, top right, bottom left, bottom right. The expected
  // edges walk the outline from the bottom left, so the conversion cannot simply join the corners
  // in the given order.
  ole->setPosition({ZaGePoint3d(0, 2, 0), ZaGePoint3d(3, 2, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0)});
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  line->setStartPoint(ZaGePoint3d(0, 0, 5));
  line->setEndPoint(ZaGePoint3d(2, 1, 5));
  const std::vector<ZaGePoint2d> sq{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const struct Row {
    const char* name;
    ZaSmartPtr<ZaDbEntity> ent;
    const char* edges;
  } rows[] = {
      {"circle", circle, "arc(3,1)-(3,1) "},
      {"half ellipse", ellipse, "ellipse(3,0)-(-3,0) "},
      {"ellipse arc ending off its axes", eighth, "ellipse(3,0)-(1.34164,1.34164) "},
      {"OLE frame", ole, "line(0,0)-(0,2) line(0,2)-(3,2) line(3,2)-(3,0) line(3,0)-(0,0) "},
      {"line above the plane", line, "line(0,0)-(2,1) "},
      {"closed polyline, first segment bulged", lwpoly(sq, true, 1.0),
       "arc(0,0)-(4,0) line(4,0)-(4,4) line(4,4)-(0,4) line(0,4)-(0,0) "},
      {"open polyline", lwpoly(sq, false), "line(0,0)-(4,0) line(4,0)-(4,4) line(4,4)-(0,4) "},
      {"one vertex", lwpoly({{2, 3}}, false), "line(2,3)-(2,3) "},
      {"coincident vertices", lwpoly({{0, 0}, {0, 0}, {1, 0}}, false), "line(0,0)-(0,0) line(0,0)-(1,0) "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(edgesText(zadbCreateEdgesFromEntity(row.ent.get(), xy, true)), row.edges);
  }
  ZaSmartPtr<ZaDbPolyline> empty = makeEnt<ZaDbPolyline>();
  // No vertices at all is an error, while the single vertex above gives one zero-length line.
  EXPECT_ZA_ERROR(zadbCreateEdgesFromEntity(empty.get(), xy, true), eDegenerateGeometry);
  // The circle's arc passes the closing order on its own.
  ZaDbHatchImpl::Loop loop;
  loop.segments() = zadbCreateEdgesFromEntity(circle.get(), xy, true);
  EXPECT_NO_THROW(loop.orderToBeClosed());
}

TEST(ZaDbHatchBoundary, LoopFromShuffledLinesFollowsItsSources) {
  BoundaryFixture f;
  const ZaDbObjectId ms = f.db->modelSpaceId();
  const ZaGePoint3d p[4] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(10, 10, 0), ZaGePoint3d(0, 10, 0)};
  ZaArray<ZaDbObjectId> ids;
  // ids therefore holds the bottom, top, left and right side, in that order; the left one runs
  // upward from (0,0), against the direction of the others. Later steps pick lines by these
  // positions.
  for (int i : {0, 2, 3, 1}) {  // out of order, one reversed
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    l->setStartPoint(i == 3 ? p[0] : p[i]);
    l->setEndPoint(i == 3 ? p[3] : p[(i + 1) % 4]);
    ids.append(f.db->append(ms, l.detach()));
  }
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  const ZaDbObjectId hid = f.db->append(ms, h.detach());
  {
    ZaSmartPtr<ZaDbHatch> w = f.write<ZaDbHatch>(hid);
    w->appendLoop(ZaDbHatch::kExternal, ids);
    double area = 0.0;
    ASSERT_EQ(w->getArea(area), eOk);
    EXPECT_NEAR(area, 100.0, 1e-9);
    std::int32_t type = 0;
    ZaArray<ZaGeCurve2d*> edges;
    w->getLoopAt(0, type, edges);
    ASSERT_EQ(edges.length(), 4u);
    // Each edge must end where the next starts, and the last where the first starts, which shows
    // that the lines were sorted and the reversed one turned.
    for (unsigned i = 0; i < 4; ++i) {
      ZaGePoint2d end, next;
      edges[i]->hasEndPoint(end);
      edges[(i + 1) % 4]->hasStartPoint(next);
      EXPECT_TRUE(end.isEqualTo(next)) << i;
    }
    ZaArray<ZaDbObjectId> src;
    w->getAssocObjIdsAt(0, src);
    EXPECT_EQ(src.length(), 4u);
    // No source has changed yet, so there is nothing to rebuild.
    EXPECT_EQ(w->updateMarkedLoops(), eEmptySet);
  }
  EXPECT_TRUE(f.read<ZaDbLine>(ids[0])->hasPersistentReactor(hid));

  // Moving a corner marks the loop; the update rebuilds it from the lines.
  f.write<ZaDbLine>(ids[0])->setStartPoint(ZaGePoint3d(0, -10, 0));   // (0,0)-(10,0) becomes (0,-10)-(10,0)
  f.write<ZaDbLine>(ids[2])->setStartPoint(ZaGePoint3d(0, -10, 0));   // (0,0)-(0,10) becomes (0,-10)-(0,10)
  ZaSmartPtr<ZaDbHatch> w = f.write<ZaDbHatch>(hid);
  ZaArray<std::uint16_t> marked;
  w->getMarkedModifiedLoops(marked);
  // Two lines changed, but both belong to loop 0, so there is one mark.
  ASSERT_EQ(marked.length(), 1u);
  ASSERT_EQ(w->updateMarkedLoops(), eOk);
  double area = 0.0;
  ASSERT_EQ(w->getArea(area), eOk);
  // The left side is now 20 long and the right still 10, so the trapezoid of width 10 has (20 +
  // 10) / 2 * 10 = 150.
  EXPECT_NEAR(area, 150.0, 1e-9);

  // A source moved away leaves the solid hatch without a closed loop: the
  // update fails and the loop keeps its last shape.
  w.release();
  // ids[1] is the top line; with its start at (50,50) nothing meets the right side's end at
  // (10,10).
  f.write<ZaDbLine>(ids[1])->setStartPoint(ZaGePoint3d(50, 50, 0));
  w = f.write<ZaDbHatch>(hid);
  EXPECT_EQ(w->updateMarkedLoops(), eInvalidInput);
  ASSERT_EQ(w->getArea(area), eOk);
  EXPECT_NEAR(area, 150.0, 1e-9);

  // Switching associativity off unties the hatch from its sources.
  w->setAssociative(false);
  w.release();
  EXPECT_FALSE(f.read<ZaDbLine>(ids[0])->hasPersistentReactor(hid));
}

TEST(ZaDbHatchBoundary, SourceListsAndMarks) {
  BoundaryFixture f;
  const ZaDbObjectId ms = f.db->modelSpaceId();
  auto circleAt = [&](double x) {
    ZaSmartPtr<ZaDbCircle> c = makeEnt<ZaDbCircle>();
    c->setCenter(ZaGePoint3d(x, 0, 0));
    c->setRadius(1);
    return f.db->append(ms, c.detach());
  };
  const ZaDbObjectId a = circleAt(0), b = circleAt(10), c = circleAt(20);
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->appendLoop(ZaDbHatch::kExternal, arrayOf<ZaDbObjectId>({a, b}));
  h->appendLoop(ZaDbHatch::kDefault, arrayOf<ZaDbObjectId>({c}));
  ZaArray<ZaDbObjectId> ids;
  h->getAssocObjIds(ids);
  // The list does not follow loop order: c, the source of loop 1, comes before a and b of loop 0.
  EXPECT_EQ(ids, arrayOf<ZaDbObjectId>({c, a, b}));
  // The loops are 0 and 1, so 2 is out of range; the cast picks the overload taking an index
  // rather than a handle.
  EXPECT_EQ(h->markModifiedLoop(std::uint16_t(2)), eInvalidInput);
  EXPECT_EQ(h->markModifiedLoop(c.getHandle()), eOk);
  EXPECT_EQ(h->markModifiedLoop(c.getHandle()), eInvalidInput);  // marked already
  EXPECT_EQ(h->unmarkModifiedLoop(std::uint16_t(0)), eInvalidInput);
  EXPECT_EQ(h->unmarkModifiedLoop(c.getHandle()), eOk);
  EXPECT_ZA_ERROR(h->appendLoop(ZaDbHatch::kDefault, arrayOf<ZaDbObjectId>({ZaDbObjectId()})), eNullObjectId);
  // The refused append must not leave a third loop behind.
  EXPECT_EQ(h->numLoops(), 2);
}

TEST(ZaDbHatchBoundary, MarkedLoopRebuiltAtTheNextClose) {
  BoundaryFixture f;
  const ZaDbObjectId ms = f.db->modelSpaceId();
  ZaArray<ZaDbObjectId> ids;
  // Each row is one side as x0, y0, x1, y1, already head to tail: bottom, right, top, left.
  const double corners[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
  for (const auto& c : corners) {
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    l->setStartPoint(ZaGePoint3d(c[0], c[1], 0));
    l->setEndPoint(ZaGePoint3d(c[2], c[3], 0));
    ids.append(f.db->append(ms, l.detach()));
  }
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  h->appendLoop(ZaDbHatch::kExternal, ids);  // tied to the lines at its first close
  const ZaDbObjectId hid = f.db->append(ms, h.detach());
  EXPECT_TRUE(f.read<ZaDbLine>(ids[3])->hasPersistentReactor(hid));

  // The notification marks the loop; the close that ends it leaves the
  // loop alone, the hatch's next close rebuilds it.
  {
    // This line stays open for write to the end of the block, while the left line below closes at
    // the end of its own statement. The corner is whole again at (0,-10) only after both have
    // moved.
    ZaSmartPtr<ZaDbLine> bottom = f.write<ZaDbLine>(ids[0]);
    bottom->setStartPoint(ZaGePoint3d(0, -10, 0));
    f.write<ZaDbLine>(ids[3])->setEndPoint(ZaGePoint3d(0, -10, 0));
  }
  ZaArray<std::uint16_t> marked;
  f.read<ZaDbHatch>(hid)->getMarkedModifiedLoops(marked);
  EXPECT_EQ(marked.length(), 1u);
  // The style itself does not matter here: opening for write and letting the temporary go gives
  // the hatch the close that rebuilds the loop.
  f.write<ZaDbHatch>(hid)->setHatchStyle(ZaDbHatch::kNormal);
  double area = 0.0;
  ASSERT_EQ(f.read<ZaDbHatch>(hid)->getArea(area), eOk);
  EXPECT_NEAR(area, 150.0, 1e-9);
  f.read<ZaDbHatch>(hid)->getMarkedModifiedLoops(marked);
  // The array held one index from the earlier call, so the second call must also empty it.
  EXPECT_TRUE(marked.isEmpty());
}

}  // namespace zatest_ZaDbHatchBoundaryTest
