// Conversion of a whole drawing for a save in a file version and back after
// a load: the tables, the named-objects dictionary and every other object,
// the current version, and the undo of a save's conversion.
#include "database/database/ZaDbDatabaseConvert.h"

#include <atomic>
#include <set>
#include <vector>

#include "database/filing/ZaDbConversionMeter.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDatabaseConvertPE.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/undo/ZaDbTransactionState.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaHandleTree.h"

namespace zadb_dbconvert {

using TableIdOf = ZaDbObjectId (ZaDbDatabase::*)() const;

/// The tables in the order a save decomposes them.
constexpr TableIdOf kSaveOrder[] = {
    &ZaDbDatabase::getBlockTableId,    &ZaDbDatabase::getLayerTableId,    &ZaDbDatabase::getTextStyleTableId,
    &ZaDbDatabase::getLinetypeTableId, &ZaDbDatabase::getViewTableId,     &ZaDbDatabase::getUCSTableId,
    &ZaDbDatabase::getViewportTableId, &ZaDbDatabase::getDimStyleTableId, &ZaDbDatabase::getRegAppTableId,
};

struct MaintRow {
  ZaDb::DwgVersion version;
  int maint;
};
constexpr MaintRow kMaintReleases[] = {
    {ZaDb::kDHL_1014, 9}, {ZaDb::kDHL_1015, 6}, {ZaDb::kDHL_1021, 25},
    {ZaDb::kDHL_1024, 6}, {ZaDb::kDHL_1027, 105}, {ZaDb::kDHL_1032, 55},
};

/// The objects of the database by id, taken before a pass changes the
/// handle tree.
std::vector<ZaDbObjectId> allIds(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  ZaHandleTree& tree = ZaDbDatabaseImpl::getImpl(db)->handleTree();
  ids.reserve(std::size_t(tree.size()));
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId()) ids.emplace_back(stub);
  return ids;
}

void clearSaveMarks(ZaDbDatabase* db) {
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId()) stub->setFlag(ZaDbStub::kStubSaveReached, false);
}

/// Opens a table by its id for write; null when it is absent or kept as
/// read from a file (a record of a class not built), which has nothing to
/// convert and writes itself back as it was.
ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) return ZaSmartPtr<ZaDbSymbolTable>();
  return ZaDbSymbolTable::cast(object.get());
}

void decomposeObject(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbSystemInternals::getImpl(object)->decomposeForSave(object, type, version);
}

/// The spaces stay in the drawing through an R12 DXF save: the writer
/// leaves their records out of the file itself and writes their entities
/// from them.
bool keptForWriter(const ZaDbObjectId& id, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbDatabase* db = id.database();
  return version <= ZaDb::kDHL_1009 && type != ZaDb::kDwg && db &&
         (id == db->modelSpaceId() || id == db->paperSpaceId());
}

/// The table, then each record of the table's own database.
void decomposeTable(ZaDbSymbolTable* table, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  decomposeObject(table, type, version);
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> record;
    if (keptForWriter(it->getRecordId(), type, version)) {
      static_cast<ZaDbStub*>(it->getRecordId())->setFlag(ZaDbStub::kStubSaveReached, true);
      continue;
    }
    if (it->getRecordId().openObject(record, ZaDb::kForWrite) != eOk) continue;
    if (record->database() == table->database()) decomposeObject(record.get(), type, version);
  }
}

ZaSmartPtr<ZaDbDictionary> openNamedObjects(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId id = db->getNamedObjectsDictionaryId();
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  return dict;
}

bool isProxy(const ZaRxObject* object) {
  const auto* dbObject = dynamic_cast<const ZaDbObject*>(object);
  return dbObject && ZaDbSystemInternals::getImpl(dbObject)->hasFlag(ZaDbObjectImpl::kProxy);
}

