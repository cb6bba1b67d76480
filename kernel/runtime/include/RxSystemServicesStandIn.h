// TODO-INTEGRATION: MINIMAL STAND-IN for the system services interface, kept
// only until the full services (files, environment, GUIDs, messages) land.
// It declares just the operations that module loading and start-up call.
#pragma once

#include <cstdarg>

#include "RxObject.h"
#include "ZaString.h"

class ZaRxModule;
template <class T>
class ZaSmartPtr;

namespace ZavApp {
/// Why an application is loaded; passed through to findModule only.
enum LoadReasons : int {};
}  // namespace ZavApp

/// The runtime's window on the operating system (minimal: module naming,
/// loading and deleting, messages and warnings). The host derives its own
/// class and gives it counting, as a rule through ZaStaticRxObject.
class ZaRxSystemServices : public ZaRxObject {
 public:
  /// The text of message `id`, filled from `args` when given.
  virtual ZaString formatMessage(unsigned int id, va_list* args) = 0;
  /// formatMessage with the arguments collected into a list.
  virtual ZaString formatMsg(unsigned int id, ...);
  /// A new module from the static module map; null when silent and the
  /// name is not there, else throws ZaError_FileNotFound with the name.
  virtual ZaSmartPtr<ZaRxModule> loadModule(const ZaString& moduleName, bool silent);
  /// No module comes from a shared library: always null.
  virtual ZaSmartPtr<ZaRxModule> loadModuleLib(const ZaString& moduleName, bool silent);
  /// Destroys the module object (its deleteModule).
  virtual void unloadModule(ZaRxModule* module);
  /// The module file name: trimmed, with ".qx" appended unless it ends so.
  virtual ZaString findModule(const ZaString& moduleName);
  /// Ignores the reasons.
  virtual ZaString findModule(const ZaString& moduleName, ZavApp::LoadReasons reasons);
  /// Calls warning(nullptr, message).
  virtual void warning(const ZaString& message);
  /// Does nothing.
  virtual void warning(const char* tag, const ZaString& message);
};
