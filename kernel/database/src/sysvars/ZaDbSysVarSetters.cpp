// The typed getters and checked setters of the header and dimension
// variables, made from the declaration tables.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDate.h"
#include "sysvars/ZaDbSysVarDimChecks.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace zadb_sysvarset {
// A new value equal to the stored one changes nothing (doubles exactly, so
// a NaN is never equal; points within the equal-point tolerance).
template <class T>
bool same(const T& stored, const T& value) {
  return stored == value;
}

}  // namespace zadb_sysvarset

#define ZA_DB_SYSVAR_GET_DEF(T, N, imp, met, kind, F, ...) \
  T ZaDbDatabase::get##N() const { return m_pImpl->get##N(); }
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_GET_DEF)
#undef ZA_DB_SYSVAR_GET_DEF

// A header variable: the check (skipped while undo is replayed), the
// no-change test, the notices before, the write check with the undo
// record, the store and the notices after.
#define ZA_DB_SYSVAR_SET_Checked(N, Rule, ...)                                        \
  void ZaDbDatabase::set##N(zadb_sysvartype::t_##N value) {                         \
    using T = zadb_sysvartype::t_##N;                                               \
    if (!m_pImpl->isPerformingDatabaseUndo())                                       \
      ZaSysVarValidator<T>(this, L"" #N, value).Rule(__VA_ARGS__);                  \
    if (zadb_sysvarset::same<T>(m_pImpl->get##N(), value)) return;                  \
    const ZaString name(L"" #N);                                                    \
    m_pImpl->fire_headerSysVarWillChange(this, name);                               \
    m_pImpl->fire_headerSysVar_##N##_WillChange(this);                              \
    zaDbFireEditorSysVarWillChange(this, name);                                     \
    zaDbWriteHeaderVarUndo(this, #N);                                               \
    m_pImpl->set##N(value);                                                         \
    m_pImpl->fire_headerSysVarChanged(this, name);                                  \
    m_pImpl->fire_headerSysVar_##N##_Changed(this);                                 \
    zaDbFireEditorSysVarChanged(this, name);                                        \
  }
// Own setters are written out below; Plain variables have none.
#define ZA_DB_SYSVAR_SET_Own(N, ...)
#define ZA_DB_SYSVAR_SET_Plain(N, ...)
#define ZA_DB_SYSVAR_SET_DEF(T, N, imp, met, kind, F, dxf, code, above, upTo, dwg, dwgAbove, dwgUpTo, form, access, setter, ...) \
  ZA_DB_SYSVAR_SET_##setter(N, __VA_ARGS__)
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_SET_DEF)
#undef ZA_DB_SYSVAR_SET_DEF
#undef ZA_DB_SYSVAR_SET_Checked
#undef ZA_DB_SYSVAR_SET_Own
#undef ZA_DB_SYSVAR_SET_Plain

// A dimension variable: always checked; the write check and the undo
// record come before the notices, which carry the name in upper case.
#define ZA_DB_SYSVAR_DIM_DEF(T, get, Set, imp, met, kind, F)                        \
  T ZaDbDatabase::get() const { return m_pImpl->get(); }                            \
  void ZaDbDatabase::set##Set(T value) {                                            \
    zadb_dimcheck::get<T>(this, L"" #get, value);                                 \
    if (zadb_sysvarset::same<T>(m_pImpl->get(), value)) return;                     \
    ZaString name(L"" #get);                                                        \
    name.makeUpper();                                                               \
    zaDbWriteHeaderVarUndo(this, #get);                                             \
    m_pImpl->fire_headerSysVarWillChange(this, name);                               \
    m_pImpl->fire_headerSysVar_##get##_WillChange(this);                            \
    zaDbFireEditorSysVarWillChange(this, name);                                     \
    m_pImpl->set##Set(value);                                                       \
    m_pImpl->fire_headerSysVarChanged(this, name);                                  \
    m_pImpl->fire_headerSysVar_##get##_Changed(this);                               \
    zaDbFireEditorSysVarChanged(this, name);                                        \
  }
ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_DIM_DEF)
#undef ZA_DB_SYSVAR_DIM_DEF

namespace zadb_sysvarset {
// The text style record of `id`, for its last-used height.
ZaDbTextStyleTableRecordImpl* styleRecord(const ZaSmartPtr<ZaDbObject>& object) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(object.get());
  if (style.isNull()) throw ZaError(eNotThatKindOfClass);
  return static_cast<ZaDbTextStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(style.get()));
}
}  // namespace zadb_sysvarset

void ZaDbDatabase::setTEXTSTYLE(ZaDbObjectId value) {
  if (!m_pImpl->isPerformingDatabaseUndo()) ZaSysVarValidator<ZaDbObjectId>(this, L"TEXTSTYLE", value).ValidateTextStyle(false);
  if (m_pImpl->getTEXTSTYLE() == value) return;
  const ZaString name(L"TEXTSTYLE");
  m_pImpl->fire_headerSysVarWillChange(this, name);
  m_pImpl->fire_headerSysVar_TEXTSTYLE_WillChange(this);
  zaDbFireEditorSysVarWillChange(this, name);
  zaDbWriteHeaderVarUndo(this, "TEXTSTYLE");
  m_pImpl->setTEXTSTYLE(value);
  m_pImpl->fire_headerSysVarChanged(this, name);
  m_pImpl->fire_headerSysVar_TEXTSTYLE_Changed(this);
  zaDbFireEditorSysVarChanged(this, name);
  // The style's last height becomes the current height (a plain store).
  m_pImpl->setTEXTSIZE(zadb_sysvarset::styleRecord(getTEXTSTYLE().safeOpenObject())->m_priorSize);
}

void ZaDbDatabase::setTEXTSIZE(double value) {
  const double stored = m_pImpl->getTEXTSIZE();
  if (!(std::fabs(stored - value) > 1e-10)) return;  // a NaN counts as equal
  if (!m_pImpl->isPerformingDatabaseUndo()) ZaSysVarValidator<double>(this, L"TEXTSIZE", value).ValidateGr(0);
  const ZaString name(L"TEXTSIZE");
  m_pImpl->fire_headerSysVarWillChange(this, name);
  m_pImpl->fire_headerSysVar_TEXTSIZE_WillChange(this);
  zaDbFireEditorSysVarWillChange(this, name);
  zaDbWriteHeaderVarUndo(this, "TEXTSIZE");
  m_pImpl->setTEXTSIZE(value);
  m_pImpl->fire_headerSysVarChanged(this, name);
  m_pImpl->fire_headerSysVar_TEXTSIZE_Changed(this);
  zaDbFireEditorSysVarChanged(this, name);
  // The current style keeps the height as its last one.
  zadb_sysvarset::styleRecord(getTEXTSTYLE().safeOpenObject(ZaDb::kForWrite))->m_priorSize = value;
}

void ZaDbDatabase::setMLeaderstyle(ZaDbObjectId value) {
  if (!m_pImpl->isPerformingDatabaseUndo())
    ZaSysVarValidator<ZaDbObjectId>(this, L"CMLEADERSTYLE", value).ValidateMLeaderStyle();
  const ZaString name(L"CMLEADERSTYLE");
  m_pImpl->fire_headerSysVarWillChange(this, name);
  m_pImpl->fire_headerSysVar_CMLEADERSTYLE_WillChange(this);
  zaDbFireEditorSysVarWillChange(this, name);
  zaDbWriteHeaderVarUndo(this, "CMLEADERSTYLE");
  m_pImpl->setCMLEADERSTYLE(value);
  m_pImpl->fire_headerSysVarChanged(this, name);
  m_pImpl->fire_headerSysVar_CMLEADERSTYLE_Changed(this);
  zaDbFireEditorSysVarChanged(this, name);
}

// The style's scale, 0 for an annotative style, becomes MLEADERSCALE.
void ZaDbDatabase::setCMLEADERSTYLE(ZaDbObjectId value) {
  setMLeaderstyle(value);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(value.openObject().get());
  if (style) setMLEADERSCALE(style->annotative() ? 0.0 : style->scale());
}

ZaDbDate ZaDbDatabase::getTDCREATE() const { return m_pImpl->getTDCREATE(); }
ZaDbDate ZaDbDatabase::getTDUPDATE() const { return m_pImpl->getTDUPDATE(); }

void ZaDbDatabase::resetTimes() {
  ZaDbDate t(ZaDbDate::kInitUniversalTime);
  m_pImpl->setTDUCREATE(t);
  t.timeStamp().setMsecsPastMidnight(t.timeStamp().msecsPastMidnight() + 1);
  m_pImpl->setTDUUPDATE(t);
  t.timeStamp().setJulianDay(0);
  t.timeStamp().setMsecsPastMidnight(1);
  m_pImpl->setTDINDWG(t);
  m_pImpl->setTDUSRTIMER(t);
}
