#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ExClipTestRings.h"
#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipPolyTree.h"

namespace zatest_ExClipPolyTreeTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using namespace zatest_exclip_rings;  // NOLINT: inside the test namespace only

double absArea(const PolygonChain& c) { return std::fabs(signedArea(c)); }

// Runs a union of the rings (even-odd) into `tree`.
void unionInto(ClipContext& ctx, PolyClip& clip, const std::vector<Ring>& rings, PolyTree& tree) {
  PolygonChainChain in;
  for (const Ring& r : rings) in.append(ring(ctx, r));
  clip.clear();
  clip.addPaths(in, Subject, true);
  ASSERT_TRUE(clip.execute(Union, tree, EvenOdd, EvenOdd));
  in.removeAll();
}

// Catches a listing that puts holes before their outer ring or loses the
// island inside a hole, and a hole state that does not follow the nesting.
TEST(ExClipPolyTree, SortListsOuterThenHolesThenIslands) {
  ClipContext ctx;
  PolyClip clip(&ctx);
  {
    PolyTree tree;
    unionInto(ctx, clip, {square(0, 0, 10, 10), square(2, 2, 8, 8), square(4, 4, 6, 6)}, tree);
    EXPECT_EQ(tree.total(), 3);
    EXPECT_EQ(tree.childCount(), 1);
    PolyNodeLinkChain out;
    PolyClip::sortPolyTree(tree, out);
    std::vector<double> areas;
    std::vector<bool> holes;
    for (const PolyNodeLink* l = out.first; l; l = l->next) {
      areas.push_back(absArea(l->node->contour));
      holes.push_back(l->node->isHole());
    }
    EXPECT_EQ(areas, (std::vector<double>{100, 36, 4}));
    EXPECT_EQ(holes, (std::vector<bool>{false, true, false}));
    out.removeAll();
  }
  {
    // Two outers with one hole each: outer 1, its hole, outer 2, its hole.
    PolyTree tree;
    unionInto(ctx, clip, {square(0, 0, 4, 4), square(1, 1, 3, 3), square(10, 0, 16, 6), square(11, 1, 15, 5)},
              tree);
    PolyNodeLinkChain out;
    PolyClip::sortPolyTree(tree, out);
    std::vector<double> areas;
    for (const PolyNodeLink* l = out.first; l; l = l->next) areas.push_back(absArea(l->node->contour));
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_TRUE((areas == std::vector<double>{16, 4, 36, 16}) || (areas == std::vector<double>{36, 16, 16, 4}));
    for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) EXPECT_EQ(n->childCount(), 0);
    out.removeAll();
  }
  {
    // An empty result.
    PolyTree tree;
    unionInto(ctx, clip, {}, tree);
    EXPECT_EQ(tree.getFirst(), nullptr);
    EXPECT_EQ(tree.total(), 0);
    PolyNodeLinkChain out;
    PolyClip::sortPolyTree(tree, out);
    EXPECT_TRUE(out.isEmpty());
  }
}

