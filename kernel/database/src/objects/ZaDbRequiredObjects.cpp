// The pass that checks the objects every drawing must hold and makes the
// missing ones: the named-objects dictionary and its standard dictionaries.
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "symtab/ZaDbStandardTables.h"
#include "runtime/rx/ZaError.h"

namespace zadb_required {

constexpr unsigned kMsgDatabase = 516;
constexpr unsigned kMsgNamedObjectsMissing = 537;
constexpr unsigned kMsgCreated = 581;

ZaString message(ZaDbDatabase* db, unsigned id) {
  ZaDbBaseHostAppServices* host = db->appServices();
  return host ? host->formatMessage(id) : ZaString();
}

// Counts and prints one problem of the database when there is a report.
void report(ZaDbDatabase* db, ZaAuditInfo* audit, unsigned value) {
  if (!audit) return;
  audit->errorsFound(1);
  audit->printError(message(db, kMsgDatabase), message(db, value), ZaString(), message(db, kMsgCreated));
}

void auditNamedObjects(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  ZaDbObjectId& nod = ZaDbDatabaseImpl::getImpl(db)->dbIds().namedObjectsDict;
  if (nod.isValid()) return;
  report(db, audit, kMsgNamedObjectsMissing);
  if (!fix) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
  nod = db->addZaDbObject(dict.get());
  if (audit) audit->errorsFixed(1);
}

}  // namespace zadb_required

namespace zadb_required {
// A layer table without layer "0" gets it back, first in the table.
void auditLayerZero(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (impl->dbIds().layerTable.isNull() || !db->layerIdOf(ZaDbFileLiterals::kLayerZero).isNull()) return;
  report(db, audit, unsigned(eMissingSymbolTableRec));
  if (!fix) return;
  zaDbRepairLayerZero(db, impl);
  if (audit) audit->errorsFixed(1);
}
}  // namespace zadb_required

namespace zadb_required {
constexpr unsigned kMsgMlineStyleMissing = 531;

/// The multiline style dictionary holds "Standard" (while the class is
/// registered); CMLSTYLE names a multiline style.
void auditStandardMlineStyle(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  if (!ZaDbMlineStyle::desc()) return;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).openObject(ZaDb::kForRead).get());
  if (!dict) return;
  const ZaDbObjectId found = dict->getAt(ZaDbFileLiterals::kMlineStyleStandard);
  ZaSmartPtr<ZaDbObject> standard = found.isNull() ? nullptr : found.openObject(ZaDb::kForRead);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (!ZaDbMlineStyle::cast(standard.get())) {
    if (audit) {
      audit->errorsFound(1);
      audit->printError(dict.get(), message(db, kMsgMlineStyleMissing), ZaString(), message(db, kMsgCreated));
    }
    if (!fix) return;
    dict->upgradeOpen();
    if (!found.isNull()) dict->remove(found);
    ZaSmartPtr<ZaDbMlineStyle> style = ZaDbUtils::createDefaultMlineStyle(impl->dbIds().linetypeByLayer);
    db->addZaDbObject(style.get(), dict->objectId());
    dict->setAt(ZaDbFileLiterals::kMlineStyleStandard, style.get());
    if (audit) audit->errorsFixed(1);
    return;
  }
  ZaSmartPtr<ZaDbObject> current = impl->getCMLSTYLE().isNull() ? nullptr : impl->getCMLSTYLE().openObject(ZaDb::kForRead);
  if (fix && !ZaDbMlineStyle::cast(current.get())) impl->setCMLSTYLE(found);
}
}  // namespace zadb_required

void ZaDbDatabaseImpl::auditDefaultObjects(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  if (dbIds().blockTable.isNull()) throw ZaError(eMissingSymbolTable);
  if (audit) fix = audit->fixErrors();
  auditDefaultSymbolTables(db, audit, fix);
  zadb_required::auditLayerZero(db, audit, fix);
  auditDefaultDictionaries(db, audit, fix);
}

void ZaDbDatabaseImpl::auditDefaultDictionaries(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  if (audit) fix = audit->fixErrors();
  zadb_required::auditNamedObjects(db, audit, fix);
  db->getGroupDictionaryId(true);
  if (!db->usingCoreOnly()) {
    db->getMLStyleDictionaryId(true);
    zadb_required::auditStandardMlineStyle(db, audit, fix);
  }
  db->getPlotSettingsDictionaryId(true);
  db->getPlotStyleNameDictionaryId(true);
}
