// The auditor of one system variable: a validator that reports a refused
// value to an audit and, when the audit fixes errors, writes a fix value
// into the variable instead of passing the error on.
#pragma once

#include "database/root/ZaDbAuditReporter.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbObject;
class ZaCmColor;

namespace zadb_sysvaraudit {
/// The object name and description of a report: "Database header" and
/// System Variable "name" without an owner, else the owner's name and the
/// bare variable name.
void reportNames(ZaDbDatabase* db, const ZaDbObject* owner, const wchar_t* name, ZaString& objectName,
                 ZaString& description);
/// Whether the audit fixes errors.
bool fixing(const ZaAuditInfo* audit);
/// Counts, reports and, when fixing, counts the fix.
/// True when the fix is to be made. `count` false: a report line only.
bool report(ZaAuditInfo* audit, const ZaString& objectName, const ZaString& description,
            const ZaString& validation, const ZaString& fixText, bool count = true);
/// The id tests of the dimension audit; the reason of a failure, or empty.
ZaString dimBlockProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id);
ZaString textStyleProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id);
ZaString linetypeProblem(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& id, bool allowNull);
ZaDbObjectId standardTextStyle(ZaDbDatabase* db);
ZaDbObjectId byLayerLinetype(ZaDbDatabase* db);
/// The colour audit's own report; false when it found a bad colour.
bool auditColor(ZaCmColor& color, ZaAuditInfo* audit, ZaDbDatabase* db);

/// The reference rules of the header audit (ZaDbSysVarAuditRefs.cpp).
enum class IdRule {
  kLayer,
  kDimStyle,
  kUcs,
  kMLStyle,
  kTableStyle,
  kMLeaderStyle,
  kVisualStyle,
  kMaterial,
  kDetailView,
  kSectionView,
};
/// Whether a null id passes the rule without a look.
bool nullPasses(IdRule rule);
/// Whether the table or dictionary of the rule holds the id and it opens
/// as the rule's class; every error counts as a failure.
bool referenceOk(ZaDbDatabase* db, const wchar_t* name, IdRule rule, const ZaDbObjectId& id);
/// What a fix writes: layer "0", the standard dimension style, multiline
/// style "Standard" (made when missing), else `given`.
ZaDbObjectId referenceFallback(ZaDbDatabase* db, IdRule rule, const ZaDbObjectId& given);
/// The fix text of the rule's report.
ZaString referenceFixText(ZaDbDatabase* db, IdRule rule);
/// The host's message, or `text` when the host has none of that number.
ZaString hostText(ZaDbDatabase* db, unsigned number, const wchar_t* text);
/// BYLAYER, BYBLOCK, NONE, RGB:r,g,b or the colour index.
ZaString colorText(const ZaCmColor& color);
}  // namespace zadb_sysvaraudit

template <class T>
class ZaSysVarAuditor : public ZaSysVarValidator<T> {
  using Base = ZaSysVarValidator<T>;

 public:
  ZaSysVarAuditor(ZaDbDatabase* db, const wchar_t* name, T& variable, const T& fixValue, ZaAuditInfo* audit,
                  const ZaDbObject* owner)
      : Base(db, name, variable), m_audit(audit), m_variable(&variable), m_fix(fixValue), m_db(db), m_name(name) {
    zadb_sysvaraudit::reportNames(db, owner, name, m_objectName, m_description);
  }

  /// Reports the error and, when fixing, stores the fix value.
  void fixError(const ZaString& validation, const ZaString& fixText) {
    if (zadb_sysvaraudit::report(m_audit, m_objectName, m_description, validation, fixText)) *m_variable = m_fix;
  }