// Catches open paths refused by the tree form or left outside the result
// lists, the chain form accepting them, and extraction that copies points
// instead of moving them.
TEST(ExClipPolyTree, OpenPathsAndExtraction) {
  ClipContext ctx;
  PolyClip clip(&ctx);
  PolygonChainChain lines, squares;
  lines.append(ring(ctx, {{-5, 2}, {15, 2}}));
  squares.append(ring(ctx, square(0, 0, 10, 10)));
  ASSERT_TRUE(clip.addPaths(lines, Subject, false));
  ASSERT_TRUE(clip.addPaths(squares, Subject, true));
  PolygonChainChain clipSquare;
  clipSquare.append(ring(ctx, square(5, -1, 20, 11)));
  clip.addPaths(clipSquare, Clip, true);
  PolygonChainChain chains;
  EXPECT_THROW(clip.execute(Intersection, chains, NonZero, NonZero), ZaError);
  PolyTree tree;
  ASSERT_TRUE(clip.execute(Intersection, tree, NonZero, NonZero));
  int open = 0, closed = 0;
  for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) (n->isOpen() ? open : closed)++;
  EXPECT_EQ(open, 1);
  EXPECT_EQ(closed, 1);
  addPolyNodeToPaths(tree, Open, chains, ctx);
  EXPECT_TRUE(chains.isEmpty());
  openPathsFromPolyTree(tree, chains, ctx);
  ASSERT_EQ(chains.size(), 1u);
  // The open piece runs from x 5 to x 15 at y 2 (where the clip square holds it).
  double xmin = 1e9, xmax = -1e9;
  for (const ChainElem<ClipPoint>* p = chains.first->first; p; p = p->next) {
    xmin = std::min(xmin, p->point.x);
    xmax = std::max(xmax, p->point.x);
    EXPECT_DOUBLE_EQ(p->point.y, 2.0);
  }
  EXPECT_DOUBLE_EQ(xmin, 5.0);
  EXPECT_DOUBLE_EQ(xmax, 15.0);
  closedPathsFromPolyTree(tree, chains, ctx);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_NEAR(absArea(*chains.first), 50.0, 1e-12);
  // Everything was moved out: a second extraction finds no points.
  polyTreeToPaths(tree, chains, ctx);
  EXPECT_TRUE(chains.isEmpty());
  // The listing leaves the open path out (and unhangs every node).
  ASSERT_TRUE(clip.execute(Intersection, tree, NonZero, NonZero));
  PolyNodeLinkChain out;
  PolyClip::sortPolyTree(tree, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(absArea(out.first->node->contour), 50.0, 1e-12);
  EXPECT_EQ(tree.childCount(), 0);
  out.removeAll();
  chains.removeAll();
  lines.removeAll();
  squares.removeAll();
  clipSquare.removeAll();
}

