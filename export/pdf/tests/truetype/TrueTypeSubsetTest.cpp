// Tests of the subset builder and of the truncation of embedded programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "TrueTypeTestFont.h"
#include "runtime/rx/ZaError.h"
#include "pdf/truetype/TTFontTruncation.h"
#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace zatest_TrueTypeSubsetTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

struct Subset {
  int result = -1;
  std::vector<std::uint16_t> glyphs;
  Bytes image;
  Subset(const TTFont* src, std::vector<std::uint16_t> g, std::vector<std::uint16_t> codes, std::uint32_t flags = 0)
      : glyphs(std::move(g)) {
    std::uint8_t* p = nullptr;
    std::uint32_t n = 0;
    result = CreateTTFromTTGlyphs(src, &p, &n, glyphs.data(), codes.data(), int(glyphs.size()), 0, nullptr, flags);
    if (p) image.assign(p, p + n);
    std::free(p);
  }
};

std::vector<std::uint16_t> codesFor(std::size_t n) {
  std::vector<std::uint16_t> c(n);
  for (std::size_t i = 0; i < n; ++i) c[i] = std::uint16_t(65 + i);
  return c;
}

Bytes realFont(const char* path) { return readFile(path); }

// Catches subsets that do not read back: glyph count, outlines, metrics,
// character map and kept names of a real font's subset.
TEST(TrueTypeSubset, RealFontRoundTrip) {
  OpenedFont src(realFont(kDejaVuSans), false);
  if (src.data.empty()) GTEST_SKIP() << "font not installed";
  Subset s(src.font, {36, 37}, {65, 66});
  ASSERT_EQ(s.result, 0);
  EXPECT_EQ(s.glyphs, (std::vector<std::uint16_t>{0, 1}));
  OpenedFont out(s.image, false);
  ASSERT_EQ(out.result, 0);
  EXPECT_EQ(out.font->nglyphs, 2u);
  EXPECT_EQ(get16(getTable(out.font, O_maxp), 4), 2);
  EXPECT_STREQ(out.font->psname, "DejaVuSans");
  EXPECT_EQ(out.font->kerntype, 0);
  EXPECT_EQ(out.font->mapper(out.font->cmap, out.font->cmapLength, 66), 1);
  TTGlyphMetrics m{};
  GlyphPoint* a = nullptr;
  GlyphPoint* b = nullptr;
  ASSERT_EQ(GetTTGlyphOutline(out.font, 0, &a, &m, nullptr), 11);
  ASSERT_EQ(GetTTGlyphPoints(src.font, 36, &b), 11);
  EXPECT_EQ(std::memcmp(a, b, 11 * sizeof(GlyphPoint)), 0);
  EXPECT_EQ(m.aw, 1401);
  std::free(a);
  std::free(b);
  EXPECT_NE(getTable(out.font, O_fpgm), nullptr);
  EXPECT_EQ(getTable(out.font, O_OS2), nullptr);
  EXPECT_EQ(CheckSum(s.image.data(), std::uint32_t(s.image.size())), 0xB1B0AFBAu);
}

// Catches wrong numbering of repeated entries, composites and bad entries.
TEST(TrueTypeSubset, EntryNumbering) {
  OpenedFont src(realFont(kDejaVuSans), false);
  if (src.data.empty()) GTEST_SKIP() << "font not installed";
  Subset twice(src.font, {36, 36}, codesFor(2));
  EXPECT_EQ(twice.glyphs, (std::vector<std::uint16_t>{0, 1}));
  OpenedFont t(twice.image, false);
  ASSERT_EQ(t.result, 0);
  EXPECT_EQ(t.font->goffsets[1], t.font->goffsets[2] - t.font->goffsets[1]);

  Subset bad(src.font, {10, std::uint16_t(src.font->nglyphs)}, codesFor(2));
  EXPECT_EQ(bad.result, 0);
  EXPECT_EQ(bad.glyphs, (std::vector<std::uint16_t>{0, 0xFFFF}));

  // Aacute (131) pulls in A (36) and Acute (5923); the later entry A is added again.
  Subset comp(src.font, {131, 36}, codesFor(2));
  EXPECT_EQ(comp.glyphs, (std::vector<std::uint16_t>{0, 3}));
  OpenedFont c(comp.image, false);
  ASSERT_EQ(c.result, 0);
  EXPECT_EQ(c.font->nglyphs, 4u);
  GlyphPoint* p = nullptr;
  EXPECT_EQ(GetTTGlyphPoints(c.font, 0, &p), 15);
  std::free(p);

  std::vector<std::uint16_t> none = {0xFFF0, 0xFFF1};
  Subset fail(src.font, none, codesFor(2));
  EXPECT_EQ(fail.result, 4);
  EXPECT_TRUE(fail.image.empty());
  EXPECT_EQ(fail.glyphs, (std::vector<std::uint16_t>{0xFFFF, 0xFFFF}));
  Subset empty(src.font, {}, {});
  EXPECT_EQ(empty.result, 4);
}

