// The undo history of a database: undo steps, undo and redo, undo marks and
// groups, and the replay of the database's own history records.
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/sysvars/ZaDbSysVarUcs.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/ZaError.h"

namespace zadb_undo {

// Starts a history record of the database (class and kind) in its undo
// filer; null when no undo is recorded.
ZaDbDwgFiler* writeDbRecord(ZaDbDatabase* db, std::int16_t kind) {
  // Write access is declared before the filer is asked for, since undoFiler hands one out only
  // while it is enabled.
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  if (!filer) return nullptr;
  // Replay reads in the same order: replayRecord takes the class, then applyPartialUndo the kind.
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(kind);
  return filer;
}

// Tags the step being recorded: 1 opens a group, 2 closes it, 3 is a mark. The tag travels to the
// controller when the step is handed over, and getUNDOMARKS reads it there.
void setBlocking(ZaDbDatabaseImpl* impl, std::uint32_t option) {
  if (ZaDbUndoFilerImpl* filer = impl->transactions().undoFiler.get()) filer->setBlockingOption(option);
}

// Installs `filer` as the database's undo filer for the length of a replay
// and puts the previous one back, also when the replay throws.
class ScopedUndoFiler {
 public:
  ScopedUndoFiler(ZaDbDatabaseImpl* impl, ZaSmartPtr<ZaDbUndoFilerImpl> filer)
      : m_slot(impl->transactions().undoFiler), m_saved(m_slot) {
    m_slot = filer;
  }
  ~ScopedUndoFiler() { m_slot = m_saved; }
  ScopedUndoFiler(const ScopedUndoFiler&) = delete;
  ScopedUndoFiler& operator=(const ScopedUndoFiler&) = delete;

 private:
  ZaSmartPtr<ZaDbUndoFilerImpl>& m_slot;
  ZaSmartPtr<ZaDbUndoFilerImpl> m_saved;
};

}  // namespace zadb_undo

void ZaDbDatabase::startUndoRecord() {
  // Inside a transaction the marker written by startTransaction already bounds the changes, so no
  // step is begun.
  if (m_pImpl->transactionDepth() != 0) return;
  if (ZaDbUndoFilerImpl* filer = m_pImpl->getDbUndoFiler(this, true)) filer->startUndoRecord(0);
}

void ZaDbDatabase::undo() {
  if (m_pImpl->transactionDepth() != 0) return;
  // The smart pointer keeps the filer alive while the slot holds the redo filer instead.
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = m_pImpl->transactions().undoFiler;
  if (filer.isNull() || !filer->hasUndo()) throw ZaError(eUndoOperationNotAvailable);
  ZaSmartPtr<ZaDbUndoFilerImpl> redo = filer->redoFiler(true);
  const bool recordRedo = !redo.isNull();
  {
    // From here on the slot holds the redo filer, so whatever the replay changes is recorded there
    // and can be redone. Without a redo filer the slot is null, and recording is disabled so that
    // no new filer is created in it.
    zadb_undo::ScopedUndoFiler scope(m_pImpl, redo);
    if (!recordRedo) disableUndoRecording(true);
    m_pImpl->setPerformingDbUndo(true);
    try {
      // Begins a step in the redo filer. If it already holds one from an earlier undo, that step
      // goes to its controller, so several undos can be redone one by one.
      startUndoRecord();
      filer->undo(0);
    } catch (...) {
      m_pImpl->setPerformingDbUndo(false);
      if (!recordRedo) disableUndoRecording(false);
      throw;
    }
    m_pImpl->setPerformingDbUndo(false);
    if (!recordRedo) disableUndoRecording(false);
    // Must run while the scope is alive, for the slot still holds the redo filer; afterwards it
    // holds the main one again.
    if (recordRedo) filer->redoFiler(false) = m_pImpl->transactions().undoFiler;
  }
}

void ZaDbDatabase::redo() {
  if (m_pImpl->transactionDepth() != 0) return;
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = m_pImpl->transactions().undoFiler;
  // This local copy is needed because startUndoRecord below drops the filer's redo history. It is
  // put back on success and on failure alike.
  ZaSmartPtr<ZaDbUndoFilerImpl> redo = filer ? filer->redoFiler(false) : ZaSmartPtr<ZaDbUndoFilerImpl>();
  if (redo.isNull() || !redo->hasUndo()) return;
  m_pImpl->setPerformingDbUndo(true);
  try {
    startUndoRecord();
    // The replay runs as a transaction, so a failure halfway can be aborted. Its changes go to the
    // main filer, which makes the redo itself undoable.
    startTransaction();
    redo->undo(0);
  } catch (...) {
    abortTransaction();
    m_pImpl->setPerformingDbUndo(false);
    filer->redoFiler(false) = redo;
    throw;
  }
  endTransaction();
  m_pImpl->setPerformingDbUndo(false);
  filer->redoFiler(false) = redo;
}

void ZaDbDatabase::undoBack() {
  if (!hasUndo()) return;
  // The replay clears this flag when applyPartialUndo meets a mark or the start of an unclosed
  // group. If there is neither, the loop undoes the whole history and the flag is cleared below.
  m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoToMark, true);
  m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoBlockStarted, false);
  while (m_pImpl->undoToMark() && hasUndo()) undo();
  m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoToMark, false);
  if (!hasUndo()) m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoBlockStarted, false);
}

bool ZaDbDatabase::hasUndo() const {
  // Reads the slot instead of calling getDbUndoFiler, so the answer does not depend on recording
  // being enabled and no filer is created.
  const ZaDbUndoFilerImpl* filer = m_pImpl->transactions().undoFiler.get();
  return filer && filer->hasUndo();
}

