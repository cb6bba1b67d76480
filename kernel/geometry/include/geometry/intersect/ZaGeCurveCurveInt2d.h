// The public result of intersecting two 2D curves: isolated points with
// their parameters on both curves, and overlapping stretches.
#pragma once

#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve2d;
class ZaGePointOnCurve2d;
class ZaGeCurveCurveInt2dImpl;

/// Handle over a pooled ZaGeCurveCurveInt2dImpl. Nothing is computed when
/// the inputs are set: the first query that needs results runs the 2D
/// curve-curve intersector once and keeps its answers; setting inputs
/// again throws them away. The curves are borrowed and must outlive the
/// object; a curve changed in place is noticed only when set again. A
/// failed computation raises eGeneralModelingFailure through the error
/// hook. An index outside the results gives the origin, false, or leaves
/// the outputs as they were.
class ZaGeCurveCurveInt2d : public ZaGeEntity2d {
 public:
  ZaGeCurveCurveInt2d();
  ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2,
                      const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                      const ZaGeInterval& range2, const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt2d(const ZaGeCurveCurveInt2d& src);
  ZaGeCurveCurveInt2d& operator=(const ZaGeCurveCurveInt2d& src);
  ZaGeCurveCurveInt2d& operator=(const ZaGeEntity2d& src);

  const ZaGeCurve2d* curve1() const;
  const ZaGeCurve2d* curve2() const;
  void getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const;
  ZaGeTol tolerance() const;

  int numIntPoints() const;
  ZaGePoint2d intPoint(int index) const;
  void getIntParams(int index, double& param1, double& param2) const;
  /// Points the caller's curve point at the first (second) curve and the
  /// index's parameter on it.
  void getPointOnCurve1(int index, ZaGePointOnCurve2d& point) const;
  void getPointOnCurve2(int index, ZaGePointOnCurve2d& point) const;
  bool isTangential(int index) const;
  bool isTransversal(int index) const;
  double intPointTol(int index) const;

  int overlapCount() const;
  bool overlapDirection(int index) const;
  void getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const;

  ZaGeCurveCurveInt2d& changeCurveOrder();
  ZaGeCurveCurveInt2d& orderWrt1();
  ZaGeCurveCurveInt2d& orderWrt2();
  ZaGeCurveCurveInt2d& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2,
                           const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt2d& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                           const ZaGeInterval& range2, const ZaGeTol& tol = ZaGeContext::gTol);

 private:
  ZaGeCurveCurveInt2dImpl& impl() const;
};
