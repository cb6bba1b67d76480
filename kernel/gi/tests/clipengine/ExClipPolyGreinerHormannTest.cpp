#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ExClipPolyGreinerHormannTest {
using namespace ExClip;  // NOLINT: inside the test namespace only
using Ring = std::vector<ZaGePoint3d>;

struct ShapeDef {
  Ring outer;
  std::vector<Ring> holes;  // appended as inverted contours
  bool inverted = false;
};

Ring regular(int n, double cx, double cy, double r) {
  Ring out;
  for (int i = 0; i < n; ++i) out.emplace_back(cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n), 0);
  return out;
}

// Simple shapes that are not one plain convex contour: a square with an
// inverted hole, a U, a convex 20-gon (more than sixteen edges), the U
// inverted, and a square whose hole a subject's corner touches.
const std::map<std::string, ShapeDef>& shapes() {
  static const Ring u = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  static const std::map<std::string, ShapeDef> m = {
      {"holedinv", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}}}},
      {"U", {u, {}}},
      {"big", {regular(20, 2, 2, 2), {}}},
      {"invU", {u, {}, true}},
      {"touchhole", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}}}},
  };
  return m;
}

// Subjects: an outer ring then its holes ("cw" runs clockwise; "graze" has
// an edge through the U's reflex corner (1,1) from inside to inside).
const std::map<std::string, std::vector<Ring>>& subjects() {
  static const std::map<std::string, std::vector<Ring>> m = {
      {"band", {{{-1, 0.5, 0}, {4, 0.5, 0}, {4, 2, 0}, {-1, 2, 0}}}},
      {"corner", {{{2.5, 2.5, 0}, {5, 2.5, 0}, {5, 5, 0}, {2.5, 5, 0}}}},
      {"holed",
       {{{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}, {-1, 5, 0}}, {{1.5, 1.5, 0}, {1.5, 2.5, 0}, {2.5, 2.5, 0}, {2.5, 1.5, 0}}}},
      {"cw", {{{0.5, 0.5, 0}, {0.5, 2.5, 0}, {2.5, 2.5, 0}, {2.5, 0.5, 0}}}},
      {"graze", {{{0.2, 0.2, 0}, {1.5, 0.5, 0}, {0.5, 1.5, 0}}}},
      {"sq13", {{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}}},
  };
  return m;
}

const double kProbes[12][2] = {{0.3, 0.3}, {0.6, 0.6}, {1.2, 0.45}, {1.5, 1.5}, {2.5, 2.5}, {0.5, 1.7},
                               {3.5, 0.5}, {2.2, 0.8}, {1.7, 1.2}, {4.5, 4.5}, {1.2, 2.5}, {2.7, 2.9}};