/// Every object of `ids` no pass reached yet, once (the save mark of each
/// stub tells which were); the number converted.
int decomposeUnreached(ZaDbDatabase* db, const std::vector<ZaDbObjectId>& ids, ZaDb::SaveType type,
                       ZaDb::DwgVersion version) {
  int converted = 0;
  for (const ZaDbObjectId& id : ids) {
    const ZaDbStub* stub = id;
    if (stub->hasFlag(ZaDbStub::kStubSaveReached) || id.isErased() || !stub->getObject()) continue;
    if (stub == db->objectId()) continue;
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForWrite) != eOk) continue;
    decomposeObject(object.get(), type, version);
    ++converted;
  }
  return converted;
}

/// Every object the passes above did not reach. What the conversion makes
/// on the way (the pieces an entity breaks into, the further columns of an
/// MText) is converted in a further round, a few rounds at most.
void decomposeTheRest(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round)
    if (decomposeUnreached(db, allIds(db), type, version) == 0) return;
}

/// Proxy objects take back what a save to an older version kept for them
/// (proxy entities complete themselves as the loaders wire them); then a
/// proxy of a class the program has becomes an object of that class,
/// which completes itself for the file's version.
void composeProxies(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbDatabaseConvertPE> pe = zadbDatabaseConvertPE(db);
  for (const ZaDbObjectId& id : allIds(db)) {
    const ZaDbStub* stub = id;
    ZaRxObject* object = stub->getObject();
    if (!object || id.isErased() || !isProxy(object)) continue;
    ZaSmartPtr<ZaDbObject> opened;
    if (id.openObject(opened, ZaDb::kForWrite) != eOk) continue;
    try {
      const bool entity = dynamic_cast<ZaDbEntity*>(object) != nullptr;
      if (!entity && !stub->hasFlag(ZaDbStub::kStubComposed)) opened->composeForLoad(type, version, nullptr);
      if (!pe || !pe->turnToOriginalObject(opened.get())) continue;
      opened = ZaSmartPtr<ZaDbObject>();
      static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
      if (id.openObject(opened, ZaDb::kForWrite) == eOk) opened->composeForLoad(type, version, nullptr);
    } catch (const ZaError&) {
      // A proxy whose kept data does not compose stays as the file gave it.
    }
  }
}

/// Every table style takes back what a save to an older version or to DXF
/// parked in its extension dictionary (its cell styles, their formats and
/// its template), or, without such records, derives its cell style
/// margins and flags from the legacy values the file gave; no pass above
/// reaches them. Styles are composed with the file's own save type and
/// version, which decide whether the legacy record's values win.
void composeTableStyles(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  for (const ZaDbObjectId& id : allIds(db)) {
    const ZaDbStub* stub = id;
    ZaRxObject* object = stub ? stub->getObject() : nullptr;
    if (!object || id.isErased() || stub->hasFlag(ZaDbStub::kStubComposed) || !dynamic_cast<ZaDbTableStyle*>(object))
      continue;
    ZaSmartPtr<ZaDbObject> opened;
    if (id.openObject(opened, ZaDb::kForWrite) != eOk) continue;
    try {
      opened->composeForLoad(type, version, nullptr);
    } catch (const ZaError&) {
      // A style whose parked records do not open stays as the file gave it.
    }
  }
}

