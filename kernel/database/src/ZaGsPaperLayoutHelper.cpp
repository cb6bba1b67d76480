/*
 * Drives the views of a paper sheet: one overall view of the sheet and the floating viewports on
 * it. Each view has a record at the same index, with its paper rectangle, clip contours and flag
 * bits, so views must be added, inserted and erased through this class. insertViewport fills
 * camera and record; update then sets line scales, maps the paper rectangles through the overall
 * view to the device, hides or shows views, and draws. When the layout draws viewports first, the
 * sheet's block moves to a helper view for the drawing and back afterwards.
 */
#include <algorithm>
#include <cmath>

#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbEntity.h"
#include "ZaDbEntityContainer.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbLayout.h"
#include "ZaDbViewport.h"
#include "ZaGeMatrix3d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaGsClippingBoundaryBuilder.h"
#include "ZaGsLayoutHelperImpl.h"

ZaSmartPtr<ZaGsPaperLayoutHelper> ZaGsPaperLayoutHelperImpl::createObject(ZaGsDevice* device,
                                                                          const ZaDbObjectId& layoutId) {
  auto helper = ZaRxObjectImpl<ZaGsPaperLayoutHelperImpl, ZaGsPaperLayoutHelper>::createObject();
  // init throws when the device has no database context; the smart pointer then frees the
  // half-made helper.
  static_cast<ZaGsPaperLayoutHelperImpl*>(helper.get())->m_core.init(device, layoutId);
  return helper;
}

// The links hold a pointer to this helper, so they must leave the viewports before it dies.
ZaGsPaperLayoutHelperImpl::~ZaGsPaperLayoutHelperImpl() { detachLinkReactors(); }

void ZaGsPaperLayoutHelperImpl::attachLinkReactors() {
  attachLinks();
  if (m_core.linkReactorsEnabled()) firstInitLayoutState();
}

void ZaGsPaperLayoutHelperImpl::detachLinkReactors() { detachLinks(); }

void ZaGsPaperLayoutHelperImpl::addView(ZaGsView* view) {
  ZaGsLayoutHelperImpl::addView(view);
  // Sized to the view count instead of grown by one, so the records still match if the base adds
  // no view.
  m_records.resize(std::size_t(numViews()));
}

void ZaGsPaperLayoutHelperImpl::insertView(int index, ZaGsView* view) {
  const int before = numViews();
  ZaGsLayoutHelperImpl::insertView(index, view);
  // An unchanged count means the base inserted nothing, so the records must not grow either.
  if (numViews() == before) return;
  // An index outside the present views means the end, for the record as for the view.
  const std::size_t at = index < 0 || index >= before ? m_records.size() : std::size_t(index);
  m_records.insert(m_records.begin() + std::ptrdiff_t(at), ZaGsPaperViewInfo{});
  // The overall view moves up when a view goes in at or before its place. With the overall view at
  // 1 of three, inserting at 1 makes it 2, while inserting at 2 or appending leaves it at 1.
  if (int(at) <= m_overallIndex && before > 0 && index >= 0 && index < before) ++m_overallIndex;
}

bool ZaGsPaperLayoutHelperImpl::eraseView(int index) {
  if (index < 0 || index >= numViews()) return false;
  // The record goes only after the base has removed the view, so a refusal leaves both lists
  // matched.
  if (!ZaGsLayoutHelperImpl::eraseView(viewAt(index))) return false;
  m_records.erase(m_records.begin() + index);
  // With the overall view at 2, erasing view 0 moves it to 1; erasing view 3 changes nothing.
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
}

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::overallView() const {
  // Null when the overall index lies past the last view, as on an empty device, so callers must
  // test the result.
  return m_overallIndex < numViews() ? ZaSmartPtr<ZaGsView>(viewAt(m_overallIndex)) : ZaSmartPtr<ZaGsView>();
}

void ZaGsPaperLayoutHelperImpl::makeViewOverall(ZaGsView* view) {
  unsigned index = 0;
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  m_overallIndex = int(index);
}

