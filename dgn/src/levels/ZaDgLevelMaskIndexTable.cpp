// The level-mask index table and its records: filing, adding under the
// caller's entry id, and the two lookup caches.
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"

#include <cwctype>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "runtime/rx/ZaError.h"

// Pairs level names with entry ids that serve as mask indexes, and answers lookups in both
// directions. Two maps built on demand from the live records carry the lookups: upper-cased name
// to entry id, and entry id to name. Renaming, adding and reading the table's fields mark the maps
// stale, and the next lookup rebuilds the one it needs. The public add() keeps the caller's entry
// id, checks name and id first, and reuses the place of an erased record of the same name. A table
// read from a file has to be filed with the database after its records' fields are read, so that
// names and ids are registered correctly.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLevelMaskIndexTableRecord, ZaDgTableRecord, 95, 19,
                             (&zadgNewObjectWithImpl<ZaDgLevelMaskIndexTableRecord, ZaDgLevelMaskIndexTableRecordImpl>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLevelMaskIndexTable, ZaDgTable, 96, 19,
                             (&zadgNewObjectWithImpl<ZaDgLevelMaskIndexTable, ZaDgLevelMaskIndexTableImpl>))

namespace {
constexpr std::uint32_t kIndexSubtype = 19;

// Folds names so that lookups ignore case: "Walls" and "WALLS" share the key "WALLS". towupper
// works character by character under the current C locale, so the map and the search must both go
// through this function to agree.
std::wstring upper(const ZaString& name) {
  std::wstring s(name.c_str());
  for (wchar_t& c : s) c = wchar_t(std::towupper(c));
  return s;
}

// The live records of the table in table order, each opened for read; a
// record of another class throws.
template <typename Fn>
void forEachRecord(const ZaDgElementContainer& ids, Fn fn) {
  for (const ZaDgElementId& id : ids) {
    if (id.isErased()) continue;
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    if (element.isNull()) continue;
    ZaDgLevelMaskIndexTableRecordPtr record = ZaDgLevelMaskIndexTableRecord::cast(element.get());
    if (record.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelMaskIndexTableRecord::desc());
    fn(*record);
  }
}
}  // namespace

// ----- The record -----
ZaDgLevelMaskIndexTableRecordImpl::ZaDgLevelMaskIndexTableRecordImpl() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kIndexSubtype;
  head.flags = std::uint16_t(head.flags | Dgn8::kHdrComplexComponent);
}

void ZaDgLevelMaskIndexTableRecordImpl::setName(const ZaString& name) {
  // The old name must be fetched before the linkage is overwritten, because the owner's name
  // registry needs both names to move its entry. A record without an owner skips the registry and
  // just stores the name.
  const ZaString old = getName();
  const ZaDgElementId owner = ownerId();
  ZaDgElementPtr table = owner.isNull() ? ZaDgElementPtr() : owner.openObject(ZaDg::kForWrite);
  if (!table.isNull())
    if (auto* names = dynamic_cast<EUniqueNameTable*>(table->impl())) names->registerTableRecordNameChange(old, name);
  setStringLinkage(1, name);
  if (auto* index = table.isNull() ? nullptr : dynamic_cast<ZaDgLevelMaskIndexTableImpl*>(table->impl()))
    index->markCachesStale();
}

ZaResult ZaDgLevelMaskIndexTableRecordImpl::dgnInFields(ZaDgRecordReader& in) {
  // Only the entry id is kept from the fixed part. The three values after it are read past here
  // and written as zeros by dgnOutFields, which keeps the part at 16 bytes.
  m_entryId = in.rdUInt32();
  for (int i = 0; i < 3; ++i) in.rdInt32();
  return eOk;
}

void ZaDgLevelMaskIndexTableRecordImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_entryId);
  for (int i = 0; i < 3; ++i) out.wrInt32(0);
}

