// The VX record: stands for a paper-space viewport entity, with its
// on/off state and the previously active record.
#pragma once

#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"

class ZaAuditInfo;

/// Record of a VX record; any name is valid.
class ZaDbVXTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  int verifyName(const ZaString&, bool) const override { return -1; }
  using ZaDbSymbolTableRecordImpl::verifyName;
  /// The records are known by their viewports, not by name: an empty name
  /// is theirs to have.
  void verifyName(ZaAuditInfo*) override {}
  /// A DWG load turns the viewport entity on or off as the record says.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// DWG files after R2000 have no VX records: the record erases itself.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
};

/// A VX record. Bit 0 of the flags: the viewport is on.
class ZaDbVXTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVXTableRecord);
  /// The viewport starts on.
  ZaDbVXTableRecord();

  /// Stores the name as given: no check, no re-keying.
  void setName(const ZaString& name);
  bool isViewportOn() const;
  void setViewportOn(bool on);
  ZaDbObjectId viewportEntityId() const;
  void setViewportEntityId(const ZaDbObjectId& id);
  ZaDbObjectId prevActiveRecordId() const;
  void setPrevActiveRecordId(const ZaDbObjectId& id);

  /// The record's fields, in the same order for DWG and DXF.
  template <class Self, class V>
  static void fields(Self& r, V& v);

  /// Viewport on, viewport entity (soft), previous active record (hard).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Name and flags only.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// Groups 290, 338 and 348, each always written.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbObjectId m_viewportId, m_prevActiveId;
};

namespace ZaDbVXTableRecordFields {
inline constexpr ZaDbFieldDecl kViewportOn{"viewportOn", 290, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_Max, true};
inline constexpr ZaDbFieldDecl kViewportEntity{"viewportEntity", 338, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_Max, true};
inline constexpr ZaDbFieldDecl kPrevActiveRecord{"prevActiveRecord", 348, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_Max,
                                                 true};
}  // namespace ZaDbVXTableRecordFields

template <class Self, class V>
void ZaDbVXTableRecord::fields(Self& r, V& v) {
  using namespace ZaDbVXTableRecordFields;
  v.bit(kViewportOn, r.recordImpl()->m_flags, 0x01);
  v.softPointer(kViewportEntity, r.m_viewportId);
  v.hardPointer(kPrevActiveRecord, r.m_prevActiveId);
}

/// The VX table's implementation.
class ZaDbVXTableImpl : public ZaDbSymbolTableImplOf<ZaDbVXTableRecord> {
 public:
  ZaDbVXTableImpl();
  /// A DWG save after R2000 erases the table.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  bool needNameUnicity(const ZaDbSymbolTableRecord*) const override { return false; }
  /// Reports (and when fixing erases) records whose viewport is gone,
  /// surplus blank records and a lone blank record; true when sound.
  bool auditVX(ZaAuditInfo* info);
};
