// The long transaction manager: the process-wide service that checks
// entities of one block out into another for editing in place, and checks
// the edits back in or drops them; and the observers of those phases.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbIdMapping;

/// Observer of check-out, check-in and abort; every handler does nothing
/// by default. A reactor may veto a check-out from beginCheckOut.
class ZaApLongTransactionReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaApLongTransactionReactor);
  /// `objects` is the check-out list; the reactor may change it.
  virtual void beginCheckOut(const ZaDbObjectId& transaction, ZaArray<ZaDbObjectId>& objects);
  virtual void endCheckOut(const ZaDbObjectId& transaction);
  virtual void beginCheckIn(const ZaDbObjectId& transaction);
  virtual void endCheckIn(const ZaDbObjectId& transaction);
  virtual void abortLongTransaction(const ZaDbObjectId& transaction);
  /// Refuses the check-out in progress (effective inside beginCheckOut).
  void veto() { m_vetoed = true; }
  bool isVetoed() const { return m_vetoed; }
  void clearVeto() { m_vetoed = false; }

 private:
  bool m_vetoed = false;
};

/// The service interface. The object list of checkOut is split at its
/// first null id: the ids before it are cloned into the destination
/// block, the ids after it stay where they are and join the edit.
class ZaApLongTransactionManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaApLongTransactionManager);
  /// eInvalidInput (destination not valid, an empty list without
  /// TRACEMODE, an empty list whose reference is no attached drawing's),
  /// eWrongDatabase (the destination is itself attached), eNotAnEntity,
  /// eInvalidOwnerObject (objects of two blocks), eLongTransReferenceError
  /// (an object of a filtered class, recorded in `errorMap`), eVetoed; the
  /// code of a ZaError met while cloning, the edit then taken back.
  virtual ZaResult checkOut(ZaDbObjectId& transaction, ZaArray<ZaDbObjectId>& objects,
                            const ZaDbObjectId& destinationBlock, ZaDbIdMapping& errorMap,
                            const ZaDbObjectId& reference = ZaDbObjectId()) = 0;
  /// eInvalidInput for an id that names no long transaction; the code of a
  /// ZaError met on the way, the database transaction then aborted.
  virtual ZaResult checkIn(const ZaDbObjectId& transaction, ZaDbIdMapping& errorMap, bool keepObjects = false) = 0;
  /// Drops the edit; eInvalidInput for an id that names no long transaction.
  virtual ZaResult abortLongTransaction(const ZaDbObjectId& transaction, bool keepObjects = false) = 0;
  virtual ZaDbObjectId currentLongTransactionFor(const ZaDbDatabase* db) const = 0;
  /// Not counted; a reactor added twice is kept once.
  virtual void addReactor(ZaApLongTransactionReactor* reactor) = 0;
  virtual void removeReactor(ZaApLongTransactionReactor* reactor) = 0;
  /// eNullObjectPointer for null, eWrongObjectType for the object and
  /// entity base classes.
  virtual ZaResult addClassFilter(ZaRxClass* cls) = 0;
  /// Whether exactly this class was added (subclasses are not asked).
  virtual bool isFiltered(ZaRxClass* cls) const = 0;
};

/// The manager the core module registered; null while it is not started.
ZaApLongTransactionManager* zaapLongTransactionManager();

/// Registers the manager's classes and puts the manager into the system
/// registry; the second takes both back.
void zaDbRegisterLongTransactions();
void zaDbUnregisterLongTransactions();
