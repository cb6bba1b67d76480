// The module classes, the static module map and the dynamic linker.
#include "runtime/rx/RxDynamicLinker.h"

#include <map>
#include <string>

#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMutex.h"

// Loads, tracks and unloads modules. A request goes from loadModule() through createModule(),
// which gets the module object from the system services, to loadModuleObj(), which runs initApp(),
// enters the module in the map and tells the reactors. unloadModule() and finishUnload() lead the
// other way. Map keys come from zarxGetModuleName(), and the map holds modules without counting a
// reference, so a count of zero means that a module may go. While initApp() runs, g_pLoadingModule
// names the owner of newly registered classes.
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxModule, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxDLinkerReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxDynamicLinker, ZaRxObject)

void ZaRxDLinkerReactor::rxAppWillBeLoaded(const ZaString&) {}
void ZaRxDLinkerReactor::rxAppLoaded(ZaRxModule*) {}
void ZaRxDLinkerReactor::rxAppLoadAborted(const ZaString&) {}
void ZaRxDLinkerReactor::rxAppWillBeUnloaded(ZaRxModule*) {}
void ZaRxDLinkerReactor::rxAppUnloaded(const ZaString&) {}
void ZaRxDLinkerReactor::rxAppUnloadAborted(ZaRxModule*) {}

namespace {
// Borrowed, not copied: the table has to outlive its use and end with a row whose name is null.
const STATIC_MODULE_DESC* g_pStaticModuleMap = nullptr;
ZaRxModule* g_pLoadingModule = nullptr;

/// Sets the loading module for one scope and puts the earlier one back on
/// every way out, so that a failed nested load leaves the outer module's
/// later classes with their module.
class LoadingModuleScope {
 public:
  explicit LoadingModuleScope(ZaRxModule* m) : m_saved(std::exchange(g_pLoadingModule, m)) {}
  ~LoadingModuleScope() { restore(); }
  // May run twice, once explicitly and once from the destructor, because m_saved stays unchanged.
  void restore() { g_pLoadingModule = m_saved; }
  LoadingModuleScope(const LoadingModuleScope&) = delete;
  LoadingModuleScope& operator=(const LoadingModuleScope&) = delete;

 private:
  ZaRxModule* m_saved;
};

[[noreturn]] void throwFileNotFound(const ZaString& name) { throw ZaError_FileNotFound(name); }

/// The only linker implementation: reactors, system registry and services,
/// and the module map under one recursive mutex.
class ZaRxDynamicLinkerImpl : public ZaRxDynamicLinker {
 public:
  using ReactorArray = ZaArray<ZaSmartPtr<ZaRxDLinkerReactor>>;
  using ModuleMap = std::map<ZaString, ZaRxModule*, ZaString::lessnocase>;

  ~ZaRxDynamicLinkerImpl() override;
  /// Stores the services (releasing earlier ones) and creates the registry.
  void init(ZaRxSystemServices* services);

  void addReactor(ZaRxDLinkerReactor* reactor) override;
  void removeReactor(ZaRxDLinkerReactor* reactor) override;
  ZaRxModulePtr loadModule(const ZaString& moduleFileName, bool silent) override;
  bool unloadModule(const ZaString& moduleName) override;
  bool unloadUnreferenced() override;
  ZaRxModulePtr loadApp(const ZaString& appName, bool silent) override;
  ZaRxModulePtr loadApp(const ZaString& appName, ZavApp::LoadReasons reasons, bool silent) override;
  ZaSmartPtr<ZaRxSystemServices> sysServices() const override { return ZaSmartPtr<ZaRxSystemServices>(m_pServices); }
  ZaRxDictionaryPtr sysRegistry() const override { return m_registry; }
  ZaRxModule* loadModuleObj(ZaRxModule* module, bool silent) override;
  int getModuleCount() const override;
  ZaRxModulePtr getModule(int index, ZaString& moduleName) const override;
  ZaRxModulePtr getModule(const ZaString& moduleName) const override;

