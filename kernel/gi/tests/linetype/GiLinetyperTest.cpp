#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "runtime/gi/GiDrawable.h"
#include "gi/linetype/GiLinetyperImpl.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiLinetyperTest {

// A linetype record: hands its pattern (and an optional own scale and
// flags) to the traits it is given. Counts how often it was asked.
class LtRecord : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  std::vector<double> lengths;
  double stated = 0.0;
  double ownScale = 0.0;
  std::uint32_t flags = 0;
  ZaDbStub* textStyleId = nullptr;  // set: the gaps carry text "AB"
  std::uint16_t textFlags = ZaGiLinetypeDash::kEmbeddedText;
  ZaGeVector2d textOffset{0.0, 0.0};
  mutable int opened = 0;
  ZaGiTextStyle style;

  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* t) const override {
    ++opened;
    if (auto* ts = dynamic_cast<ZaGiTextStyleTraits*>(t)) {
      ts->setTextStyle(style);
      return 0;
    }
    auto* lt = dynamic_cast<ZaGiLinetypeTraits*>(t);
    ZaGiLinetypeDashArray a;
    for (double l : lengths) {
      ZaGiLinetypeDash d;
      d.length = l;
      if (textStyleId && l < 0) {
        d.flags = textFlags;
        d.textString = L"AB";
        d.styleId = textStyleId;
        d.shapeScale = 1.0;
        d.shapeOffset = textOffset;
      }
      a.append(d);
    }
    lt->setDashes(a);
    if (stated != 0.0) lt->setPatternLength(stated);
    if (ownScale != 0.0) lt->setScale(lt->scale() * ownScale);
    return flags;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A drawing context that opens records by id.
class LtGiContext : public GiTestGiContext {
 public:
  std::map<ZaDbStub*, LtRecord*> records;
  std::map<ZaDbStub*, int> opens;
  double textWidth = 0.0;
  int measured = 0;
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t, std::uint32_t, ZaGePoint3d& mn,
                      ZaGePoint3d& mx, ZaGePoint3d* end) override {
    ++measured;
    mn = ZaGePoint3d(0, 0, 0);
    mx = ZaGePoint3d(textWidth, 1, 0);
    if (end) *end = ZaGePoint3d(textWidth, 0, 0);
  }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    ++opens[id];
    auto it = records.find(id);
    return it == records.end() ? ZaSmartPtr<ZaGiDrawable>() : ZaSmartPtr<ZaGiDrawable>(it->second);
  }
};

class LtContext : public GiTestContext {
 public:
  mutable LtGiContext ltGi;
  ZaGiContext& giContext() const override { return ltGi; }
};

ZaDbStub* ltId(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }

// Runtime, a linetyper between an entry point and a call log, and records
// 1 (dash 1 gap -1), 2 (no dashes), 3 (dot, gap -1).
struct LinetyperFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiLinetypeApplier> applierClass;
  ZaStaticRxObject<ZaGiLinetyperImpl> node;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  LtContext ctx;
  LtRecord dashed, empty, dotted;

  LinetyperFixture() {
    dashed.lengths = {1, -1};
    dotted.lengths = {0, -1};
    ctx.ltGi.records = {{ltId(1), &dashed}, {ltId(2), &empty}, {ltId(3), &dotted}};
    ctx.gi.fill = false;
    ctx.ltGi.fill = false;
    node.setDrawContext(&ctx);
    node.input().addSourceNode(entry);
    node.output().setDestGeometry(sink);
  }
  ~LinetyperFixture() override { node.input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  std::string calls() const {
    std::string s;
    for (const std::string& c : sink.calls) s += c + "\n";
    return s;
  }
};

// Catches a fresh node that intercepts geometry, and a continuous or
// unknown linetype that is not bypassed.
TEST_F(LinetyperFixture, ContinuousLinetypesBypassTheNode) {
  EXPECT_EQ(&entry.destGeometry(), &sink);
  const std::uint32_t cont = ZaGiLinetyper::kContinuous | ZaGiLinetyper::kTooDense;
  EXPECT_EQ(node.setLinetype(ltId(2), 1.0, 0.0, 1.0), cont);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  EXPECT_EQ(node.setLinetype(ltId(99), 1.0, 0.0, 1.0), cont);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  EXPECT_EQ(node.setLinetype(ltId(1), 1.0, 0.0, 1.0), 0u);
  EXPECT_NE(&entry.destGeometry(), &sink);
  EXPECT_EQ(node.redirectionGeometry(), &entry.destGeometry());
}

