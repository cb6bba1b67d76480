// Data-storage files written from records: the layout of the standard
// schemas and of data and page segments, and corpus sections written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDsFileWriterTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint64_t wrLe(const Bytes& b, std::size_t at, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + std::size_t(i));
  return v;
}

/// A segment of a written file, found through its segment index.
struct WrSeg {
  std::size_t start, size;
  std::string name;
  std::uint32_t field(const Bytes& b, int n) const { return std::uint32_t(wrLe(b, start + 4 + 4 * std::size_t(n), 4)); }
};

std::vector<WrSeg> wrSegments(const Bytes& b) {
  std::vector<WrSeg> segs;
  std::size_t idx = wrLe(b, 24, 4), count = wrLe(b, 32, 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t start = wrLe(b, idx + 48 + 12 * i, 8), size = wrLe(b, idx + 56 + 12 * i, 4);
    segs.push_back({start, size, i < 1 ? "" : std::string(b.begin() + long(start) + 2, b.begin() + long(start) + 8)});
  }
  return segs;
}

std::vector<std::string> wrNames(const std::vector<WrSeg>& segs) {
  std::vector<std::string> out;
  for (const WrSeg& s : segs) out.push_back(s.name);
  return out;
}

ZaDs::StoredRecord wrRecord(std::uint64_t handle, ZaDs::RecordType type, std::size_t size, std::uint8_t seed = 1) {
  ZaDs::StoredRecord r{handle, type, type == ZaDs::kAcisDataRecord ? 1u : 0u, Bytes(size)};
  for (std::size_t i = 0; i < size; ++i) r.data[i] = std::uint8_t(seed + i * 7 + i / 251);
  return r;
}

std::vector<ZaDs::StoredRecord> wrReadBack(const Bytes& file) {
  ZaDs::FileReader reader(file);
  reader.read();
  return reader.records();
}

/// Records by type, then handle, keeping the order of equal handles.
std::vector<std::tuple<int, std::uint64_t, Bytes>> wrSorted(const std::vector<ZaDs::StoredRecord>& records) {
  std::vector<std::tuple<int, std::uint64_t, Bytes>> out;
  for (const ZaDs::StoredRecord& r : records) out.emplace_back(int(r.type), r.handle, r.data);
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b)); });
  return out;
}

}  // namespace zatest_ZaDsFileWriterTest
namespace zatest_ZaDsFileWriterTest {

// No records: two empty data segments, an empty data index and the standard
// schemas at the offsets their encoding gives.
TEST(DsFileWriter, StandardSchemaLayout) {
  Bytes file = ZaDs::writeFile({});
  std::vector<WrSeg> segs = wrSegments(file);
  EXPECT_EQ(wrNames(segs), (std::vector<std::string>{"", "segidx", "_data_", "_data_", "datidx", "schdat", "schidx", "search"}));
  EXPECT_EQ(wrLe(file, 0, 4), 0x6472616Au);
  EXPECT_EQ(wrLe(file, 52, 4), file.size());
  EXPECT_EQ(wrLe(file, 36, 4), 6u);
  EXPECT_EQ(wrLe(file, 40, 4), 4u);
  EXPECT_EQ(wrLe(file, 44, 4), 7u);
  EXPECT_EQ(segs[1].size, 192u) << "48 + 8 x 12 rounded to 64";
  EXPECT_EQ(segs[2].field(file, 8), 4u) << "an empty data segment's header table is 16 bytes";
  const WrSeg& schdat = segs[5];
  EXPECT_EQ(schdat.size, 448u);
  EXPECT_EQ(schdat.field(file, 3), 448u);
  EXPECT_EQ(schdat.field(file, 7), 20u);
  const WrSeg& schidx = segs[6];
  EXPECT_EQ(schidx.size, 448u);
  EXPECT_EQ(schidx.field(file, 7), 15u);
  std::size_t body = schidx.start + 48;
  ASSERT_EQ(wrLe(file, body, 4), 6u);
  const std::uint32_t offsets[6] = {64, 128, 192, 210, 228, 246};
  for (std::size_t j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(wrLe(file, body + 8 + 12 * j, 4), j);
    EXPECT_EQ(wrLe(file, body + 12 + 12 * j, 4), 5u);
    EXPECT_EQ(wrLe(file, body + 16 + 12 * j, 4), offsets[j]);
  }
  EXPECT_EQ(wrLe(file, body + 80, 8), 0xAF10Cu);
  EXPECT_EQ(wrLe(file, body + 88, 4), 8u);
  // Property names, each once, in the order the schemas first use them.
  std::size_t table = schdat.start + 16 * 20;
  ASSERT_EQ(wrLe(file, table, 4), 7u);
  std::string text(file.begin() + long(table) + 4, file.begin() + long(table) + 4 + 150);
  namespace L = ZaDbFileLiterals;
  std::string expected = std::string(L::kDsPropId) + '\0' + L::kDsPropThumbnailData + '\0' + L::kDsPropAsmData + '\0' +
                         L::kDsPropTreatedAsObjectData + '\0' + L::kDsPropLegacy + '\0' + L::kDsPropIndexable + '\0' +
                         L::kDsPropHandleAttribute + '\0';
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  // Read back, the schemas are the standard ones with their names resolved.
  ZaDs::FileReader reader(file);
  reader.read();
  EXPECT_TRUE(reader.records().empty());
  ZaDs::SchemaSet standard = ZaDs::standardSchemas({});
  ASSERT_EQ(reader.schemas().size(), 6u);
  for (std::size_t j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    const ZaDs::StoredSchema &got = reader.schemas()[j], &want = standard.schemas[j];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.attrDataIndices, want.attrDataIndices);
    ASSERT_EQ(got.properties.size(), want.properties.size());
    for (std::size_t k = 0; k < got.properties.size(); ++k) {
      const ZaDs::StoredProperty &a = got.properties[k], &b = want.properties[k];
      EXPECT_EQ(std::tie(a.name, a.flags, a.type, a.extra8, a.values), std::tie(b.name, b.flags, b.type, b.extra8, b.values));
      EXPECT_EQ(a.nameIndex, 0xFFFFFFFFu);
    }
  }
}

