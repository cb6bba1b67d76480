// Saving for older versions: a viewport with an annotation scale freezes
// the layers that stand for other annotation scales.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_vpannolayers {

// A null id and a failed open both give a null pointer, so callers can chain lookups and test just
// the result.
ZaSmartPtr<ZaDbObject> openForRead(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return object;
}

// The annotation scale a layer stands for (second item of its xrecord);
// null for a layer without one.
ZaDbObjectId scaleOfLayer(ZaDbDatabase* db, const ZaDbObjectId& layerId) {
  // Each step runs on the result of the one before and passes null along. A layer with no
  // extension dictionary, no such record or fewer than two items in it therefore ends as a null
  // id.
  ZaSmartPtr<ZaDbObject> layer = openForRead(layerId);
  ZaSmartPtr<ZaDbDictionary> dict =
      layer ? ZaDbDictionary::cast(openForRead(layer->extensionDictionary()).get()) : ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbXrecord> rec = dict ? ZaDbXrecord::cast(openForRead(dict->getAt(ZaDbFileLiterals::kLayerAnnoScaleInfo)).get())
                                     : ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaResBuf> first = rec ? rec->rbChain(db) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> second = first ? first->next() : ZaSmartPtr<ZaResBuf>();
  return second ? second->getObjectId(db) : ZaDbObjectId();
}

// Dereferences the viewport's database unchecked, so the caller must rule out a null database
// first. The upper version bound is inclusive and the lower one exclusive: kDHL_2400a passes,
// kDHL_1009 does not. Up to kDHL_1014 the save type must also be kDwg.
bool applies(const ZaDbViewport* vp, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_2400a || version <= ZaDb::kDHL_1009) return false;
  if (version <= ZaDb::kDHL_1014 && saveType != ZaDb::kDwg) return false;
  auto* host = dynamic_cast<ZaDbHostAppServices*>(vp->database()->appServices());
  return host && host->getSAVEFIDELITY() != 0 && !ZaDbViewportImpl::getImpl(vp)->isOverallVport();
}

}  // namespace zadb_vpannolayers

void zaDbFreezeAnnoScaleLayers(ZaDbViewport* vp, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbDatabase* db = vp->database();
  if (!db || !zadb_vpannolayers::applies(vp, saveType, version)) return;
  ZaSmartPtr<ZaDbAnnotationScale> scale = vp->annotationScale();
  if (!scale) return;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(zadb_vpannolayers::openForRead(db->getLayerTableId()).get());
  if (!table) return;
  ZaDbObjectIdArray frozen;
  // Layers are collected during the walk and frozen in one call after it; the viewport is left
  // untouched when nothing was collected.
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    const ZaDbObjectId layer = it->getRecordId();
    const ZaDbObjectId layerScale = zadb_vpannolayers::scaleOfLayer(db, layer);
    // Layers tied to no scale are kept as they are, and so are those matching the viewport's own
    // scale. The id is handed over as the integer value of its stub pointer.
    if (layerScale.isNull() || scale->matchScaleId(reinterpret_cast<std::intptr_t>(static_cast<ZaDbStub*>(layerScale))))
      continue;
    if (!vp->isLayerFrozenInViewport(layer)) frozen.append(layer);
  }
  if (!frozen.isEmpty()) vp->freezeLayersInViewport(frozen);
}
