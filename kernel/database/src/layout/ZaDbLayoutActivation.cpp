// A layout becoming current: the paper-space header variables, the overall
// viewport and default page of a paper layout without viewports, the
// viewports synchronised with the views, and the scene objects (suns) of
// viewports and viewport records.
#include <cmath>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/objects/ZaDbSun.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zadb_layout_activation {

constexpr double kZeroTol = 1e-10;

// With `throwing`, a table that cannot be opened or has the wrong type raises an error. Without it
// the result is null, which the caller must expect, as onInitialActivation does.
ZaSmartPtr<ZaDbObject> openActiveRecord(ZaDbDatabase* db, bool throwing) {
  ZaSmartPtr<ZaDbObject> table;
  if (throwing) table = db->getViewportTableId().safeOpenObject();
  else db->getViewportTableId().openObject(table, ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> vports = ZaDbSymbolTable::cast(table.get());
  if (!vports) return throwing ? throw ZaError(eNotThatKindOfClass) : ZaSmartPtr<ZaDbObject>();
  const ZaDbObjectId id = vports->getAt(ZaDbFileLiterals::kViewportActive);
  if (throwing) return id.safeOpenObject();
  ZaSmartPtr<ZaDbObject> record;
  id.openObject(record, ZaDb::kForRead);
  return record;
}

void copySheetVariables(ZaDbDatabase* db, const ZaDbLayout* layout) {
  db->setPSLTSCALE(layout->getPSLTSCALE());
  db->setPLIMCHECK(layout->getLIMCHECK());
  db->setPINSBASE(layout->getINSBASE());
}

// A viewport made for a layout without any: on layer "0" with the drawing's
// defaults; it becomes the layout's overall viewport.
ZaSmartPtr<ZaDbViewport> newOverallViewport(ZaDbLayout* layout, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layout->getBlockTableRecordId().safeOpenObject(ZaDb::kForWrite).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::createObject();
  block->appendZaDbEntity(viewport.get());
  viewport->setDatabaseDefaults(db);
  viewport->setLayer(ZaDbFileLiterals::kLayerZero, true, false);
  // The page comes first: setupPaperSettings may write PLIMMIN and PLIMMAX, from which
  // setupOverallViewport takes the viewport's size and centre.
  ZaDbLayoutImpl::setupPaperSettings(layout, db);
  ZaDbLayoutImpl::setupOverallViewport(layout, db, viewport.get());
  return viewport;
}

// The first listed viewport, erased ones included; unerased when erased.
ZaSmartPtr<ZaDbViewport> openFirstViewport(const ZaDbLayoutImpl& d) {
  if (d.m_viewports.empty() || d.m_viewports.front().isNull()) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (d.m_viewports.front().openObject(object, ZaDb::kForRead, true) != eOk) return {};
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
  if (viewport && viewport->isErased()) {
    viewport->upgradeOpen();
    viewport->erase(false);
  }
  return viewport;
}

// An empty list and a list of nulls both count as none. An erased viewport still counts as
// present, so activatePaper restores it through openFirstViewport when it is listed first, and
// makes no other.
bool hasNoViewport(const ZaDbLayoutImpl& d) {
  for (const ZaDbObjectId& id : d.m_viewports)
    if (!id.isNull()) return false;
  return true;
}

void setPaperLimits(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaGeVector2d& shift) {
  db->setPLIMMIN(layout->getLIMMIN() + shift);
  db->setPLIMMAX(layout->getLIMMAX() + shift);
}

// Limits from the layout; moved by the plot origin when a default page was
// just filled for a layout that has a viewport.
void limitsOfExistingPage(ZaDbLayout* layout, ZaDbDatabase* db, bool hasViewport) {
  // False means the layout already had a paper size, so its own limits are used unmoved.
  if (!ZaDbLayoutImpl::setupPaperSettings(layout, db)) return setPaperLimits(db, layout, ZaGeVector2d());
  // Without a viewport, the limits that setupPaperSettings has just written stay.
  if (!hasViewport) return;
  double x = 0, y = 0;
  layout->getPlotOrigin(x, y);
  // The axes are exchanged because the default page is turned by 90 degrees: a plot origin of
  // (7.5, 20) moves a corner at (0, 0) to (-20, -7.5).
  setPaperLimits(db, layout, ZaGeVector2d(-y, -x));
}

// With a floating viewport after the first, the last active one takes the
// model-space UCS.
void syncLastActive(ZaDbLayout* layout, const ZaDbLayoutImpl& d) {
  int live = 0;
  for (const ZaDbObjectId& id : d.m_viewports) live += !id.isNull() && !id.isErased();
  // Null and erased entries are not counted. A single live viewport leaves no floating one beside
  // the overall viewport, so there is nothing to synchronise.
  if (live < 2) return;
  ZaSmartPtr<ZaDbObjectIterator> activity = zadbNewViewportsActivityIterator(layout);
  if (activity->done()) return;
  ZaSmartPtr<ZaDbViewport> active = ZaDbViewport::cast(activity->objectId().safeOpenObject().get());
  if (active) ZaDbViewportImpl::syncMs(active.get(), true);
}

// The lists are validated before they are judged empty. The overall viewport and the limits are
// settled before the extents are read, so a newly made viewport already exists by then.
void activatePaper(ZaDbLayout* layout, ZaDbDatabase* db) {
  copySheetVariables(db, layout);
  const ZaDbLayoutImpl& d = *ZaDbLayoutImpl::getImpl(layout)->validateLists();
  ZaSmartPtr<ZaDbViewport> overall;
  // No viewport is made while the database is undoing, as that would add an object in the middle
  // of it; openFirstViewport then returns null for the same list.
  if (hasNoViewport(d) && !ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo()) {
    overall = newOverallViewport(layout, db);
  } else {
    overall = openFirstViewport(d);
    limitsOfExistingPage(layout, db, overall != nullptr);
  }
  ZaGeExtents3d extents;
  layout->getGeomExtents(extents);
  db->setPEXTMIN(extents.minPoint());
  db->setPEXTMAX(extents.maxPoint());
  if (overall) ZaDbViewportImpl::syncPs(overall.get(), true);
  syncLastActive(layout, d);
}

// Paper size and margins are in millimetres for both pages, the limits in the page's own units.
// The pages are used turned by 90 degrees, so the limits span `height` along x and `width` along
// y, starting at minus the bottom and minus the left margin.
struct PageDefaults {
  double height, width, top, right, bottom, left;
  const wchar_t* media;
  ZaGePoint2d limMin, limMax;
};

const PageDefaults kMetricPage{297, 210, 20, 7.5, 20, 7.5, ZaDbFileLiterals::kDefaultMetricMedia,
                               ZaGePoint2d(-20, -7.5), ZaGePoint2d(277, 202.5)};
// 279.4 by 215.9 mm is 11 by 8.5 inches, which the limits span: -0.25 to 10.75 and -0.25 to 8.25.
// The 0.25 inch is the 6.35 mm margin.
const PageDefaults kImperialPage{279.4, 215.9, 6.35001, 6.35001, 6.35, 6.35, ZaDbFileLiterals::kDefaultImperialMedia,
                                 ZaGePoint2d(-0.25, -0.25), ZaGePoint2d(10.75, 8.25)};

// A sun that the object owns: a copy of `model` when it is one, else new.
ZaDbObjectId newSun(ZaDbDatabase* db, const ZaDbObjectId& owner, const ZaDbObjectId& model);

void giveRecordSun(ZaDbViewportTableRecord* record, ZaDbDatabase* db);
void giveViewportSun(ZaDbViewport* viewport, ZaDbDatabase* db);

}  // namespace zadb_layout_activation

