#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ExClipTestRings.h"
#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace zatest_ExClipScanBeamTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using namespace zatest_exclip_rings;  // NOLINT: inside the test namespace only

struct Result {
  double area = 0.0;
  int rings = 0, holes = 0;
};

// Vertices of `c` that coincide with vertices of the other rings.
int sharedVertices(const PolygonChainChain& out, const PolygonChain* c) {
  int n = 0;
  for (const ChainElem<ClipPoint>* p = c->first; p; p = p->next) {
    bool shared = false;
    for (const PolygonChainElem* o = out.first; o && !shared; o = o->next) {
      for (const ChainElem<ClipPoint>* q = o == c ? nullptr : o->first; q && !shared; q = q->next)
        shared = p->point.distanceTo(q->point) < 1e-9;
    }
    n += shared;
  }
  return n;
}

// Holes counted as the reference counts them: a clockwise ring is a hole
// unless it touches the other rings in two or more points, where the
// reference splits the region into polygons touching at those points.
Result measure(const PolygonChainChain& out) {
  Result r;
  for (const PolygonChainElem* c = out.first; c; c = c->next) {
    const double a = signedArea(*c);
    r.area += a;
    ++r.rings;
    if (a < 0 && sharedVertices(out, c) < 2) ++r.holes;
  }
  return r;
}

// Even-odd over the result rings.
bool inside(const PolygonChainChain& out, double x, double y) {
  int hits = 0;
  for (const PolygonChainElem* c = out.first; c; c = c->next) hits += pointInsidePolygon2d(*c, {x, y, 0}, 1e-12) == 1;
  return hits % 2 == 1;
}

// Catches every boolean operation of the sweep on two overlapping squares.
TEST(ExClipScanBeam, TwoSquares) {
  ClipContext ctx;
  PolyClip clip(&ctx);
  PolygonChainChain subj, clp;
  subj.append(ring(ctx, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  clp.append(ring(ctx, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
  clip.addPaths(subj, Subject, true);
  clip.addPaths(clp, Clip, true);
  const struct { ClipType op; double area; int rings; } rows[] = {
      {Intersection, 1.0, 1}, {Union, 7.0, 1}, {Difference, 3.0, 1}, {Xor, 6.0, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.op);
    PolygonChainChain out;
    ASSERT_TRUE(clip.execute(r.op, out, NonZero, NonZero));
    const Result m = measure(out);
    EXPECT_NEAR(m.area, r.area, 1e-12);
    EXPECT_EQ(m.rings, r.rings);
    out.removeAll();
  }
  subj.removeAll();
  clp.removeAll();
}


// Polygon pairs with holes, shared edges, a touching vertex, a self-crossing
// subject, collinear runs and nesting, by even-odd filling.
struct Pair {
  const char* name;
  std::vector<Ring> subject, clip;
};

const Pair kPairs[] = {
    {"holed square vs square", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}},
     {{{5, -2}, {14, -2}, {14, 12}, {5, 12}}}},
    {"shared edge", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {{{4, 0}, {8, 0}, {8, 4}, {4, 4}}}},
    {"touching vertex", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {{{4, 4}, {8, 4}, {8, 8}, {4, 8}}}},
    {"bow-tie vs square", {{{0, 0}, {6, 6}, {6, 0}, {0, 6}}}, {{{1, -1}, {5, -1}, {5, 7}, {1, 7}}}},
    {"collinear runs", {{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 3}, {6, 6}, {3, 6}, {0, 6}, {0, 3}}},
     {{{3, -1}, {9, -1}, {9, 2}, {9, 5}, {3, 5}, {3, 2}}}},
    {"U vs bar", {{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}},
     {{{-1, 5}, {10, 5}, {10, 7}, {-1, 7}}}},
    {"nested clip", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}}},
    {"diamond vs triangle", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}, {{{0, 0}, {10, 1}, {3, 9}}}},
};

