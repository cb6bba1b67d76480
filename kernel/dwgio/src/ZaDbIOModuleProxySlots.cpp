// The I/O module's proxy slots: an object's data as a chain, proxies turned
// back into objects of their classes.
#include "ZaDbIOModuleImpl.h"
#include "ZaDbResBufEntity.h"
#include "ZaProxyConversion.h"
#include "ZaResBuf.h"

ZaSmartPtr<ZaResBuf> ZaDbIOModuleImpl::EntGet(const ZaDbObject* object) { return zadbEntGet(object, ZaString()); }

ZaResult ZaDbIOModuleImpl::TurnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller) {
  return turnToOriginalObject(object, controller);
}
