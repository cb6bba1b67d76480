/*
 * Tests the triangulator whose contours are held by ContourPtr, judging results by geometry
 * instead of by a fixed list of pieces. One helper builds an outer contour with its holes, another
 * measures the input area independently, and a third walks the resulting chain to collect piece
 * count, area, convexity and flags. Comparing the two areas while requiring convex pieces exposes
 * gaps, overlaps and uncut holes together. One test calls normalize directly to look at the joined
 * ring before it is split.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/tessellate/ZaGeTess.h"

namespace zatest_ZaGeTessTest {

using ZaGeTess::Contour;
using ZaGeTess::ContourPtr;
using ZaGeTess::Vertex;

// A chain over `points`: the first list is the outer contour, the others
// holes, each a list of point indices.
ContourPtr chainOf(const std::vector<ZaGePoint2d>& points, const std::vector<std::vector<int>>& loops) {
  // Only the first contour is returned; the later ones are reached through the next links. An
  // empty list of loops gives a null pointer.
  ContourPtr first, last;
  for (const auto& loop : loops) {
    ContourPtr c = Contour::create(points.data(), true);
    for (int i : loop) c->addVertex(i, unsigned(i));
    if (last) last->setNextContour(c);
    else first = c;
    last = c;
  }
  return first;
}

// The absolute value makes the result independent of the loop's direction, so outer contours and
// holes can be listed either way round. The modulo closes the loop from its last point to its
// first.
double shoelace(const std::vector<ZaGePoint2d>& pts, const std::vector<int>& loop) {
  double a = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint2d &p = pts[std::size_t(loop[i])], &q = pts[std::size_t(loop[(i + 1) % loop.size()])];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

// Totals over a whole chain; allConvex starts true and is cleared by the first wrong turn found.
struct PieceStats {
  int pieces = 0;
  double fanArea = 0;
  bool allConvex = true;
  bool anyFlagged = false;
};

// Fans every piece into triangles and checks that each piece turns one way.
PieceStats fanPieces(const ContourPtr& chain) {
  // Every piece must have a head, since it is dereferenced without a null test.
  PieceStats s;
  for (const Contour* c = chain.get(); c; c = c->nextContour().get()) {
    ++s.pieces;
    s.anyFlagged = s.anyFlagged || (c->flags() & (Contour::kUnresolved | Contour::kHoleRetried));
    const Vertex* h = c->head();
    // Absolute areas are summed, so a reflex corner or an overlap cannot cancel out and shows as a
    // total that is too large.
    for (const Vertex* v = h->next; v->next != h; v = v->next) {
      const ZaGePoint2d a = h->point(), b = v->point(), d = v->next->point();
      s.fanArea += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    const Vertex* v = h;
    do {
      const ZaGeVector2d in = v->point() - v->prev->point(), out = v->next->point() - v->point();
      // Pieces are expected clockwise, where every turn has a negative cross product: going up (0,
      // 1) and then right (1, 0) gives -1. A positive value is a left turn and so a reflex corner;
      // the 1e-9 slack lets collinear vertices pass despite rounding.
      if (in.x * out.y - in.y * out.x > 1e-9) s.allConvex = false;
      v = v->next;
    } while (v != h);
  }
  return s;
}

// Catches a convex contour that gets split or keeps its orientation.
TEST(ContourTriangulator, ConvexContourIsOnePiece) {
  const std::vector<ZaGePoint2d> pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  ContourPtr square = chainOf(pts, {{0, 1, 2, 3}});
  ContourPtr result = square->breakToConvex(0, 0.0);
  ASSERT_EQ(result->nextContour().get(), nullptr);
  EXPECT_EQ(result->numVertices(), 4);
  // The input runs counterclockwise, so this flag shows that the contour was brought to the
  // clockwise direction.
  EXPECT_TRUE(result->flags() & Contour::kClockwise);
  EXPECT_FALSE(result->flags() & (Contour::kUnresolved | Contour::kHoleRetried));
  const std::vector<ZaGePoint2d> tri{{0, 0}, {4, 0}, {0, 3}};
  ContourPtr t = chainOf(tri, {{0, 1, 2}})->breakToConvex(0, 0.0);
  EXPECT_EQ(t->nextContour().get(), nullptr);
  EXPECT_EQ(t->numVertices(), 3);
}

// Catches pieces that are not convex, overlap, or miss area: a table of
// polygons with reflex vertices, collinear runs and holes.
TEST(ContourTriangulator, PiecesAreConvexAndCoverThePolygon) {
  struct Row {
    const char* name;
    std::vector<ZaGePoint2d> pts;
    std::vector<std::vector<int>> loops;
  };
  std::vector<ZaGePoint2d> star;
  for (int k = 0; k < 10; ++k) {
    // Radii alternate between 10 and 4 every 36 degrees. The chord between neighbouring tips
    // passes at 10 * cos(36) = 8.09 from the centre, so each inner point at 4 is a reflex vertex.
    const double r = k % 2 ? 4 : 10, a = k * std::acos(-1.0) / 5;
    star.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  // No row is a plain convex polygon, which is why more than one piece is required below. In the
  // last row the first hole runs counterclockwise and the second, 10-9-8, clockwise, so both
  // directions are exercised.
  const Row rows[] = {
      {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, {{0, 1, 2, 3, 4, 5}}},
      {"comb", {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3},
                {2, 1}, {1, 1}, {1, 3}, {0, 3}},
       {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
      {"star", star, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
      {"collinear run", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, {{0, 1, 2, 3, 4, 5}}},
      {"square with hole", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}},
       {{0, 1, 2, 3}, {4, 5, 6, 7}}},
      {"two holes", {{0, 0}, {12, 0}, {12, 6}, {0, 6}, {1, 1}, {5, 1}, {5, 5}, {1, 5}, {7, 1}, {11, 1}, {9, 5}},
       {{0, 1, 2, 3}, {4, 5, 6, 7}, {10, 9, 8}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double want = shoelace(r.pts, r.loops[0]);
    // Holes are subtracted from the outer area; the two-hole row gives 72 - 16 - 8 = 48.
    for (std::size_t h = 1; h < r.loops.size(); ++h) want -= shoelace(r.pts, r.loops[h]);
    ContourPtr result = chainOf(r.pts, r.loops)->breakToConvex(0, 0.0);
    const PieceStats s = fanPieces(result);
    EXPECT_FALSE(s.anyFlagged);
    EXPECT_TRUE(s.allConvex);
    EXPECT_NEAR(s.fanArea, want, 1e-9);
    EXPECT_GT(s.pieces, 1);
  }
}

// Catches a bridge that loses the hole or a hole left in the chain; the
// bridge ends appear twice in the joined cycle.
TEST(ContourTriangulator, HoleIsBridged) {
  const std::vector<ZaGePoint2d> pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  ContourPtr outer = chainOf(pts, {{0, 1, 2, 3}, {4, 5, 6, 7}});
  // This test bypasses breakToConvex, which sets the tolerance itself, so it has to be set here
  // before normalize runs.
  outer->setTolerance(1e-9 * std::hypot(10.0, 10.0));
  ASSERT_TRUE(outer->normalize(std::hypot(10.0, 10.0), 0.0));
  EXPECT_EQ(outer->nextContour().get(), nullptr);
  // Four outer and four hole vertices, plus one repeat of each bridge end, make 10.
  EXPECT_EQ(outer->numVertices(), 10);
  int counts[8] = {};
  const Vertex* v = outer->head();
  do {
    ++counts[v->index];
    v = v->next;
  } while (v != outer->head());
  int twice = 0;
  for (int c : counts) twice += c == 2 ? 1 : 0;
  EXPECT_EQ(twice, 2);
}

// Catches a zero-area contour split anyway, near-equal vertices kept, the
// tolerance rule, and 3D point arrays read wrongly.
TEST(ContourTriangulator, DegenerateInputAndTolerances) {
  const std::vector<ZaGePoint2d> line{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  ContourPtr flat = chainOf(line, {{0, 1, 2, 3}})->breakToConvex(0, 0.0);
  // Collinear points have no area to split, so the contour comes back flagged with all four
  // vertices.
  EXPECT_TRUE(flat->flags() & Contour::kUnresolved);
  EXPECT_EQ(flat->numVertices(), 4);

  const std::vector<ZaGePoint2d> pts{{0, 0}, {3, 0}, {3, 4}, {3, 4 + 1e-12}, {0, 4}};
  ContourPtr c = chainOf(pts, {{0, 1, 2, 3, 4}});
  ContourPtr r = c->breakToConvex(0, 0.0);
  // The extents are 3 by 4, so the diagonal is 5 and the default tolerance 5e-9. Points 2 and 3
  // are only 1e-12 apart, which is why four of the five vertices remain.
  EXPECT_NEAR(c->tolerance(), 5e-9, 1e-20);
  EXPECT_EQ(r->numVertices(), 4);
  ContourPtr d = chainOf(pts, {{0, 1, 2, 4}});
  d->breakToConvex(0, -1e-12);
  // A negative argument is taken by its magnitude when that is below the default: 1e-12 is used as
  // given, while the 1e-3 below is held to 5e-9.
  EXPECT_DOUBLE_EQ(d->tolerance(), 1e-12);
  ContourPtr e = chainOf(pts, {{0, 1, 2, 4}});
  e->breakToConvex(0, -1e-3);
  EXPECT_NEAR(e->tolerance(), 5e-9, 1e-20);

  const std::vector<ZaGePoint3d> p3{{0, 0, 9}, {4, 0, 9}, {4, 1, 9}, {1, 1, 9}, {1, 4, 9}, {0, 4, 9}};
  // Passing false makes the array be read as 3D points. With the wrong stride the constant z of 9
  // would enter the coordinates and spoil the L's area of 4 + 3 = 7.
  ContourPtr l = Contour::create(p3.data(), false);
  for (int i = 0; i < 6; ++i) l->addVertex(i, 0);
  const PieceStats s = fanPieces(l->breakToConvex(0, 0.0));
  EXPECT_NEAR(s.fanArea, 7.0, 1e-12);
  EXPECT_TRUE(s.allConvex);
}

}  // namespace zatest_ZaGeTessTest
