// The half-space clip shape.
#include "gi/clipengine/ExClipPlane.h"

#include <algorithm>
#include <cmath>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPlaneCut.h"

namespace ExClip {

// Mode 1 replaces the computed tolerance, 2 scales it, 3 adds to it, and any other mode leaves it
// alone. With computed 0.1 and value 0.5 the results are 0.5, 0.05, 0.6 and 0.1.
double TolOverride::apply(double computed) const {
  switch (mode) {
    case 1: return value;
    case 2: return computed * value;
    case 3: return computed + value;
    default: return computed;
  }
}

// Stores the first override and ignores the second. A plane's m_tol does not change until
// computeTol runs again.
void ClipShape::setClipTolOverride(const TolOverride& tol, const TolOverride*) { m_tolOverride = tol; }

void ClipShape::setAccumSections(bool on, const TolOverride* tol) {
  if (on) m_flags |= kAccumSections; else m_flags &= ~std::uint32_t(kAccumSections);
  // A null tolerance restores the default override instead of keeping an earlier one; the
  // collector is then given the same value so the two agree.
  m_sectionTol = tol ? *tol : TolOverride();
  m_sectionCollector.setSectionTol(m_sectionTol);
}

void ClipPlane::setPlane(const Plane& plane) {
  m_plane = plane;
  // Must follow the assignment, because the tolerance is derived from the new plane's origin.
  computeTol();
}

double ClipPlane::computeTol() {
  // A replacing override does not depend on the plane's position, so the owner is not asked.
  if (m_tolOverride.mode == 1) return m_tol = m_tolOverride.value;
  const ZaGePoint3d& o = m_plane.origin;
  // The tolerance is asked for at the largest absolute coordinate of the origin: (3, -8, 2) gives
  // 8.
  const double m = std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)});
  return m_tol = m_tolOverride.apply(m_owner->tolerance(m));
}

// Marks points lying more than the tolerance outside. Status 0 is never changed, and a point
// already carrying the mark is not measured again. The result has one bit for each final status:
// statuses 0, 2, 3 with mark 5 and just the second point outside become 0, 5, 3 and give 1 + 32 +
// 8 = 41.
unsigned ClipPlane::checkPointsVisibility(unsigned n, const ZaGePoint3d* points, unsigned char* status,
                                          unsigned char mark) const {
  unsigned bits = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (status[i] != 0 && status[i] != mark && m_plane.dist(points[i]) < -m_tol) status[i] = mark;
    bits |= 1u << (status[i] % 32);
  }
  return bits;
}

int ClipPlane::checkBBoxVisibility(const ZaGeExtents3d& box, bool) const {
  const ZaGePoint3d& lo = box.minPoint();
  const ZaGePoint3d& hi = box.maxPoint();
  const ZaGeVector3d& n = m_plane.normal;
  // The corner furthest along the normal. If even this one is outside, the whole box is, and the
  // answer is 0. Otherwise the opposite corner decides between cut, -1, and fully inside, 1. For
  // normal (0, 0, 1) and z from -2 to 3, the far z is 3 and the near z is -2, so the box is cut.
  const ZaGePoint3d far(n.x > 0 ? hi.x : lo.x, n.y > 0 ? hi.y : lo.y, n.z > 0 ? hi.z : lo.z);
  if (m_plane.dist(far) < -m_tol) return 0;
  const ZaGePoint3d near(n.x > 0 ? lo.x : hi.x, n.y > 0 ? lo.y : hi.y, n.z > 0 ? lo.z : hi.z);
  return m_plane.dist(near) < -m_tol ? -1 : 1;
}

int ClipPlane::centeredVisibility(double centerDist, double reach) const {
  // Touching within the tolerance counts as cut. With reach 2, a centre distance of 5 gives 1, -5
  // gives 0 and -1.5 gives -1.
  if (reach + m_tol >= std::fabs(centerDist)) return -1;
  return centerDist >= 0.0 ? 1 : 0;
}

int ClipPlane::checkOBBVisibility(const ClipOBB& box, bool) const {
  const ZaGeVector3d& n = m_plane.normal;
  // Half the summed projections of the axes on the normal is the box's reach from its centre, so
  // the axes are taken as full edge lengths.
  const double r = 0.5 * (std::fabs(n.dotProduct(box.axis1)) + std::fabs(n.dotProduct(box.axis2)) +
                          std::fabs(n.dotProduct(box.axis3)));
  return centeredVisibility(m_plane.dist(box.center()), r);
}

