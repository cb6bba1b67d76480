/*
 * Prepares a graphics device to show or plot a layout, and supplies the palette and lineweight
 * table for it. The two public set-up calls decide between model and paper and return a helper
 * that holds the views. A model layout gets its views from the active records of the viewport
 * table, a paper layout gets one for the whole sheet and more for its floating viewports. Setting
 * up paper may also change the drawing, adding a sheet viewport or a default page, and this has to
 * happen before the views are built. The palette is set by a separate call.
 */
#include <algorithm>
#include <array>

#include "runtime/color/ColorMapping.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/gicontext/ZaGiFilteredContextForDbDatabase.h"
#include "runtime/ed/ZaSelectionSet.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaAveModule, ZaRxModule)

ZaSmartPtr<ZaRxIterator> ZaRxArrayIterator::createObject(const ZaRxObjectPtrArray& objects) {
  auto it = ZaRxObjectImpl<ZaRxArrayIterator, ZaRxIterator>::createObject();
  auto* array = static_cast<ZaRxArrayIterator*>(it.get());
  array->m_objects = objects;
  array->start();
  return it;
}

// The result tells whether there is an object at the new position. From the first of two objects
// the first call gives true and the second false; further calls leave the position where it is.
bool ZaRxArrayIterator::next() {
  if (done()) return false;
  ++m_position;
  return !done();
}

ZaRxObjectPtr ZaRxArrayIterator::object() const { return done() ? ZaRxObjectPtr() : m_objects[m_position]; }

namespace zadb_gs_manager {

// The drawing's lights from the lights module, when there is one and it
// finds any.
ZaSmartPtr<ZaRxArrayIterator> getLights(ZaDbDatabase* db) {
  // Without a linker or the module the drawing just has no lights to offer, but a module of the
  // wrong class is an error. An empty find also gives null, so callers need a single test.
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  ZaRxModulePtr module = linker ? linker->loadApp(ZaDbFileLiterals::kLightsModuleName, true) : ZaRxModulePtr();
  if (!module) return {};
  ZaSmartPtr<ZaAveModule> lights = ZaAveModule::cast(module.get());
  if (!lights) throw ZaError(eNotThatKindOfClass);
  ZaRxObjectPtrArray found;
  lights->collectLights(db, found);
  if (found.isEmpty()) return {};
  ZaSmartPtr<ZaRxIterator> it = ZaRxArrayIterator::createObject(found);
  return ZaSmartPtr<ZaRxArrayIterator>(static_cast<ZaRxArrayIterator*>(it.get()));
}

void initViewLights(ZaGsView& view, ZaRxArrayIterator* lights) {
  if (!lights) return;
  // One iterator serves all views, so it is rewound for each; otherwise a second view would start
  // where the first one stopped.
  lights->start();
  view.initLights(lights);
}

// With raise set, a wrong class throws, so callers may use the result at once. Without it the
// result can be null and must be tested.
template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id, bool raise) {
  ZaSmartPtr<ZaDbObject> object = raise ? id.safeOpenObject() : id.openObject();
  ZaSmartPtr<T> typed = T::cast(object.get());
  if (raise && !typed) throw ZaError(eNotThatKindOfClass);
  return typed;
}

// The view of a tiled viewport record: its centre (in the view plane, from
// the target) and height, seen along its direction and turned by its twist.
// False when the record holds no usable view.
bool setRecordView(ZaGsView& view, const ZaDbSymbolTableRecord* record) {
  auto* vport = dynamic_cast<const ZaDbAbstractViewTableRecord*>(record);
  if (!vport) return false;
  const ZaViInfo& info = vport->viewImpl()->m_view;
  const double height = info.m_viewHeight, width = vport->viewImpl()->m_viewWidth;
  // Written as "not greater" so that a NaN size is turned down along with zero and negative ones.
  // A zero direction must be refused before it is normalised.
  if (!(height > 1e-10) || !(width > 1e-10) || info.m_viewDirection.isZeroLength()) return false;
  const ZaGeVector3d dir = info.m_viewDirection.normal();
  // The horizontal axis of the view is Z cross direction. Looking straight down, that product is
  // zero and the X axis stands in, which makes up = Z cross X = Y, the usual plan view.
  ZaGeVector3d xAxis = ZaGeVector3d::kZAxis.crossProduct(dir);
  xAxis = xAxis.isZeroLength() ? ZaGeVector3d::kXAxis : xAxis.normal();
  ZaGeVector3d up = dir.crossProduct(xAxis).normal();
  // Both axes turn together about the view direction, so they stay at right angles. This comes
  // before the centre is applied, because the centre is measured along the turned axes.
  xAxis.rotateBy(-info.m_twist, dir);
  up.rotateBy(-info.m_twist, dir);
  // In an untwisted plan view with its target at the origin, a centre of (5, 3) moves the target
  // to (5, 3, 0). The eye then sits one unit from it along the direction.
  const ZaGePoint3d target = info.m_viewTarget + xAxis * info.m_viewCenter.x + up * info.m_viewCenter.y;
  view.setView(target + dir, target, up, width, height);
  return true;
}

