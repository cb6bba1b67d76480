// The hatch fill of boundary edges in the geometry simplifier. A fill hatch
// is evaluated by the geometry library's dashed hatch once, into the
// hatch's dash collector; the dashes (or, too dense, the boundary's solid
// shell) are stored in the fill and replayed by later draws. A plain
// pattern is dashed straight into the simplifier on every draw.
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiFill.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/simplifier/GiHatchFill.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/hatch/ZaGeHatchDashCollector.h"
#include "geometry/hatch/ZaGeHatchLoops.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/hatch/ZaGeShellData.h"

namespace ZaGiSimplifierHatchDetail {
/// At most this many dashes of a plain pattern per boundary.
constexpr unsigned kPrimitiveDashLimit = 1000000;

// Hatch geometry is flat, so a point gets z = 0 before the optional transform places it in space.
ZaGePoint3d lifted(const ZaGePoint2d& p, const ZaGeMatrix3d* pXform) {
  const ZaGePoint3d q(p.x, p.y, 0.0);
  return pXform ? *pXform * q : q;
}

/// The dashes of a plain pattern, straight into the simplifier.
class DashTakerHatchImplPrimitive final : public ZaGeHatchDashTaker {
 public:
  DashTakerHatchImplPrimitive(ZaGiGeometrySimplifier& out, const ZaGeMatrix3d* pXform)
      : m_out(out), m_pXform(pXform) {}
  bool dash(const ZaGePoint2d& start, const ZaGePoint2d& end) override {
    // Each dash leaves at once as its own two-point polyline and nothing is kept here, in contrast
    // to the collector that evaluate uses.
    const ZaGePoint3d pts[2] = {lifted(start, m_pXform), lifted(end, m_pXform)};
    m_out.polylineProc(2, pts, nullptr, nullptr, -1);
    return true;
  }

 private:
  ZaGiGeometrySimplifier& m_out;
  const ZaGeMatrix3d* m_pXform;
};

ZaArray<ZaGePoint2d> toGe(const ZaGiPoint2dArray& in) {
  ZaArray<ZaGePoint2d> out(std::max(1u, in.length()));
  for (const ZaGiPlainPoint2d& p : in) out.append(ZaGePoint2d(p.x, p.y));
  return out;
}

ZaGiPoint2dArray toGi(const ZaArray<ZaGePoint2d>& in) {
  ZaGiPoint2dArray out(std::max(1u, in.length()));
  for (const ZaGePoint2d& p : in) out.append(ZaGiPlainPoint2d{p.x, p.y});
  return out;
}

/// The loops of the edges by their loop markers: consecutive curves of one
/// marker form a loop, paired with the loop flags in order.
GiLoopListCustom loopsOf(const ZaArray<ZaGeCurve2d*>& edges, const ZaGiFillHatch& hatch) {
  const ZaUInt32Array markers = hatch.getLoopsMarker();
  const ZaUInt32Array flags = hatch.getLoopsFlags();
  // There must be one marker per edge. The check also guards the read of the last marker just
  // below and the indexing in the loop.
  if (markers.isEmpty() || markers.length() != edges.length()) throw ZaError(eInvalidIndex);
  GiLoopListCustom loops(0, markers.last() + 1);
  ZaArray<ZaGeCurve2d*> curves;
  for (unsigned i = 0; i < edges.length(); ++i) {
    curves.append(edges[i]);
    // A change of marker ends the loop: markers 0, 0, 1 give one loop of two curves and one of a
    // single curve. The end of the list is tested first, so markers[i + 1] is not read past it.
    if (i + 1 == edges.length() || markers[i + 1] != markers[i]) {
      // Flags are matched by the loop's position and not by its marker value, so markers 0, 0, 5
      // use flags[0] and flags[1]. A loop without an entry gets 0.
      const unsigned k = loops.loops.length();
      loops.appendLoop(curves, k < flags.length() ? flags[k] : 0u);
      curves.clear();
    }
  }
  return loops;
}

/// The boundary of a plain pattern as loose segments.
ZaArray<ZaGeLineSeg2d> looseSegments(const ZaArray<ZaGeCurve2d*>& edges, double deviation) {
  ZaArray<ZaGeLineSeg2d> segs;
  for (const ZaGeCurve2d* c : edges) {
    if (!c) continue;
    // Straight edges are taken over exactly; other curves are sampled to the given deviation.
    if (c->type() == ZaGe::kLineSeg2d) {
      segs.append(*static_cast<const ZaGeLineSeg2d*>(c));
      continue;
    }
    ZaGeInterval range(1e-12);
    c->getInterval(range);
    // A curve without bounds at both ends offers no finite range to sample and is left out.
    if (!range.isBounded()) continue;
    ZaGePoint2dArray pts;
    c->getSamplePoints(range.lowerBound(), range.upperBound(), deviation, pts, nullptr);
    for (unsigned i = 1; i < pts.length(); ++i) segs.append(ZaGeLineSeg2d(pts[i - 1], pts[i]));
  }
  return segs;
}
}  // namespace ZaGiSimplifierHatchDetail

