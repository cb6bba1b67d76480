// The annotation-scale lookups of text, MText and attributes.
#include "text/ZaDbTextAnnotation.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaMutexPool.h"

namespace ZaDbTextAnnotationDetail {
// Works out which annotation scale applies to an object or a draw, and picks the object's
// per-scale data for it. drawContext takes the scale from the view, the viewport entity or the
// collection's current context, in that order. contextDataAndScale looks up the data for that
// scale through the object's context extension and adds a size factor, while currentContextData
// answers without a draw, straight from the store. The stores are filled from the extension
// dictionary on first use by managerOf, and saveChangedData writes them back after a change.
ZaDbObjectContextCollection* scaleCollection(ZaDbDatabase* db) {
  ZaDbObjectContextManager* mgr = db ? db->objectContextManager() : nullptr;
  return mgr ? mgr->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}

// The database of the draw's context wins over the object's own, so an object that is in no
// database can still be drawn with the settings of the drawing that shows it. Null when neither
// has one.
ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw, const ZaDbObject* object) {
  if (ZaGiContext* ctx = draw ? draw->context() : nullptr)
    if (ZaDbDatabase* db = ZaDbDatabase::cast(ctx->database())) return db;
  return object ? object->database() : nullptr;
}

/// The context of the scale list entry `id` in the scale collection.
ZaSmartPtr<ZaDbObjectContext> contextOfEntry(ZaDbDatabase* db, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return {};
  // The scale record serves only for its name. What is returned is the collection's context of
  // that name, not the record itself.
  ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get());
  ZaDbObjectContextCollection* scales = scaleCollection(db);
  return entry && scales ? scales->getContext(entry->scaleName()) : ZaSmartPtr<ZaDbObjectContext>();
}

/// The annotation scale its viewport entity records for a floating
/// viewport's draw; null for other views.
ZaSmartPtr<ZaDbObjectContext> viewportEntityContext(const ZaGiViewportDraw* vd, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId vpId(vd->viewportObjectId());
  if (vpId.isNull() || vpId.openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(obj.get());
  // Stays null when the id opens something other than a viewport entity, and the caller then goes
  // on to its next source.
  ZaSmartPtr<ZaDbAnnotationScale> scale = vp ? vp->annotationScale() : nullptr;
  ZaDbObjectContextCollection* scales = scaleCollection(db);
  return scale && scales ? scales->getContext(scale->getName()) : ZaSmartPtr<ZaDbObjectContext>();
}

/// ANNOALLVISIBLE in model space, the paper-space layout's setting on a layout.
bool allVisible(ZaDbDatabase* db) {
  // With TILEMODE on, model space is active and the database's own setting counts.
  if (ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) return db->getANNOALLVISIBLE();
  ZaSmartPtr<ZaDbObject> obj;
  // The layout is reached through the paper-space block. When a step on the way fails the answer
  // is true, so annotative objects are shown rather than hidden.
  if (db->paperSpaceId().openObject(obj, ZaDb::kForRead) != eOk) return true;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
  ZaSmartPtr<ZaDbObject> layoutObj;
  if (!block || block->getLayoutId().openObject(layoutObj, ZaDb::kForRead) != eOk) return true;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutObj.get());
  return !layout || layout->annoAllVisible();
}

// `object` must not be null; the callers test it first. A null result means that the object's
// class has no context extension.
ZaSmartPtr<ZaDbObjectContextPE> contextPE(const ZaDbObject* object) {
  return ZaSmartPtr<ZaDbObjectContextPE>(
      dynamic_cast<ZaDbObjectContextPE*>(object->queryX(ZaDbObjectContextInterface::desc())), kZaRxObjAttach);
}
}  // namespace ZaDbTextAnnotationDetail

