#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace zatest_ExClipScanBeamTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using Ring = std::vector<std::pair<double, double>>;

PolygonChainElem* ring(ClipContext& ctx, const Ring& pts) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const auto& [x, y] : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = ZaGePoint3d(x, y, 0.0);
    poly->append(p);
  }
  return poly;
}

// Signed shoelace area (counter-clockwise positive).
double signedArea(const PolygonChain& c) {
  double a = 0.0;
  for (const ChainElem<ClipPoint>* p = c.first; p; p = p->next) {
    const ZaGePoint3d& q = (p->next ? p->next : c.first)->point;
    a += p->point.x * q.y - q.x * p->point.y;
  }
  return 0.5 * a;
}

struct Result {
  double area = 0.0;
  int rings = 0, holes = 0;
};

Result measure(const PolygonChainChain& out) {
  Result r;
  for (const PolygonChainElem* c = out.first; c; c = c->next) {
    const double a = signedArea(*c);
    r.area += a;
    ++r.rings;
    if (a < 0) ++r.holes;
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

}  // namespace zatest_ExClipScanBeamTest
