// The hatch's pattern drawn as a fill object: the boundary edges go to the
// drawing pipeline with a fill hatch in the traits, which the pipeline
// evaluates into strokes (or, too dense, a filled shell) and hands back to
// the hatch's cache; later draws hand the cached strokes back the same way.
#include <algorithm>
#include <cmath>

#include "runtime/gi/GiFill.h"
#include "runtime/gi/GiGeometry.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/hatch/ZaGeHatchLoops.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/hatch/ZaGeShellData.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaDbHatchFillObjectDetail {
/// Draw flag set around the stroke and edge output.
constexpr std::uint32_t kFillEdgeDrawFlag = 0x2;

/// The host's limits for one evaluation, 0 each without a database.
struct FillLimits {
  std::uint32_t cutPoints = 0;
  std::uint32_t contourPoints = 0;
  std::int16_t smooth = 0;
};

FillLimits fillLimitsOf(ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (!host) return {};
  return {host->getHPCUTPOINTSLIMIT(), host->getHPMAXCONTOURPOINTS(), host->getHPSMOOTHEVALUATE()};
}

/// The loop's curves as the fill reads them: the one chain of a polyline
/// loop, else its edges.
ZaArray<ZaGeCurve2d*> fillLoopCurves(const ZaDbHatchImpl::Loop& loop) {
  ZaArray<ZaGeCurve2d*> curves;
  if (loop.isPolyline()) {
    if (loop.chain()) curves.append(loop.chain());
  } else if (loop.edges()) {
    for (ZaGeCurve2d* c : *loop.edges()) curves.append(c);
  }
  return curves;
}

ZaGiPoint2dArray fillGiPoints(const ZaArray<ZaGePoint2d>& in) {
  ZaGiPoint2dArray out(std::max(1u, in.length()));
  for (const ZaGePoint2d& p : in) out.append(ZaGiPlainPoint2d{p.x, p.y});
  return out;
}

ZaArray<ZaGePoint2d> fillGePoints(const ZaGiPoint2dArray& in) {
  ZaArray<ZaGePoint2d> out(std::max(1u, in.length()));
  for (const ZaGiPlainPoint2d& p : in) out.append(ZaGePoint2d(p.x, p.y));
  return out;
}

/// Hands `fill` to the traits for its scope and puts the one found back.
class FillInTraits {
 public:
  FillInTraits(ZaGiSubEntityTraits& traits, const ZaGiFill* fill) : m_traits(traits), m_saved(traits.fill()) {
    m_traits.setFill(fill);
  }
  ~FillInTraits() { m_traits.setFill(m_saved); }
  FillInTraits(const FillInTraits&) = delete;
  FillInTraits& operator=(const FillInTraits&) = delete;

 private:
  ZaGiSubEntityTraits& m_traits;
  const ZaGiFill* m_saved;
};
}  // namespace ZaDbHatchFillObjectDetail

using namespace ZaDbHatchFillObjectDetail;

bool ZaDbHatchImpl::loopIsCircleAnd2Segments(const Loop& loop) {
  if (loop.isPolyline() || !loop.edges()) return false;
  int segments = 0, closed = 0, count = 0;
  for (const ZaGeCurve2d* c : *loop.edges()) {
    if (!c) continue;
    ++count;
    if (c->type() == ZaGe::kLineSeg2d) ++segments;
    else if (c->isClosed(ZaGeTol(1e-6))) ++closed;
  }
  return count == 3 && segments == 2 && closed == 1;
}

bool ZaDbHatchImpl::skipsLoopInFill(const Loop& loop) const {
  const bool textIsland = (loop.m_flags & ZaDbHatch::kTextIsland) != 0 && loop.isTextBox();
  if ((m_solidFill || m_tooDense) && (loop.isNotClosed() || loop.isDuplicate() || textIsland)) return true;
  if (!loop.hasBoundary()) return true;
  return m_solidFill && loopIsCircleAnd2Segments(loop);
}

void ZaDbHatchImpl::fillGiLoopListCustom(GiLoopListCustom& loops) const {
  for (const Loop& loop : m_loops)
    if (!skipsLoopInFill(loop)) loops.appendLoop(fillLoopCurves(loop), std::uint32_t(loop.m_flags));
}

