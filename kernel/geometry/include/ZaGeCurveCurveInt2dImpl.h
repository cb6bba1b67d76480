// Implementation object of the 2D curve-curve intersection result.
#pragma once

#include "ZaArray.h"
#include "ZaGeEntity2dImpl.h"
#include "ZaGeHeap.h"
#include "ZaGeInterval.h"

class ZaGeCurve2d;
class ZaGePointOnCurve2d;

/// Inputs (borrowed curves, intervals, tolerance) and the results computed
/// on the first query. The three overlap arrays always have the same length;
/// while `calculated` is false all result arrays are empty. Pooled.
class ZaGeCurveCurveInt2dImpl : public ZaGeEntity2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurveCurveInt2dImpl)

  struct IntersectionPoint {
    ZaGePoint2d point;
    double param1 = 0.0;
    double param2 = 0.0;
  };

  ZaGeCurveCurveInt2dImpl();
  ZaGeCurveCurveInt2dImpl(const ZaGeCurveCurveInt2dImpl& src);
  ZaGeCurveCurveInt2dImpl& operator=(const ZaGeCurveCurveInt2dImpl& src);
  ~ZaGeCurveCurveInt2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// Same kind, equal curves under `tol`, interval bounds within 1e-10.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;

  virtual const ZaGeCurve2d* curve1() const { return m_curve1; }
  virtual const ZaGeCurve2d* curve2() const { return m_curve2; }
  virtual void getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual ZaGeTol tolerance() const { return m_tol; }
  virtual int numIntPoints() const;
  virtual ZaGePoint2d intPoint(int index) const;
  virtual void getIntParams(int index, double& param1, double& param2) const;
  virtual void getPointOnCurve1(int index, ZaGePointOnCurve2d& point) const;
  virtual void getPointOnCurve2(int index, ZaGePointOnCurve2d& point) const;
  virtual bool isTangential(int index) const;
  virtual bool isTransversal(int index) const;
  virtual double intPointTol(int index) const;
  virtual int overlapCount() const;
  virtual bool overlapDirection(int index) const;
  virtual void getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual void changeCurveOrder();
  virtual void orderWrt1();
  virtual void orderWrt2();
  virtual void set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol);
  virtual void set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                   const ZaGeInterval& range2, const ZaGeTol& tol);

  static bool compParam1(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param1 < b.param1; }
  static bool compParam2(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param2 < b.param2; }

 private:
  /// Computes the results once; false when there are no curves.
  bool calculate() const;
  bool validPoint(int index) const;
  bool validOverlap(int index) const;

  const ZaGeCurve2d* m_curve1 = nullptr;
  const ZaGeCurve2d* m_curve2 = nullptr;
  ZaGeInterval m_range1;
  ZaGeInterval m_range2;
  ZaGeTol m_tol;
  mutable bool m_calculated = false;
  mutable ZaArray<IntersectionPoint> m_intPoints;
  mutable ZaArray<ZaGeInterval> m_overlapRanges1;
  mutable ZaArray<ZaGeInterval> m_overlapRanges2;
  mutable ZaArray<bool> m_overlapReversed;
};
