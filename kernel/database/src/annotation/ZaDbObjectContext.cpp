// Object contexts: the run-time classes of the abstract context, collection
// and iterator, and the manager's registry of collections by name.
#include "database/annotation/ZaDbObjectContext.h"

#include <map>
#include <string>

#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Lets code that has only a context manager reach a collection, such as the annotation scales, by
// its name. A collection has to be registered before it can be found, and the registry's smart
// pointer keeps it alive until it is unregistered or the manager is destroyed.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectContext, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectContextCollection, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectContextCollectionIterator, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDbObjectContextManager, ZaRxObject)

/// The registry: names compared character by character.
class ZaDbObjectContextManagerImpl {
 public:
  std::map<std::wstring, ZaSmartPtr<ZaDbObjectContextCollection>> m_collections;
};

ZaDbObjectContextManager::ZaDbObjectContextManager() : m_pImpl(new ZaDbObjectContextManagerImpl) {}
ZaDbObjectContextManager::~ZaDbObjectContextManager() { delete m_pImpl; }

ZaResult ZaDbObjectContextManager::registerContextCollection(const ZaString& name,
                                                             ZaDbObjectContextCollection* collection) {
  if (name.isEmpty() || !collection) return eInvalidInput;
  // emplace does not overwrite: registering a second collection under a taken name returns eOk and
  // keeps the first. To replace one, unregister it first.
  m_pImpl->m_collections.emplace(std::wstring(name.c_str()), ZaSmartPtr<ZaDbObjectContextCollection>(collection));
  return eOk;
}

ZaResult ZaDbObjectContextManager::unregisterContextCollection(const ZaString& name) {
  return m_pImpl->m_collections.erase(std::wstring(name.c_str())) ? eOk : eKeyNotFound;
}

// The pointer is borrowed from the registry, and null means that the name is not registered.
ZaDbObjectContextCollection* ZaDbObjectContextManager::contextCollection(const ZaString& name) const {
  auto found = m_pImpl->m_collections.find(std::wstring(name.c_str()));
  return found == m_pImpl->m_collections.end() ? nullptr : found->second.get();
}
