// The audit of a set of dimension variables: every variable checked by its
// rule, reported, and in fix mode set to the fix value of the drawing's
// measurement system.

#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "database/sysvars/ZaDbSysVarRules.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/sysvars/ZaDimensionInfo.h"

namespace zadb_sysvaraudit {

// Without an owner the object name comes from message 517, and the description from 542 instead of
// 593. The variable's name is filled into either description.
void reportNames(ZaDbDatabase* db, const ZaDbObject* owner, const wchar_t* name, ZaString& objectName,
                 ZaString& description) {
  objectName = owner ? zaDbGetObjectName(owner) : zadbHostMessage(db, 517);
  description = zadbHostMessage(db, owner ? 593 : 542, name);
}

bool fixing(const ZaAuditInfo* audit) { return audit->fixErrors(); }

// The result is true only for a counted error in fix mode. The fix is added to the totals here,
// before it is made, so a true result obliges the caller to store the fix value. With count false
// the line is printed and the totals stay as they are.
bool report(ZaAuditInfo* audit, const ZaString& objectName, const ZaString& description,
            const ZaString& validation, const ZaString& fixText, bool count) {
  if (count) audit->errorsFound(1);
  audit->printError(objectName, description, validation, fixText);
  if (!count || !audit->fixErrors()) return false;
  audit->errorsFixed(1);
  return true;
}

// Empty text means that no problem was found.
ZaString dimBlockProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id) {
  try {
    ZaSysVarValidator<ZaDbObjectId>(db, name, id).ValidateDimBlock();
    // A null id is not opened, so ValidateDimBlock alone decides on it. An id of another kind of
    // record is turned into the same message as a refused one.
    if (!id.isNull() && ZaDbBlockTableRecord::cast(id.safeOpenObject().get()).isNull())
      throw ZaError(eNotThatKindOfClass);
  } catch (const ZaError&) {
    return zadbHostMessage(db, 563);
  }
  return ZaString();
}

// Empty text means that the style passed. A null or unopenable id ends in the general handler,
// with the error's own description.
ZaString textStyleProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id) {
  ZaString reason;
  try {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(id.safeOpenObject().get());
    if (style.isNull()) throw ZaError(eNotThatKindOfClass);
    // The check goes on after this finding: if the validator below throws, its message replaces
    // this one.
    if (style->isShapeFile()) reason = zadbHostMessage(db, 547);
    ZaSysVarValidator<ZaDbObjectId>(db, name, id).ValidateTextStyle(false);
  } catch (const ZaError_InvalidSysvarValue&) {
    // This handler has to stand before the general one, which would otherwise take the error and
    // give its description instead of message 546.
    reason = zadbHostMessage(db, 546);
  } catch (const ZaError& e) {
    reason = e.description();
  }
  return reason;
}

ZaString linetypeProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id, bool allowNull) {
  try {
    ZaSysVarValidator<ZaDbObjectId>(db, name, id).ValidateLinetype(allowNull);
    // A null id passes here only when allowNull is set. Otherwise it is opened like any other, and
    // the failed open leads to message 563.
    if ((!id.isNull() || !allowNull) && ZaDbLinetypeTableRecord::cast(id.safeOpenObject().get()).isNull())
      throw ZaError(eNotThatKindOfClass);
  } catch (const ZaError&) {
    return zadbHostMessage(db, 563);
  }
  return ZaString();
}

// A null id when the opened object is not a symbol table.
ZaDbObjectId standardTextStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject().get());
  return table.isNull() ? ZaDbObjectId() : table->getAt(L"Standard");
}

ZaDbObjectId byLayerLinetype(ZaDbDatabase* db) { return db->linetypeIdOf(L"ByLayer"); }

// Without a database the color audit runs with null host services.
bool auditColor(ZaCmColor& color, ZaAuditInfo* audit, ZaDbDatabase* db) {
  return zaDbAuditColor(color, audit, db ? db->appServices() : nullptr);
}

// The rule of each variable, run by its auditor.
#define ZA_DB_DIMVAR_AUDIT_RULE(N, Rule, ...) \
  template <class A>                          \
  void N(A& auditor) {                        \
    auditor.Rule(__VA_ARGS__);                \
  }
namespace rules {
// Makes one function template per row, named after the variable, so that auditDimInfo can reach
// the rule through the same name.
ZA_DB_SYSVAR_DIM_RULES(ZA_DB_DIMVAR_AUDIT_RULE)
}  // namespace rules
#undef ZA_DB_DIMVAR_AUDIT_RULE
}  // namespace zadb_sysvaraudit

void ZaDimensionInfo::auditDimInfo(ZaAuditInfo* audit, ZaDbDatabase* db, const ZaDbObject* owner) {
  ZaDimensionInfo fix;
  // A null database counts as one in English units.
  fix.setDefaultVar(db && db->getMEASUREMENT() == ZaDb::kMetric ? ZaDb::kMetric : ZaDb::kEnglish);
#define ZA_DB_DIMVAR_AUDIT_ONE(T, get, Set, imp, met, kind, F)                               \
  {                                                                                          \
    ZaSysVarAuditor<T> auditor(db, L"" #Set, m_##get, fix.m_##get, audit, owner);            \
    zadb_sysvaraudit::rules::get(auditor);                                                   \
  }
  // Each row pairs a member of this set with the same member of the default set, so a fix value
  // comes from the variable's own default. The auditor lives just for its row.
  ZA_DB_DIMENSION_VARS(ZA_DB_DIMVAR_AUDIT_ONE)
#undef ZA_DB_DIMVAR_AUDIT_ONE
}
