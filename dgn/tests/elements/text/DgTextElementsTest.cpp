// The text and text node elements: their records read from bytes laid out
// by the test, the stored forms of the characters, the text attribute
// linkage, the justification point, drawing through a recording geometry
// and hostile records.
#include <cmath>
#include <limits>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabasePE.h"
#include "dgn/elements/text/ZaDgTextCodec.h"
#include "dgn/elements/text/ZaDgTextIterator.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "elements/curves/DgCurveFixtures.h"
#include "elements/text/DgTextFixtures.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextElementsTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

constexpr double kPi = 3.141592653589793;

using DgText = DgModuleTest;

using namespace zatest_DgTextFixtures;

// ----- Stored forms -----

// Catches a decoder that takes the wrong form, runs past a terminator or
// drops the zero units of 16-bit text.
TEST_F(DgText, StoredFormsDecodeByTheirMarkersAndFont) {
  struct Case {
    const char* name;
    std::uint32_t font;
    Bytes bytes;
    std::wstring want;
  } cases[] = {
      {"resource font, one character per byte", 3, {0x41, 0xE9, 0x42}, L"A\u00E9B"},
      {"8-bit text ends at its zero byte", 3, {0x41, 0x00, 0x42}, L"A"},
      {"16-bit units keep their zeros", 7, {0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, std::wstring(L"A\0B", 3)},
      {"8-bit behind the marker", 2000, {0xFF, 0xFE, 0x01, 0x00, 0x61, 0x62, 0x63}, L"abc"},
      {"big-font codes without a big font are units", 500, {0xFF, 0xFD, 0x2D, 0x4E}, L"\u4E2D"},
      {"one byte is 8-bit text", 2000, {0xFF}, L"\u00FF"},
      {"an odd last byte of 16-bit text is dropped", 3, {0xFF, 0xFE, 0x2D, 0x4E, 0x41}, L"\u4E2D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chars(ZaDgTextCodec::decode(c.bytes.data(), std::uint32_t(c.bytes.size()), c.font, CP_UNDEFINED)),
              c.want);
    // The same bytes through a whole record.
    TextFields f;
    f.font = c.font;
    f.text = c.bytes;
    ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(f, false));
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(chars(t->getText()), c.want);
  }
}

// Catches a writer that changes the stored form of characters it read:
// decoding then encoding gives the stored bytes, alone and in a record.
TEST_F(DgText, StoredFormsRoundTrip) {
  struct Case {
    const char* name;
    std::uint32_t font;
    ZaCodePageId codepage;
    Bytes bytes;
  } cases[] = {
      {"code-page text of a resource font", 3, CP_UNDEFINED, {0x41, 0xE9, 0x42}},
      {"code-page text behind the marker", 2000, CP_UNDEFINED, {0xFF, 0xFE, 0x01, 0x00, 0x61, 0x62, 0x63}},
      {"16-bit text with its marker", 2000, CP_UNDEFINED, {0xFF, 0xFE, 0x2D, 0x4E, 0x41, 0x00}},
      {"characters outside the code page", 500, CP_ANSI_1252, {0xFF, 0xFD, 0x2D, 0x4E, 0x41, 0x00}},
      {"an empty text of a TrueType font", 2000, CP_UNDEFINED, {0xFF, 0xFE, 0x01, 0x00}},
      {"an empty text of a low font", 500, CP_UNDEFINED, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaString text = ZaDgTextCodec::decode(c.bytes.data(), std::uint32_t(c.bytes.size()), c.font, c.codepage);
    ZaBinaryData out;
    ZaDgTextCodec::encode(text, c.font, c.codepage, out);
    EXPECT_EQ(Bytes(out.getPtr(), out.getPtr() + out.length()), c.bytes);
  }
  // A record keeps any stored form while its characters are unchanged,
  // even one its font would not write (16-bit units of Latin letters).
  TextFields f;
  f.font = 3;
  f.text = {0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00};
  Bytes record = textRecord(f, false);
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(record);
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(chars(t->getText()), L"AB");
  EXPECT_EQ(written(t.get()), record);
}

// Catches new characters written in the wrong form for their font.
TEST_F(DgText, ChangedCharactersTakeTheFormOfTheirFont) {
  struct Case {
    std::uint32_t font;
    std::wstring text;
    Bytes want;
  } cases[] = {
      {2000, L"abc", {0xFF, 0xFE, 0x01, 0x00, 0x61, 0x62, 0x63}},
      {2000, L"\u4E2DA", {0xFF, 0xFE, 0x2D, 0x4E, 0x41, 0x00}},
      {2000, L"", {0xFF, 0xFE, 0x01, 0x00}},
      {500, L"", {}},
      {3, L"AB", {0x41, 0x42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font);
    TextFields f;
    f.font = c.font;
    f.text = {0x58};
    ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(f, false));
    t->setText(ZaString(c.text.c_str(), int(c.text.size())));
    Bytes out = written(t.get());
    std::uint16_t n = std::uint16_t(out[114] | out[115] << 8);
    ASSERT_EQ(n, c.want.size());
    EXPECT_EQ(Bytes(out.begin() + 174, out.begin() + 174 + n), c.want);
    ZaSmartPtr<ZaDgText2d> back = made<ZaDgText2d>(out);
    EXPECT_EQ(chars(back->getText()), c.text);
  }
}

// ----- Records -----

// Catches fields read at the wrong offsets in either dimension, and a 3D
// record whose rotation or origin is lost on the way back.
TEST_F(DgText, RecordsReadAndWriteTheirFieldsInBothDimensions) {
  TextFields f;
  f.font = 42;
  f.justification = 7;
  f.lm = 1.5;
  f.hm = 2.5;
  f.length = 10;
  f.height = 2.5;
  f.angle = 0.5;
  f.q[0] = std::cos(0.25);
  f.q[3] = std::sin(0.25);
  f.origin[0] = 1;
  f.origin[1] = 2;
  f.origin[2] = 3;
  f.text = {0x48, 0x69, 0x21};
  f.edCount = 1;
  f.edFields = {1, 2, 0};
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D" : "2D");
    Bytes record = textRecord(f, is3d);
    ZaDgElementPtr e = elementOf(record);
    ASSERT_EQ(e->isA(), is3d ? ZaDgText3d::desc() : ZaDgText2d::desc());
    EXPECT_EQ(written(e.get()), record);
    if (is3d) {
      auto* t = static_cast<ZaDgText3d*>(e.get());
      EXPECT_EQ(t->getOrigin(), ZaGePoint3d(1, 2, 3));
      EXPECT_DOUBLE_EQ(t->getRotation().z, std::sin(0.25));
      EXPECT_EQ(t->text()->m_edFields.size(), 1u);
    } else {
      auto* t = static_cast<ZaDgText2d*>(e.get());
      EXPECT_EQ(t->getOrigin(), ZaGePoint3d(1, 2, 0));
      EXPECT_DOUBLE_EQ(t->getRotationAngle(), 0.5);
      EXPECT_EQ(t->getFontEntryId(), 42u);
      EXPECT_EQ(t->getJustification(), 7);
      EXPECT_DOUBLE_EQ(t->getCharHeight(), 0.015);
      EXPECT_EQ(chars(t->getText()), L"Hi!");
    }
  }
  // A new record: font 127, no rotation, the 3D bit by its class.
  ZaSmartPtr<ZaDgText3d> fresh = ZaDgText3d::cast(ZaDgText3d::desc()->create().get());
  EXPECT_EQ(fresh->getFontEntryId(), 127u);
  EXPECT_EQ(fresh->getRotation().w, 1.0);
  EXPECT_TRUE(fresh->text()->Is3D());
}

// Catches the conversion filers writing the native rotation instead of
// the other dimension's.
TEST_F(DgText, ConversionFilersWriteTheOtherDimensionsRotation) {
  TextFields f;
  f.text = {0x41, 0x42};
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(f, false));
  t->text()->m_conversionQuaternion = ZaGeQuaternion(0.5, 0.5, 0.5, 0.5);
  Bytes out = written(t.get(), ZaDg::kTo3dFiler);
  // Four doubles where the 2D angle stands.
  double w, z;
  std::memcpy(&w, &out[148], 8);
  std::memcpy(&z, &out[172], 8);
  EXPECT_EQ(w, 0.5);
  EXPECT_EQ(z, 0.5);
}

