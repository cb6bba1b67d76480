// Repair of a block reference's scale while it is read, and its audit.

#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaResBuf.h"
#include "runtime/rx/ZaError.h"

void ZaDbBlockReferenceImpl::fixScale(ZaAuditInfo* info) {
  if (is_valid_scale(m_scale)) return;
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  ZaString what = zadbHostMessage(services, 771, m_scale.sx, m_scale.sy, m_scale.sz);
  if (info) {
    info->errorsFound(1);
    info->errorsFixed(1);
    info->printError(self, what, zadbHostMessage(services, 772), ZaString(L"1.0"));
  } else if (services) {
    services->warning(zaDbGetObjectName(self) + L":\n" + what);
  }
  for (unsigned i = 0; i < 3; ++i)
    if (!is_valid_scale_component(m_scale[i])) m_scale[i] = 1.0;
}

void ZaDbBlockReferenceImpl::audit(ZaAuditInfo* info) {
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  const bool fix = info->fixErrors();
  int errors = 0;
  ZaDbEntityImpl::audit(info);
  fixScale(info);
  ZaSmartPtr<ZaDbObject> obj;
  const bool opens = !m_blockRecordId.isNull() && m_blockRecordId.openObject(obj, ZaDb::kForRead) == eOk &&
                     ZaDbBlockTableRecord::cast(obj.get());
  obj = nullptr;
  if (!opens) {
    ++errors;
    auditMissingBlock(self, info);
  }
  if (fix && isDBRO())
    m_inBlockReferenceList = ZaDbBlockTableRecordImpl::verifyReferenceId(m_blockRecordId, self->objectId(), true);
  composeDecomposed(self);
  if (errors == 0) return;
  info->errorsFound(errors);
  if (fix) info->errorsFixed(errors);
}

void ZaDbBlockReferenceImpl::auditMissingBlock(ZaDbObject* self, ZaAuditInfo* info) {
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  ZaSmartPtr<ZaDbObject> erased;
  const bool isErased = !m_blockRecordId.isNull() &&
                        m_blockRecordId.openObject(erased, ZaDb::kForRead, true) == eOk &&
                        ZaDbBlockTableRecord::cast(erased.get());
  ZaString value = isErased ? zadbHostMessage(services, 768, zaDbGetObjectName(erased.get()).c_str())
                            : zadbHostMessage(services, 769, zaDbGetObjectIdName(m_blockRecordId).c_str());
  info->printError(self, value, zadbHostMessage(services, 563),
                   zadbHostMessage(services, isErased ? 585 : 581));
  if (!info->fixErrors()) return;
  if (isErased) {
    erased->upgradeOpen();
    erased->erase(false);
  } else if (database()) {
    recreateBlock(services);
  }
}

void ZaDbBlockReferenceImpl::recreateBlock(ZaDbBaseHostAppServices* services) {
  ZaDbDatabase* db = database();
  const ZaString name = zaDbGenerateName(m_blockRecordId, services);
  ZaSmartPtr<ZaDbObject> tableObj = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableObj.get());
  if (!table) return;
  const ZaDbObjectId existing = table->getAt(name);
  if (!existing.isNull()) {
    m_blockRecordId = existing;
    return;
  }
  ZaSmartPtr<ZaDbBlockTableRecord> record(new ZaDbBlockTableRecord, kZaRxObjAttach);
  record->setName(name);
  if (m_blockRecordId.isNull() || !table->has(m_blockRecordId)) {
    m_blockRecordId = table->add(record.get());
    return;
  }
  // The table lists the id but its object is gone: the new record takes it.
  ZaDbObjectId(m_blockRecordId).bindObject(record.get());
  record->setOwnerId(table->objectId());
  table->tableImpl()->needSorting();
}

void ZaDbBlockReferenceImpl::composeDecomposed(ZaDbObject* self) {
  if (zadbGetDecompositionXdata(this).isNull()) return;
  if (ZaDbEntitiesServices* services = zadbEntitiesServices()) {
    services->AnnotativeObject_composeBlockReference(self);
  } else if (database() && database()->appServices()) {
    database()->appServices()->warning(ZaString(ZaDbFileLiterals::kNoEntitiesModuleToCompose));
  }
}
