// Object contexts: named settings under which one drawing object keeps
// several versions of some of its data (the annotation scales), the
// collections that hold the contexts of one kind, and the per-database
// manager that finds a collection by its registered name.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDbObject;
class ZaDbObjectContextManagerImpl;

/// One context. Two contexts are the same exactly when their unique
/// identifiers are equal (for an annotation scale: the id of its scale list
/// entry).
class ZaDbObjectContext : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContext);
  virtual ZaString getName() const = 0;
  virtual ZaResult setName(const ZaString& name) = 0;
  virtual std::intptr_t uniqueIdentifier() const = 0;
  virtual ZaString collectionName() const = 0;
};

class ZaDbObjectContextCollectionIterator;

/// The contexts of one kind, by name.
class ZaDbObjectContextCollection : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextCollection);
  virtual ZaString name() const = 0;
  virtual ZaSmartPtr<ZaDbObjectContext> currentContext(const ZaDbObject* requestingObject) const = 0;
  virtual ZaResult setCurrentContext(const ZaDbObjectContext* context) = 0;
  virtual ZaResult addContext(const ZaDbObjectContext* context) = 0;
  virtual ZaResult removeContext(const ZaString& contextName) = 0;
  virtual ZaResult lockContext(const ZaDbObjectContext* context) = 0;
  virtual ZaResult unlockContext() = 0;
  virtual bool locked() const = 0;
  /// Null when no context has that name.
  virtual ZaSmartPtr<ZaDbObjectContext> getContext(const ZaString& contextName) const = 0;
  virtual bool hasContext(const ZaString& contextName) const = 0;
  virtual ZaSmartPtr<ZaDbObjectContextCollectionIterator> newIterator() const = 0;
};

/// Walks the contexts of a collection.
class ZaDbObjectContextCollectionIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextCollectionIterator);
  virtual ZaResult start() = 0;
  /// False when the iterator was already past the end.
  virtual bool next() = 0;
  virtual bool done() const = 0;
  /// Null when done.
  virtual ZaSmartPtr<ZaDbObjectContext> getContext() const = 0;
};

/// The registry of a database's context collections by name (case
/// sensitive). It holds a reference to each registered collection.
/// The database makes its manager, with the scale and view collections,
/// on first use (`ZaDbDatabase::objectContextManager`).
class ZaDbObjectContextManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextManager);
  ZaDbObjectContextManager();
  ~ZaDbObjectContextManager() override;
  ZaDbObjectContextManager(const ZaDbObjectContextManager&) = delete;
  ZaDbObjectContextManager& operator=(const ZaDbObjectContextManager&) = delete;

  /// eInvalidInput for an empty name or a null collection; a name already
  /// taken keeps its collection (and answers eOk).
  ZaResult registerContextCollection(const ZaString& name, ZaDbObjectContextCollection* collection);
  /// eKeyNotFound when nothing is registered under the name.
  ZaResult unregisterContextCollection(const ZaString& name);
  /// The collection of that name, without a new reference; null for none.
  ZaDbObjectContextCollection* contextCollection(const ZaString& name) const;

 private:
  ZaDbObjectContextManagerImpl* m_pImpl;
};