// Catches a text node whose fixed block is not 60 (2D) or 92 (3D) bytes
// or whose fields come back changed.
TEST_F(DgText, TextNodeRecordsKeepTheirFixedBlock) {
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D" : "2D");
    DgRecordBuilder b(7, is3d, 0);
    b.u32(12).u32(1024).u16(40).u16(6).ds({3.0, 1.0, 2.0});
    if (is3d)
      b.ds({1, 0, 0, 0, 5, 6, 7});
    else
      b.ds({0.25, 5, 6});
    Bytes record = b.endFields().bytes();
    EXPECT_EQ(record.size(), 112u + (is3d ? 92u : 60u));
    ZaDgElementPtr e = elementOf(record);
    ASSERT_EQ(e->isA(), is3d ? ZaDgTextNode3d::desc() : ZaDgTextNode2d::desc());
    EXPECT_EQ(written(e.get()), record);
    if (!is3d) {
      auto* n = static_cast<ZaDgTextNode2d*>(e.get());
      EXPECT_EQ(n->getTextNodeNumber(), 12u);
      EXPECT_EQ(n->getFontEntryId(), 1024u);
      EXPECT_EQ(n->getMaxLength(), 40);
      EXPECT_EQ(n->getJustification(), 6);
      EXPECT_EQ(n->getLineSpacing(), 3.0);
      EXPECT_EQ(n->getRotationAngle(), 0.25);
      EXPECT_EQ(n->getOrigin(), ZaGePoint3d(5, 6, 0));
    }
  }
}

// ----- Text attributes -----

// Catches optional fields read in the wrong order or behind the wrong
// bit (the word-wrap length precedes the overrides), an unnormalised
// slant, and a writer that does not give the stored bytes back.
TEST_F(DgText, AttributeLinkageFieldsFollowTheirFlags) {
  std::uint16_t primary = 0x0004 | 0x0008 | 0x0200 | 0x8000;  // underline, slant, code page, style
  std::uint32_t extended = 0x00080000 | 0x00040000 | (2u << 1) | (2u << 5) | (3u << 7);
  Bytes payload = cat({u16s(primary), u16s(0x1234), u32s(extended), f64s(7.0), f64s(0.5), u32s(1252), u32s(9),
                       f64s(100.0), u32s(0x10), u32s(0x400)});
  Bytes linkage = linkageOf(0x80D4, payload);
  CDGAttribText a;
  ASSERT_EQ(a.read(linkage.data(), std::uint32_t(linkage.size())), eOk);
  EXPECT_NEAR(a.m_slant, 7.0 - 2 * kPi, 1e-12);
  EXPECT_EQ(a.m_underlineOffset, 0.5);
  EXPECT_EQ(a.GetCodepage(), 1252u);
  EXPECT_EQ(a.m_textStyle, 9u);
  EXPECT_EQ(a.m_wordWrap, 100.0);
  EXPECT_EQ(a.m_overridesLow, 0x10u);
  EXPECT_EQ(a.m_overridesHi, 0x400u);
  EXPECT_EQ(a.GetLineBreakCount(), 3);
  TextExtendedFeatures f;
  zadgFeaturesFromAttributes(a, f);
  EXPECT_TRUE(f.underline && f.slant && f.codepageFlag && f.textStyleFlag && f.wordWrapNode);
  EXPECT_EQ(f.fractionSection, 2);
  EXPECT_EQ(f.fractionType, 2);
  // The stored slant (7.0) reads back reduced, so compare the rest.
  a.m_slant = 7.0;
  ZaBinaryData out;
  a.write(out);
  EXPECT_EQ(Bytes(out.getPtr(), out.getPtr() + out.length()), linkage);
  // Flags whose fields run past the data: eEndOfFile, the flags stay.
  Bytes cut = linkageOf(0x80D4, cat({u16s(0x0001), u16s(0), u32s(0)}));
  CDGAttribText b;
  EXPECT_EQ(b.read(cut.data(), 12), eEndOfFile);
  EXPECT_TRUE(b.primary(CDGAttribText::kInterchar));
}

// Catches the setters that must reset what their flag guards, and the
// save that must switch each flag before the values it resets.
TEST_F(DgText, FeaturesSaveIntoAttributesInTheirOrder) {
  CDGAttribText a;
  a.m_underlineOffset = 0.5;
  a.SetUnderlined(true);
  EXPECT_EQ(a.m_underlineOffset, 0.0);
  a.SetCodepage(0);
  EXPECT_EQ(a.GetCodepage(), 0u);
  EXPECT_EQ(a.m_codepage, 1251u);
  EXPECT_EQ(a.SetIntercharSpacing(-1), eInvalidInput);
  TextExtendedFeatures f;
  f.background = true;
  f.bgBorder.set(0.1, 0.2);
  f.underline = true;
  f.underlineSpacing = 0.3;
  f.textStyle = 5;  // the flag is off: stored as none
  f.codepage = 936;  // likewise
  f.fractionType = 5;
  CDGAttribText saved;
  zadgAttributesFromFeatures(f, saved);
  EXPECT_EQ(saved.m_bgBorderY, 0.2);
  EXPECT_EQ(saved.m_underlineOffset, 0.3);
  EXPECT_EQ(saved.m_textStyle, 0xFFFFFFFFu);
  EXPECT_FALSE(saved.primary(CDGAttribText::kCodepage));
  EXPECT_EQ(saved.fractionBits(5), 1);
  // No flag, no attribute linkage.
  ZaDgLinkageData linkages;
  CDGAttribText none;
  Bytes old = linkageOf(0x80D4, cat({u16s(4), u16s(0), u32s(0), f64s(1.0)}));
  linkages.addItem(old.data(), std::uint32_t(old.size()));
  none.writeLinkageData(linkages);
  EXPECT_TRUE(linkages.isEmpty());
}

// Catches an annotation scale lost between the linkage and the record.
TEST_F(DgText, AnnotationScaleComesFromItsLinkage) {
  TextFields f;
  f.text = {0x41};
  Bytes scale = linkageOf(0x56F3, cat({u32s(0), f64s(2.5), f64s(0.0)}));
  Bytes record = textRecord(f, false, scale);
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(record);
  EXPECT_TRUE(t->text()->m_useAnnotationScale);
  EXPECT_EQ(t->text()->m_annotationScale, 2.5);
  EXPECT_EQ(written(t.get()), record);
  Bytes plain = textRecord(f, false);
  EXPECT_FALSE(made<ZaDgText2d>(plain)->text()->m_useAnnotationScale);
}

// ----- Justification -----

