// The symbol table: items in insertion order with an index by name.
#include "database/symtab/ZaDbSymbolTable.h"

#include <algorithm>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbMTLoading.h"
#include "runtime/rx/ZaError.h"

namespace zadb_symtab {
// Keeps named records in slots whose positions stay put, and finds them by name through a separate
// index of slot numbers. Lookups, insertion and renaming go from the table object to its
// implementation record, where the index is sorted on demand and searched; names are read from the
// resident records, not from the items. Saving and loading walk the slots in order, so empty slots
// are written too and keep later positions unchanged. Iterators walk the same slots by position
// and ignore the name index.
ZaRxClass* g_tableDesc = nullptr;
ZaRxClass* g_iteratorDesc = nullptr;

// Gives null for a null id and for a resident object that is not a symbol table record. Callers
// must handle that: getKey turns it into an empty name, setKey does nothing.
ZaDbSymbolTableRecordImpl* recordImplOf(const ZaDbObjectId& id) {
  if (id.isNull()) return nullptr;
  // No opening (and no reference): the record may be open for write. One
  // a partially opened drawing has not read yet is read for its name.
  auto* record = zaRxKindCast<ZaDbSymbolTableRecord>(zadbResidentObject(id));
  return record ? record->recordImpl() : nullptr;
}
}  // namespace zadb_symtab

// Carries the id of the record that already holds the name, so whoever catches the error can reach
// it.
ZaError_DuplicateRecordName::ZaError_DuplicateRecordName(const ZaDbObjectId& existing)
    : ZaError_WithId(eDuplicateRecordName, existing) {}

// The key lives in the record, not in the item. A record renamed without resetRecordName or
// needSorting therefore leaves the name index out of order.
ZaString ZaSymbolTableItem::getKey() const {
  ZaDbSymbolTableRecordImpl* impl = zadb_symtab::recordImplOf(m_val);
  return impl ? impl->name() : ZaString();
}

void ZaSymbolTableItem::setKey(const ZaString& name) {
  if (ZaDbSymbolTableRecordImpl* impl = zadb_symtab::recordImplOf(m_val)) impl->setKeyName(name);
}

// --- the implementation record ---------------------------------------------

void ZaDbSymbolTableImpl::sort() const {
  if (isSorted()) return;
  const ItemArray& all = items();
  // One lookup per item is done up front, so that the comparisons in the sort do not each go back
  // to the records. The keys are addressed by slot number, the same number the index entries hold.
  std::vector<ZaString> keys;
  keys.reserve(all.size());
  for (std::uint32_t i = 0; i < all.size(); ++i) keys.push_back(all[i].getKey());
  // Only the index is reordered; items stay in their slots. With items C, A, B the index becomes
  // 1, 2, 0. The pointer may be null when the index is empty, hence the test. Entries with equal
  // names end up in no particular order, which is why lookups scan the whole run of equals.
  std::uint32_t* first = const_cast<IndexArray&>(index()).begin();
  if (first) {
    std::sort(first, first + index().size(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].iCompare(keys[b]) < 0; });
  }
  setSorted(true);
}

// Prefers a live record among several of the same name. For names A, B (erased), B, C, a search
// for B moves pos from 1 to 2. If each B is erased, pos goes back to the first one when
// allowErased is set; otherwise the result is false and pos is left just past the run, at 3, where
// a new B can be inserted with the order kept.
bool ZaDbSymbolTableImpl::findRecord(const ZaString& name, std::uint32_t& pos, bool allowErased) const {
  if (!find(name, pos)) return false;
  const std::uint32_t run = pos;
  for (; pos < index().size(); ++pos) {
    const ZaSymbolTableItem& item = items()[index()[pos]];
    if (item.getKey().iCompare(name) != 0) break;
    if (!item.isErased()) return true;
  }
  if (!allowErased) return false;
  pos = run;
  return true;
}

