// The angular layout engine (geometry, fit, text placement, arc pieces),
// the 3-point and 2-line recomputors' measurement, angle texts and blocks,
// against worked cases. The numbers are worked by hand from the arc rules
// (python3 for the decimals: acos and atan2 of the stated points).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotation/recompute/ZaAngularDimRecomputor.h"
#include "annotation/recompute/ZaAngularRecomputorEngine.h"
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "DimBuildRuntime.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaAngularDimRecomputorTest {
constexpr double kPi = 3.141592653589793;
// acos(1 - 0.18^2 / (2 * 5^2)): an arrowhead of 0.18 on an arc of radius 5.
constexpr double kArrow5 = 0.03600194428348937;

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

/// A 3-point engine about (0,0) with its arc set up and arrowheads of
/// `asz`; the text box is `w` by `h` with no gap.
Za3PointAngularRecomputorEngine engine(const ZaGePoint3d& def1, const ZaGePoint3d& def2, const ZaGePoint3d& arc,
                                       double asz = 0.18, double w = 0, double h = 0) {
  Za3PointAngularRecomputorEngine e;
  e.m_defPoint1 = def1;
  e.m_defPoint2 = def2;
  e.m_arcPoint = arc;
  e.calcExtLinePoints();
  e.calcExtLineAngles();
  e.setAszParams(asz, asz, asz, false, false);
  e.m_textWidth = w;
  e.m_textHeight = h;
  return e;
}

