#include "database/root/ZaDbBaseHostAppServices.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/fonts/ZaDbFontServices.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseHostAppServices, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUndoController, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUndoControllerRecord, ZaRxObject)

DefProgressMeter defProgressMeter;

namespace {
constexpr int kReleaseMajor = 26;
constexpr int kReleaseMinor = 4;

// The registry's font services, checked for their class; null when absent.
ZaSmartPtr<ZaDbFontServices> registryFontServices() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return {};
  ZaRxObjectPtr entry = registry->getAt(strFONTSERV);
  if (!entry) return {};
  return ZaSmartPtr<ZaDbFontServices>(entry.get());
}
}  // namespace

ZaDbHostAppProgressMeter* ZaDbBaseHostAppServices::newProgressMeter() { return &defProgressMeter; }
void ZaDbBaseHostAppServices::releaseProgressMeter(ZaDbHostAppProgressMeter*) {}
int ZaDbBaseHostAppServices::prodcode() { return 3; }

const ZaString ZaDbBaseHostAppServices::releaseMajorMinorString() {
  ZaString s;
  s.format(L"%d.%2.2d", kReleaseMajor, kReleaseMinor);
  return s;
}

int ZaDbBaseHostAppServices::releaseMajorVersion() { return kReleaseMajor; }
int ZaDbBaseHostAppServices::releaseMinorVersion() { return kReleaseMinor; }
const ZaString ZaDbBaseHostAppServices::versionString() { return releaseMajorMinorString(); }
void ZaDbBaseHostAppServices::warning(const ZaString& message) { warning(nullptr, message); }

void ZaDbBaseHostAppServices::warning(const char* warnVisGroup, const ZaString& message) {
  zarxSystemServices()->warning(warnVisGroup, message);
}

void ZaDbBaseHostAppServices::warning(ZaResult code) { warning(nullptr, getErrorDescription(code)); }

void ZaDbBaseHostAppServices::warning(const char* warnVisGroup, ZaResult code) {
  warning(warnVisGroup, getErrorDescription(code));
}

ZaString ZaDbBaseHostAppServices::getErrorDescription(unsigned int errorCode) { return formatMessage(errorCode); }

ZaString ZaDbBaseHostAppServices::formatMessage(unsigned int errorCode, va_list* argList) {
  return zarxSystemServices()->formatMessage(errorCode, argList);
}

ZaSmartPtr<ZaDbUndoController> ZaDbBaseHostAppServices::newUndoController() { return {}; }
ZaSmartPtr<ZaStreamBuf> ZaDbBaseHostAppServices::newUndoStream() { return {}; }
void ZaDbBaseHostAppServices::auditPrintReport(ZaAuditInfo*, const ZaString&, int) {}

bool ZaDbBaseHostAppServices::ttfFileNameByDescriptor(const ZaTtfDescriptor& description, ZaString& fileName) {
  ZaSmartPtr<ZaDbFontServices> services = registryFontServices();
  return services && services->ttfFileNameByDescriptor(description, fileName, this);
}

bool ZaDbBaseHostAppServices::getSystemFontFolders(ZaArray<ZaString>& folders) {
  ZaSmartPtr<ZaDbFontServices> services = registryFontServices();
  return services && services->getSystemFontFolders(folders, this);
}

void ZaDbBaseHostAppServices::collectFilePathsInDirectory(ZaArray<ZaString>& paths, const ZaString& folder,
                                                          const ZaString& pattern) {
  if (ZaSmartPtr<ZaDbFontServices> services = registryFontServices()) {
    services->collectFilePathsInDirectory(paths, folder, pattern);
  }
}

ZaString ZaDbBaseHostAppServices::getSubstituteFontByChar(const ZaFont&, wchar_t, ZaRxObject*) { return {}; }

ZaString ZaDbBaseHostAppServices::fileDialog(int, const ZaString&, const ZaString&, const ZaString&,
                                             const ZaString&) {
  return ZaString(L"*unsupported*");
}

ZaSmartPtr<ZaGsDevice> ZaDbBaseHostAppServices::gsBitmapDevice(ZaRxObject*, ZaRxObject*, std::uint32_t) {
  try {
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    if (!linker) return {};
    ZaSmartPtr<ZaGsModule> module(linker->loadModule(L"VizAzarad.qxv", false).get());
    return module ? module->createBitmapDevice() : ZaSmartPtr<ZaGsDevice>();
  } catch (const ZaError&) {
    return {};
  }
}

ZaString ZaDbBaseHostAppServices::getTempPath() { return zarxSystemServices()->getTemporaryPath(); }
int ZaDbBaseHostAppServices::getMtMode() const { return 0; }

int ZaDbBaseHostAppServices::numThreads(int mtMode) {
  const int bit = mtMode == 1 ? 1 : mtMode == 2 ? 2 : 0;
  if (!bit || !(getMtMode() & bit)) return 1;
  ZaSmartPtr<ZaRxThreadPoolService> pool(zaThreadsCounter().getThreadPoolService());
  if (!pool) {
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    if (linker) pool = ZaSmartPtr<ZaRxThreadPoolService>(linker->loadApp(L"ThreadPool", true).get());
  }
  // TODO-INTEGRATION: waits for a thread count on the thread-pool interface
  // (ZaRxThreadPoolService) and a module that provides a pool; one thread
  // until then.
  return 1;
}

ZaResult ZaDbBaseHostAppServices::brepBuilder(ZaRxObject*&, int) { return eNotImplementedYet; }

ZaResult ZaDbBaseHostAppServices::getEnv(const ZaString& varName, ZaString& value) {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->getEnvVar(varName, value) : eNullPtr;
}

ZaResult ZaDbBaseHostAppServices::setEnv(const ZaString& varName, const ZaString& newValue) {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->setEnvVar(varName, newValue) : eNullPtr;
}

ZaString ZaDbBaseHostAppServices::getAppUserName(int format) {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->getUserName(Zav::UserNameFormat(format)) : ZaString();
}
