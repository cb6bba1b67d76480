// A paper layout helper following its layout: views for viewport entities
// that appear after set-up, the layout's active viewport and MAXACTVP.

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

// Takes the baseline that layoutChanged compares with, so only viewports that appear after this
// call count as new. When the layout does not open, the last active viewport id keeps its former
// value.
void ZaGsPaperLayoutHelperImpl::firstInitLayoutState() {
  m_knownViewportIds.clear();
  for (int i = 0; i < numViews(); ++i) m_knownViewportIds.push_back(ZaDbObjectId(viewAt(i)->viewportObjectId()));
  ZaSmartPtr<ZaDbObject> object;
  if (layoutId().openObject(object, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get())) m_lastActiveViewportId = layout->activeViewportId();
  if (ZaDbDatabase* db = m_core.database()) m_maxActVp = ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP();
}

bool ZaGsPaperLayoutHelperImpl::isKnownViewport(const ZaDbObjectId& id) const {
  for (const ZaDbObjectId& known : m_knownViewportIds)
    if (known == id) return true;
  return false;
}

// New views go in front of the helper-space view while it is on the
// device, all at its index (so a later viewport comes before an earlier
// one); otherwise at the end.
int ZaGsPaperLayoutHelperImpl::newViewportIndex() const {
  return m_helperSpaceView ? viewportIndex(m_helperSpaceView.get()) : -1;
}

// Gives a viewport its view and records the id only on success. A viewport that does not open or
// has no area stays unknown, so the next layout change tries it again.
bool ZaGsPaperLayoutHelperImpl::addChangedViewport(const ZaDbObjectId& id, int insertAt) {
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(id.safeOpenObject().get());
  if (!vp || !zaGsViewportHasArea(*vp)) return false;
  // The active view is held here because insertViewport makes each view it creates the active one;
  // without putting it back below, a new viewport would take the activity away.
  ZaSmartPtr<ZaGsView> active = activeView();
  ZaSmartPtr<ZaGsView> view(vp->gsView());
  if (!view) view = insertViewport(insertAt, vp.get());
  if (!vp->isOn() && view->isVisible()) view->hide();
  m_knownViewportIds.push_back(id);
  if (active) makeViewActive(active.get());
  return true;
}

bool ZaGsPaperLayoutHelperImpl::layoutChanged(const ZaDbLayout* layout, bool checkMaxActVp) {
  if (!layout || !m_core.linkReactorsEnabled()) return false;
  const int insertAt = newViewportIndex();
  const ZaDbObjectId overallId = layout->overallVportId();
  int added = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = zadbNewViewportsActivityIterator(layout); !it->done(); it->step()) {
    const ZaDbObjectId id = it->objectId();
    // The overall viewport stands for the sheet itself and must not get a second view as an
    // ordinary viewport.
    if (id == overallId || isKnownViewport(id)) continue;
    if (addChangedViewport(id, insertAt)) ++added;
  }
  // The result is not needed here: the call refreshes m_maxActVp, which setupFilters later
  // compares with the filter's own copy.
  if (added > 0 || checkMaxActVp) MAXACTVPChanged();
  bool changed = added > 0;
  const ZaDbObjectId active = layout->activeViewportId();
  // Compared with the last id passed on, so repeated notifications with the same active viewport
  // neither set it again nor report a change.
  if (active != m_lastActiveViewportId) {
    setActiveViewportStub(active);
    m_lastActiveViewportId = active;
    changed = true;
  }
  return changed;
}

// Returns true only if the stored limit differs from the one before. The filter is not touched
// here; it learns the new limit at the next setupFilters.
bool ZaGsPaperLayoutHelperImpl::MAXACTVPChanged() {
  ZaDbDatabase* db = m_core.database();
  if (!db || !m_core.linkReactorsEnabled()) return false;
  ZaSmartPtr<ZaDbObject> object;
  if (layoutId().openObject(object, ZaDb::kForRead) != eOk) return false;
  const std::int32_t before = m_maxActVp;
  m_maxActVp = ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP();
  return m_maxActVp != before;
}

namespace zadb_paper_changes {
ZaSmartPtr<ZaDbLayout> openLayout(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  return id.openObject(object, ZaDb::kForRead) == eOk ? ZaDbLayout::cast(object.get()) : ZaSmartPtr<ZaDbLayout>();
}
}  // namespace zadb_paper_changes

void ZaGsPaperLayoutHelperImpl::updateViewportsState(ZaGsView*) {
  MAXACTVPChanged();
  // A layout that does not open arrives as null, which layoutChanged answers with false; the view
  // is invalidated all the same.
  layoutChanged(zadb_paper_changes::openLayout(layoutId()).get(), false);
  invalidate();
}

void ZaGsPaperLayoutHelperImpl::dbObjectModified(const ZaDbObject* object) {
  // Changes of other objects are ignored; for the helper's own layout the limit is read again even
  // if no viewport was added.
  if (object && object->objectId() == layoutId()) layoutChanged(ZaDbLayout::cast(object).get(), true);
}

void ZaGsPaperLayoutHelperImpl::dbMAXACTVPModified(const ZaDbDatabase*) {
  MAXACTVPChanged();
  layoutChanged(zadb_paper_changes::openLayout(layoutId()).get(), false);
}
