// Class boilerplate and registry entries of the DGN services.
#include "dgn/module/ZaDgServices.h"

#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgRxEvent, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgEditor, ZaDgRxEvent)
ZA_CONS_DEFINE_MEMBERS(ZaDgRxEventImpl, ZaDgEditor)
ZA_CONS_DEFINE_MEMBERS(ZaDgEditorImpl, ZaDgRxEventImpl)
ZA_DEFINE_MEMBERS_EX(ZaDgExtraElementCustomizationServices, ZaRxObject, L"ZaDgExtraElementCustomizationServices",
                     ::zaRxNewObject<ZaDgExtraElementCustomizationServicesImpl>)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgApLongTransactionManager, ZaRxObject)

const wchar_t* const kZaDgEditorKey = L"ZaDgEditor";
const wchar_t* const kZaDgRxEventKey = L"ZaDgRxEvent";
const wchar_t* const kZaDgCustomizationKey = L"ZaDgExtraElementCustomizationServices";
const wchar_t* const kZaDgLongTransactionKey = L"ZaDgApLongTransactionManager";

void ZaDgExtraElementCustomizationServices::registerExtraElementCustomizationServices() {
  if (!desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDgExtraElementCustomizationServices> services = desc()->create();
  zarxSysRegistry()->putAt(kZaDgCustomizationKey, services.get());
}

void ZaDgExtraElementCustomizationServices::unregisterExtraElementCustomizationServices() {
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(kZaDgCustomizationKey);
}

ZaSmartPtr<ZaDgExtraElementCustomizationServices>
ZaDgExtraElementCustomizationServices::getExtraElementCustomizationServices() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry || !desc()) return {};
  return ZaSmartPtr<ZaDgExtraElementCustomizationServices>(registry->getAt(kZaDgCustomizationKey));
}

void ZaDgExtraElementCustomizationServices::setupExtraElementClass(std::uint64_t extendedType, ZaRxClass* cls) {
  if (auto services = getExtraElementCustomizationServices()) services->registerExtraElementClass(extendedType, cls);
}

void ZaDgExtraElementCustomizationServices::removeExtraElementClass(std::uint64_t extendedType) {
  if (auto services = getExtraElementCustomizationServices()) services->unregisterExtraElementClass(extendedType);
}

ZaRxClass* ZaDgExtraElementCustomizationServices::getClass(std::uint64_t extendedType) {
  auto services = getExtraElementCustomizationServices();
  return services.isNull() ? nullptr : services->getExtraElementClass(extendedType);
}
