/*
 * Keeps the views of a device in step with a paper layout and prepares them for each drawing.
 * Beside the device's views runs a list of records in the same order, holding sheet rectangles,
 * clip contours and filter flags; adding and erasing views must keep both lists and the overall
 * view's index aligned. initGsView fills a record from a viewport, and update carries the records
 * through the overall view's world-to-device matrix into view rectangles, scales and clips before
 * the device draws. A view has to be on the device before it is initialised, because its index
 * there leads to its record.
 */
#include <algorithm>
#include <cmath>

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "layout/ZaGsClippingBoundaryBuilder.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

ZaSmartPtr<ZaGsPaperLayoutHelper> ZaGsPaperLayoutHelperImpl::createObject(ZaGsDevice* device,
                                                                          const ZaDbObjectId& layoutId) {
  auto helper = ZaRxObjectImpl<ZaGsPaperLayoutHelperImpl, ZaGsPaperLayoutHelper>::createObject();
  // The factory returns the interface type, so the cast is what reaches m_core, which gets its
  // device and layout here.
  static_cast<ZaGsPaperLayoutHelperImpl*>(helper.get())->m_core.init(device, layoutId);
  return helper;
}

ZaGsPaperLayoutHelperImpl::~ZaGsPaperLayoutHelperImpl() {
  eraseGeoDrawables();
  detachLinkReactors();
  forgetSheetView();
}

void ZaGsPaperLayoutHelperImpl::attachLinkReactors() {
  attachLinks();
  // Asked after attachLinks, and the baseline is taken only if the reactors are enabled;
  // layoutChanged does nothing without them either.
  if (m_core.linkReactorsEnabled()) firstInitLayoutState();
}

void ZaGsPaperLayoutHelperImpl::detachLinkReactors() { detachLinks(); }

namespace zadb_paper_helper {
// A new record starts with the view's own visibility as the shown state.
ZaGsPaperViewInfo newRecord(const ZaGsView* view, bool addedLater) {
  ZaGsPaperViewInfo record;
  if (view && view->isVisible()) record.flags |= ZaGsPaperViewportsFilter::kShown;
  if (addedLater) record.flags |= ZaGsPaperViewportsFilter::kAddedLater;
  return record;
}
}  // namespace zadb_paper_helper

// The device may hold a view from its creation on; its record comes with
// the helper's add, at the view's place on the device. The helper-space
// view, never filtered, comes and goes without a new count.
void ZaGsPaperLayoutHelperImpl::recordViewAdded(ZaGsView* view, ZaGsView* overall) {
  // The mask 3 asks both filter branches. Until markActivePlaces clears kNoPassYet, added views
  // belong to the initial set and get no kAddedLater, so they have no priority for active places.
  const bool later = !m_filter.getFlag(3, ZaGsPaperViewportsFilter::kNoPassYet);
  const int at = viewportIndex(view);
  // A record is inserted only while there are fewer records than views, so a view that already has
  // one does not get a second.
  if (at >= 0 && m_records.size() < std::size_t(numViews())) {
    // Clamped to the end of the list: with 3 records and a view at index 5 the record goes in at
    // 3, and the resize below fills the gap up to the view count.
    const std::size_t place = std::min(std::size_t(at), m_records.size());
    m_records.insert(m_records.begin() + std::ptrdiff_t(place), zadb_paper_helper::newRecord(view, later));
  }
  m_records.resize(std::size_t(numViews()));
  // The overall view is looked up again because an insertion in front moves it: from index 0 it
  // goes to 1 when a view is inserted at 0.
  if (overall && viewportIndex(overall) >= 0) m_overallIndex = viewportIndex(overall);
  if (view != m_helperSpaceView.get()) m_filter.setRecompute();
}

void ZaGsPaperLayoutHelperImpl::addView(ZaGsView* view) {
  // Fetched before the base class changes the device, while m_overallIndex still points at the
  // right view. insertView does the same.
  ZaSmartPtr<ZaGsView> overall = overallView();
  ZaGsLayoutHelperImpl::addView(view);
  recordViewAdded(view, overall.get());
}

void ZaGsPaperLayoutHelperImpl::insertView(int index, ZaGsView* view) {
  ZaSmartPtr<ZaGsView> overall = overallView();
  ZaGsLayoutHelperImpl::insertView(index, view);
  recordViewAdded(view, overall.get());
}

