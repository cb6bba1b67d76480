// Tables and table records: lookups, moves, counts, the stored fields of a
// table and the caches of the tables that keep them.
#include "dgn/database/ZaDgTable.h"

#include <algorithm>
#include <set>

#include "runtime/rx/ZaError.h"

// Implements tables as ordered lists of record ids, with lookup by name or entry id, moves within
// the list and filing of raw fields. The element classes check write access and forward to the
// implementation. ETable finds records by opening them one after another, while EUniqueNameTable
// answers from two maps that must follow every add, rename and permanent erase. When its maps are
// switched off it falls back to the scan.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTableRecord, ZaDgElement, 0xFFFF, 0xFF, nullptr)
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTable, ZaDgElement, 0xFFFF, 0xFF, nullptr)

namespace {
// The record of an id as a table record with its implementation; null
// when it does not open or is another kind of element.
ZaDgTableRecordPtr openRecord(const ZaDgElementId& id, ZaDg::OpenMode mode, bool openErased) {
  ZaSmartPtr<ZaDgElement> element;
  if (id.openObject(element, mode, openErased) != eOk || element.isNull()) return ZaDgTableRecordPtr();
  ZaDgTableRecordPtr record = ZaDgTableRecord::cast(element.get());
  // The dynamic_cast here is what lets recordImpl use a static_cast on the records this function
  // returns.
  if (record.isNull() || !dynamic_cast<ZaDgTableRecordImpl*>(record->impl())) return ZaDgTableRecordPtr();
  return record;
}

// Valid only for a non-null record that came from openRecord, which has already checked the
// implementation type.
ZaDgTableRecordImpl* recordImpl(const ZaDgTableRecordPtr& record) {
  return static_cast<ZaDgTableRecordImpl*>(record->impl());
}
}  // namespace

// Records.

ZaString ZaDgTableRecord::getName() const { return static_cast<ZaDgTableRecordImpl*>(m_pImpl)->getName(); }

void ZaDgTableRecord::setName(const ZaString& name) {
  assertWriteEnabled(true, true);
  static_cast<ZaDgTableRecordImpl*>(m_pImpl)->setName(name);
}

// Takes the record out of its table's maps before the base class erases it, so that no map entry
// is left pointing to an erased record. A record without an owner or an id goes straight to the
// base class.
bool ZaDgTableRecordImpl::subErasePermanently() {
  ZaDgElementId owner = ownerId();
  if (owner.isNull() || elementId().isNull()) return CDGElementGeneral::subErasePermanently();
  ZaSmartPtr<ZaDgElement> opened = owner.openObject(ZaDg::kForWrite);
  if (!opened.isNull()) {
    ZaDgTablePtr table = ZaDgTable::cast(opened.get());
    if (table.isNull()) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDgTable::desc());
    // Only tables with maps need this step; for a plain ETable the cast gives null and nothing is
    // unregistered.
    if (auto* unique = dynamic_cast<EUniqueNameTable*>(table->impl())) unique->unregisterTableRecord(elementId());
  }
  return CDGElementGeneral::subErasePermanently();
}

// The table record.

ETable::ETable() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 96;
  // Clears just these three bits and leaves the other header flags as they were.
  head.flags = std::uint16_t(head.flags & ~(Dgn8::kHdrNonModel | Dgn8::kHdrDisplayHeader | Dgn8::kHdrComplexComponent));
}

// Scans in list order and returns the first match, or a null id when there is none. The same skip
// setting must go to createIterator and to step, or erased records would be treated differently
// after the first one.
ZaDgElementId ETable::getByEntryId(std::uint32_t entryId, bool getErased) const {
  for (ZaDgElementIteratorPtr it = records().createIterator(true, !getErased); !it->done(); it->step(true, !getErased)) {
    ZaDgTableRecordPtr record = openRecord(it->item(), ZaDg::kForRead, getErased);
    if (!record.isNull() && recordImpl(record)->getEntryId() == entryId) return it->item();
  }
  return ZaDgElementId();
}

ZaDgElementId ETable::getByName(const ZaString& name, bool getErased) const {
  for (ZaDgElementIteratorPtr it = records().createIterator(true, !getErased); !it->done(); it->step(true, !getErased)) {
    ZaDgTableRecordPtr record = openRecord(it->item(), ZaDg::kForRead, getErased);
    if (!record.isNull() && recordImpl(record)->getName() == name) return it->item();
  }
  return ZaDgElementId();
}