/// The layouts of an older file take back their space blocks: the
/// self-reference xrecord goes, the current paper layout of an R2000 or
/// older DWG gets its viewport lists from the viewport-entity header table,
/// and the blocks of R14 and older files are linked back to their layouts.
/// The previews are taken after the read, xrecords kept (the layouts'
/// records, written as read, still name them).
void composeLayouts(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  // R12 and older files hold no layouts (nor a named-objects dictionary).
  if (version <= ZaDb::kDHL_1009 || version >= ZaDb::kDHL_CURRENT) return;
  ZaSmartPtr<ZaDbDictionary> nod = openNamedObjects(db);
  if (!nod) return;
  ZaSmartPtr<ZaDbObject> opened;
  const ZaDbObjectId dictId = nod->getAt(ZaDbFileLiterals::kDictLayout);
  if (dictId.isNull() || dictId.openObject(opened, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (!dict) return;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next()) {
    ZaDbStub* stub = it->objectId();
    ZaSmartPtr<ZaDbObject> entry;
    if (!stub || stub->hasFlag(ZaDbStub::kStubComposed) || it->objectId().openObject(entry, ZaDb::kForWrite) != eOk)
      continue;
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(entry.get());
    if (!layout) continue;
    stub->setFlag(ZaDbStub::kStubComposed, true);
    try {
      ZaDbLayoutImpl::getImpl(layout.get())->composeSpaceForLoad(layout.get(), type, version, nullptr, true);
    } catch (const ZaError&) {
      // A layout whose block does not compose stays as the file gave it.
    }
  }
}

/// Files of R13 to 2010 keep WIPEOUTFRAME in the wipeout variables object:
/// the header value goes there for the save (2 as 1), the object made only
/// to keep frames off. The save's undo takes it back.
void mirrorWipeoutFrame(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  if (version < ZaDb::kDHL_1010 || version > ZaDb::kDHL_1024 || !ZaDbWipeoutVariables::desc()) return;
  const ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || !ZaDbDictionary::cast(nod.openObject(ZaDb::kForRead).get())) return;
  const std::int16_t frame = db->getWIPEOUTFRAME();
  if (frame != 0 && !ZaDbWipeoutVariables::openWipeoutVariables(db, ZaDb::kForRead)) return;
  if (ZaSmartPtr<ZaDbWipeoutVariables> vars = ZaDbWipeoutVariables::openWipeoutVariables(db, ZaDb::kForWrite))
    vars->setShowFrame(frame != 0, true);
}

bool saveRoundTrip(ZaDbDatabase* db) { return zadbSaveRoundTrip(db); }

/// Erases the object of `id` when it opens (absent or erased ones are
/// passed over). Its owner is recorded whole first: the entry the erase
/// takes out of a dictionary records no undo of its own.
void eraseForSave(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  if (!object) return;
  const ZaDbObjectId ownerId = object->ownerId();
  if (ZaSmartPtr<ZaDbObject> owner = ownerId.isNull() ? ZaSmartPtr<ZaDbObject>() : ownerId.openObject(ZaDb::kForWrite))
    owner->assertWriteEnabled(true, true);
  object->erase(true);
}

/// R13 and R14 DXF saves keep no layouts of their own: the blocks of the
/// layouts other than the two spaces go, and the entries of the layout
/// dictionary.
void dropLayoutBlocks(ZaDbDatabase* db) {
  const ZaDbObjectId id = db->getLayoutDictionaryId(false);
  ZaSmartPtr<ZaDbDictionary> layouts =
      id.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(id.openObject(ZaDb::kForWrite).get());
  if (!layouts) return;
  layouts->assertWriteEnabled(true, true);
  std::vector<ZaDbObjectId> entries;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = layouts->newIterator(); !it->done(); it->next())
    entries.push_back(it->objectId());
  for (const ZaDbObjectId& entry : entries) {
    // An entry kept as read (no layout class) is written as it was.
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(entry.openObject(ZaDb::kForRead, true).get());
    if (!layout) continue;
    const ZaDbObjectId block = layout->getBlockTableRecordId();
    if (block != db->modelSpaceId() && block != db->paperSpaceId()) eraseForSave(block);
    layouts->remove(entry);
  }
}