// Catches an off-by-one in the density test: a criterion equal to the
// scaled pattern length still generates, a larger one does not.
TEST_F(LinetyperFixture, TooDenseAtStrictlyLongerCriterion) {
  EXPECT_EQ(node.setLinetype(ltId(1), 2.0, 4.0, 1.0), 0u);
  EXPECT_EQ(node.setLinetype(ltId(1), 2.0, 4.0000001, 1.0), std::uint32_t(ZaGiLinetyper::kTooDense));
  EXPECT_EQ(&entry.destGeometry(), &sink);
  EXPECT_EQ(node.setLinetype(ltId(1), 2.0, 4.0, 1.0), 0u);
  EXPECT_NE(&entry.destGeometry(), &sink);
}

// Catches disable and enable ignoring or overriding the bypass.
TEST_F(LinetyperFixture, DisableLinksPastTheNode) {
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  node.disable();
  EXPECT_FALSE(node.enabled());
  EXPECT_EQ(&entry.destGeometry(), &sink);
  EXPECT_EQ(node.setLinetype(ltId(1), 1.0, 0.0, 1.0), 0u);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  node.enable();
  EXPECT_NE(&entry.destGeometry(), &sink);
  node.setLinetype(ltId(2), 1.0, 0.0, 1.0);
  node.disable();
  node.enable();
  EXPECT_EQ(&entry.destGeometry(), &sink);
}

// Catches a cache that reopens records, or forgets a record's own scale
// factor when the requested scale changes.
TEST_F(LinetyperFixture, CacheReusesEntriesWithTheirScaleFactor) {
  dashed.ownScale = 3.0;
  node.enableCache();
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(node.scale(), 3.0);
  node.setLinetype(ltId(2), 1.0, 0.0, 1.0);
  node.setLinetype(ltId(1), 2.0, 0.0, 1.0);
  EXPECT_EQ(dashed.opened, 1);
  EXPECT_DOUBLE_EQ(node.scale(), 6.0);
  EXPECT_NE(&entry.destGeometry(), &sink);
  // Length 24 at scale 6 (pattern 12): one dash of 3 at each end and one
  // of 6 in the middle.
  const ZaGePoint3d pts[2] = {{0, 0, 0}, {24, 0, 0}};
  in().polylineProc(2, pts, nullptr, nullptr, -1);
  ASSERT_EQ(sink.calls.size(), 3u) << calls();
  EXPECT_NE(sink.calls[1].find("(9,0,0)(15,0,0)"), std::string::npos) << calls();
}

// Catches the complex line style bit changing links or being swallowed.
TEST_F(LinetyperFixture, ComplexStyleIsReturnedWithoutRelinking) {
  dashed.flags = ZaGiLinetyper::kComplex;
  EXPECT_EQ(node.setLinetype(ltId(1), 1.0, 0.0, 1.0), std::uint32_t(ZaGiLinetyper::kComplex));
  EXPECT_EQ(&entry.destGeometry(), &sink);
}

// Catches a pattern length that stays valid after being set to (almost)
// zero.
TEST_F(LinetyperFixture, TinyPatternLengthIsRecomputed) {
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  node.linetypeTraits().setPatternLength(1e-11);
  EXPECT_DOUBLE_EQ(node.linetypeTraits().patternLength(), 2.0);
}

