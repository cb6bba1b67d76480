// The transform a container applies to its children: a block reference
// maps the contents of its block into the space where it stands.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaResult.h"

class ZaDbObject;
class ZaDbObjectId;
class ZaGeMatrix3d;

/// Answers, for a parent object, the matrix from a child's coordinates to
/// the parent's space.
class ZaDbParentTransformOfChildPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbParentTransformOfChildPE);
  virtual ZaResult getParentTransformOfChild(const ZaDbObject* parent, const ZaDbObjectId& child,
                                             ZaGeMatrix3d& transform) = 0;
};

/// The block reference's answer: its block transform; eWrongObjectType
/// (matrix untouched) for any other parent.
class ZaDbParentTransformOfChildPEForBlkRef : public ZaDbParentTransformOfChildPE {
 public:
  ZaResult getParentTransformOfChild(const ZaDbObject* parent, const ZaDbObjectId& child,
                                     ZaGeMatrix3d& transform) override;
};
