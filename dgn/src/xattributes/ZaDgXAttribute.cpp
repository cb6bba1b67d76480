// The XAttribute interface, the proxy XAttribute and the XAttribute factory.
#include "dgn/xattributes/ZaDgXAttribute.h"

#include "runtime/rx/ZaError.h"

// Creates XAttribute objects from a handler id and a payload. The factory maps ids to classes, and
// an id without a class yields a proxy that remembers the id. The factory pointer is shared by the
// free functions, so it must be published before handlers are set.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgXAttribute, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaDgProxyXAttribute, ZaDgXAttribute, L"ZaDgProxyXAttribute",
                     ::zaRxNewObject<ZaDgProxyXAttributeImpl>)

namespace {
// Not owned here: publishing replaces the pointer without deleting the earlier factory.
ZaDgXAttributeFactory* g_pZaDgXAttributeFactory = nullptr;
}  // namespace

ZaRxClass* ZaDgXAttributeFactory::setHandler(std::uint32_t handlerId, ZaRxClass* cls) {
  auto it = m_classes.find(handlerId);
  ZaRxClass* previous = it == m_classes.end() ? nullptr : it->second.get();
  if (!cls) {
    if (it != m_classes.end()) m_classes.erase(it);
    return previous;
  }
  // Tested before the map is changed, so a refused class leaves the earlier handler registered.
  if (!cls->isDerivedFrom(ZaDgXAttribute::desc())) throw ZaError(eNotThatKindOfClass);
  m_classes[handlerId] = cls;
  return previous;
}

ZaRxObjectPtr ZaDgXAttributeFactory::createObject(std::uint32_t handlerId, std::uint32_t xAttrId,
                                                  const ZaBinaryData& payload, ZaRxObject* database) const {
  ZaDgXAttributePtr object;
  auto it = m_classes.find(handlerId);
  if (it == m_classes.end()) {
    if (!ZaDgProxyXAttribute::desc()) throw ZaError(eNotInitializedYet);
    ZaSmartPtr<ZaDgProxyXAttribute> proxy = ZaDgProxyXAttribute::desc()->create();
    proxy->setHandlerId(handlerId);
    object = proxy.get();
  } else {
    object = it->second->create();
  }
  // The id is set before readData runs, so it is already in place while the payload is read.
  object->setXAttrId(xAttrId);
  object->readData(payload, database);
  return ZaRxObjectPtr(object.get());
}

ZaDgXAttributeFactory* zadgGetXAttributeFactory() {
  if (!g_pZaDgXAttributeFactory) throw ZaError(eNotInitializedYet);
  return g_pZaDgXAttributeFactory;
}

void zadgSetXAttributeHandler(std::uint32_t handlerId, ZaRxClass* cls) {
  zadgGetXAttributeFactory()->setHandler(handlerId, cls);
}

void zadgPublishXAttributeFactory(ZaDgXAttributeFactory* factory) { g_pZaDgXAttributeFactory = factory; }
