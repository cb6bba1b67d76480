// Vertical MText with fixed-advance fonts: words measured down their
// column, lines broken at the reference width and placed side by side by
// their pitch and their lead, stacks as long as their vertical measures,
// as golden draw logs.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextVerticalTest {
/// Every character advances half the height across and draws a stroke
/// from the base line's start up to the height; it gives no vertical
/// advance, so down a column each character takes one text size.
class FixedFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (inks(c)) draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (inks(c)) geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.5, 0.0);
    return eOk;
  }
  static bool inks(wchar_t c) { return c != L' ' && c != wchar_t(0xA0); }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties& p) override {
    a.set(0.5 * p.m_trackingPercent, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

/// Draws like the fixed font across; down a column every character moves
/// the pen 0.8 down and strokes from (left, -0.7) to (left + 0.3, -0.1),
/// its pen move drawn too when pen moves are asked for, as shape fonts do.
class ColumnFont : public FixedFont {
 public:
  double left = 0.1;
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties& p) override {
    if (!p.has(ZaTextProperties::kVertical)) return FixedFont::drawCharacter(c, a, draw, p);
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(left, -0.7, 0), ZaGePoint3d(left + 0.3, -0.1, 0)};
    const ZaGePoint3d move[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, -0.8, 0)};
    if (inks(c)) draw->rawGeometry().polyline(2, stroke);
    if (p.has(ZaTextProperties::kIncludePenUps)) draw->rawGeometry().polyline(2, move);
    a.set(0.0, -0.8);
    return eOk;
  }
};

struct Fixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<FixedFont> fixed;
  ZaStaticRxObject<ColumnFont> column;
  ZaGiTextStyle style;
  explicit Fixture(bool columnFont = false) {
    style.setFontObjects(columnFont ? static_cast<ZaFont*>(&column) : &fixed, nullptr);
  }
};

struct Layout {
  const wchar_t* contents;
  int attachment = 1;
  double width = 0.0;
  std::int16_t spacingStyle = 1;
  double spacingFactor = 1.0;
};

ZaDbMTextImpl* implOf(ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

/// A top-to-bottom MText of text height 1 at the origin.
auto verticalText(const Layout& s) {
  auto m = makeEnt<ZaDbMText>();
  m->setContents(s.contents);
  m->setTextHeight(1.0);
  m->setWidth(s.width);
  m->setAttachment(ZaDbMText::AttachmentPoint(s.attachment));
  m->setFlowDirection(ZaDbMText::kTtoB);
  ZaDbMTextImpl* r = implOf(m.get());
  r->renderData.lineSpacingStyle = s.spacingStyle;
  r->renderData.lineSpacingFactor = s.spacingFactor;
  return m;
}

/// The geometry lines the text draws.
std::vector<std::string> drawLog(Fixture& f, const Layout& s) {
  auto m = verticalText(s);
  ZaDbMTextImpl* r = implOf(m.get());
  GiDrawRecorder rec;
  r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) out.push_back(line.substr(0, line.find(" {")));
  return out;
}

using Log = std::vector<std::string>;

