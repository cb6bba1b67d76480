// What the drawing pipeline asks of a database while it draws: linetype
// patterns, text styles and the named views of a layout.
#include <cmath>

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace zadb_pe_resources {
// Null throws too, as the cast of null gives null. The const is cast away because callers need a
// database they can change or open objects from.
ZaDbDatabase* databaseOf(const ZaRxObject* object) {
  ZaDbDatabase* db = dynamic_cast<ZaDbDatabase*>(const_cast<ZaRxObject*>(object));
  if (!db) throw ZaError(eNotThatKindOfClass);
  return db;
}

/// The current annotation scale when model-space linetypes follow it in
/// tiled mode; 1 otherwise and for a scale of about 0.
double linetypeDivisor(const ZaDbLinetypeTableRecord* record) {
  ZaDbDatabase* db = record->database();
  if (!db) return 1.0;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // Both settings must be on; in a paper layout, or with MSLTSCALE off, patterns keep their stored
  // size.
  if (!impl->getTILEMODE() || !impl->getMSLTSCALE()) return 1.0;
  ZaDbObjectContextManager* manager = db->objectContextManager();
  ZaDbObjectContextCollection* scales =
      manager ? manager->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  ZaSmartPtr<ZaDbObjectContext> current = scales ? scales->currentContext(record) : nullptr;
  ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbAnnotationScale::cast(current.get());
  double value = 1.0;
  if (!scale || scale->getScale(value) != eOk) return 1.0;
  // Callers divide by the result, so it must never be about zero.
  return std::fabs(value) < 1e-10 ? 1.0 : value;
}

// `divisor` must not be zero. With a scale of 0.5 a dash of 6 becomes 12, and shape offsets and
// shape size grow alike, so the pattern keeps its proportions.
void fillLinetype(const ZaDbLinetypeTableRecord* record, double divisor, ZaGiLinetype& linetype) {
  ZaGiLinetypeDashArray dashes;
  // Each dash is a copy, so the record's own pattern is not altered.
  for (ZaGiLinetypeDash dash : record->dashes()) {
    dash.length /= divisor;
    dash.shapeOffset.x /= divisor;
    dash.shapeOffset.y /= divisor;
    dash.shapeScale /= divisor;
    dashes.append(dash);
  }
  linetype.setDashes(dashes);
  // The length is divided like the dashes, so that it still matches their sum; a pattern without
  // dashes gets 0.
  linetype.setPatternLength(dashes.isEmpty() ? 0.0 : record->patternLength() / divisor);
}

struct NamedViewTarget {
  // `modelLayout` stays null when model space does not open.
  ZaDbObjectId layoutId, modelLayout;
  // Null when the caller gave no device; putNamedViewInfo stops early when a device was given but
  // has no view.
  ZaSmartPtr<ZaGsView> view;
  bool modelHelper = false;
};

// A view stored for the wanted layout is taken in every case. Otherwise, without a device,
// model-space views are taken for the model layout; with one, paper-space views are taken unless
// the device is a model helper.
bool takesView(const NamedViewTarget& t, const ZaDbViewTableRecord* record) {
  const ZaDbObjectId viewLayout = record->getLayout();
  if (viewLayout == t.layoutId) return true;
  if (!t.view) return !record->isPaperspaceView() && t.modelLayout == t.layoutId;
  return record->isPaperspaceView() && !t.modelHelper;
}

/// A device's view that the named views must face like; none when the
/// device is no layout helper or has no view.
ZaSmartPtr<ZaGsView> deviceView(ZaGsDevice* device, bool& modelHelper) {
  // Set before any view is looked for, so the caller's flag is valid even when the result is null.
  modelHelper = dynamic_cast<ZaGsModelLayoutHelper*>(device) != nullptr;
  auto* helper = dynamic_cast<ZaGsLayoutHelper*>(device);
  // The active view comes first here, and a paper helper's overall view serves only when there is
  // none.
  ZaSmartPtr<ZaGsView> view = helper ? helper->activeView() : nullptr;
  if (!view)
    if (auto* paper = dynamic_cast<ZaGsPaperLayoutHelper*>(device)) view = paper->overallView();
  return view;
}

// Adds one name and two opposite corners, so the points of name i are at 2i and 2i + 1 if the
// arrays started empty. A target of (10, 5) with a field of 8 by 4 gives (14, 7) and (6, 3).
void appendView(const NamedViewTarget& t, const ZaDbViewTableRecord* record, ZaArray<ZaString>& names,
                ZaArray<ZaGePoint3d>& points) {
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(record);
  if (!pe) return;
  const ZaGePoint3d centre = pe->target(record);
  const double w = pe->fieldWidth(record) / 2, h = pe->fieldHeight(record) / 2;
  ZaGePoint3d first(centre.x + w, centre.y + h, 0), second(centre.x - w, centre.y - h, 0);
  if (t.view) {
    const ZaGeVector3d eye = t.view->position() - t.view->target();
    // The corners are laid out along X and Y and mean something on the device only when both views
    // face the same way with the same up direction; other views are left out, name and points
    // together.
    if (!pe->upVector(record).isCodirectionalTo(t.view->upVector()) || !pe->direction(record).isCodirectionalTo(eye))
      return;
    const ZaGeMatrix3d toDevice = t.view->worldToDeviceMatrix();
    first.transformBy(toDevice);
    second.transformBy(toDevice);
  }
  names.append(record->getName());
  points.append(first);
  points.append(second);
}
}  // namespace zadb_pe_resources