bool ZaGsPaperLayoutHelperImpl::setActiveViewport(const ZaGePoint2d& point) {
  return ZaGsLayoutHelperImpl::setActiveViewport(point, m_overallIndex, -1);
}

void ZaGsPaperLayoutHelperImpl::viewPsCoordinates(int index, ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  // For an index without a record both corners keep the caller's values.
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

namespace zadb_paper_helper {
// The camera of a viewport: looking along -direction at the target shifted
// by the view centre, the field as high as the view height and as wide as
// the viewport's aspect makes it.
void setViewportCamera(ZaGsView& view, const ZaGsPaperViewportData& vp) {
  ZaGeVector3d dir(vp.direction[0], vp.direction[1], vp.direction[2]);
  // A direction too short to normalise falls back to the plan view.
  if (dir.length() < 1e-12) dir = ZaGeVector3d::kZAxis;
  dir.normalize();
  // Up starts as the Y axis, or as Z when the view looks along Y, since the next step would
  // otherwise leave a zero vector.
  ZaGeVector3d up = dir.isParallelTo(ZaGeVector3d::kYAxis) ? ZaGeVector3d::kZAxis : ZaGeVector3d::kYAxis;
  // Taking away the part of up that lies along the direction makes it perpendicular to the line of
  // sight.
  up = (up - dir * up.dotProduct(dir)).normal();
  up.rotateBy(-vp.twist, dir);
  // The right-hand axis of the view: in plan, up is Y and the direction Z, which gives X. The view
  // centre is measured along this axis and up, after the twist.
  const ZaGeVector3d x = up.crossProduct(dir);
  const ZaGePoint3d target =
      ZaGePoint3d(vp.target[0], vp.target[1], vp.target[2]) + x * vp.viewCenterX + up * vp.viewCenterY;
  // A view height of 10 in a viewport 8 wide and 4 high gives a field 20 wide; a viewport without
  // height gets a square field.
  const double h = vp.viewHeight, w = vp.height > 0.0 ? h * vp.width / vp.height : h;
  view.setView(target + dir, target, up, w, h);
}
}  // namespace zadb_paper_helper

void ZaGsPaperLayoutHelperImpl::initGsView(ZaGsView* view, const ZaGsPaperViewportData& vp) {
  unsigned index = 0;
  // The view must already be on the device, since its index there finds the record.
  if (!m_core.viewIndex(view, index)) throw ZaError(eInvalidInput);
  zadb_paper_helper::setViewportCamera(*view, vp);
  // A centre of (5, 4) with width 6 and height 2 gives the corners (2, 3) and (8, 5).
  setViewPsCoordinates(int(index), ZaGePoint2d(vp.centerX - vp.width / 2, vp.centerY - vp.height / 2),
                       ZaGePoint2d(vp.centerX + vp.width / 2, vp.centerY + vp.height / 2));
  // The overall view takes camera and rectangle only; clip and on/off flags belong to the floating
  // viewports.
  if (int(index) == m_overallIndex) return;
  ZaGsPaperViewInfo& record = m_records[index];
  record.clipEntityId = vp.clipEntityId;
  // Without a clip entity old contours are emptied at once. With one, 0x100 asks placeViewports to
  // build them, because the builder takes its deviation from the overall view.
  if (vp.clipEntityId.isNull())
    setViewportClipRegion(int(index), 0, nullptr, nullptr);
  else
    record.flags |= 0x100u;
  // Bit 0x1 marks a viewport that is off and 0x40 one that is shown, so the two are set opposite
  // to each other here.
  record.flags = vp.on ? (record.flags & ~1u) | 0x40u : (record.flags | 1u) & ~0x40u;
}

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::insertViewport(int index, const ZaGsPaperViewportData& vp) {
  ZaSmartPtr<ZaGsView> view = createView();
  zaGsFillClientView(m_core.context(), *view, vp.id);
  view->setClientViewportFlags(view->clientViewportFlags() | 1u);
  // The view joins the device before initGsView, which throws for a view it cannot find there.
  if (index < 0)
    addView(view.get());
  else
    insertView(index, view.get());
  initGsView(view.get(), vp);
  // The viewport shows model space; without a database the view is left empty.
  if (ZaDbDatabase* db = m_core.database()) {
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
  record.counts.assign(counts, counts + (loops > 0 ? loops : 0));
  std::size_t total = 0;
  // The number of points is the sum of the loop counts: counts of 4 and 3 take 7 points. A
  // negative count adds none, and with no loops both lists end up empty, so null pointers are
  // allowed then.
  for (int c : record.counts) total += std::size_t(std::max(c, 0));
  record.points.assign(points, points + (loops > 0 ? total : 0));
}

void ZaGsPaperLayoutHelperImpl::buildClipContours(ZaGsPaperViewInfo& record, const ZaGsView& overall) {
  // Cleared before the attempt, so a boundary that cannot be built is not tried again at each
  // placement; the contours then stay empty.
  record.flags &= ~0x100u;
  ZaGsClippingBoundaryBuilder builder;
  builder.setContext(m_core.context());
  builder.setDeviation(&overall);
  record.loops = 0, record.counts.clear(), record.points.clear();
  if (!builder.buildBoundary(record.clipEntityId)) return;
  record.loops = builder.result().loops;
  record.counts = builder.result().counts;
  record.points = builder.result().points;
}

void ZaGsPaperLayoutHelperImpl::applyClipContours(const ZaGsPaperViewInfo& record, ZaGsView& view,
                                                  const ZaGeMatrix3d& toDevice) const {
  if (record.loops == 0) return;
  std::vector<ZaGePoint2d> device;
  device.reserve(record.points.size());
  // The record keeps its contours in sheet coordinates and they are mapped afresh at each
  // placement, so a resize needs no rebuild.
  for (const ZaGePoint3d& p : record.points) {
    const ZaGePoint3d d = toDevice * p;
    device.emplace_back(d.x, d.y);
  }
  view.setViewportClipRegion(record.loops, record.counts.data(), device.data());
}

void ZaGsPaperLayoutHelperImpl::placeViewports() {
  ZaSmartPtr<ZaGsView> overall = overallView();
  if (!overall) return;
  // The overall view's camera and rectangle must be up to date here, since this matrix places all
  // the other views.
  const ZaGeMatrix3d m = overall->worldToDeviceMatrix();
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i) {
    if (i == m_overallIndex) continue;
    const ZaGePoint3d p1 = m * ZaGePoint3d(m_records[std::size_t(i)].lowerLeft.x, m_records[std::size_t(i)].lowerLeft.y, 0.0);
    const ZaGePoint3d p2 = m * ZaGePoint3d(m_records[std::size_t(i)].upperRight.x, m_records[std::size_t(i)].upperRight.y, 0.0);
    // The corners may arrive swapped, for instance when device y runs downwards; markScreenAndSize
    // sorts them before it compares.
    viewAt(i)->setViewport(ZaGsDCRectDouble{p1.x, p1.y, p2.x, p2.y});
    ZaGsPaperViewInfo& record = m_records[std::size_t(i)];
    // New contours are built before they are applied, so a fresh clip already counts in this
    // placement.
    if (record.flags & 0x100u) buildClipContours(record, *overall);
    applyClipContours(record, *viewAt(i), m);
  }
}

void ZaGsPaperLayoutHelperImpl::onSize(const ZaGsDCRect& rect) {
  // The device is sized first because the overall view's matrix, which places the viewports,
  // depends on it. A lone view has no viewports to place.
  dev().onSize(rect);
  if (numViews() > 1) placeViewports();
}

void ZaGsPaperLayoutHelperImpl::setViewportFilter(ViewportFilter filter, ViewportFilterBranch branch,
                                                  ViewportFilterMode mode, std::uint32_t value) {
  // Each filter owns two neighbouring bits: the lower one turns it on, the one above makes it hide
  // views instead of just marking them.
  const std::uint32_t on = filter == kScreenAreaFilter ? 0x1u : filter == kSizeFilter ? 0x4u
                         : filter == kActiveCountFilter ? 0x10u : 0u;
  if (!on) return;
  for (int b = 0; b < 2; ++b) {
    // The branch argument is a mask: bit 0 sets m_filters[0], used on screen, and bit 1 sets
    // m_filters[1], used when plotting.
    if (!(unsigned(branch) & (1u << b))) continue;
    FilterBranch& f = m_filters[b];
    // Both bits are cleared before they are set again. For the size filter, hiding gives 0x4 and
    // 0x8 together, and disabling leaves neither.
    f.flags = (f.flags & ~(on | on << 1)) | (mode != kFilterDisabled ? on : 0u) | (mode == kFilterHide ? on << 1 : 0u);
    if (filter == kSizeFilter) f.sizeLimit = value;
  }
}

void ZaGsPaperLayoutHelperImpl::markScreenAndSize(ZaGsPaperViewInfo& record, ZaGsView& view,
                                                  const FilterBranch& branch) const {
  // Old marks go even when both filters are off, or a view could stay hidden by a filter no longer
  // in use.
  record.flags &= ~0x6u;
  if (!(branch.flags & 0x5u)) return;
  ZaGsDCRectDouble r, d;
  view.getViewport(r);
  getSize(d);
  const double rx1 = std::min(r.m_minX, r.m_maxX), rx2 = std::max(r.m_minX, r.m_maxX);
  const double ry1 = std::min(r.m_minY, r.m_maxY), ry2 = std::max(r.m_minY, r.m_maxY);
  const double dx1 = std::min(d.m_minX, d.m_maxX), dx2 = std::max(d.m_minX, d.m_maxX);
  const double dy1 = std::min(d.m_minY, d.m_maxY), dy2 = std::max(d.m_minY, d.m_maxY);
  // Bit 0x2 marks a view wholly off the device; one that just touches an edge still counts as
  // inside.
  if ((branch.flags & 0x1u) && (rx2 < dx1 || rx1 > dx2 || ry2 < dy1 || ry1 > dy2)) record.flags |= 0x2u;
  const double limit = branch.sizeLimit;
  // One short side is enough: with a limit of 50 a view of 40 by 200 is marked, one of 50 by 50 is
  // not.
  if ((branch.flags & 0x4u) && (limit > rx2 - rx1 || limit > ry2 - ry1)) record.flags |= 0x4u;
}

// Active places go, in device order, to the views that are on, inside and
// large enough; the overall view holds one place.
void ZaGsPaperLayoutHelperImpl::markActiveCount(bool countOn) {
  ZaDbDatabase* db = m_core.database();
  const int maxActive = db && m_core.linkReactorsEnabled() ? ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP() : 0;
  // One place is kept for the overall view, so a MAXACTVP of 3 leaves 2. Without the filter, or
  // with a value of 0, the limit is the number of records and no view runs out of places.
  const int limit = countOn && maxActive != 0 ? maxActive - 1 : int(m_records.size());
  int counter = 0;
  // The first pass serves views without the marks 0x1, 0x2 and 0x4, the second those that have
  // one. With 2 places and A on, B off, C on, D on, A and C get them; D and B are marked 0x8.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < int(m_records.size()); ++i) {
      ZaGsPaperViewInfo& record = m_records[std::size_t(i)];
      if (i == m_overallIndex || ((record.flags & 0x7u) != 0) != (pass == 1)) continue;
      record.flags = counter++ < limit ? record.flags & ~0x8u : record.flags | 0x8u;
    }
  }
}