namespace ZaDbTextAnnotation {

ZaDbObjectContextDataManager* managerOf(const ZaDbEntityImpl& impl, ZaDbObjectContextDataManager* manager,
                                        std::atomic<bool>& read) {
  // Tested without the lock, as this is the usual way out. `read` stays false for an object that
  // has no id or extension dictionary yet, so one that gets a dictionary later is still read.
  if (read || !manager || impl.objectId().isNull() || impl.extDictionaryId().isNull()) return manager;
  ZaDbDatabase* db = impl.database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->isDatabaseLoading()) return manager;  // the dictionary may come later
  // The lock is taken on the address of this object's flag. The flag is tested again under it
  // because another thread may have read the stores while this one waited.
  ZaMutexAutoLockPtr lock(&read, db);
  if (read) return manager;
  const auto* owner = dynamic_cast<const ZaDbObject*>(impl.objectId()->getObject());
  try {
    // Only an empty manager is filled, so working data that is already there is not mixed with the
    // dictionary's. An error still leads to `read` being set below: a broken dictionary is tried
    // once, not at each call.
    if (owner && manager->isEmpty()) manager->updateFromExtensionDictionary(owner);
  } catch (const ZaError&) {
    // A broken store dictionary leaves the text without per-scale data.
  }
  read = true;  // only now may other drawing threads use the stores
  return manager;
}

ZaDbContextDataSubManager* scaleStore(const ZaDbObject* object) {
  ZaDbObjectContextDataManager* mgr = object ? ZaDbSystemInternals::getImpl(object)->contextDataManager() : nullptr;
  return mgr ? mgr->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}

bool isAnnotativeForRendering(const ZaDbObject* object) {
  ZaDbContextDataSubManager* store = scaleStore(object);
  return store && store->getDataCount() > 0;
}

ZaSmartPtr<ZaDbObjectContextData> currentContextData(const ZaDbObject* object) {
  using namespace ZaDbTextAnnotationDetail;
  ZaDbDatabase* db = object ? object->database() : nullptr;
  ZaDbContextDataSubManager* store = db ? scaleStore(object) : nullptr;
  // Past this test the store holds data, which the use of front() further down relies on.
  if (!store || store->getDataCount() == 0) return {};
  ZaSmartPtr<ZaDbObjectContextData> found;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (impl->getTILEMODE()) {
    ZaDbObjectContextCollection* scales = scaleCollection(db);
    if (ZaSmartPtr<ZaDbObjectContext> current = scales ? scales->currentContext(object) : nullptr)
      found = store->getContextData(*current);
  } else if (!impl->isDatabaseLoading()) {
    // On a layout CANNOSCALE names the scale. While the database loads it is not asked, and the
    // default data is used instead.
    if (ZaSmartPtr<ZaDbAnnotationScale> current = db->getCANNOSCALE()) found = store->getContextData(*current);
  }
  if (!found) found = store->getDefaultContextData();
  if (found) return found;
  found = store->entries().front().second;
  // Records the choice in the store, so the next call finds it as the default. The store can thus
  // change although `object` is const.
  if (found && found->context()) store->setDefaultContext(*found->context());
  return found;
}

ZaSmartPtr<ZaDbObjectContextData> defaultContextData(const ZaDbObject* object) {
  // Goes through the context extension, not the store, so an object whose class has no extension
  // gives null even when its store holds data.
  ZaSmartPtr<ZaDbObjectContextPE> pe = object ? ZaDbTextAnnotationDetail::contextPE(object) : nullptr;
  return pe ? pe->getDefaultContextData(object, ZaDbFileLiterals::kAnnotationScalesCollection)
            : ZaSmartPtr<ZaDbObjectContextData>();
}

ZaSmartPtr<ZaDbObjectContextData> currentNonDefaultData(const ZaDbObject* object) {
  ZaSmartPtr<ZaDbObjectContextData> data = currentContextData(object);
  // Null covers two cases: no data at all, and current data that is the default.
  return data && !data->isDefaultContextData() ? data : ZaSmartPtr<ZaDbObjectContextData>();
}

