// The audit of the view fields that views, tiled viewports and viewport
// entities share: values that filing lets through unchecked.
#include <cmath>
#include <cstdarg>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObject.h"
#include "database/viewport/ZaDbViewportViewInfo.h"

namespace zadb_viinfo_audit {
/// One finding: the texts of the three message numbers (with their
/// arguments) go to the audit's report.
class Reporter {
 public:
  // Without an object or its database there are no services; text() then yields empty strings, but
  // report() still counts and prints the finding.
  Reporter(ZaAuditInfo* info, const ZaDbObject* object)
      : m_info(info), m_object(object),
        m_services(object && object->database() ? object->database()->appServices() : nullptr) {}
  ZaString text(unsigned number, ...) const {
    if (!m_services) return ZaString();
    va_list args;
    va_start(args, number);
    ZaString out = m_services->formatMessage(number, &args);
    va_end(args);
    return out;
  }
  void report(const ZaString& value, const ZaString& validation, const ZaString& fix) {
    ++m_count;
    m_info->printError(m_object, value, validation, fix);
  }
  int count() const { return m_count; }

 private:
  ZaAuditInfo* m_info;
  const ZaDbObject* m_object;
  ZaDbBaseHostAppServices* m_services;
  int m_count = 0;
};

// Rejects a vector that counts as zero within 0.001, which gives no line of sight, and one with a
// component beyond 1e100 in size.
bool badDirection(const ZaGeVector3d& v) {
  if (v.isEqualTo(ZaGeVector3d(0, 0, 0), ZaGeTol(0.001))) return true;
  return std::fabs(v.x) > 1e100 || std::fabs(v.y) > 1e100 || std::fabs(v.z) > 1e100;
}
}  // namespace zadb_viinfo_audit

// Tests each field on its own and reports it before changing it, so the message shows the bad
// value. Fields change only when the audit is set to fix errors.
void ZaViInfo::auditViInfo(ZaAuditInfo* info, const ZaDbObject* object) {
  const bool fix = info->fixErrors();
  zadb_viinfo_audit::Reporter r(info, object);
  // The negated comparison also catches NaN, which a plain <= test would let through.
  if (!(m_viewHeight > 1e-10)) {
    r.report(r.text(660, m_viewHeight), r.text(553), r.text(568, 1.0));
    if (fix) m_viewHeight = 1.0;
  }
  if (!(m_lensLength > 1e-10)) {
    r.report(r.text(661, m_lensLength), r.text(553), r.text(568, 50.0));
    if (fix) m_lensLength = 50.0;
  }
  if (zadb_viinfo_audit::badDirection(m_viewDirection)) {
    r.report(r.text(662), r.text(563), r.text(575));
    if (fix) m_viewDirection = ZaGeVector3d(0, 0, 1);
  }
  // Only the low five bits are kept: 37 (0x25) is reported and becomes 5.
  if (m_viewMode > 31) {
    r.report(r.text(663, int(m_viewMode)), r.text(563), r.text(576, int(m_viewMode & 0x1F)));
    if (fix) m_viewMode &= 0x1F;
  }
  if (m_renderMode > 6) {
    r.report(r.text(664, int(m_renderMode)), r.text(558, 0, 6), r.text(569, 0));
    if (fix) m_renderMode = 0;
  }
  if (std::fabs(m_twist) > 1e100) {
    r.report(r.text(665, m_twist), r.text(563), r.text(568, 0.0));
    if (fix) m_twist = 0.0;
  }
  // A sound view leaves the audit's totals alone. Otherwise every finding counts as found and,
  // when fixing, as fixed too, since each branch above repairs what it reports.
  if (r.count() == 0) return;
  info->errorsFound(r.count());
  if (fix) info->errorsFixed(r.count());
}
