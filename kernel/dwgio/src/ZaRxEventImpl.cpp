#include "ZaRxEvent.h"

#include <algorithm>

#include "RxDictionary.h"
#include "RxInit.h"
#include "ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEvent, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaRxEventImpl, ZaRxEvent)

namespace zarx_event {
/// The registry key of the event source.
constexpr const wchar_t* kEventKey = L"ZaRxEvent";
/// The source this process installed, if any.
ZaRxEventImpl* g_installed = nullptr;
}  // namespace zarx_event

void ZaRxEventImpl::addReactor(ZaRxEventReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  if (reactor && !registered(reactor)) m_reactors.emplace_back(reactor);
}

void ZaRxEventImpl::removeReactor(ZaRxEventReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                         [reactor](const ZaSmartPtr<ZaRxEventReactor>& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}

bool ZaRxEventImpl::registered(const ZaRxEventReactor* reactor) const {
  return std::any_of(m_reactors.begin(), m_reactors.end(),
                     [reactor](const ZaSmartPtr<ZaRxEventReactor>& r) { return r.get() == reactor; });
}

void ZaRxEventImpl::send(Notice notice, ZaDbDatabase* db, Notice rollback) {
  ZaMutexAutoLock lock(m_mutex);
  const std::vector<ZaSmartPtr<ZaRxEventReactor>> snapshot = m_reactors;
  std::vector<ZaRxEventReactor*> told;
  if (rollback) told.reserve(snapshot.size());
  try {
    for (const ZaSmartPtr<ZaRxEventReactor>& reactor : snapshot) {
      if (!registered(reactor.get())) continue;
      if (rollback) told.push_back(reactor.get());
      (reactor.get()->*notice)(db);
    }
  } catch (...) {
    if (!rollback) throw;
    for (ZaRxEventReactor* reactor : told)
      if (registered(reactor)) (reactor->*rollback)(db);
    throw;
  }
}

void ZaRxEventImpl::fire_beginDxfIn(ZaDbDatabase* db) {
  send(&ZaRxEventReactor::beginDxfIn, db, &ZaRxEventReactor::abortDxfIn);
}
void ZaRxEventImpl::fire_abortDxfIn(ZaDbDatabase* db) { send(&ZaRxEventReactor::abortDxfIn, db); }
void ZaRxEventImpl::fire_dxfInComplete(ZaDbDatabase* db) { send(&ZaRxEventReactor::dxfInComplete, db); }
void ZaRxEventImpl::fire_beginDxfOut(ZaDbDatabase* db) {
  send(&ZaRxEventReactor::beginDxfOut, db, &ZaRxEventReactor::abortDxfOut);
}
void ZaRxEventImpl::fire_abortDxfOut(ZaDbDatabase* db) { send(&ZaRxEventReactor::abortDxfOut, db); }
void ZaRxEventImpl::fire_dxfOutComplete(ZaDbDatabase* db) { send(&ZaRxEventReactor::dxfOutComplete, db); }

ZaSmartPtr<ZaRxEvent> zarxEvent() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry || !ZaRxEvent::desc()) return ZaSmartPtr<ZaRxEvent>();
  ZaRxObjectPtr found = registry->getAt(zarx_event::kEventKey);
  return found.get() ? ZaRxEvent::cast(found.get()) : ZaSmartPtr<ZaRxEvent>();
}

bool zarxEventInstall() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry || !ZaRxEventImpl::desc() || registry->has(zarx_event::kEventKey)) return false;
  ZaSmartPtr<ZaRxEventImpl> source = ZaRxObjectImpl<ZaRxEventImpl>::createObject();
  registry->putAt(zarx_event::kEventKey, source.get());
  zarx_event::g_installed = source.get();
  return true;
}

void zarxEventUninstall() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry || !zarx_event::g_installed) return;
  if (registry->getAt(zarx_event::kEventKey).get() == zarx_event::g_installed) registry->remove(zarx_event::kEventKey);
  zarx_event::g_installed = nullptr;
}

namespace zarx_event {
/// The event source as its implementation; null when none is installed.
ZaSmartPtr<ZaRxEventImpl> source() {
  ZaSmartPtr<ZaRxEvent> event = zarxEvent();
  if (!event.get()) return ZaSmartPtr<ZaRxEventImpl>();
  ZaSmartPtr<ZaRxEventImpl> impl = ZaRxEventImpl::cast(event.get());
  if (!impl.get()) throw ZaError(eNotThatKindOfClass);
  return impl;
}
}  // namespace zarx_event

ZaDbDxfInEvent::ZaDbDxfInEvent(ZaDbDatabase* db) : m_db(db) {
  // A begin that fails has told the reactors already: nothing is pending.
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_beginDxfIn(db);
  m_pending = true;
}

ZaDbDxfInEvent::~ZaDbDxfInEvent() {
  if (!m_pending) return;
  try {
    if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_abortDxfIn(m_db);
  } catch (...) {
    // The read's own error is the one that passes on.
  }
}

void ZaDbDxfInEvent::finalize() {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_dxfInComplete(m_db);
}

ZaDbDxfOutEvent::ZaDbDxfOutEvent(ZaDbDatabase* db) : m_db(db) {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_beginDxfOut(db);
  m_pending = true;
}

ZaDbDxfOutEvent::~ZaDbDxfOutEvent() {
  if (!m_pending) return;
  try {
    if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_abortDxfOut(m_db);
  } catch (...) {
    // The save's own error is the one that passes on.
  }
}

void ZaDbDxfOutEvent::finalize() {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zarx_event::source()) source->fire_dxfOutComplete(m_db);
}
