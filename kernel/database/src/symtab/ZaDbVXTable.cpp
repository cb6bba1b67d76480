// The VX table: adding records, the rebuild from the paper-space layout
// before older DWG saves, the erasing for later ones, and its audit.
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"


// Keeps a table of records that stand for the viewports of the paper-space layout. updateVxTable
// rebuilds it in a transaction: a blank record first, then one record per viewport, with surplus
// records erased and the rest chained by activity. The viewport and its record point at each
// other, and the chaining and the final audit rely on that link. Saving to a later DWG version
// erases the table, and the audit checks the records and then the links from the viewports.
ZaDbVXTable::ZaDbVXTable() : ZaDbSymbolTable(new ZaDbVXTableImpl) {}

ZaSmartPtr<ZaDbVXTableRecord> ZaDbVXTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                     bool allowErased) const {
  return ZaDbVXTableRecord::cast(getAt(name, mode, allowErased).get());
}

// The second record is named "1" and goes through the base's add; the others are appended
// directly, whatever their name. So with the blank record first, the first viewport's record
// becomes "1" and later ones can share an empty name.
ZaDbObjectId ZaDbVXTable::add(ZaDbSymbolTableRecord* record) {
  assertWriteEnabled(true, true);
  ZaDbSymbolTableImpl* impl = tableImpl();
  if (impl->size() == 1) {
    if (ZaSmartPtr<ZaDbVXTableRecord> vx = ZaDbVXTableRecord::cast(record)) vx->setName(L"1");
    return ZaDbSymbolTable::add(record);
  }
  // A new record joins the database with this table as its owner; one that is already there just
  // changes owner.
  ZaDbObjectId id = record->objectId();
  if (id.isNull()) id = database()->addZaDbObject(record, objectId());
  else record->setOwnerId(objectId());
  impl->push_back(ZaSymbolTableItem(id));
  return id;
}

