// Where two 2D curves meet: the curves are lifted into the plane z = 0 and
// intersected by the 3D curve-curve intersector.
#pragma once

#include "geometry/intersect/ZaGeCurvesIntersection.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve2d;
class ZaGeGeometryIntersectorSettings;

/// A plain stack object used like ZaGeCurvesIntersector; the records'
/// parameters are those of the 2D curves. `run` is false when a curve is
/// missing (records unchanged), cannot be lifted into 3D, or the 3D run
/// fails.
class ZaGeCurvesIntersector2d {
 public:
  void setCurve(int index, const ZaGeCurve2d* curve, const ZaGeRange& range, bool ignoreDomain = false);
  void setTolerance(const ZaGeTol& tol) { m_tol = tol; }
  void setUnboundedMode(bool on) { m_unboundedMode = on; }
  void setSkipEndPointsFromResult(bool on) { m_skipEndPointsFromResult = on; }
  void setDetectSelfIntersections(bool on) { m_detectSelfIntersections = on; }
  void setExtendedAlgorithm(bool on) { m_extendedAlgorithm = on; }
  /// Passed on to the 3D intersector.
  void setEnableIntersectionWidthsEstimation(bool estimate, bool enlarge) {
    m_estimateWidths = estimate;
    m_enlargeWidths = enlarge;
  }
  /// The period of coordinate 0 or 1 (not owned, may be null); kept for the
  /// callers that read it back.
  /// Copies the tolerance, end-point skipping, self-intersections,
  /// unbounded and extended modes and the two width flags; nothing else.
  void setSettings(const ZaGeGeometryIntersectorSettings& settings);
  ZaGeGeometryIntersectorSettings getSettings() const;
  void setCoordPeriod(int coord, const double* period) { m_coordPeriod[coord & 1] = period; }
  const double* coordPeriod(int coord) const { return m_coordPeriod[coord & 1]; }

  bool run();
  const ZaGeCurvesIntersectionArray& getIntersections() const { return m_results; }
  bool solvedAnalytically() const { return m_solvedAnalytically; }

 private:
  bool runInternal();

  const ZaGeCurve2d* m_curves[2] = {nullptr, nullptr};
  ZaGeRange m_ranges[2];
  bool m_ignoreDomain[2] = {false, false};
  ZaGeTol m_tol{1e-10};
  bool m_unboundedMode = false;
  bool m_skipEndPointsFromResult = false;
  bool m_detectSelfIntersections = false;
  bool m_extendedAlgorithm = false;
  bool m_estimateWidths = false;
  bool m_enlargeWidths = false;
  const double* m_coordPeriod[2] = {nullptr, nullptr};
  ZaGeCurvesIntersectionArray m_results;
  bool m_solvedAnalytically = false;
};
