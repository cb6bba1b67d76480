// The long transaction object: class, queries, filing and the undo records
// of check-out and check-in.
#include "database/longtx/ZaDbLongTransaction.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/ZaError.h"

namespace {
/// The record's type number in the drawing class map, whose row holds its
/// names, versions and flags.
constexpr std::uint16_t kLongTransactionSlot = 76;
// Null until rxInit has filled the slot, so desc() and isA() return null before that as well.
ZaRxClass* registered() { return g_zaDbRegistredDwgClasses[kLongTransactionSlot]; }
}  // namespace

ZaRxClass* ZaDbLongTransaction::desc() { return registered(); }
ZaRxClass* ZaDbLongTransaction::isA() const { return registered(); }

ZaRxObject* ZaDbLongTransaction::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The transaction's own class is tried first; a class that finds no match here is passed to the
  // base, which answers for the classes above.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, registered())) return found;
  return ZaDbObject::queryX(c);
}

// A null object or one of another class gives a null pointer. kZaRxObjAttach makes the smart
// pointer take over the reference that queryX hands out, without adding a second one.
ZaSmartPtr<ZaDbLongTransaction> ZaDbLongTransaction::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbLongTransaction>();
  return ZaSmartPtr<ZaDbLongTransaction>(static_cast<ZaDbLongTransaction*>(object->queryX(desc())),
                                         kZaRxObjAttach);
}

ZaSmartPtr<ZaDbLongTransaction> ZaDbLongTransaction::createObject() {
  if (!registered()) throw ZaError(ZaString(L"ZaDbLongTransaction is not loaded"));
  return ZaSmartPtr<ZaDbLongTransaction>(::zaRxCreateFrom(registered()));
}

ZaRxObjectPtr ZaDbLongTransaction::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbLongTransaction, kZaRxObjAttach);
}

void ZaDbLongTransaction::rxInit() { rxInit(nullptr); }

void ZaDbLongTransaction::rxInit(AppNameChangeFuncPtr) {
  // A filled slot means the class is registered already, so a second call throws instead of
  // replacing the entry. rxUninit has to come between two calls.
  if (registered()) throw ZaError(eExtendedError);
  zaDbDwgClassMap()->initBuiltIn(kLongTransactionSlot, ZaDbObject::desc(), &pseudoConstructor);
}

void ZaDbLongTransaction::rxUninit() { zaDbDwgClassMap()->uninitEntry(kLongTransactionSlot); }

ZaDbLongTransaction::ZaDbLongTransaction() : ZaDbObject(new ZaDbLongTransactionImpl) {}

ZaDbLongTransactionImpl* ZaDbLongTransactionImpl::getImpl(const ZaDbLongTransaction* transaction) {
  // The downcast is unchecked; it holds because the constructor passes a ZaDbLongTransactionImpl
  // to the base.
  return static_cast<ZaDbLongTransactionImpl*>(ZaDbSystemInternals::getImpl(transaction));
}

// An id outside the work set gives 0, the same as a secondary entry with no flag set. Callers can
// test bits without a lookup of their own but cannot tell the two cases apart; workSetHas can.
std::uint8_t ZaDbLongTransactionImpl::flagsOf(const ZaDbObjectId& id) const {
  auto it = workSet.find(id);
  return it == workSet.end() ? 0 : it->second;
}

int ZaDbLongTransaction::type() const {
  assertReadEnabled();
  return ltImpl()->ltType;
}

ZaDbObjectId ZaDbLongTransaction::originBlock() const {
  assertReadEnabled();
  return ltImpl()->originBlockId;
}

ZaDbObjectId ZaDbLongTransaction::destinationBlock() const {
  assertReadEnabled();
  return ltImpl()->destinationBlockId;
}

// The transaction stores no name of its own: this is the current name of the origin block, or an
// empty string when that block does not open.
ZaString ZaDbLongTransaction::getLongTransactionName() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ltImpl()->originBlockId.openObject(ZaDb::kForRead).get());
  return block ? block->getName() : ZaString();
}

// Reverse lookup. The mapping is searched by source, so finding the source of a clone takes a walk
// over the pairs, and the cost grows with the mapping. Null is returned for a null id, for an id
// that is no pair's value, and when there is no mapping, as after the undo of a check-out.
ZaDbObjectId ZaDbLongTransaction::originObject(const ZaDbObjectId& id) const {
  assertReadEnabled();
  ZaDbIdMapping* map = ltImpl()->idMap.get();
  if (!map || id.isNull()) return ZaDbObjectId();
  ZaDbIdPair pair;
  for (auto it = map->newIterator(); !it->done(); it->next()) {
    it->getMap(pair);
    if (pair.value() == id) return pair.key();
  }
  return ZaDbObjectId();
}

bool ZaDbLongTransaction::workSetHas(const ZaDbObjectId& id, bool includeErased) const {
  assertReadEnabled();
  const ZaDbLongTransWorkSet& set = ltImpl()->workSet;
  auto it = set.find(id);
  if (it == set.end()) return false;
  if (includeErased) return true;
  // An entry counts as gone in two ways: by the flag that removal sets, or by the erased state of
  // the object itself, whatever its flags say.
  return !(it->second & kWsRemoved) && !id.isErased();
}

