// Symbol tables: lookup by name without regard to case (in any locale),
// insertion order, duplicate and invalid names, renames, the iterator,
// and the common record fields through the copy filer.
#include "database/symtab/ZaDbSymbolTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_symtab {
struct SymRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> withDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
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

/// A database without standard contents and a layer table in it, open
/// for write while the fixture lives.
struct SymFixture {
  SymRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  SymFixture() { db->addZaDbObject(table.get()); }

  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  }
  ZaSmartPtr<ZaDbLayerTableRecord> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbLayerTableRecord::cast(id.safeOpenObject(mode, true).get());
  }
  std::vector<std::wstring> names(bool fromStart = true, bool skipErased = true) {
    std::vector<std::wstring> out;
    for (auto it = table->newIterator(fromStart, skipErased); !it->done(); it->step(fromStart, skipErased))
    {
      ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead, true);
      out.push_back(record ? record->getName().c_str() : L"<gone>");
    }
    return out;
  }
};

/// Keeps the process locale for one test.
struct ScopedLocale {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  explicit ScopedLocale(const char* name) { std::setlocale(LC_ALL, name); }
  ~ScopedLocale() { std::setlocale(LC_ALL, saved.c_str()); }
};

// Catches lookups that depend on letter case or on the user's locale (the
// Turkish dotted and dotless i), and iteration in name rather than
// insertion order.
TEST(ZaDbSymbolTable, LookupIgnoresCaseInAnyLocaleAndIterationKeepsOrder) {
  ScopedLocale turkish("tr_TR.UTF-8");
  SymFixture f;
  const ZaDbObjectId walls = f.addLayer(L"Walls");
  const ZaDbObjectId info = f.addLayer(L"info");
  const ZaDbObjectId doors = f.addLayer(L"Doors");
  const std::pair<const wchar_t*, ZaDbObjectId> rows[] = {
      {L"WALLS", walls}, {L"walls", walls}, {L"INFO", info}, {L"Info", info},
      {L"dOORS", doors}, {L"Window", ZaDbObjectId()}, {L"", ZaDbObjectId()},
  };
  for (auto& [name, id] : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    EXPECT_EQ(f.table->getAt(name), id);
    EXPECT_EQ(f.table->has(name), !id.isNull());
  }
  EXPECT_TRUE(f.table->has(doors));
  EXPECT_EQ(f.names(), (std::vector<std::wstring>{L"Walls", L"info", L"Doors"}));
  EXPECT_EQ(f.names(false), (std::vector<std::wstring>{L"Doors", L"info", L"Walls"}));
  auto it = f.table->newIterator();
  ASSERT_TRUE(it->seek(doors));
  EXPECT_EQ(it->getRecordId(), doors);
  EXPECT_FALSE(it->seek(ZaDbObjectId()));
}

// Catches a second live record of a name, a lost existing id in the
// error, an erased namesake that blocks the name, and records without a
// name or of the wrong class getting in.
TEST(ZaDbSymbolTable, AddRefusesDuplicatesEmptyNamesAndForeignClasses) {
  SymFixture f;
  const ZaDbObjectId walls = f.addLayer(L"Walls");
  try {
    f.addLayer(L"WALLS");
    FAIL() << "duplicate accepted";
  } catch (const ZaError_DuplicateRecordName& e) {
    EXPECT_EQ(e.code(), eDuplicateRecordName);
    EXPECT_EQ(e.existingRecordId(), walls);
  }
  ZaSmartPtr<ZaDbLayerTableRecord> unnamed = ZaDbLayerTableRecord::createObject();
  EXPECT_ZA_ERROR(f.table->add(unnamed.get()), eEmptyRecordName);
  ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::createObject();
  linetype->setName(L"Dashed");
  EXPECT_ZA_ERROR(f.table->add(linetype.get()), eNotThatKindOfClass);
  f.open(walls)->erase(true);
  EXPECT_FALSE(f.table->has(L"walls"));
  EXPECT_TRUE(f.table->getAt(L"walls").isNull());
  const ZaDbObjectId again = f.addLayer(L"walls");
  EXPECT_EQ(f.table->getAt(L"Walls"), again);
  EXPECT_EQ(f.names(true, false).size(), 2u);
  EXPECT_EQ(f.names(), (std::vector<std::wstring>{L"walls"}));
}