  ZaRxSystemServices* services() const { return m_pServices; }
  ZaMutex& mutex() const { return m_mutex; }
  const ModuleMap& modules() const { return m_modules; }

 private:
  int reactorIndex(const ZaRxDLinkerReactor* reactor) const;
  template <class Fn>
  void notify(Fn fn);
  ZaRxModule* createModule(const ZaString& name, const ZaString& fullName, bool hasPath, bool silent);
  void finishUnload(ZaRxModule* module);

  ReactorArray m_reactors;
  ZaRxDictionaryPtr m_registry;
  // Counted by hand: init() adds the reference and the destructor releases it.
  ZaRxSystemServices* m_pServices = nullptr;
  // Lookup ignores case. A null value marks a requested file name under which no module was
  // entered.
  ModuleMap m_modules;
  // Needs to be recursive because loadModule() and unloadUnreferenced() call other locking methods
  // while they hold it.
  mutable ZaMutex m_mutex;
};

ZaRxDynamicLinkerImpl::~ZaRxDynamicLinkerImpl() {
  // Module objects are neither released nor deleted here.
  if (m_pServices) m_pServices->release();
}

void ZaRxDynamicLinkerImpl::init(ZaRxSystemServices* services) {
  // Added before the old reference is released, so that passing the current services again cannot
  // drop their last reference in between.
  if (services) services->addRef();
  if (m_pServices) m_pServices->release();
  m_pServices = services;
  m_registry = zarxCreateSyncRxDictionary();
}

// ----- reactors -----

int ZaRxDynamicLinkerImpl::reactorIndex(const ZaRxDLinkerReactor* reactor) const {
  for (unsigned i = 0; i < m_reactors.length(); ++i) {
    if (m_reactors[i].get() == reactor) return int(i);
  }
  return -1;
}

void ZaRxDynamicLinkerImpl::addReactor(ZaRxDLinkerReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  // Null and already listed reactors are ignored, so a reactor added twice still hears an event
  // once.
  if (reactor && reactorIndex(reactor) < 0) m_reactors.append(ZaSmartPtr<ZaRxDLinkerReactor>(reactor));
}

void ZaRxDynamicLinkerImpl::removeReactor(ZaRxDLinkerReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  const int i = reactorIndex(reactor);
  if (i >= 0) m_reactors.removeAt(unsigned(i));
}

// Calls fn on a copy of the reactors; those removed during the round are
// skipped and those added during it wait for the next one.
template <class Fn>
void ZaRxDynamicLinkerImpl::notify(Fn fn) {
  // The smart pointers in the copy keep a reactor alive even if it is removed during its own
  // callback.
  const ReactorArray round = m_reactors;
  for (unsigned i = 0; i < round.length(); ++i) {
    if (reactorIndex(round[i].get()) >= 0) fn(round[i].get());
  }
}

// ----- loading -----

ZaRxModulePtr ZaRxDynamicLinkerImpl::loadModule(const ZaString& moduleFileName, bool silent) {
  if (moduleFileName.isEmpty()) {
    if (silent) return ZaRxModulePtr();
    throwFileNotFound(moduleFileName);
  }
  ZaString fullName;
  bool hasPath = false;
  // The key drops the directory, so "a/foo" and "b/foo.qx" both become "foo.qx" and count as the
  // same module.
  const ZaString key = zarxGetModuleName(moduleFileName, &fullName, &hasPath);
  ZaMutexAutoLock lock(m_mutex);
  // The result is null when the key is kept without a module.
  if (auto it = m_modules.find(key); it != m_modules.end()) return ZaRxModulePtr(it->second);
  ZaRxModule* created = createModule(moduleFileName, fullName, hasPath, silent);
  if (!created) return ZaRxModulePtr();
  // The services' reference on the new module passes to the caller.
  ZaRxModulePtr result(loadModuleObj(created, silent), kZaRxObjAttach);
  auto it = m_modules.find(key);
  // Remembers a key that loadModuleObj() did not fill, either after a silent failure or because
  // the module's own name gives another key. Later requests for it return null without a new
  // attempt until unloadModule() removes the entry.
  if (it == m_modules.end() || !it->second) m_modules[key] = nullptr;
  return result;
}

// A new module object from the system services, with their reference.
ZaRxModule* ZaRxDynamicLinkerImpl::createModule(const ZaString& name, const ZaString& fullName, bool hasPath,
                                                bool silent) {
  ZaRxModulePtr created;
  // Silent in any case, because a second attempt follows. "lib/foo" is asked for as given and then
  // as "lib/foo.qx"; a plain "foo" is asked for as "foo.qx" alone.
  if (hasPath) created = m_pServices->loadModule(name, true);
  if (!created) created = m_pServices->loadModule(fullName, silent);
  if (!created && !silent) throwFileNotFound(name);
  return created.detach();
}

ZaRxModule* ZaRxDynamicLinkerImpl::loadModuleObj(ZaRxModule* module, bool silent) {
  const ZaString name = module->moduleName();
  const ZaString key = zarxGetModuleName(name);
  ZaMutexAutoLock lock(m_mutex);
  // A known key returns at once: initApp() does not run again and the reactors are not told.
  if (m_modules.count(key)) return module;
  LoadingModuleScope loading(module);
  try {
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppWillBeLoaded(name); });
    module->initApp();
    // Entered after initApp(), so a module that fails to initialise is not listed, and before
    // rxAppLoaded(), so reactors can already look it up.
    m_modules[key] = module;
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppLoaded(module); });
  } catch (const ZaError&) {
    // The outer loading module is put back first, so classes registered by the reactors called
    // below are not assigned to the failed module.
    loading.restore();
    // A failing reactor may come after the module was entered.
    if (auto it = m_modules.find(key); it != m_modules.end() && it->second == module) m_modules.erase(it);
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppLoadAborted(name); });
    // The module may be gone after this call, which is why a silent failure returns null and not
    // the pointer.
    m_pServices->unloadModule(module);
    if (silent) return nullptr;
    throw;
  }
  return module;
}

