// What an object's own audit says: texts from the host's message table by
// number, each problem printed on the audited object and counted, the count
// handed to the audit record at the end.
#pragma once

#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbBaseHostAppServices;
class ZaDbDatabase;
class ZaRxObject;

/// The host's text of message `number` formatted with the arguments;
/// empty without host services.
ZaString zadbHostMessage(ZaDbBaseHostAppServices* services, unsigned number, ...);
/// The same through the host services of `db` (empty without a drawing).
ZaString zadbHostMessage(ZaDbDatabase* db, unsigned number, ...);

struct ZaDbAuditReporter {
  const ZaRxObject* subject;
  ZaAuditInfo* info;
  ZaDbBaseHostAppServices* services;
  int errors = 0;

  /// Message `number` of the host, formatted with the arguments.
  ZaString text(unsigned number, ...) const;
  /// Prints one problem on the subject and counts it.
  void report(const ZaString& value, const ZaString& validation, const ZaString& fix);
  /// Adds the count to the errors found and, when fixing, to those fixed.
  void close(bool fixed) const;
};
