/*
 * Starts and stops the graphics-system module and counts its users. zagsInitialize loads the
 * module on first use and adds a reference, and zagsUninitialize drops one and unloads it at zero.
 * Loading runs initApp, which registers the run-time classes and then hooks up the services built
 * on them; unloading runs uninitApp, which undoes it all in exact reverse. The global module
 * pointer is set for as long as the module is started and decides whether a load is needed.
 */
#include "gs/GsModule.h"
#include "gs/GsAbstractViewPE.h"
#include "gs/GsBackground.h"

#include "gi/vectorizer/GiModule.h"
#include "gs/GsCullingVolume.h"
#include "gs/GsDbRootLinkage.h"
#include "GsDbServices.h"
#include "GsViewClass.h"
#include "gs/GsExtAccum.h"
#include "gs/GsFilerCreator.h"
#include "gs/GsViewportProperties.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaGsModuleObject)

namespace za_gs_module_detail {
ZaRxModule* g_module = nullptr;
}  // namespace za_gs_module_detail

void ZaGsModuleObject::initApp() {
  za_gs_module_detail::g_module = this;
  zagiInitialize();
  ZaGsExtAccum::rxInit();
  // The base class has to be registered before the orthographic and frustum volumes, and taken
  // back after them.
  ZaGsCullingVolume::rxInit();
  ZaGsOrthoCullingVolume::rxInit();
  ZaGsFrustumCullingVolume::rxInit();
  ZaGsFiler::rxInit();
  ZaGsFilerCreatorPE::rxInit();
  ZaGsProperties::rxInit();
  ZaGsTransientVisualStyleDrawable::rxInit();
  ZaGsTransientViewportDrawable::rxInit();
  ZaGiVisualStyleTraitsImpl::rxInit();
  ZaGsBackground::rxInit();
  ZaGsBackgroundModule::rxInit();
  // Attached only once the protocol class is registered, since its descriptor is the key;
  // uninitApp removes it before that class goes.
  ZaGsDevice::desc()->addX(ZaGsFilerCreatorPE::desc(), &zagsFilerCreator());
  ZaGsDbRootLinkage::initialize();
  zagsAttachAbstractViewPE();
  zagsRegisterDbServices();
  zagsRegisterViewClass();
}

void ZaGsModuleObject::uninitApp() {
  zagsUnregisterViewClass();
  zagsUnregisterDbServices();
  zagsDetachAbstractViewPE();
  ZaGsDbRootLinkage::uninitialize();
  ZaGsDevice::desc()->delX(ZaGsFilerCreatorPE::desc());
  ZaGsBackgroundModule::rxUninit();
  ZaGsBackground::rxUninit();
  ZaGiVisualStyleTraitsImpl::rxUninit();
  ZaGsTransientViewportDrawable::rxUninit();
  ZaGsTransientVisualStyleDrawable::rxUninit();
  ZaGsProperties::rxUninit();
  ZaGsFilerCreatorPE::rxUninit();
  ZaGsFiler::rxUninit();
  ZaGsFrustumCullingVolume::rxUninit();
  ZaGsOrthoCullingVolume::rxUninit();
  ZaGsCullingVolume::rxUninit();
  ZaGsExtAccum::rxUninit();
  zagiUninitialize();
  za_gs_module_detail::g_module = nullptr;
}

ZaRxModule* zagsModule() { return za_gs_module_detail::g_module; }

void zagsInitialize() {
  ZaRxModule* module = za_gs_module_detail::g_module;
  if (module == nullptr) module = zarxLoadModuleInternal(L"KV_Gs.dll", zarxCreateModuleObject_For_ZaGsModuleObject);
  if (module != nullptr) module->addRef();
}

// Each call must match an earlier zagsInitialize; with no module started it throws
// eNotInitializedYet.
void zagsUninitialize() {
  ZaRxModule* module = za_gs_module_detail::g_module;
  if (module == nullptr) throw ZaError(eNotInitializedYet);
  module->release();
  // The module object is still read after its release, for both the count and the name.
  if (module->numRefs() == 0) zarxDynamicLinker()->unloadModule(module->moduleName());
}
