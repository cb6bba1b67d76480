// The root of every 3D geometry implementation object: identity, the
// not-implemented defaults and the motions expressed through transformBy.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaMemory.h"

class ZaGeEntity3d;
class ZaGeMatrix3d;
class ZaGePlane;

/// Base of the implementation objects behind 3D handles. It has no data.
/// A derived class overrides `type` with its own kind and `isKindOf` to
/// answer true for that kind and otherwise ask its base, so `isKindOf` holds
/// for the whole chain up to kEntity3d. `copy`, `isEqualTo`, `transformBy`
/// and `isOn` default to the not-implemented report (geNotImplemented): the
/// default hook makes that a ZaError_GeNotImplemted naming the operation and
/// the most derived kind; a returning host hook gets the neutral answer
/// (null, false, the object unchanged). The root is not pooled: it lives on
/// the general heap. Pooled subclasses add ZA_GEHEAP_OPERATORS.
class ZaGeEntity3dImpl {
 public:
  ZA_HEAP_OPERATORS()

  ZaGeEntity3dImpl() = default;
  ZaGeEntity3dImpl(const ZaGeEntity3dImpl&) = default;
  ZaGeEntity3dImpl& operator=(const ZaGeEntity3dImpl&) = default;
  virtual ~ZaGeEntity3dImpl();

  virtual bool isKindOf(ZaGe::EntityId kind) const;
  virtual ZaGe::EntityId type() const;
  /// A new implementation object owned by the caller, or null.
  virtual ZaGeEntity3dImpl* copy() const;
  virtual bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const;
  virtual ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m);
  virtual ZaGeEntity3dImpl& translateBy(const ZaGeVector3d& v);
  virtual ZaGeEntity3dImpl& rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center);
  virtual ZaGeEntity3dImpl& mirror(const ZaGePlane& plane);
  virtual ZaGeEntity3dImpl& scaleBy(double factor, const ZaGePoint3d& center);
  /// `entity` is the handle that owns this object.
  virtual bool isOn(const ZaGeEntity3d& entity, const ZaGePoint3d& p, const ZaGeTol& tol) const;

  /// isEqualTo with ZaGeContext::gTol, and its negation.
  bool operator==(const ZaGeEntity3dImpl& other) const { return isEqualTo(other, ZaGeContext::gTol); }
  bool operator!=(const ZaGeEntity3dImpl& other) const { return !(*this == other); }

  /// The implementation object of `entity`, or null for a null entity.
  static ZaGeEntity3dImpl* getImpl(const ZaGeEntity3d* entity);

 protected:
  /// The not-implemented report for `method` and this object's kind.
  void notImplemented(const char* method) const;
};
