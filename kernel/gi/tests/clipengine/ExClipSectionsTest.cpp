#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipSections.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipSectionsTest {
using namespace ExClip;  // NOLINT: inside the test namespace only
using Pts = std::vector<ZaGePoint3d>;

Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

// A contour whose edges carry the identifiers base, base + 1, ...: vertex j
// lies on edges base + j - 1 and base + j (the first on the closing edge).
PolygonChainElem* face(ClipContext& ctx, const Pts& pts, int base) {
  PolygonChainElem* poly = ctx.newPolygon();
  const int n = int(pts.size());
  for (int j = 0; j < n; ++j) {
    ClipPointElem* p = ctx.newPoint();
    p->point = pts[std::size_t(j)];
    ChainElem<VertexData>* vd = ctx.newVertexData();
    vd->vertexIndex = j;
    vd->edgeIndex1 = base + (j + n - 1) % n;
    vd->edgeIndex2 = base + j;
    p->vertexData = vd;
    poly->append(p);
  }
  return poly;
}

// The four upright faces of the prism over the square (x0,y0)-(x1,y1), z 0..2.
void walls(ClipContext& ctx, PolygonChainChain& out, double x0, double y0, double x1, double y1, int& base) {
  const Pts corners = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  for (int i = 0; i < 4; ++i) {
    const ZaGePoint3d& a = corners[std::size_t(i)];
    const ZaGePoint3d& b = corners[std::size_t((i + 1) % 4)];
    out.append(face(ctx, {a, b, b + ZaGeVector3d(0, 0, 2), a + ZaGeVector3d(0, 0, 2)}, base));
    base += 4;
  }
}

double areaXY(const PolygonChain& c) {
  double a = 0.0;
  for (const ClipPointElem* p = c.first; p; p = p->next) {
    const ZaGePoint3d& q = (p->next ? p->next : c.first)->point;
    a += p->point.x * q.y - q.x * p->point.y;
  }
  return 0.5 * std::fabs(a);
}

unsigned countOf(const ChainLinker<ClipPoint>& c) {
  unsigned n = 0;
  for (const ClipPointElem* p = c.first; p; p = p->next) ++n;
  return n;
}

