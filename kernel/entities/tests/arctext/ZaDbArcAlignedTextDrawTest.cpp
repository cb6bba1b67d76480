// Arc-aligned text drawn as golden draw logs: each character placed along
// its arc by the alignment, direction, side, offsets and spacing, with its
// underline; the layout kept for the next draw and emptied by a change;
// the text exploded into single-line texts and lines.
#include <gtest/gtest.h>

#include <cmath>

#include "ArcTextTestSupport.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbArcAlignedTextDrawTest {

/// A drawing with the test font in force and a recorder whose context is
/// the drawing's.
struct DrawFixture : ArcTextDrawing {
  ArcTextFonts fonts;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  DrawFixture() { context.setDatabase(db.get(), false); }
  // Text style records keep the fonts they loaded: the drawing goes first.
  ~DrawFixture() {
    context.setDatabase(nullptr, false);
    db = ZaSmartPtr<ZaDbDatabase>();
  }
  DrawFixture(const DrawFixture&) = delete;
  DrawFixture& operator=(const DrawFixture&) = delete;

  /// The geometry lines of one draw of `id`, without their traits.
  std::vector<std::string> draw(const ZaDbObjectId& id) {
    GiDrawRecorder rec;
    rec.giContext = &context;
    ZaSmartPtr<ZaDbArcAlignedText> t = open<ZaDbArcAlignedText>(id);
    rec.drawTop(t.get());
    std::vector<std::string> lines;
    for (std::string line : rec.geometryLines()) {
      const std::size_t traits = line.find(" {");
      if (traits != std::string::npos) line.erase(traits);
      lines.push_back(line);
    }
    return lines;
  }
};

/// One layout case; the expected lines were computed once from the layout
/// rules with an outside script (the font's ink 0.6 and advance 0.8 of the
/// height; %.6g as the recorder prints).
struct LayoutCase {
  const char* name;
  const wchar_t* text;
  double height, radius, offset;
  int position, direction, alignment;
  double start, end, rightOffset, leftOffset, spacing;
  ZaGePoint3d center;
  bool underline, reversed, trueType;
  std::vector<std::string> expected;
};

const double kPi = 3.141592653589793;
const double kDeg = kPi / 180.0;

const LayoutCase kCases[] = {
    {"left, tops outward: starts at the end angle and runs clockwise",
     L"AB", 1, 10, 0, 1, 1, 2, 0, kPi, 0, 0, 0, {1, 2, 0}, false, false, false,
     {"text (-9.0045,2,0) \"A\"", "text (-8.98651,2.59973,0) \"B\""}},
    {"left, tops inward: one height further out, from the start angle counter-clockwise",
     L"AB", 1, 10, 0, 1, 2, 2, 0, kPi, 0, 0, 0, {1, 2, 0}, false, false, false,
     {"text (12.0041,2,0) \"A\"", "text (11.9877,2.59978,0) \"B\""}},
    {"fit inside over 350 to 10 degrees: both offsets move the start, underlined",
     L"ABC", 1, 10, 0.5, 2, 2, 1, 350 * kDeg, 10 * kDeg, 0.2, 0.3, 0, {0, 0, 0}, true, false, true,
     {"text (9.4342,-1.15577,0) \"A\"", "polyline (9.63339,-1.17381,0) (9.70556,-0.377076,0)",
      "text (9.50263,-0.199985,0) \"B\"", "polyline (9.70262,-0.19788,0) (9.6942,0.602076,0)",
      "text (9.47448,0.757835,0) \"C\"", "polyline (9.67324,0.780066,0) (9.58431,1.57511,0)"}},
    {"right with spacing, reversed: the blank takes the spacing only",
     L"A B", 1, 5, 1, 1, 1, 3, 0, kPi / 2, 0.4, 0, 0.5, {0, 0, 0}, false, true, false,
     {"text (5.45209,2.52284,0) \"B\"", "text (5.81343,1.48459,0) \" \"", "text (5.92425,0.996643,0) \"A\""}},
    {"centred, direction 7 draws as tops inward",
     L"AB", 2, 4, 0, 1, 7, 4, 0, kPi, 0, 0, 0.25, {0, 0, 0}, false, false, false,
     {"text (1.31718,5.8843,0) \"A\"", "text (-0.125623,6.02862,0) \"B\""}},
    {"alignment 5 starts at the arc plane's X axis",
     L"AB", 1, 4, 0, 1, 1, 5, 1, 2, 0, 0, 0, {0, 0, 0}, false, false, false,
     {"text (4.01123,0,0) \"A\"", "text (3.96636,-0.59832,0) \"B\""}},
};

