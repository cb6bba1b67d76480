#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ExClipTestRings.h"
#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace zatest_ExClipScanBeamFillTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using namespace zatest_exclip_rings;  // NOLINT: inside the test namespace only

// Operand rings of mixed orientation, so that the four fill rules differ:
// overlapping subjects (winding 2), a hole of reversed orientation beside a
// clip whose inner ring runs the same way (winding 2), a pentagram (winding 2
// at its centre) and nested rings of one orientation around a reversed one.
struct Pair {
  const char* name;
  std::vector<Ring> subject, clip;
  double probes[8][2];
};

const Pair kPairs[] = {
    {"two overlapping subjects",
     {square(0, 0, 4, 4), square(2, 2, 6, 6)},
     {square(1, 1, 5, 5, true)},
     {{1, 1.5}, {3, 3}, {5, 5.5}, {4.5, 4.5}, {0.5, 3.5}, {3, 1.5}, {7, 7}, {1.5, 4.5}}},
    {"reversed hole, doubled clip",
     {square(0, 0, 10, 10), square(3, 3, 7, 7, true)},
     {square(5, -1, 12, 11), square(6, 2, 8, 8)},
     {{1, 1}, {4, 5}, {6.5, 5}, {9, 9}, {11, 5}, {5.5, 0}, {6.5, 1.5}, {2, 8}}},
    {"pentagram",
     {{{0, 10}, {5.878, -8.09}, {-9.511, 3.09}, {9.511, 3.09}, {-5.878, -8.09}}},
     {square(-3, -12, 12, 0)},
     {{0, 0}, {0, 7}, {6, 2}, {-6, 2}, {2, -4}, {8, -2}, {0, -9}, {10, 5}}},
    {"nested same direction",
     {square(0, 0, 8, 8), square(2, 2, 6, 6), square(3, 3, 5, 5, true)},
     {square(4, -1, 10, 9, true)},
     {{1, 1}, {2.5, 4}, {4.5, 4}, {3.5, 4}, {7, 4}, {9, 4}, {5.5, 2.5}, {1, 9}}},
};

// Pair, fill rule of both operands, operation, area, holes and the probe
// answers (1 inside, 0 outside, b on the boundary: not checked). Computed
// once with shapely 1.8.5 (GEOS): each operand's region is the union of the
// faces of its noded rings whose winding number (counter-clockwise +1, a
// plain crossing count) the fill rule keeps; then shapely's intersection,
// union, difference and symmetric difference of the two regions.
struct Expected {
  const char* name;
  int fill, op;
  double area;
  int holes;
  const char* probes;
};
const Expected kExpected[] = {
      {"two overlapping subjects", 0, 0, 10.0, 0, "b0010100"},
      {"two overlapping subjects", 0, 1, 30.0, 0, "11111101"},
      {"two overlapping subjects", 0, 2, 14.0, 0, "b0101000"},
      {"two overlapping subjects", 0, 3, 20.0, 0, "b1101001"},
      {"two overlapping subjects", 1, 0, 14.0, 0, "b1010100"},
      {"two overlapping subjects", 1, 1, 30.0, 0, "11111101"},
      {"two overlapping subjects", 1, 2, 14.0, 0, "b0101000"},
      {"two overlapping subjects", 1, 3, 16.0, 0, "b0101001"},
      {"two overlapping subjects", 2, 0, 0.0, 0, "00000000"},
      {"two overlapping subjects", 2, 1, 28.0, 0, "11111100"},
      {"two overlapping subjects", 2, 2, 28.0, 0, "11111100"},
      {"two overlapping subjects", 2, 3, 28.0, 0, "11111100"},
      {"two overlapping subjects", 3, 0, 0.0, 0, "00000000"},
      {"two overlapping subjects", 3, 1, 16.0, 0, "b1010101"},
      {"two overlapping subjects", 3, 2, 0.0, 0, "00000000"},
      {"two overlapping subjects", 3, 3, 16.0, 0, "b1010101"},
      {"reversed hole, doubled clip", 0, 0, 34.0, 0, "00010b10"},
      {"reversed hole, doubled clip", 0, 1, 122.0, 2, "10011111"},
      {"reversed hole, doubled clip", 0, 2, 50.0, 0, "10000001"},
      {"reversed hole, doubled clip", 0, 3, 88.0, 0, "10001b01"},
      {"reversed hole, doubled clip", 1, 0, 42.0, 0, "00010b10"},
      {"reversed hole, doubled clip", 1, 1, 126.0, 1, "10111111"},
      {"reversed hole, doubled clip", 1, 2, 42.0, 0, "10000001"},
      {"reversed hole, doubled clip", 1, 3, 84.0, 0, "10101b01"},
      {"reversed hole, doubled clip", 2, 0, 42.0, 0, "00010b10"},
      {"reversed hole, doubled clip", 2, 1, 126.0, 1, "10111111"},
      {"reversed hole, doubled clip", 2, 2, 42.0, 0, "10000001"},
      {"reversed hole, doubled clip", 2, 3, 84.0, 0, "10101b01"},
      {"reversed hole, doubled clip", 3, 0, 0.0, 0, "00000000"},
      {"reversed hole, doubled clip", 3, 1, 0.0, 0, "00000000"},
      {"reversed hole, doubled clip", 3, 2, 0.0, 0, "00000000"},
      {"reversed hole, doubled clip", 3, 3, 0.0, 0, "00000000"},
      {"pentagram", 0, 0, 23.237323131419554, 0, "00001000"},
      {"pentagram", 0, 1, 234.33227718727727, 0, "b1111110"},
      {"pentagram", 0, 2, 54.33227718727727, 0, "01110000"},
      {"pentagram", 0, 3, 211.09495405585773, 0, "b1110110"},
      {"pentagram", 1, 0, 40.28308963300931, 0, "b0001000"},
      {"pentagram", 1, 1, 251.97669052633913, 0, "11111110"},
      {"pentagram", 1, 2, 71.9766905263391, 0, "b1110000"},
      {"pentagram", 1, 3, 211.69360089332977, 0, "b1110110"},
      {"pentagram", 2, 0, 0.0, 0, "00000000"},
      {"pentagram", 2, 1, 180.0, 0, "b0001110"},
      {"pentagram", 2, 2, 0.0, 0, "00000000"},
      {"pentagram", 2, 3, 180.0, 0, "b0001110"},
      {"pentagram", 3, 0, 0.0, 0, "00000000"},
      {"pentagram", 3, 1, 112.25978015934841, 0, "11111000"},
      {"pentagram", 3, 2, 112.25978015934841, 0, "11111000"},
      {"pentagram", 3, 3, 112.25978015934841, 0, "11111000"},
      {"nested same direction", 0, 0, 26.0, 0, "00101000"},
      {"nested same direction", 0, 1, 86.0, 1, "10111110"},
      {"nested same direction", 0, 2, 26.0, 0, "10010000"},
      {"nested same direction", 0, 3, 60.0, 0, "10010110"},
      {"nested same direction", 1, 0, 32.0, 0, "00101010"},
      {"nested same direction", 1, 1, 92.0, 0, "11111110"},
      {"nested same direction", 1, 2, 32.0, 0, "11010000"},
      {"nested same direction", 1, 3, 60.0, 0, "11010100"},
      {"nested same direction", 2, 0, 0.0, 0, "00000000"},
      {"nested same direction", 2, 1, 64.0, 0, "11111010"},
      {"nested same direction", 2, 2, 64.0, 0, "11111010"},
      {"nested same direction", 2, 3, 64.0, 0, "11111010"},
      {"nested same direction", 3, 0, 0.0, 0, "00000000"},
      {"nested same direction", 3, 1, 60.0, 0, "00101110"},
      {"nested same direction", 3, 2, 0.0, 0, "00000000"},
      {"nested same direction", 3, 3, 60.0, 0, "00101110"},
};

