// The I/O module's proxy slots: an object's data as a chain, proxies turned
// back into objects of their classes, the class a proxy stands for, the
// permission to erase its proxies and the playing of proxy graphics.
#include "runtime/rx/RxClassImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/dxf/ZaDbResBufEntity.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaProxyConversion.h"
#include "dwgio/proxy/ZaProxyStuff.h"
#include "database/object/ZaResBuf.h"

namespace zadbio_proxy_slots {
constexpr std::uint32_t kMayErase = 0x1;
}  // namespace zadbio_proxy_slots

ZaSmartPtr<ZaResBuf> ZaDbIOModuleImpl::EntGet(const ZaDbObject* object) { return zadbEntGet(object, ZaString()); }

ZaResult ZaDbIOModuleImpl::TurnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller) {
  return turnToOriginalObject(object, controller);
}

ZaString ZaDbIOModuleImpl::ProxyOriginalClassName(const ZaDbObject* object) {
  const ZaProxyStuff* stuff = object ? zadbProxyStuffOf(object) : nullptr;
  return stuff && stuff->m_pClass ? stuff->m_pClass->name() : ZaString();
}

bool ZaDbIOModuleImpl::AllowProxyErase(ZaDbObject* object) {
  ZaProxyStuff* stuff = object ? zadbProxyStuffOf(object) : nullptr;
  if (!stuff || !stuff->m_pClass) return false;
  ZaRxClassImpl::getImpl(stuff->m_pClass.get())->m_proxyFlags |= zadbio_proxy_slots::kMayErase;
  return true;
}

void ZaDbIOModuleImpl::DrawGrData(const std::uint8_t* data, std::size_t length, ZaDbDatabase* db, ZaGiWorldDraw* wd) {
  GrDataDrawer(data, length, db).worldDraw(wd);
}