bool inside(const PolygonChainChain& out, double x, double y) {
  bool in = false;
  for (const PolygonChainElem* c = out.first; c; c = c->next)
    for (const ClipPointElem* p = c->first; p; p = p->next) {
      const ZaGePoint3d& a = p->point;
      const ZaGePoint3d& b = (p->next ? p->next : c->first)->point;
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
  return in;
}

double ringArea(const PolygonChain& c) {
  double a = 0.0;
  for (const ClipPointElem* p = c.first; p; p = p->next) {
    const ZaGePoint3d& q = (p->next ? p->next : c.first)->point;
    a += p->point.x * q.y - q.x * p->point.y;
  }
  return 0.5 * a;
}

struct ExClipPolyGreinerHormann : testing::Test {
  ClipSpace space;
  ClipPoly* shape = nullptr;
  void add(const Ring& r, ClipPoly::PolyType t) {
    Polygon3d poly;
    poly.points = r.data();
    poly.count = unsigned(r.size());
    const ZaGeVector3d z(0, 0, 1);
    poly.precompute(&z, true, nullptr);
    ASSERT_TRUE(space.appendPolygon(shape, poly, t));
  }
  void make(const ShapeDef& d) {
    if (shape) space.popShape(shape, true);
    shape = space.createClipPoly();
    add(d.outer, d.inverted ? ClipPoly::kInverted : ClipPoly::kOrdinary);
    for (const Ring& h : d.holes) add(h, ClipPoly::kInverted);
    space.pushShape(shape);
  }
  void subject(PolygonChainChain& in, const std::vector<Ring>& rings, double slope = 0.0) {
    bool first = true;
    for (const Ring& r : rings) {
      PolygonChainElem* poly = space.newPolygon();
      for (const ZaGePoint3d& q : r) {
        ClipPointElem* p = space.newPoint();
        p->point = ZaGePoint3d(q.x, q.y, slope * q.x);
        poly->append(p);
      }
      if (!first) poly->flags |= PolygonChain::kFurtherContour;
      first = false;
      in.append(poly);
    }
  }
  void TearDown() override {
    if (shape) space.popShape(shape, true);
    EXPECT_EQ(space.pointPool().busyCount(), 0u);
    EXPECT_EQ(space.polygonPool().busyCount(), 0u);
    EXPECT_EQ(space.ghIntersectionPool().busyCount(), 0u);
  }
};

// Against values computed once with shapely 1.8.5 (intersection, or
// difference for the inverted U): area, outer polygons, holes and where the
// probes fall ('b' within 1e-9 of the boundary, not checked). Pairs whose
// crossings touch vertices go the scan-beam way.
TEST_F(ExClipPolyGreinerHormann, AgainstShapely) {
  struct Row {
    const char* shape;
    const char* subject;
    double area;
    int outers, holes;
    const char* in;
  };
  const Row rows[] = {
      {"holedinv", "band", 4.0, 1, 0, "010001b10000"},
      {"holedinv", "corner", 2.0, 1, 0, "000000000000"},
      {"holedinv", "holed", 12.0, 1, 1, "111001110000"},
      {"holedinv", "cw", 1.75, 1, 0, "01000b010000"},
      {"U", "band", 3.5, 1, 0, "010001010000"},
      {"U", "corner", 0.25, 1, 0, "0000b0000001"},
      {"U", "holed", 6.5, 1, 0, "1110b1010001"},
      {"U", "cw", 2.5, 1, 0, "0100bb010000"},
      {"U", "graze", 0.8, 1, 0, "111000000000"},
      {"big", "band", 5.318870391163691, 1, 0, "000101011000"},
      {"big", "holed", 11.360679774997898, 1, 1, "001bb1011011"},
      {"big", "cw", 3.9787004474142162, 1, 0, "0001bb0110b0"},
      {"invU", "band", 4.0, 3, 0, "000100b01000"},
      {"invU", "cw", 1.5, 1, 0, "0001000010b0"},
      {"invU", "graze", 0.0, 0, 0, "000000000000"},
      {"touchhole", "sq13", 3.0, 1, 0, "000010000011"},
  };
  std::string last;
  for (const Row& r : rows) {
    if (last != r.shape) make(shapes().at(r.shape)), last = r.shape;
    const std::string what = std::string(r.shape) + " x " + r.subject;
    PolygonChainChain polys;
    subject(polys, subjects().at(r.subject));
    space.clipPolygon(polys, nullptr);
    double area = 0.0;
    int outers = 0, holes = 0;
    for (PolygonChainElem* c = polys.first; c; c = c->next) {
      const double a = std::fabs(ringArea(*c));
      if (a == 0.0) continue;
      const bool hole = (c->flags & PolygonChain::kFurtherContour) != 0;
      (hole ? holes : outers) += 1;
      area += hole ? -a : a;
      for (const ClipPointElem* p = c->first; p; p = p->next) EXPECT_FALSE(p->scanData) << what;
    }
    EXPECT_NEAR(area, r.area, 1e-9 * std::max(1.0, r.area)) << what;
    EXPECT_EQ(outers, r.outers) << what;
    EXPECT_EQ(holes, r.holes) << what;
    for (int i = 0; i < 12; ++i) {
      if (r.in[i] == 'b') continue;
      EXPECT_EQ(inside(polys, kProbes[i][0], kProbes[i][1]), r.in[i] == '1') << what << " probe " << i;
    }
    polys.removeAll();
  }
}

// Counts and orientation: a subject wholly inside passes with its own
// points in the way it came; one wholly outside is dropped; a clockwise
// subject cut by the U leaves clockwise.
TEST_F(ExClipPolyGreinerHormann, CountsAndOrientation) {
  make(shapes().at("U"));
  struct Case {
    std::vector<Ring> rings;
    int inside, outside, clipped;
    double signedArea;
  };
  const Case cases[] = {
      {{{{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}}}, 1, 0, 0, 0.36},
      {{{{0.2, 0.8, 0}, {0.8, 0.8, 0}, {0.8, 0.2, 0}, {0.2, 0.2, 0}}}, 1, 0, 0, -0.36},
      {{{{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}}}, 0, 1, 0, 0.0},
      {subjects().at("cw"), 0, 0, 1, -2.5},
  };
  for (const Case& c : cases) {
    PolygonChainChain in, out;
    subject(in, c.rings);
    const ZaGePoint3d firstPoint = in.first->first->point;
    ClipShape::PolyClipStats stats;
    shape->clipPolygon(in, out, stats);
    EXPECT_EQ(stats.inside, c.inside);
    EXPECT_EQ(stats.outside, c.outside);
    EXPECT_EQ(stats.clipped, c.clipped);
    double area = 0.0;
    for (PolygonChainElem* r = out.first; r; r = r->next) area += ringArea(*r);
    EXPECT_NEAR(area, c.signedArea, 1e-12);
    if (c.inside) {
      EXPECT_EQ(out.first->first->point, firstPoint);
    }
    in.removeAll();
    out.removeAll();
  }
}

// A contour wholly inside a large tilted subject comes out as a polygon of
// its own, its vertices taking the subject's height; the subject counts
// outside. The inverted U punches the same outline out as a hole.
TEST_F(ExClipPolyGreinerHormann, ContourInsideTheSubject) {
  const std::vector<Ring> large = {{{-5, -5, 0}, {10, -5, 0}, {10, 10, 0}, {-5, 10, 0}}};
  for (const char* name : {"U", "invU"}) {
    make(shapes().at(name));
    PolygonChainChain in, out;
    subject(in, large, 0.25);
    ClipShape::PolyClipStats stats;
    shape->clipPolygon(in, out, stats);
    const bool inv = std::string(name) == "invU";
    EXPECT_EQ(stats.outside, inv ? 0 : 1) << name;
    EXPECT_EQ(stats.inside, inv ? 1 : 0) << name;
    EXPECT_EQ(stats.clipped, 1) << name;
    ASSERT_EQ(out.size(), inv ? 2u : 1u) << name;
    const PolygonChainElem* u = out.last;
    EXPECT_EQ(u->size(), 8u) << name;
    EXPECT_EQ((u->flags & PolygonChain::kFurtherContour) != 0, inv) << name;
    EXPECT_NEAR(std::fabs(ringArea(*u)), 7.0, 1e-12) << name;
    for (const ClipPointElem* p = u->first; p; p = p->next) EXPECT_NEAR(p->point.z, 0.25 * p->point.x, 1e-12) << name;
    in.removeAll();
    out.removeAll();
  }
}

// Dispatch: a convex square without further contours is cut by its side
// planes, with a hole or inverted it is linked and traced, and a shape that
// crosses itself goes through the scan-beam clipper, whose clip side it keeps.
// Subjects whose rings cross go the scan-beam way too.
TEST_F(ExClipPolyGreinerHormann, Dispatch) {
  const ShapeDef sq{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {}};
  const ShapeDef holed{sq.outer, {{{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}}}};
  const ShapeDef inv{sq.outer, {}, true};
  const ShapeDef bowtie{{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, {}};
  const std::vector<Ring> sub = {{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}};
  const std::vector<Ring> selfx = {{{1, 1, 0}, {3, 3, 0}, {3, 1, 0}, {1, 3, 0}}};
  struct Case {
    const ShapeDef* shape;
    const std::vector<Ring>* subject;
    double area;
    bool cache;
  };
  // Areas by shapely: the quarter of the square, less the hole's quarter,
  // the rest of the subject, the bow-tie's right lobe inside the subject,
  // and the square against the even-odd bow-tie subject.
  const Case cases[] = {{&sq, &sub, 1.0, false},   {&holed, &sub, 0.75, false}, {&inv, &sub, 3.0, false},
                        {&bowtie, &sub, 0.5, true}, {&sq, &selfx, 0.5, false}, {&holed, &selfx, 0.375, true}};
  for (const Case& c : cases) {
    make(*c.shape);
    PolygonChainChain polys;
    subject(polys, *c.subject);
    space.clipPolygon(polys, nullptr);
    double area = 0.0;
    for (PolygonChainElem* r = polys.first; r; r = r->next)
      area += (r->flags & PolygonChain::kFurtherContour ? -1 : 1) * std::fabs(ringArea(*r));
    EXPECT_NEAR(area, c.area, 1e-12);
    EXPECT_EQ(shape->hasClipDataCache(), c.cache);
    polys.removeAll();
  }
}

// With ghost output on, what a linking cut keeps and what it cuts away
// make up the subject: the band across the U (area 7.5) keeps 3.5, the
// band around the holed square (area 4 of 5) loses 1 to the square's hole.
TEST_F(ExClipPolyGreinerHormann, GhostsAreTheCutAwayPart) {
  struct Case {
    const char* shape;
    const char* subject;
    double kept, cut;
  };
  for (const Case& c : {Case{"U", "band", 3.5, 4.0}, Case{"holedinv", "band", 4.0, 3.5}}) {
    make(shapes().at(c.shape));
    space.setGhostsGeneration(shape, true);
    space.setGhostsOutputEnable(true);
    PolygonChainChain polys, ghosts;
    subject(polys, subjects().at(c.subject));
    space.clipPolygon(polys, &ghosts);
    double kept = 0.0, cut = 0.0;
    for (PolygonChainElem* r = polys.first; r; r = r->next)
      kept += (r->flags & PolygonChain::kFurtherContour ? -1 : 1) * std::fabs(ringArea(*r));
    for (PolygonChainElem* r = ghosts.first; r; r = r->next)
      cut += (r->flags & PolygonChain::kFurtherContour ? -1 : 1) * std::fabs(ringArea(*r));
    EXPECT_NEAR(kept, c.kept, 1e-9) << c.shape;
    EXPECT_NEAR(cut, c.cut, 1e-9) << c.shape;
    polys.removeAll();
    ghosts.removeAll();
    space.setGhostsOutputEnable(false);
  }
}

// Contacts found by comparing the clippers on random rings snapped to a
// grid, against shapely 1.8.5: a shape hole touching the subject at one
// vertex, an inverted shape sharing a vertex with the subject, and a subject
// edge running along a clip edge up to a shared vertex; and a shape hole
// touching the subject's boundary from inside.
TEST_F(ExClipPolyGreinerHormann, DegenerateContacts) {
  struct Case {
    ShapeDef shape;
    Ring subject;
    double area;
  };
  const Case cases[] = {
      {{{{1.25, 0, 0}, {1.5, 1, 0}, {0.25, 1, 0}, {-0.25, 1, 0}, {-1, 0.75, 0}, {-1.5, 0, 0}, {-1.5, -1, 0},
         {-0.25, -1, 0}, {0.5, -1.25, 0}, {1.25, -1, 0}},
        {{{0.25, 0, 0}, {0.25, 0.25, 0}, {0, 0.25, 0}, {-0.25, 0, 0}, {-0.25, -0.25, 0}, {0, -0.25, 0}, {0.25, -0.25, 0}}}},
       {{1.75, -0.75, 0}, {0, -0.25, 0}, {-1, -0.75, 0}, {0, -1.75, 0}},
       1.3705357142857144},
      {{{{1.75, 0, 0}, {1.75, 0.75, 0}, {1.25, 1.25, 0}, {0.25, 0.75, 0}, {0, 0.75, 0}, {-0.25, 1, 0}, {-1.25, 1.25, 0},
         {-1.75, 0.75, 0}, {-0.75, 0, 0}, {-0.75, -0.25, 0}, {-1.25, -1.25, 0}, {-0.75, -1.75, 0}, {0, -1.5, 0},
         {0.5, -1.25, 0}, {0.75, -0.75, 0}, {1.5, -0.5, 0}},
        {},
        true},
       {{1, -0.75, 0}, {0, -0.25, 0}, {-0.25, 0.75, 0}, {-1.25, 1.25, 0}, {-1.25, -0.25, 0}, {-2.25, -0.75, 0},
        {-2, -1.5, 0}, {-1, -1.75, 0}, {-0.5, -1.5, 0}, {0, -1.25, 0}},
       1.5791666666666668},
      {{{{1.75, 0, 0}, {1.25, 0.75, 0}, {0.5, 1, 0}, {0, 1.25, 0}, {-0.25, 0.5, 0}, {-1.75, 1, 0}, {-0.75, 0, 0},
         {-1, -0.5, 0}, {-0.5, -1, 0}, {0, -1.75, 0}, {0.25, -0.5, 0}, {1, -0.75, 0}},
        {}},
       {{1, -1, 0}, {1, -0.5, 0}, {1, 0.5, 0}, {0.25, -0.25, 0}, {-0.25, -0.25, 0}, {-1.5, 0, 0}, {-0.5, -1, 0},
        {-1, -1.5, 0}, {-0.75, -2.25, 0}, {0.25, -2.25, 0}, {0.75, -2, 0}, {0.75, -1.25, 0}},
       1.6136363636363635},
      // A diamond hole of the shape inside the subject, its corner on the
      // subject's right edge (no crossing: the simplification pass).
      {{{{-1, -1, 0}, {4, -1, 0}, {4, 4, 0}, {-1, 4, 0}}, {{{1, 1.5, 0}, {1.5, 1, 0}, {2, 1.5, 0}, {1.5, 2, 0}}}},
       {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}},
       5.5},
  };
  for (const Case& c : cases) {
    make(c.shape);
    PolygonChainChain polys;
    subject(polys, {c.subject});
    space.clipPolygon(polys, nullptr);
    double area = 0.0;
    for (PolygonChainElem* r = polys.first; r; r = r->next)
      area += (r->flags & PolygonChain::kFurtherContour ? -1 : 1) * std::fabs(ringArea(*r));
    EXPECT_NEAR(area, c.area, 1e-9);
    polys.removeAll();
  }
}

// Hostile input ends with a result or a clear error in bounded time: NaN
// and infinite corners, a zero-area ring, repeated points and coordinates
// near 1e15 against the U; a star boundary of 10^5 vertices against a small
// square and against a ring of 10^5 vertices (a pair too large to link).
TEST_F(ExClipPolyGreinerHormann, HostileGeometry) {
  make(shapes().at("U"));
  const double nan = std::nan(""), inf = __builtin_inf();
  const std::vector<Ring> bad[] = {
      {{{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}}},
      {{{0, 0, 0}, {inf, 1, 0}, {2, -inf, 0}}},
      {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
      {{{0.5, 0.5, 0}, {0.5, 0.5, 0}, {2.5, 0.5, 0}, {2.5, 0.5, 0}, {2.5, 2.5, 0}, {0.5, 2.5, 0}}},
      {{{1e15, 1e15, 0}, {1e15 + 0.5, 1e15, 0}, {1e15, 1e15 + 0.5, 0}}},
  };
  for (const std::vector<Ring>& r : bad) {
    PolygonChainChain polys;
    subject(polys, r);
    try {
      space.clipPolygon(polys, nullptr);
    } catch (const ZaError&) {
      // a clear error is an answer too
    }
    polys.removeAll();
  }
  const int n = 100000;
  Ring star;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = i % 2 ? 0.99 : 1.0;
    star.emplace_back(r * std::cos(a), r * std::sin(a), 0);
  }
  make(ShapeDef{star, {}});
  const std::vector<std::vector<Ring>> subs = {{{{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}}},
                                               {regular(n, 0.5, 0, 0.5)}};
  const double areas[] = {1.0, M_PI * 0.25};
  for (int k = 0; k < 2; ++k) {
    PolygonChainChain polys;
    subject(polys, subs[k]);
    space.clipPolygon(polys, nullptr);
    double area = 0.0;
    for (PolygonChainElem* c = polys.first; c; c = c->next) area += std::fabs(ringArea(*c));
    EXPECT_NEAR(area, areas[k], 1e-3);
    polys.removeAll();
  }
}

// A logged run of linked cuts (holed, concave, inverted shapes; a subject
// wholly around the U, one standing edge-on, one whose rings cross) replays
// into a fresh space with the same pieces. (The log keeps the points of a
// polygon, not its hole mark, so the subjects here have no holes.)
TEST_F(ExClipPolyGreinerHormann, ReplayGivesTheSamePieces) {
  struct Reader : ClipLogReader {
    std::vector<std::vector<double>> pieces;
    bool logClipSpaceClipPolygon(PolygonChainChain& list, PolygonChainChain* out) override {
      const bool r = ClipLogReader::logClipSpaceClipPolygon(list, out);
      pieces.emplace_back();
      for (const PolygonChainElem* c = list.first; c; c = c->next) pieces.back().push_back(ringArea(*c));
      return r;
    }
  };
  const std::vector<std::vector<Ring>> subjectsLogged = {
      subjects().at("band"), subjects().at("cw"), subjects().at("graze"),
      {{{-5, -5, 0}, {10, -5, 0}, {10, 10, 0}, {-5, 10, 0}}},
      {{{0.5, 0.5, 0}, {3, 0.5, 0}, {3, 0.5, 1}}},
      {{{1, 1, 0}, {3, 3, 0}, {3, 1, 0}, {1, 3, 0}}}};
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(4096);
  std::vector<std::vector<double>> live;
  space.activateLog(log.get());
  for (const char* name : {"holedinv", "U", "invU"}) {
    make(shapes().at(name));
    for (const std::vector<Ring>& rings : subjectsLogged) {
      PolygonChainChain polys;
      subject(polys, rings, 0.125);
      space.clipPolygon(polys, nullptr);
      live.emplace_back();
      for (const PolygonChainElem* c = polys.first; c; c = c->next) live.back().push_back(ringArea(*c));
      polys.removeAll();
    }
  }
  space.popShape(shape, true);
  shape = nullptr;
  space.deactivateLog();
  ClipSpace replay;
  Reader reader;
  log->rewind();
  ASSERT_TRUE(reader.read(log.get(), &replay));
  EXPECT_EQ(reader.pieces, live);
  EXPECT_EQ(live.size(), 18u);
  while (ClipShapeElem* s = replay.firstShape()) replay.popShape(s, true);
}

}  // namespace zatest_ExClipPolyGreinerHormannTest
