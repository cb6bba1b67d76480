// A layer state copied from another open drawing: the linetypes and plot
// style names it may name come along first, then the snapshot is stored
// by name in the receiving drawing, replacing a state of the same name.
#include "database/database/ZaDbDatabase.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layerstate_import {

ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!table) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbSymbolTable::desc());
  return table;
}

/// The source's linetypes whose names the destination lacks, in table
/// order.
ZaArray<ZaDbObjectId> missingLinetypes(ZaDbDatabase* source, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbSymbolTable> from = openTable(source->getLinetypeTableId());
  ZaSmartPtr<ZaDbSymbolTable> to = openTable(dest->getLinetypeTableId());
  ZaArray<ZaDbObjectId> ids;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = from->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead);
    if (!to->has(record->getName())) ids.append(it->getRecordId());
  }
  return ids;
}

/// The entries of the source's plot style name dictionary.
ZaArray<ZaDbObjectId> plotStyleNames(ZaDbDatabase* source) {
  ZaArray<ZaDbObjectId> ids;
  const ZaDbObjectId dictId = source->getPlotStyleNameDictionaryId(false);
  if (dictId.isNull() || dictId.isErased()) return ids;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return ids;
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) ids.append(it->objectId());
  return ids;
}

ZaSmartPtr<ZaDbXrecDxfFiler> recordFiler(ZaDbXrecord* xrec, ZaDbDatabase* db) {
  return ZaSmartPtr<ZaDbXrecDxfFiler>(new ZaDbXrecDxfFiler(xrec, db), kZaRxObjAttach);
}

}  // namespace zadb_layerstate_import

// Linetypes are wblock-cloned rather than copied field by field: a complex
// linetype names text styles of its own drawing, and the clone brings those
// along and rewrites the references, where a field copy would leave ids of
// the source in the destination.
ZaResult importLinetypeRecordsFromDb(ZaDbDatabase* source, ZaDbDatabase* dest) {
  if (!source || !dest) return eNoDatabase;
  if (source == dest) return eOk;
  const ZaArray<ZaDbObjectId> ids = zadb_layerstate_import::missingLinetypes(source, dest);
  if (ids.isEmpty()) return eOk;
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMapping::createObject(ZaDb::kCloneWblockObjects);
  mapping->setDestDb(dest);
  try {
    ZaDbClone::wblockCloneObjects(ids, dest->getLinetypeTableId(), *mapping, ZaDb::kDrcIgnore);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

// The clone pairs the two plot style name dictionaries and their default
// entries as existing objects before it copies the entries; an entry whose
// name the destination has keeps the destination's.
ZaResult importPlotStyleNameFromDb(ZaDbDatabase* source, ZaDbIdMapping& mapping) {
  ZaDbDatabase* dest = mapping.destDb();
  if (!source || !dest || source == dest) return eOk;
  const ZaArray<ZaDbObjectId> ids = zadb_layerstate_import::plotStyleNames(source);
  if (ids.isEmpty()) return eOk;
  ZaDbClone::wblockCloneObjects(ids, dest->getPlotStyleNameDictionaryId(true), mapping, ZaDb::kDrcIgnore);
  return eOk;
}

// The snapshot holds layer, linetype and plot style names, not ids, so it
// crosses to the other drawing as it is.
ZaResult importLayerStateFromDb(ZaDbDatabase* source, ZaDbDatabase* dest, const ZaString& name,
                                ZaDbLayerState::ImportResult& result) {
  using namespace zadb_layerstate_import;
  if (!source || !dest) return eNoDatabase;
  ZaSmartPtr<ZaDbXrecord> from = layerState(source, name, false);
  if (!from) throw ZaError_InvalidKey();
  LayerStateData state;
  state.dxfIn(recordFiler(from.get(), source).get());
  from = nullptr;
  if (source == dest) {
    result = ZaDbLayerState::kImportDone;
    return eOk;
  }
  const ZaResult linetypes = importLinetypeRecordsFromDb(source, dest);
  if (linetypes != eOk) return linetypes;
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMapping::createObject(ZaDb::kCloneWblockObjects);
  mapping->setDestDb(dest);
  importPlotStyleNameFromDb(source, *mapping);
  if (ZaDbLayerState::has(dest, name)) ZaDbLayerState::remove(dest, name);
  state.createMissingLayersIn(dest);
  ZaSmartPtr<ZaDbXrecord> to = layerState(dest, name, true);
  ZaSmartPtr<ZaDbXrecDxfFiler> out = recordFiler(to.get(), dest);
  state.dxfOut(out.get());
  out->push();
  result = ZaDbLayerState::kImportDone;
  return eOk;
}
