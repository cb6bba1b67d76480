// The linetype table: ByBlock and ByLayer in slots of their own.
#include "database/symtab/ZaDbLinetypeTable.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltypetable {
// Gives the linetype table two reserved records, ByBlock and ByLayer, held in slots beside the
// record list inherited from the base symbol table. Lookups by name, id or index try the slots
// first and pass everything else to the base class. Adding a record under a reserved name fills
// its slot and the matching id in the database, and the two must stay in step. Filing puts the
// slots after the base data. The iterator joins both stores into one sequence: ByBlock, ByLayer,
// then the list.
ZaRxClass* g_iteratorDesc = nullptr;

bool isByBlockName(const ZaString& name) { return name.iCompare(ZaDbFileLiterals::kLinetypeByBlock) == 0; }
bool isByLayerName(const ZaString& name) { return name.iCompare(ZaDbFileLiterals::kLinetypeByLayer) == 0; }

/// A slot that names a live linetype record; a damaged file's slot may
/// name another kind of object, which a new record replaces.
bool holdsLiveLinetype(const ZaDbObjectId& slot) {
  // A null or erased slot counts as free, which is what lets addToSlot fill it again.
  if (slot.isNull() || slot.isErased()) return false;
  const ZaRxClass* cls = slot.objectClass();
  return cls && cls->isDerivedFrom(ZaDbLinetypeTableRecord::desc());
}

/// A file's id of another drawing is written as null.
ZaDbObjectId ltypeTableOwnId(const ZaDbObjectId& id, ZaDbDwgFiler* filer, ZaDbDatabase* db) {
  // Filers of other types get the id unchanged, even when it belongs to another drawing.
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  return file && !id.isNull() && id.database() != db ? ZaDbObjectId() : id;
}
}  // namespace zadb_ltypetable

// --- the implementation record ---------------------------------------------

ZaDbObjectId ZaDbLinetypeTableImpl::getByIndex(int index) const {
  // The two reserved indexes are answered here and never reach the list, which holds neither
  // record by design of addToSlot.
  if (index == kByLayerIndex) return m_byLayer;
  if (index == kByBlockIndex) return m_byBlock;
  return ZaDbSymbolTableImpl::getByIndex(index);
}

int ZaDbLinetypeTableImpl::getIndexById(const ZaDbObjectId& id) const {
  // A null id means ByLayer. Testing it first also keeps it from matching an empty ByBlock slot on
  // the next line.
  if (id.isNull() || id == m_byLayer) return kByLayerIndex;
  if (id == m_byBlock) return kByBlockIndex;
  return ZaDbSymbolTableImpl::getIndexById(id);
}

ZaString ZaDbLinetypeTableImpl::getNameByIndex(int index) const {
  if (index == kByLayerIndex) return ZaDbFileLiterals::kLinetypeByLayer;
  if (index == kByBlockIndex) return ZaDbFileLiterals::kLinetypeByBlock;
  // The sign is tested before the cast, since a negative int would turn into a huge unsigned
  // value. With three items, index 2 gives a name and index 3 an empty string.
  if (index < 0 || std::uint32_t(index) >= items().size()) return ZaString();
  return items()[std::uint32_t(index)].getKey();
}

// Reserved names give their index even while their slot is empty; an unknown name gives -1. The
// base getIndexById is enough at the end because the id has just come from the list.
int ZaDbLinetypeTableImpl::getIndexByName(const ZaString& name) const {
  if (zadb_ltypetable::isByLayerName(name)) return kByLayerIndex;
  if (zadb_ltypetable::isByBlockName(name)) return kByBlockIndex;
  const ZaDbObjectId id = getRecordAt(name, false);
  return id.isNull() ? -1 : ZaDbSymbolTableImpl::getIndexById(id);
}

bool ZaDbLinetypeTableImpl::isValidRecordClass(const ZaRxClass* cls) const {
  // A descriptor that is still null makes each class invalid instead of being passed on to
  // isDerivedFrom.
  return cls && ZaDbLinetypeTableRecord::desc() && cls->isDerivedFrom(ZaDbLinetypeTableRecord::desc());
}

