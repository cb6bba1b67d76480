// Implementation object of the 3D curve-curve intersection result.
#pragma once

#include "ZaArray.h"
#include "ZaGeEntity3dImpl.h"
#include "ZaGeHeap.h"
#include "ZaGeInterval.h"
#include "ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGePointOnCurve3d;

/// Inputs (borrowed curves, intervals, tolerance) and the results computed
/// on the first query. The three overlap arrays always have the same length;
/// while `calculated` is false all result arrays are empty. Pooled.
class ZaGeCurveCurveInt3dImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurveCurveInt3dImpl)

  struct IntersectionPoint {
    ZaGePoint3d point;
    double param1 = 0.0;
    double param2 = 0.0;
  };

  ZaGeCurveCurveInt3dImpl();
  ZaGeCurveCurveInt3dImpl(const ZaGeCurveCurveInt3dImpl& src);
  ZaGeCurveCurveInt3dImpl& operator=(const ZaGeCurveCurveInt3dImpl& src);
  ~ZaGeCurveCurveInt3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind, equal curves under `tol`, bounds of the first interval
  /// within 1e-10, equal plane normals under `tol`.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;

  virtual const ZaGeCurve3d* curve1() const { return m_curve1; }
  virtual const ZaGeCurve3d* curve2() const { return m_curve2; }
  virtual void getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual ZaGeVector3d planeNormal() const { return m_planeNormal; }
  virtual ZaGeTol tolerance() const { return m_tol; }
  virtual int numIntPoints() const;
  virtual ZaGePoint3d intPoint(int index) const;
  virtual void getIntParams(int index, double& param1, double& param2) const;
  virtual void getPointOnCurve1(int index, ZaGePointOnCurve3d& point) const;
  virtual void getPointOnCurve2(int index, ZaGePointOnCurve3d& point) const;
  virtual bool isTangential(int index) const;
  virtual bool isTransversal(int index) const;
  virtual double intPointTol(int index) const;
  virtual int overlapCount() const;
  virtual bool overlapDirection(int index) const;
  virtual void getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const;
  virtual void changeCurveOrder();
  virtual void orderWrt1();
  virtual void orderWrt2();
  virtual void set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeVector3d& planeNormal,
                   const ZaGeTol& tol);
  virtual void set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                   const ZaGeInterval& range2, const ZaGeVector3d& planeNormal, const ZaGeTol& tol);

  static bool compParam1(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param1 < b.param1; }
  static bool compParam2(const IntersectionPoint& a, const IntersectionPoint& b) { return a.param2 < b.param2; }

 private:
  /// Computes the results once; false when there are no curves.
  bool calculate() const;
  bool validPoint(int index) const;
  bool validOverlap(int index) const;

  const ZaGeCurve3d* m_curve1 = nullptr;
  const ZaGeCurve3d* m_curve2 = nullptr;
  ZaGeInterval m_range1;
  ZaGeInterval m_range2;
  ZaGeVector3d m_planeNormal;
  ZaGeTol m_tol;
  mutable bool m_calculated = false;
  mutable ZaArray<IntersectionPoint> m_intPoints;
  mutable ZaArray<ZaGeInterval> m_overlapRanges1;
  mutable ZaArray<ZaGeInterval> m_overlapRanges2;
  mutable ZaArray<bool> m_overlapReversed;
};
