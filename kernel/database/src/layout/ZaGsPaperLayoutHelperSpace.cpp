// The helper-space view of a paper layout helper: the view that draws
// paper space once more, over the viewports, when the layout draws its
// viewports first, and that the drawing context may keep on the device
// between updates.

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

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

// Views here keep no viewport id number to share with the overall view.
ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelperImpl::createHelperSpaceView(ZaGiContextForDbDatabase* context,
                                                                      const ZaGsView& /*overall*/,
                                                                      const ZaDbLayout& layout, bool addPaperSpace) {
  ZaSmartPtr<ZaGsView> view = createView();
  const ZaDbObjectId sheet = layout.overallVportId();
  zaGsFillClientView(context, *view, sheet.isNull() || sheet.isErased() ? nullptr : sheet);
  view->setClientViewportFlags(0xEu);
  view->setClearColor(0);  // drawn over the viewports, as they are over the sheet
  if (!addPaperSpace) return view;
  ZaSmartPtr<ZaDbObject> block = layout.getBlockTableRecordId().openObject();
  if (block) view->add(block.get(), gsModel());
  return view;
}

bool ZaGsPaperLayoutHelperImpl::moveSpaceOverViewports(ZaGsView& overall, const ZaDbLayout* layout,
                                                       double lineweightScale) {
  if (!layout || !layout->drawViewportsFirst() || numViews() < 2) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject().get());
  if (!block) return false;
  if (!m_helperSpaceView) m_helperSpaceView = createHelperSpaceView(m_core.context(), overall, *layout, true);
  // Last on the device, so drawn last; placed once the device holds it.
  addSizedView(m_helperSpaceView.get());
  if (!overall.erase(block.get())) {
    eraseView(m_helperSpaceView.get());
    return false;
  }
  m_helperSpaceBlockId = block->objectId();
  zadb_paper_helper::copyViewParameters(overall, *m_helperSpaceView);
  m_helperSpaceView->setLineweightToDcScale(lineweightScale);
  return true;
}

// A view that joins a device sized before takes the device's orientation
// from a new sizing; the views there before keep their rectangles.
void ZaGsPaperLayoutHelperImpl::addSizedView(ZaGsView* view) {
  std::vector<ZaGsDCRectDouble> rects(static_cast<std::size_t>(numViews()));
  for (int i = 0; i < numViews(); ++i) viewAt(i)->getViewport(rects[std::size_t(i)]);
  addView(view);
  ZaGsDCRect size;
  dev().getSize(size);
  if (size.m_minX == size.m_maxX || size.m_minY == size.m_maxY) return;
  dev().onSize(size);
  for (std::size_t i = 0; i < rects.size(); ++i) viewAt(int(i))->setViewport(rects[i]);
}

void ZaGsPaperLayoutHelperImpl::restoreSpaceView(ZaGsView& overall) {
  if (m_helperSpaceView) eraseView(m_helperSpaceView.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(m_helperSpaceBlockId.openObject().get());
  if (block) overall.add(block.get(), gsModel());
  recordSheetView(&overall, false);
}

ZaGsView* ZaGsPaperLayoutHelperImpl::helperSpaceViewOnDevice() const {
  return m_helperSpaceView && viewportIndex(m_helperSpaceView.get()) >= 0 ? m_helperSpaceView.get() : nullptr;
}

// Unless the context keeps it, the helper-space view joins the device for
// one update of a layout that draws its viewports first.
bool ZaGsPaperLayoutHelperImpl::arrangeHelperSpaceView(ZaGsView& overall, const ZaDbLayout* layout,
                                                       double lineweightScale) {
  m_viewportsFirst = layout && layout->drawViewportsFirst();
  m_keepHelperView = layout && m_core.context()->isKeepPSLayoutHelperViewEnabled();
  if (m_keepHelperView) return keepHelperSpaceView(overall, *layout, lineweightScale);
  dropKeptHelperView(overall);
  const bool moved = moveSpaceOverViewports(overall, layout, lineweightScale);
  recordSheetView(moved ? m_helperSpaceView.get() : &overall, !moved);
  return moved;
}

// Between updates the kept view holds paper space; while drawing, paper
// space is in the overall view, or with viewports first in the kept view
// alone, which is the last view and so drawn over the viewports.
bool ZaGsPaperLayoutHelperImpl::keepHelperSpaceView(ZaGsView& overall, const ZaDbLayout& layout,
                                                    double lineweightScale) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(layout.getBlockTableRecordId().openObject().get());
  if (!block) return false;
  // A new view, or one taken off by an earlier erase switch, joins the
  // device (which may hold a view from its creation on).
  const bool joins = !helperSpaceViewOnDevice();
  if (!m_helperSpaceView)
    m_helperSpaceView = createHelperSpaceView(m_core.context(), overall, layout, m_viewportsFirst);
  const bool taken = (m_viewportsFirst ? overall : *m_helperSpaceView).erase(block.get());
  m_helperSpaceBlockId = taken || !m_viewportsFirst ? block->objectId() : ZaDbObjectId();
  if (joins) addSizedView(m_helperSpaceView.get());
  recordSheetView(m_helperSpaceView.get(), !joins);
  zadb_paper_helper::copyViewParameters(overall, *m_helperSpaceView);
  m_helperSpaceView->setLineweightToDcScale(lineweightScale);
  return true;
}

