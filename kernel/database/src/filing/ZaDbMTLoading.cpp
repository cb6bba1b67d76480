// Load resolvers: the placeholders in the stubs of objects not read yet,
// and the job interface of multi-threaded loading.
#include "database/filing/ZaDbMTLoading.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"

#include <vector>

// Delays the reading of an object until someone asks for it as a database object. install puts a
// resolver with the file position into the stub; a cast to a ZaDbObject class reaches queryX,
// which has the database's registered filer controller read the object, and the stub then holds
// the result. ZaObjMTLoadResolver wraps such a resolver and reads under the controller's state
// lock. The stub's flags follow the steps: left on disk, loading, then neither. Without a
// registered controller nothing is read and the query answers null.
ZA_NO_CONS_DEFINE_MEMBERS(ZaApcAtom, ZaRxObject)

// Resolvers answer class queries themselves (they read the object), so
// their class members are spelt out here.
#define ZA_DEFINE_LOAD_RESOLVER_MEMBERS(ClassName, ParentName)                                            \
  namespace {                                                                                             \
  ZaRxClass* g_p##ClassName##Desc = nullptr;                                                              \
  }                                                                                                       \
  ZaRxClass* ClassName::desc() { return g_p##ClassName##Desc; }                                           \
  ZaRxClass* ClassName::isA() const { return g_p##ClassName##Desc; }                                      \
  ZaSmartPtr<ClassName> ClassName::createObject() { return ZaRxObjectImpl<ClassName>::createObject(); }   \
  void ClassName::rxInit() {                                                                              \
    ::zaRxInitClass(g_p##ClassName##Desc, ZA_RX_WIDEN(#ClassName), ParentName::desc(), nullptr, nullptr); \
  }                                                                                                       \
  void ClassName::rxUninit() { ::zaRxUninitClass(g_p##ClassName##Desc); }

ZA_DEFINE_LOAD_RESOLVER_MEMBERS(ZaObjLoadResolver, ZaRxObject)
ZA_DEFINE_LOAD_RESOLVER_MEMBERS(ZaObjMTLoadResolver, ZaObjLoadResolver)
#undef ZA_DEFINE_LOAD_RESOLVER_MEMBERS

namespace zadb_load_resolver {
ZaDbFilerController* loadControllerOf(const ZaDbObjectId& id) {
  ZaDbDatabase* db = id.database();
  return db ? dynamic_cast<ZaDbFilerController*>(ZaDbDatabaseImpl::getImpl(db)->filerController()) : nullptr;
}

/// A freshly read object is closed and untouched.
void markClosed(ZaDbObject* object) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  impl->setFlag(ZaDbObjectImpl::kWriteEnabled | ZaDbObjectImpl::kReadEnabled, false);
}

/// Puts a read object into the stub unless the read did that already.
void keepInStub(ZaDbStub* stub, ZaDbObject* object) {
  if (object && !stub->getObject()) stub->setObject(object);
}

bool isDatabaseObjectClass(const ZaRxClass* cls) { return cls && cls->isDerivedFrom(ZaDbObject::desc()); }
}  // namespace zadb_load_resolver

using namespace zadb_load_resolver;

void zadbReadObjectsLeftOnDisk(ZaDbDatabase* db) {
  if (!db) return;
  // Reading may add ids: the walk is done first.
  std::vector<ZaDbStub*> onDisk;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && stub->hasFlag(ZaDbStub::kStubLeftOnDisk)) onDisk.push_back(stub);
  // An earlier read in this loop may have brought in a later stub's object. With no resolver left
  // in the stub, the call just returns that object.
  for (ZaDbStub* stub : onDisk) zadbResidentObject(stub);
}

ZaDbObject* zadbResidentObject(ZaDbStub* stub) {
  if (!stub) return nullptr;
  // Read from the file, or back from a page, first.
  if (stub->hasFlag(ZaDbStub::kStubHoldsResolver)) ZaDbObject::cast(stub->getObject());
  return zaRxKindCast<ZaDbObject>(stub->getObject());
}

void ZaObjLoadResolver::install(const ZaDbObjectId& id, std::uint64_t filePosition) {
  ZaDbStub* stub = id;
  if (!stub) return;
  ZaSmartPtr<ZaObjLoadResolver> resolver = ZaObjLoadResolver::createObject();
  resolver->set(id, filePosition);
  // The stub's reference keeps the resolver alive once the smart pointer here is gone.
  stub->setObject(resolver.get());
  stub->setFlag(ZaDbStub::kStubLeftOnDisk, true);
}

ZaRxObject* ZaObjLoadResolver::queryX(const ZaRxClass* cls) const {
  // Only a question for ZaDbObject or a class derived from it starts a read. Asking for ZaRxObject
  // or the resolver's own class leaves the file untouched.
  if (!isDatabaseObjectClass(cls)) return answerAsRxObject(cls);
  ZaDbObject* object = loadNow();
  return object ? object->queryX(cls) : nullptr;
}

ZaRxObject* ZaObjLoadResolver::answerAsRxObject(const ZaRxClass* cls) const {
  if (ZaRxObject* own = zaRxQueryOwn(this, cls, ZaObjLoadResolver::desc())) return own;
  return ZaRxObject::queryX(cls);
}

ZaDbObject* ZaObjLoadResolver::loadNow() const {
  ZaDbFilerController* controller = loadControllerOf(m_id);
  ZaDbStub* stub = m_id;
  if (!controller || !stub) return nullptr;
  // The stub's reference to this resolver goes; this one keeps it alive.
  ZaRxObjectPtr self(const_cast<ZaObjLoadResolver*>(this));
  // Emptied before the read, so that a query made during it does not come back to this resolver,
  // and keepInStub can tell whether the read filled the stub itself.
  stub->setObject(nullptr);
  stub->setFlag(ZaDbStub::kStubLeftOnDisk, false);
  stub->setFlag(ZaDbStub::kStubLoading, true);
  ZaSmartPtr<ZaDbObject> object;
  try {
    object = controller->loadObject(m_position);
  } catch (...) {
    // After a failed read the stub is empty and no longer marked as left on disk, so a later query
    // does not try again.
    stub->setFlag(ZaDbStub::kStubLoading, false);
    throw;
  }
  if (object) markClosed(object.get());
  keepInStub(stub, object.get());
  stub->setFlag(ZaDbStub::kStubLoading, false);
  // Answers from the stub, because an object that the read itself put there takes precedence over
  // the returned one.
  return ZaDbObject::cast(stub->getObject()).get();
}

void ZaObjMTLoadResolver::wrap(ZaObjLoadResolver* inner) {
  m_inner = inner;
  // The id and position are copied so that the wrapper can find its stub and file place without
  // the inner resolver.
  if (inner) set(inner->objectId(), inner->filePosition());
}

ZaRxObject* ZaObjMTLoadResolver::queryX(const ZaRxClass* cls) const {
  if (!isDatabaseObjectClass(cls)) {
    if (ZaRxObject* own = zaRxQueryOwn(this, cls, desc())) return own;
    return answerAsRxObject(cls);
  }
  // Until m_loading is set the wrapper only passes the query on, and the inner resolver reads
  // without the lock.
  if (!m_loading) return m_inner ? m_inner->queryX(cls) : nullptr;
  ZaRxObjectPtr self(const_cast<ZaObjMTLoadResolver*>(this));
  // Worker indexes start at 0, so -1 stands apart from them.
  const_cast<ZaObjMTLoadResolver*>(this)->loadObject(loadControllerOf(objectId()), -1);
  ZaDbStub* stub = objectId();
  ZaRxObject* held = stub ? stub->getObject() : nullptr;
  // Without a controller loadObject returns before it empties the stub, so this resolver may still
  // be there. Querying it again would recurse without end.
  return held && held != this ? held->queryX(cls) : nullptr;
}

ZaResult ZaObjMTLoadResolver::loadObject(ZaDbFilerController* controller, int threadIndex) {
  ZaDbStub* stub = objectId();
  if (!controller || !stub) return eNullObjectPointer;
  ZaRxObjectPtr self(this);
  controller->setStubFlagSync(stub, ZaDbStub::kStubLoading, true);
  // Takes out this resolver only; an object that has already replaced it stays.
  if (stub->getObject() == this) stub->setObject(nullptr);
  controller->setStubFlagSync(stub, ZaDbStub::kStubLeftOnDisk, false);
  ZaSmartPtr<ZaDbObject> object;
  ZaResult result = eOk;
  try {
    result = controller->loadObjectSerialised(object, this, threadIndex);
  } catch (...) {
    controller->setStubFlagSync(stub, ZaDbStub::kStubLoading, false);
    throw;
  }
  // An object that comes with an error result is not kept. The loading flag is cleared either way,
  // and the caller gets the code.
  if (object && result == eOk) {
    markClosed(object.get());
    keepInStub(stub, object.get());
  }
  controller->setStubFlagSync(stub, ZaDbStub::kStubLoading, false);
  return result;
}