void ZaDbHatchImpl::fillGiEdge(ZaArray<ZaGeCurve2d*>& curves, ZaUInt32Array& loopFlags,
                               ZaUInt32Array& loopMarkers) const {
  loopFlags.setPhysicalLength(std::max(1u, m_loops.length()));
  loopMarkers.setGrowLength(256);
  for (unsigned i = 0; i < m_loops.length(); ++i) {
    if (skipsLoopInFill(m_loops[i])) continue;
    const ZaArray<ZaGeCurve2d*> own = fillLoopCurves(m_loops[i]);
    loopFlags.append(std::uint32_t(m_loops[i].m_flags));
    for (ZaGeCurve2d* c : own) {
      curves.append(c);
      loopMarkers.append(i);
    }
  }
}

void ZaDbHatchImpl::geomEdge(ZaGiGeometry& g, const ZaArray<ZaGeCurve2d*>& curves) const {
  if (m_offset.isZeroLength()) return g.edge(curves);
  ZaGeMatrix3d move;
  move.setToTranslation(ZaGeVector3d(m_offset.x, m_offset.y, 0.0));
  g.pushModelTransform(move);
  try {
    g.edge(curves);
  } catch (...) {
    g.popModelTransform();
    throw;
  }
  g.popModelTransform();
}

void ZaDbHatchImpl::evaluateNonSolidHatchGi(ZaGiGeometry& g, ZaGiSubEntityTraits& traits, std::uint32_t maxDensity,
                                            double angleOffset, ZaDbDatabase* db) {
  const FillLimits limits = fillLimitsOf(db);
  ZaGiDrawFlagsHelper flags(&traits, kFillEdgeDrawFlag);
  ZaArray<ZaGeCurve2d*> curves;
  ZaUInt32Array loopFlags, loopMarkers;
  fillGiEdge(curves, loopFlags, loopMarkers);
  const ZaSmartPtr<ZaGiFillHatch> fill = ZaGiFillHatch::createObject();
  fill->set(m_cacheDeviation, angleOffset, m_elevation, maxDensity, limits.cutPoints, limits.contourPoints,
            limits.smooth, m_tooDense, m_solidFill, m_gradient, false, db != nullptr, loopFlags, loopMarkers, m_hatchStyle,
            getHatchPattern(false));
  // A hatch in a drawing keeps the lines through the boundary's vertices
  // (the pipeline reads that from the database flag).
  fill->setEvaluateData(ZaGiFillHatch::EvaluateEnum(m_evaluateData));
  {
    FillInTraits inTraits(traits, fill.get());
    m_fillExtents = ZaGeExtents3d();
    try {
      if (!curves.isEmpty()) geomEdge(g, curves);
      const ZaGiPlainExtents3d& box = fill->getExtents();
      if (box.isValidExtents())
        m_fillExtents = ZaGeExtents3d(ZaGePoint3d(box.minPoint[0], box.minPoint[1], m_elevation),
                                      ZaGePoint3d(box.maxPoint[0], box.maxPoint[1], m_elevation));
      ZaGiPoint2dArray starts, ends;
      fill->getPoints(starts, ends);
      m_strokeStarts = fillGePoints(starts);
      m_strokeEnds = fillGePoints(ends);
      m_evaluateData = std::int32_t(fill->getEvaluateData());
    } catch (...) {
      // The pipeline's failure leaves the hatch unstroked.
    }
  }
  m_tooDense = fill->isHatchTooDense();
  m_cacheValid = m_tooDense || !m_strokeStarts.isEmpty();
  if (!m_tooDense) return;
  m_strokeStarts.clear();
  m_strokeEnds.clear();
  const ZaSharedPtr<ZaGeShellData> shell = fill->getShellData();
  if (shell.get() && !shell->points.empty()) m_shell = shell;
  else m_cacheValid = false;
}

void ZaDbHatchImpl::drawCachedStrokesGi(ZaGiGeometry& g, ZaGiSubEntityTraits& traits) const {
  if (m_strokeStarts.isEmpty()) return;
  const ZaSmartPtr<ZaGiFillHatch> fill = ZaGiFillHatch::createObject();
  fill->setDrawCache(true);
  fill->setPoints(fillGiPoints(m_strokeStarts), fillGiPoints(m_strokeEnds));
  FillInTraits inTraits(traits, fill.get());
  ZaArray<ZaGeCurve2d*> curves;
  ZaUInt32Array loopFlags, loopMarkers;
  fillGiEdge(curves, loopFlags, loopMarkers);
  ZaGiDrawFlagsHelper flags(&traits, kFillEdgeDrawFlag);
  try {
    if (!curves.isEmpty()) geomEdge(g, curves);
  } catch (...) {
    // A failed redraw leaves the page without these strokes.
  }
}
