// The operations that change a block's draw order: the entities move
// between the slots of the handle pairs (the sort handles stay, except for
// a swap), and the entries are derived anew when next needed.
#include "database/draworder/ZaDbSortentsTable.h"

#include <algorithm>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/rx/ZaError.h"

// Reorders a block's entities by editing the handle pairs, a sorted array of sort handles with one
// entity in each slot, first slot at the bottom. The four move methods end in moveNextTo, which
// lays a new sequence of entities over the existing handles. setRelativeDrawOrder permutes just
// the slots of the listed entities, swapOrder trades two, and setAbsoluteDrawOrder takes its
// handles from the caller. The pairs must be current before slots are looked up; afterwards the
// derived maps are invalidated, except in swapOrder, which patches pairs and maps together.
void ZaDbSortentsTable::moveToBottom(const ZaArray<ZaDbObjectId>& ids) {
  assertWriteEnabled();
  tableImpl()->updateHandlePairs();
  if (tableImpl()->handlePairs().isEmpty()) return;
  moveNextTo(ids, tableImpl()->handlePairs().first().second, false);
}

// The last slot's entity serves as target, and it may itself be among the ids. With no pairs at
// all the call does nothing, even for empty ids; otherwise empty ids throw eInvalidInput in
// moveNextTo.
void ZaDbSortentsTable::moveToTop(const ZaArray<ZaDbObjectId>& ids) {
  assertWriteEnabled();
  tableImpl()->updateHandlePairs();
  if (tableImpl()->handlePairs().isEmpty()) return;
  moveNextTo(ids, tableImpl()->handlePairs().last().second, true);
}

// Unlike moveToBottom, an empty draw order is an error here: no index can lie below a length of
// zero, so moveNextTo throws eInvalidInput.
void ZaDbSortentsTable::moveBelow(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target) {
  moveNextTo(ids, target, false);
}

void ZaDbSortentsTable::moveAbove(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target) {
  moveNextTo(ids, target, true);
}

// The moved entities, in their own draw order, go right before (below) or
// after (above) the target's slot; every other entity keeps its order.
// Ids that are not in the draw order are refused before anything changes.
void ZaDbSortentsTable::moveNextTo(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& target, bool above) {
  assertWriteEnabled();
  ZaDbSortentsTableImpl* impl = tableImpl();
  impl->updateHandlePairs();
  if (ids.isEmpty()) throw ZaError(eInvalidInput);
  const std::uint32_t targetIndex = impl->findHandleIndex(target);
  const ZaDbHandlePairArray copy = impl->handlePairs();
  if (targetIndex >= copy.length()) throw ZaError(eInvalidInput);
  for (const ZaDbObjectId& id : ids)
    if (impl->findHandleIndex(id) >= copy.length()) throw ZaError(eInvalidInput);
  ZaArray<ZaDbObjectId> moved = ids;
  // The scan below follows the moved ids with a single cursor, so they must stand in the same
  // order as the pairs.
  getRelativeDrawOrder(moved);
  std::vector<ZaDbObjectId> rest;
  rest.reserve(copy.length());
  ZaArray<ZaDbObjectId>::size_type m = 0;
  // Moved entities leave a null in rest, which keeps the indexes aligned with targetIndex. Moving
  // D and A above C in A B C D gives rest = null, B, C, null and the result B C A D, on the four
  // old handles in their old order.
  for (const ZaDbHandlePair& pair : copy) {
    const bool isMoved = m < moved.length() && pair.second == moved[m];
    if (isMoved) ++m;
    rest.push_back(isMoved ? ZaDbObjectId() : pair.second);
  }
  ZaDbHandlePairArray& pairs = impl->handlePairs();
  std::uint32_t out = 0;
  auto put = [&](const ZaDbObjectId& id) { pairs[out++].second = id; };
  for (std::uint32_t k = 0; k < rest.size(); ++k) {
    const bool atTarget = k == targetIndex;
    // The moved group is placed by slot index, not by the target's id, so it still lands correctly
    // when the target is one of the moved entities and its own slot holds null.
    if (atTarget && !above)
      for (const ZaDbObjectId& id : moved) put(id);
    if (!rest[k].isNull() && rest[k].isValid()) put(rest[k]);
    if (atTarget && above)
      for (const ZaDbObjectId& id : moved) put(id);
  }
  // Slots of entities no longer valid would keep stale ids: they go.
  pairs.setLogicalLength(out);
  impl->invalidateMaps();
}