using namespace ZaGiSimplifierHatchDetail;

// Draws a solid shell with the fill type forced on and then puts the old fill type back. The shell
// comes in by value, so the transform below moves a private copy and the shell cached in the hatch
// stays in hatch coordinates for later draws.
void hatchShellProc(ZaGiGeometrySimplifier& simplifier, ZaGiFillHatch& hatch, ZaGeShellData shell,
                    const ZaGeMatrix3d* pXform) {
  ZaGiSubEntityTraits* traits =
      simplifier.drawContext() ? &simplifier.drawContext()->subEntityTraits() : nullptr;
  const ZaGiFillType oldFill = traits ? traits->fillType() : kZaGiFillNever;
  if (traits) traits->setFillType(kZaGiFillAlways);
  // This bit makes replay choose the stored shell on later draws, even if the hatch isn't marked
  // as too dense.
  hatch.setFlags(hatch.flags() | 0x10);
  if (pXform)
    for (ZaGePoint3d& p : shell.points) p.transformBy(*pXform);
  ZaGiEdgeData edges;
  if (!shell.edgeVisibility.empty()) edges.setVisibility(shell.edgeVisibility.data());
  simplifier.shellProc(std::int32_t(shell.points.size()), shell.points.data(), std::int32_t(shell.faces.size()),
                       shell.faces.data(), shell.edgeVisibility.empty() ? nullptr : &edges, nullptr, nullptr);
  if (traits) traits->setFillType(oldFill);
}

// Draws dash i from starts[i] to ends[i]; surplus entries in the longer list are ignored. Both
// evaluate and replay end here, so a first draw and a repeated one number their dashes alike.
void hatchPolylineProc(ZaGiConveyorGeometry& geometry, ZaGiConveyorContext* pContext,
                       const ZaArray<ZaGePoint2d>& starts, const ZaArray<ZaGePoint2d>& ends,
                       const ZaGeMatrix3d* pXform) {
  if (!pContext) return;
  const std::uint32_t flags = pContext->drawContextFlags();
  const bool notify = !pContext->giContext().isPlotGeneration() && (flags & 0x40) && (flags & 0x80);
  for (unsigned i = 1; i <= starts.length() && i <= ends.length(); ++i) {
    const ZaGePoint3d pts[2] = {lifted(starts[i - 1], pXform), lifted(ends[i - 1], pXform)};
    // Markers count from 1 and go to both the traits and the polyline. The marker has to be set
    // before the notification, so that listeners see the number of the dash about to be drawn.
    pContext->subEntityTraits().setSelectionMarker(std::int64_t(i));
    if (notify) pContext->onTraitsModified();
    geometry.polylineProc(2, pts, nullptr, nullptr, std::int64_t(i));
  }
}

