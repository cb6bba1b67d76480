// The entity side of the object-context protocol: the context data manager
// an annotative entity owns, rebuilt after a load and saved when the entity
// is closed after changes, and the data an entity shows in a viewport.
#include "database/entity/ZaDbEntityContextData.h"

#include "gi/materials/GiMapper.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/viewport/ZaDbViewport.h"

ZaDbEntityImpl::~ZaDbEntityImpl() = default;

ZaDbObjectContextDataManager* ZaDbEntityImpl::createContextDataManager() {
  if (!m_contextData) m_contextData = std::make_unique<ZaDbObjectContextDataManager>();
  return m_contextData.get();
}

void ZaDbEntityImpl::resetContextDataManager() { m_contextData.reset(); }

namespace zadb_entity_ctx {

bool keepsManager(const ZaDbObject* object) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object->extensionDictionary().openObject().get());
  return dict && dict->has(ZaDbFileLiterals::kContextDataManager);
}

}  // namespace zadb_entity_ctx

void ZaDbEntityImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  composeRoundTrip(object);
  if (m_contextData || zadb_entity_ctx::keepsManager(object)) {
    createContextDataManager()->updateFromExtensionDictionary(object);
    if (isAnnotative() && object->database())
      ZaDbDatabaseImpl::getImpl(object->database())->increaseAnnotativeObjectCount();
  }
  setFlag(kModifiedGraphics, false);
}

void zadbSaveEntityContextData(ZaDbEntity* entity) {
  ZaDbObjectContextDataManager* manager = ZaDbSystemInternals::getImpl(entity)->contextDataManager();
  if (manager && entity->database() && !entity->objectId().isNull()) manager->saveToExtensionDictionary(entity);
}

ZaSmartPtr<ZaDbAnnotationScale> zadbEntityAnnotationScale(const ZaDbEntity* entity, const ZaDbViewport* viewport) {
  if (viewport) return viewport->annotationScale();
  ZaDbDatabase* db = entity->database();
  return db ? db->getCANNOSCALE() : ZaSmartPtr<ZaDbAnnotationScale>();
}

ZaSmartPtr<ZaDbObjectContextData> zadbEntityContextData(const ZaDbEntity* entity, const ZaDbViewport* viewport) {
  ZaDbObjectContextPE* pe = zadbObjectContextPE(entity);
  if (!pe || !ZaDbSystemInternals::getImpl(entity)->contextDataManager()) return ZaSmartPtr<ZaDbObjectContextData>();
  if (ZaSmartPtr<ZaDbAnnotationScale> scale = zadbEntityAnnotationScale(entity, viewport))
    if (ZaSmartPtr<ZaDbObjectContextData> data = pe->getContextData(entity, *scale)) return data;
  return pe->getDefaultContextData(entity, ZaDbFileLiterals::kAnnotationScalesCollection);
}

void ZaDbEntity::subClose() {
  ZaDbObject::subClose();
  if (isWriteEnabled() && isModified()) zadbSaveEntityContextData(this);
}

bool ZaDbEntityImpl::isAnnotative() const {
  return m_contextData && !m_contextData->isEmpty() && isAnnotativeByXdata();
}

namespace zadb_entity_ctx {
/// The store's data for the scale the drawing uses now; null when none.
ZaSmartPtr<ZaDbObjectContextData> dataInUse(ZaDbContextDataSubManager* store, ZaDbDatabase* db,
                                            const ZaDbObject* object) {
  if (ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) {
    ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db);
    ZaSmartPtr<ZaDbObjectContext> context = scales ? scales->currentContext(object) : ZaSmartPtr<ZaDbObjectContext>();
    return context ? store->getContextData(*context) : ZaSmartPtr<ZaDbObjectContextData>();
  }
  if (db->isDatabaseLoading()) return ZaSmartPtr<ZaDbObjectContextData>();
  ZaSmartPtr<ZaDbAnnotationScale> scale = db->getCANNOSCALE();
  return scale ? store->getContextData(*scale) : ZaSmartPtr<ZaDbObjectContextData>();
}
}  // namespace zadb_entity_ctx

ZaSmartPtr<ZaDbObjectContextData> ZaDbEntityImpl::getCurrentContextData(const ZaDbObject* object) const {
  ZaDbDatabase* db = object->database() ? object->database() : database();
  ZaDbContextDataSubManager* store =
      m_contextData ? m_contextData->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!db || !store || store->getDataCount() == 0) return ZaSmartPtr<ZaDbObjectContextData>();
  ZaSmartPtr<ZaDbObjectContextData> data = zadb_entity_ctx::dataInUse(store, db, object);
  if (!data) data = store->getDefaultContextData();
  if (data) return data;
  data = store->entries().front().second;
  if (data && data->context()) store->setDefaultContext(*data->context());
  return data;
}
