// The data-storage file: records of the corpus drawings found by handle
// with their types, and files built here with the edge cases of the
// layout, long records in pages and damaged indexes; records located and
// read only when asked for, damaged ones failing then.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/datastorage/ZaDsFileController.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/datastorage/ZaDwgDataStorage.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "../../fuzz/ZaDwgPagedSeeds.h"

namespace zatest_ZaDwgDataStorageTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct DsRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

/// Corpus drawings of the R2004 container with a data-storage section,
/// with their bytes.
std::vector<std::pair<std::string, std::string>> dsCorpus() {
  std::vector<std::pair<std::string, std::string>> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.compare(0, 6, "AC1024") && bytes.compare(0, 6, "AC1027") && bytes.compare(0, 6, "AC1032")) continue;
    found.emplace_back(it->path().string(), std::move(bytes));
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// The dxf name of the object under `handle`.
std::string dsObjectName(ZaDbDatabase* db, std::uint64_t handle) {
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle));
  ZaRxObject* object = id.isNull() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
  if (auto* kept = dynamic_cast<ZaDbDwgStandIn*>(object)) return static_cast<const char*>(kept->dxfName());
  return object ? std::string(static_cast<const char*>(object->isA()->dxfName())) : std::string("?");
}

/// A data-storage file built here: segments appended as asked, the segment
/// index and the file header by `finish`.
struct DsFile {
  Bytes b = Bytes(128, 0);
  std::vector<std::uint64_t> offsets = {0, 0};

  void le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  void setLe(std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  }
  /// Opens a segment; its index.
  std::uint32_t open() {
    offsets.push_back(b.size());
    b.insert(b.end(), 48, 0x55);
    return std::uint32_t(offsets.size() - 1);
  }
  /// Pads and writes the header of the segment that starts at `start`.
  void close(std::uint32_t index, std::size_t start, std::uint32_t f7, std::uint32_t f8, bool blob = false) {
    while ((b.size() - start) % 64) b.push_back(0x70);
    setLe(start, 0xD5AC, 2);
    std::uint32_t fields[8] = {index, blob ? 1u : 0u, blob ? 48u : std::uint32_t(b.size() - start), 0, 1, 0, f7, f8};
    for (int i = 0; i < 8; ++i) setLe(start + 8 + 4 * std::size_t(i), fields[i], 4);
  }
  void fillTo16(std::size_t start, std::uint8_t fill) {
    while ((b.size() - start) % 16) b.push_back(fill);
  }
  /// A data segment of payloads given whole (length word included).
  std::uint32_t data(const std::vector<std::pair<std::uint64_t, Bytes>>& records) {
    std::uint32_t index = open();
    std::size_t start = offsets[index], table = b.size();
    b.insert(b.end(), (20 * records.size() + 16) / 16 * 16, 0x62);
    std::size_t area = b.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::size_t head = table + 20 * i;
      setLe(head, 20, 4);
      setLe(head + 4, 1, 4);
      setLe(head + 8, records[i].first, 8);
      setLe(head + 16, b.size() - area, 4);
      b.insert(b.end(), records[i].second.begin(), records[i].second.end());
    }
    close(index, start, 0, std::uint32_t((area - start) / 16));
    return index;
  }
  std::uint32_t blobPage(std::uint64_t total, std::uint64_t offset, std::uint32_t page, std::uint32_t pages, const Bytes& bytes) {
    std::uint32_t index = open();
    std::size_t start = offsets[index];
    le(total, 8);
    le(offset, 8);
    le(page, 4);
    le(pages, 4);
    le(bytes.size(), 8);
    b.insert(b.end(), bytes.begin(), bytes.end());
    close(index, start, 0, page, true);
    return index;
  }
  /// Entries: data segment, header offset, schema index.
  std::uint32_t dataIndex(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    std::uint32_t index = open();
    std::size_t start = offsets[index];
    le(entries.size(), 4);
    le(0, 4);
    for (const auto& e : entries)
      for (std::uint32_t v : e) le(v, 4);
    close(index, start, 0, 0);
    return index;
  }
  std::uint32_t schemaIndex(const std::vector<std::string>& names) {
    std::uint32_t index = open();
    std::size_t start = offsets[index];
    le(names.size(), 4);
    le(0, 4);
    for (std::uint32_t j = 0; j < names.size(); ++j) {
      le(j, 4);
      le(0, 4);
      le(0, 4);
    }
    le(0xAF10C, 8);
    le(0, 4);
    le(0, 4);
    fillTo16(start, 0x73);
    std::uint32_t f7 = std::uint32_t((b.size() - start) / 16);
    le(names.size(), 4);
    for (const std::string& n : names) {
      b.insert(b.end(), n.begin(), n.end());
      b.push_back(0);
    }
    close(index, start, f7, 0);
    return index;
  }
  Bytes finish(std::uint32_t schIdx, std::uint32_t datIdx) {
    std::size_t start = b.size();
    offsets[1] = start;
    b.insert(b.end(), 48, 0x55);
    for (std::uint64_t o : offsets) {
      le(o, 8);
      le(0, 4);
    }
    close(1, start, 0, 0);
    std::uint32_t header[14] = {0x6472616A, 0x80, 2, 2, 0, 1, std::uint32_t(start), 0, std::uint32_t(offsets.size()),
                                schIdx, datIdx, 0, 0, std::uint32_t(b.size())};
    for (int i = 0; i < 14; ++i) setLe(4 * std::size_t(i), header[i], 4);
    return b;
  }
};

