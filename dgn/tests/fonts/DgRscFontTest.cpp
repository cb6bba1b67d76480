// Resource fonts: the fast font's character set, widths and header, the
// reader of resource files (built byte by byte), the font object's metrics
// and drawing, the hole marking of filled glyphs, and the container
// directory reader.
#include <gtest/gtest.h>

#include <vector>

#include "DgTestModule.h"
#include "fonts/DgRscFontFixtures.h"
#include "dgn/fonts/ZaDgRscFile.h"
#include "dgn/fonts/ZaRscFont.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgRscFontTest {
using namespace zatest_DgRscFontFixtures;
using zatest_DgTestModule::DgModuleTest;

// Records what a font draws into a conveyor.
class DrawLog : public ZaGiEmptyGeometry {
 public:
  void polylineProc(std::int32_t n, const ZaGePoint3d* pts, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    polylines.emplace_back(pts, pts + n);
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d* v, std::int32_t nf, const std::int32_t* f, const ZaGiEdgeData*,
                 const ZaGiFaceData*, const ZaGiVertexData*) override {
    shells.push_back({std::vector<ZaGePoint3d>(v, v + nv), std::vector<std::int32_t>(f, f + nf)});
  }
  struct Shell {
    std::vector<ZaGePoint3d> vertices;
    std::vector<std::int32_t> faces;
  };
  std::vector<std::vector<ZaGePoint3d>> polylines;
  std::vector<Shell> shells;
};

ZaRscFontDescriptor fastFont() {
  ZaRscFontDescriptor d;
  ZaRscFontFile::initRscDefaultFont(d);
  return d;
}

// Catches a fast font whose character set, widths or header differ from
// the fixed ones: 89 characters 33-95 and 97-122, each 126 wide.
TEST(DgFastFont, HasItsFixedCharactersWidthsAndHeader) {
  const ZaRscFontDescriptor d = fastFont();
  EXPECT_EQ(d.number, 127u);
  EXPECT_STREQ(d.name.c_str(), L"CHAR_FAST_FONT");
  ASSERT_EQ(d.characters.size(), 89u);
  ASSERT_EQ(d.vectors.size(), 89u);
  const struct { unsigned index; std::uint16_t value; } header[] = {
      {16, 89}, {17, 33}, {18, 122}, {19, 42}, {24, 85}, {25, 126}, {26, 127}, {27, 126}, {46, 15}, {47, 15}};
  for (unsigned i = 0; i < 48; ++i) {
    std::uint16_t expected = 0;
    for (const auto& h : header)
      if (h.index == i) expected = h.value;
    EXPECT_EQ(d.header.values[i], expected) << "header word " << i;
  }
  ZaRscFontCharacter c;
  for (unsigned code = 0; code < 200; ++code) {
    const bool present = (code >= 33 && code <= 95) || (code >= 97 && code <= 122);
    const std::uint32_t at = d.getCharacterInfo(std::uint16_t(code), c);
    EXPECT_EQ(at != 0xFFFFFFFFu, present) << code;
    if (present) {
      EXPECT_EQ(c.width, 126) << code;
    }
  }
  // The row of "!": a dot and a bar at x 43.
  ASSERT_EQ(d.getCharacterInfo(33, c), 0u);
  EXPECT_EQ(c.left, 43);
  EXPECT_EQ(c.right, 43);
  EXPECT_EQ(d.vectors[0].words, (std::vector<std::int16_t>{1, 2, 43, 0, 43, 22, 1, 2, 43, 43, 43, 126}));
  // Offsets are laid out as in a file.
  std::uint32_t offset = 0;
  for (const ZaRscFontVectorOffset& v : d.vectors) {
    EXPECT_EQ(v.offset, offset);
    EXPECT_EQ(v.wordCount, v.words.size());
    offset += 12 + 2 * v.wordCount;
    for (std::size_t i = 0; i < v.words.size();) {
      EXPECT_EQ(v.words[i], 1) << "open strokes only";
      i += 2 + 2 * std::size_t(v.words[i + 1]);
    }
  }
}

