// The draw-order table: its class, the two representations (entries and
// handle pairs) and how each is rebuilt from the other, and the reading
// operations.
#include "database/draworder/ZaDbSortentsTable.h"

#include <algorithm>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_sortentstable {
// Keeps the draw order of a block's entities by giving each a sort handle, by default its own
// handle. The order exists as a sorted list of handle pairs (sort handle, entity) and as two maps,
// entity to sort handle and sort handle to entities, filled from pairs whose two handles differ.
// updateMapFromHandlePairs goes from pairs to maps, and updateHandlePairs goes from maps and the
// block's entities back to pairs. The reading operations refresh the form they need first, so
// these members change inside const methods.
ZaRxClass* g_desc = nullptr;

std::uint64_t own(const ZaDbObjectId& id) { return std::uint64_t(id.getHandle()); }

/// The key a slot ties on: one below the sort handle for an entity at its
/// own handle, so that it goes before those given the handle.
std::uint64_t tieKey(const ZaDbHandlePair& p) {
  const std::uint64_t h = std::uint64_t(p.first);
  return h == own(p.second) ? h - 1 : h;
}

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block;
}
}  // namespace zadb_sortentstable

bool ObjectIdPred::operator()(const ZaDbObjectId& a, const ZaDbObjectId& b) const {
  return zadb_sortentstable::own(a) < zadb_sortentstable::own(b);
}

bool HandlePairsCompare::operator()(const ZaDbHandlePair& a, const ZaDbHandlePair& b) const {
  const std::uint64_t ha = std::uint64_t(a.first), hb = std::uint64_t(b.first);
  // On equal sort handles tieKey decides: with sort handle 20, entity 20 ties on 19 and entity 35
  // on 20, so entity 20 goes first. Entities 35 and 41 both moved to 20 count as equal.
  if (ha != hb) return ha < hb;
  // A pair without an entity equals every pair with its sort handle, which lets lowerBound search
  // by handle alone.
  if (a.second.getHandle().isNull() || b.second.getHandle().isNull()) return false;
  return zadb_sortentstable::tieKey(a) < zadb_sortentstable::tieKey(b);
}

void checkDuplicatesObjectIdArray(const ZaArray<ZaDbObjectId>& ids) {
  // Compares neighbours only, so the ids have to be sorted for duplicates to be found.
  for (ZaArray<ZaDbObjectId>::size_type i = 1; i < ids.length(); ++i)
    if (ids[i] == ids[i - 1]) throw ZaError(eDuplicateKey);
}

void checkDuplicatesInt32Array(const ZaArray<std::uint32_t>& values) {
  // Needs sorted values, like the check for ids.
  for (ZaArray<std::uint32_t>::size_type i = 1; i < values.length(); ++i)
    if (values[i] == values[i - 1]) throw ZaError(eDuplicateKey);
}

// ----- Registration -----
ZaRxClass* ZaDbSortentsTable::desc() { return zadb_sortentstable::g_desc; }
ZaRxClass* ZaDbSortentsTable::isA() const { return zadb_sortentstable::g_desc; }
ZaRxObject* ZaDbSortentsTable::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_sortentstable::g_desc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbSortentsTable> ZaDbSortentsTable::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSortentsTable>();
  return ZaSmartPtr<ZaDbSortentsTable>(static_cast<ZaDbSortentsTable*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSortentsTable> ZaDbSortentsTable::createObject() {
  // Works through the class descriptor, so rxInit has to run first.
  return ZaSmartPtr<ZaDbSortentsTable>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbSortentsTable::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSortentsTable, kZaRxObjAttach); }
