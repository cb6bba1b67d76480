// The TrueType table reader of the PDF fonts: metrics, flags, permissions,
// character-map selection, glyph maps, widths and names.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfTTFontData.h"
#include "PdfTestSupport.h"
#include "TrueTypeTestFont.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_PdfTTFontDataTest {

using namespace KV_PDF;
using tttest::be16;
using tttest::be32;
using tttest::Bytes;
using tttest::put16;
using tttest::tag;

using Tables = std::map<std::uint32_t, Bytes>;

Bytes head(std::uint32_t upem, int xMin, int yMin, int xMax, int yMax) {
  Bytes h = tttest::headTable(upem, 0);
  for (int i = 0; i < 4; ++i) put16(h, 36 + 2 * i, std::uint32_t(std::array{xMin, yMin, xMax, yMax}[i]) & 0xFFFF);
  return h;
}
Bytes hhea(int ascender, int descender, std::uint32_t hMetrics) {
  Bytes h(36, 0);
  put16(h, 4, std::uint32_t(ascender) & 0xFFFF);
  put16(h, 6, std::uint32_t(descender) & 0xFFFF);
  put16(h, 34, hMetrics);
  return h;
}
Bytes hmtx(std::initializer_list<std::uint32_t> advances) {
  Bytes h;
  for (std::uint32_t a : advances) be32(h, a << 16);
  return h;
}
Bytes post(std::uint32_t italicAngle) {
  Bytes p(32, 0);
  put16(p, 4, italicAngle >> 16);
  put16(p, 6, italicAngle & 0xFFFF);
  return p;
}
Bytes os2(std::uint32_t weight, std::uint32_t width, std::uint32_t fsType, std::uint8_t serif = 0) {
  Bytes o(96, 0);
  put16(o, 4, weight);
  put16(o, 6, width);
  put16(o, 8, fsType);
  o[33] = serif;
  return o;
}
/// A format 4 subtable of (start, end, delta) segments; a final 0xFFFF segment is added.
Bytes format4(std::vector<std::array<std::uint32_t, 3>> segs) {
  segs.push_back({0xFFFF, 0xFFFF, 1});
  std::uint32_t n = std::uint32_t(segs.size());
  Bytes b;
  for (std::uint32_t v : {4u, 16 + 8 * n, 0u, 2 * n, 0u, 0u, 0u}) be16(b, v);
  for (auto& s : segs) be16(b, s[1]);
  be16(b, 0);
  for (auto& s : segs) be16(b, s[0]);
  for (auto& s : segs) be16(b, s[2] & 0xFFFF);
  for (std::uint32_t i = 0; i < n; ++i) be16(b, 0);
  return b;
}
Bytes format12(std::vector<std::array<std::uint32_t, 3>> groups) {
  Bytes b;
  be16(b, 12);
  be16(b, 0);
  be32(b, 16 + 12 * std::uint32_t(groups.size()));
  be32(b, 0);
  be32(b, std::uint32_t(groups.size()));
  for (auto& g : groups)
    for (std::uint32_t v : g) be32(b, v);
  return b;
}
Bytes format0(std::uint8_t glyphFor41) {
  Bytes b;
  for (std::uint32_t v : {0u, 262u, 0u}) be16(b, v);
  b.resize(262, 0);
  b[6 + 0x41] = glyphFor41;
  return b;
}
Bytes format2() {
  Bytes b;
  for (std::uint32_t v : {2u, 6u, 0u}) be16(b, v);
  return b;
}
/// cmap of several (platform, encoding) records, each with its own subtable.
Bytes cmap(const std::vector<std::tuple<int, int, Bytes>>& records) {
  Bytes c;
  be16(c, 0);
  be16(c, std::uint32_t(records.size()));
  std::uint32_t offset = 4 + 8 * std::uint32_t(records.size());
  Bytes bodies;
  for (const auto& [p, e, body] : records) {
    be16(c, std::uint32_t(p));
    be16(c, std::uint32_t(e));
    be32(c, offset + std::uint32_t(bodies.size()));
    bodies.insert(bodies.end(), body.begin(), body.end());
  }
  c.insert(c.end(), bodies.begin(), bodies.end());
  return c;
}
/// A name table of (platform, encoding, language, nameID, bytes) records.
Bytes names(const std::vector<std::tuple<int, int, int, int, std::string>>& records) {
  Bytes n;
  std::string strings;
  be16(n, 0);
  be16(n, std::uint32_t(records.size()));
  be16(n, 6 + 12 * std::uint32_t(records.size()));
  for (const auto& [p, e, l, id, text] : records) {
    for (int v : {p, e, l, id, int(text.size()), int(strings.size())}) be16(n, std::uint32_t(v));
    strings += text;
  }
  n.insert(n.end(), strings.begin(), strings.end());
  return n;
}
std::string utf16(std::initializer_list<std::uint16_t> units) {
  std::string s;
  for (std::uint16_t u : units) s += char(u >> 8), s += char(u & 0xFF);
  return s;
}