ZaSmartPtr<ZaDbObjectContext> drawContext(const ZaGiCommonDraw* draw, const ZaDbObject* object) {
  using namespace ZaDbTextAnnotationDetail;
  ZaDbDatabase* db = drawDatabase(draw, object);
  if (!db) return {};
  // Null for a world draw, which has no viewport; the collection's current context then decides.
  const auto* vd = dynamic_cast<const ZaGiViewportDraw*>(draw);
  // Regeneration types above 5 pass over the viewport's scales, even in a viewport draw.
  if (vd && draw->regenType() <= 5) {
    // The view's own scale id is asked only on a layout. If it gives no context, the viewport
    // entity is tried next.
    if (!ZaDbDatabaseImpl::getImpl(db)->getTILEMODE())
      if (ZaSmartPtr<ZaDbObjectContext> found = contextOfEntry(db, ZaDbObjectId(vd->viewport().annotationScaleId())))
        return found;
    // A floating viewport shows its own scale also when its layout is
    // drawn while model space is the active one (a layout exported by id).
    if (ZaSmartPtr<ZaDbObjectContext> found = viewportEntityContext(vd, db)) return found;
  }
  ZaDbObjectContextCollection* scales = scaleCollection(db);
  return scales ? scales->currentContext(object) : ZaSmartPtr<ZaDbObjectContext>();
}

void saveChangedData(ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  // An object that is not open for write, or was not modified, has nothing to write back.
  if (!db || !object->isWriteEnabled() || !object->isModified()) return;
  const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // The last test also proves that the context data manager exists, which the call below relies on
  // without testing it again.
  if (impl->isDatabaseLoading() || impl->isDatabaseDestroying() || !isAnnotativeForRendering(object)) return;
  try {
    ZaDbSystemInternals::getImpl(object)->contextDataManager()->saveToExtensionDictionary(object);
  } catch (const ZaError&) {
    // The dictionary objects keep what they held; the working data stays.
  }
}

bool scaleOf(const ZaDbObjectContextData* data, double& scale) {
  const auto* annot = dynamic_cast<const ZaDbAnnotScaleObjectContextData*>(data);
  double s = 0.0;
  // A scale within 1e-10 of zero is refused because contextDataAndScale divides by it. `scale` is
  // left as it was when the answer is false.
  if (!annot || annot->getScale(s) != eOk || std::fabs(s) <= 1e-10) return false;
  scale = s;
  return true;
}

bool contextDataAndScale(const ZaGiCommonDraw* draw, const ZaDbObject* object,
                         ZaSmartPtr<ZaDbAnnotScaleObjectContextData>& data, double* scale, bool always) {
  using namespace ZaDbTextAnnotationDetail;
  ZaDbDatabase* db = drawDatabase(draw, object);
  ZaSmartPtr<ZaDbObjectContextPE> pe = object ? contextPE(object) : nullptr;
  if (!db || !pe) return false;
  ZaSmartPtr<ZaDbObjectContextData> found;
  if (ZaSmartPtr<ZaDbObjectContext> context = drawContext(draw, object)) found = pe->getContextData(object, *context);
  ZaSmartPtr<ZaDbObjectContextData> fallback =
      pe->getDefaultContextData(object, ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!found) {
    // Up to regeneration type 4, an object without data for the scale is hidden unless all
    // annotative objects show. Higher types use the default data without asking.
    if (draw->regenType() <= 4 && !allVisible(db)) return false;
    found = fallback;
  }
  data = ZaDbAnnotScaleObjectContextData::cast(found.get());
  if (!data) return false;
  if (!scale) return true;
  *scale = 1.0;
  double s = 1.0, ds = 1.0;
  // The default data keeps the factor 1 unless `always` is set, because the object's own values
  // already belong to it.
  if ((always || !data->isDefaultContextData()) && scaleOf(data.get(), s)) {
    // A default scale of 0.02 and a found scale of 0.01 give 0.02 / 0.01 = 2, so a text 5 high is
    // drawn 10 high. Without a usable default scale the factor is 1 / s.
    if (fallback && !scaleOf(fallback.get(), ds)) ds = 1.0;
    *scale = ds / s;
  }
  return true;
}

void forEachScaleData(const ZaDbObject* object, const std::function<void(ZaDbObjectContextData*)>& f) {
  ZaDbContextDataSubManager* store = scaleStore(object);
  // `f` gets a plain pointer that the loop's smart pointer holds during the call; a callee that
  // keeps the data longer needs a reference of its own.
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
    if (ZaSmartPtr<ZaDbObjectContextData> data = it.contextData()) f(data.get());
}
}  // namespace ZaDbTextAnnotation
