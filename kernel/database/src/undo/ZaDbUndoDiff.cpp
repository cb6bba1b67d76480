// The difference algorithm of differential undo: one pass over the values
// an object files, matched against its snapshot, holding back only the
// values not matched yet; and the replay of the script it writes.
#include "database/undo/ZaDbUndoDiff.h"

#include <algorithm>

#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

namespace zadb_undodiff {
// One switch for all databases. It decides how full states are written and how replayRecord reads
// them, so it must not change while a history recorded under the other setting is still to be
// replayed.
bool g_DiffUndoEnabled = false;
}  // namespace zadb_undodiff

bool zadbIsDiffUndoEnabled() { return zadb_undodiff::g_DiffUndoEnabled; }
void zadbSetDiffUndoEnabled(bool enabled) { zadb_undodiff::g_DiffUndoEnabled = enabled; }

ZaSmartPtr<DiffAlgoFiler> DiffAlgoFiler::createObject(ZaDbUndoObjFiler* snapshot, ZaDbDwgFiler* output) {
  struct Counted : DiffAlgoFiler {};
  ZaSmartPtr<DiffAlgoFiler> filer = ZaRxObjectImpl<Counted, DiffAlgoFiler>::createObject();
  filer->init(snapshot, output);
  filer->reset();
  return filer;
}

void DiffAlgoFiler::init(ZaDbUndoObjFiler* snapshot, ZaDbDwgFiler* output) {
  m_snapshot = snapshot;
  m_output = output;
  // Holds the new values that have not been matched yet, so memory grows with the size of a
  // difference and not with the object.
  m_pending = ZaDbUndoObjFiler::createObject(snapshot->database());
  m_probe = ZaDbUndoObjFiler::createObject(snapshot->database());
}

void DiffAlgoFiler::reset() {
  // Two index spaces are in use: m_accounted and m_snapPos count snapshot items, while the run and
  // pending fields count values filed by the object. An m_lastRunEnd of -1 means no run has been
  // closed yet.
  m_accounted = m_snapPos = m_runLength = m_pendingStart = m_pendingEnd = 0;
  m_runStart = m_lastRunEnd = -1;
}

bool DiffAlgoFiler::snapEquals(int snapIndex, const ZaDbUndoObjFiler& other, int index) const {
  // An index outside the snapshot compares as unequal, so callers may pass a position beyond its
  // end.
  return snapIndex >= 0 && snapIndex < m_snapshot->size() && m_snapshot->isItemEqual(snapIndex, other, index);
}

void DiffAlgoFiler::wrBytes(const void* buffer, std::uint32_t count) {
  // Raw bytes go straight into the pending values instead of through feed.
  m_pending->wrBytes(buffer, count);
  processInput();
}

void DiffAlgoFiler::startRun(int at) {
  // The start is fixed by the first match; later matches only lengthen the run.
  if (m_runLength == 0) m_runStart = at;
}

// Does the same bookkeeping as processInput does for a single pending value, but from a comparison
// already made, so an equal value need not be stored. On false the run is closed and one snapshot
// item is passed over, which lookBack may still match later.
bool DiffAlgoFiler::checkSimpleCase(bool equal) {
  if (!equal) {
    flushEqual();
    ++m_snapPos;
    return false;
  }
  startRun(m_pendingStart);
  ++m_runLength;
  ++m_accounted;
  ++m_snapPos;
  ++m_pendingStart;
  ++m_pendingEnd;
  return true;
}