// Catches a wrong factor of width or height, a margin justification that
// differs from its plain one, the vertical layout and the 3D frame: the
// point a justification names, by the offsets of each justification.
TEST_F(DgText, JustificationPointsFollowTheBox) {
  // (along x in widths, up in heights horizontally, up in heights
  // vertically); the descender rows are -D horizontally, -(H + D) vertically.
  struct Row {
    std::uint16_t j;
    double ax, hy, vy;
    bool descender;
  } rows[] = {{0, 0, 1, 0, false},     {1, 0, 0.5, -0.5, false}, {2, 0, 0, -1, false},  {3, 0, 1, 0, false},
              {4, 0, 0.5, -0.5, false}, {5, 0, 0, -1, false},    {6, 0.5, 1, 0, false}, {7, 0.5, 0.5, -0.5, false},
              {8, 0.5, 0, -1, false},  {9, 1, 1, 0, false},     {10, 1, 0.5, -0.5, false}, {11, 1, 0, -1, false},
              {12, 1, 1, 0, false},    {13, 1, 0.5, -0.5, false}, {14, 1, 0, -1, false}, {16, 0, 0, -1, true},
              {20, 0.5, 0, -1, true},  {24, 1, 0, -1, true},    {15, 0, 0, 0, false},  {17, 0, 0, 0, false},
              {25, 0, 0, 0, false}};
  const double theta = kPi / 6, width = 8.0, hm = 50.0;
  const double H = 0.006 * hm, D = 0.3 * H;
  for (int variant = 0; variant < 3; ++variant) {
    bool vertical = variant == 1, is3d = variant == 2;
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "justification " << r.j << " variant " << variant);
      TextFields f;
      f.justification = r.j;
      f.hm = hm;
      f.length = width;
      f.angle = theta;
      // The 3D text turns by θ about z as well (the rows of the
      // quaternion's matrix are the text's axes).
      f.q[0] = std::cos(theta / 2);
      f.q[3] = -std::sin(theta / 2);
      f.origin[0] = 10;
      f.origin[1] = 20;
      f.text = {0x41};
      Bytes attrs = linkageOf(0x80D4, cat({u16s(vertical ? 0x0010 : 0), u16s(0), u32s(0)}));
      ZaDgElementPtr e = elementOf(textRecord(f, is3d, vertical ? attrs : Bytes{}));
      ZaGePoint3d got = is3d ? static_cast<ZaDgText3d*>(e.get())->getPosition()
                             : static_cast<ZaDgText2d*>(e.get())->getPosition();
      double up = r.descender ? (vertical ? -(H + D) : -D) : (vertical ? r.vy : r.hy) * H;
      double along = r.ax * width;
      if (r.j == 15 || r.j == 17 || r.j == 25) up = along = 0;
      ZaGePoint3d want(10 + along * std::cos(theta) - up * std::sin(theta),
                       20 + along * std::sin(theta) + up * std::cos(theta), 0);
      EXPECT_NEAR(got.x, want.x, 1e-12);
      EXPECT_NEAR(got.y, want.y, 1e-12);
      EXPECT_NEAR(got.z, 0.0, 1e-12);
    }
  }
}

// ----- Drawing -----

std::vector<std::string> drawnLines(const ZaGiDrawable* d, std::vector<ZaGiTextStyle>* styles = nullptr) {
  GiDrawRecorder rec;
  rec.textFrames = true;
  rec.drawTop(d);
  if (styles) *styles = rec.textStyles;
  std::vector<std::string> out;
  for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
  return out;
}

// Catches characters drawn at the wrong place, in the wrong frame or size,
// or with another font than the font number gives.
TEST_F(DgText, DrawLogGivesCharactersFontSizeAndFrame) {
  TextFields f;
  f.text = {0x41, 0x42};
  // Characters 2 high and 1 wide (the multipliers are stored ÷ 0.006).
  f.hm = 2.0 / 0.006;
  f.lm = 1.0 / 0.006;
  f.angle = kPi / 2;
  f.origin[0] = 1;
  f.origin[1] = 2;
  ZaDgElementPtr e = elementOf(textRecord(f, false));
  std::vector<ZaGiTextStyle> styles;
  std::vector<std::string> lines = drawnLines(e.get(), &styles);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "text (1,2,0) \"AB\" dir=(0,1,0) n=(0,0,1)");
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_DOUBLE_EQ(styles[0].textSize(), 2.0);
  EXPECT_DOUBLE_EQ(styles[0].xScale(), 0.5);
  ZaDgTextFont font = zadgTextFontForDrawing(nullptr, 3);
  EXPECT_EQ(styles[0].ttfdescriptor().typeface(), font.name);
  // A 3D text turned a quarter about x stands up: its normal (the third
  // row of the quaternion's matrix) is y.
  f.q[0] = std::cos(kPi / 4);
  f.q[1] = std::sin(kPi / 4);
  e = elementOf(textRecord(f, true));
  lines = drawnLines(e.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "text (1,2,0) \"AB\" dir=(1,0,0) n=(0,1,0)");
  // Zero size: nothing.
  f.hm = 0;
  EXPECT_TRUE(drawnLines(elementOf(textRecord(f, false)).get()).empty());
}

// Catches decorations off their places: the background box around the
// box by its border, the underline below by its offset, the overline
// above the height by its offset, the fraction bar across the box.
TEST_F(DgText, DecorationsStandWhereTheyBelong) {
  TextFields f;
  f.text = {0x41, 0x42};
  // Characters 2 high and 1 wide (the multipliers are stored ÷ 0.006).
  f.hm = 2.0 / 0.006;
  f.lm = 1.0 / 0.006;
  f.length = 3.0;
  f.angle = kPi / 2;
  f.origin[0] = 1;
  f.origin[1] = 2;
  // Underline 0.5, background border (0.1, 0.2) fill 0, overline 0.25,
  // stacked fraction section 2 and type 2.
  std::uint16_t primary = 0x0004 | 0x0800;
  std::uint32_t extended = 0x00000001 | (2u << 1) | (2u << 5);
  Bytes attrs = linkageOf(0x80D4, cat({u16s(primary), u16s(0), u32s(extended), f64s(0.5), u32s(0), u32s(0),
                                        u32s(0), f64s(0.1), f64s(0.2), u32s(0), f64s(0.25)}));
  ZaDgElementPtr e = elementOf(textRecord(f, false, attrs));
  std::vector<std::string> lines = drawnLines(e.get());
  // x = (0, 1), y = (-1, 0); width 3 (the stored length), H 2, L 1.
  std::vector<std::string> want = {
      "polygon (1.2,1.9,0) (1.2,5.1,0) (-1.2,5.1,0) (-1.2,1.9,0) (1.2,1.9,0)",
      "polyline (1.5,2,0) (1.5,5,0)",
      "polyline (-1.25,2,0) (-1.25,5,0)",
      "polyline (0,1.5,0) (-2,2.5,0)",
      "text (1,2,0) \"AB\" dir=(0,1,0) n=(0,0,1)",
  };
  ASSERT_EQ(lines.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i].substr(0, want[i].size()), want[i]) << lines[i];
  // Upside down (a negative height multiplier): the frame turns over
  // (x = (0, -1), y = (1, 0)), the underline starts at origin + y·(offset
  // + H) and runs along -x, and the size is negative.
  f.hm = -2.0 / 0.006;
  std::vector<ZaGiTextStyle> styles;
  lines = drawnLines(elementOf(textRecord(f, false, attrs)).get(), &styles);
  ASSERT_EQ(lines.size(), want.size());
  EXPECT_EQ(lines[1].substr(0, 28), "polyline (3.5,2,0) (3.5,5,0)");
  EXPECT_EQ(lines[4].substr(0, 35), "text (1,2,0) \"AB\" dir=(0,-1,0) n=(0");
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_DOUBLE_EQ(styles[0].textSize(), -2.0);
  EXPECT_TRUE(styles[0].isUpsideDown());
}

// Catches a vertical text's box laid along the baseline, a drop that
// ignores the characters, and a text field drawn with the text's own
// background instead of its grey box.
TEST_F(DgText, VerticalAndTextFieldBoxes) {
  TextFields f;
  f.text = {0x41, 0x42};
  f.hm = 2.0 / 0.006;
  f.lm = 1.0 / 0.006;
  f.length = 3.0;
  f.origin[0] = 1;
  f.origin[1] = 2;
  // Vertical with a background border (0.1, 0.2).
  std::uint16_t primary = 0x0010 | 0x0800;
  Bytes attrs = linkageOf(0x80D4, cat({u16s(primary), u16s(0), u32s(0), u32s(0), u32s(0), u32s(0), f64s(0.1),
                                        f64s(0.2), u32s(0)}));
  std::vector<std::string> lines = drawnLines(elementOf(textRecord(f, false, attrs)).get());
  // Two characters 2 high: a drop of 4 below the origin, the border around.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "polygon (0.9,2.2,0) (1.1,2.2,0) (1.1,-2.2,0) (0.9,-2.2,0) (0.9,2.2,0)");
  // A text field: the grey box over the characters, not the background.
  primary = 0x0800;
  attrs = linkageOf(0x80D4, cat({u16s(primary), u16s(0), u32s(0), u32s(0), u32s(0), u32s(0), f64s(0.1),
                                 f64s(0.2), u32s(0)}));
  ZaDgElementPtr e = elementOf(textRecord(f, false, attrs));
  ZaSmartPtr<ZaDgProxyXAttribute> field = ZaDgProxyXAttribute::desc()->create();
  field->setHandlerId(kZaDgTextFieldXAttributeId);
  e->addXAttribute(kZaDgTextFieldXAttributeId, ZaRxObjectPtr(field.get()));
  GiDrawRecorder rec;
  rec.drawTop(e.get());
  std::vector<std::string> drawn = rec.geometryLines();
  ASSERT_EQ(drawn.size(), 2u);
  const std::string& box = drawn[0];
  const std::string want = "polygon (1,2,0) (4,2,0) (4,4,0) (1,4,0) (1,2,0) {c=rgb(160,160,160)";
  EXPECT_EQ(box.substr(0, want.size()), want);
}

