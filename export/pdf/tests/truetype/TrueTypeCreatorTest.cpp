// Tests of the tables of new fonts and of the font creator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "TrueTypeTestFont.h"
#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace zatest_TrueTypeCreatorTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

// Owns the block StreamToMemory allocates and gives it back with std::free, so tests pass it by
// reference: a copy would free the same block twice. A null p, as after a failed call, is harmless
// to free.
struct Image {
  std::uint8_t* p = nullptr;
  std::uint32_t n = 0;
  ~Image() { std::free(p); }
  // Offset and length of a table of the directory; {0, 0} when absent.
  std::pair<std::uint32_t, std::uint32_t> table(const char* t) const {
    // The directory starts after a 12-byte header with the table count at offset 4. Its 16-byte
    // records hold the tag at 0, the offset at 8 and the length at 12, hence 12, 20 and 24 plus 16
    // * i.
    for (std::uint32_t i = 0; i < get16(p, 4); ++i)
      if (get32(p, 12 + 16 * i) == tag(t)) return {get32(p, 20 + 16 * i), get32(p, 24 + 16 * i)};
    // A caller that adds this zero offset to p reads the file header instead of a table, so a
    // missing table shows up as odd field values.
    return {0, 0};
  }
};

// Keeps the font bytes next to the reader opened on them. The destructor body closes the font
// before data is destroyed, so the bytes outlast the reader. A copy would close the font twice.
struct Font {
  Bytes data;
  TTFont* font = nullptr;
  explicit Font(Bytes d) : data(std::move(d)) {
    // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(OpenTTFont("c.ttf", data.data(), std::uint32_t(data.size()), 0, &font), 0);
  }
  ~Font() { CloseTTFont(font); }
};

// Sums the whole file as big-endian words. With checkSumAdjustment set correctly in head, the
// TrueType format makes this 0xB1B0AFBA whatever the tables hold.
std::uint32_t wholeSum(const Image& im) { return CheckSum(im.p, im.n); }

// A creator with the four tables ProcessTables needs and the given glyphs.
TrueTypeCreator* creatorWith(const TTFont* font, const std::vector<std::uint32_t>& glyphs) {
  TrueTypeCreator* c = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &c);
  std::uint8_t created[8] = {};
  AddTable(c, TrueTypeTableNew_head(0x10000, 0, 1000, created, 0, 8, 2));
  AddTable(c, TrueTypeTableNew_maxp(nullptr, 0));
  AddTable(c, TrueTypeTableNew_hhea(800, -200, 0, 1, 0));
  TrueTypeTable* glyf = TrueTypeTableNew_glyf();
  // Simple glyphs are numbered in the order they are added, so the position in the list becomes
  // the glyph's index in the new font.
  for (std::uint32_t g : glyphs) glyfAdd(glyf, GetTTRawGlyphData(font, g), font);
  AddTable(c, glyf);
  return c;
}

// One four-byte metric per glyph: the advance, then a left side bearing of zero.
Bytes hmtxOf(const std::vector<std::uint32_t>& advances) {
  Bytes h;
  for (std::uint32_t a : advances) be16(h, a), be16(h, 0);
  return h;
}

// An hhea table that is zero but for its last field at offset 34, the number of full metrics in
// hmtx. It must match the hmtx table given with it.
Bytes hheaOf(std::uint32_t n) {
  Bytes h(36, 0);
  put16(h, 34, n);
  return h;
}

