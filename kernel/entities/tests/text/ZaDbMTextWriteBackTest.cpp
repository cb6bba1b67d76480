// Laid-out MText written back as contents: format codes between
// fragments, escaped run text, blanks and indents of a width, stack codes,
// and the contents older files get, with a fixed-advance font (every
// character half the text height wide).
#include <gtest/gtest.h>

#include <numbers>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextWriteBackTest {
/// Every character advances half the height; with `inkTop` above
/// `inkBottom` all but blanks draw a stroke between those heights.
class FixedAdvanceFont : public ZaFont {
 public:
  double inkBottom = 0.0, inkTop = 0.0;
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, inkBottom, 0), ZaGePoint3d(0.5, inkTop, 0)};
    if (c != L' ' && inkTop > inkBottom) draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiConveyorGeometry*, ZaTextProperties&) override {
    a.set(0.5, 0.0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties& p) override {
    a.set(0.5 * p.m_trackingPercent, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

struct WriteBackFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<FixedAdvanceFont> font;
  ZaGiTextStyle style;
  WriteBackFixture() {
    style.setFontObjects(&font, nullptr);
    style.setTextSize(1.0);
  }
  ZaMTextFragmentData fragment() const {
    ZaMTextFragmentData f;
    f.style = style;
    f.color = ZaCmEntityColor(ZaCmEntityColor::kByLayer);
    return f;
  }
};

TEST(ZaDbMTextWriteBack, StylePrefixCodesWhatDiffers) {
  WriteBackFixture fx;
  ZaCmEntityColor red;
  red.setColorIndex(1);
  struct Row {
    void (*change)(ZaMTextFragmentData&, const ZaCmEntityColor&);
    const wchar_t* expected;
  } rows[] = {
      {[](ZaMTextFragmentData&, const ZaCmEntityColor&) {}, L""},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.style.setTextSize(2.5); }, L"\\H2.50000x;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.style.setObliquingAngle(std::numbers::pi / 12); },
       L"\\Q15.00000;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.style.setXScale(0.8); }, L"\\W0.80000x;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.style.setTrackingPercent(1.5); }, L"\\T1.50000;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.alignment = 2; }, L"\\A2;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.style.setUnderlined(true); }, L"\\L"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.hasOverline = true; }, L"\\O"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor& c) { f.color = c; }, L"\\C1;"},
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor&) { f.color.setRGB(0x11, 0x22, 0x33); },
       L"\\c3351057;"},  // 0x332211: red and blue exchanged
      {[](ZaMTextFragmentData& f, const ZaCmEntityColor& c) {
         f.style.setTextSize(2.0);
         f.style.setStriked(true);
         f.color = c;
       },
       L"\\H2.00000x;\\K\\C1;"},
  };
  const ZaMTextFragmentData reference = fx.fragment();
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaMTextFragmentData f = fx.fragment();
    row.change(f, red);
    EXPECT_STREQ(f.getStylePrefix(reference).c_str(), row.expected);
  }
  // Lines switched off against a reference that has them.
  ZaMTextFragmentData underlined = fx.fragment();
  underlined.style.setUnderlined(true);
  EXPECT_STREQ(fx.fragment().getStylePrefix(underlined).c_str(), L"\\l");
}

TEST(ZaDbMTextWriteBack, FormatWordGroupsAndEscapes) {
  WriteBackFixture fx;
  const ZaMTextFragmentData reference = fx.fragment();
  TextProps plain;
  plain.style = fx.style;
  plain.color = reference.color;
  plain.text = L"a\\b{c}";
  TextProps big = plain;
  big.style.setTextSize(2.0);
  big.text = L"x";
  TextProps big2 = big;
  big2.text = L"y";

  const TextProps* open = nullptr;
  EXPECT_STREQ(plain.formatWord(open, reference).c_str(), L"a\\\\b\\{c\\}");
  EXPECT_EQ(open, nullptr);
  EXPECT_STREQ(big.formatWord(open, reference).c_str(), L"{\\H2.00000x;x");
  EXPECT_EQ(open, &big);
  EXPECT_STREQ(big2.formatWord(open, reference).c_str(), L"y");
  EXPECT_STREQ(plain.formatWord(open, reference).c_str(), L"}a\\\\b\\{c\\}");
  EXPECT_EQ(open, nullptr);
}

