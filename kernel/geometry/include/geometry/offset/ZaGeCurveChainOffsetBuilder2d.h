// Offset of a chain of 2D curves by one distance: the pieces offset one by
// one, the gaps at corners closed, the raw offset cut where it crosses
// itself, the pieces inside the swept band dropped and the rest grouped into
// connected components.
#pragma once

#include <memory>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve2d;

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

class OffsetEdgeChain;

/// Single-shot builder: construct, set options, `addCurve` for each input
/// curve in chain order (head to tail; the chain may be closed), `run` once,
/// then read the components. Input curves are borrowed and must outlive
/// `run`. A positive distance offsets to the left of the travel direction
/// when `isPositiveDirectionLeft` is set. Polylines are taken segment by
/// segment and composites sub-curve by sub-curve; lines and circular arcs
/// offset exactly, every other kind through a cubic approximation of its
/// offset within the tolerance.
class CurveChainOffsetBuilder2d {
 public:
  CurveChainOffsetBuilder2d(double distance, bool isPositiveDirectionLeft, const ZaGeTol& tol);
  ~CurveChainOffsetBuilder2d();
  CurveChainOffsetBuilder2d(const CurveChainOffsetBuilder2d&) = delete;
  CurveChainOffsetBuilder2d& operator=(const CurveChainOffsetBuilder2d&) = delete;

  CurveChainOffsetBuilder2d& setTolerance(const ZaGeTol& tol);
  CurveChainOffsetBuilder2d& setMinAngleForContinuation(double radians);
  CurveChainOffsetBuilder2d& setCurveExtType(ZaGe::OffsetCrvExtType type);
  CurveChainOffsetBuilder2d& setNeedEvalOrientation(bool on);

  /// Takes `curve` over `range` (null range: its own interval), reversed
  /// when `reversed`. A piece shorter than the tolerance is skipped.
  void addCurve(const ZaGeCurve2d* curve, const ZaGeInterval* range, bool reversed);
  /// Builds the offset. False when no piece survives the offset or a corner
  /// cannot be joined. A second call throws ZaError(eGeneralModelingFailure).
  bool run();

  /// Components found; 0xFFFFFFFF after a failed run.
  unsigned getComponentsNum() const { return m_componentsNum; }
  /// The curves of component `index` in order, still owned by the builder.
  /// An index not below the count throws ZaError(eInvalidInput).
  ZaArray<ZaGeCurve2d*> getCompCurves(unsigned index) const;
  ZaArray<ZaGeInterval> getIntervals(unsigned index) const;
  /// One false per curve: every result curve runs in its component's
  /// direction.
  ZaArray<bool> getReverseFlags(unsigned index) const;
  /// The curves of component `index`; the caller owns them.
  ZaArray<ZaGeCurve2d*> releaseCompCurves(unsigned index);
  /// The input as taken in: polylines and composites split into pieces.
  void getInputData(ZaArray<const ZaGeCurve2d*>& curves, ZaArray<ZaGeInterval>& intervals,
                    ZaArray<bool>& reversed) const;

 private:
  std::unique_ptr<OffsetEdgeChain> m_chain;
  ZaGeTol m_tol;
  unsigned m_componentsNum = 0;
  double m_minAngle = 1e-5;
  bool m_canRun = true;
  bool m_needEvalOrientation = true;
  ZaGe::OffsetCrvExtType m_curveExtType = ZaGe::OffsetCrvExtType(2);
};

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