ZaRxModulePtr ZaRxDynamicLinkerImpl::loadApp(const ZaString& appName, bool silent) {
  // An empty result from findModule() is settled by loadModule(): a null pointer when silent,
  // otherwise a file-not-found error.
  return loadModule(m_pServices->findModule(appName), silent);
}

ZaRxModulePtr ZaRxDynamicLinkerImpl::loadApp(const ZaString& appName, ZavApp::LoadReasons reasons, bool silent) {
  return loadModule(m_pServices->findModule(appName, reasons), silent);
}

// ----- unloading -----

bool ZaRxDynamicLinkerImpl::unloadModule(const ZaString& moduleName) {
  const ZaString key = zarxGetModuleName(moduleName);
  ZaMutexAutoLock lock(m_mutex);
  auto it = m_modules.find(key);
  if (it == m_modules.end()) return false;
  ZaRxModule* module = it->second;
  // A reference still held elsewhere blocks the unload, for example one taken by zarxLockParent()
  // for a derived class in another module. An entry without a module passes and is simply erased.
  if (module && module->numRefs() != 0) return false;
  // Erased before the callbacks, so a lookup by name no longer finds a module that is shutting
  // down.
  m_modules.erase(it);
  if (!module) return true;
  notify([&](ZaRxDLinkerReactor* r) { r->rxAppWillBeUnloaded(module); });
  ZaString name;
  try {
    // Fetched before uninitApp() runs, since both the reactors and the warning need the name
    // afterwards.
    name = module->moduleName();
    module->uninitApp();
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppUnloaded(name); });
  } catch (const ZaError& e) {
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppUnloadAborted(module); });
    // A ZaError does not stop the unload: it is reported as a warning and finishUnload() still
    // runs.
    m_pServices->warning(m_pServices->formatMsg(872, name.c_str(), e.description().c_str()));
  } catch (...) {
    notify([&](ZaRxDLinkerReactor* r) { r->rxAppUnloadAborted(module); });
    throw;
  }
  finishUnload(module);
  return true;
}

