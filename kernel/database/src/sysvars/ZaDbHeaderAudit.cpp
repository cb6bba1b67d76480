// The audit of the header variables: each variable checked by its rule,
// reported, and in fix mode set to its default for the drawing's stored
// measurement system. Checks of ids (tables, styles, UCS records, plot
// style names) are not part of this pass.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaAuditInfo.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "database/sysvars/ZaDbSysVarRules.h"

namespace zadb_hdraudit {
/// The auditor of a header variable; rules on ids pass without a check.
template <class T>
class HeaderAuditor : public ZaSysVarAuditor<T> {
 public:
  using ZaSysVarAuditor<T>::ZaSysVarAuditor;
  template <class... A>
  void ValidateLayer(A...) {}
  template <class... A>
  void ValidateLinetype(A...) {}
  template <class... A>
  void ValidateTextStyle(A...) {}
  void ValidateDimStyle() {}
  void ValidateUcsRec() {}
  void ValidateMLStyle() {}
  void ValidateTableStyle() {}
  void ValidateMLeaderStyle() {}
  void ValidateMLeaderScale() {}
  void ValidateVisualStyle() {}
  void ValidateMaterial() {}
  void ValidateViewDetailStyle() {}
  void ValidateViewSectionStyle() {}
  void ValidatePSName() {}
  void ValidateCmColor() {}
  void ValidateTransparency() {}
};
}  // namespace zadb_hdraudit

// Checked variables that have no setter rule of their own.
#define ZA_DB_HEADER_AUDIT_ONLY_RULES(X) \
  X(TEXTSIZE, ValidateGr, 0)             \
  X(TRACEMODE, ValidateRange, 0, 2)      \
  X(TRACEDISPLAYMODE, ValidateRange, 0, 2)

struct ZaDbHeaderAudit {
  static void run(ZaDbDatabase* db, ZaDbHeaderVariables& h, ZaAuditInfo* audit) {
    ZaDbHeaderVariables fix;
    fix.setHeaderDefaults(int(h.m_MEASUREMENT) == 0 ? ZaDb::kEnglish : ZaDb::kMetric);
#define ZA_DB_HEADER_AUDIT_ONE(N, Rule, ...)                                                         \
  {                                                                                                  \
    zadb_hdraudit::HeaderAuditor<decltype(h.m_##N)> auditor(db, L"" #N, h.m_##N, fix.m_##N, audit, nullptr); \
    auditor.Rule(__VA_ARGS__);                                                                       \
  }
    ZA_DB_SYSVAR_HEADER_RULES(ZA_DB_HEADER_AUDIT_ONE)
    ZA_DB_HEADER_AUDIT_ONLY_RULES(ZA_DB_HEADER_AUDIT_ONE)
#undef ZA_DB_HEADER_AUDIT_ONE
  }
};

void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit) {
  if (!db || !audit) return;
  ZaDbHeaderAudit::run(db, *ZaDbDatabaseImpl::getImpl(db), audit);
}
