// The numeric curve-curve search for pairs without a closed form, with
// known meeting points (inherited points) handed in beforehand.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/intersect/ZaGeCurvesIntersection.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve3d;
class ZaGeIntersectionElement;
class ZaGePoint3d;
class ZaGeStackAllocator;
class ZaGeSubCurve;

/// A plain object for one run: set both curves and their ranges, the
/// tolerance, any inherited points and the options, `run`, then read the
/// point results (`getPoint`) and the overlap results (`getCurve`, with the
/// elements of the inherited points at their ends). Both curves are cut at
/// the range ends and the inherited points; stretches between two cuts that
/// the curves share are the overlaps, the rest (less a neighbourhood of
/// every cut) is broken into pre-curves and searched pair by pair by
/// subdivision with box and separation tests and Newton refinement.
/// Inherited points are never reported as point results. Failures are
/// thrown as ZaError.
class ZaGeCurvesGenericIntersector {
 public:
  struct InheritedPoint {
    double param0 = 0.0;
    double param1 = 0.0;
    ZaGeIntersectionElement* element = nullptr;
    double width = 0.0;
  };
  struct AddedCurve {
    ZaGeCurvesIntersection record;
    ZaGeIntersectionElement* start = nullptr;
    ZaGeIntersectionElement* end = nullptr;
  };
  struct RangePair {
    ZaGeRange range0;
    ZaGeRange range1;
  };
  /// A cut of one curve: its parameter, the inherited points there and the
  /// neighbourhood in which they are taken to lie.
  struct SplitPoint {
    double param = 0.0;
    ZaArray<int> inherited;
    ZaGeRange range;
  };

  ZaGeCurvesGenericIntersector() = default;
  ZaGeCurvesGenericIntersector(const ZaGeCurvesGenericIntersector&) = delete;
  ZaGeCurvesGenericIntersector& operator=(const ZaGeCurvesGenericIntersector&) = delete;

  void setCurve(unsigned index, const ZaGeCurve3d* curve, const ZaGeRange& range, bool flag);
  void setTolerance(const ZaGeTol& tol, double paramTol);
  void setCheckOverlapOnly(bool on) { m_checkOverlapOnly = on; }
  void enableDetectSelfIntersections(bool on) { m_detectSelfIntersections = on; }
  void addInheritedPoint(double param0, double param1, const ZaGePoint3d& point, ZaGeIntersectionElement* element);
  void addInheritedPoint(double param0, double param1, const ZaGePoint3d& point, double width,
                         ZaGeIntersectionElement* element);

  void run();

  /// The point results followed by the records of the overlap results.
  const ZaGeCurvesIntersectionArray& getIntersections() const { return m_results; }
  unsigned numPoints() const { return m_points.length(); }
  unsigned numCurves() const { return m_overlaps.length(); }
  void getPoint(int i, ZaGeCurvesIntersection& out) const;
  void getCurve(int i, ZaGeCurvesIntersection& out, ZaGeIntersectionElement*& start,
                ZaGeIntersectionElement*& end) const;
  const ZaArray<InheritedPoint>& inheritedPoints() const { return m_inherited; }
  /// The intervals of curve `index` left to search after the cuts.
  const ZaArray<ZaGeRange>& breakRanges(unsigned index) const { return m_breakRanges[index & 1u]; }
  const ZaGeRange& range(unsigned index) const { return m_ranges[index & 1u]; }

  /// The parameter stretches around (t0, t1), within `range0` and `range1`,
  /// along which each curve stays within the equal-point tolerance of the
  /// other curve's range (or on a known overlap). `scale0`, `scale1`: an
  /// approximate length per parameter unit (0 when unknown); `enlarge`
  /// widens the tolerance to max(1.5 eqPt, 1.1 paramTol).
  static RangePair estimateIntersectionPointWidth(const ZaGeCurve3d* curve0, const ZaGeCurve3d* curve1,
                                                  const ZaGeRange& range0, const ZaGeRange& range1, double t0,
                                                  double t1, const ZaArray<AddedCurve>& overlaps, double scale0,
                                                  double scale1, bool enlarge, const ZaGeTol& tol, double paramTol);

 private:
  RangePair estimateWidth(double t0, double t1, double minPointTol, bool enlarge) const;
  void splitWithBoundaryIntersections();
  void addSplitPoints(unsigned curve);
  void addInheritedCuts();
  void findOverlapsBetweenCuts(ZaArray<unsigned> covered[2]);
  int overlapBetween(unsigned i, unsigned j);
  void setCutNeighbourhoods();
  void collectBreakRanges(const ZaArray<unsigned> covered[2]);
  void searchPairs();
  void intersectInside(const ZaGeSubCurve& a, const ZaGeSubCurve& b);
  void intersectRecursive(const ZaGeSubCurve& a, const ZaGeSubCurve& b, int levelA, int levelB, int depth);
  bool prunedBeforeNewton(const ZaGeSubCurve& a, const ZaGeSubCurve& b) const;
  void splitAtFound(const ZaGeSubCurve& a, const ZaGeSubCurve& b, const RangePair& n, int levelA, int levelB,
                    int depth);
  bool splitNonConvex(const ZaGeSubCurve& a, const ZaGeSubCurve& b, const RangePair& n, int levelA, int levelB,
                      int depth);
  void halve(const ZaGeSubCurve& a, const ZaGeSubCurve& b, int levelA, int levelB, int depth);
  bool runNewtonRaphson(const ZaGeRange& ra, const ZaGeRange& rb, double& t0, double& t1, bool useStart,
                        bool checkOnCurves) const;
  RangePair recordIntersection(double t0, double t1);
  bool insideNeighbourhood(double t0, double t1) const;
  void mergeAllIntersections();
  bool mergeIntersections(const ZaGeCurvesIntersection& a, const ZaGeCurvesIntersection& b,
                          ZaGeCurvesIntersection& out) const;
  bool areSameOnCurve(unsigned curve, double p, double q) const;

  ZaGeTol m_tol{-1.0, -1.0};
  double m_paramTol = -1.0;
  const ZaGeCurve3d* m_curves[2] = {nullptr, nullptr};
  ZaGeRange m_ranges[2];
  bool m_flags[2] = {false, false};
  double m_scales[2] = {0.0, 0.0};
  int m_startLevels[2] = {-1, -1};
  bool m_detectSelfIntersections = false;
  bool m_maySelfIntersect[2] = {false, false};
  bool m_checkOverlapOnly = false;
  ZaGeStackAllocator* m_alloc = nullptr;
  ZaArray<SplitPoint> m_splits[2];
  ZaArray<ZaGeRange> m_breakRanges[2];
  ZaArray<InheritedPoint> m_inherited;
  ZaArray<RangePair> m_neighbourhoods;
  ZaGeCurvesIntersectionArray m_results;
  ZaGeCurvesIntersectionArray m_points;
  ZaArray<AddedCurve> m_overlaps;
};
