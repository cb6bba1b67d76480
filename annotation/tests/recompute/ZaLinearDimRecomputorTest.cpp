// The linear recomputors' points and measurements, and the linear layout
// engine's placement, against worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"
#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"

namespace zatest_ZaLinearDimRecomputorTest {
ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  return ZaSmartPtr<ZaDbDimStyleTableRecord>(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
}

template <class R>
void setUp(R& r, const ZaGePoint3d& o1, const ZaGePoint3d& o2, const ZaGePoint3d& p) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_xLine1Point = o1;
  r.m_xLine2Point = o2;
  r.m_defPoint = p;
}

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Catches a dimension-line point not moved onto extension line 2, an
// oblique slant ignored, and degenerate origins that move the point.
TEST(ZaAlignedDimRecomputor, PointAndMeasurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d o2;
    double oblique;
    bool userText;
    ZaGePoint3d point;
    double measurement;
  } rows[] = {
      {"square", {10, 0, 0}, 0, false, {10, 4, 0}, 10},
      {"oblique 60", {10, 0, 0}, M_PI / 3, false, {10 + 4 / std::tan(M_PI / 3), 4, 0}, 10},
      {"user text, DIMTMOVE 0", {10, 0, 0}, 0, true, {3, 4, 0}, 10},
      {"coincident origins", {0, 0, 0}, 0, false, {3, 4, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaAlignedDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 0, 0), row.o2, ZaGePoint3d(3, 4, 0));
    r.m_oblique = row.oblique;
    r.m_userDefTextPos = row.userText;
    r.preprocessDimPoints(s.get());
    r.updateMeasurement(s.get());
    expectNear(r.m_defPoint, row.point);
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
  }
  ZaRxObjectImpl<ZaAlignedDimRecomputor> r;
  ZaGePoint3d s1, e1, s2, e2;
  r.calculateExtLinePoints(s1, e1, s2, e2, ZaGePoint3d(10, 4, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  expectNear(e1, ZaGePoint3d(0, 4, 0));
}

// Catches a measurement not projected on the rotation and a point left
// off extension line 2 (also for user-positioned text).
TEST(ZaRotatedDimRecomputor, PointAndMeasurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d o2;
    double rotation;
    ZaGePoint3d point;
    double measurement;
  } rows[] = {
      {"horizontal", {10, 5, 0}, 0, {10, 8, 0}, 10},
      {"vertical", {10, 5, 0}, M_PI / 2, {3, 5, 0}, 5},
      {"45 degrees", {10, 0, 0}, M_PI / 4, {2.5, 7.5, 0}, 10 * std::cos(M_PI / 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaRotatedDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 0, 0), row.o2, ZaGePoint3d(3, 8, 0));
    r.m_rotation = row.rotation;
    r.m_userDefTextPos = true;
    r.preprocessDimPoints(s.get());
    r.updateMeasurement(s.get());
    expectNear(r.m_defPoint, row.point);
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
  }
}

// Catches text and arrowheads put inside when they do not fit, a line not
// broken around centred text, and non-finite input leaking into points.
TEST(ZaAlignedRecomputorEngine, FitAndPieces) {
  ZaAlignedRecomputorEngine e;
  e.m_defPoint1 = ZaGePoint3d(0, 0, 0);
  e.m_defPoint2 = ZaGePoint3d(10, 0, 0);
  e.m_dimLinePoint = ZaGePoint3d(10, 4, 0);
  e.setAszParams(0.18, 0.18, 0.18, false, false);
  e.preprocessData(0, false, 0);
  expectNear(e.m_dimLinePoint1, ZaGePoint3d(0, 4, 0));
  e.m_textWidth = 3;
  e.m_textHeight = 1;
  e.m_textPosition = e.m_dimLineMiddle;
  e.adjustTextAndArrowsPlace(3, false);
  e.adjustTextLocation(0, 0);
  e.intersectDimLineWithText();
  e.calcDirectionArrows();
  e.calcDimLinesPoints();
  EXPECT_TRUE(e.m_arrowsInside);
  EXPECT_TRUE(e.m_textInside);
  EXPECT_EQ(e.m_dimLineParts, 2);
  expectNear(e.m_textPosition, ZaGePoint3d(5, 4, 0));
  expectNear(e.m_dimLine1Start, ZaGePoint3d(0.18, 4, 0));
  expectNear(e.m_dimLine1End, ZaGePoint3d(3.5, 4, 0));
  expectNear(e.m_dimLine2Start, ZaGePoint3d(6.5, 4, 0));
  expectNear(e.m_dimLine2End, ZaGePoint3d(9.82, 4, 0));

  // Wider than the dimension: the arrowheads stay, the text goes beyond
  // extension line 2 by half its width and an arrow size, over a text
  // line one arrow size long.
  ZaAlignedRecomputorEngine wide;
  wide.m_defPoint2 = ZaGePoint3d(10, 0, 0);
  wide.m_dimLinePoint = ZaGePoint3d(10, 4, 0);
  wide.setAszParams(0.18, 0.18, 0.18, false, false);
  wide.preprocessData(0, false, 0);
  wide.m_textWidth = 12;
  wide.m_textHeight = 1;
  wide.m_textPosition = wide.m_dimLineMiddle;
  wide.adjustTextAndArrowsPlace(3, false);
  wide.adjustTextLocation(0, 0);
  EXPECT_FALSE(wide.m_textInside);
  EXPECT_TRUE(wide.m_arrowsInside);
  EXPECT_TRUE(wide.m_hasTextLine);
  expectNear(wide.m_textPosition, ZaGePoint3d(16.18, 4, 0));
  expectNear(wide.m_textLineStart, ZaGePoint3d(10, 4, 0));
  expectNear(wide.m_textLineEnd, ZaGePoint3d(10.18, 4, 0));

  ZaAlignedRecomputorEngine bad;
  bad.m_defPoint2 = ZaGePoint3d(1, 0, 0);
  bad.m_dimLinePoint = ZaGePoint3d(std::nan(""), 0, 0);
  bad.setAszParams(1e300 * 10, 0, std::nan(""), false, false);
  bad.preprocessData(std::nan(""), true, std::nan(""));
  bad.fitTextAndArrows(false, true, false);
  bad.calcDirectionArrows();
  bad.calcDimLinesPoints();
  EXPECT_EQ(bad.m_arrowSize, 0.0);
}