bool ZaDbDatabase::hasRedo() const {
  ZaDbUndoFilerImpl* filer = m_pImpl->transactions().undoFiler.get();
  if (!filer) return false;
  const ZaSmartPtr<ZaDbUndoFilerImpl>& redo = filer->redoFiler(false);
  return redo && redo->hasUndo();
}

void ZaDbDatabase::clearUndo() {
  if (ZaDbUndoFilerImpl* filer = m_pImpl->transactions().undoFiler.get()) filer->clearUndo();
}

void ZaDbDatabase::setUndoMark() {
  if (m_pImpl->transactionDepth() == 0) zadbWriteUndoMark(this);
}

bool ZaDbDatabase::hasUndoMark() const {
  const ZaDbUndoFilerImpl* filer = m_pImpl->transactions().undoFiler.get();
  return filer && filer->hasUndoMark();
}

int ZaDbDatabase::getUNDOMARKS() const {
  const ZaDbUndoFilerImpl* filer = m_pImpl->transactions().undoFiler.get();
  return filer ? filer->getUNDOMARKS() : 0;
}

void ZaDbDatabase::blockUndoRecording(bool begin) {
  // A redo replays inside a transaction and may have to reopen a group, hence the exception for a
  // running undo or redo.
  if (m_pImpl->transactionDepth() != 0 && !m_pImpl->isPerformingDatabaseUndo()) return;
  // Groups do not nest: beginning a second one first closes the open one.
  if (begin && m_pImpl->isUndoBlockStarted()) blockUndoRecording(false);
  startUndoRecord();
  if (!zadb_undo::writeDbRecord(this, begin ? -2 : -1)) return;
  // The tag is set after startUndoRecord, which hands over the previous step with its own tag and
  // so leaves this one to the new step.
  zadb_undo::setBlocking(m_pImpl, begin ? 1 : 2);
  m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoBlockStarted, begin);
}

bool ZaDbDatabase::isUndoBlockStarted() const { return m_pImpl->isUndoBlockStarted(); }

ZaDbDwgFiler* ZaDbDatabase::undoFiler() {
  if (m_pImpl->isUndoRecordingDisabled() || !m_pImpl->hasDbFlag(ZaDbDatabaseImpl::kUndoFilerEnabled)) return nullptr;
  return m_pImpl->getDbUndoFiler(this, true);
}

void zadbWriteUndoMark(ZaDbDatabase* db) {
  db->startUndoRecord();
  if (zadb_undo::writeDbRecord(db, -3)) zadb_undo::setBlocking(ZaDbDatabaseImpl::getImpl(db), 3);
}

// TODO-INTEGRATION: waits for a bind that gives a referenced drawing's
// moved records back (references here copy their symbols): the names
// record, kind 15, joins with it.
void ZaDbDatabase::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != desc()) return ZaDbObject::applyPartialUndo(filer, cls);
  // Records come newest first, so a group's end (-1) is met before its start (-2). The negative
  // kinds -4 and -5 are written during an undo and, when redone, set the mark or reopen the group
  // again.
  const std::int16_t kind = filer->rdInt16();
  const bool undoingBlock = m_pImpl->hasDbFlag(ZaDbDatabaseImpl::kUndoingBlock);
  switch (kind) {
    case -5: blockUndoRecording(true); break;
    case -4: zadbWriteUndoMark(this); break;
    case -3:
      zadb_undo::writeDbRecord(this, -4);
      if (!undoingBlock) m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoToMark, false);
      break;
    case -2:
      if (undoingBlock) {
        m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoingBlock, false);
        break;
      }
      // No end was met on the way back, so the group was still open. The undo has now passed its
      // start: the group no longer counts as started, and undoBack stops here.
      zadb_undo::writeDbRecord(this, -5);
      m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoToMark, false);
      m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoBlockStarted, false);
      break;
    // Until the start is met, step markers do not end the replay, so one undo takes back the whole
    // group. For steps A, B, C with A the start and C the end, C sets the flag, the markers of C
    // and B are passed over, and A's -2 clears it just before A's own marker stops the replay.
    case -1: m_pImpl->setDbFlag(ZaDbDatabaseImpl::kUndoingBlock, true); break;
    case 0:
      // The number may stay unread, because replayOne seeks to the next record by its link.
      if (undoingBlock) break;
      // Passing 0 on to recordUndone is what ends the loop in ZaDbUndoFilerImpl::undo(0).
      if (auto* undo = dynamic_cast<ZaDbUndoFilerImpl*>(filer)) undo->recordUndone(std::uint32_t(filer->rdInt32()));
      break;
    case 6: applyDimDataUndo(filer, this); break;
    case 7: zaDbApplyUcsUndo(this, false, filer); break;
    case 8: zaDbApplyUcsUndo(this, true, filer); break;
    case kSummaryInfoUndoKind: restoreSumminfo(this, filer); break;
    case 441:
    case 442:
      // The bracket of a quasi-variable change, met backwards: the editor
      // hears of it.
      kind == 441 ? zaDbFireEditorSysVarWillChange(this, filer->rdString())
                  : zaDbFireEditorSysVarChanged(this, filer->rdString());
      break;
    default:
      // The header variables are tried last, for kinds that zaDbApplyUndoRecord does not take.
      if (!zaDbApplyUndoRecord(this, kind, filer)) zaDbApplyHeaderVarUndo(this, kind, filer);
      break;
  }
}
