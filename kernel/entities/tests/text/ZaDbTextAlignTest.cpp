// Single-line text alignment measured with a fixed-advance font: every
// character advances by the text size times the x scale and stands from
// the baseline to the text size.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbText.h"
#include "database/gicontext/ZaGiDefaultContext.h"

namespace zatest_ZaDbTextAlignTest {
// Stands in for a real font so that expected positions can be worked out by hand. The other
// overrides return empty values and hold no state. Only the extents and the left bearing affect a
// result.
class FixedAdvanceContext : public ZaGiDefaultContext {
 public:
  double minX = 0.0;  ///< left bearing of the first character
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
  // Reports two widths: the box, which may start at a bearing and stop short, and the end point,
  // which is the full advance of the characters. The length is multiplied as given, so a negative
  // count would give a negative width.
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t*, std::int32_t length, std::uint32_t,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* end) override {
    const double advance = style.textSize() * style.xScale();
    min.set(minX, 0, 0);
    // An shx box ends 0.25 before the end point, so a test can tell which of the two was used. For
    // "abcd" at height 1 the box gives 10 - 3.75 = 6.25. With a trailing blank the full advance is
    // expected, 10 - 4 = 6.
    max.set(length * advance - (style.isShxFont() ? 0.25 : 0.0), style.textSize(), 0);
    if (end) end->set(length * advance, 0, 0);
  }
};
using Context = ZaStaticRxObject<FixedAdvanceContext>;

// Declare it before the entities of a test: locals are destroyed in reverse order, so the texts go
// first.
struct TextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
};

