// Keeping an annotative entity's fields and its default annotation-scale
// data in step after a load: one default among the data, and whichever
// side holds the values the file meant hands them to the other.
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"

namespace zadb_entity_sync {

using DataPtr = ZaSmartPtr<ZaDbObjectContextData>;

ZaDbContextDataSubManager* scaleStore(const ZaDbObjectContextDataManager* manager) {
  return manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}

bool sameContext(const ZaDbObjectContextData* a, const ZaDbObjectContextData* b) {
  const ZaDbObjectContext* ca = a ? a->context() : nullptr;
  const ZaDbObjectContext* cb = b ? b->context() : nullptr;
  return ca && cb && ca->uniqueIdentifier() == cb->uniqueIdentifier();
}

/// The last flagged data stays the default; earlier flags are dropped.
int keepLastFlagged(ZaDbContextDataSubManager* store, DataPtr& chosen) {
  int count = 0;
  DataPtr previous;
  for (ZaDbContextDataSubManager::Entry& e : store->entries()) {
    if (!e.second || !e.second->isDefaultContextData()) continue;
    ++count;
    if (previous) previous->setIsDefault(false);
    previous = chosen = e.second;
  }
  return count;
}

/// The first data of the default's scale becomes the default; later data
/// of that scale lose the flag.
int keepFirstOfScale(ZaDbContextDataSubManager* store, DataPtr& chosen) {
  const DataPtr scaleOf = chosen;
  int count = 0;
  for (ZaDbContextDataSubManager::Entry& e : store->entries()) {
    if (!e.second || !sameContext(e.second.get(), scaleOf.get())) continue;
    e.second->setIsDefault(++count == 1);
    if (count == 1) chosen = e.second;
  }
  return count;
}

/// The default data after the flags were settled, with the count of data
/// that competed for it; null for an empty store.
DataPtr settleDefault(ZaDbContextDataSubManager* store, bool byFlag, int& count) {
  count = 0;
  DataPtr chosen = store->getDefaultContextData();
  if (!chosen) {
    chosen = store->entries().front().second;
    if (chosen) chosen->setIsDefault(true);
    return chosen;
  }
  count = byFlag ? keepLastFlagged(store, chosen) : keepFirstOfScale(store, chosen);
  return chosen;
}

bool isMText(const ZaDbObject* object) {
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  ZaRxClass* mtext =
      classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kMTextClassName).get()).get() : nullptr;
  return mtext && object->isKindOf(mtext);
}

DataPtr currentScaleData(ZaDbContextDataSubManager* store, const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  ZaSmartPtr<ZaDbAnnotationScale> scale = db ? db->getCANNOSCALE() : ZaSmartPtr<ZaDbAnnotationScale>();
  return scale ? store->getContextData(*scale) : DataPtr();
}

}  // namespace zadb_entity_sync

bool ZaDbEntityImpl::isAnnotativeForRendering() const {
  ZaDbContextDataSubManager* store = zadb_entity_sync::scaleStore(m_contextData.get());
  return store && store->getDataCount() > 0;
}

void ZaDbEntityImpl::syncDefaultAnnotationContextData(ZaDbObject* object, ZaDb::SaveType saveType,
                                                      ZaDb::DwgVersion version, bool byFlag) {
  using namespace zadb_entity_sync;
  ZaDbContextDataSubManager* store = scaleStore(m_contextData.get());
  if (!store || store->getDataCount() == 0) return;
  int count = 0;
  DataPtr chosen = settleDefault(store, byFlag, count);
  if (!chosen) return;
  const bool mtext = isMText(object);
  if (mtext && version >= ZaDb::kDHL_3200a && !currentScaleData(store, object) && !isAnnotative())
    return copyFromContextData(object, nullptr, chosen.get());
  if (saveType != ZaDb::kDxf && count == 1) {
    if (!preferAnnotationDefaultContext()) chosen->copyFrom(object);
    return;
  }
  if (isAnnotativeByXdata() && saveType != ZaDb::kDxf && !mtext) return;
  copyFromContextData(object, chosen.get(), chosen.get());
}

void ZaDbEntityImpl::copyDefaultContext(ZaDbObject* object) {
  ZaDbContextDataSubManager* store = zadb_entity_sync::scaleStore(m_contextData.get());
  zadb_entity_sync::DataPtr data = store ? store->getDefaultContextData() : zadb_entity_sync::DataPtr();
  if (data) copyFromContextData(object, data.get(), data.get());
}

void zadbCreateContextDataManagerForEntity(ZaDbEntity* entity) {
  auto* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity));
  impl->resetContextDataManager();
  impl->createContextDataManager();
}
