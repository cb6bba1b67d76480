// The database object base: class registration, identity, access checks,
// closing and erasing.
#include "database/object/ZaDbObject.h"

#include "database/root/ZaBaseDatabaseBy.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntNext.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaMutexPool.h"

// The class boilerplate written out: the class record carries DWG version
// 19 (R13), which the boilerplate macros do not pass.
namespace {
ZaRxClass* g_pZaDbObjectDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbObject::desc() { return g_pZaDbObjectDesc; }
ZaRxClass* ZaDbObject::isA() const { return g_pZaDbObjectDesc; }

ZaRxObject* ZaDbObject::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbObjectDesc)) return found;
  return ZaGiDrawable::queryX(c);
}

ZaSmartPtr<ZaDbObject> ZaDbObject::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbObject>();
  return ZaSmartPtr<ZaDbObject>(static_cast<ZaDbObject*>(object->queryX(desc())), kZaRxObjAttach);
}

ZaSmartPtr<ZaDbObject> ZaDbObject::createObject() { return ZaSmartPtr<ZaDbObject>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbObject::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbObject::rxInit() { rxInit(nullptr); }

void ZaDbObject::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbObjectDesc) throw ZaError(eExtendedError);
  g_pZaDbObjectDesc = newZaRxClass(ZaDbFileLiterals::kObjectClassName, ZaGiDrawable::desc(), nullptr,
                                   ZaDb::kDHL_1012, 0, 0, ZaString::kEmpty, ZaString::kEmpty, appNameChangeFunc);
}

void ZaDbObject::rxUninit() { ::zaRxUninitClass(g_pZaDbObjectDesc); }

ZaDbObject::ZaDbObject() : m_pImpl(new ZaDbObjectImpl) {}

ZaDbObject::ZaDbObject(ZaDbObjectImpl* impl) : m_pImpl(impl) {}

ZaDbObject::~ZaDbObject() { delete m_pImpl; }

void ZaDbObject::addRef() { m_pImpl->addRef(); }

int ZaDbObject::numRefs() const { return m_pImpl->refCount(); }

// Resident objects of a database in multi-threaded mode 2 close under the
// per-id mutex of the lock pool; during multi-threaded loading a release
// that leaves other references only counts down.
void ZaDbObject::release() {
  ZaDbStub* stub = isDBRO() ? id() : nullptr;
  const ZaDbDatabase* db = stub ? zaRxKindCast<ZaDbDatabase>(stub->database()) : nullptr;
  if (db == this) db = nullptr;
  const ZaDbDatabaseImpl* dbImpl = db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
  if (dbImpl && dbImpl->multiThreadedMode() == ZaDb::kMTLoading && dbImpl->isMultiThreadedLoading() &&
      m_pImpl->refCount() > 1) {
    m_pImpl->decRef();
    return;
  }
  ZaMutexAutoLockId lock(stub, db);
  releaseNow();
}

void ZaDbObject::releaseNow() {
  int count = m_pImpl->refCount();
  if (count == 2 && isDBRO()) {
    try {
      downgradeOpen();
    } catch (const ZaError&) {
      // A failing close hook does not stop the close.
    }
    m_pImpl->setFlag(ZaDbObjectImpl::kNewObject, false);
    if (m_pImpl->isReallyClosing()) {
      m_pImpl->setOpenMode(ZaDb::kNotOpen);
      queueForPaging();
    }
  } else if (count == 1) {
    sayGoodbye();
    m_pImpl->setOpenMode(ZaDb::kNotOpen);
    delete this;
    return;
  }
  m_pImpl->decRef();
}

// A closed object joins the end of its database's paging queue: the pass
// takes the least recently closed objects out first.
void ZaDbObject::queueForPaging() const {
  ZaDbDatabase* db = m_pImpl->database();
  ZaDbDatabaseImpl* dbImpl = db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
  if (dbImpl && dbImpl->isPagingSupported() && !dbImpl->isDatabaseDestroying())
    dbImpl->enqueuePagingOnClose(m_pImpl->objectId());
}

void ZaDbObject::sayGoodbye() {
  ZaDbStub* stub = id();
  if (stub && stub->hasFlag(ZaDbStub::kStubPagedOut)) return;
  m_pImpl->setOpenMode(ZaDb::kForRead);
  m_pImpl->addRef();
  try {
    m_pImpl->fire_goodbye(this);
  } catch (const ZaError&) {
    // The object goes whatever its reactors throw.
  }
  m_pImpl->decRef();
}

bool ZaDbObject::isPersistent() const { return id() != nullptr; }

ZaDbStub* ZaDbObject::id() const { return m_pImpl->objectId(); }

void ZaDbObject::setGsNode(ZaGsCache* gsNode) {
  assertReadEnabled();
  m_pImpl->setGsNode(gsNode);
}

