// Tests of the TrueType font reader: opening, tables, names, character maps.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "TrueTypeTestFont.h"
#include "pdf/truetype/sft.h"

namespace zatest_TrueTypeReaderTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

// The bytes live in this struct because the opened font keeps pointers into them (getTable returns
// addresses inside data), so they must outlive the font. The destructor body runs before the
// members are destroyed, so the font is closed while its bytes still exist, and that also happens
// after a failed open.
struct OpenFont {
  Bytes data;
  TTFont* font = nullptr;
  int result = -1;
  OpenFont(Bytes d, const char* name = "dir/Some.Font.ttf", std::uint32_t face = 0) : data(std::move(d)) {
    result = OpenTTFont(name, data.data(), std::uint32_t(data.size()), face, &font);
  }
  ~OpenFont() { CloseTTFont(font); }
};

// Segments must come in ascending order and end with one for 0xFFFF. The length is 14 header
// bytes, a 2-byte pad and 8 bytes per segment, so three segments give 40. Range offsets stay zero,
// which makes the glyph simply code plus delta modulo 65536. The search hint fields are zero too.
Bytes format4(const std::vector<std::array<std::uint16_t, 3>>& segs) {  // start, end, delta
  Bytes s;
  std::uint32_t n = std::uint32_t(segs.size());
  for (std::uint32_t v : {4u, 16 + 8 * n, 0u, 2 * n, 0u, 0u, 0u}) be16(s, v);
  for (auto& g : segs) be16(s, g[1]);
  be16(s, 0);
  for (auto& g : segs) be16(s, g[0]);
  for (auto& g : segs) be16(s, g[2]);
  for (std::uint32_t i = 0; i < n; ++i) be16(s, 0);
  return s;
}

// Values of DejaVuSans.ttf as fontTools reports them; catches misread tables,
// names, glyph counts and character maps on a real font.
TEST(TrueTypeReader, RealFontAgainstFontTools) {
  OpenFont f(readFile(kDejaVuSans), kDejaVuSans);
  if (f.data.empty()) GTEST_SKIP() << "font not installed";
  ASSERT_EQ(f.result, 0);
  TTFont* t = f.font;
  EXPECT_EQ(t->nglyphs, 6253u);
  EXPECT_EQ(t->unitsPerEm, 2048u);
  EXPECT_EQ(t->numberOfHMetrics, 6238u);
  EXPECT_STREQ(t->psname, "DejaVuSans");
  EXPECT_STREQ(t->family, "DejaVu Sans");
  EXPECT_STREQ(t->subfamily, "Book");
  ASSERT_NE(t->ufamily, nullptr);
  EXPECT_EQ(t->ufamily[0], u'D');
  // "DejaVu Sans" has 11 characters, so index 11 must hold the terminator.
  EXPECT_EQ(t->ufamily[11], 0);
  EXPECT_EQ(t->cmapType, 11);
  ASSERT_NE(t->mapper, nullptr);
  EXPECT_EQ(t->mapper(t->cmap, t->cmapLength, 'A'), 36);
  EXPECT_EQ(t->mapper(t->cmap, t->cmapLength, 0xC1), 131);  // Aacute
  EXPECT_EQ(t->mapper(t->cmap, t->cmapLength, ' '), 3);
  EXPECT_EQ(t->kerntype, 2);
  EXPECT_EQ(t->nkern, 1u);
  EXPECT_EQ(getTableSize(t, O_kern), 16380u);
  // The table pointer is an address in the caller's buffer, whereas ExtractTable below returns an
  // allocation that the caller must free.
  EXPECT_EQ(getTable(t, O_head), f.data.data() + 614156);
  std::uint32_t len = 0;
  std::uint8_t* name = ExtractTable(t, T_name, &len);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(len, 15624u);
  std::free(name);
  EXPECT_NE(GetTable(t, tag("gasp")), nullptr);
  EXPECT_EQ(GetTable(t, tag("zzzz")), nullptr);
  NameRecord* nr = nullptr;
  int n = GetTTNameRecords(t, &nr);
  ASSERT_GT(n, 0);
  // Looks for name ID 6 under platform 1, encoding 0, language 0. The result indexes the raw
  // table's records and nr alike, and this platform's one-byte text compares directly with a
  // std::string.
  int ps = findname(getTable(t, O_name), std::uint16_t(n), 1, 0, 0, 6);
  ASSERT_GE(ps, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(nr[ps].sptr), nr[ps].slen), "DejaVuSans");
  DisposeNameRecords(nr, n);
}