// Erased records do not count. The result is 0 for an empty table, but also when the highest entry
// id in use is 0.
std::uint32_t ETable::getMaxEntryId() const {
  std::uint32_t highest = 0;
  for (ZaDgElementIteratorPtr it = records().createIterator(true, true); !it->done(); it->step(true, true)) {
    ZaDgTableRecordPtr record = openRecord(it->item(), ZaDg::kForRead, false);
    if (!record.isNull()) highest = std::max(highest, recordImpl(record)->getEntryId());
  }
  return highest;
}

// Gives the place of an id in the list, or -1 when it is not listed. With skipErased, erased
// records before it are not counted: in A, B (erased), C the position of C is 1.
std::int64_t ETable::positionOf(const ZaDgElementId& id, bool skipErased) const {
  std::int64_t position = 0;
  for (const ZaDgElementId& listed : records()) {
    if (listed == id) return position;
    if (!skipErased || !listed.isErased()) ++position;
  }
  return -1;
}

// Removes the id first, so the index refers to the list without it. Moving A to index 2 in A, B,
// C, D leaves B, C, D, inserts before D and gives B, C, A, D. An index beyond the remaining
// records puts the id at the end.
void ETable::placeAt(const ZaDgElementId& id, std::uint32_t index, bool skipErased) {
  ZaDgElementContainer& list = records();
  list.remove(id);
  std::uint32_t counted = 0;
  for (std::uint32_t raw = 0; raw < list.length(); ++raw) {
    if (skipErased && list[raw].isErased()) continue;
    // The count goes up for each record that is not skipped, while raw remains the true list
    // position that insertAt needs.
    if (counted++ == index) {
      list.insertAt(raw, id);
      return;
    }
  }
  list.append(id);
}

// Shared gate of the three moves; it runs before they touch the list, so a refused move leaves the
// order unchanged. The record must open for write and be owned by this table.
ZaResult ETable::checkMove(const ZaDgElementId& id, bool) const {
  if (id.isNull()) return eNullObjectId;
  // An erased record does not open for write; it is not moved.
  if (id.isErased()) return eWasErased;
  ZaSmartPtr<ZaDgElement> record;
  if (ZaResult r = id.openObject(record, ZaDg::kForWrite, false); r != eOk) return r;
  if (record.isNull()) return eNullObjectId;
  if (record->ownerId().isNull() || record->ownerId() != elementId()) return eInvalidOwnerObject;
  // When the first record is the table's default, it has to stay in front and cannot be moved
  // itself.
  if (getFirstElementIsDefaultFlag() && !records().isEmpty() && records()[0] == id) return eInvalidObjectId;
  return eOk;
}

ZaResult ETable::moveToStart(const ZaDgElementId& id, bool skipErased) {
  if (ZaResult r = checkMove(id, skipErased); r != eOk) return r;
  ZaDgElementContainer& list = records();
  list.remove(id);
  // A default record keeps slot 0, so moving B in D, A, B gives D, B, A. The length is taken after
  // the removal and keeps the position inside the list.
  list.insertAt(std::min<std::uint32_t>(getFirstElementIsDefaultFlag() ? 1 : 0, list.length()), id);
  return eOk;
}

ZaResult ETable::moveToEnd(const ZaDgElementId& id, bool skipErased) {
  if (ZaResult r = checkMove(id, skipErased); r != eOk) return r;
  // The count is taken while the id is still listed. With three records the index is 3, but only
  // two remain after the removal, so placeAt reaches its append.
  placeAt(id, getItemCount(skipErased), skipErased);
  return eOk;
}

ZaResult ETable::moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool skipErased) {
  if (ZaResult r = checkMove(id, skipErased); r != eOk) return r;
  // Index 0 is reserved for the default record when the table has one.
  if (getFirstElementIsDefaultFlag() && index == 0) return eInvalidIndex;
  // The position is a signed 64-bit value, so -1 for an unlisted id cannot be confused with a
  // 32-bit index. It is counted with the same skipErased rule as the target, which makes the
  // comparison below meaningful.
  std::int64_t position = positionOf(id, skipErased);
  if (position < 0) return eInvalidInput;
  if (position == std::int64_t(index)) return eOk;
  placeAt(id, index, skipErased);
  return eOk;
}