// Catches lines placed half a text size right of the pen instead of by
// their lead, lines that do not follow each other to the right by their
// pitch, attachments that do not lift each line by its own length, and
// stacks as long as they are wide. The fixed font inks "ab" across from 0
// to 1 (lead 0): the next line a third of a height either side of that on
// (5/3); the text is as wide as that and the last line's ink across (0.5
// for "c"), 13/6 in all, and as long as its longest line (2).
// - Exact spacing steps two heights; without Asian processing (no
//   reference width) it places from the location whatever the attachment.
// - The fraction "1" over "22" is 7/3 long down the column and its own
//   advance takes half a height back: it stands 7/3 below "a" (1 long),
//   "b" follows 7/3 + 1/2 below "a".
// - The diagonal "1" over "2": 2 high, u = 1 - (1/6 + 1) = -1/6, so it
//   stands 11/6 below "a" and "b" follows 11/6 - (-1/6 - 1/2) below it;
//   the diagonal through (1/2 + 1/6, 1 above the stack's base).
TEST(ZaDbMTextVertical, GoldenDrawLogs) {
  Fixture f;
  struct Row {
    const char* name;
    Layout setup;
    Log expected;
  } rows[] = {
      {"two paragraphs, top left", {L"ab\\Pc"}, {"text (0,0,0) \"ab\"", "text (1.66667,0,0) \"c\""}},
      {"wrapped at width 3", {L"ab cd", 1, 3.0}, {"text (0,0,0) \"ab\"", "text (1.66667,0,0) \"cd\""}},
      {"bottom right", {L"ab\\Pc", 9}, {"text (-2.16667,2,0) \"ab\"", "text (-0.5,1,0) \"c\""}},
      {"middle centre", {L"ab\\Pc", 5}, {"text (-1.08333,1,0) \"ab\"", "text (0.583333,0.5,0) \"c\""}},
      {"exact spacing", {L"a\\Pb", 1, 0.0, 2}, {"text (0,0,0) \"a\"", "text (2,0,0) \"b\""}},
      {"exact spacing, top right", {L"a\\Pb", 3, 0.0, 2}, {"text (0,0,0) \"a\"", "text (2,0,0) \"b\""}},
      {"exact spacing, top right, with a width", {L"a\\Pb", 3, 5.0, 2},
       {"text (-2.5,0,0) \"a\"", "text (-0.5,0,0) \"b\""}},
      {"fraction",
       {L"a\\S1/22;b"},
       {"text (0,0,0) \"a\"", "text (0.25,-2,0) \"1\"", "polyline (0,-2.16667,0) (1,-2.16667,0)",
        "text (0,-3.33333,0) \"22\"", "text (0,-3.83333,0) \"b\""}},
      {"diagonal",
       {L"a\\S1#2;b"},
       {"text (0,0,0) \"a\"", "text (0,-1.83333,0) \"1\"", "polyline (0.0930902,-2.65249,0) (1.24024,-1.01418,0)",
        "text (0.833333,-2.83333,0) \"2\"", "text (0,-3.5,0) \"b\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row) + " " + row.name);
    EXPECT_EQ(drawLog(f, row.setup), row.expected);
  }
}

// Catches the text's size taken from the wrong lines: across, the pitches
// and the last line's own ink across (an empty last line after a line
// break has none, so the text is one pitch wide); down, the longest line.
TEST(ZaDbMTextVertical, ActualSizeAndStyles) {
  Fixture f;
  struct Row {
    const wchar_t* contents;
    double width, height;
  } rows[] = {
      {L"ab", 1.0, 2.0},
      {L"ab\n", 5.0 / 3, 2.0},
      {L"ab\\Pc", 13.0 / 6, 2.0},
      {L"a\\Pbcd", 7.0 / 6 + 1.5, 3.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    auto m = verticalText({row.contents});
    implOf(m.get())->makeFragments(nullptr, &f.style);
    EXPECT_NEAR(m->actualWidth(), row.width, 1e-9);
    EXPECT_NEAR(m->actualHeight(), row.height, 1e-9);
  }
  // Words keep the vertical style; a stack's parts are horizontal text.
  auto m = verticalText({L"a\\S1/2;"});
  const ZaDbMTextLayoutResult& lay = implOf(m.get())->makeFragments(nullptr, &f.style);
  ASSERT_EQ(lay.fragments.size(), 3u);
  EXPECT_TRUE(lay.vertical);
  EXPECT_TRUE(lay.fragments[0].style.isVertical());
  EXPECT_FALSE(lay.fragments[1].style.isVertical());
  EXPECT_TRUE(lay.fragments[1].stackTop && lay.fragments[2].stackBottom);
}

// Catches words measured by a text size a character instead of the pen
// moves their font draws down the column, wrapping by the word's length
// with its ending blanks or by the pen rather than its ink, and lines not
// moved by their lead. Down the column "ab " takes 2.4 (its ink 1.4, from
// 0.1 below the top to 0.1 above the end of "b") and "cd" 1.6 (ink 1.4):
// "cd" fits a reference width of 3.8 and not 3.7. Across, the ink reaches
// from `left` to `left` + 0.3: each line moves left by `left`; the next
// line a third of a height either side of the ink on: 0.4 + 2/3 for the
// font inking from 0.1, 1/3 + 0.15 + 1/3 for the one centred on the pen.
// A bottom attachment lifts each line by its ink's length (1.4, 0.6); a
// colour change starts a fragment of its own within the line. An empty
// line (a second line break) reaches one text height across: 1/3 + 1 +
// 1/3 on.
TEST(ZaDbMTextVertical, WordsMeasuredDownTheirColumn) {
  struct Row {
    const char* name;
    double left;
    Layout setup;
    Log expected;
  } rows[] = {
      {"fits a width of 3.8", 0.1, {L"ab cd", 1, 3.8}, {"text (-0.1,0,0) \"ab cd\""}},
      {"wraps at 3.7", 0.1, {L"ab cd", 1, 3.7}, {"text (-0.1,0,0) \"ab\"", "text (0.966667,0,0) \"cd\""}},
      {"no wrapping at a tenth of the height", 0.1, {L"ab cd", 1, 0.1}, {"text (-0.1,0,0) \"ab cd\""}},
      {"a colour change", 0.1, {L"ab {\\C1;cd}"}, {"text (-0.1,0,0) \"ab \"", "text (-0.1,-2.4,0) \"cd\""}},
      {"bottom right", 0.1, {L"ab\\Pc", 9}, {"text (-1.5,1.4,0) \"ab\"", "text (-0.433333,0.6,0) \"c\""}},
      {"centred on the pen", -0.15, {L"ab\\Pc"}, {"text (0.15,0,0) \"ab\"", "text (0.966667,0,0) \"c\""}},
      // The line break joins the line that the long word filled alone
      // rather than leaving an empty line after it.
      {"a line break after a word alone on its line", 0.1, {L"abcdef\nx", 1, 2.0},
       {"text (-0.1,0,0) \"abcdef\"", "text (0.966667,0,0) \"x\""}},
      {"a line break after a word that fits", 0.1, {L"ab\n\nx", 1, 2.0},
       {"text (-0.1,0,0) \"ab\"", "text (2.63333,0,0) \"x\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row) + " " + row.name);
    Fixture f(true);
    f.column.left = row.left;
    EXPECT_EQ(drawLog(f, row.setup), row.expected);
  }
}

// Vertical line pitches worked out by hand for the column font (ink across
// from 0.1 to 0.4, the lines moved left by 0.1): a line with a stack steps
// by nine tenths of the text height and its ink across (the stack's parts,
// 0.5 wide); the spacing factor multiplies the at-least pitch (2 x (0.4 +
// 2/3)); exact spacing steps two text heights whatever the ink.
TEST(ZaDbMTextVertical, LinePitchFromTheInkAcross) {
  Fixture f(true);
  struct Row {
    const char* name;
    Layout setup;
    double lastX;
  } rows[] = {
      {"a stack", {L"\\S1/2;\\Pc"}, 0.9 + 0.5 - 0.1},
      {"at least, factor 2", {L"ab\\Pc", 1, 0.0, 1, 2.0}, 2 * (0.4 + 2.0 / 3) - 0.1},
      {"exactly", {L"ab\\Pc", 1, 0.0, 2}, 2 - 0.1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row) + " " + row.name);
    const Log log = drawLog(f, row.setup);
    ASSERT_FALSE(log.empty());
    std::ostringstream want;
    want << "text (" << row.lastX << ",0,0) \"c\"";
    EXPECT_EQ(log.back(), want.str());
  }
}

// A stack in a vertical column: its measures run down the column (the
// stack's height, no advance of its own past half a height back), the
// parts' widths across it; by hand for "1" over "22": u = 7/6 - (1/6 + 1)
// = 0.
TEST(ZaDbMTextVertical, StackMeasuresRunDownTheColumn) {
  Fixture f;
  TextProps run;
  run.style = f.style;
  run.style.setTextSize(1.0);
  run.style.setVertical(true);
  run.stacked = true;
  run.stack.top = L"1", run.stack.bottom = L"22", run.stack.kind = L'/';
  run.calculateSize(nullptr, true);
  EXPECT_TRUE(run.style.isVertical());
  EXPECT_NEAR(run.width, 2 + 1.0 / 3, 1e-9);
  EXPECT_NEAR(run.inkWidth, 2 + 1.0 / 3, 1e-9);
  EXPECT_NEAR(run.height, 1.0, 1e-9);
  EXPECT_NEAR(run.actualHeight, 1.0, 1e-9);
  EXPECT_NEAR(run.advance, -0.5, 1e-9);
  EXPECT_NEAR(run.boxMax.x, 1.0, 1e-9);
}
/// The fragments of `data` laid out top to bottom, as "x,y text".
std::vector<std::string> fragmentList(Fixture& f, ZaMTextRendererData data) {
  data.flowDirection = ZaDbMText::kTtoB;
  ZaColumnsData columns;
  std::vector<std::string> out;
  for (const ZaMTextFragmentData& fr : zaDbMTextLayout(data, columns, f.style, nullptr).fragments) {
    std::ostringstream s;
    s << fr.location.x << "," << fr.location.y << " "
      << std::string(fr.text.c_str(), fr.text.c_str() + fr.text.getLength());
    out.push_back(s.str());
  }
  return out;
}

// Catches words longer than a table cell's line left whole (they overrun
// the cell), split outside tables, or split into pieces whose ink overfills
// a line. Down the column each character of the column font takes 0.8 and
// inks 0.6 of it: a line of 2 holds the ink of two (1.4), not of three
// (2.2); the lines follow each other 0.4 + 2/3 apart.
TEST(ZaDbMTextVertical, TableCellsSplitWordsBetweenCharacters) {
  Fixture f(true);
  ZaMTextRendererData data;
  data.textHeight = 1.0;
  data.definedWidth = 2.0;
  data.contents = L"ab cdefgh";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"-0.1,0 ab", "0.966667,0 cdefgh"}));
  data.inTableBlock = 1;
  EXPECT_EQ(fragmentList(f, data),
            (std::vector<std::string>{"-0.1,0 ab", "0.966667,0 cd", "2.03333,0 ef", "3.1,0 gh"}));
  data.contents = L"abcde";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"-0.1,0 ab", "0.966667,0 cd", "2.03333,0 e"}));
}
// Catches stack parts that keep the vertical style, lose the height of
// their base point, or lose the fraction bar when the top is empty (it
// then goes with the bottom). By hand for the fixed font at height 1 from
// (1, 2, 3): "1" over "22" is 7/3 high, its bar half way up (2 + 7/6),
// the top a sixth above it centred on the bar (1 + 1/2 - 1/4); with no
// top the stack is 4/3 high and the bar stands a sixth above the bottom's
// ink (2 + 1/6 + 1); a tolerance has no bar.
TEST(ZaDbMTextVertical, StackedFragments) {
  Fixture f;
  struct Row {
    const wchar_t *top, *bottom;
    wchar_t kind;
    double topX, topY, bottomX, bottomY, barY;
    bool underline, overline;
  } rows[] = {
      {L"1", L"22", L'/', 1.25, 2 + 7.0 / 6 + 1.0 / 6, 1, 2, 2 + 7.0 / 6, true, false},
      {L"", L"22", L'/', 1.5, 2 + 2.0 / 3 + 1.0 / 6, 1, 2, 2 + 1.0 / 6 + 1, false, true},
      {L"1", L"22", L'^', 1, 2 + 7.0 / 6 + 1.0 / 6, 1, 2, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    TextProps run;
    run.style = f.style;
    run.style.setTextSize(1.0);
    run.style.setVertical(true);
    run.stacked = true;
    run.stack.top = row.top, run.stack.bottom = row.bottom, run.stack.kind = row.kind;
    run.calculateSize(nullptr, true);
    ZaMTextFragmentData top, bottom;
    run.getStackedFragments(ZaGePoint3d(1, 2, 3), top, bottom);
    EXPECT_TRUE(top.stackTop && bottom.stackBottom);
    EXPECT_FALSE(top.style.isVertical() || bottom.style.isVertical());
    EXPECT_STREQ(top.text.c_str(), row.top);
    EXPECT_STREQ(bottom.text.c_str(), row.bottom);
    EXPECT_PT_NEAR(top.location, ZaGePoint3d(row.topX, row.topY, 3), 1e-9);
    EXPECT_PT_NEAR(bottom.location, ZaGePoint3d(row.bottomX, row.bottomY, 3), 1e-9);
    EXPECT_EQ(top.hasUnderline, row.underline);
    EXPECT_EQ(bottom.hasOverline, row.overline);
    if (row.underline) EXPECT_PT_NEAR(top.underlineEnd, ZaGePoint3d(2, row.barY, 3), 1e-9);
    if (row.overline) EXPECT_PT_NEAR(bottom.overlineStart, ZaGePoint3d(1, row.barY, 3), 1e-9);
  }
}
}  // namespace zatest_ZaDbMTextVerticalTest

