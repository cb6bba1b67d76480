// Names of anonymous blocks: a two-character anonymous name takes the
// record's index in the block table, so that any number of them can share
// the table.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBlockNamesTest {
struct NamesRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbBlockReference> reference;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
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
namespace zatest_ZaDbBlockNamesTest {

// Catches a second anonymous block refused as a duplicate, an index taken
// from elsewhere than the record's place in the table, a table that no
// longer finds the records by their names, and the anonymous mark or the
// copy name not following a rename.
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
  EXPECT_EQ(door->blockImpl()->m_keyName, ZaString(L"*X"));  // the copy name, without the index
  EXPECT_TRUE(door->isAnonymous());
  door->setName(L"Window");
  EXPECT_EQ(door->getName(), ZaString(L"Window"));
  EXPECT_EQ(door->blockImpl()->m_keyName, ZaString(L"Window"));
  EXPECT_FALSE(door->isAnonymous());
  EXPECT_EQ(f.table->getAt(L"Window"), door->objectId());

  ZaSmartPtr<ZaDbBlockTableRecord> loose(new ZaDbBlockTableRecord, kZaRxObjAttach);
  loose->setName(L"*U");
  EXPECT_EQ(loose->getName(), ZaString(L"*U"));  // no table, no index
}

// Catches an R12 reference to a block its file does not define left
// without a block, and an anonymous name taken over whole instead of
// numbered by the table.
TEST(ZaDbBlockNames, R12ReferenceToAMissingBlockMakesIt) {
  NamesFixture f;
  f.add(L"*U");
  for (const wchar_t* name : {L"Door", L"*U7"}) {
    SCOPED_TRACE(ZaString(name).c_str());
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    f.db->addZaDbObject(ref.get());
    TestController ctrl;
    ctrl.db = f.db.get();
    ZaStaticRxObject<TestDxfFilerBase> filer;
    filer.ctrl = &ctrl;
    filer.wrString(2, name);
    ASSERT_EQ(ref->dxfInFields_R12(&filer), eOk);
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getName(), ZaString(name[0] == L'*' ? L"*U2" : name));  // after *U0 and Door
  }
}

}  // namespace zatest_ZaDbBlockNamesTest
