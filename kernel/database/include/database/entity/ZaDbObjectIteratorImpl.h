// The iterators a container hands out: over its list of entries (ids or
// in-memory entities) and over an entity list known only by its first and
// last id, linked through each entity's previous and next ids.
#pragma once

#include <set>

#include "database/entity/ZaDbEntityContainer.h"

/// Over a container's entries. Entries that are in-memory entities have no
/// id: objectId then throws ZaError(eNotApplicable), entity returns the
/// entity itself and erased entries are never skipped.
class ZaDbObjectIteratorImpl : public ZaDbObjectIterator {
 public:
  /// A null list throws ZaError(eNullObjectPointer). Starts done.
  static ZaSmartPtr<ZaDbObjectIterator> make(const ZaDbContainerEntries* list, bool inMemory);
  void start(bool forward, bool skipErased) override;
  bool done() const override;
  ZaDbObjectId objectId() const override;
  ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode, bool openErased) override;
  void step(bool forward, bool skipErased) override;
  bool seek(const ZaDbObjectId& id) override;
  bool seek(const ZaDbEntity* entity) override;
  /// An independent iterator at the same item.
  ZaSmartPtr<ZaDbObjectIterator> cloneIterator() const;
  virtual void skipDeleted(bool forward);

 private:
  const ZaDbContainerEntries* m_list = nullptr;
  bool m_inMemory = false;
  std::size_t m_pos = SIZE_MAX;
};

/// Over an R2000-or-earlier entity list: every entity knows its previous
/// and next entity. A chain that comes back to an entity already visited
/// (damaged data) ends the walk with ZaError(eCyclicDependency).
class ZaDbAc15ListObjectIteratorImpl : public ZaDbObjectIterator {
 public:
  /// `links` gives the previous and next id of an entity; false when it
  /// does not open.
  using Links = bool (*)(const ZaDbObjectId& id, ZaDbObjectId& prev, ZaDbObjectId& next);
  static ZaSmartPtr<ZaDbObjectIterator> make(const ZaDbObjectId& first, const ZaDbObjectId& last,
                                             Links links = nullptr);
  void start(bool forward, bool skipErased) override;
  bool done() const override { return m_current.isNull(); }
  ZaDbObjectId objectId() const override { return m_current; }
  ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode, bool openErased) override;
  /// Throws ZaError_WithId when the current entity does not open.
  void step(bool forward, bool skipErased) override;
  bool seek(const ZaDbObjectId& id) override;
  bool seek(const ZaDbEntity* entity) override;

 private:
  void move(bool forward, bool throwOnFailure);
  void skipDeleted(bool forward);
  ZaDbObjectId m_current, m_first, m_last;
  Links m_links = nullptr;
  std::set<ZaDbStub*> m_visited;
};