// The quarter from (10,0) to (0,10) through (3,4), radius 5.
Za3PointAngularRecomputorEngine quarter(double w = 0, double h = 0) {
  return engine(ZaGePoint3d(10, 0, 0), ZaGePoint3d(0, 10, 0), ZaGePoint3d(3, 4, 0), 0.18, w, h);
}
// The lower half from (-10,0) to (10,0) through (0,-5), radius 5.
Za3PointAngularRecomputorEngine lowerHalf(double w = 0, double h = 0) {
  return engine(ZaGePoint3d(-10, 0, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(0, -5, 0), 0.18, w, h);
}

// Catches extension lines not put counter-clockwise around the arc point,
// a wrong arc middle (reflex and straight angles), radii mixed up and the
// arrow angle not taken on the arc's radius.
TEST(ZaAngularRecomputorEngine, ArcGeometry) {
  Za3PointAngularRecomputorEngine e = quarter();
  EXPECT_NEAR(e.m_angle, kPi / 2, 1e-12);
  EXPECT_NEAR(e.m_arcRadius, 5, 1e-12);
  EXPECT_NEAR(e.m_defRadius, 10, 1e-12);
  EXPECT_NEAR(e.m_startAngle, 0, 1e-12);
  EXPECT_NEAR(e.m_endAngle, kPi / 2, 1e-12);
  expectNear(e.m_arcMidPoint, ZaGePoint3d(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0));
  EXPECT_NEAR(e.m_arrow1Angle, kArrow5, 1e-12);
  // The arc point outside the sweep from origin 1 to origin 2 exchanges them.
  Za3PointAngularRecomputorEngine s = engine(ZaGePoint3d(0, 10, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(3, 4, 0));
  expectNear(s.m_defPoint1, ZaGePoint3d(10, 0, 0));
  EXPECT_NEAR(s.m_angle, kPi / 2, 1e-12);
  // The reflex side: the middle lies opposite the bisector.
  Za3PointAngularRecomputorEngine r = engine(ZaGePoint3d(0, 10, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(-3, -4, 0));
  EXPECT_NEAR(r.m_angle, 3 * kPi / 2, 1e-12);
  expectNear(r.m_arcMidPoint, ZaGePoint3d(-5 / std::sqrt(2.0), -5 / std::sqrt(2.0), 0));
  // A straight angle: the middle on the arc point's side.
  expectNear(lowerHalf().m_arcMidPoint, ZaGePoint3d(0, -5, 0));
  // Arrowheads of 0.18 on radius 1 and on radius 0.
  Za3PointAngularRecomputorEngine one = engine(ZaGePoint3d(10, 0, 0), ZaGePoint3d(0, 10, 0), ZaGePoint3d(0.6, 0.8, 0));
  EXPECT_NEAR(one.m_arrow1Angle, 0.18024389002919047, 1e-12);
  Za3PointAngularRecomputorEngine none = engine(ZaGePoint3d(10, 0, 0), ZaGePoint3d(0, 10, 0), ZaGePoint3d(0, 0, 0));
  EXPECT_NEAR(none.m_arrow1Angle, kPi, 1e-12);
}

// Catches the fallbacks of an origin on the vertex: line 1 three times the
// angle to the arc point from line 2, line 2 one and a half times.
TEST(ZaAngularRecomputorEngine, OriginOnTheVertex) {
  Za3PointAngularRecomputorEngine e;
  e.m_defPoint1 = ZaGePoint3d(0, 0, 0);
  e.m_defPoint2 = ZaGePoint3d(10, 0, 0);
  e.m_arcPoint = ZaGePoint3d(5 * std::cos(0.2), 5 * std::sin(0.2), 0);
  e.calcDimExtLineDir();
  EXPECT_NEAR(std::atan2(e.m_extLine1Dir.y, e.m_extLine1Dir.x), 0.6, 1e-12);
  e.m_defPoint1 = ZaGePoint3d(10, 0, 0);
  e.m_defPoint2 = ZaGePoint3d(0, 0, 0);
  e.calcDimExtLineDir();
  EXPECT_NEAR(std::atan2(e.m_extLine2Dir.y, e.m_extLine2Dir.x), 0.3, 1e-12);
  e.m_arcPoint = ZaGePoint3d(0, 0, 0);
  e.calcDimExtLineDir();
  expectNear(ZaGePoint3d::kOrigin + e.m_extLine1Dir, ZaGePoint3d(0, 1, 0));
  expectNear(ZaGePoint3d::kOrigin + e.m_extLine2Dir, ZaGePoint3d(0, 1, 0));
}

// Catches the arc point put on the third nearer the text, the tie not
// going to the first third, and a flipped tick not turned.
TEST(ZaAngularRecomputorEngine, ArcPointAndArrowDirections) {
  Za3PointAngularRecomputorEngine e = quarter();
  e.m_textPosition = ZaGePoint3d(7 * std::cos(0.3), 7 * std::sin(0.3), 0);  // near the first third
  e.calcDimArcPoint();
  EXPECT_NEAR(e.m_arcRadius, 7, 1e-12);
  expectNear(e.m_arcPoint, ZaGePoint3d(7 * std::cos(kPi / 3), 7 * std::sin(kPi / 3), 0));
  Za3PointAngularRecomputorEngine c = quarter();
  c.m_textPosition = c.m_arcMidPoint;  // equally far from both thirds
  c.correctDimArcPoint();
  expectNear(c.m_arcPoint, ZaGePoint3d(4.330127018922194, 2.5, 0));
  Za3PointAngularRecomputorEngine t = quarter();
  t.setAszParams(0, 0.18, 0.18, true, true);
  t.applyFlipArrows();
  t.calcDirectionArrows();
  // The tick at (5,0): the outward tangent (0,-1) turned a further quarter.
  expectNear(ZaGePoint3d::kOrigin + t.m_arrow1Dir, ZaGePoint3d(1, 0, 0));
  // The flipped arrowhead with a length keeps the outward chord direction:
  // the tangent (-1,0) at (0,5) turned half the arrowhead's angle.
  expectNear(ZaGePoint3d::kOrigin + t.m_arrow2Dir, ZaGePoint3d(-std::cos(kArrow5 / 2), -std::sin(kArrow5 / 2), 0));
}

// Catches the fit tests: arrowheads that take more than the angle, DIMTIX
// forcing the text inside, and horizontal text by DIMTIH.
TEST(ZaAngularRecomputorEngine, Fit) {
  Za3PointAngularRecomputorEngine small =
      engine(ZaGePoint3d(10, 0, 0), ZaGePoint3d(10, 0.5, 0), ZaGePoint3d(5, 0.1, 0), 3.0, 4, 1);
  small.fitTextAndArrows(true, true, false);
  EXPECT_FALSE(small.m_arrowsFit);
  EXPECT_FALSE(small.m_textFits);
  small.adjustTextAndArrowsPlace(3, true);
  EXPECT_TRUE(small.m_textInside);
  EXPECT_FALSE(small.m_arrowsInside);
  Za3PointAngularRecomputorEngine wide = quarter(2, 1);
  wide.m_dimtih = true;
  wide.adjustTextAndArrowsPlace(3, false);
  EXPECT_TRUE(wide.m_textAndArrowsFit);
  EXPECT_TRUE(wide.m_textInside);
  EXPECT_TRUE(wide.m_textHorizontal);
  // A user rotation keeps its direction although DIMTIH is set.
  Za3PointAngularRecomputorEngine turned = quarter(2, 1);
  turned.m_dimtih = true;
  turned.m_hasTextRotation = true;
  turned.m_textDirection = ZaGeVector3d(0, 1, 0);
  turned.adjustTextAndArrowsPlace(3, false);
  EXPECT_FALSE(turned.m_textHorizontal);
  EXPECT_NEAR(turned.m_textDirection.y, 1, 1e-12);
}

// Catches the text along the arc by DIMJUST: centred with the tangent
// reversed on the lower half, next to the second or first end.
TEST(ZaAngularRecomputorEngine, TextAlongTheArc) {
  Za3PointAngularRecomputorEngine low = lowerHalf(2, 1);
  low.adjustTextAndArrowsPlace(3, false);
  low.adjustTextLocation(0, 0);
  expectNear(low.m_textPosition, ZaGePoint3d(0, -5, 0));
  expectNear(ZaGePoint3d::kOrigin + low.m_textDirection, ZaGePoint3d(1, 0, 0));
  EXPECT_TRUE(low.m_textOnDimLine);
  const struct {
    unsigned just;
    ZaGePoint3d at;
  } rows[] = {{1, {1.1707141061322774, 4.861011055500995, 0}}, {2, {4.861011055500995, 1.170714106132277, 0}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.just);
    Za3PointAngularRecomputorEngine e = quarter(2, 1);
    e.m_dimjust = row.just;
    e.adjustTextAndArrowsPlace(3, false);
    e.adjustTextLocation(0, 0);
    expectNear(e.m_textPosition, row.at);
  }
}

// Catches horizontal text (DIMTIH) above the arc moved off it when the
// origins are not level, or kept on it when they are.
TEST(ZaAngularRecomputorEngine, HorizontalTextAbove) {
  Za3PointAngularRecomputorEngine slanted = quarter(2, 1);
  slanted.m_dimtih = true;
  slanted.m_dimtad = 1;
  slanted.adjustTextAndArrowsPlace(3, false);
  slanted.adjustTextLocation(0, 0);
  expectNear(slanted.m_textPosition, slanted.m_arcMidPoint);
  EXPECT_TRUE(slanted.m_textOnDimLine);
  Za3PointAngularRecomputorEngine level = lowerHalf(2, 1);
  level.m_dimtih = true;
  level.m_dimtad = 1;
  level.adjustTextAndArrowsPlace(3, false);
  level.adjustTextLocation(0, 0);
  expectNear(level.m_textPosition, ZaGePoint3d(0, -4.5, 0));  // up by half its height
  EXPECT_FALSE(level.m_textOnDimLine);
}

// Catches DIMJUST 3 not putting the text on the extension line inside the
// arc, not lengthening that line and breaking the arc all the same.
TEST(ZaAngularRecomputorEngine, TextOverAnExtensionLine) {
  Za3PointAngularRecomputorEngine e = quarter(2, 1);
  e.m_dimjust = 3;
  e.m_dimtad = 1;
  e.adjustTextAndArrowsPlace(3, false);
  e.adjustTextLocation(0, 0.5);
  // Inward from (5,0) by half the width plus DIMEXE, then above the line.
  expectNear(e.m_textPosition, ZaGePoint3d(3.5, 0.5, 0));
  expectNear(e.m_dimLinePoint1, ZaGePoint3d(3, 0, 0));  // lengthened by the width
  EXPECT_EQ(e.m_dimLineParts, 1);
  EXPECT_FALSE(e.m_textInside);
}

// Catches the text that does not fit going to the wrong end, or at the
// wrong angle past it, and the leader landing of DIMTMOVE 1.
TEST(ZaAngularRecomputorEngine, TextMovedOutside) {
  for (const bool arrowsInside : {true, false}) {
    SCOPED_TRACE(arrowsInside);
    Za3PointAngularRecomputorEngine e = quarter(2, 1);
    e.m_textInside = false;
    e.m_arrowsInside = arrowsInside;
    e.adjustTextLocation(0, 0);
    // Beyond the start (angle 0) by chordAngle(DIMASZ), twice with the
    // arrowheads outside; the text runs along the tangent, clear of the
    // circle by half its width.
    const double past = (arrowsInside ? 1 : 2) * kArrow5;
    const ZaGePoint3d base(5 * std::cos(-past), 5 * std::sin(-past), 0);
    expectNear(e.m_textPosition, base + ZaGeVector3d(std::sin(-past), -std::cos(-past), 0));
    EXPECT_FALSE(e.m_textOnDimLine);
  }
  Za3PointAngularRecomputorEngine m = quarter(2, 1);
  m.m_textInside = false;
  m.m_textHorizontal = true;
  m.adjustTextLocation(1, 0);
  EXPECT_TRUE(m.m_hasLeader);
  EXPECT_NEAR(m.m_leaderPoint1.distanceTo(m.m_leaderPoint2), 0.18, 1e-12);
  expectNear(m.m_leaderPoint2, ZaGePoint3d(5.36 / std::sqrt(2.0), 5.36 / std::sqrt(2.0), 0));
}

// Catches the user positions: the arc through a text inside the angle, a
// leader to a text touching the circle, the horizontal text on the centre.
TEST(ZaAngularRecomputorEngine, UserPositions) {
  Za3PointAngularRecomputorEngine in = quarter(2, 1);
  in.m_userDefTextPos = true;
  in.m_textInside = false;
  in.m_textPosition = ZaGePoint3d(3, 4, 0);
  in.adjustUserDefText(0, 0.18, 0);
  EXPECT_TRUE(in.m_textInside);
  Za3PointAngularRecomputorEngine out = quarter(2, 1);
  out.m_textInside = false;
  out.m_textPosition = ZaGePoint3d(-3, 4, 0);
  out.adjustUserDefText(0, 0.18, 0);
  EXPECT_FALSE(out.m_textInside);
  Za3PointAngularRecomputorEngine touching = quarter(2, 1);
  touching.m_textPosition = ZaGePoint3d(0, 5.5, 0);
  touching.adjustUserDefText(1, 0.18, 0);
  EXPECT_FALSE(touching.m_hasLeader);
  Za3PointAngularRecomputorEngine far = quarter(2, 1);
  far.m_textPosition = ZaGePoint3d(8, 8, 0);
  far.adjustUserDefText(1, 0.18, 0);
  EXPECT_TRUE(far.m_hasLeader);
  expectNear(far.m_leaderPoint1, ZaGePoint3d(7, 8, 0));  // the text's left side, the middle is left of it
  expectNear(far.m_leaderPoint2, ZaGePoint3d(6.82, 8, 0));
  Za3PointAngularRecomputorEngine centre = quarter(2, 1);
  centre.m_textPosition = ZaGePoint3d(0, 0, 0);
  centre.adjustUserDefText(2, 0.18, 0);
  EXPECT_TRUE(centre.m_textHorizontal);
}

// Catches the break around the text taken from the edge order, a touch or
// four cuts breaking the arc, and arrowheads kept inside with no room.
TEST(ZaAngularRecomputorEngine, TextBreak) {
  const struct {
    const char* name;
    double w, h, cy, rotation, breakStart, breakEnd;
    std::uint16_t parts;
  } rows[] = {
      {"two cuts", 2, 1, -5, 0, 4.511031059594359, 4.9137469011750206, 2},
      {"two cuts, turned half", 2, 1, -5, kPi, 4.511031059594359, 4.9137469011750206, 2},
      {"touching", 2, 1, -5.5, 0, 0, kPi, 1},
      {"four cuts", 9, 1, -3.5, 0, 0, kPi, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Za3PointAngularRecomputorEngine e = lowerHalf(row.w, row.h);
    e.m_textPosition = ZaGePoint3d(0, row.cy, 0);
    e.m_textRotation = row.rotation;
    e.intersectTextBoxWithDimArc(true);
    EXPECT_EQ(e.m_dimLineParts, row.parts);
    // A whole arc reports the break as end to start.
    EXPECT_NEAR(e.m_textBreakStartAngle, row.parts == 2 ? row.breakStart : 0, 1e-9);
    EXPECT_NEAR(e.m_textBreakEndAngle, row.parts == 2 ? row.breakEnd : kPi, 1e-9);
    EXPECT_TRUE(e.m_arrowsInside);
  }
  Za3PointAngularRecomputorEngine tight = lowerHalf(2, 1);
  tight.setAszParams(7, 7, 7, false, false);
  tight.m_textPosition = ZaGePoint3d(0, -5, 0);
  tight.intersectTextBoxWithDimArc(true);
  EXPECT_FALSE(tight.m_arrowsInside);
}

// Catches tails for ticks, tails not as long as an arrowhead beyond it,
// and DIMSOXD's single tail towards the text.
TEST(ZaAngularRecomputorEngine, Tails) {
  Za3PointAngularRecomputorEngine ticks = quarter();
  ticks.setAszParams(0, 0, 0.18, false, false);
  ticks.m_arrowsInside = false;
  ticks.applyFlipArrows();
  ticks.addTailDimLineArc(0.18, false);
  EXPECT_FALSE(ticks.m_hasTailArc1 || ticks.m_hasTailArc2);
  Za3PointAngularRecomputorEngine out = quarter();
  out.m_arrowsInside = false;
  out.applyFlipArrows();
  out.addTailDimLineArc(0.18, false);
  ASSERT_TRUE(out.m_hasTailArc1 && out.m_hasTailArc2);
  EXPECT_NEAR(out.m_tail1Start, -2 * kArrow5, 1e-12);
  EXPECT_NEAR(out.m_tail1End, -kArrow5, 1e-12);
  EXPECT_NEAR(out.m_tail2Start, kPi / 2 + kArrow5, 1e-12);
  EXPECT_NEAR(out.m_tail2End, kPi / 2 + 2 * kArrow5, 1e-12);
  Za3PointAngularRecomputorEngine soxd = quarter();
  soxd.m_arrowsInside = false;
  soxd.m_textInside = false;
  soxd.applyFlipArrows();
  soxd.addTailDimLineArc(0.18, true);
  EXPECT_TRUE(soxd.m_hasTailArc1);
  EXPECT_FALSE(soxd.m_hasTailArc2);
  EXPECT_NEAR(soxd.m_tail1Start, -2 * kArrow5, 1e-12);
  EXPECT_NEAR(soxd.m_tail1End, 0, 1e-12);
}

// Catches an extension arc for a text over the arc itself or far from the
// circle, and one beyond the start not ordered or not stopped at the box.
TEST(ZaAngularRecomputorEngine, ExtensionArc) {
  const auto user = [](const ZaGePoint3d& at) {
    Za3PointAngularRecomputorEngine e = quarter(1, 1);
    e.m_userDefTextPos = true;
    e.m_textPosition = at;
    return e;
  };
  EXPECT_FALSE(user(ZaGePoint3d(3, 4, 0)).makeExtensionArc(0));
  EXPECT_FALSE(user(ZaGePoint3d(9.4, -3.4, 0)).makeExtensionArc(1));
  // The text at -20 degrees on the circle; the box's upper edge meets the
  // circle 1.2192 from the start, acos(1 - 1.2192^2 / 50) before it.
  Za3PointAngularRecomputorEngine e = user(ZaGePoint3d(4.698463103929543, -1.7101007166283435, 0));
  ASSERT_TRUE(e.makeExtensionArc(0));
  EXPECT_NEAR(e.m_extArcStartAngle, -0.2444473520030189, 1e-9);
  EXPECT_NEAR(e.m_extArcEndAngle, 0, 1e-12);
}

// Catches a 2-line engine that does not exchange the lines (and their
// extension-line flags) when the arc point lies outside their sweep.
TEST(Za2LineAngularRecomputorEngine, LinesSwapped) {
  Za2LineAngularRecomputorEngine e;
  e.m_centerPoint = ZaGePoint3d(0, 0, 0);
  e.m_arcPoint = ZaGePoint3d(3, 4, 0);
  e.m_defPoint1 = ZaGePoint3d(0, 10, 0);
  e.m_dimLinePoint1 = ZaGePoint3d(0, 5, 0);
  e.m_defPoint2 = ZaGePoint3d(10, 0, 0);
  e.m_dimLinePoint2 = ZaGePoint3d(5, 0, 0);
  e.m_startAngle = kPi / 2;
  e.m_arcRadius = 5;
  e.m_needExtLine1 = false;
  e.calcDimPoints();
  EXPECT_TRUE(e.m_linesSwapped);
  EXPECT_TRUE(e.m_needExtLine1);
  EXPECT_FALSE(e.m_needExtLine2);
  expectNear(e.m_dimLinePoint1, ZaGePoint3d(5, 0, 0));
  EXPECT_NEAR(e.m_endAngle, kPi / 2, 1e-12);
  EXPECT_NEAR(e.m_angle, kPi / 2, 1e-12);
  expectNear(e.m_arcMidPoint, ZaGePoint3d(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0));
}

ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimscale(1.0);
  v.setDimasz(0.18);
  v.setDimexo(0.5);
  v.setDimexe(0.0);
  v.setDimgap(0.0);
  v.setDimtad(1);
  v.setDimtih(false);
  v.setDimtoh(false);
  v.setDimtolj(0);
  v.setDimadec(2);
  v.setDimazin(0);
  v.setDimaunit(0);
  v.setDimtm(0);
  v.setDimtp(0);
  v.setDimtfac(1);
  v.setDimpost(L"");
  return s;
}

// The angle texts of the 3-point recomputor; the 2-line one inherits them.
TEST(Za3PointAngularDimRecomputor, AngleTexts) {
  const struct {
    const char* name;
    void (*setup)(ZaDimensionInfo&, ZaDimRecomputor&);
    const char* expected;
  } rows[] = {
      {"degrees", [](ZaDimensionInfo&, ZaDimRecomputor&) {}, "45.00%%d"},
      {"no trailing zeros", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimazin(2); }, "45%%d"},
      {"no leading zero",
       [](ZaDimensionInfo& v, ZaDimRecomputor& r) {
         v.setDimazin(1);
         r.m_measurement = 0.5 * kPi / 180;
       },
       ".50%%d"},
      {"DIMADEC -1 takes DIMDEC",
       [](ZaDimensionInfo& v, ZaDimRecomputor&) {
         v.setDimadec(-1);
         v.setDimdec(1);
       },
       "45.0%%d"},
      {"degrees only",
       [](ZaDimensionInfo& v, ZaDimRecomputor&) {
         v.setDimaunit(1);
         v.setDimadec(0);
       },
       "45%%d"},
      {"degrees and minutes",
       [](ZaDimensionInfo& v, ZaDimRecomputor& r) {
         v.setDimaunit(1);
         r.m_measurement = 45.5 * kPi / 180;
       },
       "45%%d30'"},
      {"grads", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimaunit(2); }, "50.00g"},
      {"radians", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimaunit(3); }, "0.79r"},
      {"surveyor's", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimaunit(4); }, "45.00%%d"},
      {"tolerance in degrees",
       [](ZaDimensionInfo& v, ZaDimRecomputor&) {
         v.setDimtol(true);
         v.setDimtp(0.5);
         v.setDimtm(0.5);
       },
       "45.00%%d%%p0.50%%d"},
      {"tolerance in surveyor's degrees",
       [](ZaDimensionInfo& v, ZaDimRecomputor&) {
         v.setDimaunit(4);
         v.setDimtol(true);
         v.setDimtp(0.5);
         v.setDimtm(0.5);
       },
       "45.00%%d%%p0.50%%d"},
      {"comma", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimdsep(L','); }, "45,00%%d"},
      {"template", [](ZaDimensionInfo&, ZaDimRecomputor& r) { r.m_dimensionText = L"<> (vertex)"; },
       "45.00%%d (vertex)"},
      {"replacing text",
       [](ZaDimensionInfo& v, ZaDimRecomputor& r) {
         r.m_dimensionText = L"ABC";
         v.setDimtolj(1);
       },
       "ABC"},
      {"two placeholders, justified",
       [](ZaDimensionInfo& v, ZaDimRecomputor& r) {
         r.m_dimensionText = L"A<>B<>";
         v.setDimtolj(1);
       },
       "A\\A1;45.00%%dB\\A1;45.00%%d"},
      {"unknown unit", [](ZaDimensionInfo& v, ZaDimRecomputor&) { v.setDimaunit(7); }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    ZaRxObjectImpl<Za3PointAngularDimRecomputor> r;
    r.m_measurement = kPi / 4;
    row.setup(s->dimStyleImpl()->m_vars, r);
    ZaString text;
    r.formatMeasurement(text, s.get());
    EXPECT_EQ(narrow(text), row.expected);
  }
}