int ClipPlane::checkSphereVisibility(const ClipSphere& sphere, bool) const {
  return centeredVisibility(m_plane.dist(sphere.center), sphere.radius);
}

// Narrows the visible stretch of a rectangle swept along a direction. The near and far limits live
// in pvs, so calls for several planes with the same object tighten them together.
bool ClipPlane::checkPVSVisibility(InfinitePVS& pvs) const {
  const ZaGePoint3d corners[4] = {pvs.center - pvs.halfU - pvs.halfV, pvs.center - pvs.halfU + pvs.halfV,
                                  pvs.center + pvs.halfU + pvs.halfV, pvs.center + pvs.halfU - pvs.halfV};
  const double k = m_plane.normal.dotProduct(pvs.direction);
  // The sweep runs along the plane, so no limit can be derived; one corner on the kept side is
  // enough to be visible.
  if (!(k > m_tol || k < -m_tol)) {
    for (const ZaGePoint3d& c : corners) {
      if (m_plane.dist(c) >= -m_tol) return pvs.visible = true;
    }
    return pvs.visible = false;
  }
  bool any = false;
  double wMin = 0.0, wMax = 0.0;
  for (const ZaGePoint3d& c : corners) {
    const double q = m_plane.dist(c), s = m_plane.dist(c + pvs.direction);
    if (std::fabs(q - s) <= 1e-10) continue;
    // Where the line from this corner meets the plane: distances q = -2 and s = -1 give -(-2) /
    // (-1 + 2) = 2 steps along the direction.
    const ZaGePoint3d x = c + pvs.direction * (-q / (s - q));
    const double w = (x - pvs.center).dotProduct(pvs.direction);
    wMin = any ? std::min(wMin, w) : w;
    wMax = any ? std::max(wMax, w) : w;
    any = true;
  }
  // Moving towards the kept side, the plane bounds the start. The smallest corner value is used so
  // that no corner's visible part is lost, and a limit is replaced just by a tighter one. The far
  // limit below mirrors this.
  if (any && k > 0 && (!pvs.hasNear || wMin > pvs.nearParam)) {
    pvs.nearParam = wMin;
    pvs.hasNear = true;
  }
  if (any && k < 0 && (!pvs.hasFar || wMax < pvs.farParam)) {
    pvs.farParam = wMax;
    pvs.hasFar = true;
  }
  if (pvs.hasNear && pvs.hasFar) return pvs.visible = pvs.farParam > pvs.nearParam;
  return true;
}

namespace {

void exClipPlaneAdd(ClipContext& ctx, ClipParamChain& params, double u, std::int32_t segment, bool entering) {
  params.insert(ctx.newParam(u, segment, entering));
}

// Where (0, u) lies against the interval: -1 below `from`, 1 above `to`.
int exClipPlaneOutside(const ClipInterval* interval, double u) {
  if (!interval) return 0;
  const ClipParam key{u, 0, true};
  if (interval->from && key < *interval->from.get()) return -1;
  if (interval->to && *interval->to.get() < key) return 1;
  return 0;
}

}  // namespace

// Returns whether the line is kept at its start, or at the interval's start if one is given, and
// adds the crossing if it lies inside.
bool ClipPlane::clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                         ClipInterval* interval) {
  const double a = m_plane.dist(origin), b = m_plane.dist(origin + dir);
  if (-m_tol <= a - b && a - b <= m_tol) return a >= 0.0;
  const double u = -a / (b - a);
  // The far start is on the origin's side exactly when the crossing is not behind the origin.
  // Distances 2 and 1 give u = 2 and true, so the crossing leaves; 2 and 3 give u = -2 and false,
  // so it enters.
  const bool result = (a >= 0.0) == (u >= 0.0);
  const int where = exClipPlaneOutside(interval, u);
  // A crossing before the interval has already switched the state by the time the interval starts;
  // one beyond its end has not.
  if (where < 0) return !result;
  if (where > 0) return result;
  exClipPlaneAdd(*m_owner, params, u, 0, !result);
  return result;
}

bool ClipPlane::clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                        ClipInterval* interval) {
  const double a = m_plane.dist(origin), b = m_plane.dist(origin + dir);
  if (-m_tol <= a - b && a - b <= m_tol) return a >= 0.0;
  const double u = -a / (b - a);
  // A crossing at or behind the origin does not touch the ray, so the origin's side holds
  // throughout.
  if (!(u > 0.0)) return a >= 0.0;
  const int where = exClipPlaneOutside(interval, u);
  if (where < 0) return a < 0.0;
  if (where > 0) return a >= 0.0;
  exClipPlaneAdd(*m_owner, params, u, 0, a < 0.0);
  return a >= 0.0;
}

