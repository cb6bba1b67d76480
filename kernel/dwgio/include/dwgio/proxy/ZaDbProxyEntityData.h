// The transform applied to a proxy entity while its class was missing,
// kept in the entity's extension dictionary; applied to the entity once it
// is of its class again.
#pragma once

#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbEntity;

class ZaDbProxyEntityData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbProxyEntityData);
  ZaDbProxyEntityData();

  ZaGeMatrix3d getMatrix() const;
  void setMatrix(const ZaGeMatrix3d& matrix);

  /// The object fields, then the 16 entries row by row.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The entries as groups 41 to 56, row by row; 50 to 56 as angles.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// Transforms an entity (open for write, not a proxy) by the matrix kept
  /// in its extension dictionary, erases that record and releases the
  /// dictionary when it is left empty (the record is taken out of it). ZaError(eNotThatKindOfClass) when
  /// the record is of another class.
  static void applyTo(ZaDbEntity* entity);
};

/// After a DWG load: an entity of a class from the drawing's class list
/// (DWG type 500 and above) with an extension dictionary takes the
/// transform kept there while it was a proxy; other objects are left.
void zadbApplyLoadedProxyEntityData(ZaDbObject* object);
