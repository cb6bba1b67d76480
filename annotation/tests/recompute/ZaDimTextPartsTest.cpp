// The parts of a dimension's text in the radial, diametric, ordinate and
// angular blocks: the lower text after "\X" with its alignment code and frame, the
// box of a negative DIMGAP, the inspection frame with label and rate; and
// the radial block's ticks and centre mark. The expected counts and sizes
// are the worked cases of the block rules (ticks of 2 x 0.18 x sqrt 2,
// centre lines from 0.18 to 1.09 for DIMCEN -0.09 on a radius of 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "annotation/recompute/ZaAngularDimRecomputor.h"
#include "annotation/recompute/ZaOrdinateDimRecomputor.h"
#include "annotation/recompute/ZaRadialDimRecomputor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "DimBuildRuntime.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDimTextPartsTest {
using BuildRuntime = DimBuildRuntime;

ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimscale(1.0);
  v.setDimasz(1.0);
  v.setDimtxt(1.0);
  v.setDimexo(0.5);
  v.setDimexe(0.0);
  v.setDimgap(0.25);
  v.setDimtad(0);
  v.setDimtsz(0.0);
  v.setDimcen(0.0);
  v.setDimdec(2);
  v.setDimzin(0);
  v.setDimtolj(0);
  return s;
}

ZaDimensionInfo& vars(ZaDbDimStyleTableRecord* s) { return s->dimStyleImpl()->m_vars; }

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

/// What a block holds, by kind, in its order.
struct Parts {
  std::vector<ZaDbMText*> texts;
  std::vector<ZaDbLine*> lines;
  std::size_t arcs = 0, points = 0;
};

Parts parts(const ZaDimEntityArray& ents) {
  Parts p;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
    if (ZaDbMText* t = ZaDbMText::cast(e.get()).get()) p.texts.push_back(t);
    else if (ZaDbLine* l = ZaDbLine::cast(e.get()).get()) p.lines.push_back(l);
    else if (ZaDbArc::cast(e.get())) ++p.arcs;
    else if (ZaDbPoint::cast(e.get())) ++p.points;
  }
  return p;
}

std::wstring contents(const ZaDbMText* t) { return t->contents().c_str(); }

/// Lines without a dimension-line number: frames, boxes and centre marks.
std::vector<ZaDbLine*> unnumbered(const Parts& p) {
  std::vector<ZaDbLine*> out;
  for (ZaDbLine* l : p.lines)
    if (dimLineIndex(l) == -1) out.push_back(l);
  return out;
}

/// The block build; a ZaError fails the test with its message.
void build(ZaDimRecomputor& r, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* s) {
  try {
    r.preprocessDimPoints(s);
    r.updateMeasurement(s);
    r.buildDimension(ents, s);
  } catch (const ZaError& e) {
    const ZaString m = e.description();
    ADD_FAILURE() << "ZaError: " << std::string(m.c_str(), m.c_str() + m.getLength()) << " (" << int(e.code()) << ")";
  }
}

/// A radial dimension of radius 10 about the origin with its chord point
/// on the X axis, numbered lines, and the user's text `text`.
void setUp(ZaRadialDimRecomputor& r, ZaDbDatabase* db, const wchar_t* text) {
  r.m_database = db;
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_defPoint = ZaGePoint3d(0, 0, 0);
  r.m_chordPoint = ZaGePoint3d(10, 0, 0);
  r.m_dimensionText = text;
  r.m_useDimLineIndex = true;
}

/// The four corners of a closed loop of lines, in order, when they are
/// one.
bool closedLoop(const std::vector<ZaDbLine*>& ls) {
  if (ls.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (ls[i]->endPoint().distanceTo(ls[(i + 1) % 4]->startPoint()) > 1e-9) return false;
  return true;
}

/// Whether `p` lies inside the loop's axis-parallel bounds; across the
/// text (y) only, where the texts have no measured width (the tests' fonts
/// give none) and the loop is as wide as its gaps.
bool inside(const ZaGePoint3d& p, const std::vector<ZaDbLine*>& ls) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const ZaDbLine* l : ls)
    for (const ZaGePoint3d& q : {l->startPoint(), l->endPoint()}) {
      lo[0] = std::min(lo[0], q.x), lo[1] = std::min(lo[1], q.y);
      hi[0] = std::max(hi[0], q.x), hi[1] = std::max(hi[1], q.y);
    }
  return p.x >= lo[0] && p.x <= hi[0] && p.y > lo[1] && p.y < hi[1];
}

