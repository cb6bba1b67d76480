// Modules, the static module map and the dynamic linker that loads modules
// by name, counts their users, unloads them and tells observers about it.
//
// Every module is linked into the program: it is created by its entry
// function, found either in the static module map that main registers or
// handed over by the module that depends on it. No module is read from a file.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"

class ZaRxSystemServices;

namespace ZavApp {
/// Why a module is being looked for; passed through, not interpreted here.
enum LoadReasons : std::uint32_t {};
}  // namespace ZavApp

/// One component of the system. initApp registers its classes, extensions
/// and services; uninitApp removes them.
class ZaRxModule : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxModule);
  /// Platform data of a module loaded by the system services; null for
  /// modules of the static map.
  virtual void* sysData() = 0;
  /// Destroys the module object.
  virtual void deleteModule() = 0;
  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  virtual ZaString moduleName() const = 0;
};

using ZaRxModulePtr = ZaSmartPtr<ZaRxModule>;

/// The wrapper of every linked-in module: T's own data, a use counter that
/// starts at 0 and never deletes, and the name given to the entry function.
template <class T, class TInterface = T>
class ZaRxStaticModule : public T {
 public:
  explicit ZaRxStaticModule(const ZaString& name) : m_name(name) { m_nLockCounter = 0; }

  void addRef() override { ++m_nLockCounter; }
  /// Only counts down: the linker deletes unused modules when unloading.
  void release() override { --m_nLockCounter; }
  int numRefs() const override { return int(m_nLockCounter); }
  void* sysData() override { return nullptr; }
  void deleteModule() override { delete this; }
  ZaString moduleName() const override { return m_name; }

  /// The body of an entry function; throws std::bad_alloc when the heap is
  /// exhausted.
  static ZaRxModule* createModule(const ZaString& name) { return new ZaRxStaticModule(name); }

 private:
  ZaRefCounter m_nLockCounter;
  ZaString m_name;
};

/// A module's entry function: a new module object with count 0 carrying
/// the given name.
using ZaRxModuleEntryPoint = ZaRxModule* (*)(const ZaString& moduleName);

/// Defines the entry function `zarxCreateModuleObject_For_<ModuleClass>`.
#define ZA_DEFINE_STATIC_MODULE_ENTRY(ModuleClass)                               \
  ZaRxModule* zarxCreateModuleObject_For_##ModuleClass(const ZaString& moduleName) { \
    return ZaRxStaticModule<ModuleClass>::createModule(moduleName);               \
  }

/// One row of the static module map; the map ends with a row whose name is
/// null.
struct STATIC_MODULE_DESC {
  const wchar_t* name;
  ZaRxModuleEntryPoint entry;
};

/// Observer of module loading and unloading; every notification does
/// nothing unless overridden.
class ZaRxDLinkerReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxDLinkerReactor);
  virtual void rxAppWillBeLoaded(const ZaString& moduleName);
  virtual void rxAppLoaded(ZaRxModule* module);
  virtual void rxAppLoadAborted(const ZaString& moduleName);
  virtual void rxAppWillBeUnloaded(ZaRxModule* module);
  virtual void rxAppUnloaded(const ZaString& moduleName);
  virtual void rxAppUnloadAborted(ZaRxModule* module);
};

/// The registry of loaded modules by name (compared without regard to
/// case). One recursive mutex is held for the whole of a load or unload,
/// so a module's initApp may load further modules on the same thread.
class ZaRxDynamicLinker : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxDynamicLinker);
  /// Appends `reactor` unless it is registered already.
  virtual void addReactor(ZaRxDLinkerReactor* reactor) = 0;
  virtual void removeReactor(ZaRxDLinkerReactor* reactor) = 0;
  /// The module loaded under the name, loading it when needed. A name that
  /// is not found, or a module whose initApp fails, gives null when silent
  /// and throws (ZaError_FileNotFound, or the module's error) otherwise.
  virtual ZaRxModulePtr loadModule(const ZaString& moduleFileName, bool silent) = 0;
  /// Unloads a module nobody uses; false when absent or still referenced.
  virtual bool unloadModule(const ZaString& moduleName) = 0;
  /// Unloads every module it can; true when none remains.
  virtual bool unloadUnreferenced() = 0;
  /// loadModule of the system services' module file name for `appName`.
  virtual ZaRxModulePtr loadApp(const ZaString& appName, bool silent) = 0;
  virtual ZaRxModulePtr loadApp(const ZaString& appName, ZavApp::LoadReasons reasons, bool silent) = 0;
  virtual ZaSmartPtr<ZaRxSystemServices> sysServices() const = 0;
  virtual ZaRxDictionaryPtr sysRegistry() const = 0;
  /// Initialises and registers `module` under its own name; returns it
  /// unchanged when the name is taken. A failing initApp deletes the
  /// module, then gives null when silent and rethrows otherwise.
  virtual ZaRxModule* loadModuleObj(ZaRxModule* module, bool silent) = 0;
  virtual int getModuleCount() const = 0;
  /// The module of the index-th entry in name order and its name; null and
  /// an empty name past the end; a negative index gives the first entry.
  virtual ZaRxModulePtr getModule(int index, ZaString& moduleName) const = 0;
  virtual ZaRxModulePtr getModule(const ZaString& moduleName) const = 0;
};

using ZaRxDynamicLinkerPtr = ZaSmartPtr<ZaRxDynamicLinker>;

/// Stores the static module map, which must outlive the process's use of it.
void zarxInitStaticModuleMap(const STATIC_MODULE_DESC* map);
/// A new module from the map row named `moduleName` or `moduleName` minus
/// ".qx" (exact match); null when there is none.
ZaRxModule* zarxLoadStaticModule(const ZaString& moduleName);
/// The module key of a name: its base after the last separator, with ".qx"
/// appended when the base has no extension. Writes the full name and sets
/// the flag when the name has a directory part.
ZaString zarxGetModuleName(const ZaString& name, ZaString* fullName = nullptr, bool* hasPath = nullptr);
/// A new linker with one reference, its system registry created.
ZaRxDynamicLinkerPtr zarxCreateDynamicLinker(ZaRxSystemServices* services);
/// The module loaded under `name`, or created from `entry` and registered
/// under the name; no reference for the caller. Null without an entry
/// function or while the runtime is down; throws what loading throws.
ZaRxModule* zarxLoadModuleInternal(const ZaString& name, ZaRxModuleEntryPoint entry);
/// Loads silently: null when the module is missing.
ZaRxModulePtr zarxLoadApp(const ZaString& appName);
/// Throws ZaError_FileNotFound when the module is missing.
ZaRxModulePtr zarxSafeLoadApp(const ZaString& appName);
/// The module whose initApp runs now, null otherwise.
ZaRxModule* zarxLoadingModule();
/// Whether a module entry has exactly this key; false while the runtime is down.
bool zarxAppIsLoaded(const ZaString& moduleName);
/// The keys of all module entries in name order; empty while down.
ZaArray<ZaString> zarxLoadedApps();
/// One line per module entry: the key, ":" and its count when it has a
/// module, then "\n"; empty while down.
ZaString zarxDumpLoadedModules();
