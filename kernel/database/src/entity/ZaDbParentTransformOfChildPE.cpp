// The parent-transform extension and its block reference form.
#include "database/entity/ZaDbParentTransformOfChildPE.h"

#include "database/entity/ZaDbBlockReference.h"

// Gives the transform of a child within its parent, for parents that are block references, by
// copying the reference's block transform.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbParentTransformOfChildPE, ZaRxObject)

ZaResult ZaDbParentTransformOfChildPEForBlkRef::getParentTransformOfChild(const ZaDbObject* parent,
                                                                          const ZaDbObjectId&,
                                                                          ZaGeMatrix3d& transform) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(parent);
  // Returns before transform is written, so the caller's matrix keeps its value.
  if (!ref) return eWrongObjectType;
  transform = ref->blockTransform();
  return eOk;
}
