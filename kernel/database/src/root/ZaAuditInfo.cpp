/*
 * Keeps the totals and settings of an audit: errors found, fixed and skipped, entities counted,
 * the fix and regen flags and the print destination. The values sit in an implementation object
 * made in the constructor and deleted in the destructor. Callers add to the counters and read them
 * back; nothing here sets the error counts back to zero. The string form of printError and
 * printInfo discard their arguments, and the object form of printError ends in the string form.
 */
#include "database/root/ZaAuditInfo.h"

#include "runtime/rx/RxClass.h"

/// The data of an audit record.
class ZaAuditInfoImpl {
 public:
  explicit ZaAuditInfoImpl(ZaAuditInfo* owner) : m_pOwner(owner) {}

  bool m_regenRequested = false;
  bool m_fixErrors = false;
  int m_numEntities = 0;
  int m_errorsFound = 0;
  int m_errorsFixed = 0;
  int m_errorsSkipped = 0;
  ZaAuditInfo* m_pOwner;
  int m_printDest = ZaAuditInfo::kBoth;
  ZaAuditInfo::MsgInfo m_lastInfo;
};

namespace {
// A single slot for the whole process, so a new registration replaces the previous callback.
ZaAuditInfoDestructorCallback g_auditInfoDestructorCallback = nullptr;

// Counters take any int; sums past the int range wrap instead of overflowing.
int addWrapping(int a, int b) { return int(unsigned(a) + unsigned(b)); }
}  // namespace

void zarxRegisterAuditInfoDestructorCallback(ZaAuditInfoDestructorCallback callback) {
  g_auditInfoDestructorCallback = callback;
}

void zarxUnregisterAuditInfoDestructorCallback() { g_auditInfoDestructorCallback = nullptr; }

ZaAuditInfo::ZaAuditInfo() : m_pImpl(new ZaAuditInfoImpl(this)) {}

ZaAuditInfo::~ZaAuditInfo() {
  // Runs before the implementation is deleted, so the callback can still read the counters; any
  // derived part of the object is already destroyed by then.
  if (g_auditInfoDestructorCallback) g_auditInfoDestructorCallback(this);
  delete m_pImpl;
}

void ZaAuditInfo::printError(const ZaString&, const ZaString&, const ZaString&, const ZaString&) {}

void ZaAuditInfo::printError(const ZaRxObject* object, const ZaString& value, const ZaString& validation,
                             const ZaString& defaultValue) {
  // A null object is reported under an empty class name.
  const ZaRxClass* cls = object ? object->isA() : nullptr;
  printError(cls ? cls->name() : ZaString(), value, validation, defaultValue);
}

void ZaAuditInfo::printInfo(const ZaString&) {}
const ZaAuditInfo::MsgInfo& ZaAuditInfo::getLastInfo() { return m_pImpl->m_lastInfo; }
void ZaAuditInfo::setLastInfo(MsgInfo& lastInfo) { m_pImpl->m_lastInfo = lastInfo; }
bool ZaAuditInfo::fixErrors() const { return m_pImpl->m_fixErrors; }
void ZaAuditInfo::setFixErrors(bool fix) { m_pImpl->m_fixErrors = fix; }
void ZaAuditInfo::errorsFound(int count) { m_pImpl->m_errorsFound = addWrapping(m_pImpl->m_errorsFound, count); }
void ZaAuditInfo::errorsFixed(int count) { m_pImpl->m_errorsFixed = addWrapping(m_pImpl->m_errorsFixed, count); }
void ZaAuditInfo::errorsSkip(int count) { m_pImpl->m_errorsSkipped = addWrapping(m_pImpl->m_errorsSkipped, count); }
// The negation is done in unsigned arithmetic because negating the lowest int would overflow. With
// 5 found and 2 skipped the result is 3.
int ZaAuditInfo::numErrors() const { return addWrapping(m_pImpl->m_errorsFound, int(0u - unsigned(m_pImpl->m_errorsSkipped))); }
int ZaAuditInfo::numFixes() const { return m_pImpl->m_errorsFixed; }
void ZaAuditInfo::requestRegen() { m_pImpl->m_regenRequested = true; }
bool ZaAuditInfo::regenRequested() const { return m_pImpl->m_regenRequested; }
void ZaAuditInfo::resetNumEntities() { m_pImpl->m_numEntities = 0; }
void ZaAuditInfo::incNumEntities() { ++m_pImpl->m_numEntities; }
int ZaAuditInfo::numEntities() const { return m_pImpl->m_numEntities; }
void ZaAuditInfo::setPrintDest(PrintDest dest) { m_pImpl->m_printDest = dest; }
ZaAuditInfo::PrintDest ZaAuditInfo::getPrintDest() const { return PrintDest(m_pImpl->m_printDest); }
