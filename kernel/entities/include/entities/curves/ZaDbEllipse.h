// The ellipse entity: a full ellipse or elliptical arc held as one geometry
// elliptic arc; its parameter is the eccentric anomaly.
#pragma once

#include <memory>

#include "entities/curves/ZaDbCurve.h"

class ZaGeEllipArc3d;

class ZaDb2dPolyline;
class ZaDbEllipse;

class ZaDbEllipseImpl : public ZaDbCurveImpl {
 public:
  ZaDbEllipseImpl();
  ~ZaDbEllipseImpl() override;
  ZaGeEllipArc3d& arc() { return *m_arc; }
  const ZaGeEllipArc3d& arc() const { return *m_arc; }
  /// Major radius times the major direction, and so on.
  ZaGeVector3d majorAxisInt() const;
  ZaGeVector3d minorAxisInt() const;
  double ratio() const;
  /// Sets the arc from its centre, major axis vector (non-zero), normal,
  /// ratio and parameters.
  void setFromAxis(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& normal, double ratio,
                   double startParam, double endParam);
  /// The ellipse's own DWG fields. Reading answers false (nothing set) for
  /// a ratio out of range without an audit; a zero major axis throws
  /// ZaError(eInvalidInput).
  void dwgOutEllipse(ZaDbDwgFiler* filer) const;
  bool dwgInEllipse(ZaDbDwgFiler* filer, const ZaDbObject* object);
  /// Zero major radius or equal parameters: reported, the ellipse erased
  /// when fixing (if resident); a ratio out of range: set to 1 or 1e-6.
  void audit(ZaDbObject* object, ZaAuditInfo* audit);
  /// The record's audit slot (the database audit and recovery): the
  /// entity's checks, then, for a resident record, the ones above.
  void audit(ZaAuditInfo* info) override;
  /// Reports a normal not perpendicular to the major axis through `audit`.
  static void reportNotPerpendicular(ZaAuditInfo* audit, const ZaDbObject* object, const ZaGeVector3d& normal);
  /// The ellipse as drawings before R13 can hold it: a new 2D polyline of
  /// straight segments in its plane with its properties, closed for a full
  /// ellipse, each chord within `deviation` of the curve (at most 10000
  /// segments; 64 without a positive deviation).
  static ZaSmartPtr<ZaDb2dPolyline> decomposeForR12(const ZaDbEllipse* ellipse, double deviation);

 private:
  std::unique_ptr<ZaGeEllipArc3d> m_arc;
};

class ZaDbEllipse : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEllipse);
  static constexpr double kRatioMin = 1e-7;
  static constexpr double kRatioMax = 1.0000000001;

  ZaDbEllipse();

  ZaGePoint3d center() const;
  void setCenter(const ZaGePoint3d& c);
  ZaGeVector3d normal() const;
  ZaGeVector3d majorAxis() const;
  ZaGeVector3d minorAxis() const;
  double majorRadius() const;
  double minorRadius() const;
  double radiusRatio() const;
  /// Throws ZaError(eInvalidInput) outside [1e-7, 1.0000000001].
  void setRadiusRatio(double ratio);
  /// For R12 and older: the 2D polyline of `ZaDbEllipseImpl::decomposeForR12`
  /// with the host's R12 save deviation, which takes the ellipse's place.
  using ZaDbCurve::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;
  double startAngle() const;
  double endAngle() const;
  ZaResult setStartAngle(double angle);
  ZaResult setEndAngle(double angle);
  ZaResult setStartParam(double param);
  ZaResult setEndParam(double param);
  double paramAtAngle(double angle) const;
  double angleAtParam(double param) const;
  void get(ZaGePoint3d& center, ZaGeVector3d& unitNormal, ZaGeVector3d& majorAxis, double& ratio,
           double& startAngle, double& endAngle) const;
  /// Throws ZaError(eInvalidInput) for a bad ratio, a zero normal or major
  /// axis, or a major axis not perpendicular to the normal (tolerance
  /// 1e-6); equal angles make a full ellipse.
  void set(const ZaGePoint3d& center, const ZaGeVector3d& unitNormal, const ZaGeVector3d& majorAxis, double ratio,
           double startAngle = 0.0, double endAngle = 6.283185307179586);

  static double paramFromAngle(double angle, double ratio);
  static double angleFromParam(double param, double ratio);
  /// Brings `p` into [base, base + 2pi] within `tol`.
  static void normalizeParam(double& p, double base, double tol);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  /// Any affine matrix; the axes are made principal again.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

  bool isClosed() const override;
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
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbEllipseImpl* ellipseImpl() const { return static_cast<ZaDbEllipseImpl*>(entityImpl()); }

 private:
  ZaRxObjectPtr piece(double from, double to) const;
};
