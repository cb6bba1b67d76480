// The ordinate and arc-length recomputors' measurements and blocks, and the
// arc-length layout engine, against worked cases. The expected points are
// worked by hand from the leader and arc rules (python3 for the decimals).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotation/recompute/ZaArcDimRecomputor.h"
#include "annotation/recompute/ZaArcLenRecomputorEngine.h"
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "annotation/recompute/ZaOrdinateDimRecomputor.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/text/ZaDbMText.h"
#include "database/database/ZaDbDatabase.h"
#include "DimBuildRuntime.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaOrdinateArcDimRecomputorTest {
ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimscale(1.0);
  v.setDimasz(1.0);
  v.setDimexo(0.5);
  v.setDimexe(0.0);
  v.setDimgap(0.0);
  v.setDimtad(0);
  return s;
}

ZaDimensionInfo& vars(ZaDbDimStyleTableRecord* s) { return s->dimStyleImpl()->m_vars; }

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

using BuildRuntime = DimBuildRuntime;

ZaDbDatabase* gDb = nullptr;

/// The block build; a ZaError fails the test with its message.
void build(ZaDimRecomputor& r, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* s) {
  r.m_database = gDb;
  try {
    r.buildDimension(ents, s);
  } catch (const ZaError& e) {
    const ZaString m = e.description();
    ADD_FAILURE() << "ZaError: " << std::string(m.c_str(), m.c_str() + m.getLength()) << " (" << int(e.code()) << ")";
  }
}

struct Segment {
  ZaGePoint3d a, b;
};

std::vector<Segment> lines(const ZaDimEntityArray& ents) {
  std::vector<Segment> out;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get())) out.push_back({l->startPoint(), l->endPoint()});
  return out;
}

std::vector<ZaGePoint3d> points(const ZaDimEntityArray& ents) {
  std::vector<ZaGePoint3d> out;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents)
    if (ZaSmartPtr<ZaDbPoint> p = ZaDbPoint::cast(e.get())) out.push_back(p->position());
  return out;
}

int count(const ZaDimEntityArray& ents, ZaRxClass* c) {
  int n = 0;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) n += e->isA() == c;
  return n;
}

void setUp(ZaOrdinateDimRecomputor& r, const ZaGePoint3d& feature, const ZaGePoint3d& leaderEnd, bool xAxis) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_definingPoint = feature;
  r.m_leaderEndPoint = leaderEnd;
  r.m_defPoint = ZaGePoint3d(0, 0, 0);
  r.m_usingXAxis = xAxis;
  r.m_dimensionText = L" ";  // no text: the leader alone
}

// Catches a measurement taken along the wrong axis, with its sign kept,
// not turned by the horizontal rotation or not scaled by DIMLFAC.
TEST(ZaOrdinateDimRecomputor, Measurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d feature;
    bool xAxis;
    double rotation, lfac, measurement;
  } rows[] = {
      {"feature at the origin", {0, 0, 0}, true, 0, 1, 0},
      {"X datum", {-5, 3, 0}, true, 0, 1, 5},
      {"Y datum", {-5, 3, 0}, false, 0, 1, 3},
      {"X datum, rotation 90", {-5, 3, 0}, true, M_PI / 2, 1, 3},
      {"Y datum, rotation 90", {-5, 3, 0}, false, M_PI / 2, 1, 5},
      {"DIMLFAC 2", {-5, 3, 0}, true, 0, 2, 10},
      {"off the plane", {-5, 3, 7}, false, 0, 1, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, row.feature, ZaGePoint3d(0, 10, 0), row.xAxis);
    r.m_horizontalRotation = row.rotation;
    r.m_dimlfac = row.lfac;
    r.preprocessDimPoints(s.get());
    r.updateMeasurement(s.get());
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
  }
  ZaStaticRxObject<ZaDbOrdinateDimRecomputePEImpl> pe;
  EXPECT_EQ(pe.createRecomputor()->getDimTypeFlag(), 6);
}

