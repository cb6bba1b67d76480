// The audit of the header variables: each variable checked by its rule,
// reported, and in fix mode set to its default for the drawing's stored
// measurement system; references to records and styles are reported and
// cleared or pointed at the standard record. The current plot style name
// is the database audit's own check.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaAuditInfo.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "database/sysvars/ZaDbSysVarRules.h"

// Checked first: the text style, and the multileader style whose
// annotative flag the check of MLEADERSCALE reads.
#define ZA_DB_HEADER_AUDIT_FIRST_RULES(X) \
  X(TEXTSTYLE, ValidateTextStyle, false)  \
  X(CMLEADERSTYLE, ValidateMLeaderStyle)

// Checked variables that have no setter rule of their own.
#define ZA_DB_HEADER_AUDIT_ONLY_RULES(X) \
  X(TEXTSIZE, ValidateGr, 0)             \
  X(TRACEMODE, ValidateRange, 0, 2)      \
  X(TRACEDISPLAYMODE, ValidateRange, 0, 2)

struct ZaDbHeaderAudit {
  static void run(ZaDbDatabase* db, ZaDbHeaderVariables& h, ZaAuditInfo* audit) {
    ZaDbHeaderVariables fix;
    fix.setHeaderDefaults(int(h.m_MEASUREMENT) == 0 ? ZaDb::kEnglish : ZaDb::kMetric);
#define ZA_DB_HEADER_AUDIT_Checked(N, ...) ZA_DB_HEADER_AUDIT_ONE(N, __VA_ARGS__)
#define ZA_DB_HEADER_AUDIT_Own(N, ...)
#define ZA_DB_HEADER_AUDIT_Plain(N, ...)
#define ZA_DB_HEADER_AUDIT_ROW(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, form, access, setter, ...) \
  ZA_DB_HEADER_AUDIT_##setter(N, __VA_ARGS__)
#define ZA_DB_HEADER_AUDIT_ONE(N, Rule, ...)                                                         \
  {                                                                                                  \
    ZaSysVarAuditor<decltype(h.m_##N)> auditor(db, L"" #N, h.m_##N, fix.m_##N, audit, nullptr); \
    auditor.Rule(__VA_ARGS__);                                                                       \
  }
    ZA_DB_HEADER_AUDIT_FIRST_RULES(ZA_DB_HEADER_AUDIT_ONE)
    ZA_DB_HEADER_VARS(ZA_DB_HEADER_AUDIT_ROW)
    ZA_DB_HEADER_AUDIT_ONLY_RULES(ZA_DB_HEADER_AUDIT_ONE)
#undef ZA_DB_HEADER_AUDIT_ONE
#undef ZA_DB_HEADER_AUDIT_ROW
#undef ZA_DB_HEADER_AUDIT_Checked
#undef ZA_DB_HEADER_AUDIT_Own
#undef ZA_DB_HEADER_AUDIT_Plain
  }
};

void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit) {
  if (!db || !audit) return;
  ZaDbHeaderAudit::run(db, *ZaDbDatabaseImpl::getImpl(db), audit);
}
