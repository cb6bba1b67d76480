// The public result of intersecting two 3D curves: isolated points with
// their parameters on both curves, and overlapping stretches.
#pragma once

#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGePointOnCurve3d;
class ZaGeCurveCurveInt3dImpl;

/// Handle over a pooled ZaGeCurveCurveInt3dImpl. Nothing is computed when
/// the inputs are set: the first query that needs results runs the 3D
/// curve-curve intersector once and keeps its answers; setting inputs
/// again throws them away. The curves are borrowed and must outlive the
/// object; a curve changed in place is noticed only when set again. A
/// failed computation raises eGeneralModelingFailure through the error
/// hook. An index outside the results gives the origin, false, or leaves
/// the outputs as they were. The plane normal is kept, returned and
/// compared; the computation does not use it.
class ZaGeCurveCurveInt3d : public ZaGeEntity3d {
 public:
  ZaGeCurveCurveInt3d();
  ZaGeCurveCurveInt3d(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                      const ZaGeVector3d& planeNormal,
                      const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt3d(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                      const ZaGeInterval& range2, const ZaGeVector3d& planeNormal,
                      const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt3d(const ZaGeCurveCurveInt3d& src);
  ZaGeCurveCurveInt3d& operator=(const ZaGeCurveCurveInt3d& src);
  ZaGeCurveCurveInt3d& operator=(const ZaGeEntity3d& src);

  const ZaGeCurve3d* curve1() const;
  const ZaGeCurve3d* curve2() const;
  void getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const;
  ZaGeVector3d planeNormal() const;
  ZaGeTol tolerance() const;

  int numIntPoints() const;
  ZaGePoint3d intPoint(int index) const;
  void getIntParams(int index, double& param1, double& param2) const;
  /// Points the caller's curve point at the first (second) curve and the
  /// index's parameter on it.
  void getPointOnCurve1(int index, ZaGePointOnCurve3d& point) const;
  void getPointOnCurve2(int index, ZaGePointOnCurve3d& point) const;
  bool isTangential(int index) const;
  bool isTransversal(int index) const;
  double intPointTol(int index) const;

  int overlapCount() const;
  bool overlapDirection(int index) const;
  void getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const;

  ZaGeCurveCurveInt3d& changeCurveOrder();
  ZaGeCurveCurveInt3d& orderWrt1();
  ZaGeCurveCurveInt3d& orderWrt2();
  ZaGeCurveCurveInt3d& set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                           const ZaGeVector3d& planeNormal,
                           const ZaGeTol& tol = ZaGeContext::gTol);
  ZaGeCurveCurveInt3d& set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                           const ZaGeInterval& range2, const ZaGeVector3d& planeNormal,
                           const ZaGeTol& tol = ZaGeContext::gTol);

 private:
  ZaGeCurveCurveInt3dImpl& impl() const;
};