// Catches a 3D text mirrored by the sign of its multipliers (its rotation
// carries the mirroring) and a spacing that does not turn with its
// backwards flag.
TEST_F(DgText, ThreeDimensionalTextsTakeTheirSizesAsMagnitudes) {
  TextFields f;
  f.text = {0x41, 0x42};
  f.hm = -2.0 / 0.006;
  f.lm = -1.0 / 0.006;
  // Inter-character spacing 0.5 and the backwards flag.
  Bytes attrs = linkageOf(0x80D4, cat({u16s(0x0001), u16s(0), u32s(0x02000000), f64s(0.5)}));
  std::vector<ZaGiTextStyle> styles;
  drawnLines(elementOf(textRecord(f, true, attrs)).get(), &styles);
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_DOUBLE_EQ(styles[0].textSize(), 2.0);
  EXPECT_FALSE(styles[0].isUpsideDown() || styles[0].isBackward());
  EXPECT_DOUBLE_EQ(styles[0].getIntercharSpacing(), -0.5);
  // The 2D form of the same record mirrors by the signs.
  drawnLines(elementOf(textRecord(f, false, attrs)).get(), &styles);
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_DOUBLE_EQ(styles[0].textSize(), -2.0);
  EXPECT_TRUE(styles[0].isUpsideDown() && styles[0].isBackward());
}

// ----- Hostile records -----

