// The coordination model reference: places the Navisworks model of a
// ZaDbNavisworksDefinition in a drawing through a full placement matrix
// and the model's unit scale. The model file is never read; the reference
// draws the model's bounding rectangle from the extents the definition
// stores.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbEntity.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbNavisworksDefinition;

class ZaDbNavisworksReferenceImpl : public ZaDbEntityImpl {
 public:
  /// The DWG fields after the entity's, in the order of the record.
  void dwgInModel(ZaDbDwgFiler* filer);
  void dwgOutModel(ZaDbDwgFiler* filer) const;
  /// The DXF groups after the subclass marker, which must come as 70,
  /// 340, sixteen times 40, 40: eMakeMeProxy at the first out of order,
  /// with the fields read so far kept.
  ZaResult dxfInModel(ZaDbDxfFiler* filer);

  std::int16_t m_stored = 0;  // kept and written back, nothing more
  ZaDbObjectId m_definition;
  ZaGeMatrix3d m_transform;      // model to world
  double m_unitScale = 1.0;      // metres to the drawing's insertion unit
};

/// A coordination model reference. A DXF record looks like
///   0 "Coordination Model" / ... / 100 "AcDbNavisworksModel" / 70 0 /
///   340 <definition> / 40 m[0][0] ... 40 m[3][3] (sixteen groups) /
///   40 1000.0
/// which places the model by that matrix, its metres drawn as 1000 units
/// (millimetres).
class ZaDbNavisworksReference : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbNavisworksReference);
  ZaDbNavisworksReference();

  /// The translation of the placement.
  ZaGePoint3d getInsertionPoint() const;
  /// Moves by `p` minus the insertion point, in model coordinates (see
  /// subTransformBy): lands on `p` only while the placement has no
  /// rotation or scale.
  ZaResult setInsertionPoint(const ZaGePoint3d& p);
  /// The largest length of the placement's three axes.
  double getScale() const;
  /// Scales by `s` on top of the current scale, about the model's origin.
  ZaResult setScale(double s);
  /// The turn of the placement about its own z axis, in [0, 2π); 0 for a
  /// placement whose z axis has no length.
  double getRotation() const;
  /// Turns by `r` minus the current rotation about the placement's z axis
  /// through its origin.
  ZaResult setRotation(double r);
  ZaGeMatrix3d getTransformation() const;
  ZaResult setTransformation(const ZaGeMatrix3d& m);

  ZaDbObjectId getDefinitionId() const;
  /// Stores the id; no reactor is added or removed.
  void setDefinitionId(const ZaDbObjectId& id);
  /// The definition's "DWG model item visible" flag; eNullObjectId (and
  /// `visible` unchanged) when the definition does not open.
  ZaResult getHostDwgVisibility(bool& visible) const;
  ZaResult setHostDwgVisibility(bool visible);

  double getInsertionUnitScaleFactor() const;
  /// The factor from metres to `unit`: the model's coordinates are metres.
  void setInsertionUnit(ZaDb::UnitsValue unit);
  /// The definition's file name without folders and extension (empty for
  /// a name without a dot); eNullObjectId, `name` unchanged, when the
  /// definition does not open.
  ZaResult getName(ZaString& name) const;
  /// The definition's file name as stored; eNullObjectId as getName.
  ZaResult getSavedPath(ZaString& path) const;

  /// placement := placement × m. Nothing is checked; the extended data
  /// stays as it is.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbNavisworksReferenceImpl* modelImpl() const {
    return static_cast<ZaDbNavisworksReferenceImpl*>(entityImpl());
  }

 protected:
  /// The entity's flags; sub-entity traits get draw flag 0x4000000.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// The model's bounding rectangle, world-aligned, in the plane z = 0;
  /// nothing when the definition does not open or is not loaded. Always
  /// true.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;

 private:
  ZaSmartPtr<ZaDbNavisworksDefinition> openDefinition(ZaDb::OpenMode mode) const;
};

/// The model's name from a file name: the part after the last slash or
/// backslash, up to its last dot (empty without a dot).
ZaString zadbNavisworksModelName(const ZaString& fileName);
