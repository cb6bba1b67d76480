/*
 * Expands one list of header variables into a name table and a routine that sets each variable's
 * default, so both follow the list's order, and also makes lower-case GUID text.
 */
#include "database/sysvars/ZaDbHeaderVariables.h"

#include <iterator>

#include "runtime/io/RxSystemServices.h"
#include "database/database/ZaDbCoreModule.h"
#include "runtime/text/ZaGUID.h"

namespace {
#define ZA_DB_HDR_NAME(T, N, imp, met, kind, F, ...) #N,
constexpr const char* kZaDbHeaderVarNames[] = {ZA_DB_HEADER_VARS(ZA_DB_HDR_NAME)};
#undef ZA_DB_HDR_NAME
}  // namespace

ZaString zaDbNewFingerprintGuid() {
  // Without system services the braced null GUID is returned, so that result is not unique.
  ZaRxSystemServices* services = zaSystemServices();
  ZaString guid = services ? services->createGuid() : ZaGUID::kNull.toString(ZaGUID::StringFormat::kBraced);
  guid.makeLower();
  return guid;
}

ZaDbHeaderVariables::ZaDbHeaderVariables() { m_DWGCODEPAGE = 0; }

void ZaDbHeaderVariables::setHeaderDefaults(ZaDb::MeasurementValue measurement) {
  // A measurement other than kEnglish picks the metric defaults.
  const bool metric = measurement != ZaDb::kEnglish;
#define ZA_DB_HDR_DEFAULT(T, N, imp, met, kind, F, ...) set##N(metric ? T(met) : T(imp));
  ZA_DB_HEADER_VARS(ZA_DB_HDR_DEFAULT)
#undef ZA_DB_HDR_DEFAULT
}

int ZaDbHeaderVariables::headerVariableCount() { return int(std::size(kZaDbHeaderVarNames)); }

const char* ZaDbHeaderVariables::headerVariableName(int index) {
  // Indexes run from 0 to the count minus 1; others give null.
  if (index < 0 || index >= headerVariableCount()) return nullptr;
  return kZaDbHeaderVarNames[index];
}
