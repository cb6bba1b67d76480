// The work set of a long transaction: adding and removing entries, the
// recomputation of the secondary entries, fade exclusions, and the
// iterator. Three id filers walk the references an object files.
#include "database/longtx/ZaDbLongTransaction.h"

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaIdFiler.h"
#include "runtime/rx/ZaError.h"

// Keeps the map from object id to flags that describes an edit in progress. Adding or removing an
// entry changes its flags and then files its object through an id filer, whose callbacks carry the
// change to the objects it refers to. Removal only sets kWsRemoved and leaves the entry in place,
// so a later add can revive it with its other flags intact. syncWorkSet works out again which
// secondary entries are still in use, and the iterator selects entries by the same flags.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbLongTransWorkSetIterator, ZaRxObject)

namespace zadb_longtx_workset {
using LT = ZaDbLongTransaction;

/// Marks the owned objects of an entry that are in the work set as no
/// longer removed, down the ownership tree. Pointers are not followed.
class OwnedObjectsAddFiler : public ZaIdFiler {
 public:
  OwnedObjectsAddFiler(ZaDbLongTransWorkSet& workSet, ZaDbDatabase* db) : m_workSet(workSet), m_db(db) {}
  ZaDbDatabase* database() const override { return m_db; }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { addChild(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { addChild(id); }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId&) override {}

 private:
  // An id outside the work set ends the walk on that branch. An entry that is already live does
  // not, so the recursion relies on ownership having no cycles.
  void addChild(const ZaDbObjectId& id) {
    auto it = m_workSet.find(id);
    if (it == m_workSet.end()) return;
    // Clears this one bit; whether the entry is primary, added or new stays as it was.
    it->second &= std::uint8_t(~LT::kWsRemoved);
    if (ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead)) object->dwgOutFields(this);
  }
  ZaDbLongTransWorkSet& m_workSet;
  ZaDbDatabase* m_db;
};

/// Marks the owned and hard-pointed objects of an entry removed. An entry
/// removed already stops the walk, so cycles of hard pointers end.
class OwnedObjectsRemoveFiler : public ZaIdFiler {
 public:
  explicit OwnedObjectsRemoveFiler(ZaDbLongTransWorkSet& workSet) : m_workSet(workSet) {}
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { removeChild(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { removeChild(id); }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId& id) override { removeChild(id); }

 private:
  void removeChild(const ZaDbObjectId& id) {
    auto it = m_workSet.find(id);
    if (it == m_workSet.end() || (it->second & LT::kWsRemoved)) return;
    // Set before the object is filed, or the walk would not end. If A and B point hard at each
    // other, removing A marks A, reaches B and marks it, comes back to A and stops there.
    it->second |= LT::kWsRemoved;
    if (ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead)) object->dwgOutFields(this);
  }
  ZaDbLongTransWorkSet& m_workSet;
};
}  // namespace zadb_longtx_workset

/// Adds the objects an entry hard-owns or hard-points to that belong to
/// the owner filter (the destination block) as secondary entries, or marks
/// them still referenced. Does not recurse.
class ZaDependentObjectsFiler : public ZaIdFiler {
 public:
  // addToWorkSet passes false, to collect the dependents of a new entry; syncWorkSet passes true,
  // to mark those still in use.
  ZaDependentObjectsFiler(ZaDbLongTransWorkSet& workSet, bool markReferenced, const ZaDbObjectId& ownerFilter)
      : m_workSet(workSet), m_markReferenced(markReferenced), m_ownerFilter(ownerFilter) {}
  ZaDbDatabase* database() const override { return m_ownerFilter.database(); }
  void wrSoftOwnershipId(const ZaDbObjectId&) override {}
  void wrHardOwnershipId(const ZaDbObjectId& id) override { dependent(id); }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId& id) override { dependent(id); }

 private:
  void dependent(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
    // The owner test keeps out what belongs elsewhere: an entity points hard at its layer, but the
    // layer table owns that, so it never becomes an entry.
    if (!object || object->ownerId() != m_ownerFilter) return;
    // An existing entry keeps its flags, so a primary one is not demoted. A new one starts without
    // kWsPrimary, which is what makes it secondary.
    auto [it, added] = m_workSet.try_emplace(id, std::uint8_t(m_markReferenced ? ZaDbLongTransaction::kWsReferenced : 0));
    if (!added && m_markReferenced) it->second |= ZaDbLongTransaction::kWsReferenced;
  }
  ZaDbLongTransWorkSet& m_workSet;
  bool m_markReferenced;
  ZaDbObjectId m_ownerFilter;
};