// The subtable of (65, 1), (66, 2): 44 bytes, segCountX2 6, searchRange 4,
// entrySelector 1, rangeShift 2; catches a wrong layout or segment order.
TEST(TrueTypeTables, CmapPacking) {
  TrueTypeTable* cmap = TrueTypeTableNew_cmap();
  // The higher key goes in first, so the subtable order checked below comes from sorting and not
  // from the order of the calls.
  cmapAdd(cmap, 0x0301, 65, 1);
  cmapAdd(cmap, 0x0301, 66, 2);
  cmapAdd(cmap, 0x0100, 32, 7);
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0, t = 0;
  ASSERT_EQ(GetRawData(cmap, &p, &len, &t), 0);
  EXPECT_EQ(t, T_cmap);
  ASSERT_EQ(get16(p, 2), 2);
  // The 0x0100 subtable (one pair, 34 bytes) comes first; both records say (3, 1).
  EXPECT_EQ(get16(p, 4), 3);
  EXPECT_EQ(get16(p, 6), 1);
  // Four header bytes and two records of eight put the first subtable at 20.
  EXPECT_EQ(get32(p, 8), 20u);
  EXPECT_EQ(get16(p, 12), 3);
  EXPECT_EQ(get16(p, 14), 1);
  std::uint32_t second = get32(p, 16);
  EXPECT_EQ(second, 20u + 34u);
  const std::uint8_t* s = p + second;
  // The first 14 words: seven header fields, the three end codes, a zero pad and the three start
  // codes. The adjacent codes 65 and 66 still get a segment each, and the 0xFFFF segment closes
  // the list.
  const std::uint16_t expect[] = {4, 44, 0, 6, 4, 1, 2, 65, 66, 0xFFFF, 0, 65, 66, 0xFFFF};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(get16(s, 2 * i), expect[i]) << i;
  EXPECT_EQ(len, second + 44);
  // A reader of the subtable finds the recorded glyphs.
  EXPECT_EQ(getGlyph4(s, 44, 65), 1);
  EXPECT_EQ(getGlyph4(s, 44, 66), 2);
  EXPECT_EQ(getGlyph4(s, 44, 67), 0);
  EXPECT_EQ(getGlyph4(s, 44, 0xFFFF), 0);
  TrueTypeTableDispose(cmap);
}