// Area, holes and answers at the probe points (1 inside, 0 outside, b on
// the boundary, not checked) by the operation; computed once with shapely
// (1.8.5: even-odd regions through make_valid and symmetric differences).
struct Expected {
  const char* name;
  int op;
  double area;
  int holes;
  const char* probes;
};
const Expected kExpected[] = {
      {"holed square vs square", 0, 42.0, 0, "00010100"},
      {"holed square vs square", 1, 168.0, 1, "1b111111"},
      {"holed square vs square", 2, 42.0, 0, "10101011"},
      {"holed square vs square", 3, 126.0, 0, "1b101011"},
      {"shared edge", 0, 0.0, 0, "00000000"},
      {"shared edge", 1, 32.0, 0, "10100b10"},
      {"shared edge", 2, 16.0, 0, "10000010"},
      {"shared edge", 3, 32.0, 0, "10100b10"},
      {"touching vertex", 0, 0.0, 0, "bbbbbbbb"},
      {"touching vertex", 1, 32.0, 0, "110b0b10"},
      {"touching vertex", 2, 16.0, 0, "10000010"},
      {"touching vertex", 3, 32.0, 0, "110b0b10"},
      {"bow-tie vs square", 0, 8.0, 0, "bb100000"},
      {"bow-tie vs square", 1, 42.0, 0, "bb10101b"},
      {"bow-tie vs square", 2, 10.0, 0, "bb00000b"},
      {"bow-tie vs square", 3, 34.0, 0, "bb00101b"},
      {"collinear runs", 0, 15.0, 0, "0b1000b0"},
      {"collinear runs", 1, 57.0, 0, "11101111"},
      {"collinear runs", 2, 21.0, 0, "1b0010b1"},
      {"collinear runs", 3, 42.0, 0, "1b0011b1"},
      {"U vs bar", 0, 12.0, 0, "0000b001"},
      {"U vs bar", 1, 73.0, 1, "1b1b1111"},
      {"U vs bar", 2, 51.0, 0, "101bb110"},
      {"U vs bar", 3, 61.0, 0, "1b1bb110"},
      {"nested clip", 0, 36.0, 0, "01bbb100"},
      {"nested clip", 1, 100.0, 0, "11111111"},
      {"nested clip", 2, 64.0, 1, "10bbb011"},
      {"nested clip", 3, 64.0, 1, "10bbb011"},
      {"diamond vs triangle", 0, 29.622474747474747, 0, "01101000"},
      {"diamond vs triangle", 1, 63.87752525252525, 0, "1111111b"},
      {"diamond vs triangle", 2, 20.377525252525253, 0, "0001010b"},
      {"diamond vs triangle", 3, 34.255050505050505, 0, "1001011b"},
};
const double kProbes[][2] = {{1, 1}, {5, 5}, {4.5, 2}, {6, 8}, {2, 5}, {7.5, 4}, {3, 0.5}, {0.5, 5.5}};

// Catches wrong areas, lost or invented holes and misplaced regions of the
// four operations against the outside reference.
TEST(ExClipScanBeam, ShapelyReference) {
  ClipContext ctx;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(testing::Message() << e.name << " op " << e.op);
    const Pair* pair = nullptr;
    for (const Pair& p : kPairs) pair = std::string(p.name) == e.name ? &p : pair;
    ASSERT_NE(pair, nullptr);
    PolyClip clip(&ctx);
    PolygonChainChain subj, clp, out;
    for (const Ring& r : pair->subject) subj.append(ring(ctx, r));
    for (const Ring& r : pair->clip) clp.append(ring(ctx, r));
    clip.addPaths(subj, Subject, true);
    clip.addPaths(clp, Clip, true);
    ASSERT_TRUE(clip.execute(ClipType(e.op), out, EvenOdd, EvenOdd));
    const Result m = measure(out);
    EXPECT_NEAR(m.area, e.area, 1e-9 * std::max(1.0, e.area));
    EXPECT_EQ(m.holes, e.holes);
    for (int i = 0; i < 8; ++i) {
      if (e.probes[i] == 'b') continue;
      EXPECT_EQ(inside(out, kProbes[i][0], kProbes[i][1]), e.probes[i] == '1') << "probe " << i;
    }
    out.removeAll();
    subj.removeAll();
    clp.removeAll();
  }
}

