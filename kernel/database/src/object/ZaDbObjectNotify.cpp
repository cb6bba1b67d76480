// The reactor lists of an object and the announcement of its changes when
// it is closed after writing.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectReactor.h"
#include "runtime/rx/ZaError.h"

void ZaDbObject::addReactor(ZaDbObjectReactor* reactor) const {
  assertReadEnabled();
  auto& list = m_pImpl->transientReactors();
  for (const auto& r : list)
    if (r.get() == reactor) return;
  list.append(ZaSmartPtr<ZaDbObjectReactor>(reactor));
}

void ZaDbObject::removeReactor(ZaDbObjectReactor* reactor) const {
  assertReadEnabled();
  auto& list = m_pImpl->transientReactors();
  for (ZaArray<ZaSmartPtr<ZaDbObjectReactor>>::size_type i = 0; i < list.size(); ++i) {
    if (list[i].get() != reactor) continue;
    list.removeAt(i);
    return;
  }
}

ZaArray<ZaSmartPtr<ZaDbObjectReactor>> ZaDbObject::getTransientReactors() const {
  assertReadEnabled();
  return m_pImpl->transientReactors();
}

ZaArray<ZaDbObjectId> ZaDbObject::getPersistentReactors() const {
  assertReadEnabled();
  return m_pImpl->persistentReactors();
}

bool ZaDbObject::hasPersistentReactor(const ZaDbObjectId& id) const {
  assertReadEnabled();
  return m_pImpl->persistentReactors().contains(id);
}

namespace {
// Undo record of a persistent reactor added (13) or removed (14).
void writeReactorUndo(ZaDbDwgFiler* undo, std::int16_t code, const ZaDbObjectId& id) {
  if (!undo) return;
  zaDbWrUndoClass(undo, ZaDbObject::desc());
  undo->wrInt16(code);
  undo->wrSoftPointerId(id);
}
}  // namespace

void ZaDbObject::addPersistentReactor(const ZaDbObjectId& id) {
  assertReadEnabled();
  if (m_pImpl->persistentReactors().contains(id)) return;
  bool graphics = m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  assertWriteEnabled(false, true);
  m_pImpl->persistentReactors().append(id);
  m_pImpl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  writeReactorUndo(undoFiler(), 13, id);
}

void ZaDbObject::removePersistentReactor(const ZaDbObjectId& id) {
  assertReadEnabled();
  ZaArray<ZaDbObjectId>::size_type index = 0;
  if (!m_pImpl->persistentReactors().find(id, index)) return;
  bool graphics = m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  assertWriteEnabled(false, true);
  m_pImpl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  m_pImpl->persistentReactors().removeAt(index);
  writeReactorUndo(undoFiler(), 14, id);
}

void ZaDbObject::recvPropagateModify(const ZaDbObject* subObject) { m_pImpl->recvPropagateModify(this, subObject); }

void ZaDbObject::xmitPropagateModify() const {
  ZaDbObjectImpl* impl = m_pImpl;
  bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  bool itself = impl->hasFlag(ZaDbObjectImpl::kModifiedItself);
  if (!isDBRO() || (!graphics && !itself)) return;
  ZaDbDatabase* db = impl->database();
  bool erasedNow = impl->objectId().isErased();
  bool undoing = impl->hasFlag(ZaDbObjectImpl::kUndoing);
  ZaDb::OpenMode mode = impl->getOpenMode();
  impl->setOpenMode(ZaDb::kForRead);
  if (impl->isNewObject()) {
    impl->fire_openedForModify(this);
    ZaDbDatabaseEvents::fire_objectOpenedForModify(db, this);
    ZaDbDatabaseEvents::fire_objectAppended(db, this);
  }
  if (graphics) impl->fire_modifiedGraphics(this);
  if (undoing) announceUndo(erasedNow);
  bool erasedToggled = erasedNow != impl->hasFlag(ZaDbObjectImpl::kErasedAtOpening);
  if (erasedToggled) {
    impl->setFlag(ZaDbObjectImpl::kErasedAtOpening, erasedNow);
    impl->fire_erased(this, erasedNow);
  }
  if (impl->isModifiedXData()) impl->fire_modifiedXData(this);
  if (itself) {
    impl->fire_modified(this);
    static_cast<ZaDbStub*>(impl->objectId())->setFlag(ZaDbStub::kStubModified, true);
  }
  if (erasedToggled)
    ZaDbDatabaseEvents::fire_objectErased(db, this, erasedNow);
  else
    ZaDbDatabaseEvents::fire_objectModified(db, this);
  if (!undoing) tellOwner();
  impl->fire_objectClosed(impl->objectId());
  endAnnouncement(mode);
}

void ZaDbObject::announceUndo(bool erasedNow) const {
  ZaDbDatabase* db = m_pImpl->database();
  m_pImpl->fire_modifyUndone(this);
  if (!m_pImpl->hasFlag(ZaDbObjectImpl::kUndoAppend)) return;
  if (erasedNow) {
    m_pImpl->fire_unappended(this);
    ZaDbDatabaseEvents::fire_objectUnAppended(db, this);
  } else {
    m_pImpl->fire_reappended(this);
    ZaDbDatabaseEvents::fire_objectReAppended(db, this);
  }
  m_pImpl->setFlag(ZaDbObjectImpl::kUndoAppend, false);
}

void ZaDbObject::tellOwner() const {
  ZaSmartPtr<ZaDbObject> owner = m_pImpl->ownerId().openObject(ZaDb::kForWrite);
  if (!owner.isNull()) owner->recvPropagateModify(this);
}

void ZaDbObject::endAnnouncement(ZaDb::OpenMode mode) const {
  m_pImpl->setOpenMode(mode);
  m_pImpl->setFlag(ZaDbObjectImpl::kNewObject, false);
  m_pImpl->setModified(false);
  m_pImpl->setFlag(ZaDbObjectImpl::kUndoing, false);
  static_cast<ZaDbStub*>(m_pImpl->objectId())->setFlag(ZaDbStub::kStubSameOnDisk, false);
}