ZaDbObjectId ZaDbSymbolTableImpl::getRecordAt(const ZaString& name, bool allowErased) const {
  std::uint32_t pos;
  return findRecord(name, pos, allowErased) ? items()[index()[pos]].getVal() : ZaDbObjectId();
}

// Must be called while the record still answers to oldName, since the search reads names from the
// records. The slot stays the same; only the index entry moves.
ZaResult ZaDbSymbolTableImpl::resetRecordName(const ZaString& oldName, const ZaString& newName,
                                              const ZaDbObjectId& id) {
  std::uint32_t pos;
  if (!find(oldName, pos)) return eKeyNotFound;
  // Several items may share the old name, for instance erased ones, so the run is scanned for the
  // entry with this very id.
  for (; pos < index().size() && items()[index()[pos]].getKey().iCompare(oldName) == 0; ++pos) {
    if (items()[index()[pos]].getVal() == id) break;
  }
  if (pos >= index().size() || items()[index()[pos]].getVal() != id) return eKeyNotFound;
  const std::uint32_t item = index()[pos];
  // Taken out before the new name is looked up, so that the record cannot collide with itself when
  // both names compare equal.
  index().removeAt(pos);
  const bool erased = id.isErased();
  std::uint32_t target;
  // An erased record may take a name in use, because only live records must be unique. For a live
  // one a clash puts the entry back at its old place, and the name has not been changed yet.
  if (findRecord(newName, target, erased) && !erased) {
    index().insertAt(pos, item);
    return eDuplicateRecordName;
  }
  index().insertAt(target, item);
  items()[item].setKey(newName);
  return eOk;
}

// Returns the slot in insertion order, not the place in name order, or -1 when the id is not
// found.
int ZaDbSymbolTableImpl::getIndexById(const ZaDbObjectId& id) const {
  std::uint32_t pos;
  return find(id, pos) ? int(index()[pos]) : -1;
}

// Positions above 32767 are refused even if the table has that many items. A valid slot may still
// yield a null id, left by removeRecord or by loading.
ZaDbObjectId ZaDbSymbolTableImpl::getByIndex(int position) const {
  if (position < 0 || position > 0x7FFF || std::uint32_t(position) >= items().size()) throw ZaError_InvalidIndex();
  return items()[std::uint32_t(position)].getVal();
}

void ZaDbSymbolTableImpl::removeRecord(const ZaDbObjectId& id) {
  std::uint32_t pos;
  if (!find(id, pos)) return;
  // The slot is emptied, not deleted: index entries are slot numbers, and closing the gap would
  // shift those after it. This has to come before removeAt, after which index()[pos] would be a
  // different entry.
  items()[index()[pos]].setVal(ZaDbObjectId());
  index().removeAt(pos);
}

// Swaps the record with the one in slot 0 and makes the two index entries follow. With items A, B,
// C and index 0, 1, 2, moving C gives items C, B, A and index 2, 1, 0.
void ZaDbSymbolTableImpl::makeRecordFirst(const ZaDbObjectId& id) {
  std::uint32_t pos;
  if (!find(id, pos)) return;
  const std::uint32_t k = index()[pos];
  // Slot 0 may be empty and have no index entry; then the loop changes nothing.
  for (std::uint32_t i = 0; i < index().size(); ++i) {
    if (index()[i] == 0) {
      index()[i] = k;
      break;
    }
  }
  ZaSymbolTableItem first = items()[0];
  items()[0] = items()[k];
  items()[k] = first;
  index()[pos] = 0;
  setSorted(false);
}

bool ZaDbSymbolTableImpl::isValidRecordClass(const ZaRxClass* cls) const {
  return cls && cls->isDerivedFrom(ZaDbSymbolTableRecord::desc());
}

ZaString ZaDbSymbolTableImpl::getEntryDxfName() const { return ZaDbFileLiterals::kSymbolTableRecordDxfName; }

// --- the table object --------------------------------------------------------