bool ZaGsPaperLayoutHelperImpl::eraseView(int index) {
  if (index < 0 || index >= numViews()) return false;
  ZaGsView* view = viewAt(index);
  // The device gives up the view first; on failure the record stays, so the two lists still match.
  // After this call the pointer is only compared, not followed.
  if (!ZaGsLayoutHelperImpl::eraseView(view)) return false;
  if (index < int(m_records.size())) {
    // Only a view within the limit held an active place. Erasing it frees that place for another
    // view and needs a new count; erasing one beyond the limit changes nothing for the rest.
    const bool counted = !(m_records[std::size_t(index)].flags & ZaGsPaperViewportsFilter::kBeyondMax);
    if (counted && view != m_helperSpaceView.get()) m_filter.setRecompute();
    m_records.erase(m_records.begin() + index);
  }
  // Views behind the erased one move down: with the overall view at 2, erasing index 0 leaves it
  // at 1.
  if (index < m_overallIndex) --m_overallIndex;
  return true;
}

bool ZaGsPaperLayoutHelperImpl::eraseView(ZaGsView* view) {
  unsigned index = 0;
  return m_core.viewIndex(view, index) && eraseView(int(index));
}

void ZaGsPaperLayoutHelperImpl::eraseAllViews() {
  ZaGsLayoutHelperImpl::eraseAllViews();
  m_records.clear();
  m_filter.setRecompute();
}

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::overallView() const {
  // The result is null when the stored index is not below the view count, and callers such as
  // update and onSize test for that.
  return m_overallIndex < numViews() ? ZaSmartPtr<ZaGsView>(viewAt(m_overallIndex)) : ZaSmartPtr<ZaGsView>();
}

void ZaGsPaperLayoutHelperImpl::makeViewOverall(ZaGsView* view) {
  unsigned index = 0;
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  m_overallIndex = int(index);
}

// The pointer stays null when there is no overall view, it has no viewport id, or the viewport
// does not open; initGsView then leaves clip and filter flags alone.
ZaDbObjectPtr ZaGsPaperLayoutHelperImpl::overallViewport() const {
  ZaSmartPtr<ZaGsView> overall = overallView();
  ZaDbObjectPtr viewport;
  if (overall && overall->viewportObjectId())
    ZaDbObjectId(overall->viewportObjectId()).openObject(viewport, ZaDb::kForRead);
  return viewport;
}

bool ZaGsPaperLayoutHelperImpl::setActiveViewport(const ZaGePoint2d& point) {
  // A helper-space view kept on the device covers the whole sheet: the
  // search skips it with the overall view.
  const int last = numViews() - 1;
  const bool helperLast = m_helperSpaceView && last >= 0 && viewAt(last) == m_helperSpaceView.get();
  // The helper-space view is left out only while it is the last view; otherwise -1 is passed in
  // place of its index.
  return ZaGsLayoutHelperImpl::setActiveViewport(point, m_overallIndex, helperLast ? last : -1);
}

void ZaGsPaperLayoutHelperImpl::viewPsCoordinates(int index, ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  // A bad index leaves both output points as the caller set them, so they need values beforehand.
  if (index < 0 || index >= int(m_records.size())) return;
  lowerLeft = m_records[std::size_t(index)].lowerLeft;
  upperRight = m_records[std::size_t(index)].upperRight;
}

void ZaGsPaperLayoutHelperImpl::setViewPsCoordinates(int index, const ZaGePoint2d& lowerLeft,
                                                     const ZaGePoint2d& upperRight) {
  if (index < 0 || index >= int(m_records.size())) return;
  m_records[std::size_t(index)].lowerLeft = lowerLeft;
  m_records[std::size_t(index)].upperRight = upperRight;
}

void ZaGsPaperLayoutHelperImpl::initGsView(ZaGsView* view, const ZaDbViewport* viewport) {
  unsigned index = 0;
  // A view that is not on this device is an error here, while the overload taking an index returns
  // quietly when the index is out of range.
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  initGsView(int(index), viewport);
}

namespace zadb_paper_helper {
// The viewport's frozen layers, as stubs, frozen in the view.
void setFrozenLayers(ZaAbstractViewPE& pe, ZaGsView& view, const ZaDbViewport& viewport) {
  ZaDbObjectIdArray frozen;
  viewport.getFrozenLayerList(frozen);
  ZaArray<ZaDbStub*> stubs;
  for (const ZaDbObjectId& id : frozen) stubs.append(id);
  pe.setFrozenLayers(&view, stubs);
}
}  // namespace zadb_paper_helper

