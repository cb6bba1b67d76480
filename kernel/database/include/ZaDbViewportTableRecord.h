// The tiled viewport record: for now the name ("*Active" for the active
// configuration) with the common record fields.
#pragma once

#include "ZaDbSymbolTable.h"

/// Record of a tiled viewport.
class ZaDbViewportTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  /// "*Active" and its like may begin with "*".
  int verifyName(const ZaString& name, bool allowAsterisk) const override;
};

/// A tiled viewport of model space.
/// TODO-INTEGRATION: the view data of the abstract view record (centre,
/// size, direction, UCS, grid and snap) joins with the view records.
class ZaDbViewportTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbViewportTableRecord);
  ZaDbViewportTableRecord();
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
};