// Closes the run: the new values between the last run and this one are
// not in the snapshot and are deleted.
void DiffAlgoFiler::flushEqual() {
  if (m_runLength == 0) return;
  // With the last run ending at 2 and this one starting at 5, the gap is 5 - 2 - 1 = 2, so a
  // counted delete of 2 values at position 3 is written.
  const int gap = m_lastRunEnd == -1 ? m_runStart : m_runStart - m_lastRunEnd - 1;
  if (gap != 0) {
    m_output->wrInt8(gap > 1 ? ZaDbDiffOp::kDelete : ZaDbDiffOp::kDeleteOne);
    if (gap > 1) m_output->wrInt32(gap);
    m_output->wrInt32(m_lastRunEnd + 1);
  }
  // The position moves on only after the delete is written, because deletes and inserts are both
  // placed relative to the previous run.
  m_lastRunEnd = m_runStart + m_runLength - 1;
  m_runLength = 0;
  m_runStart = -1;
}

// The snapshot items the new values lack are inserted after the last run.
void DiffAlgoFiler::flushAdd(int from, int count) {
  if (count != 0) {
    m_output->wrInt8(count > 1 ? ZaDbDiffOp::kInsert : ZaDbDiffOp::kInsertOne);
    if (count > 1) m_output->wrInt32(count);
    // Positions count the object's new values as filed, not the list as changed by earlier
    // operations; zaDbApplyDiffScript makes up for the difference.
    m_output->wrInt32(m_lastRunEnd + 1);
    for (int i = 0; i < count; ++i) m_snapshot->wrItem(from + i, m_output.get());
  }
  // Inserted items count as dealt with, so comparison goes on right after them.
  m_snapPos = m_accounted = from + count;
}

// Snapshot items passed over earlier: one matching the newest pending
// value starts a run there.
bool DiffAlgoFiler::lookBack() {
  // While nothing matches, a round adds one new value and passes one snapshot item. Comparing the
  // newest value with the passed items here, and the next item with the pending values in
  // lookForward, covers the new pairs without repeating old ones.
  const int newest = m_pending->size() - 1;
  const int last = std::min(m_snapPos, m_snapshot->size());
  for (int i = m_accounted; i < last; ++i) {
    if (!snapEquals(i, *m_pending, newest)) continue;
    // The passed items before the match are missing from the new values and are inserted.
    // Unmatched pending values need nothing here: they become the gap that flushEqual deletes.
    flushAdd(m_accounted, i - m_accounted);
    m_runStart = m_pendingEnd;
    ++m_runLength;
    m_pendingStart += m_pending->size();
    m_pendingEnd = m_pendingStart;
    m_pending->reset();
    ++m_accounted;
    ++m_snapPos;
    return true;
  }
  return false;
}

// Pending values against the snapshot from its position on; true when the
// pass is over.
bool DiffAlgoFiler::lookForward() {
  for (int j = m_pendingStart; j <= m_pendingEnd; ++j) {
    if (m_snapPos == m_snapshot->size()) return true;
    if (snapEquals(m_snapPos, *m_pending, j - m_pendingStart)) {
      if (m_runLength == 0) {
        // For snapshot A B C and new values A X C, the match on C comes with m_accounted 1 and
        // m_snapPos 2, so the one item B is inserted at position 1. Closing the run later deletes
        // X, also at position 1.
        flushAdd(m_accounted, m_snapPos - m_accounted);
        m_runStart = j;
      }
      ++m_runLength;
      ++m_accounted;
      ++m_snapPos;
      continue;
    }
    // Without a run, a mismatch just moves on to the next pending value. With one, the run has
    // been broken in the middle of the pending values.
    if (m_runLength == 0) continue;
    const int k = j - m_pendingStart;
    flushEqual();
    m_pendingStart = j;
    // Values up to the break are settled as matched or as part of a gap, so they are dropped. The
    // write position then returns to the end so that new values are appended.
    m_pending->deleteItemsAt(0, k);
    m_pending->seekEnd();
    if (m_pending->size() > 1) {
      // processInput raises m_pendingEnd for a newly arrived value, but none has arrived here, so
      // it is lowered first.
      --m_pendingEnd;
      processInput();
    }
    return true;
  }
  return false;
}

