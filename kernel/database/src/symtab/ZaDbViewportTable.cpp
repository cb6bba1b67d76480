// The viewport table: the current viewport (the first "*Active" record),
// moving a record to the front, deleting a configuration, and the UCS
// hand-over when the table is closed.
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"

ZaDbViewportTable::ZaDbViewportTable()
    : ZaDbAbstractViewTable(new ZaDbSymbolTableImplOf<ZaDbViewportTableRecord>(L"VPORT")) {}

ZaSmartPtr<ZaDbViewportTableRecord> ZaDbViewportTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                                 bool allowErased) const {
  return ZaDbViewportTableRecord::cast(getAt(name, mode, allowErased).get());
}

ZaDbObjectId ZaDbViewportTable::add(ZaDbSymbolTableRecord* record) {
  ZaSmartPtr<ZaDbViewportTableRecord> rec = ZaDbViewportTableRecord::cast(record);
  if (!rec) throw ZaError_NotThatKindOfClass(record ? record->isA() : nullptr, ZaDbViewportTableRecord::desc());
  assertWriteEnabled();
  const ZaString name = record->getName();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  ZaDbSymbolTableImpl* impl = tableImpl();
  std::uint32_t pos = 0;
  impl->findRecord(name, pos, false);
  ZaDbObjectId id = record->objectId();
  if (id.isNull()) id = database()->addZaDbObject(record, objectId());
  else record->setOwnerId(objectId());
  impl->insert(ZaSymbolTableItem(id), pos);
  return id;
}

ZaDbObjectId ZaDbViewportTable::getActiveViewportId() const {
  for (auto it = newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbObject> object;
    if (it->getRecordId().openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbSymbolTableRecord> rec = ZaDbSymbolTableRecord::cast(object.get());
    if (rec && rec->getName().iCompare(ZaDbFileLiterals::kViewportActive) == 0) return it->getRecordId();
  }
  return ZaDbObjectId();
}

void ZaDbViewportTable::SetActiveViewport(const ZaDbObjectId& id) {
  if (id == getActiveViewportId()) return;
  if (!has(id)) throw ZaError(eKeyNotFound);
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  if (!ZaDbViewportTableRecord::cast(object.get()))
    throw ZaError_NotThatKindOfClass(object->isA(), ZaDbViewportTableRecord::desc());
  assertWriteEnabled();
  tableImpl()->makeRecordFirst(id);
}

void ZaDbViewportTable::DeleteConfiguration(const ZaString& name) {
  ZaSmartPtr<ZaDbSymbolTableRecord> rec = getAt(name, ZaDb::kForWrite);
  if (!rec) throw ZaError(eKeyNotFound);
  for (; rec; rec = getAt(name, ZaDb::kForWrite)) rec->erase(true);
}

void ZaDbViewportTable::subClose() {
  ZaDbAbstractViewTable::subClose();
  ZaDbDatabase* db = database();
  if (!db || db->isDatabaseLoading() || !isModified() || !db->getTILEMODE()) return;
  if (ZaDbSystemInternals::getImpl(this)->hasFlag(ZaDbObjectImpl::kUndoing)) return;
  ZaSmartPtr<ZaDbObject> object;
  if (getActiveViewportId().openObject(object, ZaDb::kForWrite) != eOk) return;
  if (ZaSmartPtr<ZaDbViewportTableRecord> rec = ZaDbViewportTableRecord::cast(object.get()))
    ZaDbViewportTableRecordImpl::sync(rec.get(), false);
}
