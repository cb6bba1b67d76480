// The observer of a database's transactions.
#pragma once

#include "runtime/rx/RxClass.h"

class ZaDbDatabase;
class ZaDbObject;

/// Told of transaction starts, ends and aborts; every notice does nothing
/// by default. Registered as "ZaDbTransactionReactor"; not creatable by name.
class ZaDbTransactionReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTransactionReactor);
  virtual void transactionAboutToStart(ZaDbDatabase*) {}
  virtual void transactionStarted(ZaDbDatabase*) {}
  virtual void transactionAboutToEnd(ZaDbDatabase*) {}
  virtual void transactionEnded(ZaDbDatabase*) {}
  virtual void transactionAboutToAbort(ZaDbDatabase*) {}
  virtual void transactionAborted(ZaDbDatabase*) {}
  virtual void endCalledOnOutermostTransaction(ZaDbDatabase*) {}
  virtual void objectIdSwapped(const ZaDbObject*, const ZaDbObject*, ZaDbDatabase*) {}
};
