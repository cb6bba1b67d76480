// The DGN B-spline curve elements (2D and 3D) and their component elements:
// the poles, the knots and the weights. A curve's parameters are
// normalised: 0 at the start of its knot range, 1 at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/bspline/ZaDgBSplineRecords.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "geometry/basics/ZaGeKnotVector.h"

// ----- Components -----
template <class Record>
class ZaDgBSplinePolesBody : public ZaDgElement {
 public:
  using ZaDgElement::ZaDgElement;
  Record* poles() const { return static_cast<Record*>(m_pImpl); }
  /// Index past the list: ZaError(eInvalidIndex).
  ZaGePoint3d getVertexAt(std::uint32_t i) const { return poles()->GetPole(i); }
  void setVertexAt(std::uint32_t i, const ZaGePoint3d& p);
  std::uint32_t getVerticesCount() const { return poles()->GetCount(); }
  void setVerticesCount(std::uint32_t n);
};

class ZaDgBSplinePoles2d : public ZaDgBSplinePolesBody<EBSplinePoles2D> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplinePoles2d);
  ZaDgBSplinePoles2d();
  explicit ZaDgBSplinePoles2d(ZaDgElementImpl* record) : ZaDgBSplinePolesBody(record) {}
};

class ZaDgBSplinePoles3d : public ZaDgBSplinePolesBody<EBSplinePoles3D> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplinePoles3d);
  ZaDgBSplinePoles3d();
  explicit ZaDgBSplinePoles3d(ZaDgElementImpl* record) : ZaDgBSplinePolesBody(record) {}
};

class ZaDgBSplineKnots : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplineKnots);
  ZaDgBSplineKnots();
  explicit ZaDgBSplineKnots(ZaDgElementImpl* record) : ZaDgElement(record) {}
  EBSplineKnots* knots() const { return static_cast<EBSplineKnots*>(m_pImpl); }
  void getKnotAt(std::uint32_t i, double& value) const { knots()->GetKnot(i, &value); }
  void setKnotAt(std::uint32_t i, double value);
  std::uint32_t getKnotsCount() const { return knots()->GetCount(); }
  void setKnotsCount(std::uint32_t n);
  /// The default knots (see EBSplineKnots::createKnotsByDefault); a
  /// combination it refuses throws ZaError(eInvalidInput), knots unchanged.
  void createByDefault(bool closed, bool full, std::uint32_t poles, std::uint32_t order);
};

class ZaDgBSplineWeights : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplineWeights);
  ZaDgBSplineWeights();
  explicit ZaDgBSplineWeights(ZaDgElementImpl* record) : ZaDgElement(record) {}
  EBSplineWeights* weights() const { return static_cast<EBSplineWeights*>(m_pImpl); }
  void getWeightAt(std::uint32_t i, double& value) const { weights()->GetWeight(i, &value); }
  void setWeightAt(std::uint32_t i, double value);
  std::uint32_t getWeightsCount() const { return weights()->GetCount(); }
  void setWeightsCount(std::uint32_t n);
};

// ----- Curves -----
class ZaDgBSplineCurve2d;
class ZaDgBSplineCurve3d;

/// Hooks through which a host answers the parameter of a point and the
/// area of a B-spline curve in place of the curve itself; this library
/// attaches none.
class ZaDgBSplineCurve2dPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBSplineCurve2dPE);
  virtual ZaResult getParamAtPoint(const ZaDgBSplineCurve2d* curve, const ZaGePoint3d& point,
                                   double& param) const = 0;
  virtual ZaResult getArea(const ZaDgBSplineCurve2d* curve, double& area) const = 0;
};

class ZaDgBSplineCurve3dPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBSplineCurve3dPE);
  virtual ZaResult getParamAtPoint(const ZaDgBSplineCurve3d* curve, const ZaGePoint3d& point,
                                   double& param) const = 0;
  virtual ZaResult getArea(const ZaDgBSplineCurve3d* curve, double& area) const = 0;
};

/// Registration of the two extensions (before the curve elements' own),
/// and removal.
void zadgInitBSplineCurvePEClasses();
void zadgUninitBSplineCurvePEClasses();

/// The curve interface of both B-spline curve classes. A 2D curve holds its
/// points with z 0.
template <class Base, class Record, int Dim>
class ZaDgBSplineCurveBody : public Base {
 public:
  using Base::Base;
  using Base::getFirstDeriv;
  using Base::getSecondDeriv;
  using Base::getSplitCurves;
  Record* bspline() const { return static_cast<Record*>(this->m_pImpl); }

  bool getCurveDisplayFlag() const { return bspline()->getCurveDisplayFlag(); }
  void setCurveDisplayFlag(bool on);
  bool getPolygonDisplayFlag() const { return bspline()->getPolyDisplayFlag(); }
  void setPolygonDisplayFlag(bool on);
  bool isRational() const { return bspline()->getRationalFlag(); }
  std::uint32_t getOrder() const { return std::uint32_t(bspline()->getOrder()); }
  bool hasFitData() const { return bspline()->getFitDataFlag(); }
  bool getHoleFlag() const { return this->getHbitFlag(); }
  /// Needs write access.
  void setHoleFlag(bool hole);
  bool getClosedFlag() const { return isClosed(); }
  /// Closes or opens the curve over the same poles (a fit curve over the
  /// same fit points); eOk without change for the current value. Needs
  /// write access.
  ZaResult setClosedFlag(bool closed);
  bool isClosed() const override { return bspline()->getClosedFlag(); }
  /// Whether the curve is periodic; false without one.
  bool isPeriodic() const override;
  /// True without a curve or without control points.
  bool isNull() const;

