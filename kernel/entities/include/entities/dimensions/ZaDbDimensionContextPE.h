// The object-context protocol of dimensions and feature control frames:
// the kind of per-scale data each makes when an annotation scale is added.
#pragma once

#include "database/annotation/ZaDbObjectContextPE.h"

/// The data class of the dimension's kind, from its values; data for a
/// scale other than the first one starts without a block, which the next
/// block build of that scale makes.
class ZaDbDimensionObjectContextPE : public ZaDbObjectContextPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimensionObjectContextPE);
  /// Makes the entity's context data manager first when it has none.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

class ZaDbFcfObjectContextPE : public ZaDbObjectContextPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFcfObjectContextPE);
  /// Makes the entity's context data manager first when it has none.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

/// Registers both extensions and attaches them to the dimension and frame
/// classes (the entities module); `rxUninit` takes them off again.
struct ZaDbDimensionContextPEAttachment {
  static void rxInit();
  static void rxUninit();
};
