// The standard records other code asks the database for: the two spaces,
// layers "0" and "Defpoints", the drawing's own layers, the three standard
// linetypes, the first text style, the drawing's registered application and
// the section manager. Cached ids are looked up again once erased. Also the
// entities module's checks of the default styles, whose classes live here.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTable.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "runtime/rx/ZaError.h"

namespace zadb_stdrecords {
namespace L = ZaDbFileLiterals;

/// The table of `id` opened for read; the open error when it does not open,
/// ZaError(eNotThatKindOfClass) for an object of another class.
template <class T>
ZaSmartPtr<T> openTable(const ZaDbObjectId& id) {
  ZaSmartPtr<T> table = T::cast(id.safeOpenObject(ZaDb::kForRead).get());
  if (table.isNull()) throw ZaError(eNotThatKindOfClass);
  return table;
}

/// `cached` when it still names a live record, else the record of that
/// name in the table, cached.
ZaDbObjectId cachedRecord(ZaDbObjectId& cached, const ZaDbObjectId& tableId, const wchar_t* name) {
  if (!cached.isErased()) return cached;
  cached = openTable<ZaDbSymbolTable>(tableId)->getAt(name);
  return cached;
}

/// The layer of that name; with `create`, a new one when it is missing or
/// erased, added without undo.
ZaDbObjectId layerNamed(ZaDbDatabase* db, const wchar_t* name, bool create) {
  ZaSmartPtr<ZaDbSymbolTable> table = openTable<ZaDbSymbolTable>(db->getLayerTableId());
  ZaDbObjectId id = table->getAt(name);
  if (!id.isErased() || !create) return id;
  ZaDbUndoRecordingOff noUndo(db);
  table->upgradeOpen();
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  // The drawing's own layers carry names a user cannot give ("*..."): the
  // name is stored without the user-name check.
  layer->recordImpl()->setName(layer.get(), name);
  return table->add(layer.get());
}

/// Caches the linetype table's two slot records.
void cacheLinetypeSlots(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbLinetypeTable> table = openTable<ZaDbLinetypeTable>(db->getLinetypeTableId());
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  ids.linetypeByLayer = table->getLinetypeByLayerId();
  ids.linetypeByBlock = table->getLinetypeByBlockId();
}
}  // namespace zadb_stdrecords

ZaDbObjectId ZaDbDatabase::getModelSpaceId() const {
  ZaDbObjectId& cached = m_pImpl->dbIds().modelSpace;
  if (cached.isErased()) zadb_stdrecords::openTable<ZaDbBlockTable>(getBlockTableId());
  return cached;
}

ZaDbObjectId ZaDbDatabase::getPaperSpaceId() const {
  zadb_stdrecords::openTable<ZaDbBlockTable>(getBlockTableId());
  return m_pImpl->dbIds().paperSpace;
}

ZaDbObjectId ZaDbDatabase::getLayerZeroId() const {
  return zadb_stdrecords::cachedRecord(m_pImpl->dbIds().layerZero, getLayerTableId(), ZaDbFileLiterals::kLayerZero);
}

ZaDbObjectId ZaDbDatabase::getLayerDefpointsId(bool create) {
  ZaDbObjectId& cached = m_pImpl->dbIds().layerDefpoints;
  if (!cached.isErased()) return cached;
  const ZaDbObjectId found = zadb_stdrecords::layerNamed(this, ZaDbFileLiterals::kLayerDefpoints, create);
  if (cached.isNull()) cached = found;
  return found;
}

ZaDbObjectId ZaDbDatabase::getLayerZodeId(ZaDb::LayerZodeType kind, bool create) {
  const wchar_t* name = nullptr;
  switch (kind) {
    case ZaDb::kLayerZodeSystemLights: name = ZaDbFileLiterals::kSystemLightsLayerName; break;
    case ZaDb::kLayerZodeConstraints: name = ZaDbFileLiterals::kConstraintsLayerName; break;
    default: throw ZaError(eInvalidInput);
  }
  return zadb_stdrecords::layerNamed(this, name, create);
}

ZaDbObjectId ZaDbDatabase::getRegAppZevuId() const {
  return zadb_stdrecords::cachedRecord(m_pImpl->dbIds().regAppZevu, getRegAppTableId(), ZaDbFileLiterals::kRegAppAcad);
}

ZaDbObjectId ZaDbDatabase::getLinetypeContinuousId() const {
  ZaDbObjectId& cached = m_pImpl->dbIds().linetypeContinuous;
  if (!cached.isErased()) return cached;
  zadb_stdrecords::cacheLinetypeSlots(const_cast<ZaDbDatabase*>(this));
  return zadb_stdrecords::cachedRecord(cached, getLinetypeTableId(), ZaDbFileLiterals::kLinetypeContinuous);
}

