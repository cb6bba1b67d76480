// TODO-INTEGRATION: MINIMAL STAND-IN defaults of the system services, kept
// only until the full services land. loadModule and loadModuleLib live with
// the dynamic linker.
#include "RxSystemServicesStandIn.h"

#include <cwctype>
#include <string>

#include "RxDynamicLinker.h"

ZaString ZaRxSystemServices::formatMsg(unsigned int id, ...) {
  va_list args;
  va_start(args, id);
  ZaString text = formatMessage(id, &args);
  va_end(args);
  return text;
}

void ZaRxSystemServices::unloadModule(ZaRxModule* module) { module->deleteModule(); }

ZaString ZaRxSystemServices::findModule(const ZaString& moduleName) {
  std::wstring name = moduleName.c_str();
  while (!name.empty() && std::iswspace(name.back())) name.pop_back();
  std::size_t start = 0;
  while (start < name.size() && std::iswspace(name[start])) ++start;
  name.erase(0, start);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0 && ZaString(name.c_str() + dot).iCompare(L".qx") == 0) {
    return ZaString(name.c_str());
  }
  return ZaString((name + L".qx").c_str());
}

ZaString ZaRxSystemServices::findModule(const ZaString& moduleName, ZavApp::LoadReasons) {
  return findModule(moduleName);
}

void ZaRxSystemServices::warning(const ZaString& message) { warning(nullptr, message); }

void ZaRxSystemServices::warning(const char*, const ZaString&) {}