/// A 2-line recomputor of the lines `a`-`b` (first) and `c`-`d` (second).
void setUp(Za2LineAngularDimRecomputor& r, const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c,
           const ZaGePoint3d& d, const ZaGePoint3d& arc) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_xLine1Point = a;
  r.m_xLine2Point = b;
  r.m_centerPoint = c;
  r.m_defPoint = d;
  r.m_arcPoint = arc;
}

ZaGePoint3d polar(double degrees, double r) {
  return ZaGePoint3d(r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180), 0);
}

// Catches the measured sector of two lines: the quadrant of the arc point,
// the narrow and wide sectors, an arc point on a line, lines that meet
// beyond their segments, parallel and degenerate lines.
TEST(Za2LineAngularDimRecomputor, MeasuredSector) {
  const ZaGePoint3d o(0, 0, 0);
  const struct {
    const char* name;
    ZaGePoint3d a, b, c, d, arc;
    double measurement;
  } rows[] = {
      {"right angle, first quadrant", o, {10, 0, 0}, o, {0, 10, 0}, {3, 4, 0}, kPi / 2},
      {"right angle, second quadrant", o, {10, 0, 0}, o, {0, 10, 0}, {-3, 4, 0}, kPi / 2},
      {"right angle, third quadrant", o, {10, 0, 0}, o, {0, 10, 0}, {-3, -4, 0}, kPi / 2},
      {"right angle, fourth quadrant", o, {10, 0, 0}, o, {0, 10, 0}, {3, -4, 0}, kPi / 2},
      {"30 degrees, narrow", o, {10, 0, 0}, o, polar(30, 10), polar(15, 5), kPi / 6},
      {"30 degrees, opposite narrow", o, {10, 0, 0}, o, polar(30, 10), polar(195, 5), kPi / 6},
      {"30 degrees, wide", o, {10, 0, 0}, o, polar(30, 10), polar(100, 5), 5 * kPi / 6},
      // Turned clockwise off the first line, into the wide sector below it.
      {"arc point on a line", o, {10, 0, 0}, o, polar(30, 10), {5, 0, 0}, 5 * kPi / 6},
      {"meeting beyond the segments", {2, 0, 0}, {10, 0, 0}, {0, 2, 0}, {0, 10, 0}, {3, 4, 0}, kPi / 2},
      {"parallel lines", {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, {5, 2, 0}, kPi},
      {"parallel lines, same way", {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {5, 2, 0}, kPi},
      {"a line of no length", o, {10, 0, 0}, {3, 3, 0}, {3, 3, 0}, {3, 4, 0}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<Za2LineAngularDimRecomputor> r;
    setUp(r, row.a, row.b, row.c, row.d, row.arc);
    r.updateMeasurement(nullptr);
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-9);
  }
  // The bounds of the first quadrant's sector contain the arc point.
  ZaRxObjectImpl<Za2LineAngularDimRecomputor> r;
  setUp(r, o, ZaGePoint3d(10, 0, 0), o, ZaGePoint3d(0, 10, 0), ZaGePoint3d(-3, -4, 0));
  ZaGePoint3d vertex;
  ZaGeVector3d d1, d2;
  double radius = 0;
  int swaps = 0;
  r.calculateBoundVecsRad(vertex, d1, d2, radius, swaps);
  expectNear(vertex, o);
  EXPECT_NEAR(radius, 5, 1e-12);
  EXPECT_GE(d1.x * -4 - d1.y * -3, 0);
  EXPECT_GE(-3 * d2.y - -4 * d2.x, 0);
  ZaStaticRxObject<ZaDb2LineAngularDimRecomputePEImpl> pe2;
  ZaStaticRxObject<ZaDb3PointAngularDimRecomputePEImpl> pe3;
  EXPECT_EQ(pe2.createRecomputor()->getDimTypeFlag(), 2);
  EXPECT_EQ(pe3.createRecomputor()->getDimTypeFlag(), 5);
}

using BuildRuntime = DimBuildRuntime;

template <class T>
std::vector<ZaSmartPtr<T>> all(const ZaDimEntityArray& ents) {
  std::vector<ZaSmartPtr<T>> out;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<T> t = T::cast(e.get())) out.push_back(t);
  return out;
}

void build(ZaDimRecomputor& r, ZaDbDatabase* db, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* s) {
  r.m_database = db;
  try {
    r.buildDimension(ents, s);
  } catch (const ZaError& e) {
    const ZaString m = e.description();
    ADD_FAILURE() << "ZaError: " << std::string(m.c_str(), m.c_str() + m.getLength());
  }
}

// Catches the 3-point block: two extension lines, the arc between the
// arrowheads, two arrowheads, the text, and the four definition points
// with the arc point on the first third.
TEST(Za3PointAngularDimRecomputor, Block) {
  BuildRuntime rt;
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  ZaRxObjectImpl<Za3PointAngularDimRecomputor> r;
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_centerPoint = ZaGePoint3d(0, 0, 0);
  r.m_xLine1Point = ZaGePoint3d(10, 0, 0);
  r.m_xLine2Point = ZaGePoint3d(0, 10, 0);
  r.m_defPoint = ZaGePoint3d(3, 4, 0);
  r.updateMeasurement(s.get());
  EXPECT_NEAR(r.m_measurement, kPi / 2, 1e-12);
  ZaDimEntityArray ents;
  build(r, rt.db.get(), ents, s.get());
  const auto lines = all<ZaDbLine>(ents);
  ASSERT_EQ(lines.size(), 2u);
  expectNear(lines[0]->startPoint(), ZaGePoint3d(9.5, 0, 0));
  expectNear(lines[0]->endPoint(), ZaGePoint3d(5, 0, 0));
  expectNear(lines[1]->startPoint(), ZaGePoint3d(0, 9.5, 0));
  const auto arcs = all<ZaDbArc>(ents);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->radius(), 5, 1e-12);
  EXPECT_NEAR(arcs[0]->startAngle(), kArrow5, 1e-12);
  EXPECT_NEAR(arcs[0]->endAngle(), kPi / 2 - kArrow5, 1e-12);
  EXPECT_EQ(all<ZaDbSolid>(ents).size(), 2u);
  EXPECT_EQ(all<ZaDbMText>(ents).size(), 1u);
  const auto points = all<ZaDbPoint>(ents);
  ASSERT_EQ(points.size(), 4u);
  expectNear(points[0]->position(), ZaGePoint3d(0, 0, 0));
  expectNear(points[1]->position(), ZaGePoint3d(10, 0, 0));
  expectNear(points[2]->position(), ZaGePoint3d(0, 10, 0));
  expectNear(points[3]->position(), ZaGePoint3d(4.330127018922194, 2.5, 0));
  expectNear(r.m_defPoint, ZaGePoint3d(4.330127018922194, 2.5, 0));
}