void ZaGsPaperLayoutHelperImpl::filterViewports() {
  // Device and context are tested first because context() throws without them.
  const bool plot = m_core.m_device && userGiContext() && m_core.context()->isPlotGeneration();
  const FilterBranch& branch = m_filters[plot ? 1 : 0];
  // The screen and size marks must be fresh before markActiveCount, which ranks the views by them.
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i)
    if (i != m_overallIndex) markScreenAndSize(m_records[std::size_t(i)], *viewAt(i), branch);
  markActiveCount(((m_filters[0].flags | m_filters[1].flags) & 0x10u) != 0);
  // A viewport that is off is hidden whatever the filters say. The other marks hide a view only
  // where the branch has the matching hide bit: 0x20 for the count, 0x2 for the screen area, 0x8
  // for the size.
  const std::uint32_t hideMask = 0x1u | ((branch.flags & 0x20u) ? 0x8u : 0u) | ((branch.flags & 0x2u) ? 0x2u : 0u) |
                                 ((branch.flags & 0x8u) ? 0x4u : 0u);
  for (int i = 0; i < numViews() && i < int(m_records.size()); ++i) {
    if (i == m_overallIndex) continue;
    ZaGsPaperViewInfo& record = m_records[std::size_t(i)];
    const bool hidden = (record.flags & hideMask) != 0;
    // hide and show are called only when the state changes, and 0x40 then repeats the state in the
    // record.
    if (hidden && viewAt(i)->isVisible()) viewAt(i)->hide();
    if (!hidden && !viewAt(i)->isVisible()) viewAt(i)->show();
    record.flags = hidden ? record.flags & ~0x40u : record.flags | 0x40u;
  }
}