// Catches a reversal that forgets the normal or the reversed mark.
TEST(ExClipPolyTree, ReversePath) {
  ClipContext ctx;
  PolygonChainChain list;
  list.append(ring(ctx, {{0, 0}, {1, 0}, {0, 1}}));
  PolygonChain& c = *list.first;
  c.normal = ZaGeVector3d(0, 0, 1);
  c.flags = PolygonChain::kNormalValid;
  reversePaths(list);
  EXPECT_EQ(c.first->point, ZaGePoint3d(0, 1, 0));
  EXPECT_EQ(c.normal, ZaGeVector3d(0, 0, -1));
  EXPECT_TRUE(c.flags & PolygonChain::kReversed);
  reversePath(c);
  EXPECT_EQ(c.first->point, ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(c.normal, ZaGeVector3d(0, 0, 1));
  EXPECT_FALSE(c.flags & PolygonChain::kReversed);
  list.removeAll();
}

// Catches prepared clip edges that are lost or rebuilt between subjects,
// tolerances that do not travel with them, and a wrong input box.
TEST(ExClipPolyTree, ClipDataAttachedAgain) {
  ClipContext ctx;
  PolyClip clip(&ctx);
  PolygonChainChain clipRing;
  clipRing.append(ring(ctx, square(0, 0, 10, 10)));
  clip.addPaths(clipRing, Clip, true);
  const ClipRect box = clip.getBounds();
  EXPECT_EQ(box.left, 0.0);
  EXPECT_EQ(box.top, 0.0);
  EXPECT_EQ(box.right, 10.0);
  EXPECT_EQ(box.bottom, 10.0);
  clip.tolerance().tol = 1e-8;
  PolyClipData data;
  clip.detachClipData(data);
  EXPECT_EQ(clip.localMinimaCount(), 0u);
  EXPECT_FALSE(data.isEmpty());
  EXPECT_EQ(data.tol, 1e-8);
  clipRing.removeAll();  // the prepared edges hold copies of the points
  const double areas[] = {25.0, 4.0};
  const Ring subjects[] = {square(5, 5, 15, 15), square(-1, -1, 2, 2)};
  for (int i = 0; i < 2; ++i) {
    PolyClip run(&ctx);
    double published = 0.0;
    run.tolerance().tolOut = &published;
    run.attachClipData(data);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(published, 1e-8);
    PolygonChainChain subj, out;
    subj.append(ring(ctx, subjects[i]));
    run.addPaths(subj, Subject, true);
    ASSERT_TRUE(run.execute(Intersection, out, NonZero, NonZero));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(absArea(*out.first), areas[i], 1e-12);
    run.removePaths(Subject);
    run.detachClipData(data);
    out.removeAll();
    subj.removeAll();
  }
  EXPECT_EQ(clip.getBounds().right, 0.0);  // no input: all zeros
  // An open horizontal path: a minimum with only a right bound.
  PolygonChainChain line;
  line.append(ring(ctx, {{0, 5}, {4, 5}, {10, 5}}));
  ASSERT_TRUE(clip.addPaths(line, Subject, false));
  EXPECT_EQ(clip.localMinimaCount(), 1u);
  const ClipRect lineBox = clip.getBounds();
  EXPECT_EQ(lineBox.left, 0.0);
  EXPECT_EQ(lineBox.right, 10.0);
  EXPECT_EQ(lineBox.top, 5.0);
  EXPECT_EQ(lineBox.bottom, 5.0);
  line.removeAll();
}

// Hostile input into the tree form ends with a result or a dropped path:
// NaN and infinite points, zero-area and repeated rings, coordinates near
// 1e15, as closed rings and as open paths.
TEST(ExClipPolyTree, HostileGeometry) {
  ClipContext ctx;
  const double nan = std::nan(""), inf = __builtin_inf();
  const Ring hostile[] = {
      {{0, 0}, {nan, 1}, {2, 2}}, {{0, 0}, {inf, 1}, {2, -inf}}, {{0, 0}, {1, 1}, {0, 0}, {1, 1}},
      {{0, 0}, {0, 0}, {0, 0}}, {{1e15, 1e15}, {1e15 + 0.5, 1e15}, {1e15, 1e15 + 0.5}},
  };
  for (const Ring& r : hostile) {
    PolyClip clip(&ctx);
    PolygonChainChain subj, clp;
    subj.append(ring(ctx, r));
    clip.addPaths(subj, Subject, true);
    clip.addPaths(subj, Subject, false);
    clp.append(ring(ctx, square(0, 0, 1, 1)));
    clip.addPaths(clp, Clip, true);
    for (int op = 0; op < 4; ++op) {
      PolyTree tree;
      if (!clip.execute(ClipType(op), tree, NonZero, NonZero)) continue;
      for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) {
        for (const ChainElem<ClipPoint>* p = n->contour.first; p; p = p->next) {
          if (r[1].first == r[1].first && std::isfinite(r[1].first) && std::isfinite(r[2].second)) {
            EXPECT_TRUE(std::isfinite(p->point.x));
          }
        }
      }
    }
    subj.removeAll();
    clp.removeAll();
  }
}

// Catches a strictly simple pass that compares every point of a ring with
// every other (hours for 10^6 vertices), and one that stops splitting a ring
// at the point where it touches itself.
TEST(ExClipPolyTree, StrictlySimpleLargeRing) {
  ClipContext ctx;
  PolyClip clip(&ctx, 4);
  PolygonChainChain in, out;
  PolygonChainElem* wavy = ctx.newPolygon();
  const int n = 1000000;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n, r = 100 + 5 * std::sin(37 * t);
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = ZaGePoint3d(r * std::cos(t), r * std::sin(t), 0.0);
    wavy->append(p);
  }
  in.append(wavy);
  ASSERT_TRUE(clip.simplifyPolygons(in, out, EvenOdd));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(absArea(*out.first), M_PI * (10000 + 12.5), 1e-4 * M_PI * 10000);
  // Two squares touching at a corner, written as one ring: two rings out.
  in.removeAll();
  in.append(ring(ctx, {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}));
  ASSERT_TRUE(clip.simplifyPolygons(in, out, EvenOdd));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(absArea(*out.first) + absArea(*out.last), 8.0, 1e-12);
  in.removeAll();
  out.removeAll();
}

}  // namespace zatest_ExClipPolyTreeTest