/// A reader bound (with `set`) to a font of the tables and a style of the flags.
struct Reader {
  explicit Reader(Tables tables, std::uint32_t ttfFlags = 0) : source(tttest::buildFont(tables)) {
    style.ttfdescriptor().setTtfFlags(ttfFlags);
    result = data.set(&source, &style);
  }
  PDFMemoryFontDataSource source;
  ZaGiTextStyle style;
  PDFTTFontData data;
  int result = 0;
};

Tables basic() { return {{tag("head"), head(2048, -1361, -665, 4096, 2129)}, {tag("hhea"), hhea(1854, -434, 2)}}; }

// Catches wrong scaling or rounding of the box, ascent and descent.
TEST(PdfTTFontData, MetricsFromHeadAndHhea) {
  Reader r(basic(), 0x0300);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(std::vector<int>(r.data.bbox, r.data.bbox + 4), (std::vector<int>{-665, -325, 2000, 1040}));
  EXPECT_EQ(r.data.ascent, 905);
  EXPECT_EQ(r.data.descent, -212);
  EXPECT_EQ(r.data.charSet, 3);
  EXPECT_EQ(r.data.stemV, 0);
  // -2.5 after scaling: half up for the descent, away from zero for the box.
  Tables t = {{tag("head"), head(2000, -5, 0, 0, 0)}, {tag("hhea"), hhea(0, -5, 1)}};
  Reader halves(t);
  EXPECT_EQ(halves.data.bbox[0], -3);
  EXPECT_EQ(halves.data.descent, -2);
  Reader noHhea({{tag("head"), head(2048, 0, 0, 0, 0)}});
  EXPECT_EQ(noHhea.result, 3);
  EXPECT_THROW(Reader({{tag("head"), head(0, 5, 0, 0, 0)}, {tag("hhea"), hhea(0, 0, 1)}}), ZaError);
}

// Catches a wrong italic angle, heights read without PCLT, and wrong weight or stretch.
TEST(PdfTTFontData, DerivedValues) {
  Tables t = basic();
  t[tag("post")] = post(0xFFF38000);
  t[tag("OS/2")] = os2(700, 5, 0);
  Bytes pclt(54, 0);
  put16(pclt, 10, 1024);
  put16(pclt, 16, 1434);
  t[tag("PCLT")] = pclt;
  Reader r(t);
  double angle = 0, cap = 0, x = 0;
  r.data.getItalicAngle(angle);
  r.data.getCapHeight(cap);
  r.data.getXHeight(x);
  EXPECT_EQ(angle, -12.5);
  EXPECT_DOUBLE_EQ(cap, 1434 / 2048.0 * 1000);
  EXPECT_EQ(x, 500);
  EXPECT_TRUE(r.data.isBold());
  EXPECT_TRUE(r.data.isItalic());
  EXPECT_STREQ(r.data.getFontStretch().c_str(), "Normal");
  Reader plain(basic());
  plain.data.getCapHeight(cap);
  plain.data.getItalicAngle(angle);
  EXPECT_EQ(cap, 0);
  EXPECT_EQ(angle, 0);
  EXPECT_FALSE(plain.data.isBold() || plain.data.isItalic());
  TFFWidthClass weight;
  EXPECT_FALSE(plain.data.getWidthClass(weight));
  for (auto [w, width, bold, stretch] : {std::tuple{699u, 0u, false, ""}, {700u, 10u, true, ""}, {400u, 9u, false, "UltraExpanded"}}) {
    t[tag("OS/2")] = os2(w, width, 0);
    Reader c(t);
    EXPECT_EQ(c.data.isBold(), bold);
    EXPECT_STREQ(c.data.getFontStretch().c_str(), stretch);
  }
}