// Opens the layout for read; setupPaperSettings upgrades it if a default page has to be filled.
// The model layout touches no paper-space variables and only synchronises the active viewport
// record.
void ZaDbLayoutImpl::activated() {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(objectId().safeOpenObject().get());
  ZaDbDatabase* db = layout ? layout->database() : nullptr;
  if (!db) throw ZaError(eNoDatabase);
  if (!isModelLayout()) return zadb_layout_activation::activatePaper(layout.get(), db);
  ZaSmartPtr<ZaDbViewportTableRecord> record =
      ZaDbViewportTableRecord::cast(zadb_layout_activation::openActiveRecord(db, true).get());
  if (record) ZaDbViewportTableRecordImpl::sync(record.get(), true);
}

// Returns true only when a default page was filled in, which limitsOfExistingPage uses to choose
// the limits. If either side is near zero the size counts as unset: 297 by 0 is replaced as a
// whole, with margins, media and device.
bool ZaDbLayoutImpl::setupPaperSettings(ZaDbLayout* layout, ZaDbDatabase* db) {
  double width = 0, height = 0;
  layout->getPlotPaperSize(width, height);
  if (std::fabs(height) > zadb_layout_activation::kZeroTol && std::fabs(width) > zadb_layout_activation::kZeroTol)
    return false;
  const bool metric = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
  const zadb_layout_activation::PageDefaults& page =
      metric ? zadb_layout_activation::kMetricPage : zadb_layout_activation::kImperialPage;
  // The layout may be open for read only, and the fields below are written directly through the
  // impl.
  layout->upgradeOpen();
  ZaDbLayoutImpl* d = getImpl(layout);
  layout->assertWriteEnabled();
  d->m_plotRotation = ZaDbPlotSettings::k90degrees;
  d->m_plotType = ZaDbPlotSettings::kLayout;
  d->m_plotCfgName = ZaDbFileLiterals::kNoneDevice;
  if (metric) d->m_paperUnits = ZaDbPlotSettings::kMillimeters;
  d->m_paperHeight = page.height, d->m_paperWidth = page.width;
  d->m_topMargin = page.top, d->m_rightMargin = page.right;
  d->m_bottomMargin = page.bottom, d->m_leftMargin = page.left;
  d->m_canonicalMediaName = page.media;
  db->setPLIMMIN(page.limMin);
  db->setPLIMMAX(page.limMax);
  return true;
}

