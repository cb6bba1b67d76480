// The data-storage records a drawing holds: kept from DWG and DXF reads,
// written by saves of either format, the decomposition objects that
// R2000 to 2010 saves carry in their place, and the record set's
// operations by type and handle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDsRecordsSetTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct DsRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
};

/// One group as text: strings as they are, numbers in decimal, a reference
/// as "#<k>" for the k-th of the schema xrecords.
struct Group {
  int code;
  std::string value;
  bool operator==(const Group&) const = default;
};

std::string narrow(const ZaString& text) { return std::string(static_cast<const char*>(text)); }

std::vector<Group> groupsOf(const ZaResBuf* rb, const std::vector<ZaDbObjectId>& xrecords, ZaDbDatabase* db) {
  std::vector<Group> out;
  for (ZaSmartPtr<ZaResBuf> it(const_cast<ZaResBuf*>(rb)); it; it = it->next()) {
    const int code = it->restype();
    std::string value;
    if (code == 1 || code == 2 || code == 102 || code == 1001) value = narrow(it->getString());
    else if (code == 91) value = std::to_string(it->getInt32());
    else if (code == 291) value = it->getBool() ? "1" : "0";
    else if (code == 1070) value = std::to_string(it->getInt16());
    else if (code == 341) {
      const ZaDbObjectId id = it->getObjectId(db);
      for (std::size_t k = 0; k < xrecords.size(); ++k)
        if (xrecords[k] == id) value = "#" + std::to_string(k);
    } else value = std::to_string(int(it->getInt8()));
    out.push_back({code, value});
  }
  return out;
}

/// The groups of real R2010 files (2010/Leader.dxf of the corpus): the
/// thumbnail schema and the handle attribute's schema.
const std::vector<Group> kThumbnailSchema = {
    {1, "AcDb_Thumbnail_Schema"},
    {102, "{ATTRRECORD"}, {341, "#2"}, {2, "AcDbDs::TreatedAsObjectData"}, {280, "1"}, {291, "1"}, {102, "ATTRRECORD}"},
    {102, "{ATTRRECORD"}, {341, "#3"}, {2, "AcDbDs::Legacy"}, {280, "1"}, {291, "1"}, {102, "ATTRRECORD}"},
    {2, "AcDbDs::ID"}, {280, "10"}, {91, "8"},
    {102, "{ATTRRECORD"}, {341, "#4"}, {2, "AcDs:Indexable"}, {280, "1"}, {291, "1"}, {102, "ATTRRECORD}"},
    {102, "{ATTRRECORD"}, {341, "#5"}, {2, "AcDbDs::HandleAttribute"}, {280, "7"}, {282, "1"}, {102, "ATTRRECORD}"},
    {2, "Thumbnail_Data"}, {280, "15"}, {91, "0"}};
const std::vector<Group> kAttributeSchemas[4] = {
    {{1, "AcDbDs::TreatedAsObjectDataSchema"}, {2, "AcDbDs::TreatedAsObjectData"}, {280, "1"}, {91, "0"}},
    {{1, "AcDbDs::LegacySchema"}, {2, "AcDbDs::Legacy"}, {280, "1"}, {91, "0"}},
    {{1, "AcDbDs::IndexedPropertySchema"}, {2, "AcDs:Indexable"}, {280, "1"}, {91, "0"}},
    {{1, "AcDbDs::HandleAttributeSchema"}, {2, "AcDbDs::HandleAttribute"}, {280, "7"}, {91, "1"}, {284, "1"}}};