// Insertion points derived from alignment point (10, 10) unless stated.
TEST(ZaDbTextAlign, InsertionPointByJustification) {
  TextFixture f;
  struct Row {
    const char* name;
    ZaDb::TextHorzMode h;
    ZaDb::TextVertMode v;
    const wchar_t* text;
    // A bearing of -0.1 puts the middle of a box 4 wide at (-0.1 + 4) / 2 = 1.95, hence the
    // expected x of 8.05.
    double height, rotation, minX;
    bool backward, shx;
    // Backward text runs towards -X, so its right-aligned start is 10 + 4 = 14. A quarter turn
    // moves the same offset to Y, 10 - 4 = 6.
    ZaGePoint3d position;
  } rows[] = {
      {"left top", ZaDb::kTextLeft, ZaDb::kTextTop, L"ab", 2, 0, 0, false, false, {10, 8, 0}},
      {"left middle", ZaDb::kTextLeft, ZaDb::kTextVertMid, L"ab", 2, 0, 0, false, false, {10, 9, 0}},
      {"left bottom without font metrics", ZaDb::kTextLeft, ZaDb::kTextBottom, L"ab", 2, 0, 0, false, false, {10, 10, 0}},
      {"right", ZaDb::kTextRight, ZaDb::kTextBase, L"abcd", 1, 0, 0, false, false, {6, 10, 0}},
      {"right, shx box", ZaDb::kTextRight, ZaDb::kTextBase, L"abcd", 1, 0, 0, false, true, {6.25, 10, 0}},
      {"right, shx trailing blank", ZaDb::kTextRight, ZaDb::kTextBase, L"abc ", 1, 0, 0, false, true, {6, 10, 0}},
      {"right backward", ZaDb::kTextRight, ZaDb::kTextBase, L"abcd", 1, 0, 0, true, false, {14, 10, 0}},
      {"right turned a quarter", ZaDb::kTextRight, ZaDb::kTextBase, L"abcd", 1, kTestPi / 2, 0, false, false, {10, 6, 0}},
      {"center with left bearing", ZaDb::kTextCenter, ZaDb::kTextBase, L"abcd", 1, 0, -0.1, false, false, {8.05, 10, 0}},
      {"center top", ZaDb::kTextCenter, ZaDb::kTextTop, L"abcd", 1, 0, 0, false, false, {8, 9, 0}},
      {"middle", ZaDb::kTextMid, ZaDb::kTextBase, L"abcd", 2, 0, 0, false, false, {6, 9, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto t = makeEnt<ZaDbText>();
    t->setTextString(row.text);
    t->setHeight(row.height);
    t->setRotation(row.rotation);
    t->mirrorInX(row.backward);
    t->setHorizontalMode(row.h);
    t->setVerticalMode(row.v);
    t->setAlignmentPoint(ZaGePoint3d(10, 10, 0));
    Context ctx;
    ctx.minX = row.minX;
    // Only the shx flag is set here. The expected widths follow each row's height, so the measured
    // size has to come from the text.
    ZaGiTextStyle style;
    style.setShxFont(row.shx);
    t->adjustAlignmentWith(ctx, style, 0.2);
    EXPECT_PT_NEAR(t->position(), row.position, 1e-12);
    // The alignment point is the input of the adjustment and must come out unchanged.
    EXPECT_PT_NEAR(t->alignmentPoint(), ZaGePoint3d(10, 10, 0), 1e-12);
  }
}

// Left/baseline text drops its alignment point to the origin at its
// elevation; the insertion point stays.
TEST(ZaDbTextAlign, LeftBaselineClearsTheAlignmentPoint) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  t->setPosition(ZaGePoint3d(3, 4, 5));
  // Written straight into the implementation so that the point is away from the origin beforehand;
  // otherwise the check below could pass with nothing cleared.
  ZaDbTextImpl::getImpl(t.get())->m_alignmentPoint.set(7, 7);
  Context ctx;
  t->adjustAlignmentWith(ctx, ZaGiTextStyle(), 0.2);
  EXPECT_EQ(t->position(), ZaGePoint3d(3, 4, 5));
  EXPECT_EQ(t->alignmentPoint(), ZaGePoint3d(0, 0, 5));
  // The text was never added to a database and none is passed.
  EXPECT_ZA_ERROR(t->adjustAlignment(nullptr), eNoDatabase);
}

// Aligned and fit text span the baseline from the insertion point to the
// alignment point.
TEST(ZaDbTextAlign, AlignedAndFit) {
  TextFixture f;
  struct Row {
    const char* name;
    ZaDb::TextHorzMode h;
    const wchar_t* text;
    ZaGePoint3d alignment;
    ZaGeVector3d normal;
    // Aligned text changes its height: five characters over 10 units give 10 / 5 = 2 at width
    // factor 1. Fit text keeps its height and stretches: 10 / 4 = 2.5. Coinciding points leave no
    // span, so the height stays, with rotation 0 and width factor 1.
    double startHeight, rotation, height, widthFactor;
  } rows[] = {
      {"aligned", ZaDb::kTextAlign, L"abcde", {10, 0, 0}, ZaGeVector3d::kZAxis, 3, 0, 2, 1},
      {"aligned upwards", ZaDb::kTextAlign, L"abcde", {0, 10, 0}, ZaGeVector3d::kZAxis, 3, kTestPi / 2, 2, 1},
      {"fit", ZaDb::kTextFit, L"abcd", {10, 0, 0}, ZaGeVector3d::kZAxis, 1, 0, 1, 2.5},
      {"fit, points coincide", ZaDb::kTextFit, L"abcd", {0, 0, 0}, ZaGeVector3d::kZAxis, 3, 0, 3, 1},
      {"aligned, points coincide, tilted", ZaDb::kTextAlign, L"ab", {0, 0, 0}, ZaGeVector3d(1, 1, 0), 3, 0, 3, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto t = makeEnt<ZaDbText>();
    t->setNormal(row.normal);
    t->setTextString(row.text);
    t->setHeight(row.startHeight);
    // No row expects this rotation or the width factor below, so a value left unadjusted fails.
    t->setRotation(0.7);
    t->setWidthFactor(0.5);
    t->setHorizontalMode(row.h);
    t->setPosition(ZaGePoint3d(0, 0, 0));
    t->setAlignmentPoint(row.alignment);
    Context ctx;
    t->adjustAlignmentWith(ctx, ZaGiTextStyle(), 0.2);
    EXPECT_NEAR(t->rotation(), row.rotation, 1e-12);
    EXPECT_NEAR(t->height(), row.height, 1e-12);
    EXPECT_NEAR(t->widthFactor(), row.widthFactor, 1e-12);
    EXPECT_PT_NEAR(t->position(), ZaGePoint3d(0, 0, 0), 1e-12);
  }
}

}  // namespace zatest_ZaDbTextAlignTest
