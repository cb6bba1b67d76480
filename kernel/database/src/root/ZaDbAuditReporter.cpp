/*
 * Builds host message texts and counts the audit errors of one subject. Each report() prints an
 * error through the audit info and counts it locally; close() then adds the count to the shared
 * totals.
 */
#include "database/root/ZaDbAuditReporter.h"

#include <cstdarg>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"

namespace zadb_auditreporter {
ZaString formatted(ZaDbBaseHostAppServices* services, unsigned number, va_list* args) {
  // Without host services the text is empty and the arguments stay unread.
  return services ? services->formatMessage(number, args) : ZaString();
}
}  // namespace zadb_auditreporter

ZaString zadbHostMessage(ZaDbBaseHostAppServices* services, unsigned number, ...) {
  va_list args;
  va_start(args, number);
  ZaString text = zadb_auditreporter::formatted(services, number, &args);
  va_end(args);
  return text;
}

ZaString zadbHostMessage(ZaDbDatabase* db, unsigned number, ...) {
  va_list args;
  va_start(args, number);
  ZaString text = zadb_auditreporter::formatted(db ? db->appServices() : nullptr, number, &args);
  va_end(args);
  return text;
}

ZaString ZaDbAuditReporter::text(unsigned number, ...) const {
  va_list args;
  va_start(args, number);
  ZaString out = zadb_auditreporter::formatted(services, number, &args);
  va_end(args);
  return out;
}

void ZaDbAuditReporter::report(const ZaString& value, const ZaString& validation, const ZaString& fix) {
  info->printError(subject, value, validation, fix);
  ++errors;
}

// Call once after the last report: the count is not cleared, so a second call would add it again.
// The fixed flag covers all the errors or none.
void ZaDbAuditReporter::close(bool fixed) const {
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fixed) info->errorsFixed(errors);
}
