// Data-storage records handed between the forms of a drawing: the ACDSDATA
// section of a DXF read reaches a DWG save, and the data-storage section
// of that DWG, read again, reaches a DXF save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"

namespace zatest_ZaDxfDwgDataStorageTest {

/// Layouts of their own class, so that DWG saves keep them (and the
/// thumbnails their records hold).
struct DsHandOffRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
};

/// The records of objects `db` has (a DWG save leaves out objects kept as
/// read, such as solids of a modeler not loaded, and their data with them).
std::vector<ZaDs::StoredRecord> dsHandOffOf(ZaDbDatabase* db, std::vector<ZaDs::StoredRecord> records) {
  std::erase_if(records, [db](const ZaDs::StoredRecord& r) { return db->getZaDbObjectId(ZaDbHandle(r.handle)).isNull(); });
  return records;
}

/// (type, handle, data) of each record, sorted.
std::vector<std::tuple<int, std::uint64_t, std::vector<std::uint8_t>>> dsHandOffFacts(
    const std::vector<ZaDs::StoredRecord>& records) {
  std::vector<std::tuple<int, std::uint64_t, std::vector<std::uint8_t>>> facts;
  for (const ZaDs::StoredRecord& r : records) facts.emplace_back(int(r.type), r.handle, r.data);
  std::sort(facts.begin(), facts.end());
  return facts;
}

/// The records `db` holds and, as thumbnail records, the PNG previews its
/// layouts took from theirs when it was read.
std::vector<ZaDs::StoredRecord> dsHandOffHeld(ZaDbDatabase* db) {
  std::vector<ZaDs::StoredRecord> held = ZaDs::liveRecords(db);
  auto dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(false).safeOpenObject().get());
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(it->objectId().safeOpenObject().get());
    std::size_t size = 0;
    const auto* png = static_cast<const std::uint8_t*>(layout->thumbnailBitmap(size));
    if (!png) continue;
    ZaDs::StoredRecord record;
    record.handle = std::uint64_t(it->objectId().getHandle()), record.type = ZaDs::kThumbnailRecord;
    record.data.assign(png, png + size);
    held.push_back(record);
  }
  return held;
}

std::string dsHandOffDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, contents, out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

}  // namespace zatest_ZaDxfDwgDataStorageTest
namespace zatest_ZaDxfDwgDataStorageTest {

// Corpus DXF drawings with a data-storage section: saved as DWG of 2013 and
// 2018, the DWG read keeps the same records (the thumbnails as the previews
// of their layouts), and its save as DXF writes them again.
TEST(DxfDwgDataStorage, CorpusRecordsThroughDwgAndBack) {
  DsHandOffRuntime rt;
  int files = 0;
  for (const char* name : {"2013/Constraints.dxf", "2013/Leader.dxf", "2018/Constraints.dxf", "2018/Leader.dxf",
                           "example_2018.dxf"}) {
    const std::filesystem::path path = std::filesystem::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!std::filesystem::exists(path)) continue;
    ++files;
    const std::string bytes = dwgFileBytes(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
      SCOPED_TRACE(std::string(name) + " as " + ZaDb::DwgVersionToStr(version));
      std::vector<std::uint8_t> dwg;
      zadwgSaveAs(db.get(), version, dwg);
      DwgDrawing back(std::string(dwg.begin(), dwg.end()));
      ASSERT_TRUE(back.loader());
      const auto expected = dsHandOffFacts(dsHandOffOf(back.db.get(), loader->contents().dataStorage));
      // Every drawing has at least the thumbnail of a layout.
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(dsHandOffFacts(dsHandOffHeld(back.db.get())), expected);
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      ZaSmartPtr<ZaDbDxfLoader> reread =
          readDrawing(again.get(), dsHandOffDxf(back.db.get(), ZaDbDxfContents(), version));
      EXPECT_TRUE(reread->contents().dataStorageRead);
      EXPECT_EQ(dsHandOffFacts(reread->contents().dataStorage), expected);
    }
  }
  if (files == 0) GTEST_SKIP() << "no corpus drawing with a data-storage section";
}

// Records of objects the drawing no longer has are not handed on; a
// drawing read without a section keeps none.
TEST(DxfDwgDataStorage, KeptRecordsOfLiveObjectsOnly) {
  DsHandOffRuntime rt;
  const std::string lines =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), lines + "0\nEOF\n");
  EXPECT_TRUE(ZaDs::liveRecords(db.get()).empty());
  ZaDs::StoredRecord live, gone;
  live.handle = 0x30, live.type = ZaDs::kAcisDataRecord, live.data = {1, 2, 3};
  gone.handle = 0x77, gone.type = ZaDs::kAcisDataRecord, gone.data = {4};
  ZaDs::keepRecords(db.get(), {live, gone});
  EXPECT_EQ(dsHandOffFacts(ZaDs::liveRecords(db.get())), dsHandOffFacts({live}));
  db->getZaDbObjectId(ZaDbHandle(0x30)).openObject(ZaDb::kForWrite)->erase();
  EXPECT_TRUE(ZaDs::liveRecords(db.get()).empty());
}

}  // namespace zatest_ZaDxfDwgDataStorageTest