namespace ZaGiSimplifierHatchDetail {
// Redraws a hatch from its cache without looking at the edges. If the shell path is chosen but no
// shell was stored, nothing is drawn.
void replay(ZaGiGeometrySimplifier& g, ZaGiFillHatch& hatch, const ZaGeMatrix3d* pXform) {
  if ((hatch.flags() & 0x10) || hatch.isHatchTooDense()) {
    if (ZaSharedPtr<ZaGeShellData> shell = hatch.getShellData(); shell.get()) hatchShellProc(g, hatch, *shell, pXform);
    return;
  }
  ZaGiPoint2dArray starts, ends;
  hatch.getPoints(starts, ends);
  hatchPolylineProc(g, g.drawContext(), toGe(starts), toGe(ends), pXform);
}

// Runs the dashed hatch once, records its outcome in the hatch and draws it. Points and shell are
// stored untransformed, so a later replay may use a different transform.
void evaluate(ZaGiGeometrySimplifier& g, ZaGiFillHatch& hatch, const ZaArray<ZaGeCurve2d*>& edges,
              const ZaGeMatrix3d* pXform) {
  // The product is formed in 64 bits and then capped: a density of 1000000000 would give
  // 10000000000, which becomes 4294967295 instead of wrapping.
  DashTakerHatchImpl taker(std::uint32_t(std::min<std::uint64_t>(std::uint64_t(hatch.hatchDensity()) * 10,
                                                                 0xFFFFFFFFu)));
  taker.setDeviation(hatch.deviation());
  // This may throw when markers and edges don't match, so it comes before the first change to the
  // hatch.
  const GiLoopListCustom loops = loopsOf(edges, hatch);
  hatch.setEvaluateData(ZaGiFillHatch::EvaluateEnum(1));
  bool tooDense = hatch.isHatchTooDense();
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> segLoops, loopFlags;
  // The box starts inside out and so stays invalid unless the evaluation fills it, which is what
  // the test before setExtents relies on.
  ZaGeExtents2d ext(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
  ZaGeTol tol(1e-10, 1e-10);
  const int result = evaluateDashedHatch(
      loops, hatch.patternLines(), hatch.getStyle(), hatch.viewRotation(), hatch.deviation(),
      loops.loops.length(), hatch.pointLimit(), hatch.hatchDensity(), hatch.maxDrawPoints(), hatch.smoothHatch(),
      hatch.isSolidFill(), hatch.isGradientFill(), false, hatch.isMPolygon(), hatch.isDBRO(), tooDense, &taker, segs,
      segLoops, loopFlags, ext, tol);
  // Both results lead to the solid shell in place of dashes. Too many vertices clears the mark
  // instead and ends without output, though the result is still recorded.
  if (result == ZaGeDashedHatchResult::kHatchTooDense || result == ZaGeDashedHatchResult::kExtendedError)
    tooDense = true;
  const bool produced = result != ZaGeDashedHatchResult::kTooManyVertices;
  if (!produced) tooDense = false;
  if (!taker.hasCache()) hatch.setEvaluateData(ZaGiFillHatch::EvaluateEnum(2));
  // Extents that the hatch already holds take precedence over the computed ones.
  if (!hatch.getExtents().isValidExtents() && ext.isValidExtents()) {
    ZaGiPlainExtents3d box;
    box.minPoint[0] = ext.minPoint().x, box.minPoint[1] = ext.minPoint().y, box.minPoint[2] = 0.0;
    box.maxPoint[0] = ext.maxPoint().x, box.maxPoint[1] = ext.maxPoint().y, box.maxPoint[2] = 0.0;
    hatch.setExtents(box);
  }
  hatch.setHatchTooDense(tooDense);
  hatch.setResult(ZaResult(result));
  if (!produced) return;
  if (!tooDense) {
    hatchPolylineProc(g, g.drawContext(), taker.getStartPoints(), taker.getEndPoints(), pXform);
    hatch.setPoints(toGi(taker.getStartPoints()), toGi(taker.getEndPoints()));
  } else if (taker.shell().get()) {
    hatch.setShellData(taker.shell());
    hatchShellProc(g, hatch, *taker.shell(), pXform);
  }
}

void primitive(ZaGiGeometrySimplifier& g, const ZaGiHatchPattern& pattern, const ZaArray<ZaGeCurve2d*>& edges,
               const ZaGeMatrix3d* pXform) {
  const double dev = pattern.deviation();
  const ZaArray<ZaGeLineSeg2d> segs = looseSegments(edges, dev);
  // The loop list runs parallel to the segments. Every entry is 0, so all segments belong to one
  // loop, which the single flags entry describes.
  ZaArray<int> loops(std::max(1u, segs.length()));
  for (unsigned i = 0; i < segs.length(); ++i) loops.append(0);
  ZaArray<int> flags;
  flags.append(16);
  DashTakerHatchImplPrimitive taker(g, pXform);
  zageDrawDashedHatch(pattern.hatchPatternLines(), segs, loops, flags, ZaGeTol(dev, dev), 0, kPrimitiveDashLimit, taker,
                      true, false);
}
}  // namespace ZaGiSimplifierHatchDetail

// The fill in the traits decides the path: a fill hatch is replayed if it has a cache and
// evaluated otherwise, and a plain pattern is dashed afresh. With any other fill, or without
// traits, the edges draw nothing.
void ZaGiGeometrySimplifier::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  if (!m_pTraits) return;
  const ZaGiFill* fill = m_pTraits->fill();
  if (ZaSmartPtr<ZaGiFillHatch> hatch = ZaGiFillHatch::cast(fill); !hatch.isNull()) {
    if (hatch->hasCache())
      replay(*this, *hatch, pXform);
    else
      evaluate(*this, *hatch, edges, pXform);
  } else if (ZaSmartPtr<ZaGiHatchPattern> pattern = ZaGiHatchPattern::cast(fill); !pattern.isNull()) {
    primitive(*this, *pattern, edges, pXform);
  }
}
