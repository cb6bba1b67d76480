// Record names for files of AC1014 and older: shortened, converted and made
// unique before the save, the long name kept for the round trip and given
// back after loading; flags of dependent records fixed after loading.
#include <gtest/gtest.h>

#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTableNames.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRecordNamesOldFilesTest {

struct NamesRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  StandardTableClasses tables;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

struct NamesFixture {
  NamesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  NamesFixture() { db->addZaDbObject(table.get()); }
  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  }
  /// The record of `id`, open for write, as a record just read from a file.
  ZaSmartPtr<ZaDbSymbolTableRecord> loaded(const ZaDbObjectId& id) {
    static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
    return open(id);
  }
  ZaSmartPtr<ZaDbSymbolTableRecord> open(const ZaDbObjectId& id) {
    return ZaDbSymbolTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite, true).get());
  }
  ZaString nameAfterSave(const ZaDbObjectId& id, ZaDb::DwgVersion version, ZaDb::SaveType type = ZaDb::kDxf) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = open(id);
    record->convertForSave(version, type);
    return record->getName();
  }
  /// The round-trip xrecord's chain as (code, text) pairs; empty when none.
  std::vector<std::pair<int, std::wstring>> roundTrip(const ZaDbObjectId& id) {
    std::vector<std::pair<int, std::wstring>> items;
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(open(id)->extensionDictionary().openObject(ZaDb::kForRead).get());
    if (!dict) return items;
    ZaSmartPtr<ZaDbObject> opened = dict->getAt(L"ACAD_XREC_ROUNDTRIP").openObject(ZaDb::kForRead);
    auto xrec = ZaDbXrecord::cast(opened.get());
    if (!xrec) return items;
    for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(); rb; rb = rb->next())
      items.emplace_back(rb->restype(), rb->getString().c_str());
    return items;
  }
};

// Names cut to 26 characters, characters older names refuse replaced,
// upper-cased, and a second name that shortens alike made unique; newer
// versions keep every name.
TEST(ZaDbRecordNamesOldFiles, ShortenedConvertedAndUnique) {
  struct Row {
    const wchar_t* name;
    const wchar_t* saved;
  };
  const Row rows[] = {
      {L"Level 1 (Architectural)", L"LEVEL_1__ARCHITECTURAL_"},
      {L"my layer", L"MY_LAYER"},
      {L"a.b(c)", L"A_B_C_"},
      {L"Plan+Section&1", L"PLAN_SECTION_1"},
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ_one", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ_two", L"ABCDEFGHIJKLMNOPQRSTUVWXY0"},
      {L"walls", L"WALLS"},
  };
  NamesFixture f;
  std::vector<ZaDbObjectId> ids;
  for (const Row& row : rows) ids.push_back(f.addLayer(row.name));
  ZaDbObjectId kept = f.addLayer(L"Kept (long) name for newer files");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(rows[i].name)));
    EXPECT_EQ(f.nameAfterSave(ids[i], ZaDb::kDHL_1014), rows[i].saved);
    EXPECT_EQ(f.table->getAt(rows[i].saved), ids[i]);  // the table is keyed on the new name
    EXPECT_TRUE(f.roundTrip(ids[i]).empty());          // DXF keeps no long names
  }
  EXPECT_EQ(f.nameAfterSave(kept, ZaDb::kDHL_1015), L"Kept (long) name for newer files");
}

// A DWG save keeps the long name beside the short one; loading gives it
// back and leaves no round-trip data behind.
TEST(ZaDbRecordNamesOldFiles, LongNameRoundTrip) {
  NamesFixture f;
  ZaDbObjectId id = f.addLayer(L"Wall Section Details Level Two");
  EXPECT_EQ(f.nameAfterSave(id, ZaDb::kDHL_1014, ZaDb::kDwg), L"WALL_SECTION_DETAILS_LEVEL");
  using Items = std::vector<std::pair<int, std::wstring>>;
  EXPECT_EQ(f.roundTrip(id),
            (Items{{102, L"EXTNAMES"}, {1, L"WALL_SECTION_DETAILS_LEVEL"}, {2, L"Wall Section Details Level Two"}}));
  f.loaded(id)->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  EXPECT_EQ(f.open(id)->getName(), L"Wall Section Details Level Two");
  EXPECT_EQ(f.table->getAt(L"Wall Section Details Level Two"), id);
  EXPECT_TRUE(f.roundTrip(id).empty());
  EXPECT_TRUE(f.open(id)->extensionDictionary().isNull());
}