// Catches a rename that leaves the index stale, refuses a change of case
// only, or takes another live record's name.
TEST(ZaDbSymbolTable, RenameRekeysTheIndex) {
  SymFixture f;
  const ZaDbObjectId walls = f.addLayer(L"Walls");
  const ZaDbObjectId doors = f.addLayer(L"Doors");
  f.open(walls)->setName(L"Zones");
  EXPECT_EQ(f.table->getAt(L"zones"), walls);
  EXPECT_TRUE(f.table->getAt(L"walls").isNull());
  f.open(walls)->setName(L"ZONES");
  EXPECT_EQ(f.open(walls, ZaDb::kForRead)->getName(), ZaString(L"ZONES"));
  try {
    f.open(doors)->setName(L"zones");
    FAIL() << "rename onto a live record accepted";
  } catch (const ZaError_DuplicateRecordName& e) {
    EXPECT_EQ(e.existingRecordId(), walls);
  }
  EXPECT_EQ(f.table->getAt(L"Doors"), doors);
  EXPECT_EQ(f.table->getAt(L"zones"), walls);
  EXPECT_ZA_ERROR(f.open(doors)->setName(L""), eEmptyRecordName);
}

// Catches characters let through or refused against the name rules: "*"
// only in front and only for blocks, space and bar only inside.
TEST(ZaDbSymbolTable, NameCharacterRules) {
  SymRuntime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  const struct {
    const wchar_t* name;
    bool validLayer, validBlock;
  } rows[] = {
      {L"A|B", true, true},   {L"|AB", false, false}, {L"AB|", false, false}, {L" AB", false, false},
      {L"AB ", false, false}, {L"A B", true, true},   {L"*U2", false, true},  {L"*", false, false},
      {L"a*b", false, false}, {L"x<y", false, false}, {L"\u00e9t\u00e9", true, true},
      {L"tab\there", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.name)));
    EXPECT_EQ(layer->recordImpl()->verifyName(row.name, false) == -1, row.validLayer);
    EXPECT_EQ(block->recordImpl()->verifyName(row.name, false) == -1, row.validBlock);
  }
  EXPECT_ZA_ERROR(layer->setName(L"a:b"), eInvalidSymbolTableName);
  EXPECT_ZA_ERROR(layer->recordImpl()->verifyName(std::wstring(65535, L'a').c_str(), false), eInvalidInput);
}

// Catches holes, order or the whole flag byte lost when a table and a
// record go through the in-memory copy filer.
TEST(ZaDbSymbolTable, CopyFilerRoundTrip) {
  SymFixture f;
  const ZaDbObjectId a = f.addLayer(L"A");
  const ZaDbObjectId b = f.addLayer(L"B");
  f.table->tableImpl()->removeRecord(a);
  auto filer = zadbCreateCopyFiler(f.db.get());
  ASSERT_EQ(f.table->dwgOutFields(filer.get()), eOk);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbLayerTable> copy = ZaDbLayerTable::createObject();
  f.db->addZaDbObject(copy.get());
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->tableImpl()->items().size(), 2u);
  EXPECT_EQ(copy->getAt(L"b"), b);
  EXPECT_TRUE(copy->getAt(L"a").isNull());

  ZaSmartPtr<ZaDbLayerTableRecord> layer = f.open(b);
  layer->setFlags(0x50);
  auto recFiler = zadbCreateCopyFiler(f.db.get());
  ASSERT_EQ(layer->dwgOutFields(recFiler.get()), eOk);
  recFiler->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbLayerTableRecord> back = ZaDbLayerTableRecord::createObject();
  ASSERT_EQ(back->dwgInFields(recFiler.get()), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"B"));
  EXPECT_EQ(back->flags(), 0x50);
}

// Catches an erased record brought back onto a name a live record took
// meanwhile, and a table whose index keeps the key of a record that was
// erased for good (later lookups then miss).
TEST(ZaDbSymbolTable, UneraseAndPermanentErasure) {
  SymFixture f;
  const ZaDbObjectId walls = f.addLayer(L"Walls");
  f.db->startTransaction();
  f.open(walls)->erase(true);
  const ZaDbObjectId other = f.addLayer(L"WALLS");
  EXPECT_EQ(f.open(walls)->erase(false), eDuplicateRecordName);
  EXPECT_TRUE(walls.isErased());
  f.open(other)->erase(true);
  EXPECT_EQ(f.open(walls)->erase(false), eOk);
  EXPECT_EQ(f.table->getAt(L"walls"), walls);
  f.db->endTransaction();

  for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"}) f.addLayer(name);
  f.open(f.table->getAt(L"b"))->erase(true);
  for (const wchar_t* name : {L"a", L"c", L"d", L"e", L"Walls"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    EXPECT_FALSE(f.table->getAt(name).isNull());
  }
}

}  // namespace zatest_symtab