// Catches wrong result codes for empty data, bad versions and collections.
TEST(TrueTypeReader, OpenResultCodes) {
  // Starts as a non-null dummy, so the null check shows that a failed open clears the output.
  TTFont* out = reinterpret_cast<TTFont*>(1);
  EXPECT_EQ(OpenTTFont("x", nullptr, 0, 0, &out), kTTNoData);
  EXPECT_EQ(out, nullptr);
  Bytes single = fontOfGlyphs({simpleGlyph({{0, 0}, {10, 0}, {10, 10}})});
  Bytes trueFont = single;
  trueFont[0] = 't', trueFont[1] = 'r', trueFont[2] = 'u', trueFont[3] = 'e';
  EXPECT_EQ(OpenFont(trueFont).result, 0);
  Bytes bad = single;
  bad[0] = 0x4F;
  EXPECT_EQ(OpenFont(bad).result, 6);
  Bytes badLoc = fontOfGlyphs({}, {{tag("head"), headTable(1000, 2)}});
  EXPECT_EQ(OpenFont(badLoc).result, 6);

  // A collection of two members, both the single font placed after the header.
  auto collection = [&](std::uint32_t version) {
    Bytes c;
    be32(c, tag("ttcf"));
    be32(c, version);
    be32(c, 2);
    // Both members share one table directory at offset 20: 12 header bytes plus two 4-byte
    // offsets.
    be32(c, 20);
    be32(c, 20);
    Bytes font = single;
    // Table offsets in the directory are from the file start: shift them.
    for (std::uint32_t i = 0; i < get16(font.data(), 4); ++i) {
      // Skips the 12-byte font header and earlier 16-byte records, then the tag and checksum, to
      // reach the offset field.
      std::size_t at = 12 + 16 * i + 8;
      std::uint32_t off = get32(font.data(), at) + 20;
      put16(font, at, off >> 16);
      put16(font, at + 2, off & 0xFFFF);
    }
    c.insert(c.end(), font.begin(), font.end());
    return c;
  };
  OpenFont member(collection(0x00020000), "c.ttc", 1);
  EXPECT_EQ(member.result, 0);
  ASSERT_NE(member.font, nullptr);
  EXPECT_EQ(member.font->tdoffset, 20u);
  EXPECT_EQ(member.font->nglyphs, 1u);
  // An unknown collection version gives 6, while face 2 of a collection holding only faces 0 and 1
  // gives 8.
  EXPECT_EQ(OpenFont(collection(0x00030000), "c.ttc", 0).result, 6);
  EXPECT_EQ(OpenFont(collection(0x00010000), "c.ttc", 2).result, 8);
}

// Catches a missing required table or a loca shorter than numGlyphs read past its end.
TEST(TrueTypeReader, RequiredTablesAndShortLoca) {
  Bytes noName = fontOfGlyphs({});
  std::map<std::uint32_t, Bytes> t = {{tag("head"), headTable(1000, 0)}, {tag("maxp"), maxpTable(100)},
                                      {tag("loca"), Bytes(120, 0)},     {tag("glyf"), Bytes(4, 0)},
                                      {tag("cmap"), Bytes(4, 0)}};
  EXPECT_EQ(OpenFont(buildFont(t)).result, 6);
  t[tag("name")] = nameTable(1, "x");
  OpenFont f(buildFont(t));
  ASSERT_EQ(f.result, 0);
  // 120 bytes of 2-byte loca entries make 60 offsets. Each glyph needs a start and an end, so 59
  // glyphs remain of the 100 that maxp claims.
  EXPECT_EQ(f.font->nglyphs, 59u);
  EXPECT_EQ(f.font->cmapType, -1);
  EXPECT_EQ(f.font->kerntype, 0);
}

// Catches a wrong fallback PostScript name taken from the file name.
TEST(TrueTypeReader, PostScriptNameFallback) {
  Bytes font = fontOfGlyphs({}, {{tag("name"), nameTable(1, "Fam")}});
  // Only the directory and the last extension are cut, and a name that would become empty, such as
  // ".ttf", is kept whole.
  const std::pair<const char*, const char*> cases[] = {
      {"dir/Some.Font.ttf", "Some.Font"}, {".ttf", ".ttf"}, {"a/b/plain", "plain"}};
  for (auto [file, ps] : cases) {
    OpenFont f(font, file);
    ASSERT_EQ(f.result, 0);
    EXPECT_STREQ(f.font->psname, ps);
    EXPECT_STREQ(f.font->family, "Fam");
    EXPECT_STREQ(f.font->subfamily, "");
  }
}

// Catches a wrong choice among platform 3 subtables.
TEST(TrueTypeReader, CmapChoice) {
  Bytes sub;
  for (std::uint32_t v : {6u, 14u, 0u, 32u, 2u, 7u, 8u}) be16(sub, v);
  Bytes cmap;
  // All three records point at the same subtable at 28 (4 header bytes plus three 8-byte records),
  // so only the platform and encoding can decide the choice. The Unicode record (3, 1) must win
  // although (3, 0) comes first.
  for (std::uint32_t v : {0u, 3u, 3u, 0u}) be16(cmap, v);
  be32(cmap, 28);
  be16(cmap, 3), be16(cmap, 1), be32(cmap, 28);
  be16(cmap, 1), be16(cmap, 0), be32(cmap, 28);
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  OpenFont f(fontOfGlyphs({}, {{tag("cmap"), cmap}}));
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.font->cmapType, 11);
  OpenFont mac(fontOfGlyphs({}, {{tag("cmap"), cmapTable(1, 0, sub)}}));
  ASSERT_EQ(mac.result, 0);
  // A font with only a platform 1 map still opens, but has no mapper, so callers must check for
  // null.
  EXPECT_EQ(mac.font->cmapType, -1);
  EXPECT_EQ(mac.font->mapper, nullptr);
}

