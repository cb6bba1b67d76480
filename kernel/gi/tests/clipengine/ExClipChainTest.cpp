#include <gtest/gtest.h>

#include "gi/clipengine/ExClipContext.h"

namespace zatest_ExClipChainTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using PointPool = ClipContext::PointPool;

// Catches pages made too early or too late and a position that does not
// wrap to the next page: 257 takes from fresh pages of 256.
TEST(ExClipChain, VectorPoolPagesAndPosition) {
  PointPool pool(256);
  for (int i = 0; i < 257; ++i) pool.take();
  EXPECT_EQ(pool.allocator()->pageCount(), 2u);
  EXPECT_EQ(pool.allocator()->position(), (1u << 16) | 1u);
  EXPECT_EQ(pool.busyCount(), 257u);
  pool.clear();
  EXPECT_EQ(pool.allocator()->pageCount(), 0u);
  EXPECT_EQ(pool.allocator()->position(), 0u);
  pool.take();
  EXPECT_EQ(pool.allocator()->pageCount(), 1u);
  EXPECT_EQ(pool.allocator()->position(), 1u);
}

// Catches a returned record that is not reused first, and a chain removal
// that returns an element a holding pointer still refers to.
TEST(ExClipChain, HoldersKeepElementsAndReturnsAreReused) {
  ClipContext ctx;
  ChainLinker<ClipPoint> chain;
  ChainElem<ClipPoint>* p = ctx.newPoint();
  ChainElem<VertexData>* vd = ctx.newVertexData();
  vd->vertexIndex = 5;
  p->vertexData = vd;
  chain.append(p);
  {
    TPtr<ClipPoint> holder(p);
    chain.remove(p);
    EXPECT_EQ(p->refs, 1);
    EXPECT_EQ(ctx.pointPool().busyCount(), 1u);
    holder = p;  // assigning the element already held keeps it alive
    EXPECT_EQ(p->refs, 1);
    EXPECT_EQ(p->vertexData.get(), vd);
  }
  EXPECT_EQ(ctx.pointPool().freeCount(), 1u);
  EXPECT_FALSE(p->vertexData);                   // released on return
  EXPECT_EQ(ctx.vertexDataPool().freeCount(), 1u);
  EXPECT_EQ(vd->vertexIndex, -1);                 // and reset
  EXPECT_EQ(ctx.newPoint(), p);
  EXPECT_EQ(ctx.newVertexData(), vd);
}

// Catches equal keys inserted before the equal element, and misordering
// when the walk meets from both ends.
TEST(ExClipChain, SortedInsertion) {
  ClipContext ctx;
  ClipParamChain chain;
  const struct { double v; int seg; } rows[] = {{0.5, 0}, {0.2, 1}, {0.9, 0}, {0.5, 0}, {0.1, 0}, {0.0, 1}};
  std::vector<ClipParamElem*> made;
  for (const auto& r : rows) {
    made.push_back(ctx.newParam(r.v, r.seg, true));
    chain.insert(made.back());
  }
  std::vector<std::pair<int, double>> got;
  for (ClipParamElem* p = chain.first; p; p = p->next) got.push_back(p->chainKey());
  const std::vector<std::pair<int, double>> want = {{0, 0.1}, {0, 0.5}, {0, 0.5}, {0, 0.9}, {1, 0.0}, {1, 0.2}};
  EXPECT_EQ(got, want);
  // The second 0.5 goes after the first.
  EXPECT_EQ(chain.first->next, made[0]);
  EXPECT_EQ(chain.first->next->next, made[3]);
  chain.removeAll();
  EXPECT_EQ(ctx.paramPool().busyCount(), 0u);
}

// Catches a sort that relinks instead of exchanging payloads, and one that
// runs past its range.
TEST(ExClipChain, QuickSortByPayloadExchange) {
  ClipContext ctx;
  PolyScanDataChain chain;
  const double keys[] = {3, 1, 4, 1, 5, 9, 2, 6};
  std::vector<ChainElem<PolyScanData>*> order;
  for (double k : keys) {
    ChainElem<PolyScanData>* s = ctx.newScanData();
    s->key = k;
    chain.append(s);
    order.push_back(s);
  }
  auto le = [](const PolyScanData& a, const PolyScanData& pivot) { return a.key <= pivot.key; };
  PolyScanDataChain::_quickSort(chain.first->next, chain.last->prev, le);  // keys 1..2, ends stay
  std::vector<double> got;
  for (auto* s = chain.first; s; s = s->next) got.push_back(s->key);
  EXPECT_EQ(got, (std::vector<double>{3, 1, 1, 2, 4, 5, 9, 6}));
  std::size_t i = 0;
  for (auto* s = chain.first; s; s = s->next) EXPECT_EQ(s, order[i++]);  // elements did not move
  PolyScanDataChain::_quickSort(chain.first, chain.first, le);
  PolyScanDataChain::_quickSort(chain.first, nullptr, le);
  EXPECT_EQ(chain.first->key, 3);
  chain.removeAll();
}

// Catches a new/delete pool that leaks or double-frees on clear while
// polygons still hold points.
TEST(ExClipChain, ClearWithBusyHolders) {
  ClipContext ctx;
  PolygonChainElem* poly = ctx.newPolygon();
  for (int i = 0; i < 300; ++i) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->vertexData = ctx.newVertexData();
    poly->append(p);
  }
  PolygonChainChain polys;
  polys.append(poly);
  ctx.clear();
  EXPECT_EQ(ctx.polygonPool().busyCount(), 0u);
  EXPECT_EQ(ctx.pointPool().busyCount(), 0u);
  EXPECT_EQ(ctx.vertexDataPool().busyCount(), 0u);
  EXPECT_NE(ctx.newPolygon(), nullptr);
}

}  // namespace zatest_ExClipChainTest