// Loading: a dependent flag without block or "|" is stale and cleared; a
// dependent record goes when VISRETAIN is off.
TEST(ZaDbRecordNamesOldFiles, DependentFlagsAfterLoading) {
  NamesFixture f;
  ZaDbObjectId stale = f.addLayer(L"Walls"), dependent = f.addLayer(L"X|Doors");
  f.open(stale)->setFlags(0x30);
  f.open(dependent)->setFlags(0x10);
  ZaDbDatabaseImpl::getImpl(f.db.get())->setVISRETAIN(false);
  f.loaded(stale)->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  f.loaded(dependent)->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  EXPECT_EQ(f.open(stale)->flags() & 0x30, 0);
  EXPECT_TRUE(dependent.isErased());
  EXPECT_FALSE(f.table->has(L"X|Doors"));
}

// Splitting a block name read from a file into its stored part and index.
TEST(ZaDbRecordNamesOldFiles, BlockNameWithIndex) {
  struct Row {
    const wchar_t* in;
    int version;
    const wchar_t* name;
    const wchar_t* output;
    bool ok;
  };
  const Row rows[] = {
      {L"*u5", 33, L"*u", L"*u5", true}, {L"*PAPER_SPACE12", 33, L"*PAPER_SPACE", L"*PAPER_SPACE12", true},
      {L"*X", 16, L"*X", L"*X", true},   {L"*X", 33, L"*X", L"*X", false},
      {L"*", 33, L"*U", L"*U", false},   {L"Door", 33, L"Door", L"Door", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.in)) + " " + std::to_string(row.version));
    ZaString name = row.in, output;
    EXPECT_EQ(ZaDbBlockTableRecordImpl::verifyNameWithIndex(name, output, row.version), row.ok);
    EXPECT_EQ(name, row.name);
    EXPECT_EQ(output, row.output);
  }
  NamesRuntime rt;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  EXPECT_ZA_ERROR(block->setNameFromDXF(L"", 33), eEmptyRecordName);
  block->setNameFromDXF(L"*U12", 33);
  EXPECT_EQ(block->getName(), L"*U12");
}

/// A block table and an application table in the fixture's database.
struct BlockNamesFixture : NamesFixture {
  ZaSmartPtr<ZaDbBlockTable> blocks = ZaDbBlockTable::createObject();
  ZaSmartPtr<ZaDbRegAppTable> apps = ZaDbRegAppTable::createObject();
  BlockNamesFixture() {
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(blocks.get());
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().regAppTable = db->addZaDbObject(apps.get());
  }
  ZaDbObjectId addBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    return blocks->add(block.get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite, true);
    return ZaDbBlockTableRecord::cast(object.get());
  }
};

// A block saved for R2004 keeps scaling, explodable and insert units in the
// "Edit" xrecord and the "ACAD" extended data; loading gives them back.
// An R12 DXF save drops the space blocks; loading R12 names them again.
TEST(ZaDbRecordNamesOldFiles, BlockSettingsForOlderFiles) {
  BlockNamesFixture f;
  const ZaDbObjectId door = f.addBlock(L"Door");
  {
    ZaSmartPtr<ZaDbBlockTableRecord> b = f.block(door);
    b->setBlockScaling(1);
    b->setExplodable(false);
    b->blockImpl()->m_insertUnits = 4;
    b->convertForSave(ZaDb::kDHL_1800, ZaDb::kDwg);
  }
  {
    ZaSmartPtr<ZaDbBlockTableRecord> b = f.block(door);
    ZaSmartPtr<ZaResBuf> xdata = b->xData(L"ACAD");
    ASSERT_TRUE(xdata);
    b->setBlockScaling(0);
    b->setExplodable(true);
    b->blockImpl()->m_insertUnits = 0;
  }
  static_cast<ZaDbStub*>(door)->setFlag(ZaDbStub::kStubComposed, false);
  f.block(door)->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1800, nullptr);
  ZaSmartPtr<ZaDbBlockTableRecord> b = f.block(door);
  EXPECT_EQ(b->blockScaling(), 1);
  EXPECT_FALSE(b->explodable());
  EXPECT_EQ(b->blockImpl()->m_insertUnits, 4);

  const ZaDbObjectId model = f.addBlock(L"*Model_Space"), paper = f.addBlock(L"$PAPER_SPACE");
  f.block(model)->convertForSave(ZaDb::kDHL_1009, ZaDb::kDxf);
  EXPECT_TRUE(model.isErased());
  static_cast<ZaDbStub*>(paper)->setFlag(ZaDbStub::kStubComposed, false);
  f.block(paper)->composeForLoad(ZaDb::kDxf, ZaDb::kDHL_1009, nullptr);
  EXPECT_EQ(f.block(paper)->getName(), L"*Paper_Space");
  EXPECT_EQ(f.blocks->getAt(L"*Paper_Space"), paper);
}

}  // namespace zatest_ZaDbRecordNamesOldFilesTest
