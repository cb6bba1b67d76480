// The colour table element: its record, the built-in palettes, the colour
// lookups of a database, and the colour tables of the real-world V8 files
// against the test's own reading of their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "elements/DgCompoundScan.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgColorTableTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

// Size of the record body after the element header: leading word 2, background 3, slots 0 to 254
// at 3 bytes each 765, name length 2 and name 64, together 836.
constexpr std::uint32_t kBody = 836;

// Returns what the record writes as a copy of its own, since the writer's buffer ends with this
// function.
Bytes fields(const ZaDgColorTableImpl& record) {
  ZaDgRecordWriter out;
  record.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

/// A record body with this name length field and these name bytes.
Bytes body(std::int16_t length, const std::string& name) {
  // The leading word and 256 colour triples take 770 bytes, so the name length pushed next lands
  // at offset 770 and the name at 772.
  Bytes b(2 + 768, 0);
  b[0] = 0x34;
  b[2] = 9;  // background red
  b[5 + 3] = 0x77;  // slot 1 red
  b.push_back(std::uint8_t(length));
  // The length is stored low byte first; going through the unsigned type makes -1 come out as FF
  // FF.
  b.push_back(std::uint8_t(std::uint16_t(length) >> 8));
  b.insert(b.end(), name.begin(), name.end());
  // Pads a short name with zeros to the end of its field. A 64-byte name already ends at 836.
  b.resize(kBody, 0);
  return b;
}

using DgColorTable = DgModuleTest;

// A table nobody has filled must still write a body of full size, with all bytes zero.
TEST_F(DgColorTable, NewRecordWritesTheEmptyBody) {
  ZaDgColorTableImpl record;
  ZaDgColorTablePtr table = ZaDgColorTable::cast(ZaDgColorTable::desc()->create().get());
  EXPECT_EQ(table->getElementType(), 5u);
  EXPECT_EQ(table->getElementSubType(), 1u);
  EXPECT_EQ(fields(record), Bytes(kBody, 0));
}

// Covers the name length at its edges: 0, exactly 64, and the out-of-range values 70 and -1, for
// which the whole 64-byte field counts as the name.
TEST_F(DgColorTable, RecordReadsAndWritesItsFields) {
  struct Case {
    std::int16_t length;
    std::string stored, name;
  } cases[] = {{5, "Alpha", "Alpha"},
               {0, "", ""},
               {70, std::string(64, 'n'), std::string(64, 'n')},
               {-1, std::string(64, 'm'), std::string(64, 'm')},
               {64, std::string(64, 'k'), std::string(64, 'k')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Bytes in = body(c.length, c.stored);
    ZaDgRecordReader reader(in.data(), std::uint32_t(in.size()));
    ZaDgColorTableImpl record;
    EXPECT_EQ(record.dgnInFields(reader), eOk);
    // The reader must stand at the end of the body even for a short name, because the name field
    // has a fixed size.
    EXPECT_EQ(reader.tell(), kBody);
    EXPECT_EQ(record.leadingWord(), 0x34);
    // The background triple is stored first but appears as slot 255, with its red in the low byte.
    // Slot 1 therefore starts at offset 5 + 3 = 8.
    EXPECT_EQ(record.palette()[255], 9u);
    EXPECT_EQ(record.palette()[1], 0x77u);
    EXPECT_STREQ(record.name().c_str(), ZaString(c.name.c_str()).c_str());
    Bytes out = fields(record);
    // An out-of-range length is written as the 64 bytes read.
    Bytes expected = body(std::int16_t(c.name.size()), c.name);
    EXPECT_EQ(out, expected);
  }
}

TEST_F(DgColorTable, NamePaddingIsKeptUntilTheNameChanges) {
  Bytes in = body(5, "Alpha");
  // Offset 777 is the first byte after "Alpha" (772 + 5). The 59 bytes from there on are filled
  // with spaces to tell kept padding from newly written zeros.
  std::memset(in.data() + 777, ' ', kBody - 777);
  ZaDgRecordReader reader(in.data(), std::uint32_t(in.size()));
  ZaDgColorTableImpl record;
  record.dgnInFields(reader);
  EXPECT_EQ(fields(record), in);
  record.setName(ZaString("Beta"));
  // A new name brings fresh zero padding; none of the old spaces may remain behind "Beta".
  EXPECT_EQ(fields(record), body(4, "Beta"));
}

TEST_F(DgColorTable, LongNameIsCutTo64Bytes) {
  ZaDgColorTableImpl record;
  record.setName(ZaString(std::string(80, 'x').c_str()));
  Bytes expected(kBody, 0);
  // Low byte of the length field, which must hold the cut length 64 and not the 80 given.
  expected[770] = 64;
  std::memset(expected.data() + 772, 'x', 64);
  EXPECT_EQ(fields(record), expected);
}

TEST_F(DgColorTable, TruncatedRecordEndsWithEndOfFile) {
  Bytes in = body(5, "Alpha");
  // Each size breaks off in a different field: before the leading word, inside it, among the
  // colours, between the two length bytes, and one byte short of the name field's end. The last
  // one fails although "Alpha" itself is complete at 777.
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(400), std::size_t(771), std::size_t(kBody - 1)}) {
    ZaDgRecordReader reader(in.data(), std::uint32_t(size));
    ZaDgColorTableImpl record;
    EXPECT_ZA_ERROR(record.dgnInFields(reader), eEndOfFile);
  }
}

