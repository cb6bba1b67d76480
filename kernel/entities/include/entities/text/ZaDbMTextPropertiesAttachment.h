// The text properties of MText and Text as the database asks them (a
// multileader style's default text, a missing reference's placeholder).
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

/// The same properties of a single-line text (the placeholder text of a
/// reference whose file is missing): its string, style and height.
class ZaDbMTextPropertiesOfText : public ZaDbMTextPropertiesPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextPropertiesOfText);
  ZaDbObjectId textStyle(const ZaDbEntity* text) const override;
  void setTextStyle(ZaDbEntity* text, const ZaDbObjectId& style) const override;
  double textHeight(const ZaDbEntity* text) const override;
  void setTextHeight(ZaDbEntity* text, double height) const override;
  ZaString contents(const ZaDbEntity* text) const override;
  void setContents(ZaDbEntity* text, const ZaString& value) const override;
};

/// Registers the extensions and attaches them to the MText and Text
/// classes (the entities module); `rxUninit` takes them off again.
struct ZaDbMTextPropertiesAttachment {
  static void rxInit();
  static void rxUninit();
};
