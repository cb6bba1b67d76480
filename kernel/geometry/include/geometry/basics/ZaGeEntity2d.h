// The public root of every 2D geometry entity: a one-pointer handle that owns
// its implementation object and forwards to it.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/base/ZaMemory.h"

class ZaGeEntity2dImpl;
class ZaGeMatrix2d;
class ZaGeLine2d;

/// Handle over a ZaGeEntity2dImpl. It owns the implementation object
/// exclusively (no two handles share one), copies it on assignment and
/// deletes it in its destructor. Derived public classes add neither fields
/// nor virtual functions, so the dynamic kind of any handle is the kind of
/// its implementation object, and a handle works as any of its public bases.
///
/// Construction pattern of a derived public class: construct the base (null
/// implementation), create the implementation object in its pool with
/// geHeapNew (ZaGeHeap.h), then connectTo it.
class ZaGeEntity2d {
 public:
  ZA_HEAP_OPERATORS()

  /// Takes ownership of `impl`.
  explicit ZaGeEntity2d(ZaGeEntity2dImpl* impl) : m_pImpl(impl) {}
  ~ZaGeEntity2d();

  /// Replaces the implementation object by `impl` (deleting the old one),
  /// taking ownership. Connecting the object already held does nothing.
  void connectTo(ZaGeEntity2dImpl* impl);

  ZaGe::EntityId type() const;
  bool isKindOf(ZaGe::EntityId kind) const;
  /// False when the kinds differ, else the implementation objects' answer.
  bool isEqualTo(const ZaGeEntity2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeEntity2d& other) const { return isEqualTo(other); }
  bool operator!=(const ZaGeEntity2d& other) const { return !isEqualTo(other); }

  /// The motions fail as the implementation's transformBy does (by default
  /// the not-implemented error).
  ZaGeEntity2d& transformBy(const ZaGeMatrix2d& m);
  ZaGeEntity2d& translateBy(const ZaGeVector2d& v);
  ZaGeEntity2d& rotateBy(double angle, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  ZaGeEntity2d& mirror(const ZaGeLine2d& line);
  ZaGeEntity2d& scaleBy(double factor, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;

  /// A new heap handle (free it with delete) over a copy of the
  /// implementation object; its kind is that of this entity. Throws
  /// std::bad_alloc when the handle cannot be allocated; a kind without copy
  /// raises the not-implemented error (null when a host hook returns).
  ZaGeEntity2d* copy() const;
  /// Replaces the implementation object by a copy of `other`'s, so this
  /// handle takes `other`'s kind whatever its public class. Unchanged when
  /// the copy fails and a host hook returns.
  ZaGeEntity2d& operator=(const ZaGeEntity2d& other);

 protected:
  friend class ZaGeEntity2dImpl;
  ZaGeEntity2d() = default;
  /// Leaves the implementation null: every public class's copy constructor
  /// installs its own copy. Not public, so that no caller can end up with a
  /// handle that has no implementation object.
  ZaGeEntity2d(const ZaGeEntity2d&) : m_pImpl(nullptr) {}

  ZaGeEntity2dImpl* m_pImpl = nullptr;
};