void ZaDbSortentsTable::rxInit() { rxInit(nullptr); }
void ZaDbSortentsTable::rxUninit() {
  if (!zadb_sortentstable::g_desc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_sortentstable::g_desc);
}
void ZaDbSortentsTable::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace L = ZaDbFileLiterals;
  // Registering twice throws, as does rxUninit without a registration.
  if (zadb_sortentstable::g_desc) throw ZaError(eExtendedError);
  zadb_sortentstable::g_desc = newZaRxClass(L::kSortentsTableClassName, ZaDbObject::desc(), &pseudoConstructor,
                                            ZaDb::kDHL_1013, 0, 0x8000, L::kSortentsTableDxfName,
                                            L::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbSortentsTable::ZaDbSortentsTable() : ZaDbObject(new ZaDbSortentsTableImpl) {}

ZaDbSortentsTableImpl* ZaDbSortentsTable::tableImpl() const { return ZaDbSortentsTableImpl::getImpl(this); }

ZaDbSortentsTableImpl* ZaDbSortentsTableImpl::getImpl(const ZaDbSortentsTable* table) {
  // The cast holds because the constructor gives the table an implementation of this type.
  return static_cast<ZaDbSortentsTableImpl*>(ZaDbSystemInternals::getImpl(table));
}

ZaDbSortentsTableImpl::~ZaDbSortentsTableImpl() = default;

// ----- Owner -----
ZaDbObjectId ZaDbSortentsTableImpl::getOwnerBlockId(bool derive) const {
  // A block id that is already known is returned without opening anything; with `derive` false it
  // comes back even when unset.
  if (!derive || m_ownerBlockId.isValid()) return m_ownerBlockId;
  ZaSmartPtr<ZaDbObject> dict = ownerId().safeOpenObject(ZaDb::kForRead);
  // The table is expected to sit in the block's extension dictionary, so the block is the owner of
  // its owner.
  if (!ZaDbDictionary::cast(dict.get())) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId blockId = dict->ownerId();
  if (blockId.isNull()) return m_ownerBlockId;
  // Kept only when it opens as a block table record; otherwise the id stays unset and a later call
  // tries again.
  if (ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get())) m_ownerBlockId = blockId;
  return m_ownerBlockId;
}

ZaDbObjectId ZaDbSortentsTable::blockId() const {
  assertReadEnabled();
  return tableImpl()->getOwnerBlockId(true);
}

// ----- Entries -----
void ZaDbSortentsTableImpl::removeId(const ZaDbObjectId& id) const {
  auto entry = m_entries.find(id);
  if (entry == m_entries.end()) return;
  // Only the reverse map loses the entity; its entry in m_entries stays. updateHandleMaps
  // overwrites that entry afterwards, and getDraworderFlags leaves it in place.
  auto list = m_reverse.find(std::uint64_t(entry->second));
  if (list == m_reverse.end()) return;
  list->second.remove(id);
  // Empty lists are erased, so each sort handle in the reverse map has at least one entity.
  if (list->second.empty()) m_reverse.erase(list);
}

void ZaDbSortentsTableImpl::updateHandleMaps(const ZaDbHandle& sortHandle, const ZaDbObjectId& entity) const {
  // Takes the entity out of its former list first, or moving it from 20 to 30 would leave it under
  // both.
  removeId(entity);
  m_reverse[std::uint64_t(sortHandle)].push_back(entity);
  m_entries[entity] = sortHandle;
}

void ZaDbSortentsTableImpl::invalidateMaps() const {
  m_entries.clear();
  m_reverse.clear();
  // The next updateMapFromHandlePairs then reads the pairs again, so they have to hold the current
  // order by that time.
  m_mapsValid = false;
}

void ZaDbSortentsTableImpl::updateMapFromHandlePairs() const {
  if (m_mapsValid) return;
  // Entities at their own handle get no entry, as sortKey falls back to that handle anyway.
  for (const ZaDbHandlePair& pair : m_handlePairs)
    if (std::uint64_t(pair.first) != zadb_sortentstable::own(pair.second)) updateHandleMaps(pair.first, pair.second);
  m_mapsValid = true;
}

ZaDbHandle ZaDbSortentsTableImpl::sortKey(const ZaDbObjectId& id) const {
  auto entry = m_entries.find(id);
  // An entity 35 with an entry for 20 sorts at 20, and without one at 35.
  return entry != m_entries.end() ? entry->second : id.getHandle();
}

std::uint32_t ZaDbSortentsTableImpl::findHandleIndex(const ZaDbObjectId& id) const {
  // A linear search, because the pairs are ordered by sort handle and not by entity. An absent id
  // gives the length of the list.
  std::uint32_t i = 0;
  while (i < m_handlePairs.length() && m_handlePairs[i].second != id) ++i;
  return i;
}

std::uint32_t ZaDbSortentsTableImpl::lowerBound(const ZaDbHandle& key) const {
  // The null id makes the probe equal to each pair with this key, so the result is the first of
  // them, or the length when all keys are lower.
  const ZaDbHandlePair probe(key, ZaDbObjectId());
  const ZaDbHandlePair* first = m_handlePairs.begin_const();
  return std::uint32_t(std::lower_bound(first, m_handlePairs.end_const(), probe, HandlePairsCompare()) - first);
}

