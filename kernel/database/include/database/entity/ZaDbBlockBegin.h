// The marker entity that opens a block's contents ("BLOCK"): files carry
// the block's header on it, so it reads and writes its owning block
// record's name, flags, base point, path and description.
#pragma once

#include "database/entity/ZaDbEntity.h"

/// Record of the block-begin marker: the block name read from a file
/// while the owner is not settled yet.
class ZaDbBlockBeginImpl : public ZaDbEntityImpl {
 public:
  ZaString m_pendingBlockName;
};

/// A block's opening marker; no geometry, never drawn.
class ZaDbBlockBegin : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockBegin);
  ZaDbBlockBegin();

  /// File filers add the owner's name; a name beginning with "*" names
  /// an anonymous owner (its key name, or its name when it has none).
  ZaResult dwgInFields(ZaDbDwgFiler *filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler *filer) const override;
  /// Fills the block record of group 2 (created when missing, reported
  /// through the audit or the host's warnings).
  ZaResult dxfInFields(ZaDbDxfFiler *filer) override;
  /// Groups 2, 70, 71 (unloaded), 10, 3, 1 and 4 of the owning block.
  ZaResult dxfOutFields(ZaDbDxfFiler *filer) const override;
  /// eInvalidExtents: no geometry.
  ZaResult subGetGeomExtents(ZaGeExtents3d &extents) const override;

  ZaDbBlockBeginImpl *beginImpl() const {
    return static_cast<ZaDbBlockBeginImpl *>(ZaDbSystemInternals::getImpl(this));
  }
};
