// The audit of a whole drawing as the database offers it: one transaction
// around the entities module's audit, the totals printed afterwards; and
// the database's own share of that audit, its required objects and header.
#include <cmath>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "runtime/rx/ZaError.h"

namespace zadb_dbaudit {
constexpr unsigned kMsgObjectsAudited = 518;
constexpr unsigned kMsgTotalErrors = 519;
constexpr unsigned kMsgNotPositive = 553;
constexpr unsigned kMsgSetTo = 568;
constexpr double kLeastDimlfac = 1e-7;

/// The entities module's services; the linker's error when it does not
/// load, ZaError(eNotThatKindOfClass) for a module that offers none.
ZaDbEntitiesServices* entitiesModule(ZaRxModulePtr& holder) {
  holder = zarxSafeLoadApp(L"KV_DbEntities");
  auto* services = dynamic_cast<ZaDbEntitiesServices*>(holder.get());
  if (!services) throw ZaError(eNotThatKindOfClass);
  return services;
}
}  // namespace zadb_dbaudit

void ZaDbDatabase::auditDatabase(ZaAuditInfo* info) {
  using namespace zadb_dbaudit;
  if (!info) throw ZaError(eNullObjectPointer);
  m_pImpl->closeInput();
  startTransaction();
  try {
    ZaRxModulePtr holder;
    entitiesModule(holder)->AuditDatabase(this, info);
  } catch (...) {
    abortTransaction();
    throw;
  }
  endTransaction();
  info->printInfo(zadbHostMessage(appServices(), kMsgObjectsAudited, info->numEntities()));
  info->printInfo(zadbHostMessage(appServices(), kMsgTotalErrors, info->numErrors(), info->numFixes()));
}

void ZaDbDatabase::audit(ZaAuditInfo* info) { auditDatabase(info); }

// DIMLFAC of almost nothing would shrink every measured length to 0; the
// sign is left alone (a negative factor is allowed).
int ZaDbDatabaseImpl::auditDimlfac(ZaAuditInfo* info) {
  using namespace zadb_dbaudit;
  if (std::fabs(dimlfac()) > kLeastDimlfac) return 0;
  ZaDbDatabase* db = database();
  ZaString object, description;
  zadb_sysvaraudit::reportNames(db, nullptr, L"Dimlfac", object, description);
  zadb_sysvaraudit::report(info, object, description, zadbHostMessage(db, kMsgNotPositive),
                           zadbHostMessage(db, kMsgSetTo, 1.0), false);
  if (info->fixErrors()) setDimlfac(1.0);
  return 1;
}

// The header variables' own audit (src/sysvars/ZaDbHeaderAudit.cpp).
void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit);

namespace zadb_dbaudit {
constexpr unsigned kMsgNamedEntry = 520;
constexpr unsigned kMsgObjectName = 844;

// The variable dictionary's entry of the named-objects dictionary must be a
// dictionary; another object is reported and, when fixing, removed.
int auditVariableDictionary(ZaDbDatabase* db, ZaAuditInfo* info) {
  const wchar_t* key = ZaDbFileLiterals::kVariableDictionary;
  ZaSmartPtr<ZaDbDictionary> named =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = named ? named->getAt(key) : ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> entry = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  if (!entry || ZaDbDictionary::cast(entry.get())) return 0;
  const ZaString name = zaDbGetObjectName(entry.get());
  info->printError(zadbHostMessage(db, kMsgNamedEntry, key), zadbHostMessage(db, kMsgObjectName, name.c_str()),
                   L"Invalid", L"Removed");
  if (!info->fixErrors()) return 1;
  named->upgradeOpen();
  named->remove(ZaString(key));
  return 1;
}
}  // namespace zadb_dbaudit

void ZaDbDatabaseImpl::audit(ZaAuditInfo* info) {
  ZaDbDatabase* db = database();
  const bool fix = info->fixErrors();
  auditDefaultObjects(db, info, fix);
  zadbAuditHeaderVariables(db, info);
  auditDimInfo(info, db, nullptr);
  const int errors = auditDimlfac(info) + zadb_dbaudit::auditVariableDictionary(db, info);
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}