// A tube (walls of an outer and an inner square prism) and a lone wall cut
// by the plane z = 1: the cap comes back as the outer square with the inner
// one as its hole, numbered like input contours, and the lone wall as an
// open polyline; a later shape cuts both, and the release empties the collector.
TEST(ExClipSections, PlaneCapOfATubeWithItsHole) {
  ClipSpace space;
  ClipPlane* cut = space.createClipPlane();
  space.setClipPlane(cut, plane({0, 0, 1}, {0, 0, -1}), nullptr);
  space.setAccumSections(cut, true, nullptr);
  space.pushShape(cut);
  ClipPlane* side = space.createClipPlane();
  space.setClipPlane(side, plane({3, 0, 0}, {-1, 0, 0}), nullptr);
  space.pushShape(side);
  space.setSectionOutputEnable(true);

  int base = 0;
  PolygonChainChain polys;
  walls(space, polys, -4, -4, 4, 4, base);
  walls(space, polys, -1, -1, 1, 1, base);
  polys.append(face(space, {{10, 0, 0}, {12, 0, 0}, {12, 0, 2}, {10, 0, 2}}, base));
  space.clipPolygon(polys, nullptr);
  polys.removeAll();

  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  space.flushSection(true, closed, opened, true, true, false);
  // The outer square cut at x = 3: 7 x 8; the hole whole: 2 x 2.
  std::vector<std::pair<bool, double>> loops;
  for (PolygonChainElem* c = closed.first; c; c = c->next) {
    EXPECT_EQ(c->id, 0);
    EXPECT_TRUE(c->flags & PolygonChain::kNormalValid);
    loops.emplace_back((c->flags & PolygonChain::kFurtherContour) != 0, areaXY(*c));
  }
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_FALSE(loops[0].first);
  EXPECT_NEAR(loops[0].second, 56.0, 1e-9);
  EXPECT_TRUE(loops[1].first);
  EXPECT_NEAR(loops[1].second, 4.0, 1e-9);
  // The lone wall's cut lies wholly beyond x = 3: nothing of it survives.
  EXPECT_TRUE(opened.isEmpty());
  closed.removeAll();
  EXPECT_TRUE(cut->sectionCollector().polylines().empty());
  EXPECT_EQ(cut->sectionCollector().vertices().size(), 10u);
  space.flushSection(false, closed, opened, true, true, false);
  EXPECT_TRUE(cut->sectionCollector().vertices().empty());
  space.clear(true);
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

// Emitted loops are numbered as input contours are, from 0 over all loops
// of one flush, and an open cut keeps its points with the intervals the
// later shapes leave.
TEST(ExClipSections, NumberingAndOpenPieces) {
  ClipSpace space;
  ClipPlane* cut = space.createClipPlane();
  space.setClipPlane(cut, plane({0, 0, 1}, {0, 0, -1}), nullptr);
  space.setAccumSections(cut, true, nullptr);
  space.pushShape(cut);
  space.setSectionOutputEnable(true);
  int base = 0;
  PolygonChainChain polys;
  walls(space, polys, 0, 0, 1, 1, base);
  walls(space, polys, 5, 0, 6, 1, base);
  polys.append(face(space, {{10, 0, 0}, {12, 0, 0}, {12, 0, 2}, {10, 0, 2}}, base));
  space.clipPolygon(polys, nullptr);
  polys.removeAll();
  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  space.flushSection(true, closed, opened, true, true, true);
  std::vector<int> ids;
  for (PolygonChainElem* c = closed.first; c; c = c->next) {
    EXPECT_FALSE(c->flags & PolygonChain::kFurtherContour);
    for (ClipPointElem* p = c->first; p; p = p->next) ids.push_back(p->vertexData->edgeIndex2);
    EXPECT_EQ(c->first->vertexData->edgeIndex1, c->last->vertexData->edgeIndex2);
  }
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_NE(opened.first, nullptr);
  EXPECT_EQ(opened.first, opened.last);
  EXPECT_EQ(countOf(*opened.first), 2u);
  EXPECT_EQ(opened.first->first->point.z, 1.0);
  EXPECT_EQ(opened.first->last->point.z, 1.0);
  EXPECT_FALSE(opened.first->intervals.isEmpty());
  closed.removeAll();
  opened.removeAll();
  EXPECT_TRUE(cut->sectionCollector().vertices().empty());
  space.clear(true);
}

// Hostile walls end with a result: NaN and infinite corners, a zero-area
// wall, repeated corners, coordinates near 1e15, and a prism of 10^5 walls
// whose cap is one loop.
TEST(ExClipSections, HostileWalls) {
  const double nan = std::nan(""), inf = __builtin_inf();
  ClipSpace space;
  ClipPlane* cut = space.createClipPlane();
  space.setClipPlane(cut, plane({0, 0, 1}, {0, 0, -1}), nullptr);
  space.setAccumSections(cut, true, nullptr);
  space.pushShape(cut);
  space.setSectionOutputEnable(true);
  int base = 0;
  PolygonChainChain polys;
  const Pts bad[] = {
      {{0, 0, 0}, {nan, 0, 0}, {1, 0, 2}, {0, 0, 2}},
      {{0, 0, 0}, {inf, 0, 0}, {1, 0, 2}, {0, 0, 2}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 2}, {1, 0, 2}, {0, 0, 2}},
      {{1e15, 0, 0}, {1e15 + 0.5, 0, 0}, {1e15 + 0.5, 0, 2}, {1e15, 0, 2}},
  };
  for (const Pts& w : bad) polys.append(face(space, w, base)), base += int(w.size());
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    const ZaGePoint3d p0(10 * std::cos(a0), 10 * std::sin(a0), 0), p1(10 * std::cos(a1), 10 * std::sin(a1), 0);
    polys.append(face(space, {p0, p1, p1 + ZaGeVector3d(0, 0, 2), p0 + ZaGeVector3d(0, 0, 2)}, base));
    base += 4;
  }
  space.clipPolygon(polys, nullptr);
  polys.removeAll();
  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  space.flushSection(true, closed, opened, true, true, true);
  unsigned big = 0;
  for (PolygonChainElem* c = closed.first; c; c = c->next) big = std::max(big, countOf(*c));
  EXPECT_EQ(big, unsigned(n));
  closed.removeAll();
  opened.removeAll();
  space.clear(true);
}