// Catches a radial text that keeps its "\X" code or loses its lower part,
// a lower text above the upper one or without the DIMTOLJ code, and a
// frame of a negative DIMGAP that is not one closed loop round both parts
// (or is numbered as part of the dimension line).
TEST(ZaRadialDimRecomputor, LowerTextAfterTheSplit) {
  BuildRuntime rt;
  const struct {
    const char* name;
    short tolj;
    double gap;
    const wchar_t *upper, *lower;
    std::size_t frameLines;
  } rows[] = {
      {"DIMTOLJ 1", 1, 0.25, L"\\A1;R10.00", L"\\A1;+0.1", 0},
      {"DIMTOLJ 0", 0, 0.25, L"R10.00", L"+0.1", 0},
      {"negative DIMGAP", 0, -0.25, L"R10.00", L"+0.1", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtolj(row.tolj);
    vars(s.get()).setDimgap(row.gap);
    ZaRxObjectImpl<ZaRadialDimRecomputor> r;
    setUp(r, rt.db.get(), L"<>\\X+0.1");
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(contents(p.texts[0]), row.upper);
    EXPECT_EQ(contents(p.texts[1]), row.lower);
    // The lower text stands below the upper one, across the text.
    const ZaGeVector3d down = -p.texts[0]->direction().perpVector();
    EXPECT_GT((p.texts[1]->location() - p.texts[0]->location()).dotProduct(down), 0.5);
    const std::vector<ZaDbLine*> frame = unnumbered(p);
    ASSERT_EQ(frame.size(), row.frameLines);
    if (frame.empty()) continue;
    EXPECT_TRUE(closedLoop(frame));
    EXPECT_TRUE(inside(p.texts[0]->location(), frame));
    EXPECT_TRUE(inside(p.texts[1]->location(), frame));
  }
}

// Catches a radial text with no box for a negative DIMGAP, a box that is
// not the text's extents grown by |DIMGAP|, and a box for a positive one.
TEST(ZaRadialDimRecomputor, NegativeGapBoxesTheText) {
  BuildRuntime rt;
  for (double gap : {0.25, -0.25}) {
    SCOPED_TRACE(gap);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimgap(gap);
    ZaRxObjectImpl<ZaRadialDimRecomputor> r;
    setUp(r, rt.db.get(), L"");
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), 1u);
    const std::vector<ZaDbLine*> box = unnumbered(p);
    if (gap > 0) {
      EXPECT_TRUE(box.empty());
      continue;
    }
    ASSERT_EQ(box.size(), 4u);
    EXPECT_TRUE(closedLoop(box));
    const double w = p.texts[0]->actualWidth(), h = p.texts[0]->actualHeight();
    // The text runs along the radius (X): bottom, right, top and left.
    EXPECT_NEAR(box[0]->startPoint().distanceTo(box[0]->endPoint()), w + 0.5, 1e-6);
    EXPECT_NEAR(box[1]->startPoint().distanceTo(box[1]->endPoint()), h + 0.5, 1e-6);
    EXPECT_TRUE(inside(p.texts[0]->location(), box));
  }
}

// Catches an inspection radial dimension without its frame, label or rate,
// texts out of the frame's order, or a lower text drawn beside the frame:
// label, rate and round ends give 2 frame lines, 2 separators and 2 arcs,
// pointed ends 2 lines, 2 separators and 4 end lines, label and rate alone
// with a positive gap nothing, with a negative gap a box of 4.
TEST(ZaRadialDimRecomputor, InspectionFrameAndTexts) {
  BuildRuntime rt;
  const struct {
    const char* name;
    int flags;
    double gap;
    std::size_t lines, arcs;
  } rows[] = {
      {"round ends", 0x31, 0.25, 4, 2},
      {"pointed ends", 0x32, 0.25, 8, 0},
      {"label and rate only", 0x30, 0.25, 0, 0},
      {"label and rate, negative gap", 0x30, -0.25, 4, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimgap(row.gap);
    ZaRxObjectImpl<ZaRadialDimRecomputor> r;
    setUp(r, rt.db.get(), L"<>\\X+0.1");
    r.m_inspection = true;
    r.m_inspectionFrame = row.flags;
    r.m_inspectionLabel = L"A";
    r.m_inspectionRate = L"100%";
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), 3u);  // no lower text in an inspection frame
    EXPECT_EQ(contents(p.texts[0]), L"R10.00");
    EXPECT_EQ(contents(p.texts[1]), L"A");
    EXPECT_EQ(contents(p.texts[2]), L"100%");
    EXPECT_EQ(unnumbered(p).size(), row.lines);
    EXPECT_EQ(p.arcs, row.arcs);
    // Label, value and rate in a row along the text.
    const ZaGeVector3d along = p.texts[0]->direction();
    EXPECT_LT((p.texts[1]->location() - p.texts[0]->location()).dotProduct(along), 0);
    EXPECT_GT((p.texts[2]->location() - p.texts[0]->location()).dotProduct(along), 0);
  }
}

