#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipPolyEnhancedTest {
using namespace ExClip;  // NOLINT: inside the test namespace only
using Ring = std::vector<ZaGePoint3d>;
using Rings = std::vector<Ring>;

// Shapes that are not plain convex contours: an L, a square with a square
// hole, a bow-tie (even-odd: two triangles), an eight-pointed star, and an
// inverted square (keeps the outside).
const std::map<std::string, Rings>& shapes() {
  static const std::map<std::string, Rings> m = {
      {"L", {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}}},
      {"holed", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}}},
      {"bowtie", {{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}}},
      {"star", {{{0, 0, 0}, {3, 1, 0}, {6, 0, 0}, {5, 3, 0}, {6, 6, 0}, {3, 5, 0}, {0, 6, 0}, {1, 3, 0}}}},
      {"inv", {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}}},
  };
  return m;
}

// Subjects: an outer ring then its holes.
const std::map<std::string, Rings>& subjects() {
  static const std::map<std::string, Rings> m = {
      {"sq", {{{0.5, 0.5, 0}, {3, 0.5, 0}, {3, 3, 0}, {0.5, 3, 0}}}},
      {"holedsubj",
       {{{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}, {-1, 5, 0}}, {{0.25, 0.25, 0}, {0.25, 0.75, 0}, {0.75, 0.75, 0}, {0.75, 0.25, 0}}}},
      {"shared", {{{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}}},
      {"reflex", {{{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}}}},
      {"collinear", {{{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {1.5, 1.5, 0}, {0, 1.5, 0}}}},
      {"selfx", {{{0, 0, 0}, {3, 3, 0}, {3, 0, 0}, {0, 3, 0}}}},
      {"touchv", {{{2, 1, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2, 0}}}},
  };
  return m;
}

const double kProbes[10][2] = {{0.3, 0.3}, {0.6, 0.6}, {1.2, 0.45}, {1.5, 1.5}, {2.5, 2.5},
                               {0.5, 1.7}, {3.5, 0.5}, {2.2, 0.8}, {1.7, 1.2}, {4.5, 4.5}};

// Even-odd over every result ring (holes lie inside their outers).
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

struct ExClipPolyEnhanced : testing::Test {
  ClipSpace space;
  ClipPoly* shape = nullptr;
  void make(const std::string& name) {
    shape = space.createClipPoly();
    const Rings& rings = shapes().at(name);
    for (const Ring& r : rings) {
      Polygon3d poly;
      poly.points = r.data();
      poly.count = unsigned(r.size());
      const ZaGeVector3d z(0, 0, 1);
      poly.precompute(&z, true, nullptr);
      ASSERT_TRUE(space.appendPolygon(shape, poly, name == "inv" ? ClipPoly::kInverted : ClipPoly::kOrdinary));
    }
    space.pushShape(shape);
  }
  void subject(PolygonChainChain& in, const Rings& rings, double slope = 0.0) {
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
  }
};

// Booleans of every pair against values computed once with shapely
// (intersection, or difference for the inverted shape; even-odd rings):
// area, number of outer polygons and of holes, and where probe points fall
// ('b' within 1e-9 of the boundary, not checked).
TEST_F(ExClipPolyEnhanced, AgainstShapely) {
  struct Row {
    const char* shape;
    const char* subject;
    double area;
    int outers, holes;
    const char* in;
    // The subject's hole touches the star's edges at two points: the
    // reference splits the piece in two, the clipper (not strictly simple)
    // keeps one outline with that hole; the same region either way.
    bool holeTouchesTwice = false;
  };
  const Row rows[] = {
      {"L", "sq", 1.25, 1, 0, "01000b0000"},
      {"L", "holedsubj", 2.75, 1, 1, "0010010000"},
      {"L", "shared", 0, 0, 0, "0000000000"},
      {"L", "reflex", 0.75, 1, 0, "0100000000"},
      {"L", "collinear", 2, 1, 0, "1110000000"},
      {"L", "selfx", 1.5, 1, 0, "bb00010000"},
      {"L", "touchv", 0, 0, 0, "0000000000"},
      {"holed", "sq", 2.25, 1, 0, "01000b0100"},
      {"holed", "holedsubj", 11.75, 1, 2, "0010011100"},
      {"holed", "selfx", 2.5, 2, 0, "bb00010b00"},
      {"holed", "collinear", 2, 1, 0, "1110000000"},
      {"bowtie", "sq", 1.125, 2, 0, "0b0b000010"},
      {"bowtie", "reflex", 0.5, 2, 0, "0b0b000000"},
      {"bowtie", "holedsubj", 1.875, 2, 0, "000b000010"},
      {"star", "sq", 5.5, 1, 0, "0101100110"},
      {"star", "selfx", 3, 2, 0, "bb0bb00b00"},
      {"star", "holedsubj", 19.083333333333332, 2, 0, "0011100111", true},
      {"inv", "sq", 4, 1, 0, "0000100100"},
      {"inv", "holedsubj", 32, 1, 1, "0000101101"},
      {"inv", "selfx", 2.5, 2, 0, "0000b00b00"},
  };
  std::string last;
  for (const Row& r : rows) {
    if (last != r.shape) {
      if (shape) space.popShape(shape, true);
      make(r.shape);
      last = r.shape;
    }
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
    }
    EXPECT_NEAR(area, r.area, 1e-9 * std::max(1.0, r.area)) << what;
    if (!r.holeTouchesTwice) {
      EXPECT_EQ(outers, r.outers) << what;
      EXPECT_EQ(holes, r.holes) << what;
    }
    for (int i = 0; i < 10; ++i) {
      if (r.in[i] == 'b') continue;
      EXPECT_EQ(inside(polys, kProbes[i][0], kProbes[i][1]), r.in[i] == '1') << what << " probe " << i;
    }
    polys.removeAll();
  }
}

// Counts, the cached clip side, heights on a tilted subject (the L's
// reflex corner lies inside it and takes its height), orientation.
TEST_F(ExClipPolyEnhanced, CountsCacheAndHeights) {
  make("L");
  PolygonChainChain in, out;
  subject(in, subjects().at("reflex"), 0.25);
  ClipShape::PolyClipStats stats;
  shape->clipPolygon(in, out, stats);
  EXPECT_EQ(stats.clipped, 1);
  EXPECT_FALSE(shape->hasClipDataCache());  // a simple shape links and traces
  ASSERT_EQ(out.size(), 1u);
  bool corner = false;
  for (ClipPointElem* p = out.first->first; p; p = p->next) {
    EXPECT_NEAR(p->point.z, 0.25 * p->point.x, 1e-12);
    corner |= p->point.x == 1.0 && p->point.y == 1.0;
    EXPECT_FALSE(p->scanData);
  }
  EXPECT_TRUE(corner);
  EXPECT_GT(ringArea(*out.first), 0.0);  // runs the way the subject runs
  in.removeAll();
  out.removeAll();
  // Wholly inside, second run on the cached clip side.
  const Rings small = {{{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}}};
  subject(in, small);
  ClipShape::PolyClipStats again;
  shape->clipPolygon(in, out, again);
  EXPECT_EQ(again.inside, 1);
  EXPECT_EQ(again.clipped, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(ringArea(*out.first), 0.36, 1e-12);
  in.removeAll();
  out.removeAll();
  subject(in, {{{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}}});
  ClipShape::PolyClipStats away;
  shape->clipPolygon(in, out, away);
  EXPECT_EQ(away.outside, 1);
  EXPECT_TRUE(out.isEmpty());
  in.removeAll();
  space.popShape(shape, true);
  // A shape that crosses itself keeps its clip side between runs.
  make("bowtie");
  for (int run = 0; run < 2; ++run) {
    subject(in, subjects().at("reflex"));
    ClipShape::PolyClipStats lobes;
    shape->clipPolygon(in, out, lobes);
    EXPECT_EQ(lobes.clipped, 1);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(shape->hasClipDataCache());
    in.removeAll();
    out.removeAll();
  }
  space.clearPolygon(shape);
  EXPECT_FALSE(shape->hasClipDataCache());
}

// Hostile subjects end with a result: NaN and infinite corners, a zero-area
// ring, repeated points, coordinates near 1e15, and a ring of 10^6 vertices.
TEST_F(ExClipPolyEnhanced, HostileSubjects) {
  make("L");
  const double nan = std::nan(""), inf = __builtin_inf();
  const Rings bad[] = {
      {{{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}}},
      {{{0, 0, 0}, {inf, 1, 0}, {2, -inf, 0}}},
      {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
      {{{0.5, 0.5, 0}, {0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}}},
      {{{1e15, 1e15, 0}, {1e15 + 0.5, 1e15, 0}, {1e15, 1e15 + 0.5, 0}}},
  };
  for (const Rings& r : bad) {
    PolygonChainChain polys;
    subject(polys, r);
    try {
      space.clipPolygon(polys, nullptr);
    } catch (const ZaError&) {
      // a clear error is an answer too
    }
    polys.removeAll();
  }
  Ring big;
  const int n = 1000000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    big.emplace_back(1 + 0.9 * std::cos(a), 1 + 0.9 * std::sin(a), 0);
  }
  PolygonChainChain polys;
  subject(polys, {big});
  space.clipPolygon(polys, nullptr);
  double area = 0.0;
  for (PolygonChainElem* c = polys.first; c; c = c->next) area += std::fabs(ringArea(*c));
  // Three quarters of the disc lie in the L.
  EXPECT_NEAR(area, 0.75 * M_PI * 0.81, 1e-3);
  polys.removeAll();
}

}  // namespace zatest_ExClipPolyEnhancedTest
