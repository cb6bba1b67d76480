// Selection sets of a drawing: the picked entities, how each was picked
// and the sub-entity paths picked in them, with an iterator in the order
// members were first added. Sets live in memory only.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "runtime/ed/ZaSelectionSet.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbDatabase;
class ZaDbSelectionView;
class ZaGePoint3d;

/// Orders paths by sub-entity index, type, number of ids, then the ids.
struct ZaDbFullSubentPathLess {
  bool operator()(const ZaDbFullSubentPath& a, const ZaDbFullSubentPath& b) const;
};

/// One entry of a member: its selection method and the paths picked under
/// it (none when the entity was picked whole), with an index of them.
class ZaDbSelectionInfo {
 public:
  explicit ZaDbSelectionInfo(ZaDbSelectionMethod* method = nullptr) : m_method(method) {}
  ZaDbSelectionInfo(ZaDbSelectionMethod* method, const ZaArray<ZaDbFullSubentPath>& paths);
  ZaDbSelectionInfo(const ZaDbSelectionInfo& other);
  ZaDbSelectionInfo& operator=(const ZaDbSelectionInfo& other);
  virtual ~ZaDbSelectionInfo() = default;

  void appendFsp(const ZaDbFullSubentPath& path);
  void removeFsp(const ZaDbFullSubentPath& path);
  bool containsFsp(const ZaDbFullSubentPath& path) const;
  void allocSet();
  void assignSet(const std::set<ZaDbFullSubentPath, ZaDbFullSubentPathLess>* index);

  ZaDbSelectionMethodPtr m_method;
  ZaArray<ZaDbFullSubentPath> m_paths;
  std::unique_ptr<std::set<ZaDbFullSubentPath, ZaDbFullSubentPathLess>> m_index;
};

class ZaDbSelectionSet : public ZaSelectionSet {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSelectionSet);
  /// A new empty set; ZaError(eNoDatabase) for a null database.
  static ZaSmartPtr<ZaDbSelectionSet> createObject(ZaDbDatabase* db);
  /// The entities that `n` world points pick in the viewport (a viewport
  /// entity or a viewport table record) by `mode`; `subentFlags` as
  /// kRecordSubentPaths and the rest (ZaDbGeometrySelection.h); `filter` a
  /// result-buffer chain, a selection filter or null. Box mode without
  /// exactly 2 points: ZaError(eInvalidInput); a fence under 2 points or a
  /// polygon under 3 gives an empty set. Errors of opening propagate.
  static ZaSmartPtr<ZaDbSelectionSet> select(const ZaDbObjectId& viewport, int n, const ZaGePoint3d* points,
                                             ZaDbVisualSelection::Mode mode, unsigned subentFlags,
                                             ZaRxObject* filter);
  /// The same on a given view that shows `block`.
  static ZaSmartPtr<ZaDbSelectionSet> selectInView(ZaDbSelectionView& view, const ZaDbObjectId& viewport,
                                                   const ZaDbObjectId& block, int n, const ZaGePoint3d* points,
                                                   ZaDbVisualSelection::Mode mode, unsigned subentFlags,
                                                   ZaRxObject* filter);
  /// Every entity of every layout (in the layout dictionary's order) that
  /// passes the filter, with no method; a filter testing group 67 limits
  /// the layouts searched. ZaError(eNoDatabase) for a null database.
  static ZaSmartPtr<ZaDbSelectionSet> select(ZaDbDatabase* db, ZaRxObject* filter);

  using ZaSelectionSet::append;
  using ZaSelectionSet::isMember;
  using ZaSelectionSet::method;
  using ZaSelectionSet::remove;
  /// Every member of `other` with its method, then its paths.
  void append(const ZaSelectionSet* other) override;
  /// The paths of `other`'s members, then those members left without paths.
  void remove(const ZaSelectionSet* other) override;
  virtual ZaDbDatabase* database() const = 0;
  virtual ZaArray<ZaDbObjectId> objectIdArray() const = 0;
  virtual void append(const ZaDbObjectId& id, ZaDbSelectionMethod* method) = 0;
  virtual void append(const ZaArray<ZaDbObjectId>& ids, ZaDbSelectionMethod* method);
  virtual void append(const ZaDbFullSubentPath& path, ZaDbSelectionMethod* method) = 0;
  virtual void remove(const ZaDbObjectId& id) = 0;
  virtual void remove(const ZaArray<ZaDbObjectId>& ids);
  virtual void remove(const ZaDbFullSubentPath& path) = 0;
  virtual bool isMember(const ZaDbObjectId& id) const = 0;
  virtual bool isMember(const ZaDbFullSubentPath& path) const = 0;
  virtual ZaDbSelectionMethodPtr method(const ZaDbObjectId& id) const = 0;
  virtual bool getSubentity(const ZaDbObjectId& id, std::uint32_t index, ZaDbFullSubentPath& path) const = 0;
  virtual ZaDbSelectionMethodPtr method(const ZaDbFullSubentPath& path) const = 0;
};