Bytes inlineRecord(const std::string& text) {
  Bytes r;
  for (int i = 0; i < 4; ++i) r.push_back(std::uint8_t(text.size() >> (8 * i)));
  r.insert(r.end(), text.begin(), text.end());
  return r;
}

/// The blob reference of a record of `total` bytes in the pages given by
/// segment index and length.
Bytes blobReference(std::uint64_t total, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pages) {
  DsFile f;
  f.b.clear();
  f.le(0xBB106BB1, 4);
  f.le(total, 8);
  f.le(pages.size(), 4);
  f.le(32 + 8 * pages.size(), 4);
  f.le(pages.front().second, 4);
  f.le(pages.back().second, 4);
  f.le(0, 8);
  for (const auto& [segment, size] : pages) {
    f.le(segment, 4);
    f.le(size, 4);
  }
  return f.b;
}

/// Reads `file`; the error code, eOk when it read.
ZaResult dsReadResult(const Bytes& file) {
  try {
    ZaDs::FileReader reader(file);
    reader.read();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

/// `file` (its segment index last, as `DsFile::finish` lays it out) with
/// its segment index moved to the front, right after the file header, so
/// that cutting the file's end cuts its last segments only.
Bytes indexFirst(const Bytes& file) {
  auto le = [&file](std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | file[at + std::size_t(i)];
    return v;
  };
  const std::size_t indexAt = std::size_t(le(24, 4)), count = std::size_t(le(32, 4)), indexSize = file.size() - indexAt;
  Bytes out(file.begin(), file.begin() + 128);
  out.insert(out.end(), file.begin() + std::ptrdiff_t(indexAt), file.end());
  out.insert(out.end(), file.begin() + 128, file.begin() + std::ptrdiff_t(indexAt));
  DsFile f;
  f.b = std::move(out);
  f.setLe(24, 128, 4);
  for (std::size_t i = 2; i < count; ++i) {
    const std::size_t entry = 128 + 48 + 12 * i;
    f.setLe(entry, le(indexAt + 48 + 12 * i, 8) + indexSize, 8);
  }
  f.setLe(128 + 48 + 12, 128, 8);
  return f.b;
}

/// A file of two records, its last segments a data segment and a page
/// segment: handle 0x41, modeler data in one page of 200 bytes 0xB7, and
/// handle 0x42, a thumbnail inline of 100 bytes 0x5C, which ends the data
/// segment's record area.
Bytes twoRecordsAtTheEnd() {
  DsFile f;
  namespace L = ZaDbFileLiterals;
  const std::uint32_t schemas = f.schemaIndex({L::kDsSchemaThumbnail, L::kDsSchemaAsmData});
  const std::uint32_t index = f.dataIndex({{4, 0, 1}, {4, 20, 0}});
  f.data({{0x41, blobReference(200, {{5, 200}})}, {0x42, inlineRecord(std::string(100, '\x5C'))}});
  f.blobPage(200, 0, 0, 1, Bytes(200, 0xB7));
  return indexFirst(f.finish(schemas, index));
}

/// The error of fetching `record` from `file`; eOk with its bytes in
/// `bytes` when it reads.
ZaResult dsFetchResult(const ZaDs::StoredRecord& record, const Bytes& file, Bytes* bytes = nullptr) {
  try {
    Bytes got = ZaDs::fetchData(*record.locator, file);
    if (bytes) *bytes = std::move(got);
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

/// An audit report that keeps its rows as "name|value|default".
struct DsAudit : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaString& name, const ZaString& value, const ZaString&, const ZaString& defaultValue) override {
    rows.push_back(static_cast<const char*>(name + L"|" + value + L"|" + defaultValue));
  }
};

/// A small R2004 drawing whose data-storage section holds `storage`.
Bytes drawingWithStorage(ZaDbDatabase* db, const Bytes& storage) {
  std::vector<zaseeds::Section> all = zaseeds::sections(zaseeds::Kind::r2004, db);
  all.push_back({ZaDbFileLiterals::kDwgSectionDataStorage, storage});
  ZaDwgR18PagedWriter writer;
  for (const zaseeds::Section& s : all) writer.createSection(s.name, 0x7400, 2, 0);
  for (const zaseeds::Section& s : all) writer.writeSection(s.name, s.data.data(), s.data.size());
  return writer.finish(ZaDwgR18PlainHeader{});
}

/// Reads `file` (with `audit` when given); the error code, eOk when it read.
ZaResult dsLoadResult(const Bytes& file, ZaAuditInfo* audit) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::string copy(file.begin(), file.end());
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(copy.data(), copy.size());
  try {
    zadbReadDrawing(db.get(), s.get(), audit);
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}

}  // namespace zatest_ZaDwgDataStorageTest
namespace zatest_ZaDwgDataStorageTest {

// Thumbnails belong to layouts and are PNG images; modeler data belongs to
// modeler-geometry entities and starts with its binary file's title.
TEST(DwgDataStorage, CorpusRecordsBelongToTheirObjects) {
  DsRuntime rt;
  std::size_t files = 0, counts[2] = {0, 0};
  for (const auto& [path, bytes] : dsCorpus()) {
    SCOPED_TRACE(path);
    std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ZaDwgR18FileController container(file);
    container.loadMetadata();
    Bytes section;
    if (!container.readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> loader = zadbReadDrawing(db.get(), s.get(), nullptr);
    ZaDs::FileReader reader(section);
    reader.read();
    ++files;
    EXPECT_FALSE(reader.records().empty());
    for (const ZaDs::StoredRecord& r : reader.records()) {
      std::string name = dsObjectName(db.get(), r.handle), head(r.data.begin(), r.data.begin() + std::min<std::size_t>(14, r.data.size()));
      ASSERT_TRUE(r.type == ZaDs::kThumbnailRecord || r.type == ZaDs::kAcisDataRecord);
      ++counts[r.type];
      if (r.type == ZaDs::kThumbnailRecord) {
        EXPECT_EQ(name, "LAYOUT");
        EXPECT_EQ(head.substr(0, 4), "\x89PNG");
      } else {
        EXPECT_TRUE(name == "3DSOLID" || name == "REGION" || name == "BODY" || name.find("SURFACE") != std::string::npos) << name;
        EXPECT_EQ(head, "ASM BinaryFile");
      }
    }
  }
  if (files == 0) GTEST_SKIP() << "no drawings with data storage in " ZA_CORPUS_DIR;
  EXPECT_GT(counts[ZaDs::kThumbnailRecord], 0u);
  std::cout << files << " data-storage sections: " << counts[0] << " thumbnails, " << counts[1] << " modeler records\n";
}

// Inline records (the last one's room running into the padding), a record
// in two pages, a record of a schema of no known type, an entry whose
// header is not there, and an entry naming no segment.
TEST(DwgDataStorage, BuiltFileRecords) {
  DsFile f;
  Bytes page1(100, 0xA1), page2(150, 0xA2);
  std::uint32_t p1 = f.blobPage(250, 0, 0, 2, page1), p2 = f.blobPage(250, 100, 1, 2, page2);
  std::uint32_t data = f.data({{0x2E1, blobReference(250, {{p1, 100}, {p2, 150}})}, {0x22, inlineRecord("hello")},
                               {0x23, inlineRecord("abc")}, {0x24, inlineRecord("other")}});
  namespace L = ZaDbFileLiterals;
  std::uint32_t schemas = f.schemaIndex({L::kDsSchemaThumbnail, L::kDsSchemaAsmData, "AcDb_Thumbnail_Schema "});
  std::uint32_t index = f.dataIndex({{data, 0, 1}, {data, 20, 0}, {data, 40, 0}, {data, 60, 2}, {data, 3, 0}, {0, 0, 0}});
  Bytes file = f.finish(schemas, index);
  ZaDs::FileReader reader(file);
  reader.read();
  ASSERT_EQ(reader.records().size(), 3u);
  const ZaDs::StoredRecord& blob = reader.records()[0];
  EXPECT_EQ(blob.handle, 0x2E1u);
  EXPECT_EQ(blob.type, ZaDs::kAcisDataRecord);
  Bytes joined = page1;
  joined.insert(joined.end(), page2.begin(), page2.end());
  EXPECT_TRUE(blob.data == joined);
  EXPECT_EQ(std::string(reader.records()[1].data.begin(), reader.records()[1].data.end()), "hello");
  EXPECT_EQ(std::string(reader.records()[2].data.begin(), reader.records()[2].data.end()), "abc");
  EXPECT_EQ(reader.records()[2].type, ZaDs::kThumbnailRecord);
  EXPECT_EQ(reader.schemaNames().size(), 3u);
}

// Damaged files fail with a clear error: indexes past the segment index,
// counts past the bytes, a cut file, and two entries sharing one record's
// pages over and over.
TEST(DwgDataStorage, DamagedFiles) {
  auto build = [](int damage) {
    DsFile f;
    std::uint32_t page = f.blobPage(64, 0, 0, 1, Bytes(64, 1));
    std::uint32_t data = f.data({{0x30, blobReference(64, std::vector<std::pair<std::uint32_t, std::uint32_t>>(
                                                              damage == 4 ? 200 : 1, {page, 64}))}});
    std::uint32_t schemas = f.schemaIndex({ZaDbFileLiterals::kDsSchemaAsmData});
    std::uint32_t index = f.dataIndex({{damage == 1 ? 99u : data, 0, 0}});
    Bytes file = f.finish(damage == 2 ? 77 : schemas, index);
    if (damage == 3) file.resize(file.size() / 2);
    if (damage == 5) file[32] = 0xFF, file[33] = 0xFF, file[34] = 0xFF, file[35] = 0x7F;
    return file;
  };
  struct Case {
    const char* what;
    int damage;
    ZaResult result;
  } cases[] = {{"sound", 0, eOk},
               {"data segment past the index", 1, eInvalidIndex},
               {"schema segment past the index", 2, eInvalidIndex},
               {"cut in half", 3, eEndOfFile},
               {"one page named 200 times", 4, eDwgNeedsRecovery},
               {"segment count past the bytes", 5, eEndOfFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dsReadResult(build(c.damage)), c.result);
  }
  EXPECT_EQ(dsReadResult(Bytes(128, 0)), eInvalidIndex) << "a zeroed header";
  EXPECT_EQ(dsReadResult(Bytes(20, 0)), eEndOfFile);
}

// Every record of the corpus's data-storage sections, located and fetched
// one by one, has the bytes a whole read gives; a drawing opened partially
// keeps them located and hands each out by type and handle.
TEST(DwgDataStorage, CorpusRecordsFetchedWhenAskedFor) {
  DsRuntime rt;
  std::size_t files = 0;
  for (const auto& [path, bytes] : dsCorpus()) {
    SCOPED_TRACE(path);
    std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ZaDwgR18FileController container(file);
    container.loadMetadata();
    Bytes section;
    if (!container.readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) continue;
    ++files;
    ZaDs::FileReader whole(section), located(section);
    whole.read();
    located.locate();
    ASSERT_EQ(located.records().size(), whole.records().size());
    for (std::size_t i = 0; i < whole.records().size(); ++i) {
      const ZaDs::StoredRecord& r = located.records()[i];
      ASSERT_TRUE(r.locator && r.data.empty());
      EXPECT_EQ(r.handle, whole.records()[i].handle);
      EXPECT_TRUE(ZaDs::fetchData(*r.locator, section) == whole.records()[i].data);
    }
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> loader = zadbReadDrawing(db.get(), s.get(), nullptr);
    const std::vector<ZaDs::StoredRecord> kept = ZaDs::keptRecords(db.get());
    loader->setPartiallyOpened(true);
    ZaDs::keepRecordsOfRead(db.get(), *loader);
    ASSERT_EQ(ZaDs::keptRecordCount(db.get()), kept.size());
    for (const ZaDs::StoredRecord& r : kept) {
      std::vector<Bytes> data = ZaDs::extractDsData(db.get(), r.type, r.handle);
      EXPECT_NE(std::find(data.begin(), data.end(), r.data), data.end()) << std::hex << r.handle;
    }
  }
  if (files == 0) GTEST_SKIP() << "no drawings with data storage in " ZA_CORPUS_DIR;
}

// A container written by the writer and located holds no record's bytes:
// each is read when it is fetched, from where it lies then (so a change of
// the file's bytes after locating shows), inline and in pages alike.
TEST(DwgDataStorage, WrittenFileRecordsReadOnDemand) {
  auto record = [](std::uint64_t handle, ZaDs::RecordType type, std::size_t size) {
    ZaDs::StoredRecord r{handle, type, type == ZaDs::kAcisDataRecord ? 1u : 0u, Bytes(size)};
    for (std::size_t i = 0; i < size; ++i) r.data[i] = std::uint8_t(handle + i * 13 + i / 253);
    return r;
  };
  const std::vector<ZaDs::StoredRecord> records = {record(0x51, ZaDs::kThumbnailRecord, 700),
                                                   record(0x52, ZaDs::kAcisDataRecord, 2 * 0xFFFB0 + 17),
                                                   record(0x53, ZaDs::kAcisDataRecord, 40)};
  Bytes file = ZaDs::writeFile(records);
  ZaDs::FileReader reader(file);
  reader.locate();
  ASSERT_EQ(reader.records().size(), 3u);
  std::map<std::uint64_t, const ZaDs::StoredRecord*> byHandle;
  for (const ZaDs::StoredRecord& r : reader.records()) {
    EXPECT_TRUE(r.data.empty());
    byHandle[r.handle] = &r;
  }
  ASSERT_EQ(byHandle.size(), 3u);
  for (const ZaDs::StoredRecord& r : records) {
    SCOPED_TRACE(r.handle);
    EXPECT_EQ(byHandle[r.handle]->type, r.type);
    EXPECT_TRUE(ZaDs::fetchData(*byHandle[r.handle]->locator, file) == r.data);
  }
  auto* inlined = dynamic_cast<const ZaDs::DataInFileAsRecord*>(byHandle[0x51]->locator.get());
  ASSERT_TRUE(inlined);
  EXPECT_EQ(inlined->m_size, 700u);
  file[std::size_t(inlined->m_position)] ^= 0xFF;
  EXPECT_EQ(ZaDs::fetchData(*inlined, file)[0], std::uint8_t(records[0].data[0] ^ 0xFF));
  auto* paged = dynamic_cast<const ZaDs::DataInFileAsBlob*>(byHandle[0x52]->locator.get());
  ASSERT_TRUE(paged);
  ASSERT_EQ(paged->m_pages.size(), 2u);
  EXPECT_EQ(paged->m_pages[0].size, 0xFFFB0u);
  EXPECT_EQ(paged->m_pages[1].size, 0xFFFB0u + 17);
}

// Located records whose segment is cut or damaged fail with a clear error
// only when fetched, never reading past the file; the other record still
// reads, and a whole read of the file fails the same way.
TEST(DwgDataStorage, DamagedSegmentsBehindLocators) {
  const Bytes sound = twoRecordsAtTheEnd();
  // The page segment: 48 header bytes, 32 of page fields, the page's 200
  // and padding to 320; the data segment of 256 bytes before it.
  const std::size_t pageSegment = sound.size() - 320, pageLength = pageSegment + 72, pageBytes = pageSegment + 80;
  auto setLength = [](Bytes file, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) file[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    return file;
  };
  ASSERT_EQ(Bytes(sound.begin() + std::ptrdiff_t(pageBytes), sound.begin() + std::ptrdiff_t(pageBytes) + 200),
            Bytes(200, 0xB7));
  struct Case {
    const char* what;
    Bytes file;
    ZaResult page, inlined;
  } cases[] = {
      {"sound", sound, eOk, eOk},
      {"page segment cut in its bytes", Bytes(sound.begin(), sound.begin() + std::ptrdiff_t(pageBytes) + 50), eEndOfFile,
       eOk},
      {"page segment cut in its header", Bytes(sound.begin(), sound.begin() + std::ptrdiff_t(pageSegment) + 20),
       eEndOfFile, eOk},
      {"page longer than its entry", setLength(sound, pageLength, 201), eDwgNeedsRecovery, eOk},
      {"page length past any file", setLength(sound, pageLength, ~0ull), eDwgNeedsRecovery, eOk},
      {"page shorter than its entry", setLength(sound, pageLength, 150), eOk, eOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaDs::FileReader reader(c.file);
    reader.locate();
    ASSERT_EQ(reader.records().size(), 2u);
    Bytes got;
    EXPECT_EQ(dsFetchResult(reader.records()[0], c.file, &got), c.page);
    if (c.page == eOk) {
      EXPECT_EQ(got, Bytes(std::string(c.what) == "sound" ? 200 : 150, 0xB7));
    }
    EXPECT_EQ(dsFetchResult(reader.records()[1], c.file, &got), c.inlined);
    EXPECT_EQ(dsReadResult(c.file), c.page == eOk ? c.inlined : c.page);
  }
  // The inline record cut in its payload (the record area starts 96 bytes
  // into the data segment, the payload 48 after): the page goes too.
  const Bytes cut(sound.begin(), sound.begin() + std::ptrdiff_t(pageSegment - 256 + 96 + 48 + 50));
  ZaDs::FileReader reader(cut);
  reader.locate();
  ASSERT_EQ(reader.records().size(), 2u);
  EXPECT_EQ(dsFetchResult(reader.records()[1], cut), eEndOfFile);
  EXPECT_EQ(dsFetchResult(reader.records()[0], cut), eEndOfFile);
}

// A drawing holding located records reads each when it is asked for; one
// whose bytes are gone fails then, while the others are still handed out.
TEST(DwgDataStorage, DrawingHandsOutLocatedRecords) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const Bytes sound = twoRecordsAtTheEnd();
  auto section = std::make_shared<Bytes>(sound.begin(), sound.end() - 320 + 80 + 50);
  ZaDs::FileReader reader(*section);
  reader.locate();
  ZaDs::keepLocatedRecords(db.get(), reader.records(), section);
  EXPECT_EQ(ZaDs::keptRecordCount(db.get()), 2u);
  EXPECT_EQ(ZaDs::extractDsData(db.get(), ZaDs::kThumbnailRecord, 0x42), std::vector<Bytes>{Bytes(100, 0x5C)});
  EXPECT_TRUE(ZaDs::extractDsData(db.get(), ZaDs::kThumbnailRecord, 0x41).empty());
  EXPECT_THROW(ZaDs::extractDsData(db.get(), ZaDs::kAcisDataRecord, 0x41), ZaError);
  EXPECT_THROW(ZaDs::keptRecords(db.get()), ZaError);
}

// A data-storage section that cannot be read ends a plain read with its
// error; a recovering read reports it under ".dwg file" and goes on.
TEST(DwgDataStorage, DamagedSectionOfARead) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> source = ZaDbDatabase::createObject();
  const Bytes sound = ZaDs::writeFile({{0x1, ZaDs::kThumbnailRecord, 0, Bytes(10, 1)}});
  struct Row {
    const char* what;
    Bytes storage;
    ZaResult plain;
  } rows[] = {{"sound", sound, eOk},
              {"zeroed header", Bytes(128, 0), eInvalidIndex},
              {"cut", Bytes(sound.begin(), sound.begin() + 300), eEndOfFile}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Bytes file = drawingWithStorage(source.get(), r.storage);
    EXPECT_EQ(dsLoadResult(file, nullptr), r.plain);
    DsAudit audit;
    ASSERT_EQ(dsLoadResult(file, &audit), eOk);
    EXPECT_EQ(audit.numErrors(), r.plain == eOk ? 0 : 1);
    const std::vector<std::string> expected = {".dwg file|File section \"AcDb:AcDsPrototype\" has invalid data|Removed"};
    EXPECT_EQ(audit.rows, r.plain == eOk ? std::vector<std::string>() : expected);
  }
}

// The controller writes the records a drawing holds for its live objects
// and reads them back in place of those held, whole or located.
TEST(DwgDataStorage, ControllerWritesAndReadsTheDrawingsRecords) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  {
    ZaSmartPtr<ZaDbDatabase> source = ZaDbDatabase::createObject();
    std::string file;
    for (std::uint8_t b : drawingWithStorage(source.get(), ZaDs::writeFile({}))) file.push_back(char(b));
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(file.data(), file.size());
    zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  std::uint64_t live = 1;
  while (live < 0x400 && db->getZaDbObjectId(ZaDbHandle(live)).isNull()) ++live;
  ASSERT_LT(live, 0x400u);
  // One object may have records of both types.
  const std::uint64_t other = live;
  const std::vector<ZaDs::StoredRecord> records = {{live, ZaDs::kThumbnailRecord, 0, Bytes(300, 3)},
                                                   {other, ZaDs::kAcisDataRecord, 1, Bytes(0x40001, 4)},
                                                   {live + 0x7FFF0, ZaDs::kAcisDataRecord, 1, Bytes(5, 5)}};
  ZaDs::keepRecords(db.get(), records);
  ZaSmartPtr<ZaDs::FileController> controller = ZaRxObjectImpl<ZaDs::FileController>::createObject();
  EXPECT_THROW(controller->write(), ZaError);
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  controller->setDatabase(db.get());
  controller->setStream(stream.get());
  controller->write();
  const std::vector<ZaSmartPtr<ZaDs::Schema>> schemas = ZaDs::keptSchemas(db.get());
  ASSERT_EQ(schemas.size(), 6u);
  EXPECT_EQ(schemas[1]->m_name, ZaAnsiString(ZaDbFileLiterals::kDsSchemaAsmData));
  for (bool partial : {false, true}) {
    SCOPED_TRACE(partial);
    ZaDs::keepRecords(db.get(), {});
    stream->rewind();
    controller->setPartiallyOpened(partial);
    controller->read();
    ASSERT_EQ(ZaDs::keptRecordCount(db.get()), 2u);
    EXPECT_EQ(ZaDs::extractDsData(db.get(), ZaDs::kThumbnailRecord, live), std::vector<Bytes>{records[0].data});
    EXPECT_EQ(ZaDs::extractDsData(db.get(), ZaDs::kAcisDataRecord, other), std::vector<Bytes>{records[1].data});
  }
  ScopedRxClass<ZaDs::FileController> registered;
  ZaSmartPtr<ZaRxObject> made = ZaDs::FileController::desc()->create();
  EXPECT_TRUE(dynamic_cast<ZaDs::FileController*>(made.get()));
  EXPECT_EQ(ZaDs::FileController::desc()->name(), ZaString(L"ZaDs::FileController"));
}

}  // namespace zatest_ZaDwgDataStorageTest