TEST(ZaDbMTextWriteBack, BlanksAndWidenedBlanksOfAWidth) {
  WriteBackFixture fx;
  const ZaMTextFragmentData f = fx.fragment();  // a blank is 0.5 wide
  struct Row {
    double width;
    bool asWidthFactor;
    const wchar_t* expected;
  } rows[] = {
      {0.04, true, L""},                   // below a tenth of a blank
      {1.0, true, L"{\\W2.00000; }"},      // one blank widened
      {5.0, true, L"{\\W5.00000;  }"},     // ten blanks' width: two blanks widened together
      {12.5, true, L"{\\W8.33333;   }"},   // 25 blanks: three widened together
      {1.0, false, L"\\pi1.00000;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    EXPECT_STREQ(f.getWSpace(row.width, nullptr, row.asWidthFactor).c_str(), row.expected);
  }
  EXPECT_STREQ(f.getSpaces(1.0, nullptr).c_str(), L"  ");
  EXPECT_STREQ(f.getSpaces(0.2, nullptr).c_str(), L"");
  StackedText s;
  s.top = L"1", s.bottom = L"2", s.kind = L'/';
  EXPECT_STREQ(s.getContentString().c_str(), L"\\S1/2;");
}

TEST(ZaDbMTextWriteBack, LowVersionStrings) {
  WriteBackFixture fx;
  struct Row {
    const wchar_t* contents;
    int attachment;
    double width;
    const wchar_t* r15;
    const wchar_t* r18;
  } rows[] = {
      {L"abc", 1, 0.0, L"abc", L"abc"},
      {L"A\\PB", 1, 0.0, L"A\\PB", L"A\\PB"},
      {L"{\\H2x;big} small", 1, 0.0, L"{\\H2.00000x;big} small", L"{\\H2.00000x;big} small"},
      // The tab to the grid at 4: blanks up to half a blank short of it.
      {L"a\tb", 1, 0.0, L"a       b", L"a       b"},
      {L"1\\S1/2;", 1, 0.0, L"1{\\S1/2;}", L"1{\\S1/2;}"},
      {L"a\\\\b", 1, 0.0, L"a\\\\b", L"a\\\\b"},
      // A first-line indent: blanks in R2000, the paragraph code after.
      {L"\\pi1;text", 1, 10.0, L"{\\W2.00000; }text", L"\\pi1,l0;text"},
      // Centred: the narrower line starts half the difference in.
      {L"WW\\Pa", 2, 0.0, L"WW\\P{\\W0.50000; }a", L"WW\\P\\pi0.25000;a"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    auto m = makeEnt<ZaDbMText>();
    auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()));
    ZaMTextRendererData data = r->renderData;
    data.contents = row.contents;
    data.textHeight = 1.0;
    data.attachment = std::uint8_t(row.attachment);
    data.definedWidth = row.width;
    EXPECT_STREQ(r->getLowVersionString(nullptr, data, true, &fx.style).c_str(), row.r15);
    EXPECT_STREQ(r->getLowVersionString(nullptr, data, false, &fx.style).c_str(), row.r18);
  }
}

TEST(ZaDbMTextWriteBack, LowVersionStringSetsTheLaidOutSize) {
  WriteBackFixture fx;
  auto m = makeEnt<ZaDbMText>();
  auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()));
  ZaMTextRendererData data = r->renderData;
  data.contents = L"abcd\\Pab";
  data.textHeight = 1.0;
  data.lastColumn = 3;
  r->getLowVersionString(nullptr, data, true, &fx.style);
  EXPECT_DOUBLE_EQ(data.actualWidth, 2.0);
  EXPECT_NEAR(data.actualHeight, 1.0 + 5.0 / 3.0, 1e-9);
  EXPECT_EQ(data.lastColumn, 1);
}
// The first line's ascent is its highest box top (the tall run's ink),
// the descent how far the last line's ink reaches below its base line.
TEST(ZaDbMTextWriteBack, LowVersionStringSetsAscentAndDescent) {
  WriteBackFixture fx;
  fx.font.inkBottom = -0.25, fx.font.inkTop = 1.5;
  fx.style.setShxFont(true);
  auto m = makeEnt<ZaDbMText>();
  auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()));
  ZaMTextRendererData data = r->renderData;
  data.contents = L"{\\H2x;a}b\\Pc";
  data.textHeight = 1.0;
  data.columnLayout = true;
  r->getLowVersionString(nullptr, data, false, &fx.style);
  EXPECT_NEAR(data.ascent, 3.0, 1e-9);
  EXPECT_NEAR(data.descent, 0.25, 1e-9);
  EXPECT_FALSE(data.columnLayout);
}
}  // namespace zatest_ZaDbMTextWriteBackTest
