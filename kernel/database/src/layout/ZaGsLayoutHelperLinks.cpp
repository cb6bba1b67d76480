// The link reactors that tie the views of a layout helper to the database
// objects they show.
#include <algorithm>

#include "database/object/ZaDbObject.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

namespace zadb_gs_links {
/// The viewport protocol of the object; null for an object without one.
ZaDbAbstractViewportData* viewportData(const ZaDbObject* object) {
  return ZaDbAbstractViewportData::cast(object).get();
}
}  // namespace zadb_gs_links

// Without a paper helper the plain link is made; with one, the derived link that can also
// reinitialise, remove and restore views through that helper. Either way the object gets the
// reactor and, if it has the viewport protocol, the view.
ZaSmartPtr<ZaDbObjectReactor> ZaDbGsLinkReactor::attach(ZaGsView* view, const ZaDbObject* object,
                                                        ZaGsPaperLayoutHelperImpl* paper) {
  if (!view || !object) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbGsLinkReactorMS> reactor;
  if (paper) {
    auto link = ZaRxObjectImpl<ZaDbGsLinkReactor, ZaDbGsLinkReactorMS>::createObject();
    // The factory returns the base type, so the cast is needed to reach the helper field of the
    // derived link.
    static_cast<ZaDbGsLinkReactor*>(link.get())->m_helper = paper;
    reactor = link;
  } else {
    reactor = ZaRxObjectImpl<ZaDbGsLinkReactorMS>::createObject();
  }
  object->addReactor(reactor.get());
  reactor->m_view = view;
  reactor->m_viewportId = object->objectId();
  if (ZaDbAbstractViewportData* data = zadb_gs_links::viewportData(object))
    data->setGsView(const_cast<ZaDbObject*>(object), view);
  return ZaSmartPtr<ZaDbObjectReactor>(reactor.get());
}

// The object stops naming this view: it names the view of its first
// remaining link, or none.
void ZaDbGsLinkReactorMS::detach() {
  if (m_viewportId.isNull()) return;
  ZaSmartPtr<ZaDbObject> object = m_viewportId.openObject(ZaDb::kForRead, true);
  if (!object) return;
  object->removeReactor(this);
  ZaDbAbstractViewportData* data = zadb_gs_links::viewportData(object.get());
  // Another link may have named its own view since, and that must stay.
  if (!data || data->gsView(object.get()) != viewPtr()) return;
  data->setGsView(object.get(), nullptr);
  const ZaArray<ZaSmartPtr<ZaDbObjectReactor>> reactors = object->getTransientReactors();
  // Going from last to first lets the earliest link write last and so win. With links A and B
  // left, B is set and then A, and the object names A.
  for (int i = int(reactors.length()) - 1; i >= 0; --i)
    if (auto* link = dynamic_cast<ZaDbGsLinkReactorMS*>(reactors[i].get())) data->setGsView(object.get(), link->viewPtr());
}

void ZaDbGsLinkReactorMS::modified(const ZaDbObject* object) {
  if (!m_view || object->isErased()) return;
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(m_view);
  if (pe) pe->setView(m_view, object);
}

// The changed object need not be the viewport. Any other object leads back to the viewport of this
// link, which is set up again only if its clipping is not rectangular, as its boundary may have
// moved.
void ZaDbGsLinkReactor::modified(const ZaDbObject* object) {
  if (!m_helper || !m_view || object->isErased()) return;
  if (ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object)) {
    m_helper->initGsView(m_view, viewport.get());
    if (m_view->clientViewportFlags() & 1u) m_helper->updateViewportsState(m_view);
    return;
  }
  ZaSmartPtr<ZaDbViewport> own = ZaDbViewport::cast(m_viewportId.safeOpenObject().get());
  if (own && own->isNonRectClipOn()) m_helper->initGsView(m_view, own.get());
}

// Erasing takes the view out of the helper and keeps it with its index and flags; unerasing puts
// it back. An unerase with no saved view changes nothing.
void ZaDbGsLinkReactor::erased(const ZaDbObject*, bool erasing) {
  if (!m_helper) return;
  if (erasing && m_view) {
    // Index and flags must be read before eraseView, which changes the list. A view that is not
    // found gives -1, stored as 0xFFFFFFFF, and is later appended, while index 2 goes back to
    // place 2.
    const int index = m_helper->viewportIndex(m_view);
    m_savedIndex = index < 0 ? 0xFFFFFFFFu : unsigned(index);
    m_helper->storeFlags(m_savedFlags);
    m_savedView = m_view;
    m_view = nullptr;
    m_helper->eraseView(m_savedView.get());
  } else if (!erasing && m_savedView) {
    m_view = m_savedView.get();
    if (m_savedIndex == 0xFFFFFFFFu)
      m_helper->addView(m_view);
    else
      m_helper->insertView(int(m_savedIndex), m_view);
    m_helper->restoreFlags(m_savedFlags);
    // The saved reference is given up only after the helper has the view again, because m_view is
    // taken from it as a plain pointer.
    m_savedView.release();
  } else {
    return;
  }
  m_helper->updateViewportsState(viewPtr());
}

namespace ZaDbGsLinkReactorsHelper {

namespace {
// The cast is unchecked, so a list may hold only reactors made by ZaDbGsLinkReactor::attach.
ZaDbGsLinkReactorMS* zadbLinkOf(const ZaSmartPtr<ZaDbObjectReactor>& reactor) {
  return static_cast<ZaDbGsLinkReactorMS*>(reactor.get());
}
}  // namespace

void attachLinkReactors(const ZaGsDevice& device, ZaDbGsLinkReactors& links, ZaGsPaperLayoutHelperImpl* paper) {
  for (int i = 0; i < device.numViews(); ++i) attachView(links, device.viewAt(i), paper);
}

void detachLinkReactors(ZaDbGsLinkReactors& links) {
  while (!links.empty()) {
    zadbLinkOf(links.back())->detach();
    links.pop_back();
  }
}

// Keeps to one link per view, so repeated calls are harmless. Views without a viewport object are
// skipped, while an id that no longer opens makes attach throw.
void attachView(ZaDbGsLinkReactors& links, ZaGsView* view, ZaGsPaperLayoutHelperImpl* paper) {
  if (!view || !view->viewportObjectId()) return;
  for (const auto& reactor : links)
    if (zadbLinkOf(reactor)->m_view == view) return;
  ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(view->viewportObjectId()).safeOpenObject();
  links.push_back(ZaDbGsLinkReactor::attach(view, object.get(), paper));
}

// Stops at the first match, which is enough because attachView allows one link per view. An
// unlinked view is ignored.
void detachView(ZaDbGsLinkReactors& links, ZaGsView* view) {
  for (auto it = links.begin(); it != links.end(); ++it) {
    if (zadbLinkOf(*it)->m_view != view) continue;
    zadbLinkOf(*it)->detach();
    links.erase(it);
    return;
  }
}

}  // namespace ZaDbGsLinkReactorsHelper
