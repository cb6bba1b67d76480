// MText as RTF: the document of laid-out text (font and colour tables,
// paragraphs and lines, fragment prefixes, character escapes) and the
// entity's RTF contents in both directions.
#include <gtest/gtest.h>

#include <string>

#include "EntCurveTestSupport.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbMTextRtf.h"
#include "entities/text/ZaDbRtfConverter.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextRtfTest {
/// Every character advances half the height; all but blanks ink a stroke
/// over the advance (words are measured by their ink).
class HalfAdvanceFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (c != L' ') draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (c != L' ') geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.5, 0.0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.5, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

const std::wstring kTables = L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset0 Arial;}}\r\n"
                             L"{\\colortbl\\red0\\green0\\blue0;}\r\n";
const std::wstring kRedTables = L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset0 Arial;}}\r\n"
                                L"{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n";

std::wstring rtfOf(const wchar_t* contents, double width = 0.0, bool shape = false) {
  ZaStaticRxObject<HalfAdvanceFont> font;
  ZaGiTextStyle style;
  if (shape) style.setFileName(L"txt.shx"), style.setShxFont(true);
  else style.setFont(L"Arial", false, false, 0, 34);
  style.setFontObjects(&font, nullptr);
  ZaMTextRendererData d;
  d.contents = contents;
  d.textHeight = 1.0;
  d.definedWidth = width;
  return zaDbMTextRtfString(d, style, ZaCmEntityColor(ZaCmEntityColor::kByLayer), nullptr).c_str();
}

// Each row: MText contents (with a wrapping width) and the RTF document.
// Catches a wrong table, line or paragraph structure, a size not relative
// to the base height, unescaped braces and backslashes, characters above
// 127 written raw, colours not collected once, and bold written for shape
// fonts.
TEST(ZaDbMTextRtf, DocumentOfLaidOutText) {
  struct Row {
    const wchar_t* contents;
    double width;
    bool shape;
    std::wstring rtf;
  } rows[] = {
      {L"Hello", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0\\fs49 Hello\\par }"},
      {L"aaaa bbbb cccc", 5.0, false,
       kTables + L"\\pard\\plain\\f0 \\cf0\\fs49 aaaa bbbb\\par \\f0 \\cf0\\fs49 cccc\\par }"},
      {L"a\\Pb", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0\\fs49 a\\par \\pard\\plain\\f0 \\cf0\\fs49 b\\par }"},
      {L"\\C1;a \\C1;b", 0.0, false, kRedTables + L"\\pard\\plain\\f0 \\cf1\\fs49 a b\\par }"},
      {L"\\L\\Ktext", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0{\\ul\\strike\\fs49 text}\\par }"},
      {L"\\Ktext", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0{\\strike\\fs49 text}\\par }"},
      {L"\u00e9\u20ac\\{", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0\\fs49 \\'e9\\u8364?\\{\\par }"},
      {L"\\H2;a", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0\\fs97 a\\par }"},
      {L"a\tb", 0.0, false, kTables + L"\\pard\\plain\\f0 \\cf0\\fs49 a       \\f0 \\cf0\\fs49 b\\par }"},
      {L"a", 0.0, true,
       L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset0 Txt;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
       L"\\pard\\plain\\f0 \\cf0\\fs49 a\\par }"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    EXPECT_EQ(rtfOf(row.contents, row.width, row.shape), row.rtf);
  }
}

// Bold and italic TrueType fonts write their switches, in a group of the
// fragment's own so that the plain text after them stays plain.
TEST(ZaDbMTextRtf, BoldAndItalicOfTrueTypeFonts) {
  const std::wstring rtf = rtfOf(L"\\fArial|b1|i1|c0|p34;x\\fTimes|b0|i0|c0|p34;y");
  EXPECT_NE(rtf.find(L"\\pard\\plain{\\f0 \\cf0\\b\\i\\fs49 x}\\f1 \\cf0\\fs49 y\\par }"), std::wstring::npos)
      << std::string(rtf.begin(), rtf.end());
  ZaString back;
  ASSERT_EQ(zaDbConvertRtfToMText(back, rtf.c_str(), 4), 0);
  EXPECT_EQ(std::wstring(back.c_str()), L"{\\fArial|b1|i1|c0|p2;x\\fTimes|b0|i0|c0|p2;y\\P}");
}

// The table numbers: equal descriptions share a number, black is number 0,
// by layer and by block are black, none is the palette's entry 1.
TEST(ZaDbMTextRtf, ColourAndFontNumbers) {
  rtfColorTable colors;
  EXPECT_EQ(colors.getRTFColor(ZaCmEntityColor(ZaCmEntityColor::kByLayer)), 0u);
  EXPECT_EQ(colors.getRTFColor(ZaCmEntityColor(ZaCmEntityColor::kByBlock)), 0u);
  EXPECT_EQ(colors.getRTFColor(ZaCmEntityColor(ZaCmEntityColor::kNone)), 1u);
  ZaCmEntityColor red;
  red.setRGB(255, 0, 0);
  EXPECT_EQ(colors.getRTFColor(red), 1u);
  red.setRGB(1, 2, 3);
  EXPECT_EQ(colors.getRTFColor(red), 2u);
  EXPECT_EQ(colors.getColorTable(),
            ZaString(L"{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}\r\n"));
  rtfFontTable fonts;
  ZaGiTextStyle a, b;
  a.setFont(L"Arial", false, false, 0, 34);
  b.setFont(L"Arial", true, false, 0, 34);
  EXPECT_EQ(fonts.getFont(a), 0u);
  EXPECT_EQ(fonts.getFont(b), 0u);
  b.setFont(L"Arial", false, false, 161, 34);
  EXPECT_EQ(fonts.getFont(b), 1u);
  EXPECT_EQ(fonts.getFontTable(),
            ZaString(L"{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset0 Arial;}{\\f1\\fnil\\fprq2\\fcharset161 Arial;}}\r\n"));
}

// The entity: a broken document returns its code and leaves the contents;
// a good one sets them, quarter-point sizes with base 1; the export of the
// imported text carries it back.
TEST(ZaDbMTextRtf, EntityContentsFromAndToRtf) {
  CurveFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  auto m = makeEnt<ZaDbMText>();
  m->setTextHeight(1.0);
  m->setContents(L"old");
  EXPECT_EQ(m->setContentsRTF(L"{\\rtf1 {new}"), eOutOfRange);
  EXPECT_EQ(m->contents(), ZaString(L"old"));
  EXPECT_EQ(m->setContentsRTF(L"{\\rtf1 a\\'4z}"), eInvalidIndex);
  EXPECT_EQ(m->contents(), ZaString(L"old"));
  EXPECT_EQ(m->setContentsRTF(L"{\\rtf1 new\\par line\\fs48 big}"), eOk);
  EXPECT_EQ(m->contents(), ZaString(L"{new\\Pline\\H2.00000x;big}"));
  EXPECT_EQ(m->setContentsRTF(L"{\\rtf1 new\\fs48 big}", 1), eOk);
  EXPECT_EQ(m->contents(), ZaString(L"{newbig}"));
  const ZaString rtf = m->contentsRTF();
  EXPECT_NE(std::wstring(rtf.c_str()).find(L"newbig\\par }"), std::wstring::npos);
}
}  // namespace zatest_ZaDbMTextRtfTest