// The record's view, or without one a view down on the drawing's extents
// (or its limits when they are unset).
void setModelView(ZaGsView& view, ZaDbDatabase& db, const ZaDbSymbolTableRecord* record) {
  if (setRecordView(view, record)) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(&db);
  ZaGePoint3d lo = impl->getEXTMIN(), hi = impl->getEXTMAX();
  // A minimum above the maximum marks extents that were never set; the limits are used then,
  // placed at height 0.
  if (lo.x > hi.x || lo.y > hi.y) {
    lo = ZaGePoint3d(impl->getLIMMIN().x, impl->getLIMMIN().y, 0.0);
    hi = ZaGePoint3d(impl->getLIMMAX().x, impl->getLIMMAX().y, 0.0);
  }
  // Extents from (0, 0) to (10, 4) give the target (5, 2) and a 10 by 4 view. The lower bound of
  // 1e-6 keeps a drawing without width or height from asking for a view of size zero.
  const ZaGePoint3d target((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0);
  view.setView(target + ZaGeVector3d::kZAxis, target, ZaGeVector3d::kYAxis, std::max(hi.x - lo.x, 1e-6),
               std::max(hi.y - lo.y, 1e-6));
}

// The table applies only on screen with lineweight display on. Plotting and a display with
// lineweights off both take the scale of 0 instead.
void setModelLineweights(ZaGsView& view, bool plot, bool lwDisplay, const std::vector<std::uint8_t>& table) {
  if (!plot && lwDisplay)
    view.setLineweightEnum(int(table.size()), table.data(), nullptr);
  else
    view.setLineweightToDcScale(0.0);
}

// The comparison ignores case, and 0 means equal.
bool isActiveViewportName(const ZaString& name) { return name.iCompare(ZaDbFileLiterals::kViewportActive) == 0; }

// Makes one view for each active record of the viewport table, all showing the model-space block
// through the helper's one model.
ZaSmartPtr<ZaGsLayoutHelper> setupModelViews(ZaGsDevice* device, ZaGiContextForDbDatabase* context) {
  device->setUserGiContext(context);
  ZaDbDatabase* db = context->getDatabase();
  ZaSmartPtr<ZaDbBlockTableRecord> ms = openFor<ZaDbBlockTableRecord>(db->modelSpaceId(), true);
  ZaSmartPtr<ZaDbLayout> layout = openFor<ZaDbLayout>(ms->getLayoutId(), true);
  auto helper = ZaGsModelLayoutHelperImpl::createObject(device, layout->objectId());
  ZaSmartPtr<ZaDbSymbolTable> table = openFor<ZaDbSymbolTable>(db->getViewportTableId(), true);
  const bool plot = context->isPlotGeneration();
  const bool lwDisplay = ZaDbDatabaseImpl::getImpl(db)->getLWDISPLAY();
  std::vector<std::uint8_t> lineweights;
  ZaDbBaseHostAppServices* base = db->appServices();
  auto* host = dynamic_cast<ZaDbHostAppServices*>(base);
  // The scale comes from the drawing host; without one, 0.55 is used.
  ZaDbGsManager::modelLWeights(lineweights, host ? host->getLWDISPSCALE() : 0.55);
  ZaSmartPtr<ZaRxArrayIterator> lights = getLights(db);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord();
    // Several records can carry the active name, one for each tile on the screen, so the loop goes
    // on after a match.
    if (!record || !isActiveViewportName(record->getName())) continue;
    ZaSmartPtr<ZaGsView> view = helper->createView();
    context->fillGsClientViewInfo(record->objectId(), *view);
    helper->addView(view.get());
    setModelView(*view, *db, record.get());
    view->add(ms.get(), helper->gsModel());
    setModelLineweights(*view, plot, lwDisplay, lineweights);
    view->setViewportBorderVisibility(false);
    initViewLights(*view, lights.get());
    if (!plot) continue;
    // A plot uses only the first active record: its view is stretched over the whole device and
    // the loop ends.
    view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
    break;
  }
  // Initial activation runs before the active viewport id is read, since it may still affect the
  // layout's viewports.
  ZaDbLayoutImpl::onInitialActivation(layout.get());
  helper->setActiveViewport(layout->activeViewportId());
  static_cast<ZaGsModelLayoutHelperImpl*>(helper.get())->attachLinkReactors();
  return ZaSmartPtr<ZaGsLayoutHelper>(helper.get());
}