// Catches the embedding decision misreading the permission word.
TEST(PdfTTFontData, EmbeddingPermission) {
  struct Case {
    int fsType;
    bool embeddable, editable;
  };
  for (const Case& c : {Case{0x0000, true, true}, Case{0x0002, false, false}, Case{0x0102, true, true},
                        Case{0x0004, true, false}, Case{0x000C, true, true}, Case{0x0208, false, false},
                        Case{-1, true, true}}) {
    Tables t = basic();
    if (c.fsType >= 0) t[tag("OS/2")] = os2(400, 5, std::uint32_t(c.fsType));
    Reader r(t);
    bool editable = !c.editable;
    EXPECT_EQ(r.data.fontCanBeEmbedded(editable), c.embeddable) << c.fsType;
    EXPECT_EQ(editable, c.editable) << c.fsType;
  }
}

// Catches flag bits taken from the wrong source.
TEST(PdfTTFontData, DescriptorFlags) {
  Tables t = basic();
  t[tag("post")] = post(0);
  t[tag("OS/2")] = os2(400, 5, 0, 1);
  int flags = 0;
  Reader(t, 0x42).data.FontDescriptorFlags(flags);
  EXPECT_EQ(flags, 43);
  t[tag("post")] = post(0x00010000);
  t.erase(tag("OS/2"));
  Reader(t, 0x12).data.FontDescriptorFlags(flags);
  EXPECT_EQ(flags, 32 + 1 + 64);
}

// Catches the wrong subtable chosen for a character set, or a Macintosh or
// format 2 table taken.
TEST(PdfTTFontData, SubtableSelection) {
  struct Case {
    std::vector<std::tuple<int, int, Bytes>> records;
    std::uint32_t flags;
    int result;
    std::uint16_t glyphOfA;
    bool unicode;
  };
  const Case cases[] = {
      {{{3, 1, format4({{0x41, 0x41, 1}})}, {3, 0, format4({{0x41, 0x41, 2}})}}, 0x0200, 0, 0x43, true},
      {{{3, 1, format4({{0x41, 0x41, 1}})}, {3, 0, format4({{0x41, 0x41, 2}})}}, 0x0000, 0, 0x42, true},
      {{{1, 0, format0(7)}, {3, 2, format2()}}, 0, 3, 0, true},
      {{{0, 3, format4({{0x41, 0x41, 3}})}}, 0, 0, 0x44, true},
      {{{0, 5, format4({{0x41, 0x41, 3}})}}, 0, 3, 0, true},
      {{{3, 5, format4({{0x41, 0x41, 4}})}}, 0, 0, 0x45, false},
  };
  for (const Case& c : cases) {
    Tables t = basic();
    t[tag("cmap")] = cmap(c.records);
    Reader r(t, c.flags);
    ASSERT_EQ(r.data.getCmapSubTable(), c.result);
    EXPECT_EQ(r.data.isUnicodeTable(), c.unicode);
    if (c.result != 0) continue;
    ZaUInt16Array map;
    ASSERT_TRUE(r.data.getCID2GIDMap(0x100, map, false));
    EXPECT_EQ(map[0x41], c.glyphOfA) << c.flags;
  }
}