ZaDbObjectId ZaDbDatabase::getLinetypeByLayerId() const {
  const ZaDbObjectId& cached = m_pImpl->dbIds().linetypeByLayer;
  if (cached.isErased()) zadb_stdrecords::cacheLinetypeSlots(const_cast<ZaDbDatabase*>(this));
  return cached;
}

ZaDbObjectId ZaDbDatabase::getLinetypeByBlockId() const {
  const ZaDbObjectId& cached = m_pImpl->dbIds().linetypeByBlock;
  if (cached.isErased()) zadb_stdrecords::cacheLinetypeSlots(const_cast<ZaDbDatabase*>(this));
  return cached;
}

ZaDbObjectId ZaDbDatabase::getTextStyleStandardId() const {
  ZaSmartPtr<ZaDbSymbolTable> table = zadb_stdrecords::openTable<ZaDbSymbolTable>(getTextStyleTableId());
  ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true);
  return it->done() ? ZaDbObjectId::kNull : it->getRecordId();
}

ZaDbObjectId ZaDbDatabase::getSectionManager() const {
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(getNamedObjectsDictionaryId().safeOpenObject().get());
  return nod ? nod->getAt(ZaDbFileLiterals::kDictSectionManager) : ZaDbObjectId::kNull;
}

namespace zadb_stdrecords {
/// The named-objects dictionary opened for read; ZaError_NotThatKindOfClass
/// when the drawing's root object is no dictionary.
ZaSmartPtr<ZaDbDictionary> openNamedObjects(const ZaDbDatabase* db) {
  const ZaSmartPtr<ZaDbObject> object = db->getNamedObjectsDictionaryId().safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(object.get());
  if (!nod) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDictionary::desc());
  return nod;
}

/// A new data link dictionary under the named-objects dictionary; closed
/// again before the caller opens it in its own mode.
ZaDbObjectId addDataLinkDictionary(ZaDbDatabase* db, ZaDbDictionary* nod) {
  nod->upgradeOpen();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
  dict->setTreatElementsAsHard(true);
  db->addZaDbObject(dict.get(), nod->objectId());
  return nod->setAt(ZaDbFileLiterals::DataLink::kDictionaryKey, dict.get());
}
}  // namespace zadb_stdrecords

ZaDbObjectId ZaDbDatabase::dataLinkDictionaryId() const {
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(getNamedObjectsDictionaryId().safeOpenObject().get());
  return nod ? nod->getAt(ZaDbFileLiterals::DataLink::kDictionaryKey) : ZaDbObjectId::kNull;
}

ZaSmartPtr<ZaDbDictionary> ZaDbDatabase::dataLinkDictionary(ZaDb::OpenMode mode) {
  ZaDbObjectId id;
  {
    ZaSmartPtr<ZaDbDictionary> nod = zadb_stdrecords::openNamedObjects(this);
    id = nod->getAt(ZaDbFileLiterals::DataLink::kDictionaryKey);
    if (id.isNull() && mode == ZaDb::kForWrite) id = zadb_stdrecords::addDataLinkDictionary(this, nod.get());
  }
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  const ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(mode);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (!dict) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDictionary::desc());
  return dict;
}

bool ZaDbDatabase::newRegApp(const ZaString& name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(getRegAppTableId().safeOpenObject(ZaDb::kForWrite).get());
  if (table.isNull()) throw ZaError(eNotThatKindOfClass);
  if (table->has(name)) return false;
  ZaSmartPtr<ZaDbRegAppTableRecord> app(new ZaDbRegAppTableRecord, kZaRxObjAttach);
  app->setName(name);
  table->add(app.get());
  return true;
}

ZaDbObjectId ZaDbDatabase::xrefBlockId() const { return m_pImpl->xrefBlockId(); }

void ZaDbDatabaseImpl::setXrefIdMapping(ZaDbDatabase*, ZaDbIdMapping* mapping) {
  m_xrefIdMapping = mapping;
  m_xrefBlockId = mapping ? mapping->insertingXrefBlockId() : ZaDbObjectId();
}

ZaDbIdMapping* ZaDbDatabaseImpl::xrefIdMapping() const { return static_cast<ZaDbIdMapping*>(m_xrefIdMapping.get()); }

void ZaDbEntitiesServices::VerifyDefTableStyle(ZaDbDatabase* db) { zadbVerifyDefTableStyle(db); }

void ZaDbEntitiesServices::VerifyDefMLeaderStyle(ZaDbDatabase* db, ZaAuditInfo* info) {
  zadbVerifyDefMLeaderStyle(db, info);
}
