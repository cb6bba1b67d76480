// The typed getters and checked setters of the header and dimension
// variables, made from the declaration tables.
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbSysVarDimChecks.h"
#include "ZaDbSysVarValidator.h"

namespace zadb_sysvarset {
// A new value equal to the stored one changes nothing (doubles exactly, so
// a NaN is never equal; points within the equal-point tolerance).
template <class T>
bool same(const T& stored, const T& value) {
  return stored == value;
}

}  // namespace zadb_sysvarset

#define ZA_DB_SYSVAR_GET_DEF(T, N, imp, met, kind, F) \
  T ZaDbDatabase::get##N() const { return m_pImpl->get##N(); }
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_GET_DEF)
#undef ZA_DB_SYSVAR_GET_DEF

// A header variable: the check (skipped while undo is replayed), the
// no-change test, the notices before, the write check with the undo
// record, the store and the notices after.
#define ZA_DB_SYSVAR_SET_DEF(N, Rule, ...)                                          \
  void ZaDbDatabase::set##N(zadb_sysvartype::t_##N value) {                         \
    using T = zadb_sysvartype::t_##N;                                               \
    if (!m_pImpl->isPerformingDatabaseUndo())                                       \
      ZaSysVarValidator<T>(this, L"" #N, value).Rule(__VA_ARGS__);                  \
    if (zadb_sysvarset::same<T>(m_pImpl->get##N(), value)) return;                  \
    const ZaString name(L"" #N);                                                    \
    m_pImpl->fire_headerSysVarWillChange(this, name);                               \
    m_pImpl->fire_headerSysVar_##N##_WillChange(this);                              \
    zaDbWriteHeaderVarUndo(this, #N);                                               \
    m_pImpl->set##N(value);                                                         \
    m_pImpl->fire_headerSysVarChanged(this, name);                                  \
    m_pImpl->fire_headerSysVar_##N##_Changed(this);                                 \
  }
ZA_DB_SYSVAR_HEADER_RULES(ZA_DB_SYSVAR_SET_DEF)
#undef ZA_DB_SYSVAR_SET_DEF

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
    m_pImpl->set##Set(value);                                                       \
    m_pImpl->fire_headerSysVarChanged(this, name);                                  \
    m_pImpl->fire_headerSysVar_##get##_Changed(this);                               \
  }
ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_DIM_DEF)
#undef ZA_DB_SYSVAR_DIM_DEF
