// The curve entity base: one interface for parameterised curves (start and
// end, points, parameters and distances, derivatives, area, offsets,
// splitting, reversal and conversion to and from geometry curves), and the
// protocol extension through which a host adds curve algorithms.
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/entity/ZaDbEntity.h"

class ZaGeCurve3d;
class ZaGePlane;
class ZaGeMatrix3d;
class ZaDbVertex;

namespace ZaDb {
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
}

/// The record of a curve: no fields of its own.
class ZaDbCurveImpl : public ZaDbEntityImpl {};

/// The abstract curve. Outputs are written only as each operation says.
class ZaDbCurve : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCurve);
  ZaDbCurve();
  explicit ZaDbCurve(ZaDbCurveImpl* impl);

  /// The plane of a planar curve (the entity base has `isPlanar` and `getEcs`).
  virtual ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;

  /// Start and end point equal within the global tolerance.
  virtual bool isClosed() const;
  virtual bool isPeriodic() const { return false; }
  virtual ZaResult getStartParam(double& param) const = 0;
  virtual ZaResult getEndParam(double& param) const = 0;
  virtual ZaResult getStartPoint(ZaGePoint3d& point) const = 0;
  virtual ZaResult getEndPoint(ZaGePoint3d& point) const = 0;
  virtual ZaResult getPointAtParam(double param, ZaGePoint3d& point) const = 0;
  virtual ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const = 0;
  virtual ZaResult getDistAtParam(double param, double& dist) const = 0;
  virtual ZaResult getParamAtDist(double dist, double& param) const = 0;
  virtual ZaResult getDistAtPoint(const ZaGePoint3d& point, double& dist) const;
  virtual ZaResult getPointAtDist(double dist, ZaGePoint3d& point) const;
  virtual ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const = 0;
  virtual ZaResult getFirstDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const;
  virtual ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const;
  virtual ZaResult getSecondDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const;
  virtual ZaResult getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& point, bool extend = false) const;
  virtual ZaResult getClosestPointTo(const ZaGePoint3d& given, const ZaGeVector3d& direction, ZaGePoint3d& point,
                                     bool extend = false) const;
  virtual ZaResult getSpline(ZaSmartPtr<ZaDbEntity>& spline) const;
  virtual ZaResult extend(double newParam);
  virtual ZaResult extend(bool extendStart, const ZaGePoint3d& toPoint);
  virtual ZaResult getArea(double& area) const;
  virtual ZaResult getOrthoProjectedCurve(const ZaGePlane& plane, ZaSmartPtr<ZaDbCurve>& curve) const;
  virtual ZaResult getProjectedCurve(const ZaGePlane& plane, const ZaGeVector3d& direction,
                                     ZaSmartPtr<ZaDbCurve>& curve) const;
  virtual ZaResult getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double distance,
                                                   ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult reverseCurve();
  /// A new geometry curve owned by the caller.
  virtual ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const;
  virtual ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                                    double tol = 1e-10);
  virtual int findVertexIndex(const ZaDbVertex*) const { return 0; }

  /// Snap points of the curve (every candidate; the caller keeps the one
  /// nearest to its aim): end points of each segment (none on a closed
  /// circle or ellipse), midpoints by length, centres and quadrants of
  /// circular and elliptical pieces, perpendicular feet and tangent points
  /// from `lastPoint`, the point nearest to `pickPoint`, the start point.
  /// A marker naming segment i of a polyline (i from 1) keeps the points
  /// to that segment. Other modes add nothing; all give eOk.
  ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                             const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                             ZaGePoint3dArray& points) const override;
  /// The form above; the insertion transform is not used.
  ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                             const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                             const ZaGeMatrix3d& insertionXform) const override;

  /// A new curve entity (no database) of the kind that fits `geCurve`,
  /// filled through its setFromZaGeCurve. eNotImplementedYet for a kind
  /// without an entity here (nothing is made then).
  static ZaResult createFromZaGeCurve(const ZaGeCurve3d& geCurve, ZaSmartPtr<ZaDbCurve>& curve,
                                      const ZaGeVector3d* normal = nullptr, double tol = 1e-10);

 protected:
  /// The attached extension's offset, or eNotImplementedYet.
  ZaResult peOffset(double distance, ZaArray<ZaRxObjectPtr>& curves) const;
  ZaResult peOffsetGivenNormal(const ZaGeVector3d& normal, double distance, ZaArray<ZaRxObjectPtr>& curves) const;
  /// A new entity for one offset piece, with this curve's properties.
  ZaResult makeOffsetPiece(const ZaGeCurve3d& piece, ZaSmartPtr<ZaDbCurve>& out) const;
};

/// Curve algorithms a host attaches to a curve class.
class ZaDbCurvePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCurvePE);
  virtual ZaResult getOrthoProjectedCurve(const ZaDbCurve* curve, const ZaGePlane& plane,
                                          ZaSmartPtr<ZaDbCurve>& out) const = 0;
  virtual ZaResult getProjectedCurve(const ZaDbCurve* curve, const ZaGePlane& plane, const ZaGeVector3d& direction,
                                     ZaSmartPtr<ZaDbCurve>& out) const = 0;
  virtual ZaResult getOffsetCurves(const ZaDbCurve*, double, ZaArray<ZaRxObjectPtr>&) const {
    return eNotImplementedYet;
  }
  virtual ZaResult getOffsetCurvesGivenPlaneNormal(const ZaDbCurve*, const ZaGeVector3d&, double,
                                                   ZaArray<ZaRxObjectPtr>&) const {
    return eNotImplementedYet;
  }
  virtual ZaResult getSplitCurves(const ZaDbCurve*, const ZaArray<double>&, ZaArray<ZaRxObjectPtr>&) const {
    return eNotImplementedYet;
  }
  virtual ZaResult getSplitCurves(const ZaDbCurve*, const ZaArray<ZaGePoint3d>&, ZaArray<ZaRxObjectPtr>&) const {
    return eNotImplementedYet;
  }
  virtual ZaResult extend(ZaDbCurve* curve, double newParam) const = 0;
  virtual ZaResult extend(ZaDbCurve* curve, bool extendStart, const ZaGePoint3d& toPoint) const = 0;
  virtual ZaResult getSpline(const ZaDbCurve* curve, ZaSmartPtr<ZaDbEntity>& spline) const = 0;
  virtual ZaResult getClosestPointTo(const ZaDbCurve* curve, const ZaGePoint3d& given, ZaGePoint3d& point,
                                     bool extend) const = 0;
  virtual ZaResult getClosestPointTo(const ZaDbCurve* curve, const ZaGePoint3d& given,
                                     const ZaGeVector3d& direction, ZaGePoint3d& point, bool extend) const = 0;
};