double ZaGsPaperLayoutHelperImpl::calcLwScale(const ZaGsView& view, const ZaDbDatabase& db, const ZaDbLayout* layout,
                                              bool plot) {
  // The result is device units per hundredth of a millimetre, the unit of lineweights. At 4 device
  // units per millimetre it is 0.04.
  const ZaGeMatrix3d m = view.worldToDeviceMatrix();
  // On a sheet turned by a quarter the scale sits off the diagonal, and the diagonal would give
  // about zero.
  const bool rotated = std::fabs(m[0][1]) > 1e-10;
  double k = 0.01 * (rotated ? std::max(m[0][1], m[1][0]) : std::max(m[0][0], m[1][1]));
  // In an English drawing the sheet unit is the inch, hence the division by 25.4 millimetres.
  if (ZaDbDatabaseImpl::getImpl(&db)->getMEASUREMENT() == ZaDb::kEnglish) k /= 25.4;
  if (!layout) return k;
  // A plot without lineweights gets scale 0, the same value update uses when LWDISPLAY is off.
  if (plot && !layout->printLineweights()) return 0.0;
  double scale = 1.0, num = 1.0, den = 1.0;
  if (layout->useStandardScale())
    layout->getStdScale(scale);
  else
    layout->getCustomPrintScale(num, den), scale = num / den;
  // A scale of about zero would break the division below, so it counts as 1; a negative one counts
  // by its size.
  if (std::fabs(scale) <= 1e-10) scale = 1.0;
  scale = std::fabs(scale);
  // Measures how far 1/scale sheet units reach on the device; the difference of two points drops
  // the matrix's shift. At 4 device units per sheet unit a scale of 2 gives 2, so k is 0.02, and a
  // plot that scales lineweights brings it back to 0.04.
  const ZaGePoint3d q0 = m * ZaGePoint3d(0, 0, 0), q1 = m * ZaGePoint3d(0, 1 / scale, 0);
  k = 0.01 * (rotated ? std::fabs(q1.x - q0.x) : std::fabs(q1.y - q0.y));
  // With a layout its own paper units decide, and the value found from MEASUREMENT has been
  // replaced.
  if (layout->plotPaperUnits() == ZaDbPlotSettings::kInches) k /= 25.4;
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
    const bool plot = m_core.context()->isPlotGeneration();
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId().openObject().get());
    const double lw = ZaDbDatabaseImpl::getImpl(db)->getLWDISPLAY() || plot
                          ? calcLwScale(*overall, *db, layout.get(), plot)
                          : 0.0;
    overall->setLineweightToDcScale(lw);
    overall->setLinetypeScaleMultiplier(1.0);
    // Placement comes before filterViewports, whose screen and size tests read the device
    // rectangles set here.
    placeViewports();
    // Without a layout the viewports are scaled as if PSLTSCALE were on.
    const bool psltscale = !layout || layout->getPSLTSCALE();
    for (int i = 0; i < numViews(); ++i) {
      if (i == m_overallIndex) continue;
      viewAt(i)->setLineweightToDcScale(lw);
      viewAt(i)->setLinetypeScaleMultiplier(linetypeScaleMultiplier(i, psltscale));
    }
    filterViewports();
    // Comes after placing and filtering, because the helper view added here has no paper rectangle
    // of its own and must not pass through either.
    moved = moveSpaceOverViewports(*overall, layout.get(), lw);
  } else {
    filterViewports();
  }
  zaGsUpdateContextualColors(m_core.context(), dev());
  try {
    dev().update(updatedRect);
  } catch (...) {
    // The block must return to the overall view even when drawing fails, or the next update would
    // find the sheet empty.
    if (moved) restoreSpaceView(*overall);
    throw;
  }
  if (moved) restoreSpaceView(*overall);
}