// Fits the viewport around the paper limits. With the metric page, (-20, -7.5) to (277, 202.5)
// gives a size of 297 by 210 and a centre of (128.5, 97.5); the viewport becomes 314.226 wide and
// 222.18 high.
void ZaDbLayoutImpl::setupOverallViewport(ZaDbLayout* layout, ZaDbDatabase* db, ZaDbViewport* viewport) {
  const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(db);
  ZaGeVector2d size = header->getPLIMMAX() - header->getPLIMMIN();
  // Limits that span nothing would give a viewport without size, so the paper size is used, still
  // measured from PLIMMIN.
  if (std::fabs(size.x) <= zadb_layout_activation::kZeroTol || std::fabs(size.y) <= zadb_layout_activation::kZeroTol)
    layout->getPlotPaperSize(size.x, size.y);
  const ZaGePoint2d centre = header->getPLIMMIN() + size / 2.0;
  viewport->setCenterPoint(ZaGePoint3d(centre.x, centre.y, 0));
  viewport->setViewCenter(centre);
  // Enlarged after the centre is computed, so the extra is spread evenly around the page.
  size *= 1.058;
  viewport->setWidth(size.x);
  viewport->setHeight(size.y);
  viewport->setViewHeight(size.y);
  // The viewport must be open for write on entry and is left open for read.
  viewport->downgradeOpen();
}

void ZaDbLayoutImpl::onInitialActivation(ZaDbLayout* layout) {
  ZaDbDatabase* db = layout->database();
  if (!db) return;
  // The sun comes with the scene classes; without them there is none to
  // give, as when a viewport record synchronises.
  if (ZaDbSun::desc()) {
    ZaSmartPtr<ZaDbObject> active;
    // Opened without throwing: a null `active` is accepted by zadbInitializeViewportSceneOEObjects
    // and just means no sun.
    if (getImpl(layout)->isModelLayout()) active = zadb_layout_activation::openActiveRecord(db, false);
    else layout->activeViewportId().openObject(active, ZaDb::kForRead);
    zadbInitializeViewportSceneOEObjects(active.get());
  }
  zadbInitialUpdateViewTableRecordCameras(db);
}