class DgRscFontObject : public DgModuleTest {};

// Catches wrong metrics of the fast font: above 126, below 0, ratio
// 126/127, no glyph above the cap height or below the base line.
TEST_F(DgRscFontObject, FastFontMetrics) {
  ZaRscFontPtr font = ZaRscFont::createFont(fastFont());
  EXPECT_DOUBLE_EQ(font->getAbove(), 126.0);
  EXPECT_DOUBLE_EQ(font->getBelow(), 0.0);
  EXPECT_DOUBLE_EQ(font->getRatioFactor(), 126.0 / 127.0);
  EXPECT_FALSE(font->isFilledFont());
  EXPECT_NE(font->getFlags() & ZaFont::kResourceFont, 0u);
  for (const ZaRscFontCharacter& c : font->descriptor().characters) {
    EXPECT_LE(c.top, 126);
    EXPECT_GE(c.bottom, 0);
  }
  EXPECT_TRUE(font->hasCharacter(wchar_t(0x10041)));
  EXPECT_FALSE(font->hasCharacter(L'`'));
  ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
  EXPECT_EQ(font->getAvailableChars(codes), 89);
  wchar_t first = 1, last = 1;
  EXPECT_FALSE(font->getFractionInterval(first, last));
  // One font object per name.
  EXPECT_EQ(ZaRscFont::createFont(fastFont()).get(), font.get());
}

// Catches a wrong advance, a missing replacement or a wrong remembered
// width: the fast font answers its own characters with 126 units, others
// with the replacement "*", a space with the last width.
TEST_F(DgRscFontObject, FastFontAdvancesAndReplacement) {
  ZaRscFontPtr font = ZaRscFont::createFont(fastFont());
  const double step = 126.0 * 126.0 / 127.0;
  ZaTextProperties props;
  props.m_trackingPercent = 2.0;
  DrawLog log;
  ZaGePoint2d advance;
  font->drawCharacter(L'A', advance, &log, props);
  EXPECT_DOUBLE_EQ(advance.x, step * 2.0);
  EXPECT_DOUBLE_EQ(advance.y, 0.0);
  EXPECT_EQ(log.polylines.size(), 2u);
  EXPECT_TRUE(log.shells.empty());
  DrawLog star, brace;
  font->drawCharacter(L'*', advance, &star, props);
  ZaGePoint2d braceAdvance;
  font->drawCharacter(L'{', braceAdvance, &brace, props);
  EXPECT_DOUBLE_EQ(braceAdvance.x, advance.x);
  ASSERT_EQ(brace.polylines.size(), star.polylines.size());
  for (std::size_t i = 0; i < brace.polylines.size(); ++i) EXPECT_EQ(brace.polylines[i].size(), star.polylines[i].size());
  DrawLog space;
  font->drawCharacter(L' ', advance, &space, props);
  EXPECT_DOUBLE_EQ(advance.x, step * 2.0);
  EXPECT_TRUE(space.polylines.empty());
  // Vertical text steps down by the above value for every character.
  props.m_flags = ZaTextProperties::kVertical;
  font->drawCharacter(L'B', advance, &log, props);
  EXPECT_DOUBLE_EQ(advance.x, 0.0);
  EXPECT_DOUBLE_EQ(advance.y, -126.0);
  font->drawCharacter(L'~', advance, &log, props);
  EXPECT_DOUBLE_EQ(advance.y, -126.0);
}

