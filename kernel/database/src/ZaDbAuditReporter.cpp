/*
 * Formats numbered host messages and passes audit errors on to the audit info, counting them so
 * that close can hand over one total after the last report.
 */
#include "ZaDbAuditReporter.h"

#include <cstdarg>

#include "ZaAuditInfo.h"
#include "ZaDbBaseHostAppServices.h"

ZaString zadbHostMessage(ZaDbBaseHostAppServices* services, unsigned number, ...) {
  if (!services) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString text = services->formatMessage(number, &args);
  va_end(args);
  return text;
}

ZaString ZaDbAuditReporter::text(unsigned number, ...) const {
  if (!services) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString out = services->formatMessage(number, &args);
  va_end(args);
  return out;
}

void ZaDbAuditReporter::report(const ZaString& value, const ZaString& validation, const ZaString& fix) {
  info->printError(subject, value, validation, fix);
  ++errors;
}

// Passes the count on: three reports with fixed true give three found and three fixed, and no
// reports give no call.
void ZaDbAuditReporter::close(bool fixed) const {
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fixed) info->errorsFixed(errors);
}
