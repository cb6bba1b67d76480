// The arc entity: the circle record plus a start and an end angle, measured
// about the normal from the entity X axis; the angle is its parameter.
#pragma once

#include "entities/curves/ZaDbCircle.h"

class ZaDbArcImpl : public ZaDbCircleImpl {
 public:
  /// The circle's transform, then the angles of the moved end points;
  /// a mirroring matrix swaps them.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// End parameter: the end angle less the whole turns past the start.
  double endParam() const;
  /// The arc's own DWG fields (circle fields, then the two angles).
  void dwgOutArc(ZaDbDwgFiler* filer) const;
  void dwgInArc(ZaDbDwgFiler* filer, const ZaDbObjectId& id);

  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
};

class ZaDbArc : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbArc);
  ZaDbArc();
  ZaDbArc(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius, double startAngle, double endAngle);

  ZaGePoint3d center() const;
  void setCenter(const ZaGePoint3d& c);
  double radius() const;
  void setRadius(double r);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& v);

  double startAngle() const;
  double endAngle() const;
  /// Brings the angle into [0, 2pi) (a negative multiple of 2pi gives 2pi)
  /// and returns the stored value.
  double setStartAngle(double a);
  double setEndAngle(double a);
  static double normalizeAngle(double a);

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
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

  bool isClosed() const override { return false; }
  bool isPeriodic() const override { return false; }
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
  /// The area between the arc and its chord.
  ZaResult getArea(double& area) const override;
  ZaResult getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double distance,
                                           ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// Negates the normal; the angles become pi - end and pi - start.
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;
  /// A copy of the whole arc for any path.
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbArcImpl* arcImpl() const { return static_cast<ZaDbArcImpl*>(entityImpl()); }

 private:
  bool inRange(double p) const;
  ZaRxObjectPtr piece(double start, double end) const;
};