// Catches dashes drawn with the wrong kind of geometry: line pieces,
// polyline pieces that keep inner vertices, arcs with exact sweeps, short
// segments drawn continuous or as dots, and filled polygons linetyped.
TEST_F(LinetyperFixture, DashesKeepTheCurveKind) {
  struct Row {
    const char* name;
    std::uintptr_t linetype;
    std::function<void(ZaGiConveyorGeometry&)> draw;
    const char* expected;
  };
  const ZaGePoint3d bend[3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  const ZaGePoint3d shortSeg[2] = {{0, 0, 0}, {1, 0, 0}};
  const ZaGePoint3d samePoint[2] = {{1, 1, 0}, {1, 1, 0}};
  const Row rows[] = {
      {"two-point polyline", 1,
       [](ZaGiConveyorGeometry& g) {
         const ZaGePoint3d p[2] = {{0, 0, 0}, {4, 0, 0}};
         g.polylineProc(2, p, nullptr, nullptr, 5);
       },
       "polyline 2 (0,0,0)(0.5,0,0) n(0,0,0) e- m-1\n"
       "polyline 2 (1.5,0,0)(2.5,0,0) n(0,0,0) e- m-1\n"
       "polyline 2 (3.5,0,0)(4,0,0) n(0,0,0) e- m-1\n"},
      {"bent polyline keeps its corner", 1,
       [&](ZaGiConveyorGeometry& g) { g.polylineProc(3, bend, nullptr, nullptr, -1); },
       "polyline 2 (0,0,0)(0.5,0,0) n(0,0,0) e- m-1\n"
       "polyline 3 (1.5,0,0)(2,0,0)(2,0.5,0) n(0,0,0) e- m-1\n"
       "polyline 2 (2,1.5,0)(2,2,0) n(0,0,0) e- m-1\n"},
      {"short segment with dashes is continuous", 1,
       [&](ZaGiConveyorGeometry& g) { g.polylineProc(2, shortSeg, nullptr, nullptr, 7); },
       "polyline 2 (0,0,0)(1,0,0) n- e- m7\n"},
      {"short segment of dots", 3,
       [&](ZaGiConveyorGeometry& g) {
         const ZaGePoint3d p[2] = {{0, 0, 0}, {0.5, 0, 0}};
         g.polylineProc(2, p, nullptr, nullptr, 7);
       },
       "polyline 1 (0,0,0) n- e- m7\npolyline 1 (0.5,0,0) n- e- m7\n"},
      {"coinciding points of dots", 3,
       [&](ZaGiConveyorGeometry& g) {
         const ZaGePoint3d p[2] = {{0, 0, 0}, {0.2, 0, 0}};
         g.polylineProc(2, p, nullptr, nullptr, 7);
         g.polylineProc(2, samePoint, nullptr, nullptr, 7);
       },
       "polyline 1 (0,0,0) n- e- m7\npolyline 1 (0.2,0,0) n- e- m7\npolyline 1 (1,1,0) n- e- m7\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sink.calls.clear();
    node.setLinetype(ltId(row.linetype), 1.0, 0.0, 1.0);
    row.draw(in());
    EXPECT_EQ(calls(), row.expected);
  }
}

// Catches circles cut on their tessellation when analytic, and a full
// circle dash not drawn as a circle.
TEST_F(LinetyperFixture, AnalyticCirclesGiveArcsWithExactSweeps) {
  node.setAnalyticLinetypingCircles(true);
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  const double r = 10.4 / (2.0 * std::numbers::pi);
  in().circleProc(ZaGePoint3d(0, 0, 0), r, ZaGeVector3d(0, 0, 1), nullptr);
  ASSERT_EQ(sink.calls.size(), 5u) << calls();
  for (const std::string& c : sink.calls) {
    EXPECT_EQ(c.rfind("arc ", 0), 0u) << c;
    EXPECT_NE(c.find(" w" + giNum(2.0 * std::numbers::pi / 10.0) + " "), std::string::npos) << c;
  }
  sink.calls.clear();
  node.setLinetype(ltId(1), 1.0, 100.0, 1.0);
  in().circleProc(ZaGePoint3d(0, 0, 0), r, ZaGeVector3d(0, 0, 1), nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("circle ", 0), 0u);
}

// Catches a filled polygon being linetyped, and an unfilled outline left
// open.
TEST_F(LinetyperFixture, PolygonsLinetypeOnlyTheirOpenOutline) {
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  const ZaGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  in().polygonProc(4, square, nullptr, nullptr);
  // Closed but not fitted: the outline of 8 starts and ends with half dashes.
  ASSERT_EQ(sink.calls.size(), 5u) << calls();
  EXPECT_EQ(sink.calls[4], "polyline 2 (0,0.5,0)(0,0,0) n(0,0,1) e- m-1");
  sink.calls.clear();
  ctx.traits.fillType_ = kZaGiFillAlways;
  ctx.ltGi.fill = true;
  node.setDrawContext(&ctx);
  in().polygonProc(4, square, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("polygon 4", 0), 0u);
}

// Catches embedded text whose style does not open: a point stands in for
// it and the lookup is not repeated.
TEST_F(LinetyperFixture, TextWithUnknownStyleIsAPoint) {
  dashed.textStyleId = ltId(50);
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  const ZaGePoint3d p[2] = {{0, 0, 0}, {4, 0, 0}};
  in().polylineProc(2, p, nullptr, nullptr, -1);
  EXPECT_EQ(calls(),
            "polyline 2 (0,0,0)(0.5,0,0) n(0,0,0) e- m-1\n"
            "polyline 1 (1.5,0,0) n(0,0,0) e- m-1\n"
            "polyline 2 (1.5,0,0)(2.5,0,0) n(0,0,0) e- m-1\n"
            "polyline 1 (3.5,0,0) n(0,0,0) e- m-1\n"
            "polyline 2 (3.5,0,0)(4,0,0) n(0,0,0) e- m-1\n");
  EXPECT_EQ(ctx.ltGi.opens[ltId(50)], 1);
}

// Catches the basis of embedded elements: scaled by the text size, Y left
// of X, a backward style flipping X once and leaving the work style
// unflipped.
TEST_F(LinetyperFixture, TextBasisScalesAndFlips) {
  ZaGiTextStyle style;
  style.setTextSize(2.0);
  style.setBackward(true);
  node.setTextStyle(style);
  ZaGeVector3d x, y;
  node.formTextBasis(x, y, ZaGeVector3d(3, 0, 0), 0.5);
  EXPECT_EQ(giVec(x), "(-1,0,0)");
  EXPECT_NEAR(y.length(), 1.0, 1e-12);
  EXPECT_NEAR(y.dotProduct(x), 0.0, 1e-12);
}

// Catches the choice between one pattern over all vertices and one per
// segment, widths drawn as outlines (including a width that changes side
// and dots across the width), and polylines of points only.
TEST_F(LinetyperFixture, LightweightPolylines) {
  using V = GiTestPolyline::V;
  struct Row {
    const char* name;
    std::uintptr_t linetype;
    std::vector<V> verts;
    bool plinegen;
    const char* expected;
  };
  // On the one-pattern path a dash over a corner goes out one piece per
  // segment.
  const Row rows[] = {
      {"one pattern across the corner", 1, {{0, 0}, {4, 0}, {4, 4}}, true,
       "polyline 2 (0,0,0)(0.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (1.5,0,0)(2.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (3.5,0,0)(4,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,0,0)(4,0.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,1.5,0)(4,2.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,3.5,0)(4,4,0) n(0,0,1) e- m-1\n"},
      {"pattern restarts per segment", 1, {{0, 0}, {4, 0}, {4, 4}}, false,
       "polyline 2 (0,0,0)(0.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (1.5,0,0)(2.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (3.5,0,0)(4,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,0,0)(4,0.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,1.5,0)(4,2.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,3.5,0)(4,4,0) n(0,0,1) e- m-1\n"},
      {"width changing side gives two triangles", 1, {{0, 0, 0, 2, -2}, {4, 0}}, false,
       "polygon 4 (0,1,0)(0.5,0.75,0)(0.5,-0.75,0)(0,-1,0) n(0,0,1) e-\n"
       "polygon 3 (1.5,0.25,0)(2,0,0)(1.5,-0.25,0) n(0,0,1) e-\n"
       "polygon 3 (2,0,0)(2.5,0.25,0)(2.5,-0.25,0) n(0,0,1) e-\n"
       "polygon 4 (3.5,-0.75,0)(4,-1,0)(4,1,0)(3.5,0.75,0) n(0,0,1) e-\n"},
      {"dots across a wide segment", 3, {{0, 0, 0, 1, 1}, {2, 0}}, false,
       "polyline 2 (0,0.5,0)(0,-0.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (1,0.5,0)(1,-0.5,0) n(0,0,1) e- m-1\n"
       "polyline 2 (2,0.5,0)(2,-0.5,0) n(0,0,1) e- m-1\n"},
      // A segment shorter than the point tolerance has no direction to
      // measure along; the pattern runs on over it.
      {"segments below the tolerance, first and last", 1, {{0, 0}, {1e-12, 0}, {4, 0}, {4, 1e-12}}, true,
       "polyline 2 (0,0,0)(1e-12,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (1e-12,0,0)(0.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (1.5,0,0)(2.5,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (3.5,0,0)(4,0,0) n(0,0,1) e- m-1\n"
       "polyline 2 (4,0,0)(4,0,0) n(0,0,1) e- m-1\n"},
      {"points only: dots at the last vertex", 3, {{1, 1}, {1, 1}}, false,
       "polyline 1 (1,1,0) n(0,0,1) e- m-1\npolyline 1 (1,1,0) n(0,0,1) e- m-1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sink.calls.clear();
    node.setLinetype(ltId(row.linetype), 1.0, 0.0, 1.0);
    GiTestPolyline pl;
    pl.verts = row.verts;
    pl.plinegen_ = row.plinegen;
    in().plineProc(pl, nullptr, 0, 0);
    EXPECT_EQ(calls(), row.expected);
  }
  // Arcs stay exact along one pattern: half a circle of radius 2 (length
  // 2 pi) takes three repetitions of 2 and two end pieces of 0.64.
  sink.calls.clear();
  GiTestPolyline half;
  half.verts = {{2, 0, 1.0}, {-2, 0}};
  half.plinegen_ = true;
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  in().plineProc(half, nullptr, 0, 0);
  ASSERT_EQ(sink.calls.size(), 4u) << calls();
  for (const std::string& c : sink.calls) EXPECT_EQ(c.rfind("arc (0,0,0) r2 n(0,0,1) ", 0), 0u) << c;
  EXPECT_NE(sink.calls[1].find(" w0.5 "), std::string::npos) << sink.calls[1];
  // A closed polyline along one pattern starts it at vertex 1, fitted.
  sink.calls.clear();
  GiTestPolyline square;
  square.verts = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  square.closed_ = true;
  square.plinegen_ = true;
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  in().plineProc(square, nullptr, 0, 0);
  ASSERT_EQ(sink.calls.size(), 8u) << calls();
  EXPECT_EQ(sink.calls[0], "polyline 2 (4,0,0)(4,1,0) n(0,0,1) e- m-1");
  EXPECT_EQ(sink.calls[7], "polyline 2 (2,0,0)(3,0,0) n(0,0,1) e- m-1");
}

// Catches upright text left reading right to left on a reversed line (it
// turns by pi over the same stretch, its offset moves across), and an
// upright element on a left-to-right line that is measured needlessly.
TEST_F(LinetyperFixture, UprightTextReadsLeftToRight) {
  LtRecord style;
  style.style.setTextSize(1.0);
  ctx.ltGi.records[ltId(60)] = &style;
  ctx.ltGi.textWidth = 2.0;
  dashed.textStyleId = ltId(60);
  dashed.textFlags = ZaGiLinetypeDash::kEmbeddedText | ZaGiLinetypeDash::kUprightRotation;
  dashed.textOffset = ZaGeVector2d(0.0, 0.5);
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  const ZaGeVector3d z(0, 0, 1);
  struct Row {
    const char* name;
    ZaGePoint3d from, to;
    int measured;
    const char* expected;
  };
  const Row rows[] = {
      {"left to right", {0, 0, 0}, {4, 0, 0}, 0,
       "text (1.5,0.5,0)(1,0,0)(0,1,0) 2 e-\ntext (3.5,0.5,0)(1,0,0)(0,1,0) 2 e-\n"},
      {"right to left", {4, 0, 0}, {0, 0, 0}, 2,
       "text (0.5,0.5,0)(1,0,0)(0,1,0) 2 e-\ntext (-1.5,0.5,0)(1,0,0)(0,1,0) 2 e-\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sink.calls.clear();
    ctx.ltGi.measured = 0;
    const ZaGePoint3d p[2] = {row.from, row.to};
    in().polylineProc(2, p, &z, nullptr, -1);
    std::string texts;
    for (const std::string& c : sink.calls)
      if (c.rfind("text ", 0) == 0) texts += c + "\n";
    EXPECT_EQ(texts, row.expected);
    EXPECT_EQ(ctx.ltGi.measured, row.measured);
  }
}

// Catches wide arcs of a polyline without outlines, and dashes of an arc
// measured on the centre line instead of the widened radius.
TEST_F(LinetyperFixture, WideArcSegmentsGiveBands) {
  GiFixedDeviation dev(0.01);
  node.setDeviation(&dev);
  node.setAnalyticLinetypingCircles(true);
  node.setLinetype(ltId(1), 1.0, 0.0, 1.0);
  GiTestPolyline pl;
  pl.verts = {{2, 0, 1.0, 0.4, 0.4}, {-2, 0}};  // half circle of radius 2
  in().plineProc(pl, nullptr, 0, 0);
  ASSERT_FALSE(sink.calls.empty());
  for (const std::string& c : sink.calls) EXPECT_EQ(c.rfind("polygon ", 0), 0u) << c;
  // Length pi * 2 * (2 + 0.1) / 2 = 6.597 on the widened radius: three whole
  // repetitions and two end pieces.
  EXPECT_EQ(sink.calls.size(), 4u) << calls();
  for (const ZaGePoint3d& p : sink.lastPoints) {
    const double r = ZaGeVector3d(p.x, p.y, 0).length();
    // Per-vertex widths keep the arc sampled: chords sag by the deviation.
    EXPECT_TRUE(std::fabs(r - 2.2) < 0.011 || std::fabs(r - 1.8) < 0.011) << giPt(p);
  }
}

// Catches a linetyper built without its applier class, which would draw
// nothing instead of failing.
TEST(GiLinetyper, NeedsTheApplierClass) {
  ScopedRxRuntime runtime;
  EXPECT_THROW(ZaStaticRxObject<ZaGiLinetyperImpl> node, ZaError);
}

// Catches per-segment markers off by one or not set for every piece of a
// dash that spans several segments of a polyline along one pattern.
TEST_F(LinetyperFixture, MarkersPerSegmentOnOnePattern) {
  LtRecord longDash;
  longDash.lengths = {2.5, -0.5};
  ctx.ltGi.records[ltId(7)] = &longDash;
  ctx.flags = 0x40;
  node.setLinetype(ltId(7), 1.0, 0.0, 1.0);
  GiTestPolyline pl;
  for (int i = 0; i <= 6; ++i) pl.verts.push_back({double(i), 0});
  pl.plinegen_ = true;
  ctx.traits.log.clear();
  in().plineProc(pl, nullptr, 0, 0);
  std::string markers;
  for (const std::string& l : ctx.traits.log)
    if (l.rfind("marker ", 0) == 0) markers += l.substr(7) + " ";
  // Dashes [0,1.25], [1.75,4.25] and [4.75,6] over segments of length 1.
  EXPECT_EQ(markers, "1 2 2 3 4 5 5 6 ");
  EXPECT_EQ(sink.calls.size(), 8u);
}

// Sets up the dash output state of a wide polyline segment by hand.
class WideArcProbe : public ZaGiLinetyperImpl {
 public:
  void prepare(const ZaGeCurve3d& curve, double startWidth, double endWidth) {
    m_thin = false;
    m_pWidthEval = nullptr;
    m_startWidth = startWidth;
    m_endWidth = endWidth;
    m_pCurrentCurve = &curve;
  }
};
// Keeps what a lightweight polyline handed on says about itself.
class PlineCapture : public GiCallLog {
 public:
  std::string seen;
  void plineProc(const ZaGiPolyline& pl, const ZaGeMatrix3d* xfm, std::uint32_t from, std::uint32_t n) override {
    GiCallLog::plineProc(pl, xfm, from, n);
    ZaGeCircArc3d arc;
    pl.getArcSegAt(0, arc);
    seen = std::to_string(pl.numVerts()) + " type" + std::to_string(int(pl.segType(0))) + " w" +
           giNum(pl.getConstantWidth()) + " c" + giPt(arc.center()) + " r" + giNum(arc.radius()) + " a" +
           giNum(arc.startAng()) + ".." + giNum(arc.endAng()) + (pl.isClosed() ? " closed" : " open");
  }
};

// Catches a dash on an arc of one width that loses its width, and one whose
// width changes that is not drawn as the plain arc piece.
TEST_F(LinetyperFixture, ArcDashWithoutEvaluatorKeepsOneWidth) {
  ZaStaticRxObject<WideArcProbe> probe;
  PlineCapture capture;
  probe.output().setDestGeometry(capture);
  const ZaGeCircArc3d arc(ZaGePoint3d(1, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 2.0, 0.0,
                          std::numbers::pi);
  probe.prepare(arc, 0.5, 0.5);
  probe.dash(0.25, 1.25);
  ASSERT_EQ(capture.calls.size(), 1u);
  EXPECT_EQ(capture.calls[0], "pline - 0 0");
  EXPECT_EQ(capture.seen, "2 type1 w0.5 c(1,0,0) r2 a0.25..1.25 open");
  capture.calls.clear();
  probe.prepare(arc, 0.5, 0.75);
  probe.dash(0.25, 1.25);
  ASSERT_EQ(capture.calls.size(), 1u);
  EXPECT_EQ(capture.calls[0].rfind("arc (1,0,0) r2 n(0,0,1) ", 0), 0u) << capture.calls[0];
  EXPECT_NE(capture.calls[0].find(" w1 "), std::string::npos) << capture.calls[0];
}
}  // namespace zatest_GiLinetyperTest
