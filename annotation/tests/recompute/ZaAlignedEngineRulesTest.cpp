// The linear layout engine's placement rules against worked cases: the
// signed DIMTVP, a tick beside an arrowhead, text over an extension line,
// the text box cut through its corners, tails beyond outside arrowheads,
// horizontal text beyond an extension line with and without a landing,
// moved default text, and user-placed text for each DIMTMOVE. The numbers
// are worked by hand from the layout rules.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace zatest_ZaAlignedEngineRulesTest {
void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

/// Origins (0,0) and `o2`, the dimension line through `line`, arrowheads
/// `a1`/`a2` long (fit size `a`), a text `w` by `h` with `gap`, at the
/// line's middle.
ZaAlignedRecomputorEngine engine(ZaGePoint3d o2, ZaGePoint3d line, double a1, double a2, double a, double w,
                                 double h, double gap, unsigned just, unsigned tad) {
  ZaAlignedRecomputorEngine e;
  e.m_defPoint2 = o2;
  e.m_dimLinePoint = line;
  e.setAszParams(a1, a2, a, false, false);
  e.setTextParams(just, tad, gap);
  e.preprocessData(0, false, 0);
  e.m_textWidth = w;
  e.m_textHeight = h;
  e.m_textPosition = e.m_dimLineMiddle;
  return e;
}

ZaAlignedRecomputorEngine flat(double a1, double w, double gap, unsigned just, unsigned tad) {
  return engine({10, 0, 0}, {10, 4, 0}, a1, 0.18, 0.18, w, 1, gap, just, tad);
}

// Catches an unsigned DIMTVP test (a negative DIMTVP keeps the text on the
// line), centred text not moved off a tick, and text over an extension
// line that is not lifted, not placed beyond the line by DIMEXE, or whose
// extension line does not grow.
TEST(ZaAlignedEngineRules, DefaultPlace) {
  {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0.5, 0, 0);
    e.m_dimtvp = -0.5;
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0.2);
    e.intersectDimLineWithText();
    EXPECT_TRUE(e.m_textInside && e.m_arrowsInside);
    expectNear(e.m_textPosition, {5, 3.5, 0}, "lowered by half the text height");
    ASSERT_EQ(e.m_dimLineParts, 2);
    expectNear(e.m_dimLine1End, {3, 4, 0}, "cut at the gapped box");
    expectNear(e.m_dimLine2Start, {7, 4, 0}, "cut at the gapped box");
  }
  {
    ZaAlignedRecomputorEngine e = flat(0, 3, 0, 0, 0);
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0.2);
    expectNear(e.m_textPosition, {4.91, 4, 0}, "half an arrow towards the tick");
  }
  {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0.5, 3, 1);
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0.2);
    EXPECT_FALSE(e.m_textInside);
    EXPECT_EQ(e.m_dimLineParts, 1);
    expectNear(e.m_textPosition, {-1, 6.2, 0}, "along extension line 1, lifted off it");
    expectNear(e.m_textDirection.asPoint(), {0, 1, 0}, "reading upwards");
    expectNear(e.m_dimLinePoint1, {0, 8, 0}, "extension line 1 grows by the gapped width");
  }
}

// Catches horizontal text (DIMTIH) on a line sloped by 45 degrees that is
// not kept centred with the line cut at its horizontal box (DIMTAD 0), or
// not lifted clear of the line along the line's normal (DIMTAD 2): the
// box 2 by 1 reaches 1.0607 along that normal.
TEST(ZaAlignedEngineRules, HorizontalTextOnASlopedLine) {
  for (unsigned tad : {0u, 2u}) {
    ZaAlignedRecomputorEngine e = engine({10, 10, 0}, {10, 10, 0}, 0.18, 0.18, 0.18, 2, 1, 0, 0, tad);
    e.m_dimtih = true;
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0);
    e.intersectDimLineWithText();
    EXPECT_TRUE(e.m_textInside && e.m_textHorizontal) << tad;
    expectNear(e.m_textDirection.asPoint(), {1, 0, 0}, "horizontal");
    if (tad == 0) {
      expectNear(e.m_textPosition, {5, 5, 0}, "centred on the line");
      ASSERT_EQ(e.m_dimLineParts, 2);
      expectNear(e.m_dimLine1End, {4.5, 4.5, 0}, "cut at the box's bottom edge");
      expectNear(e.m_dimLine2Start, {5.5, 5.5, 0}, "cut at the box's top edge");
    } else {
      const double off = std::cos(M_PI / 4 - std::atan(0.5)) * std::sqrt(1.25) * std::sqrt(0.5);
      expectNear(e.m_textPosition, {5 - off, 5 + off, 0}, "lifted along the normal");
      EXPECT_EQ(e.m_dimLineParts, 1);
    }
  }
}

