// Auxiliary data that a drawing attaches to traits, and the layer override
// set it may carry: layers of the drawable replaced by others while it is
// drawn. The base classes carry nothing; drawings that use them derive.
#pragma once

#include "runtime/rx/RxClass.h"

class ZaDbStub;

class ZaGiLayerOverrides : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLayerOverrides);
  /// The layer that replaces `layerId`, or null when it is not overridden.
  virtual ZaDbStub* getLayerOverride(ZaDbStub* layerId) const;
};

class ZaGiAuxiliaryData : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiAuxiliaryData);
  /// The layer override set, or null when there is none.
  virtual ZaSmartPtr<ZaGiLayerOverrides> getLevelOverrides() const;
};
