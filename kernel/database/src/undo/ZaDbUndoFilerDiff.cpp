// Differential undo in the undo filer: snapshots kept per object and
// transaction level, difference records written when a change ends, and
// their replay.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "runtime/rx/ZaError.h"

namespace zadb_undofilerdiff {

// Shares the kind byte with one of the three modes below: 0x41 is a snapshot marker for an object
// that had kDiffUndoSaved on when the marker was written.
constexpr std::uint8_t kSavedBit = 0x40;
constexpr std::uint8_t kFullState = 0;
constexpr std::uint8_t kSnapshot = 1;
constexpr std::uint8_t kDifference = 2;

ZaDbObjectImpl* implOf(ZaDbObject* object) { return ZaDbSystemInternals::getImpl(object); }
bool isUndoing(ZaDbObject* object) { return implOf(object)->hasFlag(ZaDbObjectImpl::kUndoing); }

// Reads the object back from a snapshot, marked as being undone.
void restoreFrom(ZaDbObject* object, ZaDbUndoObjFiler* snapshot) {
  ZaDbObjectImpl* impl = implOf(object);
  // An undo may already be running on the object, so the earlier value is put back on both ways
  // out rather than a plain false.
  const bool undoing = impl->hasFlag(ZaDbObjectImpl::kUndoing);
  snapshot->rewind();
  impl->setFlag(ZaDbObjectImpl::kUndoing, true);
  try {
    object->dwgIn(snapshot);
  } catch (...) {
    impl->setFlag(ZaDbObjectImpl::kUndoing, undoing);
    throw;
  }
  impl->setFlag(ZaDbObjectImpl::kUndoing, undoing);
}

}  // namespace zadb_undofilerdiff

ZaDbUndoFilerImpl* zaDbKeptUndoFiler(ZaDbDatabase* db) {
  return db ? ZaDbDatabaseImpl::getImpl(db)->transactions().undoFiler.get() : nullptr;
}

// Sorts by handle, a null stub counting as 0, so flushDiffDataAll writes its records in a
// repeatable order. Equal handles fall back to the address, which keeps two different stubs apart
// as keys.
bool ZaDbUndoFilerImpl::StubByHandle::operator()(const ZaDbStub* a, const ZaDbStub* b) const {
  const std::uint64_t ha = a ? std::uint64_t(a->handle()) : 0, hb = b ? std::uint64_t(b->handle()) : 0;
  return ha != hb ? ha < hb : a < b;
}

// With differential undo on, the record gets just a marker and a level while the state waits in
// m_diffData; otherwise the whole object is written inline. The saved bit lets replayFull bring
// kDiffUndoSaved back and is left out during an undo.
void ZaDbUndoFilerImpl::writeFullState(ZaDbObject* object) {
  using namespace zadb_undofilerdiff;
  ZaDbObjectImpl* impl = implOf(object);
  const bool undoing = isUndoing(object);
  std::uint8_t kind = !undoing && impl->hasFlag(ZaDbObjectImpl::kDiffUndoSaved) ? kSavedBit : 0;
  if (impl->hasFlag(ZaDbObjectImpl::kDiffUndoEnabled)) {
    wrUInt8(std::uint8_t(kind | kSnapshot));
    return writeObjectForDiff(object);
  }
  wrUInt8(kind);
  object->dwgOut(this);
  // The record now holds a complete state, so checkDiffUndoState has no reason to add another for
  // this object.
  if (!undoing) impl->setFlag(ZaDbObjectImpl::kDiffUndoSaved, false);
}

void ZaDbUndoFilerImpl::writeObjectForDiff(ZaDbObject* object) {
  const int level = zadb_undofilerdiff::implOf(object)->transSavedIn();
  wrInt32(level);
  ZaSmartPtr<ZaDbUndoObjFiler> snapshot = ZaDbUndoObjFiler::createObject(database());
  object->dwgOut(snapshot.get());
  appendDiffData(object->objectId(), level, snapshot);
}