/// The dictionaries of newer data a target version cannot hold: dropped
/// without round trips; R13 and R14 keep no layouts or plot style names,
/// and their DXF files no table styles.
void dropNewerDictionaries(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType, bool roundTrip) {
  const ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || !nod.openObject(ZaDb::kForRead)) return;
  if (!roundTrip && version <= ZaDb::kDHL_1800) eraseForSave(db->getVisualStyleDictionaryId(false));
  if (!roundTrip && version <= ZaDb::kDHL_1015)
    for (const ZaDbObjectId& id : {db->getColorDictionaryId(false), db->getMaterialDictionaryId(false),
                                   db->getTableStyleDictionaryId(false), db->getMLeaderStyleDictionaryId(false)})
      eraseForSave(id);
  if (version < ZaDb::kDHL_1010 || version > ZaDb::kDHL_1014) return;
  if (!roundTrip) {
    eraseForSave(db->getLayoutDictionaryId(false));
    eraseForSave(db->getPlotSettingsDictionaryId(false));
  } else if (saveType != ZaDb::kDwg) {
    dropLayoutBlocks(db);
  }
  if (!roundTrip || saveType != ZaDb::kDwg) eraseForSave(db->getPlotStyleNameDictionaryId(false));
  if (saveType != ZaDb::kDwg) eraseForSave(db->getTableStyleDictionaryId(false));
}

/// The tables in the order a load composes them.
constexpr TableIdOf kLoadOrder[] = {
    &ZaDbDatabase::getBlockTableId,    &ZaDbDatabase::getLayerTableId,    &ZaDbDatabase::getTextStyleTableId,
    &ZaDbDatabase::getLinetypeTableId, &ZaDbDatabase::getViewTableId,     &ZaDbDatabase::getUCSTableId,
    &ZaDbDatabase::getViewportTableId, &ZaDbDatabase::getRegAppTableId,   &ZaDbDatabase::getDimStyleTableId,
};

/// R14 and older: the external-reference blocks whose dependent records'
/// names are too long for the file are marked, so that their names are
/// cut shorter to leave room; the marks go after the save's conversion.
ZaArray<ZaDbObjectId> markLongXrefNames(ZaDbDatabase* db) {
  ZaArray<ZaDbObjectId> marked;
  for (TableIdOf idOf : kLoadOrder) {
    const ZaDbObjectId id = (db->*idOf)();
    ZaSmartPtr<ZaDbSymbolTable> table =
        id.isNull() ? ZaSmartPtr<ZaDbSymbolTable>() : ZaDbSymbolTable::cast(id.openObject(ZaDb::kForRead).get());
    if (!table) continue;
    for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step())
      if (ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(it->getRecord().get()))
        static_cast<ZaDbSymbolTableRecordImpl*>(ZaDbSystemInternals::getImpl(record.get()))->truncateXRefName(marked);
  }
  return marked;
}

void clearLongXrefMarks(const ZaArray<ZaDbObjectId>& marked) {
  for (const ZaDbObjectId& id : marked) static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubNameTruncated, false);
}

/// The extension for the header's round trips; none for a drawing whose
/// named-objects dictionary is missing or was read as something else (a
/// record of a class not registered): its round trips have nowhere to go.
ZaSmartPtr<ZaDbDatabaseConvertPE> headerRoundTripPE(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> nod;
  const ZaDbObjectId id = db->getNamedObjectsDictionaryId();
  if (id.isNull() || id.openObject(nod, ZaDb::kForRead) != eOk || !ZaDbDictionary::cast(nod.get()))
    return ZaSmartPtr<ZaDbDatabaseConvertPE>();
  return zadbDatabaseConvertPE(db);
}

/// The header values the target cannot hold, kept in the drawing (R14 and
/// R2000 round trips) or, without round trips, taken out of it.
void decomposeHeader(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType) {
  ZaSmartPtr<ZaDbDatabaseConvertPE> pe = headerRoundTripPE(db);
  if (!pe) return;
  if (version > ZaDb::kDHL_1800a) return pe->dropHeaderRoundTrip(db);
  const bool roundTrip = saveRoundTrip(db);
  const bool r14Target = version >= ZaDb::kDHL_1010 && version <= ZaDb::kDHL_1014;
  const bool r14Form = saveType == ZaDb::kDwg || (version > ZaDb::kDHL_1012 && saveType == ZaDb::kDxf);
  if (roundTrip && r14Target && r14Form) pe->headerRoundTripForR14(db);
  pe->headerRoundTripForR15(db, roundTrip);
}