namespace zatest_ZaDbMTextVerticalTest {
// The ink extents of vertical text are those of its strokes: "ab" in the
// column font inks from 0.1 below the top to 0.1 above its 1.6 down the
// column, and across from the pen (the line moved left by its lead 0.1)
// 0.3 wide. Catches extents taken as a text size centred on each
// fragment's location.
TEST(ZaDbMTextVertical, InkExtentsOfTheStrokes) {
  Fixture f(true);
  auto m = verticalText({L"ab"});
  ZaDbMTextImpl* r = implOf(m.get());
  r->makeFragments(nullptr, &f.style);
  EXPECT_PT_NEAR(r->renderData.extentsMin, ZaGePoint3d(0.0, -1.5, 0.0), 1e-9);
  EXPECT_PT_NEAR(r->renderData.extentsMax, ZaGePoint3d(0.3, -0.1, 0.0), 1e-9);
}
}  // namespace zatest_ZaDbMTextVerticalTest

namespace zatest_ZaDbMTextVerticalTest {
// Every MText run is measured by one routine: down a column, a font that
// moves the pen no way down takes one text size a character (its ink all
// but the ending blanks), one that does keeps its own advances. Catches
// the fallback kept to the vertical layout alone, and applied to fonts
// that give a vertical advance.
TEST(ZaDbMTextVertical, RunsMeasuredDownTheColumn) {
  struct Row {
    bool columnFont;
    const wchar_t* text;
    double width, trailing;
  } rows[] = {{false, L"ab ", 3.0, 1.0}, {false, L"abc", 3.0, 0.0}, {true, L"ab", 1.6, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    Fixture f(row.columnFont);
    TextProps r;
    r.style = f.style;
    r.style.setTextSize(1.0);
    r.style.setVertical(true);
    r.text = row.text;
    r.calculateSize(nullptr, true);
    EXPECT_NEAR(r.width, row.width, 1e-9);
    EXPECT_NEAR(r.trailingSpacesWidth, row.trailing, 1e-9);
  }
}
}  // namespace zatest_ZaDbMTextVerticalTest

namespace zatest_ZaDbMTextVerticalTest {
/// The text and polyline calls of a recorder, without their traits.
std::vector<std::string> callsOf(const GiDrawRecorder& rec) {
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) out.push_back(line.substr(0, line.find(" {")));
  return out;
}

// A stacked run drawn on its own: "1" over "22" from (1, 2, 3) as the
// fragments above place it (top at (1.25, 2 + 4/3), bar at 2 + 7/6 from
// x 1 to 2, bottom at (1, 2)), turned a quarter round z and moved by
// (10, 20, 30), in the run's colour. Without a top the bar goes with the
// bottom part and stands as high (a sixth above the bottom's ink) and as
// long. Catches parts left at the run's own frame, a bar not drawn, not
// moved with them or lost with an empty top, and text drawn down the
// column.
TEST(ZaDbMTextVertical, DrawAsStacked) {
  Fixture f;
  struct Row {
    const wchar_t* top;
    Log calls;
  } rows[] = {
      {L"1",
       {"text (6.66667,21.25,33) \"1\"", "polyline (6.83333,21,33) (6.83333,22,33)", "text (8,21,33) \"22\""}},
      {L"", {"polyline (6.83333,21,33) (6.83333,22,33)", "text (8,21,33) \"22\""}},
  };
  ZaGeMatrix3d turn;
  turn.setToRotation(std::numbers::pi / 2, ZaGeVector3d::kZAxis);
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(10, 20, 30)) * turn;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    TextProps run;
    run.style = f.style;
    run.style.setTextSize(1.0);
    run.stacked = true;
    run.stack.top = row.top, run.stack.bottom = L"22", run.stack.kind = L'/';
    run.calculateSize(nullptr, true);
    run.style.setVertical(true);
    run.location.set(1, 2, 3);
    run.color.setRGB(255, 0, 0);
    GiDrawRecorder rec;
    run.drawAsStacked(&rec.worldDraw(), f.style, m);
    EXPECT_EQ(callsOf(rec), row.calls);
    EXPECT_FALSE(run.style.isVertical());
    EXPECT_EQ(rec.worldDraw().subEntityTraits().trueColor(), run.color);
  }
}

