// The field engine's registry of loaders and reactors, its place in the
// system registry, and the text of failed evaluations.
#include "entities/fields/ZaFdFieldEngine.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Keeps one field engine in the system registry and lets evaluator loaders and reactors register
// with it. Initialisation sets up the classes, creates the engine and stores it under a fixed key;
// later calls find it through that key, so they get null before initialisation and after removal.
// Evaluator lookups ask the loaders in turn. The engine also holds the format that turns an error
// text into the value shown for a failed evaluation.
ZA_NO_CONS_DEFINE_MEMBERS(ZaFdFieldEvaluator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaFdFieldEvaluatorLoader, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaFdFieldReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaFdFieldResult, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaFdFieldEnginePE, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaFdFieldEngine, ZaRxObject, L"ZaFdFieldEngine",
                     []() -> ZaRxObjectPtr { return ZaRxObjectImpl<ZaFdFieldEngineImpl>::createObject(); })

namespace zafd_engine {
constexpr const wchar_t* kRegistryKey = L"FieldEngine";

template <class T>
void addOnce(ZaArray<T*>& list, T* item) {
  // Null and repeated items are ignored without an error. The list stores bare pointers, so an
  // item must be taken out before it is destroyed.
  if (item && !list.contains(item)) list.append(item);
}
template <class T>
void removeFirst(ZaArray<T*>& list, T* item) {
  typename ZaArray<T*>::size_type at = 0;
  // Removing one match is enough, since addOnce lets no item in twice. An item that is not in the
  // list is ignored.
  if (list.find(item, at)) list.removeAt(at);
}
}  // namespace zafd_engine

void ZaFdFieldEngineImpl::registerEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) {
  zafd_engine::addOnce(m_loaders, loader);
}
void ZaFdFieldEngineImpl::unregisterEvaluatorLoader(ZaFdFieldEvaluatorLoader* loader) {
  zafd_engine::removeFirst(m_loaders, loader);
}
// A negative index throws, but one past the end gives null, so a caller can count up until null
// comes back.
ZaFdFieldEvaluatorLoader* ZaFdFieldEngineImpl::getEvaluatorLoader(int index) {
  if (index < 0) throw ZaError_InvalidIndex();
  return unsigned(index) < m_loaders.length() ? m_loaders[unsigned(index)] : nullptr;
}
// Loaders are asked in the order they were registered and the first match wins, so an earlier
// loader hides a later one for the same id.
ZaFdFieldEvaluator* ZaFdFieldEngineImpl::getEvaluator(const ZaString& evaluatorId) {
  for (ZaFdFieldEvaluatorLoader* loader : m_loaders)
    if (ZaFdFieldEvaluator* found = loader->getEvaluator(evaluatorId)) return found;
  return nullptr;
}
// The id is passed on by reference, so a loader can write to it.
ZaFdFieldEvaluator* ZaFdFieldEngineImpl::findEvaluator(ZaDbField* field, ZaString& evaluatorId) {
  for (ZaFdFieldEvaluatorLoader* loader : m_loaders)
    if (ZaFdFieldEvaluator* found = loader->findEvaluator(field, evaluatorId)) return found;
  return nullptr;
}
void ZaFdFieldEngineImpl::addFieldReactor(ZaFdFieldReactor* reactor) { zafd_engine::addOnce(m_reactors, reactor); }
void ZaFdFieldEngineImpl::removeFieldReactor(ZaFdFieldReactor* reactor) {
  zafd_engine::removeFirst(m_reactors, reactor);
}

ZaSmartPtr<ZaFdFieldEngine> zadbGetFieldEngine() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return {};
  ZaRxObjectPtr entry = registry->getAt(zafd_engine::kRegistryKey);
  if (!entry) return {};
  ZaSmartPtr<ZaFdFieldEngine> engine = ZaFdFieldEngine::cast(entry.get());
  // An entry of another class under this key is an error, unlike a missing entry, which gives
  // null.
  if (!engine) throw ZaError_NotThatKindOfClass(entry->isA(), ZaFdFieldEngine::desc());
  return engine;
}

// The classes are set up first because the engine is created through its class description.
void zadbInitFieldEngine() {
  ZaFdFieldEvaluator::rxInit();
  ZaFdFieldEvaluatorLoader::rxInit();
  ZaFdFieldReactor::rxInit();
  ZaFdFieldEngine::rxInit();
  ZaFdFieldResult::rxInit();
  ZaFdFieldEnginePE::rxInit();
  ZaRxObjectPtr made = ZaFdFieldEngine::desc()->create();
  if (!ZaFdFieldEngine::cast(made.get())) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaFdFieldEngine::desc());
  // Without a system registry the new engine is not kept, and zadbGetFieldEngine goes on returning
  // null.
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->putAt(zafd_engine::kRegistryKey, made.get());
}

// Takes the engine out of the registry while its class still exists, then undoes the class setup
// in the reverse order.
void zadbUninitFieldEngine() {
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(zafd_engine::kRegistryKey);
  ZaFdFieldEnginePE::rxUninit();
  ZaFdFieldResult::rxUninit();
  ZaFdFieldEngine::rxUninit();
  ZaFdFieldReactor::rxUninit();
  ZaFdFieldEvaluatorLoader::rxUninit();
  ZaFdFieldEvaluator::rxUninit();
}

namespace zafd_engine {
ZaFdFieldEngineImpl* implOf(const ZaSmartPtr<ZaFdFieldEngine>& engine) {
  // Gives null both for a missing engine and for one of another implementation, so callers need a
  // single test.
  return dynamic_cast<ZaFdFieldEngineImpl*>(engine.get());
}
}  // namespace zafd_engine

ZaString zadbGetFieldEngineValueByError(const ZaString& errorText) {
  ZaSmartPtr<ZaFdFieldEngine> engine = zadbGetFieldEngine();
  ZaFdFieldEngineImpl* impl = zafd_engine::implOf(engine);
  // The fallback has no place for an argument, so the error text does not appear in it.
  const ZaString fmt = impl ? impl->errorValueFormat : ZaString(L"####");
  // The format takes the error text as its one wide-string argument.
  std::wstring out, f = fmt.c_str();
  // Handles %s, %S, %ls and %% and copies other characters as they are: with the text Bad, the
  // format #%s! gives #Bad!. The inserted text is not scanned again, so a percent sign in it
  // stays.
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == L'%' && i + 1 < f.size() && (f[i + 1] == L's' || f[i + 1] == L'S')) {
      out += errorText.c_str();
      ++i;
    } else if (f[i] == L'%' && i + 2 < f.size() && f[i + 1] == L'l' && f[i + 2] == L's') {
      out += errorText.c_str();
      i += 2;
    } else if (f[i] == L'%' && i + 1 < f.size() && f[i + 1] == L'%') {
      out += L'%';
      ++i;
    } else {
      out += f[i];
    }
  }
  return ZaString(out.c_str());
}

ZaString zadbSetFieldEngineValueFormatByError(const ZaString& format) {
  // The smart pointer returned by the call ends with this statement, so impl relies on the
  // registry entry to keep the engine alive.
  ZaFdFieldEngineImpl* impl = zafd_engine::implOf(zadbGetFieldEngine());
  if (!impl) return ZaString(L"####");
  // The old format is returned so that the caller can put it back later.
  const ZaString old = impl->errorValueFormat;
  impl->errorValueFormat = format;
  return old;
}
