// The circle entity and the circle record that the arc shares: centre
// (world coordinates), radius and the planar base's normal and thickness.
#pragma once

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"

class ZaDbCircleImpl : public ZaDbCurveImpl, public ZaDb2dEntityImpl {
 public:
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// eCannotScaleNonUniformly (nothing changes) unless the matrix scales
  /// the plane evenly; else centre, radius, normal and thickness.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// Centre in entity coordinates, radius, thickness, normal.
  void dwgInCircle(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  void dwgOutCircle(ZaDbDwgFiler* filer) const;
  /// The "circle" subclass groups; reading stops at the next subclass.
  void dxfOutCircle(ZaDbDxfFiler* filer) const;
  void dxfInCircle(ZaDbDxfFiler* filer, const ZaDbObjectId& id);
  /// The R12 groups 10/20/30, 38, 40, 210/220/230; other codes go to
  /// `other` (for the arc's angles), then to the common reader.
  void dxfInR12(ZaDbDxfFiler* filer, const ZaDbObjectId& id, double* startAngle, double* endAngle);
  void dxfOutR12(ZaDbDxfFiler* filer, const double* startAngle, const double* endAngle) const;
  /// Point at angle `a` of the circle.
  ZaGePoint3d pointAt(double a) const;
  /// Vector of the circle at angle `a` (from the centre).
  ZaGeVector3d radiusAt(double a) const;
  /// A transformed copy for a matrix that scales the plane unevenly: an
  /// ellipse with `source`'s common data over the angles, or a line
  /// `lineFrom`-`lineTo` when the ellipse refuses its geometry.
  ZaResult unevenCopy(const ZaDbEntity* source, const ZaGeMatrix3d& m, double startAngle, double endAngle,
                      const ZaGePoint3d& lineFrom, const ZaGePoint3d& lineTo, ZaSmartPtr<ZaDbEntity>& copy) const;
  /// Offset radius check and the plane-normal sign rule shared with the arc.
  static ZaResult offsetDistance(const ZaGeVector3d& own, const ZaGeVector3d& planeNormal, double& distance);

  double m_radius = 0.0;
  ZaGePoint3d m_center;
};

class ZaDbCircle : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCircle);
  ZaDbCircle();
  ZaDbCircle(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius);

  ZaGePoint3d center() const;
  void setCenter(const ZaGePoint3d& c);
  double radius() const;
  void setRadius(double r);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& v);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaGeMatrix3d getEcs() const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// An ellipse when the matrix scales the plane unevenly.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getArea(double& area) const override;
  ZaResult getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double distance,
                                           ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbCircleImpl* circleImpl() const { return static_cast<ZaDbCircleImpl*>(entityImpl()); }

 private:
  ZaRxObjectPtr makeArc(double start, double end) const;
};