// ----- Draw order -----
// Appends the block's ids (erased ones too) in storage order; unless they
// already ascend by handle, a natural merge sort over the ascending runs.
void ZaDbSortentsTableImpl::sortObjectIdInHandleOrder(const ZaDbBlockTableRecord* block,
                                                      ZaArray<ZaDbObjectId>& out) const {
  std::vector<ZaDbObjectId> ids;
  std::vector<std::size_t> runStarts{0};
  for (auto it = block->newIterator(true, false); !it->done(); it->step(true, false)) {
    const ZaDbObjectId id = it->objectId();
    // A new run starts where a handle is lower than the one before it: 5, 8, 3, 9, 1 gives runs
    // starting at 0, 2 and 4.
    if (!ids.empty() && ObjectIdPred()(id, ids.back())) runStarts.push_back(ids.size());
    ids.push_back(id);
  }
  // Each pass merges neighbouring runs, about halving their number. The example becomes 3, 5, 8, 9
  // | 1 and then 1, 3, 5, 8, 9. A single run, or an empty block, needs no pass.
  while (runStarts.size() > 1) {
    std::vector<std::size_t> merged;
    for (std::size_t r = 0; r < runStarts.size(); r += 2) {
      merged.push_back(runStarts[r]);
      // A last run without a partner is carried over to the next pass unchanged.
      if (r + 1 >= runStarts.size()) break;
      const std::size_t end = r + 2 < runStarts.size() ? runStarts[r + 2] : ids.size();
      std::inplace_merge(ids.begin() + std::ptrdiff_t(runStarts[r]), ids.begin() + std::ptrdiff_t(runStarts[r + 1]),
                         ids.begin() + std::ptrdiff_t(end), ObjectIdPred());
    }
    runStarts.swap(merged);
  }
  // Whatever `out` held before is dropped.
  out.setLogicalLength(0);
  out.reserve(ZaArray<ZaDbObjectId>::size_type(ids.size()));
  for (const ZaDbObjectId& id : ids) out.append(id);
}

// One flag per entity, set when it has an entry; entries of entities not
// in the block leave the reverse map (they stay among the entries).
void ZaDbSortentsTableImpl::getDraworderFlags(const ZaArray<ZaDbObjectId>& ids, std::vector<bool>& flags) const {
  // Steps through `ids` and m_entries side by side, which needs both to ascend by own handle. For
  // ids 10, 20, 30 and entries for 15 and 20, the flags become false, true, false, and 15 is a
  // stray.
  flags.assign(ids.length(), false);
  std::vector<ZaDbObjectId> strays;
  auto entry = m_entries.begin();
  for (ZaArray<ZaDbObjectId>::size_type i = 0; i < ids.length();) {
    if (entry == m_entries.end()) break;
    const std::uint64_t e = zadb_sortentstable::own(entry->first), h = zadb_sortentstable::own(ids[i]);
    if (e > h) {
      ++i;
    } else if (e == h) {
      flags[i++] = true;
      ++entry;
    } else {
      strays.push_back(entry->first);
      ++entry;
    }
  }
  // Entries left over lie beyond the block's last entity, so they are strays too.
  for (; entry != m_entries.end(); ++entry) strays.push_back(entry->first);
  // Once out of the reverse map, strays are not emitted by mergeHandlePairs.
  for (const ZaDbObjectId& id : strays) removeId(id);
}

// Walks the entities by own handle and the reverse map by sort handle
// together; an entity at its own handle goes before those given it.
void ZaDbSortentsTableImpl::mergeHandlePairs(const ZaArray<ZaDbObjectId>& ids, const std::vector<bool>& flags) const {
  // With entities 10, 20, 30 and 30 moved to sort handle 10, this gives (10, 10), (10, 30), (20,
  // 20), so 30 is drawn between 10 and 20.
  m_handlePairs.setLogicalLength(0);
  m_handlePairs.reserve(ids.length());
  auto emitList = [&](const std::pair<const std::uint64_t, std::list<ZaDbObjectId>>& list) {
    for (const ZaDbObjectId& e : list.second)
      if (e.isValid()) m_handlePairs.append(ZaDbHandlePair(ZaDbHandle(list.first), e));
  };
  auto sorted = m_reverse.begin();
  ZaArray<ZaDbObjectId>::size_type i = 0;
  while (i < ids.length() && sorted != m_reverse.end()) {
    // The "<=" puts an entity at its own handle before those moved there, the same order as
    // HandlePairsCompare.
    if (zadb_sortentstable::own(ids[i]) <= sorted->first) {
      // Flagged entities are left out here because they come from the reverse map; adding them
      // would list them twice.
      if (!flags[i]) m_handlePairs.append(ZaDbHandlePair(ids[i].getHandle(), ids[i]));
      ++i;
    } else {
      emitList(*sorted++);
    }
  }
  // At most one of the two sides still has something left, and it is already in order.
  for (; i < ids.length(); ++i)
    if (!flags[i]) m_handlePairs.append(ZaDbHandlePair(ids[i].getHandle(), ids[i]));
  for (; sorted != m_reverse.end(); ++sorted) emitList(*sorted);
}