bool ZaDbLongTransaction::needsFading(const ZaDbObjectId& id) const {
  assertReadEnabled();
  // Looks at the exclusions alone: an id that was not excluded gives true, even when it is in the
  // work set.
  return ltImpl()->fadeExclusions.count(id) == 0;
}

ZaDbIdMapping* ZaDbLongTransaction::activeIdMap() const {
  assertReadEnabled();
  return ltImpl()->idMap.get();
}

// The iterator works on the live work set, not on a copy, so the transaction has to outlive it.
// start() runs before it is handed out, since that sets the filters and the first position.
ZaSmartPtr<ZaDbLongTransWorkSetIterator> ZaDbLongTransaction::newWorkSetIterator(bool includeRemoved,
                                                                                 bool includeSecondary) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbLongTransWorkSetIterator> it =
      ZaRxObjectImpl<ZaDbLongTransWorkSetIteratorImpl, ZaDbLongTransWorkSetIterator>::createObject(&ltImpl()->workSet);
  it->start(includeRemoved, includeSecondary);
  return it;
}

ZaResult ZaDbLongTransaction::subErase(bool erasing) {
  // Erasing drops the mapping, so activeIdMap returns null and originObject finds nothing from
  // then on. Unerasing does not bring it back here.
  if (erasing) ltImpl()->idMap = nullptr;
  return ZaDbObject::subErase(erasing);
}

// ----- Filing -----
// Only the undo filer carries the transaction's own fields: the object
// never reaches a file with its work set, which names objects of a
// session.

ZaResult ZaDbLongTransaction::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk || filer->filerType() != ZaDb::kUndoFiler) return result;
  const ZaDbLongTransactionImpl* impl = ltImpl();
  // The count goes first because dwgInFields has no other end mark for the pairs. Order and widths
  // must match that reader one for one: for a work set of two entries it reads 2, two (id, flags)
  // pairs, four ids and the type. The mapping is not among these fields; the partial undo records
  // below carry it.
  filer->wrInt32(std::int32_t(impl->workSet.size()));
  for (const auto& [id, flags] : impl->workSet) {
    filer->wrSoftPointerId(id);
    filer->wrUInt8(flags);
  }
  filer->wrSoftPointerId(impl->originBlockId);
  filer->wrSoftPointerId(impl->destinationBlockId);
  filer->wrSoftPointerId(impl->editedReferenceId);
  filer->wrSoftPointerId(impl->savedReferenceLayerId);
  filer->wrInt32(impl->ltType);
  return eOk;
}

ZaResult ZaDbLongTransaction::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk || filer->filerType() != ZaDb::kUndoFiler) return result;
  ZaDbLongTransactionImpl* impl = ltImpl();
  // The snapshot replaces the work set as a whole; without the clear, entries added after it was
  // taken would survive the undo.
  impl->workSet.clear();
  const std::int32_t count = filer->rdInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    const ZaDbObjectId id = filer->rdSoftPointerId();
    impl->workSet[id] = filer->rdUInt8();
  }
  impl->originBlockId = filer->rdSoftPointerId();
  impl->destinationBlockId = filer->rdSoftPointerId();
  impl->editedReferenceId = filer->rdSoftPointerId();
  impl->savedReferenceLayerId = filer->rdSoftPointerId();
  impl->ltType = filer->rdInt32();
  return eOk;
}

// ----- Undo -----