namespace zadb_vxtable {

using RecordIt = ZaSmartPtr<ZaDbSymbolTableIterator>;

// Opens erased records as well, so that a rebuild can revive them instead of adding new ones.
ZaSmartPtr<ZaDbVXTableRecord> openRecord(const ZaDbSymbolTableIterator& it) {
  return ZaDbVXTableRecord::cast(it.getRecord(ZaDb::kForWrite, true).get());
}

ZaSmartPtr<ZaDbVXTableRecord> appendRecord(ZaDbVXTable* table) {
  ZaSmartPtr<ZaDbVXTableRecord> record(new ZaDbVXTableRecord, kZaRxObjAttach);
  // Added before it is returned, so the record has an object id by the time a viewport is linked
  // to it.
  table->add(record.get());
  return record;
}

// Leaves a name that is already right alone, which spares a needless change to the record.
void setName(ZaDbVXTableRecord* record, const wchar_t* name) {
  if (record->getName() != ZaString(name)) record->setName(name);
}

ZaSmartPtr<ZaDbVXTable> openOrCreateTable(ZaDbDatabase* db) {
  // A reference, so that the id of a newly made table is stored straight into the database's own
  // ids.
  ZaDbObjectId& id = ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable;
  ZaSmartPtr<ZaDbObject> object;
  if (!id.isNull() && id.openObject(object, ZaDb::kForWrite, false) == eOk)
    if (ZaSmartPtr<ZaDbVXTable> table = ZaDbVXTable::cast(object.get())) return table;
  ZaSmartPtr<ZaDbVXTable> table(new ZaDbVXTable, kZaRxObjAttach);
  id = db->addZaDbObject(table.get());
  return table;
}

/// The blank first record, reused when the table has one.
void blankRecord(ZaDbVXTable* table, RecordIt& it) {
  ZaSmartPtr<ZaDbVXTableRecord> record;
  // The loop steps once more after finding a record, so the iterator already stands on the one
  // that linkViewports may reuse next.
  for (; !it->done() && !record; it->step(true, false)) record = openRecord(*it);
  if (!record) {
    record = appendRecord(table);
    // A null iterator tells the later steps that no old records are left, and nextRecord then
    // appends.
    it = RecordIt();
  } else {
    // The record may have been erased or have served a viewport, so it is revived and its old
    // links are cleared.
    record->erase(false);
    record->disableUndoRecording(true);
    record->setViewportEntityId(ZaDbObjectId());
    record->setViewportOn(false);
    record->setPrevActiveRecordId(ZaDbObjectId());
    if (it->done()) it = RecordIt();
  }
  setName(record.get(), L"");
}

// Gives the next old record, revived if need be, or a new one once they run out. The iterator
// moves past what it hands out, so no record serves two viewports.
ZaSmartPtr<ZaDbVXTableRecord> nextRecord(ZaDbVXTable* table, RecordIt& it) {
  ZaSmartPtr<ZaDbVXTableRecord> record;
  while (it && !it->done() && !record) {
    record = openRecord(*it);
    it->step(true, false);
  }
  if (!record) {
    it = RecordIt();
    return appendRecord(table);
  }
  record->erase(false);
  return record;
}

void linkViewports(ZaDbVXTable* table, const ZaDbLayout* layout, RecordIt& it) {
  int number = 0;
  for (auto vps = zadbNewViewportsIterator(layout); !vps->done(); vps->step(true, true)) {
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(vps->objectId().safeOpenObject(ZaDb::kForWrite).get());
    if (!viewport) continue;  // a listed id of another kind gets no record
    // Counted after the test above, so the name "1" goes to the first real viewport and not to a
    // skipped id.
    ++number;
    ZaSmartPtr<ZaDbVXTableRecord> record = nextRecord(table, it);
    record->disableUndoRecording(true);
    setName(record.get(), number == 1 ? L"1" : L"");
    record->setViewportEntityId(viewport->objectId());
    record->setViewportOn(viewport->isOn());
    // The link back from the viewport, which chainActivity uses to find the record.
    ZaDbViewportImpl::setVxTableRecordId(viewport.get(), record->objectId());
  }
}

void eraseSurplus(RecordIt& it) {
  // Starts at the first record linkViewports did not reuse. With a null iterator there is nothing
  // to erase.
  for (; it && !it->done(); it->step(true, true))
    if (ZaSmartPtr<ZaDbVXTableRecord> record = openRecord(*it)) record->erase(true);
  it = RecordIt();
}

// Chains the records in the order the activity iterator gives. For A, B, C the header keeps A as
// active, A points to B, B to C, and C to nothing. It needs the links set by linkViewports and so
// has to run after it.
void chainActivity(ZaDbDatabase* db, const ZaDbLayout* layout) {
  ZaSmartPtr<ZaDbVXTableRecord> previous;
  for (auto vps = zadbNewViewportsActivityIterator(layout); !vps->done(); vps->step(true, true)) {
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(vps->objectId().safeOpenObject().get());
    if (!viewport) continue;
    const ZaDbObjectId id = ZaDbViewportImpl::getImpl(viewport.get())->vxTableRecordId();
    ZaSmartPtr<ZaDbObject> opened;
    if (id.isNull() || id.openObject(opened, ZaDb::kForWrite, false) != eOk) continue;
    ZaSmartPtr<ZaDbVXTableRecord> record = ZaDbVXTableRecord::cast(opened.get());
    if (!record) continue;  // listed only for activity: not linked by this rebuild
    if (previous) previous->setPrevActiveRecordId(id);
    else ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId = id;
    previous = record;
  }
  // Ends the chain explicitly, since a reused record may still point to one from an earlier
  // rebuild.
  if (previous) previous->setPrevActiveRecordId(ZaDbObjectId());
}

void rebuild(ZaDbDatabase* db, const ZaDbLayout* layout) {
  ZaSmartPtr<ZaDbVXTable> table = openOrCreateTable(db);
  table->disableUndoRecording(true);
  // A layout without viewports leaves the records as they are.
  if (zadbNewViewportsIterator(layout)->done()) return;
  // Erased records are visited too, as they are reused before new ones are made.
  RecordIt it = table->newIterator(true, false);
  blankRecord(table.get(), it);
  linkViewports(table.get(), layout, it);
  eraseSurplus(it);
  chainActivity(db, layout);
}

}  // namespace zadb_vxtable

void ZaDbVXTable::updateVxTable(ZaDbDatabase* db) {
  if (db->paperSpaceId().isNull()) return;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  if (!space) throw ZaError(eNotThatKindOfClass);
  // A drawing without a paper layout (or without the table's class) has
  // nothing to rebuild; neither has one whose layout is of another kind.
  if (space->getLayoutId().isNull() || !desc()) return;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(space->getLayoutId().safeOpenObject().get());
  if (!layout) return;
  // A rebuild changes many records and viewports that refer to each other. If a step throws, the
  // transaction undoes them all and the exception goes on to the caller.
  db->startTransaction();
  try {
    zadb_vxtable::rebuild(db, layout.get());
  } catch (...) {
    db->abortTransaction();
    throw;
  }
  db->endTransaction();
}

ZaDbVXTableImpl::ZaDbVXTableImpl() : ZaDbSymbolTableImplOf<ZaDbVXTableRecord>(ZaDbFileLiterals::kVXTableRecordDxfName) {}

void ZaDbVXTableImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // The table stays for DWG versions up to kDHL_1015 and for any save that is not DWG.
  if (version <= ZaDb::kDHL_1015 || saveType != ZaDb::kDwg) return;
  ZaDbSymbolTableImplOf<ZaDbVXTableRecord>::decomposeForSave(object, saveType, version);
  object->erase(true);
}

