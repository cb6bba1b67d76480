// The block's own undo records: appended entities, the key name of a
// paper-space block, the reference list and the entity list of a bind.
// Each record is the class, an Int16 code and its fields; applying one
// writes the opposite record for redo:
//
//   code 0  String key name          rename back (writes 0)
//   code 1  Bool attribute mark      take the last entity off (writes 2)
//   code 2  HardPointerId entity     append it again (writes 1)
//   code 3  entity list              put the former list back (writes 3)
//   code 4  SoftPointerId, Bool      take the added reference off (writes 5 or 6)
//   code 5  SoftPointerId            add the reference (writes 4)
//   code 6  SoftPointerId, Int32     put the reference back at its slot (writes 7)
//   code 7  SoftPointerId            remove the reference (writes 6)
#include "database/entity/ZaDbBlockTableRecord.h"

#include <algorithm>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntNext.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blockundo {
/// Handle order of the reference list; null ids (handle 0) come first.
bool referenceOrder(const ZaDbObjectId& a, const ZaDbObjectId& b) {
  return std::uint64_t(a.getHandle()) < std::uint64_t(b.getHandle());
}

/// The record an implementation belongs to, while it is database-resident.
ZaDbBlockTableRecord* residentRecord(const ZaDbBlockTableRecordImpl* impl) {
  ZaDbStub* stub = impl->objectId();
  return stub ? static_cast<ZaDbBlockTableRecord*>(ZaDbBlockTableRecord::cast(stub->object()).get()) : nullptr;
}

enum Code : std::int16_t {
  kRenamed = 0,
  kAppended = 1,
  kTakenOff = 2,
  kBindList = 3,
  kReferenceAdded = 4,
  kReferenceTakenOff = 5,
  kReferenceRemoved = 6,
  kReferenceRestored = 7
};

/// The undo filer of the record with the record's class and `code`
/// written, or null when nothing is recorded. The record is made writable
/// without a full copy of itself first.
ZaDbDwgFiler* startRecord(ZaDbBlockTableRecord* record, std::int16_t code) {
  record->assertWriteEnabled(false, true);
  ZaDbDwgFiler* undo = record->undoFiler();
  if (!undo) return nullptr;
  zaDbWrUndoClass(undo, ZaDbBlockTableRecord::desc());
  undo->wrInt16(code);
  return undo;
}

/// Whether a change of the reference list is recorded: the list changes
/// while undo replays (the output is forced), while the record is only
/// open for read and while the drawing loads (references registering
/// themselves, which must leave the record as it was read).
bool recordsReferences(ZaDbBlockTableRecord* record) {
  if (!record->isWriteEnabled() || record->objectId().isNull()) return false;
  ZaDbDatabase* db = record->database();
  if (!db || db->isDatabaseLoading()) return false;
  ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  return true;
}

void writeReferenceRecord(ZaDbBlockTableRecord* record, std::int16_t code, const ZaDbObjectId& id) {
  if (!recordsReferences(record)) return;
  if (ZaDbDwgFiler* undo = startRecord(record, code)) undo->wrSoftPointerId(id);
}

void writeReferenceAdded(ZaDbBlockTableRecord* record, const ZaDbObjectId& id, bool sorted) {
  if (!recordsReferences(record)) return;
  if (ZaDbDwgFiler* undo = startRecord(record, kReferenceAdded)) {
    undo->wrSoftPointerId(id);
    undo->wrBool(sorted);
  }
}

void writeReferenceRemoved(ZaDbBlockTableRecord* record, const ZaDbObjectId& id, std::int32_t slot) {
  if (!recordsReferences(record)) return;
  if (ZaDbDwgFiler* undo = startRecord(record, kReferenceRemoved)) {
    undo->wrSoftPointerId(id);
    undo->wrInt32(slot);
  }
}