class ZaDbSelectionSetIterator : public ZaSelectionSetIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSelectionSetIterator);
  virtual ZaDbObjectId objectId() const = 0;
};

class ZaDbSelectionSetImpl : public ZaDbSelectionSet {
 public:
  explicit ZaDbSelectionSetImpl(ZaDbDatabase* db) : m_db(db) {}
  ~ZaDbSelectionSetImpl() override { clear(); }
  using ZaDbSelectionSet::append;
  using ZaDbSelectionSet::isMember;
  using ZaDbSelectionSet::method;
  using ZaDbSelectionSet::remove;

  ZaRxObject* baseDatabase() const override;
  ZaSmartPtr<ZaSelectionSetIterator> newIterator() const override;
  std::uint32_t numEntities() const override { return m_list.length(); }
  /// A null stub counts the entries of all members.
  std::uint32_t subentCount(ZaDbStub* id) override;
  void append(ZaDbStub* id, ZaDbSelectionMethod* method) override { append(ZaDbObjectId(id), method); }
  void append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) override;
  /// Copies a set of this kind whole into an empty set.
  void append(const ZaSelectionSet* other) override;
  void remove(ZaDbStub* id) override { remove(ZaDbObjectId(id)); }
  void remove(const ZaDbBaseFullSubentPath& path) override;
  bool isMember(ZaDbStub* id) const override { return isMember(ZaDbObjectId(id)); }
  bool isMember(const ZaDbBaseFullSubentPath& path) const override;
  ZaDbSelectionMethodPtr method(ZaDbStub* id) const override { return method(ZaDbObjectId(id)); }
  void clear() override;
  ZaDbDatabase* database() const override { return m_db; }
  ZaArray<ZaDbObjectId> objectIdArray() const override { return m_list; }
  void append(const ZaDbObjectId& id, ZaDbSelectionMethod* method) override;
  /// Into an empty set: the array copied, repeats dropped.
  void append(const ZaArray<ZaDbObjectId>& ids, ZaDbSelectionMethod* method) override;
  void append(const ZaDbFullSubentPath& path, ZaDbSelectionMethod* method) override;
  void remove(const ZaDbObjectId& id) override;
  void remove(const ZaDbFullSubentPath& path) override;
  bool isMember(const ZaDbObjectId& id) const override { return m_members.count(id) != 0; }
  bool isMember(const ZaDbFullSubentPath& path) const override;
  ZaDbSelectionMethodPtr method(const ZaDbObjectId& id) const override;
  bool getSubentity(const ZaDbObjectId& id, std::uint32_t index, ZaDbFullSubentPath& path) const override;
  ZaDbSelectionMethodPtr method(const ZaDbFullSubentPath& path) const override;

 private:
  ZaDbDatabase* m_db;
  std::multimap<ZaDbObjectId, ZaDbSelectionInfo> m_members;
  ZaArray<ZaDbObjectId> m_list;
};

class ZaDbSelectionSetIteratorImpl : public ZaDbSelectionSetIterator {
 public:
  explicit ZaDbSelectionSetIteratorImpl(const ZaDbSelectionSetImpl* set);
  ZaDbSelectionMethodPtr method() const override;
  bool done() const override { return m_pos >= m_end; }
  bool next() override;
  std::uint32_t subentCount() const override;
  bool getSubentity(std::uint32_t index, ZaDbBaseFullSubentPath& path) const override;
  ZaDbStub* id() const override { return objectId(); }
  ZaDbObjectId objectId() const override;

 private:
  ZaSmartPtr<ZaDbSelectionSetImpl> m_set;
  std::uint32_t m_pos = 0, m_end = 0;
};
