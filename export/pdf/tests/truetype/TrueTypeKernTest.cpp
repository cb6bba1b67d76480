// Tests of kerning, glyph metrics and the global font values.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "TrueTypeTestFont.h"
#include "pdf/truetype/sft.h"

namespace zatest_TrueTypeKernTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

// A Microsoft kern table of subtables, each a coverage and (left, right, value) pairs.
Bytes kernTable(const std::vector<std::pair<std::uint16_t, std::vector<std::array<int, 3>>>>& subs) {
  Bytes k;
  be16(k, 0);
  be16(k, std::uint32_t(subs.size()));
  for (const auto& [coverage, pairs] : subs) {
    be16(k, 0);
    be16(k, 14 + 6 * std::uint32_t(pairs.size()));
    be16(k, coverage);
    be16(k, std::uint32_t(pairs.size()));
    for (int i = 0; i < 3; ++i) be16(k, 0);
    for (const auto& p : pairs) be16(k, p[0]), be16(k, p[1]), be16(k, std::uint32_t(p[2]) & 0xFFFF);
  }
  while (k.size() < 32) k.push_back(0);
  return k;
}

Bytes headOf(std::uint32_t upem) { return headTable(upem, 0); }

// The pair (36, 55) of -80 at 2048 units per em gives -39; catches wrong
// coverage tests, a wrong winner among subtables and a wrong unit scaling.
TEST(TrueTypeKern, MicrosoftPairs) {
  Bytes horizontal = kernTable({{1, {{{36, 55, -80}}}}});
  OpenedFont f(fontOfGlyphs({}, {{tag("kern"), horizontal}, {tag("head"), headOf(2048)}}));
  ASSERT_EQ(f.font->kerntype, 2);
  const std::uint16_t glyphs[] = {36, 55, 36};
  KernAdjust adj[2] = {{9, 9}, {9, 9}};
  KernGlyphs(f.font, glyphs, 3, 0, adj);
  EXPECT_EQ(adj[0].x, -39);
  EXPECT_EQ(adj[0].y, 0);
  EXPECT_EQ(adj[1].x, 0);
  KernGlyphs(f.font, glyphs, 2, 1, adj);
  EXPECT_EQ(adj[0].x, 0);
  EXPECT_EQ(adj[0].y, 0);
  int x = 5, y = 5;
  KernGlyphPair(2, f.font->nkern, f.font->kerntables, 2048, 0, 0x10000, 55, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  Bytes two = kernTable({{1, {{{36, 55, -80}}}}, {1, {{{36, 55, -160}}}}, {3, {{{36, 55, 500}}}}});
  OpenedFont g(fontOfGlyphs({}, {{tag("kern"), two}, {tag("head"), headOf(2048)}}));
  KernGlyphs(g.font, glyphs, 2, 0, adj);
  EXPECT_EQ(adj[0].x, -78);
}

// DejaVuSans kern pair A-T is -159 (fontTools); catches misread real kerning.
TEST(TrueTypeKern, RealFontPair) {
  Bytes data = readFile(kDejaVuSans);
  if (data.empty()) GTEST_SKIP() << "font not installed";
  OpenedFont f(std::move(data));
  int x = 0, y = 0;
  KernGlyphPair(f.font->kerntype, f.font->nkern, f.font->kerntables, 2048, 0, 36, 55, &x, &y);
  EXPECT_EQ(x, -159 * 1000 / 2048);
  KernGlyphPair(f.font->kerntype, f.font->nkern, f.font->kerntables, 2048, 0, 36, 57, &x, &y);
  EXPECT_EQ(x, -131 * 1000 / 2048);
  // Glyph 6252 lies beyond the 6238 long entries: advance of entry 6237,
  // its own bearing (fontTools: 1508, 151).
  TTGlyphMetrics m{};
  GetMetrics(f.font, 6252, &m);
  EXPECT_EQ(m.aw, 1508);
  EXPECT_EQ(m.lsb, 151);
  TTGlobalFontInfo info;
  GetTTGlobalFontInfo(f.font, &info);
  EXPECT_EQ(info.weight, 400u);
  EXPECT_EQ(info.width, 5u);
  EXPECT_EQ(info.fsSelection, 64);
  EXPECT_EQ(info.winAscent, 1901 * 1000 / 2048);
  EXPECT_EQ(info.typoDescender, -492 * 1000 / 2048);
  EXPECT_EQ(info.xMin, -2090 * 1000 / 2048);
  EXPECT_EQ(info.ascender, 1901 * 1000 / 2048);
  EXPECT_EQ(info.rangeFlag, 1u);
  EXPECT_STREQ(info.psname, "DejaVuSans");
}

// Catches metrics read without hmtx, and past the long entries.
TEST(TrueTypeKern, MetricsTables) {
  Bytes hmtx;
  for (std::uint32_t v : {400u, 1u, 500u, 2u, 30u, 40u}) be16(hmtx, v);
  Bytes hhea(36, 0);
  put16(hhea, 34, 2);
  Bytes vmtx;
  for (std::uint32_t v : {900u, 9u, 1u, 2u, 3u}) be16(vmtx, v);
  Bytes vhea(36, 0);
  put16(vhea, 34, 1);
  std::vector<Bytes> four(4, simpleGlyph({{0, 0}}));
  OpenedFont f(fontOfGlyphs(four, {{tag("hmtx"), hmtx}, {tag("hhea"), hhea}, {tag("vmtx"), vmtx}, {tag("vhea"), vhea}}));
  TTGlyphMetrics m{};
  GetMetrics(f.font, 3, &m);
  EXPECT_EQ(m.aw, 500);
  EXPECT_EQ(m.lsb, 40);
  EXPECT_EQ(m.ah, 900);
  GetMetrics(f.font, 9, &m);  // bearing beyond the table: nothing read
  EXPECT_EQ(m.aw, 0);
  const std::uint16_t glyphs[] = {0, 2};
  TTSimpleGlyphMetrics* s = GetTTSimpleGlyphMetrics(f.font, glyphs, 2, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s[1].adv, 500);
  EXPECT_EQ(s[1].sb, 30);
  std::free(s);
  EXPECT_EQ(GetTTSimpleGlyphMetrics(f.font, glyphs, 0, 0), nullptr);

  // Given tables scale to thousandths of an em; a bearing index reaching the
  // glyph count (here 4 - 2 >= 2) takes the last long entry's bearing.
  TTFullSimpleGlyphMetrics full{};
  ReadSingleGlyphMetrics(hmtx.data(), std::uint32_t(hmtx.size()), nullptr, 0, 2, 0, 2, 2000, 4, &full);
  EXPECT_EQ(full.aw, 250);
  EXPECT_EQ(full.lsb, 1);
  ReadSingleGlyphMetrics(hmtx.data(), std::uint32_t(hmtx.size()), nullptr, 0, 2, 0, 4, 2000, 2, &full);
  EXPECT_EQ(full.lsb, 15);
  TTFullSimpleGlyphMetrics* arr = ReadGlyphMetrics(hmtx.data(), std::uint32_t(hmtx.size()), vmtx.data(),
                                                   std::uint32_t(vmtx.size()), 2, 1, 4, 1000, glyphs, 2);
  ASSERT_NE(arr, nullptr);
  EXPECT_EQ(arr[0].aw, 400);
  EXPECT_EQ(arr[1].ah, 900);
  EXPECT_EQ(arr[1].tsb, 2);
  std::free(arr);

  OpenedFont bare(fontOfGlyphs(four, {{tag("vmtx"), vmtx}, {tag("vhea"), vhea}}));
  GetMetrics(bare.font, 0, &m);
  EXPECT_EQ(m.aw + m.ah, 0);
  TTGlobalFontInfo info;
  GetTTGlobalFontInfo(bare.font, &info);
  EXPECT_EQ(info.weight, 0u);
}

// An OS/2 table of 68 bytes sets the basic values only; catches reads past it.
TEST(TrueTypeKern, ShortOS2) {
  Bytes os2(68, 0);
  put16(os2, 4, 700);
  put16(os2, 8, 4);
  os2[33] = 1;
  OpenedFont f(fontOfGlyphs({}, {{tag("OS/2"), os2}}));
  TTGlobalFontInfo info;
  GetTTGlobalFontInfo(f.font, &info);
  EXPECT_EQ(info.weight, 700u);
  EXPECT_EQ(info.typeFlags, 4);
  EXPECT_EQ(info.panose[1], 1);
  EXPECT_EQ(info.winAscent, 0);
}

}  // namespace zatest_TrueTypeKernTest