// With PSLTSCALE a viewport's linetypes keep their size on the sheet: the
// pattern grows by the model units one sheet unit of the viewport shows.
double ZaGsPaperLayoutHelperImpl::linetypeScaleMultiplier(int index, bool psltscale) const {
  if (!psltscale || index < 0 || index >= int(m_records.size())) return 1.0;
  const ZaGsPaperViewInfo& record = m_records[std::size_t(index)];
  const double width = record.upperRight.x - record.lowerLeft.x;
  // A viewport 10 wide on the sheet that shows 500 model units gives 50. One without width keeps
  // 1.
  return std::fabs(width) > 1e-10 ? viewAt(index)->fieldWidth() / width : 1.0;
}

namespace zadb_paper_helper {

// The helper-space view sees what the overall view sees, on the same
// part of the device.
void copyViewParameters(const ZaGsView& from, ZaGsView& to) {
  ZaGsDCRectDouble rect;
  from.getViewport(rect);
  to.setViewport(rect);
  ZaGePoint2d lowerLeft, upperRight;
  from.getViewport(lowerLeft, upperRight);
  to.setViewport(lowerLeft, upperRight);
  to.setView(from.position(), from.target(), from.upVector(), from.fieldWidth(), from.fieldHeight(),
             from.isPerspective() ? ZaGsView::kPerspective : ZaGsView::kParallel);
}

}  // namespace zadb_paper_helper