// Catches a crash or a read past the record on lying counts: the text
// is cut at the end of the fixed part, enter-data fields past the end are
// dropped, and a linkage that lies about its size ends the linkages.
TEST_F(DgText, HostileRecordsGiveACutTextOrAnError) {
  TextFields f;
  f.text = {0x41, 0x42, 0x43, 0x44};
  f.count = 4000;
  ZaSmartPtr<ZaDgText2d> cut = made<ZaDgText2d>(textRecord(f, false));
  ASSERT_FALSE(cut.isNull());
  EXPECT_TRUE(cut->text()->isTextCut());
  EXPECT_EQ(chars(cut->getText()), L"ABCD");
  // 16-bit text of an odd byte count; no terminator in 8-bit text.
  f.count = -1;
  f.text = {0xFF, 0xFE, 0x41, 0x00, 0x42};
  EXPECT_EQ(chars(made<ZaDgText2d>(textRecord(f, false))->getText()), L"A");
  f.text = Bytes(31, 0x5A);
  EXPECT_EQ(chars(made<ZaDgText2d>(textRecord(f, false))->getText()), std::wstring(31, L'Z'));
  // Three enter-data fields announced, none stored.
  f.text = {0x41, 0x42};
  f.edCount = 3;
  ZaSmartPtr<ZaDgText2d> ed = made<ZaDgText2d>(textRecord(f, false));
  EXPECT_TRUE(ed->text()->m_edFields.empty());
  // An attribute linkage that claims 64 bytes in a record of 16.
  f.edCount = 0;
  Bytes attrs = linkageOf(0x80D4, cat({u16s(0x0001), u16s(0), u32s(0), f64s(2.0)}));
  attrs[0] = 31;
  ZaSmartPtr<ZaDgText2d> lying = made<ZaDgText2d>(textRecord(f, false, attrs));
  ASSERT_FALSE(lying.isNull());
  EXPECT_FALSE(lying->getTextExtendedFeatures().interchar);
  // A record cut inside its fixed fields is kept as a proxy.
  Bytes whole = textRecord(f, false);
  Bytes shortRecord(whole.begin(), whole.begin() + 140);
  DgRecordBuilder::put32(shortRecord, 8, (140 - 4) / 2);
  DgRecordBuilder::put32(shortRecord, 12, (140 - 4) / 2);
  ZaDgElementPtr e = elementOf(shortRecord);
  ASSERT_FALSE(e.isNull());
  EXPECT_TRUE(ZaDgText2d::cast(e.get()).isNull());
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// ----- Layout linkages -----

// Catches symbols packed at the wrong bits, a wrong bit or word count, a
// missing zero fill, and a code 3 kept on writing.
TEST_F(DgText, WhiteSpaceLinkagesPackTwoBitsPerSymbol) {
  using enum ZaDgTextExtendedProperties::ZaDgSpecialSymbol;
  ZaDgTextWhiteSpace ws;
  ws.symbols = {kTab, kNewLine, kParagraph};
  ZaBinaryData out;
  ws.write(out);
  Bytes want = cat({u32s(0x56D3u << 16 | 0x1000u | 11u), u32s(6), u32s(6), u32s(1), Bytes{0x18, 0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(Bytes(out.getPtr(), out.getPtr() + out.length()), want);
  EXPECT_EQ(chars(ws.createString()), L"\\t\\n\\p");
  ZaDgTextWhiteSpace none;
  none.write(out);
  EXPECT_EQ(out.length(), 16u);
  ZaDgTextWhiteSpace many;
  many.symbols.assign(20, kNewLine);
  many.symbols[19] = 3;
  many.write(out);
  ZaDgTextWhiteSpace back;
  ASSERT_TRUE(back.read(out.getPtr(), out.length()));
  ASSERT_EQ(back.symbols.size(), 20u);
  EXPECT_EQ(back.symbols[18], kNewLine);
  EXPECT_EQ(back.symbols[19], kTab);
  // A stored code 3 reads as 3; a count past the packed bytes reads as none.
  Bytes three = cat({u32s(0x56D3u << 16 | 0x1000u | 11u), u32s(6), u32s(2), u32s(1), Bytes{3, 0, 0, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(back.read(three.data(), std::uint32_t(three.size())));
  EXPECT_EQ(back.symbols, std::vector<std::uint32_t>{3});
  Bytes lying = cat({u32s(0x56D3u << 16 | 0x1000u | 7u), u32s(6), u32s(2000), u32s(1)});
  EXPECT_FALSE(back.read(lying.data(), std::uint32_t(lying.size())));
}

// Catches the no-tab value missing when there is no tab stop, a tab count
// that is believed past the record, and unsanitised doubles.
TEST_F(DgText, IndentationLinkagesHoldIndentationsAndTabStops) {
  ZaDgTextIndentation ind;
  ind.firstLine = 1.0;
  ind.paragraph = 2.0;
  ZaBinaryData out;
  ind.write(out);
  Bytes want = cat({u32s(0x5810u << 16 | 0x1000u | 19u), u32s(0), f64s(1.0), f64s(2.0), u32s(0), u32s(0), f64s(1.0)});
  EXPECT_EQ(Bytes(out.getPtr(), out.getPtr() + out.length()), want);
  Bytes nan = want;
  double q = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(&nan[16], &q, 8);
  ZaDgTextIndentation back;
  ASSERT_TRUE(back.read(nan.data(), std::uint32_t(nan.size())));
  EXPECT_EQ(back.paragraph, 0.0);
  EXPECT_TRUE(back.tabs.empty());
  Bytes lying = want;
  lying[24] = 200;  // 200 tab stops in a record of one double
  EXPECT_FALSE(back.read(lying.data(), std::uint32_t(lying.size())));
}

// Catches layout members that do not follow the linkages: read at load,
// rewritten when changed (and removed without the override flag), and
// scaled when a linkage is added through the element.
TEST_F(DgText, LayoutMembersFollowTheirLinkages) {
  ZaDgTextIndentation ind;
  ind.firstLine = 2.0;
  ind.tabs = {1.0, 3.0};
  ZaBinaryData indRecord;
  ind.write(indRecord);
  ZaDgTextWhiteSpace ws;
  ws.symbols = {ZaDgTextExtendedProperties::kParagraph};
  ZaBinaryData wsRecord;
  ws.write(wsRecord);
  TextFields f;
  f.text = {0x41};
  Bytes links = cat({Bytes(wsRecord.getPtr(), wsRecord.getPtr() + wsRecord.length()),
                     Bytes(indRecord.getPtr(), indRecord.getPtr() + indRecord.length())});
  Bytes record = textRecord(f, false, links);
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(record);
  EText2D* r = t->text();
  EXPECT_TRUE(r->m_indentationOverride);
  EXPECT_EQ(r->m_firstLineIndentation, 2.0);
  EXPECT_EQ(r->m_tabStops, (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(r->m_specialSymbols.size(), 1u);
  EXPECT_EQ(written(t.get()), record);
  // Without the override flag the indentation linkage goes; without
  // symbols the white space linkage goes.
  r->m_indentationOverride = false;
  r->m_specialSymbols.clear();
  ZaSmartPtr<ZaDgText2d> after = made<ZaDgText2d>(written(t.get()));
  EXPECT_FALSE(after->impl()->hasLinkages(0x5810));
  EXPECT_FALSE(after->impl()->hasLinkages(0x56D3));
  // Added through the element with refresh, the values are scaled.
  r->setScaleFactor(1000.0);
  t->addLinkage(0x5810, indRecord.getPtr() + 4, indRecord.length() - 4, true);
  EXPECT_EQ(r->m_firstLineIndentation, 2000.0);
  EXPECT_EQ(r->m_tabStops.back(), 3000.0);
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches an override flag on the wrong bit or word, a setter that touches
// other bits, and the summary flag not raised by a clearing write.
TEST_F(DgText, StyleOverrideFlagsAreBitsOfTwoWords) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::cast(ZaDgTextNode2d::desc()->create().get());
  TextExtendedFeatures& f = node->node()->m_features;
  f.overrides1 = 0x80010000u;
  f.overrides2 = 0xFFFFF000u;
  node->setBoldOverrideFlag(false);
  EXPECT_EQ(f.overrides1, 0x80000000u);
  EXPECT_TRUE(f.styleOverrides);
  EXPECT_TRUE(node->getOverlineColorOverrideFlag());
  node->setFontNumberOverrideFlag(true);
  node->setZevuInterCharSpacingOverrideFlag(true);
  node->setLineOffsetOverrideFlag(true);
  EXPECT_TRUE(node->getFontNumberOverrideFlag());
  EXPECT_EQ(f.overrides1, 0x80000001u);
  EXPECT_EQ(f.overrides2, 0xFFFFF801u);
  ZaSmartPtr<ZaDgText3d> text = ZaDgText3d::cast(ZaDgText3d::desc()->create().get());
  text->setUpsidedownOverrideFlag(true);
  EXPECT_EQ(text->text()->m_features.overrides2, 0x400u);
  EXPECT_TRUE(text->getUpsidedownOverrideFlag());
  EXPECT_FALSE(text->getBackwardsOverrideFlag());
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a DGN text iterator that decodes differently from the kernel's
// or starts elsewhere than at the text.
TEST_F(DgText, TheDatabaseTextIteratorWalksAsTheKernelIterator) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaGiTextStyle style;
  const wchar_t* text = L"a%%ub%%dc\\U+00B0";
  ZaRxObjectPtr object = zadgDatabasePE()->createTextIterator(db.get(), text, -1, false, &style);
  auto* it = dynamic_cast<ZaBaseTextIterator*>(object.get());
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->currPos(), text);
  ZaTextIterator plain(text, -1, false, style.getCodePage(), style.getFont(), style.getBigFont());
  for (int c = plain.nextChar(), n = 0; n < 32; c = plain.nextChar(), ++n) {
    EXPECT_EQ(it->nextChar(), c);
    EXPECT_EQ(it->currPos(), plain.currPos());
    EXPECT_EQ(it->currProperties().underlined, plain.currProperties().underlined);
    if (c == 0) break;
  }
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a node box without its marker, the 3D marker's width of the
// number, texts left out of the box, and explode copies that keep their
// own level or are the members themselves.
TEST_F(DgText, TextNodeExtentsAndExplode) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  node->node()->m_origin.set(10, 20, 0);
  node->node()->m_lengthMult = 2 / 0.006;
  node->node()->m_heightMult = 4 / 0.006;
  ZaGeExtents3d e;
  ASSERT_EQ(node->getGeomExtents(e), eOk);
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(9, 18, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(11, 22, 0)));
  ZaSmartPtr<ZaDgTextNode3d> node3 = ZaDgTextNode3d::createObject();
  node3->node()->m_nodeNumber = 123;
  node3->node()->m_lengthMult = 1 / 0.006;
  node3->node()->m_heightMult = 1 / 0.006;
  ASSERT_EQ(node3->getGeomExtents(e), eOk);
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(3, 1, 0)));
  // A text at (100, 0) with the stored length 3 and height 2 widens it.
  TextFields f;
  f.text = {0x41};
  f.origin[0] = 100;
  ZaDgElementPtr text = elementOf(textRecord(f, false));
  node->add(text.get());
  ASSERT_EQ(node->getGeomExtents(e), eOk);
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(103, 22, 0)));
  node->node()->setLevelEntryId(9, false);
  ZaArray<ZaRxObjectPtr> parts;
  ASSERT_EQ(node->explode(parts), eOk);
  ASSERT_EQ(parts.length(), 1u);
  auto* copy = ZaDgText2d::cast(parts[0].get()).get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text.get());
  EXPECT_EQ(copy->impl()->getLevelEntryId(), 9u);
  EXPECT_EQ(chars(copy->getText()), L"A");
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
/// Traits that also keep their draw and lock flags and the fill colour.
struct SubItemTraits : GiRecorderTraits {
  std::uint32_t flags = 0, locks = 0;
  ZaCmEntityColor secondary;
  void setDrawFlags(std::uint32_t f) override { flags = f; }
  std::uint32_t drawFlags() const override { return flags; }
  void setLockFlags(std::uint32_t f) override { locks = f; }
  std::uint32_t lockFlags() const override { return locks; }
  void setSecondaryTrueColor(const ZaCmEntityColor& c) override { secondary = c; }
  ZaCmEntityColor trueColor() const override { return v.color; }
  ZaDb::LineWeight lineWeight() const override { return ZaDb::LineWeight(v.lineWeight); }
  ZaDbStub* lineType() const override { return v.linetype; }
};

// Catches a sub-item coloured without a DGN context (the drawing asks its
// traits for one), and the characters drawn in a sub-item's colour.
TEST_F(DgText, SubItemsKeepTheTraitsWithoutADgnContext) {
  TextFields f;
  f.text = {0x41};
  // Underline with its own symbology (colour 5), background with fill 6 and
  // border 7.
  Bytes attrs = linkageOf(0x80D4, cat({u16s(0x0004 | 0x0800), u16s(0), u32s(0x00010000), f64s(0.5), u32s(7), u32s(0),
                                        u32s(3), f64s(0.1), f64s(0.2), u32s(6), u32s(5), u32s(0), u32s(2)}));
  GiDrawRecorder rec;
  rec.drawTop(elementOf(textRecord(f, false, attrs)).get());
  std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u);
  auto traits = [](const std::string& l) { return l.substr(l.find(" {")); };
  EXPECT_EQ(traits(lines[0]), traits(lines[2]));
  EXPECT_EQ(traits(lines[1]), traits(lines[2]));
}

// Catches a fill colour not drawn as the secondary colour, weights set
// while the view hides them, locked traits changed or saved, a restore
// that misses a trait, and a data field's grey not in both colours.
TEST_F(DgText, SubItemSettersResolveThroughTheContext) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
  ZaGiContextForDgDatabasePtr context = ZaGiContextForDgDatabase::createObject(db.get(), view.get());
  ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::createObject();
  t->text()->setOwnDatabase(db.get());
  const auto* r = t->text();
  SubItemTraits traits;
  traits.v.lineWeight = 9;
  ZaDgTextTraitsData memo;
  r->setSubitemColor(traits, context.get(), nullptr, 6, memo, true, false);
  r->setSubitemColor(traits, context.get(), nullptr, 7, memo, false, true);
  EXPECT_EQ(traits.flags, 0x8000u);
  EXPECT_EQ(traits.secondary.colorIndex(), 6);
  EXPECT_EQ(traits.v.color.colorIndex(), 7);
  for (bool show : {true, false}) {
    ZaDgAuxDataDependantAccessors::setShowLineWeightsFlag(show, nullptr, view.get());
    traits.v.lineWeight = 9;
    r->setSubitemLineWeight(traits, context.get(), nullptr, 3, memo);
    EXPECT_EQ(traits.v.lineWeight, show ? 3 : 9) << show;
  }
  // Style 3 is the table's built-in long dash.
  r->setSubitemLineType(traits, context.get(), nullptr, 3, memo);
  ZaDgLineStyleTablePtr styles = db->getLineStyleTable();
  ASSERT_FALSE(styles.isNull());
  EXPECT_EQ(traits.v.linetype, styles->getAt(3u).stub());
  EXPECT_NE(traits.v.linetype, nullptr);
  memo.restore(traits);
  EXPECT_EQ(traits.flags, 0u);
  EXPECT_EQ(traits.v.color.colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(traits.v.lineWeight, 9);
  EXPECT_EQ(traits.v.linetype, nullptr);

  // Locked colour and weight: nothing set, nothing saved.
  ZaDgTextTraitsData lockedMemo;
  traits.locks = 0x1 | 0x2;
  r->setSubitemColor(traits, context.get(), nullptr, 7, lockedMemo, false, true);
  ZaDgAuxDataDependantAccessors::setShowLineWeightsFlag(true, nullptr, view.get());
  r->setSubitemLineWeight(traits, context.get(), nullptr, 3, lockedMemo);
  EXPECT_EQ(traits.v.color.colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(traits.v.lineWeight, 9);
  EXPECT_FALSE(lockedMemo.colorSaved || lockedMemo.lineWeightSaved);

  // A data field's box: the grey inside and around, without a context too.
  traits.locks = 0;
  ZaDgTextTraitsData fieldMemo;
  TextExtendedFeatures features;
  r->setSubItemSettings(traits, features, fieldMemo, EText2D::kDataFieldSetting, false, 0xA0B0C0);
  EXPECT_EQ(traits.flags, 0x8000u);
  EXPECT_EQ(traits.v.color.red(), 0xC0);
  EXPECT_EQ(traits.v.color.blue(), 0xA0);
  EXPECT_EQ(traits.secondary.green(), 0xB0);
  fieldMemo.restore(traits);
  EXPECT_EQ(traits.flags, 0u);
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a mirrored text that jumps (its justification point moves), a
// 2D flag that does not follow the multiplier's sign, a 3D text not turned
// over, and override bits left unset.
TEST_F(DgText, MirroringKeepsTheJustificationPoint) {
  TextFields f;
  f.text = {0x41};
  f.justification = ZaDg::kCenterCenter;
  f.hm = 100;
  f.length = 6;
  f.angle = 0.3;
  f.origin[0] = 5;
  f.origin[1] = 7;
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(f, false));
  ZaGePoint3d before = t->getPosition();
  t->setBackwardsFlag(true);
  EXPECT_LT(t->getLengthMultiplier(), 0);
  EXPECT_TRUE(t->getBackwardsFlag());
  EXPECT_TRUE(t->getPosition().isEqualTo(before, ZaGeTol(1e-12)));
  EXPECT_FALSE(t->getOrigin().isEqualTo(before, ZaGeTol(1e-3)));
  t->setBackwardsFlag(true);
  EXPECT_LT(t->getLengthMultiplier(), 0);
  EXPECT_TRUE(t->getBackwardsOverrideFlag());
  t->setUpsidedownFlag(true);
  EXPECT_LT(t->getHeightMultiplier(), 0);
  EXPECT_TRUE(t->getPosition().isEqualTo(before, ZaGeTol(1e-12)));
  EXPECT_TRUE(t->getTextExtendedFeatures().styleOverrides);
  // 3D: the rotation turns over, the point stays.
  ZaSmartPtr<ZaDgText3d> t3 = made<ZaDgText3d>(textRecord(f, true));
  before = t3->getPosition();
  t3->setBackwardsFlag(false);
  EXPECT_EQ(t3->getRotation().w, 1.0);
  EXPECT_TRUE(t3->getBackwardsOverrideFlag());
  t3->setBackwardsFlag(true);
  ZaGeVector3d x, y, n;
  t3->getAxes(x, y, n);
  EXPECT_TRUE(x.isEqualTo(ZaGeVector3d(-1, 0, 0), ZaGeTol(1e-12)));
  EXPECT_TRUE(n.isEqualTo(ZaGeVector3d(0, 0, -1), ZaGeTol(1e-12)));
  EXPECT_TRUE(t3->getPosition().isEqualTo(before, ZaGeTol(1e-12)));
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a size setter that stores the size instead of the multiplier,
// and setters that do not mark their property as overriding the style.
TEST_F(DgText, SettersStoreMultipliersAndMarkOverrides) {
  ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
  t->setLengthMultiplier(0.6);
  EXPECT_DOUBLE_EQ(t->text()->m_lengthMult, 100.0);
  EXPECT_DOUBLE_EQ(t->getLengthMultiplier(), 0.6);
  t->setHeightMultiplier(1.2);
  t->setJustification(ZaDg::kRightBottom);
  t->setFontEntryId(5);
  EXPECT_TRUE(t->getWidthOverrideFlag() && t->getHeightOverrideFlag() && t->getJustificationOverrideFlag() &&
              t->getFontNumberOverrideFlag());
  EXPECT_EQ(t->text()->m_features.overrides1, 0x20Du);
  t->setOrigin(ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(t->getOrigin(), ZaGePoint3d(1, 2, 0));
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches indentations taken from a text when the node has its own, tab
// stops left unsorted, a paragraph end missed after a text, and a tab
// position that is not beyond the point.
TEST_F(DgText, TextNodesResolveTheirIndentations) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  node->node()->m_heightMult = 1 / 0.006;
  TextFields f;
  f.text = {0x41};
  ZaSmartPtr<ZaDgText2d> text = made<ZaDgText2d>(textRecord(f, false));
  text->text()->m_indentationOverride = true;
  text->text()->m_firstLineIndentation = 2.0;
  text->text()->m_tabStops = {3.0, 1.0};
  text->text()->m_specialSymbols = {ZaDgTextExtendedProperties::kNewLine, ZaDgTextExtendedProperties::kParagraph};
  node->add(text.get());
  double step = 0, first = -1, paragraphIndent = -1;
  std::vector<double> tabs;
  bool paragraph = false;
  node->getIndentations(step, first, paragraphIndent, tabs, paragraph);
  EXPECT_EQ(step, 4.0 * (1 / 0.006) * 0.006);
  EXPECT_EQ(first, 2.0);
  EXPECT_EQ(paragraphIndent, 0.0);
  EXPECT_EQ(tabs, (std::vector<double>{1.0, 3.0}));
  EXPECT_TRUE(paragraph);
  // The node's own first-line indentation wins over the text's override.
  node->node()->m_firstLineIndentation = 0.5;
  node->node()->m_tabStops = {30.0, 10.0, 20.0};
  node->getIndentations(step, first, paragraphIndent, tabs, paragraph);
  EXPECT_EQ(first, 0.5);
  EXPECT_EQ(tabs, (std::vector<double>{10.0, 20.0, 30.0}));
  EXPECT_EQ(node->node()->m_tabStops, (std::vector<double>{30.0, 10.0, 20.0}));
  // Tab and new-line symbols alone are no paragraph break.
  text->text()->m_specialSymbols = {ZaDgTextExtendedProperties::kTab, ZaDgTextExtendedProperties::kNewLine};
  node->getIndentations(step, first, paragraphIndent, tabs, paragraph);
  EXPECT_FALSE(paragraph);
}

TEST(DgTextNodeTabs, NextTabPosition) {
  struct Case {
    double position, step;
    std::vector<double> tabs;
    double expected;
  };
  const Case cases[] = {
      {10.0, 4.0, {10.0, 20.0}, 20.0},  // a stop at the position is passed over
      {20.0, 4.0, {10.0, 20.0}, 24.0},  // none beyond: the next multiple
      {0.0, 4.0, {}, 4.0},
      {2.5, 4.0, {1.0, 3.0}, 3.0},
      {4.0, 0.0, {}, 0.0},              // a zero step
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZaDgTextNode2d::getTabStopOffset(c.position, c.step, c.tabs), c.expected) << c.position;
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a setter that marks the wrong style override bits, forgets the
// flag its value needs, or marks bits where it should mark none.
TEST_F(DgText, FormatSettersMarkTheirOverrideBits) {
  using P = ZaDgTextExtendedProperties;
  struct Case {
    const char* name;
    void (*set)(ZaDgTextExtended&);
    std::uint32_t word1, word2;
    bool styleOverrides;
  };
  const Case cases[] = {
      {"underline off", [](ZaDgTextExtended& t) { t.setUnderlineFlag(false); }, 0x2000, 0, true},
      {"slant flag", [](ZaDgTextExtended& t) { t.setSlantFlag(true); }, 0x10, 0, true},
      {"big font flag", [](ZaDgTextExtended& t) { t.setShxBigFontFlag(true); }, 0x2, 0, true},
      {"subscript", [](ZaDgTextExtended& t) { t.setSubscriptFlag(true); }, 0x40000, 0, true},
      {"superscript", [](ZaDgTextExtended& t) { t.setSuperscriptFlag(true); }, 0x20000, 0, true},
      {"bold", [](ZaDgTextExtended& t) { t.setBoldFlag(true); }, 0x10000, 0, true},
      {"full justification", [](ZaDgTextExtended& t) { t.setFullJustificationFlag(true); }, 0, 0x80, true},
      {"colour flag", [](ZaDgTextExtended& t) { t.setColorFlag(true); }, 0, 0x10, true},
      {"AutoCAD spacing flag", [](ZaDgTextExtended& t) { t.setZevuInterCharSpacingFlag(true); }, 0, 0x800, true},
      {"vertical", [](ZaDgTextExtended& t) { t.setVerticalFlag(true); }, 0, 0, false},
      {"code page", [](ZaDgTextExtended& t) { t.setCodePage(1252); }, 0, 0, false},
      {"line spacing type", [](ZaDgTextExtended& t) { t.setLineSpacingType(P::kAtLeast); }, 0, 0x100, true},
      {"underline spacing", [](ZaDgTextExtended& t) { t.setUnderlineSpacing(0.5); }, 0x2080, 0, true},
      {"overline spacing", [](ZaDgTextExtended& t) { t.setOverlineSpacing(0.5); }, 0x4100, 0, true},
      {"line offset", [](ZaDgTextExtended& t) { t.setLineOffset(ZaGePoint2d(1, 2)); }, 0, 0x1, true},
      {"underline style", [](ZaDgTextExtended& t) { t.setUnderlineStyle(1, 2, 3); }, 0x1C000000, 0, true},
      {"overline style", [](ZaDgTextExtended& t) { t.setOverlineStyle(1, 2, 3); }, 0xE0000000, 0, true},
      {"background", [](ZaDgTextExtended& t) { t.setBackground(1, 2, 3, 4, ZaGePoint2d(0.1, 0.2)); }, 0x3F00000, 0,
       true},
      {"zero slant", [](ZaDgTextExtended& t) { t.setSlant(0.0); }, 0x10, 0, true},
      {"slant", [](ZaDgTextExtended& t) { t.setSlant(0.2); }, 0x8010, 0, true},
      {"italics", [](ZaDgTextExtended& t) { t.setItalicsOverrideFlag(true); }, 0x8000, 0, true},
      {"text style", [](ZaDgTextExtended& t) { t.setTextStyleEntryId(4); }, 0, 0, false},
      {"spacing none", [](ZaDgTextExtended& t) { t.setSpacing(0.5, P::kNone); }, 0, 0, false},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
    c.set(*t);
    const TextExtendedFeatures& f = t->getTextExtendedFeatures();
    EXPECT_EQ(f.overrides1, c.word1) << c.name;
    EXPECT_EQ(f.overrides2, c.word2) << c.name;
    EXPECT_EQ(f.styleOverrides, c.styleOverrides) << c.name;
  }
}

// Catches values stored in the wrong members (the background takes its
// arguments in another order than the lines), a spacing mode that keeps
// another mode's flag or sets the bits it must clear, and a colour that
// does not reach the element.
TEST_F(DgText, FormatValuesLandInTheirMembers) {
  using P = ZaDgTextExtendedProperties;
  ZaSmartPtr<ZaDgText3d> t = ZaDgText3d::cast(ZaDgText3d::desc()->create().get());
  t->setUnderlineStyle(1, 2, 3);
  t->setOverlineStyle(4, 5, 6);
  t->setBackground(7, 8, 9, 10, ZaGePoint2d(0.1, 0.2));
  EXPECT_EQ((std::vector<std::uint32_t>{t->getUnderlineColorIndex(), t->getUnderlineLineStyleEntryId(),
                                        t->getUnderlineLineWeight(), t->getOverlineColorIndex(),
                                        t->getOverlineLineStyleEntryId(), t->getOverlineLineWeight()}),
            (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ((std::vector<std::uint32_t>{t->getBackgroundLineStyleEntryId(), t->getBackgroundLineWeight(),
                                        t->getBackgroundColorIndex(), t->getBackgroundFillColorIndex()}),
            (std::vector<std::uint32_t>{7, 8, 9, 10}));
  EXPECT_TRUE(t->getUnderlineStyleFlag() && t->getOverlineStyleFlag() && t->getBgColorFlag());
  EXPECT_EQ(t->getBackgroundBorder(), ZaGePoint2d(0.1, 0.2));
  // Spacing: the first set flag gives the mode; a mode leaves its flag alone.
  t->setInterCharSpacingFlag(true);
  t->setFixedWidthSpacingFlag(true);
  double v = 0;
  P::Spacing mode = P::kNone;
  t->getSpacing(v, mode);
  EXPECT_EQ(mode, P::kInterCharacter);
  t->setLineCharSpacingOverrideFlag(true);
  t->setFixedSpacingOverrideFlag(true);
  t->setZevuInterCharSpacingOverrideFlag(true);
  t->setSpacing(0.5, P::kFixedWidth);
  t->getSpacing(v, mode);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(mode, P::kFixedWidth);
  EXPECT_FALSE(t->getInterCharSpacingFlag() || t->getLineCharSpacingOverrideFlag() ||
               t->getFixedSpacingOverrideFlag() || t->getZevuInterCharSpacingOverrideFlag());
  t->setSpacing(0.7, P::Spacing(7));
  t->getSpacing(v, mode);
  EXPECT_EQ(v, 0.7);
  EXPECT_EQ(mode, P::kFixedWidth);
  // Big font 0 clears the font, its flag and its override bit.
  t->setShxBigFontEntryId(12);
  EXPECT_TRUE(t->getShxBigFontFlag() && t->getShxBigFontOverrideFlag());
  t->setShxBigFontEntryId(0);
  EXPECT_FALSE(t->getShxBigFontFlag() || t->getShxBigFontOverrideFlag());
  EXPECT_EQ(t->getShxBigFontEntryId(), 0u);
  // The colour: the element's until the text has its own.
  t->text()->getElementHeader().SetColor(3);
  EXPECT_EQ(t->getColorIndex(), 3u);
  t->text()->m_features.color = 8;
  t->setColorFlag(true);
  EXPECT_EQ(t->getColorIndex(), 8u);
  // Italics: the own flag while the italics override is set.
  EXPECT_FALSE(t->getItalics());
  t->setItalics(true);
  EXPECT_TRUE(t->getItalics() && t->getSlantFlag());
  // The values are stored with the text's attributes.
  ZaSmartPtr<ZaDgText3d> back = made<ZaDgText3d>(written(t.get()));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getOverlineLineWeight(), 6u);
  EXPECT_EQ(back->getBackgroundFillColorIndex(), 10u);
  EXPECT_EQ(back->getTextExtendedFeatures().overrides1, t->getTextExtendedFeatures().overrides1);
}

// Catches enter-data field indices not checked, a line-break flag that is
// not the count, and indentation setters that leave the override flag.
TEST_F(DgText, FieldsLineBreaksAndIndentationOverrides) {
  ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
  t->addTextEditField({1, 2, 3});
  t->addTextEditField({4, 5, 6});
  EXPECT_EQ(t->getTextEditFieldCount(), 2);
  EXPECT_EQ(t->getTextEditFieldAt(-1), ZaDgTextEditField());
  EXPECT_EQ(t->getTextEditFieldAt(2), ZaDgTextEditField());
  t->setTextEditFieldAt(5, {9, 9, 9});
  t->removeTextEditFieldAt(2);
  t->removeTextEditFieldAt(0);
  EXPECT_EQ(t->getTextEditFieldCount(), 1);
  EXPECT_EQ(t->getTextEditFieldAt(0), (ZaDgTextEditField{4, 5, 6}));
  t->setCrCount(3);
  EXPECT_TRUE(t->getEndOfLineFlag());
  t->setEndOfLineFlag(true);
  EXPECT_EQ(t->getCrCount(), 1);
  EXPECT_FALSE(t->getTextIndentationOverrideFlag());
  t->setTabStopArrayOverride({2.0, 1.0});
  EXPECT_TRUE(t->getTextIndentationOverrideFlag());
  EXPECT_EQ(t->getTabStopArrayOverride(), (std::vector<double>{2.0, 1.0}));
  t->text()->m_annotationScale = 0.0;
  EXPECT_EQ(t->getAnnotationScale(), 1.0);
}

// Catches node setters that differ from the texts' and the node's mirror
// flags left without their override bits.
TEST_F(DgText, TextNodesAnswerTheFormatProperties) {
  ZaSmartPtr<ZaDgTextNode3d> node = ZaDgTextNode3d::createObject();
  node->setSlant(0.2);
  EXPECT_TRUE(node->getSlantFlag());
  EXPECT_FALSE(node->getItalicsOverrideFlag());
  node->setTextnodeWordWrapLength(40.0);
  EXPECT_TRUE(node->getWordWrapTextNodeFlag());
  EXPECT_EQ(node->getTextnodeWordWrapLength(), 40.0);
  node->setBackwardsFlag(true);
  EXPECT_TRUE(node->getBackwardsFlag() && node->getBackwardsOverrideFlag());
  node->setStackedFractionType(2);
  EXPECT_EQ(node->getStackedFractionType(), 2);
  ZaDgTextExtendedProperties& props = *node;
  props.setColorIndex(4);
  EXPECT_EQ(node->node()->getElementHeader().GetColor(), 4u);
}

// Catches a negative line spacing or a size of zero stored, an override
// flag not set when the value is refused, and an annotation scale that
// turns a text annotative without changing.
TEST_F(DgText, TextNodePropertiesRefuseWhatTheyCannotHold) {
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::createObject();
  node->setLineSpacing(0.0);
  EXPECT_EQ(node->getLineSpacing(), 0.0);
  node->node()->m_features.overrides1 = 0;
  node->setLineSpacing(-0.5);
  EXPECT_EQ(node->getLineSpacing(), 0.0);
  EXPECT_TRUE(node->getLineSpacingOverrideFlag());
  ETextNode2D* r = node->node();
  r->m_lengthMult = 7.0;
  EXPECT_EQ(r->SetCharWidth(0.0), eInvalidInput);
  EXPECT_EQ(r->SetCharHeight(-1.0), eInvalidInput);
  EXPECT_EQ(r->m_lengthMult, 7.0);
  node->setLengthMultiplier(-2.0);
  EXPECT_DOUBLE_EQ(r->m_lengthMult, -2.0 / 0.006);
  node->setHeightMultiplier(2.5);
  EXPECT_DOUBLE_EQ(node->getDefaultTabStep(), 10.0);
  EXPECT_TRUE(node->getWidthOverrideFlag() && node->getHeightOverrideFlag());
  r->setAnnotationScale(1.0 + 1e-11);
  EXPECT_FALSE(r->getUseAnnotationScale());
  r->setAnnotationScale(2.0);
  EXPECT_TRUE(node->getAnnotationScaleFlag());
  EXPECT_EQ(node->getAnnotationScale(), 2.0);
  node->setOrigin(ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(node->getOrigin(), ZaGePoint3d(1, 2, 0));
  // Its members from the first whatever the flags ask.
  TextFields f;
  f.text = {0x41};
  ZaSmartPtr<ZaDgText2d> a = made<ZaDgText2d>(textRecord(f, false));
  node->add(a.get());
  ZaDgElementIteratorPtr it = node->createIterator(false, false);
  ASSERT_FALSE(it.isNull() || it->done());
  EXPECT_EQ(it->item().openObject(ZaDg::kForRead, false).get(), a.get());
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a text colour stored without a colour of its own or a style to
// override, a copy across classes or databases, a copy that loses the
// characters or attributes, and bounding points placed at the justified
// point or mirrored.
TEST_F(DgText, ColourCopyAndBoundingPoints) {
  ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
  t->setTextStyleEntryId(0);
  t->setColorIndex(5);
  EXPECT_FALSE(t->getColorFlag());
  EXPECT_EQ(t->text()->getElementHeader().GetColor(), 5u);
  t->setTextStyleEntryId(3);
  t->setColorIndex(6);
  EXPECT_TRUE(t->getColorFlag() && t->getColorOverrideFlag() && t->getColorFlagOverrideFlag());
  EXPECT_EQ(t->getColorIndex(), 6u);

  TextFields f;
  f.text = {0x41, 0x42, 0x43, 0x44};
  f.length = 0;
  f.lm = 10;
  f.hm = 20;
  f.origin[0] = 1;
  f.origin[1] = 2;
  f.justification = ZaDg::kCenterCenter;
  ZaSmartPtr<ZaDgText2d> source = made<ZaDgText2d>(textRecord(f, false));
  source->setUnderlineSpacing(0.25);
  ZaSmartPtr<ZaDgText2d> copy = ZaDgText2d::cast(source->clone().get());
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(chars(copy->getText()), L"ABCD");
  EXPECT_EQ(copy->getUnderlineSpacing(), 0.25);
  EXPECT_EQ(copy->getJustification(), ZaDg::kCenterCenter);
  // A text that had linkages of its own becomes the copy alone.
  ZaSmartPtr<ZaDgText2d> used = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
  used->setOverlineSpacing(0.5);
  used->setTabStopArrayOverride({1.0});
  ZaDgRecordWriter ignored(ZaDg::kFileFiler);
  used->dgnOut(ignored);
  used->copyFrom(source.get());
  EXPECT_EQ(written(used.get()), written(source.get()));
  ZaSmartPtr<ZaDgText3d> other = ZaDgText3d::cast(ZaDgText3d::desc()->create().get());
  EXPECT_THROW(other->copyFrom(source.get()), ZaError);
  EXPECT_THROW(other->copyFrom(nullptr), ZaError);

  // The box of 4 characters 0.06 wide and 0.12 high at the origin.
  std::vector<ZaGePoint3d> points(1);
  source->getBoundingPoints(points);
  ASSERT_EQ(points.size(), 5u);
  const ZaGePoint3d want[] = {{1, 2, 0}, {1, 2.12, 0}, {1.24, 2.12, 0}, {1.24, 2, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(points[i + 1].isEqualTo(want[i], ZaGeTol(1e-12))) << i;
  // Backwards and upside down cancel: the frame is not reversed.
  source->text()->m_features.backwards = true;
  source->text()->m_features.upsideDown = true;
  points.clear();
  source->getBoundingPoints(points);
  EXPECT_TRUE(points[2].isEqualTo(ZaGePoint3d(1.24, 2.12, 0), ZaGeTol(1e-12)));
  source->text()->m_features.upsideDown = false;
  points.clear();
  source->getBoundingPoints(points);
  EXPECT_TRUE(points[2].isEqualTo(ZaGePoint3d(0.76, 2.12, 0), ZaGeTol(1e-12)));
  ZaSmartPtr<ZaDgText2d> empty = ZaDgText2d::cast(ZaDgText2d::desc()->create().get());
  points.clear();
  empty->getBoundingPoints(points);
  EXPECT_EQ(points, std::vector<ZaGePoint3d>(4, ZaGePoint3d()));
}
}  // namespace zatest_DgTextElementsTest