ZaGsCache* ZaDbObject::gsNode() const {
  assertReadEnabled();
  return m_pImpl->gsNode();
}

ZaDbObjectId ZaDbObject::objectId() const {
  assertReadEnabled();
  return m_pImpl->objectId();
}

ZaDbHandle ZaDbObject::getDbHandle() const { return objectId().getHandle(); }

ZaDbDatabase* ZaDbObject::database() const {
  assertReadEnabled();
  return m_pImpl->database();
}

bool ZaDbObject::isDBRO() const { return m_pImpl->isDBRO(); }

ZaDbObjectId ZaDbObject::ownerId() const {
  assertReadEnabled();
  return m_pImpl->ownerId();
}

void ZaDbObject::setOwnerId(const ZaDbObjectId& owner) {
  bool graphics = m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  assertWriteEnabled(true, true);
  m_pImpl->setOwnerId(owner);
  m_pImpl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
}

bool ZaDbObject::isErased() const {
  assertReadEnabled();
  return m_pImpl->isErased();
}

bool ZaDbObject::isEraseStatusToggled() const {
  assertReadEnabled();
  return m_pImpl->isEraseStatusToggled();
}

void ZaDbObject::assertReadEnabled() const {
  if (!m_pImpl->isReadEnabled()) throw ZaError(eNotOpenForRead);
}

void ZaDbObject::assertNotifyEnabled() const {
  if (!m_pImpl->isNotifyEnabled()) throw ZaError(eInvalidOpenState);
}

// The transaction bookkeeping and the automatic undo record of a write
// access are the database's (zaDbRecordWriteAccess, ZaDbTransactions.cpp).
void ZaDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
  if (!m_pImpl->isWriteEnabled()) throw ZaError_WithId(eNotOpenForWrite, id(), isA() ? isA()->name() : ZaString());
  if (!isDBRO()) return;
  if (recordModified) {
    bool wasModified = m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedItself);
    m_pImpl->setModified(true);
    if (!wasModified) {
      m_pImpl->fire_openedForModify(this);
      ZaDbDatabaseEvents::fire_objectOpenedForModify(m_pImpl->database(), this);
    }
  }
  zaDbRecordWriteAccess(this, autoUndo, recordModified);
}

bool ZaDbObject::isDatabaseItself() const {
  ZaDbStub* stub = id();
  return stub && stub->hasFlag(ZaDbStub::kStubDatabase);
}

void ZaDbObject::downgradeOpen() {
  assertReadEnabled();
  if (!isDBRO() || isDatabaseItself()) return;
  if (ZaDbObjectOverrule* overrule = zaDbObjectOverruleOf(this))
    overrule->close(this);
  else
    subClose();
  if (!m_pImpl->isWriteEnabled()) return;
  ZaDbDatabase* db = m_pImpl->database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->isDatabaseDestroying()) return;
  xmitPropagateModify();
  m_pImpl->setFlag(ZaDbObjectImpl::kWriteEnabled, false);
  if (!zadbIsDiffUndoEnabled()) return;
  if (ZaDbUndoFilerImpl* filer = zaDbKeptUndoFiler(db)) filer->flushDiffData(this, false);
}

void ZaDbObject::upgradeOpen() {
  assertReadEnabled();
  if (m_pImpl->isWriteEnabled()) return;
  // The returned reference goes at once; the write flag stays.
  objectId().safeOpenObject(ZaDb::kForWrite, true);
}

ZaDbDwgFiler* ZaDbObject::undoFiler() {
  if (!m_pImpl->isWriteEnabled()) throw ZaError(eNotOpenForWrite);
  if (!m_pImpl->database() || m_pImpl->isUndoRecordingDisabled()) return nullptr;
  return m_pImpl->database()->undoFiler();
}

ZaResult ZaDbObject::erase(bool erasing) {
  if (!isDBRO()) return eNoDatabase;
  if (erasing == m_pImpl->isErased()) return eOk;
  ZaDbObjectOverrule* overrule = isDatabaseItself() ? nullptr : zaDbObjectOverruleOf(this);
  ZaResult result = overrule ? overrule->erase(this, erasing) : subErase(erasing);
  if (result != eOk) return result;
  ZaDbDatabase* db = m_pImpl->database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  assertWriteEnabled(false, true);
  ZaDbDwgFiler* undo = undoFiler();
  m_pImpl->setErased(erasing);
  if (!erasing) zadbForgetEntLast(db);
  clearSameOnDiskUpwards();
  if (!undo) {
    if (erasing && mayEraseForGood()) eraseForGood();
    return eOk;
  }
  if (m_pImpl->hasFlag(ZaDbObjectImpl::kUndoAppend))
    m_pImpl->wrAppendUndo(undo, !erasing);
  else
    m_pImpl->wrEraseUndo(undo, erasing);
  return eOk;
}