void DiffAlgoFiler::processInput() {
  if (doneDst()) return;
  if (m_pending->size() == 1) {
    if (snapEquals(m_snapPos, *m_pending, 0)) {
      startRun(m_pendingStart);
      ++m_runLength;
      m_pending->reset();
      ++m_accounted;
      ++m_snapPos;
      ++m_pendingStart;
      ++m_pendingEnd;
    } else {
      flushEqual();
      // The snapshot position moves on while m_accounted stays, which leaves this item within the
      // range lookBack searches.
      ++m_snapPos;
    }
    return;
  }
  ++m_pendingEnd;
  if (lookBack() || lookForward()) return;
  // Nothing matched: the pending values are kept and the next round compares them with the next
  // snapshot item.
  if (m_runLength == 0) {
    ++m_snapPos;
    return;
  }
  m_pending->reset();
  // The run reaches the newest value, so nothing is pending. A run of 1 starting at 2 puts the
  // next value at 3.
  m_pendingStart = m_pendingEnd = m_runStart + m_runLength;
}

void DiffAlgoFiler::writeEnd() {
  // The run must be closed first, because flushAdd places the remaining snapshot items after
  // m_lastRunEnd.
  if (m_runLength != 0) flushEqual();
  flushAdd(m_accounted, m_snapshot->size() - m_accounted);
  m_output->wrInt8(ZaDbDiffOp::kEnd);
}

void writeObjDiffImp(ZaDbDwgFiler* output, ZaDbObject* object, ZaDbUndoObjFiler* snapshot) {
  ZaSmartPtr<DiffAlgoFiler> diff = DiffAlgoFiler::createObject(snapshot, output);
  // The object files itself as usual, and the comparison happens while the values arrive.
  object->dwgOut(diff.get());
  diff->writeEnd();
}

void zaDbApplyDiffScript(ZaDbDwgFiler* script, ZaDbUndoObjFiler* current) {
  // Sum of the items inserted and deleted so far. For current values A X C and the script "insert
  // B at 1, delete one at 1", the insert gives A B X C and a shift of 1, so the delete hits
  // position 2 and leaves A B C.
  int shift = 0;
  for (std::int8_t op = script->rdInt8(); op != ZaDbDiffOp::kEnd; op = script->rdInt8()) {
    const bool counted = op == ZaDbDiffOp::kInsert || op == ZaDbDiffOp::kDelete;
    const int count = counted ? script->rdInt32() : 1;
    int position = script->rdInt32() + shift;
    if (count < 0) throw ZaError(eInvalidInput);
    if (op == ZaDbDiffOp::kInsertOne || op == ZaDbDiffOp::kInsert) {
      // The inserted items lie in the script right behind the position, so reading them also moves
      // the script on to its next operation.
      for (int i = 0; i < count; ++i) current->rdItem(position++, script);
      shift += count;
    } else {
      current->deleteItemsAt(position, count);
      shift -= count;
    }
  }
}

