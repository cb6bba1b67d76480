// The root of every 2D geometry implementation object: identity, the
// not-implemented defaults and the motions expressed through transformBy.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/base/ZaMemory.h"

class ZaGeEntity2d;
class ZaGeMatrix2d;
class ZaGeLine2d;

/// Base of the implementation objects behind 2D handles. It has no data.
/// A derived class overrides `type` with its own kind and `isKindOf` to
/// answer true for that kind and otherwise ask its base, so `isKindOf` holds
/// for the whole chain up to kEntity2d. `isEqualTo` answers false; `copy`,
/// `transformBy` and `isOn` default to the not-implemented report (geNotImplemented): the
/// default hook makes that a ZaError_GeNotImplemted naming the operation and
/// the most derived kind; a returning host hook gets the neutral answer
/// (null, false, the object unchanged). The root is not pooled: it lives on
/// the general heap. Pooled subclasses add ZA_GEHEAP_OPERATORS.
class ZaGeEntity2dImpl {
 public:
  ZA_HEAP_OPERATORS()

  ZaGeEntity2dImpl() = default;
  ZaGeEntity2dImpl(const ZaGeEntity2dImpl&) = default;
  ZaGeEntity2dImpl& operator=(const ZaGeEntity2dImpl&) = default;
  virtual ~ZaGeEntity2dImpl();

  virtual bool isKindOf(ZaGe::EntityId kind) const;
  virtual ZaGe::EntityId type() const;
  /// A new implementation object owned by the caller, or null.
  virtual ZaGeEntity2dImpl* copy() const;
  virtual bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const;
  virtual ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m);
  virtual ZaGeEntity2dImpl& translateBy(const ZaGeVector2d& v);
  virtual ZaGeEntity2dImpl& rotateBy(double angle, const ZaGePoint2d& center);
  virtual ZaGeEntity2dImpl& mirror(const ZaGeLine2d& line);
  virtual ZaGeEntity2dImpl& scaleBy(double factor, const ZaGePoint2d& center);
  /// `entity` is the handle that owns this object.
  virtual bool isOn(const ZaGeEntity2d& entity, const ZaGePoint2d& p, const ZaGeTol& tol) const;

  /// isEqualTo with ZaGeContext::gTol, and its negation.
  bool operator==(const ZaGeEntity2dImpl& other) const { return isEqualTo(other, ZaGeContext::gTol); }
  bool operator!=(const ZaGeEntity2dImpl& other) const { return !(*this == other); }

  /// The implementation object of `entity`, or null for a null entity.
  static ZaGeEntity2dImpl* getImpl(const ZaGeEntity2d* entity);

 protected:
  /// The not-implemented report for `method` and this object's kind.
  void notImplemented(const char* method) const;
};
