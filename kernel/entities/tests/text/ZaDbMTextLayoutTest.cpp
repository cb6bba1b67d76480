// MText layout and drawing with a fixed-advance font: wrapping,
// paragraphs, tabs, stacked text, columns, attachment, colours,
// decoration lines and the background mask, as golden draw logs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextLayoutTest {
/// Every character advances half the height above the base line; all but
/// blanks draw a stroke from the base line's start up to the height over
/// `inkWidth` (the advance unless a test makes the ink overhang).
class FixedAdvanceFont : public ZaFont {
 public:
  double inkWidth = 0.5;
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(inkWidth, 1, 0)};
    if (inks(c)) draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(inkWidth, 1, 0)};
    if (inks(c)) geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.5, 0.0);
    return eOk;
  }
  static bool inks(wchar_t c) { return c != L' ' && c != wchar_t(0xA0) && c != wchar_t(0x3000); }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties& p) override {
    a.set(0.5 * p.m_trackingPercent, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

struct MTextFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<FixedAdvanceFont> font;
  ZaGiTextStyle style;
  MTextFixture() { style.setFontObjects(&font, nullptr); }
};

struct MTextSetup {
  const wchar_t* contents;
  int attachment = 1;
  double width = 0.0;
  int columnType = 0;
  double columnWidth = 0.0, gutter = 0.0, height = 0.0;
  std::uint8_t background = 0;
  std::int16_t spacingStyle = 1;
  double spacingFactor = 1.0;
  std::uint8_t flow = 1;
  std::int32_t columnCount = 0;
};

ZaDbMTextImpl* implOf(ZaDbMText* m) { return static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m)); }

/// The geometry lines of the text drawn with text height 1 at the origin.
std::vector<std::string> drawLog(MTextFixture& f, const MTextSetup& s) {
  auto m = makeEnt<ZaDbMText>();
  m->setContents(s.contents);
  m->setTextHeight(1.0);
  m->setWidth(s.width);
  m->setHeight(s.height);
  m->setAttachment(ZaDbMText::AttachmentPoint(s.attachment));
  ZaDbMTextImpl* r = implOf(m.get());
  r->columns.type = s.columnType;
  r->columns.width = s.columnWidth;
  r->columns.gutter = s.gutter;
  r->columns.count = s.columnCount;
  r->background.flags = s.background;
  r->renderData.lineSpacingStyle = s.spacingStyle;
  r->renderData.lineSpacingFactor = s.spacingFactor;
  r->renderData.flowDirection = s.flow;
  GiDrawRecorder rec;
  r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) out.push_back(line.substr(0, line.find(" {")));
  return out;
}

using Log = std::vector<std::string>;