// Keeps the levels of a list strictly rising. The first snapshot of a level wins, as it holds the
// state before the later changes: with 1 and 3 listed, another 3 or a 2 is dropped and a 4 is
// added.
void ZaDbUndoFilerImpl::appendDiffData(const ZaDbObjectId& id, int level, ZaSmartPtr<ZaDbUndoObjFiler> snapshot) {
  DiffList& list = m_diffData[static_cast<ZaDbStub*>(id)];
  if (!list.empty() && list.back().level >= level) return;
  list.push_back({level, snapshot});
}

void ZaDbUndoFilerImpl::writeObjDiff(ZaDbObject* object, int level, ZaDbUndoObjFiler* snapshot) {
  writeRecordHead(object, true);
  wrUInt8(zadb_undofilerdiff::kDifference);
  wrInt32(level);
  writeObjDiffImp(this, object, snapshot);
  if (!zadb_undofilerdiff::isUndoing(object))
    zadb_undofilerdiff::implOf(object)->setFlag(ZaDbObjectImpl::kDiffUndoSaved, true);
}

// Undo meets the records in reverse, so the difference comes first: its script turns the object's
// present state into the old one, which is queued under its level. The marker of that level then
// finds the entry and loads the object from it. Without a matching entry the object stays as it
// is.
void ZaDbUndoFilerImpl::readObjectDiff(ZaDbObject* object, bool difference) {
  const int level = rdInt32();
  ZaDbStub* stub = object->objectId();
  if (difference) {
    ZaSmartPtr<ZaDbUndoObjFiler> rebuilt = ZaDbUndoObjFiler::createObject(database());
    object->dwgOut(rebuilt.get());
    zaDbApplyDiffScript(this, rebuilt.get());
    rebuilt->rewind();
    return appendDiffData(stub, level, rebuilt);
  }
  auto it = m_diffData.find(stub);
  if (it == m_diffData.end()) return;
  DiffList& list = it->second;
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
    if (entry->level != level) continue;
    ZaSmartPtr<ZaDbUndoObjFiler> snapshot = entry->snapshot;
    // The base of a reverse iterator lies one element further on, hence the extra step: with
    // levels 1 and 2 listed, the entry for 2 gives index 1.
    list.erase(std::next(entry).base());
    // No empty list may stay in the map, because checkDiffUndoState and swapIds call back() on a
    // list they find without testing it.
    if (list.empty()) m_diffData.erase(it);
    snapshot->rewind();
    object->dwgIn(snapshot.get());
    return;
  }
}

void ZaDbUndoFilerImpl::flushDiffData(ZaDbObject* object, bool restore) {
  auto it = m_diffData.find(static_cast<ZaDbStub*>(object->objectId()));
  if (it == m_diffData.end()) return;
  DiffList& list = it->second;
  ZaDbObjectImpl* impl = zadb_undofilerdiff::implOf(object);
  if (!list.empty() && list.back().level == impl->transSavedIn()) {
    const DiffEntry newest = list.back();
    list.pop_back();
    if (restore)
      zadb_undofilerdiff::restoreFrom(object, newest.snapshot.get());
    else
      writeObjDiff(object, newest.level, newest.snapshot.get());
    // With levels 1 and 3 listed, flushing 3 leaves the object saved in 1, and flushing 1 then
    // leaves it at -1, saved in no level.
    impl->setTransSavedIn(list.empty() ? -1 : list.back().level);
  }
  if (list.empty()) m_diffData.erase(it);
}

void ZaDbUndoFilerImpl::flushDiffDataAll() {
  std::map<ZaDbStub*, DiffList, StubByHandle> pending;
  // Taking the whole map out first leaves m_diffData empty before the first record is written.
  pending.swap(m_diffData);
  for (auto& [stub, list] : pending) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(stub).safeOpenObject(ZaDb::kForRead, true);
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
      writeObjDiff(object.get(), entry->level, entry->snapshot.get());
  }
}