// A run that must not break, down the column font: "ab" and, at twice
// the height, "cd" follow each other down by the advance before them
// ("ab" moves 1.6 down from (1, 2)); the later piece stands with its ink
// (0.2 right of its pen at height 2) on the run's (0.3 right of its
// location), so at x 1.1. Raw, the codes are text and there is one piece
// at the location. Catches pieces placed side by side, later pieces that
// keep the location's x or line up by their pen, the run's own text or
// measures carried into its pieces, the empty marks of the parse taken
// for pieces, and a raw flag not passed on to the parse.
TEST(ZaDbMTextVertical, NonBreakingPieces) {
  Fixture f(true);
  struct Row {
    bool raw;
    Log fragments;
    double lastX;
  } rows[] = {
      {false, {"1,2,0 ab", "1.1,0.4,0 cd"}, 1.1},
      {true, {"1,2,0 ab{\\H2x;cd}"}, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    TextProps run;
    run.style = f.style;
    run.style.setTextSize(1.0);
    run.style.setVertical(true);
    run.text = L"ab{\\H2x;cd}";
    run.location.set(1, 2, 0);
    run.crossInkMin = 0.3;
    std::vector<ZaMTextFragmentData> fragments;
    EXPECT_NEAR(run.getNonBreakingFragments(nullptr, fragments, row.raw), row.lastX, 1e-9);
    Log got;
    for (const ZaMTextFragmentData& frag : fragments) {
      std::ostringstream s;
      s << frag.location.x << ',' << frag.location.y << ',' << frag.location.z << ' ';
      got.push_back(s.str() + std::string(frag.text.c_str(), frag.text.c_str() + frag.text.getLength()));
    }
    EXPECT_EQ(got, row.fragments);
  }
}

// Drawn, the pieces are placed by the matrix and take the run's colour.
TEST(ZaDbMTextVertical, DrawAsNonBreaking) {
  Fixture f(true);
  TextProps run;
  run.style = f.style;
  run.style.setTextSize(1.0);
  run.style.setVertical(true);
  run.text = L"ab{\\H2x;cd}";
  run.location.set(1, 2, 0);
  run.crossInkMin = 0.3;
  run.color.setRGB(0, 0, 255);
  GiDrawRecorder rec;
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  EXPECT_NEAR(run.drawAsNonBreaking(&rec.worldDraw(), nullptr, f.style, m, false), 1.1, 1e-9);
  EXPECT_EQ(callsOf(rec), (Log{"text (11,2,0) \"ab\"", "text (11.1,0.4,0) \"cd\""}));
  EXPECT_EQ(rec.worldDraw().subEntityTraits().trueColor(), run.color);
}
}  // namespace zatest_ZaDbMTextVerticalTest