// Catches a simplification that keeps the crossing of a bow-tie, and one
// that leaves the strictly-simple option switched on.
TEST(ExClipScanBeam, SimplifyAndEdgeCases) {
  ClipContext ctx;
  PolyClip clip(&ctx);
  PolygonChainChain in, out;
  in.append(ring(ctx, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
  ASSERT_TRUE(clip.simplifyPolygons(in, out, EvenOdd));
  EXPECT_EQ(out.size(), 2u);
  EXPECT_NEAR(measure(out).area, 2.0, 1e-12);
  EXPECT_FALSE(clip.strictlySimple);
  in.removeAll();
  in.append(ring(ctx, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  in.append(ring(ctx, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
  ASSERT_TRUE(clip.simplifyPolygons(in, out, NonZero));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_NEAR(measure(out).area, 7.0, 1e-12);
  // No input: true and nothing out.
  clip.clear();
  ASSERT_TRUE(clip.execute(Union, out, NonZero, NonZero));
  EXPECT_TRUE(out.isEmpty());
  // A closed path repeating its first point is a triangle; a flat or
  // two-point path is dropped; an open clip path throws.
  EXPECT_TRUE(clip.addPath(*ring(ctx, {{0, 0}, {4, 0}, {2, 3}, {0, 1e-12}}), Subject, true));
  EXPECT_FALSE(clip.addPath(*ring(ctx, {{0, 0}, {4, 0}, {8, 0}}), Subject, true));
  EXPECT_FALSE(clip.addPath(*ring(ctx, {{0, 0}, {4, 1}}), Subject, true));
  EXPECT_FALSE(clip.addPath(*ring(ctx, {{0, 0}, {2, 2}, {4, 4}}), Subject, true));  // collinear
  EXPECT_THROW(clip.addPath(*ring(ctx, {{0, 0}, {4, 1}}), Clip, false), ZaError);
  in.removeAll();
  out.removeAll();
}

// Hostile input ends with a result or a dropped path: NaN and infinite
// points, zero-area rings, repeated points, coordinates near 1e15 and a
// polygon of 10^6 vertices.
TEST(ExClipScanBeam, HostileGeometry) {
  ClipContext ctx;
  const double nan = std::nan(""), inf = __builtin_inf();
  const Ring hostile[] = {
      {{0, 0}, {nan, 1}, {2, 2}}, {{0, 0}, {inf, 1}, {2, -inf}}, {{0, 0}, {1, 1}, {0, 0}, {1, 1}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{1e15, 1e15}, {1e15 + 0.5, 1e15}, {1e15, 1e15 + 0.5}},
      {{-1e15, -1e15}, {1e15, -1e15}, {1e15, 1e15}, {-1e15, 1e15}},
  };
  for (const Ring& r : hostile) {
    PolyClip clip(&ctx);
    PolygonChainChain subj, out;
    subj.append(ring(ctx, r));
    clip.addPaths(subj, Subject, true);
    PolygonChainChain clp;
    clp.append(ring(ctx, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    clip.addPaths(clp, Clip, true);
    for (int op = 0; op < 4; ++op) {
      clip.execute(ClipType(op), out, NonZero, NonZero);
      for (const PolygonChainElem* c = out.first; c; c = c->next) {
        for (const ChainElem<ClipPoint>* p = c->first; p; p = p->next) EXPECT_TRUE(std::isfinite(p->point.x));
      }
      out.removeAll();
    }
    subj.removeAll();
    clp.removeAll();
  }
  // A circle of 10^6 vertices against a square; a sweep over a zigzag of
  // that many teeth is quadratic and belongs in a benchmark, not here.
  PolyClip clip(&ctx);
  PolygonChainChain subj, clp, out;
  PolygonChainElem* circle = ctx.newPolygon();
  const int n = 1000000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = 10.0;
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = ZaGePoint3d(r * std::cos(a), r * std::sin(a), 0.0);
    circle->append(p);
  }
  subj.append(circle);
  clp.append(ring(ctx, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
  clip.addPaths(subj, Subject, true);
  clip.addPaths(clp, Clip, true);
  ASSERT_TRUE(clip.execute(Intersection, out, NonZero, NonZero));
  EXPECT_NEAR(measure(out).area, 100.0, 1e-6);
  out.removeAll();
  subj.removeAll();
  clp.removeAll();
}

}  // namespace zatest_ExClipScanBeamTest
