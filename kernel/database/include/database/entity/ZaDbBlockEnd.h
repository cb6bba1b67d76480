// The marker entity that closes a block's contents ("ENDBLK").
#pragma once

#include "database/entity/ZaDbEntity.h"

/// A block's closing marker: only the common entity data.
class ZaDbBlockEnd : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockEnd);
  ZaDbBlockEnd();

  ZaResult dxfInFields(ZaDbDxfFiler *filer) override;
  /// The common entity groups and the subclass marker.
  ZaResult dxfOutFields(ZaDbDxfFiler *filer) const override;
  /// eInvalidExtents: no geometry.
  ZaResult subGetGeomExtents(ZaGeExtents3d &extents) const override;
};