// Catches unsorted name records, a missing empty-table failure and the post
// format check with its message.
TEST(TrueTypeTables, NameAndPost) {
  std::uint8_t a[] = {'a', 'b'}, b[] = {'c'};
  // Platform 3 is given before platform 1 so that the table has to sort. The strings have
  // different lengths, 2 and 1, which makes a swapped offset visible.
  NameRecord recs[] = {{3, 1, 0x409, 4, 2, a}, {1, 0, 0, 1, 1, b}};
  TrueTypeTable* name = TrueTypeTableNew_name(2, recs);
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0, t = 0;
  ASSERT_EQ(GetRawData(name, &p, &len, &t), 0);
  EXPECT_EQ(len, 6u + 24u + 3u);
  // The strings start after the 6-byte header and two 12-byte records: 6 + 24 = 30. 'c' lies at 30
  // and "ab" follows, so the second record's offset is 1.
  EXPECT_EQ(get16(p, 4), 30);
  EXPECT_EQ(get16(p, 6), 1);       // platform 1 first
  EXPECT_EQ(get16(p, 6 + 12 + 10), 1);  // second string after the first
  EXPECT_EQ(p[30], 'c');
  TrueTypeTableDispose(name);
  TrueTypeTable* empty = TrueTypeTableNew_name(0, nullptr);
  EXPECT_EQ(GetRawData(empty, &p, &len, &t), 4);
  TrueTypeTableDispose(empty);

  // The constructor accepts the format; it is packing that fails. Disposal prints a message of its
  // own, so stderr is captured twice, once around each call.
  TrueTypeTable* post = TrueTypeTableNew_post(0x00020000, 0, 0, 0, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetRawData(post, &p, &len, &t), 6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unrecognized format of a post table: 00020000.\n");
  EXPECT_EQ(t, T_post);
  EXPECT_EQ(len, 0u);
  testing::internal::CaptureStderr();
  TrueTypeTableDispose(post);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unsupported format of a 'post' table: 00020000.\n");
}

// Catches checksums that read past the data or mishandle the padding.
TEST(TrueTypeTables, CheckSums) {
  const std::uint8_t words[] = {0, 0, 0, 1, 0, 0, 0, 2};
  EXPECT_EQ(CheckSum(words, 8), 3u);
  // The last partial word is filled with zeros on the right: 0x00000001 + 0x80000000 = 0x80000001.
  const std::uint8_t odd[] = {0, 0, 0, 1, 0x80};
  EXPECT_EQ(CheckSum(odd, 5), 0x80000001u);
  std::uint8_t* block = ttmalloc(54);
  EXPECT_EQ(block[55], 0);  // 56 bytes, zeroed
  std::free(block);
}

// Catches wrong directory arithmetic and a wrong checkSumAdjustment.
TEST(TrueTypeCreator, DirectoryLayout) {
  TrueTypeCreator* one = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &one);
  const std::uint8_t five[] = {1, 2, 3, 4, 5};
  AddTable(one, TrueTypeTableNew(tag("abcd"), 5, five));
  Image im;
  ASSERT_EQ(StreamToMemory(one, &im.p, &im.n), 0);
  // Header, one record, and five data bytes padded to eight: 36 in total. The directory still
  // records the true length 5, and the data starts at 28, so byte 32 is its last and 33 to 35 are
  // padding.
  EXPECT_EQ(im.n, 12u + 16u + 8u);
  EXPECT_EQ(get16(im.p, 4), 1);
  EXPECT_EQ(get16(im.p, 6), 16);
  EXPECT_EQ(get16(im.p, 8), 0);
  EXPECT_EQ(get16(im.p, 10), 0);
  EXPECT_EQ(get32(im.p, 24), 5u);
  EXPECT_EQ(im.p[32], 5);
  EXPECT_EQ(im.p[35], 0);
  TrueTypeCreatorDispose(one);

  TrueTypeCreator* none = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &none);
  Image empty;
  // A creator without tables fails with 6 and leaves the output pointer null.
  EXPECT_EQ(StreamToMemory(none, &empty.p, &empty.n), 6);
  EXPECT_EQ(empty.p, nullptr);
  TrueTypeCreatorDispose(none);

  Font f(fontOfGlyphs({simpleGlyph({{5, 5}, {9, 9}})}));
  TrueTypeCreator* c = creatorWith(f.font, {0});
  const char* extra[] = {"cvt ", "fpgm", "prep", "OS/2", "gasp"};
  for (const char* t : extra) AddTable(c, TrueTypeTableNew(tag(t), 5, five));
  Image full;
  ASSERT_EQ(StreamToMemory(c, &full.p, &full.n), 0);
  EXPECT_EQ(get16(full.p, 4), 11);  // 5 extra, head, maxp, hhea, glyf, loca, hmtx
  // The largest power of two within 11 tables is 8, so searchRange is 8 * 16 = 128, entrySelector
  // is 3 and rangeShift is 176 - 128 = 48.
  EXPECT_EQ(get16(full.p, 6), 128);
  EXPECT_EQ(get16(full.p, 8), 3);
  EXPECT_EQ(get16(full.p, 10), 48);
  // Records are sorted by tag value, and capital letters sort before small ones, so OS/2 leads
  // although it was added near the end.
  EXPECT_EQ(get32(full.p, 12), tag("OS/2"));
  EXPECT_EQ(wholeSum(full), 0xB1B0AFBAu);
  auto [headAt, headLen] = full.table("head");
  EXPECT_EQ(headLen, 54u);
  // head and hhea are neighbours in tag order, and the 54 bytes of head are padded to 56 before
  // hhea begins.
  EXPECT_EQ(full.table("hhea").first - headAt, 56u);
  TrueTypeCreatorDispose(c);
}

