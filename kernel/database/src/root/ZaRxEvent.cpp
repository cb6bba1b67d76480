// The process's event source: reactor list, sends and the registry entry.
#include "database/root/ZaRxEvent.h"

#include <algorithm>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEvent, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventImpl, ZaRxEvent)

bool ZaRxEventImpl::has(const ZaRxEventReactor* reactor) const {
  return std::any_of(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
}

void ZaRxEventImpl::addReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (reactor && !has(reactor)) m_reactors.emplace_back(reactor);
}

void ZaRxEventImpl::removeReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}

template <class Notice>
void ZaRxEventImpl::send(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const std::vector<ZaSmartPtr<ZaRxEventReactor>> snapshot = m_reactors;
  if (told) told->reserve(snapshot.size());
  for (const ZaSmartPtr<ZaRxEventReactor>& reactor : snapshot) {
    if (!has(reactor.get())) continue;
    if (told) told->push_back(reactor);
    notice(reactor.get());
  }
}

void ZaRxEventImpl::fire_beginDeepClone(ZaDbDatabase* destination, ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->beginDeepClone(destination, mapping); });
}

template <class Notice, class Rollback>
void ZaRxEventImpl::sendOrRollBack(Notice notice, Rollback rollback) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<ZaSmartPtr<ZaRxEventReactor>> told;
  try {
    send(notice, &told);
  } catch (...) {
    for (const ZaSmartPtr<ZaRxEventReactor>& reactor : told)
      if (has(reactor.get())) rollback(reactor.get());
    throw;
  }
}

void ZaRxEventImpl::fire_beginDeepCloneXlation(ZaDbIdMapping& mapping) {
  sendOrRollBack([&](ZaRxEventReactor* r) { r->beginDeepCloneXlation(mapping); },
                 [&](ZaRxEventReactor* r) { r->abortDeepClone(mapping); });
}

void ZaRxEventImpl::fire_abortDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->abortDeepClone(mapping); });
}

void ZaRxEventImpl::fire_endDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->endDeepClone(mapping); });
}

void ZaRxEventImpl::fire_beginDxfIn(ZaDbDatabase* db) {
  sendOrRollBack([db](ZaRxEventReactor* r) { r->beginDxfIn(db); }, [db](ZaRxEventReactor* r) { r->abortDxfIn(db); });
}

void ZaRxEventImpl::fire_databaseConstructed(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->databaseConstructed(db); });
}

void ZaRxEventImpl::fire_abortDxfIn(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortDxfIn(db); });
}

void ZaRxEventImpl::fire_dxfInComplete(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->dxfInComplete(db); });
}

void ZaRxEventImpl::fire_beginDxfOut(ZaDbDatabase* db) {
  sendOrRollBack([db](ZaRxEventReactor* r) { r->beginDxfOut(db); }, [db](ZaRxEventReactor* r) { r->abortDxfOut(db); });
}

void ZaRxEventImpl::fire_abortDxfOut(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortDxfOut(db); });
}

void ZaRxEventImpl::fire_dxfOutComplete(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->dxfOutComplete(db); });
}

void ZaRxEventImpl::fire_beginSave(ZaDbDatabase* db, const ZaString& intendedName) {
  sendOrRollBack([&](ZaRxEventReactor* r) { r->beginSave(db, intendedName); },
                 [db](ZaRxEventReactor* r) { r->abortSave(db); });
}

void ZaRxEventImpl::fire_saveComplete(ZaDbDatabase* db, const ZaString& actualName) {
  send([&](ZaRxEventReactor* r) { r->saveComplete(db, actualName); });
}

void ZaRxEventImpl::fire_abortSave(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortSave(db); });
}

ZaSmartPtr<ZaRxEvent> zarxEvent() {
  ZaRxDictionary* registry = zarxSysRegistry();
  return registry ? ZaRxEvent::cast(registry->getAt(ZaDbFileLiterals::kEventSourceKey).get()) : ZaSmartPtr<ZaRxEvent>();
}

void zaDbRegisterEventSource() {
  ZaRxEventReactor::rxInit();
  ZaRxEvent::rxInit();
  ZaRxEventImpl::rxInit();
  ZaSmartPtr<ZaRxEventImpl> source = ZaRxObjectImpl<ZaRxEventImpl>::createObject();
  zarxSysRegistry()->putAt(ZaDbFileLiterals::kEventSourceKey, source.get());
}

void zaDbUnregisterEventSource() {
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(ZaDbFileLiterals::kEventSourceKey);
  ZaRxEventImpl::rxUninit();
  ZaRxEvent::rxUninit();
  ZaRxEventReactor::rxUninit();
}
