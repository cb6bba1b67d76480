// The VX record.
#include "database/symtab/ZaDbVXTableRecord.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "database/viewport/ZaDbViewport.h"

// Ties a viewport entity to its symbol table record and files that tie. The on state is flag 1 in
// the impl, while the two ids sit on the record itself, so the impl has to reach them through the
// object it is handed. DWG in, DWG out and DXF out run the base class first and then one shared
// fields() list through a visitor. On a DWG load, composeForLoad copies the record's state onto
// the viewport.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbVXTableRecord, ZaDbSymbolTableRecord, 71)

ZaDbVXTableRecord::ZaDbVXTableRecord() : ZaDbSymbolTableRecord(new ZaDbVXTableRecordImpl) {
  // A new record starts switched on; reading a file may overwrite the flag later.
  recordImpl()->setFlagBit(1, true);
}

void ZaDbVXTableRecord::setName(const ZaString& name) {
  assertWriteEnabled();
  recordImpl()->setKeyName(name);
}
bool ZaDbVXTableRecord::isViewportOn() const {
  assertReadEnabled();
  return recordImpl()->testFlag(1);
}
void ZaDbVXTableRecord::setViewportOn(bool on) {
  assertWriteEnabled();
  recordImpl()->setFlagBit(1, on);
}
ZaDbObjectId ZaDbVXTableRecord::viewportEntityId() const {
  assertReadEnabled();
  return m_viewportId;
}
void ZaDbVXTableRecord::setViewportEntityId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  m_viewportId = id;
}
ZaDbObjectId ZaDbVXTableRecord::prevActiveRecordId() const {
  assertReadEnabled();
  return m_prevActiveId;
}
void ZaDbVXTableRecord::setPrevActiveRecordId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  m_prevActiveId = id;
}

ZaResult ZaDbVXTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  fields(*this, v);
  return eOk;
}

ZaResult ZaDbVXTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  fields(*this, v);
  return eOk;
}

ZaResult ZaDbVXTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  // Unlike the other three filing methods, this one does not run fields().
  return dxfInNameOnly(filer, ZaDbFileLiterals::kVXTableRecordClassName);
}

ZaResult ZaDbVXTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  ZaDbDxfOutVisitor v(filer, true);
  fields(*this, v);
  return eOk;
}

void ZaDbVXTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbSymbolTableRecordImpl::composeForLoad(object, saveType, version);
  auto* record = static_cast<ZaDbVXTableRecord*>(object);
  // Without an id of its own the record has nothing to give the viewport to point back to.
  if (objectId().isNull() || saveType != ZaDb::kDwg) return;
  ZaSmartPtr<ZaDbObject> opened;
  if (record->viewportEntityId().openObject(opened, ZaDb::kForWrite, false) != eOk) return;
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(opened.get());
  if (!viewport) return;
  ZaDbViewportImpl::setVxTableRecordId(viewport.get(), objectId());
  // The record's flag decides here: whatever on state the viewport had is overwritten.
  if (testFlag(1)) {
    viewport->setOn();
  } else {
    viewport->setOff();
  }
}

void ZaDbVXTableRecordImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbSymbolTableRecordImpl::decomposeForSave(object, saveType, version);
  // A save to kDHL_1015 keeps the record; a save to a later DWG version erases it once the base
  // class has done its part.
  if (saveType == ZaDb::kDwg && version > ZaDb::kDHL_1015) object->erase(true);
}