ZaSmartPtr<ZaDbDictionary> dictAt(ZaDbDatabase* db, const ZaDbObjectId& owner, const wchar_t* key) {
  auto dict = ZaDbDictionary::cast(owner.openObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = dict ? dict->getAt(key) : ZaDbObjectId();
  (void)db;
  return id.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(id.openObject(ZaDb::kForRead).get());
}

ZaSmartPtr<ZaDbDictionary> decomposition(ZaDbDatabase* db) {
  return dictAt(db, db->getNamedObjectsDictionaryId(), L"AcDsDecomposeData");
}

/// The schema xrecords of the drawing's decomposition, in key order.
std::vector<ZaDbObjectId> schemaXrecords(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbDictionary> data = decomposition(db);
  ZaSmartPtr<ZaDbDictionary> schemas = data ? dictAt(db, data->objectId(), L"AcDsSchemas") : nullptr;
  if (!schemas) return ids;
  for (auto it = schemas->newIterator(); !it->done(); it->next()) ids.push_back(it->objectId());
  return ids;
}

std::vector<std::uint64_t> handlesOf(const std::vector<ZaDbObjectId>& ids) {
  std::vector<std::uint64_t> out;
  for (const ZaDbObjectId& id : ids) out.push_back(std::uint64_t(id.getHandle()));
  return out;
}

ZaSmartPtr<ZaDbDatabase> newDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

ZaDs::StoredRecord record(std::uint64_t handle, ZaDs::RecordType type, std::size_t size) {
  ZaDs::StoredRecord r;
  r.handle = handle;
  r.type = type;
  r.schemaIndex = type == ZaDs::kThumbnailRecord ? 0 : 1;
  for (std::size_t i = 0; i < size; ++i) r.data.push_back(std::uint8_t(i * 7 + handle));
  return r;
}

/// Records compared by handle, type and bytes.
std::vector<std::tuple<std::uint64_t, int, Bytes>> keyed(std::vector<ZaDs::StoredRecord> records) {
  std::vector<std::tuple<std::uint64_t, int, Bytes>> out;
  for (const ZaDs::StoredRecord& r : records) out.emplace_back(r.handle, int(r.type), r.data);
  std::sort(out.begin(), out.end());
  return out;
}

/// Those of `records` whose object `db` holds.
std::vector<std::tuple<std::uint64_t, int, Bytes>> presentIn(ZaDbDatabase* db,
                                                              std::vector<std::tuple<std::uint64_t, int, Bytes>> records) {
  std::erase_if(records, [db](const auto& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(std::get<0>(r)));
    return id.isNull() || id.isErased();
  });
  return records;
}