// Catches a text box cut that takes a corner twice or cuts at a touched
// corner.
TEST(ZaAlignedEngineRules, TextBoxCorners) {
  const struct Row {
    const char* name;
    ZaGePoint3d from, to;
    int parts;
    ZaGePoint3d end1, start2;
  } rows[] = {
      {"through two corners", {3, 3, 0}, {7, 7, 0}, 2, {4, 4, 0}, {6, 6, 0}},
      {"a corner and an edge", {3, 8, 0}, {6, 2, 0}, 1, {}, {}},
  };
  for (const Row& row : rows) {
    ZaAlignedRecomputorEngine e;
    e.m_textWidth = e.m_textHeight = 2;
    e.m_textPosition = {5, 5, 0};
    e.m_arrow1Point = row.from;
    e.m_arrow2Point = row.to;
    e.m_textOnDimLine = true;
    e.intersectDimLineWithText();
    ASSERT_EQ(e.m_dimLineParts, row.parts) << row.name;
    if (row.parts != 2) continue;
    expectNear(e.m_dimLine1End, row.end1, row.name);
    expectNear(e.m_dimLine2Start, row.start2, row.name);
  }
}

// Catches tails on the wrong side of outside text, a flipped arrowhead's
// tail not doubled on side 1 or doubled on side 2.
TEST(ZaAlignedEngineRules, TailsBesideOutsideText) {
  const struct Row {
    unsigned just;
    bool flipped;
    bool tail1;
    ZaGePoint3d start, end;
  } rows[] = {
      {0, false, true, {-0.18, 4, 0}, {-0.36, 4, 0}},
      {0, true, true, {0, 4, 0}, {-0.36, 4, 0}},
      {1, false, false, {10.18, 4, 0}, {10.36, 4, 0}},
      {1, true, false, {10, 4, 0}, {10.18, 4, 0}},
  };
  for (const Row& row : rows) {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0, row.just, 0);
    e.setAszParams(0.18, 0.18, 0.18, row.flipped && row.tail1, row.flipped && !row.tail1);
    e.m_arrowsInside = e.m_textInside = false;
    e.calcDirectionArrows();
    e.addDimLineTails(false, 0);
    EXPECT_EQ(e.m_hasTail1, row.tail1) << row.just << row.flipped;
    EXPECT_EQ(e.m_hasTail2, !row.tail1) << row.just << row.flipped;
    expectNear(row.tail1 ? e.m_tail1Start : e.m_tail2Start, row.start, "tail start");
    expectNear(row.tail1 ? e.m_tail1End : e.m_tail2End, row.end, "tail end");
  }
}

// Catches horizontal outside text without its landing on a line sloped
// above 15 degrees, or with one on a shallower line.
TEST(ZaAlignedEngineRules, HorizontalTextBeyondTheLine) {
  {
    ZaAlignedRecomputorEngine e = engine({10, 10, 0}, {10, 10, 0}, 0.18, 0.18, 0.18, 30, 1, 0, 0, 0);
    e.m_dimtoh = true;
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0);
    EXPECT_TRUE(e.m_arrowsInside);
    EXPECT_FALSE(e.m_textInside);
    const double d = 0.18 * std::sqrt(0.5);
    expectNear(e.m_textPosition, {10 + d + 15.18, 10 + d, 0}, "beside the landing");
    EXPECT_TRUE(e.m_hasTail2 && e.m_hasTextLine);
    expectNear(e.m_tail2End, {10 + d, 10 + d, 0}, "tail along the line");
    expectNear(e.m_textLineEnd, {10 + d + 0.18, 10 + d, 0}, "landing one arrow size");
  }
  {
    const double s = std::tan(10 * M_PI / 180) * 10;
    ZaAlignedRecomputorEngine e = engine({10, s, 0}, {10, s, 0}, 0.18, 0.18, 0.18, 30, 1, 0, 0, 0);
    e.m_dimtoh = true;
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0);
    EXPECT_FALSE(e.m_hasTextLine);
    EXPECT_TRUE(e.m_hasTail2);
  }
}

