// The audit of a whole drawing as the database offers it: one transaction
// around the entities module's audit, the totals printed afterwards; and
// the database's own share of that audit, its required objects and header.
#include <cmath>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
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
/// The host's message, or `fallback` formatted the same way when the host
/// has no text of that number.
template <class... Args>
ZaString auditText(ZaDbDatabase* db, unsigned number, const wchar_t* fallback, Args... args) {
  ZaString text = zadbHostMessage(db, number, args...);
  if (text.isEmpty()) text.format(fallback, args...);
  return text;
}

/// The object opened in `mode`, or null when it does not open.
ZaSmartPtr<ZaDbObject> openQuietly(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull()) return object;
  try {
    if (id.openObject(object, mode) != eOk) object = ZaSmartPtr<ZaDbObject>();
  } catch (const ZaError&) {
    object = ZaSmartPtr<ZaDbObject>();
  }
  return object;
}

}  // namespace zadb_dbaudit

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
  info->printError(auditText(db, kMsgNamedEntry, L"%ls Dictionary", key), zadbHostMessage(db, kMsgObjectName, name.c_str()),
                   L"Invalid", L"Removed");
  if (!info->fixErrors()) return 1;
  named->upgradeOpen();
  named->remove(ZaString(key));
  return 1;
}
}  // namespace zadb_dbaudit

namespace zadb_dbaudit {
constexpr unsigned kMsgHeader = 517;
constexpr unsigned kMsgSysVar = 542;
constexpr unsigned kMsgLayoutId = 539;
constexpr unsigned kMsgLayoutBlock = 540;
constexpr unsigned kMsgLayoutBackLink = 541;
constexpr unsigned kMsgInvalid = 563;
constexpr unsigned kMsgRemoved = 582;
constexpr unsigned kMsgRepaired = 584;
constexpr int kPlotStyleById = 3;

/// A plot style chosen by id must be an entry of the plot style name
/// dictionary; otherwise the drawing falls back to plot styles by layer.
int auditPlotStyleName(ZaDbDatabase* db, ZaDbDatabaseImpl& h, ZaAuditInfo* info) {
  if (h.getCEPSNTYPE() != kPlotStyleById) return 0;
  ZaSmartPtr<ZaDbObject> opened = openQuietly(db->getPlotStyleNameDictionaryId(true), ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (opened && !dict) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId id = h.getCEPSNID();
  if (dict && openQuietly(id, ZaDb::kForRead) && dict->has(id)) return 0;
  info->printError(zadbHostMessage(db, kMsgHeader), zadbHostMessage(db, kMsgSysVar, L"PlotStyleNameId"),
                   zadbHostMessage(db, kMsgInvalid), L"ByLayer");
  if (info->fixErrors()) {
    h.setCEPSNTYPE(0);
    h.setCEPSNID(ZaDbObjectId());
  }
  return 1;
}

/// The UCS records of the current orthographic UCS of both spaces, cleared
/// when they are no UCS records; the auditors count their own errors.
void auditOrthoUcsReferences(ZaDbDatabase* db, ZaDbDatabaseImpl& h, ZaAuditInfo* info) {
  ZaSysVarAuditor<ZaDbObjectId>(db, L"CurUcsOrthoRefId", h.headerKept().msUcsOrthoRef, ZaDbObjectId(), info, nullptr)
      .ValidateUcsRec();
  ZaSysVarAuditor<ZaDbObjectId>(db, L"CurPUcsOrthoRefId", h.headerKept().psUcsOrthoRef, ZaDbObjectId(), info,
                                nullptr)
      .ValidateUcsRec();
}

/// One layout entry and its space block, which must point back to it.
struct LayoutCheck {
  ZaDbDatabase* db;
  ZaAuditInfo* info;
  ZaSmartPtr<ZaDbDictionary> dict;

  void report(const ZaString& value, unsigned fix) const {
    info->printError(auditText(db, kMsgNamedEntry, L"%ls Dictionary", ZaDbFileLiterals::kDictLayout), value,
                     zadbHostMessage(db, kMsgInvalid), zadbHostMessage(db, fix));
  }
  void removeEntry(const ZaDbObjectId& id) {
    if (!info->fixErrors()) return;
    dict->upgradeOpen();
    dict->remove(id);
  }
  /// 1 when the entry was wrong, else 0.
  int check(const ZaDbObjectId& entry);
};

int LayoutCheck::check(const ZaDbObjectId& entry) {
  const ZaDb::OpenMode mode = info->fixErrors() ? ZaDb::kForWrite : ZaDb::kForRead;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(openQuietly(entry, mode).get());
  const ZaString entryName = zaDbGetObjectIdName(entry);
  if (!layout) {
    report(auditText(db, kMsgLayoutId, L"Layout Id %ls", entryName.c_str()), kMsgRemoved);
    removeEntry(entry);
    return 1;
  }
  const ZaDbObjectId blockId = layout->getBlockTableRecordId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(openQuietly(blockId, ZaDb::kForRead).get());
  if (!block) {
    report(auditText(db, kMsgLayoutBlock, L"Layout %ls associated with invalid BlockTableRecord", entryName.c_str()),
           kMsgRemoved);
    removeEntry(entry);
    return 1;
  }
  const ZaDbObjectId back = block->getLayoutId();
  if (back == entry) return 0;
  const bool other = !back.isNull() && dict->has(back) && ZaDbLayout::cast(openQuietly(back, ZaDb::kForRead).get());
  report(auditText(db, kMsgLayoutBackLink, L"Layout %ls associated with BlockTableRecord %ls that doesn't point back",
                   entryName.c_str(), zaDbGetObjectIdName(blockId).c_str()),
         other ? kMsgRemoved : kMsgRepaired);
  if (other) {
    removeEntry(entry);
  } else if (info->fixErrors()) {
    block->upgradeOpen();
    block->setLayoutId(entry);
  }
  return 1;
}

// Each layout of the layout dictionary must be a layout whose space block
// points back to it. The ids are taken first, so that removing an entry
// leaves the walk over the others alone. A host without the layout class
// reads no layouts and must not take the entries for strangers.
int auditLayouts(ZaDbDatabase* db, ZaAuditInfo* info) {
  if (!ZaDbLayout::desc()) return 0;
  ZaSmartPtr<ZaDbDictionary> named =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead).get());
  if (!named) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbObject> entry = named->getAt(ZaString(ZaDbFileLiterals::kDictLayout), ZaDb::kForRead);
  if (!entry) return 0;
  LayoutCheck check{db, info, ZaDbDictionary::cast(entry.get())};
  if (!check.dict) throw ZaError(eNotThatKindOfClass);
  std::vector<ZaDbObjectId> ids;
  for (auto it = check.dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) ids.push_back(it->objectId());
  int errors = 0;
  for (const ZaDbObjectId& id : ids) errors += check.check(id);
  return errors;
}
}  // namespace zadb_dbaudit

void ZaDbDatabaseImpl::audit(ZaAuditInfo* info) {
  using namespace zadb_dbaudit;
  ZaDbDatabase* db = database();
  const bool fix = info->fixErrors();
  auditDefaultObjects(db, info, fix);
  zadbAuditHeaderVariables(db, info);
  int errors = auditPlotStyleName(db, *this, info);
  auditOrthoUcsReferences(db, *this, info);
  auditDimInfo(info, db, nullptr);
  errors += auditDimlfac(info);
  errors += auditLayouts(db, info);
  errors += auditVariableDictionary(db, info);
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}
