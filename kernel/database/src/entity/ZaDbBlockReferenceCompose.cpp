// Block references after loading: the annotation scales of an annotative
// reference, the placement a reference that is no longer annotative keeps,
// the block's list of references; and the data that older applications
// leave on decomposed annotative objects and their per-scale layers.
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_blkref_compose {
// On load, composeForLoad runs the base entity's step and the clip filter's, then either secures
// per-scale data for an annotative reference or folds the current scale's stored placement into
// the plain members, and last enters the reference in its block's list. The layer functions form a
// separate chain: a layer's extension dictionary leads to an xrecord, the xrecord's second value
// gives a scale id, and that id is matched against the scales of the layer's database. Missing
// data along either path ends the work quietly, with a null result or an unchanged reference.
ZaDbObjectContextPE* contextPE(const ZaDbObject* object) {
  return zadbObjectContextPE(object);
}

/// The per-scale layer's xrecord; null without one.
ZaSmartPtr<ZaDbXrecord> scaleInfo(const ZaDbObject* layer) {
  ZaSmartPtr<ZaDbObject> dictObj, recObj;
  const ZaDbObjectId ext = layer->extensionDictionary();
  if (!ext.isValid() || ext.openObject(dictObj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbXrecord>();
  // The cast gives null for an extension object of another class, so callers get one null result
  // for every way the lookup can fail and need no further test.
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict || dict->getAt(ZaDbFileLiterals::kLayerAnnoScaleInfo).openObject(recObj, ZaDb::kForRead) != eOk)
    return ZaSmartPtr<ZaDbXrecord>();
  return ZaDbXrecord::cast(recObj.get());
}
}  // namespace zadb_blkref_compose

void ZaDbEntitiesServices::AnnotativeObject_composeBlockReference(ZaDbObject* object) {
  if (!object) return;
  ZaRxClass* iface = ZaDbObjectContextInterface::desc();
  ZaRxObjectPtr ext(iface ? object->queryX(iface) : nullptr, kZaRxObjAttach);
  if (!ext) return;
  ZaSmartPtr<ZaDbObjectContextPE> pe = ext;  // another kind of extension throws
  pe->compose(object);
}

ZaSmartPtr<ZaResBuf> zadbGetDecompositionXdata(const ZaDbObjectImpl* impl) {
  // The order matters: the first application with data wins, so an object that carries several of
  // them yields only the earliest in this list.
  for (const wchar_t* app : {ZaDbFileLiterals::kAnnotativeDecompositionApp,
                             ZaDbFileLiterals::kRegAppAnnoMTextDecomposition,
                             ZaDbFileLiterals::kRegAppNonAnnoHatchDecomposition})
    if (ZaSmartPtr<ZaResBuf> found = impl->xData(app, false)) return found;
  return ZaSmartPtr<ZaResBuf>();
}

ZaDbObjectId zadbGetScaleFromLayer(const ZaDbObjectId& layerId, ZaDbObjectId* sourceLayerId) {
  ZaSmartPtr<ZaDbObject> layer;
  // Erased layers are opened too, and for write, because a layer whose scale id turns out null is
  // un-erased below.
  if (layerId.openObject(layer, ZaDb::kForWrite, true) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbXrecord> rec = zadb_blkref_compose::scaleInfo(layer.get());
  ZaDbDatabase* db = layer->database();
  ZaSmartPtr<ZaResBuf> first = rec ? rec->rbChain(db) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> second = first ? first->next() : ZaSmartPtr<ZaResBuf>();
  // The first value is skipped unread and the second holds the scale. A chain with fewer than two
  // values returns null here and leaves the layer's erased state alone.
  if (!second) return ZaDbObjectId();
  const ZaDbObjectId scale = second->getObjectId(db);
  if (scale.isNull()) {
    layer->erase(false);
    return scale;
  }
  // The third value is optional. Without it the caller's variable keeps its old content, as it
  // does on each early return above, so callers should initialise it.
  if (sourceLayerId && second->next()) *sourceLayerId = second->next()->getObjectId(db);
  return scale;
}

ZaSmartPtr<ZaDbAnnotationScale> zadbGetAnnotationScaleFromLayer(const ZaDbObjectId& layerId,
                                                                ZaDbObjectId* sourceLayerId) {
  const ZaDbObjectId scaleId = zadbGetScaleFromLayer(layerId, sourceLayerId);
  ZaDbAnnotationScaleCollection* scales = scaleId.isNull() ? nullptr : zadbAnnotationScales(layerId.database());
  if (!scales) return ZaSmartPtr<ZaDbAnnotationScale>();
  // A scale is matched by the address of its id's stub taken as an integer, so the key means
  // something only while this database is in memory.
  const std::intptr_t key = reinterpret_cast<std::intptr_t>(static_cast<ZaDbStub*>(scaleId));
  for (ZaSmartPtr<ZaDbObjectContextCollectionIterator> it = scales->newIterator(); !it->done(); it->next())
    if (ZaSmartPtr<ZaDbAnnotationScale> s = ZaDbAnnotationScale::cast(it->getContext().get()))
      if (s->matchScaleId(key)) return s;
  return ZaSmartPtr<ZaDbAnnotationScale>();
}

// ----- After loading -----
void ZaDbBlockReferenceImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  ZaDbDatabase* db = object->database();
  if (!db) return;
  // The clip's dictionary entries are no one else's to complete.
  zadbComposeSpatialFilterForLoad(object, saveType, version);
  if (isAnnotative()) composeAnnotative(object, saveType, version);
  else takeCurrentScalePlacement(object);
  // The result is kept in the flag, so a reference already listed is not entered again, while one
  // whose entry did not succeed is tried again at the next call. A reference outside the database
  // has no id to list.
  if (!m_inBlockReferenceList && object->isDBRO())
    m_inBlockReferenceList = ZaDbBlockTableRecordImpl::verifyReferenceId(m_blockRecordId, object->objectId(), true);
}

void ZaDbBlockReferenceImpl::composeAnnotative(ZaDbObject* object, ZaDb::SaveType saveType,
                                               ZaDb::DwgVersion version) {
  ZaDbObjectContextPE* pe = zadb_blkref_compose::contextPE(object);
  if (!pe) return;
  // Existing default data only needs bringing in line with the reference. Without it, the current
  // annotation scale is added as the first context, or nothing when the database has no current
  // scale.
  if (pe->getDefaultContextData(object, ZaDbFileLiterals::kAnnotationScalesCollection))
    return syncDefaultAnnotationContextData(object, saveType, version, false);
  if (ZaSmartPtr<ZaDbAnnotationScale> current = object->database()->getCANNOSCALE()) pe->addContext(object, *current);
}

void ZaDbBlockReferenceImpl::takeCurrentScalePlacement(ZaDbObject* object) {
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  // Each step depends on the one before: no manager, no store, no current scale or no data for
  // that scale all leave data null, and the reference keeps the placement it was loaded with.
  ZaSmartPtr<ZaDbAnnotationScale> current = store ? object->database()->getCANNOSCALE() : nullptr;
  ZaSmartPtr<ZaDbObjectContextData> data = current ? store->getContextData(*current) : nullptr;
  if (data) copyFromContextData(object, data.get(), nullptr);
}

void ZaDbBlockReferenceImpl::copyFromContextData(ZaDbObject*, ZaDbObjectContextData* data, ZaDbObjectContextData*) {
  auto* placement = dynamic_cast<ZaDbBlkRefObjectContextData*>(data);
  if (!placement) return;
  m_rotation = placement->rotation();
  // The stored position is in ECS, so m_position holds ECS coordinates only until toWcsPosition
  // converts it. Dropping or moving that call would misplace references whose ECS differs from the
  // world system. createContextData goes the other way through ocsPosition.
  m_position = placement->positionInEcs();
  toWcsPosition();
  m_scale = placement->scaleFactors();
}
