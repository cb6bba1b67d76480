// Copying and assignment of the public straight-curve handles, shared by the
// line, the segment and the ray.
#pragma once

#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

namespace ZaGeLinearHandles {

/// A new implementation object copied from `other`'s: from Impl's pool when
/// `other` holds one of kind `kind`, else `other`'s own copy (a handle may
/// hold another kind after a generic assignment through a base class).
template <class Impl>
ZaGeEntity3dImpl* copyImplOf(const ZaGeEntity3d& other, ZaGe::EntityId kind) {
  const ZaGeEntity3dImpl* src = ZaGeEntity3dImpl::getImpl(&other);
  if (src->type() == kind) return geHeapNew<Impl>(static_cast<const Impl&>(*src));
  return src->copy();
}

/// Assigns the implementation data directly when both handles hold kind
/// `kind`, otherwise takes a copy of `other`'s implementation.
template <class Impl>
void assign(ZaGeEntity3d& self, const ZaGeEntity3d& other, ZaGe::EntityId kind) {
  if (&self == &other) return;
  if (self.type() == kind && other.type() == kind) {
    *static_cast<Impl*>(ZaGeEntity3dImpl::getImpl(&self)) =
        static_cast<const Impl&>(*ZaGeEntity3dImpl::getImpl(&other));
    return;
  }
  self.ZaGeEntity3d::operator=(other);
}

/// The implementation of `handle` as Impl.
template <class Impl>
Impl& implOf(const ZaGeEntity3d& handle) {
  return *static_cast<Impl*>(ZaGeEntity3dImpl::getImpl(&handle));
}

}  // namespace ZaGeLinearHandles
