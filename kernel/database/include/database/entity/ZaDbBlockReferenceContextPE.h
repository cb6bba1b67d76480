// The object-context protocol of block references: per annotation scale a
// placement (position, rotation, scale), started from the default scale's
// placement or from the reference's own.
#pragma once

#include "database/annotation/ZaDbObjectContextPE.h"

class ZaDbBlockReferenceContextPE : public ZaDbObjectContextPE {
 public:
  /// Makes the reference's context data manager when it has none.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

/// Attaches the extension to the block reference class (core module, after
/// the block reference and the object-context protocol).
void zaDbRegisterBlockReferenceContextPE();
void zaDbUnregisterBlockReferenceContextPE();