ZaResult ZaDbDatabasePE::getLineTypeById(ZaRxObject* db, ZaDbStub* id, ZaGiLinetype& linetype) {
  ZaDbDatabase* database = zadb_pe_resources::databaseOf(db);
  ZaSmartPtr<ZaDbObject> object;
  // A null id is not opened; it is reported as eNullObjectId.
  ZaResult opened = ZaDbObjectId(id).isNull() ? eNullObjectId : ZaDbObjectId(id).openObject(object, ZaDb::kForRead);
  ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::cast(object.get());
  if (!record) {
    // On failure the caller still gets a usable linetype: no dashes and length 0, which draws
    // continuous.
    linetype.setDashes(ZaGiLinetypeDashArray());
    linetype.setPatternLength(0.0);
    linetype.setFlags(linetype.flags() & ~std::uint32_t(ZaGiLinetype::kByLayer));
    // An object that opened but is no linetype has no error of its own to pass on.
    return opened == eOk ? eNotThatKindOfClass : opened;
  }
  const bool byLayer = ZaDbObjectId(id) == ZaDbDatabaseImpl::getImpl(database)->dbIds().linetypeByLayer;
  const bool byBlock = !byLayer && ZaDbObjectId(id) == ZaDbDatabaseImpl::getImpl(database)->dbIds().linetypeByBlock;
  // ByLayer and ByBlock stand for another linetype, so the annotation scale is not applied to
  // them.
  zadb_pe_resources::fillLinetype(record.get(), byLayer || byBlock ? 1.0 : zadb_pe_resources::linetypeDivisor(record.get()),
                                  linetype);
  // Both marks are cleared before the right one is set, because `linetype` may be reused from an
  // earlier call; its other flags are kept.
  std::uint32_t flags = linetype.flags() & ~std::uint32_t(ZaGiLinetype::kByLayer | ZaGiLinetype::kByBlock);
  linetype.setFlags(flags | (byLayer ? ZaGiLinetype::kByLayer : 0u) | (byBlock ? ZaGiLinetype::kByBlock : 0u));
  return eOk;
}

ZaResult ZaDbDatabasePE::getTextStyleById(ZaRxObject* db, ZaDbStub* id, ZaGiTextStyle& style) {
  // Called only for its check: a wrong database throws, while a bad id below returns an error and
  // leaves `style` unchanged.
  zadb_pe_resources::databaseOf(db);
  if (ZaDbObjectId(id).isNull()) return eNullObjectId;
  ZaSmartPtr<ZaDbObject> object;
  const ZaResult opened = ZaDbObjectId(id).openObject(object, ZaDb::kForRead);
  if (opened != eOk) return opened;
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = ZaDbTextStyleTableRecord::cast(object.get());
  if (!record) return eNotThatKindOfClass;
  style = record->textStyle();
  return eOk;
}

// Results are appended; the arrays are not cleared first.
void ZaDbDatabasePE::putNamedViewInfo(ZaRxObject* db, ZaDbStub* layoutId, ZaArray<ZaString>& names,
                                      ZaArray<ZaGePoint3d>& points, ZaGsDevice* device) {
  ZaDbDatabase* database = zadb_pe_resources::databaseOf(db);
  ZaSmartPtr<ZaDbObject> object = database->getViewTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  zadb_pe_resources::NamedViewTarget t;
  t.layoutId = ZaDbObjectId(layoutId);
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(database->modelSpaceId().openObject(ZaDb::kForRead).get());
  if (model) t.modelLayout = model->getLayoutId();
  if (device) {
    t.view = zadb_pe_resources::deviceView(device, t.modelHelper);
    // A device without a view has nothing the named views could be compared with, so none is
    // reported.
    if (!t.view) return;
  }
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbViewTableRecord> record = ZaDbViewTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (record && zadb_pe_resources::takesView(t, record.get()))
      zadb_pe_resources::appendView(t, record.get(), names, points);
  }
}
