// The text properties of MText entities that objects of this library take
// and give (a multileader style's default text): the entities module
// attaches the extension to its MText class, so the database reaches the
// entity through it and not through a link to that library.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbEntity;

class ZaDbMTextPropertiesPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextPropertiesPE);
  virtual ZaDbObjectId textStyle(const ZaDbEntity* mtext) const = 0;
  virtual void setTextStyle(ZaDbEntity* mtext, const ZaDbObjectId& style) const = 0;
  virtual double textHeight(const ZaDbEntity* mtext) const = 0;
  virtual void setTextHeight(ZaDbEntity* mtext, double height) const = 0;
  virtual ZaString contents(const ZaDbEntity* mtext) const = 0;
  virtual void setContents(ZaDbEntity* mtext, const ZaString& text) const = 0;
};