  void ValidateNone() const {}
  void ValidateBOOL() const {}
  void ValidateDecSep() const {}
  template <class A, class B>
  void ValidateRange(A min, B max) {
    try {
      Base::ValidateRange(min, max);
    } catch (const ZaError_InvalidSysvarValue&) {
      if constexpr (std::is_floating_point_v<T>)
        fixError(msg(559, double(min), double(max)), msg(568, double(m_fix)));
      else
        fixError(msg(558, int(static_cast<T>(min)), int(static_cast<T>(max))), msg(569, int(m_fix)));
    }
  }
  void ValidateDouble(double min, double max) {
    try {
      Base::ValidateDouble(min, max);
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(559, min, max), msg(568, double(m_fix)));
    }
  }
  void ValidatePositive() { signRule([this] { Base::ValidatePositive(); }, 554); }
  /// "Not >0" and "Not >=0" whatever the limit.
  void ValidateGr(double limit) { signRule([this, limit] { Base::ValidateGr(limit); }, 553); }
  void ValidateEqGr(double limit) { signRule([this, limit] { Base::ValidateEqGr(limit); }, 554); }
  void ValidateNonZero() { intRule([this] { Base::ValidateNonZero(); }, 557); }
  void ValidatePDMODE() { intRule([this] { Base::ValidatePDMODE(); }, 563); }
  void ValidateANNOTATIVEDWG() { ValidateRange(0, 1); }
  void ValidatePositiveNonZero() { signRule([this] { Base::ValidatePositiveNonZero(); }, 553); }
  void ValidateLineWeight(bool standardOnly) {
    try {
      Base::ValidateLineWeight(standardOnly);
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(563), msg(569, int(m_fix)));
    }
  }
  /// The colour audit reports and fixes by itself; one more line names the variable.
  void ValidateColor() {
    if (!zadb_sysvaraudit::auditColor(*m_variable, m_audit, m_db))
      zadb_sysvaraudit::report(m_audit, m_objectName, m_description, ZaString(), ZaString(), false);
  }
  void ValidateDimBlock() {
    const ZaString reason = zadb_sysvaraudit::dimBlockProblem(m_db, name(), *m_variable);
    if (!reason.isEmpty()) fixError(reason, msg(579));
  }
  void ValidateTextStyle(bool allowNull) {
    if (allowNull && m_variable->isNull()) return;
    const ZaString reason = zadb_sysvaraudit::textStyleProblem(m_db, name(), *m_variable);
    if (reason.isEmpty()) return;
    if (fixing()) m_fix = zadb_sysvaraudit::standardTextStyle(m_db);
    fixError(reason, L"Standard");
  }
  /// Reference rules: a failure is reported as "Invalid"; a fix writes
  /// the rule's record, or the fallback given when the rule has none.
  void ValidateLayer(bool allowNull) {
    if (!(allowNull && m_variable->isNull())) referenceRule(zadb_sysvaraudit::IdRule::kLayer);
  }
  void ValidateDimStyle() { referenceRule(zadb_sysvaraudit::IdRule::kDimStyle); }
  void ValidateUcsRec() { referenceRule(zadb_sysvaraudit::IdRule::kUcs); }
  void ValidateMLStyle() { referenceRule(zadb_sysvaraudit::IdRule::kMLStyle); }
  void ValidateTableStyle() { referenceRule(zadb_sysvaraudit::IdRule::kTableStyle); }
  void ValidateMLeaderStyle() { referenceRule(zadb_sysvaraudit::IdRule::kMLeaderStyle); }
  void ValidateVisualStyle() { referenceRule(zadb_sysvaraudit::IdRule::kVisualStyle); }
  void ValidateMaterial() { referenceRule(zadb_sysvaraudit::IdRule::kMaterial); }
  void ValidateViewDetailStyle() { referenceRule(zadb_sysvaraudit::IdRule::kDetailView); }
  void ValidateViewSectionStyle() { referenceRule(zadb_sysvaraudit::IdRule::kSectionView); }
  /// A refused scale is reported and set to the fallback like the other
  /// variables, rather than ending the audit with the validator's error.
  void ValidateMLeaderScale() {
    try {
      Base::ValidateMLeaderScale();
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(563), msg(568, double(m_fix)));
    }
  }
  /// Plot style names are checked by the database audit itself.
  void ValidatePSName() const {}
  void ValidateCmColor() {
    try {
      Base::ValidateCmColor();
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(563), msg(570, zadb_sysvaraudit::colorText(m_fix).c_str()));
    }
  }
  void ValidateTransparency() {
    try {
      Base::ValidateTransparency();
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(563), zadb_sysvaraudit::hostText(m_db, 615, L"Set to ByLayer"));
    }
  }
  void ValidateLinetype(bool allowNull) {
    const ZaString reason = zadb_sysvaraudit::linetypeProblem(m_db, name(), *m_variable, allowNull);
    if (reason.isEmpty()) return;
    if (fixing()) m_fix = zadb_sysvaraudit::byLayerLinetype(m_db);
    fixError(reason, L"ByLayer");
  }

 private:
  template <class... Args>
  ZaString msg(unsigned number, Args... args) const {
    return zadbHostMessage(m_db, number, args...);
  }
  template <class F>
  void signRule(F rule, unsigned validation) {
    try {
      rule();
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(validation), msg(568, double(m_fix)));
    }
  }
  template <class F>
  void intRule(F rule, unsigned validation) {
    try {
      rule();
    } catch (const ZaError_InvalidSysvarValue&) {
      fixError(msg(validation), msg(569, int(m_fix)));
    }
  }
  bool fixing() const { return zadb_sysvaraudit::fixing(m_audit); }
  void referenceRule(zadb_sysvaraudit::IdRule rule) {
    if (zadb_sysvaraudit::referenceOk(m_db, name(), rule, *m_variable)) return;
    if (fixing()) m_fix = zadb_sysvaraudit::referenceFallback(m_db, rule, m_fix);
    fixError(msg(563), zadb_sysvaraudit::referenceFixText(m_db, rule));
  }
  const wchar_t* name() const { return m_name; }

  ZaAuditInfo* m_audit;
  T* m_variable;
  T m_fix;
  ZaDbDatabase* m_db;
  ZaString m_objectName;
  ZaString m_description;
  const wchar_t* m_name;
};
