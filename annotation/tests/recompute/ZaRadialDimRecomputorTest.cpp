// The radial layout engine's fit, placement and line pieces, and the
// radial and diametric recomputors' measurement and prefixes, against
// worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaRadialDimRecomputor.h"
#include "annotation/recompute/ZaRadialRecomputorEngine.h"
#include "database/object/ZaResBuf.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaRadialDimRecomputorTest {
void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

/// A radial engine from the centre (0,0) to the chord point `chord` with
/// arrowheads of `asz` and a text box of `w` by `h` (no gap).
ZaRadialRecomputorEngine engine(const ZaGePoint3d& chord, double asz, double w, double h, bool radial = true) {
  ZaRadialRecomputorEngine e;
  e.m_isRadial = radial;
  e.m_defPoint1 = radial ? ZaGePoint3d(0, 0, 0) : ZaGePoint3d(-chord.x, -chord.y, 0);
  e.m_defPoint2 = chord;
  e.setAszParams(asz, asz, asz, false, false);
  e.m_radialDir = (e.m_defPoint2 - e.m_defPoint1).normal();
  e.m_textWidth = w;
  e.m_textHeight = h;
  if (w > 0) e.m_textExtents.set(ZaGePoint3d(-w / 2, -h / 2, 0), ZaGePoint3d(w / 2, h / 2, 0));
  e.m_center = radial ? e.m_defPoint1 : ZaGePoint3d(0, 0, 0);
  e.m_radius = e.m_center.distanceTo(chord);
  return e;
}

// Catches text centred on the whole radius instead of the part the
// arrowhead leaves free, and a dimension line not broken around the text.
TEST(ZaRadialRecomputorEngine, HomeTextInsideBreaksTheLine) {
  ZaRadialRecomputorEngine e = engine(ZaGePoint3d(10, 0, 0), 1, 3, 1);
  e.m_dimatfit = 0;
  e.adjustTextAndArrowsPlace(0, 0, false, false);
  EXPECT_TRUE(e.m_textInside);
  EXPECT_TRUE(e.m_arrowsInside);
  e.adjustTextLocation(0, 0);
  expectNear(e.m_textPosition, ZaGePoint3d(4.5, 0, 0));
  e.makeLines(false);
  ASSERT_EQ(e.m_dimLineParts, 2);
  expectNear(e.m_dimLinePoint1, ZaGePoint3d(3, 0, 0));
  expectNear(e.m_defPoint1, ZaGePoint3d(0, 0, 0));
  expectNear(e.m_dimLinePoint2, ZaGePoint3d(6, 0, 0));
  expectNear(e.m_defPoint2, ZaGePoint3d(9, 0, 0));
  expectNear(e.m_arrow1Point, ZaGePoint3d(10, 0, 0));
  EXPECT_NEAR(e.m_arrow1Dir.x, -1, 1e-12);  // the arrowhead's body lies inside
  EXPECT_FALSE(e.isCenterMark());
}