Bytes writtenAs(ZaDbDatabase* db, int type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), type, version);
  Bytes out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

}  // namespace zatest_ZaDsRecordsSetTest
namespace zatest_ZaDsRecordsSetTest {

// The decomposition objects: the extended data, an empty records dictionary
// and six schema xrecords whose groups are those of real files, keyed on an
// 8-second grid 16 apart (made bare first, then replaced with the schemas);
// removed again with all they hold.
TEST(DataStorageRecords, DecompositionObjects) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  // The bare objects: six empty xrecords whose ids are handed out in key order.
  ZaDbObjectId bare[6];
  EXPECT_FALSE(ZaDs::createDsDecomposeRecords(db.get(), bare).isNull());
  EXPECT_EQ(schemaXrecords(db.get()), std::vector<ZaDbObjectId>(bare, bare + 6));
  for (const ZaDbObjectId& id : bare) EXPECT_TRUE(ZaDbXrecord::cast(id.openObject(ZaDb::kForRead).get())->rbChain().isNull());
  const ZaDbObjectId made = ZaDs::saveDsDecomposeData(db.get());
  ASSERT_FALSE(made.isNull());
  ZaSmartPtr<ZaDbDictionary> data = decomposition(db.get());
  ASSERT_TRUE(data);
  EXPECT_EQ(groupsOf(data->xData(L"ACAD").get(), {}, db.get()), (std::vector<Group>{{1001, "ACAD"}, {1070, "2"}}));
  ZaSmartPtr<ZaDbDictionary> records = dictAt(db.get(), made, L"AcDsRecords");
  ASSERT_TRUE(records);
  EXPECT_EQ(records->numEntries(), 0u);
  ZaSmartPtr<ZaDbDictionary> schemas = dictAt(db.get(), made, L"AcDsSchemas");
  ASSERT_TRUE(schemas);
  std::vector<ZaDbObjectId> ids;
  std::vector<long long> keys;
  for (auto it = schemas->newIterator(); !it->done(); it->next()) {
    ids.push_back(it->objectId());
    keys.push_back(std::stoll(narrow(it->name())));
  }
  ASSERT_EQ(ids.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const long long t = keys[k] - 0x7FFFF000010LL - 16 * (long long)k;
    EXPECT_EQ(t, keys[0] - 0x7FFFF000010LL);
    EXPECT_EQ(t & ~0xFFFFF8LL, 0);
    auto x = ZaDbXrecord::cast(ids[k].openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(x);
    std::vector<Group> expected = k == 0 ? kThumbnailSchema : k == 1 ? kThumbnailSchema : kAttributeSchemas[k - 2];
    if (k == 1) {
      expected.front().value = "AcDb3DSolid_ASM_Data";
      expected[expected.size() - 3].value = "ASM_Data";
    }
    EXPECT_EQ(groupsOf(x->rbChain(db.get()).get(), ids, db.get()), expected);
  }
  data = nullptr;
  records = nullptr;
  schemas = nullptr;
  ZaDs::removeDsDecomposeData(db.get());
  EXPECT_FALSE(decomposition(db.get()));
  EXPECT_TRUE(made.isErased());
  for (const ZaDbObjectId& id : ids) EXPECT_TRUE(id.isErased());
}

// Records made in memory go into 2013 and later DWG and DXF files (those of
// objects that are gone left out) and come back from each; R2000 to 2010
// saves of a drawing with thumbnails carry the decomposition objects, which
// the drawing saved does not keep and a drawing read from such a file keeps
// once.
TEST(DataStorageRecords, MadeInMemoryThroughEachForm) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  const std::uint64_t space = std::uint64_t(db->modelSpaceId().getHandle());
  const std::uint64_t layers = std::uint64_t(db->getLayerTableId().getHandle());
  ZaDs::keepRecords(db.get(), {record(space, ZaDs::kThumbnailRecord, 300), record(layers, ZaDs::kAcisDataRecord, 70000),
                               record(0xFFFFF0, ZaDs::kAcisDataRecord, 10)});
  const auto live = keyed(ZaDs::liveRecords(db.get()));
  ASSERT_EQ(live.size(), 2u);
  for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
    SCOPED_TRACE(type);
    Bytes out = writtenAs(db.get(), type, ZaDb::kDHL_1032);
    DwgDrawing back(std::string(out.begin(), out.end()));
    EXPECT_EQ(keyed(ZaDs::keptRecords(back.db.get())), live);
  }
  EXPECT_FALSE(decomposition(db.get()));
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1024}) {
    SCOPED_TRACE(int(version));
    Bytes out = writtenAs(db.get(), ZaDb::kDwg, version);
    DwgDrawing back(std::string(out.begin(), out.end()));
    EXPECT_FALSE(decomposition(db.get()));
    EXPECT_EQ(schemaXrecords(back.db.get()).size(), 6u);
    // Saved again in its version, the drawing read keeps its own objects.
    ZaDs::keepRecords(back.db.get(), ZaDs::keptRecords(db.get()));
    Bytes again;
    zadwgSaveAs(back.db.get(), version, again, back.loader(), 7);
    DwgDrawing twice(std::string(again.begin(), again.end()));
    EXPECT_EQ(handlesOf(schemaXrecords(twice.db.get())), handlesOf(schemaXrecords(back.db.get())));
  }
  Bytes r2013 = writtenAs(db.get(), ZaDb::kDwg, ZaDb::kDHL_1027);
  EXPECT_TRUE(schemaXrecords(DwgDrawing(std::string(r2013.begin(), r2013.end())).db.get()).empty());
  ZaDs::keepRecords(db.get(), {record(layers, ZaDs::kAcisDataRecord, 5)});
  Bytes plain = writtenAs(db.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  EXPECT_TRUE(schemaXrecords(DwgDrawing(std::string(plain.begin(), plain.end())).db.get()).empty())
      << "only thumbnails ask for the decomposition";
}

// Corpus drawings with data storage keep it through a save in the other
// format: DWG read, DXF written and read, DWG written and read.
TEST(DataStorageRecords, CorpusAcrossFormats) {
  DsRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2018.dwg", "2018/Constraints.dwg", "2013/Leader.dwg"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    DwgDrawing first(dwgFileBytes(path));
    const auto records = keyed(ZaDs::liveRecords(first.db.get()));
    if (records.empty()) continue;
    Bytes dxf = writtenAs(first.db.get(), ZaDb::kDxf, ZaDb::kDHL_1032);
    ZaSmartPtr<ZaDbDatabase> second = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(second.get(), std::string(dxf.begin(), dxf.end()));
    EXPECT_EQ(keyed(loader->contents().dataStorage), records);
    // Objects kept as read (classes this program lacks) are left out of a
    // file of another form, and their records with them.
    EXPECT_EQ(keyed(ZaDs::liveRecords(second.get())), presentIn(second.get(), records));
    EXPECT_EQ(keyed(ZaDs::keptRecords(second.get())), records);
    Bytes dwg;
    zadwgSaveAs(second.get(), ZaDb::kDHL_1032, dwg, nullptr, 7);
    DwgDrawing third(std::string(dwg.begin(), dwg.end()));
    EXPECT_EQ(keyed(ZaDs::liveRecords(third.db.get())), presentIn(third.db.get(), records));
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG with data storage in " ZA_CORPUS_DIR;
}

