// The text properties of MText and Text for the database.
#include "entities/text/ZaDbMTextPropertiesAttachment.h"

#include "runtime/rx/RxInit.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "runtime/rx/ZaError.h"

// Lets callers read and set style, height and contents of MText and Text through one interface, by
// hanging a protocol extension on each of the two classes. A call reaches the extension object,
// which casts the entity it is handed and forwards to that entity's own accessor; a wrong kind of
// entity ends in eNotThatKindOfClass. The extension objects keep no data about the entities.
// rxInit must run before the extensions can be found, and rxUninit takes the steps back in reverse
// order, using g_ownsBase to know whether the base class is its own to take down.
ZA_DEFINE_MEMBERS_EX(ZaDbMTextPropertiesOfMText, ZaDbMTextPropertiesPE, L"ZaDbMTextPropertiesOfMText",
                     ZaRxObjectImpl<ZaDbMTextPropertiesOfMText>::createObject)
ZA_DEFINE_MEMBERS_EX(ZaDbMTextPropertiesOfText, ZaDbMTextPropertiesPE, L"ZaDbMTextPropertiesOfText",
                     ZaRxObjectImpl<ZaDbMTextPropertiesOfText>::createObject)

namespace ZaDbMTextPropertiesDetail {
// Built on the first call and the same object afterwards, so the address given to addX stays valid
// between calls.
ZaDbMTextPropertiesOfMText& instance() {
  static ZaStaticRxObject<ZaDbMTextPropertiesOfMText> pe;
  return pe;
}
// A null entity also fails the cast and throws, so the returned reference is bound to a real
// MText.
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
ZaDbMTextPropertiesOfText& textInstance() {
  static ZaStaticRxObject<ZaDbMTextPropertiesOfText> pe;
  return pe;
}
const ZaDbText& readableText(const ZaDbEntity* entity) {
  const ZaDbText* text = dynamic_cast<const ZaDbText*>(entity);
  if (!text) throw ZaError(eNotThatKindOfClass);
  return *text;
}
ZaDbText& writableText(ZaDbEntity* entity) {
  ZaDbText* text = dynamic_cast<ZaDbText*>(entity);
  if (!text) throw ZaError(eNotThatKindOfClass);
  return *text;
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

ZaDbObjectId ZaDbMTextPropertiesOfText::textStyle(const ZaDbEntity* text) const {
  return readableText(text).textStyle();
}
void ZaDbMTextPropertiesOfText::setTextStyle(ZaDbEntity* text, const ZaDbObjectId& style) const {
  writableText(text).setTextStyle(style);
}
// Text names its height and string differently from MText, so these forwarders map textHeight to
// height and contents to textString.
double ZaDbMTextPropertiesOfText::textHeight(const ZaDbEntity* text) const { return readableText(text).height(); }
void ZaDbMTextPropertiesOfText::setTextHeight(ZaDbEntity* text, double height) const {
  writableText(text).setHeight(height);
}
ZaString ZaDbMTextPropertiesOfText::contents(const ZaDbEntity* text) const { return readableText(text).textString(); }
void ZaDbMTextPropertiesOfText::setContents(ZaDbEntity* text, const ZaString& value) const {
  writableText(text).setTextString(value);
}

void ZaDbMTextPropertiesAttachment::rxInit() {
  // Must be tested before the base is registered, since afterwards its description exists whoever
  // made it.
  g_ownsBase = ZaDbMTextPropertiesPE::desc() == nullptr;
  if (g_ownsBase) ZaDbMTextPropertiesPE::rxInit();
  ZaDbMTextPropertiesOfMText::rxInit();
  // The MText description is used without a test, so MText has to be registered before this runs.
  ZaDbMText::desc()->addX(ZaDbMTextPropertiesPE::desc(), &instance());
  ZaDbMTextPropertiesOfText::rxInit();
  // Runtimes that bring up MText alone have no text class to extend.
  if (ZaDbText::desc()) ZaDbText::desc()->addX(ZaDbMTextPropertiesPE::desc(), &textInstance());
}

void ZaDbMTextPropertiesAttachment::rxUninit() {
  // The extension leaves the class before its own type is unregistered. Either description may
  // already be gone at shutdown, hence both tests.
  if (ZaDbText::desc() && ZaDbMTextPropertiesPE::desc()) ZaDbText::desc()->delX(ZaDbMTextPropertiesPE::desc());
  ZaDbMTextPropertiesOfText::rxUninit();
  if (ZaDbMText::desc() && ZaDbMTextPropertiesPE::desc()) ZaDbMText::desc()->delX(ZaDbMTextPropertiesPE::desc());
  ZaDbMTextPropertiesOfMText::rxUninit();
  // The base goes last because its description is the key both delX calls need.
  if (g_ownsBase) ZaDbMTextPropertiesPE::rxUninit();
  g_ownsBase = false;
}
