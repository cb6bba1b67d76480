// The layer filter manager of a drawing: builds the filter tree (standard
// filters, stored filters, converted older filters), caches it until a
// stored object it read is erased, and stores a tree back.
#pragma once

#include "database/layerfilters/ZaLyLayerFilter.h"
#include "database/object/ZaDbObjectReactor.h"

class ZaDbDictionary;

/// The manager's interface.
class ZaLyLayerFilterManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaLyLayerFilterManager);
  virtual ZaResult getFilters(ZaSmartPtr<ZaLyLayerFilter>& root, ZaSmartPtr<ZaLyLayerFilter>& current) = 0;
  virtual void setFilters(ZaLyLayerFilter* root, ZaLyLayerFilter* current) = 0;
};

class ZaLyLayerFilterManagerImpl;

/// Resets its manager when a watched object is erased. Watched objects
/// hold it by reference, so it outlives the manager, which cuts the back
/// link when it goes.
class ZaLyLayerFilterManagerReactor : public ZaDbObjectReactor {
 public:
  ZaLyLayerFilterManagerImpl* m_manager = nullptr;
  void erased(const ZaDbObject*, bool) override;
};

class ZaLyLayerFilterManagerImpl : public ZaLyLayerFilterManager {
 public:
  ZA_DECLARE_MEMBERS(ZaLyLayerFilterManagerImpl);
  ZaLyLayerFilterManagerImpl();
  ~ZaLyLayerFilterManagerImpl() override;
  ZaResult getFilters(ZaSmartPtr<ZaLyLayerFilter>& root, ZaSmartPtr<ZaLyLayerFilter>& current) override;
  void setFilters(ZaLyLayerFilter* root, ZaLyLayerFilter* current) override;
  void setDatabase(ZaDbDatabase* db) { m_database = db; }
  void reset();
  ZaResult loadNestedFilters(const ZaDbObject* object, ZaLyLayerFilter* parent,
                             ZaSmartPtr<ZaLyLayerFilter>& current, ZaDbObjectReactor* reactor);
  void saveNestedFilters(ZaDbDatabase* db, ZaDbObject* object, ZaLyLayerFilter* filter,
                         const ZaLyLayerFilter* current);
  void generateXrefFilters();
  bool holdsTree() const { return m_root.get() != nullptr; }

 private:
  void mergeLegacy(const ZaDbDictionary* extDict);
  ZaSmartPtr<ZaLyLayerFilter> m_root;
  ZaSmartPtr<ZaLyLayerFilter> m_current;
  ZaDbDatabase* m_database = nullptr;
  ZaSmartPtr<ZaLyLayerFilterManagerReactor> m_reactor;
};

/// The database's manager, made on the first call.
ZaSmartPtr<ZaLyLayerFilterManager> zalyGetLayerFilterManager(ZaDbDatabase* db);

/// The older flat filters under "ACAD_LAYERFILTERS" of `extDict`, each
/// nested in `parent` as a property filter.
void loadLegacyFilters(const ZaDbDictionary* extDict, ZaLyLayerFilter* parent, ZaDbObjectReactor* reactor);
/// One older record's seven items made a property filter; null when an
/// item is missing or out of order, or the converted text does not parse.
ZaSmartPtr<ZaLyLayerFilter> readLegacyFilter(ZaDbDxfFiler* filer);
ZaString splitLegacyFilter(const ZaString& patterns, const ZaString& prefix);
ZaString splitLegacyFlags(int flags);
void addFilters(ZaString& expression, const ZaString& condition);
