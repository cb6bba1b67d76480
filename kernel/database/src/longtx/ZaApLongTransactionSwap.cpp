// The id swap of check-in. Three ids name one edited object: the source s
// in the origin block, its clone c in the destination block and the
// check-in copy n back in the origin block. Each copy takes over its
// source's id, so that whatever pointed at s sees the edited contents.
#include <map>
#include <set>

#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbXlateFilerImpl.h"
#include "database/longtx/ZaApLongTransactionManagerImpl.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "longtx/ZaLongTransactionSteps.h"
#include "runtime/rx/ZaError.h"

using CombinedIdMapping = ZaApLongTransactionManagerImpl::CombinedIdMapping;

// ----- The combined mapping -----

namespace zadb_longtx_swap {
class CombinedIdMappingIterator : public ZaDbIdMappingIter {
 public:
  explicit CombinedIdMappingIterator(const CombinedIdMapping::Pairs& pairs) : m_pairs(pairs), m_pos(pairs.begin()) {}
  void start() override { m_pos = m_pairs.begin(); }
  void getMap(ZaDbIdPair& pair) override {
    if (m_pos == m_pairs.end()) throw ZaError(eOutOfRange);
    pair = *m_pos;
  }
  void next() override {
    if (m_pos == m_pairs.end()) throw ZaError(eOutOfRange);
    ++m_pos;
  }
  bool done() override { return m_pos == m_pairs.end(); }

 private:
  const CombinedIdMapping::Pairs& m_pairs;
  CombinedIdMapping::Pairs::const_iterator m_pos;
};
}  // namespace zadb_longtx_swap

void CombinedIdMapping::assign(const ZaDbIdPair& pair) {
  m_pairs.erase(pair);
  m_pairs.insert(pair);
}

bool CombinedIdMapping::compute(ZaDbIdPair& pair) const {
  auto it = m_pairs.find(pair);
  if (it == m_pairs.end()) return false;
  pair = *it;
  return true;
}

bool CombinedIdMapping::del(const ZaDbObjectId& key) { return m_pairs.erase(ZaDbIdPair(key)) > 0; }

std::unique_ptr<ZaDbIdMappingIter> CombinedIdMapping::newIterator() {
  return std::make_unique<zadb_longtx_swap::CombinedIdMappingIterator>(m_pairs);
}

// ----- The swapping filer -----

namespace zadb_longtx_swap {
/// Holds the mapping the filer reads through, switched between the
/// forward and the backward mapping; built before the filer's base.
struct MappingSlot {
  class Forwarding : public ZaStaticRxObject<ZaDbIdMapping> {
   public:
    explicit Forwarding(ZaDbIdMapping* target) : m_target(target) {}
    void assign(const ZaDbIdPair& pair) override { m_target->assign(pair); }
    bool compute(ZaDbIdPair& pair) const override { return m_target->compute(pair); }
    bool del(const ZaDbObjectId& key) override { return m_target->del(key); }
    std::unique_ptr<ZaDbIdMappingIter> newIterator() override { return m_target->newIterator(); }
    ZaDbDatabase* destDb() const override { return m_target->destDb(); }
    void setDestDb(ZaDbDatabase* db) override { m_target->setDestDb(db); }
    ZaDbDatabase* origDb() const override { return m_target->origDb(); }
    ZaDbObjectId insertingXrefBlockId() const override { return m_target->insertingXrefBlockId(); }
    ZaDb::DeepCloneType deepCloneContext() const override { return m_target->deepCloneContext(); }
    ZaDb::DuplicateRecordCloning duplicateRecordCloning() const override {
      return m_target->duplicateRecordCloning();
    }
    void setTarget(ZaDbIdMapping* target) { m_target = target; }