// Nothing could bring the object back: the database never made an undo
// filer and no transaction holds it.
bool ZaDbObject::mayEraseForGood() const {
  ZaDbDatabase* db = m_pImpl->database();
  if (!db || isDatabaseItself() || m_pImpl->hasFlag(ZaDbObjectImpl::kTransactionResident)) return false;
  return ZaDbDatabaseImpl::getImpl(db)->transactions().undoFiler.isNull() && m_pImpl->subErasePermanently();
}

// The object leaves its id: the stub keeps only the permanently erased
// state, and the object goes with its last opener.
void ZaDbObject::eraseForGood() {
  downgradeOpen();
  m_pImpl->setTransModifiedIn(0);
  m_pImpl->setTransSavedIn(0);
  while (m_pImpl->undoDisableCount() > 0) m_pImpl->disableUndoRecording(false);
  m_pImpl->setFlags(0x7FFFF, ZaDbObjectImpl::kDefaultFlags);
  ZaDbStub* stub = m_pImpl->objectId();
  m_pImpl->setObjectId(ZaDbObjectId());
  m_pImpl->setExtDictionaryId(ZaDbObjectId());
  stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
  stub->setFlag(ZaDbStub::kStubSameOnDisk, false);
  stub->setObject(nullptr);
}

void ZaDbObject::clearSameOnDiskUpwards() {
  // A cycle of owners in damaged data ends when the flags are gone.
  for (ZaDbStub* stub = m_pImpl->ownerId(); stub && !ZaDbObjectId(stub).isErased();
       stub = stub->owner()) {
    if (!stub->hasFlag(ZaDbStub::kStubSameOnDisk)) break;
    stub->setFlag(ZaDbStub::kStubSameOnDisk, false);
  }
}

ZaSmartPtr<ZaResBuf> ZaDbObject::xData(const ZaString& appName) const {
  assertReadEnabled();
  return m_pImpl->xData(appName, false);
}

void ZaDbObject::setXData(const ZaResBuf* chain) {
  assertWriteEnabled(false, true);
  m_pImpl->setXData(chain, false, 0x4000, false, true);
}

bool ZaDbObject::hasXData(const ZaString& appName) const {
  assertReadEnabled();
  ZaXData* holder = m_pImpl->xDataHolder();
  if (!holder) return false;
  if (appName.isEmpty()) return !holder->bytes().isEmpty();
  ZaXData::Item item;
  return holder->find(appName, item);
}

void ZaDbObject::xDataTransformBy(const ZaGeMatrix3d& m) {
  assertReadEnabled();
  if (!m_pImpl->xDataHolder()) return;
  assertWriteEnabled();
  zaXDataTransformBy(m_pImpl->xDataHolder(), m);
}

ZaResult ZaDbObject::subGetClassID(void*) const { return eNotImplementedYet; }


ZaDb::DwgVersion ZaDbObject::getObjectSaveVersion(const ZaDbFiler* filer, ZaDb::MaintReleaseVer* maint) const {
  if (m_pImpl->hasFlag(ZaDbObjectImpl::kSaveVersionOverride) && isA()) {
    int classVersion = isA()->getClassVersion();
    if (filer->dwgVersion() < classVersion) return ZaDb::DwgVersion(classVersion);
  }
  return filer->dwgVersion(maint);
}

ZaString zaDbGetHandleName(const ZaDbHandle& handle) { return ZaString(L"(") + handle.ascii() + L")"; }

ZaString zaDbGetObjectIdName(const ZaDbObjectId& id) {
  return id.isNull() ? ZaString(L"(0)") : zaDbGetHandleName(id.getHandle());
}

ZaString zaDbGetObjectName(const ZaDbObject* object) {
  if (!object) return L"Null";
  ZaString name = object->isA() ? object->isA()->name() : ZaString();
  return name + zaDbGetObjectIdName(ZaDbObjectId(object->id()));
}

ZaString zaDbGetPrefix(ZaDbBaseHostAppServices* services) {
  ZaString prefix = services ? services->formatMessage(549) : ZaString();
  return prefix.isEmpty() ? ZaString(ZaDbFileLiterals::kAuditGeneratedPrefix) : prefix;
}

ZaString zaDbGenerateName(const ZaDbObjectId& id, ZaDbBaseHostAppServices* services) {
  return zaDbGetPrefix(services) + L"_" + zaDbGetObjectIdName(id);
}

ZaString zaDbGenerateName(std::uint32_t number, ZaDbBaseHostAppServices* services) {
  ZaString name;
  return name.format(L"%ls_%d", zaDbGetPrefix(services).c_str(), int(number));
}

void zadbDxfOutXData(ZaDbDxfFiler* filer, const ZaDbObject* object) {
  object->assertReadEnabled();
  ZaDbSystemInternals::getImpl(object)->dxfOutXData(filer);
}