// Catches symbol fonts not reaching their glyphs with 8-bit codes, byte order
// of swapped maps, the last segment mapped, and format 12 groups past the end.
TEST(PdfTTFontData, GlyphMaps) {
  Tables t = basic();
  t[tag("cmap")] = cmap({{3, 0, format4({{0xF020, 0xF0FF, 0x10000 - 0xF000}})}});
  Reader symbol(t, 0x0200);
  ASSERT_EQ(symbol.data.getCmapSubTable(), PDFTTFontData::kCmapLoaded);
  ZaUInt16Array map;
  ASSERT_TRUE(symbol.data.getCID2GIDMap(0xFFFF, map, false));
  EXPECT_EQ(map[0x41], 0x41);
  EXPECT_EQ(map[0xF041], 0);
  EXPECT_EQ(map[0xFF], 0);
  ASSERT_TRUE(symbol.data.getCID2GIDMap(0xFFFF, map, true));
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&map[0x41])[1], 0x41);

  t[tag("cmap")] = cmap({{3, 1, format4({{0x41, 0x41, 0x102 - 0x41}, {0xFFF0, 0xFFFF, 5}})}});
  Reader r(t);
  ASSERT_EQ(r.data.getCmapSubTable(), PDFTTFontData::kCmapLoaded);
  ASSERT_TRUE(r.data.getCID2GIDMap(0xFFFF, map, true));
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&map[0x41])[0], 0x01);
  EXPECT_EQ(map[0xFFF5], 0);

  t[tag("cmap")] = cmap({{3, 10, format12({{0x40, 0x50, 3}, {0x100, 0x10000, 20}, {0x20, 0x21, 9}})}});
  Reader wide(t);
  ASSERT_EQ(wide.data.getCmapSubTable(), PDFTTFontData::kCmapLoaded);
  ASSERT_TRUE(wide.data.getCID2GIDMap(0x120, map, false));
  EXPECT_EQ(map[0x41], 4);
  EXPECT_EQ(map[0x120], 20 + 0x20);
  EXPECT_EQ(map[0x20], 0);  // the group after the stop is not read
}

// Catches width rounding, unmapped codes not taking glyph 0, glyphs past the
// long metrics not taking the last, and format 12 accepted for 8-bit widths.
TEST(PdfTTFontData, Widths) {
  Tables t = basic();
  t[tag("hmtx")] = hmtx({1100, 1229, 1025});
  t[tag("hhea")] = hhea(1854, -434, 3);
  t[tag("cmap")] = cmap({{3, 1, format4({{0x41, 0x42, 0x10000 - 0x40}, {0x43, 0x43, 0x10000 - 0x43 + 7}})}});
  Reader r(t);
  ZaInt16Array widths;
  ASSERT_TRUE(r.data.getCID2W(0x100, widths));
  EXPECT_EQ(widths.length(), 0x101u);
  EXPECT_EQ(widths[0x41], 600);
  EXPECT_EQ(widths[0x42], 500);
  EXPECT_EQ(widths[0x43], 500);
  EXPECT_EQ(widths[0x20], 537);
  ZaInt32Array bytes;
  ASSERT_TRUE(r.data.getWidthsByCharSet(bytes, 0, 255));
  EXPECT_EQ(bytes.length(), 256u);
  EXPECT_EQ(bytes[0x41], 600);
  t[tag("cmap")] = cmap({{3, 10, format12({{0x41, 0x41, 1}})}});
  Reader wide(t);
  EXPECT_FALSE(wide.data.getWidthsByCharSet(bytes, 0, 255));
  ASSERT_TRUE(wide.data.getCID2W(0x100, widths));
  EXPECT_EQ(widths[0x41], 600);
  t[tag("cmap")] = cmap({{3, 1, format0(2)}});
  Reader byteMap(t);
  ASSERT_TRUE(byteMap.data.getWidthsByCharSet(bytes, 0x40, 0x41));
  EXPECT_EQ(bytes.length(), 2u);
  EXPECT_EQ(bytes[1], 500);
  EXPECT_FALSE(byteMap.data.getCID2W(0x100, widths));
}

// Catches a broken subtable read past its table instead of being refused.
TEST(PdfTTFontData, MalformedSubtableRefused) {
  Tables t = basic();
  Bytes sub = format4({{0x41, 0x41, 1}});
  put16(sub, 2, 4000);
  t[tag("cmap")] = cmap({{3, 1, sub}});
  Reader r(t);
  EXPECT_EQ(r.data.getCmapSubTable(), PDFTTFontData::kCmapMissing);
  Bytes groups = format12({{0x41, 0x41, 1}});
  put16(groups, 14, 0x7FFF);
  t[tag("cmap")] = cmap({{3, 10, groups}});
  Reader wide(t);
  EXPECT_EQ(wide.data.getCmapSubTable(), PDFTTFontData::kCmapMissing);
}