ZaRxClass* ZaDbSymbolTable::desc() { return zadb_symtab::g_tableDesc; }
ZaRxClass* ZaDbSymbolTable::isA() const { return zadb_symtab::g_tableDesc; }
ZaRxObject* ZaDbSymbolTable::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_symtab::g_tableDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbSymbolTable> ZaDbSymbolTable::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSymbolTable>();
  return ZaSmartPtr<ZaDbSymbolTable>(static_cast<ZaDbSymbolTable*>(object->queryX(desc())), kZaRxObjAttach);
}
// Yields a null pointer, as does pseudoConstructor: the base table cannot be created this way.
ZaSmartPtr<ZaDbSymbolTable> ZaDbSymbolTable::createObject() { return ZaSmartPtr<ZaDbSymbolTable>(); }
ZaRxObjectPtr ZaDbSymbolTable::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbSymbolTable::rxInit() { rxInit(nullptr); }
void ZaDbSymbolTable::rxUninit() { ::zaRxUninitClass(zadb_symtab::g_tableDesc); }
void ZaDbSymbolTable::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ::zaRxInitClass(zadb_symtab::g_tableDesc, ZaDbFileLiterals::kSymbolTableClassName, ZaDbObject::desc(), nullptr,
                  appNameChangeFunc);
}

ZaDbSymbolTable::ZaDbSymbolTable(ZaDbSymbolTableImpl* impl) : ZaDbObject(impl) {}

ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbSymbolTable::getAt(const ZaString& name, ZaDb::OpenMode mode,
                                                         bool allowErased) const {
  ZaDbObjectId id = getAt(name, allowErased);
  if (id.isNull()) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  // The temporary pointer from openObject lives until the end of this statement, so the object
  // stays open while cast makes the returned pointer.
  return ZaDbSymbolTableRecord::cast(id.openObject(mode, allowErased).get());
}

ZaDbObjectId ZaDbSymbolTable::getAt(const ZaString& name, bool allowErased) const {
  assertReadEnabled();
  return tableImpl()->getRecordAt(name, allowErased);
}

// A name held only by erased records counts as absent.
bool ZaDbSymbolTable::has(const ZaString& name) const { return !getAt(name, false).isNull(); }

bool ZaDbSymbolTable::has(const ZaDbObjectId& id) const {
  assertReadEnabled();
  // The qualified name selects the core's lookup by id directly, whatever the implementation class
  // declares under the same name.
  return tableImpl()->ZaDbSymbolTableCore::has(id);
}

ZaSmartPtr<ZaDbSymbolTableIterator> ZaDbSymbolTable::newIterator(bool fromStart, bool skipErased) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbSymbolTableIterator> it =
      ZaRxObjectImpl<ZaDbSymbolTableIterator>::createObject(tableImpl());
  it->start(fromStart, skipErased);
  return it;
}

// Arguments are checked before write access is asserted, so a null record, a wrong class or an
// empty name is reported first. The table must already belong to a database.
ZaDbObjectId ZaDbSymbolTable::add(ZaDbSymbolTableRecord* record) {
  if (!record) throw ZaError(eNullObjectPointer);
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbSymbolTableImpl* impl = tableImpl();
  if (!impl->isValidRecordClass(record->isA())) throw ZaError(eNotThatKindOfClass);
  const ZaString name = record->recordImpl()->name();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  assertWriteEnabled();
  std::uint32_t pos;
  // On failure pos is the insertion point, and insert uses it further down. Nothing in between may
  // change the index.
  if (impl->findRecord(name, pos, false)) throw ZaError_DuplicateRecordName(impl->getRecordAt(name, false));
  ZaDbObjectId id = record->objectId();
  // A record without an id is not in the database yet and is added with this table as owner; one
  // that has an id keeps it and only changes owner.
  if (id.isNull()) {
    id = db->addZaDbObject(record, objectId());
  } else {
    record->setOwnerId(objectId());
  }
  impl->insert(ZaSymbolTableItem(id), pos);
  // A record whose key in the table differs from its name (an anonymous
  // block takes its index) is re-keyed, and the index sorted again.
  // The record's item is the last one, just appended.
  const ZaString key = record->recordImpl()->keyInTable(name, impl, int(impl->items().size()) - 1);
  if (key != name) {
    record->recordImpl()->setKeyName(key);
    impl->needSorting();
  }
  return id;
}