ZaResult ETable::dgnInFields(ZaDgRecordReader& in) {
  // The fields end with the fixed part; the linkages follow it.
  const std::uint64_t fixedEnd = 2ull * std::uint32_t(m_header.header().attributeOffset) + 4;
  // The 64-bit sum cannot wrap for a large offset, and the record size limits it before anything
  // is allocated or read.
  std::uint64_t end = std::min<std::uint64_t>(fixedEnd, in.size());
  m_unknown.clear();
  if (end <= in.tell()) return eOk;
  m_unknown.resize(std::uint32_t(end - in.tell()));
  in.rdBytes(m_unknown.asArrayPtr(), m_unknown.length());
  return eOk;
}

void ETable::dgnOutFields(ZaDgRecordWriter& out) const {
  // At least four bytes are written: a table with no kept bytes, such as a new one, gets a zero
  // 32-bit word.
  if (m_unknown.length() > 3) out.wrBytes(m_unknown.getPtr(), m_unknown.length());
  else out.wrUInt32(0);
}

bool ETable::isValidChildClass(ZaRxClass* cls) const {
  return cls && ZaDgTableRecord::desc() && cls->isDerivedFrom(ZaDgTableRecord::desc());
}

ZaDgElementId ETable::getByEntryId(const ZaDgTablePtr& table, std::uint32_t entryId, bool getErased) {
  return table.isNull() ? ZaDgElementId() : table->table()->getByEntryId(entryId, getErased);
}

ZaDgElementId ETable::getByName(const ZaDgTablePtr& table, const ZaString& name, bool getErased) {
  return table.isNull() ? ZaDgElementId() : table->table()->getByName(name, getErased);
}

void ETable::registerDatabaseCopy(ZaDgTable* table) {
  if (table) table->table()->m_hasDatabaseCopy = true;
}

// Tables with caches.

namespace {
// Hides an erased id from callers who did not ask for erased records; a null id passes through
// unchanged.
ZaDgElementId cached(const ZaDgElementId& id, bool getErased) {
  return (!id.isNull() && id.isErased() && !getErased) ? ZaDgElementId() : id;
}
}  // namespace

// With the maps in use a miss is final and no scan follows, so a record that was not registered is
// not found here.
ZaDgElementId EUniqueNameTable::getByEntryId(std::uint32_t entryId, bool getErased) const {
  if (!m_allowMaps) return ETable::getByEntryId(entryId, getErased);
  auto it = m_entries.find(entryId);
  return it == m_entries.end() ? ZaDgElementId() : cached(it->second, getErased);
}

ZaDgElementId EUniqueNameTable::getByName(const ZaString& name, bool getErased) const {
  if (!m_allowMaps) return ETable::getByName(name, getErased);
  auto it = m_names.find(name.c_str());
  return it == m_names.end() ? ZaDgElementId() : cached(it->second, getErased);
}

// A name or entry id that is already registered is taken over by the new id.
void EUniqueNameTable::registerTableRecord(const ZaString& name, std::uint32_t entryId, const ZaDgElementId& id) {
  m_names[name.c_str()] = id;
  m_entries[entryId] = id;
}

// Searches both maps by value, because only the id is known here, and drops at most one entry from
// each.
void EUniqueNameTable::unregisterTableRecord(const ZaDgElementId& id) {
  auto name = std::find_if(m_names.begin(), m_names.end(), [&](const auto& e) { return e.second == id; });
  if (name != m_names.end()) m_names.erase(name);
  auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.second == id; });
  if (entry != m_entries.end()) m_entries.erase(entry);
}

void EUniqueNameTable::registerTableRecordNameChange(const ZaString& oldName, const ZaString& newName) {
  auto it = m_names.find(oldName.c_str());
  if (it == m_names.end()) return;
  // The id is copied before the erase, which invalidates the iterator. The entry id map needs no
  // change on a rename.
  ZaDgElementId id = it->second;
  m_names.erase(it);
  m_names[newName.c_str()] = id;
}

void EUniqueNameTable::registerLive() {
  for (ZaDgElementIteratorPtr it = records().createIterator(true, true); !it->done(); it->step(true, true)) {
    ZaDgTableRecordPtr record = openRecord(it->item(), ZaDg::kForRead, false);
    if (!record.isNull()) registerTableRecord(recordImpl(record)->getName(), recordImpl(record)->getEntryId(), it->item());
  }
}