// The checks shared by addToWorkSet and fadeExclusion, in the order the
// results rank; `opened` holds the entity on success.
ZaResult ZaDbLongTransaction::checkCandidate(const ZaDbObjectId& id, ZaSmartPtr<ZaDbObject>& opened) const {
  if (id.database() != database()) return eWrongDatabase;
  // An erased id that is still valid reports eWasErased, one that is not reports
  // ePermanentlyErased.
  if (id.isErased()) return id.isValid() ? eWasErased : ePermanentlyErased;
  if (id == ltImpl()->editedReferenceId) return eSelfReference;
  opened = id.openObject(ZaDb::kForRead);
  if (!ZaDbEntity::cast(opened.get())) return eNotAnEntity;
  return eOk;
}

ZaResult ZaDbLongTransaction::addToWorkSet(const ZaDbObjectId& id) {
  assertWriteEnabled(true, true);
  ZaDbLongTransactionImpl* impl = ltImpl();
  if (id.isNull()) return eNullObjectId;
  // An empty work set is taken to mean that no edit is in progress.
  if (impl->workSet.empty()) return eNoActiveTransactions;
  ZaSmartPtr<ZaDbObject> object;
  if (ZaResult checked = checkCandidate(id, object); checked != eOk) return checked;
  const ZaDbObjectId owner = object->ownerId();
  if (owner != impl->destinationBlockId && owner != impl->originBlockId) return eInvalidOwnerObject;
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(object.get());
  // A reference to the block being edited would make that block contain itself after check-in.
  if (ref && ref->blockTableRecord() == impl->originBlockId) return eSelfReference;
  // A known entry is revived, not created anew. One flagged kWsPrimary and kWsRemoved returns as
  // kWsPrimary without kWsAdded, so it still counts as the clone of its source and not as an added
  // object.
  if (auto it = impl->workSet.find(id); it != impl->workSet.end()) {
    it->second &= std::uint8_t(~kWsRemoved);
    ZaStaticRxObject<zadb_longtx_workset::OwnedObjectsAddFiler> filer(impl->workSet, database());
    object->dwgOut(&filer);
    return eOk;
  }
  const bool inOrigin = owner == impl->originBlockId;
  // Two examples: a new object in the destination block gets kWsPrimary, kWsAdded and kWsNew; an
  // older one in the origin block gets kWsPrimary, kWsAdded and kWsInOrigin.
  impl->workSet[id] = std::uint8_t(kWsPrimary | kWsAdded | (object->isNewObject() ? kWsNew : 0) |
                                   (inOrigin ? kWsInOrigin : 0));
  // The filer accepts only objects owned by the destination block, so it is run only for entries
  // that live there.
  if (!inOrigin) {
    ZaStaticRxObject<ZaDependentObjectsFiler> filer(impl->workSet, false, impl->destinationBlockId);
    object->dwgOut(&filer);
  }
  return eOk;
}

ZaResult ZaDbLongTransaction::removeFromWorkSet(const ZaDbObjectId& id) {
  assertWriteEnabled(true, true);
  ZaDbLongTransactionImpl* impl = ltImpl();
  auto it = impl->workSet.find(id);
  if (it == impl->workSet.end()) return eKeyNotFound;
  // Marked before the walk, so that a hard pointer leading back to this entry stops in
  // removeChild.
  it->second |= kWsRemoved;
  ZaStaticRxObject<zadb_longtx_workset::OwnedObjectsRemoveFiler> filer(impl->workSet);
  // Opened even when erased, so that an object erased during the edit still passes its removal on
  // to what it owns.
  id.safeOpenObject(ZaDb::kForRead, true)->dwgOutFields(&filer);
  return eOk;
}

