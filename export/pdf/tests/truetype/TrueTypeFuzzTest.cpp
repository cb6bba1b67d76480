// Mutation tests of the TrueType reader and subsetter: damaged copies of small
// fonts must give result codes, never crashes, hangs or runaway memory (run
// under the address sanitizer to see out-of-bounds reads).
#include <gtest/gtest.h>

#include <cstdlib>

#include "TrueTypeTestFont.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "pdf/truetype/TTHandles.h"
#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace zatest_TrueTypeFuzzTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

// Runs every reading path of the subsetter over the font.
void exercise(const TTFont* t) {
  std::uint32_t n = t->nglyphs < 64 ? t->nglyphs : 64;
  std::vector<std::uint16_t> ids;
  for (std::uint32_t g = 0; g <= n; ++g) {
    GlyphPoint* p = nullptr;
    TTGlyphMetrics m{};
    GetTTGlyphOutline(t, g, &p, &m, nullptr);
    std::free(p);
    list* l = listNewEmpty();
    GetTTGlyphComponents(t, g, l);
    listDispose(l);
    FreeGlyphData(GetTTRawGlyphData(t, g));
    ids.push_back(std::uint16_t(g));
  }
  for (std::uint32_t c = 0; t->mapper && c < 0x10000; c += 97) t->mapper(t->cmap, t->cmapLength, std::uint16_t(c));
  std::vector<KernAdjust> k(ids.size());
  KernGlyphs(t, ids.data(), int(ids.size()), 0, k.data());
  TTGlobalFontInfo info;
  GetTTGlobalFontInfo(t, &info);
  NameRecord* nr = nullptr;
  // The count first: arguments may be read in either order.
  const int count = GetTTNameRecords(t, &nr);
  DisposeNameRecords(nr, count);
  std::free(GetTTGlyphBoundingBoxes(t));
  std::free(GetTTSimpleGlyphMetrics(t, ids.data(), int(ids.size()), 0));
  std::free(GetTTSimpleGlyphMetrics(t, ids.data(), int(ids.size()), 1));
  std::vector<std::uint16_t> codes(ids.size(), 65);
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  if (CreateTTFromTTGlyphs(t, &image, &size, ids.data(), codes.data(), int(ids.size()), 0, nullptr, 2) == 0) {
    TTFont* again = nullptr;
    EXPECT_EQ(OpenTTFont("again", image, size, 0, &again), 0);
    CloseTTFont(again);
    std::free(image);
  }
}

// Damage that mostly reaches the directory and table headers, where the
// offsets live; the breadth beyond these rounds is in the fuzz target's seeds.
zatest::Mutation headerDamage(unsigned rounds, unsigned seed) {
  zatest::Mutation m;
  m.rounds = rounds;
  m.sanitizedRounds = 300;
  m.seed = seed;
  m.maxEdits = 8;
  m.headBytes = 256;
  m.wordOneIn = 3;
  m.cutOneIn = 8;
  return m;
}

// Returns how many damaged copies still opened (and were exercised).
unsigned runMutations(const Bytes& seed, const zatest::Mutation& m) {
  return zatest::mutateAndCheck(seed, m, [](const Bytes& d) {
    TTFont* opened = nullptr;
    const bool ok = OpenTTFont("fuzz.ttf", d.data(), std::uint32_t(d.size()), 0, &opened) == kTTOk;
    const TTFontPtr t(opened);
    if (ok) exercise(t.get());
    return ok;
  });
}

// A small font with composites, kerning, metrics and a format 4 map.
Bytes syntheticSeed() {
  Bytes hmtx;
  for (std::uint32_t v : {500u, 10u, 600u, 20u, 30u, 40u}) be16(hmtx, v);
  Bytes hhea(36, 0);
  put16(hhea, 34, 2);
  Bytes kern;
  for (std::uint32_t v : {0u, 1u, 0u, 26u, 1u, 2u, 0u, 0u, 0u, 0u, 1u, 0u, 2u}) be16(kern, v);
  be16(kern, 0xFFB0);
  kern.resize(32, 0);
  Bytes f4;
  for (std::uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u, 70u, 0xFFFFu, 0u, 65u, 0xFFFFu, 0xFFC0u, 1u, 0u, 0u}) be16(f4, v);
  return fontOfGlyphs({simpleGlyph({{0, 0}, {100, 0}, {100, 100}}), compositeGlyph({0x0021, 0, 5, 9, 0x0008, 2, 3,
                                                                                   0x2000}),
                       simpleGlyph({{5, 5}, {50, 9}}), {}},
                      {{tag("hmtx"), hmtx}, {tag("hhea"), hhea}, {tag("kern"), kern}, {tag("cmap"), cmapTable(3, 1, f4)}});
}

// Catches out-of-bounds reads and hangs on damaged synthetic fonts.
TEST(TrueTypeFuzz, MutatedSyntheticFont) {
  Bytes seed = syntheticSeed();
  TTFont* t = nullptr;
  ASSERT_EQ(OpenTTFont("seed", seed.data(), std::uint32_t(seed.size()), 0, &t), 0);
  exercise(t);
  CloseTTFont(t);
  const zatest::Mutation m = headerDamage(4000, 1);
  EXPECT_GT(runMutations(seed, m), m.roundsHere() / 10);  // the damage must reach the deep paths
}

// Catches out-of-bounds reads and hangs on damaged copies of a real font's subset.
TEST(TrueTypeFuzz, MutatedRealSubset) {
  Bytes real = readFile(kDejaVuSans);
  if (real.empty()) GTEST_SKIP() << "font not installed";
  TTFont* t = nullptr;
  ASSERT_EQ(OpenTTFont("real", real.data(), std::uint32_t(real.size()), 0, &t), 0);
  std::vector<std::uint16_t> glyphs = {36, 37, 131, 171, 3, 72}, codes = {65, 66, 193, 233, 32, 101};
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  ASSERT_EQ(CreateTTFromTTGlyphs(t, &image, &size, glyphs.data(), codes.data(), 6, 0, nullptr, 2), 0);
  CloseTTFont(t);
  Bytes seed(image, image + size);
  std::free(image);
  const zatest::Mutation m = headerDamage(3000, 2);
  EXPECT_GT(runMutations(seed, m), m.roundsHere() / 10);
}

// Catches directory counts and offsets trusted beyond the data.
TEST(TrueTypeFuzz, HostileDirectory) {
  Bytes base = syntheticSeed();
  Bytes manyTables = base;
  put16(manyTables, 4, 0xFFFF);
  Bytes farTable = base;
  put16(farTable, 12 + 8, 0x7FFF);  // first table's offset far beyond the data
  Bytes shortFile(base.begin(), base.begin() + 40);
  for (const Bytes& d : {manyTables, farTable, shortFile}) {
    TTFont* t = nullptr;
    EXPECT_EQ(OpenTTFont("h", d.data(), std::uint32_t(d.size()), 0, &t), kTTNotTrueType);
    EXPECT_EQ(t, nullptr);
  }
}

}  // namespace zatest_TrueTypeFuzzTest