/// The dimension variables R12 and older files lack take the values those
/// files meant (plain stores). (R13 to R2000 files give DIMTMOVE in their
/// DIMFIT, which a fixed value would lose.)
void composeDimDefaults(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (version > ZaDb::kDHL_1011) return;
  impl->setDimdec(std::int16_t(impl->getLUPREC()));
  impl->setDimtdec(std::int16_t(impl->getLUPREC()));
  impl->setDimtmove(2);
}


void composeTable(ZaDbSymbolTable* table, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  table->composeForLoad(type, version, nullptr);
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> record;
    if (it->getRecordId().openObject(record, ZaDb::kForWrite) != eOk) continue;
    if (record->database() == table->database()) record->composeForLoad(type, version, nullptr);
  }
}

void composeTableObjects(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version);

/// Dictionaries without entries as read.
std::vector<ZaDbObjectId> emptyDictionaries(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  for (const ZaDbObjectId& id : allIds(db)) {
    const ZaDbStub* stub = id;
    if (id.isErased() || !dynamic_cast<const ZaDbDictionary*>(stub->getObject())) continue;
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(id.openObject(ZaDb::kForRead).get());
    if (dict && dict->numEntries() == 0) ids.push_back(id);
  }
  return ids;
}

/// The records' conversion lets go of extension dictionaries it finds
/// empty; those that were empty as read stay, so that a save of the file's
/// own version writes the file's records as read. (Inside a transaction
/// the erased ones are still at hand.)
void keepEmptyDictionaries(const std::vector<ZaDbObjectId>& ids) {
  for (const ZaDbObjectId& id : ids) {
    if (!id.isErased()) continue;
    if (ZaSmartPtr<ZaDbObject> dict = id.openObject(ZaDb::kForWrite, true)) dict->erase(false);
  }
}

/// The named-objects dictionary, then every table with its records.
void composeTables(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  const std::vector<ZaDbObjectId> empty = emptyDictionaries(db);
  db->startTransaction();
  try {
    composeTableObjects(db, type, version);
  } catch (...) {
    keepEmptyDictionaries(empty);
    db->endTransaction();
    throw;
  }
  keepEmptyDictionaries(empty);
  db->endTransaction();
}

void composeTableObjects(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_1009)
    if (ZaSmartPtr<ZaDbDictionary> nod = openNamedObjects(db)) nod->composeForLoad(type, version, nullptr);
  if (!zadbComposesTableRecords()) return;
  for (TableIdOf idOf : kLoadOrder) {
    if (idOf == &ZaDbDatabase::getDimStyleTableId && db->usingCoreOnly()) continue;
    if (ZaSmartPtr<ZaDbSymbolTable> table = openTable((db->*idOf)())) composeTable(table.get(), type, version);
  }
}

}  // namespace zadb_dbconvert

namespace zadb_dbconvert {
std::atomic<bool> g_composeTableRecords{false};
}  // namespace zadb_dbconvert

bool zadbComposesTableRecords() { return zadb_dbconvert::g_composeTableRecords; }
void zadbSetComposeTableRecords(bool compose) { zadb_dbconvert::g_composeTableRecords = compose; }

ZaDb::MaintReleaseVer zadbMaintReleaseOf(ZaDb::DwgVersion version) {
  for (const zadb_dbconvert::MaintRow& row : zadb_dbconvert::kMaintReleases)
    if (row.version == version) return ZaDb::MaintReleaseVer(row.maint);
  return ZaDb::MaintReleaseVer(0);
}