void zaClearTable(ZaDbSymbolTable* table) {
  table->assertWriteEnabled();
  table->tableImpl()->clear();
}

ZaResult ZaDbSymbolTable::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSymbolTableImpl* impl = tableImpl();
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  impl->clear();
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbObjectId id = filer->rdSoftOwnershipId();
    if (id.isNull()) {
      // Keeps the slot, so later items load at the positions they were saved at, but gives it no
      // index entry because there is no name to sort by.
      impl->appendUnindexed(ZaSymbolTableItem());
    } else {
      impl->push_back(ZaSymbolTableItem(id));
    }
  }
  // Only a file load drops empty slots at the end: a, null, b, null, null becomes three items.
  // They have no index entries, so nothing refers to them, and the inner gap stays.
  if (filer->filerType() != ZaDb::kFileFiler) return eOk;
  ZaDbSymbolTableCore::ItemArray& items = impl->items();
  while (!items.isEmpty() && items.last().getVal().isNull()) items.removeLast();
  return eOk;
}

ZaResult ZaDbSymbolTable::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSymbolTableCore::ItemArray& items = tableImpl()->items();
  // Counts empty slots as well, since the loop writes one id per slot and dwgInFields reads
  // exactly this many.
  filer->wrInt32(std::int32_t(items.size()));
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  ZaDbDatabase* db = database();
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    ZaDbObjectId id = items[i].getVal();
    // An id from another database would mean nothing in this file, so null is written in its place
    // and the count still holds.
    if (file && !id.isNull() && id.database() != db) id = ZaDbObjectId();
    filer->wrSoftOwnershipId(id);
  }
  return eOk;
}

ZaResult ZaDbSymbolTable::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  // Data without this subclass marker is not an error: result is eOk in that case and nothing more
  // is read.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kSymbolTableClassName)) return result;
  while (!filer->atEOF()) {
    // Skips this class's own groups, including the count in group 70. The next subclass marker,
    // group 100, is pushed back so that a derived table can read it.
    if (filer->nextItem() == 100) {
      filer->pushBackItem();
      break;
    }
  }
  return eOk;
}

ZaResult ZaDbSymbolTable::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kSymbolTableClassName);
  ZaDbDatabase* db = database();
  // A file gets the number of live records that belong to this database, with dependent ones
  // included only if VISRETAIN is on. Other filers get the plain table size.
  const int count = filer->filerType() == ZaDb::kFileFiler && db
                        ? getOwnRecordsNumber(ZaDbDatabaseImpl::getImpl(db)->getVISRETAIN())
                        : int(tableImpl()->size());
  filer->wrInt16(70, std::int16_t(count));
  return eOk;
}

ZaDbRecordCollectionView ZaDbSymbolTable::records(bool fromStart, bool skipErased) const {
  return ZaDbRecordCollectionView(newIterator(fromStart, skipErased));
}

int ZaDbSymbolTable::getOwnRecordsNumber(bool keepDependent) const {
  int count = 0;
  // The skip flag has to be passed to each step again, because step overwrites the one given to
  // newIterator.
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbObject> object = it->getRecordId().openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
    if (record && record->database() == database() && (keepDependent || !record->isDependent())) ++count;
  }
  return count;
}

// --- the iterator --------------------------------------------------------------

