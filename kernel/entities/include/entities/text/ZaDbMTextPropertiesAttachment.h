// The MText's text properties as the database asks them (a multileader
// style's default text).
#pragma once

#include "database/objects/ZaDbMTextPropertiesPE.h"

class ZaDbMTextPropertiesOfMText : public ZaDbMTextPropertiesPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextPropertiesOfMText);
  ZaDbObjectId textStyle(const ZaDbEntity* mtext) const override;
  void setTextStyle(ZaDbEntity* mtext, const ZaDbObjectId& style) const override;
  double textHeight(const ZaDbEntity* mtext) const override;
  void setTextHeight(ZaDbEntity* mtext, double height) const override;
  ZaString contents(const ZaDbEntity* mtext) const override;
  void setContents(ZaDbEntity* mtext, const ZaString& text) const override;
};

/// Registers the extension and attaches it to the MText class (the
/// entities module); `rxUninit` takes it off again.
struct ZaDbMTextPropertiesAttachment {
  static void rxInit();
  static void rxUninit();
};