// A module with system data goes back to the services, whose base version ends in deleteModule()
// as well.
void ZaRxDynamicLinkerImpl::finishUnload(ZaRxModule* module) {
  if (module->sysData())
    m_pServices->unloadModule(module);
  else
    module->deleteModule();
}

bool ZaRxDynamicLinkerImpl::unloadUnreferenced() {
  ZaMutexAutoLock lock(m_mutex);
  // Starts over after each success, because the erase ends the walk and may have freed another
  // module. If B holds a lock on A, A is refused at first, B goes, and the next pass can take A.
  // The loop ends with a pass that unloads nothing.
  for (bool unloaded = true; unloaded;) {
    unloaded = false;
    for (const auto& entry : m_modules) {
      // A copy: the entry goes away with the unload.
      if (unloadModule(ZaString(entry.first))) {
        unloaded = true;
        break;
      }
    }
  }
  // False means that at least one module is still referenced; zarxUninitialize() refuses to go on
  // in that case.
  return m_modules.empty();
}

// ----- queries -----

int ZaRxDynamicLinkerImpl::getModuleCount() const {
  ZaMutexAutoLock lock(m_mutex);
  return int(m_modules.size());
}

ZaRxModulePtr ZaRxDynamicLinkerImpl::getModule(int index, ZaString& moduleName) const {
  ZaMutexAutoLock lock(m_mutex);
  auto it = m_modules.begin();
  // The index follows key order, so a load or unload can shift positions between calls. An index
  // past the end gives a null pointer and an empty name.
  for (int i = 0; i < index && it != m_modules.end(); ++i) ++it;
  if (it == m_modules.end()) {
    moduleName = ZaString();
    return ZaRxModulePtr();
  }
  moduleName = it->first;
  return ZaRxModulePtr(it->second);
}

ZaRxModulePtr ZaRxDynamicLinkerImpl::getModule(const ZaString& moduleName) const {
  const ZaString key = zarxGetModuleName(moduleName);
  ZaMutexAutoLock lock(m_mutex);
  auto it = m_modules.find(key);
  return it == m_modules.end() ? ZaRxModulePtr() : ZaRxModulePtr(it->second);
}

// The cast relies on the running linker having been made by zarxCreateDynamicLinker(), as
// zarxInitialize() does. Null passes through.
ZaRxDynamicLinkerImpl* theLinker() { return static_cast<ZaRxDynamicLinkerImpl*>(zarxDynamicLinker()); }
}  // namespace

// ----- static module map -----

void zarxInitStaticModuleMap(const STATIC_MODULE_DESC* map) { g_pStaticModuleMap = map; }

ZaRxModule* zarxLoadStaticModule(const ZaString& moduleName) {
  for (const STATIC_MODULE_DESC* row = g_pStaticModuleMap; row && row->name; ++row) {
    const ZaString rowName(row->name);
    // A row named "foo" answers to "foo" and "foo.qx", but not to a name with a directory. The
    // entry point gets the name as requested.
    if (moduleName == rowName || moduleName == rowName + ZaString(L".qx")) return row->entry(moduleName);
  }
  return nullptr;
}

// Splits off the directory and adds the default extension: "lib/draw" returns "draw.qx", sets
// fullName to "lib/draw.qx" and hasPath to true. Both output pointers may be null.
ZaString zarxGetModuleName(const ZaString& name, ZaString* fullName, bool* hasPath) {
  const std::wstring text = name.c_str();
  std::wstring dir;
  std::wstring base = text;
  if (const std::size_t p = text.find_last_of(L"\\/"); p != std::wstring::npos) {
    dir = text.substr(0, p + 1);
    base = text.substr(p + 1);
    // hasPath is not written when there is no directory, so the caller has to start it at false.
    if (hasPath) *hasPath = true;
  }
  // Just the last part of the name is tested, so a dot in a directory name does not count as an
  // extension.
  if (base.find(L'.') == std::wstring::npos) base += L".qx";
  if (fullName) *fullName = ZaString((dir + base).c_str());
  return ZaString(base.c_str());
}

