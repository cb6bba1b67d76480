// The option record of the 3D and 2D curve-curve intersectors.
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/intersect/ZaGeCurvesIntersector2d.h"
#include "geometry/intersect/ZaGeGeometryIntersectorSettings.h"

// Copies options between the shared settings record and the members of the two intersectors. The
// 3D class takes over the hints, the input recognition and the choice of algorithms as well; the
// 2D class holds a smaller set. Each setter has a matching getter, so an option added to one must
// be added to the other or it is lost when settings are read back and applied again.
void ZaGeCurvesIntersector::setSettings(const ZaGeGeometryIntersectorSettings& s) {
  m_tol = s.tolerance;
  m_hints = s.hints;
  m_recognizeInput = s.recognizeInput;
  m_skipEndPointsFromResult = s.skipEndPointsFromResult;
  m_enableGenericAlgorithm = s.genericAlgorithm;
  m_enableAnalyticCases = s.analyticCases;
  m_enableAnalyticCasesValidation = s.analyticCasesValidation;
  m_detectSelfIntersections = s.detectSelfIntersections;
  m_unboundedMode = s.unboundedMode;
  m_extendedAlgorithm = s.extendedAlgorithm;
  m_estimateWidths = s.estimateWidth;
  m_enlargeWidths = s.widenRanges;
  m_detectGenericOverlap = s.detectGenericOverlap;
}

// Starts from a default record and fills it through the chained setters. The two width flags are
// passed in one call.
ZaGeGeometryIntersectorSettings ZaGeCurvesIntersector::getSettings() const {
  ZaGeGeometryIntersectorSettings s;
  s.setTolerance(m_tol)
      .setHints(m_hints)
      .setRecognizeInput(m_recognizeInput)
      .setSkipEndPointsFromResult(m_skipEndPointsFromResult)
      .setGenericAlgorithm(m_enableGenericAlgorithm)
      .setAnalyticCases(m_enableAnalyticCases)
      .setAnalyticCasesValidation(m_enableAnalyticCasesValidation)
      .setDetectSelfIntersections(m_detectSelfIntersections)
      .setUnboundedMode(m_unboundedMode)
      .setExtendedAlgorithm(m_extendedAlgorithm)
      .setIntersectionWidthsEstimation(m_estimateWidths, m_enlargeWidths)
      .setDetectGenericOverlap(m_detectGenericOverlap);
  return s;
}

// Options without a 2D member, such as the hints or the analytic cases, are ignored without
// notice.
void ZaGeCurvesIntersector2d::setSettings(const ZaGeGeometryIntersectorSettings& s) {
  m_tol = s.tolerance;
  m_skipEndPointsFromResult = s.skipEndPointsFromResult;
  m_detectSelfIntersections = s.detectSelfIntersections;
  m_unboundedMode = s.unboundedMode;
  m_extendedAlgorithm = s.extendedAlgorithm;
  m_estimateWidths = s.estimateWidth;
  m_enlargeWidths = s.widenRanges;
}

// Options that the 2D class does not hold come back with the defaults of a fresh record, not with
// the values once given to setSettings.
ZaGeGeometryIntersectorSettings ZaGeCurvesIntersector2d::getSettings() const {
  ZaGeGeometryIntersectorSettings s;
  s.setTolerance(m_tol)
      .setSkipEndPointsFromResult(m_skipEndPointsFromResult)
      .setDetectSelfIntersections(m_detectSelfIntersections)
      .setUnboundedMode(m_unboundedMode)
      .setExtendedAlgorithm(m_extendedAlgorithm)
      .setIntersectionWidthsEstimation(m_estimateWidths, m_enlargeWidths);
  return s;
}
