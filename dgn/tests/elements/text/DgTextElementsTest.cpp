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
#include "dgn/elements/text/ZaDgTextMirrorControlPE.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "elements/curves/DgCurveFixtures.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextElementsTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

constexpr double kPi = 3.141592653589793;

using DgText = DgModuleTest;

struct TextFields {
  std::uint32_t font = 3;
  std::uint16_t justification = 0;
  double lm = 1.0, hm = 2.0, length = 3.0, height = 2.0, angle = 0.0;
  double q[4] = {1, 0, 0, 0};
  double origin[3] = {0, 0, 0};
  Bytes text;
  int count = -1;  // the stored byte count; -1: the size of `text`
  std::uint16_t edCount = 0;
  Bytes edFields;
};

/// A type 17 record by the stored layout; `linkage` follows the fixed part.
Bytes textRecord(const TextFields& f, bool is3d, const Bytes& linkage = {}) {
  DgRecordBuilder b(17, is3d);
  b.u32(f.font).u16(f.justification).u16(std::uint16_t(f.count < 0 ? f.text.size() : f.count));
  b.ds({f.lm, f.hm, f.length, f.height});
  if (is3d)
    b.ds({f.q[0], f.q[1], f.q[2], f.q[3], f.origin[0], f.origin[1], f.origin[2]});
  else
    b.ds({f.angle, f.origin[0], f.origin[1]});
  b.u16(f.edCount).data(f.text).data(f.edFields);
  if ((108 + (is3d ? 98 : 66) + f.text.size() + f.edFields.size()) & 1) b.data({0});
  b.endFields();
  if (!linkage.empty()) b.linkage(linkage);
  return b.bytes();
}

/// A linkage of `id` holding `payload`, padded to a multiple of 8 bytes.
Bytes linkageOf(std::uint16_t id, Bytes payload) {
  Bytes l(4, 0);
  l.insert(l.end(), payload.begin(), payload.end());
  while (l.size() % 8) l.push_back(0);
  std::uint32_t header = (std::uint32_t(id) << 16) | 0x1000u | std::uint32_t(l.size() / 2 - 1);
  std::memcpy(l.data(), &header, 4);
  return l;
}

void put(Bytes& b, const void* p, std::size_t n) {
  const auto* c = static_cast<const std::uint8_t*>(p);
  b.insert(b.end(), c, c + n);
}
Bytes u16s(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes u32s(std::uint32_t v) {
  Bytes b;
  put(b, &v, 4);
  return b;
}
Bytes f64s(double v) {
  Bytes b;
  put(b, &v, 8);
  return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class T>
ZaSmartPtr<T> made(const Bytes& record) {
  ZaDgElementPtr e = elementOf(record);
  return ZaSmartPtr<T>(T::cast(e.get()));
}

std::wstring chars(const ZaString& s) { return std::wstring(s.c_str(), std::size_t(s.getLength())); }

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
// Catches a styled underline or background drawn in the text's colour, and
// the characters drawn in the sub-item's colour after it.
TEST_F(DgText, SubItemsTakeTheirOwnColours) {
  TextFields f;
  f.text = {0x41};
  // Underline with its own symbology (colour 5), background with fill 6 and
  // border 7.
  std::uint16_t primary = 0x0004 | 0x0800;
  std::uint32_t extended = 0x00010000;
  Bytes attrs = linkageOf(0x80D4, cat({u16s(primary), u16s(0), u32s(extended), f64s(0.5), u32s(7), u32s(0),
                                        u32s(0), f64s(0.1), f64s(0.2), u32s(6), u32s(5), u32s(0), u32s(0)}));
  ZaDgElementPtr e = elementOf(textRecord(f, false, attrs));
  GiDrawRecorder rec;
  rec.drawTop(e.get());
  std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u);
  auto traits = [](const std::string& l) { return l.substr(l.find(" {")); };
  auto rgb = [](std::uint32_t index) {
    ZaCmEntityColor c = Dgn8::drawingColor(index, 7, nullptr);
    return " {c=rgb(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + ")";
  };
  // Border colour 7, underline colour 5, the element's colour 3.
  EXPECT_EQ(traits(lines[0]).substr(0, rgb(7).size()), rgb(7));
  EXPECT_EQ(traits(lines[1]).substr(0, rgb(5).size()), rgb(5));
  EXPECT_EQ(traits(lines[2]).substr(0, rgb(3).size()), rgb(3));
  // The characters come back to the traits the draw received.
  GiDrawRecorder plain;
  plain.drawTop(elementOf(textRecord(f, false)).get());
  ASSERT_EQ(plain.geometryLines().size(), 1u);
  EXPECT_EQ(traits(plain.geometryLines()[0]), traits(lines[2]));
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
      {"spacing none", [](ZaDgTextExtended& t) { t.setSpacing(0.5, P::kSpacingNone); }, 0, 0, false},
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
  P::Spacing mode = P::kSpacingNone;
  t->getSpacing(v, mode);
  EXPECT_EQ(mode, P::kSpacingInterChar);
  t->setLineCharSpacingOverrideFlag(true);
  t->setFixedSpacingOverrideFlag(true);
  t->setZevuInterCharSpacingOverrideFlag(true);
  t->setSpacing(0.5, P::kSpacingFixedWidth);
  t->getSpacing(v, mode);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(mode, P::kSpacingFixedWidth);
  EXPECT_FALSE(t->getInterCharSpacingFlag() || t->getLineCharSpacingOverrideFlag() ||
               t->getFixedSpacingOverrideFlag() || t->getZevuInterCharSpacingOverrideFlag());
  t->setSpacing(0.7, P::Spacing(7));
  t->getSpacing(v, mode);
  EXPECT_EQ(v, 0.7);
  EXPECT_EQ(mode, P::kSpacingFixedWidth);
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

namespace zatest_DgTextElementsTest {
// ----- Scaling and transformation -----

/// A 2D or 3D text "A" at (5, 7): stored length 6, width 0.006, height 0.6.
TextFields transformFields(std::uint16_t justification, double angle = 0.0) {
  TextFields f;
  f.text = {0x41};
  f.justification = justification;
  f.hm = 100;
  f.length = 6;
  f.angle = angle;
  f.origin[0] = 5;
  f.origin[1] = 7;
  return f;
}

ZaGeMatrix3d mirrorAt(const ZaGeVector3d& normal) {
  return ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, normal));
}

