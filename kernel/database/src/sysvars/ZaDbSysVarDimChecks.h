// The checks of the dimension variables, one per variable, taking the name
// under which a refusal is reported ("dimasz" for the database's own
// variable, "Dimasz" for an override of one object).
#pragma once

#include "database/sysvars/ZaDbSysVarRules.h"
#include "database/sysvars/ZaDbSysVarValidator.h"

namespace zadb_dimcheck {
#define ZA_DB_SYSVAR_DIM_CHECK(N, Rule, ...)                                    \
  template <class T>                                                            \
  void N(ZaDbDatabase* db, const wchar_t* name, const T& value) {               \
    ZaSysVarValidator<T>(db, name, value).Rule(__VA_ARGS__);                    \
  }
ZA_DB_SYSVAR_DIM_RULES(ZA_DB_SYSVAR_DIM_CHECK)
#undef ZA_DB_SYSVAR_DIM_CHECK
}  // namespace zadb_dimcheck
