// Where a curve meets itself within a parameter range: crossings, touchings
// and stretches it runs over twice.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

/// One place where the curve meets itself: a point there and the curve's
/// parameters that meet at it, each with the stretch around it that
/// belongs to the place (at least two entries).
template <class P>
struct ZaGeCurveSelfIntersectionT {
  P point;
  ZaArray<double> params;
  ZaArray<ZaGeRange> ranges;

  ZaGeCurveSelfIntersectionT() = default;
  ZaGeCurveSelfIntersectionT(const P& p, double a, double b, const ZaGeRange& ra, const ZaGeRange& rb) : point(p) {
    params.append(a);
    params.append(b);
    ranges.append(ra);
    ranges.append(rb);
  }
};

class ZaGeAllocator;
class ZaGeCurve2d;
class ZaGeCurve3d;
class ZaGeCurvesIntersector;
struct ZaGeSubCurveEx;

/// The point type of the records of a curve type.
template <class C>
struct ZaGeCurveSelfIntersectionPoint;
template <>
struct ZaGeCurveSelfIntersectionPoint<ZaGeCurve3d> {
  using type = ZaGePoint3d;
};
template <>
struct ZaGeCurveSelfIntersectionPoint<ZaGeCurve2d> {
  using type = ZaGePoint2d;
};

/// A plain stack object: `setCurve`, `setTolerance`, optionally
/// `setStopAtFirstFoundIntersection`, `run`, `getSelfIntersections`. The
/// range is halved down to 8 levels; pieces whose tangent cone (from their
/// bounding points) is narrower than 90 degrees cannot meet themselves and
/// are not split; sibling halves whose boxes meet are intersected with the
/// curve-curve intersector (closed forms first, then the generic path on
/// NURBS forms of the halves). A curve kind without bounding points is
/// examined through its NURBS form. `run` catches every failure and returns
/// false, keeping the records found. A 2D curve is examined as its 3D form
/// in the plane z = 0.
template <class C>
class ZaGeCurveSelfIntersectionDetectorT {
 public:
  using P = typename ZaGeCurveSelfIntersectionPoint<C>::type;
  using Record = ZaGeCurveSelfIntersectionT<P>;

  void setCurve(const C* curve, const ZaGeRange& range) {
    m_curve = curve;
    m_range = range;
  }
  void setTolerance(const ZaGeTol& tol) { m_tol = tol; }
  void setStopAtFirstFoundIntersection(bool on) { m_stopAtFirst = on; }
  const ZaArray<Record>& getSelfIntersections() const { return m_records; }
  bool run();

 private:
  bool runInternal();
  bool runDetection();
  bool runThroughNurbs();
  bool runRecursiveGeneric(ZaGeSubCurveEx& piece, ZaGeAllocator& alloc, int depth);
  bool splitPiece(const ZaGeSubCurveEx& piece, ZaGeSubCurveEx& left, ZaGeSubCurveEx& right, ZaGeAllocator& alloc,
                  unsigned& usable) const;
  bool intersectHalves(const ZaGeRange& left, const ZaGeRange& right);
  bool runAttempt(const ZaGeRange& left, const ZaGeRange& right, int attempt, bool& ran);
  void setIntersectorSettings(ZaGeCurvesIntersector& intersector, int attempt) const;
  void handleSelfIntersection(const P& point, double a, double b, const ZaGeRange& ra, const ZaGeRange& rb);

  const C* m_curve = nullptr;
  ZaGeRange m_range{-1e100, 1e100};
  ZaGeTol m_tol{1e-10};
  double m_curveLength = 0.0;
  double m_paramTol = 0.0;
  double m_nearPointTol = 0.0;
  bool m_stopAtFirst = false;
  ZaArray<Record> m_records;
};

using ZaGeCurveSelfIntersection3d = ZaGeCurveSelfIntersectionT<ZaGePoint3d>;
using ZaGeCurveSelfIntersection2d = ZaGeCurveSelfIntersectionT<ZaGePoint2d>;
using ZaGeCurveSelfIntersectionDetector3d = ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve3d>;
using ZaGeCurveSelfIntersectionDetector2d = ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve2d>;

template <>
bool ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve2d>::run();

extern template class ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve3d>;