TEST(ZaDbMTextLayout, GoldenDrawLogs) {
  MTextFixture f;
  struct Row {
    const char* name;
    MTextSetup setup;
    Log expected;
  } rows[] = {
      {"wraps at the reference width",
       {L"aaaa bbbb cccc", 1, 5.0},
       {"text (0,-1,0) \"aaaa bbbb\"", "text (0,-2.66667,0) \"cccc\""}},
      {"no wrapping without a width", {L"aaaa bbbb cccc"}, {"text (0,-1,0) \"aaaa bbbb cccc\""}},
      {"paragraphs and line breaks",
       {L"a\\Pb\\\\c\nd"},
       {"text (0,-1,0) \"a\"", "text (0,-2.66667,0) \"b\\c\"", "text (0,-4.33333,0) \"d\""}},
      {"escaped characters", {L"1\\U+00B0%%d"}, {"text (0,-1,0) \"1??\""}},
      {"exactly spacing, factor 2", {L"a\\Pb", 1, 0.0, 0, 0.0, 0.0, 0.0, 0, 2, 2.0},
       {"text (0,-1,0) \"a\"", "text (0,-4.33333,0) \"b\""}},
      {"at-least spacing, factor 2", {L"a\\Pb", 1, 0.0, 0, 0.0, 0.0, 0.0, 0, 1, 2.0},
       {"text (0,-1,0) \"a\"", "text (0,-4.33333,0) \"b\""}},
      {"paragraph spacing exactly twice", {L"\\pse2;a\\Pb"},
       {"text (0,-2,0) \"a\"", "text (0,-5.33333,0) \"b\""}},
      {"justified but the last line", {L"\\pqj;aa b cc dd", 1, 4.0},
       {"text (0,-1,0) \"aa \"", "text (1.75,-1,0) \"b \"", "text (3,-1,0) \"cc\"",
        "text (0,-2.66667,0) \"dd\""}},
      {"justified after the last tab", {L"\\pxqj,t3;a\tb c dd ee ff", 1, 8.0},
       {"text (0,-1,0) \"a\"", "text (3,-1,0) \"b \"", "text (4.16667,-1,0) \"c \"",
        "text (5.33333,-1,0) \"dd \"", "text (7,-1,0) \"ee\"", "text (0,-2.66667,0) \"ff\""}},
      {"distributed", {L"\\pqd;ab c", 1, 4.0},
       {"text (0,-1,0) \"a\"", "text (1.16667,-1,0) \"b\"", "text (3.5,-1,0) \"c\""}},
      {"tab to the default grid of four heights", {L"a\tb"}, {"text (0,-1,0) \"a\"", "text (4,-1,0) \"b\""}},
      {"bullet: the first tab goes to the left indent", {L"\\pi-3,l3;1.\tab cd ef gh", 1, 6.0},
       {"text (0,-1,0) \"1.\"", "text (3,-1,0) \"ab cd\"", "text (3,-2.66667,0) \"ef gh\""}},
      {"first-line indent adds to the left one", {L"\\pi1,l2;ab cd", 1, 5.0},
       {"text (3,-1,0) \"ab\"", "text (2,-2.66667,0) \"cd\""}},
      {"no width: the grid only", {L"\\pt1,3;ab\tc"}, {"text (0,-1,0) \"ab\"", "text (4,-1,0) \"c\""}},
      {"listed stop beyond the text end", {L"\\pt1,3;ab\tc", 1, 10.0}, {"text (0,-1,0) \"ab\"", "text (3,-1,0) \"c\""}},
      {"grid after the last listed stop", {L"\\pt1,3;abcdef\tg", 1, 10.0},
       {"text (0,-1,0) \"abcdef\"", "text (4,-1,0) \"g\""}},
      {"right tab: the words end at the stop", {L"\\pxtr6;\tab cd", 1, 20.0}, {"text (3.5,-1,0) \"ab cd\""}},
      {"centred tab", {L"\\pxtc6;\tab", 1, 20.0}, {"text (5.5,-1,0) \"ab\""}},
      {"decimal tab: the point at the stop", {L"\\pxtD.6;\t12.5", 1, 20.0}, {"text (5,-1,0) \"12.5\""}},
      {"right tab never starts left of the pen", {L"\\pxtr1;\tabcd", 1, 20.0}, {"text (0,-1,0) \"abcd\""}},
      {"a word wider than the line stands alone", {L"a bbbbbbbbbb c", 1, 3.0},
       {"text (0,-1,0) \"a\"", "text (0,-2.66667,0) \"bbbbbbbbbb\"", "text (0,-4.33333,0) \"c\""}},
      {"middle centre", {L"ab", 5}, {"text (-0.5,-0.5,0) \"ab\""}},
      {"bottom right", {L"ab", 9}, {"text (-1,0,0) \"ab\""}},
      {"top centre inside a width", {L"ab", 2, 4.0}, {"text (-0.5,-1,0) \"ab\""}},
      {"bottom left of two lines", {L"a\\Pb", 7}, {"text (0,1.66667,0) \"a\"", "text (0,0,0) \"b\""}},
      {"fraction", {L"x\\S1/22;"},
       {"text (0,-2.33333,0) \"x\"", "text (0.75,-1,0) \"1\"", "polyline (0.5,-1.16667,0) (1.5,-1.16667,0)",
        "text (0.5,-2.33333,0) \"22\""}},
      {"tolerance", {L"\\S+1^-2;"}, {"text (0,-1,0) \"+1\"", "text (0,-2.33333,0) \"-2\""}},
      {"diagonal fraction", {L"\\S1#2;"},
       {"text (0,-1,0) \"1\"", "polyline (0.0930902,-1.81915,0) (1.24024,-0.180848,0)", "text (0.833333,-2,0) \"2\""}},
      {"static columns",
       {L"aa\\Pbb\\Pcc", 1, 0.0, 1, 3.0, 1.0, 2.0, 0, 1, 1.0, 1, 3},
       {"text (0,-1,0) \"aa\"", "text (4,-1,0) \"bb\"", "text (8,-1,0) \"cc\""}},
      {"column break", {L"aa\\Nbb", 1, 0.0, 2, 3.0, 1.0, 10.0}, {"text (0,-1,0) \"aa\"", "text (4,-1,0) \"bb\""}},
      // The overline reaches 1.2 heights up: the line's ascent, so that
      // the first base line lies that far below the top.
      {"underline and overline", {L"\\Lab\\l\\Oc"},
       {"text (0,-1.2,0) \"ab\"", "polyline (0,-1.4,0) (1,-1.4,0)", "text (1,-1.2,0) \"c\"",
        "polyline (1,0,0) (1.5,0,0)"}},
      {"background mask and frame", {L"ab", 1, 0.0, 0, 0.0, 0.0, 0.0, 0x11},
       {"polygon (-0.5,0.5,0) (1.5,0.5,0) (1.5,-1.5,0) (-0.5,-1.5,0)",
        "polyline (-0.5,0.5,0) (1.5,0.5,0) (1.5,-1.5,0) (-0.5,-1.5,0) (-0.5,0.5,0)", "text (0,-1,0) \"ab\""}},
      {"frame round each column", {L"aa\\Nb", 1, 0.0, 2, 3.0, 2.0, 10.0, 0x10},
       {"polyline (-0.5,0.5,0) (-0.5,-1.5,0) (3.5,-1.5,0) (3.5,0.5,0) (-0.5,0.5,0)",
        "polyline (4.5,0.5,0) (4.5,-1.5,0) (8.5,-1.5,0) (8.5,0.5,0) (4.5,0.5,0)", "text (0,-1,0) \"aa\"",
        "text (5,-1,0) \"b\""}},
      {"one merged frame round overlapping columns", {L"aa\\Nb\\Pc", 1, 0.0, 2, 3.0, 0.5, 10.0, 0x10},
       {"polyline (-0.5,0.5,0) (-0.5,-1.5,0) (3,-1.5,0) (3,-3.16667,0) (3,-3.16667,0) (7,-3.16667,0) "
        "(7,0.5,0) (-0.5,0.5,0)",
        "text (0,-1,0) \"aa\"", "text (3.5,-1,0) \"b\"", "text (3.5,-2.66667,0) \"c\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(drawLog(f, row.setup), row.expected);
  }
}

// Glyphs reaching half a height past their advance: a word takes the
// width of its ink where that is the further, so a line breaks by the ink
// and the attachment places the ink's right end.
TEST(ZaDbMTextLayout, WordsMeasuredByTheirInk) {
  MTextFixture f;
  f.font.inkWidth = 1.0;
  struct Row {
    const char* name;
    MTextSetup setup;
    Log expected;
  } rows[] = {
      {"the ink of the second word does not fit", {L"ab cd", 1, 2.8},
       {"text (0,-1,0) \"ab\"", "text (0,-2.66667,0) \"cd\""}},
      {"the ink fits exactly", {L"ab cd", 1, 3.0}, {"text (0,-1,0) \"ab cd\""}},
      {"top right by the ink", {L"ab", 3}, {"text (-1.5,-1,0) \"ab\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(drawLog(f, row.setup), row.expected);
  }
}

// An obliqued TrueType word grows by its slant over the box's top, and by
// one more slant over the text size when it is underlined; the underline
// spans the run's score range, shifted by the slant at its height.
TEST(ZaDbMTextLayout, ObliquedTrueTypeWords) {
  MTextFixture f;
  f.style.setShxFont(false);
  struct Row {
    const char* name;
    MTextSetup setup;
    Log expected;
  } rows[] = {
      {"slanted", {L"{\\Q45;ab }c"}, {"text (0,-1,0) \"ab \"", "text (2.5,-1,0) \"c\""}},
      {"slanted and underlined", {L"{\\Q45;\\Lab }c"},
       {"text (0,-1,0) \"ab \"", "polyline (-0.2,-1.2,0) (2.3,-1.2,0)", "text (3.5,-1,0) \"c\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(drawLog(f, row.setup), row.expected);
  }
}

TEST(ZaDbMTextLayout, RunColourAndHeight) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"a{\\C1;\\H2x;b}c");
  m->setTextHeight(1.0);
  ZaDbMTextImpl* r = implOf(m.get());
  GiDrawRecorder rec;
  rec.traits.v.color.setColorIndex(3);
  r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
  const Log expected = {"text (0,-2,0) \"a\" {c=3", "text (0.5,-2,0) \"b\" {c=1", "text (1.5,-2,0) \"c\" {c=3"};
  const Log lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
}

TEST(ZaDbMTextLayout, PlacedInTheEntityPlane) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"ab");
  m->setTextHeight(1.0);
  m->setLocation(ZaGePoint3d(10, 20, 5));
  m->setDirection(ZaGeVector3d(0, 1, 0));
  ZaDbMTextImpl* r = implOf(m.get());
  GiDrawRecorder rec;
  r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  EXPECT_EQ(rec.geometryLines()[0].rfind("text (11,20,5) \"ab\"", 0), 0u) << rec.geometryLines()[0];
}

TEST(ZaDbMTextLayout, CutOffContentsLayOut) {
  MTextFixture f;
  for (const wchar_t* c : {L"ab\\", L"{\\H2", L"\\S1/", L"\\pxi", L"a\\P\\P", L"", L"\\~\\~"}) {
    SCOPED_TRACE(std::wstring(c).size());
    EXPECT_NO_THROW(drawLog(f, MTextSetup{c, 5, 3.0}));
  }
  EXPECT_EQ(zaDbMTextNonBreakSpaces(L"a\\~b\\\\~"), ZaString(L"a\u00A0b\\\\~"));
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
TEST(ZaDbMTextLayout, TextMeasuredByFontAdvances) {
  MTextFixture f;
  f.style.setTextSize(2.0);
  f.style.setXScale(0.5);
  struct Row {
    const wchar_t* text;
    bool raw;
    double advance;
  } rows[] = {{L"abcd", false, 2.0}, {L"1%%d", false, 1.0}, {L"1%%d", true, 2.0}, {L"\\U+00B0", false, 0.5}, {L"", false, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::wstring(row.text).size());
    ZaGePoint3d min, max, end;
    ASSERT_TRUE(zaDbTextFontExtents(f.style, row.text, row.raw, min, max, end));
    EXPECT_PT_NEAR(min, ZaGePoint3d(0, -0.4, 0), 1e-12);
    EXPECT_PT_NEAR(max, ZaGePoint3d(row.advance, 2, 0), 1e-12);
    EXPECT_PT_NEAR(end, ZaGePoint3d(row.advance, 0, 0), 1e-12);
  }
  ZaGiTextStyle none;
  none.setFontObjects(nullptr, nullptr);
  ZaGePoint3d min(7, 7, 7), max, end;
  EXPECT_FALSE(zaDbTextFontExtents(none, L"ab", false, min, max, end));
  EXPECT_EQ(min, ZaGePoint3d(7, 7, 7));
}
}  // namespace zatest_ZaDbMTextLayoutTest


namespace zatest_ZaDbMTextLayoutTest {
// Catches extents that fail or ignore the attachment, the direction or the
// defined width, and an empty text without a box (a text height high).
TEST(ZaDbMTextLayout, GeomExtentsFromTheLaidOutBox) {
  MTextFixture f;
  struct Row {
    const char* name;
    const wchar_t* contents;
    int attachment;
    double width;
    ZaGePoint3d location;
    ZaGeVector3d direction;
    ZaGePoint3d min, max;
  } rows[] = {
      {"empty, top left, width 10", L"", 1, 10.0, {0, 0, 0}, {1, 0, 0}, {0, -2, 0}, {10, 0, 0}},
      {"laid-out width, bottom right", L"abcd", 9, 0.0, {0, 0, 0}, {1, 0, 0}, {-4, 0, 0}, {0, 2, 0}},
      {"middle centre along y", L"abcd", 5, 0.0, {1, 2, 0}, {0, 1, 0}, {0, 0, 0}, {2, 4, 0}},
      {"two lines at width 3", L"ab cd", 1, 3.0, {0, 0, 0}, {1, 0, 0}, {0, -5.33333333333, 0}, {3, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto m = makeEnt<ZaDbMText>();
    m->setContents(row.contents);
    m->setTextHeight(2.0);
    m->setWidth(row.width);
    m->setAttachment(ZaDbMText::AttachmentPoint(row.attachment));
    m->setLocation(row.location);
    m->setDirection(row.direction);
    implOf(m.get())->makeFragments(nullptr, &f.style);
    ZaGeExtents3d ext;
    ASSERT_EQ(m->getGeomExtents(ext), eOk);
    EXPECT_PT_NEAR(ext.minPoint(), row.min, 1e-9);
    EXPECT_PT_NEAR(ext.maxPoint(), row.max, 1e-9);
  }
}

// Catches laid-out sizes that are never stored (so files carry zeros) and
// a cache that outlives a change of the contents.
TEST(ZaDbMTextLayout, FragmentCacheKeepsTheLaidOutSizes) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"abcd\\Pef");
  m->setTextHeight(1.0);
  ZaDbMTextImpl* r = implOf(m.get());
  EXPECT_FALSE(r->hasFragments());
  EXPECT_EQ(r->makeFragments(nullptr, &f.style).fragments.size(), 2u);
  EXPECT_TRUE(r->hasFragments());
  EXPECT_DOUBLE_EQ(r->renderData.actualWidth, 2.0);
  EXPECT_NEAR(r->renderData.actualHeight, 2.66666666667, 1e-9);
  auto back = makeEnt<ZaDbMText>();
  streamRoundTrip(m.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_DOUBLE_EQ(implOf(back.get())->renderData.actualWidth, 2.0);
  EXPECT_DOUBLE_EQ(m->actualWidth(), 2.0);
  m->setContents(L"ab");
  EXPECT_FALSE(r->hasFragments());
  r->makeFragments(nullptr, &f.style);
  EXPECT_DOUBLE_EQ(m->actualWidth(), 1.0);
  m->setAttachment(ZaDbMText::kMiddleLeft);
  EXPECT_FALSE(r->hasFragments());
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches a flow direction or a vertical style flag read the wrong way.
TEST(ZaDbMTextLayout, VerticalTextByFlowAndStyle) {
  const struct {
    bool style;
    int flow;
    bool vertical;
  } rows[] = {{false, 5, false}, {true, 5, true}, {false, 0, true}, {true, 1, false}, {false, 3, true}, {true, 2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flow * 2 + int(row.style));
    EXPECT_EQ(isVerticalText(row.style, row.flow), row.vertical);
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// Extended data that marks an object annotative.
ZaSmartPtr<ZaResBuf> annotativeXData() {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> last = head;
  for (int code : {1000, 1002, 1070, 1070, 1002}) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1000) rb->setString(L"AnnotativeData");
    if (code == 1002) rb->setString(last == head ? L"{" : L"}");
    if (code == 1070) rb->setInt16(1);
    last->setNext(rb);
    last = rb;
  }
  return head;
}

// Catches annotative text drawn once for all viewports (or not at all),
// and the extents pass that misses it.
TEST(ZaDbMTextLayout, AnnotativeTextDrawsPerViewport) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"ab");
  m->setTextHeight(1.0);
  m->setXData(annotativeXData());
  {
    GiDrawRecorder rec;
    EXPECT_FALSE(m->worldDraw(&rec.worldDraw()));
    EXPECT_TRUE(rec.geometryLines().empty());
    m->viewportDraw(&rec.viewportDraw());
    ASSERT_EQ(rec.geometryLines().size(), 1u);
    EXPECT_EQ(rec.geometryLines()[0].rfind("text (0,-1,0) \"ab\"", 0), 0u) << rec.geometryLines()[0];
    EXPECT_FALSE(implOf(m.get())->hasFragments());
  }
  GiDrawRecorder extents;
  extents.regenType = kZaGiForExtents;
  EXPECT_TRUE(m->worldDraw(&extents.worldDraw()));
  EXPECT_EQ(extents.geometryLines().size(), 1u);
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches a mask border that ignores the scale factor's special negative
// values (widened left margin, raised top) or treats them as in columns.
TEST(ZaDbMTextLayout, BackgroundBorderByScaleFactor) {
  MTextFixture f;
  struct Row {
    double scale;
    std::string polygon;
  } rows[] = {
      {1.5, "polygon (-0.5,0.5,0) (1.5,0.5,0) (1.5,-1.5,0) (-0.5,-1.5,0)"},
      {1.0, "polygon (0,0,0) (1,0,0) (1,-1,0) (0,-1,0)"},
      {-3.0, "polygon (-0.5,0.5,0) (1.5,0.5,0) (1.5,-1.5,0) (-0.5,-1.5,0)"},
      {-1.1, "polygon (-1.9,0.1,0) (1.1,0.1,0) (1.1,-1.1,0) (-1.9,-1.1,0)"},
      {-2.5, "polygon (-0.25,1.05,0) (1.25,1.05,0) (1.25,-1.25,0) (-0.25,-1.25,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scale);
    auto m = makeEnt<ZaDbMText>();
    m->setContents(L"ab");
    m->setTextHeight(1.0);
    ZaDbMTextImpl* r = implOf(m.get());
    r->background.flags = 1;
    r->background.scaleFactor = row.scale;
    GiDrawRecorder rec;
    r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
    ASSERT_FALSE(rec.geometryLines().empty());
    EXPECT_EQ(rec.geometryLines()[0].substr(0, rec.geometryLines()[0].find(" {")), row.polygon);
  }
}

// Catches an empty MText that leaves no box for the extents.
TEST(ZaDbMTextLayout, EmptyTextSetsItsExtents) {
  MTextFixture f;
  const struct {
    int attachment;
    std::string extents;
  } rows[] = {{1, "setExtents (0,-2,0) (10,0,0)"}, {5, "setExtents (-5,-1,0) (5,1,0)"}, {9, "setExtents (-10,0,0) (0,2,0)"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.attachment);
    auto m = makeEnt<ZaDbMText>();
    m->setTextHeight(2.0);
    m->setWidth(10.0);
    m->setAttachment(ZaDbMText::AttachmentPoint(row.attachment));
    GiDrawRecorder rec;
    rec.traits.setupResult = 0;
    EXPECT_TRUE(m->worldDraw(&rec.worldDraw()));
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), row.extents), rec.log.end()) << ::testing::PrintToString(rec.log);
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// Five corners of a column rectangle in the merge's order.
std::vector<ZaGePoint3d> columnRect(double l, double r, double top, double bottom) {
  return {{l, top, 0}, {l, bottom, 0}, {r, bottom, 0}, {r, top, 0}, {l, top, 0}};
}

// Catches a merged frame that cuts the wrong corner, misses the doubled
// corner of a taller column, or merges columns with a gap between them.
TEST(ZaDbMTextLayout, MergedFrameOfColumns) {
  using P = ZaGePoint3d;
  struct Row {
    const char* name;
    std::vector<std::vector<ZaGePoint3d>> columns;
    std::vector<ZaGePoint3d> merged;
  } rows[] = {
      {"second taller", {columnRect(-1, 4, 1, -3), columnRect(3, 8, 1, -5)},
       {P(-1, 1, 0), P(-1, -3, 0), P(3, -3, 0), P(3, -5, 0), P(3, -5, 0), P(8, -5, 0), P(8, 1, 0), P(-1, 1, 0)}},
      {"second shorter", {columnRect(-1, 4, 1, -3), columnRect(3, 8, 1, -2)},
       {P(-1, 1, 0), P(-1, -3, 0), P(4, -3, 0), P(4, -2, 0), P(8, -2, 0), P(8, 1, 0), P(-1, 1, 0)}},
      {"gap between the columns", {columnRect(-1, 4, 1, -3), columnRect(5, 8, 1, -5)}, {}},
      {"one column", {columnRect(-1, 4, 1, -3)}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ZaGePoint3d> rects, merged;
    for (const auto& c : row.columns) rects.insert(rects.end(), c.begin(), c.end());
    EXPECT_EQ(mergingMultiColumsFrames(rects, merged), !row.merged.empty());
    ASSERT_EQ(merged.size(), row.merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) EXPECT_PT_NEAR(merged[i], row.merged[i], 1e-12);
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// Advances like the fixed font but draws ink: a stroke from (0.1, 0) to
/// (0.4, 0.7) of each character.
class InkFont : public FixedAdvanceFont {
 public:
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiConveyorGeometry* g, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {{0.1, 0.0, 0.0}, {0.4, 0.7, 0.0}};
    if (g) g->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {{0.1, 0.0, 0.0}, {0.4, 0.7, 0.0}};
    if (draw) draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
};

/// The fixture drawing with the ink font, which outlives the fixture's style.
struct InkFontHolder {
  ZaStaticRxObject<InkFont> ink;
};
struct InkFixture : InkFontHolder, MTextFixture {
  InkFixture() { style.setFontObjects(&ink, nullptr); }
};

// Catches stacked parts placed by their advances instead of their ink:
// centred on the ink width, moved back by the ink's lead, and stacked by
// the ink's height.
TEST(ZaDbMTextLayout, StacksSitByTheirInk) {
  InkFixture f;
  struct Row {
    const char* name;
    const wchar_t* contents;
    Log expected;
  } rows[] = {
      {"fraction", L"\\S1/22;",
       {"text (0.15,-0.7,0) \"1\"", "polyline (0,-0.866667,0) (0.8,-0.866667,0)", "text (-0.1,-1.73333,0) \"22\""}},
      {"diagonal", L"\\S1#2;",
       {"text (-0.1,-0.7,0) \"1\"", "polyline (-0.10691,-1.51915,0) (1.04024,0.119152,0)",
        "text (0.533333,-1.4,0) \"2\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(drawLog(f, MTextSetup{row.contents}), row.expected);
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches actual bounding points that ignore the gaps, the ink or the
// plane, and an empty text without a box. The test font's strokes rise
// from the base line (1 below the top) to the text height.
TEST(ZaDbMTextLayout, ActualBoundingPoints) {
  MTextFixture f;
  using P = ZaGePoint3d;
  struct Row {
    const char* name;
    const wchar_t* contents;
    ZaGeVector3d direction;
    std::vector<ZaGePoint3d> points;
  } rows[] = {
      {"text", L"ab", {1, 0, 0}, {P(-0.1, 0.1, 0), P(1.1, 0.1, 0), P(-0.1, -1.1, 0), P(1.1, -1.1, 0)}},
      {"along y", L"ab", {0, 1, 0}, {P(-0.1, -0.1, 0), P(-0.1, 1.1, 0), P(1.1, -0.1, 0), P(1.1, 1.1, 0)}},
      {"no text", L"", {1, 0, 0}, {P(-0.1, 0.1, 0), P(0.1, 0.1, 0), P(-0.1, -1.1, 0), P(0.1, -1.1, 0)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto m = makeEnt<ZaDbMText>();
    m->setContents(row.contents);
    m->setTextHeight(1.0);
    m->setDirection(row.direction);
    implOf(m.get())->makeFragments(nullptr, &f.style);
    ZaGePoint3dArray points;
    m->getActualBoundingPoints(points, 0.1, 0.1);
    ASSERT_EQ(points.length(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_PT_NEAR(points[i], row.points[i], 1e-12);
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches underlines and fraction bars drawn in the entity's dashed
// linetype, and a linetype not given back to the text after them.
TEST(ZaDbMTextLayout, DecorationsDrawSolid) {
  MTextFixture f;
  const ZaDbObjectId dashed = f.db->addLinetype(L"DASHED");
  auto* m = new ZaDbMText;
  m->setContents(L"\\Lab\\l\\S1/2;c");
  m->setTextHeight(1.0);
  m->setLinetype(dashed);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m);
  ZaSmartPtr<ZaDbMText> r = f.read<ZaDbMText>(id);
  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(r.get());
  int polylines = 0, texts = 0;
  for (const std::string& line : rec.geometryLines()) {
    const bool solid = line.find("lt=Continuous") != std::string::npos;
    if (line.rfind("polyline", 0) == 0) {
      ++polylines;
      EXPECT_TRUE(solid) << line;
    }
    if (line.rfind("text", 0) == 0) {
      ++texts;
      EXPECT_NE(line.find("lt=DASHED"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(polylines, 2);
  EXPECT_EQ(texts, 4);
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {

// The layout keeps the ink box of its fragments: "ab" of height 1 in the
// test font (half the height per character, strokes from the base line up
// to the height, though the font reaches 0.2 below it) is 1 wide and 1
// high; nothing shown leaves the minimum above the maximum. Catches
// extents of the font's box instead of the ink, and stale extents after
// a change.
TEST(ZaDbMTextLayout, InkExtentsOfTheFragments) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setTextHeight(1.0);
  m->setWidth(10.0);
  ZaDbMTextImpl* r = implOf(m.get());
  m->setContents(L"ab");
  r->makeFragments(nullptr, &f.style);
  EXPECT_NEAR(r->renderData.extentsMax.x - r->renderData.extentsMin.x, 1.0, 1e-12);
  EXPECT_NEAR(r->renderData.extentsMax.y - r->renderData.extentsMin.y, 1.0, 1e-12);
  m->setContents(L"");
  r->makeFragments(nullptr, &f.style);
  EXPECT_GT(r->renderData.extentsMin.x, r->renderData.extentsMax.x);
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches tabs kept as gaps between fragments while an MText explodes (a
// line then breaks into pieces), blanks that overshoot the tab stop, and
// merging outside an explode.
TEST(ZaDbMTextLayout, TabsMergeIntoTheTextWhileExploding) {
  MTextFixture f;
  EXPECT_TRUE(zadbIsEnableMergeMTextTabForExplore());
  ZaMTextRendererData data;
  data.contents = L"a\tb\\Pc";
  data.textHeight = 1.0;
  ZaColumnsData columns;
  auto texts = [&] {
    std::vector<std::string> out;
    for (const ZaMTextFragmentData& fr : zaDbMTextLayout(data, columns, f.style, nullptr).fragments) {
      std::ostringstream s;
      s << fr.location.x << " \"" << std::string(fr.text.c_str(), fr.text.c_str() + fr.text.getLength()) << "\"";
      out.push_back(s.str());
    }
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"0 \"a\"", "4 \"b\"", "0 \"c\""}));
  data.mergeTabsForExplode = true;  // the gap of 3.5 as seven blanks of 0.5
  EXPECT_EQ(texts(), (std::vector<std::string>{"0 \"a       b\"", "0 \"c\""}));
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// The fragments of `data` laid out in the fixed-advance font, as
/// "x,y text".
std::vector<std::string> fragmentList(MTextFixture& f, const ZaMTextRendererData& data) {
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

// Catches words wider than a table cell left whole (they overrun the
// cell), split outside tables, or split into pieces that overfill a line.
TEST(ZaDbMTextLayout, TableCellsSplitWordsBetweenCharacters) {
  MTextFixture f;
  ZaMTextRendererData data;
  data.textHeight = 1.0;
  data.definedWidth = 2.0;  // four characters of 0.5
  data.contents = L"ab cdefghij";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 ab", "0,-2.66667 cdefghij"}));
  data.inTableBlock = 1;
  EXPECT_EQ(fragmentList(f, data),
            (std::vector<std::string>{"0,-1 ab", "0,-2.66667 cdef", "0,-4.33333 ghij"}));
  data.contents = L"abc defgh";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 abc", "0,-2.66667 defg", "0,-4.33333 h"}));
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches the table test of the MText's block left out of its drawing, or
// taken for any anonymous block.
TEST(ZaDbMTextLayout, MTextOfATablesBlockSplitsItsWords) {
  MTextFixture f;
  auto lines = [&](const wchar_t* blockName) {
    auto* m = new ZaDbMText;
    m->setContents(L"abcdefgh");
    m->setTextHeight(1.0);
    m->setWidth(2.0);
    const ZaDbObjectId id = f.db->append(f.db->addBlock(blockName), m);
    ZaSmartPtr<ZaDbMText> r = f.read<ZaDbMText>(id);
    GiDrawRecorder rec;
    implOf(r.get())->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(),
                                implOf(r.get())->makeFragments(nullptr, &f.style));
    return rec.geometryLines().size();
  };
  EXPECT_EQ(lines(L"*T1"), 2u);
  EXPECT_EQ(lines(L"*U2"), 1u);  // inserted by no table
  EXPECT_EQ(lines(L"B"), 1u);
  f.db = nullptr;  // the MTexts go before their class
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches the process-wide merge switch or an MText's TrueType switch
// setting ignored by the layout.
TEST(ZaDbMTextLayout, MergeAndTrueTypeSwitches) {
  MTextFixture f;
  ZaMTextRendererData data;
  data.textHeight = 1.0;
  // Words of one font and format are one fragment whatever the switch; a
  // group end breaks the format, and merging joins what draws alike again.
  data.contents = L"ab cd";
  zadbSetEnableMergeMTextFragments(false);
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 ab cd"}));
  data.contents = L"{ab }cd";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 ab ", "1.5,-1 cd"}));
  zadbSetEnableMergeMTextFragments(true);
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 ab cd"}));
  data.contents = L"\\Bab";
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 ab"}));
  data.handleSingleTtfSwitches = false;
  EXPECT_EQ(fragmentList(f, data), (std::vector<std::string>{"0,-1 \\Bab"}));  // an unknown code stays text

  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"\\Bab");
  m->setTextHeight(1.0);
  (void)implOf(m.get())->makeFragments(nullptr, &f.style);
  zadbSetHandleSigleTTFSwitches(m.get(), false);
  EXPECT_FALSE(implOf(m.get())->hasFragments());
  EXPECT_EQ(std::wstring(implOf(m.get())->makeFragments(nullptr, &f.style).fragments.at(0).text.c_str()), L"\\Bab");
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// Advances like the fixed font; each character draws one stroke leaning
/// back, from (0.1, 1) down to (0.4, 0), so that its glyph box reaches
/// further than its stroke once the text is slanted.
class BackslashFont : public FixedAdvanceFont {
 public:
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0.1, 1, 0), ZaGePoint3d(0.4, 0, 0)};
    if (inks(c)) draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
};

struct RunCase {
  const char* name;
  const wchar_t* text;
  bool shx, underline, overline;
  double obliqueDegrees;
  // width, advance, ink width, height, trailing spaces width, box min x, box max x, box min y, box max y,
  // underline from, underline to
  double expected[11];
};

/// The measures of `text` in `font` at height 1.
std::vector<double> measured(ZaFont& font, const RunCase& c) {
  TextProps run;
  run.style.setFontObjects(&font, nullptr);
  run.style.setTextSize(1.0);
  run.style.setShxFont(c.shx);
  run.style.setUnderlined(c.underline);
  run.style.setOverlined(c.overline);
  run.style.setObliquingAngle(c.obliqueDegrees * 3.141592653589793 / 180);
  run.text = c.text;
  run.calculateSize(nullptr, true);
  EXPECT_EQ(run.style.isUnderlined(), c.underline);
  return {run.width,    run.advance,  run.inkWidth,  run.height,        run.trailingSpacesWidth, run.boxMin.x,
          run.boxMax.x, run.boxMin.y, run.boxMax.y, run.underlineFrom, run.underlineTo};
}

// A run measured whole through the drawing context, against the fixed
// fonts' numbers worked out by hand: half a height of advance a character,
// ink one height high; the slanted shape-font run by its stroke (the box
// of its glyph, slanted, would reach from 0.1 to 1.4).
TEST(ZaDbMTextLayout, RunsMeasuredWhole) {
  MTextFixture f;
  struct GiModule {
    GiModule() { zagiInitialize(); }
    ~GiModule() { zagiUninitialize(); }
  } gi;
  ZaStaticRxObject<FixedAdvanceFont> fixed;
  ZaStaticRxObject<BackslashFont> backslash;
  const RunCase fixedCases[] = {
      {"a word", L"ab", true, false, false, 0.0, {1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0}},
      {"ending blanks", L"ab  ", true, false, false, 0.0, {2, 2, 1, 1, 1, 0, 1, 0, 1, 0, 0}},
      {"all blanks", L"   ", true, false, false, 0.0, {1.5, 1.5, 0, 0, 1.5, 0, 0, 0, 0, 0, 0}},
      {"underlined shape font", L"ab", true, true, false, 0.0, {1, 1, 1, 1.2, 0, 0, 1, -0.2, 1, 0, 1}},
      {"overlined shape font", L"ab", true, false, true, 0.0, {1, 1, 1, 1.2, 0, 0, 1, 0, 1.2, 0, 0}},
      {"TrueType, slanted 45 degrees", L"ab", false, false, false, 45.0, {2, 2, 1, 1, 0, 0, 1, 0, 1, 0, 0}},
      {"TrueType, slanted and underlined", L"ab", false, true, false, 45.0,
       {3, 2, 1, 1.2, 0, 0, 1, -0.2, 1, -0.2, 1.8}},
  };
  for (const RunCase& c : fixedCases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> got = measured(fixed, c);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
  }
  const RunCase slanted = {"slanted shape font", L"a", true, false, false, 45.0,
                           {1.1, 1.1, 0.7, 1, 0, 0.4, 1.1, 0, 1, 0, 0}};
  SCOPED_TRACE(slanted.name);
  const std::vector<double> got = measured(backslash, slanted);
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], slanted.expected[i], 1e-9) << i;
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches words and score lines measured by the fonts' advances alone,
// which know nothing of a style's character spacing: with a quarter of a
// height after each character but the last, "ab" ends at 1.25 and so does
// its underline (by the advances alone it would end at 1).
TEST(ZaDbMTextLayout, CharacterSpacingMeasuredThroughTheContext) {
  MTextFixture f;
  f.style.setUseIntercharSpacing(true);
  f.style.setIntercharSpacing(0.25);
  EXPECT_EQ(drawLog(f, {L"\\Lab\\l c"}),
            (Log{"text (0,-1,0) \"ab\"", "polyline (0,-1.2,0) (1.25,-1.2,0)", "text (1.25,-1,0) \" c\""}));
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Catches stack parts measured by their glyphs alone, without the style's
// character spacing that the drawing context adds: the top "12" then
// reaches 1.15 (its pen 1.25) instead of 0.9, so the bar is 1.05 long, the
// bottom centred under it and the text after the stack at 1.15.
TEST(ZaDbMTextLayout, StackPartsMeasuredThroughTheContext) {
  InkFixture f;
  f.style.setUseIntercharSpacing(true);
  f.style.setIntercharSpacing(0.25);
  EXPECT_EQ(drawLog(f, MTextSetup{L"\\S12/3;x"}),
            (Log{"text (-0.1,-0.7,0) \"12\"", "polyline (0,-0.866667,0) (1.05,-0.866667,0)",
                 "text (0.275,-1.73333,0) \"3\"", "text (1.15,-1.73333,0) \"x\""}));
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
struct StackCase {
  const char* name;
  const wchar_t *top, *bottom;
  wchar_t kind, alignChar;
  bool shx, underline, backslash;
  double obliqueDegrees;
  // run width, stack ink width, run ink width, stack height, top lead, bottom lead, top right, alignment shift
  double expected[8];
};

/// The measures of a stacked run of `c` at height 1.
std::vector<double> stackMeasures(ZaFont& font, const StackCase& c) {
  TextProps run;
  run.style.setFontObjects(&font, nullptr);
  run.style.setTextSize(1.0);
  run.style.setShxFont(c.shx);
  run.style.setUnderlined(c.underline);
  run.style.setObliquingAngle(c.obliqueDegrees * 3.141592653589793 / 180);
  run.stacked = true;
  run.stack.top = c.top, run.stack.bottom = c.bottom, run.stack.kind = c.kind, run.stack.alignChar = c.alignChar;
  run.text = ZaString(c.top) + c.bottom;
  run.calculateSize(nullptr, true);
  EXPECT_TRUE(run.stacked);
  EXPECT_STREQ(run.text.c_str(), (ZaString(c.top) + c.bottom).c_str());
  const StackedText& s = run.stack;
  return {run.width, s.inkWidth, run.inkWidth, s.height, s.topLead, s.bottomLead, s.topRight, s.alignShift};
}

// Stacks measured against numbers worked out by hand from the fixed
// fonts: half a height of advance and of ink a character, one height high
// (the back-leaning font: "a" slanted 45 degrees inks from 0.4 to 1.1,
// "aa" from 0.4 to 1.6, upright "aa" from 0.1 to 0.9).
// - Aligned at ".": "12.5" over "1.25" are 1.5 and 1 wide up to their
//   points, so the bottom moves 0.5 on and the stack is 1 + 1.5 wide,
//   half a height of ink more than its parts.
// - Slanted underlined TrueType parts carry their overhang (1) in their
//   ink: the bar is 1 + 1 long, the stack that and the slant (1) wide.
// - A slanted shape-font fraction is as wide as the wider part slanted,
//   from its upright ink's start: 1.6 - 0.1.
// - A slanted TrueType diagonal: the top's right edge moves by the slant
//   (0.5 + 1), the width is 1.5 + 1/3 + (0.5 + 1) + 1.4/12; leaning back
//   0.5 + (0.5 + 1/3) + 1.4/3.
// - A slanted shape-font diagonal: (1.1 - 0.4) + (1.1 - 0.4) + 1/3.
TEST(ZaDbMTextLayout, StacksMeasuredByKindSlantAndAlignment) {
  MTextFixture f;
  struct GiModule {
    GiModule() { zagiInitialize(); }
    ~GiModule() { zagiUninitialize(); }
  } gi;
  ZaStaticRxObject<FixedAdvanceFont> fixed;
  ZaStaticRxObject<BackslashFont> backslash;
  const double third = 1.0 / 3;
  const StackCase cases[] = {
      {"upright fraction", L"1", L"22", L'/', 0, false, false, false, 0.0, {1, 1, 1, 2 + third, 0, 0, 0.5, 0}},
      {"aligned, the top further", L"12.5", L"1.25", L'^', L'.', false, false, false, 0.0,
       {2.5, 2, 2.5, 2 + third, 0, 0, 2, 0.5}},
      {"aligned, the bottom further", L"1.5", L"22.25", L'^', L'.', false, false, false, 0.0,
       {2.5, 2.5, 2.5, 2 + third, 0, 0, 1.5, -0.5}},
      {"slanted underlined TrueType fraction", L"1", L"22", L'/', 0, false, true, false, 45.0,
       {3, 2, 2, 2.4 + third, 0, 0, 0.5, 0}},
      {"slanted shape-font fraction", L"a", L"aa", L'/', 0, true, false, true, 45.0,
       {1.5, 1.2, 1.2, 2 + third, 0.4, 0.4, 1.1, 0}},
      {"slanted TrueType diagonal", L"1", L"2", L'#', 0, false, false, false, 45.0,
       {1.5 + third + 1.5 + 1.4 / 12, 0.5 + 0.5 + third, 0.5 + 0.5 + third, 2, 0, 0, 1.5, 0}},
      {"TrueType diagonal leaning back", L"1", L"2", L'#', 0, false, false, false, -45.0,
       {0.5 + 0.5 + third + 1.4 / 3, 0.5 + 0.5 + third, 0.5 + 0.5 + third, 2, 0, 0, 0.5, 0}},
      {"slanted shape-font diagonal", L"a", L"a", L'#', 0, true, false, true, 45.0,
       {0.7 + 0.7 + third, 0.7 + 0.7 - 0.4 + third, 0.7 + 0.7 - 0.4 + third, 2, 0.4, 0.4, 1.1, 0}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + " " + c.name);
    const std::vector<double> got = stackMeasures(c.backslash ? static_cast<ZaFont&>(backslash) : fixed, c);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
  }
}

// Catches parts aligned at a character placed as if they were not (both
// at the stack's start, the text after it at 2): the bottom moves on by
// the half height its point stands further left, the text after the stack
// follows at 1 + 1.5.
TEST(ZaDbMTextLayout, StackPartsAlignedAtACharacter) {
  MTextFixture f;
  EXPECT_EQ(drawLog(f, MTextSetup{L"\\S12.5~.1.25;x"}),
            (Log{"text (0,-1,0) \"12.5\"", "text (0.5,-2.33333,0) \"1.25\"", "text (2.5,-2.33333,0) \"x\""}));
}

}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// Line pitches from the lines' statistics, worked out by hand for the
// fixed font (ink one height high): an overlined "a" reaches 1.2 up, the
// line's ascent A, so the first base line lies 1.2 down, and the space
// the line leaves for the next one follows from A against the text
// height T = 1:
// - at least, factor 2: the larger of T/3 x 2 + A and T/3 x 2 - (A - T) +
//   T, plus 2/3: 1.2 + 4/3; the next line 1 + that further down;
// - a paragraph spacing of 2 multiples: T x 2/3 x 2 + A + (A - T)/4 x 2,
//   the next line 1 + that further down;
// - a stack (2 + 1/3 high) above taller than its text: a third of a height.
TEST(ZaDbMTextLayout, LinePitchFromTheLineStatistics) {
  MTextFixture f;
  struct Row {
    const char* name;
    MTextSetup setup;
    double lastY;
  } rows[] = {
      {"at least, factor 2", {L"\\Oa\\o\\Pb", 1, 0.0, 0, 0.0, 0.0, 0.0, 0, 1, 2.0}, -(1.2 + 1 + 1.2 + 4.0 / 3)},
      {"multiple 2", {L"\\pxsm2;\\Oa\\o b", 1, 0.9}, -(1.2 + 1 + 4.0 / 3 + 1.2 + 0.1)},
      {"a stack", {L"\\S1/2;\\Pb"}, -(2 + 1.0 / 3 + 1 + 1.0 / 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row) + " " + row.name);
    const Log log = drawLog(f, row.setup);
    ASSERT_FALSE(log.empty());
    std::ostringstream want;
    want << "text (0," << row.lastY << ",0) \"b\"";
    EXPECT_EQ(log.back(), want.str());
  }
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
// The layout leaves its measures in the entity: the first line's ascent,
// the last line's descent, and for columns each column's widest line and
// height with the last column's height. Catches measures left in the
// layout's own copy and columns sized from the settings instead of the
// text. Test font: ascent 1 and no ink below the base line at height 1;
// a second line 5/3 below the first.
TEST(ZaDbMTextLayout, LaidOutMeasuresKeptInTheEntity) {
  MTextFixture f;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"aaaa\\Nbb\\Pc");
  m->setTextHeight(1.0);
  ZaDbMTextImpl* r = implOf(m.get());
  r->makeFragments(nullptr, &f.style);
  EXPECT_DOUBLE_EQ(m->ascent(), 1.0);
  EXPECT_DOUBLE_EQ(m->descent(), 0.0);
  EXPECT_TRUE(r->columns.usedWidths.isEmpty());
  m->setContents(L"{\\H2x;aaaa}\\Nbb\\Pc");
  r->columns.type = ZaDbMText::kDynamicColumns;
  r->columns.width = 5.0, r->columns.gutter = 1.0;
  r->renderData.definedHeight = 10.0;
  r->makeFragments(nullptr, &f.style);
  EXPECT_DOUBLE_EQ(m->ascent(), 2.0);
  EXPECT_DOUBLE_EQ(m->descent(), 0.0);
  ASSERT_EQ(r->columns.usedWidths.length(), 2u);
  ASSERT_EQ(r->columns.usedHeights.length(), 2u);
  EXPECT_DOUBLE_EQ(r->columns.usedWidths[0], 4.0);
  EXPECT_DOUBLE_EQ(r->columns.usedWidths[1], 1.0);
  EXPECT_NEAR(r->columns.usedHeights[0], 2.0, 1e-9);
  EXPECT_NEAR(r->columns.usedHeights[1], 1.0 + 5.0 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(r->columns.lastColumnHeight, r->columns.usedHeights[1]);
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// Laid-out values of a text of height 1 at `at`, 4 wide and 2 high, its
/// ink filling its box.
ZaMTextRendererData laidOut(int attachment, const ZaGePoint3d& at = ZaGePoint3d::kOrigin) {
  ZaMTextRendererData r;
  r.textHeight = 1.0, r.actualWidth = 4.0, r.actualHeight = 2.0, r.attachment = std::uint8_t(attachment);
  r.location = at;
  ZaGePoint3d p[4];
  ZaDbMTextImpl::calcBoundingPoints(4.0, 2.0, r, p);
  r.extentsMin = p[2], r.extentsMax = p[1];
  return r;
}

// The background's rectangles from the laid-out and defined sizes, placed
// by the attachment and grown by the border (scale 1.5 at height 1: 0.5).
// Catches a box of the ink instead of at least the reference width and
// height, a text far taller than its width not boxed by its ink, columns
// of the settings' height instead of their own or of the text they hold,
// a widest line not widening its column, and rectangles left out of the
// text's plane.
TEST(ZaDbMTextLayout, BackgroundRectangles) {
  using P = ZaGePoint3d;
  struct Row {
    const char* name;
    ZaMTextRendererData r;
    ZaColumnsData c;
    bool attribute;
    std::vector<ZaGePoint3d> rects;
    std::size_t merged;
  };
  std::vector<Row> rows;
  rows.push_back({"top centre without a width: the laid-out width", laidOut(2), {}, false,
                  {P(-2.5, 0.5, 0), P(2.5, 0.5, 0), P(2.5, -2.5, 0), P(-2.5, -2.5, 0), P(-2.5, 0.5, 0)}, 0});
  Row wide{"at least the reference width and height", laidOut(1), {}, false,
           {P(-0.5, 0.5, 0), P(10.5, 0.5, 0), P(10.5, -5.5, 0), P(-0.5, -5.5, 0), P(-0.5, 0.5, 0)}, 0};
  wide.r.definedWidth = 10.0, wide.r.definedHeight = 5.0;
  rows.push_back(wide);
  Row attribute = wide;
  attribute.name = "an attribute's text: the laid-out height";
  attribute.attribute = true;
  attribute.rects = {P(-0.5, 0.5, 0), P(10.5, 0.5, 0), P(10.5, -2.5, 0), P(-0.5, -2.5, 0), P(-0.5, 0.5, 0)};
  rows.push_back(attribute);
  Row ink{"taller than its width, right attached: the ink box", laidOut(3), {}, false,
          {P(0.5, 0.5, 0), P(3.5, 0.5, 0), P(3.5, -2.5, 0), P(0.5, -2.5, 0), P(0.5, 0.5, 0)}, 0};
  ink.r.definedWidth = 0.05, ink.r.extentsMin.set(1, -2, 0), ink.r.extentsMax.set(3, 0, 0);
  rows.push_back(ink);
  Row turned{"along y at (10,0,0)", laidOut(1, ZaGePoint3d(10, 0, 0)), {}, false,
             {P(9.5, -0.5, 0), P(9.5, 4.5, 0), P(12.5, 4.5, 0), P(12.5, -0.5, 0), P(9.5, -0.5, 0)}, 0};
  turned.r.direction = ZaGeVector3d::kYAxis;
  rows.push_back(turned);
  Row dynamic{"dynamic columns: own heights, the last one its text's", laidOut(1), {}, false,
              {P(-0.5, 0.5, 0), P(-0.5, -3.5, 0), P(2.5, -3.5, 0), P(2.5, 0.5, 0), P(-0.5, 0.5, 0),
               P(2.5, 0.5, 0), P(2.5, -2, 0), P(6, -2, 0), P(6, 0.5, 0), P(2.5, 0.5, 0)}, 7};
  dynamic.r.lastColumn = 2;
  dynamic.c.type = 2, dynamic.c.count = 2, dynamic.c.width = 2.0, dynamic.c.gutter = 1.0;
  dynamic.c.heights.append(3.0), dynamic.c.heights.append(0.0);
  dynamic.c.usedHeights.append(2.5), dynamic.c.usedHeights.append(1.5);
  dynamic.c.usedWidths.append(2.0), dynamic.c.usedWidths.append(2.5);
  dynamic.c.lastColumnHeight = 1.5;
  rows.push_back(dynamic);
  Row centred{"static columns, middle centre, no border", laidOut(5), {}, false,
              {P(-2.5, 1, 0), P(-2.5, -1, 0), P(-0.5, -1, 0), P(-0.5, 1, 0), P(-2.5, 1, 0),
               P(0.5, 1, 0), P(0.5, -1, 0), P(2.5, -1, 0), P(2.5, 1, 0), P(0.5, 1, 0)}, 0};
  centred.r.lastColumn = 2;
  centred.c.type = 1, centred.c.count = 2, centred.c.width = 2.0, centred.c.gutter = 1.0;
  rows.push_back(centred);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto m = makeEnt<ZaDbMText>();
    ZaDbMTextImpl* impl = implOf(m.get());
    impl->isAttributeText = row.attribute;
    ZaBackgroundData bg;
    bg.flags = 0x11;
    if (std::string(row.name).find("no border") != std::string::npos) bg.scaleFactor = 1.0;
    std::vector<ZaGePoint3d> rects, merged;
    impl->backgroundPoints(bg, row.r, row.c, rects, merged);
    ASSERT_EQ(rects.size(), row.rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_PT_NEAR(rects[i], row.rects[i], 1e-12);
    EXPECT_EQ(merged.size(), row.merged);
  }
}

// The box against the ink: the side the attachment holds must reach to
// within half a text height of the ink. Catches the sides swapped and an
// attachment out of range taken as valid.
TEST(ZaDbMTextLayout, BoundingPointsAgainstTheInk) {
  ZaMTextRendererData r = laidOut(1);
  r.extentsMin.set(1, -2, 0), r.extentsMax.set(3, 0, 0);
  const struct {
    int attachment;
    double left, right;
    bool valid;
  } rows[] = {{1, 0.0, 4.0, true}, {1, 1.6, 4.0, false}, {3, -1.0, 2.4, false}, {3, -1.0, 2.6, true},
              {2, 0.0, 2.6, true}, {2, 1.6, 4.0, false}, {0, 0.0, 4.0, false}, {10, 0.0, 4.0, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.attachment << " " << row.left << " " << row.right);
    r.attachment = std::uint8_t(row.attachment);
    const ZaGePoint3d p[4] = {{row.left, 0, 0}, {row.right, 0, 0}, {row.left, -2, 0}, {row.right, -2, 0}};
    EXPECT_EQ(isValidBoundingPointsForBackground(r, p), row.valid);
  }
}

// The mask in the drawing's background colour: the palette background of
// a drawing's context, drawn before the text and the frame in the
// entity's colour. Catches the mask left in the text's colour (it would
// hide the text) and the frame drawn in the mask's.
TEST(ZaDbMTextLayout, MaskInTheDrawingsBackgroundColour) {
  MTextFixture f;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  auto m = makeEnt<ZaDbMText>();
  m->setContents(L"ab");
  m->setTextHeight(1.0);
  ZaDbMTextImpl* r = implOf(m.get());
  r->background.flags = 0x13;
  ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
  gi->setPaletteBackground(0x00302010);
  GiDrawRecorder rec;
  rec.giContext = gi.get();
  rec.traits.setTrueColor(ZaCmEntityColor(ZaCmEntityColor::kByLayer));
  r->drawLayout(rec.worldDraw().geometry(), &rec.worldDraw(), r->layoutWith(nullptr, f.style));
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u);
  ZaGiSubEntityTraits& traits = rec.worldDraw().subEntityTraits();
  traits.setTrueColor(ZaCmEntityColor(0x10, 0x20, 0x30));
  const std::string mask = rec.traitsText();
  traits.setTrueColor(ZaCmEntityColor(ZaCmEntityColor::kByLayer));
  const std::string entity = rec.traitsText();
  EXPECT_EQ(lines[0].rfind("polygon", 0), 0u);
  EXPECT_NE(lines[0].find(mask), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("polyline", 0), 0u);
  EXPECT_NE(lines[1].find(entity), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(entity), std::string::npos) << lines[2];
}
}  // namespace zatest_ZaDbMTextLayoutTest

namespace zatest_ZaDbMTextLayoutTest {
/// The laid-out box and the fragments' positions of `contents` (text height
/// 1, no reference width, top-left attachment).
std::pair<ZaDbMTextLayoutResult, std::vector<double>> layOut(MTextFixture& f, const wchar_t* contents,
                                                             std::int16_t spacingStyle) {
  ZaMTextRendererData d;
  d.contents = contents;
  d.textHeight = 1.0;
  d.attachment = 1;
  d.lineSpacingStyle = spacingStyle;
  ZaColumnsData columns;
  ZaDbMTextLayoutResult lay = zaDbMTextLayout(d, columns, f.style, nullptr);
  std::vector<double> ys;
  for (const ZaMTextFragmentData& frag : lay.fragments) ys.push_back(frag.location.y);
  return {lay, ys};
}

// Negative paragraph spaces and a line spacing factor that is not positive
// once stacked the lines upwards and turned the text's box upside down (a
// fuzz finding); they lay out as no space and as factor 1.
TEST(ZaDbMTextLayout, NegativeParagraphSpacingLaysOutAsNone) {
  MTextFixture f;
  struct Row {
    const wchar_t* contents;
    const wchar_t* same;
  } rows[] = {
      {L"\\pxb-3;a\\Pb", L"a\\Pb"},
      {L"a\\P\\pxa-3,b-2;b\\Pc", L"a\\Pb\\Pc"},
      {L"\\pxsm-3;a\\Pb\\Pc", L"\\pxsm1;a\\Pb\\Pc"},
      {L"\\pxse-2;a\\Pb", L"\\pxse1;a\\Pb"},
      {L"\\pxsa-0.5;a\\Pb", L"\\pxsa1;a\\Pb"},
  };
  for (std::int16_t style : {std::int16_t(1), std::int16_t(2)})
    for (const Row& row : rows) {
      SCOPED_TRACE(tableRow(rows, row) + " style " + std::to_string(style));
      const auto got = layOut(f, row.contents, style), want = layOut(f, row.same, style);
      EXPECT_LE(got.first.minY, got.first.maxY);
      EXPECT_NEAR(got.first.minY, want.first.minY, 1e-12);
      EXPECT_NEAR(got.first.maxY, want.first.maxY, 1e-12);
      ASSERT_EQ(got.second.size(), want.second.size());
      for (std::size_t k = 0; k < got.second.size(); ++k) EXPECT_NEAR(got.second[k], want.second[k], 1e-12);
    }
}
}  // namespace zatest_ZaDbMTextLayoutTest
