// The annotation scale an annotative object draws at, its context data for
// that scale, and the paper-orientation mark in its extended data.
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/annotation/ZaDbAnnotationContext.h"

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/object/ZaResBuf.h"

namespace zadb_annocontext {
// Null when there is no draw, no context, or the context's database is of another class. A
// non-null result therefore also proves that draw is non-null, which the callers rely on.
ZaDbDatabase* drawDatabase(const ZaGiCommonDraw* draw) {
  ZaGiContext* context = draw ? draw->context() : nullptr;
  return context ? ZaDbDatabase::cast(context->database()).get() : nullptr;
}

// The caller has to pass a non-null database. Null comes back when there is no context manager or
// no collection is registered under this name.
ZaDbObjectContextCollection* scaleCollection(ZaDbDatabase* db) {
  ZaDbObjectContextManager* manager = db->objectContextManager();
  return manager ? manager->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}

/// The annotation scale of the viewport being drawn on a layout.
ZaSmartPtr<ZaDbAnnotationScale> viewportScale(const ZaGiCommonDraw* draw, ZaDbDatabase* db,
                                              ZaDbObjectContextCollection* scales) {
  // The viewport's own scale counts only for regen types up to kZaGiForExplode and with TILEMODE
  // off. A null result sends the caller on to the collection's current context.
  if (draw->regenType() > kZaGiForExplode || db->getTILEMODE()) return ZaSmartPtr<ZaDbAnnotationScale>();
  const ZaGiViewportDraw* vd = ZaGiViewportDraw::cast(draw).get();
  ZaDbObjectId id = vd ? ZaDbObjectId(vd->viewport().annotationScaleId()) : ZaDbObjectId();
  if (id.isNull() || id.isErased()) return ZaSmartPtr<ZaDbAnnotationScale>();
  ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(id.openObject(ZaDb::kForRead).get());
  if (!scale) return ZaSmartPtr<ZaDbAnnotationScale>();
  // The viewport refers to a scale list entry, but the callers need a context, so the entry's name
  // is the bridge between the two. The result is null when the collection has no context of that
  // name.
  return ZaDbAnnotationScale::cast(scales->getContext(scale->scaleName()).get());
}

/// ANNOALLVISIBLE in model space, else the paper layout's setting.
bool allVisible(ZaDbDatabase* db) {
  if (db->getTILEMODE()) return db->getANNOALLVISIBLE();
  ZaSmartPtr<ZaDbBlockTableRecord> paper =
      ZaDbBlockTableRecord::cast(db->paperSpaceId().openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbLayout> layout =
      paper ? ZaDbLayout::cast(paper->getLayoutId().openObject(ZaDb::kForRead).get()) : ZaSmartPtr<ZaDbLayout>();
  // A paper space block that cannot be opened, or one without a layout, counts as not showing
  // everything.
  return layout && layout->annoAllVisible();
}

/// The default data's scale over the data's; 1.0 when either is missing
/// or the data's is zero.
double scaleRatio(const ZaDbAnnotScaleObjectContextData* data, const ZaDbAnnotScaleObjectContextData* defaultData) {
  double used = 0.0, base = 1.0;
  // Values within 1e-10 of zero are treated as zero, so the division below cannot produce a huge
  // or infinite factor from them.
  if (data->getScale(used) != eOk || (used > -1e-10 && used < 1e-10)) return 1.0;
  if (defaultData && defaultData->getScale(base) != eOk) base = 1.0;
  // Default data at 0.02 with data at 0.01 gives 2.0. Without a usable default scale the base is
  // 1.0, so data at 0.01 gives 100.
  return base / used;
}
}  // namespace zadb_annocontext

// Tries the scale of the viewport being drawn first, then the collection's current context. The
// result is null when the draw leads to no database or the database has no scale collection.
ZaSmartPtr<ZaDbAnnotationScale> zadbGetCurrentContext(const ZaGiCommonDraw* draw, const ZaDbObject* object) {
  ZaDbDatabase* db = zadb_annocontext::drawDatabase(draw);
  ZaDbObjectContextCollection* scales = db ? zadb_annocontext::scaleCollection(db) : nullptr;
  if (!scales) return ZaSmartPtr<ZaDbAnnotationScale>();
  if (ZaSmartPtr<ZaDbAnnotationScale> scale = zadb_annocontext::viewportScale(draw, db, scales)) return scale;
  return ZaDbAnnotationScale::cast(scales->currentContext(object).get());
}

namespace zadb_annocontext {
/// Whether the object's annotative extension makes it show at every scale.
bool forcedAllVisible(const ZaDbObject* object) {
  // The class descriptor is null until the extension class is registered, hence the check before
  // the query. The object is asked for exactly this class, which is what the static_cast rests on.
  const ZaRxClass* cls = ZaDbAnnotativeObjectPE::desc();
  const auto* pe = cls ? static_cast<const ZaDbAnnotativeObjectPE*>(object->queryX(cls)) : nullptr;
  return pe && pe->forceAnnoAllVisible(object);
}
}  // namespace zadb_annocontext

// Finds the data for the scale being drawn, falls back to the default data where that is
// permitted, and then works out the factor between the two. When it returns false, *scale has not
// been written.
bool zadbGetContextDataAndScale(const ZaGiCommonDraw* draw, const ZaDbObject* object,
                                ZaSmartPtr<ZaDbAnnotScaleObjectContextData>& data, double* scale,
                                bool scaleForDefault) {
  ZaDbDatabase* db = zadb_annocontext::drawDatabase(draw);
  ZaDbObjectContextPE* pe = zadbObjectContextPE(object);
  if (!db || !pe) return false;
  // Drops whatever the caller passed in, since the test for missing data below would otherwise
  // take an old pointer for a match at the current scale.
  data.release();
  if (ZaSmartPtr<ZaDbAnnotationScale> context = zadbGetCurrentContext(draw, object))
    data = ZaDbAnnotScaleObjectContextData::cast(pe->getContextData(object, *context).get());
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> defaultData = ZaDbAnnotScaleObjectContextData::cast(
      pe->getDefaultContextData(object, ZaDbFileLiterals::kAnnotationScalesCollection).get());
  if (!data) {
    // An object without data for the current scale is shown with its default data only for regen
    // types above kZaGiRenderCommand or when a setting or its extension makes it visible at every
    // scale.
    bool useDefault = draw->regenType() > kZaGiRenderCommand || zadb_annocontext::allVisible(db) ||
                      zadb_annocontext::forcedAllVisible(object);
    if (!useDefault || !defaultData) return false;
    data = defaultData;
  }
  if (scale) {
    // Default data gets the factor 1.0 without its scale being opened, unless the caller asks for
    // the ratio there too.
    bool ask = scaleForDefault || !data->isDefaultContextData();
    *scale = ask ? zadb_annocontext::scaleRatio(data.get(), defaultData.get()) : 1.0;
  }
  return true;
}

bool zadbIsPaperOriented(const ZaDbObject* object) {
  if (!object) return false;
  ZaSmartPtr<ZaResBuf> rb = object->xData(ZaDbFileLiterals::kRegAppAnnoPaperOrientation);
  // Extended data starts with the application name, so the value is in the second item. It counts
  // only as a 16-bit integer, group 1070, equal to 1.
  ZaSmartPtr<ZaResBuf> value = rb ? rb->next() : ZaSmartPtr<ZaResBuf>();
  return value && value->restype() == 1070 && value->getInt16() == 1;
}
