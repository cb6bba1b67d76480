// The text style record's audit: last height, width factor and text size;
// the name rules of shape files (any name, an empty one too).

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace zadb_tstyleaudit {
// Checks a text style record's last height, width factor and text size, and gives shape file
// records their own name rules. The audit runs the base checks first, then sends its findings
// through one Report, which prints them and keeps the count that is handed to the audit info at
// the end. Values change only when the audit is asked to fix errors; otherwise the same findings
// are printed and counted.
struct Report {
  ZaAuditInfo* info;
  const ZaRxObject* object;
  ZaDbBaseHostAppServices* services;
  int faults = 0;

  void fault(const ZaString& value, const ZaString& validation, double fix) {
    ++faults;
    info->printError(object, value, validation, zadbHostMessage(services, 568, fix));
  }
};
}  // namespace zadb_tstyleaudit

void ZaDbTextStyleTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbSymbolTableRecordImpl::audit(info);
  ZaDbDatabase* db = database();
  zadb_tstyleaudit::Report r{info, getObject(), db ? db->appServices() : nullptr};
  const bool fix = info->fixErrors();
  // Written as a negated comparison so that NaN is caught along with zero and negative heights.
  if (!(m_priorSize > 0.0)) {
    // A record without a database counts as non-metric and gets 0.2.
    const bool metric = db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
    const double size = metric ? 2.5 : 0.2;
    r.fault(zadbHostMessage(r.services, 706, m_priorSize), zadbHostMessage(r.services, 553), size);
    if (fix) m_priorSize = size;
  }
  const double width = m_style.xScale();
  if (width < 0.01 || width > 100.0) {
    r.fault(zadbHostMessage(r.services, 707, width), zadbHostMessage(r.services, 559, 0.01, 100.0), 1.0);
    if (fix) m_style.setXScale(1.0);
  }
  const double size = m_style.textSize();
  // Zero is a valid text size and passes. Negative sizes, NaN and tiny ones such as 1e-12 are
  // faults and go back to zero.
  if (size != 0.0 && !(size > 1e-10)) {
    r.fault(zadbHostMessage(r.services, 708, size), zadbHostMessage(r.services, 554), 0.0);
    if (fix) m_style.setTextSize(0.0);
  }
  if (!r.faults) return;
  info->errorsFound(r.faults);
  if (fix) info->errorsFixed(r.faults);
}

int ZaDbTextStyleTableRecordImpl::verifyName(const ZaString& name, bool) const {
  // A shape file record gives -1 whatever the name is, so an empty name never reaches the base
  // check.
  return isShapeFileRecord() ? -1 : ZaDbSymbolTableRecordImpl::verifyName(name, false);
}

void ZaDbTextStyleTableRecordImpl::verifyName(ZaAuditInfo* info) {
  if (!isShapeFileRecord()) ZaDbSymbolTableRecordImpl::verifyName(info);
}

void ZaDbTextStyleTableRecordImpl::adjustXrefDependenceFromDXF(const ZaDbSymbolTable* blocks) {
  ZaDbSymbolTableRecordImpl::adjustXrefDependenceFromDXF(blocks);
  auto* record = dynamic_cast<ZaDbObject*>(getObject());
  if (m_xrefBlockId.isNull() && isShapeFileRecord() && record && !record->isErased()) record->erase(true);
}
