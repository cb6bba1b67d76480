// Partial undo records of the object base, their playback, and the hand-over
// of an object's identity to a replacement.
#include <utility>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/filing/OwnerIdUpdateFiler.h"
#include "database/object/ZaDbStubExt.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/filing/ZaDbClassList.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoXlateFiler.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/rx/ZaError.h"

// The undo filer files classes as pointers; other filers by name.
void zaDbWrUndoClass(ZaDbDwgFiler* filer, const ZaRxClass* cls) {
  if (auto* undo = dynamic_cast<ZaDbUndoFiler*>(filer)) return undo->wrClass(const_cast<ZaRxClass*>(cls));
  filer->wrString(cls->name());
}

ZaRxClass* zaDbRdUndoClass(ZaDbDwgFiler* filer) {
  if (auto* undo = dynamic_cast<ZaDbUndoFiler*>(filer)) return undo->rdClass();
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull()) return nullptr;
  return ZaRxClass::cast(classes->getAt(filer->rdString())).get();
}

namespace {
void startRecord(ZaDbDwgFiler* filer, std::int16_t code) {
  zaDbWrUndoClass(filer, ZaDbObject::desc());
  filer->wrInt16(code);
}
}  // namespace

void ZaDbObjectImpl::wrEraseUndo(ZaDbDwgFiler* filer, bool erasing) {
  if (!filer) return;
  startRecord(filer, erasing ? 0 : 1);
  filer->wrInt32(-1);
}

void ZaDbObjectImpl::wrAppendUndo(ZaDbDwgFiler* filer, bool appended) {
  if (filer) startRecord(filer, appended ? 2 : 3);
}

void ZaDbObjectImpl::wrSubObjModifiedUndo(ZaDbDwgFiler* filer) {
  if (filer) startRecord(filer, 11);
}

void ZaDbObjectImpl::wrXDataUndo(ZaDbDwgFiler* filer) {
  if (!filer) return;
  startRecord(filer, 12);
  dwgOutXData(filer);
}

namespace zadb_objundo {

/// Code 4: the object handed over, of its class and with its whole data.
void wrHandOverUndo(ZaDbDwgFiler* filer, ZaDbObject* oldObject) {
  const ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(oldObject);
  startRecord(filer, 4);
  zaDbWrUndoClass(filer, oldObject->isA());
  oldObject->dwgOut(filer);
  filer->wrInt64(std::int64_t(impl->getStreamOffset()));
  filer->wrInt64(std::int64_t(impl->getStreamSize()));
}

/// Playback of code 4: an object of the recorded class takes the identity
/// back from `current` and reads the recorded data.
void restoreHandedOver(ZaDbObject* current, ZaDbDwgFiler* filer) {
  ZaRxClass* cls = zaDbRdUndoClass(filer);
  ZaSmartPtr<ZaDbObject> old = ZaDbObject::cast(cls ? cls->create().get() : nullptr);
  if (old.isNull()) throw ZaError(eNotThatKindOfClass);
  ZaDbObjectImpl::handOverTo(current, old.get(), false, false, true);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(old.get());
  impl->disableUndoRecording(true);
  old->dwgIn(filer);
  impl->setStreamOffset(std::uint64_t(filer->rdInt64()));
  impl->setStreamSize(std::uint64_t(filer->rdInt64()));
  impl->disableUndoRecording(false);
  // The playback's mark stays with the object it plays back into.
  impl->setFlag(ZaDbObjectImpl::kUndoing, false);
}

}  // namespace zadb_objundo

// TODO-INTEGRATION: waits for the writers of the erase record with a place
// in the owner's entity list (code 0, the erase history of entity
// containers) and of the annotative state record (code 15); until then such
// records are read past only where their data is known.
void ZaDbObject::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != desc()) throw ZaError(eNotThatKindOfClass);
  std::int16_t code = filer->rdInt16();
  switch (code) {
    case 0:
    case 1:
      erase(code == 1);
      if (filer->rdInt32() != -1) filer->rdHardPointerId();
      break;
    case 2:
    case 3:
      m_pImpl->setFlag(ZaDbObjectImpl::kUndoAppend, true);
      erase(code == 2);
      break;
    case 11:
      assertWriteEnabled(false, true);
      m_pImpl->wrSubObjModifiedUndo(undoFiler());
      break;
    case 12:
      assertWriteEnabled(false, true);
      m_pImpl->wrXDataUndo(undoFiler());
      m_pImpl->dwgInXData(filer);
      break;
    case 5:
    case 6:
    case 7:
    case 8: {
      const int choices = code - 5;
      const ZaDbObjectId mine = objectId();
      swapIdWith(filer->rdSoftPointerId(), (choices & 1) != 0, (choices & 2) != 0);
      if (auto* undo = zadbIsDiffUndoEnabled() ? dynamic_cast<ZaDbUndoFilerImpl*>(filer) : nullptr)
        undo->swapIds(objectId(), mine);
      break;
    }
    case 4: zadb_objundo::restoreHandedOver(this, filer); break;
    case 9: restoreTransactionContext(filer); break;
    case 10: translateIdsBack(filer); break;
    case 13: removePersistentReactor(filer->rdSoftPointerId()); break;
    case 14: addPersistentReactor(filer->rdSoftPointerId()); break;
    default: break;
  }
}

