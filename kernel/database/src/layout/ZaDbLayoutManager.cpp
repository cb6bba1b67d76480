// The host's layout manager and the firing of its reactors.
#include "database/layout/ZaDbLayoutManager.h"

#include <algorithm>
#include <mutex>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

// Gives each host one layout manager, passes layout operations on to the database and sends
// notices to registered reactors. ZaDbHostAppServices::layoutManager creates the manager on first
// use and keeps it, so its reactor list lasts between calls. zaDbLayoutManagerImplOf leads from a
// database through its host to that list, whose fire_ methods deliver the notices.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbLayoutManagerReactor, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDbLayoutManager, ZaRxObject)

template <class F>
void ZaDbLayoutManagerImpl::fire(F&& notice) {
  // A reactor may add or remove reactors while being notified, so the loop runs over a copy, which
  // also keeps a removed one alive during its call. The search in the live list skips those
  // removed meanwhile: if A removes B, C is still told but B is not. One added during the round
  // waits for the next notice.
  const std::vector<ZaSmartPtr<ZaDbLayoutManagerReactor>> copy = m_reactors;
  for (const ZaSmartPtr<ZaDbLayoutManagerReactor>& reactor : copy)
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end()) notice(reactor.get());
}

// Defines one fire_ method that calls the reactor method of the same name. Params and Args carry
// their own parentheses, so their commas do not split the macro arguments. Capturing by reference
// works because fire finishes before the method returns.
#define ZA_LYM_FIRE(Name, Params, Args) \
  void ZaDbLayoutManagerImpl::fire_##Name Params { fire([&](ZaDbLayoutManagerReactor* r) { r->Name Args; }); }
ZA_LYM_FIRE(layoutCreated, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutToBeRemoved, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutRemoved, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(abortLayoutRemoved, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutToBeCopied, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutCopied,
            (const ZaString& oldName, const ZaDbObjectId& oldId, const ZaString& newName, const ZaDbObjectId& newId),
            (oldName, oldId, newName, newId))
ZA_LYM_FIRE(abortLayoutCopied, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutToBeRenamed, (const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id),
            (oldName, newName, id))
ZA_LYM_FIRE(layoutRenamed, (const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id),
            (oldName, newName, id))
ZA_LYM_FIRE(abortLayoutRename, (const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id),
            (oldName, newName, id))
ZA_LYM_FIRE(layoutSwitched, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutToBeDeactivated, (const ZaString& name, const ZaDbObjectId& id), (name, id))
ZA_LYM_FIRE(layoutsReordered, (), ())
#undef ZA_LYM_FIRE

ZaDbLayoutManager::ZaDbLayoutManager() : m_pImpl(std::make_unique<ZaDbLayoutManagerImpl>()) {}
ZaDbLayoutManager::~ZaDbLayoutManager() = default;

void ZaDbLayoutManager::setCurrentLayout(ZaDbDatabase* db, const ZaDbObjectId& layoutId) {
  db->setCurrentLayout(layoutId);
}
ZaString ZaDbLayoutManager::findActiveLayout(ZaDbDatabase* db, bool allowModel) {
  return db->findActiveLayout(allowModel);
}
ZaDbObjectId ZaDbLayoutManager::getActiveLayoutBTRId(ZaDbDatabase* db) { return db->getActiveLayoutBTRId(); }
ZaDbObjectId ZaDbLayoutManager::findLayoutNamed(ZaDbDatabase* db, const ZaString& name) {
  return db->findLayoutNamed(name);
}
void ZaDbLayoutManager::deleteLayout(ZaDbDatabase* db, const ZaString& name) { db->deleteLayout(name); }
ZaDbObjectId ZaDbLayoutManager::createLayout(ZaDbDatabase* db, const ZaString& name, ZaDbObjectId* blockId) {
  return db->createLayout(name, blockId);
}
void ZaDbLayoutManager::renameLayout(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName) {
  db->renameLayout(oldName, newName);
}
std::uint32_t ZaDbLayoutManager::countLayouts(ZaDbDatabase* db) { return db->countLayouts(); }
// Throws on every call, so callers must be ready for eNotImplementedYet.
bool ZaDbLayoutManager::isVpnumClipped(ZaDbDatabase*, int) { throw ZaError(eNotImplementedYet); }

void ZaDbLayoutManager::addReactor(ZaDbLayoutManagerReactor* reactor) {
  auto& list = m_pImpl->m_reactors;
  // Compared by pointer, so adding the same reactor twice still gives one notice per event, and
  // one removeReactor is enough to end them.
  if (std::find(list.begin(), list.end(), reactor) == list.end()) list.emplace_back(reactor);
}

void ZaDbLayoutManager::removeReactor(ZaDbLayoutManagerReactor* reactor) {
  auto& list = m_pImpl->m_reactors;
  auto it = std::find(list.begin(), list.end(), reactor);
  if (it != list.end()) list.erase(it);
}

void ZaDbLayoutManager::fireLayoutsReordered() { m_pImpl->fire_layoutsReordered(); }

// Finds the viewport clipped by an entity through the entity's persistent reactors, which saves a
// search of the whole block. Other objects can be reactors too, so a candidate counts only if it
// is a viewport that names this clip entity. The first match wins; a null id means none was found.
ZaDbObjectId ZaDbLayoutManager::getNonRectVPIdFromClipId(const ZaDbObjectId& clipId) {
  ZaSmartPtr<ZaDbObject> clip;
  if (clipId.isNull() || clipId.openObject(clip, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  for (const ZaDbObjectId& id : clip->getPersistentReactors()) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
    if (viewport && viewport->nonRectClipEntityId() == clipId) return id;
  }
  return ZaDbObjectId();
}

namespace zadb_layoutmanager {
// Recursive, so that a thread already creating the manager can enter layoutManager again without
// deadlock. One mutex serves all hosts.
std::recursive_mutex g_hostManagerMutex;
}  // namespace zadb_layoutmanager

ZaSmartPtr<ZaDbLayoutManager> ZaDbHostAppServices::layoutManager() {
  std::lock_guard<std::recursive_mutex> lock(zadb_layoutmanager::g_hostManagerMutex);
  // Tested and set under the lock, so two threads cannot each create a manager and split the
  // reactors between them.
  if (!m_layoutManager) m_layoutManager = ZaDbLayoutManager::createObject();
  if (!m_layoutManager) throw ZaError(eNotInitializedYet);
  return ZaDbLayoutManager::cast(m_layoutManager.get());
}

// Null without a database, for a host of another class, or when the manager class has no
// descriptor; the last is checked before anything tries to create the manager. The result is a
// borrowed pointer, kept valid by the manager the host holds, so it must not outlive the host.
ZaDbLayoutManagerImpl* zaDbLayoutManagerImplOf(const ZaDbDatabase* db) {
  ZaDbHostAppServices* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (!host || !ZaDbLayoutManager::desc()) return nullptr;
  return host->layoutManager()->impl();
}