ZaSmartPtr<ZaDbArcAlignedText> textOf(const LayoutCase& c) {
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  t->setTextString(c.text);
  t->setTextSize(c.height);
  t->setRadius(c.radius);
  t->setOffsetFromArc(c.offset);
  t->setTextPosition(ZaArcTextPosition(c.position));
  t->setTextDirection(ZaArcTextDirection(c.direction));
  t->setAlignment(ZaArcTextAlignment(c.alignment));
  t->setStartAngle(c.start);
  t->setEndAngle(c.end);
  t->setRightOffset(c.rightOffset);
  t->setLeftOffset(c.leftOffset);
  t->setCharSpacing(c.spacing);
  t->setCenter(c.center);
  t->setUnderlined(c.underline);
  t->reverseCharOrder(c.reversed);
  if (c.trueType) t->setFont(L"Sans", false, false, 0, 34);
  return t;
}

}  // namespace zatest_ZaDbArcAlignedTextDrawTest
namespace zatest_ZaDbArcAlignedTextDrawTest {

// Catches a wrong start limit, turn direction, text radius, spacing, fit
// gap or underline placement: every character lands where the rules put
// it. Each baseline touches the text circle at its middle, and its glyph
// top points away from the centre for direction 1 and towards it else.
TEST(ZaDbArcAlignedTextDraw, GoldenLayouts) {
  DrawFixture f;
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbArcAlignedText> t = textOf(c);
    const ZaDbObjectId id = f.add(t.get());
    t.release();
    EXPECT_EQ(f.draw(id), c.expected);
    ZaSmartPtr<ZaDbArcAlignedText> r = f.open<ZaDbArcAlignedText>(id);
    const double h = c.height;
    const double radius = (c.position == 1 ? c.radius + c.offset : c.radius - c.offset - h) + (c.direction == 1 ? 0 : h);
    for (const ZaArcTextCharProps& p : r->arcTextImpl()->m_charLayoutCache) {
      const ZaGeVector3d along = p.direction.normal();
      const ZaGePoint3d middle = p.position + along * (0.5 * p.width);
      EXPECT_NEAR(middle.asVector().length(), radius, 1e-9);
      EXPECT_NEAR(p.position.asVector().length(), p.cornerRadius, 1e-9);
      const ZaGeVector3d up = ZaGeVector3d(-along.y, along.x, 0);
      EXPECT_EQ(up.dotProduct(middle.asVector()) > 0, c.direction == 1);
    }
  }
}

// Catches a text without characters drawing anything, a zero text size not
// taking the style's prior size, and the stored size changed by it.
TEST(ZaDbArcAlignedTextDraw, EmptyTextAndPriorSize) {
  DrawFixture f;
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  t->setRadius(10);
  t->setEndAngle(kPi);
  const ZaDbObjectId id = f.add(t.get());
  t.release();
  EXPECT_TRUE(f.draw(id).empty());
  {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(f.db->getTextStyleTableId().safeOpenObject(ZaDb::kForRead).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> standard =
        ZaDbTextStyleTableRecord::cast(table->getAt(L"Standard").safeOpenObject(ZaDb::kForWrite).get());
    standard->setPriorSize(2.5);
  }
  {
    ZaSmartPtr<ZaDbArcAlignedText> w = f.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite);
    w->setTextString(L"A");
    w->setTextSize(0);
    w->setAlignment(kArcTextLeft);
  }
  GiDrawRecorder rec;
  rec.giContext = &f.context;
  ZaSmartPtr<ZaDbArcAlignedText> r = f.open<ZaDbArcAlignedText>(id);
  rec.drawTop(r.get());
  ASSERT_EQ(rec.textStyles.size(), 1u);
  EXPECT_EQ(rec.textStyles[0].textSize(), 2.5);
  EXPECT_EQ(r->textSize(), 0.0);
  ASSERT_EQ(r->arcTextImpl()->m_charLayoutCache.length(), 1u);
  EXPECT_NEAR(r->arcTextImpl()->m_charLayoutCache[0].width, 0.6 * 2.5, 1e-12);
}

