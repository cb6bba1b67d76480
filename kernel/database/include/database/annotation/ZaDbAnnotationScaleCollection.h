// The annotation scale collections of a database: the scale collection and
// the view collection hold contexts by name (ordinal order); adding a new
// name makes a scale list entry for it and binds the context to it.
#pragma once

#include <map>
#include <string>

#include "database/annotation/ZaDbAnnotationScale.h"

class ZaDbDatabase;

/// Contexts by name, the current one and the owning database.
class ZaDbAnnotationScaleCollectionImpl {
 public:
  virtual ~ZaDbAnnotationScaleCollectionImpl() = default;
  /// The class that added contexts must be of.
  virtual ZaRxClass* annotationContextClass() const { return ZaDbAnnotationScale::desc(); }
  ZaDbDatabase* m_database = nullptr;
  ZaSmartPtr<ZaDbObjectContext> m_current;
  std::map<std::wstring, ZaSmartPtr<ZaDbObjectContext>> m_contexts;
};

/// The view collection takes view contexts only.
class ZaDbAnnotationScaleViewCollectionImpl : public ZaDbAnnotationScaleCollectionImpl {
 public:
  ZaRxClass* annotationContextClass() const override { return ZaDbAnnotationScaleView::desc(); }
};

/// The annotation scales of a database ("ACDB_ANNOTATIONSCALES").
class ZaDbAnnotationScaleCollection : public ZaDbObjectContextCollection {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScaleCollection);
  ZaDbAnnotationScaleCollection();
  ~ZaDbAnnotationScaleCollection() override;
  ZaDbAnnotationScaleCollection(const ZaDbAnnotationScaleCollection&) = delete;
  ZaDbAnnotationScaleCollection& operator=(const ZaDbAnnotationScaleCollection&) = delete;
  /// A collection of `db` made through its class.
  static ZaSmartPtr<ZaDbAnnotationScaleCollection> createObject(ZaDbDatabase* db);

  ZaString name() const override;
  /// The current context; when none is set, the database's CANNOSCALE (by
  /// name for a collection of another context class). Throws
  /// ZaError(eNoDatabase) without a database then.
  ZaSmartPtr<ZaDbObjectContext> currentContext(const ZaDbObject* requestingObject) const override;
  /// eInvalidInput for a null context or an empty name, eKeyNotFound for a
  /// name not stored; the stored context of that name becomes current.
  ZaResult setCurrentContext(const ZaDbObjectContext* context) override;
  /// A new name gets a scale list entry ("*A" key) and the context is bound
  /// to it; a stored name changes nothing (eOk); a null context, one of
  /// another class or an empty name give eInvalidInput.
  ZaResult addContext(const ZaDbObjectContext* context) override;
  /// eObjectIsReferenced for the current context or the unit scale,
  /// eKeyNotFound for a name not stored; a bound context's entry is erased.
  ZaResult removeContext(const ZaString& contextName) override;
  /// Locking is not offered (eNotImplementedYet); locked answers true.
  ZaResult lockContext(const ZaDbObjectContext* context) override;
  ZaResult unlockContext() override;
  bool locked() const override { return true; }
  ZaSmartPtr<ZaDbObjectContext> getContext(const ZaString& contextName) const override;
  bool hasContext(const ZaString& contextName) const override;
  /// A started iterator over the contexts in name order.
  ZaSmartPtr<ZaDbObjectContextCollectionIterator> newIterator() const override;

  /// Stores a context under its name, replacing what was there.
  void storeContext(ZaDbObjectContext* context);
  ZaDbAnnotationScaleCollectionImpl* collectionImpl() const { return m_pImpl; }

 protected:
  explicit ZaDbAnnotationScaleCollection(ZaDbAnnotationScaleCollectionImpl* impl);

 private:
  ZaDbAnnotationScaleCollectionImpl* m_pImpl;
};

/// The annotation scales as views see them
/// ("ACDB_ANNOTATIONSCALE_VIEW_COLLECTION").
class ZaDbAnnotationScaleViewCollection : public ZaDbAnnotationScaleCollection {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScaleViewCollection);
  ZaDbAnnotationScaleViewCollection();
  static ZaSmartPtr<ZaDbAnnotationScaleViewCollection> createObject(ZaDbDatabase* db);
  ZaString name() const override;
};

/// Walks a collection's contexts in name order; does not keep the
/// collection alive.
class ZaDbAnnotationScaleCollectionIterator : public ZaDbObjectContextCollectionIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScaleCollectionIterator);
  void attach(const std::map<std::wstring, ZaSmartPtr<ZaDbObjectContext>>* contexts);
  ZaResult start() override;
  bool next() override;
  bool done() const override;
  ZaSmartPtr<ZaDbObjectContext> getContext() const override;

 private:
  const std::map<std::wstring, ZaSmartPtr<ZaDbObjectContext>>* m_contexts = nullptr;
  std::map<std::wstring, ZaSmartPtr<ZaDbObjectContext>>::const_iterator m_at;
};