bool near(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.isEqualTo(b, ZaGeTol(1e-9)); }
bool near(const ZaGeVector3d& a, const ZaGeVector3d& b) { return a.isEqualTo(b, ZaGeTol(1e-9)); }

/// Answers true for every element: transformations mirror the characters.
class MirroringControl : public ZaDgTextMirrorControlPE {
 public:
  bool getMirrorTextFlag(const ZaDgGraphicsElement*) const override { return true; }
};

// Catches a mirrored text left reading backwards (or sitting at the wrong
// end of the mirrored box) when the characters stay readable, and a
// mirror-text transformation that does not toggle the flag and the sign.
// The expected origins are the mirrored box's corners worked out by hand.
TEST_F(DgText, MirroringTransformationsKeepTheTextReadableOrMirrorIt) {
  struct Case {
    ZaGeVector3d normal;
    bool mirrorText;
    ZaGePoint3d origin;
    bool backwards, upsideDown;
  };
  const Case cases[] = {
      {ZaGeVector3d::kXAxis, false, {-11, 7, 0}, false, false},  // the far end of the mirrored run
      {ZaGeVector3d::kXAxis, true, {-5, 7, 0}, true, false},
      {ZaGeVector3d::kYAxis, false, {5, -7.6, 0}, false, false},  // one character height below
      {ZaGeVector3d::kYAxis, true, {5, -7, 0}, false, true},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
    ASSERT_EQ(t->transformText(mirrorAt(c.normal), c.mirrorText), eOk);
    EXPECT_TRUE(near(t->getOrigin(), c.origin)) << c.normal.x << c.mirrorText;
    EXPECT_NEAR(std::remainder(t->getRotation(), 2 * kPi), 0.0, 1e-12);
    EXPECT_EQ(t->getBackwardsFlag(), c.backwards);
    EXPECT_EQ(t->getUpsidedownFlag(), c.upsideDown);
    EXPECT_EQ(t->text()->m_lengthMult < 0, c.backwards);
    EXPECT_EQ(t->text()->m_heightMult < 0, c.upsideDown);
  }
  // 3D: the readable text fills the mirrored box whatever its
  // justification; mirrored characters keep the turned-over frame.
  for (std::uint16_t j : {ZaDg::kLeftBottom, ZaDg::kCenterCenter, ZaDg::kRightTop}) {
    ZaSmartPtr<ZaDgText3d> t = made<ZaDgText3d>(textRecord(transformFields(j), true));
    t->transformText(mirrorAt(ZaGeVector3d::kXAxis), false);
    ZaGeVector3d x, y, n;
    t->getAxes(x, y, n);
    EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-11, 7, 0))) << j;
    EXPECT_TRUE(near(x, ZaGeVector3d::kXAxis) && near(n, ZaGeVector3d::kZAxis)) << j;
    EXPECT_TRUE(t->getBackwardsOverrideFlag());
  }
  ZaSmartPtr<ZaDgText3d> t3 = made<ZaDgText3d>(textRecord(transformFields(ZaDg::kLeftBottom), true));
  t3->transformText(mirrorAt(ZaGeVector3d::kYAxis), false);
  EXPECT_TRUE(near(t3->getOrigin(), ZaGePoint3d(5, -7.6, 0)));
  t3 = made<ZaDgText3d>(textRecord(transformFields(ZaDg::kLeftBottom), true));
  t3->transformText(mirrorAt(ZaGeVector3d::kXAxis), true);
  ZaGeVector3d x, y, n;
  t3->getAxes(x, y, n);
  EXPECT_TRUE(near(t3->getOrigin(), ZaGePoint3d(-5, 7, 0)));
  EXPECT_TRUE(near(x, -ZaGeVector3d::kXAxis) && near(y, ZaGeVector3d::kYAxis) && near(n, -ZaGeVector3d::kZAxis));
  // transformBy asks the class's mirror control; a cell member moves too.
  MirroringControl control;
  ZaDgText2d::desc()->addX(ZaDgTextMirrorControlPE::desc(), &control);
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
  EXPECT_EQ(zadgTransformElement(t.get(), mirrorAt(ZaGeVector3d::kXAxis)), eOk);
  ZaDgText2d::desc()->delX(ZaDgTextMirrorControlPE::desc());
  EXPECT_TRUE(t->getBackwardsFlag());
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-5, 7, 0)));
}