void ZaGsPaperLayoutHelperImpl::afterDrawing(ZaGsView& overall) {
  if (m_keepHelperView)
    keptViewAfterDrawing(overall);
  else
    restoreSpaceView(overall);
}

// Paper space goes back where it was taken from; with viewports first the
// erase switch takes the kept view off the device again.
void ZaGsPaperLayoutHelperImpl::keptViewAfterDrawing(ZaGsView& overall) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(m_helperSpaceBlockId.openObject().get());
  m_helperSpaceBlockId = ZaDbObjectId();
  if (block) (m_viewportsFirst ? overall : *m_helperSpaceView).add(block.get(), gsModel());
  if (!m_viewportsFirst || !m_core.context()->erasePSLayoutHelperView()) return;
  eraseView(m_helperSpaceView.get());
  recordSheetView(&overall, false);
}

void ZaGsPaperLayoutHelperImpl::dropKeptHelperView(ZaGsView& overall) {
  if (!helperSpaceViewOnDevice()) return;
  eraseView(m_helperSpaceView.get());
  recordSheetView(&overall, false);
}

namespace zadb_paper_space {
/// The viewport protocol of the object; null for an object without one.
ZaSmartPtr<ZaDbAbstractViewportData> viewportData(const ZaDbObject& object) {
  return ZaDbAbstractViewportData::cast(&object);
}
}  // namespace zadb_paper_space

void ZaGsPaperLayoutHelperImpl::recordSheetView(ZaGsView* view, bool onlyWhenNone) const {
  ZaDbObjectPtr sheet = overallViewport();
  ZaSmartPtr<ZaDbAbstractViewportData> data = sheet ? zadb_paper_space::viewportData(*sheet) : nullptr;
  if (!data || (onlyWhenNone && data->gsView(sheet.get()))) return;
  data->setGsView(const_cast<ZaDbObject*>(sheet.get()), view);
}

// The sheet's viewport outlives the helper: it must not go on naming the
// helper-space view or the overall view once they are no longer the
// helper's.
void ZaGsPaperLayoutHelperImpl::forgetSheetView() noexcept {
  try {
    if (!m_core.database()) return;
    ZaGsView* overall = m_core.m_device ? overallView().get() : nullptr;
    ZaGsView* named = m_helperSpaceView ? m_helperSpaceView.get() : overall;
    if (!named || !named->viewportObjectId()) return;
    ZaSmartPtr<ZaDbObject> sheet = ZaDbObjectId(named->viewportObjectId()).openObject(ZaDb::kForRead, true);
    ZaSmartPtr<ZaDbAbstractViewportData> data = sheet ? zadb_paper_space::viewportData(*sheet) : nullptr;
    ZaGsView* current = data ? data->gsView(sheet.get()) : nullptr;
    if (current && (current == m_helperSpaceView.get() || current == overall)) data->setGsView(sheet.get(), nullptr);
  } catch (...) {
    // A viewport that no longer opens names no view to forget.
  }
}