// Catches an end angle not raised by whole turns to the start angle, and
// angles so far apart (or not finite) that raising them turn by turn never
// ends, or too large to turn by: the draw of such a text ends, drawing the
// characters where the angle modulo a turn puts them, nothing for an
// endless angle. Expected values: python3, adding 2*pi while e < s.
TEST(ZaDbArcAlignedTextDraw, EndAngleRaisedToTheStart) {
  const struct {
    double start, end, want;
  } rows[] = {{350 * kDeg, 10 * kDeg, 6.457718232379019},
              {0, -20, 5.132741228718345},
              {1, 1, 1},
              {1000, 0, 1005.3096491487315}};
  for (const auto& row : rows)
    EXPECT_NEAR(ZaDbArcAlignedTextImpl::endAfterStart(row.start, row.end), row.want, 1e-9) << row.start;
  EXPECT_GE(ZaDbArcAlignedTextImpl::endAfterStart(1e300, 0), 1e300);
  EXPECT_TRUE(std::isnan(ZaDbArcAlignedTextImpl::endAfterStart(INFINITY, 0)));

  DrawFixture f;
  for (const double start : {1e300, -1e300, double(INFINITY)}) {
    SCOPED_TRACE(start);
    ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
    t->setTextString(L"AB");
    t->setRadius(10);
    t->setStartAngle(start);
    t->setEndAngle(1e300);
    const ZaDbObjectId id = f.add(t.get());
    t.release();
    EXPECT_EQ(f.draw(id).size(), std::isfinite(start) ? 2u : 0u);
  }
}

// Catches the layout measured again on every draw, a replay that differs
// from the first draw, and a change that leaves the old layout in place.
TEST(ZaDbArcAlignedTextDraw, LayoutKeptUntilAChange) {
  DrawFixture f;
  ZaSmartPtr<ZaDbArcAlignedText> t = textOf(kCases[2]);
  const ZaDbObjectId id = f.add(t.get());
  t.release();
  const std::vector<std::string> first = f.draw(id);
  const int measured = f.fonts.font.drawn;
  EXPECT_GT(measured, 0);
  EXPECT_EQ(f.draw(id), first);
  EXPECT_EQ(f.fonts.font.drawn, measured);
  {
    ZaSmartPtr<ZaDbArcAlignedText> w = f.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite);
    EXPECT_FALSE(w->arcTextImpl()->m_charLayoutCache.isEmpty());
    w->setRadius(20);
    EXPECT_TRUE(w->arcTextImpl()->m_charLayoutCache.isEmpty());
  }
  EXPECT_NE(f.draw(id), first);
  EXPECT_GT(f.fonts.font.drawn, measured);
}

// Catches explode making anything but one single-line text per character
// at its place and one line per underline segment.
TEST(ZaDbArcAlignedTextDraw, ExplodesIntoTextsAndLines) {
  DrawFixture f;
  ArcTextServices services;
  ZaSmartPtr<ZaDbArcAlignedText> t = textOf(kCases[2]);
  const ZaDbObjectId id = f.add(t.get());
  t.release();
  ZaSmartPtr<ZaDbArcAlignedText> r = f.open<ZaDbArcAlignedText>(id);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(r->explode(pieces), eOk);
  std::vector<std::string> kinds;
  for (const ZaRxObjectPtr& p : pieces) {
    if (const ZaDbText* text = ZaDbText::cast(p.get())) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "text %ls (%.6g,%.6g)", text->textString().c_str(), text->position().x,
                    text->position().y);
      kinds.push_back(buf);
    } else {
      kinds.push_back(ZaDbLine::cast(p.get()) ? "line" : "other");
    }
  }
  const std::vector<std::string> expected = {"text A (9.4342,-1.15577)", "line", "text B (9.50263,-0.199985)", "line",
                                             "text C (9.47448,0.757835)", "line"};
  EXPECT_EQ(kinds, expected);
}

}  // namespace zatest_ZaDbArcAlignedTextDrawTest