namespace zadb_vxtable {

// Carries the state of one pass over the table: the errors so far, the records with a viewport
// that opens, and the first blank record, which can be judged only after the walk.
struct AuditWalk {
  ZaAuditInfo* info;
  const ZaDbObject* table;
  ZaDbBaseHostAppServices* services;
  int errors = 0;
  int good = 0;
  ZaSmartPtr<ZaDbVXTableRecord> blank;

  // Counts the error whether or not it gets fixed. A null `erase` means there is no record to
  // remove.
  void report(int value, ZaDbVXTableRecord* erase) {
    auto text = [this](int n) { return services ? services->formatMessage(n) : ZaString(); };
    info->printError(table, text(value), text(563), text(582));
    ++errors;
    if (erase && info->fixErrors()) erase->erase(true);
  }
  /// False when the record is not a VX record: the walk stops.
  bool look(const ZaDbSymbolTableIterator& it) {
    // Opened for writing because report may erase it.
    ZaSmartPtr<ZaDbVXTableRecord> record = ZaDbVXTableRecord::cast(it.getRecord(ZaDb::kForWrite, false).get());
    if (!record) return report(548, nullptr), false;
    const ZaDbObjectId viewport = record->viewportEntityId();
    ZaSmartPtr<ZaDbObject> opened;
    if (viewport.isNull()) {
      // One blank record belongs to the table, so the first is remembered and any further one is
      // an error.
      if (!blank) blank = record;
      else report(709, record.get());
    } else if (viewport.openObject(opened, ZaDb::kForRead, false) == eOk) {
      ++good;
    } else {
      // The record names a viewport that no longer opens, for example an erased one.
      report(710, record.get());
    }
    return true;
  }
};

}  // namespace zadb_vxtable

bool ZaDbVXTableImpl::auditVX(ZaAuditInfo* info) {
  auto* table = static_cast<ZaDbSymbolTable*>(getObject());
  ZaDbDatabase* db = database();
  zadb_vxtable::AuditWalk walk{info, table, db ? db->appServices() : nullptr, 0, 0, {}};
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true))
    if (!walk.look(*it)) break;
  // A blank record with no good one beside it is an error too. Blank and two good ones give 0
  // errors, two blanks and a good one give 1, and a lone blank gives 1.
  if (walk.good == 0 && walk.blank) walk.report(675, walk.blank.get());
  if (walk.errors == 0) return true;
  info->errorsFound(walk.errors);
  if (info->fixErrors()) info->errorsFixed(walk.errors);
  return false;
}

namespace zadb_vxtable {

/// Whether a paper-space viewport's VX record stands for another viewport
/// (or is missing); the first such viewport is reported.
bool reportUnlinkedViewport(ZaDbDatabase* db, const ZaDbBlockTableRecord* space, ZaAuditInfo* audit) {
  for (auto it = space->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(it->entity().get());
    if (!viewport) continue;
    ZaSmartPtr<ZaDbObject> opened;
    const ZaDbObjectId recordId = ZaDbViewportImpl::getImpl(viewport.get())->vxTableRecordId();
    if (!recordId.isNull()) recordId.openObject(opened, ZaDb::kForRead, false);
    ZaSmartPtr<ZaDbVXTableRecord> record = ZaDbVXTableRecord::cast(opened.get());
    // The link has to hold both ways: the viewport names the record and the record names that same
    // viewport.
    if (record && record->viewportEntityId() == viewport->objectId()) continue;
    audit->printError(viewport.get(), zadbHostMessage(db, 548), zadbHostMessage(db, 563), zadbHostMessage(db, 583));
    // Stops here, so the caller counts at most one error however many viewports are affected.
    return true;
  }
  return false;
}

}  // namespace zadb_vxtable

void ZaDbDatabaseImpl::auditFinal(ZaDbDatabase* db, ZaAuditInfo* audit) {
  using namespace zadb_vxtable;
  if (!audit) throw ZaError(eInvalidInput);
  db->getBlockTableId().safeOpenObject();
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  // Drawings of later versions keep no VX table: nothing to check.
  if (!space || dbIds().vxTable.isNull()) return;
  ZaSmartPtr<ZaDbObject> opened;
  dbIds().vxTable.openObject(opened, ZaDb::kForWrite, false);
  ZaSmartPtr<ZaDbVXTable> table = ZaDbVXTable::cast(opened.get());
  int errors = 0;
  if (!table) {
    // Nothing here rebuilds the table: the finding is left as it is, not
    // reported (or counted) as updated.
    audit->printError(zadbHostMessage(db, 516), zadbHostMessage(db, 521, L"VX"), zadbHostMessage(db, 563),
                      zadbHostMessage(db, 714));
    audit->errorsFound(1);
    return;
  } else if (static_cast<ZaDbVXTableImpl*>(table->tableImpl())->auditVX(audit)) {
    errors = reportUnlinkedViewport(db, space.get(), audit) ? 1 : 0;
  }
  if (errors == 0) return;
  audit->errorsFound(errors);
  if (audit->fixErrors()) audit->errorsFixed(errors);
}
