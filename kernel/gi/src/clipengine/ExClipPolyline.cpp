// Where lines, rays and polylines cross the boundary of a polygon clip
// shape, in the projection along its normal: every segment against every
// contour edge, a vertex shared by two edges counted once and a graze not
// at all, the crossings handed on with alternating in and out flags.
#include <cmath>

#include "ExClipPolylineDriver.h"
#include "geometry/basics/ZaGeTol.h"

namespace ExClip {

// The rectangle pre-test of a complex shape: a line parallel to a side
// with its origin outside misses the shape.
bool ClipPoly::clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if ((m_nextContour || complexity() != 0) && !checkLineBBox<CheckXLineBBox>(origin, dir, m_rectPlanes, tol))
    return isInverted();
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipXLineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.origin = &origin, provider.secondPoint = origin + dir;
  ClipPolyline<ClipXLineDataProvider> run(this, &provider);
  run.run(false, false, false);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if ((m_nextContour || complexity() != 0) && !checkLineBBox<CheckRayBBox>(origin, dir, m_rectPlanes, tol))
    return isInverted();
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipXLineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.origin = &origin, provider.secondPoint = origin + dir;
  ClipPolyline<ClipXLineDataProvider> run(this, &provider);
  run.run(true, false, false);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                               ClipInterval* interval) {
  unsigned first = 0, end = n;
  if (interval && interval->from) first = unsigned(interval->from->segment);
  if (interval && interval->to) end = unsigned(interval->to->segment) + 1;
  if (end > n) end = n;
  ClipPolylineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.points = points;
  provider.current = first, provider.last = end;
  ClipPolyline<ClipPolylineDataProvider> run(this, &provider);
  run.run(true, true, false);
  provider.pending.removeAll();
  if (!params.isEmpty()) return !params.first->entering;
  if (run.insideCount == end - first) return true;
  if (run.outsideCount == end - first) return false;
  return checkPtVisibility(points[0]);
}

}  // namespace ExClip