// registerLive only adds entries, so both maps must be emptied first or stale names would survive.
void EUniqueNameTable::resetCache() {
  m_names.clear();
  m_entries.clear();
  registerLive();
}

// Fills the maps on the first pass only; later passes do nothing.
void EUniqueNameTable::initDataAfterFileLoading(bool first, bool, ZaDgElementId*) {
  if (first) registerLive();
}

// With save, the old setting is pushed before it is replaced, so nested changes unwind in reverse
// order: from true, a saved change to false pushes true, and restoreAllowMapUsingFlag brings it
// back.
void EUniqueNameTable::setAllowMapUsingFlag(bool allow, bool save) {
  if (save) m_savedFlags.push_back(m_allowMaps);
  m_allowMaps = allow;
}

void EUniqueNameTable::restoreAllowMapUsingFlag() {
  if (m_savedFlags.empty()) return;
  m_allowMaps = m_savedFlags.back();
  m_savedFlags.pop_back();
}

// Walks the sorted entry ids from start until a gap shows: with 5, 6 and 8 taken, start 5 gives 7.
// Entries at or above the limit end the walk, so the result can equal the limit and callers must
// compare the two.
std::uint32_t EUniqueNameTable::getFirstFreeIndex(std::uint32_t start, std::uint32_t limit, bool checkRecords) const {
  std::uint32_t candidate = start;
  for (auto it = m_entries.lower_bound(start); it != m_entries.end(); ++it) {
    if (it->first >= limit || it->first > candidate) break;
    if (checkRecords) {
      ZaSmartPtr<ZaDgElement> record;
      // With checkRecords, an entry whose record is null, erased or does not open counts as free.
      if (it->second.isNull() || it->second.isErased() || it->second.openObject(record, ZaDg::kForRead) != eOk)
        return candidate;
    }
    ++candidate;
  }
  return candidate;
}

// Collects the entry ids from the records themselves and not from the maps, so it works while the
// maps are off. With 10 and 11 taken, start 10 gives 12.
std::uint32_t EUniqueNameTable::getBestFreeIndex(std::uint32_t start, bool) const {
  std::set<std::uint32_t> taken;
  for (const ZaDgElementId& id : records()) {
    ZaDgTableRecordPtr record = openRecord(id, ZaDg::kForRead, false);
    if (!record.isNull()) taken.insert(recordImpl(record)->getEntryId());
  }
  if (start == 0xFFFFFFFFu) return 0;
  std::uint32_t value = start;
  while (taken.count(value)) {
    if (++value == 0xFFFFFFFFu) return start + 1;
  }
  return value;
}

// The table element.

ZaDgElementId ZaDgTable::getAt(const ZaString& name, bool getErased) const { return table()->getByName(name, getErased); }

ZaDgElementId ZaDgTable::getAt(std::uint32_t entryId, bool getErased) const {
  return table()->getByEntryId(entryId, getErased);
}

// Ids in the table's separate non-database list count as members too.
bool ZaDgTable::has(const ZaDgElementId& id) const { return table()->has(id) || table()->hasNonDbro(id); }

void ZaDgTable::add(const ZaDgTableRecordPtr& record, bool) {
  assertWriteEnabled(true, true);
  table()->add(record.get());
}

ZaDgElementIteratorPtr ZaDgTable::createIterator(bool, bool) const { return table()->createIterator(true, true); }

ZaResult ZaDgTable::moveToStart(const ZaDgElementId& id, bool skipErased) {
  assertWriteEnabled(true, true);
  return table()->moveToStart(id, skipErased);
}

ZaResult ZaDgTable::moveToEnd(const ZaDgElementId& id, bool skipErased) {
  assertWriteEnabled(true, true);
  return table()->moveToEnd(id, skipErased);
}

ZaResult ZaDgTable::moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool skipErased) {
  assertWriteEnabled(true, true);
  return table()->moveToIndex(index, id, skipErased);
}

std::uint32_t ZaDgTable::getItemCount(bool skipErased) const { return table()->getItemCount(skipErased); }

bool ZaDgTable::firstIndexIsDefaultValue() const { return table()->getFirstElementIsDefaultFlag(); }
