// The line entity: a segment between two world points with the normal and
// thickness of the planar base; the distance from the start is its
// parameter.
#pragma once

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"

class ZaDbLineImpl : public ZaDbCurveImpl, public ZaDb2dEntityImpl {
 public:
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// Both points, then the normal and thickness; every matrix is accepted.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// The line's own DWG fields (after the common entity data).
  void dwgOutLine(ZaDbDwgFiler* filer) const;
  void dwgInLine(ZaDbDwgFiler* filer, const ZaDbObjectId& id);

  ZaGePoint3d m_start;
  ZaGePoint3d m_end;
};

class ZaDbLine : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLine);
  ZaDbLine();
  ZaDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end);

  virtual ZaGePoint3d startPoint() const;
  virtual ZaGePoint3d endPoint() const;
  virtual double thickness() const;
  virtual ZaGeVector3d normal() const;
  void setStartPoint(const ZaGePoint3d& p);
  void setEndPoint(const ZaGePoint3d& p);
  void setThickness(double t);
  /// Throws ZaError(eInvalidInput) for a vector of length 1e-10 or less.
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
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;

  bool isClosed() const override { return false; }
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  /// Writes the point for every parameter of a non-degenerate line;
  /// eInvalidInput outside [0, length].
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
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbLineImpl* lineImpl() const { return static_cast<ZaDbLineImpl*>(entityImpl()); }

 private:
  /// Length and unit direction; false for a line of length exactly 0.
  bool direction(double& length, ZaGeVector3d& unit) const;
  ZaResult appendPieces(const std::vector<double>& cuts, double length, const ZaGeVector3d& unit,
                        ZaArray<ZaRxObjectPtr>& curves) const;
};