// The sheet seen whole: the layout's limits, or the paper limits of the
// database when the layout has none.
void setOverallView(ZaGsView& view, const ZaDbLayout& layout) {
  ZaGePoint2d lo = layout.getLIMMIN(), hi = layout.getLIMMAX();
  // Limits that lack a width or a height are replaced by a fixed rectangle of 12 by 9 from the
  // origin, which puts the target at (6, 4.5).
  if (!(hi.x > lo.x && hi.y > lo.y)) lo = ZaGePoint2d(0.0, 0.0), hi = ZaGePoint2d(12.0, 9.0);
  const ZaGePoint3d target((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0);
  view.setView(target + ZaGeVector3d::kZAxis, target, ZaGeVector3d::kYAxis, hi.x - lo.x, hi.y - lo.y);
}

// A sheet viewport for a layout whose own is missing or erased, in the
// drawing's defaults and sized for its measurement. It goes on layer "0"
// rather than the current layer, as activation places a sheet viewport and
// as the viewport audit demands of one.
ZaDbObjectId addOverallViewport(const ZaDbLayout& layout, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layout.getBlockTableRecordId().safeOpenObject(ZaDb::kForWrite).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::createObject();
  // The viewport is appended to the layout's block before its defaults, layer and size are set, so
  // from here on it has an id and belongs to the drawing.
  const ZaDbObjectId id = block->appendZaDbEntity(viewport.get());
  viewport->setDatabaseDefaults(db);
  viewport->setLayer(ZaDbFileLiterals::kLayerZero, true, false);
  // An English drawing gets 8.4 by 6.4, any other 205.6 by 156, each in the drawing's own units.
  const bool imperial = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kEnglish;
  viewport->setWidth(imperial ? 8.4 : 205.6);
  viewport->setHeight(imperial ? 6.4 : 156.0);
  viewport->setViewHeight(viewport->height());
  viewport->zoomExtents();
  return id;
}

// The new sheet viewport heads the layout's list, ahead of the erased one
// it replaces, so that a later set-up finds it.
void makeOverall(ZaDbLayout* layout, const ZaDbObjectId& id) {
  if (layout->overallVportId() == id) return;
  if (!layout->isWriteEnabled()) layout->upgradeOpen();
  layout->assertWriteEnabled();
  std::vector<ZaDbObjectId>& list = ZaDbLayoutImpl::getImpl(layout)->validateLists()->m_viewports;
  auto found = std::find(list.begin(), list.end(), id);
  // The rotation brings the id to the front and keeps the others in order: E, A, B, N becomes N,
  // E, A, B. An id that is not listed leaves the list as it is.
  if (found != list.end()) std::rotate(list.begin(), found, found + 1);
}

// A default page filled for a layout without a paper size plots its
// extents scaled to fit; the paper limits become the page's sheet.
void setupDefaultPage(ZaDbLayout* layout, ZaDbDatabase* db) {
  // False here means no default page was filled in, and the layout's plot settings and the paper
  // limits must then stay untouched.
  if (!ZaDbLayoutImpl::setupPaperSettings(layout, db)) return;
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  ZaDbPlotSettingsValidator* validator = host ? host->plotSettingsValidator() : nullptr;
  if (!validator) return;
  if (!layout->isWriteEnabled()) layout->upgradeOpen();
  validator->setStdScaleType(layout, ZaDbPlotSettings::kScaleToFit);
  validator->setPlotType(layout, ZaDbPlotSettings::kExtents);
  ZaGeExtents2d paper;
  ZaDbLayoutImpl::getLayoutPaperExtents(layout, paper);
  db->setPLIMMIN(paper.minPoint());
  db->setPLIMMAX(paper.maxPoint());
}

// The layout's sheet viewport, made when missing, and its default page;
// both stay in the drawing. Nothing is made while undo runs.
ZaDbObjectId prepareSheet(ZaDbLayout* layout, ZaDbDatabase* db) {
  ZaDbObjectId overall = layout->overallVportId();
  // The id returned during undo may be null or erased, which addOverallView allows for.
  if (ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo()) return overall;
  if (overall.isNull() || overall.isErased()) {
    overall = addOverallViewport(*layout, db);
    makeOverall(layout, overall);
  }
  // Reached also when the sheet viewport already existed, because a layout can have its viewport
  // and still lack a paper size.
  setupDefaultPage(layout, db);
  return overall;
}

// The sheet's view, seen as its overall viewport shows it. A layout whose
// overall viewport is gone (set up while undo runs) is seen whole by its
// limits, through a view that keeps no viewport object.
ZaSmartPtr<ZaGsView> addOverallView(ZaGsPaperLayoutHelper& helper, const ZaDbLayout& layout,
                                    const ZaDbObjectId& overallId, ZaGiContextForDbDatabase* context) {
  ZaSmartPtr<ZaDbViewport> sheet;
  // Opened without raising, so a viewport that cannot be had gives null and the view falls back on
  // the layout's limits.
  if (!overallId.isNull()) sheet = openFor<ZaDbViewport>(overallId, false);
  ZaSmartPtr<ZaGsView> overall = helper.createView();
  context->fillGsClientViewInfo(sheet ? sheet->objectId() : ZaDbObjectId(), *overall);
  // The bit is added to the flags already present rather than replacing them.
  overall->setClientViewportFlags(overall->clientViewportFlags() | 2u);
  helper.addView(overall.get());
  helper.makeViewOverall(overall.get());
  if (sheet)
    helper.initGsView(overall.get(), sheet.get());
  else
    setOverallView(*overall, layout);
  return overall;
}

// A view for each floating viewport that shows something, most recently
// active first; a filtered context's selection keeps only its own.
void addFloatingViews(ZaGsPaperLayoutHelper& helper, const ZaDbLayout& layout, const ZaDbObjectId& overallId,
                      ZaGiContextForDbDatabase* context) {
  auto* filtered = dynamic_cast<ZaGiFilteredContextForDbDatabase*>(context);
  // Null for a context that does not filter, or one without a selection; every viewport then
  // passes the membership test below.
  const ZaSelectionSet* selection = filtered ? filtered->getSelectionSet() : nullptr;
  for (auto it = zadbNewViewportsActivityIterator(&layout); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(it->objectId().safeOpenObject().get());
    // The sheet viewport is left out because addOverallView has already given it a view.
    if (!viewport || viewport->objectId() == overallId || !zaGsViewportHasArea(*viewport)) continue;
    if (selection && !selection->isMember(viewport->objectId())) continue;
    ZaSmartPtr<ZaGsView> view = helper.addViewport(viewport.get());
    // A viewport that is switched off still gets its view, only hidden, so the helper knows it.
    if (!viewport->isOn() && view->isVisible()) view->hide();
  }
}

// The sheet is prepared first, since activation and the views depend on the viewport it may
// create. The overall view is added next, and the floating ones after it.
ZaSmartPtr<ZaGsLayoutHelper> setupPaperViews(ZaGsDevice* device, const ZaDbObjectId& layoutId,
                                             ZaGiContextForDbDatabase* context) {
  device->setUserGiContext(context);
  auto helper = ZaGsPaperLayoutHelperImpl::createObject(device, layoutId);
  ZaSmartPtr<ZaDbLayout> layout = openFor<ZaDbLayout>(layoutId, true);
  const ZaDbObjectId overallId = prepareSheet(layout.get(), context->getDatabase());
  ZaDbLayoutImpl::onInitialActivation(layout.get());
  ZaSmartPtr<ZaGsView> overall = addOverallView(*helper, *layout, overallId, context);
  // The overall view draws two things: the layout object itself and then the contents of its
  // paper-space block.
  overall->add(layout.get(), helper->gsModel());
  overall->add(openFor<ZaDbBlockTableRecord>(layout->getBlockTableRecordId(), true).get(), helper->gsModel());
  addFloatingViews(*helper, *layout, overallId, context);
  // If the helper cannot make the layout's active viewport current, the sheet view becomes the
  // active one.
  if (!helper->setActiveViewport(layout->activeViewportId())) helper->makeViewActive(overall.get());
  static_cast<ZaGsPaperLayoutHelperImpl*>(helper.get())->attachLinkReactors();
  return ZaSmartPtr<ZaGsLayoutHelper>(helper.get());
}

}  // namespace zadb_gs_manager