// Carries the viewport's settings into the view and its record. Any view gets the camera settings,
// frozen layers and sheet rectangle; clip state and filter flags are for views other than the
// overall one.
void ZaGsPaperLayoutHelperImpl::initGsView(int index, const ZaDbViewport* viewport) {
  if (!viewport || index < 0 || index >= numViews()) return;
  ZaGsView* view = viewAt(index);
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(view);
  // The settings go through the view's ZaAbstractViewPE extension, so a view class without one
  // cannot be initialised and the call throws.
  if (!pe) throw ZaError_NotThatKindOfClass(view->isA(), ZaAbstractViewPE::desc());
  pe->setView(view, viewport);
  ZaDbViewportImpl::fixOverallParams(view, viewport);
  zadb_paper_helper::setFrozenLayers(*pe, *view, *viewport);
  const ZaGePoint3d c = viewport->centerPoint();
  const double w = viewport->width() / 2, h = viewport->height() / 2;
  // The rectangle is centre plus and minus half the size, in sheet units: centre (100, 50), width
  // 40 and height 20 give (80, 40) to (120, 60). placeView later turns it into device coordinates.
  setViewPsCoordinates(index, ZaGePoint2d(c.x - w, c.y - h), ZaGePoint2d(c.x + w, c.y + h));
  ZaDbObjectPtr overall = overallViewport();
  // The sheet's own viewport stops here, as does every viewport while the overall one cannot be
  // opened, since the clip test below asks the overall viewport about frozen layers.
  if (!overall || overall->objectId() == viewport->objectId()) return;
  initClipState(index, *viewport);
  initRecordFlags(index, *viewport);
}

