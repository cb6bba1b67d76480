// Objects reached through a cast of an opening or through a dictionary
// lookup with an open mode stay open for as long as they are held.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbOpenedEntryTest {

// Builds a small database, lets go of everything in it, then reopens objects by id and checks
// their open state while a smart pointer holds them and after it is released. The runtime struct
// registers the classes and supplies the host; the fixture declares it ahead of the database, so
// the database is destroyed first. Tests share only the ids the fixture recorded, and each builds
// its own fixture.
struct OpenedRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  StandardTableClasses tables;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A layer table with layer "Walls" and a dictionary holding one entry
/// "Item", all closed.
struct OpenedFixture {
  OpenedRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaDbObjectId layerId, dictId, itemId;
  // The smart pointers here are locals, so they let go when the constructor returns and only the
  // ids remain for the tests.
  OpenedFixture() {
    ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
    db->addZaDbObject(table.get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(L"Walls");
    layerId = table->add(layer.get());
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
    dictId = db->addZaDbObject(dict.get());
    ZaSmartPtr<ZaDbDictionary> item = ZaDbDictionary::createObject();
    db->addZaDbObject(item.get());
    itemId = dict->setAt(L"Item", item.get());
  }
};

}  // namespace zatest_ZaDbOpenedEntryTest
namespace zatest_ZaDbOpenedEntryTest {

TEST(ZaDbOpenedEntry, CastOfATemporaryOpeningStaysOpenUntilReleased) {
  OpenedFixture f;
  for (ZaDb::OpenMode mode : {ZaDb::kForRead, ZaDb::kForWrite}) {
    SCOPED_TRACE(int(mode));
    // The temporary from safeOpenObject dies at the end of this statement, so the cast result must
    // keep the object open by itself.
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(f.layerId.safeOpenObject(mode).get());
    ASSERT_FALSE(layer.isNull());
    EXPECT_TRUE(layer->isReadEnabled());
    EXPECT_EQ(layer->isWriteEnabled(), mode == ZaDb::kForWrite);
    EXPECT_EQ(layer->getName(), ZaString(L"Walls"));
    // A raw pointer holds no reference, so it can watch the object close; the fixture's database
    // has to keep that object in memory.
    const ZaDbLayerTableRecord* raw = layer.get();
    layer.release();
    EXPECT_FALSE(raw->isReadEnabled());
  }
}

TEST(ZaDbOpenedEntry, DictionaryLookupWithModeOpensTheEntry) {
  OpenedFixture f;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(f.dictId.safeOpenObject().get());
  // Lower-case "item" must find the key stored as "Item".
  ZaSmartPtr<ZaDbObject> item = dict->getAt(L"item", ZaDb::kForWrite);
  ASSERT_FALSE(item.isNull());
  EXPECT_TRUE(item->isWriteEnabled());
  const ZaDbObject* raw = item.get();
  // Released before the iterator part, since an entry still open for write would let the last
  // check pass without the iterator opening anything.
  item.release();
  EXPECT_FALSE(raw->isWriteEnabled());
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator();
  ZaSmartPtr<ZaDbObject> viaIterator = it->getObject(ZaDb::kForWrite);
  ASSERT_FALSE(viaIterator.isNull());
  EXPECT_TRUE(viaIterator->isWriteEnabled());
}

TEST(ZaDbOpenedEntry, ReplacedEntryIsErased) {
  OpenedFixture f;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(f.dictId.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> other = ZaDbDictionary::createObject();
  f.db->addZaDbObject(other.get());
  // Same key as in the fixture, so the entry behind itemId is displaced.
  dict->setAt(L"Item", other.get());
  EXPECT_TRUE(f.itemId.isErased());
}

}  // namespace zatest_ZaDbOpenedEntryTest