ZaSmartPtr<ZaGsLayoutHelper> ZaDbGsManager::setupActiveLayoutViews(ZaGsDevice* device,
                                                                   ZaGiContextForDbDatabase* context) {
  ZaDbDatabase* db = context->getDatabase();
  if (ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) return zadb_gs_manager::setupModelViews(device, context);
  // Opened without raising because a missing paper-space block has its own way out: a device that
  // is itself a layout helper is handed back as it is, and a null device gives a null helper.
  auto ps = zadb_gs_manager::openFor<ZaDbBlockTableRecord>(db->paperSpaceId(), false);
  if (ps) return zadb_gs_manager::setupPaperViews(device, ps->getLayoutId(), context);
  if (!device) return {};
  auto helper = ZaGsLayoutHelper::cast(device);
  if (!helper) throw ZaError(eNotThatKindOfClass);
  return helper;
}

// The choice rests on the layout's block, not on TILEMODE, so a layout that is not current can be
// set up without switching to it.
ZaSmartPtr<ZaGsLayoutHelper> ZaDbGsManager::setupLayoutViews(const ZaDbObjectId& layoutId, ZaGsDevice* device,
                                                             ZaGiContextForDbDatabase* context) {
  ZaDbDatabase* db = context->getDatabase();
  auto layout = zadb_gs_manager::openFor<ZaDbLayout>(layoutId, true);
  if (layout->getBlockTableRecordId() == db->modelSpaceId()) return zadb_gs_manager::setupModelViews(device, context);
  return zadb_gs_manager::setupPaperViews(device, layoutId, context);
}

