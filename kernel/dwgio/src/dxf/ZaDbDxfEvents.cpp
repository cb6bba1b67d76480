#include "dwgio/dxf/ZaDbDxfEvents.h"

#include "runtime/rx/ZaError.h"
#include "database/root/ZaRxEvent.h"

namespace zadb_dxfevents {
/// The event source as its implementation; null when none is installed.
ZaSmartPtr<ZaRxEventImpl> source() {
  ZaSmartPtr<ZaRxEvent> event = zarxEvent();
  if (!event.get()) return ZaSmartPtr<ZaRxEventImpl>();
  ZaSmartPtr<ZaRxEventImpl> impl = ZaRxEventImpl::cast(event.get());
  if (!impl.get()) throw ZaError(eNotThatKindOfClass);
  return impl;
}
}  // namespace zadb_dxfevents

ZaDbDxfInEvent::ZaDbDxfInEvent(ZaDbDatabase* db) : m_db(db) {
  // A begin that fails has told the reactors already: nothing is pending.
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_beginDxfIn(db);
  m_pending = true;
}

ZaDbDxfInEvent::~ZaDbDxfInEvent() {
  if (!m_pending) return;
  try {
    if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_abortDxfIn(m_db);
  } catch (...) {
    // The read's own error is the one that passes on.
  }
}

void ZaDbDxfInEvent::finalize() {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_dxfInComplete(m_db);
}

ZaDbDxfOutEvent::ZaDbDxfOutEvent(ZaDbDatabase* db) : m_db(db) {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_beginDxfOut(db);
  m_pending = true;
}

ZaDbDxfOutEvent::~ZaDbDxfOutEvent() {
  if (!m_pending) return;
  try {
    if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_abortDxfOut(m_db);
  } catch (...) {
    // The save's own error is the one that passes on.
  }
}

void ZaDbDxfOutEvent::finalize() {
  m_pending = false;
  if (ZaSmartPtr<ZaRxEventImpl> source = zadb_dxfevents::source()) source->fire_dxfOutComplete(m_db);
}
