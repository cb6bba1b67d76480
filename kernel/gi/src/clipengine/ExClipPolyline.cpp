// Where lines, rays and polylines cross the boundary of a polygon clip
// shape, in the projection along its normal: every segment against every
// contour edge, a vertex shared by two edges counted once and a graze not
// at all, the crossings handed on with alternating in and out flags.
#include <cmath>

#include "ExClipPolylineDriver.h"
#include "geometry/basics/ZaGeTol.h"

namespace ExClip {

namespace {

bool exClipPolylineRun(const ClipPoly& shape, ClipPolyline& run, ClipLinearBasicDataProvider& provider,
                       const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded) {
  int behind = 0, recorded = 0;
  if (!run.segment(a, b, startBounded, false, provider, behind, recorded)) {
    ++(shape.checkPtVisibility(run.project(b)) ? run.insideCount : run.outsideCount);
    return false;
  }
  const int s = run.startState(behind);
  if (recorded == 0) ++(s ? run.insideCount : run.outsideCount);
  else provider.mergeParams(s);
  return true;
}

}  // namespace

// The rectangle pre-test of a complex shape: a line parallel to a side
// with its origin outside misses the shape.
bool ClipPoly::clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if ((m_nextContour || complexity() != 0) && !checkLineBBox<CheckXLineBBox>(origin, dir, m_rectPlanes, tol))
    return isInverted();
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipPolyline run(this);
  ClipXLineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.origin = &origin, provider.secondPoint = origin + dir;
  exClipPolylineRun(*this, run, provider, origin, provider.secondPoint, false);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if ((m_nextContour || complexity() != 0) && !checkLineBBox<CheckRayBBox>(origin, dir, m_rectPlanes, tol))
    return isInverted();
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipPolyline run(this);
  ClipXLineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.origin = &origin, provider.secondPoint = origin + dir;
  exClipPolylineRun(*this, run, provider, origin, provider.secondPoint, true);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                               ClipInterval* interval) {
  unsigned first = 0, end = n;
  if (interval && interval->from) first = unsigned(interval->from->segment);
  if (interval && interval->to) end = unsigned(interval->to->segment) + 1;
  if (end > n) end = n;
  ClipPolyline run(this);
  ClipPolylineDataProvider provider;
  provider.context = m_owner, provider.result = &params, provider.points = points;
  provider.current = first, provider.last = end;
  int state = -1;
  unsigned deferred = 0;
  auto count = [&](int s) {
    (s ? run.insideCount : run.outsideCount) += deferred + 1;
    deferred = 0;
  };
  for (unsigned i = first; i < end; ++i, provider.current = i) {
    provider.segment = std::int32_t(i);
    int behind = 0, recorded = 0;
    if (!run.segment(points[i], points[i + 1], true, true, provider, behind, recorded)) {
      if (state < 0) ++deferred;
      else count(state);
      continue;
    }
    const int s = run.startState(behind);
    bool jumped = false;
    if (state >= 0 && state != s) {
      jumped = true;
      if (i >= 1 && state == 1) provider.addJoint(1.0, std::int32_t(i) - 1, false);
      else provider.addJoint(0.0, std::int32_t(i), state == 0);
    }
    state = s;
    if (recorded) state = provider.mergeParams(s);
    else if (!jumped) count(s);
  }
  if (state < 0 && end > first) {
    const bool in = checkPtVisibility(run.project(points[end]));
    (in ? run.insideCount : run.outsideCount) += deferred;
  }
  provider.pending.removeAll();
  if (!params.isEmpty()) return !params.first->entering;
  if (run.insideCount == end - first) return true;
  if (run.outsideCount == end - first) return false;
  return checkPtVisibility(points[0]);
}

}  // namespace ExClip
