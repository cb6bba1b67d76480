// The implementation shared by the 2D and 3D composite curves: a chain of
// sub-curves held by shared pointers, parametrised by arc length.
#pragma once

#include <map>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/base/ZaSharedPtr.h"

/// A chain of sub-curves behaving as one curve. `Traits` selects the point,
/// vector, matrix, curve, line, point-on-curve and extents types and the
/// entity kinds of one dimension (ZaGeCompositeCurve2dTraits,
/// ZaGeCompositeCurve3dTraits).
///
/// Global parameter 0 is the start of the first sub-curve; each unit of
/// parameter is one unit of length along the chain, gaps between sub-curves
/// are skipped. Sub-curves are shared with whoever handed them in:
/// `transformBy` and `reverseParam` change them in place; copies are deep.
/// Setting a list drops line segments and arcs of no length and reports a
/// sub-curve without a bounded interval (eInvalidInput through the error
/// hook). A parameter on a joint belongs to the sub-curve ending there. A
/// chain whose ends meet (within 1e-5) wraps parameters outside [0, L];
/// an open one extends its first or last sub-curve.
template <class Traits>
class ZaGeCompositeCurveImpl : public Traits::CurveImpl {
 public:
  using Base = typename Traits::CurveImpl;
  using Point = typename Traits::Point;
  using Vector = typename Traits::Vector;
  using Matrix = typename Traits::Matrix;
  using Curve = typename Traits::Curve;
  using CurveImpl = typename Traits::CurveImpl;
  using EntityImpl = typename Traits::EntityImpl;
  using LineImpl = typename Traits::LineImpl;
  using PointOnCurve = typename Traits::PointOnCurve;
  using Extents = typename Traits::Extents;
  using PointArray = typename Traits::PointArray;
  using CurveList = ZaArray<ZaSharedPtr<Curve>>;

  ZaGeCompositeCurveImpl();
  /// Deep copy: new sub-curve objects, shared length and interval buffers.
  ZaGeCompositeCurveImpl(const ZaGeCompositeCurveImpl& src);
  ZaGeCompositeCurveImpl& operator=(const ZaGeCompositeCurveImpl& src);
  ~ZaGeCompositeCurveImpl() override;

  bool isEqualTo(const EntityImpl& other, const ZaGeTol& tol) const override;
  /// Rigid motions, mirrors and uniform scalings only; any other matrix
  /// leaves the composite unchanged.
  EntityImpl& transformBy(const Matrix& m) override;

  void getInterval(ZaGeInterval& range) const override;
  using Base::getInterval;
  CurveImpl& reverseParam() override;
  CurveImpl& setInterval() override;
  /// False (nothing changes) for an interval not bounded on both sides.
  bool setInterval(const ZaGeInterval& range) override;

  Point closestPointTo(const Curve& curve, const Point& p, const ZaGeTol& tol) const override;
  Point closestPointTo(const Curve& curve, const Point& p, double& param, const ZaGeInterval* range,
                       const ZaGeTol& tol) const override;
  using Base::closestPointTo;
  void getClosestPointTo(const Curve& curve, const Curve& other, PointOnCurve& resultThis,
                         PointOnCurve& resultOther, const ZaGeTol& tol) const override;
  using Base::getClosestPointTo;
  bool isOn(const Curve& curve, const Point& p, double& param, const ZaGeTol& tol) const override;
  using Base::isOn;
  double paramOf(const Curve& curve, const Point& p, const ZaGeTol& tol) const override;
  using Base::paramOf;
  bool isPeriodic(double& period) const override;
  bool isLinear(LineImpl& line, const ZaGeTol& tol) const override;
  /// `toParam - fromParam`: the parameter is arc length.
  double length(double fromParam, double toParam, double tol) const override;
  using Base::length;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  /// Two new composites holding the whole chain, cut by their intervals;
  /// none for a parameter outside the interval.
  void getSplitCurves(double param, Curve*& piece1, Curve*& piece2) const override;
  Extents getGeomExtents(const ZaGeInterval& range, const Matrix* transform) const override;
  bool hasStartPoint(Point& p) const override;
  bool hasEndPoint(Point& p) const override;
  Point midPoint(double fraction) const override;
  /// Point, unit tangent and curvature vector (derivatives by arc length);
  /// more than two derivatives throw ZaError(eNotImplementedYet).
  void evaluate(double param, int numDeriv, Vector* values) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, PointArray& points,
                          ZaGeDoubleArray* params) const override;
  using Base::appendSamplePoints;

  virtual void getCurveList(CurveList& curves) const;
  virtual const CurveList& getCurveList() const;
  virtual ZaGeCompositeCurveImpl& setCurveList(const CurveList& curves);
  /// The local parameter of sub-curve `index` at global `param`; index -1
  /// for a composite without sub-curves.
  virtual double globalToLocalParam(double param, int& index) const;
  /// Reports eInvalidInput and throws ZaError_InvalidIndex for an index
  /// outside the list.
  virtual double localToGlobalParam(double param, int index) const;

 protected:
  /// The sub-curves of a global range, the end ones cut to local bounds.
  struct Span {
    int first = 0;
    int last = -1;
    bool clipLow = false;
    bool clipHigh = false;
    double localLow = 0.0;
    double localHigh = 0.0;
  };

  void updateLengths();
  void updateLengthsAccum();
  double totalLength() const;
  bool isChainClosed() const;
  Span spanOf(const ZaGeInterval& range) const;
  ZaGeInterval spanInterval(const Span& span, int i) const;
  const CurveImpl& subImpl(int i) const;
  bool isDroppable(int i) const;
  void removeEntry(int i);
  void sampleSub(int i, double from, double to, double approxEps, PointArray& points, ZaGeDoubleArray* params) const;
  void sampleSpan(int i0, double t0, int i1, double t1, double approxEps, PointArray& points,
                  ZaGeDoubleArray* params) const;
  Extents subExtents(int i, double from, double to, const Matrix* transform) const;

  CurveList m_curveList;
  ZaGeDoubleArray m_lengths;
  std::map<double, unsigned> m_lengthsAccum;
  ZaArray<ZaGeInterval> m_intervals;
  ZaGeInterval m_interval;
};