// Catches off-by-one ranges and gaps in the lookups of formats 0, 4 and 6.
TEST(TrueTypeReader, CmapLookups) {
  Bytes f6;
  for (std::uint32_t v : {6u, 16u, 0u, 32u, 3u, 7u, 8u, 9u}) be16(f6, v);
  const std::pair<std::uint16_t, std::uint16_t> f6Cases[] = {{32, 7}, {33, 8}, {34, 9}, {35, 0}, {31, 0}};
  for (auto [c, g] : f6Cases) EXPECT_EQ(getGlyph6(f6.data(), std::uint32_t(f6.size()), c), g) << c;
  // Twelve bytes hold the 10-byte header and one glyph. Code 34 needs the third entry, at bytes 14
  // and 15, so the passed size must limit the lookup.
  EXPECT_EQ(getGlyph6(f6.data(), 12, 34), 0);  // array cut short

  // The delta 0xFFFF acts as -1: 30 + 65535 wraps to 29. Codes 25 and 41 fall in gaps between
  // segments and give glyph 0.
  Bytes f4 = format4({{{10, 20, 5}}, {{30, 40, 0xFFFF}}, {{0xFFFF, 0xFFFF, 1}}});
  const std::pair<std::uint16_t, std::uint16_t> f4Cases[] = {{10, 15}, {20, 25}, {25, 0}, {30, 29}, {41, 0}};
  for (auto [c, g] : f4Cases) EXPECT_EQ(getGlyph4(f4.data(), std::uint32_t(f4.size()), c), g) << c;

  Bytes f0(262, 0);
  f0[1] = 0;
  f0[6 + 65] = 3;
  EXPECT_EQ(getGlyph0(f0.data(), 262, 65), 3);
  // The format has one byte for each code from 0 to 255 after its 6-byte header, so 256 is the
  // first code without an entry.
  EXPECT_EQ(getGlyph0(f0.data(), 262, 256), 0);

  Bytes words;
  for (std::uint32_t w : {2u, 4u, 4u, 9u}) be16(words, w);
  // The search returns the first word not below the key: index 1 for the repeated 4, and 0xFFFF
  // when no word qualifies or the list is empty.
  EXPECT_EQ(GEbinsearch(words.data(), 4, 4), 1);
  EXPECT_EQ(GEbinsearch(words.data(), 4, 10), 0xFFFF);
  EXPECT_EQ(GEbinsearch(words.data(), 0, 1), 0xFFFF);
}

// Catches kerning subtables accepted beyond the font data or from a short table.
TEST(TrueTypeReader, KernTableChecks) {
  Bytes ms;
  be16(ms, 0), be16(ms, 2);
  be16(ms, 0), be16(ms, 20), be16(ms, 1), be16(ms, 0), be16(ms, 0), be16(ms, 0), be16(ms, 0);
  ms.resize(24, 0);
  // The first subtable is well formed and ends at byte 24, but this one claims 65520 bytes. One
  // bad length must discard the whole table, including the good subtable.
  be16(ms, 0), be16(ms, 0xFFF0), be16(ms, 1);
  ms.resize(40, 0);
  OpenFont broken(fontOfGlyphs({}, {{tag("kern"), ms}}));
  ASSERT_EQ(broken.result, 0);
  EXPECT_EQ(broken.font->kerntype, 0);
  EXPECT_EQ(broken.font->kerntables, nullptr);
  OpenFont shortKern(fontOfGlyphs({}, {{tag("kern"), Bytes(31, 0)}}));
  EXPECT_EQ(shortKern.font->kerntype, 0);
}

// Numbers given with the reader's arithmetic; catches sign and rounding faults.
TEST(TrueTypeReader, FixedPointAndUnits) {
  EXPECT_EQ(XUnits(2048, 1024), 500);
  // -1000 / 2048 truncates towards zero; rounding down would give -1.
  EXPECT_EQ(XUnits(2048, -1), 0);
  EXPECT_EQ(XUnits(2048, -2048), -1000);
  // Values are 16.16 fixed point: 1.5 times 2 is 3, and 3 divided by 2 is 1.5. Division by zero
  // yields 0.
  EXPECT_EQ(fixedMul(0x18000, 0x20000), 0x30000);
  EXPECT_EQ(fixedDiv(0x30000, 0x20000), 0x18000);
  EXPECT_EQ(fixedMul(-0x18000, 0x20000), -0x30000);
  EXPECT_EQ(fixedDiv(0x30000, 0), 0);
  EXPECT_EQ(Int16FromMOTA(0x1234), 0x3412);
  EXPECT_EQ(tagToOrd(T_cvt), 13);
  // A tag without an ordinal gives -1, yet GetTable can still find such a table by its tag, as the
  // real font test does with gasp.
  EXPECT_EQ(tagToOrd(tag("gasp")), -1);
}

}  // namespace zatest_TrueTypeReaderTest