ZaString ZaDbLinetypeTableImpl::getEntryDxfName() const { return L"LTYPE"; }

// Null means the name belongs to the ordinary list. A non-null result only says the name is
// reserved: the id it points to may itself be null, so callers test both.
ZaDbObjectId* ZaDbLinetypeTableImpl::slotOf(const ZaString& name) {
  if (zadb_ltypetable::isByBlockName(name)) return &m_byBlock;
  if (zadb_ltypetable::isByLayerName(name)) return &m_byLayer;
  return nullptr;
}

// The cast only lets both overloads share one lookup; the lookup changes nothing and the result is
// const again.
const ZaDbObjectId* ZaDbLinetypeTableImpl::slotOf(const ZaString& name) const {
  return const_cast<ZaDbLinetypeTableImpl*>(this)->slotOf(name);
}

// --- the table object --------------------------------------------------------

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbLinetypeTable, ZaDbSymbolTable, 56)

ZaDbLinetypeTable::ZaDbLinetypeTable() : ZaDbSymbolTable(new ZaDbLinetypeTableImpl) {}

ZaDbObjectId ZaDbLinetypeTable::getLinetypeByBlockId() const {
  assertReadEnabled();
  return linetypeImpl()->m_byBlock;
}

ZaDbObjectId ZaDbLinetypeTable::getLinetypeByLayerId() const {
  assertReadEnabled();
  return linetypeImpl()->m_byLayer;
}

ZaSmartPtr<ZaDbLinetypeTableRecord> ZaDbLinetypeTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                                 bool allowErased) const {
  // Going through getAt lets reserved names resolve to their slots here too.
  return ZaDbLinetypeTableRecord::cast(getAt(name, mode, allowErased).get());
}

ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbLinetypeTable::getAt(const ZaString& name, ZaDb::OpenMode mode,
                                                           bool allowErased) const {
  assertReadEnabled();
  const ZaDbObjectId* slot = linetypeImpl()->slotOf(name);
  if (!slot) return ZaDbSymbolTable::getAt(name, mode, allowErased);
  // An empty slot ends the search with an empty pointer; the list is not tried for a reserved
  // name.
  if (slot->isNull()) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(slot->openObject(mode, allowErased).get());
}

ZaDbObjectId ZaDbLinetypeTable::getAt(const ZaString& name, bool allowErased) const {
  assertReadEnabled();
  const ZaDbObjectId* slot = linetypeImpl()->slotOf(name);
  // For a reserved name allowErased plays no part: the slot's id is returned as it stands, be it
  // null or that of an erased record.
  return slot ? *slot : ZaDbSymbolTable::getAt(name, allowErased);
}

bool ZaDbLinetypeTable::has(const ZaString& name) const {
  assertReadEnabled();
  // Tests the slot's address, not its content, so a reserved name is reported as present even when
  // getAt would return a null id for it.
  return linetypeImpl()->slotOf(name) || ZaDbSymbolTable::has(name);
}

bool ZaDbLinetypeTable::has(const ZaDbObjectId& id) const {
  assertReadEnabled();
  // Without this test a null id would equal an empty slot and be reported as present.
  if (id.isNull()) return false;
  if (id == linetypeImpl()->m_byBlock || id == linetypeImpl()->m_byLayer) return true;
  return ZaDbSymbolTable::has(id);
}

ZaSmartPtr<ZaDbSymbolTableIterator> ZaDbLinetypeTable::newIterator(bool fromStart, bool skipErased) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbSymbolTableIterator> it =
      ZaRxObjectImpl<ZaDbLinetypeTableIterator, ZaDbSymbolTableIterator>::createObject(linetypeImpl());
  // The iterator has no valid position until start has set its state, so this comes before it is
  // handed out.
  it->start(fromStart, skipErased);
  return it;
}

