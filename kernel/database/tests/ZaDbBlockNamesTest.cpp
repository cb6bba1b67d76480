// Names of anonymous blocks: a two-character anonymous name takes the
// record's index in the block table, so that any number of them can share
// the table.
#include <gtest/gtest.h>

#include "ZaDbBlockTableRecord.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbSymbolTables.h"
#include "ZaDbTestDatabase.h"
#include "ZaResBuf.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDbBlockNamesTest {
struct NamesRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbBlockTable> blockTable;
};

/// A database with an empty block table.
struct NamesFixture {
  NamesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabase, kZaRxObjAttach};
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::createObject();
  NamesFixture() {
    zaTestKeepErasedObjects(db.get());
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(table.get());
  }
  ~NamesFixture() {
    table = nullptr;
    db = nullptr;
  }
  ZaSmartPtr<ZaDbBlockTableRecord> add(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(name);
    table->add(block.get());
    return block;
  }
};
}  // namespace zatest_ZaDbBlockNamesTest
using namespace zatest_ZaDbBlockNamesTest;

// Catches a second anonymous block refused as a duplicate, an index taken
// from elsewhere than the record's place in the table, a table that no
// longer finds the records by their names, and the anonymous mark not
// following a rename.
TEST(ZaDbBlockNames, AnonymousNamesTakeTheirIndex) {
  NamesFixture f;
  f.add(L"Door");
  ZaSmartPtr<ZaDbBlockTableRecord> u1 = f.add(L"*U"), u2 = f.add(L"*U");
  EXPECT_EQ(u1->getName(), ZaString(L"*U1"));
  EXPECT_EQ(u2->getName(), ZaString(L"*U2"));
  EXPECT_TRUE(u1->isAnonymous());
  EXPECT_EQ(f.table->getAt(L"*u2"), u2->objectId());
  EXPECT_FALSE(f.table->getAt(L"Door").isNull());

  ZaSmartPtr<ZaDbBlockTableRecord> door =
      ZaDbBlockTableRecord::cast(f.table->getAt(L"Door").openObject(ZaDb::kForWrite).get());
  door->setName(L"*X");
  EXPECT_EQ(door->getName(), ZaString(L"*X0"));
  EXPECT_TRUE(door->isAnonymous());
  door->setName(L"Window");
  EXPECT_EQ(door->getName(), ZaString(L"Window"));
  EXPECT_FALSE(door->isAnonymous());
  EXPECT_EQ(f.table->getAt(L"Window"), door->objectId());

  ZaSmartPtr<ZaDbBlockTableRecord> loose(new ZaDbBlockTableRecord, kZaRxObjAttach);
  loose->setName(L"*U");
  EXPECT_EQ(loose->getName(), ZaString(L"*U"));  // no table, no index
}
