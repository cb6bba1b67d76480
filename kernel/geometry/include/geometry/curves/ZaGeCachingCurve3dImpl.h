// Implementation objects of the two curve adapters of the linetype code:
// the caching curve (a polyline table of another curve) and the
// length-scaled curve (another curve with its lengths multiplied).
#pragma once

#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// Sample points, parameters and chord lengths of a source curve, taken
/// once at construction; points, first derivatives, lengths and parameters
/// at lengths come from the table alone. Operations that would change the
/// geometry throw ZaError(eNotImplementedYet); a parameter search on an
/// empty table, or more than equalVector outside it (3 samples or more),
/// throws ZaError(eDegenerateGeometry).
class ZaGeCachingCurve3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCachingCurve3dImpl)

  ZaGeCachingCurve3dImpl(const ZaGeCurve3d* source, double approxEps);
  ZaGeCachingCurve3dImpl(const ZaGeCachingCurve3dImpl& other);
  ZaGeCachingCurve3dImpl& operator=(const ZaGeCachingCurve3dImpl& other);
  ~ZaGeCachingCurve3dImpl() override;

  const ZaGeCurve3d* sourceCurve() const { return m_pSourceCurve; }
  virtual bool isOn(double* param, const ZaGePoint3d& point, const ZaGeTol& tol) const;
  using ZaGeCurve3dImpl::isOn;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  void getInterval(ZaGeInterval& range) const override;
  using ZaGeCurve3dImpl::getInterval;
  bool hasStartPoint(ZaGePoint3d& p) const override;
  bool hasEndPoint(ZaGePoint3d& p) const override;
  ZaGePoint3d evalPoint(double param) const override;
  ZaGePoint3d evalPoint(double param, int order, ZaGeVector3dArray& derivs) const override;
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  double length(double fromParam, double toParam, double tol) const override;
  using ZaGeCurve3dImpl::length;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& range) override;
  ZaGeCurve3dImpl& reverseParam() override;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::paramOf;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeCurve3dImpl::appendSamplePoints;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;

 private:
  const ZaGeCurve3d* m_pSourceCurve = nullptr;
  ZaGePoint3dArray m_points;
  ZaGeDoubleArray m_params;
  ZaGeDoubleArray m_lengths;
  unsigned m_nPoints = 0;
};

/// Another curve with every length multiplied by a factor: lengths and
/// parameters at lengths only. Operations that would change the geometry,
/// and points, throw ZaError(eNotImplementedYet).
class ZaGeLengthScaledCurve3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLengthScaledCurve3dImpl)

  ZaGeLengthScaledCurve3dImpl(const ZaGeCurve3d* curve, double scale) : m_pCurve(curve), m_scale(scale) {}
  ZaGeLengthScaledCurve3dImpl(const ZaGeLengthScaledCurve3dImpl& other) = default;
  ZaGeLengthScaledCurve3dImpl& operator=(const ZaGeLengthScaledCurve3dImpl& other) = default;
  ~ZaGeLengthScaledCurve3dImpl() override = default;

  virtual bool isOn(double* param, const ZaGePoint3d& point, const ZaGeTol& tol) const;
  using ZaGeCurve3dImpl::isOn;

  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  void getInterval(ZaGeInterval& range) const override;
  using ZaGeCurve3dImpl::getInterval;
  double length(double fromParam, double toParam, double tol) const override;
  using ZaGeCurve3dImpl::length;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& range) override;
  ZaGeCurve3dImpl& reverseParam() override;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::paramOf;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  bool hasStartPoint(ZaGePoint3d& p) const override;
  bool hasEndPoint(ZaGePoint3d& p) const override;
  ZaGePoint3d evalPoint(double param) const override;
  ZaGePoint3d evalPoint(double param, int order, ZaGeVector3dArray& derivs) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeCurve3dImpl::appendSamplePoints;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;

 private:
  const ZaGeCurve3d* m_pCurve;
  double m_scale;
};
