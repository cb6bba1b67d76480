// The link reactors that tie the views of a layout helper to the database
// objects they show.
#include <algorithm>

#include "ZaDbObject.h"
#include "ZaGsLayoutHelperImpl.h"

ZaSmartPtr<ZaDbObjectReactor> ZaDbGsLinkReactor::attach(ZaGsView* view, const ZaDbObject* object,
                                                        ZaGsPaperLayoutHelperImpl* paper) {
  if (!view || !object) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbGsLinkReactorMS> reactor;
  // A link made with a paper helper takes its view off the device when the viewport is erased and
  // puts it back on unerase; the plain link made otherwise has no helper to do that with.
  if (paper) {
    auto link = ZaRxObjectImpl<ZaDbGsLinkReactor, ZaDbGsLinkReactorMS>::createObject();
    static_cast<ZaDbGsLinkReactor*>(link.get())->m_helper = paper;
    reactor = link;
  } else {
    reactor = ZaRxObjectImpl<ZaDbGsLinkReactorMS>::createObject();
  }
  object->addReactor(reactor.get());
  reactor->m_view = view;
  reactor->m_viewportId = object->objectId();
  // TODO-INTEGRATION: the object names its view (setGsView) once viewports
  // carry their graphics view.
  return ZaSmartPtr<ZaDbObjectReactor>(reactor.get());
}

void ZaDbGsLinkReactorMS::detach() {
  if (m_viewportId.isNull()) return;
  // The link stays on an erased viewport to hear of an unerase, so an erased object has to be
  // opened here as well.
  ZaSmartPtr<ZaDbObject> object = m_viewportId.openObject(ZaDb::kForRead, true);
  if (object) object->removeReactor(this);
}

void ZaDbGsLinkReactor::erased(const ZaDbObject*, bool erasing) {
  if (!m_helper) return;
  if (erasing && m_view) {
    // The view's place and the flags are saved while the view is still on the device, since
    // eraseView shifts both. m_savedView keeps a reference so the view outlives its removal.
    const int index = m_helper->viewportIndex(m_view);
    m_savedIndex = index < 0 ? 0xFFFFFFFFu : unsigned(index);
    m_helper->storeFlags(m_savedFlags);
    m_savedView = m_view;
    // Cleared before eraseView, so a detachView for this view finds no match and the link survives
    // to see an unerase.
    m_view = nullptr;
    m_helper->eraseView(m_savedView.get());
  } else if (!erasing && m_savedView) {
    m_view = m_savedView.get();
    // 0xFFFFFFFF records that the view had no place on the device; it is then appended.
    if (m_savedIndex == 0xFFFFFFFFu)
      m_helper->addView(m_view);
    else
      m_helper->insertView(int(m_savedIndex), m_view);
    // The flags go back by index, so the view must be in its old place first.
    m_helper->restoreFlags(m_savedFlags);
    m_savedView.release();
  } else {
    return;
  }
  m_helper->updateViewportsState(viewPtr());
}

namespace ZaDbGsLinkReactorsHelper {

namespace {
ZaDbGsLinkReactorMS* zadbLinkOf(const ZaSmartPtr<ZaDbObjectReactor>& reactor) {
  // The cast is unchecked: the list may hold nothing but reactors made by
  // ZaDbGsLinkReactor::attach.
  return static_cast<ZaDbGsLinkReactorMS*>(reactor.get());
}
}  // namespace

void attachLinkReactors(const ZaGsDevice& device, ZaDbGsLinkReactors& links, ZaGsPaperLayoutHelperImpl* paper) {
  for (int i = 0; i < device.numViews(); ++i) attachView(links, device.viewAt(i), paper);
}

void detachLinkReactors(ZaDbGsLinkReactors& links) {
  while (!links.empty()) {
    // Detached while the list still holds its reference to the reactor.
    zadbLinkOf(links.back())->detach();
    links.pop_back();
  }
}

void attachView(ZaDbGsLinkReactors& links, ZaGsView* view, ZaGsPaperLayoutHelperImpl* paper) {
  // Views without a viewport object get no link, and a view already linked keeps its one link, so
  // repeated calls add nothing.
  if (!view || !view->viewportObjectId()) return;
  for (const auto& reactor : links)
    if (zadbLinkOf(reactor)->m_view == view) return;
  ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(view->viewportObjectId()).safeOpenObject();
  links.push_back(ZaDbGsLinkReactor::attach(view, object.get(), paper));
}

void detachView(ZaDbGsLinkReactors& links, ZaGsView* view) {
  for (auto it = links.begin(); it != links.end(); ++it) {
    if (zadbLinkOf(*it)->m_view != view) continue;
    zadbLinkOf(*it)->detach();
    links.erase(it);
    // The erase invalidates the iterator, so the loop must end here.
    return;
  }
}

}  // namespace ZaDbGsLinkReactorsHelper
