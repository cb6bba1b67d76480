// The process's event source: reactor list, sends and the registry entry.
#include "ZaRxEvent.h"

#include <algorithm>

#include "RxDictionary.h"
#include "RxInit.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEvent, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventImpl, ZaRxEvent)

bool ZaRxEventImpl::has(const ZaRxEventReactor* reactor) const {
  // Compares addresses; the callers here already hold the mutex.
  return std::any_of(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
}

void ZaRxEventImpl::addReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Null and repeated reactors are ignored, so each one is told once per event and one removal is
  // enough.
  if (reactor && !has(reactor)) m_reactors.emplace_back(reactor);
}

void ZaRxEventImpl::removeReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}

template <class Notice>
void ZaRxEventImpl::send(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told) {
  // The mutex is recursive so that a reactor may add or remove reactors from within its notice on
  // the same thread.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // The copy keeps the loop valid and the reactors alive while the list changes. One removed
  // meanwhile is skipped by the test below; one added meanwhile waits for the next event.
  const std::vector<ZaSmartPtr<ZaRxEventReactor>> snapshot = m_reactors;
  if (told) told->reserve(snapshot.size());
  for (const ZaSmartPtr<ZaRxEventReactor>& reactor : snapshot) {
    if (!has(reactor.get())) continue;
    // Noted before the call, so a reactor that throws is on the list too.
    if (told) told->push_back(reactor);
    notice(reactor.get());
  }
}

void ZaRxEventImpl::fire_beginDeepClone(ZaDbDatabase* destination, ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->beginDeepClone(destination, mapping); });
}

void ZaRxEventImpl::fire_beginDeepCloneXlation(ZaDbIdMapping& mapping) {
  // Held over both the send and the aborts, so no other thread changes the list in between.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<ZaSmartPtr<ZaRxEventReactor>> told;
  try {
    send([&](ZaRxEventReactor* r) { r->beginDeepCloneXlation(mapping); }, &told);
  } catch (...) {
    // If the second of three reactors throws, the first and second get abortDeepClone, the third
    // hears nothing, and the exception goes on to the caller.
    for (const ZaSmartPtr<ZaRxEventReactor>& reactor : told)
      if (has(reactor.get())) reactor->abortDeepClone(mapping);
    throw;
  }
}

void ZaRxEventImpl::fire_abortDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->abortDeepClone(mapping); });
}

void ZaRxEventImpl::fire_endDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->endDeepClone(mapping); });
}

ZaSmartPtr<ZaRxEvent> zarxEvent() {
  ZaRxDictionary* registry = zarxSysRegistry();
  return registry ? ZaRxEvent::cast(registry->getAt(ZaDbFileLiterals::kEventSourceKey).get()) : ZaSmartPtr<ZaRxEvent>();
}

void zaDbRegisterEventSource() {
  // Base classes are initialised before derived ones, and all of them before the source is
  // created. The system registry must already exist.
  ZaRxEventReactor::rxInit();
  ZaRxEvent::rxInit();
  ZaRxEventImpl::rxInit();
  ZaSmartPtr<ZaRxEventImpl> source = ZaRxObjectImpl<ZaRxEventImpl>::createObject();
  zarxSysRegistry()->putAt(ZaDbFileLiterals::kEventSourceKey, source.get());
}

void zaDbUnregisterEventSource() {
  // The entry goes first, so the registry lets go of the source while its class is still
  // registered; the classes then follow in reverse order.
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(ZaDbFileLiterals::kEventSourceKey);
  ZaRxEventImpl::rxUninit();
  ZaRxEvent::rxUninit();
  ZaRxEventReactor::rxUninit();
}