// Catches sizes that ignore the matrix's scale, a rotation lost or added
// twice, and a slant left alone under a shear (or rewritten without one).
TEST_F(DgText, TransformationsScaleTurnAndShearTheText) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom, 0.3), false));
  ZaGeMatrix3d m = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2.0);
  t->transformText(m, false);
  EXPECT_NEAR(t->getLength(), 12.0, 1e-12);
  EXPECT_NEAR(t->text()->m_lengthMult, 2.0, 1e-12);
  EXPECT_NEAR(t->text()->m_heightMult, 200.0, 1e-12);
  EXPECT_NEAR(t->getRotation(), 0.3 + kPi / 2, 1e-12);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-14, 10, 0)));
  EXPECT_FALSE(t->getSlantFlag() || t->getSlantOverrideFlag());
  // x' = x + y / 2: the up direction leans by atan(1/2).
  ZaGeMatrix3d shear;
  shear[0][1] = 0.5;
  for (bool is3d : {false, true}) {
    ZaDgElementPtr e = elementOf(textRecord(transformFields(ZaDg::kLeftBottom), is3d));
    auto* body2 = ZaDgText2d::cast(e.get()).get();
    auto* body3 = ZaDgText3d::cast(e.get()).get();
    if (body2) body2->transformText(shear, false);
    if (body3) body3->transformText(shear, false);
    const TextExtendedFeatures& f = body2 ? body2->getTextExtendedFeatures() : body3->getTextExtendedFeatures();
    EXPECT_NEAR(f.slantAngle, std::atan(0.5), 1e-12) << is3d;
    EXPECT_TRUE(f.slant);
    EXPECT_EQ(f.overrides1 & 0x8010u, 0x8010u);
  }
}

