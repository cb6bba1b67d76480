// Hatch fills drawn by the geometry simplifier from boundary edges: a fill
// hatch evaluated once and replayed from its cache (dashes, or the solid
// shell of a too dense pattern), a plain pattern dashed on every draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/gi/GiFill.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/simplifier/GiHatchFill.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_GiHatchFillTest {
struct HatchFillClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiFill> fill;
  ScopedRxClass<ZaGiHatchPattern> pattern;
  ScopedRxClass<ZaGiFillHatch> fillHatch;
};

class HatchFillTraits : public GiKeepingTraits {
 public:
  const ZaGiFill* fill_ = nullptr;
  void setFill(const ZaGiFill* f) override { fill_ = f; }
  const ZaGiFill* fill() const override { return fill_; }
};

class HatchFillContext : public GiTestContext {
 public:
  mutable HatchFillTraits hatchTraits;
  ZaGiSubEntityTraits& subEntityTraits() const override { return hatchTraits; }
};

/// Logs the dashes (with their markers) and the shells that arrive, and
/// the fill type in force when a shell comes.
class HatchFillSimplifier : public ZaGiGeometrySimplifier {
 public:
  std::vector<std::string> log;
  HatchFillContext* ctx = nullptr;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t marker) override {
    log.push_back("dash " + giPts(n, p) + " m" + std::to_string(marker));
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d*, std::int32_t size, const std::int32_t*, const ZaGiEdgeData* e,
                 const ZaGiFaceData*, const ZaGiVertexData*) override {
    log.push_back("shell " + std::to_string(nv) + " " + std::to_string(size) + (e ? " edges" : "") + " fill" +
                  std::to_string(int(ctx->hatchTraits.fillType_)));
  }
};

struct HatchFillRig {
  HatchFillClasses classes;
  HatchFillContext ctx;
  HatchFillSimplifier s;
  std::vector<ZaGeLineSeg2d> square;
  ZaArray<ZaGeCurve2d*> edges;
  HatchFillRig() {
    s.ctx = &ctx;
    s.setDrawContext(&ctx);
    const ZaGePoint2d p[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) square.emplace_back(p[i], p[(i + 1) % 4]);
    for (ZaGeLineSeg2d& l : square) edges.append(&l);
  }
  std::vector<std::string> draw() {
    s.log.clear();
    s.edgeProc(edges, nullptr);
    return s.log;
  }
};

ZaHatchPattern horizontalEvery(double spacing) {
  ZaHatchPatternLine l;
  l.m_patternOffset.y = spacing;
  ZaHatchPattern p;
  p.append(l);
  return p;
}

ZaSmartPtr<ZaGiFillHatch> squareHatch(double spacing, std::uint32_t density) {
  ZaSmartPtr<ZaGiFillHatch> h = ZaGiFillHatch::createObject();
  ZaUInt32Array flags, markers;
  flags.append(1);
  for (int i = 0; i < 4; ++i) markers.append(0);
  h->set(0.0, 0.0, 0.0, density, 0, 0, 0, false, false, false, false, true, flags, markers, 0,
         horizontalEvery(spacing));
  return h;
}
}  // namespace zatest_GiHatchFillTest

namespace zatest_GiHatchFillTest {

// Catches a fill hatch evaluated again on every draw (or not cached at
// all), and dashes drawn without their numbers.
TEST(GiHatchFill, FillHatchEvaluatesOnceThenReplays) {
  HatchFillRig rig;
  ZaSmartPtr<ZaGiFillHatch> h = squareHatch(0.25, 1000);
  rig.ctx.hatchTraits.setFill(h.get());
  const std::vector<std::string> first = rig.draw();
  // Lines at y = 0.25, 0.5, 0.75 and, in a drawing, the sides at 0 and 1.
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0].substr(first[0].size() - 3), " m1");
  EXPECT_TRUE(h->hasCache());
  EXPECT_EQ(h->getResult(), eOk);
  EXPECT_TRUE(h->getExtents().isValidExtents());
  h->patternLines() = horizontalEvery(0.1);  // not looked at again
  EXPECT_EQ(rig.draw(), first);
}

// Catches a too dense pattern that draws nothing, or draws its solid shell
// without forcing the fill on (and leaving it on).
TEST(GiHatchFill, TooDenseDrawsTheSolidShell) {
  HatchFillRig rig;
  ZaSmartPtr<ZaGiFillHatch> h = squareHatch(1e-4, 10);
  rig.ctx.hatchTraits.setFill(h.get());
  const std::vector<std::string> first = rig.draw();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], "shell 4 8 edges fill" + std::to_string(int(kZaGiFillAlways)));
  EXPECT_EQ(rig.ctx.hatchTraits.fillType_, kZaGiFillNever);
  EXPECT_TRUE(h->isHatchTooDense());
  EXPECT_NE(h->flags() & 0x10, 0u);
  EXPECT_EQ(rig.draw(), first);
}

// Catches hatch loops built without markers instead of refused, and
// drawing without a fill or with a fill of another kind.
TEST(GiHatchFill, NoMarkersNoFill) {
  HatchFillRig rig;
  EXPECT_TRUE(rig.draw().empty());
  ZaSmartPtr<ZaGiFillHatch> h = ZaGiFillHatch::createObject();
  rig.ctx.hatchTraits.setFill(h.get());
  EXPECT_THROW(rig.draw(), ZaError);
  ZaSmartPtr<ZaGiFill> plainFill = ZaGiFill::createObject();
  rig.ctx.hatchTraits.setFill(plainFill.get());
  EXPECT_TRUE(rig.draw().empty());
}

// Catches a plain pattern that numbers its dashes, or chokes on an
// unbounded curve in the boundary (it is left out).
TEST(GiHatchFill, PlainPatternDashesEveryDraw) {
  HatchFillRig rig;
  ZaGeLine2d endless(ZaGePoint2d(0, 0), ZaGeVector2d(1, 1));
  rig.edges.append(&endless);
  ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
  p->setHatchPatternLines(horizontalEvery(0.25));
  rig.ctx.hatchTraits.setFill(p.get());
  const std::vector<std::string> a = rig.draw();
  ASSERT_EQ(a.size(), 3u);  // sides on the box edges are left out
  for (const std::string& d : a) EXPECT_EQ(d.substr(d.size() - 4), " m-1") << d;
  EXPECT_EQ(rig.draw(), a);
}

// Catches dashes numbered from 0 and traits changes not told to the
// context when it asks for marker notifications.
TEST(GiHatchFill, PolylineDashesNumberedFromOne) {
  HatchFillRig rig;
  rig.ctx.flags = 0xC0;
  ZaArray<ZaGePoint2d> starts, ends;
  starts.append(ZaGePoint2d(0, 0));
  ends.append(ZaGePoint2d(1, 0));
  starts.append(ZaGePoint2d(0, 1));
  ends.append(ZaGePoint2d(1, 1));
  hatchPolylineProc(rig.s, &rig.ctx, starts, ends, nullptr);
  ASSERT_EQ(rig.s.log.size(), 2u);
  EXPECT_EQ(rig.s.log[1].substr(rig.s.log[1].size() - 3), " m2");
  EXPECT_EQ(rig.ctx.modified, 2);
  EXPECT_EQ(rig.ctx.hatchTraits.marker_, 2);
  hatchPolylineProc(rig.s, nullptr, starts, ends, nullptr);
  EXPECT_EQ(rig.s.log.size(), 2u);
}

}  // namespace zatest_GiHatchFillTest