// Catches the wrong name record preferred, wide characters accepted, and a
// missing name not falling back to family and subfamily.
TEST(PdfTTFontData, Names) {
  struct Case {
    std::vector<std::tuple<int, int, int, int, std::string>> records;
    const char* expected;
  };
  const Case cases[] = {
      {{{1, 0, 0, 6, "MacName"}, {3, 1, 0x409, 6, utf16({'W', 'i', 'n'})}}, "Win"},
      {{{1, 0, 0, 6, "MacName"}, {3, 1, 0x409, 6, utf16({'W', 0x141})}}, "MacName"},
      {{{3, 1, 0x411, 6, utf16({'J'})}, {3, 1, 0x409, 1, utf16({'F', 'a', 'm'})}, {3, 1, 0x409, 2, utf16({'B', 'd'})}},
       "Fam,Bd"},
      {{{3, 1, 0x409, 4, utf16({0xDC, 'b'})}}, "\xDC" "b"},
      {{{3, 0, 0x409, 6, utf16({'S', 'y'})}}, "Sy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    Tables t = basic();
    t[tag("name")] = names(c.records);
    Reader r(t);
    ZaAnsiString name;
    EXPECT_TRUE(r.data.getFontName(name));
    EXPECT_STREQ(name.c_str(), c.expected);
  }
  Tables t = basic();
  t[tag("name")] = names({{3, 1, 0x409, 6, std::string("\0A\0", 3)}});
  Reader broken(t);
  ZaAnsiString name;
  EXPECT_THROW(broken.data.getFontName(name), ZaError);
}

// Catches the reader failing on a real font (tables found through the directory).
TEST(PdfTTFontData, RealFont) {
  Bytes file = tttest::readFile(tttest::kDejaVuSans);
  if (file.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  PDFMemoryFontDataSource source(file);
  ZaGiTextStyle style;
  PDFTTFontData data;
  ASSERT_EQ(data.set(&source, &style), 0);
  ZaAnsiString name;
  ASSERT_TRUE(data.getFontName(name));
  EXPECT_STREQ(name.c_str(), "DejaVuSans");
  ZaInt16Array widths;
  ASSERT_TRUE(data.getCID2W(0xFFFF, widths));
  // DejaVuSans hmtx (read with python): A 1401 of 2048, U+012C 604.
  EXPECT_EQ(widths[0x41], 684);
  EXPECT_EQ(widths[0x12C], 295);
  EXPECT_EQ(source.getFontData(0, 0, nullptr, 0), file.size());
  EXPECT_EQ(source.getFontData(0x66637474u, 0, nullptr, 0), 0xFFFFFFFFu);
}

/// Every read the PDF font code makes of a font, over the source.
void readEverything(const PDFFontDataSource& source) {
  ZaGiTextStyle style;
  PDFTTFontData data;
  try {
    if (data.set(&source, &style) != 0) return;
    ZaInt16Array widths;
    ZaUInt16Array map;
    ZaInt32Array simple;
    ZaAnsiString name;
    bool editable = false;
    int flags = 0;
    data.getCID2W(0xFFFF, widths);
    data.getCID2GIDMap(0xFFFF, map, true);
    data.getWidthsByCharSet(simple, 0, 255);
    data.getFontName(name);
    data.fontCanBeEmbedded(editable);
    data.FontDescriptorFlags(flags);
    data.getFontStretch();
  } catch (const ZaError&) {
    // A clean refusal (box out of range, unreadable name) is fine.
  }
}

/// A font with every table the reader uses and all three map formats.
Bytes fuzzSeed() {
  return tttest::buildFont(
      {{tag("head"), head(2048, -100, -200, 1800, 1900)},
       {tag("hhea"), hhea(1854, -434, 3)},
       {tag("hmtx"), hmtx({500, 600, 700})},
       {tag("post"), post(0x000C0000)},
       {tag("OS/2"), os2(700, 5, 8, 1)},
       {tag("cmap"), cmap({{3, 1, format4({{0x41, 0x5A, 0xFFC1}, {0xF020, 0xF030, 0x1000}})},
                           {3, 10, format12({{0x20, 0x7E, 1}, {0x10000, 0x10010, 2}})},
                           {1, 0, format0(2)}})},
       {tag("name"), names({{3, 1, 0x409, 6, utf16({'F', 'u', 'z', 'z'})}, {1, 0, 0, 4, "Fuzz Mac"}})},
       {tag("glyf"), Bytes(12, 0)},
       {tag("loca"), Bytes{0, 0, 0, 6}},
       {tag("maxp"), Bytes(32, 0)}});
}

// Catches reads outside the font bytes (seen under the address sanitizer),
// runaway allocations and hangs when offsets, counts, lengths and glyph
// numbers of an untrusted font are damaged, alone and inside a collection.
TEST(PdfTTFontData, MutatedFontsReadSafely) {
  const Bytes seed = fuzzSeed();
  // The same font as the only face of a collection: header, then the font with offsets moved by 16.
  Bytes collection;
  for (std::uint32_t v : {tag("ttcf"), 0x00010000u, 1u, 16u}) tttest::be32(collection, v);
  collection.insert(collection.end(), seed.begin(), seed.end());
  for (std::uint32_t i = 0; i < tttest::get16(seed.data(), 4); ++i) {
    std::size_t at = 16 + 12 + 16 * std::size_t(i) + 8;
    std::uint32_t offset = tttest::get32(collection.data(), at) + 16;
    put16(collection, at, offset >> 16);
    put16(collection, at + 2, offset & 0xFFFF);
  }
  // Most damage goes to the headers, where offsets and counts live.
  zatest::Mutation m;
  m.rounds = 800;
  m.sanitizedRounds = 25;
  m.seed = 20261217;
  m.maxEdits = 6;
  m.headBytes = 220;
  m.wordOneIn = 3;
  m.cutOneIn = 10;
  readEverything(PDFMemoryFontDataSource(seed));
  readEverything(PDFMemoryFontDataSource(collection));
  {
    pdftest::ScopedDocument d;
    PDFMemoryFontDataSource face(collection);
    ASSERT_TRUE(KV_PDF_HELPER_FUNCS::fillFontFileStream(PDFFontFileStream::createObject(d.doc, true), &face,
                                                        ZaString(L"f.ttc")));
  }
  zatest::mutateAndCheck(seed, m, [](const Bytes& d) {
    readEverything(PDFMemoryFontDataSource(d));
    return true;
  });
  m.seed += 1;
  std::uint32_t faceNumber = 0;
  zatest::mutateAndCheck(collection, m, [&](const Bytes& d) {
    PDFMemoryFontDataSource face(d, faceNumber++ % 3);
    readEverything(face);
    // A collection face is rebuilt as a standalone font before embedding.
    pdftest::ScopedDocument doc;
    KV_PDF_HELPER_FUNCS::fillFontFileStream(PDFFontFileStream::createObject(doc.doc, true), &face, ZaString(L"f.ttc"));
    return true;
  });
}

// Catches a directory entry reaching past the end of the file being served
// (a caller would allocate and read its claimed length).
TEST(PdfTTFontData, TableBeyondTheFileIsAbsent) {
  Bytes font = tttest::buildFont({{tag("head"), head(1000, 0, 0, 1, 1)}, {tag("hhea"), hhea(1, 1, 1)}});
  PDFMemoryFontDataSource whole(font);
  EXPECT_EQ(whole.getFontData(PDFTTFontData::nHHEA, 0, nullptr, 0), 36u);
  // The hhea entry is the second of the directory (tags sorted); its length is at 12 + 16 + 12.
  Bytes lying = font;
  put16(lying, 12 + 16 + 12, 0x7FFF);
  EXPECT_EQ(PDFMemoryFontDataSource(lying).getFontData(PDFTTFontData::nHHEA, 0, nullptr, 0), 0xFFFFFFFFu);
}

// Catches a directory cut inside an entry read as a present, empty table at
// offset 0: the tag matches, but its offset and length are not in the file.
TEST(PdfTTFontData, EntryCutShortIsAbsent) {
  Bytes font = tttest::buildFont({{tag("head"), head(1000, 0, 0, 1, 1)}, {tag("hhea"), hhea(1, 1, 1)}});
  const Bytes cut(font.begin(), font.begin() + 12 + 16 + 8);  // the hhea entry's tag and checksum
  EXPECT_EQ(PDFMemoryFontDataSource(cut).getFontData(PDFTTFontData::nHHEA, 0, nullptr, 0), 0xFFFFFFFFu);
}

}  // namespace zatest_PdfTTFontDataTest
