// The repair filers of the audit: an object is written into memory and
// read back through a filer that drops one ownership reference or replaces
// absurd reals, so that the object mends itself through its own filing.
#pragma once

#include "database/filing/ZaDbDwgCopyFiler.h"

class ZaDbObject;

/// Reads reals back with their absurd components replaced: a component of
/// magnitude 1e100 or more (an infinity too) of a real, point or vector
/// reads as 0; a scale factor of that magnitude, or one within 1e-10 of
/// zero, or a NaN, reads as 1. Other NaNs read as written. Records no
/// references.
class ZaDbDoubleFixFiler : public ZaDbDwgCopyFilerForClone {
 public:
  explicit ZaDbDoubleFixFiler(ZaDbDatabase* db = nullptr) : ZaDbDwgCopyFilerForClone(db) {}
  double rdDouble() override { return fixed(ZaDbDwgCopyFilerForClone::rdDouble()); }
  ZaGePoint2d rdPoint2d() override;
  ZaGePoint3d rdPoint3d() override;
  ZaGeVector2d rdVector2d() override;
  ZaGeVector3d rdVector3d() override;
  ZaGeScale3d rdScale3d() override;
  bool usesReferences() const override { return false; }

  /// A real, point or vector component as it reads back.
  static double fixed(double value);
  /// A scale factor as it reads back.
  static double fixedScale(double value);
};

/// Reads one ownership reference back as null: a soft or hard ownership id
/// equal to the id to remove reads as the null id; pointers read as
/// written. Reports the id translation filer type (4), so the object's
/// extended data stays out of the copy; records no references.
class ZaDbIdRemoveFiler : public ZaDbDwgCopyFilerForClone {
 public:
  ZaDbIdRemoveFiler(ZaDbDatabase* db, const ZaDbObjectId& idToRemove)
      : ZaDbDwgCopyFilerForClone(db), m_idToRemove(idToRemove) {}
  void setIdToRemove(const ZaDbObjectId& id) { m_idToRemove = id; }
  ZaDb::FilerType filerType() const override { return ZaDb::kIdXlateFiler; }
  ZaDbObjectId rdSoftOwnershipId() override { return kept(ZaDbDwgCopyFilerForClone::rdSoftOwnershipId()); }
  ZaDbObjectId rdHardOwnershipId() override { return kept(ZaDbDwgCopyFilerForClone::rdHardOwnershipId()); }
  bool usesReferences() const override { return false; }

 private:
  ZaDbObjectId kept(const ZaDbObjectId& id) const { return id == m_idToRemove ? ZaDbObjectId() : id; }
  ZaDbObjectId m_idToRemove;
};

/// Writes `object` (open for write) into `filer` from its start and reads
/// it back from there, keeping the object's graphics-modified mark: the
/// rewrite is a repair, not a change of what the object draws. Errors of
/// the object's filing pass through.
void zadbRefileObject(ZaDbObject* object, ZaDbDwgFiler& filer);
/// The object without its ownership reference to `id` (the duplicate an
/// audit found): that reference reads back as null.
void zadbRemoveOwnershipId(ZaDbObject* object, const ZaDbObjectId& id);
/// The object with its absurd reals replaced as ZaDbDoubleFixFiler reads
/// them.
void zadbFixInvalidDoubles(ZaDbObject* object);