// Two inline records of 5 and 3 bytes: the header table, its fill, the
// payloads and the padding, and the data index pointing at the headers.
TEST(DsFileWriter, InlineDataSegment) {
  Bytes file = ZaDs::writeFile({wrRecord(0x40, ZaDs::kThumbnailRecord, 3, 9), wrRecord(0x30, ZaDs::kThumbnailRecord, 5)});
  std::vector<WrSeg> segs = wrSegments(file);
  const WrSeg& data = segs[3];
  EXPECT_EQ(data.size, 128u);
  EXPECT_EQ(data.field(file, 8), 6u);
  std::size_t body = data.start + 48;
  EXPECT_EQ(wrLe(file, body, 4), 20u);
  EXPECT_EQ(wrLe(file, body + 8, 8), 0x30u) << "records by handle";
  EXPECT_EQ(wrLe(file, body + 16, 4), 0u);
  EXPECT_EQ(wrLe(file, body + 36, 4), 9u);
  EXPECT_EQ(wrLe(file, body + 48, 4), 5u);
  EXPECT_EQ(wrLe(file, body + 57, 4), 3u);
  EXPECT_EQ(file[body + 64], 0x70);
  std::size_t datIdx = segs[4].start + 48;
  EXPECT_EQ(wrLe(file, datIdx, 4), 2u);
  EXPECT_EQ(wrLe(file, datIdx + 8, 4), 3u);
  EXPECT_EQ(wrLe(file, datIdx + 24, 4), 20u);
  EXPECT_EQ(wrLe(file, datIdx + 28, 4), 0u) << "thumbnail schema";
  // The search data lists both handles with their ordinals.
  std::size_t search = segs[7].start + 48;
  EXPECT_EQ(wrLe(file, search, 4), 2u);
  EXPECT_EQ(wrLe(file, search + 4, 4), 1u) << "modeler data first, with no ids";
  EXPECT_EQ(wrLe(file, search + 8, 8), 0u);
}