TEST_F(DgColorTable, BuiltInPalettesHoldTheListedWords) {
  // Slot → word, as listed for the DGN default and the DWG-style default.
  const std::pair<int, std::uint32_t> dgn[] = {
      {0, 0xffffff},  {1, 0xff0000},  {3, 0x0000ff},  {6, 0x007fff},  {8, 0x404040},  {10, 0x6000fe},
      {14, 0xb0b0b0}, {15, 0xf0f000}, {22, 0x007af0}, {31, 0xe1e100}, {54, 0x0070d2}, {118, 0x005c96},
      {134, 0x005787}, {200, 0x4b4b4b}, {230, 0x00392d}, {246, 0x00341e}, {253, 0x1e001e}, {254, 0xc0c0c0},
      {255, 0x000000}};
  // Palette words hold red in the low byte, so slot 1 here, 0xff0000, is blue, while slot 1 of the
  // other palette, 0x0000ff, is red.
  for (auto [slot, w] : dgn) EXPECT_EQ(ZaDgColorTable::defaultPalette()[slot], w) << slot;
  const std::pair<int, std::uint32_t> dwg[] = {{0, 0xffffff},   {1, 0x0000ff},   {3, 0x00ff00},   {29, 0x26314c},
                                               {68, 0x004c33},  {81, 0x6bff9f},  {107, 0x1f7f3f}, {224, 0x7266cc},
                                               {250, 0x333333}, {254, 0xd6d6d6}, {255, 0x000000}};
  for (auto [slot, w] : dwg) EXPECT_EQ(ZaDgColorTable::defaultZEvuPalette()[slot], w) << slot;
}