/// The engine of a dimension line from (0,0) to (10,0) with arrowheads of
/// 0.18 and a main text height of 0.18, whole or broken around a text 3
/// wide at (5,0).
ZaAlignedRecomputorEngine jogEngine(bool broken) {
  ZaAlignedRecomputorEngine e;
  e.m_dimLinePoint1 = ZaGePoint3d(0, 0, 0);
  e.m_dimLinePoint2 = e.m_dimLinePoint = ZaGePoint3d(10, 0, 0);
  e.m_arrowSize = 0.18;
  e.m_mainTextHeight = 0.18;
  e.m_textPosition = ZaGePoint3d(5, 0, 0);
  e.m_dimLineParts = broken ? 2 : 1;
  e.m_dimLine1Start = e.m_dimLine2Start = ZaGePoint3d(0.18, 0, 0);
  e.m_dimLine1End = e.m_dimLine2End = ZaGePoint3d(9.82, 0, 0);
  if (broken) {
    e.m_dimLine1End = ZaGePoint3d(3.5, 0, 0);
    e.m_dimLine2Start = ZaGePoint3d(6.5, 0, 0);
  }
  return e;
}

// Catches a jog drawn outside the extension lines, into the arrowheads,
// on a suppressed half or into the gap left for the text, a zigzag of the
// wrong shape (H = 0.27 for the factor 1.5: a middle stroke H across and
// H/3 along the line) and pieces not cut at it.
TEST(ZaAlignedRecomputorEngine, JogSymbol) {
  const struct Row {
    const char* name;
    bool broken;
    ZaGePoint3d jog;
    bool sd1, sd2, made;
    ZaGePoint3d used, p1, piece1End, piece2Start;
    bool jogLine;
  } rows[] = {
      {"whole line", false, {4, 1, 0}, true, true, true, {4, 0, 0}, {4.045, -0.135, 0}, {3.865, 0, 0},
       {4.135, 0, 0}, false},
      // The extra segment runs from the jog to the old end of piece 1.
      {"whole line, first half suppressed", false, {4, 1, 0}, true, false, true, {4, 0, 0}, {4.045, -0.135, 0},
       {4.135, 0, 0}, {0.18, 0, 0}, true},
      {"outside the extension lines", false, {12, 0, 0}, true, true, false, {}, {}, {}, {}, false},
      {"within an arrowhead and half the jog", false, {0.2, 0, 0}, true, true, false, {}, {}, {}, {}, false},
      {"on the suppressed first piece", false, {7, 0, 0}, true, false, false, {}, {}, {}, {}, false},
      // Inside the text gap (3.5 to 6.5): beside the gap, no extra piece.
      {"inside the text gap", true, {5.5, 0, 0}, true, true, true, {3.365, 0, 0}, {3.41, -0.135, 0},
       {3.23, 0, 0}, {6.5, 0, 0}, false},
      {"on the broken line", true, {2, 0, 0}, true, true, true, {2, 0, 0}, {2.045, -0.135, 0}, {1.865, 0, 0},
       {6.5, 0, 0}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaAlignedRecomputorEngine e = jogEngine(row.broken);
    ZaGePoint3d jog = row.jog;
    ZaArray<ZaGePoint3d> points;
    ASSERT_EQ(e.makeJogSymbol(jog, 1.5, points, row.sd1, row.sd2), row.made);
    if (!row.made) {
      expectNear(jog, row.jog);
      EXPECT_TRUE(points.isEmpty());
      EXPECT_FALSE(e.m_hasJogLine);
      continue;
    }
    ASSERT_EQ(points.length(), 4u);
    expectNear(jog, row.used);
    expectNear(points[0], row.used + ZaGeVector3d(0.135, 0, 0));
    expectNear(points[1], row.p1);
    expectNear(points[3], row.used - ZaGeVector3d(0.135, 0, 0));
    expectNear(points[2], points[3] + ZaGeVector3d(0.09, 0.135, 0));
    expectNear(e.m_dimLine1End, row.piece1End);
    expectNear(e.m_dimLine2Start, row.piece2Start);
    EXPECT_EQ(e.m_hasJogLine, row.jogLine);
  }
}
}  // namespace zatest_ZaLinearDimRecomputorTest