// Catches a leader that is not straight when the leader end lies on the
// feature's line, bends at the wrong distances (or not pulled back for a
// short leader), runs along the wrong datum axis, ignores the fixed length
// or DIMSE1 with DIMSE2, and definition points out of order.
TEST(ZaOrdinateDimRecomputor, LeaderLines) {
  BuildRuntime rt;
  gDb = rt.db.get();
  struct Row {
    const char* name;
    ZaGePoint3d feature, leaderEnd;
    bool xAxis;
    bool fixed;
    double fixLen;
    bool suppress;
    std::vector<Segment> expected;
  } rows[] = {
      {"X datum, straight", {10, 0, 0}, {10, 20, 0}, true, false, 0, false, {{{10, 0.5, 0}, {10, 20, 0}}}},
      {"X datum, jog",
       {10, 0, 0},
       {14, 20, 0},
       true,
       false,
       0,
       false,
       {{{10, 0.5, 0}, {10, 16, 0}}, {{10, 16, 0}, {14, 18, 0}}, {{14, 18, 0}, {14, 20, 0}}}},
      {"short leader",
       {10, 0, 0},
       {14, 4, 0},
       true,
       false,
       0,
       false,
       {{{10, 0.5, 0}, {10, 2, 0}}, {{10, 2, 0}, {14, 2, 0}}, {{14, 2, 0}, {14, 4, 0}}}},
      {"Y datum, jog",
       {0, 10, 0},
       {20, 14, 0},
       false,
       false,
       0,
       false,
       {{{0.5, 10, 0}, {16, 10, 0}}, {{16, 10, 0}, {18, 14, 0}}, {{18, 14, 0}, {20, 14, 0}}}},
      {"fixed length", {10, 0, 0}, {10, 20, 0}, true, true, 5, false, {{{10, 15, 0}, {10, 20, 0}}}},
      {"fixed length beyond the span", {10, 0, 0}, {10, 20, 0}, true, true, 20, false, {{{10, 0.5, 0}, {10, 20, 0}}}},
      {"DIMSE1 and DIMSE2", {10, 0, 0}, {14, 20, 0}, true, false, 0, true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimse1(row.suppress);
    vars(s.get()).setDimse2(row.suppress);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, row.feature, row.leaderEnd, row.xAxis);
    r.m_extLineFixLenEnable = row.fixed;
    r.m_extLineFixLen = row.fixLen;
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const std::vector<Segment> got = lines(ents);
    ASSERT_EQ(got.size(), row.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      expectNear(got[i].a, row.expected[i].a);
      expectNear(got[i].b, row.expected[i].b);
    }
    const std::vector<ZaGePoint3d> defs = points(ents);
    ASSERT_EQ(defs.size(), 3u);
    expectNear(defs[0], row.feature);
    expectNear(defs[1], row.leaderEnd);
    expectNear(defs[2], ZaGePoint3d(0, 0, 0));
    EXPECT_EQ(ents.length(), got.size() + 3);  // no text for " "
  }
}

// Catches a leader end that follows a text moved with DIMTMOVE 2, and one
// that is lost when there is no text to follow.
TEST(ZaOrdinateDimRecomputor, MovedTextWithoutTextKeepsTheLeaderEnd) {
  BuildRuntime rt;
  gDb = rt.db.get();
  for (short tmove : {0, 2}) {
    SCOPED_TRACE(tmove);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtmove(tmove);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, ZaGePoint3d(10, 0, 0), ZaGePoint3d(14, 20, 0), true);
    r.m_userDefTextPos = true;
    r.m_textPosition = ZaGePoint3d(30, 30, 0);
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    expectNear(r.m_leaderEndPoint, ZaGePoint3d(14, 20, 0));
    expectNear(r.m_textPosition, ZaGePoint3d(30, 30, 0));
  }
}

void setUp(ZaArcDimRecomputor& r, const ZaGePoint3d& x1, const ZaGePoint3d& x2, const ZaGePoint3d& arcPoint) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_centerPoint = ZaGePoint3d(0, 0, 0);
  r.m_xLine1Point = x1;
  r.m_xLine2Point = x2;
  r.m_arcPoint = arcPoint;
  r.m_arcSymbolType = 2;
}

ZaGePoint3d polar(double degrees, double radius) {
  return ZaGePoint3d(radius * std::cos(degrees * M_PI / 180), radius * std::sin(degrees * M_PI / 180), 0);
}

// Catches the wrong one of the two arcs measured, a measurement that
// depends on the order of the definition points, one not scaled by
// DIMLFAC or taken off the plane.
TEST(ZaArcDimRecomputor, Measurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d x1, x2, arcPoint;
    double lfac, measurement;
  } rows[] = {
      {"quarter arc", {10, 0, 0}, {0, 10, 0}, polar(45, 15), 1, 15.707963267948966},
      {"the other arc", {10, 0, 0}, {0, 10, 0}, polar(225, 15), 1, 47.12388980384689},
      {"points swapped", {0, 10, 0}, {10, 0, 0}, polar(45, 15), 1, 15.707963267948966},
      {"points swapped, other arc", {0, 10, 0}, {10, 0, 0}, polar(225, 15), 1, 47.12388980384689},
      {"DIMLFAC 2", {10, 0, 0}, {0, 10, 0}, polar(45, 15), 2, 31.41592653589793},
      {"point off the plane", {10, 0, 4}, {0, 10, -3}, polar(45, 15), 1, 15.707963267948966},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaArcDimRecomputor> r;
    setUp(r, row.x1, row.x2, row.arcPoint);
    r.m_dimlfac = row.lfac;
    r.updateMeasurement(s.get());
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
    expectNear(r.m_arcPoint, row.arcPoint);  // measuring does not move it
  }
  ZaStaticRxObject<ZaDbArcDimRecomputePEImpl> pe;
  EXPECT_EQ(pe.createRecomputor()->getDimTypeFlag(), 8);
}

