// Closed loops around a point in tagged boundary curves: the bare curves go
// to the loops builder, and every curve of every loop found is tied back to
// the record (and so the entity handle) it came from.
#include <unordered_set>

#include "entities/hatch/ZaBoundaryTools.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/hatch/ZaGeLoopsBuilder.h"

namespace ZaGeLoopBuildingUtilsDetail {
/// Takes the released result over: curves that are not input curves are
/// owned by new records, each exactly once.
void takeOver(const ZaGeCurve2d2DbCurveArray& in, const ZaArray<ZaGeLoopsBuilderNamespace::LoopsBuilder::CurveArray>& loops,
              const ZaArray<ZaArray<int>>& indices, ZaGeCurve2d2DbCurveLoops& out) {
  std::unordered_set<const ZaGeCurve2d*> adopted;
  for (int l = 0; l < int(loops.length()); ++l) {
    ZaGeCurve2d2DbCurveArray loop;
    for (int k = 0; k < int(loops[l].length()); ++k) {
      const ZaGeCurve2d* c = loops[l][k];
      const int i = indices[l][k];
      if (i < 0 || i >= int(in.length())) throw ZaError(eInvalidIndex);
      if (in[i].geCurve2d().get() == c) {
        loop.append(in[i]);
      } else if (adopted.insert(c).second) {
        loop.append(ZaGeCurve2d2DbCurve(ZaSharedPtr<ZaGeCurve2d>(const_cast<ZaGeCurve2d*>(c)), in[i].handle(), true));
      } else {
        // The builder may hand the same curve out twice; a copy keeps one owner per curve.
        auto* copy = static_cast<ZaGeCurve2d*>(c->copy());
        loop.append(ZaGeCurve2d2DbCurve(ZaSharedPtr<ZaGeCurve2d>(copy), in[i].handle(), true));
      }
    }
    out.append(loop);
  }
}
}  // namespace ZaGeLoopBuildingUtilsDetail

ZaResult ZaGeLoopBuildingUtils::makeClosedLoops(const ZaGeCurve2d2DbCurveArray& curves, const ZaGePoint2d& point,
                                                const ZaGeTol& tol, double gapTolerance, bool getInnerRegions,
                                                bool useCurveMovements, bool forceGapClosing,
                                                ZaGeCurve2d2DbCurveLoops& loops) {
  loops = ZaGeCurve2d2DbCurveLoops();
  ZaGeLoopsBuilderNamespace::LoopsBuilder::CurveArray raw(curves.length());
  for (const ZaGeCurve2d2DbCurve& item : curves) raw.append(item.geCurve2d().get());
  ZaGeLoopsBuilderNamespace::LoopsBuilder builder;
  builder.setGetInnerRegions(getInnerRegions)
      .setInputCurves(raw)
      .setInputPoint(point)
      .setGapTolerance(gapTolerance)
      .setTolerance(tol)
      .setUseCurveMovements(useCurveMovements)
      .setForceGapClosing(forceGapClosing);
  if (const ZaResult r = builder.run(); r != eOk) return r;
  ZaArray<ZaGeLoopsBuilderNamespace::LoopsBuilder::CurveArray> found;
  ZaArray<ZaArray<int>> indices;
  builder.releaseResult(found, indices);
  ZaGeLoopBuildingUtilsDetail::takeOver(curves, found, indices, loops);
  return eOk;
}

ZaResult ZaGeLoopBuildingUtils::makeClosedLoops(const ZaGeCurve2d2DbCurveArray& curves, const ZaGePoint2d& point,
                                                const ZaGeTol& tol, double gapTolerance, bool getInnerRegions,
                                                ZaGeCurve2d2DbCurveLoops& loops) {
  return makeClosedLoops(curves, point, tol, gapTolerance, getInnerRegions, false, false, loops);
}