void zadbDecomposeForSave(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType) {
  using namespace zadb_dbconvert;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->setConversionSaveType(saveType);
  impl->relistRecomposeAsRead();
  clearSaveMarks(db);
  if (version <= ZaDb::kDHL_1015 && saveType == ZaDb::kDwg) ZaDbVXTable::updateVxTable(db);
  dropNewerDictionaries(db, version, saveType, saveRoundTrip(db));
  decomposeHeader(db, version, saveType);
  const ZaArray<ZaDbObjectId> marked = version <= ZaDb::kDHL_1014 ? markLongXrefNames(db) : ZaArray<ZaDbObjectId>();
  for (TableIdOf idOf : kSaveOrder)
    if (ZaSmartPtr<ZaDbSymbolTable> table = openTable((db->*idOf)())) decomposeTable(table.get(), saveType, version);
  if (ZaSmartPtr<ZaDbSymbolTable> vx = openTable(impl->dbIds().vxTable)) decomposeTable(vx.get(), saveType, version);
  if (version > ZaDb::kDHL_1009)
    if (ZaSmartPtr<ZaDbDictionary> nod = openNamedObjects(db)) decomposeObject(nod.get(), saveType, version);
  clearLongXrefMarks(marked);
  decomposeTheRest(db, saveType, version);
  impl->saveRecomposeSetForSave(db);
  mirrorWipeoutFrame(db, version);
}

void zadbTakeTextSizeFromStyle(ZaDbDatabase* db) {
  const ZaDbObjectId id = db->getTEXTSTYLE();
  if (id.isNull()) return;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (style) ZaDbDatabaseImpl::getImpl(db)->ZaDbHeaderVariables::setTEXTSIZE(style->priorSize());
}

void zadbComposeForLoad(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType) {
  if (version <= ZaDb::kDHL_1015)
    if (ZaSmartPtr<ZaDbDatabaseConvertPE> pe = zadb_dbconvert::headerRoundTripPE(db))
      pe->resolveHeaderRoundTrip(db, version, saveType);
  zadb_dbconvert::composeDimDefaults(db, version);
  zadbTakeTextSizeFromStyle(db);
  zadb_dbconvert::composeTables(db, saveType, version);
  zadb_dbconvert::composeLayouts(db, saveType, version);
  zadb_dbconvert::composeProxies(db, saveType, version);
  zadb_dbconvert::composeTableStyles(db, saveType, version);
}

namespace zadb_dbconvert {
/// Class-map slots of the built-in classes a file of `version` lists in its
/// classes section: xrecords, lightweight polylines and hatches from R13
/// on, placeholders and layouts from R2000 on (and in older files kept for
/// a round trip).
std::vector<int> builtInClassSlots(ZaDb::DwgVersion version, bool roundTrip) {
  enum { kPolyline = 77, kHatch = 78, kXrecord = 79, kPlaceHolder = 80, kLayout = 82 };
  if (version == ZaDb::kDHL_1014)
    return roundTrip ? std::vector<int>{kXrecord, kPolyline, kHatch, kPlaceHolder, kLayout}
                     : std::vector<int>{kXrecord, kPolyline, kHatch};
  if (version == ZaDb::kDHL_1015) return {kPlaceHolder, kLayout};
  if (version == ZaDb::kDHL_1012)
    return roundTrip ? std::vector<int>{kXrecord, kPolyline, kHatch, kPlaceHolder, kLayout} : std::vector<int>{kXrecord};
  return {};
}

/// The class of a slot of the DWG class map: the one registered in it, else
/// the run-time class of the slot's name; null when neither is.
ZaSmartPtr<ZaRxClass> builtInClass(std::uint16_t slot) {
  if (ZaRxClass* registered = g_zaDbRegistredDwgClasses[slot]) return ZaSmartPtr<ZaRxClass>(registered);
  const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(slot);
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (!row || !row->className || classes.isNull()) return {};
  return ZaRxClass::cast(classes->getAt(ZaString(row->className)).get());
}

/// Lists the built-in classes the target version keeps in its classes
/// section, and the VBA project's class when the drawing has one; a class
/// already listed keeps its place.
void appendBuiltInClasses(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  constexpr int kVbaProject = 81;
  if (version <= ZaDb::kDHL_1009) return;
  std::vector<int> slots = builtInClassSlots(version, saveRoundTrip(db));
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId nodId = db->getNamedObjectsDictionaryId();
  if (!nodId.isNull() && nodId.openObject(object, ZaDb::kForRead) == eOk) {
    ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(object.get());
    if (!nod) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionary::desc());
    if (nod->has(ZaString(ZaDbFileLiterals::kDictVbaProject))) slots.push_back(kVbaProject);
  }
  for (int slot : slots)
    if (ZaSmartPtr<ZaRxClass> cls = builtInClass(std::uint16_t(slot))) zaDbAppendClass(db, cls.get(), false);
}
}  // namespace zadb_dbconvert

