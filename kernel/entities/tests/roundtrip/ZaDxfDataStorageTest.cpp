// The data-storage section of DXF files: records read by handle, written
// again from them under the standard schemas, and damaged sections kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "DxfEntityTestSupport.h"
#include "dwgio/datastorage/ZaDbDxfDataStorage.h"

namespace zatest_ZaDxfDataStorageTest {
namespace fs = std::filesystem;

// Builds small DXF drawings as text with a data-storage section put together from schema and
// record pieces, loads them, and compares the records the loader holds with those found after a
// save and a second load. The loader's contents carry the records and the database carries the
// entities, so a save needs both from the same load. One test checks selection and order, one
// checks that an unreadable section survives a save, and the last repeats the round trip on corpus
// drawings when they are present.
std::string dsHex(const std::vector<std::uint8_t>& bytes) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) text += {kDigits[b >> 4], kDigits[b & 15]};
  return text;
}

// The step of 7 modulo 256 repeats only after 256 bytes, so neighbouring chunks of a record differ
// and a swapped or lost chunk changes the comparison.
std::vector<std::uint8_t> dsBytes(std::size_t count, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = std::uint8_t(seed + i * 7);
  return bytes;
}

/// A data record of schema `schema` for `handle` with `data` in chunks of
/// 100 bytes.
std::string dsRecord(int schema, const char* handle, const std::vector<std::uint8_t>& data) {
  // Each item is a name (2), a type (280) and then its value; group 94 gives the size of the whole
  // data, not of one chunk.
  std::string text = "0\nACDSRECORD\n90\n" + std::to_string(schema) + "\n2\nAcDbDs::ID\n280\n10\n320\n" + handle +
                     "\n2\nData\n280\n15\n94\n" + std::to_string(data.size()) + "\n";
  // 300 bytes give three 310 groups and 120 bytes give two, of 100 and 20; empty data gives "94 0"
  // and no 310 group.
  for (std::size_t at = 0; at < data.size(); at += 100)
    text += "310\n" + dsHex(std::vector<std::uint8_t>(data.begin() + at, data.begin() + std::min(data.size(), at + 100))) + "\n";
  return text;
}

/// An R2018 drawing with three lines (handles 30, 31, 32) and `section` as
/// its data-storage section: schema 7 thumbnails, schema 3 modeler data
/// (numbers of the file's own choice).
std::string dsDrawing(const std::string& section) {
  // The seed 100 is hexadecimal like the handles, so it lies above the lines' 30 to 32.
  std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
                     "0\nSECTION\n2\nENTITIES\n";
  for (const char* handle : {"30", "31", "32"})
    file += std::string("0\nLINE\n5\n") + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  // `section` has to end with a complete code and value pair, since the ENDSEC pair is appended
  // directly to it.
  return file + "0\nENDSEC\n0\nSECTION\n2\nACDSDATA\n" + section + "0\nENDSEC\n0\nEOF\n";
}

// The text starts with the section's own 70 and 71 groups, so it has to come before any record.
// Schema 5 is declared here but describes neither thumbnails nor modeler data.
const char* const kDsSchemas =
    "70\n2\n71\n2\n0\nACDSSCHEMA\n90\n7\n1\nAcDb_Thumbnail_Schema\n2\nAcDbDs::ID\n280\n10\n91\n8\n"
    "101\nACDSRECORD\n95\n7\n90\n2\n2\nAcDbDs::Legacy\n280\n1\n291\n1\n"
    "0\nACDSSCHEMA\n90\n3\n1\nAcDb3DSolid_ASM_Data\n2\nAcDbDs::ID\n280\n10\n91\n8\n2\nASM_Data\n280\n15\n91\n0\n"
    "0\nACDSSCHEMA\n90\n5\n1\nAcDbDs::HandleAttributeSchema\n2\nAcDbDs::HandleAttribute\n280\n7\n91\n1\n284\n1\n";

