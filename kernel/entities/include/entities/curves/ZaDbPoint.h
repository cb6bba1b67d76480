// The point entity: a position with a thickness, a normal and an x-axis
// angle, drawn as a dot or as the point figure of the display mode and size
// (PDMODE, PDSIZE); and the join protocol extension, an interface that no
// class of this library implements.
#pragma once

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"

class ZaGiGeometry;
class ZaGePlane;

class ZaDbPointImpl : public ZaDbEntityImpl, public ZaDb2dEntityImpl {
 public:
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// The point figure of `mode` and `size` in the point's own frame: a
  /// square (mode bit 64), a circle (bit 32), then by the rest a dot (0),
  /// nothing (1), a plus (2), a cross (3) or a tick (4).
  void drawPoint(ZaGiGeometry& geometry, double size, int mode) const;
  /// The frame of the figure: the plane of the normal through the position,
  /// turned by minus the x-axis angle.
  ZaGeMatrix3d figureFrame() const;

  ZaGePoint3d m_position;
  double m_ecsRotation = 0.0;
};

class ZaDbPoint : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPoint);
  ZaDbPoint();
  explicit ZaDbPoint(const ZaGePoint3d& position);

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  /// Throws ZaError(eInvalidInput) for a vector of length 1e-10 or less.
  void setNormal(const ZaGeVector3d& v);
  double ecsRotation() const;
  void setEcsRotation(double angle);

  bool isPlanar() const override { return true; }
  /// The plane through the position with the normal, reported as linear.
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// A point drawn as nothing (PDMODE 1) adds nothing to the extents of
  /// the block being measured (eNullExtents); otherwise the dot it draws
  /// for extents.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  /// A point on the "Defpoints" layer takes the traits of layer "0".
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// Display draws a dot (PDMODE 0) or leaves the figure to the viewport
  /// pass; a point on "Defpoints" always draws a dot, on its own layer
  /// when plotted.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaDbPointImpl* pointImpl() const { return static_cast<ZaDbPointImpl*>(entityImpl()); }
};

/// Joins other entities to a primary one. Registered as an interface only.
class ZaDbJoinEntityPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbJoinEntityPE);
  /// Joins `others` to `primary`; `joined` receives the positions in
  /// `others` of the entities joined.
  virtual ZaResult joinEntityArray(ZaDbEntity* primary, ZaArray<ZaDbEntity*>& others,
                                   ZaArray<std::int32_t>& joined) const = 0;
  /// joinEntityArray with `secondary` alone; the positions are dropped.
  virtual ZaResult joinEntity(ZaDbEntity* primary, ZaDbEntity* secondary) const;
};