// ----- The table -----
ZaDgLevelMaskIndexTableImpl::ZaDgLevelMaskIndexTableImpl() { m_header.header().level = kIndexSubtype; }

void ZaDgLevelMaskIndexTableImpl::add(ZaDgElement* record) {
  if (!record) return;
  ETable::add(record);
  ZaDgLevelMaskIndexTableRecordPtr entry = ZaDgLevelMaskIndexTableRecord::cast(record);
  // Registers the name and entry id the record has at this moment. While a file loads these fields
  // are not read yet, which is why zadgFileLevelMaskIndexTable registers again later. A record of
  // another class goes to ETable::add but is not registered here.
  if (!entry.isNull()) registerTableRecord(entry->getName(), entry->getEntryId(), record->elementId());
  markCachesStale();
}

ZaResult ZaDgLevelMaskIndexTableImpl::dgnInFields(ZaDgRecordReader& in) {
  in.rdInt32();
  // The highest entry id sits between two values that are not kept and that dgnOutFields writes as
  // zeros.
  m_maxEntryId = in.rdUInt32();
  in.rdInt32();
  markCachesStale();
  return eOk;
}

void ZaDgLevelMaskIndexTableImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(0);
  out.wrUInt32(m_maxEntryId);
  out.wrInt32(0);
}

void ZaDgLevelMaskIndexTableImpl::updateNameIndexMap() const {
  m_nameIndex.clear();
  forEachRecord(records(), [&](const ZaDgLevelMaskIndexTableRecord& r) { m_nameIndex[upper(r.getName())] = r.getEntryId(); });
  // Cleared only after the walk has finished. If forEachRecord throws on a foreign record, the map
  // is partly filled but still marked stale, and the next lookup starts again from an empty one.
  m_nameIndexStale = false;
}

void ZaDgLevelMaskIndexTableImpl::updateIndexNameMap() const {
  m_indexName.clear();
  forEachRecord(records(), [&](const ZaDgLevelMaskIndexTableRecord& r) { m_indexName[r.getEntryId()] = r.getName(); });
  m_indexNameStale = false;
}

std::uint32_t ZaDgLevelMaskIndexTableImpl::getByName(const ZaString& name) const {
  if (m_nameIndexStale) {
    // Loader threads may ask at once while a file loads with several.
    ZaDgMutexAutoLockId lock(elementId().stub(), elementId().database());
    // Tested again under the lock: a thread that waited may find the map already built by the one
    // before it, and rebuilding would clear the map while that thread is searching it.
    if (m_nameIndexStale) updateNameIndexMap();
  }
  const auto it = m_nameIndex.find(upper(name));
  // 0 stands for an unknown name, so a record whose entry id is 0 looks the same to the caller as
  // a missing one.
  return it == m_nameIndex.end() ? 0 : it->second;
}

bool ZaDgLevelMaskIndexTableImpl::getLevelNameByMaskIndex(std::uint32_t index, ZaString& name) const {
  if (m_indexNameStale) updateIndexNameMap();
  const auto it = m_indexName.find(index);
  // On a miss the caller's name keeps its former value, so the return value has to be checked.
  if (it == m_indexName.end()) return false;
  name = it->second;
  return true;
}

// ----- The public record -----
void ZaDgLevelMaskIndexTableRecord::setEntryId(std::uint32_t id) {
  assertWriteEnabled();
  rec().setEntryId(id);
}

// ----- The public table -----
void ZaDgLevelMaskIndexTable::setMaxEntryId(std::uint32_t id) {
  assertWriteEnabled();
  rec().setMaxEntryId(id);
}