bool ClipPlane::clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                                ClipInterval* interval) {
  // The interval's end parameters limit the scan to the segments they name. Both bounds are
  // clamped to n, and points must hold n + 1 entries, so points[i0] can be read even when i0
  // equals n.
  unsigned i0 = interval && interval->from ? unsigned(std::max(0, interval->from->segment)) : 0;
  unsigned end = interval && interval->to ? unsigned(std::max(0, interval->to->segment)) + 1 : n;
  end = std::min(end, n);
  i0 = std::min(i0, n);
  double a = m_plane.dist(points[i0]);
  for (unsigned i = i0; i < end; ++i) {
    const double b = m_plane.dist(points[i + 1]);
    // The signs differ, so b - a is not zero. The parameter is local to segment i: a = 1 and b =
    // -3 give 0.25.
    if ((a >= 0.0) != (b >= 0.0)) exClipPlaneAdd(*m_owner, params, -a / (b - a), std::int32_t(i), a < 0.0);
    a = b;
  }
  // The start is kept when the first crossing leaves. This needs params to hold this plane's
  // crossings alone. With none, the scanned vertices share one side and the last distance answers
  // for them.
  if (!params.isEmpty()) return !params.first->entering;
  return a >= 0.0;
}

bool ClipPlane::clipCurve(CurveClipData* data, ClipParamChain& params, ClipInterval* interval) {
  const bool kept = m_owner->geCurveClip(data, m_plane, params, m_tol, interval);
  if (params.isEmpty()) return kept;
  for (ClipParamElem* p = params.first; p; p = p->next) {
    ZaGeVector3d d;
    m_owner->geCurvePoint(data, p, nullptr, &d);
    // The direction of each crossing is set anew from the curve's tangent; one nearly parallel to
    // the plane counts as entering.
    p->entering = m_plane.normal.dotProduct(d) > -m_tol;
  }
  return !params.first->entering;
}

void ClipPlane::clipGroup(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                          PolyClipStats& stats) {
  // The cutter tells kept from dropped by whether its output is empty, so it needs a fresh chain;
  // contours of earlier groups in it would falsify the answer.
  PolygonChainChain result;
  const int code = clipSimplePolygonsByPlane(*m_owner, m_plane, first, last, result, m_tol);
  (code == 0 ? stats.clipped : code > 0 ? stats.inside : stats.outside) += 1;
  output.splice(result);
}

void ClipPlane::clipLone(PolygonChainChain& input, PolygonChainElem* p, PolygonChainChain& output,
                         PolyClipStats& stats) {
  if (!(p->flags & PolygonChain::kConvexityChecked)) p->checkConvexity();
  int code = 0;
  PolygonChainChain result;
  if (p->flags & PolygonChain::kConvex) {
    // The convex cutter writes nothing when the contour is whole, so a new polygon is taken from
    // the context just for a real cut.
    ChainElem<PolygonChain> piece;
    code = clipConvexPolygonByPlane(*m_owner, m_plane, *p, piece, m_tol);
    if (code == 0) {
      PolygonChainElem* kept = m_owner->newPolygon();
      kept->setInfo(piece, PolygonChain::kGhostMarked);
      kept->splice(piece);
      result.append(kept);
    }
  } else {
    if (!(p->flags & PolygonChain::kSimplicityChecked)) p->checkSimplicity();
    code = clipSimplePolygonByPlane(*m_owner, m_plane, *p, result, m_tol);
  }
  (code == 0 ? stats.clipped : code > 0 ? stats.inside : stats.outside) += 1;
  // Both cutters leave a wholly kept contour untouched and out of their output, so the input
  // element itself moves.
  if (code > 0) {
    ++p->refs;  // held across the move so that it is not released
    input.remove(p);
    output.append(p);
    --p->refs;
  }
  output.splice(result);
}

void ClipPlane::clipPolygon(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) {
  for (PolygonChainElem* p = input.first; p;) {
    PolygonChainElem* last = p;
    while (last->next && (last->next->flags & PolygonChain::kFurtherContour)) last = last->next;
    // Taken before the cut, because clipLone may move p to the output and change its links. A
    // group is a contour with the further contours that directly follow it.
    PolygonChainElem* next = last->next;
    if (last != p) clipGroup(p, last, output, stats); else clipLone(input, p, output, stats);
    p = next;
  }
}

}  // namespace ExClip