// Catches scaling that moves what should stay: the world origin for
// `scale`, the justification point for the annotation scale; features
// scaled by a factor the attributes refuse; indentations scaled by the
// annotation scale.
TEST_F(DgText, ScalingFollowsItsCentreAndRefusesNonPositiveFeatureFactors) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setUnderlineSpacing(0.25);
  t->setFirstLineIndentationOverride(1.5);
  t->setTabStopArrayOverride({2.0, 4.0});
  t->scale(-1.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-5, -7, 0)));
  EXPECT_EQ(t->getLength(), -6.0);
  EXPECT_EQ(t->text()->m_heightMult, -100.0);
  EXPECT_EQ(t->getFirstLineIndentationOverride(), -1.5);
  EXPECT_EQ(t->getTabStopArrayOverride(), (std::vector<double>{-2.0, -4.0}));
  EXPECT_EQ(t->getUnderlineSpacing(), 0.25);
  t->scale(2.0);
  EXPECT_EQ(t->getUnderlineSpacing(), 0.5);
  // The annotation scale grows the text about its justification point.
  t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setFirstLineIndentationOverride(1.5);
  const ZaGePoint3d position = t->getPosition();
  t->scaleTextByAnnotationScale(2.0);
  EXPECT_TRUE(near(t->getPosition(), position));
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(2, 6.7, 0)));
  EXPECT_EQ(t->getLength(), 12.0);
  EXPECT_EQ(t->getFirstLineIndentationOverride(), 1.5);
  t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
  t->scaleTextByAnnotationScale(3.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(5, 7, 0)));
}

// Catches a flag setter that rescales an already annotative text, a scale
// that acts on a plain text, and a way out that does not bring the size
// back.
TEST_F(DgText, AnnotationScaleFlagRescalesOnTheWayInAndOut) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setAnnotationScale(4.0);
  EXPECT_FALSE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getLength(), 6.0);
  t->setAnnotationScaleFlag(true, 2.0);
  EXPECT_TRUE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getAnnotationScale(), 2.0);
  EXPECT_EQ(t->getLength(), 12.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(5, 7, 0)));  // scaled about the origin
  t->setAnnotationScaleFlag(true, 8.0);
  EXPECT_EQ(t->getAnnotationScale(), 2.0);
  const ZaGePoint3d position = t->getPosition();
  t->setAnnotationScale(4.0);
  EXPECT_EQ(t->getLength(), 24.0);
  EXPECT_TRUE(near(t->getPosition(), position));
  t->setAnnotationScale(8.0, false);
  EXPECT_EQ(t->getAnnotationScale(), 8.0);
  EXPECT_EQ(t->getLength(), 24.0);
  t->setAnnotationScaleFlag(false, 0.0);
  EXPECT_FALSE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getLength(), 3.0);
  // A zero scale takes the model's; without a model 1.
  t->setAnnotationScaleFlag(true, 0.0);
  EXPECT_EQ(t->getAnnotationScale(), 1.0);
  EXPECT_EQ(t->getLength(), 3.0);
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// ----- Text node geometry -----

/// A node at the world origin holding "A" at (5, 7) and "A" at (5, 6), both
/// 6 long and 0.6 high.
template <class Node>
ZaSmartPtr<Node> nodeOfTwo(std::uint16_t justification) {
  ZaSmartPtr<Node> node = Node::createObject();
  const bool is3d = std::is_same_v<Node, ZaDgTextNode3d>;
  for (double y : {7.0, 6.0}) {
    TextFields f = transformFields(ZaDg::kLeftBottom);
    f.origin[1] = y;
    ZaDgElementPtr text = elementOf(textRecord(f, is3d));
    node->add(text.get());
  }
  node->setJustification(ZaDg::TextJustification(justification));
  return node;
}

template <class Node>
std::vector<ZaGePoint3d> textOrigins(const Node& node) {
  std::vector<ZaGePoint3d> out;
  for (const ZaDgElementId& id : node.children()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead, false);
    if (auto* t2 = ZaDgText2d::cast(e.get()).get()) out.push_back(t2->getOrigin());
    if (auto* t3 = ZaDgText3d::cast(e.get()).get()) out.push_back(t3->getOrigin());
  }
  return out;
}

// Catches a box taken in world rather than node axes, a position taken
// from the stored origin, and justification shifts of the wrong sign.
TEST_F(DgText, TextNodesBoxTheirTextsAndJustifyTheirPosition) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  std::vector<ZaGePoint3d> box;
  node->getBoundingPoints(box);
  const ZaGePoint3d expected[] = {{5, 6, 0}, {5, 7.6, 0}, {11, 7.6, 0}, {11, 6, 0}};
  ASSERT_EQ(box.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(box[i], expected[i])) << i;
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(5, 7, 0)));
  node->setJustification(ZaDg::kCenterCenter);
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(8, 6.2, 0)));
  node->setJustification(ZaDg::kRightBottom);
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(11, 5.4, 0)));
  // Turned a quarter: the box is the same rectangle in the node's frame.
  node->setRotation(kPi / 2);
  box.clear();
  node->getBoundingPoints(box);
  EXPECT_TRUE(near(box[0], ZaGePoint3d(11, 6, 0)) && near(box[2], ZaGePoint3d(5, 7.6, 0)));
  ZaSmartPtr<ZaDgTextNode2d> empty = ZaDgTextNode2d::createObject();
  empty->setOrigin(ZaGePoint3d(1, 2, 0));
  box.clear();
  empty->getBoundingPoints(box);
  EXPECT_EQ(box, std::vector<ZaGePoint3d>(4, ZaGePoint3d(1, 2, 0)));
  EXPECT_EQ(empty->getPosition(), ZaGePoint3d(1, 2, 0));
}

