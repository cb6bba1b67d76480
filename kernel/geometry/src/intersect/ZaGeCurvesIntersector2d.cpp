// The 2D curve-curve intersector over the 3D one.
#include "geometry/intersect/ZaGeCurvesIntersector2d.h"

#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "intersect/ZaGeIntersectorRecording.h"
#include "geometry/basics/ZaGeReplay.h"

// Answers 2D curve queries by lifting both curves to 3D and handing them, with the ranges and
// settings, to the 3D intersector. Its records are copied back unchanged, so the lifted curves
// must keep the parametrization of the 2D ones. Both curves must be set before the run and outlive
// it.
void ZaGeCurvesIntersector2d::setCurve(int index, const ZaGeCurve2d* curve, const ZaGeRange& range,
                                       bool ignoreDomain) {
  const int i = index & 1;
  m_curves[i] = curve;
  m_ranges[i] = range;
  m_ignoreDomain[i] = ignoreDomain;
}

bool ZaGeCurvesIntersector2d::run() {
  return zaGeRunRecordedIntersector(
      "CurvesIntersections2D", [this] { return runInternal(); },
      [this] {
        return std::unique_ptr<ZaGeReplayCurvesIntersector2d>(ZaGeReplayCurvesIntersector2d::create(
            m_curves[0], m_curves[1], m_ranges[0], m_ranges[1], m_ignoreDomain[0], m_ignoreDomain[1], false));
      },
      [this](ZaGeReplayCurvesIntersector2d& op, bool ok) {
        op.setAnalytic(m_solvedAnalytically);
        op.setSuccess(ok);
        op.setResult(m_results, false);
      });
}

bool ZaGeCurvesIntersector2d::runInternal() {
  if (!m_curves[0] || !m_curves[1]) return false;
  // Declared before the 3D intersector, which only receives plain pointers to these curves, so
  // they are destroyed after it.
  std::unique_ptr<ZaGeEntity3d> lifted[2];
  ZaGeCurvesIntersector cci;
  for (int i = 0; i < 2; ++i) {
    lifted[i].reset(m_curves[i]->convertTo3d());
    // The kind check has to precede the static_cast below, since the conversion returns a general
    // entity.
    if (!lifted[i] || !lifted[i]->isKindOf(ZaGe::kCurve3d)) throw ZaError(eNullPtr);
    cci.setCurve(i, static_cast<const ZaGeCurve3d*>(lifted[i].get()), m_ranges[i], m_ignoreDomain[i]);
  }
  cci.setTolerance(m_tol);
  cci.setUnboundedMode(m_unboundedMode);
  cci.setSkipEndPointsFromResult(m_skipEndPointsFromResult);
  cci.setDetectSelfIntersections(m_detectSelfIntersections);
  cci.setExtendedAlgorithm(m_extendedAlgorithm);
  cci.setEnableIntersectionWidthsEstimation(m_estimateWidths, m_enlargeWidths);
  const bool ok = cci.run();
  // Copied even when the run fails, because the recording callback in run reads both members
  // either way.
  m_solvedAnalytically = cci.solvedAnalytically();
  m_results = cci.getIntersections();
  return ok;
}