bool ZaGsPaperLayoutHelperImpl::moveSpaceOverViewports(ZaGsView& overall, const ZaDbLayout* layout,
                                                       double lineweightScale) {
  // True tells the caller that the block has left the overall view and that restoreSpaceView must
  // follow the drawing. In every other case the overall view still draws the sheet itself.
  if (!layout || !layout->drawViewportsFirst() || numViews() < 2) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject().get());
  if (!block) return false;
  // The helper view is made once and kept with its block between updates; each update just puts it
  // on the device and takes it off again.
  if (!m_helperSpaceView) {
    m_helperSpaceView = createView();
    const ZaDbObjectId sheet = layout->overallVportId();
    zaGsFillClientView(m_core.context(), *m_helperSpaceView, sheet.isNull() || sheet.isErased() ? nullptr : sheet);
    m_helperSpaceView->setClientViewportFlags(0xEu);
    m_helperSpaceView->add(block.get(), gsModel());
  }
  // Last on the device, so drawn last; placed once the device holds it.
  addSizedView(m_helperSpaceView.get());
  // If the overall view did not hold the block, the helper view leaves the device again and
  // nothing has moved.
  if (!overall.erase(block.get())) {
    eraseView(m_helperSpaceView.get());
    return false;
  }
  m_helperSpaceBlockId = block->objectId();
  // Copied at each update, since the overall view may have been moved or resized since the last
  // one.
  zadb_paper_helper::copyViewParameters(overall, *m_helperSpaceView);
  m_helperSpaceView->setLineweightToDcScale(lineweightScale);
  return true;
}