// Catches a text placed by the user that is split (it becomes one text
// with a paragraph break) and a text of a single blank that still makes a
// text or a box.
TEST(ZaRadialDimRecomputor, TextsThatDoNotSplit) {
  BuildRuntime rt;
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  vars(s.get()).setDimgap(-0.25);
  ZaRxObjectImpl<ZaRadialDimRecomputor> user;
  setUp(user, rt.db.get(), L"<>\\X+0.1");
  user.m_userDefTextPos = true;
  user.m_textPosition = ZaGePoint3d(15, 3, 0);
  vars(s.get()).setDimtmove(2);
  ZaDimEntityArray ents;
  build(user, ents, s.get());
  Parts p = parts(ents);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(contents(p.texts[0]), L"R10.00\\P+0.1");

  ZaRxObjectImpl<ZaRadialDimRecomputor> blank;
  setUp(blank, rt.db.get(), L" ");
  ZaDimEntityArray none;
  build(blank, none, s.get());
  p = parts(none);
  EXPECT_TRUE(p.texts.empty());
  EXPECT_TRUE(unnumbered(p).empty());
  EXPECT_FALSE(p.lines.empty());  // the dimension line is still drawn
  EXPECT_EQ(p.points, 2u);
}

// The ticks and centre marks of the radial block: DIMTSZ 0.18 draws ticks
// of 2 x 0.18 x sqrt 2 at 45 degrees to the line; DIMCEN -0.09 on a radius
// of 1 with the line outside the circle gives two mark lines of 0.18 and
// four centre lines from 0.18 to 1.09 off the centre; DIMCEN 0.09 the two
// marks alone; DIMCEN 0 or DIMTOFL on nothing.
TEST(ZaRadialDimRecomputor, TicksAndCentreMarks) {
  BuildRuntime rt;
  const struct {
    const char* name;
    double tsz, cen;
    bool tofl;
    std::size_t marks, centreLines, ticks;
  } rows[] = {
      {"ticks", 0.18, 0.0, false, 0, 0, 1},
      {"centre lines", 0.0, -0.09, false, 2, 4, 0},
      {"centre mark", 0.0, 0.09, false, 2, 0, 0},
      {"DIMCEN 0", 0.0, 0.0, false, 0, 0, 0},
      {"DIMTOFL on", 0.0, -0.09, true, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtsz(row.tsz);
    vars(s.get()).setDimcen(row.cen);
    vars(s.get()).setDimtofl(row.tofl);
    vars(s.get()).setDimatfit(3);  // text and arrowheads outside the circle
    ZaRxObjectImpl<ZaRadialDimRecomputor> r;
    setUp(r, rt.db.get(), L" ");
    r.m_chordPoint = ZaGePoint3d(1, 0, 0);
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    std::size_t marks = 0, centreLines = 0, ticks = 0;
    for (const ZaDbLine* l : parts(ents).lines) {
      const ZaGePoint3d a = l->startPoint(), b = l->endPoint();
      const double ra = a.distanceTo(ZaGePoint3d::kOrigin), rb = b.distanceTo(ZaGePoint3d::kOrigin);
      const double len = a.distanceTo(b);
      if (std::fabs(ra - 0.09) < 1e-9 && std::fabs(rb - 0.09) < 1e-9 && std::fabs(len - 0.18) < 1e-9) ++marks;
      if (std::fabs(std::min(ra, rb) - 0.18) < 1e-9 && std::fabs(std::max(ra, rb) - 1.09) < 1e-9) ++centreLines;
      const ZaGeVector3d v = b - a;
      if (std::fabs(len - 2 * 0.18 * std::sqrt(2.0)) < 1e-9 && std::fabs(std::fabs(v.x) - std::fabs(v.y)) < 1e-9)
        ++ticks;
    }
    EXPECT_EQ(marks, row.marks);
    EXPECT_EQ(centreLines, row.centreLines);
    if (row.ticks == 0) {
      EXPECT_EQ(ticks, 0u);
    } else {
      EXPECT_GE(ticks, row.ticks);
    }
  }
}
}  // namespace zatest_ZaDimTextPartsTest

