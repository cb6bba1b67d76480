// The per-update cache of section cuts: one section cache per section
// (by id, or by address for temporary sections) holding one entry per
// entity id or path of ids. Each entry is generated once, by the thread
// that inserted it, while readers of the same entry wait on its lock.
#include <map>
#include <memory>
#include <vector>

#include "entities/section/ZaGiSectionGeometryManagerImpl.h"
#include "runtime/base/ThreadsCounter.h"

namespace zagi_sectionmap {
/// The lock of `mutex` while more than one thread runs, else none.
pthread_mutex_t* lockOf(ZaMutexPtr& mutex) { return zaThreadsCounter() ? mutex.get() : nullptr; }

/// The cache of one section.
class ZaGiSectionMapImpl {
 public:
  struct MapValue {
    ZaMutexPtr m_lock;
    std::unique_ptr<ZaGiSectionGeometryImpl> m_geometry;  // null while generated or when it failed
  };
  /// A path of ids from the outermost drawable to the entity; std::vector
  /// orders element by element, a proper prefix first.
  using StubPath = std::vector<ZaDbStub*>;

  template <class Key>
  static const ZaGiSectionGeometry* lookUp(std::map<Key, std::unique_ptr<MapValue>>& map, ZaMutexPtr& lock,
                                           const Key& key, const ZaGiDrawable* section, const ZaGiDrawable* entity,
                                           const ZaGeMatrix3d& xform, const ZaGiSectionGeometryManager* manager);

  std::map<ZaDbStub*, std::unique_ptr<MapValue>> m_byId;
  std::map<StubPath, std::unique_ptr<MapValue>> m_byPath;
  ZaMutexPtr m_idLock;
  ZaMutexPtr m_pathLock;
};

template <class Key>
const ZaGiSectionGeometry* ZaGiSectionMapImpl::lookUp(std::map<Key, std::unique_ptr<MapValue>>& map,
                                                      ZaMutexPtr& lock, const Key& key, const ZaGiDrawable* section,
                                                      const ZaGiDrawable* entity, const ZaGeMatrix3d& xform,
                                                      const ZaGiSectionGeometryManager* manager) {
  ZaMutexPtrAutoLock mapLock(lockOf(lock));
  auto found = map.find(key);
  if (found != map.end()) {
    MapValue* value = found->second.get();
    mapLock.unlock();
    // Waits for a generation still running; a failed one stays null.
    ZaMutexPtrAutoLock entryLock(lockOf(value->m_lock));
    return value->m_geometry.get();
  }
  auto fresh = std::make_unique<MapValue>();
  MapValue* value = fresh.get();
  ZaMutexPtrAutoLock entryLock(lockOf(value->m_lock));
  map.emplace(key, std::move(fresh));
  mapLock.unlock();
  auto geometry = std::make_unique<ZaGiSectionGeometryImpl>();
  if (geometry->init(section, entity, xform, manager)) value->m_geometry = std::move(geometry);
  return value->m_geometry.get();
}

/// The ids from `node` outward, up to the first node without one, in the
/// order outermost first.
ZaGiSectionMapImpl::StubPath stubPath(const ZaGiPathNode& node) {
  ZaGiSectionMapImpl::StubPath path;
  for (const ZaGiPathNode* n = &node; n && n->persistentDrawableId(); n = n->parent())
    path.insert(path.begin(), n->persistentDrawableId());
  return path;
}

/// The map of one device: a section cache per section.
class ZaGiSectionGeometryMapImpl : public ZaGiSectionGeometryMap {
 public:
  explicit ZaGiSectionGeometryMapImpl(const ZaGiSectionGeometryManager* manager = nullptr) : m_manager(manager) {}
  ~ZaGiSectionGeometryMapImpl() override { clear(); }
  const ZaGiSectionGeometry* getAt(const ZaGiDrawable* section, const ZaGiPathNode& path,
                                   const ZaGiDrawable* entity, const ZaGeMatrix3d& xform) override;
  void clear() override;

  const ZaGiSectionGeometryManager* m_manager;

 private:
  ZaGiSectionMapImpl& sectionCache(const ZaGiDrawable* section);

  std::map<ZaDbStub*, std::unique_ptr<ZaGiSectionMapImpl>> m_byId;
  std::map<const ZaGiDrawable*, std::unique_ptr<ZaGiSectionMapImpl>> m_byDrawable;
  ZaMutexPtr m_lock;
};

ZaGiSectionMapImpl& ZaGiSectionGeometryMapImpl::sectionCache(const ZaGiDrawable* section) {
  ZaMutexPtrAutoLock lock(lockOf(m_lock));
  std::unique_ptr<ZaGiSectionMapImpl>& cache =
      section->isPersistent() ? m_byId[section->id()] : m_byDrawable[section];
  if (!cache) cache = std::make_unique<ZaGiSectionMapImpl>();
  return *cache;
}

const ZaGiSectionGeometry* ZaGiSectionGeometryMapImpl::getAt(const ZaGiDrawable* section, const ZaGiPathNode& path,
                                                             const ZaGiDrawable* entity, const ZaGeMatrix3d& xform) {
  if (!section) return nullptr;
  ZaGiSectionMapImpl& cache = sectionCache(section);
  const ZaGiSectionMapImpl::StubPath ids =
      path.parent() ? stubPath(path) : ZaGiSectionMapImpl::StubPath{path.persistentDrawableId()};
  // Entities without an id cannot be told apart: they are not cached.
  if (ids.empty() || !ids.front()) return nullptr;
  if (ids.size() == 1)
    return ZaGiSectionMapImpl::lookUp(cache.m_byId, cache.m_idLock, ids.front(), section, entity, xform, m_manager);
  return ZaGiSectionMapImpl::lookUp(cache.m_byPath, cache.m_pathLock, ids, section, entity, xform, m_manager);
}

void ZaGiSectionGeometryMapImpl::clear() {
  ZaMutexPtrAutoLock lock(lockOf(m_lock));
  m_byId.clear();
  m_byDrawable.clear();
}
}  // namespace zagi_sectionmap

bool ZaGiSectionGeometryImpl::init(const ZaGiDrawable* section, const ZaGiDrawable* entity,
                                   const ZaGeMatrix3d& entityToWorld, const ZaGiSectionGeometryManager* manager) {
  return manager && manager->generateSectionGeometry(section, entity, entityToWorld, *this, nullptr);
}

ZaSmartPtr<ZaGiSectionGeometryMap> ZaGiSectionGeometryManagerImpl::createSectionGeometryMap() {
  ZaSmartPtr<zagi_sectionmap::ZaGiSectionGeometryMapImpl> map =
      ZaRxObjectImpl<zagi_sectionmap::ZaGiSectionGeometryMapImpl>::createObject();
  map->m_manager = this;
  return ZaSmartPtr<ZaGiSectionGeometryMap>(map.get());
}
