// The drawing database's stubs and their factory.
#include "database/object/ZaDbStubExt.h"

#include <unordered_set>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObject.h"

ZaDbStubFactoryFn g_StubFactoryFn = DefaultStubFactory;

ZaDbStubFactory* DefaultStubFactory() { return new ZaDbStubExtFactory; }

void zadbSetStubFactoryFunc(ZaDbStubFactoryFn fn) { g_StubFactoryFn = fn ? fn : DefaultStubFactory; }

ZaDbStub* ZaDbStubExtFactory::createStub(ZaRxObject* database, const ZaDbHandle& handle) {
  return new ZaDbStubExt(database, handle);
}

void ZaDbStubExtFactory::freeStub(ZaDbStub* stub) {
  if (!stub) return;
  static_cast<ZaDbStubExt*>(stub)->detachObject();
  delete stub;
}

void ZaDbStubExt::bindObject(ZaDbObject* object) {
  setObject(object);
  setFlag(kStubAnyErased, false);
  if (!object) return;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  impl->setObjectId(this);
  impl->setDatabase(dynamic_cast<ZaDbDatabase*>(database()));
}

void ZaDbStubExt::detachObject() {
  ZaRxObject* held = object();
  if (!held || held->numRefs() <= 1 || hasFlag(kStubHoldsResolver)) return;
  if (auto* dbObject = dynamic_cast<ZaDbObject*>(held)) {
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(dbObject);
    if (static_cast<ZaDbStub*>(impl->objectId()) == this) {
      impl->setObjectId(ZaDbObjectId::kNull);
      impl->setDatabase(nullptr);
    }
  }
  setObject(nullptr);
}

// The record an object leaves in its file is counted as waste by the paged
// saves themselves, from the file (records no map entry names), so no
// running total is kept here.
void ZaDbStubExt::erasePermanently() {
  setFlag(kStubPermanentlyErased, true);
  detachObject();
}

bool ZaDbStubExt::isObjectEffectivelyErased() const {
  std::unordered_set<const ZaDbStub*> seen;
  for (const ZaDbStub* stub = this; stub && seen.insert(stub).second; stub = stub->owner()) {
    if (!stub->object() || stub->hasFlag(kStubAnyErased)) return true;
  }
  return false;
}
