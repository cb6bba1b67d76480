// The TrueType engine and fonts: opening, face choice in collections,
// metrics of Debian fonts, character queries and raw table reads.
#include "fonts/FontTrueTypeSupport.h"
#include "database/root/ZaDbRootModule.h"
#include "database/fonts/ZaFontTable.h"
#include "runtime/testsupport/ZaTestTable.h"

#include <cmath>
#include <cstring>

namespace zatest_FontTrueTypeTest {

// Metrics of installed fonts, computed once with fontTools from the OS/2,
// head and glyf tables (scale = trunc(1000 * U / yMax(A)) / U).
struct MetricsCase {
  const char* path;
  const wchar_t* family;
  double scale;
  double height, averageWidth, below, ascent, leading;
  double capitalTop;  // yMax of "A" in font units
  int codes;          // codes up to U+FFFF in the cmap
};

const MetricsCase kMetrics[] = {
    {kDejaVuSans, L"DejaVu Sans", 0.669463087248, 1596, 694.902685, -323.350671, 1272.64933, 224.939597, 1493, 5370},
    {kLiberationSans, L"Liberation Sans", 0.709353146853, 1623, 842.002185, -307.859266, 1315.14073, 170.244755, 1409,
     2327},
    {kDejaVuSerifBold, L"DejaVu Serif", 0.66957605985, 1611, 776.038653, -323.405237, 1287.59476, 239.708229, 1493,
     3321},
};

// A collection of the given fonts: each table directory is moved into the
// collection and its table offsets shifted by where the font starts.
Bytes collectionOf(const std::vector<Bytes>& fonts) {
  Bytes out = {'t', 't', 'c', 'f', 0, 1, 0, 0};
  auto putBE = [](Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
  };
  out.resize(12 + 4 * fonts.size());
  putBE(out, 8, std::uint32_t(fonts.size()));
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    while (out.size() % 4) out.push_back(0);
    const std::uint32_t base = std::uint32_t(out.size());
    putBE(out, 12 + 4 * f, base);
    Bytes font = fonts[f];
    const unsigned tables = unsigned(font[4] << 8 | font[5]);
    for (unsigned t = 0; t < tables; ++t) {
      const std::size_t at = 12 + 16 * t + 8;
      const std::uint32_t off = std::uint32_t(font[at]) << 24 | std::uint32_t(font[at + 1]) << 16 |
                                std::uint32_t(font[at + 2]) << 8 | font[at + 3];
      putBE(font, at, off + base);
    }
    out.insert(out.end(), font.begin(), font.end());
  }
  return out;
}

ZaString familyOf(ZaTrueTypeFontFT& font) {
  ZaTtfDescriptor d;
  font.getDescriptor(d);
  return d.typeface();
}

// Catches a wrong scale or metric formula: every metric of three Debian fonts
// matches the values computed from their tables.
TEST(FontTrueType, MetricsOfDebianFonts) {
  for (const MetricsCase& c : kMetrics) {
    if (!fileExists(c.path)) continue;
    TrueTypeRuntime rt;
    auto font = rt.open(c.path);
    ASSERT_TRUE(font) << c.path;
    EXPECT_NEAR(font->getHeight(), c.height, 1e-6) << c.path;
    EXPECT_NEAR(font->getAverageWidth(), c.averageWidth, 1e-5) << c.path;
    EXPECT_NEAR(font->getBelow(), c.below, 1e-5) << c.path;
    EXPECT_NEAR(font->getAscent(), c.ascent, 1e-4) << c.path;
    EXPECT_NEAR(font->getInternalLeading(), c.leading, 1e-5) << c.path;
    EXPECT_NEAR(font->getAbove(), c.capitalTop * c.scale, 1e-6) << c.path;
    EXPECT_NEAR(font->getUnderlinePos(2.5), 2.5 * c.below / (c.capitalTop * c.scale), 1e-6) << c.path;
    EXPECT_NEAR(font->getOverlinePos(2.5), 2.5 * c.ascent / (c.capitalTop * c.scale), 1e-6) << c.path;
    EXPECT_EQ(familyOf(*font), ZaString(c.family));
    EXPECT_EQ(font->getFlags(), std::uint32_t(ZaFont::kTrueTypeFont));
    EXPECT_FALSE(font->isShxFont());
    ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
    EXPECT_EQ(font->getAvailableChars(codes), c.codes) << c.path;
  }
}