bool zadbSaveRoundTrip(const ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}

void convertDatabaseTo(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType, bool afterLoad) {
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const ZaDb::DwgVersion current = impl->currentVersion(nullptr);
  impl->makeConversionMeter();
  impl->startConversionMeter();
  if (afterLoad) zadbComposeForLoad(db, current, saveType);
  else zadbDecomposeForSave(db, version, saveType);
  zadb_dbconvert::appendBuiltInClasses(db, version);
  zaDbSetCurrentVersion(db, version, zadbMaintReleaseOf(version));
  impl->stopConversionMeter();
}

void zadbConvertAfterLoad(ZaDbDatabase* db, ZaDb::SaveType saveType) {
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = impl->originalFileVersion(&maint);
  impl->storeCurrentVersion(version, maint);
  impl->setOriginalFileType(saveType);
  db->disableUndoRecording(true);
  try {
    ZaSmartPtr<ZaDbDatabaseConvertPE> pe = zadbDatabaseConvertPE(db);
    impl->loadRecomposeSet(db);
    if (pe && version > ZaDb::kDHL_1015) pe->resolveHeaderForR18(db);
    convertDatabaseTo(db, ZaDb::kDHL_CURRENT, saveType, true);
    zadbComposeRecomposeSet(db);
    if (pe && saveType == ZaDb::kDwg && version < ZaDb::kDHL_1021) pe->resolveHeaderForR21(db);
  } catch (...) {
    db->disableUndoRecording(false);
    throw;
  }
  db->disableUndoRecording(false);
}

// ----- The database's conversion meter -----

std::uint32_t ZaDbDatabaseImpl::approxNumObjects() const { return std::uint32_t(m_pHandleTree->size()); }

ZaDbConversionMeter& ZaDbDatabaseImpl::makeConversionMeter() {
  if (!m_pConversionMeter) m_pConversionMeter = std::make_shared<ZaDbConversionMeter>();
  return *m_pConversionMeter;
}

void ZaDbDatabaseImpl::startConversionMeter() {
  if (!m_pConversionMeter) return;
  m_pConversionMeter->setDatabase(this);
  m_pConversionMeter->start();
}

void ZaDbDatabaseImpl::progressConversionMeter() {
  if (m_pConversionMeter) m_pConversionMeter->meterProgress();
}

void ZaDbDatabaseImpl::stopConversionMeter() {
  if (m_pConversionMeter) m_pConversionMeter->stop();
}

bool ZaDbDatabaseImpl::isDatabaseConverting() const { return m_pConversionMeter && m_pConversionMeter->inProgress(); }

// ----- The conversion around a save -----