namespace zadb_paper_helper {
// Whether the layer of the viewport's clip entity is frozen; false when
// anything on the way does not open.
bool clipLayerFrozen(const ZaDbViewport& viewport) {
  const ZaDbObjectId clipId = viewport.nonRectClipEntityId();
  // Without an active non-rectangular clip there is no entity to ask, so the answer is false
  // before anything is opened.
  if (!viewport.isNonRectClipOn() || !clipId.isValid()) return false;
  ZaDbObjectPtr clip;
  if (clipId.openObject(clip, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(clip.get());
  ZaDbObjectPtr layer;
  if (!entity || entity->layerId().openObject(layer, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbLayerTableRecord> record = ZaDbLayerTableRecord::cast(layer.get());
  return record && record->isFrozen();
}

// Whether the sheet's own viewport freezes the viewport's layer.
bool ownLayerFrozenInSheet(const ZaDbObject* overall, const ZaDbViewport& viewport) {
  ZaSmartPtr<ZaDbViewport> sheet = ZaDbViewport::cast(overall);
  return sheet && sheet->isLayerFrozenInViewport(viewport.layerId());
}
}  // namespace zadb_paper_helper

// A non-rectangular clip takes effect unless its entity's layer is frozen
// or the viewport's own layer is frozen in the sheet; the contours are
// built at the next update.
void ZaGsPaperLayoutHelperImpl::initClipState(int index, const ZaDbViewport& viewport) {
  ZaDbObjectPtr overall = overallViewport();
  const bool clipFrozen = zadb_paper_helper::clipLayerFrozen(viewport);
  if (viewport.isNonRectClipOn() && !zadb_paper_helper::ownLayerFrozenInSheet(overall.get(), viewport) &&
      !clipFrozen) {
    ZaGsPaperViewInfo& record = m_records[std::size_t(index)];
    // Only the request and the entity id are stored, because building the contours needs the
    // overall view, which setViewsParams supplies.
    record.flags |= ZaGsPaperViewportsFilter::kRebuildClip;
    record.clipEntityId = viewport.nonRectClipEntityId();
  } else {
    // Zero loops empties the recorded contours; the null pointers are not read in that case.
    setViewportClipRegion(index, 0, nullptr, nullptr);
  }
}

// Off viewports are marked; a view whose visibility differs from its
// viewport's is compared at the next filtration; the shown state follows
// the viewport until the view has passed the filters once.
void ZaGsPaperLayoutHelperImpl::initRecordFlags(int index, const ZaDbViewport& viewport) {
  using F = ZaGsPaperViewportsFilter;
  std::uint32_t& flags = m_records[std::size_t(index)].flags;
  const bool on = viewport.isOn();
  flags = on ? flags & ~F::kViewOff : flags | F::kViewOff;
  // A viewport that is off while its view is still visible, or the reverse, sets the flag;
  // applyVisibility then looks at the view itself instead of relying on the recorded state alone.
  flags = viewAt(index)->isVisible() != on ? flags | F::kCompareVisibility : flags & ~F::kCompareVisibility;
  // Once the view carries kSeen, kShown belongs to applyVisibility, and changing it here could
  // make a needed show or hide look already done.
  if (!(flags & F::kSeen)) flags = on ? flags | F::kShown : flags & ~F::kShown;
}

// Creates a view for the viewport, puts it on the device and initialises it. The new view is left
// active, so a caller that wants to keep the former active view has to restore it, as
// addChangedViewport does.
ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::insertViewport(int index, const ZaDbViewport* viewport) {
  if (!viewport) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaGsView> view = createView();
  zaGsFillClientView(m_core.context(), *view, viewport->objectId());
  view->setClientViewportFlags(view->clientViewportFlags() | 1u);
  view->setClearColor(0);  // drawn over the sheet
  // A negative index appends. Either way the view must be on the device before initGsView, which
  // throws for a view it cannot find there.
  if (index < 0)
    addView(view.get());
  else
    insertView(index, view.get());
  initGsView(view.get(), viewport);
  if (ZaDbDatabase* db = m_core.database()) {
    // The view shows model space through the shared graphics model; if the block does not open,
    // the view stays on the device without it.
    ZaSmartPtr<ZaDbObject> ms = db->modelSpaceId().openObject();
    if (ms) view->add(ms.get(), gsModel());
  }
  makeViewActive(view.get());
  return view;
}

void ZaGsPaperLayoutHelperImpl::setViewportClipRegion(int index, int loops, const int* counts,
                                                      const ZaGePoint3d* points) {
  if (index < 0 || index >= int(m_records.size())) return;
  ZaGsPaperViewInfo& record = m_records[std::size_t(index)];
  record.loops = loops;
  // With zero or negative loops the range is empty, so null pointers are allowed.
  record.counts.assign(counts, counts + (loops > 0 ? loops : 0));
  std::size_t total = 0;
  // The number of points follows from the loop sizes, negative sizes counting as 0: sizes 4 and 3
  // mean that 7 points are read, and the caller's array must hold that many.
  for (int c : record.counts) total += std::size_t(std::max(c, 0));
  record.points.assign(points, points + (loops > 0 ? total : 0));
}

void ZaGsPaperLayoutHelperImpl::buildClipContours(ZaGsPaperViewInfo& record, const ZaGsView& overall) {
  // Cleared before the attempt, so a boundary that cannot be built is not tried again at each
  // update, only after initClipState asks for it again.
  record.flags &= ~ZaGsPaperViewportsFilter::kRebuildClip;
  ZaGsClippingBoundaryBuilder builder;
  builder.setContext(m_core.context());
  builder.setDeviation(&overall);
  // The old contours go before the build, so a failure leaves zero loops and not an outline that
  // no longer matches the entity.
  record.loops = 0, record.counts.clear(), record.points.clear();
  if (!builder.buildBoundary(record.clipEntityId)) return;
  record.loops = builder.result().loops;
  record.counts = builder.result().counts;
  record.points = builder.result().points;
}

void ZaGsPaperLayoutHelperImpl::applyClipContours(const ZaGsPaperViewInfo& record, ZaGsView& view,
                                                  const ZaGeMatrix3d& toDevice) const {
  // With no contours the view's clip region is not touched.
  if (record.loops == 0) return;
  std::vector<ZaGePoint2d> device;
  device.reserve(record.points.size());
  for (const ZaGePoint3d& p : record.points) {
    // The contours are kept in sheet coordinates and transformed at each update, so a zoom or a
    // resize needs no rebuild. The device takes only x and y.
    const ZaGePoint3d d = toDevice * p;
    device.emplace_back(d.x, d.y);
  }
  view.setViewportClipRegion(record.loops, record.counts.data(), device.data());
}

// The view's viewport is its sheet rectangle as the overall view puts it
// on the device.
void ZaGsPaperLayoutHelperImpl::placeView(int index, const ZaGeMatrix3d& toDevice) {
  const ZaGsPaperViewInfo& record = m_records[std::size_t(index)];
  const ZaGePoint3d p1 = toDevice * ZaGePoint3d(record.lowerLeft.x, record.lowerLeft.y, 0.0);
  const ZaGePoint3d p2 = toDevice * ZaGePoint3d(record.upperRight.x, record.upperRight.y, 0.0);
  // The corners are passed as transformed, so on a flipped axis the minimum can be larger than the
  // maximum; the filter sorts them before it compares.
  viewAt(index)->setViewport(ZaGsDCRectDouble{p1.x, p1.y, p2.x, p2.y});
}

void ZaGsPaperLayoutHelperImpl::onSize(const ZaGsDCRect& rect) {
  // The device is resized first, so that the overall view's matrix read below already reflects the
  // new size.
  dev().onSize(rect);
  ZaSmartPtr<ZaGsView> overall = overallView();
  if (numViews() < 2 || !overall) return;
  const ZaGeMatrix3d m = overall->worldToDeviceMatrix();
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i)
    if (i != m_overallIndex && viewAt(i) != m_helperSpaceView.get()) placeView(i, m);
}

// Finds the device length of a hundredth of a millimetre, the unit of lineweights. A matrix with 4
// device units per drawing unit gives 0.04 in a metric drawing and 0.04 / 25.4 in an English one;
// with a layout this first value is replaced below.
double ZaGsPaperLayoutHelperImpl::calcLwScale(const ZaGsView& view, const ZaDbDatabase& db, const ZaDbLayout* layout,
                                              bool plot) {
  const ZaGeMatrix3d m = view.worldToDeviceMatrix();
  // A non-zero m[0][1] means the sheet is turned on the device; the scale then sits in the
  // off-diagonal elements.
  const bool rotated = std::fabs(m[0][1]) > 1e-10;
  double k = 0.01 * (rotated ? std::max(m[0][1], m[1][0]) : std::max(m[0][0], m[1][1]));
  if (ZaDbDatabaseImpl::getImpl(&db)->getMEASUREMENT() == ZaDb::kEnglish) k /= 25.4;
  if (!layout) return k;
  // Zero scale when the layout is plotted without lineweights.
  if (plot && !layout->printLineweights()) return 0.0;
  double scale = 1.0, num = 1.0, den = 1.0;
  if (layout->useStandardScale())
    layout->getStdScale(scale);
  else
    layout->getCustomPrintScale(num, den), scale = num / den;
  // A zero scale would make 1 / scale below meaningless, so it counts as 1:1.
  if (std::fabs(scale) <= 1e-10) scale = 1.0;
  scale = std::fabs(scale);
  // Measures 1 / scale sheet units on the device. With scale 0.5 and 4 device units per sheet
  // unit, 2 units span 8, so k is 0.08.
  const ZaGePoint3d q0 = m * ZaGePoint3d(0, 0, 0), q1 = m * ZaGePoint3d(0, 1 / scale, 0);
  k = 0.01 * (rotated ? std::fabs(q1.x - q0.x) : std::fabs(q1.y - q0.y));
  // The layout's paper units replace the drawing's MEASUREMENT here, because k has been computed
  // afresh.
  if (layout->plotPaperUnits() == ZaDbPlotSettings::kInches) k /= 25.4;
  // Plotting with scaled lineweights multiplies the plot scale back in: 0.08 * 0.5 gives 0.04.
  // Otherwise the lines keep their paper thickness.
  if (std::fabs(k) > 1e-10 && plot && layout->scaleLineweights()) k *= scale;
  return k;
}

// Lineweights follow LWDISPLAY on screen and the layout when plotting.
void ZaGsPaperLayoutHelperImpl::update(ZaGsDCRect* updatedRect) {
  updateGeoDrawables();
  ZaSmartPtr<ZaGsView> overall = overallView();
  ZaDbDatabase* db = m_core.database();
  bool moved = false;
  if (overall && db) {
    ZaGiContextForDbDatabase* context = m_core.context();
    const bool plot = context->isPlotGeneration();
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId().openObject().get());
    const double lw = ZaDbDatabaseImpl::getImpl(db)->getLWDISPLAY() || plot
                          ? calcLwScale(*overall, *db, layout.get(), plot)
                          : 0.0;
    overall->setLineweightToDcScale(lw);
    overall->setLinetypeScaleMultiplier(1.0);
    overall->setClearColor(1);  // the sheet view
    // Done before setViewsParams, which works with view indices. The result tells whether
    // afterDrawing has to run once the device has drawn.
    moved = numViews() > 1 && arrangeHelperSpaceView(*overall, layout.get(), lw);
    enableLightsInBlocks(ZaDbDatabaseImpl::getImpl(db)->getLIGHTSINBLOCKS() != 0);
    // A layout that does not open is treated as if PSLTSCALE were on.
    setViewsParams(context, *overall, !layout || layout->getPSLTSCALE(), lw);
  }
  try {
    dev().update(updatedRect);
  } catch (...) {
    // The arrangement must also be undone when drawing throws; the exception then goes on to the
    // caller. moved is true only if overall was found, so the dereference holds.
    if (moved) afterDrawing(*overall);
    throw;
  }
  if (moved) afterDrawing(*overall);
}

// Every viewport view placed, scaled and clipped, then filtered; the
// overall and helper-space views only get their contextual colours.
void ZaGsPaperLayoutHelperImpl::setViewsParams(ZaGiContextForDbDatabase* context, ZaGsView& overall, bool psltscale,
                                               double lineweightScale) {
  const ZaGeMatrix3d m = overall.worldToDeviceMatrix();
  const int n = numViews();
  // Opens the filter pass with one slot per view; filterView ignores an index beyond that count,
  // so this must come first.
  setupFilters(n);
  const bool colours = context && context->isContextualColorsManagementEnabled();
  for (int i = 0; i < n && i < int(m_records.size()); ++i) {
    ZaGsView* view = viewAt(i);
    if (colours) context->updateContextualColors(view);
    // These two views never reach the filter, so their slots stay empty and they take no active
    // place.
    if (view == &overall || view == m_helperSpaceView.get()) continue;
    // The filter reads the rectangle from the view itself, so the view must be placed before
    // filterView.
    placeView(i, m);
    ZaGsPaperViewInfo& record = m_records[std::size_t(i)];
    m_filter.filterView(unsigned(i), view, &record);
    view->setLinetypeScaleMultiplier(linetypeScaleMultiplier(i, psltscale));
    // Contours are rebuilt on request only, while applyClipContours runs each time because the
    // matrix may have changed.
    if (record.flags & ZaGsPaperViewportsFilter::kRebuildClip) buildClipContours(record, overall);
    applyClipContours(record, *view, m);
    view->setLineweightToDcScale(lineweightScale);
  }
  // Runs after the loop because active places are shared out over the whole table; no view's
  // visibility is known until all have been filtered.
  m_filter.executeViewsFiltration();
}

// With PSLTSCALE a viewport's linetypes keep their size on the sheet: the
// pattern grows by the model units one sheet unit of the viewport shows.
double ZaGsPaperLayoutHelperImpl::linetypeScaleMultiplier(int index, bool psltscale) const {
  if (!psltscale || index < 0 || index >= int(m_records.size())) return 1.0;
  const ZaGsPaperViewInfo& record = m_records[std::size_t(index)];
  const double width = record.upperRight.x - record.lowerLeft.x;
  // A view 200 model units wide in a viewport 10 sheet units wide gives 20. A viewport of no width
  // gives 1 and avoids the division.
  return std::fabs(width) > 1e-10 ? viewAt(index)->fieldWidth() / width : 1.0;
}

bool zaGsViewportHasArea(const ZaDbViewport& viewport) {
  // The absolute values let negative sizes pass; only sizes that are practically zero are refused.
  return std::fabs(viewport.viewHeight()) > 1e-10 && std::fabs(viewport.width()) > 1e-10 &&
         std::fabs(viewport.height()) > 1e-10;
}

int ZaGsPaperLayoutHelperImpl::viewportIndex(const ZaGsView* view) const {
  unsigned index = 0;
  // The -1 for a view not on the device suits insertViewport, which takes a negative index as an
  // append.
  return m_core.viewIndex(view, index) ? int(index) : -1;
}

void ZaGsPaperLayoutHelperImpl::storeFlags(std::vector<std::uint32_t>& flags) const {
  // Copies the flags in record order, without any view identity, so they fit only while the views
  // keep their order.
  flags.resize(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i) flags[i] = m_records[i].flags;
}

void ZaGsPaperLayoutHelperImpl::restoreFlags(const std::vector<std::uint32_t>& flags) {
  // Bit 0x40 keeps its present value and the others come from the stored copy: stored 0x43 over a
  // present 0x00 gives 0x03. Records beyond the shorter list are left unchanged.
  for (std::size_t i = 0; i < std::min(flags.size(), m_records.size()); ++i)
    m_records[i].flags = (flags[i] & ~0x40u) | (m_records[i].flags & 0x40u);
}