/// Code 1: the appended entity goes off the end of the list again.
void takeOffAppended(ZaDbBlockTableRecord* record, ZaDbDwgFiler* filer) {
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  record->assertWriteEnabled(false, true);
  const ZaDbObjectId id = impl->removeLast();
  ZaDbDatabase* db = record->database();
  if (ZaDbEntWalkState* walk = db ? ZaDbDatabaseImpl::getImpl(db)->entWalkIfAny() : nullptr)
    if (walk->lastEntity == id) walk->lastEntity.setNull();
  impl->setSortentsNeedUpdate(true);
  if (ZaDbDwgFiler* undo = startRecord(record, kTakenOff)) undo->wrHardPointerId(id);
  impl->setHasAttributes(filer->rdBool());
}

/// Code 2: the entity taken off is appended again.
void appendAgain(ZaDbBlockTableRecord* record, ZaDbDwgFiler* filer) {
  const ZaDbObjectId id = filer->rdHardPointerId();
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead, true) != eOk) return;
  if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object.get())) record->appendZaDbEntity(entity.get());
}

/// Code 4: the reference added goes again. The last slot is taken only
/// when it still holds that reference: a list changed since (the reference
/// erased and taken off by its own undo) must not lose another one.
void takeOffAdded(ZaDbBlockTableRecord* record, ZaDbDwgFiler* filer) {
  const ZaDbObjectId id = filer->rdSoftPointerId();
  const bool sorted = filer->rdBool();
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  auto& list = impl->m_references;
  if (sorted || list.empty() || list.back() != id) return ZaDbBlockTableRecordImpl::removeReferenceId(record, id);
  list.pop_back();
  impl->forgetReferenceIndex();
  writeReferenceRecord(record, kReferenceTakenOff, id);
}

/// Code 6: the removed reference goes back to its slot when the list still
/// reaches it and its order allows; otherwise it is added anew.
void restoreRemoved(ZaDbBlockTableRecord* record, ZaDbDwgFiler* filer) {
  const ZaDbObjectId id = filer->rdSoftPointerId();
  const std::int32_t slot = filer->rdInt32();
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  auto& list = impl->m_references;
  if (impl->m_referencesSorted || slot < 0 || std::size_t(slot) > list.size() || impl->holdsReference(id)) {
    ZaDbBlockTableRecordImpl::addReferenceId(impl, id);
    return;
  }
  writeReferenceRecord(record, kReferenceRestored, id);
  list.insert(list.begin() + slot, id);
  impl->forgetReferenceIndex();
}

/// Code 3: the list as it was before the bind comes back; the list as it
/// is goes to redo.
void restoreBindList(ZaDbBlockTableRecord* record, ZaDbDwgFiler* filer) {
  ZaDbBlockTableRecordImpl::writeXrefBindUndo(record);
  record->blockImpl()->readPartialUndo(filer);
}
}  // namespace zadb_blockundo

void ZaDbBlockTableRecord::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != desc()) return ZaDbSymbolTableRecord::applyPartialUndo(filer, cls);
  namespace U = zadb_blockundo;
  switch (filer->rdInt16()) {
    case U::kRenamed: ZaDbBlockTableRecordImpl::renamePaperSpace(this, filer->rdString()); break;
    case U::kAppended: U::takeOffAppended(this, filer); break;
    case U::kTakenOff: U::appendAgain(this, filer); break;
    case U::kBindList: U::restoreBindList(this, filer); break;
    case U::kReferenceAdded: U::takeOffAdded(this, filer); break;
    case U::kReferenceTakenOff: ZaDbBlockTableRecordImpl::addReferenceId(blockImpl(), filer->rdSoftPointerId()); break;
    case U::kReferenceRemoved: U::restoreRemoved(this, filer); break;
    case U::kReferenceRestored: ZaDbBlockTableRecordImpl::removeReferenceId(this, filer->rdSoftPointerId()); break;
    default: break;
  }
}

