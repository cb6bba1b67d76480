// The closed boundary around a point in a loose set of 2D curves, the way a
// hatch boundary is found from a pick point: the enclosing loop first, then
// the islands inside it, optionally with small gaps closed and with the
// contours nested inside the islands.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/base/ZaResult.h"

class ZaGeCurve2d;

namespace ZaGeLoopsBuilderNamespace {

/// A working curve with the input curve it comes from. `curve` equal to
/// `sourceCurve`: an input curve used unchanged; otherwise `curve` is a
/// copy the builder owns (lengthened, cut or a bridge, the latter without
/// source and with index -1).
struct CurveWithInfo {
  const ZaGeCurve2d* curve = nullptr;
  const ZaGeCurve2d* sourceCurve = nullptr;
  std::int32_t sourceIndex = -1;
};

/// Where a crossing of two curves lies: on a lengthened end or on the
/// curve itself.
struct IntersectionInfo {
  bool inStartExtension1 = false;
  bool inEndExtension1 = false;
  bool inStartExtension2 = false;
  bool inEndExtension2 = false;
  bool inCurve1 = false;
  bool inCurve2 = false;
};

struct LoopGraphVertexSource {
  ZaGePoint2d point;
};

/// Builds the loops once configured:
///
///   LoopsBuilder b;
///   b.setInputCurves(curves).setInputPoint(p).setGapTolerance(g);
///   if (b.run() == eOk) b.releaseResult(loops, indices);
///
/// The first loop runs counter-clockwise about the point, the islands
/// clockwise; every result curve runs along its loop and is trimmed to it.
/// `indices` names each curve's input position (-1 for a bridging curve).
/// Curves that are not input curves belong to the caller after
/// `releaseResult`, to the builder otherwise. Failures are result codes:
/// eInvalidInput (null curve, unbounded line, nothing of positive length),
/// eNoOuterContour (no loop encloses the point), ePointIsOnCurve,
/// eCannotCreateContour, eGeneralModelingFailure.
class LoopsBuilder {
 public:
  using CurveArray = ZaArray<const ZaGeCurve2d*>;

  LoopsBuilder();
  ~LoopsBuilder();
  LoopsBuilder(const LoopsBuilder&) = delete;
  LoopsBuilder& operator=(const LoopsBuilder&) = delete;

  LoopsBuilder& setInputCurves(const CurveArray& curves);
  LoopsBuilder& setInputPoint(const ZaGePoint2d& point);
  LoopsBuilder& setTolerance(const ZaGeTol& tol);
  LoopsBuilder& setGapTolerance(double gap);
  LoopsBuilder& setGetInnerRegions(bool on);
  LoopsBuilder& setForceGapClosing(bool on);
  LoopsBuilder& setUseCurveMovements(bool on);
  LoopsBuilder& setRemoveDegenerateAngles(bool on);
  LoopsBuilder& setHealGraph(bool on);

  /// One build; when it fails and the gap tolerance allows, a second build
  /// that closes gaps. Never throws.
  ZaResult run();
  /// Hands the loops of the last successful run to the caller.
  void releaseResult(ZaArray<CurveArray>& loops, ZaArray<ZaArray<int>>& indices);
  /// Deletes every curve the builder still owns and empties the result.
  void cleanMemory();
  /// One complete build, gaps closed up to the gap tolerance when asked.
  ZaResult runInternal(bool closeGaps);

 private:
  CurveArray m_inputCurves;
  ZaGePoint2d m_inputPoint;
  ZaGeTol m_tolerance{1e-10, 1e-10};
  double m_gapTolerance = 0.0;
  bool m_getInnerRegions = false;
  bool m_forceGapClosing = false;
  bool m_useCurveMovements = false;
  bool m_removeDegenerateAngles = false;
  bool m_healGraph = false;
  ZaArray<CurveArray> m_resultLoops;
  ZaArray<ZaArray<int>> m_resultIndices;
  ZaArray<CurveArray>* m_resultToDelete = nullptr;
  std::unordered_set<const ZaGeCurve2d*> m_ownedCurves;
};

}  // namespace ZaGeLoopsBuilderNamespace