// Across the stack: the first shape's cap lies wholly beyond the second
// one and goes; the second's leaves with its stack position; without
// closed output wanted the closed list is emptied; with clipping off the
// closed list is left alone.
TEST(ExClipSections, FlushAcrossTheStack) {
  ClipSpace space;
  ClipPlane* high = space.createClipPlane();
  space.setClipPlane(high, plane({0, 0, 1}, {0, 0, -1}), nullptr);
  space.setAccumSections(high, true, nullptr);
  space.pushShape(high);
  ClipPlane* low = space.createClipPlane();
  space.setClipPlane(low, plane({0, 0, 0.5}, {0, 0, -1}), nullptr);
  space.setAccumSections(low, true, nullptr);
  space.pushShape(low);
  space.setSectionOutputEnable(true);
  auto clipWalls = [&] {
    int base = 0;
    PolygonChainChain polys;
    walls(space, polys, 0, 0, 2, 2, base);
    space.clipPolygon(polys, nullptr);
    polys.removeAll();
  };
  clipWalls();
  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  space.flushSection(true, closed, opened, true, true, false);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed.first->id, 1);
  EXPECT_EQ(closed.first->first->point.z, 0.5);
  EXPECT_NEAR(areaXY(*closed.first), 4.0, 1e-12);
  // The closed list is emptied though no loop is wanted.
  clipWalls();
  space.flushSection(true, closed, opened, false, true, false);
  EXPECT_TRUE(closed.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
  // Clipping off: the closed list is not touched.
  closed.append(face(space, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0));
  space.enableClipping(false);
  space.flushSection(true, closed, opened, true, true, true);
  EXPECT_EQ(closed.size(), 1u);
  closed.removeAll();
  space.clear(true);
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

struct Graph {
  ClipSpace ctx;
  ClipSectionCollector col;
  PolygonChainChain list;
  // A chain of points whose consecutive pairs are cut edges (-1 in a
  // shared slot) unless `input` gives them a real identifier.
  PolygonChainElem* chain(const Pts& pts, int input = -1) {
    PolygonChainElem* poly = ctx.newPolygon();
    for (const ZaGePoint3d& q : pts) {
      ClipPointElem* p = ctx.newPoint();
      p->point = q;
      ChainElem<VertexData>* vd = ctx.newVertexData();
      vd->edgeIndex1 = input;
      p->vertexData = vd;
      poly->append(p);
    }
    list.append(poly);
    return poly;
  }
  ~Graph() { list.removeAll(); }
};

// Marks, the closing edge, repeated offers, merged end points, open chains
// walked from their ends and a vertex where two loops meet.
TEST(ExClipSections, CollectorGraph) {
  {
    // What a clip leaves of a square cut through edges 1 and 3: the cut
    // points x1 (on edge 1) and x2 (on edge 3) close the chain.
    Graph g;
    PolygonChainElem* c = g.chain({{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const int slots[4][2] = {{3, -1}, {3, 0}, {0, 1}, {1, -1}};
    int i = 0;
    for (ClipPointElem* p = c->first; p; p = p->next, ++i)
      p->vertexData->edgeIndex1 = slots[i][0], p->vertexData->edgeIndex2 = slots[i][1];
    g.col.setClippingIndex(4);
    g.col.collectClipSectionData(g.list);
    ASSERT_EQ(g.col.edges().size(), 1u);
    EXPECT_EQ(c->last->vertexData->edgeIndex2, -4);
    EXPECT_EQ(c->first->vertexData->edgeIndex2, -4);
    g.col.collectClipSectionData(g.list);
    EXPECT_EQ(g.col.edges().size(), 1u);
    EXPECT_EQ(g.col.isSectionEdge(c->last, c->first), -4);
    EXPECT_EQ(g.col.isSectionEdge(c->first, c->first->next), 3);
  }
  {
    Graph g;
    g.chain({{0, 0, 0}, {1, 0, 0}}, 7);
    ClipSpace& ctx = g.ctx;
    PolygonChainElem* bare = ctx.newPolygon();
    for (int i = 0; i < 2; ++i) bare->append(ctx.newPoint());
    g.list.append(bare);
    g.col.collectClipSectionData(g.list);
    EXPECT_TRUE(g.col.edges().empty());
    EXPECT_EQ(g.col.isSectionEdge(g.list.first->first, g.list.first->last), 7);
  }
  {
    // B-C, A-B, C-D offered apart (each a two-point chain holds its edge
    // twice: there and back), with B and C a little apart between offers.
    Graph g;
    g.chain({{1, 0, 0}, {2, 0, 0}});
    g.chain({{0, 0, 0}, {1 + 1e-8, 0, 0}});
    g.chain({{2, 1e-8, 0}, {3, 0, 0}});
    g.col.collectClipSectionData(g.list);
    EXPECT_EQ(g.col.vertices().size(), 4u);
    EXPECT_EQ(g.col.edges().size(), 3u);
    g.col.prepareSectionsData(plane({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(g.col.polylines().size(), 1u);
    const auto& v = g.col.polylines().front()->vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v.front()->point, ZaGePoint3d(0, 0, 0));
    EXPECT_EQ(v.back()->point, ZaGePoint3d(3, 0, 0));
    EXPECT_FALSE(g.col.polylines().front()->isClosed());
  }
  {
    // Two triangles sharing the vertex at the origin, an edge per chain:
    // one walk passes it three times.
    Graph g;
    const Pts t = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}};
    for (int i = 0; i < 6; ++i) g.chain({t[std::size_t(i)], t[std::size_t(i % 3 == 2 ? i - 2 : i + 1)]});
    g.col.collectClipSectionData(g.list);
    g.col.prepareSectionsData(plane({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(g.col.polylines().size(), 1u);
    const auto& v = g.col.polylines().front()->vertices();
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], v[3]);
    EXPECT_EQ(v[0], v[6]);
    EXPECT_TRUE(g.col.polylines().front()->isClosed());
    g.col.reset(false);
    EXPECT_TRUE(g.col.polylines().empty());
    EXPECT_EQ(g.col.vertices().size(), 5u);
  }
}

TEST(ExClipSections, ClippingIndexAndSwitch) {
  ClipSpace space;
  ClipPlane* p = space.createClipPlane();
  const struct { unsigned in; int out; } rows[] = {{0, 2}, {1, 2}, {5, 6}, {UINT_MAX, 2}};
  for (const auto& r : rows) {
    p->setClippingIndex(r.in);
    EXPECT_EQ(p->clippingIndex(), r.out) << r.in;
  }
  const TolOverride t{0.5, 1};
  p->setAccumSections(true, &t);
  EXPECT_EQ(p->sectionCollector().sectionTol().mode, 1);
  p->setAccumSections(false, nullptr);
  EXPECT_EQ(p->sectionCollector().sectionTol().mode, 0);
  EXPECT_EQ(p->sectionCollector().sectionTol().value, 1e-10);
  space.deleteShape(p);
}

// Nesting of closed outlines, given as rings in the XY plane.
struct Nest {
  std::vector<std::unique_ptr<ClipSectionVertex>> verts;
  std::vector<std::unique_ptr<ClipSectionChainPolyline>> owned;
  ClipSectionPlainHolesCalculator::PolylineList list;
  ClipSectionChainPolyline* ring(const Pts& pts) {
    auto pl = std::make_unique<ClipSectionChainPolyline>(0);
    ClipSectionVertex* first = nullptr;
    for (const ZaGePoint3d& q : pts) {
      verts.push_back(std::make_unique<ClipSectionVertex>());
      verts.back()->point = q;
      if (!first) first = verts.back().get();
      pl->addVertex(verts.back().get());
    }
    pl->addVertex(first);
    pl->process(plane({0, 0, 0}, {0, 0, 1}));
    list.push_back(pl.get());
    owned.push_back(std::move(pl));
    return owned.back().get();
  }
  ClipSectionChainPolyline* square(double x0, double y0, double x1, double y1) {
    return ring({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
  }
  void run() { ClipSectionPlainHolesCalculator().calculateHoles(list); }
};

TEST(ExClipSections, HolesCalculator) {
  for (int order = 0; order < 6; ++order) {
    const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    Nest n;
    ClipSectionChainPolyline* s[3] = {};
    const double half[3] = {3, 2, 1};
    for (int i : perms[order]) s[i] = n.square(-half[i], -half[i], half[i], half[i]);
    n.run();
    EXPECT_EQ(s[0]->parent(), nullptr) << order;
    EXPECT_EQ(s[1]->parent(), s[0]) << order;
    EXPECT_EQ(s[2]->parent(), s[1]) << order;
    EXPECT_TRUE(s[1]->isHole());
    EXPECT_FALSE(s[2]->isHole());
  }
  {
    Nest n;
    ClipSectionChainPolyline* a = n.square(0, 0, 1, 1);
    ClipSectionChainPolyline* b = n.square(2, 0, 3, 1);
    ClipSectionChainPolyline* c = n.square(0.5, 0.5, 1.5, 1.5);
    ClipSectionChainPolyline* d = n.square(1, 0, 2, 1);  // touches a and b
    n.run();
    for (auto* p : {a, b, c, d}) EXPECT_EQ(p->parent(), nullptr);
  }
  {
    // On the right side of the counter-clockwise unit square: outside; on the left: inside.
    Nest n;
    ClipSectionChainPolyline* sq = n.square(0, 0, 1, 1);
    ClipSectionChainPolyline* right = n.ring({{0.5, 0.25, 0}, {1, 0.5, 0}, {0.5, 0.75, 0}});
    ClipSectionChainPolyline* left = n.ring({{0.5, 0.25, 0}, {0.5, 0.75, 0}, {0, 0.5, 0}});
    n.run();
    EXPECT_EQ(right->parent(), nullptr);
    EXPECT_EQ(left->parent(), sq);
  }
  {
    // Many small outlines in a corner of a big one and a big one far off:
    // leaves split and every small one nests once, at unit and large scale.
    for (double scale : {0.01, 1.0, 1e6}) {
      Nest n;
      ClipSectionChainPolyline* big = n.square(0, 0, 10 * scale, 10 * scale);
      n.square(100 * scale, 100 * scale, 101 * scale, 101 * scale);
      std::vector<ClipSectionChainPolyline*> small;
      for (int i = 0; i < 20; ++i)
        small.push_back(n.square((1 + 0.2 * i) * scale, scale, (1.1 + 0.2 * i) * scale, 1.1 * scale));
      n.run();
      for (auto* p : small) EXPECT_EQ(p->parent(), big) << scale;
      EXPECT_EQ(big->children().size(), 20u);
    }
  }
}

TEST(ExClipSections, WindingNumber) {
  const ZaGePoint3d sq[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  const ClipSectionChainPolyline::ProjDir xy = ClipSectionChainPolyline::ProjXY;
  EXPECT_EQ(pointInClosedPolygon_wn({0.5, 0.5, 0}, sq, 4, xy), 1);
  EXPECT_EQ(pointInClosedPolygon_wn({2, 0.5, 0}, sq, 4, xy), 0);
  EXPECT_EQ(pointInClosedPolygon_wn({0.5, 0.5, 0}, sq, 0, xy), 0);
  const ClipSectionChainPolyline::ProjDir yz = ClipSectionChainPolyline::ProjYZ;
  EXPECT_EQ(pointInClosedPolygon_wn({0.5, 0.5, 0}, sq, 4, yz), 0);  // all edges flat in (y, z)
}

}  // namespace zatest_ExClipSectionsTest

namespace zatest_ExClipSectionsTest {

// Caps pass only the shapes after their own: the cap of z <= 1.5 lies
// wholly beyond z <= 0.5 and is not output, the cap of z <= 0.5 (the 4 x 4
// square) is, numbered by its stack position past an inactive shape.
TEST(ExClipSections, CapsPassTheLaterShapes) {
  ClipSpace space;
  ClipPlane* a = space.createClipPlane();
  space.setClipPlane(a, plane({0, 0, 1.5}, {0, 0, -1}), nullptr);
  space.setAccumSections(a, true, nullptr);
  space.pushShape(a);
  ClipPlane* b = space.createClipPlane();
  space.setClipPlane(b, plane({0, -10, 0}, {0, 1, 0}), nullptr);
  space.pushShape(b);
  space.deactivateShape(b);
  ClipPlane* c = space.createClipPlane();
  space.setClipPlane(c, plane({0, 0, 0.5}, {0, 0, -1}), nullptr);
  space.setAccumSections(c, true, nullptr);
  space.pushShape(c);
  space.setSectionOutputEnable(true);
  int base = 0;
  PolygonChainChain polys;
  walls(space, polys, 0, 0, 4, 4, base);
  space.clipPolygon(polys, nullptr);
  polys.removeAll();
  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  space.flushSection(true, closed, opened, true, true, true);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed.first->id, 2);
  for (const ClipPointElem* p = closed.first->first; p; p = p->next) EXPECT_NEAR(p->point.z, 0.5, 1e-12);
  EXPECT_NEAR(areaXY(*closed.first), 16.0, 1e-9);
  closed.removeAll();
  opened.removeAll();
  space.clear(true);
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

}  // namespace zatest_ExClipSectionsTest
