// The annotation-scale reactor manager and its entry in the service
// dictionary.
#include "database/annotation/ZaDbAnnotationScaleReactor.h"

#include <algorithm>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_annoscale_reactors {
// Registering, looking up and unregistering the manager share this key, so they have to change
// together.
const wchar_t* const kServiceName = L"ANNOTATION_SCALE_REACTOR_MANAGER";
}  // namespace zadb_annoscale_reactors

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAnnotationScaleReactorMgr, ZaRxObject)

bool ZaDbAnnotationScaleReactorMgr::addReactor(ZaDbAnnotationScaleReactor* reactor) {
  const std::size_t before = m_reactors.size();
  auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  // A reactor already in the list is moved to the end, so it is held once and notified once per
  // round, after those added before it.
  if (found != m_reactors.end()) m_reactors.erase(found);
  m_reactors.push_back(reactor);
  // The size is unchanged only when the reactor was listed before: a first add goes from 0 to 1
  // and returns false, while adding it again returns true.
  return m_reactors.size() == before;
}

bool ZaDbAnnotationScaleReactorMgr::removeReactor(ZaDbAnnotationScaleReactor* reactor) {
  auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  // The result tells whether the list was left alone: true for a reactor that was not found, false
  // after a removal.
  if (found == m_reactors.end()) return true;
  m_reactors.erase(found);
  return false;
}

void ZaDbAnnotationScaleReactorMgr::fire_AnnotationScaleChanged(const ZaDbDatabase* db, const ZaDbViewport* viewport,
                                                                const ZaDbAnnotationScale* scale, bool initializing) {
  // Callbacks may add or remove reactors, which would invalidate iterators into m_reactors. The
  // round runs over a copy, so a reactor added meanwhile waits for the next change.
  const std::vector<ZaDbAnnotationScaleReactor*> snapshot = m_reactors;
  try {
    for (ZaDbAnnotationScaleReactor* reactor : snapshot) {
      // A reactor removed by an earlier callback of this round may already be destroyed. Only its
      // address is compared before it is skipped.
      if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end()) continue;
      reactor->annotationScaleChanged(db, viewport, scale, initializing);
    }
  } catch (const ZaError&) {
    // A failing reactor ends the round; the change itself stands.
  }
}

ZaDbAnnotationScaleReactorMgr* zadbGetAnnotationScaleReactorMgr() {
  ZaRxDictionaryPtr services = zarxServiceDictionary();
  // The descriptor is null until the class is registered, and the kind check below needs it.
  if (services.isNull() || !ZaDbAnnotationScaleReactorMgr::desc()) return nullptr;
  ZaRxObject* entry = services->getAt(zadb_annoscale_reactors::kServiceName).get();
  // The kind check guards the cast against another object stored under the key. The pointer
  // returned is borrowed from the dictionary's entry, so callers should not keep it beyond
  // unregistration.
  return entry && entry->isKindOf(ZaDbAnnotationScaleReactorMgr::desc())
             ? static_cast<ZaDbAnnotationScaleReactorMgr*>(entry)
             : nullptr;
}

bool zadbAddAnnotationScaleReactor(ZaDbAnnotationScaleReactor* reactor) {
  ZaDbAnnotationScaleReactorMgr* manager = zadbGetAnnotationScaleReactorMgr();
  // A missing manager also gives false, so false alone does not show that the reactor was added.
  return manager && manager->addReactor(reactor);
}

bool zadbRemoveAnnotationScaleReactor(ZaDbAnnotationScaleReactor* reactor) {
  ZaDbAnnotationScaleReactorMgr* manager = zadbGetAnnotationScaleReactorMgr();
  // False stands for either a missing manager or a completed removal.
  return manager && manager->removeReactor(reactor);
}

void zadbRegisterAnnotationScaleReactorMgr() {
  ZaRxDictionaryPtr services = zarxServiceDictionary();
  if (services.isNull()) return;
  // Until this has run the getter returns null, so reactors have to be added afterwards; the new
  // manager starts with an empty list.
  services->putAt(zadb_annoscale_reactors::kServiceName,
                  ZaRxObjectImpl<ZaDbAnnotationScaleReactorMgr>::createObject().get());
}

void zadbUnregisterAnnotationScaleReactorMgr() {
  ZaRxDictionaryPtr services = zarxServiceDictionary();
  // The reactor list belongs to the manager, so a manager registered later does not take over the
  // reactors added to this one.
  if (!services.isNull()) services->remove(zadb_annoscale_reactors::kServiceName);
}