void ZaDbSortentsTable::swapOrder(const ZaDbObjectId& a, const ZaDbObjectId& b) {
  assertWriteEnabled();
  ZaDbSortentsTableImpl* impl = tableImpl();
  impl->updateHandlePairs();
  impl->updateMapFromHandlePairs();
  // Both handles are read before the entries are erased, since afterwards the maps no longer know
  // them. With a on 20 and b on 35, b is then entered under 20 and a under 35.
  const ZaDbHandle ha = impl->sortKey(a), hb = impl->sortKey(b);
  impl->removeId(a);
  impl->removeId(b);
  impl->m_entries.erase(a);
  impl->m_entries.erase(b);
  impl->updateHandleMaps(ha, b);
  impl->updateHandleMaps(hb, a);
  ZaDbHandlePairArray& pairs = impl->handlePairs();
  const std::uint32_t ia = impl->lowerBound(ha), ib = impl->lowerBound(hb);
  // The pairs get the same exchange as the maps, so both stay in step and no invalidation follows.
  // The handles stay in their slots, which keeps the array sorted.
  if (ia < pairs.length() && ib < pairs.length()) std::swap(pairs[ia].second, pairs[ib].second);
}

// The listed entities share out the slots they already occupy, and the others stay put. For ids C,
// A, B in slots 5, 1, 3 the sorted slots are 1, 3, 5, so C goes to 1, A to 3 and B to 5. Lookups
// and the duplicate check come before the first write.
void ZaDbSortentsTable::setRelativeDrawOrder(const ZaArray<ZaDbObjectId>& ids) {
  assertWriteEnabled();
  ZaDbSortentsTableImpl* impl = tableImpl();
  impl->updateHandlePairs();
  if (impl->handlePairs().isEmpty()) return;
  impl->updateMapFromHandlePairs();
  const ZaDbHandlePairArray& pairs = impl->handlePairs();
  ZaArray<std::uint32_t> slots;
  for (const ZaDbObjectId& id : ids) {
    const ZaDbHandlePair key(impl->sortKey(id), id);
    const ZaDbHandlePair* at = std::lower_bound(pairs.begin_const(), pairs.end_const(), key, HandlePairsCompare());
    // lower_bound yields the first pair not less than the key; if the key is less than that pair,
    // the two differ and the entity has no slot.
    if (at == pairs.end_const() || HandlePairsCompare()(key, *at)) throw ZaError(eKeyNotFound);
    slots.append(std::uint32_t(at - pairs.begin_const()));
  }
  std::sort(slots.begin(), slots.end());
  checkDuplicatesInt32Array(slots);
  ZaDbHandlePairArray& target = impl->handlePairs();
  for (ZaArray<std::uint32_t>::size_type i = 0; i < slots.length(); ++i) target[slots[i]].second = ids[i];
  impl->invalidateMaps();
}

void ZaDbSortentsTable::setAbsoluteDrawOrder(const ZaDbHandlePairArray& pairs) {
  assertWriteEnabled();
  ZaDbSortentsTableImpl* impl = tableImpl();
  std::vector<ZaDbObjectId> given;
  for (const ZaDbHandlePair& pair : pairs) given.push_back(pair.second);
  std::sort(given.begin(), given.end());
  if (std::adjacent_find(given.begin(), given.end()) != given.end()) throw ZaError(eDuplicateKey);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(impl->getOwnerBlockId(true).safeOpenObject(ZaDb::kForRead).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  std::vector<ZaDbObjectId> live;
  for (auto it = block->newIterator(true, true); !it->done(); it->step(true, true)) live.push_back(it->objectId());
  std::sort(live.begin(), live.end());
  // std::includes needs both ranges sorted alike. It accepts a subset, so the caller may leave out
  // entities of the block but cannot name one that is not in it.
  if (!std::includes(live.begin(), live.end(), given.begin(), given.end())) throw ZaError(eInvalidInput);
  ZaDbHandlePairArray sorted = pairs;
  std::sort(sorted.begin(), sorted.end(), HandlePairsCompare());
  // After sorting, equal handles are neighbours. They are refused because two entities on one
  // handle would have no defined order between them.
  for (ZaDbHandlePairArray::size_type i = 1; i < sorted.length(); ++i)
    if (sorted[i].first == sorted[i - 1].first) throw ZaError(eInvalidInput);
  impl->handlePairs() = sorted;
  impl->invalidateMaps();
}