void wrObjectXlateUndo(ZaDbDwgFiler* filer) { startRecord(filer, 10); }

void zaDbSaveTransactionContext(ZaDbObject* object) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  ZaDbDatabase* db = impl->database();
  ZaDbUndoFilerImpl* filer = db ? ZaDbDatabaseImpl::getImpl(db)->getDbUndoFiler(db, true) : nullptr;
  if (!filer) return;
  filer->writeObjectUndo(object, false);
  startRecord(filer, 9);
  filer->wrInt32(impl->transModifiedIn());
  filer->wrInt32(impl->transSavedIn());
}

void ZaDbObject::restoreTransactionContext(ZaDbDwgFiler* filer) {
  const std::int32_t modifiedIn = filer->rdInt32(), savedIn = filer->rdInt32();
  ZaDbDatabase* db = m_pImpl->database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo()) return;
  m_pImpl->setTransModifiedIn(modifiedIn);
  m_pImpl->setTransSavedIn(savedIn);
  m_pImpl->setFlag(ZaDbObjectImpl::kUndoing, false);
}

void ZaDbObject::translateIdsBack(ZaDbDwgFiler* filer) {
  // One filer per playback: a shared one would carry the map of one
  // record into the next.
  ZaStaticRxObject<ZaDbUndoXlateFiler> xlate(m_pImpl->database());
  for (ZaDbObjectId from = filer->rdSoftPointerId(); !from.isNull(); from = filer->rdSoftPointerId())
    xlate.idMap()[from] = filer->rdSoftPointerId();
  // Forced, the write opens the undo record that the reverse map goes into.
  if (ZaDbDatabase* db = m_pImpl->database()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = undoFiler()) {
    wrObjectXlateUndo(undo);
    for (const auto& [from, to] : xlate.idMap()) {
      undo->wrSoftPointerId(to);
      undo->wrSoftPointerId(from);
    }
    undo->wrSoftPointerId(ZaDbObjectId());
  }
  xlate.translateObjectIds(this);
}

void ZaDbObject::handOverTo(ZaDbObject* newObject, bool exchangeXData, bool exchangeExtDict) {
  ZaDbObjectImpl::handOverTo(this, newObject, exchangeXData, exchangeExtDict, true);
  // TODO-INTEGRATION: waits for the graphics cache: the node moves with its
  // model's onModified.
  if (m_pImpl->gsNode()) {
    newObject->m_pImpl->setGsNode(m_pImpl->gsNode());
    m_pImpl->setGsNode(nullptr);
  }
}

// The new object joins as the old one's database object: its class is
// tracked, its container's objects and its field dictionary become
// resident, and its per-scale data follows the extension dictionary it
// takes over. With `updateOwners`, what the old object owned gives up its
// owner first and what the new one owns points back at it at the end.
void ZaDbObjectImpl::handOverTo(ZaDbObject* oldObject, ZaDbObject* newObject, bool exchangeXData,
                                bool exchangeExtDict, bool updateOwners) {
  handOverIdentity(oldObject, newObject, exchangeXData, exchangeExtDict, updateOwners);
  if (updateOwners) OwnerIdUpdateFiler(newObject->database()).updateSubObjectsIds(newObject, newObject->objectId());
}