// Catches wrong hmtx compression, loca format, font box and maxp counts.
TEST(TrueTypeCreator, DerivedTables) {
  std::vector<Bytes> glyphs = {simpleGlyph({{5, 5}, {9, 9}}), simpleGlyph({{1, 1}}), simpleGlyph({{1, 1}}),
                               simpleGlyph({{1, 1}, {2, 2}, {3, 3}})};
  // Writes xMin, yMin and yMax into the glyph headers. The smallest xMin is 10 and yMin is 20, so
  // zeros in head can only come from including the origin.
  for (int i = 0; i < 4; ++i) put16(glyphs[i], 2, 10 + i), put16(glyphs[i], 4, 20), put16(glyphs[i], 8, 90);
  Font f(fontOfGlyphs(glyphs, {{tag("hmtx"), hmtxOf({500, 600, 600, 600})}, {tag("hhea"), hheaOf(4)}}));
  TrueTypeCreator* c = creatorWith(f.font, {0, 1, 2, 3});
  Image im;
  ASSERT_EQ(StreamToMemory(c, &im.p, &im.n), 0);
  auto [hmtxAt, hmtxLen] = im.table("hmtx");
  // The closing run of 600 shares one advance: two full metrics of four bytes and two bare side
  // bearings of two make 12, where four full metrics would take 16. hhea must then say 2, or
  // readers would split the table wrongly.
  EXPECT_EQ(hmtxLen, 12u);
  EXPECT_EQ(get16(im.p, hmtxAt + 4), 600);
  EXPECT_EQ(get16(im.p + im.table("hhea").first, 34), 2);
  const std::uint8_t* head = im.p + im.table("head").first;
  EXPECT_EQ(get16(head, 36), 0);  // xMin: the box holds the origin
  EXPECT_EQ(get16(head, 38), 0);
  EXPECT_EQ(get16(head, 42), 90);
  EXPECT_EQ(get16(head, 50), 0);
  const std::uint8_t* maxp = im.p + im.table("maxp").first;
  EXPECT_EQ(get16(maxp, 4), 4);
  EXPECT_EQ(get16(maxp, 6), 3);
  EXPECT_EQ(get16(maxp, 8), 1);
  auto [locaAt, locaLen] = im.table("loca");
  // Five entries for four glyphs, the extra one marking the end. The short format stores offsets
  // halved, so the second entry is half the size of glyph 0.
  EXPECT_EQ(locaLen, 10u);
  EXPECT_EQ(get16(im.p, locaAt + 2), glyphs[0].size() / 2);
  TrueTypeCreatorDispose(c);

  Font two(fontOfGlyphs({glyphs[1], glyphs[2]}, {{tag("hmtx"), hmtxOf({600, 600})}, {tag("hhea"), hheaOf(2)}}));
  TrueTypeCreator* c2 = creatorWith(two.font, {0, 1});
  Image im2;
  ASSERT_EQ(StreamToMemory(c2, &im2.p, &im2.n), 0);
  // With just two glyphs of equal advance, both keep a full metric and the count stays 2.
  EXPECT_EQ(get16(im2.p + im2.table("hhea").first, 34), 2);
  TrueTypeCreatorDispose(c2);
}

// Glyphs of more than 0x1FFFF bytes in total need the long loca format.
TEST(TrueTypeCreator, LongLocaFormat) {
  Bytes big = simpleGlyph({{1, 1}});
  // 50000 bytes still fit a glyph's 16-bit byte count, but three such glyphs reach 150000, past
  // the 131070 that a halved 16-bit offset can express.
  big.resize(50000, 0);
  Font f(fontOfGlyphs({big, big, big}, {}, true));
  TrueTypeCreator* c = creatorWith(f.font, {0, 1, 2});
  Image im;
  ASSERT_EQ(StreamToMemory(c, &im.p, &im.n), 0);
  EXPECT_EQ(get16(im.p + im.table("head").first, 50), 1);
  auto [locaAt, locaLen] = im.table("loca");
  EXPECT_EQ(locaLen, 16u);
  // The fourth entry is the end of the glyph data, stored undivided in the long format.
  EXPECT_EQ(get32(im.p, locaAt + 12), 150000u);
  TrueTypeCreatorDispose(c);
}

// A glyph longer than its 16-bit byte count can hold is not taken; catches a
// silently truncated glyph copy.
TEST(TrueTypeCreator, OversizedGlyphNotTaken) {
  Bytes huge = simpleGlyph({{1, 1}});
  // Cut to 16 bits, 70000 would become 4464 and look like a valid shorter glyph.
  huge.resize(70000, 0);
  Font f(fontOfGlyphs({simpleGlyph({{2, 2}}), huge}, {}, true));
  EXPECT_EQ(GetTTRawGlyphData(f.font, 1), nullptr);
  GlyphPoint* p = nullptr;
  // Reading the outline is not bound by that byte count, so the glyph's single point is still
  // found.
  EXPECT_EQ(GetTTGlyphPoints(f.font, 1, &p), 1);
  std::free(p);
  std::uint16_t glyphs[] = {0, 1}, codes[] = {65, 66};
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  ASSERT_EQ(CreateTTFromTTGlyphs(f.font, &image, &size, glyphs, codes, 2, 0, nullptr, 0), 0);
  // The creator rewrites the caller's glyph array. A glyph it could not take is marked 0xFFFF,
  // while the call as a whole still succeeds.
  EXPECT_EQ(glyphs[1], 0xFFFF);
  std::free(image);
}

