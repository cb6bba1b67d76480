// The default header round trips of the version conversion: none.
#include "database/filing/ZaDbDatabaseConvertPE.h"

#include "runtime/rx/RxClass.h"
#include "database/database/ZaDbDatabase.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDatabaseConvertPE, ZaRxObject)

void ZaDbDatabaseConvertPE::resolveHeaderRoundTrip(ZaDbDatabase*, ZaDb::DwgVersion, ZaDb::SaveType) {}
void ZaDbDatabaseConvertPE::resolveHeaderForR18(ZaDbDatabase*) {}
void ZaDbDatabaseConvertPE::resolveHeaderForR21(ZaDbDatabase*) {}
void ZaDbDatabaseConvertPE::headerRoundTripForR14(ZaDbDatabase*) {}
void ZaDbDatabaseConvertPE::headerRoundTripForR15(ZaDbDatabase*, bool) {}
bool ZaDbDatabaseConvertPE::turnToOriginalObject(ZaDbObject*) { return false; }
void ZaDbDatabaseConvertPE::dropHeaderRoundTrip(ZaDbDatabase*) {}
void ZaDbDatabaseConvertPE::keepHeaderForSave(ZaDbDatabase*, ZaDb::DwgVersion, bool) {}

ZaSmartPtr<ZaDbDatabaseConvertPE> zadbDatabaseConvertPE(const ZaDbDatabase* db) {
  if (!db || !ZaDbDatabaseConvertPE::desc()) return ZaSmartPtr<ZaDbDatabaseConvertPE>();
  return ZaDbDatabaseConvertPE::cast(db);
}