void ZaDgLevelMaskIndexTable::add(const ZaDgLevelMaskIndexTableRecordPtr& record) {
  assertWriteEnabled(false, true);
  if (record.isNull()) throw ZaError_NotThatKindOfClass(nullptr, ZaDgLevelMaskIndexTableRecord::desc());
  const ZaString name = record->getName();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  const std::uint32_t entryId = record->getEntryId();
  // Passing true lets an erased record of this name come back too. A live one is a duplicate and
  // is refused, while an erased one is replaced below.
  const ZaDgElementId oldId = getAt(name, true);
  if (!oldId.isNull() && !oldId.isErased()) throw ZaError(eDuplicateRecordName);
  // The id comes from the caller and is not assigned here, so a clash has to be refused before
  // anything is changed.
  if (!getAt(entryId, false).isNull()) throw ZaError(eDuplicateIndex);
  if (!oldId.isNull()) {
    ZaDgLevelMaskIndexTableRecordPtr old = ZaDgLevelMaskIndexTableRecord::cast(oldId.openObject(ZaDg::kForWrite, true).get());
    if (old.isNull()) throw ZaError(eInvalidInput);
    old->erase(false);
    // This branch does not go through add(), so the new record takes the erased one's place by its
    // id: a swap if it already lives in a database, a handover if not. Registration must follow,
    // since elementId() has its final value only then.
    if (record->isDBRO()) old->swapIdWith(record->elementId());
    else old->handOverTo(record.get());
    rec().registerTableRecord(name, entryId, record->elementId());
  } else {
    rec().add(record.get());
  }
  // The maximum only grows: with 12 stored, adding id 7 leaves 12 and adding id 20 makes it 20.
  if (entryId > rec().getMaxEntryId()) rec().setMaxEntryId(entryId);
  rec().markCachesStale();
}

std::uint32_t ZaDgLevelMaskIndexTable::getLevelMaskIndex(const ZaDgLevelTableRecord* level) const {
  return level ? getLevelMaskIndex(level->getName()) : 0;
}

// Goes from the level's entry id to its record and then searches this table by the level's name.
// The name links the two tables; their entry ids are independent. A missing database, level table
// or level gives 0.
std::uint32_t ZaDgLevelMaskIndexTable::getLevelMaskIndex(std::uint32_t levelEntryId) const {
  ZaDgDatabase* database = zadgDatabaseOf(this->database());
  ZaDgLevelTablePtr levels = database ? database->getLevelTable() : ZaDgLevelTablePtr();
  if (levels.isNull()) return 0;
  const ZaDgElementId id = levels->getAt(levelEntryId);
  ZaDgElementPtr element = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead);
  if (element.isNull()) return 0;
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(element.get());
  if (level.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
  return getLevelMaskIndex(level.get());
}

// ----- The database's table -----
ZaDgLevelMaskIndexTablePtr zadgLevelMaskIndexTable(ZaDgDatabase* database, ZaDg::OpenMode mode) {
  if (!database) return ZaDgLevelMaskIndexTablePtr();
  const ZaSmartPtr<ZaDgTable>& held = database->dbImpl()->m_levelMaskIndexTable;
  if (held.isNull()) return ZaDgLevelMaskIndexTablePtr();
  // A table without an element id cannot be opened through one, so the held object itself is
  // returned and the mode has no effect.
  if (held->elementId().isNull()) return ZaDgLevelMaskIndexTable::cast(held.get());
  return ZaDgLevelMaskIndexTable::cast(held->elementId().openObject(mode).get());
}

bool zadgFileLevelMaskIndexTable(ZaDgDatabase* database, ZaDgElement* element) {
  ZaDgLevelMaskIndexTablePtr table = ZaDgLevelMaskIndexTable::cast(element);
  if (!database || table.isNull()) return false;
  // A later table of the file replaces an earlier one.
  ZaSmartPtr<ZaDgTable>& slot = database->dbImpl()->m_levelMaskIndexTable;
  // The records were registered as they were added, before their fields
  // were read: names and entry ids are known now.
  table->rec().resetCache();
  // Maps filled before the fields were read would still hold the early names and ids.
  table->rec().markCachesStale();
  slot = table;
  ETable::registerDatabaseCopy(table.get());
  return true;
}
