// The proxy extension of proxy entities and proxy objects.
#include "dwgio/proxy/ZaDbProxyExt.h"

#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbProxyExt, ZaRxObject)

namespace zadb_proxy_ext {

const ZaDbProxyEntity* entityOf(const ZaDbObject* object) { return static_cast<const ZaDbProxyEntity*>(object); }
const ZaDbProxyObject* plainOf(const ZaDbObject* object) { return static_cast<const ZaDbProxyObject*>(object); }

void appendReferences(const ZaProxyStuff& stuff, ZaArray<ZaDbTypedId>& ids) {
  for (const ZaDbTypedId& ref : stuff.m_references) ids.append(ref);
}

ZaDbProxyExt* entityExt() {
  static ZaStaticRxObject<ZaDbProxyEntityExt> ext;
  return &ext;
}
ZaDbProxyExt* objectExt() {
  static ZaStaticRxObject<ZaDbProxyObjectExt> ext;
  return &ext;
}
bool g_registered = false;

}  // namespace zadb_proxy_ext

std::uint32_t ZaDbProxyEntityExt::proxyFlags(const ZaDbObject* o) const {
  return zadb_proxy_ext::entityOf(o)->proxyFlags();
}
ZaString ZaDbProxyEntityExt::originalClassName(const ZaDbObject* o) const {
  return zadb_proxy_ext::entityOf(o)->originalClassName();
}
ZaString ZaDbProxyEntityExt::originalDxfName(const ZaDbObject* o) const {
  return zadb_proxy_ext::entityOf(o)->originalDxfName();
}
ZaString ZaDbProxyEntityExt::applicationDescription(const ZaDbObject* o) const {
  return zadb_proxy_ext::entityOf(o)->applicationDescription();
}
void ZaDbProxyEntityExt::getReferences(const ZaDbObject* o, ZaArray<ZaDbTypedId>& ids) const {
  o->assertReadEnabled();
  zadb_proxy_ext::appendReferences(zadb_proxy_ext::entityOf(o)->proxyStuff(), ids);
}

std::uint32_t ZaDbProxyObjectExt::proxyFlags(const ZaDbObject* o) const {
  return zadb_proxy_ext::plainOf(o)->proxyFlags();
}
ZaString ZaDbProxyObjectExt::originalClassName(const ZaDbObject* o) const {
  return zadb_proxy_ext::plainOf(o)->originalClassName();
}
ZaString ZaDbProxyObjectExt::originalDxfName(const ZaDbObject* o) const {
  return zadb_proxy_ext::plainOf(o)->originalDxfName();
}
ZaString ZaDbProxyObjectExt::applicationDescription(const ZaDbObject* o) const {
  return zadb_proxy_ext::plainOf(o)->applicationDescription();
}
void ZaDbProxyObjectExt::getReferences(const ZaDbObject* o, ZaArray<ZaDbTypedId>& ids) const {
  o->assertReadEnabled();
  zadb_proxy_ext::appendReferences(zadb_proxy_ext::plainOf(o)->proxyStuff(), ids);
}

void ZaDbProxyExtRegistration::rxInit() {
  namespace P = zadb_proxy_ext;
  if (P::g_registered) throw ZaError(eExtendedError);
  ZaDbProxyExt::rxInit();
  P::g_registered = true;
  if (ZaRxClass* cls = ZaDbProxyEntity::desc()) cls->addX(ZaDbProxyExt::desc(), P::entityExt());
  if (ZaRxClass* cls = ZaDbProxyObject::desc()) cls->addX(ZaDbProxyExt::desc(), P::objectExt());
}

void ZaDbProxyExtRegistration::rxUninit() {
  namespace P = zadb_proxy_ext;
  if (!P::g_registered) throw ZaError(eNotInitializedYet);
  P::g_registered = false;
  if (ZaRxClass* cls = ZaDbProxyEntity::desc()) cls->delX(ZaDbProxyExt::desc());
  if (ZaRxClass* cls = ZaDbProxyObject::desc()) cls->delX(ZaDbProxyExt::desc());
  ZaDbProxyExt::rxUninit();
}
