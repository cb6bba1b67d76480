// The process's event source: reactors registered with it hear the
// deep-clone events of every copy (beginning, before the ids of the copies
// are translated, end or abort). The database core stores one source in
// the system registry under "ZaRxEvent"; zarxEvent finds it.
#pragma once

#include <mutex>
#include <vector>

#include "RxClass.h"
#include "RxObject.h"

class ZaDbDatabase;
class ZaDbIdMapping;

/// Told of the events; every notice does nothing by default.
// TODO-INTEGRATION: the file, DXF, insert, wblock, partial-open and
// cross-reference notices join with the editor events.
class ZaRxEventReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventReactor);
  virtual void beginDeepClone(ZaDbDatabase* /*destination*/, ZaDbIdMapping& /*mapping*/) {}
  virtual void beginDeepCloneXlation(ZaDbIdMapping& /*mapping*/) {}
  virtual void abortDeepClone(ZaDbIdMapping& /*mapping*/) {}
  virtual void endDeepClone(ZaDbIdMapping& /*mapping*/) {}
};

class ZaRxEvent : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEvent);
  /// Once per reactor, in registration order; the list holds a reference.
  virtual void addReactor(ZaRxEventReactor* reactor) = 0;
  /// The reactor leaves the list; one that is not there is ignored.
  virtual void removeReactor(ZaRxEventReactor* reactor) = 0;
};

/// The event source. Each send tells a snapshot of the list, skipping
/// reactors removed meanwhile; reactors added during a send hear the next.
class ZaRxEventImpl : public ZaRxEvent {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventImpl);
  void addReactor(ZaRxEventReactor* reactor) override;
  void removeReactor(ZaRxEventReactor* reactor) override;

  void fire_beginDeepClone(ZaDbDatabase* destination, ZaDbIdMapping& mapping);
  /// A reactor that throws: the reactors told so far (it included) hear
  /// abortDeepClone, then the error passes on.
  void fire_beginDeepCloneXlation(ZaDbIdMapping& mapping);
  void fire_abortDeepClone(ZaDbIdMapping& mapping);
  void fire_endDeepClone(ZaDbIdMapping& mapping);

 private:
  template <class Notice>
  void send(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told = nullptr);
  bool has(const ZaRxEventReactor* reactor) const;

  std::vector<ZaSmartPtr<ZaRxEventReactor>> m_reactors;
  mutable std::recursive_mutex m_mutex;
};

/// The event source of the process, or null before the database core has
/// started (or another kind of object under its key).
ZaSmartPtr<ZaRxEvent> zarxEvent();
/// The core module's start and end: the classes and the one source stored
/// in (and removed from) the system registry.
void zaDbRegisterEventSource();
void zaDbUnregisterEventSource();