ZaRxDynamicLinkerPtr zarxCreateDynamicLinker(ZaRxSystemServices* services) {
  ZaSmartPtr<ZaRxDynamicLinker> linker = ZaRxObjectImpl<ZaRxDynamicLinkerImpl, ZaRxDynamicLinker>::createObject();
  // createObject() hands back the base type, while init() belongs to the implementation; without
  // it there would be no services and no registry.
  static_cast<ZaRxDynamicLinkerImpl*>(linker.get())->init(services);
  return linker;
}

// ----- the system services' part of module loading -----

ZaRxModulePtr ZaRxSystemServices::loadModule(const ZaString& moduleName, bool silent) {
  // The base services know just the static module map and do not look for a file.
  ZaRxModule* module = zarxLoadStaticModule(moduleName);
  if (!module && !silent) throwFileNotFound(moduleName);
  return ZaRxModulePtr(module);
}

ZaRxModulePtr ZaRxSystemServices::loadModuleLib(const ZaString&, bool) { return ZaRxModulePtr(); }

void ZaRxSystemServices::unloadModule(ZaRxModule* module) { module->deleteModule(); }

// ----- module functions of the running linker -----

ZaRxModule* zarxLoadModuleInternal(const ZaString& name, ZaRxModuleEntryPoint entry) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return nullptr;
  // The returned pointer carries no reference. It stays usable until the module is unloaded,
  // because the map keeps modules whose count is zero.
  if (ZaRxModulePtr found = linker->loadModule(name, true)) return found.get();
  if (!entry) return nullptr;
  for (const STATIC_MODULE_DESC* row = g_pStaticModuleMap; row && row->name; ++row) {
    // An entry point found in the table is loaded under its row's name, and this time a failure
    // throws.
    if (row->entry == entry) return linker->loadModule(ZaString(row->name), false).get();
  }
  ZaRxModule* module = entry(name);
  // For an entry point outside the table the module is created directly, without asking the
  // services, and then initialised and entered as usual.
  linker->loadModuleObj(module, false);
  return module;
}

ZaRxModulePtr zarxLoadApp(const ZaString& appName) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  // Failure to load the module gives a null pointer, as does a missing linker; zarxSafeLoadApp()
  // throws in both cases.
  return linker ? linker->loadApp(appName, true) : ZaRxModulePtr();
}

ZaRxModulePtr zarxSafeLoadApp(const ZaString& appName) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) throw ZaError(eNotInitializedYet);
  return linker->loadApp(appName, false);
}

ZaRxModule* zarxLoadingModule() { return g_pLoadingModule; }

bool zarxAppIsLoaded(const ZaString& moduleName) {
  ZaRxDynamicLinkerImpl* linker = theLinker();
  if (!linker) return false;
  ZaMutexAutoLock lock(linker->mutex());
  // The name is compared as given, so it has to have the form of a map key, with extension and
  // without directory.
  return linker->modules().count(moduleName) != 0;
}

ZaArray<ZaString> zarxLoadedApps() {
  ZaArray<ZaString> names;
  ZaRxDynamicLinkerImpl* linker = theLinker();
  if (!linker) return names;
  ZaMutexAutoLock lock(linker->mutex());
  for (const auto& entry : linker->modules()) names.append(entry.first);
  return names;
}

ZaString zarxDumpLoadedModules() {
  ZaString dump;
  ZaRxDynamicLinkerImpl* linker = theLinker();
  if (!linker) return dump;
  for (const auto& [key, module] : linker->modules()) {
    dump += key;
    // A module with two references gives a line such as "foo.qx:2"; a key without a module is
    // listed by name alone.
    if (module) dump += ZaString().format(L":%d", module->numRefs());
    dump += L"\n";
  }
  return dump;
}