// A full record with the object's differential flag cleared meanwhile.
void ZaDbUndoFilerImpl::writePlainFullRecord(ZaDbObject* object) {
  ZaDbObjectImpl* impl = zadb_undofilerdiff::implOf(object);
  const bool enabled = impl->hasFlag(ZaDbObjectImpl::kDiffUndoEnabled);
  // With the flag off, writeFullState puts the whole state into the record instead of a marker and
  // a separate snapshot.
  impl->setFlag(ZaDbObjectImpl::kDiffUndoEnabled, false);
  try {
    writeObjectUndo(object, true);
  } catch (...) {
    impl->setFlag(ZaDbObjectImpl::kDiffUndoEnabled, enabled);
    throw;
  }
  impl->setFlag(ZaDbObjectImpl::kDiffUndoEnabled, enabled);
}

void ZaDbUndoFilerImpl::checkDiffUndoState(int level, ZaDbObject* object) {
  ZaDbObjectImpl* impl = zadb_undofilerdiff::implOf(object);
  auto it = m_diffData.find(static_cast<ZaDbStub*>(object->objectId()));
  if (it == m_diffData.end() || it->second.back().level != level) {
    if (impl->hasFlag(ZaDbObjectImpl::kDiffUndoSaved)) writePlainFullRecord(object);
    return;
  }
  DiffList& list = it->second;
  const DiffEntry newest = list.back();
  list.pop_back();
  writeObjDiff(object, newest.level, newest.snapshot.get());
  // Has to follow the difference. On the way back this record is met first and restores the state
  // that the difference script was made against; the script fits no other state.
  writePlainFullRecord(object);
  impl->setTransSavedIn(list.empty() ? -1 : list.back().level);
  if (list.empty()) m_diffData.erase(it);
}

void ZaDbUndoFilerImpl::swapIds(const ZaDbObjectId& a, const ZaDbObjectId& b) {
  auto takeNewest = [this](ZaDbStub* stub, DiffEntry& out) {
    auto it = m_diffData.find(stub);
    if (it == m_diffData.end()) return false;
    out = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) m_diffData.erase(it);
    return true;
  };
  DiffEntry fromA{0, {}}, fromB{0, {}};
  // Both entries are taken out before either is handed over. If both ids had one at level 2,
  // appending the first to a list still ending in 2 would drop it.
  const bool hasA = takeNewest(a, fromA), hasB = takeNewest(b, fromB);
  if (hasA) appendDiffData(b, fromA.level, fromA.snapshot);
  if (hasB) appendDiffData(a, fromB.level, fromB.snapshot);
}

std::vector<int> ZaDbUndoFilerImpl::pendingDiffLevels(const ZaDbObjectId& id) const {
  std::vector<int> levels;
  auto it = m_diffData.find(static_cast<ZaDbStub*>(id));
  if (it != m_diffData.end())
    for (const DiffEntry& entry : it->second) levels.push_back(entry.level);
  return levels;
}

// A full record replayed while differential undo is on, by its kind byte.
void ZaDbUndoFilerImpl::replayFull(ZaDbObject* object, bool& downgrade) {
  using namespace zadb_undofilerdiff;
  const std::uint8_t kind = rdUInt8();
  // Kind 0x41 gives mode 1, a snapshot marker, and leaves the saved bit for the last line.
  const std::uint8_t mode = kind & std::uint8_t(~kSavedBit);
  ZaDbObjectImpl* impl = implOf(object);
  if (mode != kDifference) {
    downgrade = true;
    impl->setFlag(ZaDbObjectImpl::kUndoing, true);
  }
  if (mode == kFullState)
    object->dwgIn(this);
  else
    readObjectDiff(object, mode == kDifference);
  // A difference record carries no saved bit, so it leaves the flag alone.
  if (mode != kDifference) impl->setFlag(ZaDbObjectImpl::kDiffUndoSaved, (kind & kSavedBit) != 0);
}
