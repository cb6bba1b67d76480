// The implementation shared by the 2D and 3D curve-curve intersection
// results: borrowed inputs, lazily computed points and overlaps, indexed
// queries and reordering.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeInterval.h"

/// Inputs (borrowed curves, intervals, tolerance) and the results computed
/// on the first query. `Traits` selects the point, curve, point-on-curve,
/// entity implementation and intersector types of one dimension. The three
/// overlap arrays always have the same length; while `calculated` is false
/// all result arrays are empty.
template <class Traits>
class ZaGeCurveCurveIntImpl : public Traits::EntityImpl {
 public:
  using Point = typename Traits::Point;
  using Curve = typename Traits::Curve;
  using PointOnCurve = typename Traits::PointOnCurve;

  struct IntersectionPoint {
    Point point;
    double param1 = 0.0;
    double param2 = 0.0;
  };

  ZaGeCurveCurveIntImpl();
  ZaGeCurveCurveIntImpl(const ZaGeCurveCurveIntImpl& src);
  ZaGeCurveCurveIntImpl& operator=(const ZaGeCurveCurveIntImpl& src);

  virtual const Curve* curve1() const { return m_curve1; }
  virtual const Curve* curve2() const { return m_curve2; }
  virtual void getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual ZaGeTol tolerance() const { return m_tol; }
  virtual int numIntPoints() const;
  virtual Point intPoint(int index) const;
  virtual void getIntParams(int index, double& param1, double& param2) const;
  virtual void getPointOnCurve1(int index, PointOnCurve& point) const;
  virtual void getPointOnCurve2(int index, PointOnCurve& point) const;
  virtual bool isTangential(int index) const;
  virtual bool isTransversal(int index) const;
  virtual double intPointTol(int index) const;
  virtual int overlapCount() const;
  virtual bool overlapDirection(int index) const;
  virtual void getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual void changeCurveOrder();
  virtual void orderWrt1();
  virtual void orderWrt2();

  static bool compParam1(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param1 < b.param1; }
  static bool compParam2(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param2 < b.param2; }

 protected:
  /// Stores the inputs and drops any computed results.
  void setInputs(const Curve& curve1, const Curve& curve2, const ZaGeInterval& range1, const ZaGeInterval& range2,
                 const ZaGeTol& tol);
  /// Same curves under `tol` (or the same null pointers) and the first
  /// interval's bounds within 1e-10; the second interval too when
  /// `withRange2`.
  bool inputsEqual(const ZaGeCurveCurveIntImpl& o, const ZaGeTol& tol, bool withRange2) const;

 private:
  /// Computes the results once; false when there are no curves.
  bool calculate() const;
  bool validPoint(int index) const;
  bool validOverlap(int index) const;
  void clearResults() const;

  const Curve* m_curve1 = nullptr;
  const Curve* m_curve2 = nullptr;
  ZaGeInterval m_range1;
  ZaGeInterval m_range2;
  ZaGeTol m_tol;
  mutable bool m_calculated = false;
  mutable ZaArray<IntersectionPoint> m_intPoints;
  mutable ZaArray<ZaGeInterval> m_overlapRanges1;
  mutable ZaArray<ZaGeInterval> m_overlapRanges2;
  mutable ZaArray<bool> m_overlapReversed;
};