// Catches holes marked wrongly: nested squares alternate between solid and
// hole, the first face is never a hole and an open contour is closed. (The
// squares keep their corners off the test rays, which count a corner once
// per edge.)
TEST_F(DgRscFontObject, FilledGlyphShellHoles) {
  FixtureFont f{7, "FILLED", 0, {}};
  std::vector<std::int16_t> two = square(2, 0, 0, 90), inner = square(2, 31, 37, 21);
  two.insert(two.end(), inner.begin(), inner.end());
  std::vector<std::int16_t> three = square(2, 0, 0, 90), mid = square(2, 10, 10, 70), in = square(2, 31, 37, 21);
  three.insert(three.end(), mid.begin(), mid.end());
  three.insert(three.end(), in.begin(), in.end());
  std::vector<std::int16_t> innerFirst = square(2, 31, 37, 21), outer = square(2, 0, 0, 90);
  innerFirst.insert(innerFirst.end(), outer.begin(), outer.end());
  f.chars = {{65, 100, two}, {66, 100, three}, {67, 100, innerFirst}};
  std::vector<ZaRscFontDescriptor> fonts;
  const Bytes file = RscBuilder().build({f});
  ASSERT_TRUE(ZaRscFontFile::loadRscData(file.data(), file.size(), fonts));
  ZaRscFontPtr font = ZaRscFont::createFont(fonts[0]);
  EXPECT_TRUE(font->isFilledFont());
  ZaTextProperties props;
  ZaGePoint2d advance;
  const struct { wchar_t ch; std::vector<std::int32_t> counts; } rows[] = {
      {L'A', {5, -5}}, {L'B', {5, -5, 5}}, {L'C', {5, 5}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.ch));
    for (int pass = 0; pass < 2; ++pass) {  // the second pass comes from the cache
      DrawLog log;
      font->drawCharacter(row.ch, advance, &log, props);
      ASSERT_EQ(log.shells.size(), 1u);
      std::vector<std::int32_t> counts;
      const std::vector<std::int32_t>& faces = log.shells[0].faces;
      for (std::size_t at = 0; at < faces.size(); at += std::size_t(std::abs(faces[at])) + 1) counts.push_back(faces[at]);
      EXPECT_EQ(counts, row.counts);
      // An open contour of 4 points gets its first point again.
      EXPECT_EQ(faces[1], faces[5]);
      // The cached item is the shell drawn (horizontal: no cell offset).
      ZaRscFontFilledSymbolMapItem item;
      ASSERT_TRUE(font->getFilledSymbol(row.ch, item));
      EXPECT_EQ(item.faces, faces);
      EXPECT_EQ(item.vertices, log.shells[0].vertices);
    }
  }
  ZaRscFontFilledSymbolMapItem none;
  EXPECT_FALSE(font->getFilledSymbol(L'Z', none));
}

// Catches misread resource files: numbers, names, resource index ranks,
// glyph words and the fraction range of two fonts.
TEST_F(DgRscFontObject, ReadsTheFontsOfAFile) {
  for (std::uint32_t platform : {10u, 1u, 4u}) {
    SCOPED_TRACE(platform);
    FixtureFont a{1, "ALPHA", 9, {{65, 80, {1, 2, 0, 0, 50, 100}}, {66, 70, {0, 1, 1, 0, 0}}}};
    FixtureFont b{3, "BETA", 5, {{97, 60, {1, 1, 5, -20}}}};
    const Bytes file = RscBuilder().build({a, b}, platform, {0, 188, 0, 190, 189});
    std::vector<ZaRscFontDescriptor> fonts;
    ASSERT_TRUE(ZaRscFontFile::loadRscData(file.data(), file.size(), fonts));
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].number, 1u);
    EXPECT_STREQ(fonts[0].name.c_str(), L"ALPHA");
    EXPECT_EQ(fonts[1].number, 3u);
    EXPECT_STREQ(fonts[1].name.c_str(), L"BETA");
    // Ids 9 and 5 are not positions: they become their ranks 1 and 0.
    EXPECT_EQ(fonts[0].resourceIndex, 1u);
    EXPECT_EQ(fonts[1].resourceIndex, 0u);
    EXPECT_EQ(fonts[0].fractionFirst, 188);
    EXPECT_EQ(fonts[0].fractionLast, 190);
    ZaRscFontCharacter c;
    ASSERT_EQ(fonts[0].getCharacterInfo(66, c), 1u);
    EXPECT_EQ(c.width, 70);
    EXPECT_EQ(fonts[0].vectors[0].words, (std::vector<std::int16_t>{1, 2, 0, 0, 50, 100}));
    EXPECT_EQ(fonts[1].vectors[0].words, (std::vector<std::int16_t>{1, 1, 5, -20}));
    // The font object: "A" gives the cap height; the "a" of BETA the depth.
    ZaRscFontPtr beta = ZaRscFont::createFont(fonts[1]);
    EXPECT_DOUBLE_EQ(beta->getBelow(), 20.0);
  }
}