// Catches extension lines that are not parallel to the bisector for a
// flat arc, or not radial for a wide one, and a dimension arc off the arc
// point's radius.
TEST(ZaArcLenRecomputorEngine, ExtensionLinePoints) {
  struct Row {
    const char* name;
    double from, to;
    ZaGePoint3d p1, p2;
  } rows[] = {
      // 60 degrees: X1 + s * (cos 30, sin 30) on the circle of radius 15.
      {"60 degrees", 0, 60, {14.74744871391589, 2.7409407929432814, 0}, {9.747448713915894, 11.401194830787668, 0}},
      {"120 degrees", 0, 120, polar(0, 15), polar(120, 15)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArcLenRecomputorEngine e;
    e.m_defPoint1 = polar(row.from, 10);
    e.m_defPoint2 = polar(row.to, 10);
    e.m_arcPoint = polar((row.from + row.to) / 2, 15);
    e.transformBy(ZaGeMatrix3d::kIdentity);
    e.calcExtLinePoints();
    expectNear(e.m_dimLinePoint1, row.p1);
    expectNear(e.m_dimLinePoint2, row.p2);
    EXPECT_NEAR(e.m_arcRadius, 15, 1e-12);
    expectNear(e.m_arcMidPoint, polar((row.from + row.to) / 2, 15));
  }
}

// Catches text justified towards extension line 2 (DIMJUST 1) that does not
// keep the symbol before it clear of the arrowhead: on a 120-degree arc of
// radius 15 with arrowheads of 0.5 and a text 2 by 1 (no gap), the text's
// middle lies the chord angle of half its box and the arrowhead's angle
// before the arc's end. The box before the text takes in the half circle
// (1.8 heights); with an inspection label the box is the row's (the text
// and a label 1 wide: half of 3) and the symbol before it adds 0.9
// heights; a symbol above the text adds nothing.
TEST(ZaArcLenRecomputorEngine, JustifiedTextKeepsTheSymbolClear) {
  struct Row {
    short symbol;
    bool label;
    double halfBox;
  } rows[] = {{2, false, 1.0}, {0, false, 1.9}, {1, false, 1.0}, {2, true, 1.5}, {0, true, 2.4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.symbol << " " << row.label);
    ZaArcLenRecomputorEngine e;
    e.m_defPoint1 = polar(0, 10);
    e.m_defPoint2 = polar(120, 10);
    e.m_arcPoint = polar(60, 15);
    e.m_arcSymbolType = row.symbol;
    e.transformBy(ZaGeMatrix3d::kIdentity);
    e.calcExtLinePoints();
    e.calcExtLineAngles();
    e.setAszParams(0.5, 0.5, 0.5, false, false);
    e.setTextParams(1, 0, 0);
    e.setInspection(row.label, false, false);
    e.m_textWidth = 2;
    e.m_textHeight = 1;
    e.m_textExtents.set(ZaGePoint3d(-1, -0.5, 0), ZaGePoint3d(1, 0.5, 0));
    e.m_labelExtents.set(ZaGePoint3d(-0.5, -0.5, 0), ZaGePoint3d(0.5, 0.5, 0));
    e.m_textPosition = e.m_arcMidPoint;
    e.applyArcParam();
    e.adjustTextByHor(0);
    const auto chord = [](double c) { return std::acos(1 - c * c / (2 * 15.0 * 15.0)); };
    const double expected = 120 * M_PI / 180 - chord(0.5) - chord(row.halfBox);
    EXPECT_NEAR(std::atan2(e.m_textPosition.y, e.m_textPosition.x), expected, 1e-9);
    EXPECT_NEAR(e.m_textPosition.distanceTo(ZaGePoint3d(0, 0, 0)), 15, 1e-9);
  }
}

// Catches a symbol of the wrong size or place, or a text box that does not
// take it in: text height 2.5 and width 10 at (3, 4) with a gap of 0.5.
// Before the text: radius 2 about (tx - 7.5, ty - 1), a half circle from 0
// to pi, the box's left side at its left end; with an inspection label
// the row's width (text, label and the label's two gaps: 11) less one
// height and 0.7 heights of room. Above the text:
// radius 2.71875 about (tx, ty + 0.03125) from 0.809784 to 2.33181, the
// box's top at its start (y computed once with python3).
TEST(ZaArcLenRecomputorEngine, ArcSymbolPlacesAndWidensTheBox) {
  struct Row {
    short symbol;
    bool label;
    double cx, cy, r, start, end;
    double boxX0, boxY1;  // with the symbol, before the gap
  } rows[] = {
      {0, false, 3 - 7.5, 4 - 1, 2, 0, M_PI, 3 - 7.5 - 2, 4 + 1.25},
      {1, false, 3, 4 + 0.03125, 2.71875, 0.809784, 2.33181, 3 - 5, 4 + 2.0000008014307573},
      {0, true, 3 - 8.5 / 2 - 1.75 - 2, 4 - 1, 2, 0, M_PI, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.symbol << " " << row.label);
    ZaArcLenRecomputorEngine e;
    e.setTextParams(0, 0, 0.5);
    e.m_arcSymbolType = row.symbol;
    e.m_textWidth = 10;
    e.m_textHeight = 2.5;
    e.m_textExtents.set(ZaGePoint3d(-5, -1.25, 0), ZaGePoint3d(5, 1.25, 0));
    if (row.label) {
      // A label of no width: the row is the text and the label's gaps.
      e.setInspection(true, false, false);
      e.m_labelExtents.set(ZaGePoint3d(0, -1, 0), ZaGePoint3d(0, 1, 0));
      e.m_rateExtents.set(ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 0, 0));
    }
    e.m_textPosition = ZaGePoint3d(3, 4, 0);
    e.applyArcParam();
    EXPECT_NEAR(e.m_arcSymbol.center().x, row.cx, 1e-12);
    EXPECT_NEAR(e.m_arcSymbol.center().y, row.cy, 1e-12);
    EXPECT_NEAR(e.m_arcSymbol.radius(), row.r, 1e-12);
    EXPECT_NEAR(e.m_arcSymbol.startAngFromXAxis(), row.start, 1e-12);
    EXPECT_NEAR(e.m_arcSymbol.endAngFromXAxis(), row.end, 1e-12);
    if (row.label) continue;
    e.addGapToTextExtents(true);
    EXPECT_NEAR(e.m_textBoxExtents.minPoint().x, row.boxX0 - 0.5, 1e-9);
    EXPECT_NEAR(e.m_textBoxExtents.maxPoint().y, row.boxY1 + 0.5, 1e-9);
    EXPECT_NEAR(e.m_textBoxExtents.maxPoint().x, 3 + 5 + 0.5, 1e-12);
    EXPECT_NEAR(e.m_textBoxExtents.minPoint().y, 4 - 1.25 - 0.5, 1e-12);
    e.addGapToTextExtents(false);
    EXPECT_NEAR(e.m_textBoxExtents.minPoint().x, 3 - 5 - 0.5, 1e-12);
    EXPECT_NEAR(e.m_textBoxExtents.maxPoint().y, 4 + 1.25 + 0.5, 1e-12);
  }
}

