// The one option record of the intersection engines: each engine's
// setSettings copies the members it uses and ignores the rest.
#pragma once

#include "geometry/basics/ZaGeTol.h"

class ZaGeIntersectionHints;

/// A plain copyable record. Defaults: the global tolerance, zero curve
/// length -1 (not set), no hints, the generic algorithm and the analytic
/// cases on, every other flag off. The record does not own the hints.
class ZaGeGeometryIntersectorSettings {
 public:
  ZaGeGeometryIntersectorSettings();

  /// Back to the defaults, with `enable` for the generic algorithm and the
  /// analytic cases.
  ZaGeGeometryIntersectorSettings& clear(bool enable);

  ZaGeGeometryIntersectorSettings& setTolerance(const ZaGeTol& tol) { return put(tolerance, tol); }
  ZaGeGeometryIntersectorSettings& setZeroCurveLength(double len) { return put(zeroCurveLength, len); }
  ZaGeGeometryIntersectorSettings& setHints(const ZaGeIntersectionHints* h) { return put(hints, h); }
  ZaGeGeometryIntersectorSettings& setRecognizeInput(bool on) { return put(recognizeInput, on); }
  ZaGeGeometryIntersectorSettings& setSkipEndPointsFromResult(bool on) { return put(skipEndPointsFromResult, on); }
  ZaGeGeometryIntersectorSettings& setSkipCalculationCurves2d(bool on) { return put(skipCalculationCurves2d, on); }
  ZaGeGeometryIntersectorSettings& setUniqueCurves(bool on) { return put(uniqueCurves, on); }
  ZaGeGeometryIntersectorSettings& setGenericAlgorithm(bool on) { return put(genericAlgorithm, on); }
  ZaGeGeometryIntersectorSettings& setAnalyticCases(bool on) { return put(analyticCases, on); }
  ZaGeGeometryIntersectorSettings& setAnalyticCasesValidation(bool on) { return put(analyticCasesValidation, on); }
  ZaGeGeometryIntersectorSettings& setDetectSelfIntersections(bool on) { return put(detectSelfIntersections, on); }
  ZaGeGeometryIntersectorSettings& setUnboundedMode(bool on) { return put(unboundedMode, on); }
  ZaGeGeometryIntersectorSettings& setExtendedAlgorithm(bool on) { return put(extendedAlgorithm, on); }
  ZaGeGeometryIntersectorSettings& setIntersectionWidthsEstimation(bool estimate, bool widen) {
    estimateWidth = estimate;
    return put(widenRanges, widen);
  }
  ZaGeGeometryIntersectorSettings& setDetectGenericOverlap(bool on) { return put(detectGenericOverlap, on); }
  ZaGeGeometryIntersectorSettings& setIntersectWithBoundaryWithTolerance(bool on) {
    return put(intersectWithBoundaryWithTolerance, on);
  }

  ZaGeTol tolerance;
  double zeroCurveLength = -1.0;
  const ZaGeIntersectionHints* hints = nullptr;
  bool recognizeInput = false;
  bool skipEndPointsFromResult = false;
  bool skipCalculationCurves2d = false;
  bool uniqueCurves = false;
  bool genericAlgorithm = true;
  bool analyticCases = true;
  bool analyticCasesValidation = false;
  bool detectSelfIntersections = false;
  bool unboundedMode = false;
  bool extendedAlgorithm = false;
  bool estimateWidth = false;
  bool widenRanges = false;
  bool detectGenericOverlap = false;
  bool intersectWithBoundaryWithTolerance = false;

 private:
  template <class T, class V>
  ZaGeGeometryIntersectorSettings& put(T& field, const V& value) {
    field = value;
    return *this;
  }
};
