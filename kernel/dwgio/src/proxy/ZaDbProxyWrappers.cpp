// The wrapper and DXF zombie classes and the proxies they make.
#include "dwgio/proxy/ZaDbProxyWrappers.h"

#include "runtime/rx/RxClass.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

namespace zadb_proxy_wrappers {
namespace L = ZaDbFileLiterals::ProxyWrapper;
constexpr int kWrapperVersion = 23;
constexpr int kZombieVersion = 21;
constexpr int kMaintRelease = 49;
constexpr int kCustomFlags = 0x100;

ZaRxClass* g_classes[4] = {nullptr, nullptr, nullptr, nullptr};

/// A new proxy of the class map slot's class, as that class.
template <class Proxy>
ZaSmartPtr<Proxy> newProxy(const wchar_t* notLoaded) {
  ZaRxClass* cls = Proxy::desc();
  if (!cls) throw ZaError(ZaString(notLoaded));
  ZaSmartPtr<Proxy> proxy = Proxy::cast(cls->create().get());
  if (!proxy) throw ZaError(eNotThatKindOfClass);
  return proxy;
}

constexpr const wchar_t* kEntityNotLoaded = L"ZaDbZaDbProxyEntityis not loaded";
constexpr const wchar_t* kObjectNotLoaded = L"ZaDbZaDbProxyObjectis not loaded";
}  // namespace zadb_proxy_wrappers

namespace W = zadb_proxy_wrappers;

ZaRxObjectPtr createProxyEntityWrapper() {
  ZaSmartPtr<ZaDbProxyEntity> proxy = W::newProxy<ZaDbProxyEntity>(W::kEntityNotLoaded);
  proxy->proxyStuff().setWrapperClass();
  return ZaRxObjectPtr(proxy.get());
}

ZaRxObjectPtr createProxyObjectWrapper() {
  ZaSmartPtr<ZaDbProxyObject> proxy = W::newProxy<ZaDbProxyObject>(W::kObjectNotLoaded);
  proxy->proxyStuff().setWrapperClass();
  return ZaRxObjectPtr(proxy.get());
}

ZaRxObjectPtr createDxfZombieEntity() {
  ZaSmartPtr<ZaDbProxyEntity> proxy = W::newProxy<ZaDbProxyEntity>(W::kEntityNotLoaded);
  proxy->proxyStuff().m_bDxfZombie = true;
  return ZaRxObjectPtr(proxy.get());
}

ZaRxObjectPtr createDxfZombieObject() {
  ZaSmartPtr<ZaDbProxyObject> proxy = W::newProxy<ZaDbProxyObject>(W::kObjectNotLoaded);
  proxy->proxyStuff().m_bDxfZombie = true;
  return ZaRxObjectPtr(proxy.get());
}

void ZaDbProxyWrapperClasses::rxInit() {
  namespace L = ZaDbFileLiterals::ProxyWrapper;
  if (W::g_classes[0]) throw ZaError(eExtendedError);
  W::g_classes[0] = newZaRxClass(L::kEntityWrapperClass, ZaDbEntity::desc(), &createProxyEntityWrapper,
                                 W::kWrapperVersion, W::kMaintRelease, 0, L::kEntityWrapperDxf, L::kWrapperApp,
                                 nullptr, W::kCustomFlags);
  W::g_classes[1] = newZaRxClass(L::kObjectWrapperClass, ZaDbObject::desc(), &createProxyObjectWrapper,
                                 W::kWrapperVersion, W::kMaintRelease, 0, L::kObjectWrapperDxf, L::kWrapperApp,
                                 nullptr, W::kCustomFlags);
  W::g_classes[2] = newZaRxClass(L::kZombieEntityClass, ZaDbEntity::desc(), &createDxfZombieEntity,
                                 W::kZombieVersion, W::kMaintRelease, 0, L::kZombieEntityDxf, L::kZombieApp, nullptr,
                                 W::kCustomFlags);
  W::g_classes[3] = newZaRxClass(L::kZombieObjectClass, ZaDbObject::desc(), &createDxfZombieObject,
                                 W::kZombieVersion, W::kMaintRelease, 0, L::kZombieObjectDxf, L::kZombieApp, nullptr,
                                 W::kCustomFlags);
}

void ZaDbProxyWrapperClasses::rxUninit() {
  if (!W::g_classes[0]) throw ZaError(eNotInitializedYet);
  for (int i = 3; i >= 0; --i) {
    deleteZaRxClass(W::g_classes[i]);
    W::g_classes[i] = nullptr;
  }
}

ZaRxClass* ZaDbProxyWrapperClasses::entityWrapper() { return W::g_classes[0]; }
ZaRxClass* ZaDbProxyWrapperClasses::objectWrapper() { return W::g_classes[1]; }

void ZaProxyStuff::setWrapperClass() {
  m_bWrapper = true;
  m_pClass = getEntityImpl() ? ZaDbProxyWrapperClasses::entityWrapper() : ZaDbProxyWrapperClasses::objectWrapper();
}