// Catches an engine that hands out a half-made font: an unreadable path and
// a file that is no font both give null, and initialize says why.
TEST(FontTrueType, UnusableFilesGiveNoFont) {
  TrueTypeRuntime rt;
  EXPECT_FALSE(rt.open("/nowhere/none.ttf"));
  const std::string text = writeTemp("not-a-font.ttf", Bytes(300, 'x'));
  EXPECT_FALSE(rt.open(text));
  auto font = ZaTrueTypeFontFT::createObject();
  EXPECT_EQ(font->initialize(ZaString(text.c_str()), ZaTtfDescriptor()), eInternalFreetypeError);
  auto missing = ZaTrueTypeFontFT::createObject();
  EXPECT_EQ(missing->initialize(ZaString(L"/nowhere/none.ttf"), ZaTtfDescriptor()), eInternalFreetypeError);
  auto bare = ZaTrueTypeFontFT::createObject();
  Bytes none(16, 0);
  EXPECT_EQ(bare->initialize(streamOf(none).get()), eInternalFreetypeError);  // no engine record
}

// Catches style flags taken from the request instead of the face: a bold
// request on a regular face is synthetic bold, on a bold face it is not.
TEST(FontTrueType, SyntheticStylesOnlyWhenTheFaceLacksThem) {
  SKIP_WITHOUT(kDejaVuSerifBold);
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  struct Case {
    const char* path;
    bool bold, italic, syntheticBold, syntheticItalic, faceBold;
  } cases[] = {{kDejaVuSans, true, true, true, true, false}, {kDejaVuSerifBold, true, false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    auto font = rt.open(c.path, L"", c.bold, c.italic);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->isSyntheticBold(), c.syntheticBold);
    EXPECT_EQ(font->isSyntheticItalic(), c.syntheticItalic);
    ZaTtfDescriptor d;
    d.setSyntheticStyle(3);
    font->getDescriptor(d);
    EXPECT_EQ(d.isBold(), c.faceBold);
    EXPECT_EQ(d.syntheticStyle(), (c.syntheticBold ? 2 : 0) | (c.syntheticItalic ? 1 : 0));
    EXPECT_EQ(font->rawTTFlags() & 0x2000000u, c.faceBold ? 0x2000000u : 0u);
  }
}

// Catches a collection read only at face 0: the family name picks the face,
// a leading "@" is ignored for the choice, an unknown name keeps face 0.
TEST(FontTrueType, FamilyNameSelectsTheFaceOfACollection) {
  SKIP_WITHOUT(kDejaVuSans);
  SKIP_WITHOUT(kDejaVuSerif);
  SKIP_WITHOUT(kLiberationSans);
  const std::string path =
      writeTemp("three.ttc", collectionOf({readFile(kDejaVuSans), readFile(kDejaVuSerif), readFile(kLiberationSans)}));
  TrueTypeRuntime rt;
  const struct {
    const wchar_t* typeface;
    const wchar_t* family;
  } cases[] = {{L"Liberation Sans", L"Liberation Sans"},
               {L"@Liberation Sans", L"Liberation Sans"},
               {L"DejaVu Serif", L"DejaVu Serif"},
               {L"Delta", L"DejaVu Sans"},
               {L"", L"DejaVu Sans"}};
  for (const auto& c : cases) {
    auto font = rt.open(path, c.typeface);
    ASSERT_TRUE(font);
    EXPECT_EQ(familyOf(*font), ZaString(c.family)) << std::wstring(c.typeface).size();
  }
  // Liberation Sans metrics come with its face, not face 0's.
  EXPECT_NEAR(rt.open(path, L"Liberation Sans")->getAverageWidth(), 842.002185, 1e-5);
}

// Catches codes past U+FFFF folded onto the 16-bit plane (U+10041 would
// draw "A"): they are missing and draw the missing-glyph marker.
TEST(FontTrueType, CodesAboveTheBasicPlaneAreMissing) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->hasCharacter(L'A'));
  EXPECT_FALSE(font->hasCharacter(wchar_t(0x10041)));
  EXPECT_FALSE(font->hasCharacter(wchar_t(0x378)));  // unassigned
  ZaGeBoundBlock3d high, unassigned, letter;
  ZaGePoint2d a1, a2, a3;
  ASSERT_EQ(font->getBBox(wchar_t(0x10041), high, a1, false), eOk);
  ASSERT_EQ(font->getBBox(wchar_t(0x378), unassigned, a2, false), eOk);
  ASSERT_EQ(font->getBBox(L'A', letter, a3, false), eOk);
  EXPECT_TRUE(high.maxPoint().isEqualTo(unassigned.maxPoint()));
  EXPECT_TRUE(a1.isEqualTo(a2));
  EXPECT_FALSE(a1.isEqualTo(a3));
}