// Catches mirror flags that leave the node's sign or rotation, or its
// texts, as they were, and a kept rotation that still turns.
TEST_F(DgText, TextNodeMirrorFlagsReachTheirTexts) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLengthMultiplier(0.6);
  node->setBackwardsFlag(true);
  EXPECT_LT(node->node()->m_lengthMult, 0);
  for (const ZaDgElementId& id : node->children())
    EXPECT_TRUE(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getBackwardsFlag());
  node->setBackwardsFlag(false);
  EXPECT_GT(node->node()->m_lengthMult, 0);
  EXPECT_TRUE(node->getBackwardsOverrideFlag());
  ZaSmartPtr<ZaDgTextNode3d> n3 = ZaDgTextNode3d::createObject();
  n3->setUpsidedownFlag(true, true);
  EXPECT_EQ(n3->getRotation().w, 1.0);
  n3 = ZaDgTextNode3d::createObject();
  n3->setUpsidedownFlag(true);
  ZaGeVector3d x, y;
  n3->getMarkerAxes(x, y);
  EXPECT_TRUE(near(y, -ZaGeVector3d::kYAxis));
}

// Catches texts scaled about the stored origin instead of the node's
// position, justifications not restored, and an apply/remove pair that
// does not bring the texts back.
TEST_F(DgText, TextNodeAnnotationScaleMovesTheTextsAboutThePosition) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->applyAnnotationScale(2.0);
  EXPECT_EQ(textOrigins(*node), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 5, 0}}));
  for (const ZaDgElementId& id : node->children())
    EXPECT_EQ(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getJustification(), ZaDg::kLeftTop);
  node->removeAnnotationScale(2.0);
  EXPECT_EQ(textOrigins(*node), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 6, 0}}));
  for (const ZaDgElementId& id : node->children())
    EXPECT_EQ(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getJustification(), ZaDg::kLeftBottom);
  node->applyAnnotationScale(1.0);
  node->add(elementOf(textRecord(transformFields(ZaDg::kLeftBottom), false)).get());
  EXPECT_THROW(node->removeAnnotationScale(1.0), ZaError_InvalidIndex);
  // The flag: in at 2 (texts twice as far from the position), out at 1.
  node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setAnnotationScaleFlag(true, 2.0, true, true);
  EXPECT_EQ(node->getAnnotationScale(), 2.0);
  EXPECT_EQ(textOrigins(*node)[1], ZaGePoint3d(5, 5, 0));
  ZaSmartPtr<ZaDgText2d> first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForRead, false).get());
  EXPECT_TRUE(first->getAnnotationScaleFlag());
  EXPECT_EQ(first->getLength(), 12.0);
  node->setAnnotationScaleFlag(true, 4.0, true, true);
  EXPECT_EQ(node->getAnnotationScale(), 2.0);
  node->setAnnotationScaleFlag(false, 0.0);
  EXPECT_FALSE(node->getAnnotationScaleFlag());
  EXPECT_EQ(textOrigins(*node)[1], ZaGePoint3d(5, 6, 0));
  EXPECT_TRUE(first->getAnnotationScaleFlag());
  // A plain node passes the scale on and stays as it is.
  node->setAnnotationScale(4.0, true, true);
  EXPECT_FALSE(node->getAnnotationScaleFlag());
  EXPECT_EQ(first->getAnnotationScale(), 4.0);
}

