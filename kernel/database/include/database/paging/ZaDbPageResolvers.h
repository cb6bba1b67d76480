// The placeholders the pager leaves in the stubs of the objects it takes
// out of memory; opening the id brings the object back through them.
#pragma once

#include <cstdint>

#include "database/filing/ZaDbMTLoading.h"

class ZaDbPager;
class ZaGsCache;
class ZaGsView;

/// Stands in for an object unloaded by the pager (stub flag "left on
/// disk"): asked for a database-object class, it has the database's load
/// controller read the object again at its file position, gives it back
/// its graphics cache node and answers it. Without a load controller it
/// answers null.
class ZaObjUnloadResolver : public ZaObjLoadResolver {
 public:
  static ZaSmartPtr<ZaObjUnloadResolver> createObject(const ZaDbObjectId& id, std::uint32_t filePosition,
                                                      ZaGsCache* cache);
  ZaRxObject* queryX(const ZaRxClass* cls) const override;
  ZaGsCache* cacheNode() const { return m_cache; }

 protected:
  void init(const ZaDbObjectId& id, std::uint32_t filePosition, ZaGsCache* cache);
  /// Reloads and answers the object (one reference for the caller), or null.
  ZaSmartPtr<ZaDbObject> reload() const;

 private:
  ZaGsCache* m_cache = nullptr;
};

/// The placeholder of an unloaded viewport or viewport table record: the
/// same, and the viewport gets its graphics view back.
class ZaObjUnloadResolverEx : public ZaObjUnloadResolver {
 public:
  static ZaSmartPtr<ZaObjUnloadResolverEx> createObject(const ZaDbObjectId& id, std::uint32_t filePosition,
                                                        ZaGsCache* cache, ZaGsView* view);
  ZaRxObject* queryX(const ZaRxClass* cls) const override;
  ZaGsView* view() const { return m_view; }

 private:
  ZaGsView* m_view = nullptr;
};

/// Stands in for an object written into a page (stub flag "paged out"):
/// asked for a database-object class, it has the pager read the page back
/// and answers the object; asked for anything else it answers as a plain
/// object. The pager is not counted: it outlives its placeholders.
class ZaObjPageResolver : public ZaRxObject {
 public:
  /// ZaObjPageResolver2 when `hasReactors`.
  static ZaSmartPtr<ZaObjPageResolver> createObject(ZaDbPager* pager, std::int64_t key, bool hasReactors);
  ZaRxObject* queryX(const ZaRxClass* cls) const override;
  /// Whether the page holds transient reactors of the object.
  virtual bool hasReactors() const { return false; }
  std::int64_t key() const { return m_key; }

 protected:
  ZaObjPageResolver(ZaDbPager* pager, std::int64_t key) : m_pager(pager), m_key(key) {}

 private:
  ZaDbPager* m_pager;
  std::int64_t m_key;
};

/// The page resolver of an object that had transient reactors.
class ZaObjPageResolver2 : public ZaObjPageResolver {
 public:
  bool hasReactors() const override { return true; }

 protected:
  using ZaObjPageResolver::ZaObjPageResolver;
};