  /// The cached curve built when stale: eOk, or eDegenerateGeometry.
  ZaResult generateGeCurve(ZaGeNurbCurve3d& curve) const;
  /// order, rational and closed from the flags; the poles and weights as
  /// stored when the curve has as many, else the curve's; the curve's
  /// knots with periodic ends for a closed curve.
  ZaResult getNurbsData(std::uint32_t& order, bool& rational, bool& closed, std::vector<ZaGePoint3d>& poles,
                        ZaGeKnotVector& knots, std::vector<double>& weights) const;
  /// The curve's knots as callers see them (empty without a curve).
  ZaGeKnotVector getKnots() const;
  std::uint32_t numControlPoints() const;
  ZaResult getControlPointAt(std::uint32_t i, ZaGePoint3d& point) const;
  std::uint32_t numFitPoints() const;
  ZaResult getFitPointAt(std::uint32_t i, ZaGePoint3d& point) const;
  ZaResult getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const;
  /// The fit points, order 4, whether either tangent has a length, the
  /// tangents and whether the knots are uniform; eWrongObjectType for a
  /// plain curve.
  ZaResult getFitData(std::vector<ZaGePoint3d>& points, std::uint32_t& order, bool& tangentsExist,
                      ZaGeVector3d& start, ZaGeVector3d& end, bool& uniform) const;
  /// 1.0 for a curve without weights and an index past them.
  double weightAt(std::uint32_t i) const;
  /// Sets a plain curve: knots in stored or full form (stored compressed),
  /// one weight per pole for a rational curve. eInvalidInput for an order
  /// outside 2..26 or fewer poles than the order. Needs write access.
  ZaResult setNurbsData(std::uint32_t order, bool rational, bool closed, const std::vector<ZaGePoint3d>& poles,
                        const ZaGeKnotVector& knots, const std::vector<double>& weights);

  ZaDgCurveView curveView() const override;
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  /// eInvalidInput also when the closest point is not the given one; an
  /// extension attached to the class answers instead of the curve.
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  /// An extension attached to the class answers instead of the curve.
  ZaResult getArea(double& area) const override;
  /// The poles, weights and knots (or fit points and tangents) the other
  /// way. Needs write access.
  ZaResult reverseCurve() override;
  /// A copy of the cached curve.
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  /// Takes a NURBS curve's definition (as an open curve); another kind
  /// gives eWrongObjectType.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// New curves of this one's class and properties between the sorted
  /// normalised parameters; parameters at the ends and repeats within 1e-10
  /// are passed over.
  ZaResult getSplitCurves(const ZaGeDoubleArray& params, ZaArray<ZaRxObjectPtr>& curves) const override;

 protected:
  /// The curve in the other dimension: the header through `filer`, the
  /// poles as poles of `polesClass`, the knots and weights as they are.
  ZaDgElementPtr convertDimension(ZaRxClass* curveClass, ZaRxClass* polesClass, ZaDg::FilerType filer) const;
  /// Closed curves add 0x40.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// The curve (exact when open, a sampled outline when closed, filled as
  /// the traits ask) and, when asked for, the control polygon.
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;

 private:
  const ZaGeNurbCurve3d* curve() const { return bspline()->getGeCurvePtr(true); }
  /// The curve parameter of a normalised one and back.
  double toCurve(const ZaGeNurbCurve3d& c, double u) const;
  double toNormal(const ZaGeNurbCurve3d& c, double t) const;
  void drawControlPolygon(ZaGiWorldDraw* draw) const;
  /// A 3D curve of a thickness: its samples as a polyline along the
  /// extrusion normal.
  void drawThick(ZaGiWorldDraw* draw, const ZaGeNurbCurve3d& curve) const;
};

class ZaDgBSplineCurve2d : public ZaDgBSplineCurveBody<ZaDgCurveElement2d, EBSpline2D, 2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplineCurve2d);
  ZaDgBSplineCurve2d();
  explicit ZaDgBSplineCurve2d(ZaDgElementImpl* record) : ZaDgBSplineCurveBody(record) {}
  /// The 3D curve: poles with z 0, the same knots and weights.
  ZaDgElementPtr convertTo3d() const override;
};

class ZaDgBSplineCurve3d : public ZaDgBSplineCurveBody<ZaDgCurveElement3d, EBSpline3D, 3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgBSplineCurve3d);
  ZaDgBSplineCurve3d();
  explicit ZaDgBSplineCurve3d(ZaDgElementImpl* record) : ZaDgBSplineCurveBody(record) {}
  /// The 2D curve: z of the poles dropped.
  ZaDgElementPtr convertTo2d() const override;
};

/// Registration of the pole classes (before the point strings) and of the
/// knots, curve and weights classes (after them), and removal.
void zadgInitBSplinePoleClasses();
void zadgInitBSplineCurveClasses();
void zadgUninitBSplineCurveClasses();
void zadgUninitBSplinePoleClasses();