// Catches a wrong name table for flags 1, lost post values and an hhea
// invented for a source without one.
TEST(TrueTypeSubset, NamesPostAndHhea) {
  OpenedFont mono(realFont(kDejaVuSansMono), false);
  if (mono.data.empty()) GTEST_SKIP() << "font not installed";
  Subset named(mono.font, {36}, {65}, 1 | 2);
  ASSERT_EQ(named.result, 0);
  OpenedFont n(named.image, false);
  ASSERT_EQ(n.result, 0);
  NameRecord* recs = nullptr;
  int count = GetTTNameRecords(n.font, &recs);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(recs[0].platformID, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(recs[0].sptr), recs[0].slen), "TrueTypeSubset");
  EXPECT_EQ(recs[1].slen, 28);
  DisposeNameRecords(recs, count);
  EXPECT_STREQ(n.font->psname, "TrueTypeSubset");
  EXPECT_EQ(get32(getTable(n.font, O_post), 0), 0x00030000u);
  EXPECT_EQ(get32(getTable(n.font, O_post), 12), 1u);  // isFixedPitch of the source
  EXPECT_NE(getTable(n.font, O_OS2), nullptr);

  OpenedFont bare(fontOfGlyphs({simpleGlyph({{1, 1}})}), false);
  Subset s(bare.font, {0}, {65});
  ASSERT_EQ(s.result, 0);
  OpenedFont out(s.image, false);
  ASSERT_EQ(out.result, 0);
  const std::uint8_t* hhea = getTable(out.font, O_hhea);
  ASSERT_NE(hhea, nullptr);
  EXPECT_EQ(get16(hhea, 4) | get16(hhea, 6) | get16(hhea, 8), 0);
  EXPECT_EQ(get16(hhea, 34), 1);
}

// Catches truncation that misreads the swapped glyph list, changes the
// program on failure, keeps a collection header, or puts a used glyph on
// glyph 0 (read as .notdef, never drawn).
TEST(TrueTypeTruncation, OptimizeProgram) {
  Bytes source = realFont(kDejaVuSans);
  if (source.empty()) GTEST_SKIP() << "font not installed";
  ZaUInt8Array program;
  program.resize(unsigned(source.size()));
  std::memcpy(program.asArrayPtr(), source.data(), source.size());
  ZaUInt16Array codes, glyphs;
  EXPECT_EQ(KV_PDF::optimizeTTFontData(ZaString(L"C:\\fonts\\x.ttf"), program, codes, glyphs), KV_PDF::TrueType::kTTSubsetNothingTaken);
  EXPECT_EQ(program.length(), source.size());

  for (std::uint16_t c : {65, 66, 67}) codes.push_back(c);
  for (std::uint16_t g : {0x8300, 0x2500}) glyphs.push_back(g);  // 131 and 37, bytes exchanged
  EXPECT_THROW(KV_PDF::optimizeTTFontData(ZaString(L"x.ttf"), program, codes, glyphs), ZaError_InvalidIndex);
  EXPECT_EQ(program.length(), source.size());
  glyphs.push_back(0x2600);
  glyphs.push_back(0x1234);  // beyond the codes: untouched
  ASSERT_EQ(KV_PDF::optimizeTTFontData(ZaString(L"x.ttf"), program, codes, glyphs), 0);
  // .notdef first, then Aacute (131) with its components A (36) and Acute
  // (5923), then B and C (glyph order read with fontTools).
  const std::uint16_t expect[] = {1, 4, 5, 0x1234};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(glyphs[i], expect[i]) << i;
  OpenedFont out(Bytes(program.getPtr(), program.getPtr() + program.length()), false);
  ASSERT_EQ(out.result, 0);
  EXPECT_EQ(out.font->nglyphs, 6u);

  // The small program wrapped as a one-member collection comes back single.
  Bytes single(program.getPtr(), program.getPtr() + program.length());
  Bytes ttc;
  be32(ttc, tag("ttcf")), be32(ttc, 0x00010000), be32(ttc, 1), be32(ttc, 16);
  for (std::uint32_t i = 0; i < get16(single.data(), 4); ++i) {
    std::size_t at = 12 + 16 * i + 8;
    std::uint32_t off = get32(single.data(), at) + 16;
    put16(single, at, off >> 16), put16(single, at + 2, off & 0xFFFF);
  }
  ttc.insert(ttc.end(), single.begin(), single.end());
  ZaUInt8Array collection;
  collection.resize(unsigned(ttc.size()));
  std::memcpy(collection.asArrayPtr(), ttc.data(), ttc.size());
  ZaUInt16Array oneCode, oneGlyph;
  oneCode.push_back(65);
  oneGlyph.push_back(0x0100);
  ASSERT_EQ(KV_PDF::optimizeTTFontData(ZaString(L"c.ttc"), collection, oneCode, oneGlyph), 0);
  EXPECT_EQ(get32(collection.getPtr(), 0), 0x00010000u);
  EXPECT_EQ(oneGlyph[0], 1);
}

}  // namespace zatest_TrueTypeSubsetTest