namespace zadb_gs_manager {
bool isPaperTarget(ZaGiContextForDbDatabase* context, const ZaDbObjectId& layoutId) {
  // A null id stands for the active layout, so TILEMODE decides. A given layout is compared with
  // the model space of its own database.
  if (layoutId.isNull()) return !ZaDbDatabaseImpl::getImpl(context->getDatabase())->getTILEMODE();
  auto layout = openFor<ZaDbLayout>(layoutId, true);
  return layout->getBlockTableRecordId() != layout->database()->modelSpaceId();
}
}  // namespace zadb_gs_manager

void ZaDbGsManager::setupPalette(ZaGsDevice* device, ZaGiContextForDbDatabase* context,
                                 const ZaDbObjectId& layoutId, std::uint32_t background) {
  const bool paper = zadb_gs_manager::isPaperTarget(context, layoutId);
  std::uint32_t color = background & 0xFFFFFFu;
  // A top byte of 0 means no background was given, and white is used for paper, black for the
  // model. So 0xFF000000 stays black on paper, whereas 0 turns into white there.
  if ((background >> 24) == 0) color = paper ? 0xFFFFFFu : 0u;
  const std::uint32_t* palette = context->isPlotGeneration() && zacmIsBackgroundLight(color)
                                     ? zacmZevuPlotPalette()
                                     : zacmZevuPalette(color);
  // The palette is copied because entry 0 is replaced by the background colour, and the source
  // table must not change.
  std::array<std::uint32_t, 256> copy;
  std::copy(palette, palette + 256, copy.begin());
  copy[0] = color;
  device->setLogicalPalette(copy.data(), 256);
  context->setPaletteBackground(color);
  // For paper the device background is a fixed colour, while palette entry 0 and the context keep
  // the colour chosen above. For the model all three agree.
  device->setBackgroundColor(paper ? 0xADAEADu : color);
}

// Rounds to the nearest whole by adding 0.5 and cutting off: at a scale of 0.55 the multiplier 2
// gives 1.6, stored as 1, and 8 gives 4.9, stored as 4. Entries are bytes, so the largest
// multiplier, 30, fits up to a scale of 8.5, where 255.5 is cut to 255.
void ZaDbGsManager::modelLWeights(std::vector<std::uint8_t>& table, double scale) {
  static const int kMultipliers[24] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 8, 10, 10, 12, 14, 16, 18, 20, 20, 24, 26, 28, 30, 30};
  table.clear();
  table.reserve(24);
  for (int m : kMultipliers) table.push_back(std::uint8_t(std::int32_t(scale * m + 0.5)));
}
