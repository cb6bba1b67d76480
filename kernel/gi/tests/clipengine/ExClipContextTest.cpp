/*
 * Checks the context's parameter and interval operations, along with its tolerance, vertex
 * interpolation, conversions and exception. Most interval tests build chains from pooled
 * parameters, run one operation and flatten the resulting chain into plain number pairs, so a
 * whole result is compared in one step. An end without a parameter means unbounded and appears as
 * NaN in those pairs. Each test has its own context, whose pools supply the parameters, intervals
 * and vertex data used.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "gi/clipengine/ExClipContext.h"

namespace zatest_ExClipContextTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

struct Bounds {
  double from, to;  // NaN stands for unbounded
  // NaN never equals itself, so a plain comparison would make two open ends differ; a != a is true
  // just for NaN and lets them match.
  bool operator==(const Bounds& o) const {
    auto same = [](double a, double b) { return (a != a && b != b) || a == b; };
    return same(from, o.from) && same(to, o.to);
  }
};
constexpr double kOpen = __builtin_nan("");

// Walks the chain in link order, so the comparison also catches intervals that are right but
// misplaced. A null end becomes kOpen instead of being dereferenced.
std::vector<Bounds> bounds(const ClipIntervalChain& chain) {
  std::vector<Bounds> out;
  for (const ClipIntervalElem* iv = chain.first; iv; iv = iv->next)
    out.push_back({iv->from ? iv->from->param : kOpen, iv->to ? iv->to->param : kOpen});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Bounds;
// failures then print the numbers.
void PrintTo(const Bounds& b, std::ostream* os) { *os << "[" << b.from << ", " << b.to << "]"; }

// An ordered chain of bounded intervals.
void fill(ClipContext& ctx, ClipIntervalChain& chain, std::initializer_list<Bounds> rows) {
  for (const Bounds& b : rows) chain.append(ctx.newInterval(ctx.newParam(b.from, 0, true), ctx.newParam(b.to, 0, false)));
}

// The values the definition of the tolerance gives: 2^(e-52).
TEST(ExClipContext, Tolerance) {
  ClipContext ctx;
  // Zero has no useful exponent; the expected value is the smallest normal double, so the
  // tolerance stays above zero.
  EXPECT_EQ(ctx.tolerance(0.0), 2.2250738585072014e-308);
  // Here e is the exponent for a mantissa in [0.5, 1): 1.0 is 0.5 * 2^1, giving 2^-51. Likewise
  // 1000 lies below 2^10, giving 2^-42.
  EXPECT_EQ(ctx.tolerance(1.0), 4.440892098500626e-16);
  EXPECT_EQ(ctx.tolerance(1000.0), 0x1p-42);
  EXPECT_EQ(ctx.tolerance(-1.0), ctx.tolerance(1.0));
  EXPECT_EQ(ctx.tolerance(1e15), 0x1p-2);
  EXPECT_TRUE(ctx.tolerance(__builtin_inf()) > DBL_MAX);
}

// Catches depth counting that misses a start inside, and lost bounds.
TEST(ExClipContext, ParamsToIntervals) {
  ClipContext ctx;
  ClipIntervalChain out;
  ClipParamChain none;
  // No crossings and no end parameters give one interval open at both ends, not an empty chain.
  ctx.convertParamsToIntervals(none, out, nullptr, nullptr);
  EXPECT_EQ(bounds(out), (std::vector<Bounds>{{kOpen, kOpen}}));
  out.removeAll();
  ClipParamElem* s = ctx.newParam(0, 0, true);
  ClipParamElem* e = ctx.newParam(1, 0, false);
  ClipParamChain leave;
  leave.insert(ctx.newParam(0.5, 0, false));
  // The only crossing leaves at 0.5, so the curve must have been inside from the start: the
  // interval runs from s to 0.5.
  ctx.convertParamsToIntervals(leave, out, s, e);
  EXPECT_EQ(bounds(out), (std::vector<Bounds>{{0, 0.5}}));
  out.removeAll();
  ClipParamChain both;
  // Inserted in descending order on purpose: insert sorts by segment and value, so 0.2 is the
  // first element.
  both.insert(ctx.newParam(0.7, 0, false));
  both.insert(ctx.newParam(0.2, 0, true));
  ctx.convertParamsToIntervals(both, out, s, e);
  EXPECT_EQ(bounds(out), (std::vector<Bounds>{{0.2, 0.7}}));
  EXPECT_EQ(out.first->from.get(), both.first);  // shared, not copied
}

// Catches touching intervals dropped instead of kept as one point, and
// apart intervals that leave the merged one behind.
TEST(ExClipContext, MergeInterval) {
  ClipContext ctx;
  // Each row is intersected with [0, 1]: [1, 2] touches it and leaves the point [1, 1], while [2,
  // 3] lies apart and removes it.
  const struct { Bounds other; std::vector<Bounds> want; } rows[] = {
      {{1, 2}, {{1, 1}}}, {{2, 3}, {}}, {{0.5, 3}, {{0.5, 1}}}, {{-1, 0.25}, {{0, 0.25}}}};
  for (const auto& r : rows) {
    ClipIntervalChain chain, others;
    fill(ctx, chain, {{0, 1}, {5, 6}});
    fill(ctx, others, {r.other});
    ClipIntervalElem* next = ctx.mergeInterval(chain, chain.first, others);
    // The return value is the element after the merged one, even when the merged one was removed,
    // so a caller can go on walking.
    EXPECT_EQ(next, chain.last);
    std::vector<Bounds> want = r.want;
    want.push_back({5, 6});
    EXPECT_EQ(bounds(chain), want);
    chain.removeAll();
    others.removeAll();
  }
  // Emptying the chains must also free the parameters, which the intervals hold by reference.
  EXPECT_EQ(ctx.intervalPool().busyCount(), 0u);
  EXPECT_EQ(ctx.paramPool().busyCount(), 0u);
}

// The unions the definition of appending gives, touching ends merged.
TEST(ExClipContext, AppendInterval) {
  ClipContext ctx;
  // Rows run against [0, 1] and [3, 4]. Adding [1, 3] touches both and bridges them into [0, 4];
  // [1.5, 2] touches neither and goes in between.
  const struct { Bounds add; std::vector<Bounds> want; } rows[] = {
      {{1, 2}, {{0, 2}, {3, 4}}},   {{2, 3}, {{0, 1}, {2, 4}}},       {{1.5, 2}, {{0, 1}, {1.5, 2}, {3, 4}}},
      {{1, 3}, {{0, 4}}},           {{kOpen, 0}, {{kOpen, 1}, {3, 4}}}, {{kOpen, -1}, {{kOpen, -1}, {0, 1}, {3, 4}}},
      {{4, kOpen}, {{0, 1}, {3, kOpen}}}, {{5, kOpen}, {{0, 1}, {3, 4}, {5, kOpen}}}, {{-2, -1}, {{-2, -1}, {0, 1}, {3, 4}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.add.from << ".." << r.add.to);
    ClipIntervalChain chain;
    fill(ctx, chain, {{0, 1}, {3, 4}});
    ChainElem<ClipInterval> add;
    // The self-comparison fails for NaN, so an open end keeps its null pointer.
    if (r.add.from == r.add.from) add.from = ctx.newParam(r.add.from, 0, true);
    if (r.add.to == r.add.to) add.to = ctx.newParam(r.add.to, 0, false);
    ctx.appendInterval(chain, add, false);
    EXPECT_EQ(bounds(chain), r.want);
    chain.removeAll();
  }
}

// Catches ghost pieces that run outside the interval or start inside.
TEST(ExClipContext, GhostIntervals) {
  ClipContext ctx;
  ClipParamChain params;
  params.insert(ctx.newParam(0.2, 0, true));
  params.insert(ctx.newParam(0.7, 0, false));
  ClipIntervalChain ghosts;
  ChainElem<ClipInterval> whole;
  whole.from = ctx.newParam(0, 0, true);
  whole.to = ctx.newParam(1, 0, false);
  // The parameters enter at 0.2 and leave at 0.7, so the ghosts are what lies outside that span.
  ctx.appendGhostIntervals(ghosts, whole, params, nullptr, nullptr);
  EXPECT_EQ(bounds(ghosts), (std::vector<Bounds>{{0, 0.2}, {0.7, 1}}));
  ghosts.removeAll();
  ChainElem<ClipInterval> part;
  part.from = ctx.newParam(0.3, 0, true);
  part.to = ctx.newParam(0.9, 0, false);
  // This interval starts at 0.3, already within the span, so no ghost may begin there; just 0.7 to
  // 0.9 remains.
  ctx.appendGhostIntervals(ghosts, part, params, nullptr, nullptr);
  EXPECT_EQ(bounds(ghosts), (std::vector<Bounds>{{0.7, 0.9}}));
  ghosts.removeAll();
}

// Catches a new vertex on the wrong source edge and attributes blended
// without their flags.
TEST(ExClipContext, InterpolateAttributes) {
  // Declared before the points so that it is destroyed after them, as they hold vertex data from
  // its pool.
  ClipContext ctx;
  ChainElem<ClipPoint> a, b, out;
  a.point = {0, 0, 0};
  b.point = {2, 4, 6};
  a.vertexData = ctx.newVertexData();
  b.vertexData = ctx.newVertexData();
  // The edge leaving a and the edge entering b carry the same index, so a vertex made between them
  // lies on edge 7.
  a.vertexData->edgeIndex2 = 7;
  b.vertexData->edgeIndex1 = 7;
  a.vertexData->flags = VertexData::kColor | VertexData::kNormal;
  a.vertexData->color[0] = 0;
  b.vertexData->color[0] = 200;
  a.vertexData->normal = {1, 0, 0};
  b.vertexData->normal = {0, 1, 0};
  // Preset so that an untouched coordinate shows: x and y become the midpoint 1 and 2, while z
  // keeps 9 instead of the blended 3.
  out.point = {9, 9, 9};
  ctx.interpolate(out, a, b, 0.5, true, false, true);
  EXPECT_EQ(out.point, ZaGePoint3d(1, 2, 9));
  ASSERT_TRUE(out.vertexData);
  EXPECT_EQ(out.vertexData->edgeIndex1, 7);
  EXPECT_EQ(out.vertexData->vertexIndex, -1);
  EXPECT_EQ(out.vertexData->flags, VertexData::kColor | VertexData::kNormal);
  EXPECT_FLOAT_EQ(out.vertexData->color[0], 100.0f);
  // The plain average (0.5, 0.5, 0) has length about 0.707, so the normal must be rescaled after
  // blending.
  EXPECT_NEAR(out.vertexData->normal.length(), 1.0, 1e-15);
  // With indices 7 and 3 the points no longer share an edge, and the new vertex gets -1.
  b.vertexData->edgeIndex1 = 3;
  ctx.interpolate(out, a, b, 0.5, true, true, true);
  EXPECT_EQ(out.vertexData->edgeIndex1, -1);
}

// Catches ge-interval conversion that keeps stale bounds, and an
// exception without its text.
TEST(ExClipContext, ConversionsAndException) {
  ClipContext ctx;
  ChainElem<ClipInterval> iv;
  ZaGeInterval ge(0.0, 1.0, 1e-7);
  // The empty interval must clear both old bounds of ge, 0 and 1, yet leave its tolerance alone.
  ctx.clipIntervalToGeInterval(iv, ge);
  EXPECT_FALSE(ge.isBoundedBelow());
  EXPECT_FALSE(ge.isBoundedAbove());
  EXPECT_EQ(ge.tolerance(), 1e-7);
  ctx.geIntervalToClipInterval(ZaGeInterval(2.0, 3.0), iv);
  ASSERT_TRUE(iv.from && iv.to);
  EXPECT_TRUE(iv.from->entering);
  EXPECT_FALSE(iv.to->entering);
  // A parameter exactly on an end counts as inside and gives 0; one past the upper end gives 1.
  EXPECT_EQ(iv.intersects(*ctx.newParam(2.0, 0, true)), 0);
  EXPECT_EQ(iv.intersects(*ctx.newParam(3.5, 0, true)), 1);
  EXPECT_EQ(iv.intersects(*ctx.newParam(0.0, 1, true)), 1);  // a later segment lies after
  try {
    ctx.throwClippingException("impossible edge state");
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
    EXPECT_EQ(e.description(), ZaString(L"impossible edge state"));
  }
}

}  // namespace zatest_ExClipContextTest