struct Measured {
  double area = 0.0;
  int holes = 0, rings = 0;
};

// Closed nodes depth first: signed areas add up (outer rings positive,
// holes negative), holes counted by the tree's own nesting.
Measured measureTree(const PolyTree& tree) {
  Measured m;
  for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) {
    if (n->isOpen()) continue;
    const double a = signedArea(n->contour);
    EXPECT_EQ(a < 0, n->isHole()) << "ring orientation against its nesting";
    m.area += a;
    m.holes += n->isHole();
    ++m.rings;
  }
  return m;
}

bool insideTree(const PolyTree& tree, double x, double y) {
  int hits = 0;
  for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) {
    hits += !n->isOpen() && pointInsidePolygon2d(n->contour, {x, y, 0}, 1e-12) == 1;
  }
  return hits % 2 == 1;
}

const Pair& pairNamed(const char* name) {
  for (const Pair& p : kPairs) {
    if (std::string(p.name) == name) return p;
  }
  return kPairs[0];
}

// Catches winding counts, contributing tests and hole nesting that go wrong
// under one fill rule only, against the outside reference; the chain form
// must give the same area as the tree form.
TEST(ExClipScanBeamFill, ShapelyReferenceByFillRule) {
  ClipContext ctx;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(testing::Message() << e.name << " fill " << e.fill << " op " << e.op);
    const Pair& pair = pairNamed(e.name);
    PolyClip clip(&ctx);
    PolygonChainChain subj, clp, chains;
    for (const Ring& r : pair.subject) subj.append(ring(ctx, r));
    for (const Ring& r : pair.clip) clp.append(ring(ctx, r));
    clip.addPaths(subj, Subject, true);
    clip.addPaths(clp, Clip, true);
    PolyTree tree;
    ASSERT_TRUE(clip.execute(ClipType(e.op), tree, PolyFillType(e.fill), PolyFillType(e.fill)));
    const Measured m = measureTree(tree);
    EXPECT_NEAR(m.area, e.area, 1e-9 * std::max(1.0, e.area));
    EXPECT_EQ(m.holes, e.holes);
    for (int i = 0; i < 8; ++i) {
      if (e.probes[i] == 'b') continue;
      EXPECT_EQ(insideTree(tree, pair.probes[i][0], pair.probes[i][1]), e.probes[i] == '1') << "probe " << i;
    }
    ASSERT_TRUE(clip.execute(ClipType(e.op), chains, PolyFillType(e.fill), PolyFillType(e.fill)));
    double chainArea = 0.0;
    for (const PolygonChainElem* c = chains.first; c; c = c->next) chainArea += signedArea(*c);
    EXPECT_NEAR(chainArea, e.area, 1e-9 * std::max(1.0, e.area));
    chains.removeAll();
    subj.removeAll();
    clp.removeAll();
  }
}

}  // namespace zatest_ExClipScanBeamFillTest