// ----- The filer values -----
bool DiffAlgoFiler::rdBool() { return false; }
// The filer is only written to. The reads are there to complete the filer interface and give fixed
// defaults.
ZaString DiffAlgoFiler::rdString() { return ZaString(); }
void DiffAlgoFiler::rdBytes(void*, std::uint32_t) {}
std::int8_t DiffAlgoFiler::rdInt8() { return 0; }
std::uint8_t DiffAlgoFiler::rdUInt8() { return 0; }
std::int16_t DiffAlgoFiler::rdInt16() { return 0; }
std::int32_t DiffAlgoFiler::rdInt32() { return 0; }
std::int64_t DiffAlgoFiler::rdInt64() { return 0; }
double DiffAlgoFiler::rdDouble() { return 0.0; }
ZaDbHandle DiffAlgoFiler::rdDbHandle() { return ZaDbHandle(); }
ZaDbObjectId DiffAlgoFiler::rdSoftOwnershipId() { return ZaDbObjectId(); }
ZaDbObjectId DiffAlgoFiler::rdHardOwnershipId() { return ZaDbObjectId(); }
ZaDbObjectId DiffAlgoFiler::rdHardPointerId() { return ZaDbObjectId(); }
ZaDbObjectId DiffAlgoFiler::rdSoftPointerId() { return ZaDbObjectId(); }
ZaGePoint2d DiffAlgoFiler::rdPoint2d() { return ZaGePoint2d::kOrigin; }
ZaGePoint3d DiffAlgoFiler::rdPoint3d() { return ZaGePoint3d::kOrigin; }
ZaGeVector2d DiffAlgoFiler::rdVector2d() { return ZaGeVector2d::kIdentity; }
ZaGeVector3d DiffAlgoFiler::rdVector3d() { return ZaGeVector3d::kIdentity; }
ZaGeScale3d DiffAlgoFiler::rdScale3d() { return ZaGeScale3d(1, 1, 1); }
// The writers wrap the typed call in a function that takes any ZaDbUndoObjFiler, so the value
// keeps its type wherever it is filed.
void DiffAlgoFiler::wrBool(bool v) { feed([v](ZaDbUndoObjFiler& f) { f.wrBool(v); }); }
void DiffAlgoFiler::wrString(const ZaString& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrString(v); }); }
void DiffAlgoFiler::wrInt8(std::int8_t v) { feed([v](ZaDbUndoObjFiler& f) { f.wrInt8(v); }); }
void DiffAlgoFiler::wrUInt8(std::uint8_t v) { feed([v](ZaDbUndoObjFiler& f) { f.wrUInt8(v); }); }
void DiffAlgoFiler::wrInt16(std::int16_t v) { feed([v](ZaDbUndoObjFiler& f) { f.wrInt16(v); }); }
void DiffAlgoFiler::wrInt32(std::int32_t v) { feed([v](ZaDbUndoObjFiler& f) { f.wrInt32(v); }); }
void DiffAlgoFiler::wrInt64(std::int64_t v) { feed([v](ZaDbUndoObjFiler& f) { f.wrInt64(v); }); }
void DiffAlgoFiler::wrDouble(double v) { feed([v](ZaDbUndoObjFiler& f) { f.wrDouble(v); }); }
void DiffAlgoFiler::wrDbHandle(const ZaDbHandle& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrDbHandle(v); }); }

// The four kinds of id reference keep their own writers, so ownership and pointer references are
// not filed alike.
void DiffAlgoFiler::wrSoftOwnershipId(const ZaDbObjectId& v) {
  feed([&v](ZaDbUndoObjFiler& f) { f.wrSoftOwnershipId(v); });
}

void DiffAlgoFiler::wrHardOwnershipId(const ZaDbObjectId& v) {
  feed([&v](ZaDbUndoObjFiler& f) { f.wrHardOwnershipId(v); });
}

void DiffAlgoFiler::wrSoftPointerId(const ZaDbObjectId& v) {
  feed([&v](ZaDbUndoObjFiler& f) { f.wrSoftPointerId(v); });
}

void DiffAlgoFiler::wrHardPointerId(const ZaDbObjectId& v) {
  feed([&v](ZaDbUndoObjFiler& f) { f.wrHardPointerId(v); });
}

void DiffAlgoFiler::wrPoint2d(const ZaGePoint2d& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrPoint2d(v); }); }
void DiffAlgoFiler::wrPoint3d(const ZaGePoint3d& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrPoint3d(v); }); }
void DiffAlgoFiler::wrVector2d(const ZaGeVector2d& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrVector2d(v); }); }
void DiffAlgoFiler::wrVector3d(const ZaGeVector3d& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrVector3d(v); }); }
void DiffAlgoFiler::wrScale3d(const ZaGeScale3d& v) { feed([&v](ZaDbUndoObjFiler& f) { f.wrScale3d(v); }); }
