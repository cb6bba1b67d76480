// A proxy object copied into another drawing carries that drawing's class
// of its name, or a copy of its own class record that joins the drawing's
// class list.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/filing/ZaDbClassList.h"
#include "database/object/ZaDbClone.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zatest_ZaDbProxyCloneTest {
struct ProxyCloneRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
};

ZaSmartPtr<ZaProxyClass> missingClass() {
  ZaSmartPtr<ZaProxyClass> record = ZaProxyClass::createObject();
  record->setName(L"AcDbMissingThing");
  record->setDxfName(L"MISSINGTHING");
  record->setItemClassId(499);
  record->setProxyFlags(0x80);  // its proxies may be cloned
  return record;
}

ZaSmartPtr<ZaDbDatabase> newDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

/// Copies a proxy of `record` kept in `from`'s root dictionary into `to`'s;
/// the class the copy carries.
ZaRxClass* copiedProxyClass(ZaDbDatabase* from, ZaDbDatabase* to, ZaProxyClass* record) {
  ZaSmartPtr<ZaDbObject> proxy = ZaDbObject::cast(record->create().get());
  ZaSmartPtr<ZaDbDictionary> root =
      ZaDbDictionary::cast(from->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  from->addZaDbObject(proxy.get(), root->objectId());
  root->setAt(L"THING", proxy.get());
  ZaArray<ZaDbObjectId> ids;
  ids.append(proxy->objectId());
  proxy.release();
  root.release();
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaDbClone::wblockCloneObjects(ids, to->getNamedObjectsDictionaryId(), *mapping, ZaDb::kDrcIgnore);
  ZaDbIdPair pair(ids.first());
  EXPECT_TRUE(mapping->compute(pair) && pair.isCloned());
  ZaSmartPtr<ZaDbProxyObject> clone = ZaDbProxyObject::cast(pair.value().openObject(ZaDb::kForRead).get());
  return clone ? clone->proxyStuff().m_pClass.get() : nullptr;
}
}  // namespace zatest_ZaDbProxyCloneTest
namespace zatest_ZaDbProxyCloneTest {

TEST(ZaDbProxyClone, WblockTakesTheDestinationsClassOrAddsACopy) {
  ProxyCloneRuntime rt;
  ZaSmartPtr<ZaProxyClass> source = missingClass();
  ZaSmartPtr<ZaDbDatabase> from = newDrawing(), to = newDrawing();
  zaDbAppendClass(from.get(), source.get(), false);

  ZaRxClass* added = copiedProxyClass(from.get(), to.get(), source.get());
  ASSERT_TRUE(added);
  EXPECT_NE(added, source.get());  // the destination holds its own record
  EXPECT_EQ(added->name(), ZaString(L"AcDbMissingThing"));
  EXPECT_EQ(zaDbGetClassAt(to.get(), L"AcDbMissingThing").get(), added);

  ZaSmartPtr<ZaDbDatabase> other = newDrawing();
  ZaSmartPtr<ZaProxyClass> own = missingClass();
  zaDbAppendClass(other.get(), own.get(), false);
  EXPECT_EQ(copiedProxyClass(from.get(), other.get(), source.get()), own.get());
}

}  // namespace zatest_ZaDbProxyCloneTest
