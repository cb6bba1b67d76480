// Repair of a block reference's scale while it is read, and its audit.
#include <cstdarg>

#include "ZaAuditInfo.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaError.h"

namespace {
// Without host services the text is empty, so callers can report without testing for them first.
ZaString zaDbBlkRefAuditText(ZaDbBaseHostAppServices* services, unsigned number, ...) {
  if (!services) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString text = services->formatMessage(number, &args);
  va_end(args);
  return text;
}
}  // namespace

void ZaDbBlockReferenceImpl::fixScale(ZaAuditInfo* info) {
  // A valid scale leaves at once, with nothing counted or printed.
  if (is_valid_scale(m_scale)) return;
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  // Formatted before the repair below, so that the message shows the factors as they were read.
  ZaString what = zaDbBlkRefAuditText(services, 771, m_scale.sx, m_scale.sy, m_scale.sz);
  // One error is counted for the whole scale, however many of its factors are bad. Without an
  // audit the host only gets a warning.
  if (info) {
    info->errorsFound(1);
    info->errorsFixed(1);
    info->printError(self, what, zaDbBlkRefAuditText(services, 772), ZaString(L"1.0"));
  } else if (services) {
    services->warning(zaDbGetObjectName(self) + L":\n" + what);
  }
  // Only the bad factors are replaced: with a bad y, (2, y, 3) becomes (2, 1, 3).
  for (unsigned i = 0; i < 3; ++i)
    if (!is_valid_scale_component(m_scale[i])) m_scale[i] = 1.0;
}

// TODO-INTEGRATION: a missing block record is created in the block table
// (under a generated name), and annotative decomposition data is composed,
// once the block table and the entities module land.
void ZaDbBlockReferenceImpl::audit(ZaAuditInfo* info) {
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  bool fix = info->fixErrors();
  ZaDbEntityImpl::audit(info);
  fixScale(info);
  ZaSmartPtr<ZaDbObject> obj;
  // A null id, a failed open and an object that is no block record all count as a missing block.
  bool opens = !m_blockRecordId.isNull() && m_blockRecordId.openObject(obj, ZaDb::kForRead) == eOk &&
               ZaDbBlockTableRecord::cast(obj.get());
  if (opens) return;
  ZaSmartPtr<ZaDbObject> erased;
  // The second try admits erased objects, and opens for write because erase(false) below changes
  // the record.
  bool isErased = !m_blockRecordId.isNull() && m_blockRecordId.openObject(erased, ZaDb::kForWrite, true) == eOk &&
                  ZaDbBlockTableRecord::cast(erased.get());
  ZaString value = isErased ? zaDbBlkRefAuditText(services, 768, zaDbGetObjectName(erased.get()).c_str())
                            : zaDbBlkRefAuditText(services, 769, zaDbGetObjectIdName(m_blockRecordId).c_str());
  info->printError(self, value, zaDbBlkRefAuditText(services, 563),
                   zaDbBlkRefAuditText(services, isErased ? 585 : 581));
  info->errorsFound(1);
  // Only an erased record can be brought back; otherwise the error stays counted as found but not
  // fixed.
  if (!fix || !isErased) return;
  erased->erase(false);
  info->errorsFixed(1);
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(erased.get());
  // The revived record must list this reference again, and the flag keeps the outcome of adding
  // it.
  m_inBlockReferenceList = ZaDbBlockTableRecordImpl::addReferenceId(record->blockImpl(), objectId());
}
