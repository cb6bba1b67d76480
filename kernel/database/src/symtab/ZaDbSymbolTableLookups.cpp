// The database's name lookups through its symbol tables.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbMTLoading.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_lookup {
// The object of `id` in memory, of class T; no opening. One a partially
// opened drawing has not read yet is read first. A record of an attached
// drawing that forwards to its host's record answers as that record.
template <class T>
T* inMemory(const ZaDbObjectId& id) {
  if (id.isNull()) return nullptr;
  ZaDbObjectId target = id;
  target.convertToRedirectedId();
  return target.isNull() ? nullptr : zaRxKindCast<T>(zadbResidentObject(target));
}

ZaDbObjectId find(const ZaDbObjectId& tableId, const ZaString& name) {
  ZaDbSymbolTable* table = inMemory<ZaDbSymbolTable>(tableId);
  return table ? table->tableImpl()->getRecordAt(name, false) : ZaDbObjectId();
}

// The table opened for write into `opened`, or the one a caller holds
// open for write (then `opened` stays empty).
ZaDbSymbolTable* forWrite(const ZaDbObjectId& tableId, ZaSmartPtr<ZaDbSymbolTable>& opened) {
  opened = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForWrite).get());
  if (opened) return opened.get();
  ZaDbSymbolTable* held = inMemory<ZaDbSymbolTable>(tableId);
  if (!held || !held->isWriteEnabled()) throw ZaError(eMissingSymbolTable);
  return held;
}
}  // namespace zadb_lookup

ZaString ZaDbDatabase::layerNameOf(const ZaDbObjectId& id) {
  ZaDbLayerTableRecord* layer = zadb_lookup::inMemory<ZaDbLayerTableRecord>(id);
  return layer ? layer->recordImpl()->name() : ZaString();
}

ZaString ZaDbDatabase::symbolNameOf(const ZaDbObjectId& id) {
  ZaDbSymbolTableRecord* record = zadb_lookup::inMemory<ZaDbSymbolTableRecord>(id);
  return record ? record->recordImpl()->name() : ZaString();
}

ZaDbObjectId ZaDbDatabase::layerIdOf(const ZaString& name) {
  return zadb_lookup::find(m_pImpl->dbIds().layerTable, name);
}
ZaDbObjectId ZaDbDatabase::regAppIdOf(const ZaString& name) {
  return zadb_lookup::find(m_pImpl->dbIds().regAppTable, name);
}
ZaDbObjectId ZaDbDatabase::linetypeIdOf(const ZaString& name) {
  // "ByBlock" and "ByLayer" live in slots of their own.
  auto* table = zadb_lookup::inMemory<ZaDbLinetypeTable>(m_pImpl->dbIds().linetypeTable);
  if (const ZaDbObjectId* slot = table ? table->linetypeImpl()->slotOf(name) : nullptr)
    return slot->isErased() ? ZaDbObjectId() : *slot;
  return zadb_lookup::find(m_pImpl->dbIds().linetypeTable, name);
}
ZaDbObjectId ZaDbDatabase::blockIdOf(const ZaString& name) {
  return zadb_lookup::find(m_pImpl->dbIds().blockTable, name);
}
ZaDbObjectId ZaDbDatabase::dimStyleIdOf(const ZaString& name) {
  return zadb_lookup::find(m_pImpl->dbIds().dimStyleTable, name);
}
ZaDbObjectId ZaDbDatabase::modelSpaceId() { return m_pImpl->dbIds().modelSpace; }
ZaDbObjectId ZaDbDatabase::paperSpaceId() { return m_pImpl->dbIds().paperSpace; }

ZaDbObjectId ZaDbDatabase::addRegApp(const ZaString& name) {
  ZaDbObjectId existing = regAppIdOf(name);
  if (!existing.isNull()) return existing;
  ZaSmartPtr<ZaDbSymbolTable> opened;
  ZaDbSymbolTable* table = zadb_lookup::forWrite(m_pImpl->dbIds().regAppTable, opened);
  ZaSmartPtr<ZaDbRegAppTableRecord> app(new ZaDbRegAppTableRecord, kZaRxObjAttach);
  app->setName(name);
  return table->add(app.get());
}