void ZaDbObjectImpl::handOverIdentity(ZaDbObject* oldObject, ZaDbObject* newObject, bool exchangeXData,
                                      bool exchangeExtDict, bool updateOwners) {
  ZaDbObjectImpl* from = ZaDbSystemInternals::getImpl(oldObject);
  ZaDbObjectImpl* to = newObject ? ZaDbSystemInternals::getImpl(newObject) : nullptr;
  if (!to || !from->isDBRO() || to->isDBRO()) throw ZaError(eIllegalReplacement);
  // The reactors hear of the change first: what they record in turn
  // would take the forced output of the hand-over's own record.
  oldObject->assertWriteEnabled(false, true);
  if (ZaDbDatabase* db = from->database()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  oldObject->assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = oldObject->undoFiler()) zadb_objundo::wrHandOverUndo(undo, oldObject);
  if (updateOwners) OwnerIdUpdateFiler(from->database()).updateSubObjectsIds(oldObject, ZaDbObjectId());
  oldObject->subHandOverTo(newObject);
  if (exchangeXData) to->m_pXData = std::move(from->m_pXData);
  ZaDbObjectId extDict = from->m_extDictionaryId;
  from->m_extDictionaryId.setNull();
  to->m_persistentReactors = std::move(from->m_persistentReactors);
  to->m_transientReactors = std::move(from->m_transientReactors);
  from->m_persistentReactors.clear();
  from->m_transientReactors.clear();
  ZaDbStub* stub = from->m_id;
  to->moveIdentityFrom(*from);
  // The stub's reference moves from the old object to the new one.
  stub->setObject(newObject);
  zaDbTrackClass(to->database(), newObject);
  newObject->assertWriteEnabled(false, true);
  if (ZaObjectContainer* owned = to->objectContainer()) owned->makeDBROList();
  if (!exchangeExtDict) return to->makeDBROFieldDictionary(newObject);
  to->m_extDictionary = ZaRxObjectPtr();
  to->m_extDictionaryId = extDict;
  if (ZaDbObjectContextDataManager* data = to->contextDataManager()) data->updateFromExtensionDictionary(newObject);
}

void ZaDbObjectImpl::moveIdentityFrom(ZaDbObjectImpl& from) {
  m_id = from.m_id;
  m_pDatabase = from.m_pDatabase;
  from.m_id.setNull();
  from.m_pDatabase = nullptr;
  constexpr std::uint32_t kTaken = kNewObject | kUndoing | kErasedAtOpening;
  setFlags(kTaken, from.m_flags);
  m_transSavedIn = from.m_transSavedIn;
  m_transModifiedIn = from.m_transModifiedIn;
  from.m_transSavedIn = 0;
  from.m_transModifiedIn = 0;
  from.setFlag(kNewObject, true);
  from.setFlag(kTransactionResident, false);
}

namespace zadb_swap {
/// A block's draw-order table follows the block to its new id.
void updateDrawOrder(ZaDbObject* object) {
  if (auto* block = dynamic_cast<ZaDbBlockTableRecord*>(object)) block->getSortentsTable(false);
}
/// What the object owns points at its new id, unless its ids are in flux.
void updateOwners(ZaDbObject* object) {
  if (ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kIdsInFlux)) return;
  OwnerIdUpdateFiler(object->database()).updateSubObjectsIds(object, object->objectId());
}
}  // namespace zadb_swap

// TODO-INTEGRATION: waits for the graphics cache, whose notices of the
// swap join here.
void ZaDbObject::swapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) {
  ZaSmartPtr<ZaDbObject> other = otherId.openObject(ZaDb::kForWrite, true);
  if (other.isNull() || !isDBRO() || !other->isDBRO()) throw ZaError(eNoDatabase);
  if (other->m_pImpl->database() != m_pImpl->database()) throw ZaError(eWrongDatabase);
  assertWriteEnabled(false, false);
  subSwapIdWith(otherId, swapXData, swapExtDict);
  assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = undoFiler()) {
    zaDbWrUndoClass(undo, desc());
    undo->wrInt16(std::int16_t(5 + (swapXData ? 1 : 0) + (swapExtDict ? 2 : 0)));
    undo->wrSoftPointerId(otherId);
    if (auto* diff = zadbIsDiffUndoEnabled() ? dynamic_cast<ZaDbUndoFilerImpl*>(undo) : nullptr)
      diff->swapIds(objectId(), otherId);
  }
  other->assertWriteEnabled(false, false);
  other->m_pImpl->setModified(true);
  ZaDbStub* mine = m_pImpl->objectId();
  ZaDbStub* theirs = otherId;
  m_pImpl->swapWith(*other->m_pImpl, swapXData, swapExtDict);
  // Each stub keeps one reference; the extra ones keep the objects alive
  // (and away from the closing release) while the stubs change hands.
  m_pImpl->addRef();
  other->m_pImpl->addRef();
  mine->setObject(other.get());
  theirs->setObject(this);
  m_pImpl->decRef();
  other->m_pImpl->decRef();
  zadb_swap::updateDrawOrder(this);
  zadb_swap::updateDrawOrder(other.get());
  zadb_swap::updateOwners(this);
  zadb_swap::updateOwners(other.get());
  zaDbFireObjectIdSwapped(m_pImpl->database(), this, other.get());
}

void ZaDbObjectImpl::swapWith(ZaDbObjectImpl& other, bool swapXData, bool swapExtDict) {
  if (swapXData) m_pXData.swap(other.m_pXData);
  if (swapExtDict) std::swap(m_extDictionaryId, other.m_extDictionaryId);
  std::swap(m_id, other.m_id);
}