namespace zatest_ZaDimTextPartsTest {
std::size_t countOf(const ZaDimEntityArray& ents, ZaRxClass* c) {
  std::size_t n = 0;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) n += e->isA() == c;
  return n;
}

std::size_t numbered(const Parts& p) { return p.lines.size() - unnumbered(p).size(); }

// DIMSD2 alone takes a radial dimension's line and its arrowhead at the
// chord point; DIMSD1 alone changes nothing; a diametric dimension needs
// both. Catches the halves read the wrong way round or the diametric
// rule applied to radial dimensions.
TEST(ZaRadialDimRecomputor, SuppressedLineHalves) {
  BuildRuntime rt;
  const struct {
    const char* name;
    bool diametric, sd1, sd2, drawn;
  } rows[] = {
      {"radial", false, false, false, true},          {"radial, DIMSD1", false, true, false, true},
      {"radial, DIMSD2", false, false, true, false},  {"diametric", true, false, false, true},
      {"diametric, DIMSD2", true, false, true, true}, {"diametric, both", true, true, true, false},
  };
  // The arrowheads of each kind with nothing suppressed.
  std::size_t plainArrows[2] = {0, 0};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimsd1(row.sd1);
    vars(s.get()).setDimsd2(row.sd2);
    ZaRxObjectImpl<ZaRadialDimRecomputor> radial;
    ZaRxObjectImpl<ZaDiametricDimRecomputor> diametric;
    ZaRadialDimRecomputor& r = row.diametric ? static_cast<ZaRadialDimRecomputor&>(diametric) : radial;
    setUp(r, rt.db.get(), L" ");
    if (row.diametric) r.m_defPoint = ZaGePoint3d(-10, 0, 0);
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const std::size_t arrows = countOf(ents, ZaDbSolid::desc());
    if (!row.sd1 && !row.sd2) plainArrows[row.diametric] = arrows;
    EXPECT_GT(plainArrows[row.diametric], 0u);
    EXPECT_EQ(numbered(parts(ents)) > 0, row.drawn);
    EXPECT_EQ(arrows, row.drawn ? plainArrows[row.diametric] : 0u);
  }
}

