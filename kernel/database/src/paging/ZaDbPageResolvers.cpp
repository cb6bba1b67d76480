// The placeholders of objects taken out by the pager.
#include "database/paging/ZaDbPageResolvers.h"

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/paging/ZaDbPager.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewport.h"

namespace zadb_page_resolvers {
// False for a null class, and also while ZaDbObject has no descriptor.
bool isDatabaseObjectClass(const ZaRxClass* cls) {
  return cls && ZaDbObject::desc() && cls->isDerivedFrom(ZaDbObject::desc());
}

/// Gives a reloaded viewport or viewport record its graphics view again.
void giveViewBack(ZaDbObject* object, ZaGsView* view) {
  // Objects of other kinds are left alone. The view pointer is stored as it is, so it must still
  // be valid at reload.
  if (auto* viewport = dynamic_cast<ZaDbViewport*>(object)) {
    static_cast<ZaDbViewportImpl*>(ZaDbSystemInternals::getImpl(viewport))->m_gsView = view;
  } else if (auto* record = dynamic_cast<ZaDbViewportTableRecord*>(object)) {
    static_cast<ZaDbViewportTableRecordImpl*>(ZaDbSystemInternals::getImpl(record))->setGsView(view);
  }
}
}  // namespace zadb_page_resolvers

using namespace zadb_page_resolvers;

ZaSmartPtr<ZaObjUnloadResolver> ZaObjUnloadResolver::createObject(const ZaDbObjectId& id, std::uint32_t filePosition,
                                                                  ZaGsCache* cache) {
  ZaSmartPtr<ZaObjUnloadResolver> resolver = ZaRxObjectImpl<ZaObjUnloadResolver>::createObject();
  resolver->init(id, filePosition, cache);
  return resolver;
}

// The cache node is kept here while the object is out; reload hands it back.
void ZaObjUnloadResolver::init(const ZaDbObjectId& id, std::uint32_t filePosition, ZaGsCache* cache) {
  set(id, filePosition);
  m_cache = cache;
}

ZaSmartPtr<ZaDbObject> ZaObjUnloadResolver::reload() const {
  // The stub's reference to this placeholder goes with the read.
  ZaRxObjectPtr self(const_cast<ZaObjUnloadResolver*>(this));
  // Loads the object from its record; on failure the caller gets null and the steps below are
  // skipped.
  ZaDbObject* object = loadNow();
  if (!object) return ZaSmartPtr<ZaDbObject>();
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  // The object must come back closed, as it was when the pager took it out, and with the graphics
  // node that unload had removed from it.
  impl->setOpenMode(ZaDb::kNotOpen);
  impl->setGsNode(m_cache);
  return ZaSmartPtr<ZaDbObject>(object);
}

// Asking for a database class is what brings the object back. Any other class is answered by the
// placeholder itself, so such a question costs no read.
ZaRxObject* ZaObjUnloadResolver::queryX(const ZaRxClass* cls) const {
  if (!isDatabaseObjectClass(cls)) return answerAsRxObject(cls);
  ZaSmartPtr<ZaDbObject> object = reload();
  return object ? object->queryX(cls) : nullptr;
}

// Like the plain resolver, but also remembers the view, which the object's record does not give
// back.
ZaSmartPtr<ZaObjUnloadResolverEx> ZaObjUnloadResolverEx::createObject(const ZaDbObjectId& id,
                                                                      std::uint32_t filePosition, ZaGsCache* cache,
                                                                      ZaGsView* view) {
  ZaSmartPtr<ZaObjUnloadResolverEx> resolver = ZaRxObjectImpl<ZaObjUnloadResolverEx>::createObject();
  resolver->init(id, filePosition, cache);
  resolver->m_view = view;
  return resolver;
}

ZaRxObject* ZaObjUnloadResolverEx::queryX(const ZaRxClass* cls) const {
  if (!isDatabaseObjectClass(cls)) return answerAsRxObject(cls);
  // Held here as well as in reload, because m_view is read after reload has returned and the stub
  // may by then have let go of this placeholder.
  ZaRxObjectPtr self(const_cast<ZaObjUnloadResolverEx*>(this));
  ZaSmartPtr<ZaDbObject> object = reload();
  if (!object) return nullptr;
  giveViewBack(object.get(), m_view);
  return object->queryX(cls);
}

// The class of the placeholder records whether the page holds reactors, so that finalizePaging can
// find such pages without reading them.
ZaSmartPtr<ZaObjPageResolver> ZaObjPageResolver::createObject(ZaDbPager* pager, std::int64_t key, bool hasReactors) {
  if (hasReactors) return ZaRxObjectImpl<ZaObjPageResolver2>::createObject(pager, key);
  return ZaRxObjectImpl<ZaObjPageResolver>::createObject(pager, key);
}

// Works like the unload resolvers, but the object comes from the pager's store by its key. An
// exception from unpage passes through to the caller, and the placeholder is then still in the
// stub for another try.
ZaRxObject* ZaObjPageResolver::queryX(const ZaRxClass* cls) const {
  if (!isDatabaseObjectClass(cls)) return ZaRxObject::queryX(cls);
  // Reading back replaces this placeholder in the stub.
  ZaRxObjectPtr self(const_cast<ZaObjPageResolver*>(this));
  ZaSmartPtr<ZaDbObject> object = m_pager->unpage(m_key);
  return object ? object->queryX(cls) : nullptr;
}