// Catches settings that ignore the matrix's scale or take one factor for
// both directions, an "at least" line spacing scaled, and texts that move
// with the settings alone.
TEST_F(DgText, TextNodeSettingsFollowScaleAndTransformation) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLengthMultiplier(0.6);
  node->setHeightMultiplier(1.2);
  node->setLineSpacing(0.5);
  node->setFirstLineIndentation(1.0);
  node->setTabStopArray({2.0});
  node->setUnderlineSpacing(0.1);
  node->setOrigin(ZaGePoint3d(1, 1, 0));
  ZaSmartPtr<ZaDgText2d> first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForWrite, false).get());
  first->setFirstLineIndentationOverride(3.0);
  first.release();
  node->transformTextNodeSettings(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2));
  EXPECT_NEAR(node->getRotation(), kPi / 2, 1e-12);
  EXPECT_TRUE(near(node->getOrigin(), ZaGePoint3d(-2, 2, 0)));
  EXPECT_NEAR(node->getLengthMultiplier(), 1.2, 1e-12);
  EXPECT_NEAR(node->getHeightMultiplier(), 2.4, 1e-12);
  EXPECT_NEAR(node->getLineSpacing(), 1.0, 1e-12);
  EXPECT_NEAR(node->getFirstLineIndentation(), 2.0, 1e-12);
  EXPECT_NEAR(node->getTabStopArray()[0], 4.0, 1e-12);
  EXPECT_NEAR(node->getUnderlineSpacing(), 0.2, 1e-12);
  EXPECT_EQ(textOrigins(*node)[0], ZaGePoint3d(5, 7, 0));
  first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForRead, false).get());
  EXPECT_NEAR(first->getFirstLineIndentationOverride(), 6.0, 1e-12);
  // The whole node: its texts move as well.
  node->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 10, 0)));
  EXPECT_TRUE(near(textOrigins(*node)[1], ZaGePoint3d(5, 16, 0)));
  // 3D: the factor along the baseline and the one across it.
  ZaSmartPtr<ZaDgTextNode3d> n3 = nodeOfTwo<ZaDgTextNode3d>(ZaDg::kLeftTop);
  n3->setLengthMultiplier(0.6);
  n3->setHeightMultiplier(0.6);
  n3->setLineSpacing(0.5);
  n3->setLineSpacingType(ZaDgTextExtendedProperties::kAtLeast);
  n3->setUnderlineSpacing(0.1);
  n3->setBackground(0, 0, 0, 0, ZaGePoint2d(1, 1));
  n3->transformTextNodeSettings(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)));
  EXPECT_NEAR(n3->getLengthMultiplier(), 1.2, 1e-12);
  EXPECT_NEAR(n3->getHeightMultiplier(), 0.6, 1e-12);
  EXPECT_NEAR(n3->getLineSpacing(), 0.5, 1e-12);
  EXPECT_NEAR(n3->getUnderlineSpacing(), 0.1, 1e-12);
  EXPECT_NEAR(n3->getBackgroundBorder().x, 2.0, 1e-12);
  EXPECT_NEAR(n3->getBackgroundBorder().y, 1.0, 1e-12);
  // Scaling about the world origin takes the texts along.
  node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLineSpacing(0.5);
  node->scale(2.0);
  EXPECT_EQ(node->getLineSpacing(), 1.0);
  EXPECT_EQ(textOrigins(*node)[0], ZaGePoint3d(10, 14, 0));
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a named flag on the wrong word or bit, a scale that stretches an
// AutoCAD-style spacing factor or takes the word-wrap length along the
// baseline, and a factor of zero or less accepted.
TEST(DgTextAttributes, NamedFlagsAndScaling) {
  struct Flag {
    bool (CDGAttribText::*get)() const;
    ZaResult (CDGAttribText::*set)(bool);
    std::uint16_t primary;
    std::uint32_t extended;
  };
  const Flag flags[] = {
      {&CDGAttribText::IsSlant, &CDGAttribText::SetSlantFlag, 0x0008, 0},
      {&CDGAttribText::HasOffset, &CDGAttribText::SetOffsetOn, 0x0100, 0},
      {&CDGAttribText::HasTextStyle, &CDGAttribText::setTextStyle, 0x8000, 0},
      {&CDGAttribText::IsBold, &CDGAttribText::SetBold, 0, 0x00008000},
      {&CDGAttribText::IsWordWrapTextNode, &CDGAttribText::SetWordWrapTextNode, 0, 0x00080000},
      {&CDGAttribText::IsUpsidedown, &CDGAttribText::SetUpsidedown, 0, 0x04000000},
  };
  for (const Flag& f : flags) {
    CDGAttribText a;
    EXPECT_EQ((a.*f.set)(true), eOk);
    EXPECT_TRUE((a.*f.get)());
    EXPECT_EQ(a.m_primary, f.primary);
    EXPECT_EQ(a.m_extended, f.extended);
    (a.*f.set)(false);
    EXPECT_FALSE((a.*f.get)());
  }
  CDGAttribText a;
  a.SetIntercharSpacing(0.5);
  a.SetUnderlineOffset(0.25);
  a.SetBackgroundBorderX(1.0);
  a.SetBackgroundBorderY(1.0);
  a.setWordWrapTextNodeLength(10.0);
  EXPECT_EQ(a.Scale(0.0), eInvalidInput);
  EXPECT_EQ(a.Scale(2.0, -1.0), eInvalidInput);
  EXPECT_EQ(a.GetIntercharSpacing(), 0.5);
  EXPECT_EQ(a.Scale(2.0, 3.0), eOk);
  EXPECT_EQ(a.GetIntercharSpacing(), 1.0);
  EXPECT_EQ(a.GetBackgroundBorderX(), 2.0);
  EXPECT_EQ(a.GetBackgroundBorderY(), 3.0);
  EXPECT_EQ(a.GetUnderlineOffset(), 0.75);
  EXPECT_EQ(a.getWordWrapTextNodeLength(), 30.0);
  a.SetZevuIntercharSpacing(true);
  a.Scale(2.0);
  EXPECT_EQ(a.GetIntercharSpacing(), 1.0);
}

