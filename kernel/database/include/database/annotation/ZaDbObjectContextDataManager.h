// The context data of one annotative object, kept per collection name: a
// store of (resident id, working copy) pairs per collection, written to
// and rebuilt from the owner's extension dictionary
//
//   extension dictionary / "AcDbContextDataManager" / "ACDB_ANNOTATIONSCALES"
//                                                    / "*A1" -> data object
//
// and filed inline with the owner by copy and undo filers.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDbDwgFiler;
class ZaDbObject;
class ZaDbObjectContext;
class ZaDbObjectContextData;

/// The data of one collection.
class ZaDbContextDataSubManager {
 public:
  using Entry = std::pair<ZaDbObjectId, ZaSmartPtr<ZaDbObjectContextData>>;
  explicit ZaDbContextDataSubManager(const ZaString& name);
  virtual ~ZaDbContextDataSubManager();
  ZaDbContextDataSubManager(const ZaDbContextDataSubManager&) = delete;
  ZaDbContextDataSubManager& operator=(const ZaDbContextDataSubManager&) = delete;

  /// A resident object with a context adds a copy with its id; a
  /// non-resident one is added itself with a null id; null adds nothing.
  /// Throws ZaError_NotThatKindOfClass for an object of another class.
  void addContextData(ZaDbObject* data);
  /// The index of the entry whose context has the identifier; -1 for none.
  int findContextData(std::intptr_t contextId) const;
  bool hasContext(const ZaDbObjectContext& context) const;
  ZaSmartPtr<ZaDbObjectContextData> getContextData(const ZaDbObjectContext& context) const;
  /// The first entry flagged default; null for none.
  ZaSmartPtr<ZaDbObjectContextData> getDefaultContextData() const;
  /// Flags exactly the entries of the context; eKeyNotFound without one.
  ZaResult setDefaultContext(const ZaDbObjectContext& context);
  /// Erases the resident object and drops the entry; a removed default
  /// passes to the first entry left. eKeyNotFound without one.
  virtual ZaResult removeContextData(const ZaDbObjectContext& context);
  /// All entries (their resident objects erased), or all but the default.
  void removeAllContextData(bool all);
  int getDataCount() const { return int(m_entries.size()); }

  const ZaString& name() const { return m_name; }
  std::vector<Entry>& entries() { return m_entries; }
  ZaDbObjectId& dictionaryId() { return m_dictionaryId; }

 private:
  std::vector<Entry> m_entries;
  ZaString m_name;
  ZaDbObjectId m_dictionaryId;
};

/// The stores of one object by case-sensitive collection name.
class ZaDbObjectContextDataManager {
 public:
  ZaDbObjectContextDataManager();
  virtual ~ZaDbObjectContextDataManager();
  ZaDbObjectContextDataManager(const ZaDbObjectContextDataManager&) = delete;
  ZaDbObjectContextDataManager& operator=(const ZaDbObjectContextDataManager&) = delete;

  bool isEmpty() const { return m_stores.empty(); }
  /// eDuplicateKey when the name has a store (the caller keeps it); else
  /// the manager owns it.
  ZaResult addSubManager(ZaDbContextDataSubManager* store);
  /// The store of that name; null for none, nothing is made.
  virtual ZaDbContextDataSubManager* getSubManager(const ZaString& name) const;
  /// Rebuilds the stores from the owner's extension dictionary; entries
  /// that are no context data with a context are taken out of their
  /// dictionary (not erased).
  void updateFromExtensionDictionary(const ZaDbObject* owner);
  /// Makes the manager and store dictionaries exist; ids of entries that
  /// no longer name data owned by their store's dictionary become null.
  void validateCachedPointers(const ZaDbObject* owner);
  /// Writes the stores into the extension dictionary without undo
  /// records; eNotInDatabase for an owner outside a database.
  ZaResult saveToExtensionDictionary(const ZaDbObject* owner);
  /// The stores inline, for copy and undo filers.
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const;
  ZaResult dwgInFields(const ZaDbObject* owner, ZaDbDwgFiler* filer);

 private:
  void replaceStore(ZaDbContextDataSubManager* store);
  std::map<std::wstring, ZaDbContextDataSubManager*> m_stores;
  ZaDbObjectId m_dictionaryId;
};

/// Walks one store; valid while the store's entries are unchanged.
class ZaDbObjectContextDataIterator {
 public:
  explicit ZaDbObjectContextDataIterator(ZaDbContextDataSubManager* store);
  bool done() const;
  ZaSmartPtr<ZaDbObjectContextData> contextData() const;
  /// False without moving when already done.
  bool next();

 private:
  std::vector<ZaDbContextDataSubManager::Entry>* m_entries = nullptr;
  std::size_t m_at = 0;
};