ZaDbObjectId ZaDbLinetypeTable::add(ZaDbSymbolTableRecord* record) {
  if (!record) throw ZaError(eNullObjectPointer);
  // The class is checked before the name is used, so that no other kind of record can end up in a
  // slot or in the list.
  if (!linetypeImpl()->isValidRecordClass(record->isA())) throw ZaError(eNotThatKindOfClass);
  const ZaString name = record->recordImpl()->name();
  if (zadb_ltypetable::isByBlockName(name)) return addToSlot(true, record);
  if (zadb_ltypetable::isByLayerName(name)) return addToSlot(false, record);
  return ZaDbSymbolTable::add(record);
}

ZaDbObjectId ZaDbLinetypeTable::addToSlot(bool byBlock, ZaDbSymbolTableRecord* record) {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  assertWriteEnabled();
  ZaDbObjectId& slot = byBlock ? linetypeImpl()->m_byBlock : linetypeImpl()->m_byLayer;
  // Only a live linetype blocks the slot; a null or erased id, or one of another class, is simply
  // overwritten below.
  if (zadb_ltypetable::holdsLiveLinetype(slot)) throw ZaError_DuplicateRecordName(slot);
  ZaDbObjectId id = record->objectId();
  // A record without an id is new and joins the database with this table as owner. One that
  // already has an id keeps it and only changes owner.
  if (id.isNull()) {
    id = db->addZaDbObject(record, objectId());
  } else {
    record->setOwnerId(objectId());
  }
  slot = id;
  // The database keeps its own copy of both ids, and the linetype record compares itself with that
  // copy to refuse renaming or erasing. Setting the slot alone would leave the new record
  // unprotected.
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  (byBlock ? ids.linetypeByBlock : ids.linetypeByLayer) = id;
  return id;
}

ZaResult ZaDbLinetypeTable::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbSymbolTable::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbLinetypeTableImpl* impl = linetypeImpl();
  // Cleared before reading, so that a read that fails halfway leaves null and not the ids held
  // before.
  impl->m_byBlock = ZaDbObjectId();
  impl->m_byLayer = ZaDbObjectId();
  try {
    impl->m_byBlock = filer->rdHardOwnershipId();
    impl->m_byLayer = filer->rdHardOwnershipId();
  } catch (const ZaError&) {
    // Older saves of this program listed the two records; the loader
    // takes them from the list.
    if (filer->filerType() != ZaDb::kFileFiler) throw;
  }
  return eOk;
}

ZaResult ZaDbLinetypeTable::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbSymbolTable::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDatabase* db = database();
  // ByBlock goes before ByLayer, the order in which dwgInFields reads them back.
  filer->wrHardOwnershipId(zadb_ltypetable::ltypeTableOwnId(linetypeImpl()->m_byBlock, filer, db));
  filer->wrHardOwnershipId(zadb_ltypetable::ltypeTableOwnId(linetypeImpl()->m_byLayer, filer, db));
  return eOk;
}

// --- the iterator --------------------------------------------------------------

ZaRxClass* ZaDbLinetypeTableIterator::desc() { return zadb_ltypetable::g_iteratorDesc; }
ZaRxClass* ZaDbLinetypeTableIterator::isA() const { return zadb_ltypetable::g_iteratorDesc; }
ZaRxObject* ZaDbLinetypeTableIterator::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_ltypetable::g_iteratorDesc)) return found;
  return ZaDbSymbolTableIterator::queryX(c);
}
ZaSmartPtr<ZaDbLinetypeTableIterator> ZaDbLinetypeTableIterator::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbLinetypeTableIterator>();
  // queryX hands over a counted reference, and the attach flag makes the smart pointer adopt it
  // without adding another.
  return ZaSmartPtr<ZaDbLinetypeTableIterator>(static_cast<ZaDbLinetypeTableIterator*>(object->queryX(desc())),
                                               kZaRxObjAttach);
}
// Gives an empty pointer because an iterator needs a table's implementation object; newIterator
// supplies it.
ZaSmartPtr<ZaDbLinetypeTableIterator> ZaDbLinetypeTableIterator::createObject() {
  return ZaSmartPtr<ZaDbLinetypeTableIterator>();
}
ZaRxObjectPtr ZaDbLinetypeTableIterator::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbLinetypeTableIterator::rxInit() { rxInit(nullptr); }
void ZaDbLinetypeTableIterator::rxUninit() { ::zaRxUninitClass(zadb_ltypetable::g_iteratorDesc); }
void ZaDbLinetypeTableIterator::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ::zaRxInitClass(zadb_ltypetable::g_iteratorDesc, L"ZaDbLinetypeTableIterator", ZaDbSymbolTableIterator::desc(),
                  nullptr, appNameChangeFunc);
}

