// Object ids: lookups through the stub, redirection, erase tests, opening
// and comparison.
#include "database/object/ZaDbObjectId.h"

#include "database/object/ZaDbObjectOverrule.h"

#include <unordered_set>

#include "database/root/ZaBaseDatabaseBy.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaMutexPool.h"

const ZaDbObjectId ZaDbObjectId::kNull;

namespace {
ZaDbDatabaseImpl* databaseImplOf(const ZaDbStub* stub) {
  auto* db = stub ? zaRxKindCast<ZaDbDatabase>(stub->database()) : nullptr;
  return db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
}

ZaDbStub* redirectTargetOf(ZaDbStub* stub) { return stub->redirectTarget(); }

// Clears the access flag the failed opening would have used.
void clearEnable(ZaDbObjectImpl* impl, ZaDb::OpenMode mode) {
  const std::uint32_t flag = mode == ZaDb::kForWrite    ? ZaDbObjectImpl::kWriteEnabled
                             : mode == ZaDb::kForNotify ? ZaDbObjectImpl::kNotifyEnabled
                                                        : ZaDbObjectImpl::kReadEnabled;
  impl->setFlag(flag, false);
}

// Why an object already open may not be opened for write or notify now.
ZaResult refusalOfReopen(const ZaDbObjectImpl* impl, ZaDb::OpenMode mode) {
  if (mode <= ZaDb::kForRead) return eOk;
  if (impl->hasFlag(ZaDbObjectImpl::kNotifying)) return eWasNotifying;
  if (impl->hasFlag(ZaDbObjectImpl::kUndoing) && !impl->hasFlag(ZaDbObjectImpl::kTransactionResident)) {
    return eWasOpenForUndo;
  }
  return eOk;
}

// In multi-threaded mode 2 the opening runs under the per-id mutex of the
// database's lock pool.
ZaResult mtOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDbObject>& object, ZaDb::OpenMode mode, bool openErased) {
  const ZaDbDatabaseImpl* own = databaseImplOf(stub);
  ZaMutexAutoLockId lock(stub, own ? zaRxKindCast<ZaDbDatabase>(stub->database()) : nullptr);
  if (stub->isObjectLocked() && mode == ZaDb::kForRead) {
    object = ZaDbObject::cast(stub->getObject());
    return eOk;
  }
  ZaDb::OpenMode previous = ZaDb::kNotOpen;
  const ZaResult result = zaOpenObject(stub, object, mode, openErased, &previous);
  if (result != eOk) return result;
  if (mode > ZaDb::kForRead && stub->isObjectLocked()) stub->unlockObject();
  if (mode == ZaDb::kForRead && previous == ZaDb::kNotOpen && !stub->isObjectLocked()) stub->lockObject();
  return eOk;
}
}  // namespace

bool isObjectIdMTValid(const ZaDbStub* stub) {
  const ZaDbDatabaseImpl* impl = databaseImplOf(stub);
  return impl && impl->isMultiThreadedLoading() && (stub->hasFlag(ZaDbStub::kStubLoading) || stub->getObject());
}

ZaDbDatabase* ZaDbObjectId::database() const {
  if (!m_Id) return nullptr;
  ZaDbStub* stub = m_Id->hasFlag(ZaDbStub::kStubRedirected) ? redirectTargetOf(m_Id) : m_Id;
  return stub ? zaRxKindCast<ZaDbDatabase>(stub->database()) : nullptr;
}

ZaDbHandle ZaDbObjectId::getHandle() const {
  if (!m_Id) return ZaDbHandle();
  if (!m_Id->hasFlag(ZaDbStub::kStubRedirected)) return m_Id->handle();
  ZaDbStub* target = redirectTargetOf(m_Id);
  return target ? target->handle() : ZaDbHandle();
}

bool ZaDbObjectId::isValid() const { return m_Id && (m_Id->getObject() || isObjectIdMTValid(m_Id)); }

bool ZaDbObjectId::isErased() const {
  if (!m_Id) return true;
  if (!m_Id->getObject() && !isObjectIdMTValid(m_Id)) return true;
  return m_Id->hasFlag(ZaDbStub::kStubAnyErased);
}

bool ZaDbObjectId::isEffectivelyErased() const {
  std::unordered_set<const ZaDbStub*> seen;
  for (ZaDbObjectId id = *this; seen.insert(id.m_Id).second;) {
    if (id.isErased()) return true;
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    if (object.isNull()) return true;
    id = object->ownerId();
    if (id.isNull()) return false;
  }
  return false;  // An ownership cycle in damaged data.
}

