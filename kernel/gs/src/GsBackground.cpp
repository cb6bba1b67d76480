// Run-time classes of the background renderers and the shared parameters.
#include "gs/GsBackground.h"
#include "gs/GsSimpleParams.h"

#include "runtime/rx/RxObject.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGsBackground, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsBackgroundModule, ZaRxModule)

ZaSmartPtr<ZaGsIntParam> ZaGsIntParam::createObject(std::uint32_t value) {
  ZaSmartPtr<ZaGsIntParam> param = ZaRxObjectImpl<ZaGsIntParam>::createObject();
  param->m_value = value;
  return param;
}

ZaSmartPtr<ZaGsMatrixParam> ZaGsMatrixParam::createObject(const ZaGeMatrix3d& value) {
  ZaSmartPtr<ZaGsMatrixParam> param = ZaRxObjectImpl<ZaGsMatrixParam>::createObject();
  param->m_value = value;
  return param;
}