ZaResult ZaDbLongTransaction::syncWorkSet() {
  assertWriteEnabled(true, true);
  ZaDbLongTransactionImpl* impl = ltImpl();
  ZaStaticRxObject<ZaDependentObjectsFiler> filer(impl->workSet, true, impl->destinationBlockId);
  // Collected first: the filer adds entries while the set is walked.
  ZaArray<ZaDbObjectId> active;
  for (const auto& [id, flags] : impl->workSet)
    if ((flags & kWsPrimary) && !(flags & (kWsRemoved | kWsInOrigin))) active.append(id);
  for (const ZaDbObjectId& id : active)
    if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get()))
      entity->dwgOut(&filer);
  // Only secondary entries can change to removed here. One with flags 0 that an active primary
  // points to hard was given kWsReferenced above and goes back to 0; one that nothing marked
  // becomes kWsRemoved.
  for (auto& [id, flags] : impl->workSet) {
    if (!(flags & (kWsPrimary | kWsRemoved | kWsInOrigin)) && !(flags & kWsReferenced)) flags |= kWsRemoved;
    // The mark is valid for one pass only. Left set, it would keep the entry alive in the next
    // sync even after its last reference had gone.
    flags &= std::uint8_t(~kWsReferenced);
  }
  return eOk;
}

// Unlike addToWorkSet, this asks neither for an edit in progress nor for a certain owner.
// Excluding the same id twice has no further effect.
ZaResult ZaDbLongTransaction::fadeExclusion(const ZaDbObjectId& id) {
  assertWriteEnabled(true, true);
  if (id.isNull()) return eNullObjectId;
  ZaSmartPtr<ZaDbObject> object;
  if (ZaResult checked = checkCandidate(id, object); checked != eOk) return checked;
  ltImpl()->fadeExclusions.insert(id);
  return eOk;
}

// ----- The iterator -----

void ZaDbLongTransWorkSetIteratorImpl::start(bool includeRemoved, bool includeSecondary) {
  // Filters are set before skip() uses them to find the first entry. Calling start again rewinds
  // the iterator, possibly with other filters.
  m_includeRemoved = includeRemoved;
  m_includeSecondary = includeSecondary;
  m_pos = m_workSet->begin();
  skip();
}

void ZaDbLongTransWorkSetIteratorImpl::step() {
  if (m_pos == m_workSet->end()) return;
  ++m_pos;
  skip();
}

// Stays put when the current entry passes both filters, which is why step() advances by one before
// calling it. A secondary entry that is also removed needs both options on to be visited.
void ZaDbLongTransWorkSetIteratorImpl::skip() {
  for (; m_pos != m_workSet->end(); ++m_pos) {
    const std::uint8_t flags = m_pos->second;
    if (!(flags & ZaDbLongTransaction::kWsPrimary) && !m_includeSecondary) continue;
    if ((flags & ZaDbLongTransaction::kWsRemoved) && !m_includeRemoved) continue;
    return;
  }
}

// Null at the end of the walk, where the two queries below return false.
ZaDbObjectId ZaDbLongTransWorkSetIteratorImpl::objectId() const {
  return m_pos == m_workSet->end() ? ZaDbObjectId() : m_pos->first;
}

bool ZaDbLongTransWorkSetIteratorImpl::curObjectIsRemoved() const {
  return m_pos != m_workSet->end() && (m_pos->second & ZaDbLongTransaction::kWsRemoved);
}

bool ZaDbLongTransWorkSetIteratorImpl::curObjectIsPrimary() const {
  return m_pos != m_workSet->end() && (m_pos->second & ZaDbLongTransaction::kWsPrimary);
}