// Catches the suppressed halves (DIMSD1, DIMSD2), the arc that follows a
// user text (DIMTMOVE 0) with the stored arc point moved onto it, and the
// leader to a text moved with DIMTMOVE 1.
TEST(Za3PointAngularDimRecomputor, BlockPieces) {
  BuildRuntime rt;
  const struct {
    const char* name;
    bool sd1, sd2, user;
    short tmove;
    std::size_t lines, arcs;
    double radius, from, to;
    ZaGePoint3d arcPoint;
  } rows[] = {
      {"both halves suppressed", true, true, false, 0, 2, 0, 5, 0, 0, {4.330127018922194, 2.5, 0}},
      {"second half suppressed", false, true, false, 0, 2, 1, 5, kArrow5, kPi / 4, {4.330127018922194, 2.5, 0}},
      {"first half suppressed", true, false, false, 0, 2, 1, 5, kPi / 4, kPi / 2 - kArrow5, {4.330127018922194, 2.5, 0}},
      // 8.4853 from the vertex; the arc point on the first third of it.
      {"arc through the user text", false, false, true, 0, 2, 1, 8.485281374238571, 0.021213601203299612,
       kPi / 2 - 0.021213601203299612, {7.348469228349534, 4.242640687119285, 0}},
      {"leader to the user text", false, false, true, 1, 4, 1, 5, kArrow5, kPi / 2 - kArrow5,
       {4.330127018922194, 2.5, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    s->dimStyleImpl()->m_vars.setDimsd1(row.sd1);
    s->dimStyleImpl()->m_vars.setDimsd2(row.sd2);
    s->dimStyleImpl()->m_vars.setDimtmove(row.tmove);
    ZaRxObjectImpl<Za3PointAngularDimRecomputor> r;
    r.m_normal = ZaGeVector3d::kZAxis;
    r.m_xLine1Point = ZaGePoint3d(10, 0, 0);
    r.m_xLine2Point = ZaGePoint3d(0, 10, 0);
    r.m_defPoint = ZaGePoint3d(3, 4, 0);
    r.m_userDefTextPos = row.user;
    r.m_textPosition = row.tmove == 0 ? ZaGePoint3d(6, 6, 0) : ZaGePoint3d(8, 8, 0);
    ZaDimEntityArray ents;
    build(r, rt.db.get(), ents, s.get());
    EXPECT_EQ(all<ZaDbLine>(ents).size(), row.lines);
    const auto arcs = all<ZaDbArc>(ents);
    ASSERT_EQ(arcs.size(), row.arcs);
    if (!arcs.empty()) {
      EXPECT_NEAR(arcs[0]->radius(), row.radius, 1e-9);
      // A half ends at the text's side: past the middle by half the text's
      // width (none where no font measures it).
      if (row.sd2 && !row.sd1) {
        EXPECT_NEAR(arcs[0]->startAngle(), row.from, 1e-9);
        EXPECT_GE(arcs[0]->endAngle(), row.to - 1e-9);
        EXPECT_LT(arcs[0]->endAngle(), kPi / 2);
      } else if (row.sd1 && !row.sd2) {
        EXPECT_LE(arcs[0]->startAngle(), row.from + 1e-9);
        EXPECT_GT(arcs[0]->startAngle(), 0);
        EXPECT_NEAR(arcs[0]->endAngle(), row.to, 1e-9);
      } else {
        EXPECT_NEAR(arcs[0]->startAngle(), row.from, 1e-9);
        EXPECT_NEAR(arcs[0]->endAngle(), row.to, 1e-9);
      }
    }
    expectNear(r.m_defPoint, row.arcPoint);
  }
}

// Catches the 2-line block: extension lines only where the arc ends off a
// segment (from its nearer end), and five definition points; a line of no
// length gives the points alone.
TEST(Za2LineAngularDimRecomputor, Block) {
  BuildRuntime rt;
  const ZaGePoint3d o(0, 0, 0);
  const struct {
    const char* name;
    ZaGePoint3d b, d;
    std::size_t lines, arcs;
  } rows[] = {
      {"lines reach the arc", {10, 0, 0}, {0, 10, 0}, 0, 1},
      {"arc beyond the lines", {2, 0, 0}, {0, 2, 0}, 2, 1},
      {"second line of no length", {10, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    ZaRxObjectImpl<Za2LineAngularDimRecomputor> r;
    setUp(r, o, row.b, o, row.d, ZaGePoint3d(3, 4, 0));
    ZaDimEntityArray ents;
    build(r, rt.db.get(), ents, s.get());
    const auto lines = all<ZaDbLine>(ents);
    ASSERT_EQ(lines.size(), row.lines);
    for (const auto& l : lines) {
      // From half a DIMEXO beyond the segment's end out to the arc.
      EXPECT_NEAR(l->startPoint().distanceTo(o), 2.5, 1e-9);
      EXPECT_NEAR(l->endPoint().distanceTo(o), 5, 1e-9);
    }
    EXPECT_EQ(all<ZaDbArc>(ents).size(), row.arcs);
    const auto points = all<ZaDbPoint>(ents);
    ASSERT_EQ(points.size(), 5u);
    expectNear(points[1]->position(), o);
    expectNear(points[3]->position(), row.b);
    expectNear(points[4]->position(), row.d);
    if (row.arcs == 0) {
      expectNear(points[0]->position(), ZaGePoint3d(3, 4, 0));
      EXPECT_TRUE(all<ZaDbMText>(ents).empty());
    } else {
      EXPECT_NEAR(points[0]->position().distanceTo(o), 5, 1e-9);
    }
  }
}
}  // namespace zatest_ZaAngularDimRecomputorTest