void ZaDbLinetypeTableIterator::passEmptySlot(bool forward, bool skipErased) {
  // Only null slots are passed over, so an erased record in a slot is still visited whatever
  // skipErased says. step calls back here, and the recursion ends because each step leaves the
  // current slot.
  if ((m_state == kByBlock || m_state == kByLayer) && getRecordId().isNull()) step(forward, skipErased);
}

void ZaDbLinetypeTableIterator::start(bool fromStart, bool skipErased) {
  // The base must be positioned first, as its done() tells whether a backward walk has a list to
  // begin with. An empty list starts that walk at ByLayer.
  ZaDbSymbolTableIterator::start(fromStart, skipErased);
  m_state = fromStart ? kByBlock : ZaDbSymbolTableIterator::done() ? kByLayer : kList;
  passEmptySlot(fromStart, skipErased);
}

bool ZaDbLinetypeTableIterator::done() const {
  // A forward walk ends inside kList when the base runs out; kEnd is reached only by walking
  // backward past ByBlock.
  return !m_linetypes || m_state == kEnd || (m_state == kList && ZaDbSymbolTableIterator::done());
}

ZaDbObjectId ZaDbLinetypeTableIterator::getRecordId() const {
  if (!m_linetypes) return ZaDbObjectId();
  if (m_state == kList) return ZaDbSymbolTableIterator::getRecordId();
  if (m_state == kByLayer) return m_linetypes->m_byLayer;
  if (m_state == kByBlock) return m_linetypes->m_byBlock;
  return ZaDbObjectId();
}

ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbLinetypeTableIterator::getRecord(ZaDb::OpenMode mode, bool allowErased) const {
  const ZaDbObjectId id = getRecordId();
  if (id.isNull()) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(id.openObject(mode, allowErased).get());
}

void ZaDbLinetypeTableIterator::step(bool forward, bool skipErased) {
  if (forward) {
    if (m_state == kByBlock) m_state = kByLayer;
    else if (m_state == kByLayer) m_state = kList, ZaDbSymbolTableIterator::start(true, skipErased);
    else if (m_state == kList) ZaDbSymbolTableIterator::step(true, skipErased);
  } else {
    if (m_state == kList) {
      // Backward the order is list, ByLayer, ByBlock, kEnd. With one list record and an empty
      // ByLayer slot, the walk gives that record, then ByBlock, then ends.
      ZaDbSymbolTableIterator::step(false, skipErased);
      if (ZaDbSymbolTableIterator::done()) m_state = kByLayer;
    } else if (m_state == kByLayer) {
      m_state = kByBlock;
    } else {
      m_state = kEnd;
    }
  }
  passEmptySlot(forward, skipErased);
}

bool ZaDbLinetypeTableIterator::seek(const ZaDbObjectId& id) {
  if (!m_linetypes) return false;
  if (!id.isNull() && id == m_linetypes->m_byLayer) return m_state = kByLayer, true;
  if (!id.isNull() && id == m_linetypes->m_byBlock) return m_state = kByBlock, true;
  // The state moves to the list even if the base search fails, so a failed seek does not keep the
  // former slot position.
  m_state = kList;
  return ZaDbSymbolTableIterator::seek(id);
}