// Catches tag bytes in the wrong order or reads past a table: the whole file,
// one table, a missing table, and a read clipped at the table's end.
TEST(FontTrueType, RawTableReads) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto font = rt.open(kDejaVuSans);
  ASSERT_TRUE(font);
  auto tag = [](const char* t) { return unsigned(t[0]) | unsigned(t[1]) << 8 | unsigned(t[2]) << 16 | unsigned(t[3]) << 24; };
  EXPECT_EQ(font->getFontData(0, 0, nullptr, 0), 759720u);  // file size
  EXPECT_EQ(font->getFontData(tag("head"), 0, nullptr, 0), 54u);
  EXPECT_EQ(font->getFontData(tag("CFF "), 0, nullptr, 0), 0xFFFFFFFFu);
  std::uint8_t buf[8] = {};
  EXPECT_EQ(font->getFontData(tag("head"), 0, buf, 4), 4u);
  EXPECT_EQ(std::memcmp(buf, "\x00\x01\x00\x00", 4), 0);  // head version 1.0
  EXPECT_EQ(font->getFontData(tag("head"), 50, buf, 8), 4u);  // clipped at 54
  EXPECT_EQ(font->getFontData(tag("head"), 60, buf, 8), 0u);
  EXPECT_EQ(font->getFontData(0, 0, buf, 4), 4u);
  EXPECT_EQ(std::memcmp(buf, "\x00\x01\x00\x00", 4), 0);  // sfnt version
}

// Catches cluster bookkeeping faults of the shaping-free layout.
TEST(FontTrueType, GlyphIndexesAndClusters) {
  TrueTypeRuntime rt;
  auto font = ZaTrueTypeFontFT::createObject();
  std::vector<std::uint32_t> glyphs;
  std::vector<int> clusters;
  font->getGlyphIndexes({L'a', L'b', L'c'}, glyphs, &clusters, nullptr, nullptr);
  EXPECT_EQ(glyphs, (std::vector<std::uint32_t>{L'a', L'b', L'c'}));
  EXPECT_EQ(clusters, (std::vector<int>{0, 1, 2}));
  std::vector<int> logical;
  ZaTrueTypeFontBase::getLogicalIndicesFromVisual({0, 0, 2}, 4, logical);
  EXPECT_EQ(logical, (std::vector<int>{0, -1, 2, -1}));
  EXPECT_ZA_ERROR(ZaTrueTypeFontBase::getLogicalIndicesFromVisual({0, 4}, 4, logical), eInvalidIndex);
}

// Catches a wrong character-set table: double-byte sets give their code page.
TEST(FontTrueType, RawFlagsPickDoubleByteCodePages) {
  TrueTypeRuntime rt;
  const std::pair<unsigned, unsigned> cases[] = {{128, 38}, {129, 40}, {130, 42}, {134, 39}, {136, 41}, {0, 0}, {161, 0}};
  for (auto [charSet, codePage] : cases) {
    auto font = ZaTrueTypeFontFT::createObject();
    font->setRawTTFlags(charSet << 8);
    EXPECT_EQ(font->codePage(), codePage) << charSet;
    EXPECT_EQ(font->isDoubleByte(), codePage != 0) << charSet;
  }
}

// Catches a root module that leaves the engine out: the font table opens a
// TrueType file through "TT_FONT_ENGINE".
TEST(FontTrueType, FontTableOpensTrueTypeFiles) {
  SKIP_WITHOUT(kDejaVuSans);
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  ZaSmartPtr<ZaFont> font = ZaFontTable::getFont(ZaString(kDejaVuSans));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFlags(), std::uint32_t(ZaFont::kTrueTypeFont));
  EXPECT_FALSE(ZaFontTable::getFont(L"/nowhere/arial.ttf"));
  font.release();
  zaDbRootUninitialize();
}

// Catches a table that opens a face again for each style: styles whose
// typefaces are missing all fall back to one file and must share its font
// (and so its glyph cache); a style that synthesizes bold gets its own.
TEST(FontTrueType, FontTableSharesOneFaceAcrossTypefaces) {
  SKIP_WITHOUT(kDejaVuSans);
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  ZaTtfDescriptor a, b, bold;
  a.setTypeFace(ZaString(L"textstyle1"));
  b.setTypeFace(ZaString(L"textstyle2"));
  bold.setTypeFace(ZaString(L"textstyle1"));
  bold.setBold(true);
  const ZaString path(kDejaVuSans);
  ZaSmartPtr<ZaFont> first = ZaFontTable::getFont(a, path);
  ASSERT_TRUE(first);
  EXPECT_EQ(ZaFontTable::getFont(b, path).get(), first.get());
  EXPECT_NE(ZaFontTable::getFont(bold, path).get(), first.get());
  ZaClearFontTable();
  EXPECT_NE(ZaFontTable::getFont(a, path).get(), first.get()) << "a cleared table opens the file again";
  first.release();
  zaDbRootUninitialize();
}

}  // namespace zatest_FontTrueTypeTest
