// Where two 3D curves meet within a parameter range on each: isolated
// points and overlaps, as ZaGeCurvesIntersection records.
#pragma once

#include <vector>

#include "geometry/intersect/ZaGeCurvesIntersection.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve3d;
class ZaGeCurvesGenericIntersector;
class ZaGeGeometryIntersectorSettings;
class ZaGeIntersectionHints;
class ZaGePoint3d;

/// A plain stack object: set both curves with their ranges, the tolerance
/// and options, `run` once, read `getIntersections`. Pairs of known kinds
/// (straight curves, circles, equal ellipses, polylines and composites cut
/// into pieces) are solved in closed form; every other pair goes to the
/// generic search, which samples both curves, refines close sample pairs by
/// Newton steps and detects coincident stretches. Every loop is bounded.
/// `run` catches every exception and then returns false, keeping the
/// records found so far. The curves are borrowed and must outlive the run.
class ZaGeCurvesIntersector {
 public:
  ZaGeCurvesIntersector();
  ~ZaGeCurvesIntersector();
  ZaGeCurvesIntersector(const ZaGeCurvesIntersector&) = delete;
  ZaGeCurvesIntersector& operator=(const ZaGeCurvesIntersector&) = delete;

  void setCurve(int index, const ZaGeCurve3d* curve, const ZaGeRange& range, bool ignoreDomain = false);
  void setTolerance(const ZaGeTol& tol) { m_tol = tol; }
  void setUnboundedMode(bool on) { m_unboundedMode = on; }
  void setSkipEndPointsFromResult(bool on) { m_skipEndPointsFromResult = on; }
  void setDetectSelfIntersections(bool on) { m_detectSelfIntersections = on; }
  void setStopAtFirstFoundIntersection(bool on) { m_stopAtFirstFoundIntersection = on; }
  void setEnableGenericAlgorithm(bool on) { m_enableGenericAlgorithm = on; }
  void setEnableAnalyticCases(bool on) { m_enableAnalyticCases = on; }
  /// Stored for the settings record; no analytic case is validated yet.
  void setEnableAnalyticCasesValidation(bool on) { m_enableAnalyticCasesValidation = on; }
  /// Copies tolerance, hints, recognition, end-point skipping, both
  /// algorithm switches and the validation flag, self-intersections,
  /// unbounded and extended modes, the two width flags and the generic
  /// overlap check.
  void setSettings(const ZaGeGeometryIntersectorSettings& settings);
  ZaGeGeometryIntersectorSettings getSettings() const;
  void setExtendedAlgorithm(bool on) { m_extendedAlgorithm = on; }
  void setInternalDepth(int depth) { m_internalDepth = depth; }
  /// After a closed-form solution, also look for overlaps with the numeric
  /// search between the known meeting points.
  void setDetectGenericOverlap(bool on) { m_detectGenericOverlap = on; }
  /// Before the closed-form cases, replace each curve by a simpler equal
  /// curve where one is recognized.
  void setRecognizeInput(bool on) { m_recognizeInput = on; }
  /// Known meeting points of the pair; carried along, not owned.
  void setHints(const ZaGeIntersectionHints* hints) { m_hints = hints; }
  const ZaGeIntersectionHints* hints() const { return m_hints; }
  /// Give the point records of closed-form solutions the parameter
  /// stretches around them within tolerance (`enlarge` widens the tolerance).
  void setEnableIntersectionWidthsEstimation(bool estimate, bool enlarge) {
    m_estimateWidths = estimate;
    m_enlargeWidths = enlarge;
  }

  /// True when the run completed (also with no records).
  bool run();
  const ZaGeCurvesIntersectionArray& getIntersections() const { return m_results; }
  /// Whether the last run was solved by a closed-form case.
  bool solvedAnalytically() const { return m_solvedAnalytically; }
  /// The ranges as prepared by the last run.
  const ZaGeRange& range(int index) const { return m_ranges[index & 1]; }

  /// Appends a point record for `p` when both curves pass through it within
  /// their ranges and no point record is there yet.
  void addPoint(const ZaGePoint3d& p);
  /// Appends the overlaps of the two curves over their ranges (point records
  /// where they only touch).
  void addOverlap();
  /// Appends the overlaps inside `r`, a stretch of the first curve known to
  /// lie on the second.
  void addOverlapRange(const ZaGeRange& r);

 private:
  bool runInternal();
  void prepareRange(int i);
  void prepareResults();
  void removeEndPoints();
  void swapAll();
  bool handleAnalyticCases();
  bool handleAnalyticCasesWithGenericOverlap();
  bool handleAnalyticCasesWithRecognition();
  bool trySwapped(bool (ZaGeCurvesIntersector::*fn)());
  bool tryIntersectLines();
  bool tryIntersectCollinear(double dot);
  bool tryIntersectCircles();
  bool tryIntersectEllipses();
  bool tryIntersectLineAndCircle();
  bool tryIntersectCircleAndEllipse();
  bool tryIntersectCurveAndPolyline();
  bool tryIntersectCurveAndCompositeCurve();
  bool runNested(const ZaGeCurve3d* second, const ZaGeRange& range, ZaGeCurvesIntersector& nested) const;
  bool isDuplicatePoint(const ZaGePoint3d& q, double p1, double p2) const;
  void intersectCurvesGeneric();
  void detectGenericOverlap();
  void estimateIntersectionWidthsForPoints(ZaGeCurvesIntersectionArray& records, bool enlarge) const;
  struct Joiner;
  struct AcceptedPoint;
  void collectJoinedOverlaps(const ZaGeCurvesGenericIntersector& g, ZaGeCurvesIntersectionArray& R,
                             Joiner& J) const;
  bool dropsAtSpecialPoint(const ZaGeCurvesIntersection& r, const ZaGePoint3d& P, const Joiner& J) const;
  bool repeatsAcceptedPoint(const ZaGePoint3d& P, const double params[2],
                            const std::vector<AcceptedPoint>& accepted) const;

  const ZaGeCurve3d* m_curves[2] = {nullptr, nullptr};
  ZaGeRange m_ranges[2];
  bool m_ignoreDomain[2] = {false, false};
  bool m_stopAtFirstFoundIntersection = false;
  bool m_skipEndPointsFromResult = false;
  bool m_enableGenericAlgorithm = true;
  bool m_enableAnalyticCases = true;
  bool m_enableAnalyticCasesValidation = false;
  bool m_detectSelfIntersections = false;
  bool m_unboundedMode = false;
  bool m_extendedAlgorithm = false;
  ZaGeTol m_tol{1e-10};
  const ZaGeIntersectionHints* m_hints = nullptr;
  bool m_estimateWidths = false;
  bool m_enlargeWidths = false;
  bool m_detectGenericOverlap = false;
  bool m_recognizeInput = false;
  bool m_solvedAnalytically = false;
  ZaGeCurvesIntersectionArray m_results;
  int m_internalDepth = 0;
  double m_paramTol[2] = {-1.0, -1.0};
  bool m_canSelfIntersect[2] = {false, false};
  bool m_curveClosed[2] = {false, false};
};