   private:
    ZaDbIdMapping* m_target;
  };
  explicit MappingSlot(ZaDbIdMapping* target) : slot(target) {}
  Forwarding slot;
};

/// Translates every id an object files through the current mapping and
/// records each translation; owned and hard-pointed ids that changed are
/// collected, since their objects must be swapped as well.
class SwappingFiler : private MappingSlot, public ZaDbXlateFilerImpl {
 public:
  explicit SwappingFiler(ZaDbIdMapping* mapping) : MappingSlot(mapping), ZaDbXlateFilerImpl(slot) {}
  void setMapping(ZaDbIdMapping* mapping) { slot.setTarget(mapping); }
  ZaDbObjectId rdSoftOwnershipId() override { return swapId(ZaDbCopyFilerWrap<ZaDbDwgFiler>::rdSoftOwnershipId(), true); }
  ZaDbObjectId rdHardOwnershipId() override { return swapId(ZaDbCopyFilerWrap<ZaDbDwgFiler>::rdHardOwnershipId(), true); }
  ZaDbObjectId rdHardPointerId() override { return swapId(ZaDbCopyFilerWrap<ZaDbDwgFiler>::rdHardPointerId(), true); }
  ZaDbObjectId rdSoftPointerId() override { return swapId(ZaDbCopyFilerWrap<ZaDbDwgFiler>::rdSoftPointerId(), false); }

  /// The id-translation record: (value, key) pairs and a null id.
  void writeUndo(ZaDbDwgFiler* undo) const {
    wrObjectXlateUndo(undo);
    for (const auto& [key, value] : swappedIds) {
      undo->wrSoftPointerId(value);
      undo->wrSoftPointerId(key);
    }
    undo->wrSoftPointerId(ZaDbObjectId());
  }

  std::map<ZaDbObjectId, ZaDbObjectId> swappedIds;
  ZaArray<ZaDbObjectId> hardRefs;

