// The annotation-scale side of text, MText and attributes: their context
// data store, the data of the current scale and of a viewport's scale.
// TODO-INTEGRATION: waits for the database's entity implementation to keep
// context data for every annotative class; the lookups then move there.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "runtime/rx/RxObject.h"

class ZaDbAnnotScaleObjectContextData;
class ZaDbContextDataSubManager;
class ZaDbEntityImpl;
class ZaDbObject;
class ZaDbObjectContext;
class ZaDbObjectContextData;
class ZaDbObjectContextDataManager;
class ZaGiCommonDraw;

namespace ZaDbTextAnnotation {
/// The manager of `impl`; a database-resident owner's stores are read
/// from its extension dictionary on first use (`read` remembers it), so
/// that drawings from any reader find their per-scale data.
ZaDbObjectContextDataManager* managerOf(const ZaDbEntityImpl& impl, ZaDbObjectContextDataManager* manager,
                                        std::atomic<bool>& read);
/// The annotation-scale store of `object`; null without one.
ZaDbContextDataSubManager* scaleStore(const ZaDbObject* object);
/// A store with at least one data.
bool isAnnotativeForRendering(const ZaDbObject* object);
/// The data of the current annotation scale: the collection's current
/// context in model space, CANNOSCALE on a layout (not while loading),
/// else the default data, else the first (which becomes the default).
/// Null without a database or data.
ZaSmartPtr<ZaDbObjectContextData> currentContextData(const ZaDbObject* object);
/// The default annotation-scale data; null without.
ZaSmartPtr<ZaDbObjectContextData> defaultContextData(const ZaDbObject* object);
/// The data of the current scale when it is not the default one.
ZaSmartPtr<ZaDbObjectContextData> currentNonDefaultData(const ZaDbObject* object);
/// The scale that applies to the drawing: on a layout, the view's
/// annotation scale; for a floating viewport's draw, the scale its
/// viewport entity records; else the collection's current context.
ZaSmartPtr<ZaDbObjectContext> drawContext(const ZaGiCommonDraw* draw, const ZaDbObject* object);
/// The object's data for the drawing's scale; without one the default data
/// when all annotative objects show (ANNOALLVISIBLE in model space, the
/// layout's setting on a layout), else false. `scale` (when given) is the
/// default data's scale over the found one's when that is not the default
/// (or `always`), else 1.
bool contextDataAndScale(const ZaGiCommonDraw* draw, const ZaDbObject* object,
                         ZaSmartPtr<ZaDbAnnotScaleObjectContextData>& data, double* scale, bool always);
/// After a change of a resident `object` whose stores hold data: the
/// working data written back to the extension dictionary's objects.
void saveChangedData(ZaDbObject* object);
/// Calls `f` with each data of the object's annotation-scale store.
void forEachScaleData(const ZaDbObject* object, const std::function<void(ZaDbObjectContextData*)>& f);
/// The scale of annotation data; false when it has none or it is 0.
bool scaleOf(const ZaDbObjectContextData* data, double& scale);
}  // namespace ZaDbTextAnnotation