// Catches default text moved off the line (DIMTMOVE 2) that ignores the
// side the extension lines run to, and a leader made for a move shorter
// than the arrow size (DIMTMOVE 1).
TEST(ZaAlignedEngineRules, MovedDefaultText) {
  {
    // Extension lines towards -Y: one more text height.
    ZaAlignedRecomputorEngine e = engine({1, 0, 0}, {1, -4, 0}, 0.18, 0.18, 0.18, 3, 1, 0.1, 0, 0);
    e.adjustTextAndArrowsPlace(0, false);
    e.adjustTextLocation(2, 0.2);
    EXPECT_TRUE(e.m_textInside);
    EXPECT_EQ(e.m_dimLineParts, 1);
    expectNear(e.m_textPosition, {0.5, -4 - (0.15 + 0.2 + 0.5) - 1, 0}, "off the line, away from the origins");
  }
  {
    ZaAlignedRecomputorEngine e = engine({1, 0, 0}, {1, 4, 0}, 0.18, 0.18, 5, 3, 1, 0.1, 0, 1);
    e.adjustTextAndArrowsPlace(0, false);
    e.adjustTextLocation(1, 0.2);
    EXPECT_FALSE(e.m_hasLeader);
    EXPECT_TRUE(e.m_textInside);
  }
}

// Catches user text that does not drag the dimension line (DIMTMOVE 0),
// is not pushed clear of the arrowhead beyond extension line 2, leaves the
// line drawn where the text straddles it without room (DIMTMOVE 2), or
// keeps the arrowheads inside by DIMATFIT 0 for text beyond the extension
// lines (DIMTMOVE 1).
TEST(ZaAlignedEngineRules, UserText) {
  {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0, 0, 0);
    e.m_userDefTextPos = true;
    e.m_textPosition = {5, 6, 0};
    e.adjustUserDefText(0, 0.18, 0.2);
    expectNear(e.m_arrow1Point, {0, 6, 0}, "line through the text");
    expectNear(e.m_arrow2Point, {10, 6, 0}, "line through the text");
    EXPECT_EQ(e.m_dimLineParts, 2);
  }
  {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0, 0, 0);
    e.m_userDefTextPos = true;
    e.m_textPosition = {10.5, 4, 0};
    e.adjustUserDefText(0, 0.18, 0.2);
    EXPECT_FALSE(e.m_textInside);
    // The arrowheads went outside with the text: two arrow sizes.
    expectNear(e.m_textPosition, {10 + 1.5 + 0.36, 4, 0}, "half the width and two arrow sizes out");
  }
  {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0, 0, 0);
    e.m_userDefTextPos = true;
    e.m_textPosition = {1, 4, 0};
    e.adjustUserDefText(2, 0.18, 0.2);
    EXPECT_TRUE(e.m_textInside);
    EXPECT_EQ(e.m_dimLineParts, 0);
    EXPECT_FALSE(e.m_arrowsInside);
  }
  for (int atfit : {0, 3}) {
    ZaAlignedRecomputorEngine e = flat(0.18, 3, 0, 0, 0);
    e.m_userDefTextPos = true;
    e.m_dimatfit = atfit;
    e.m_textPosition = {14, 7, 0};
    e.adjustUserDefText(1, 0.18, 0.2);
    EXPECT_FALSE(e.m_textInside);
    EXPECT_TRUE(e.m_hasLeader);
    EXPECT_EQ(e.m_arrowsInside, atfit == 3) << atfit;
  }
}
}  // namespace zatest_ZaAlignedEngineRulesTest
