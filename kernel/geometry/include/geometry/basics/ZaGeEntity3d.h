// The public root of every 3D geometry entity: a one-pointer handle that owns
// its implementation object and forwards to it.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaMemory.h"

class ZaGeEntity3dImpl;
class ZaGeMatrix3d;
class ZaGePlane;

/// Handle over a ZaGeEntity3dImpl. It owns the implementation object
/// exclusively (no two handles share one), copies it on assignment and
/// deletes it in its destructor. Derived public classes add neither fields
/// nor virtual functions, so the dynamic kind of any handle is the kind of
/// its implementation object, and a handle works as any of its public bases.
///
/// Construction pattern of a derived public class: construct the base (null
/// implementation), create the implementation object in its pool with
/// geHeapNew (ZaGeHeap.h), then connectTo it.
class ZaGeEntity3d {
 public:
  ZA_HEAP_OPERATORS()

  /// Takes ownership of `impl`.
  explicit ZaGeEntity3d(ZaGeEntity3dImpl* impl) : m_pImpl(impl) {}
  ~ZaGeEntity3d();

  /// Replaces the implementation object by `impl` (deleting the old one),
  /// taking ownership. Connecting the object already held does nothing.
  void connectTo(ZaGeEntity3dImpl* impl);

  ZaGe::EntityId type() const;
  bool isKindOf(ZaGe::EntityId kind) const;
  /// False when the kinds differ, else the implementation objects' answer.
  bool isEqualTo(const ZaGeEntity3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeEntity3d& other) const { return isEqualTo(other); }
  bool operator!=(const ZaGeEntity3d& other) const { return !isEqualTo(other); }

  /// The motions fail as the implementation's transformBy does (by default
  /// the not-implemented error).
  ZaGeEntity3d& transformBy(const ZaGeMatrix3d& m);
  ZaGeEntity3d& translateBy(const ZaGeVector3d& v);
  ZaGeEntity3d& rotateBy(double angle, const ZaGeVector3d& axis,
                         const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  ZaGeEntity3d& mirror(const ZaGePlane& plane);
  ZaGeEntity3d& scaleBy(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  bool isOn(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;

  /// A new heap handle (free it with delete) over a copy of the
  /// implementation object; its kind is that of this entity. Throws
  /// std::bad_alloc when the handle cannot be allocated; a kind without copy
  /// raises the not-implemented error (null when a host hook returns).
  ZaGeEntity3d* copy() const;
  /// Replaces the implementation object by a copy of `other`'s, so this
  /// handle takes `other`'s kind whatever its public class. Unchanged when
  /// the copy fails and a host hook returns.
  ZaGeEntity3d& operator=(const ZaGeEntity3d& other);

 protected:
  friend class ZaGeEntity3dImpl;
  ZaGeEntity3d() = default;
  /// Leaves the implementation null: every public class's copy constructor
  /// installs its own copy. Not public, so that no caller can end up with a
  /// handle that has no implementation object.
  ZaGeEntity3d(const ZaGeEntity3d&) : m_pImpl(nullptr) {}

  ZaGeEntity3dImpl* m_pImpl = nullptr;
};