// The fit rules: DIMATFIT 3 puts everything outside (and asks for the
// centre mark), DIMTMOVE 1 follows the sign of the leader length, a
// diametric text just too wide goes out, DIMATFIT 2 keeps the arrowheads.
TEST(ZaRadialRecomputorEngine, FitRules) {
  const struct {
    const char* name;
    bool radial;
    double width, leader;
    int tmove, atfit;
    bool textInside, arrowsInside;
  } rows[] = {
      {"DIMATFIT 3", true, 1, 0, 0, 3, false, false},
      {"DIMTMOVE 1, negative leader", true, 1, -2, 1, 0, true, true},
      {"DIMTMOVE 1, positive leader", true, 1, 2, 1, 0, false, false},
      // 2*5 < 8.1 + 2*1 (no gap): out; 7.9 fits.
      {"diametric too wide", false, 8.1, 0, 0, 0, false, false},
      {"diametric fits", false, 7.9, 0, 0, 0, true, true},
      {"DIMATFIT 2, text wider than the radius", true, 6, 0, 0, 2, false, true},
      {"DIMATFIT 1, text wider than the radius", true, 6, 0, 0, 1, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRadialRecomputorEngine e = engine(ZaGePoint3d(5, 0, 0), 1, row.width, 1, row.radial);
    e.m_leaderLength = row.leader;
    e.adjustTextAndArrowsPlace(row.tmove, row.atfit, false, false);
    EXPECT_EQ(e.m_textInside, row.textInside);
    EXPECT_EQ(e.m_arrowsInside, row.arrowsInside);
    EXPECT_EQ(e.isCenterMark(), !row.arrowsInside);
  }
}

// Catches a non-strict horizontal test, a downward text direction turned
// over, and one pointing left not turned.
TEST(ZaRadialRecomputorEngine, DirectionsAndHorizontalLines) {
  ZaRadialRecomputorEngine e = engine(ZaGePoint3d(10, 0, 0), 1, 1, 1);
  e.m_radialDir = ZaGeVector3d(std::cos(M_PI / 12), std::sin(M_PI / 12), 0);
  EXPECT_FALSE(e.isHorDimLine(M_PI / 12));
  e.m_radialDir = ZaGeVector3d(std::cos(0.26), std::sin(0.26), 0);
  EXPECT_TRUE(e.isHorDimLine(M_PI / 12));
  e.m_radialDir = ZaGeVector3d(0, -1, 0);
  e.calcTextDirection();
  EXPECT_NEAR(e.m_textDirection.y, -1, 1e-12);
  e.m_radialDir = ZaGeVector3d(-1, 1, 0).normal();
  e.calcTextDirection();
  EXPECT_NEAR(e.m_textDirection.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.m_textDirection.y, -std::sqrt(0.5), 1e-12);
}

// A line through two corners of the text box gives its two distinct
// corners; a leader length on home text moves the text to its end and is
// used up.
TEST(ZaRadialRecomputorEngine, CornersAndLeaderLength) {
  ZaRadialRecomputorEngine e = engine(ZaGePoint3d(10, 10, 0), 1, 2, 2);
  e.m_textPosition = ZaGePoint3d(0, 0, 0);
  e.m_arrow1Point = ZaGePoint3d(5, 5, 0);
  e.m_arrow2Point = ZaGePoint3d(-5, -5, 0);
  ZaGePoint3d p1, p2;
  ASSERT_EQ(e.getIntersectionPoints(p1, p2, true, false), 2);
  EXPECT_NEAR(p1.distanceTo(p2), 2 * std::sqrt(2.0), 1e-9);

  ZaRadialRecomputorEngine l = engine(ZaGePoint3d(10, 0, 0), 1, 3, 1);
  l.m_leaderLength = 4;
  l.applyLeaderLen();
  expectNear(l.m_userTextPosition, ZaGePoint3d(14, 0, 0));  // horizontal line: no sideways shift
  EXPECT_EQ(l.m_leaderLength, 0.0);
  ZaRadialRecomputorEngine v = engine(ZaGePoint3d(0, 10, 0), 1, 3, 1);
  v.m_leaderLength = 4;
  v.applyLeaderLen();
  expectNear(v.m_userTextPosition, ZaGePoint3d(-1.5, 14, 0));  // hung beside the leader's end
}

// Catches an extension arc drawn for an arrowhead already on the
// dimension's arc, and one that does not reach DIMEXE past the arrowhead
// or starts at the arc's end in spite of DIMEXO.
TEST(ZaRadialRecomputorEngine, ExtensionArc) {
  ZaRadialRecomputorEngine e = engine(ZaGePoint3d(10, 0, 0), 1, 1, 1);
  e.m_arrow1Point = ZaGePoint3d(10, 0, 0);
  EXPECT_FALSE(e.calcExtensionArc(-0.5, 0.5, 0.18, 0.0625));
  EXPECT_FALSE(e.calcExtensionArc(1, 1, 0.18, 0.0625));
  // The arc runs from 0.5 to 1.5 rad; the arrowhead at angle 0 lies 2 r
  // sin(0.25) from its start.
  ASSERT_TRUE(e.calcExtensionArc(0.5, 1.5, 0.18, 0.0625));
  const double d = 2 * 10 * std::sin(0.25);
  const auto chord = [](double c) { return 2 * std::asin(c / 20); };
  EXPECT_NEAR(e.m_extArcEndAngle, 0.5 - chord(0.0625), 1e-12);
  EXPECT_NEAR(e.m_extArcStartAngle, 0.5 - chord(d) - chord(0.18), 1e-12);
}

// Ticks (arrowheads of no length) switch the tails off.
TEST(ZaRadialRecomputorEngine, TicksTakeNoTails) {
  ZaRadialRecomputorEngine e = engine(ZaGePoint3d(10, 0, 0), 0, 1, 1);
  e.m_hasTail1 = e.m_hasTail2 = true;
  e.makeArrowTails();
  EXPECT_FALSE(e.m_hasTail1);
  EXPECT_FALSE(e.m_hasTail2);
}

// The measurement lies in the dimension's plane; the prefix is "R" or the
// diameter sign unless the template holds the value's place.
TEST(ZaRadialDimRecomputor, MeasurementAndPrefix) {
  ZaRxObjectImpl<ZaRadialDimRecomputor> r;
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 2.0;
  r.m_defPoint = ZaGePoint3d(1, 1, 0);
  r.m_chordPoint = ZaGePoint3d(4, 5, 3);  // 3 above the plane
  r.updateMeasurement(nullptr);
  EXPECT_NEAR(r.m_measurement, 10.0, 1e-12);
  ZaRxObjectImpl<ZaDiametricDimRecomputor> d;
  const struct {
    ZaDimRecomputor* r;
    const wchar_t* post;
    bool primary;
    const wchar_t* text;
  } rows[] = {
      {&r, L"", true, L"R5.00"},          {&d, L"", true, L"%%c5.00"},
      {&r, L"<> mm", true, L"5.00 mm"},   {&d, L"", false, L"%%c5.00"},
      {&r, L"[] in", false, L"5.00 in"},
  };
  for (const auto& row : rows) {
    ZaString text;
    row.r->formatDimStrWithLimsAndTols(text, false, false, 5.0, 2, 0, 0, 0, 1, 4, 0, L'.', 0, 0.18, 0, 2,
                                       ZaString(row.post), row.primary, false);
    EXPECT_STREQ(text.c_str(), row.text);
  }
}

// Catches the extension arc of a radial or diametric dimension read from
// the angular dimensions' application instead of the radial one, where
// the flag's presence alone switches it on.
TEST(ZaRadialDimRecomputor, ExtensionArcFromRadialData) {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbRadialDimension> radial;
  ZaSmartPtr<ZaDbRadialDimension> dim(new ZaDbRadialDimension, kZaRxObjAttach);
  ZaRxObjectImpl<ZaRadialDimRecomputor> off;
  off.getDimParams(dim.get(), nullptr);
  EXPECT_FALSE(off.m_extArcOn);
  ZaDbDimensionImpl::setExtArcStartAngle(dim.get(), 0.25);
  ZaDbDimensionImpl::setExtArcEndAngle(dim.get(), 0.5);
  ZaRxObjectImpl<ZaRadialDimRecomputor> on;
  on.getDimParams(dim.get(), nullptr);
  EXPECT_TRUE(on.m_extArcOn);
  EXPECT_EQ(on.m_extArcStartAngle, 0.25);
  EXPECT_EQ(on.m_extArcEndAngle, 0.5);
}
}  // namespace zatest_ZaRadialDimRecomputorTest