ZaRxClass* ZaDbObjectId::objectClass() const {
  if (!m_Id) return ZaRxObject::desc();
  if (m_Id->hasFlag(ZaDbStub::kStubHoldsResolver)) {
    ZaSmartPtr<ZaDbObject> object = openObject(ZaDb::kForRead, true);
    return object.isNull() ? ZaRxObject::desc() : object->isA();
  }
  ZaRxObject* object = m_Id->getObject();
  return object ? object->isA() : ZaRxObject::desc();
}

void ZaDbObjectId::convertToRedirectedId() {
  if (m_Id && m_Id->hasFlag(ZaDbStub::kStubRedirected)) m_Id = redirectTargetOf(m_Id);
}

void ZaDbObjectId::bindObject(ZaDbObject* object) { static_cast<ZaDbStubExt*>(m_Id)->bindObject(object); }

ZaResult ZaDbObjectId::openObject(ZaSmartPtr<ZaDbObject>& object, ZaDb::OpenMode mode, bool openErased) const {
  if (!m_Id) {
    object.release();
    return eNullObjectId;
  }
  const ZaDbDatabaseImpl* own = databaseImplOf(m_Id);
  if (m_Id->hasFlag(ZaDbStub::kStubRedirected) && !(own && own->isPerformingDatabaseUndo())) {
    ZaDbStub* target = redirectTargetOf(m_Id);
    if (target != m_Id) return ZaDbObjectId(target).openObject(object, mode, openErased);
  }
  if (!openErased && isErased()) {
    object.release();
    return eWasErased;
  }
  const ZaDbDatabase* db = database();
  const ZaDbDatabaseImpl* impl = db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
  const ZaDb::MultiThreadedMode mt = impl ? impl->multiThreadedMode() : ZaDb::kSTMode;
  if (mt == ZaDb::kMTRendering) return mtOpenObject(m_Id, object, mode, openErased);
  if (mt == ZaDb::kMTLoading && impl->isMultiThreadedLoading()) {
    if (m_Id->isObjectLocked()) {
      object = ZaDbObject::cast(m_Id->getObject());
      return eOk;
    }
    if (m_Id->hasFlag(ZaDbStub::kStubLeftOnDisk | ZaDbStub::kStubLoading)) return eWrongObjectType;
    return mtOpenObject(m_Id, object, mode, openErased);
  }
  return zaOpenObject(m_Id, object, mode, openErased);
}

ZaSmartPtr<ZaDbObject> ZaDbObjectId::openObject(ZaDb::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDbObject> object;
  if (openObject(object, mode, openErased) != eOk) object.release();
  return object;
}

ZaSmartPtr<ZaDbObject> ZaDbObjectId::safeOpenObject(ZaDb::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDbObject> object;
  if (const ZaResult result = openObject(object, mode, openErased); result != eOk) throw ZaError_WithId(result, m_Id);
  return object;
}

std::uintptr_t ZaDbObjectId::compareKey(const ZaDbObjectId& other) const {
  ZaDbObjectId id = *this;
  if (m_Id && other.m_Id && m_Id->database() != other.m_Id->database()) id.convertToRedirectedId();
  return reinterpret_cast<std::uintptr_t>(id.m_Id);
}

namespace {
// The object's open goes through the first applicable object overrule, whose
// chain ends in the object's own subOpen.
ZaResult openThroughOverrules(ZaDbObject* object, ZaDb::OpenMode mode) {
  if (ZaDbObjectOverrule* overrule = zaDbObjectOverruleOf(object)) return overrule->open(object, mode);
  return object->subOpen(mode);
}
}  // namespace

ZaResult zaOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDbObject>& object, ZaDb::OpenMode mode, bool openErased,
                      ZaDb::OpenMode* previous) {
  object = ZaDbObject::cast(stub->getObject());
  if (object.isNull()) {
    stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
    return ePermanentlyErased;
  }
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
  const ZaDb::OpenMode before = impl->getOpenMode();
  if (previous) *previous = before;
  if (before == ZaDb::kNotOpen) {
    impl->setFlag(ZaDbObjectImpl::kErasedAtOpening, ZaDbObjectId(stub).isErased());
  } else if (const ZaResult refusal = refusalOfReopen(impl, mode); refusal != eOk) {
    object.release();
    return refusal;
  }
  impl->setOpenMode(mode);
  if (const ZaResult result = openThroughOverrules(object.get(), mode); result != eOk) {
    clearEnable(impl, mode);
    if (before != ZaDb::kNotOpen) impl->setOpenMode(before);
    object.release();
    return result;
  }
  stub->setObject(object.get());
  if (!openErased && ZaDbObjectId(stub).isErased()) {
    object.release();
    return eWasErased;
  }
  return eOk;
}