// Catches a dimension arc broken around a box that leaves out the symbol,
// or around a box widened on both sides: a 90-degree arc of radius 15, a
// text 2 by 1 (no gap) at its top, flat; the half circle before the text
// reaches 1.8 heights left of it, so the break runs from the text's right
// edge to x = -2.8 (angles computed once with python3).
TEST(ZaArcLenRecomputorEngine, ArcBreaksAroundTheSymbol) {
  for (short symbol : {2, 0}) {
    SCOPED_TRACE(symbol);
    ZaArcLenRecomputorEngine e;
    e.m_defPoint1 = polar(45, 10);
    e.m_defPoint2 = polar(135, 10);
    e.m_arcPoint = polar(90, 15);
    e.m_arcSymbolType = symbol;
    e.transformBy(ZaGeMatrix3d::kIdentity);
    e.calcExtLinePoints();
    e.calcExtLineAngles();
    e.setTextParams(0, 0, 0);
    e.m_textWidth = 2;
    e.m_textHeight = 1;
    e.m_textExtents.set(ZaGePoint3d(-1, -0.5, 0), ZaGePoint3d(1, 0.5, 0));
    e.m_textPosition = ZaGePoint3d(0, 15, 0);
    e.applyArcParam();
    e.intersectTextBoxWithDimArc(true);
    EXPECT_EQ(e.m_dimLineParts, 2);
    EXPECT_NEAR(e.m_textBreakStartAngle, 1.5040801783846713, 1e-9);
    EXPECT_NEAR(e.m_textBreakEndAngle, symbol == 0 ? 1.758564401868189 : 1.6375124752051218, 1e-9);
  }
}
}  // namespace zatest_ZaOrdinateArcDimRecomputorTest