// Catches records of another type or handle answered, a record held in
// memory handed out twice or after one left in the file, one left in the
// file handed over (and gone), a stream added from its position or moved,
// and clear taking the schemas: the operations of a drawing's record set.
TEST(DataStorageRecords, RecordSetOperations) {
  DsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->dsRecordsSet(), nullptr);
  ZaDs::StoredRecord located = record(0x40, ZaDs::kThumbnailRecord, 0);
  located.locator = std::make_shared<ZaDs::DataInFileAsRecord>(2, 3);
  ZaDs::keepLocatedRecords(db.get(), {record(0x40, ZaDs::kAcisDataRecord, 4), located},
                           std::make_shared<const Bytes>(Bytes{9, 8, 7, 6, 5, 4}));
  ZaDs::RecordsSet* set = ZaDbDatabaseImpl::getImpl(db.get())->dsRecordsSet();
  ASSERT_NE(set, nullptr);
  const struct {
    ZaDs::RecordType type;
    std::uint64_t handle;
    bool held;
  } cases[] = {{ZaDs::kThumbnailRecord, 0x40, true}, {ZaDs::kAcisDataRecord, 0x40, true},
               {ZaDs::kThumbnailRecord, 0x41, false}, {ZaDs::kAcisDataRecord, 0x3F, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(set->hasDsRecords(c.type, ZaDbHandle(c.handle)), c.held);
  }
  const auto bytesOf = [](const ZaSmartPtr<ZaStreamBuf>& stream) {
    Bytes out;
    if (!stream) return out;
    EXPECT_EQ(stream->tell(), 0u);
    out.resize(std::size_t(stream->length()));
    stream->getBytes(out.data(), std::uint32_t(out.size()));
    return out;
  };
  Bytes added = {1, 2, 3};
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(added.data(), added.size(), 0);
  stream->seek(2, ZaDb::kSeekFromStart);
  set->addDsRecord(ZaDs::kThumbnailRecord, ZaDbHandle(0x41), stream.get());
  EXPECT_EQ(stream->tell(), 2u);
  EXPECT_TRUE(set->hasDsRecords(ZaDs::kThumbnailRecord, ZaDbHandle(0x41)));
  EXPECT_EQ(bytesOf(set->extractDsAcisData(ZaDs::kThumbnailRecord, ZaDbHandle(0x41))), added);
  EXPECT_FALSE(set->hasDsRecords(ZaDs::kThumbnailRecord, ZaDbHandle(0x41)));
  EXPECT_TRUE(set->extractDsAcisData(ZaDs::kThumbnailRecord, ZaDbHandle(0x41)).isNull());
  // Left in the file: read each time, and held.
  EXPECT_EQ(bytesOf(set->extractDsAcisData(ZaDs::kThumbnailRecord, ZaDbHandle(0x40))), Bytes({7, 6, 5}));
  EXPECT_EQ(bytesOf(set->extractDsAcisData(ZaDs::kThumbnailRecord, ZaDbHandle(0x40))), Bytes({7, 6, 5}));
  ZaDs::appendRecord(db.get(), record(0x40, ZaDs::kThumbnailRecord, 2));
  EXPECT_EQ(bytesOf(set->extractDsAcisData(ZaDs::kThumbnailRecord, ZaDbHandle(0x40))), record(0x40, ZaDs::kThumbnailRecord, 2).data);
  EXPECT_EQ(ZaDs::keptRecordCount(db.get()), 2u);
  ZaDs::initializeDsSchema(db.get(), nullptr);
  EXPECT_TRUE(set->hasDsRecords());
  set->clear();
  EXPECT_FALSE(set->hasDsRecords());
  EXPECT_EQ(ZaDs::keptRecordCount(db.get()), 0u);
  EXPECT_EQ(ZaDs::keptSchemas(db.get()).size(), 6u);
}

}  // namespace zatest_ZaDsRecordsSetTest