// Catches enter-data field accessors that run past the fields, and
// features that do not reach the attributes on a save.
TEST_F(DgText, RecordAccessorsAndFeatureSave) {
  EText2D r;
  r.AddTextEDField({1, 2, 3});
  EXPECT_EQ(r.GetTextEDFieldCount(), 1);
  EXPECT_EQ(r.SetTextEDFieldByIndex(1, {4, 5, 6}), eInvalidIndex);
  EXPECT_EQ(r.GetTextEDFieldByIndex(1), (EText2D::EDField{0, 0, 0}));
  EXPECT_EQ(r.SetTextEDFieldByIndex(0, {4, 5, 6}), eOk);
  EXPECT_EQ(r.GetTextEDFieldByIndex(0), (EText2D::EDField{4, 5, 6}));
  EXPECT_EQ(r.RemoveEDFieldAt(3), eInvalidIndex);
  EXPECT_EQ(r.RemoveEDFieldAt(0), eOk);
  EXPECT_EQ(r.GetTextEDFieldCount(), 0);
  r.SetCharWidth(0.6);
  EXPECT_DOUBLE_EQ(r.GetLengthMult(), 100.0);
  TextExtendedFeatures f;
  f.bold = true;
  f.textStyle = 7;  // no text style flag: saved as none
  f.codepage = 936;  // no code page flag: the bit stays clear
  r.setTextExtendedFeatures(f);
  r.saveTextExtendedFeatures();
  EXPECT_TRUE(r.m_attributes.IsBold());
  EXPECT_EQ(r.m_attributes.GetTextStyle(), 0xFFFFFFFFu);
  EXPECT_FALSE(r.m_attributes.IsCodepagePresented());
  TextExtendedFeatures back;
  r.m_features = TextExtendedFeatures();
  r.initTextExtendedFeatures();
  r.getTextExtendedFeatures(back);
  EXPECT_TRUE(back.bold);
  EXPECT_EQ(back.codepage, 0u);
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches list edits that run past their lists or leave a gap, and a
// node's indentation setter that claims an override only texts have.
TEST(DgTextLayout, ListEditsAndIndentationOwnership) {
  ZaDgTextIndentation indentation;
  for (double v : {1.0, 2.0, 3.0}) indentation.addTabValue(v);
  indentation.deleteTabValue(1);
  indentation.deleteTabValue(7);
  indentation.setTabValue(9, 5.0);
  EXPECT_EQ(indentation.tabs, (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(indentation.getTabValue(2), 0.0);
  ZaDgTextWhiteSpace space;
  space.addSymbol(ZaDgTextExtendedProperties::kParagraph);
  space.addSymbol(ZaDgTextExtendedProperties::kNewLine);
  space.deleteSymbol(0);
  space.setSymbol(ZaDgTextExtendedProperties::kTab, 4);
  EXPECT_EQ(space.getSymbolCount(), 1u);
  EXPECT_EQ(space.getSymbol(0), std::uint32_t(ZaDgTextExtendedProperties::kNewLine));
  EXPECT_EQ(space.getSymbol(3), std::uint32_t(ZaDgTextExtendedProperties::kTab));
  EText2D text;
  text.setParagraphIndentation(2.0);
  EXPECT_TRUE(text.getIndentationOverrideFlag());
  ETextNode2D node;
  node.setTabStopArray({4.0});
  EXPECT_FALSE(node.getIndentationOverrideFlag());
  EXPECT_EQ(node.getTabStopArray(), std::vector<double>{4.0});
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a conversion that loses the rotation (an unturned text comes to
// 2D at 2π), the justification point or the mirroring, a text seen from
// below left on the wrong side of its baseline, and a source changed by
// its conversion.
TEST_F(DgText, TextsConvertBetweenTheDimensions) {
  ZaSmartPtr<ZaDgText2d> t2 = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter, 0.5), false));
  t2->setBackwardsFlag(true);
  const ZaGePoint3d position = t2->getPosition();
  const double lm = t2->text()->m_lengthMult;
  ZaSmartPtr<ZaDgText3d> t3 = ZaDgText3d::cast(t2->convertTo3d().get());
  ASSERT_FALSE(t3.isNull());
  EXPECT_TRUE(t3->getBackwardsFlag());
  EXPECT_TRUE(near(t3->getPosition(), position));
  ZaGeVector3d x, y, n;
  t3->getAxes(x, y, n);
  EXPECT_TRUE(near(x, -ZaGeVector3d(std::cos(0.5), std::sin(0.5), 0)));
  EXPECT_TRUE(near(n, -ZaGeVector3d::kZAxis));
  EXPECT_EQ(chars(t3->getText()), L"A");
  EXPECT_EQ(t2->text()->m_lengthMult, lm);
  EXPECT_TRUE(near(t2->getPosition(), position));
  // And back: the angle it had, the flag and the point.
  ZaSmartPtr<ZaDgText2d> back = ZaDgText2d::cast(t3->convertTo2d().get());
  EXPECT_NEAR(back->getRotation(), 0.5, 1e-12);
  EXPECT_TRUE(back->getBackwardsFlag());
  EXPECT_LT(back->text()->m_lengthMult, 0);
  EXPECT_TRUE(near(back->getPosition(), position));
  // Unturned: 2π. Seen from below (a half turn about x): one height down.
  TextFields f = transformFields(ZaDg::kLeftBottom);
  t3 = made<ZaDgText3d>(textRecord(f, true));
  EXPECT_NEAR(ZaDgText2d::cast(t3->convertTo2d().get())->getRotation(), 2 * kPi, 1e-12);
  f.q[0] = 0;
  f.q[1] = 1;
  t3 = made<ZaDgText3d>(textRecord(f, true));
  back = ZaDgText2d::cast(t3->convertTo2d().get());
  EXPECT_TRUE(near(back->getOrigin(), ZaGePoint3d(5, 6.4, 0)));
  EXPECT_EQ(t3->getRotation().x, 1.0);
}
}  // namespace zatest_DgTextElementsTest

namespace zatest_DgTextElementsTest {
// Catches a node conversion that loses its rotation or its texts, and a
// source node left with the sizes of its projection.
TEST_F(DgText, TextNodesConvertWithTheirTexts) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setRotation(0.5);
  node->setHeightMultiplier(0.6);
  ZaSmartPtr<ZaDgTextNode3d> n3 = ZaDgTextNode3d::cast(node->convertTo3d().get());
  ASSERT_FALSE(n3.isNull());
  EXPECT_EQ(textOrigins(*n3), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 6, 0}}));
  ZaGeVector3d x, y;
  n3->getMarkerAxes(x, y);
  EXPECT_TRUE(near(x, ZaGeVector3d(std::cos(0.5), std::sin(0.5), 0)));
  // Tilted 60° about its baseline, seen from above: half its height.
  n3->setRotation(ZaGeQuaternion(std::cos(kPi / 6), std::sin(kPi / 6), 0, 0));
  ZaSmartPtr<ZaDgTextNode2d> back = ZaDgTextNode2d::cast(n3->convertTo2d().get());
  EXPECT_NEAR(back->getRotation(), 2 * kPi, 1e-12);
  EXPECT_NEAR(back->getHeightMultiplier(), 0.3, 1e-12);
  EXPECT_NEAR(n3->getHeightMultiplier(), 0.6, 1e-12);
  EXPECT_EQ(back->children().size(), 2u);
}
}  // namespace zatest_DgTextElementsTest