void ZaDbBlockTableRecordImpl::renamePaperSpace(ZaDbBlockTableRecord* record, const ZaString& newName) {
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  if (ZaDbDwgFiler* undo = zadb_blockundo::startRecord(record, zadb_blockundo::kRenamed)) undo->wrString(impl->name());
  impl->setKeyName(newName);
}

void ZaDbBlockTableRecordImpl::writeXrefBindUndo(ZaDbBlockTableRecord* record) {
  if (ZaDbDwgFiler* undo = zadb_blockundo::startRecord(record, zadb_blockundo::kBindList))
    record->blockImpl()->writePartialUndo(undo);
}

bool ZaDbBlockTableRecordImpl::addReferenceId(ZaDbBlockTableRecordImpl* record, const ZaDbObjectId& refId) {
  if (!record || refId.isNull()) return false;
  if (record->holdsReference(refId)) return true;
  if (ZaDbBlockTableRecord* object = zadb_blockundo::residentRecord(record))
    zadb_blockundo::writeReferenceAdded(object, refId, record->m_referencesSorted);
  auto& list = record->m_references;
  if (record->m_referencesSorted) {
    const auto at = std::lower_bound(list.begin(), list.end(), refId, zadb_blockundo::referenceOrder);
    list.insert(at, refId);
    record->forgetReferenceIndex();
  } else {
    list.push_back(refId);
    record->m_referenceIndex.insert(static_cast<ZaDbStub*>(refId));
    record->m_referenceIndexed = list.size();
    record->m_referenceIndexedLast = static_cast<ZaDbStub*>(refId);
  }
  record->setBlockReferenceAdded(true);
  return true;
}

void ZaDbBlockTableRecordImpl::removeReferenceId(ZaDbBlockTableRecord* record, const ZaDbObjectId& refId) {
  if (!record || refId.isNull()) return;
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  auto& list = impl->m_references;
  const auto at = std::find(list.begin(), list.end(), refId);
  if (at == list.end()) return;
  zadb_blockundo::writeReferenceRemoved(record, refId, std::int32_t(at - list.begin()));
  list.erase(at);
  impl->forgetReferenceIndex();
}

void ZaDbBlockTableRecordImpl::removeReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId) {
  ZaSmartPtr<ZaDbObject> obj;
  if (recordId.isNull() || recordId.openObject(obj, ZaDb::kForWrite, true) != eOk) return;
  removeReferenceId(ZaDbBlockTableRecord::cast(obj.get()).get(), refId);
}

void ZaDbBlockTableRecordImpl::sortReferenceIds() {
  std::sort(m_references.begin(), m_references.end(), zadb_blockundo::referenceOrder);
  m_referencesSorted = true;
  forgetReferenceIndex();
}

bool ZaDbBlockTableRecordImpl::hasBlockReferenceIds(const ZaDbBlockTableRecord* record) {
  ZaDbDatabase* db = record->database();
  if (db && db->originalFileVersion() <= ZaDb::kDHL_1014) ZaDbDatabaseImpl::getImpl(db)->closeInput();
  return !record->blockImpl()->m_references.empty();
}

void ZaDbBlockTableRecordImpl::setModified(bool value) {
  if (!value) setBlockReferenceAdded(false);
  ZaDbSymbolTableRecordImpl::setModified(value);
}

ZaDbObjectId ZaDbBlockTableRecordImpl::entNext(const ZaDbObjectId& id) {
  if (id.isNull() || id != m_blockBeginId) return ZaEntityContainer::entNext(id);
  if (ZaDbDatabase* xref = m_xrefDatabase.get()) {
    ZaSmartPtr<ZaDbObject> space = xref->modelSpaceId().safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
    ZaSmartPtr<ZaDbObjectIterator> it = block ? block->blockImpl()->newIterator(true, true) : nullptr;
    return it && !it->done() ? it->objectId() : ZaDbObjectId();
  }
  return ZaEntityContainer::entNext(ZaDbObjectId());
}
