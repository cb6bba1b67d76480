// The drawing database start-up: zaInitialize, zaUninitialize and the
// drawing database module.
#include "runtime/db/DbLib.h"

#include <atomic>

#include "runtime/db/DbModulesStandIn.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxModule* g_pDbModule = nullptr;
std::atomic<int> g_nInitCount{0};

/// A module of the database and the entry function it falls back to; the
/// modules of other libraries have none and must be in the host's map.
struct ModuleSlot {
  const wchar_t* name;
  ZaRxModuleEntryPoint entry;
};

const ModuleSlot kModules[ZaDwgModule::kModuleCount] = {
    {L"KV_DbEntities.qx", nullptr},
    {L"SCENEOE.qx", zarxCreateModuleObject_For_SCENEOEModule},
    {L"DEVOVOVO.qx", zarxCreateModuleObject_For_CameraModule},
    {L"KV_DbIO.qx", nullptr},
    {L"ISM.qx", nullptr},
    {L"WipeOut.qx", nullptr},
    {L"RText.qx", nullptr},
    {L"ATEXT.qx", zarxCreateModuleObject_For_ATEXTModule},
    {L"RaVOvezediZir15.qx", zarxCreateModuleObject_For_MPolygonModule},
};
// A start-up that failed past the core takes the core and the runtime down
// again, so that the host may retry; the start-up's error is the one told.
void shutDownAfterFailure() {
  g_pDbModule = nullptr;
  try {
    zaUninitializeDbCore();
  } catch (const ZaError&) {
  }
}
}  // namespace

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDwgModule)

ZaDwgModule::~ZaDwgModule() {
  for (int i = kModuleCount; i-- > 0;) m_modules[i].release();
}

void ZaDwgModule::initApp() {
  // The core is loaded already; this finds it.
  zarxLoadDbCoreModuleByName();
  for (int i = 0; i < kModuleCount; ++i) {
    m_modules[i] = zarxLoadModuleInternal(kModules[i].name, kModules[i].entry);
    if (!m_modules[i]) throw ZaError(ZaString(kModules[i].name), ZaError(eLoadFailed));
  }
}

void ZaDwgModule::uninitApp() {
  for (ZaRxModulePtr& m : m_modules) m.release();
}

void zaInitialize(ZaRxSystemServices* services) {
  if (!g_pDbModule) {
    zaInitializeDbCore(services);
    try {
      g_pDbModule = zarxLoadModuleInternal(L"KV_Db.dll", zarxCreateModuleObject_For_ZaDwgModule);
      if (!g_pDbModule) throw ZaError(ZaString(L"KV_Db.dll"), ZaError(eLoadFailed));
    } catch (const ZaError&) {
      shutDownAfterFailure();
      throw;
    }
  }
  g_pDbModule->addRef();
  ++g_nInitCount;
}

void zaUninitialize() {
  if (g_nInitCount.load() == 0) throw ZaError(eNotInitializedYet);
  g_pDbModule->release();
  if (--g_nInitCount == 0) {
    zaUninitializeDbCore();
    g_pDbModule = nullptr;
  }
}