ZaRxClass* ZaDbSymbolTableIterator::desc() { return zadb_symtab::g_iteratorDesc; }
ZaRxClass* ZaDbSymbolTableIterator::isA() const { return zadb_symtab::g_iteratorDesc; }
ZaRxObject* ZaDbSymbolTableIterator::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_symtab::g_iteratorDesc)) return found;
  return ZaRxObject::queryX(c);
}
ZaSmartPtr<ZaDbSymbolTableIterator> ZaDbSymbolTableIterator::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSymbolTableIterator>();
  return ZaSmartPtr<ZaDbSymbolTableIterator>(static_cast<ZaDbSymbolTableIterator*>(object->queryX(desc())),
                                             kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSymbolTableIterator> ZaDbSymbolTableIterator::createObject() {
  return ZaSmartPtr<ZaDbSymbolTableIterator>();
}
ZaRxObjectPtr ZaDbSymbolTableIterator::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbSymbolTableIterator::rxInit() { rxInit(nullptr); }
void ZaDbSymbolTableIterator::rxUninit() { ::zaRxUninitClass(zadb_symtab::g_iteratorDesc); }
void ZaDbSymbolTableIterator::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ::zaRxInitClass(zadb_symtab::g_iteratorDesc, L"ZaDbSymbolTableIterator", ZaRxObject::desc(), nullptr,
                  appNameChangeFunc);
}

// Moves on from an erased item in the direction of m_step, and stays put on a live one. Callers
// set m_step first.
void ZaDbSymbolTableIterator::skip() {
  if (!m_skipErased || !m_table) return;
  // This walk's own end: a derived walk's done() covers more than the items.
  while (!ZaDbSymbolTableIterator::done() && m_table->items()[std::uint32_t(m_pos)].isErased()) m_pos += m_step;
}

void ZaDbSymbolTableIterator::start(bool fromStart, bool skipErased) {
  const std::int32_t count = m_table ? std::int32_t(m_table->items().size()) : 0;
  // For an empty table walked backwards this gives -1, which done() reports as the end.
  m_pos = fromStart ? 0 : count - 1;
  m_step = fromStart ? 1 : -1;
  m_skipErased = skipErased;
  skip();
}

bool ZaDbSymbolTableIterator::done() const {
  // One unsigned comparison covers both ends: stepping back from slot 0 gives -1, which converts
  // to 4294967295 and is beyond any size. The size is read afresh, so items appended during a
  // forward walk are visited too.
  return !m_table || std::uint32_t(m_pos) >= m_table->items().size();
}

ZaDbObjectId ZaDbSymbolTableIterator::getRecordId() const {
  // Uses this class's own end test, because the position is about to index the items whatever a
  // derived done() says.
  return ZaDbSymbolTableIterator::done() ? ZaDbObjectId() : m_table->items()[std::uint32_t(m_pos)].getVal();
}

ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbSymbolTableIterator::getRecord(ZaDb::OpenMode mode, bool allowErased) const {
  ZaDbObjectId id = getRecordId();
  if (id.isNull()) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(id.openObject(mode, allowErased).get());
}

// The direction is absolute, not relative to start: a walk begun at the last slot goes on with
// forward set to false. m_step is switched only so that skip() moves the same way, then restored,
// while the new skipErased setting stays.
void ZaDbSymbolTableIterator::step(bool forward, bool skipErased) {
  m_skipErased = skipErased;
  const std::int32_t towardsEnd = forward ? 1 : -1;
  const std::int32_t saved = m_step;
  m_step = towardsEnd;
  m_pos += m_step;
  skip();
  m_step = saved;
}

// Scans the slots one by one and can land on an erased item, since skip() is not called. If the id
// is not found, the position is unchanged.
bool ZaDbSymbolTableIterator::seek(const ZaDbObjectId& id) {
  if (!m_table) return false;
  for (std::uint32_t i = 0; i < m_table->items().size(); ++i) {
    if (m_table->items()[i].getVal() == id) {
      m_pos = std::int32_t(i);
      return true;
    }
  }
  return false;
}

bool ZaDbSymbolTableIterator::seek(const ZaDbSymbolTableRecord* record) {
  return record && seek(record->objectId());
}
