// The begin and end notices of an insert.
#include "database/object/ZaDbInsertEvent.h"

#include "database/root/ZaRxEvent.h"
#include "geometry/basics/ZaGeMatrix3d.h"

ZaDbInsertEvent::ZaDbInsertEvent(ZaDbDatabase* destination, const ZaString& blockName, ZaDbDatabase* source)
    : m_destination(destination) {
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_beginInsert(destination, blockName, source);
}

ZaDbInsertEvent::ZaDbInsertEvent(ZaDbDatabase* destination, const ZaGeMatrix3d& transform, ZaDbDatabase* source)
    : m_destination(destination) {
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_beginInsert(destination, transform, source);
}

ZaDbInsertEvent::~ZaDbInsertEvent() {
  // Nothing may leave a destructor; the operation's own error is the one
  // that passes on.
  try {
    ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource();
    if (!events) return;
    if (aborted())
      events->fire_abortInsert(m_destination);
    else
      events->fire_endInsert(m_destination);
  } catch (...) {
  }
}