 private:
  ZaDbObjectId swapId(const ZaDbObjectId& id, bool collect) {
    ZaDbIdPair pair(id);
    if (!id.isNull() && slot.compute(pair) && pair.value() != id) {
      if (pair.key() != pair.value()) swappedIds[pair.key()] = pair.value();
      if (collect && !hardRefs.contains(id)) hardRefs.append(id);
      return pair.value();
    }
    if (!id.isNull() && !collect && slot.compute(pair)) return pair.value();
    return validate(id);
  }
  ZaDbObjectId validate(const ZaDbObjectId& id) const {
    return id.isNull() || id.database() == database() ? id : ZaDbObjectId();
  }
};

using LT = ZaDbLongTransaction;

/// Translates the object's ids through `mapping` and records the
/// translations for undo; the owned and hard ids that were translated.
ZaArray<ZaDbObjectId> xlateSwap(SwappingFiler& filer, ZaDbIdMapping& mapping, ZaDbObject& object) {
  filer.setMapping(&mapping);
  filer.translateObject(&object, false);
  if (ZaDbDatabase* db = object.database()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  object.assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = object.undoFiler()) filer.writeUndo(undo);
  ZaArray<ZaDbObjectId> refs = filer.hardRefs;
  filer.hardRefs.clear();
  filer.swappedIds.clear();
  return refs;
}

/// The copy n takes over the id of its source; what it owns or points to
/// hard is swapped in turn. Each source is swapped once.
void swapObjects(SwappingFiler& filer, CombinedIdMapping& forward, CombinedIdMapping& backward,
                 const ZaDbObjectId& copy, std::set<ZaDbObjectId>& swapped) {
  filer.hardRefs.clear();
  ZaDbIdPair pair(copy);
  if (!backward.compute(pair) || pair.value() == copy || swapped.count(copy)) return;
  const ZaDbObjectId source = pair.value();
  ZaSmartPtr<ZaDbObject> copyObject = copy.safeOpenObject(ZaDb::kForWrite, true);
  ZaSmartPtr<ZaDbObject> sourceObject = source.safeOpenObject(ZaDb::kForWrite, true);
  swapped.insert(source);
  swapped.insert(copy);
  copyObject->swapIdWith(source, false, false);
  xlateSwap(filer, forward, *sourceObject);
  for (const ZaDbObjectId& next : xlateSwap(filer, backward, *copyObject))
    swapObjects(filer, forward, backward, next, swapped);
}

/// Pairs each source with its check-in copy; a source whose clone went
/// during the edit goes too, the others become visible again.
void pairSources(const ZaApLongTransactionManagerImpl::CheckOutPairs& pairs, const ZaDbLongTransactionImpl& lt,
                 CombinedIdMapping& forward, CombinedIdMapping& backward) {
  for (const ZaDbIdPair& out : pairs) {
    const ZaDbObjectId& source = out.key();
    if (source == lt.originBlockId || source.isErased()) continue;
    ZaDbIdPair in(out.value());
    if (lt.idMap->compute(in)) {
      forward.assign(ZaDbIdPair(source, in.value(), in.isCloned(), true, false));
      backward.assign(ZaDbIdPair(in.value(), source, in.isCloned(), true, false));
      continue;
    }
    const std::uint8_t flags = lt.flagsOf(out.value());
    if (!out.isCloned() || !(flags & LT::kWsPrimary)) continue;
    if ((flags & LT::kWsRemoved) || out.value().isErased()) {
      source.safeOpenObject(ZaDb::kForWrite)->erase(true);
    } else if (!(flags & LT::kWsWasInvisible)) {
      ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(source.safeOpenObject(ZaDb::kForRead).get());
      if (!entity || entity->visibility() == ZaDb::kVisible) continue;
      entity->upgradeOpen();
      entity->setVisibility(ZaDb::kVisible, true);
    }
  }
}

/// After the swap: added objects keep their new ids with references
/// redirected to the sources; the stale contents of the sources go.
void settleCopies(SwappingFiler& filer, const ZaDbLongTransactionImpl& lt, CombinedIdMapping& backward) {
  for (const auto& [clone, flags] : lt.workSet) {
    if (flags & LT::kWsInOrigin) continue;
    ZaDbIdPair in(clone);
    if (!lt.idMap->compute(in)) continue;
    const ZaDbObjectId copy = in.value();
    if (flags & LT::kWsAdded) {
      filer.translateObject(copy.safeOpenObject(ZaDb::kForWrite, true).get(), false);
      continue;
    }
    ZaDbIdPair back(copy);
    if ((flags & LT::kWsPrimary) && backward.compute(back) && back.value() != copy)
      copy.safeOpenObject(ZaDb::kForWrite, true)->erase(true);
  }
}

/// The other objects the check-in clone made (owned records and the like).
void translateOthers(SwappingFiler& filer, const ZaDbLongTransactionImpl& lt, CombinedIdMapping& backward,
                     const std::set<ZaDbObjectId>& swapped) {
  ZaDbIdPair pair, known;
  for (auto it = lt.idMap->newIterator(); !it->done(); it->next()) {
    it->getMap(pair);
    if (!pair.isCloned() || pair.value().isNull()) continue;
    known = ZaDbIdPair(pair.value());
    if (backward.compute(known) || lt.workSet.count(pair.key()) || swapped.count(pair.value())) continue;
    filer.translateObject(pair.value().safeOpenObject(ZaDb::kForWrite, true).get(), false);
  }
}
}  // namespace zadb_longtx_swap

void ZaApLongTransactionManagerImpl::swapClonedWorkset(const CheckOutPairs& pairs, ZaDbLongTransactionImpl& lt) {
  using namespace zadb_longtx_swap;
  ZaDbIdMapping& checkIn = *lt.idMap;
  ZaDbDatabase* db = checkIn.destDb();
  ZaDbTransactionWrapper wrapper(db);
  ZaArray<ZaDbObjectId> sorted = lt.getSortedClones();
  CombinedIdMapping forward(db, checkIn.deepCloneContext(), checkIn.duplicateRecordCloning());
  CombinedIdMapping backward(db, checkIn.deepCloneContext(), checkIn.duplicateRecordCloning());
  pairSources(pairs, lt, forward, backward);
  ZaStaticRxObject<SwappingFiler> filer(&forward);
  std::set<ZaDbObjectId> swapped;
  for (const auto& [clone, flags] : lt.workSet) {
    ZaDbIdPair in(clone);
    if ((flags & LT::kWsPrimary) && checkIn.compute(in))
      swapObjects(filer, forward, backward, in.value(), swapped);
  }
  filer.swappedIds.clear();
  filer.setMapping(&backward);
  settleCopies(filer, lt, backward);
  translateOthers(filer, lt, backward, swapped);
  zadb_longtx::translateSortEntsTable(sorted, backward, lt.originBlockId);
  wrapper.end();
}