// A view that joins a device sized before takes the device's orientation
// from a new sizing; the views there before keep their rectangles.
void ZaGsPaperLayoutHelperImpl::addSizedView(ZaGsView* view) {
  // Taken before the new view joins, so the list covers just the earlier views; the caller places
  // the new one.
  std::vector<ZaGsDCRectDouble> rects(static_cast<std::size_t>(numViews()));
  for (int i = 0; i < numViews(); ++i) viewAt(i)->getViewport(rects[std::size_t(i)]);
  addView(view);
  ZaGsDCRect size;
  dev().getSize(size);
  // A device with no width or height has not been sized yet, so there is no sizing to repeat.
  if (size.m_minX == size.m_maxX || size.m_minY == size.m_maxY) return;
  // Goes to the device directly: this class's own onSize would place the viewports again, the new
  // view among them.
  dev().onSize(size);
  for (std::size_t i = 0; i < rects.size(); ++i) viewAt(int(i))->setViewport(rects[i]);
}

void ZaGsPaperLayoutHelperImpl::restoreSpaceView(ZaGsView& overall) {
  // Just the device lets go of the helper view; m_helperSpaceView keeps it for the next update.
  if (m_helperSpaceView) eraseView(m_helperSpaceView.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(m_helperSpaceBlockId.openObject().get());
  if (block) overall.add(block.get(), gsModel());
}

namespace zadb_paper_helper {

// The view data of one floating viewport.
ZaGsPaperViewportData viewportData(const ZaDbViewport& viewport) {
  ZaGsPaperViewportData data;
  data.id = viewport.objectId();
  const ZaGePoint3d centre = viewport.centerPoint();
  data.centerX = centre.x, data.centerY = centre.y;
  data.width = viewport.width(), data.height = viewport.height();
  data.on = viewport.isOn();
  const ZaGePoint3d target = viewport.viewTarget();
  const ZaGeVector3d direction = viewport.viewDirection();
  data.target[0] = target.x, data.target[1] = target.y, data.target[2] = target.z;
  data.direction[0] = direction.x, data.direction[1] = direction.y, data.direction[2] = direction.z;
  const ZaGePoint2d viewCentre = viewport.viewCenter();
  data.viewCenterX = viewCentre.x, data.viewCenterY = viewCentre.y;
  data.viewHeight = viewport.viewHeight();
  data.twist = viewport.twistAngle();
  // Otherwise the id keeps its initial value and the viewport is treated as a plain rectangle,
  // even if it still names a clip entity.
  if (viewport.isNonRectClipOn()) data.clipEntityId = viewport.nonRectClipEntityId();
  // The sheet is seen in plan, whatever view its overall viewport stores.
  if (ZaDbViewportImpl::isOverallInvalid(&viewport) & 1) {
    data.direction[0] = data.direction[1] = 0.0, data.direction[2] = 1.0;
    data.twist = 0.0;
  }
  return data;
}

}  // namespace zadb_paper_helper

bool zaGsViewportHasArea(const ZaDbViewport& viewport) {
  // Sizes are compared without their sign, so a negative one also counts as area.
  return std::fabs(viewport.viewHeight()) > 1e-10 && std::fabs(viewport.width()) > 1e-10 &&
         std::fabs(viewport.height()) > 1e-10;
}

int ZaGsPaperLayoutHelperImpl::viewportIndex(const ZaGsView* view) const {
  unsigned index = 0;
  // The -1 lets a link tell a view that is not on the device from the view at index 0.
  return m_core.viewIndex(view, index) ? int(index) : -1;
}

void ZaGsPaperLayoutHelperImpl::storeFlags(std::vector<std::uint32_t>& flags) const {
  // Stored by index, so restoreFlags fits only once the views are back in the same order.
  flags.resize(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i) flags[i] = m_records[i].flags;
}

void ZaGsPaperLayoutHelperImpl::restoreFlags(const std::vector<std::uint32_t>& flags) {
  // Bit 0x40 says whether the view is shown now, so it is kept from the record and not from the
  // saved flags: saved 0x42 over a hidden view gives 0x02. If the counts differ, the extra entries
  // are left alone.
  for (std::size_t i = 0; i < std::min(flags.size(), m_records.size()); ++i)
    m_records[i].flags = (flags[i] & ~0x40u) | (m_records[i].flags & 0x40u);
}

