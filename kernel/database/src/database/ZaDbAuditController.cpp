// The walk of a database audit over everything the drawing owns.
#include "database/database/ZaDbAuditController.h"

#include "runtime/rx/RxObject.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/filing/ZaDbObjectIdRefList.h"
#include "runtime/rx/ZaError.h"

namespace zadb_auditctl {
constexpr unsigned kMsgAuditing = 887;

/// The nine tables in the order they are audited.
constexpr ZaDbObjectId (ZaDbDatabase::*kTables[])() const = {
    &ZaDbDatabase::getRegAppTableId,   &ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getUCSTableId,
    &ZaDbDatabase::getLinetypeTableId, &ZaDbDatabase::getLayerTableId,     &ZaDbDatabase::getDimStyleTableId,
    &ZaDbDatabase::getBlockTableId,    &ZaDbDatabase::getViewportTableId,  &ZaDbDatabase::getViewTableId,
};
}  // namespace zadb_auditctl

void ZaDbAuditController::startDbAudit(ZaDbDatabase* db, ZaAuditInfo* info) {
  setDatabase(db);
  setAuditInfo(info);
  ZaString text = zadbHostMessage(db->appServices(), zadb_auditctl::kMsgAuditing);
  startProgressMeter(db, text.isEmpty() ? ZaString(L"Auditing...") : text);
}

// The database is let go here, so that ending the controller leaves the
// stubs' marks of later saves alone.
void ZaDbAuditController::endDbAudit() {
  endProgressMeter();
  setDatabase(nullptr);
}

bool ZaDbAuditController::auditOne(const ZaDbObjectId& id, ZaAuditInfo* info, ZaDbAuditFiler& filer) {
  ZaSmartPtr<ZaDbObject> object;
  try {
    if (id.openObject(object, info->fixErrors() ? ZaDb::kForWrite : ZaDb::kForRead) != eOk) return false;
  } catch (const ZaError&) {
    return false;
  }
  filer.audit(object.get());
  info->incNumEntities();
  pmMeterProgress();
  return true;
}

void ZaDbAuditController::auditBranch(const ZaDbObjectId& root, ZaAuditInfo* info, ZaDbAuditFiler& filer) {
  if (!auditOne(root, info, filer)) return;
  // Auditing an object queues what it owns, so the queue grows as it goes.
  for (ZaDbObjectId next = getIdList().getNextReference().first; !next.isNull();
       next = getIdList().getNextReference().first)
    auditOne(next, info, filer);
  filer.auditAssocNetworks();
}

void ZaDbAuditController::auditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) {
  if (!db || !info) throw ZaError(eNullObjectPointer);
  ZaDbDatabaseImpl::getImpl(db)->closeInput();
  startDbAudit(db, info);
  try {
    auditPasses(db, info);
  } catch (...) {
    endDbAudit();
    throw;
  }
  endDbAudit();
}

void ZaDbAuditController::auditPasses(ZaDbDatabase* db, ZaAuditInfo* info) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  clearOwnershipCheckFlags(db);
  ZaStaticRxObject<ZaDbAuditFiler> filer;
  filer.setController(this);
  impl->audit(info);
  info->incNumEntities();
  clearOwnershipCheckFlags(db);
  for (auto table : zadb_auditctl::kTables) auditBranch((db->*table)(), info, filer);
  auditNamedDictionaries(db->getNamedObjectsDictionaryId(), info, filer);
  auditBlockGraph(db, info);
  impl->auditFinal(db, info);
  // The file's incremental-save information keeps the count for the next
  // save, which writes the whole file while it is not 0.
  auto* loaded = dynamic_cast<ZaDbFilerController*>(impl->filerController());
  if (loaded && loaded->hasIncrementalSaveInfo()) loaded->setAuditErrorCount(info->numErrors());
}

void exAuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) {
  ZaSmartPtr<ZaDbAuditController> controller = ZaRxObjectImpl<ZaDbAuditController>::createObject();
  controller->auditDatabase(db, info);
}