std::string dsSavedAs(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, loader.contents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  // Writing leaves the stream behind its last byte, so it is rewound before the bytes are copied
  // out.
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// (handle, type, size) of each record, in order.
std::vector<std::tuple<std::uint64_t, int, std::size_t>> dsSummary(const std::vector<ZaDs::StoredRecord>& records) {
  std::vector<std::tuple<std::uint64_t, int, std::size_t>> out;
  for (const ZaDs::StoredRecord& r : records) out.emplace_back(r.handle, int(r.type), r.data.size());
  return out;
}

/// The group codes of the written section, from "ACDSDATA" to its ENDSEC.
std::vector<std::string> dsSectionLines(const std::string& file) {
  std::vector<std::string> lines;
  // The file must contain the section: without the name, `find` gives npos and `substr` throws.
  std::istringstream in(file.substr(file.find("ACDSDATA")));
  std::string code, value;
  // Drops the rest of the name's line, so that the loop starts on a group code and stays in step
  // with the pairs.
  std::getline(in, value);
  while (std::getline(in, code) && std::getline(in, value)) {
    for (std::string* text : {&code, &value}) {
      while (!text->empty() && text->back() == '\r') text->pop_back();
      // Codes may be padded and lines may end in CR LF, so " 71\r" becomes "71" before it is
      // compared or joined.
      text->erase(0, text->find_first_not_of(' '));
    }
    if (code == "0" && value == "ENDSEC") break;
    lines.push_back(code + " " + value);
  }
  return lines;
}

}  // namespace zatest_ZaDxfDataStorageTest
namespace zatest_ZaDxfDataStorageTest {

// Records by the schema their number names; written modeler data first,
// then thumbnails, each by handle, under the six standard schemas; a
// record of an object the drawing lacks and one of an unknown schema are
// left out; an R2010 file has no such section.
TEST(DxfDataStorage, RecordsReadAndWrittenByHandle) {
  // Declared first, so it is destroyed after the databases and loaders of the test.
  DxfEntityRuntime rt;
  const std::vector<std::uint8_t> big = dsBytes(300, 1), small = dsBytes(5, 9), thumb = dsBytes(120, 3);
  // Handle 32 comes before 31 and its thumbnail before its modeler data, so the written order
  // can't come from merely copying the input.
  const std::string section = std::string(kDsSchemas) + dsRecord(7, "32", thumb) + dsRecord(3, "32", big) +
                              dsRecord(3, "31", small) + dsRecord(3, "77", small) + dsRecord(5, "30", small);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dsDrawing(section));
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  ASSERT_TRUE(loader->contents().dataStorageRead);
  using Row = std::tuple<std::uint64_t, int, std::size_t>;
  // Reading keeps the file's order. The schema 5 record is already gone here, while the one for 77
  // is still held and is dropped only by the save.
  EXPECT_EQ(dsSummary(loader->contents().dataStorage),
            (std::vector<Row>{{0x32, ZaDs::kThumbnailRecord, 120}, {0x32, ZaDs::kAcisDataRecord, 300},
                              {0x31, ZaDs::kAcisDataRecord, 5}, {0x77, ZaDs::kAcisDataRecord, 5}}));
  EXPECT_EQ(loader->contents().dataStorage[1].data, big);

  const std::string written = dsSavedAs(db.get(), *loader, ZaDb::kDHL_1032);
  const std::vector<std::string> lines = dsSectionLines(written);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "70 2");
  EXPECT_EQ(lines[1], "71 2");
  // The input declares three schemas; the save writes the full standard set whatever the file had.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 ACDSSCHEMA"), 6);
  // Five records went in; those for handle 77 and schema 5 are left out.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 ACDSRECORD"), 3);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "94 300"), lines.end());
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> reread = readDrawing(again.get(), written);
  // The second load shows the writer's order: modeler data for 31 and 32, then the thumbnail, so
  // `big` is again at index 1.
  EXPECT_EQ(dsSummary(reread->contents().dataStorage),
            (std::vector<Row>{{0x31, ZaDs::kAcisDataRecord, 5}, {0x32, ZaDs::kAcisDataRecord, 300},
                              {0x32, ZaDs::kThumbnailRecord, 120}}));
  EXPECT_EQ(reread->contents().dataStorage[1].data, big);
  EXPECT_EQ(reread->contents().dataStorage[2].data, thumb);

  // The same database and contents are used, so only the version asked for removes the section.
  EXPECT_EQ(dsSavedAs(db.get(), *loader, ZaDb::kDHL_1024).find("ACDSDATA"), std::string::npos);
}