// A radius line turns to point at a text the user placed (DIMTMOVE 0):
// the chord point (10,0) moves onto the text's ray, or, for a text on the
// far side of the centre, onto the ray's opposite, staying on its own
// side; a turned text never drags it. A leader length on a text at its
// home place is used up: the text becomes the user's and 0 is written
// back.
TEST(ZaRadialDimRecomputor, ChordPointFollowsTheUsersText) {
  BuildRuntime rt;
  const double k = 10 / std::hypot(20.0, 1.0);
  const struct {
    const char* name;
    ZaGePoint3d text;
    double rotation;
    ZaGePoint3d chord;
  } rows[] = {
      {"text above", {0, 20, 0}, 0, {0, 10, 0}},
      {"text beyond the centre", {-20, 1, 0}, 0, {20 * k, -k, 0}},
      {"turned text", {0, 20, 0}, 0.3, {10, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtmove(0);
    vars(s.get()).setDimatfit(0);
    vars(s.get()).setDimtih(false);
    vars(s.get()).setDimtoh(false);
    ZaRxObjectImpl<ZaRadialDimRecomputor> r;
    setUp(r, rt.db.get(), L"");
    r.m_userDefTextPos = true;
    r.m_textPosition = row.text;
    r.m_textRotation = row.rotation;
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    expectNear(r.m_chordPoint, row.chord);
  }
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  ZaRxObjectImpl<ZaRadialDimRecomputor> r;
  setUp(r, rt.db.get(), L"");
  r.m_leaderLength = 4;
  ZaDimEntityArray ents;
  build(r, ents, s.get());
  EXPECT_EQ(r.m_leaderLength, 0.0);
  EXPECT_TRUE(r.m_leaderLengthChanged);
  EXPECT_TRUE(r.m_userDefTextPos);
}
}  // namespace zatest_ZaDimTextPartsTest

namespace zatest_ZaDimTextPartsTest {
/// An X-datum ordinate dimension of the feature (10,0) with the leader end
/// `leaderEnd` and the user's text `text`.
void setUp(ZaOrdinateDimRecomputor& r, ZaDbDatabase* db, const ZaGePoint3d& leaderEnd, const wchar_t* text) {
  r.m_database = db;
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_definingPoint = ZaGePoint3d(10, 0, 0);
  r.m_leaderEndPoint = leaderEnd;
  r.m_defPoint = ZaGePoint3d(0, 0, 0);
  r.m_usingXAxis = true;
  r.m_dimensionText = text;
  r.m_useDimLineIndex = true;
}


// The split pair of an automatically placed ordinate text straddles the
// leader: with DIMGAP 0.25 and texts 1 high (the tests' fonts measure no
// width), the box of the pair is the gaps alone, so the text point lies
// 0.25 past the leader end (10,20); the upper text moves half its height
// and both gaps across the leader (to x 9.25) and the lower one stands two
// gaps and both half heights beyond it (x 10.75). Catches a text that is
// not split, a box measured with the parts' height, a lower text on the
// wrong side, a missing DIMTOLJ code, and a frame round both parts that is
// not one closed loop.
TEST(ZaOrdinateDimRecomputor, SplitTextStraddlesTheLeader) {
  BuildRuntime rt;
  const struct {
    const char* name;
    short tolj;
    double gap;
    const wchar_t* lower;
    std::size_t frameLines;
  } rows[] = {
      {"DIMTOLJ 0", 0, 0.25, L"+0.1", 0},
      {"DIMTOLJ 1", 1, 0.25, L"\\A1;+0.1", 0},
      {"negative DIMGAP", 0, -0.25, L"+0.1", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtolj(row.tolj);
    vars(s.get()).setDimgap(row.gap);
    ZaCmColor leaderColour;
    leaderColour.setColorIndex(3);
    vars(s.get()).setDimclre(leaderColour);  // the frame is drawn like the leader
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, rt.db.get(), ZaGePoint3d(10, 20, 0), L"<>\\X+0.1");
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(contents(p.texts[1]), row.lower);
    expectNear(r.m_textPosition, ZaGePoint3d(10, 20.25, 0));
    expectNear(p.texts[0]->location(), ZaGePoint3d(9.25, 20.25, 0));
    expectNear(p.texts[1]->location(), ZaGePoint3d(10.75, 20.25, 0));
    EXPECT_NEAR(p.texts[1]->direction().y, 1, 1e-12);  // along the leader
    const std::vector<ZaDbLine*> frame = unnumbered(p);
    ASSERT_EQ(frame.size(), row.frameLines);
    if (frame.empty()) continue;
    EXPECT_TRUE(closedLoop(frame));
    EXPECT_EQ(frame[0]->colorIndex(), 3);
    const ZaGePoint3d a = p.texts[0]->location(), b = p.texts[1]->location();
    // Across the texts (x here) both lie inside the frame.
    double lo = 1e300, hi = -1e300;
    for (const ZaDbLine* l : frame) {
      lo = std::min({lo, l->startPoint().x, l->endPoint().x});
      hi = std::max({hi, l->startPoint().x, l->endPoint().x});
    }
    EXPECT_TRUE(lo < a.x && a.x < hi && lo < b.x && b.x < hi) << lo << " " << hi;
  }
}

// A moved text that held "\X" is one text with a paragraph break, and its
// leader end is not lowered under it for DIMTAD 1: the text at (30,30)
// with DIMTMOVE 0, seen along the leader, leaves its box (0.25 either side
// along the text) at (30,29.75), the side of the feature; a text without
// the code moves the end by half the box height (1 and both gaps) against
// the text's top, to x 30.75.
TEST(ZaOrdinateDimRecomputor, MovedTextWithTheCodeStaysOnItsMiddleLine) {
  BuildRuntime rt;
  const struct {
    const wchar_t* text;
    const wchar_t* shown;
    ZaGePoint3d leaderEnd;
  } rows[] = {
      {L"<>\\X+0.1", L"10.00\\P+0.1", {30, 29.75, 0}},
      {L"<>", L"10.00", {30.75, 29.75, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << std::string(row.text, row.text + std::wcslen(row.text)));
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimtad(1);
    vars(s.get()).setDimtmove(0);
    ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
    setUp(r, rt.db.get(), ZaGePoint3d(14, 20, 0), row.text);
    r.m_userDefTextPos = true;
    r.m_textPosition = ZaGePoint3d(30, 30, 0);
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(contents(p.texts[0]), row.shown);
    expectNear(r.m_leaderEndPoint, row.leaderEnd);
  }
}

// Catches an inspection ordinate dimension without its frame, label or
// rate: label, rate and round ends give 2 frame lines, 2 separators and 2
// arcs, and the texts follow the frame as value, label, rate.
TEST(ZaOrdinateDimRecomputor, InspectionFrameAndTexts) {
  BuildRuntime rt;
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  ZaRxObjectImpl<ZaOrdinateDimRecomputor> r;
  setUp(r, rt.db.get(), ZaGePoint3d(10, 20, 0), L"");
  r.m_inspection = true;
  r.m_inspectionFrame = 0x31;
  r.m_inspectionLabel = L"A";
  r.m_inspectionRate = L"100%";
  ZaDimEntityArray ents;
  build(r, ents, s.get());
  const Parts p = parts(ents);
  ASSERT_EQ(p.texts.size(), 3u);
  EXPECT_EQ(contents(p.texts[0]), L"10.00");
  EXPECT_EQ(contents(p.texts[1]), L"A");
  EXPECT_EQ(contents(p.texts[2]), L"100%");
  EXPECT_EQ(unnumbered(p).size(), 4u);
  EXPECT_EQ(p.arcs, 2u);
  EXPECT_EQ(p.points, 3u);
}
}  // namespace zatest_ZaDimTextPartsTest

namespace zatest_ZaDimTextPartsTest {
// Catches an angular text that keeps its "\X" code (it never splits: the
// code becomes a paragraph break) and an inspection angular dimension
// without its frame, label or rate: label, rate and round ends add 2 frame
// lines, 2 separators and 2 arcs, none of them numbered as the dimension
// line, and the texts follow the frame as value, label, rate.
TEST(Za3PointAngularDimRecomputor, InspectionFrameAndTexts) {
  BuildRuntime rt;
  for (bool inspection : {false, true}) {
    SCOPED_TRACE(inspection);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    vars(s.get()).setDimadec(0);
    ZaRxObjectImpl<Za3PointAngularDimRecomputor> r;
    r.m_database = rt.db.get();
    r.m_normal = ZaGeVector3d::kZAxis;
    r.m_dimlfac = 1.0;
    r.m_centerPoint = ZaGePoint3d(0, 0, 0);
    r.m_xLine1Point = ZaGePoint3d(10, 0, 0);
    r.m_xLine2Point = ZaGePoint3d(0, 10, 0);
    r.m_defPoint = ZaGePoint3d(std::sqrt(112.5), std::sqrt(112.5), 0);  // on the arc of radius 15
    r.m_dimensionText = L"<>\\X+1";
    r.m_useDimLineIndex = true;
    r.m_inspection = inspection;
    r.m_inspectionFrame = 0x31;
    r.m_inspectionLabel = L"A";
    r.m_inspectionRate = L"100%";
    ZaDimEntityArray ents;
    build(r, ents, s.get());
    const Parts p = parts(ents);
    ASSERT_EQ(p.texts.size(), inspection ? 3u : 1u);
    EXPECT_EQ(contents(p.texts[0]), L"90%%d\\P+1");
    std::size_t frameArcs = 0;
    for (const ZaSmartPtr<ZaDbEntity>& e : ents) frameArcs += ZaDbArc::cast(e.get()) && dimLineIndex(e.get()) == -1;
    EXPECT_EQ(unnumbered(p).size(), inspection ? 4u : 0u);
    EXPECT_EQ(frameArcs, inspection ? 2u : 0u);
    if (!inspection) continue;
    EXPECT_EQ(contents(p.texts[1]), L"A");
    EXPECT_EQ(contents(p.texts[2]), L"100%");
  }
}
}  // namespace zatest_ZaDimTextPartsTest