// A newly created database has no colour table, so these lookups must fall back on a built-in
// palette chosen by the original format.
TEST_F(DgColorTable, DatabaseWithoutColourTableUsesTheDefaultOfItsFormat) {
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  EXPECT_EQ(ZaDgColorTable::lookupRGB(database.get(), 3), 0x0000FFu);
  // The true colour carries red in the higher byte, the reverse of a palette word: slot 1 is
  // 0xff0000 and becomes 0x0000FF under the 0xC2 method byte.
  EXPECT_EQ(ZaDgColorTable::lookupTrueColor(database.get(), 1).color(), 0xC20000FFu);
  // A null database is accepted and gets the DGN default palette, whose slot 3 is red.
  EXPECT_EQ(ZaDgColorTable::lookupTrueColor(nullptr, 3).color(), 0xC2FF0000u);
  // Starts at a value that is not an expected answer, so the 0 found below must have been written
  // by the call.
  std::uint32_t index = 7;
  EXPECT_TRUE(ZaDgColorTable::hasRGBColor(database.get(), 0x00FFFFFF, index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(ZaDgColorTable::hasRGBColor(database.get(), 0x000000, index));
  EXPECT_EQ(index, 255u);
  EXPECT_FALSE(ZaDgColorTable::hasRGBColor(database.get(), 0x123456, index));
  // A search without a match leaves the index as it was, here 255 from the search before.
  EXPECT_EQ(index, 255u);
  EXPECT_TRUE(ZaDgColorTable::isCorrectIndex(database.get(), 255));
  EXPECT_FALSE(ZaDgColorTable::isCorrectIndex(database.get(), 256));
  // Formats 3 and 4 switch to the other palette, where slot 3 is green instead of red.
  database->setOriginalFormat(3);
  EXPECT_EQ(ZaDgColorTable::lookupRGB(database.get(), 3), 0x00FF00u);
  database->setOriginalFormat(4);
  // Compares pointers: the built-in palette itself is returned, not a copy.
  EXPECT_EQ(ZaDgColorTable::currentPalette(database.get()), ZaDgColorTable::defaultZEvuPalette());
}

TEST_F(DgColorTable, WhiteBackgroundCorrection) {
  std::uint32_t palette[256] = {};
  palette[0] = palette[9] = 0x00FFFFFF;
  // One step off white in slot 255, the background, is enough to leave the palette untouched.
  palette[255] = 0x00FFFFFE;
  EXPECT_FALSE(ZaDgColorTable::correctPaletteForWhiteBackground(palette));
  EXPECT_EQ(palette[0], 0x00FFFFFFu);
  palette[255] = 0x00FFFFFF;
  // With a white background the other white slots, 0 and 9, turn black so that they stay visible,
  // while slot 255 keeps its white.
  EXPECT_TRUE(ZaDgColorTable::correctPaletteForWhiteBackground(palette));
  EXPECT_EQ(palette[0], 0u);
  EXPECT_EQ(palette[9], 0u);
  EXPECT_EQ(palette[255], 0x00FFFFFFu);
}

TEST_F(DgColorTable, SetPaletteNeedsAllSlots) {
  ZaDgColorTablePtr table = ZaDgColorTable::cast(ZaDgColorTable::desc()->create().get());
  ZaArray<std::uint32_t> words;
  for (std::uint32_t s = 0; s < 255; ++s) words.append(s);
  EXPECT_ZA_ERROR(table->setPalette(words), eInvalidInput);
  // The refused call must not have stored a part: slot 7 would otherwise hold 7.
  EXPECT_EQ(table->palette()[7], 0u);
  words.append(0xabcdef);
  // This is word 257. The call takes the first 256 and ignores it, so slot 255 holds 0xabcdef.
  words.append(1);
  table->setPalette(words);
  EXPECT_EQ(table->palette()[7], 7u);
  EXPECT_EQ(table->palette()[255], 0xabcdefu);
  // An index past the last slot gives 0 and no error.
  EXPECT_EQ(table->lookupRGB(256), 0u);
}

// Catches a colour table made on a read request, one made without the
// palette the database showed (the AutoCAD-style one for formats 3 and 4),
// and a second one made on the next write request.
TEST_F(DgColorTable, AWriteRequestMakesTheTableWithTheCurrentPalette) {
  for (std::uint32_t format : {0u, 3u}) {
    SCOPED_TRACE(format);
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->setOriginalFormat(format);
    // The read request has to come first, since after the write request below a table exists and
    // this check would prove nothing.
    EXPECT_TRUE(db->getColorTable(ZaDg::kForRead).isNull());
    EXPECT_TRUE(db->getColorTableId().isNull());
    ZaDgColorTablePtr made = db->getColorTable(ZaDg::kForWrite);
    ASSERT_FALSE(made.isNull());
    const std::uint32_t* expected = format == 3 ? ZaDgColorTable::defaultZEvuPalette() : ZaDgColorTable::defaultPalette();
    EXPECT_TRUE(std::equal(made->palette(), made->palette() + 256, expected));
    const ZaDgElementId id = db->getColorTableId();
    EXPECT_EQ(made->elementId(), id);
    // Lets go of the new table, so that the next requests have to find it again through the
    // database.
    made = ZaDgColorTablePtr();
    EXPECT_EQ(db->getColorTable(ZaDg::kForWrite)->elementId(), id);
    EXPECT_EQ(db->getColorTable(ZaDg::kForRead)->elementId(), id);
  }
}

/// The colour table records (type 5, level 1) of "Dgn^Nm" as stored.
std::vector<Bytes> colourTableRecords(const DgCfbFile& cfb) {
  std::vector<Bytes> found;
  for (const auto& [path, bytes] : cfb.streams()) {
    // Keeps only streams whose path starts with these eight characters; their content must be
    // inflated before its records can be walked.
    if (path.compare(0, 8, L"Dgn^Nm/$") != 0) continue;
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw))
      if (raw[at + 4] == 5 && raw[at + 5] == 0 && zatest_DgCompoundScan::le32(raw, at + 16) == 1)
        found.emplace_back(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
  }
  return found;
}

// Compares two independent readings of each file: the record bytes found by this test's own scan,
// and the palette the loaded database reports.
TEST_F(DgColorTable, RealWorldColourTablesGiveTheirStoredPalettes) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t loaded = 0, tables = 0, defaults = 0;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    std::vector<Bytes> records = colourTableRecords(cfb);
    // The checks below use only the first record, so a file with more than one must stop the test.
    ASSERT_LE(records.size(), 1u);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ++loaded;
    const std::uint32_t* palette = ZaDgColorTable::currentPalette(database.get());
    if (records.empty()) {
      EXPECT_TRUE(database->getColorTableId().isNull());
      const std::uint32_t format = database->getOriginalFormat();
      EXPECT_EQ(palette, format == 3 || format == 4 ? ZaDgColorTable::defaultZEvuPalette()
                                                    : ZaDgColorTable::defaultPalette());
      ++defaults;
      continue;
    }
    ++tables;
    // The body follows the 36-byte element header: a word, the background
    // triple, slots 0-254, the name length and 64 name bytes.
    const Bytes& r = records.front();
    // Guards the fixed offsets used below: a record needs at least 36 + 836 = 872 bytes.
    ASSERT_GE(r.size(), 36 + kBody);
    ZaDgColorTablePtr table = ZaDgColorTable::cast(database->getColorTableId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(table.isNull());
    // Pointer equality again: the current palette is the table's own array.
    EXPECT_EQ(palette, table->palette());
    // Builds a palette word from three stored bytes, the first one lowest: 11 22 33 in hex gives
    // 0x332211.
    auto slotAt = [&](std::size_t at) { return std::uint32_t(r[at] | r[at + 1] << 8 | r[at + 2] << 16); };
    EXPECT_EQ(palette[255], slotAt(36 + 2));
    // Slot s starts at 41 + 3 * s, so slot 254 fills bytes 803 to 805, right before the name
    // length at 806.
    for (std::uint32_t s = 0; s < 255; ++s) ASSERT_EQ(palette[s], slotAt(36 + 5 + 3 * s)) << s;
    // Limits the name to its 64-byte field, so the range below stays within the record size
    // checked above.
    const std::size_t n = std::min<std::size_t>(r[36 + 770], 64);
    EXPECT_STREQ(table->getName().c_str(),
                 ZaString(std::string(r.begin() + 36 + 772, r.begin() + 36 + 772 + std::ptrdiff_t(n)).c_str()).c_str());
  }
  std::printf("colour tables: %zu files, %zu with a table, %zu with a built-in palette\n", loaded, tables, defaults);
  // Each loaded file must have been counted on exactly one side; files skipped by their ending
  // count on neither.
  EXPECT_EQ(tables + defaults, loaded);
}
}  // namespace zatest_DgColorTableTest
