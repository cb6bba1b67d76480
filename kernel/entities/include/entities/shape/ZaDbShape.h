// The shape: one shape of a shape font, reached through a text style whose
// font file is a shape file, placed with a size, rotation, width factor,
// obliquing angle, thickness and normal.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbEntity.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"

class ZaDbShapeImpl : public ZaDbEntityImpl, public ZaDb2dEntityImpl {
 public:
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// Reports a missing style or number; the fix erases the shape.
  void audit(ZaAuditInfo* info) override;
  /// The shape's own DWG fields (after the entity's).
  void dwgInShape(ZaDbDwgFiler* filer, const ZaDbObjectId& id);

  ZaGePoint3d m_position;  // in the coordinate system of the normal
  double m_size = 1.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  std::uint16_t m_number = 0;
  ZaDbObjectId m_style;
  ZaString m_name;
};

class ZaDbShape : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbShape);
  ZaDbShape();

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& point);
  double size() const;
  void setSize(double size);
  double rotation() const;
  void setRotation(double angle);
  double widthFactor() const;
  void setWidthFactor(double factor);
  double oblique() const;
  void setOblique(double angle);
  double thickness() const;
  void setThickness(double thickness);
  ZaGeVector3d normal() const;
  /// ZaError(eInvalidInput) for a vector of length 1e-10 or less.
  void setNormal(const ZaGeVector3d& normal);
  std::uint16_t shapeNumber() const;
  void setShapeNumber(std::uint16_t number);
  ZaDbObjectId styleId() const;
  void setStyleId(const ZaDbObjectId& style);
  /// The name the shape file gives the number; empty when the style or
  /// number leads to no shape.
  ZaString name() const;
  /// eRecordNotInTable when no shape file of the drawing knows `name`.
  ZaResult setName(const ZaString& name);

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  ZaGeMatrix3d getEcs() const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  void dxfOut(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  ZaDbShapeImpl* shapeImpl() const { return static_cast<ZaDbShapeImpl*>(entityImpl()); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};