// A damaged section gives a warning and is written again as read; the
// drawing itself loads.
TEST(DxfDataStorage, DamagedSectionKeptAsRead) {
  DxfEntityRuntime rt;
  const std::vector<std::uint8_t> data = dsBytes(8, 5);
  struct Case {
    const char* what;
    std::string section;
  };
  // Each case breaks one thing: a missing header group, a record type that isn't known, an item
  // whose 280 group is absent, and a handle with a letter that is no hexadecimal digit.
  const Case cases[] = {
      {"no 71 group", "70\n2\n0\nACDSSCHEMA\n90\n1\n1\nAcDb3DSolid_ASM_Data\n"},
      {"unknown record", std::string(kDsSchemas) + "0\nACDSOTHER\n90\n3\n"},
      {"item without type", std::string(kDsSchemas) + "0\nACDSRECORD\n90\n3\n2\nAcDbDs::ID\n320\n30\n"},
      {"handle that is no number", std::string(kDsSchemas) + dsRecord(3, "3X0", data)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dsDrawing(c.section));
    // One bad record is enough to leave the whole section unread, even when the schemas before it
    // are well formed.
    EXPECT_FALSE(loader->contents().dataStorageRead);
    EXPECT_EQ(loader->warnings().size(), 1u);
    EXPECT_FALSE(db->getZaDbObjectId(ZaDbHandle(0x32)).isNull());
    const std::string written = dsSavedAs(db.get(), *loader, ZaDb::kDHL_1032);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> reread = readDrawing(again.get(), written);
    // Counts the items kept for the section, or gives 0 when there is no such section.
    const auto section = [](const ZaDbDxfLoader& l) {
      for (const ZaDbDxfContents::Section& s : l.contents().sections)
        if (s.name == "ACDSDATA") return s.items.size();
      return std::size_t(0);
    };
    EXPECT_EQ(section(*reread), section(*loader));
    // Without this, the equality above would also hold if both loads had lost the section.
    EXPECT_GT(section(*loader), 0u);
  }
}

// Corpus drawings: every data record of a known schema is read, and a save
// of the drawing's version reads back the same records.
TEST(DxfDataStorage, CorpusRecordsWrittenAgain) {
  DxfEntityRuntime rt;
  int files = 0;
  for (const char* name : {"2013/Constraints.dxf", "2013/Leader.dxf", "2018/Constraints.dxf", "2018/Leader.dxf",
                           "example_2018.dxf"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    ++files;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    ASSERT_TRUE(loader->contents().dataStorageRead);
    // Independent count: the data records of the file (group 0 records).
    std::size_t records = 0;
    std::istringstream lines(bytes);
    for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);) {
      while (!value.empty() && value.back() == '\r') value.pop_back();
      // Only group 0 starts a record: the same word under another code, such as the 101 group in
      // `kDsSchemas`, isn't counted. `stoi` skips the padding before the code.
      if (code.find_first_not_of(' ') != std::string::npos && std::stoi(code) == 0 && value == "ACDSRECORD") ++records;
    }
    EXPECT_EQ(loader->contents().dataStorage.size(), records);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    // Saved in the drawing's own version, because an older one may have no data-storage section.
    ZaSmartPtr<ZaDbDxfLoader> reread = readDrawing(again.get(), dsSavedAs(db.get(), *loader, db->originalFileVersion()));
    std::vector<ZaDs::StoredRecord> before = loader->contents().dataStorage, after = reread->contents().dataStorage;
    // The save reorders records, so both copies are sorted by type and then handle before they are
    // compared pair by pair.
    auto byHandle = [](const ZaDs::StoredRecord& a, const ZaDs::StoredRecord& b) {
      return std::tie(a.type, a.handle) < std::tie(b.type, b.handle);
    };
    std::sort(before.begin(), before.end(), byHandle);
    std::sort(after.begin(), after.end(), byHandle);
    // Has to stop the test on a mismatch, since the loop below indexes `after` by the size of
    // `before`.
    ASSERT_EQ(dsSummary(after), dsSummary(before));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].data, before[i].data);
  }
  // With no corpus file found, the test reports a skip instead of passing without having checked
  // anything.
  if (files == 0) GTEST_SKIP() << "no corpus drawing with a data-storage section";
}

}  // namespace zatest_ZaDxfDataStorageTest