namespace zadb_layout_activation {

ZaSmartPtr<ZaDbObject> makeSunObject() {
  ZaRxObjectPtr made = zarxCreateObject(ZaDbFileLiterals::kSunClassName);
  // The class may belong to an application not loaded yet, so a failed first try loads it and
  // tries once more before giving up with an error.
  if (!made) {
    if (ZaRxDynamicLinker* linker = zarxDynamicLinker()) linker->loadApp(ZaDbFileLiterals::kSunAppName, true);
    made = zarxCreateObject(ZaDbFileLiterals::kSunClassName);
  }
  ZaSmartPtr<ZaDbObject> sun = ZaDbObject::cast(made.get());
  if (!sun) throw ZaError(ZaString(ZaDbFileLiterals::kSunClassName) + ZaDbFileLiterals::kClassNotFoundSuffix);
  return sun;
}

// A null id, a model that cannot be opened and an object whose class name is not exactly the sun's
// all lead to a new sun. The result is added to the database under `owner`, and the caller must
// store the returned id.
ZaDbObjectId newSun(ZaDbDatabase* db, const ZaDbObjectId& owner, const ZaDbObjectId& model) {
  ZaSmartPtr<ZaDbObject> source;
  if (!model.isNull()) model.openObject(source, ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> sun;
  if (source && source->isA()->name() == ZaDbFileLiterals::kSunClassName) sun = ZaDbObject::cast(source->clone().get());
  if (!sun) sun = makeSunObject();
  return db->addZaDbObject(sun.get(), owner);
}

// Opens `object` for write for the duration when it was open for read.
class ScopedWrite {
 public:
  // Remembers whether it did the upgrade itself, so that an object that came open for write stays
  // so afterwards. The pointer is not owned: the object must outlive the guard.
  explicit ScopedWrite(ZaDbObject* object) : m_object(object), m_upgraded(!object->isWriteEnabled()) {
    if (m_upgraded) object->upgradeOpen();
  }
  ~ScopedWrite() {
    if (!m_upgraded) return;
    m_object->downgradeOpen();
  }
  ScopedWrite(const ScopedWrite&) = delete;
  ScopedWrite& operator=(const ScopedWrite&) = delete;

 private:
  ZaDbObject* m_object;
  bool m_upgraded;
};

void giveRecordSun(ZaDbViewportTableRecord* record, ZaDbDatabase* db) {
  // Tested before the upgrade, so a record that has a sun is not opened for write and repeated
  // calls add nothing.
  if (!record->sunId().isNull()) return;
  ScopedWrite write(record);
  record->vportImpl()->m_view.m_sunId = newSun(db, record->objectId(), ZaDbObjectId());
}

// The sun of the model space's "*Active" record, for floating viewports.
ZaDbObjectId activeRecordSun(ZaDbDatabase* db, const ZaDbViewport* viewport) {
  ZaSmartPtr<ZaDbBlockTableRecord> paper = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  ZaSmartPtr<ZaDbLayout> layout = paper ? ZaDbLayout::cast(paper->getLayoutId().safeOpenObject().get()) : nullptr;
  // The null id makes newSun create a fresh sun for the overall viewport, where a floating one
  // copies the active record's.
  if (layout && layout->overallVportId() == viewport->objectId()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::cast(openActiveRecord(db, true).get());
  return record ? record->sunId() : ZaDbObjectId();
}

void giveViewportSun(ZaDbViewport* viewport, ZaDbDatabase* db) {
  if (!viewport->sunId().isNull()) return;
  ScopedWrite write(viewport);
  const ZaDbObjectId model = activeRecordSun(db, viewport);
  viewport->assertWriteEnabled();
  ZaDbViewportImpl::getImpl(viewport)->m_sunId = newSun(db, viewport->objectId(), model);
}

}  // namespace zadb_layout_activation

// Chooses by type: a viewport record gets a new sun, a viewport one modelled on the active
// record's, other objects nothing. An object that already has a sun keeps it.
void zadbInitializeViewportSceneOEObjects(ZaDbObject* object) {
  ZaDbDatabase* db = object ? object->database() : nullptr;
  if (!db) return;
  const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // Passes that record no undo (a new drawing being set up) make no sun:
  // a new drawing keeps the handles of its standard objects.
  if (impl->isPerformingDatabaseUndo() || impl->isDatabaseConverting() || impl->isUndoRecordingDisabled()) return;
  if (ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::cast(object))
    return zadb_layout_activation::giveRecordSun(record.get(), db);
  if (ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object))
    zadb_layout_activation::giveViewportSun(viewport.get(), db);
}

// TODO-INTEGRATION: waits for the camera module (an empty stand-in now),
// whose InitialUpdateViewTableRecordCameras is called here.
void zadbInitialUpdateViewTableRecordCameras(ZaDbDatabase* db) {
  ZaRxDynamicLinker* linker = db ? zarxDynamicLinker() : nullptr;
  if (linker) linker->loadApp(ZaDbFileLiterals::kCameraModuleName, true);
}