ZaDbSaveConversion::ZaDbSaveConversion(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType)
    : m_pDb(db) {
  if (!db) throw ZaError(eNoDatabase);
  // Kept outside the conversion's undo: the variables stay in the drawing.
  if (ZaSmartPtr<ZaDbDatabaseConvertPE> pe = zadb_dbconvert::headerRoundTripPE(db))
    pe->keepHeaderForSave(db, version, zadb_dbconvert::saveRoundTrip(db));
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    if (stub && !stub->hasFlag(ZaDbStub::kStubModified)) m_unchanged.push_back(stub);
  }
  m_classesBefore = ZaDbDatabaseImpl::getImpl(db)->classList().numEntries();
  // Inside a transaction of the caller the conversion is a transaction of
  // its own, aborted after the write (undo does not run in a transaction).
  m_inTransaction = db->numActiveTransactions() > 0;
  recordUndo();
  if (!m_inTransaction) db->startUndoRecord();
  db->startTransaction();
  try {
    convertDatabaseTo(db, version, saveType, false);
    if (!m_inTransaction) db->endTransaction();
    // What was unchanged before the save is written as its file gave it
    // (saves of the drawing's own version keep such records as read).
    for (ZaDbStub* stub : m_unchanged) stub->setFlag(ZaDbStub::kStubModified, false);
    // What the write itself adds to the drawing stays.
    db->disableUndoRecording(true);
    m_writing = true;
  } catch (...) {
    if (!m_inTransaction) db->abortTransaction();
    ZaDbDatabaseImpl::getImpl(db)->stopConversionMeter();
    try {
      restore();
    } catch (...) {
      // The conversion's own error is the one to report.
    }
    throw;
  }
}

ZaDbSaveConversion::~ZaDbSaveConversion() {
  try {
    restore();
  } catch (...) {
    // A destructor reports nothing; callers that care call restore.
  }
}

void ZaDbSaveConversion::recordUndo() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_pDb);
  m_hadUndoFiler = !impl->transactions().undoFiler.isNull();
  for (; impl->undoDisableCount() > 0; ++m_undoDisabledCount) m_pDb->disableUndoRecording(false);
}

void ZaDbSaveConversion::stopRecordingUndo() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_pDb);
  for (; m_undoDisabledCount > 0; --m_undoDisabledCount) m_pDb->disableUndoRecording(true);
  if (!m_hadUndoFiler) impl->transactions().undoFiler = ZaSmartPtr<ZaDbUndoFilerImpl>();
}

void ZaDbSaveConversion::undoConversion() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_pDb);
  if (m_inTransaction) return abortConversionTransaction();
  if (!m_pDb->hasUndo()) return;
  impl->setUndoingConversion(true);
  m_pDb->disableUndoRecording(true);
  try {
    m_pDb->undo();
  } catch (...) {
    m_pDb->disableUndoRecording(false);
    impl->setUndoingConversion(false);
    throw;
  }
  m_pDb->disableUndoRecording(false);
  impl->setUndoingConversion(false);
}

/// The conversion's own transaction inside the caller's, aborted: its
/// undo records replayed, the caller's transaction as it was.
void ZaDbSaveConversion::abortConversionTransaction() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_pDb);
  m_inTransaction = false;
  impl->setUndoingConversion(true);
  try {
    m_pDb->abortTransaction();
  } catch (...) {
    impl->setUndoingConversion(false);
    throw;
  }
  impl->setUndoingConversion(false);
}

/// Classes the save listed leave the list again: those of the conversion
/// (the wrappers of proxies saved to older versions) and those the write
/// gave numbers for the file (built-in classes a version numbers in its
/// classes section); later saves list them again when they need them.
void ZaDbSaveConversion::dropConversionClasses() {
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(m_pDb)->classList();
  while (list.numEntries() > m_classesBefore) {
    const std::uint32_t last = list.numEntries() - 1;
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(list.getAt(last).get());
    if (!cls || list.classNumber(cls->name()) != ZaDbClassList::kFirstClassNumber + int(last)) return;
    list.remove(cls->name());
  }
}

void ZaDbSaveConversion::restore() {
  if (m_restored) return;
  m_restored = true;
  if (m_writing) m_pDb->disableUndoRecording(false);
  try {
    undoConversion();
  } catch (...) {
    stopRecordingUndo();
    throw;
  }
  stopRecordingUndo();
  dropConversionClasses();
  zadb_dbconvert::clearSaveMarks(m_pDb);
  for (ZaDbStub* stub : m_unchanged) stub->setFlag(ZaDbStub::kStubModified, false);
}
