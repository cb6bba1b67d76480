// The ray (a half-line from its base point along its direction) and the
// construction line (without end both ways through its base point). The
// curve parameter is the signed distance from the base point.
#pragma once

#include "entities/curves/ZaDbCurve.h"

class ZaDbRayImpl : public ZaDbCurveImpl {
 public:
  /// The parameter of `p` by the first direction component not zero by
  /// 1e-10 (written before the test); eOk when `p` lies on the curve, as
  /// the ray (codirectional) or the line (parallel) takes it, or is the
  /// base point (parameter 0).
  ZaResult paramAtPoint(const ZaGePoint3d& p, double& param, bool bothWays) const;
  bool isOn(const ZaGePoint3d& p, bool bothWays) const;

  ZaGePoint3d m_basePoint;
  ZaGeVector3d m_unitDir = ZaGeVector3d::kZAxis;
};

class ZaDbXlineImpl : public ZaDbRayImpl {};

/// What the ray and the construction line share.
class ZaDbRayBase : public ZaDbCurve {
 public:
  ZaGePoint3d basePoint() const;
  void setBasePoint(const ZaGePoint3d& p);
  ZaGeVector3d unitDir() const;
  /// Stores the unit vector; one no longer than the equal-vector tolerance
  /// goes to the geometry error hook.
  void setUnitDir(const ZaGeVector3d& v);

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  bool isClosed() const override { return false; }
  bool isPeriodic() const override { return false; }
  ZaResult getEndParam(double& param) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getArea(double& area) const override;

 protected:
  using ZaDbCurve::ZaDbCurve;
  ZaDbRayImpl* rayImpl() const { return static_cast<ZaDbRayImpl*>(entityImpl()); }
  /// The DXF groups after the subclass marker `className`.
  ZaResult dxfOutRay(ZaDbDxfFiler* filer, const wchar_t* className) const;
  ZaResult dxfInRay(ZaDbDxfFiler* filer, const wchar_t* className, bool otherToEntity);
  /// The points of `params`; false when one is refused.
  bool pointsOf(const ZaArray<double>& params, ZaArray<ZaGePoint3d>& points) const;
};

class ZaDbRay : public ZaDbRayBase {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRay);
  ZaDbRay();

  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaResult getStartParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  /// eInvalidInput below -1e-10.
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// Lines from the base point through the points in the order given, then
  /// a copy of the ray from the last; a point off the ray changes nothing.
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};

class ZaDbXline : public ZaDbRayBase {
 public:
  ZA_DECLARE_MEMBERS(ZaDbXline);
  ZaDbXline();

  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaResult getStartParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// A ray back from the first point, lines between consecutive points, a
  /// ray on from the last; a point off the line changes nothing.
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};
