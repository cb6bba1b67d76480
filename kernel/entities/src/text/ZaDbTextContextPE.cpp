// The object-context protocol of text, attributes and MText.
#include "entities/text/ZaDbTextContextPE.h"

#include "runtime/rx/RxInit.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContext.h"

// Makes new per-scale data for text, attributes and MText when a scale is added to an object. Two
// extension objects, one for text with attributes and one for MText, choose the data class by the
// object's class and fill it from the object's present values. rxInit hangs them on the class
// descriptors of ZaDbText and ZaDbMText, where a query for the object-context interface finds
// them, and rxUninit takes them off again.
ZA_DEFINE_MEMBERS_EX(ZaDbTextObjectContextPE, ZaDbObjectContextPE, L"ZaDbTextObjectContextPE",
                     ZaRxObjectImpl<ZaDbTextObjectContextPE>::createObject)
ZA_DEFINE_MEMBERS_EX(ZaDbMTextObjectContextPE, ZaDbObjectContextPE, L"ZaDbMTextObjectContextPE",
                     ZaRxObjectImpl<ZaDbMTextObjectContextPE>::createObject)

namespace ZaDbTextContextPEDetail {
ZaDbTextObjectContextPE& textPE() {
  // One instance serves all texts. It is built on the first call, which rxInit makes, and lives
  // until the program ends, so the address given to addX stays valid while it is attached.
  static ZaStaticRxObject<ZaDbTextObjectContextPE> pe;
  return pe;
}
ZaDbMTextObjectContextPE& mtextPE() {
  static ZaStaticRxObject<ZaDbMTextObjectContextPE> pe;
  return pe;
}
/// New data of class `Data` from the object's values, bound to `context`.
template <class Data>
ZaSmartPtr<ZaDbObjectContextData> made(const ZaDbObject* object, const ZaDbObjectContext& context) {
  ZaSmartPtr<Data> data = Data::createObject();
  // The values are copied first and the context set after, so the data ends up bound to the
  // requested scale whatever the copy brought along.
  data->copyFrom(object);
  data->setContext(context);
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}
}  // namespace ZaDbTextContextPEDetail

ZaSmartPtr<ZaDbObjectContextData> ZaDbTextObjectContextPE::createContextData(const ZaDbObject* object,
                                                                             const ZaDbObjectContext& context,
                                                                             const ZaDbObjectContext&) const {
  using namespace ZaDbTextContextPEDetail;
  // Attributes are tested before plain text: one that also casts to ZaDbText would otherwise get
  // the plain text data.
  if (ZaDbAttribute::cast(object) || ZaDbAttributeDefinition::cast(object))
    return made<ZaDbMTextAttributeObjectContextData>(object, context);
  if (ZaDbText::cast(object)) return made<ZaDbTextObjectContextData>(object, context);
  return {};
}

// The last context is not used, here or for text: the new data starts from the object's own
// values, not from those of another scale.
ZaSmartPtr<ZaDbObjectContextData> ZaDbMTextObjectContextPE::createContextData(const ZaDbObject* object,
                                                                              const ZaDbObjectContext& context,
                                                                              const ZaDbObjectContext&) const {
  if (!ZaDbMText::cast(object)) return {};
  return ZaDbTextContextPEDetail::made<ZaDbMTextObjectContextData>(object, context);
}

void ZaDbTextContextPEAttachment::rxInit() {
  // The extension classes are registered before their objects are attached to the text classes.
  ZaDbTextObjectContextPE::rxInit();
  ZaDbMTextObjectContextPE::rxInit();
  ZaDbText::desc()->addX(ZaDbObjectContextInterface::desc(), &ZaDbTextContextPEDetail::textPE());
  ZaDbMText::desc()->addX(ZaDbObjectContextInterface::desc(), &ZaDbTextContextPEDetail::mtextPE());
}

void ZaDbTextContextPEAttachment::rxUninit() {
  // The reverse of rxInit: detach first, then unregister the classes. The null tests allow for
  // text classes that have no descriptor at this point.
  if (ZaDbMText::desc()) ZaDbMText::desc()->delX(ZaDbObjectContextInterface::desc());
  if (ZaDbText::desc()) ZaDbText::desc()->delX(ZaDbObjectContextInterface::desc());
  ZaDbMTextObjectContextPE::rxUninit();
  ZaDbTextObjectContextPE::rxUninit();
}