// Catches a reader that trusts what it reads: every cut of a file, and
// files whose counts and offsets point past their bytes, give false.
TEST(DgRscFontFile, DamagedFilesAreRefused) {
  FixtureFont a{1, "ALPHA", 0, {{65, 80, {1, 2, 0, 0, 50, 100}}}};
  const Bytes file = RscBuilder().build({a});
  std::vector<ZaRscFontDescriptor> fonts;
  ASSERT_TRUE(ZaRscFontFile::loadRscData(file.data(), file.size(), fonts));
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    fonts.clear();
    EXPECT_FALSE(ZaRscFontFile::loadRscData(file.data(), cut, fonts)) << cut;
  }
  // Huge counts: the directory's, the font list's.
  for (std::size_t at : {std::size_t(80), std::size_t(88 + 4)}) {
    Bytes bad = file;
    set32(bad, at, 0x7FFFFFFF);
    EXPECT_FALSE(ZaRscFontFile::loadRscData(bad.data(), bad.size(), fonts)) << at;
  }
  EXPECT_FALSE(ZaRscFontFile::loadRscData(nullptr, 0, fonts));
  EXPECT_FALSE(ZaRscFontFile::loadRscFile(ZaString(), fonts));
}

// Catches a glyph whose counts run past its words reaching memory it does
// not own: initialising and drawing such a font throw instead.
TEST_F(DgRscFontObject, GlyphCountsPastTheWordsThrow) {
  ZaRscFontDescriptor d = fastFont();
  d.name = L"DAMAGED";
  d.vectors[0].words = {1, 40, 0, 0};
  ZaStaticRxObject<ZaRscFont> font;
  EXPECT_THROW(font.initialize(d), ZaError_InvalidIndex);
}

// Catches misread container directories: platform codes, repeated types,
// type code 0 and tables past the end.
TEST(DgRscFile, DirectoryOfTypesAndItems) {
  RscBuilder::Type a{0x6C734C43, {{7, Bytes(10, 1)}, {8, Bytes(4, 2)}}};
  RscBuilder::Type twice{0x6C734C43, {{9, Bytes(2, 3)}}};
  RscBuilder::Type zero{0, {{1, Bytes(1, 4)}}};
  const Bytes file = RscBuilder::container({a, twice, zero}, 1);
  ZaDgRsc::File rsc;
  rsc.readFile(file.data(), file.size());
  ASSERT_EQ(rsc.directory().size(), 3u);
  const ZaDgRsc::Entry* found = rsc.find(0x6C734C43);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->items.size(), 1u);
  EXPECT_EQ(found->items[0].resourceId(), 9u);
  EXPECT_EQ(rsc.find(0), nullptr);
  EXPECT_EQ(rsc.directory()[0].items[1].dataSize(), 4u);
  for (std::uint32_t platform : {2u, 4u}) {
    Bytes other = file;
    set32(other, 84, platform);
    ZaDgRsc::File empty;
    empty.readFile(other.data(), other.size());
    EXPECT_TRUE(empty.directory().empty());
  }
  ZaDgRsc::File cut;
  EXPECT_THROW(cut.readFile(file.data(), file.size() - 1), ZaError);
}
}  // namespace zatest_DgRscFontTest
