// The jogged radius layout engine's jog, text places, cuts and extension
// arc, and the jogged radius recomputor's points, measurement and prefix,
// against worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaRadialDimLargeRecomputor.h"
#include "annotation/recompute/ZaRadialLargeRecomputorEngine.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"

namespace zatest_ZaRadialDimLargeRecomputorTest {
void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

/// Centre (0,0), chord point (10,0), an arrowhead 1 long and a text box
/// of `w` by `h` without gap.
ZaRadialLargeRecomputorEngine engine(const ZaGePoint3d& overrideCenter, const ZaGePoint3d& jog, double jogAngle,
                                     double w = 1, double h = 0.5) {
  ZaRadialLargeRecomputorEngine e;
  e.m_chordPoint = ZaGePoint3d(10, 0, 0);
  e.m_overrideCenter = overrideCenter;
  e.m_jogPoint = jog;
  e.m_jogAngle = jogAngle;
  e.m_arrowSize1 = 1;
  e.m_textWidth = w;
  e.m_textHeight = h;
  return e;
}

// Catches a jog that turns to the wrong side of the dimension line, jog
// ends off the two lines, a direction that does not flip for an override
// centre beyond the true centre, and a home text not centred between the
// arrowhead's back and the jog.
TEST(ZaRadialLargeRecomputorEngine, JogAndHomeText) {
  const double q = 0.7853981633974483, h = 1.5707963267948966;
  const struct {
    const char* name;
    ZaGePoint3d overrideCenter, jog;
    double angle;
    ZaGePoint3d jogStart, jogEnd, text;
    double dirX;
  } rows[] = {
      {"right angle", {4, 4, 0}, {7, 2, 0}, h, {7, 0, 0}, {7, 4, 0}, {8, 0, 0}, -1},
      {"45 degrees, centre side above", {4, 4, 0}, {7, 2, 0}, q, {5, 0, 0}, {9, 4, 0}, {7, 0, 0}, -1},
      {"45 degrees, centre side below", {4, -4, 0}, {7, -2, 0}, q, {5, 0, 0}, {9, -4, 0}, {7, 0, 0}, -1},
      // Beyond the true centre, the line runs away from it.
      {"override beyond the centre", {20, 5, 0}, {15, 2, 0}, h, {15, 0, 0}, {15, 5, 0}, {13, 0, 0}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRadialLargeRecomputorEngine e = engine(row.overrideCenter, row.jog, row.angle);
    e.calcDimLines();
    EXPECT_NEAR(e.m_dimLineDir.x, row.dirX, 1e-12);
    expectNear(e.m_jogStart, row.jogStart);
    expectNear(e.m_jogEnd, row.jogEnd);
    expectNear(e.m_arrowBackPoint, ZaGePoint3d(10 + row.dirX, 0, 0));
    e.calcTextDirection();
    e.calcTextHomePosition(0);
    expectNear(e.m_textPosition, row.text);
    EXPECT_TRUE(e.m_textOnDimLine);
  }
}

// Catches text that DIMTAD does not lift off the line (or lifts to the
// wrong side, or without the frame's second gap), and horizontal text on
// a steep line moved by its height instead of the box's support.
TEST(ZaRadialLargeRecomputorEngine, TextOffTheLine) {
  const struct {
    const char* name;
    std::uint16_t tad;
    double gap;
    ZaGePoint3d expected;
  } rows[] = {
      {"above", 1, 0.1, {8, 0.35, 0}},
      {"below", 4, 0.1, {8, -0.35, 0}},
      {"framed", 1, -0.1, {8, 0.45, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRadialLargeRecomputorEngine e = engine({4, 4, 0}, {7, 2, 0}, 1.5707963267948966);
    e.setTextParams(row.tad, row.gap);
    e.calcDimLines();
    e.calcTextDirection();
    e.calcTextHomePosition(0);
    expectNear(e.m_textPosition, row.expected);
    EXPECT_FALSE(e.m_textOnDimLine);
    e.intersectTextBoxWithDimLine();
    EXPECT_FALSE(e.m_textCutsLine);
  }
  // Chord point straight above the centre, text 2 by 0.5 with gap 0.1:
  // the text moves sideways by half the box's width, 1.1.
  ZaRadialLargeRecomputorEngine e = engine({3, 4, 0}, {1, 7, 0}, 1.5707963267948966, 2, 0.5);
  e.m_chordPoint = ZaGePoint3d(0, 10, 0);
  e.setTextParams(1, 0.1);
  e.m_textHorizontal = true;
  e.calcDimLines();
  e.m_textPosition = ZaGePoint3d(0, 8, 0);
  e.adjustTextByVert(0);
  expectNear(e.m_textPosition, ZaGePoint3d(1.1, 8, 0));
}

// Catches cut points in the wrong order, a box over the jog end that cuts
// nothing (or leaves the piece from the jog), and a text off the line that
// still cuts it.
TEST(ZaRadialLargeRecomputorEngine, TextCutsTheLastPiece) {
  ZaRadialLargeRecomputorEngine e = engine({4, 4, 0}, {7, 2, 0}, 1.5707963267948966);
  e.calcDimLines();
  e.calcTextHomePosition(0);
  e.intersectTextBoxWithDimLine();
  ASSERT_TRUE(e.m_textCutsLine);
  EXPECT_EQ(e.m_cutCount, 2);
  expectNear(e.m_cutPoint1, ZaGePoint3d(7.5, 0, 0));
  expectNear(e.m_cutPoint2, ZaGePoint3d(8.5, 0, 0));
  // Over the jog end: the piece runs from the arrowhead's back to the box.
  e.m_textPosition = ZaGePoint3d(7, 0, 0);
  e.intersectTextBoxWithDimLine();
  ASSERT_TRUE(e.m_textCutsLine);
  EXPECT_EQ(e.m_cutCount, 1);
  expectNear(e.m_cutPoint1, ZaGePoint3d(9, 0, 0));
  expectNear(e.m_cutPoint2, ZaGePoint3d(7.5, 0, 0));
  // Over the arrowhead: the piece runs from the jog.
  e.m_textPosition = ZaGePoint3d(10, 0, 0);
  e.intersectTextBoxWithDimLine();
  ASSERT_TRUE(e.m_textCutsLine);
  expectNear(e.m_cutPoint1, ZaGePoint3d(7, 0, 0));
  expectNear(e.m_cutPoint2, ZaGePoint3d(9.5, 0, 0));
  e.m_textOnDimLine = false;
  e.intersectTextBoxWithDimLine();
  EXPECT_FALSE(e.m_textCutsLine);
}

// Catches an extension arc drawn to a chord point already on the arc or
// for an arc of no length, and one that does not run from the nearer end
// past the chord point by DIMEXE with the DIMEXO gap.
TEST(ZaRadialLargeRecomputorEngine, ExtensionArc) {
  ZaRadialLargeRecomputorEngine e = engine({4, 4, 0}, {7, 2, 0}, 1.5707963267948966);
  EXPECT_FALSE(e.calcExtensionArc(0.5, 0.5, 1.25, 0.625));
  EXPECT_FALSE(e.calcExtensionArc(-0.5, 0.5, 1.25, 0.625));  // the chord point lies on it
  ASSERT_TRUE(e.calcExtensionArc(0.5, 1.0, 1.25, 0.625));
  // Values of python3: the start 0.5 less the chord angles of the gap
  // to the chord point, DIMEXE and DIMEXO on a radius of 10.
  EXPECT_NEAR(e.m_extArcStartAngle, -0.12508152359298272, 1e-12);
  EXPECT_NEAR(e.m_extArcEndAngle, 0.4374898230010097, 1e-12);
}

// Catches points not taken from the scale's data (the centre excepted),
// the radius measured to the wrong point, the "R" prefix on a template
// that holds the value's place, and a dimension of another kind taken.
TEST(ZaRadialDimLargeRecomputor, PointsMeasurementAndPrefix) {
  ScopedRxClass<ZaDbRadialDimensionLarge> large;
  ScopedRxClass<ZaDbRadialDimensionLargeObjectContextData> largeData;
  ZaSmartPtr<ZaDbRadialDimensionLarge> dim(new ZaDbRadialDimensionLarge, kZaRxObjAttach);
  dim->dimImpl()->m_defPoint = ZaGePoint3d(1, 1, 0);
  dim->kindImpl()->m_chordPoint = ZaGePoint3d(4, 5, 0);
  dim->kindImpl()->m_overrideCenter = ZaGePoint3d(2, 2, 0);
  dim->kindImpl()->m_jogPoint = ZaGePoint3d(3, 3, 0);
  ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> data(new ZaDbRadialDimensionLargeObjectContextData,
                                                            kZaRxObjAttach);
  data->setChordPoint(ZaGePoint3d(7, 9, 0));
  data->setOverrideCenter(ZaGePoint3d(5, 5, 0));
  data->setJogPoint(ZaGePoint3d(6, 6, 0));
  ZaRxObjectImpl<ZaRadialDimLargeRecomputor> own, scaled;
  own.getDimParams(dim.get(), nullptr);
  scaled.getDimParams(dim.get(), data.get());
  expectNear(own.m_chordPoint, ZaGePoint3d(4, 5, 0));
  expectNear(own.m_overrideCenter, ZaGePoint3d(2, 2, 0));
  expectNear(scaled.m_center, ZaGePoint3d(1, 1, 0));
  expectNear(scaled.m_chordPoint, ZaGePoint3d(7, 9, 0));
  expectNear(scaled.m_overrideCenter, ZaGePoint3d(5, 5, 0));
  expectNear(scaled.m_jogPoint, ZaGePoint3d(6, 6, 0));
  own.m_dimlfac = 2.0;
  own.updateMeasurement(nullptr);
  EXPECT_NEAR(own.m_measurement, 10.0, 1e-12);
  EXPECT_EQ(own.getDimTypeFlag(), 9);
  const struct {
    const wchar_t* post;
    bool primary;
    const wchar_t* text;
  } rows[] = {{L"", true, L"R5.00"}, {L"<> mm", true, L"5.00 mm"}, {L"", false, L"R5.00"}, {L"[] in", false, L"5.00 in"}};
  for (const auto& row : rows) {
    ZaString text;
    own.formatDimStrWithLimsAndTols(text, false, false, 5.0, 2, 0, 0, 0, 1, 4, 0, L'.', 0, 0.18, 0, 2,
                                    ZaString(row.post), row.primary, false);
    EXPECT_STREQ(text.c_str(), row.text);
  }
  ScopedRxClass<ZaDbRadialDimension> radial;
  ZaSmartPtr<ZaDbRadialDimension> other(new ZaDbRadialDimension, kZaRxObjAttach);
  try {
    own.getDimParams(other.get(), nullptr);
    ADD_FAILURE() << "a radial dimension was taken";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
}
}  // namespace zatest_ZaRadialDimLargeRecomputorTest