// Catches component indices left at their source values, and components
// added twice.
TEST(TrueTypeCreator, ComponentRenumbering) {
  // Two components: flag 0x0020 says another follows, so glyph 3 comes first and glyph 4 last,
  // each with zero offsets.
  Bytes comp = compositeGlyph({0x0020, 3, 0, 0x0000, 4, 0});
  Font f(fontOfGlyphs({simpleGlyph({{1, 1}}), comp, simpleGlyph({{2, 2}}), simpleGlyph({{3, 3}}),
                       simpleGlyph({{4, 4}})}));
  TrueTypeCreator* c = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &c);
  TrueTypeTable* glyf = TrueTypeTableNew_glyf();
  EXPECT_EQ(glyfAdd(glyf, GetTTRawGlyphData(f.font, 0), f.font), 0u);
  EXPECT_EQ(glyfAdd(glyf, GetTTRawGlyphData(f.font, 2), f.font), 1u);
  EXPECT_EQ(glyfAdd(glyf, GetTTRawGlyphData(f.font, 4), f.font), 2u);
  // Glyph 4 is already in as number 2 and is reused. Glyph 3 is new and is appended after the
  // composite as number 4, which brings the count to 5.
  EXPECT_EQ(glyfAdd(glyf, GetTTRawGlyphData(f.font, 1), f.font), 3u);  // pulls in glyph 3 only
  EXPECT_EQ(glyfCount(glyf), 5u);
  EXPECT_EQ(glyfAdd(glyf, nullptr, f.font), std::uint32_t(-1));
  std::uint8_t created[8] = {};
  AddTable(c, TrueTypeTableNew_head(0, 0, 1000, created, 0, 0, 0));
  AddTable(c, TrueTypeTableNew_maxp(nullptr, 0));
  AddTable(c, TrueTypeTableNew_hhea(0, 0, 0, 0, 0));
  AddTable(c, glyf);
  std::uint8_t text[] = {'x'};
  // One record is needed because a name table without records fails to pack.
  NameRecord rec = {1, 0, 0, 6, 1, text};
  AddTable(c, TrueTypeTableNew_name(1, &rec));
  AddTable(c, TrueTypeTableNew_cmap());
  Image im;
  ASSERT_EQ(StreamToMemory(c, &im.p, &im.n), 0);
  Font out(Bytes(im.p, im.p + im.n));
  ASSERT_NE(out.font, nullptr);
  list* l = listNewEmpty();
  // The count includes the composite itself, which heads the list before its two components. List
  // values are glyph numbers stored as pointers.
  EXPECT_EQ(GetTTGlyphComponents(out.font, 3, l), 3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l->head->next->value), 4u);  // source 3 now at 4
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l->tail->value), 2u);        // source 4 at 2
  listDispose(l);
  TrueTypeCreatorDispose(c);
}

// Catches RemoveTable skipping adjacent matches or removing other kinds.
TEST(TrueTypeCreator, RemoveTable) {
  TrueTypeCreator* c = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &c);
  AddTable(c, TrueTypeTableNew_loca());
  AddTable(c, TrueTypeTableNew_loca());
  // A generic table that merely carries the loca tag is of another kind: RemoveTable leaves it in
  // place and FindTable does not return it. That is why two tables remain below, this one and
  // glyf.
  AddTable(c, TrueTypeTableNew(T_loca, 0, nullptr));
  AddTable(c, TrueTypeTableNew_glyf());
  RemoveTable(c, tag("zzzz"));
  EXPECT_EQ(listCount(c->tables), 4u);
  RemoveTable(c, T_loca);
  EXPECT_EQ(listCount(c->tables), 2u);
  EXPECT_EQ(FindTable(c, T_loca), nullptr);
  EXPECT_NE(FindTable(c, T_glyf), nullptr);
  TrueTypeCreatorDispose(c);
}

}  // namespace zatest_TrueTypeCreatorTest