void ZaDbSortentsTableImpl::updateHandlePairs() const {
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_sortentstable::openBlock(getOwnerBlockId(true));
  ZaDbBlockTableRecordImpl* blockImpl = block->blockImpl();
  // The block has changed since the pairs were built. Their order is saved in the maps before they
  // are emptied, or moved entities would fall back to their own handles.
  if (blockImpl->isSortentsNeedUpdate()) {
    updateMapFromHandlePairs();
    m_handlePairs.setLogicalLength(0);
    blockImpl->setSortentsNeedUpdate(false);
  }
  // Pairs that are still present count as current, so the rebuild below runs only on an empty
  // list.
  if (!m_handlePairs.isEmpty()) return;
  ZaArray<ZaDbObjectId> ids;
  sortObjectIdInHandleOrder(block.get(), ids);
  if (ids.isEmpty()) return;
  std::vector<bool> flags;
  // `flags` runs parallel to `ids`, so mergeHandlePairs needs this same array in the same order.
  getDraworderFlags(ids, flags);
  mergeHandlePairs(ids, flags);
}

// ----- Reading operations -----
ZaDbHandle ZaDbSortentsTable::getSortHandle(const ZaDbObjectId& id) const {
  tableImpl()->updateMapFromHandlePairs();
  return tableImpl()->sortKey(id);
}

bool ZaDbSortentsTable::firstEntityIsDrawnBeforeSecond(const ZaDbObjectId& first, const ZaDbObjectId& second) const {
  assertReadEnabled();
  tableImpl()->updateMapFromHandlePairs();
  // Compares sort handles only, so two entities sharing one give false either way round.
  return std::uint64_t(tableImpl()->sortKey(first)) < std::uint64_t(tableImpl()->sortKey(second));
}

void ZaDbSortentsTable::getRelativeDrawOrder(ZaArray<ZaDbObjectId>& ids, std::uint8_t) const {
  assertReadEnabled();
  ZaDbSortentsTableImpl* impl = tableImpl();
  // The keys come from the maps alone, so the block is not opened and the pairs are not rebuilt.
  impl->updateMapFromHandlePairs();
  std::vector<std::pair<ZaDbObjectId, ZaDbHandle>> keyed;
  for (const ZaDbObjectId& id : ids) keyed.emplace_back(id, impl->sortKey(id));
  std::sort(keyed.begin(), keyed.end(), IdHandlePred());
  for (ZaArray<ZaDbObjectId>::size_type i = 0; i < ids.length(); ++i) ids[i] = keyed[i].first;
  // Runs after the sort, as it compares neighbours. When it throws, `ids` has already been
  // reordered.
  checkDuplicatesObjectIdArray(ids);
}

void ZaDbSortentsTable::getAbsoluteDrawOrder(ZaDbHandlePairArray& pairs) const {
  assertReadEnabled();
  tableImpl()->updateHandlePairs();
  // The caller's array is replaced by the whole list, each entity with the sort handle it is drawn
  // at.
  pairs = tableImpl()->handlePairs();
}

void ZaDbSortentsTable::getFullDrawOrder(ZaArray<ZaDbObjectId>& ids, std::uint8_t) const {
  assertReadEnabled();
  ids.setLogicalLength(0);
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_sortentstable::openBlock(tableImpl()->getOwnerBlockId(true));
  ZaArray<ZaDbObjectId>::size_type count = 0;
  // A first walk only counts, so that the array is reserved once; the second fills it and stops at
  // that count.
  for (auto it = block->newIterator(true, true, true); !it->done(); it->step(true, true)) ++count;
  ids.reserve(count);
  for (auto it = block->newIterator(true, true, true); !it->done() && ids.length() < count; it->step(true, true))
    ids.append(it->objectId());
}
