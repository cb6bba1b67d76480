/*
 * Checks the contour triangulator that draws its vertices and contours from a holder, one small
 * polygon at a time. A helper links point indices into a circular vertex ring and can hang it
 * behind another contour as a hole. The tests then edit rings directly or run breakToConvex and
 * read the outcome back as index lists or as total area. Each test owns one holder, declared
 * before the contours taken from it and shared by them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/tessellate/ZaGeTess2.h"
#include "geometry/basics/ZaGeTol.h"

namespace zatest_ZaGeTess2Test {

using ZaGeTess2::Contour;
using ZaGeTess2::OptimizedHolder;
using ZaGeTess2::Vertex;

// Each vertex gets the edge word 10 * (index + 1), so index 2 carries 30 and a word that ends up
// on another edge can be told apart.
Contour* ring(const std::vector<ZaGePoint2d>& pts, const std::vector<int>& idx, OptimizedHolder& h,
              Contour* after = nullptr) {
  Contour* c = Contour::create(pts.data(), true, h);
  for (int i : idx) c->addVertex(i, unsigned(10 * (i + 1)));
  // Going through lastContour() appends at the end of the chain, so further holes would not
  // overwrite the first.
  if (after) after->lastContour()->nextContour = c;
  return c;
}

// The ring is circular with no null end, so the walk stops on returning to head; an emptied
// contour has a null head and gives an empty list.
std::vector<int> indicesOf(const Contour* c) {
  std::vector<int> out;
  const Vertex* v = c->head;
  if (!v) return out;
  do {
    out.push_back(v->index);
    v = v->next;
  } while (v != c->head);
  return out;
}

// Fans each piece from its head and adds absolute triangle areas, so orientation does not matter.
// The sum equals the true area only for convex pieces that do not overlap, which is what makes it
// a useful check. Rings of fewer than three vertices add nothing.
double fanArea(const Contour* chain) {
  double a = 0;
  for (const Contour* c = chain; c; c = c->nextContour) {
    const Vertex* h = c->head;
    if (!h) continue;
    for (const Vertex* v = h->next; v->next != h; v = v->next) {
      const ZaGePoint2d p = h->point(), q = v->point(), r = v->next->point();
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
  }
  return a;
}

// Catches a holder that reuses or loses slots, and ring edits that move
// edge words off their edges.
TEST(ContourTriangulator2, HolderAndRingEdits) {
  OptimizedHolder holder(3, 1);
  Vertex* v[4];
  for (Vertex*& x : v) x = holder.newVertex();
  EXPECT_EQ(v[1], v[0] + 1);
  // The holder was built with 3 as its first argument: the first vertices lie side by side, while
  // the fourth must not directly follow the third.
  EXPECT_NE(v[3], v[2] + 1);
  const std::vector<ZaGePoint2d> pts{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {2, 2}, {1, 2}};
  Contour* tri = ring(pts, {0, 1, 2}, holder);
  tri->inverse();
  EXPECT_EQ(indicesOf(tri), (std::vector<int>{0, 2, 1}));
  // A word belongs to the edge leaving its vertex. After reversal 0 leads to 2, which was the edge
  // 2 to 0 with word 30, and 2 leads to 1, formerly 1 to 2 with word 20.
  EXPECT_EQ(tri->head->edgeWord, 30u);
  EXPECT_EQ(tri->head->next->edgeWord, 20u);
  Contour* hex = ring(pts, {0, 1, 2, 3, 4, 5}, holder);
  hex->splitPolygon(hex->head, hex->head->next->next->next);
  EXPECT_EQ(indicesOf(hex), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(indicesOf(hex->nextContour), (std::vector<int>{3, 4, 5, 0}));
  // Both halves keep the split ends 0 and 3. The closing edge from 3 back to 0 is the new
  // diagonal, not an input edge, so its word is 0.
  EXPECT_EQ(hex->head->prev->edgeWord, 0u);
  const std::vector<ZaGePoint2d> dup{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}};
  Contour* d = ring(dup, {0, 1, 2, 3}, holder);
  d->removeEqualVertexes(ZaGeTol(1e-9, 1e-9));
  EXPECT_EQ(indicesOf(d), (std::vector<int>{0, 1, 2}));
  Contour* same = ring(dup, {0, 3, 4}, holder);
  same->removeEqualVertexes(ZaGeTol(1e-9, 1e-9));
  EXPECT_EQ(same->head, nullptr);
  double t = -1;
  EXPECT_TRUE(ZaGeTess2::intersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, t, 4.0, 0.0));
  EXPECT_EQ(t, 0.5);
  // The crossing lies exactly on the end (2, 0) of the first segment, and such a touch does not
  // count as an intersection.
  EXPECT_FALSE(ZaGeTess2::intersection({0, 0}, {2, 0}, {2, -1}, {2, 1}, t, 4.0, 0.0));
}

// Catches a diagonal chosen against the tie rule: the L shape gives the
// quadrilateral and two triangles in a fixed order.
TEST(ContourTriangulator2, LShapePieces) {
  OptimizedHolder holder(32, 8);
  const std::vector<ZaGePoint2d> pts{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  Contour* c = ring(pts, {0, 1, 2, 3, 4, 5}, holder);
  Contour* r = c->breakToConvex(0, 0.0);
  std::vector<std::vector<int>> pieces;
  for (const Contour* p = r; p; p = p->nextContour) pieces.push_back(indicesOf(p));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], (std::vector<int>{3, 4, 5, 0}));
  EXPECT_EQ(pieces[1], (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(pieces[2], (std::vector<int>{1, 2, 3}));
  // The pieces measure 1.5, 1 and 0.5. Both diagonals, 3-0 and 3-1, have length sqrt(2), hence the
  // tie.
  EXPECT_NEAR(fanArea(r), 3.0, 1e-12);
}

// Catches holes that are lost, kept in the chain or cover area, and
// orientation and tolerance rules.
TEST(ContourTriangulator2, HolesOrientationAndTolerance) {
  OptimizedHolder holder(64, 16);
  const std::vector<ZaGePoint2d> pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}, {5, 5}, {6, 6}};
  Contour* outer = ring(pts, {0, 1, 2, 3}, holder);
  ring(pts, {4, 5, 6, 7}, holder, outer);
  Contour* r = outer->breakToConvex(0, 0.0);
  // The outer square covers 100 and the hole 4 x 4 = 16, leaving 84.
  EXPECT_NEAR(fanArea(r), 84.0, 1e-9);
  for (const Contour* p = r; p; p = p->nextContour) EXPECT_FALSE(p->undecided);

  Contour* sq = ring(pts, {0, 1, 2, 3}, holder);
  // Two points enclose no area, so this hole must vanish without cutting the square.
  ring(pts, {8, 9}, holder, sq);
  Contour* s = sq->breakToConvex(0, 0.0);
  EXPECT_EQ(s->nextContour, nullptr);
  EXPECT_TRUE(s->clockwise);
  EXPECT_EQ(s->numVertices(), 4);
  EXPECT_NEAR(s->tolerance, 1e-9 * std::hypot(10.0, 10.0), 1e-20);

  Contour* raw = ring(pts, {0, 1, 2, 3}, holder);
  Contour* kept = raw->breakToConvex(4, 0.0);
  EXPECT_TRUE(kept->undecided);
  EXPECT_EQ(kept->numVertices(), 4);
  Contour* neg = ring(pts, {0, 1, 2, 3}, holder);
  // A negative tolerance of this size gives the same result as 0: 1e-9 times the diagonal of the
  // extents, about 1.4e-8.
  neg->breakToConvex(0, -1.0);
  EXPECT_NEAR(neg->tolerance, 1e-9 * std::hypot(10.0, 10.0), 1e-20);
  Contour* pos = ring(pts, {0, 1, 2, 3}, holder);
  pos->breakToConvex(1, 0.5);
  EXPECT_EQ(indicesOf(pos), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace zatest_ZaGeTess2Test
