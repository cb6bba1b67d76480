// The auxiliary data and layer override base classes.
#include "runtime/gi/GiAuxiliaryData.h"

#include "runtime/rx/RxInit.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiLayerOverrides, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiAuxiliaryData, ZaRxObject)

ZaDbStub* ZaGiLayerOverrides::getLayerOverride(ZaDbStub*) const { return nullptr; }
ZaSmartPtr<ZaGiLayerOverrides> ZaGiAuxiliaryData::getLevelOverrides() const { return {}; }
