// Protocol extensions of annotative objects: switching an object between
// annotative and not, and the paper orientation of annotative blocks.
// Classes attach concrete extensions; the bases give the defaults.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"
#include "runtime/base/ZaResult.h"

class ZaDbObject;
class ZaDbViewport;

class ZaDbAnnotativeObjectPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotativeObjectPE);
  virtual bool annotative(const ZaDbObject* object) const = 0;
  virtual ZaResult setAnnotative(ZaDbObject* object, bool annotative) = 0;
  virtual ZaResult setFromStyle(ZaDbObject* object, bool& changed) = 0;
  /// Whether the object shows at every annotation scale: false here.
  virtual bool forceAnnoAllVisible(const ZaDbObject* object) const;
  /// eNotImplementedYet here.
  virtual ZaResult setForceAnnoAllVisible(ZaDbObject* object, bool force) const;
  /// eNotImplementedYet here.
  virtual ZaResult resetScaleDependentProperties(ZaDbObject* object);
  /// eOk, nothing done, here.
  virtual ZaResult decompose(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
};

class ZaDbPaperOrientationPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPaperOrientationPE);
  /// eNotImplementedYet here.
  virtual ZaResult applyPaperOrientationTransform(ZaDbObject* object, const ZaDbViewport* viewport) const;
};