namespace zadb_longtx_undo {
/// The undo filer of the transaction, with forced undo output; null when
/// the database records no undo.
ZaDbDwgFiler* undoFilerOf(ZaDbLongTransaction* transaction) {
  if (ZaDbDatabase* db = transaction->database()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  transaction->assertWriteEnabled(false, true);
  return transaction->undoFiler();
}

void writeHeader(ZaDbDwgFiler* undo, std::int16_t code, const ZaString& name) {
  // The class goes first: applyPartialUndo receives it as cls and then reads the code and the name
  // in this order. Whatever else a record holds, such as the mapping, must follow the name.
  zaDbWrUndoClass(undo, ZaDbLongTransaction::desc());
  undo->wrInt16(code);
  undo->wrString(name);
}

/// The mapping in the saved form; a transaction without one (its record
/// undone) saves an empty mapping, which reads back as one.
void saveIdMap(ZaDbIdMapping* map, ZaDbDwgFiler* undo) {
  if (map) return zadbSaveIdMap(map, undo);
  ZaSmartPtr<ZaDbIdMappingImpl> empty = ZaDbIdMappingImpl::createObject();
  zadbSaveIdMap(empty.get(), undo);
}

void undoXref(ZaDbDatabase* xref) {
  // The pointer is null, for example, when the edited block belongs to the host drawing itself;
  // there is then no second database to roll back.
  if (xref) xref->undo();
}
void redoXref(ZaDbDatabase* xref) {
  if (xref) xref->redo();
}
}  // namespace zadb_longtx_undo

ZaDbDatabase* ZaDbLongTransactionImpl::xrefDatabaseOfOrigin() const {
  return static_cast<ZaDbDatabase*>(originBlockId.originalDatabase());
}

// Only the header is written, because undoing a check-out drops the mapping and saves the one held
// at that moment in the redo record. The attached drawing is recorded by its block name and
// resolved again when the record is applied.
void ZaDbLongTransactionImpl::writeCheckoutUndo(ZaDbLongTransaction* transaction) {
  ZaDbDwgFiler* undo = zadb_longtx_undo::undoFilerOf(transaction);
  if (!undo) return;
  zadb_longtx_undo::writeHeader(undo, ZaDbLongTransaction::kLtCheckOutRecord,
                                zadbGetXrefDatabaseName(transaction->database(), xrefDatabaseOfOrigin()));
}

// Must run while idMap still holds the mapping of the edit. Undoing the check-in reopens the edit
// and has to read that mapping back from this record.
void ZaDbLongTransactionImpl::writeCheckInUndo(ZaDbLongTransaction* transaction) {
  ZaDbDwgFiler* undo = zadb_longtx_undo::undoFilerOf(transaction);
  if (!undo) return;
  zadb_longtx_undo::writeHeader(undo, ZaDbLongTransaction::kLtCheckInRecord,
                                zadbGetXrefDatabaseName(transaction->database(), xrefDatabaseOfOrigin()));
  zadb_longtx_undo::saveIdMap(idMap.get(), undo);
}

// Each branch applies one step and writes the record for the opposite direction, so undo and redo
// can alternate. The order keeps one rule: the mapping is saved before the attached drawing moves
// and restored after it has moved, so both happen with that drawing in its checked-out state. For
// a check-in, undo rolls the drawing back and then reads the mapping; redo saves the mapping,
// clears it and then rolls the drawing forward.
void ZaDbLongTransaction::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  using namespace zadb_longtx_undo;
  if (cls != desc()) return ZaDbObject::applyPartialUndo(filer, cls);
  const std::int16_t code = filer->rdInt16();
  const ZaString name = filer->rdString();
  // Null for an empty name or one that leads to no attached drawing; the xref steps then do
  // nothing, while the mapping is still handled.
  ZaDbDatabase* xref = zadbGetXrefDatabase(database(), name);
  ZaDbLongTransactionImpl* impl = ltImpl();
  switch (code) {
    case kLtCheckInRecord: {
      undoXref(xref);
      zadbRestoreIdMap(impl->idMap, filer, database(), xref);
      // No mapping goes into this record: the redo of the check-in takes the one just restored in
      // impl.
      if (ZaDbDwgFiler* undo = undoFilerOf(this)) writeHeader(undo, kLtCheckInRedoRecord, name);
      break;
    }
    case kLtCheckInRedoRecord:
      // Has to come before the mapping is dropped, since it files that mapping for the next undo.
      impl->writeCheckInUndo(this);
      impl->idMap = nullptr;
      redoXref(xref);
      break;
    case kLtCheckOutRecord:
      if (ZaDbDwgFiler* undo = undoFilerOf(this)) {
        writeHeader(undo, kLtCheckOutRedoRecord, name);
        // The redo branch below expects a mapping after the header, so one is filed even when
        // idMap is null.
        saveIdMap(impl->idMap.get(), undo);
      }
      impl->idMap = nullptr;
      undoXref(xref);
      break;
    case kLtCheckOutRedoRecord:
      redoXref(xref);
      zadbRestoreIdMap(impl->idMap, filer, database(), xref);
      // Lets this redo be undone again. Like the first check-out record it holds no mapping.
      impl->writeCheckoutUndo(this);
      break;
    default: break;
  }
}

// ----- Attached drawings by name -----

ZaDbObjectId zadbXrefBlockOf(ZaDbDatabase* host, ZaDbDatabase* db) {
  // The host is not attached to itself, so it gives a null id, as a missing argument does.
  if (!db || !host || host == db) return ZaDbObjectId();
  // The block id kept by the attached database saves the walk over the block table, which serves a
  // database that has none.
  if (!db->xrefBlockId().isNull()) return db->xrefBlockId();
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(host->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!table) return ZaDbObjectId();
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (block && block->xrefDatabase(true) == db) return block->objectId();
  }
  return ZaDbObjectId();
}

// Counterpart of zadbGetXrefDatabase; the undo records rely on the two agreeing. The host's own
// database gives an empty name here, and an empty name gives null there, so an edit within one
// drawing touches no other database.
ZaString zadbGetXrefDatabaseName(ZaDbDatabase* host, ZaDbDatabase* db) {
  if (!db || host == db) return ZaString();
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(zadbXrefBlockOf(host, db).openObject(ZaDb::kForRead).get());
  return block ? block->getName() : ZaString();
}

// The name is resolved at the time of the call, so the block must then bear the name it had when
// the record was written.
ZaDbDatabase* zadbGetXrefDatabase(ZaDbDatabase* host, const ZaString& name) {
  if (!host || name.isEmpty()) return nullptr;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(host->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!table) return nullptr;
  const ZaDbObjectId id = table->getAt(name, false);
  if (!id.isValid()) return nullptr;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  return block ? block->xrefDatabase(false) : nullptr;
}
