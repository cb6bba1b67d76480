// The chain of graphics-system path nodes for a sub-entity path or for one
// drawable under its owner: what highlighting part of a drawing hands the
// graphics system.
#pragma once

#include <cstdint>

#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiPathNode.h"
#include "database/object/ZaDbObjectId.h"
#include "database/entity/ZaDbSubentId.h"


class ZaDbGsPath {
 public:
  /// One level: the object of its id, or a drawable without one, and the
  /// selection marker of the sub-entity.
  class Node : public ZaGiPathNode {
   public:
    const ZaGiPathNode* parent() const override { return m_parent; }
    ZaDbStub* persistentDrawableId() const override { return m_id; }
    const ZaGiDrawable* transientDrawable() const override { return m_drawable.get(); }
    /// Not kept by a path node: ZaError(eNotApplicable).
    const ZaGeMatrix3d* modelToWorld() const override;
    std::int64_t selectionMarker() const override { return m_marker; }

    const ZaGiPathNode* m_parent = nullptr;
    ZaDbObjectId m_id;
    ZaSmartPtr<ZaGiDrawable> m_drawable;
    std::int64_t m_marker = 0;
  };

  ZaDbGsPath() = default;
  /// The owner of the path's first object, then every object of the path,
  /// the last with marker 0.
  explicit ZaDbGsPath(const ZaDbFullSubentPath& path);
  /// The owner, then the drawable: by its id when persistent, else itself.
  ZaDbGsPath(const ZaDbObjectId& ownerId, const ZaGiDrawable* drawable);
  ~ZaDbGsPath() { clear(); }
  ZaDbGsPath(const ZaDbGsPath&) = delete;
  ZaDbGsPath& operator=(const ZaDbGsPath&) = delete;

  void set(const ZaDbFullSubentPath& path) { set(path, 0); }
  /// ZaError(eInvalidInput) for an empty path; the open's error when its
  /// first object does not open for read.
  void set(const ZaDbFullSubentPath& path, std::int64_t marker);
  void addNode(const ZaDbObjectId& id, std::int64_t marker = 0) { add(nullptr, id, marker); }
  void add(const ZaGiDrawable* drawable, const ZaDbObjectId& id, std::int64_t marker = 0);
  void setMarker(std::int64_t marker);
  void clear();
  /// The leaf; null for an empty path.
  const ZaGiPathNode* leaf() const { return m_leaf; }
  /// The leaf as a node reference; ZaError(eNullObjectPointer) for an
  /// empty path, which has none.
  operator const ZaGiPathNode&() const;

 private:
  Node* nextNode();
  Node* m_leaf = nullptr;
  Node m_inner[2];
  int m_innerUsed = 0;
};
