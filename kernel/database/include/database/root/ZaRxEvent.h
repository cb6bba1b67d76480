// The process's event source: reactors registered with it hear the
// deep-clone events of every copy (beginning, before the ids of the copies
// are translated, end or abort), the DXF reads and saves and the saves of
// the write entry (begun, complete or aborted). The database core stores
// one source in the system registry under "ZaRxEvent"; zarxEvent finds it.
#pragma once

#include <mutex>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbIdMapping;
class ZaString;

/// Told of the events; every notice does nothing by default.
// TODO-INTEGRATION: waits for the editor event source (the editor hook
// stands in): the file, insert, wblock, partial-open and cross-reference
// notices join with it.
class ZaRxEventReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventReactor);
  virtual void beginDeepClone(ZaDbDatabase* /*destination*/, ZaDbIdMapping& /*mapping*/) {}
  virtual void beginDeepCloneXlation(ZaDbIdMapping& /*mapping*/) {}
  virtual void abortDeepClone(ZaDbIdMapping& /*mapping*/) {}
  virtual void endDeepClone(ZaDbIdMapping& /*mapping*/) {}
  virtual void beginDxfIn(ZaDbDatabase* /*db*/) {}
  virtual void abortDxfIn(ZaDbDatabase* /*db*/) {}
  virtual void dxfInComplete(ZaDbDatabase* /*db*/) {}
  virtual void beginDxfOut(ZaDbDatabase* /*db*/) {}
  virtual void abortDxfOut(ZaDbDatabase* /*db*/) {}
  virtual void dxfOutComplete(ZaDbDatabase* /*db*/) {}
  // Saves through the write entry: begun (with the name of the stream),
  // complete (with the name the drawing now has) or aborted. saveComplete
  // and abortSave are told while the save is leaving: they must not throw.
  virtual void beginSave(ZaDbDatabase* /*db*/, const ZaString& /*intendedName*/) {}
  virtual void saveComplete(ZaDbDatabase* /*db*/, const ZaString& /*actualName*/) {}
  virtual void abortSave(ZaDbDatabase* /*db*/) {}
  // A database the host services made, filled or empty as asked.
  virtual void databaseConstructed(ZaDbDatabase* /*db*/) {}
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
  /// A reactor that throws from a begin: the reactors told so far (it
  /// included) hear the abort, then the error passes on.
  void fire_beginDxfIn(ZaDbDatabase* db);
  void fire_abortDxfIn(ZaDbDatabase* db);
  void fire_dxfInComplete(ZaDbDatabase* db);
  void fire_beginDxfOut(ZaDbDatabase* db);
  void fire_abortDxfOut(ZaDbDatabase* db);
  void fire_dxfOutComplete(ZaDbDatabase* db);
  /// A reactor that throws from beginSave: the reactors told so far (it
  /// included) hear abortSave, then the error passes on.
  void fire_beginSave(ZaDbDatabase* db, const ZaString& intendedName);
  void fire_saveComplete(ZaDbDatabase* db, const ZaString& actualName);
  void fire_abortSave(ZaDbDatabase* db);
  void fire_databaseConstructed(ZaDbDatabase* db);

 private:
  template <class Notice>
  void send(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told = nullptr);
  /// Sends `notice`; a reactor that throws makes those told so far hear
  /// `rollback` before the error passes on.
  template <class Notice, class Rollback>
  void sendOrRollBack(Notice notice, Rollback rollback);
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
