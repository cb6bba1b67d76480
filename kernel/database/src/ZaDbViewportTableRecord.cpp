// The tiled viewport record.
#include "ZaDbViewportTableRecord.h"

#include "ZaDbFileLiterals.h"
#include "ZaDbSymbolTableRx.h"
#include "ZaError.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbViewportTableRecord, ZaDbSymbolTableRecord, 65)

ZaDbViewportTableRecord::ZaDbViewportTableRecord() : ZaDbSymbolTableRecord(new ZaDbViewportTableRecordImpl) {}

int ZaDbViewportTableRecordImpl::verifyName(const ZaString& name, bool) const {
  // The caller's second argument is ignored and the base check gets true, so both values give the
  // same answer for this record.
  return ZaDbSymbolTableRecordImpl::verifyName(name, true);
}

ZaResult ZaDbViewportTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  // Passes this record's class name to the shared name-only reader and returns its result
  // unchanged.
  return dxfInNameOnly(filer, ZaDbFileLiterals::kViewportTableRecordClassName);
}
