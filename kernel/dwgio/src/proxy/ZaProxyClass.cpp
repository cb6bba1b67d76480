// The class record of a drawing's custom class.
#include "dwgio/proxy/ZaProxyClass.h"

#include "dwgio/dwg/ZaDwgFileSections.h"

#include "runtime/rx/RxClassImpl.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbEntity.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

class ZaProxyClassImpl : public ZaRxClassImpl {
 public:
  std::uint32_t m_numObjects = 1;
  bool m_wasAProxy = true;
  bool m_isAnEntity = false;
};

namespace zadb_proxy_class {
constexpr std::int32_t kEntityItemClass = 498;
constexpr std::int32_t kObjectItemClass = 499;
ZaProxyClassImpl* implOf(const ZaProxyClass* cls) {
  return static_cast<ZaProxyClassImpl*>(ZaRxClassImpl::getImpl(cls));
}
}  // namespace zadb_proxy_class

ZA_DEFINE_RX_MEMBERS(ZaProxyClass, ZaRxClass, L"ZaProxyClass", &ZaProxyClass::pseudoConstructor)
ZaRxObjectPtr ZaProxyClass::pseudoConstructor() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaProxyClass>::createObject().get());
}

ZaProxyClass::ZaProxyClass() : ZaRxClass(new ZaProxyClassImpl) {
  zadb_proxy_class::implOf(this)->m_pParent = ZaRxObject::desc();
}

std::int32_t ZaProxyClass::getItemClassId() const {
  return isAnEntity() ? zadb_proxy_class::kEntityItemClass : zadb_proxy_class::kObjectItemClass;
}
void ZaProxyClass::setItemClassId(std::int32_t id) { setAnEntity(id == zadb_proxy_class::kEntityItemClass); }
bool ZaProxyClass::isAnEntity() const { return zadb_proxy_class::implOf(this)->m_isAnEntity; }
void ZaProxyClass::setAnEntity(bool entity) { zadb_proxy_class::implOf(this)->m_isAnEntity = entity; }
bool ZaProxyClass::wasAProxy() const { return zadb_proxy_class::implOf(this)->m_wasAProxy; }
void ZaProxyClass::setWasAProxy(bool wasProxy) { zadb_proxy_class::implOf(this)->m_wasAProxy = wasProxy; }
std::uint32_t ZaProxyClass::numObjects() const { return zadb_proxy_class::implOf(this)->m_numObjects; }
void ZaProxyClass::setNumObjects(std::uint32_t count) { zadb_proxy_class::implOf(this)->m_numObjects = count; }
void ZaProxyClass::setName(const ZaString& name) { zadb_proxy_class::implOf(this)->m_name = name; }
void ZaProxyClass::setDxfName(const ZaString& name) { zadb_proxy_class::implOf(this)->m_dxfName = name; }
void ZaProxyClass::setAppName(const ZaString& name) { zadb_proxy_class::implOf(this)->m_appName = name; }
void ZaProxyClass::setProxyFlags(std::uint32_t flags) { zadb_proxy_class::implOf(this)->m_proxyFlags = flags; }
void ZaProxyClass::setClassVersion(int dwgVersion, int maintVersion) {
  zadb_proxy_class::implOf(this)->m_dwgVer = std::uint16_t(dwgVersion);
  zadb_proxy_class::implOf(this)->m_maintVer = std::uint16_t(maintVersion);
}

void ZaProxyClass::copyFrom(const ZaRxObject* other) {
  ZaSmartPtr<ZaRxClass> source = ZaRxClass::cast(other);
  if (!source) throw ZaError(eBadObjType);
  setName(source->name());
  setDxfName(source->dxfName());
  setAppName(source->appName());
  setProxyFlags(source->proxyFlags());
  setAnEntity(source->isDerivedFrom(ZaDbEntity::desc()));
  int maint = 0;
  const int dwg = source->getClassVersion(&maint);
  setClassVersion(dwg, maint);
}

ZaRxObjectPtr ZaProxyClass::create() const {
  ZaRxObjectPtr own = zarxCreateObject(name());
  if (own) return own;
  if (!(isAnEntity() ? ZaDbProxyEntity::desc() : ZaDbProxyObject::desc())) return ZaRxObjectPtr();
  if (isAnEntity()) {
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    if (proxy) proxy->proxyStuff().m_pClass = const_cast<ZaProxyClass*>(this);
    return ZaRxObjectPtr(proxy.get());
  }
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  if (proxy) proxy->proxyStuff().m_pClass = const_cast<ZaProxyClass*>(this);
  return ZaRxObjectPtr(proxy.get());
}

bool ZaProxyClass::isDerivedFrom(const ZaRxClass* cls) const {
  const ZaRxClass* base = isAnEntity() ? ZaDbEntity::desc() : ZaDbObject::desc();
  return cls == this || (base && base->isDerivedFrom(cls));
}

ZaSmartPtr<ZaProxyClass> zadbProxyClassOf(const ZaDwgClassRecord& record) {
  if (!ZaProxyClass::desc()) return ZaSmartPtr<ZaProxyClass>();
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(record.className);
  cls->setDxfName(record.dxfName);
  cls->setAppName(record.appName);
  cls->setProxyFlags(std::uint16_t(record.proxyFlags));
  cls->setWasAProxy(record.wasZombie);
  cls->setItemClassId(record.itemClassId);
  cls->setNumObjects(std::uint32_t(record.numObjects));
  cls->setClassVersion(record.classVersion, record.maintVersion);
  return cls;
}
