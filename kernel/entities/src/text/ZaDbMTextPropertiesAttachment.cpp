// The MText's text properties for the database.
#include "entities/text/ZaDbMTextPropertiesAttachment.h"

#include "runtime/rx/RxInit.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_MEMBERS_EX(ZaDbMTextPropertiesOfMText, ZaDbMTextPropertiesPE, L"ZaDbMTextPropertiesOfMText",
                     ZaRxObjectImpl<ZaDbMTextPropertiesOfMText>::createObject)

namespace ZaDbMTextPropertiesDetail {
ZaDbMTextPropertiesOfMText& instance() {
  static ZaStaticRxObject<ZaDbMTextPropertiesOfMText> pe;
  return pe;
}
const ZaDbMText& readable(const ZaDbEntity* entity) {
  const ZaDbMText* mtext = dynamic_cast<const ZaDbMText*>(entity);
  if (!mtext) throw ZaError(eNotThatKindOfClass);
  return *mtext;
}
ZaDbMText& writable(ZaDbEntity* entity) {
  ZaDbMText* mtext = dynamic_cast<ZaDbMText*>(entity);
  if (!mtext) throw ZaError(eNotThatKindOfClass);
  return *mtext;
}
// The base class belongs to the database; registered here when no one did.
bool g_ownsBase = false;
}  // namespace ZaDbMTextPropertiesDetail

using namespace ZaDbMTextPropertiesDetail;

ZaDbObjectId ZaDbMTextPropertiesOfMText::textStyle(const ZaDbEntity* mtext) const {
  return readable(mtext).textStyle();
}
void ZaDbMTextPropertiesOfMText::setTextStyle(ZaDbEntity* mtext, const ZaDbObjectId& style) const {
  writable(mtext).setTextStyle(style);
}
double ZaDbMTextPropertiesOfMText::textHeight(const ZaDbEntity* mtext) const { return readable(mtext).textHeight(); }
void ZaDbMTextPropertiesOfMText::setTextHeight(ZaDbEntity* mtext, double height) const {
  writable(mtext).setTextHeight(height);
}
ZaString ZaDbMTextPropertiesOfMText::contents(const ZaDbEntity* mtext) const { return readable(mtext).contents(); }
void ZaDbMTextPropertiesOfMText::setContents(ZaDbEntity* mtext, const ZaString& text) const {
  writable(mtext).setContents(text);
}

void ZaDbMTextPropertiesAttachment::rxInit() {
  g_ownsBase = ZaDbMTextPropertiesPE::desc() == nullptr;
  if (g_ownsBase) ZaDbMTextPropertiesPE::rxInit();
  ZaDbMTextPropertiesOfMText::rxInit();
  ZaDbMText::desc()->addX(ZaDbMTextPropertiesPE::desc(), &instance());
}

void ZaDbMTextPropertiesAttachment::rxUninit() {
  if (ZaDbMText::desc() && ZaDbMTextPropertiesPE::desc()) ZaDbMText::desc()->delX(ZaDbMTextPropertiesPE::desc());
  ZaDbMTextPropertiesOfMText::rxUninit();
  if (g_ownsBase) ZaDbMTextPropertiesPE::rxUninit();
  g_ownsBase = false;
}
