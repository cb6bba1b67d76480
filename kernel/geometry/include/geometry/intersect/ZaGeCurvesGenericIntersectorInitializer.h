// Preparation of a numeric curve-curve search: the curves (trimmed copies
// where their own interval differs from the range asked for, infinite lines
// clipped to a window around the other curve) and the points known in
// advance where they meet.
#pragma once

#include <memory>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/intersect/ZaGeCurvesIntersection.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/intersect/ZaGeIntersectionElement.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve3d;
class ZaGeCurvesGenericIntersector;

/// One known meeting point: its parameters on each curve (a closed curve's
/// seam has two) and whether it lies inside both curves' ranges.
struct ZaGeCurvesPoint : ZaGeIntersectionElement {
  ZaArray<double> curveParams[2];
  ZaGePoint3d point;
  bool isInternal = false;
};

/// Serves one search: construct with the search, `initCurves`, run the
/// search, read its results and `intersections()` (a point record per
/// inherited parameter pair handed over), destroy both. Must outlive the
/// search's run: it owns the curve copies and the ZaGeCurvesPoint records
/// the search refers to.
class ZaGeCurvesGenericIntersectorInitializer {
 public:
  struct SpecialPoint {
    ZaGePoint3d point;
    double param = 0.0;
    bool isInternal = false;
  };
  using SpecialPoints = ZaArray<SpecialPoint>;

  ZaGeCurvesGenericIntersectorInitializer(ZaGeCurvesGenericIntersector& intersector, const ZaGeTol& tol,
                                          bool detectSelfIntersections);
  ~ZaGeCurvesGenericIntersectorInitializer();
  ZaGeCurvesGenericIntersectorInitializer(const ZaGeCurvesGenericIntersectorInitializer&) = delete;
  ZaGeCurvesGenericIntersectorInitializer& operator=(const ZaGeCurvesGenericIntersectorInitializer&) = delete;

  void initCurves(const ZaGeCurve3d* const curves[2], const ZaGeRange* const ranges[2], bool unboundedMode,
                  bool extendedAlgorithm);
  const ZaGeCurvesIntersectionArray& intersections() const { return m_intersections; }
  const ZaArray<ZaGeCurvesPoint*>& points() const { return m_points; }

  void addUniqueSpecialPoint(SpecialPoints& list, const ZaGePoint3d& point, double param, bool isInternal,
                             double paramTol) const;
  void addInheritedPoint(double param0, double param1, const ZaGePoint3d& point, bool isInternal,
                         bool addToIntersector);
  /// The stretches of `interval` left after walking away from t0 on both
  /// sides until the curve leaves the tolerance ball around `point`.
  static ZaArray<ZaGeInterval> removeNeighborhood(double t0, const ZaGePoint3d& point, const ZaGeInterval& interval,
                                                  const ZaGeCurve3d* curve, const ZaGeTol& tol, double paramTol);
  /// Every parameter of `interval` at which the curve passes through `point`.
  static ZaArray<double> fullParamOf(const ZaGePoint3d& point, const ZaGeCurve3d* curve,
                                    const ZaGeInterval& interval, const ZaGeTol& tol, double paramTol);

 private:
  const ZaGeCurve3d* setCurves(const ZaGeCurve3d* const curves[2], const ZaGeRange* const ranges[2],
                               bool unboundedMode, int i);
  bool clipInfiniteLines(const ZaGeRange* const ranges[2]);
  void collectEndPoints();
  void collectSpecialPoints();
  void specialPointsOf(int i, SpecialPoints& list);
  void addSelfIntersectionPoints(int i, SpecialPoints& list);
  void crossStep(int i, const SpecialPoints& list);
  void handOver();

  ZaArray<ZaGeCurvesPoint*> m_points;
  ZaGeCurvesGenericIntersector& m_intersector;
  ZaGeCurvesIntersectionArray m_intersections;
  std::unique_ptr<ZaGeCurve3d> m_ownedCurves[2];
  ZaGeTol m_tol;
  bool m_detectSelfIntersections = false;
  bool m_canSelfIntersect[2] = {false, false};
  double m_paramTol[2] = {-1.0, -1.0};
  const ZaGeCurve3d* m_curves[2] = {nullptr, nullptr};
  ZaGeRange m_work[2];
  ZaGeExtents3d m_boxes[2];
};
