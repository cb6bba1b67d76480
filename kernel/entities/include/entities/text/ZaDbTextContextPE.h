// The object-context protocol of text, attributes and MText: the kind of
// per-scale data each makes when an annotation scale is added.
#pragma once

#include "database/annotation/ZaDbObjectContextPE.h"

/// Text data for single-line text; attribute data (with the MText's data
/// of a multiline one) for attributes and attribute definitions.
class ZaDbTextObjectContextPE : public ZaDbObjectContextPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTextObjectContextPE);
  /// Data of the object's current values, bound to `context`; null for an
  /// object that is no text.
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

class ZaDbMTextObjectContextPE : public ZaDbObjectContextPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextObjectContextPE);
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

/// Registers both extensions and attaches them to the text and MText
/// classes (the entities module); `rxUninit` takes them off again.
struct ZaDbTextContextPEAttachment {
  static void rxInit();
  static void rxUninit();
};
