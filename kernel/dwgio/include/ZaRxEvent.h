// The editor event source, with the notifications the drawing file reader
// and writer send: DXF input and output begun, complete or aborted.
// Reactors register with the one event source found under "ZaRxEvent" in
// the system registry (`zarxEvent`); senders find it anew for each send and
// send nothing when there is none.
#pragma once

#include <vector>

#include "RxClass.h"
#include "RxObject.h"
#include "ZaMutex.h"

class ZaDbDatabase;

/// Observer of the event source; every notification does nothing by
/// default.
class ZaRxEventReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventReactor);
  virtual void beginDxfIn(ZaDbDatabase*) {}
  virtual void abortDxfIn(ZaDbDatabase*) {}
  virtual void dxfInComplete(ZaDbDatabase*) {}
  virtual void beginDxfOut(ZaDbDatabase*) {}
  virtual void abortDxfOut(ZaDbDatabase*) {}
  virtual void dxfOutComplete(ZaDbDatabase*) {}
};

/// The event source's registration interface.
class ZaRxEvent : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEvent);
  /// Adds the reactor once (holding a reference); a second add does nothing.
  virtual void addReactor(ZaRxEventReactor* reactor) = 0;
  /// Removes the reactor; one not registered is ignored.
  virtual void removeReactor(ZaRxEventReactor* reactor) = 0;
};

/// The event source: the reactors in registration order under a recursive
/// mutex. A send holds the mutex, walks a snapshot of the list and skips
/// reactors removed meanwhile, so a reactor may add or remove reactors
/// from inside a notification. A reactor that throws from a begin
/// notification makes those already told (itself included) hear the
/// abort; the error then passes on.
class ZaRxEventImpl : public ZaRxEvent {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventImpl);
  void addReactor(ZaRxEventReactor* reactor) override;
  void removeReactor(ZaRxEventReactor* reactor) override;

  void fire_beginDxfIn(ZaDbDatabase* db);
  void fire_abortDxfIn(ZaDbDatabase* db);
  void fire_dxfInComplete(ZaDbDatabase* db);
  void fire_beginDxfOut(ZaDbDatabase* db);
  void fire_abortDxfOut(ZaDbDatabase* db);
  void fire_dxfOutComplete(ZaDbDatabase* db);

 private:
  using Notice = void (ZaRxEventReactor::*)(ZaDbDatabase*);
  /// Sends `notice`; with `rollback`, a throwing reactor makes the
  /// reactors told so far hear `rollback` before the error passes on.
  void send(Notice notice, ZaDbDatabase* db, Notice rollback = nullptr);
  bool registered(const ZaRxEventReactor* reactor) const;

  std::vector<ZaSmartPtr<ZaRxEventReactor>> m_reactors;
  ZaMutex m_mutex;
};

/// The event source of the system registry; null when none is installed.
ZaSmartPtr<ZaRxEvent> zarxEvent();

/// Installs an event source under "ZaRxEvent" when the registry has none;
/// true when this call installed it. `zarxEventUninstall` takes out the one
/// installed (its reactors are released with it).
bool zarxEventInstall();
void zarxEventUninstall();

/// The DXF-in events of one read: `beginDxfIn` when made, then
/// `dxfInComplete` after `finalize`, or `abortDxfIn` when left without it
/// (an error ends the read).
class ZaDbDxfInEvent {
 public:
  explicit ZaDbDxfInEvent(ZaDbDatabase* db);
  ~ZaDbDxfInEvent();
  ZaDbDxfInEvent(const ZaDbDxfInEvent&) = delete;
  ZaDbDxfInEvent& operator=(const ZaDbDxfInEvent&) = delete;
  void finalize();

 private:
  ZaDbDatabase* m_db;
  bool m_pending = true;
};

/// The same for a DXF save: `beginDxfOut`, then `dxfOutComplete` or
/// `abortDxfOut`.
class ZaDbDxfOutEvent {
 public:
  explicit ZaDbDxfOutEvent(ZaDbDatabase* db);
  ~ZaDbDxfOutEvent();
  ZaDbDxfOutEvent(const ZaDbDxfOutEvent&) = delete;
  ZaDbDxfOutEvent& operator=(const ZaDbDxfOutEvent&) = delete;
  void finalize();

 private:
  ZaDbDatabase* m_db;
  bool m_pending = true;
};