// Records around the inline limit and the page size: how many pages, of
// which sizes, and that they read back whole.
TEST(DsFileWriter, BlobPages) {
  struct Case {
    std::size_t size;
    std::vector<std::uint32_t> pages;
  } cases[] = {{262144, {}},
               {262145, {262145}},
               {1048496, {1048496}},
               {2096991, {2096991}},
               {2096992, {1048496, 1048496}},
               {3000000, {1048496, 1951504}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<ZaDs::StoredRecord> records = {wrRecord(0x2A, ZaDs::kAcisDataRecord, c.size), wrRecord(0x10, ZaDs::kThumbnailRecord, 10)};
    Bytes file = ZaDs::writeFile(records);
    std::vector<WrSeg> segs = wrSegments(file);
    std::size_t blobs = 0;
    for (std::size_t i = 2; segs[i].name == "blob01"; ++i, ++blobs) {
      ASSERT_LT(blobs, c.pages.size());
      EXPECT_EQ(segs[i].field(file, 3), 48u);
      EXPECT_EQ(wrLe(file, segs[i].start + 72, 8), c.pages[blobs]);
      EXPECT_EQ(segs[i].size, (80 + c.pages[blobs] + 63) / 64 * 64);
    }
    EXPECT_EQ(blobs, c.pages.size());
    EXPECT_TRUE(wrSorted(wrReadBack(file)) == wrSorted(records));
  }
}

// Every corpus data-storage section read, written and read again gives the
// same records; writing what was read back gives the same bytes, and so
// does writing a section that was laid out in the same order.
TEST(DsFileWriter, CorpusSectionsWrittenAgain) {
  std::size_t files = 0, identical = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::ifstream in(it->path(), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    std::string version(bytes.begin(), bytes.begin() + std::min<long>(6, long(bytes.size())));
    if (version != "AC1024" && version != "AC1027" && version != "AC1032") continue;
    SCOPED_TRACE(it->path().string());
    ZaDwgR18FileController container(bytes);
    container.loadMetadata();
    Bytes section;
    if (!container.readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) continue;
    ++files;
    std::vector<ZaDs::StoredRecord> records = wrReadBack(section);
    ZaDs::FileReader original(section);
    original.read();
    EXPECT_EQ(original.schemas().size(), original.schemaNames().size());
    Bytes written = ZaDs::writeFile(records);
    std::vector<ZaDs::StoredRecord> again = wrReadBack(written);
    EXPECT_TRUE(wrSorted(again) == wrSorted(records));
    EXPECT_TRUE(ZaDs::writeFile(again) == written);
    // Sections laid out in the order this writer uses are written again
    // byte for byte; others were laid out by writers of another order.
    if (wrNames(wrSegments(section)) == wrNames(wrSegments(written))) {
      ++identical;
      EXPECT_TRUE(written == section);
    }
  }
  if (files == 0) GTEST_SKIP() << "no drawings with data storage in " ZA_CORPUS_DIR;
  std::cout << identical << " of " << files << " sections laid out in this order\n";
}


/// Layouts of their own class, so that saves made fresh keep them.
struct WrSaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
};

/// The data-storage records of a paged file's bytes; none without the section.
std::vector<ZaDs::StoredRecord> wrSectionRecords(const std::string& bytes) {
  ZaDwgR18FileController container(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  container.loadMetadata();
  Bytes section;
  if (!container.readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) return {};
  return wrReadBack(section);
}


// Drawings with data storage saved as another version: 2013 and 2018 files
// get the section made again with the records of the objects saved, 2010
// files none.
TEST(DsFileWriter, SavedAsOtherVersionsMakeTheSection) {
  WrSaveRuntime rt;
  std::size_t files = 0;
  for (const std::string& path : dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& v) { return v == "AC1027" || v == "AC1032"; })) {
    DwgDrawing source(dwgFileBytes(path));
    std::vector<ZaDs::StoredRecord> records = wrSectionRecords(source.bytes);
    if (records.empty() || !source.loader()) continue;
    SCOPED_TRACE(path);
    ++files;
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
      if (version == source.loader()->getDwgVer(nullptr)) continue;
      SCOPED_TRACE(int(version));
      Bytes out;
      zadwgSaveAs(source.db.get(), version, out, source.loader(), 7);
      DwgDrawing saved(std::string(out.begin(), out.end()));
      std::vector<ZaDs::StoredRecord> expected;
      for (const ZaDs::StoredRecord& r : records) {
        if (version != ZaDb::kDHL_1024 && !saved.db->getZaDbObjectId(ZaDbHandle(r.handle)).isNull())
          expected.push_back(r);
      }
      EXPECT_TRUE(wrSorted(wrSectionRecords(saved.bytes)) == wrSorted(expected));
      if (version != ZaDb::kDHL_1024) {
        EXPECT_FALSE(expected.empty());
      }
    }
  }
  if (files == 0) GTEST_SKIP() << "no drawings with data storage in " ZA_CORPUS_DIR;
}

// Damaged schema records: a property's name past the name table, a type
// past the known ones, values past the bytes, a negative count.
TEST(DsFileWriter, DamagedSchemaRecords) {
  struct Case {
    const char* what;
    std::size_t at;  // from the first property of schema 0
    std::uint32_t value;
    int width;
    ZaResult result;
  } cases[] = {{"name index past the table", 4, 7, 4, eInvalidIndex},
               {"type code 16", 8, 16, 4, eInvalidIndex},
               {"values past the bytes", 12, 0x7FFF, 2, eEndOfFile},
               {"negative value count", 12, 0x8000, 2, eEndOfFile},
               {"property count past the bytes", std::size_t(-2), 0x7FFF, 2, eEndOfFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = ZaDs::writeFile({});
    std::size_t property = wrSegments(file)[5].start + 48 + 64 + 20;
    for (int i = 0; i < c.width; ++i) file[property + c.at + std::size_t(i)] = std::uint8_t(c.value >> (8 * i));
    ZaResult got = eOk;
    try {
      wrReadBack(file);
    } catch (const ZaError& e) {
      got = e.code();
    }
    EXPECT_EQ(got, c.result);
  }
}

}  // namespace zatest_ZaDsFileWriterTest
