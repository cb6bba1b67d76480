/*
 * Lays linetype patterns along lines and circles and compares the pieces that come back with
 * intervals worked out by hand. A test builds a pattern, hands it to an applier with a scale
 * through setLinetype, and calls apply with a curve and an LtRecorder. The recorder receives the
 * dots, dashes and embedded elements and stores each as text in arc lengths, so open and closed
 * curves read alike. It measures on its own curve reference, so it must be built on the same curve
 * that is passed to apply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gi/linetype/GiLinetypeApplier.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

namespace zatest_GiLinetypeApplierTest {

// The sign of the length selects the kind: positive is a dash, negative a gap and zero a dot.
ZaGiLinetypeDash ltElem(double length, std::uint16_t flags = 0) {
  ZaGiLinetypeDash d;
  d.length = length;
  d.flags = flags;
  return d;
}

// With `stated` left at 0, setPatternLength is not called at all.
ZaGiLinetype ltPattern(std::initializer_list<double> lengths, double stated = 0.0) {
  ZaGiLinetype lt;
  ZaGiLinetypeDashArray a;
  for (double l : lengths) a.append(ltElem(l));
  lt.setDashes(a);
  if (stated != 0.0) lt.setPatternLength(stated);
  return lt;
}

// Writes each piece as arc lengths along the curve: "D0-0.5", "o3", "T2".
class LtRecorder : public ZaGiLinetypeApplier::SegTaker {
 public:
  // Keeps a reference, so the curve must outlive the recorder; the interval is read once, as the
  // origin for arc lengths.
  explicit LtRecorder(const ZaGeCurve3d& c) : curve(c) { c.getInterval(range); }
  LtRecorder(const LtRecorder&) = delete;
  const ZaGeCurve3d& curve;
  ZaGeInterval range;
  std::vector<std::string> events;
  int abortAfter = -1;
  // Mutable because abortGeneration is const; it counts only while abortAfter is not negative, as
  // the test there short-circuits.
  mutable int asked = 0;

  // Turns a curve parameter into the arc length from the start: on a circle of length 10.4, an
  // angle of 0.2π past the start reads 1.04.
  std::string at(double p) const { return giNum(curve.length(range.lowerBound(), p)); }
  void dot(double p) override { events.push_back("o" + at(p)); }
  void dash(double a, double b) override { events.push_back("D" + at(a) + "-" + at(b)); }
  void text(double p, const ZaGiLinetypeDash& d) override {
    events.push_back("T" + at(p) + "s" + giNum(d.shapeScale));
  }
  bool abortGeneration() const override { return abortAfter >= 0 && ++asked > abortAfter; }
  std::string joined() const {
    std::string s;
    for (const std::string& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

ZaGeCircArc3d ltCircleOfLength(double length) {
  return ZaGeCircArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), length / (2.0 * std::numbers::pi));
}

// Catches wrong start offsets, lost tail dashes and dot absorption across
// the three pattern starts (dash, gap, dot), on open and closed curves.
TEST(GiLinetypeApplier, PatternTimesCurveGivesTheDashIntervals) {
  struct Row {
    const char* name;
    std::initializer_list<double> pattern;
    double length;
    bool closed;
    int flags;
    bool result;
    const char* expected;
  };
  // In the first row the pattern starts half a dash in: 0-0.5 is drawn, the gap of 1 follows, and
  // the last dash is cut at 9.5-10. Closed curves stretch or shrink the pattern to a whole number
  // of repetitions instead: 10.4 / 2 = 5.2 gives five of 2.08, with dashes of 1.04. A length of
  // 2.5 would hold one repetition, which is raised to two of 1.25, with dashes of 0.625.
  const Row rows[] = {
      {"dash first, open", {1, -1}, 10, false, 2, true, "D0-0.5 D1.5-2.5 D3.5-4.5 D5.5-6.5 D7.5-8.5 D9.5-10"},
      {"gap first, open", {-1, 1}, 10, false, 2, true, "D1.5-2.5 D3.5-4.5 D5.5-6.5 D7.5-8.5 D9.5-10"},
      {"dot first, open", {0, -1}, 10, false, 2, true, "o0 o1 o2 o3 o4 o5 o6 o7 o8 o9 o10"},
      {"dot after dash absorbed", {1, 0, -1}, 4, false, 2, true, "D0-0.5 D1.5-2.5 D3.5-4"},
      {"closed fit", {1, -1}, 10.4, true, 0, true, "D0-1.04 D2.08-3.12 D4.16-5.2 D6.24-7.28 D8.32-9.36"},
      {"closed, one repetition becomes two", {1, -1}, 2.5, true, 0, true, "D0-0.625 D1.25-1.875"},
      {"shorter than the pattern, with dashes", {1, -1}, 1, false, 2, true, "D0-1"},
      {"shorter than the pattern, dots only", {0, -2}, 1, false, 2, false, ""},
      {"no gaps: one dash over the curve", {1}, 10, false, 2, true, "D0-10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new applier per row, since one keeps state between calls to apply.
    ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
    applier.setLinetype(ltPattern(row.pattern), 1.0);
    ZaGeLineSeg3d line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(row.length, 0, 0));
    ZaGeCircArc3d circle = ltCircleOfLength(row.length);
    // The cast gives both branches a common base type; without it the two unrelated curve classes
    // would not compile in one conditional.
    const ZaGeCurve3d& curve = row.closed ? static_cast<const ZaGeCurve3d&>(circle) : line;
    LtRecorder rec(curve);
    EXPECT_EQ(applier.apply(curve, rec, row.flags), row.result);
    EXPECT_EQ(rec.joined(), row.expected);
  }
}

// Catches a pattern that is not normalised: an empty one becomes a dot
// (drawing nothing), one of gaps only gets a dot in front.
TEST(GiLinetypeApplier, EmptyAndGapOnlyPatternsGetADot) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  ZaGeLineSeg3d line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0));
  applier.setLinetype(ZaGiLinetype(), 1.0);
  ZaGiLinetype stored;
  applier.getLinetype(stored);
  ASSERT_EQ(stored.dashes().size(), 1u);
  LtRecorder none(line);
  EXPECT_FALSE(applier.apply(line, none, 2));
  EXPECT_TRUE(none.events.empty());

  applier.setLinetype(ltPattern({-1}), 1.0);
  applier.getLinetype(stored);
  ASSERT_EQ(stored.dashes().size(), 2u);
  EXPECT_EQ(stored.dashes()[0].length, 0.0);
  LtRecorder dots(line);
  EXPECT_TRUE(applier.apply(line, dots, 2));
  // The added dot and the gap of 1 repeat three times over a length of 3, and the end gets a dot
  // too, which makes four.
  EXPECT_EQ(dots.joined(), "o0 o1 o2 o3");
}

// Catches a repetition limit off by one: 10000 repetitions are generated,
// 10001 turn the curve into a single dash.
TEST(GiLinetypeApplier, RepetitionLimitIsTenThousand) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  applier.setLinetype(ltPattern({0.5, -0.5}), 1.0);
  ZaGeLineSeg3d atLimit(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10000, 0, 0));
  LtRecorder many(atLimit);
  EXPECT_TRUE(applier.apply(atLimit, many, 2));
  // One more than the repetitions, because the dash at the start is split between both ends: 9999
  // whole dashes and two halves.
  EXPECT_EQ(many.events.size(), 10001u);
  ZaGeLineSeg3d over(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10001, 0, 0));
  LtRecorder one(over);
  EXPECT_TRUE(applier.apply(over, one, 2));
  // Going over the limit is not a failure: apply still returns true and the curve is covered by
  // one dash.
  EXPECT_EQ(one.joined(), "D0-10001");
}

// Catches a hang: elements of no length with a stated pattern length would
// repeat passes that never advance.
TEST(GiLinetypeApplier, PatternWithoutLengthEnds) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  ZaGiLinetype lt = ltPattern({0});
  ZaGiLinetypeDashArray d = lt.dashes();
  d.append(ltElem(0.0, ZaGiLinetypeDash::kEmbeddedShape));
  lt.setDashes(d);
  // The elements add up to 0 while the stated length is 1, so a walk that trusts the stated length
  // would never move forward.
  lt.setPatternLength(1.0);
  applier.setLinetype(lt, 1.0);
  ZaGeLineSeg3d line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0));
  LtRecorder rec(line);
  EXPECT_TRUE(applier.apply(line, rec, 2));
  // Only a bound is checked: three repetitions of two elements stay well below 20, while a walk
  // that does not advance would pass it.
  EXPECT_LE(rec.events.size(), 20u);
}

// Catches embedded elements not scaled for the curve, a stated pattern
// length that longer patterns do not repeat with, and a taker's abort.
TEST(GiLinetypeApplier, TextScaleRepeatAndAbort) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  ZaGiLinetype lt;
  ZaGiLinetypeDashArray a;
  a.append(ltElem(1));
  ZaGiLinetypeDash shape = ltElem(-1, ZaGiLinetypeDash::kEmbeddedShape);
  shape.shapeScale = 0.5;
  a.append(shape);
  lt.setDashes(a);
  applier.setLinetype(lt, 2.0);
  ZaGeLineSeg3d line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(8, 0, 0));
  LtRecorder rec(line);
  EXPECT_TRUE(applier.apply(line, rec, 2));
  // Scale 2 makes the dash and the gap 2 long each. Half a dash ends at 1, the gap ends at 3, and
  // the shape is placed there, at the end of its own gap. Its scale is 0.5 × 2 = 1, logged as s1.
  EXPECT_EQ(rec.joined(), "D0-1 T3s1 D3-5 T7s1 D7-8");

  applier.setLinetype(lt, 1.0);
  ZaGeLineSeg3d longLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 0, 0));
  LtRecorder stopped(longLine);
  // The first question is already answered with yes. apply must not ask again, so `asked` stays 1,
  // and it still returns true; a full run would send over 50 pieces.
  stopped.abortAfter = 0;
  EXPECT_TRUE(applier.apply(longLine, stopped, 2));
  EXPECT_EQ(stopped.asked, 1);
  EXPECT_LT(stopped.events.size(), 20u);
}

// Catches the pattern length figure and the fit-mode memory.
TEST(GiLinetypeApplier, PatternLengthAndFitMode) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  applier.setLinetype(ltPattern({1, -0.5}, 2.0), 2.0);
  // Taken from the elements, not from the stated 2.0: (1 + 0.5) × 2 = 3.
  EXPECT_DOUBLE_EQ(applier.getLinetypePatternLength(), 3.0);
  EXPECT_TRUE(applier.doesLinetypeHasDashes());

  applier.setLinetype(ltPattern({1, -1}), 1.0);
  ZaGeCircArc3d circle = ltCircleOfLength(10.4);
  LtRecorder fitted(circle);
  applier.apply(circle, fitted, 1);
  LtRecorder kept(circle);
  // Has to use the same applier as the call before, because the result depends on what that call
  // left behind.
  applier.apply(circle, kept, 3);
  EXPECT_EQ(kept.joined(), fitted.joined());
  // Two empty results would also compare equal, so the count pins the five fitted repetitions.
  EXPECT_EQ(kept.events.size(), 5u);
}

// Catches an unbounded curve being walked.
TEST(GiLinetypeApplier, UnboundedCurveThrows) {
  ZaStaticRxObject<ZaGiLinetypeApplierImpl> applier;
  applier.setLinetype(ltPattern({1, -1}), 1.0);
  ZaGeLine3d line(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0));
  LtRecorder rec(line);
  EXPECT_THROW(applier.apply(line, rec, 2), ZaError);
  // The error must come before the first piece, so that the taker is not left with part of a
  // curve.
  EXPECT_TRUE(rec.events.empty());
}

}  // namespace zatest_GiLinetypeApplierTest
