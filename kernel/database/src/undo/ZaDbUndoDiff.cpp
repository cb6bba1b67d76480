// The difference algorithm of differential undo: one pass over the values
// an object files, matched against its snapshot, holding back only the
// values not matched yet; and the replay of the script it writes.
#include "database/undo/ZaDbUndoDiff.h"

#include <algorithm>

#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

namespace zadb_undodiff {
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
  m_pending = ZaDbUndoObjFiler::createObject(snapshot->database());
  m_probe = ZaDbUndoObjFiler::createObject(snapshot->database());
}

void DiffAlgoFiler::reset() {
  m_accounted = m_snapPos = m_runLength = m_pendingStart = m_pendingEnd = 0;
  m_runStart = m_lastRunEnd = -1;
}

bool DiffAlgoFiler::snapEquals(int snapIndex, const ZaDbUndoObjFiler& other, int index) const {
  return snapIndex >= 0 && snapIndex < m_snapshot->size() && m_snapshot->isItemEqual(snapIndex, other, index);
}

void DiffAlgoFiler::wrBytes(const void* buffer, std::uint32_t count) {
  m_pending->wrBytes(buffer, count);
  processInput();
}

void DiffAlgoFiler::startRun(int at) {
  if (m_runLength == 0) m_runStart = at;
}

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
  const int gap = m_lastRunEnd == -1 ? m_runStart : m_runStart - m_lastRunEnd - 1;
  if (gap != 0) {
    m_output->wrInt8(gap > 1 ? ZaDbDiffOp::kDelete : ZaDbDiffOp::kDeleteOne);
    if (gap > 1) m_output->wrInt32(gap);
    m_output->wrInt32(m_lastRunEnd + 1);
  }
  m_lastRunEnd = m_runStart + m_runLength - 1;
  m_runLength = 0;
  m_runStart = -1;
}

// The snapshot items the new values lack are inserted after the last run.
void DiffAlgoFiler::flushAdd(int from, int count) {
  if (count != 0) {
    m_output->wrInt8(count > 1 ? ZaDbDiffOp::kInsert : ZaDbDiffOp::kInsertOne);
    if (count > 1) m_output->wrInt32(count);
    m_output->wrInt32(m_lastRunEnd + 1);
    for (int i = 0; i < count; ++i) m_snapshot->wrItem(from + i, m_output.get());
  }
  m_snapPos = m_accounted = from + count;
}

// Snapshot items passed over earlier: one matching the newest pending
// value starts a run there.
bool DiffAlgoFiler::lookBack() {
  const int newest = m_pending->size() - 1;
  const int last = std::min(m_snapPos, m_snapshot->size());
  for (int i = m_accounted; i < last; ++i) {
    if (!snapEquals(i, *m_pending, newest)) continue;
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
        flushAdd(m_accounted, m_snapPos - m_accounted);
        m_runStart = j;
      }
      ++m_runLength;
      ++m_accounted;
      ++m_snapPos;
      continue;
    }
    if (m_runLength == 0) continue;
    const int k = j - m_pendingStart;
    flushEqual();
    m_pendingStart = j;
    m_pending->deleteItemsAt(0, k);
    m_pending->seekEnd();
    if (m_pending->size() > 1) {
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
      ++m_snapPos;
    }
    return;
  }
  ++m_pendingEnd;
  if (lookBack() || lookForward()) return;
  if (m_runLength == 0) {
    ++m_snapPos;
    return;
  }
  m_pending->reset();
  m_pendingStart = m_pendingEnd = m_runStart + m_runLength;
}

void DiffAlgoFiler::writeEnd() {
  if (m_runLength != 0) flushEqual();
  flushAdd(m_accounted, m_snapshot->size() - m_accounted);
  m_output->wrInt8(ZaDbDiffOp::kEnd);
}

void writeObjDiffImp(ZaDbDwgFiler* output, ZaDbObject* object, ZaDbUndoObjFiler* snapshot) {
  ZaSmartPtr<DiffAlgoFiler> diff = DiffAlgoFiler::createObject(snapshot, output);
  object->dwgOut(diff.get());
  diff->writeEnd();
}

void zaDbApplyDiffScript(ZaDbDwgFiler* script, ZaDbUndoObjFiler* current) {
  int shift = 0;
  for (std::int8_t op = script->rdInt8(); op != ZaDbDiffOp::kEnd; op = script->rdInt8()) {
    const bool counted = op == ZaDbDiffOp::kInsert || op == ZaDbDiffOp::kDelete;
    const int count = counted ? script->rdInt32() : 1;
    int position = script->rdInt32() + shift;
    if (count < 0) throw ZaError(eInvalidInput);
    if (op == ZaDbDiffOp::kInsertOne || op == ZaDbDiffOp::kInsert) {
      for (int i = 0; i < count; ++i) current->rdItem(position++, script);
      shift += count;
    } else {
      current->deleteItemsAt(position, count);
      shift -= count;
    }
  }
}
