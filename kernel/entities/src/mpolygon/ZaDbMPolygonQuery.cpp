// Which loop of an MPolygon a point picks: the nearest loop within the
// pick box, the loops through a point or the one holding it, and whether a
// point lies on one loop.
#include <cmath>
#include <limits>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeRay2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbMPolygonQueryDetail {
/// A world point in loop coordinates: in the plane of the MPolygon, less
/// the offset vector.
ZaGePoint2d toLoop(const ZaDbHatchImpl& h, const ZaGePoint3d& point) {
  const ZaGePlane plane(ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation, h.m_normal);
  const ZaGePoint3d p = ZaGeMatrix3d::worldToPlane(plane) * point;
  return ZaGePoint2d(p.x, p.y) - h.m_offset;
}

/// Calls `f` with each edge of a polyline loop as a line segment or an
/// arc, edge k from vertex k to the next (the last to vertex 0).
template <class F>
void forEachEdge(const ZaGeSegmentChain2d& chain, F&& f) {
  auto& c = const_cast<ZaGeSegmentChain2d&>(chain);
  const ZaGePoint2dArray& v = c.vertices();
  const ZaGeDoubleArray& b = c.bulges();
  for (unsigned k = 0; k < v.length(); ++k) {
    const ZaGePoint2d& a = v[k];
    const ZaGePoint2d& e = v[(k + 1) % v.length()];
    const double bulge = k < b.length() ? b[k] : 0.0;
    if (std::fabs(bulge) > 1e-10 && !a.isEqualTo(e)) {
      f(ZaGeCircArc2d(a, e, bulge));
    } else if (!a.isEqualTo(e)) {
      f(ZaGeLineSeg2d(a, e));
    }
  }
}

/// Whether the boundary of a polyline loop passes through `p`.
bool passesThrough(const ZaGeSegmentChain2d* chain, const ZaGePoint2d& p, const ZaGeTol& tol) {
  bool on = false;
  if (chain) forEachEdge(*chain, [&](const ZaGeCurve2d& edge) { on = on || edge.isOn(p, tol); });
  return on;
}

/// The nearest crossing of the ray from `p` along +X with one edge, added
/// to the loop's count; x of the nearest crossing kept in `nearest`.
void crossEdge(const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge, const ZaGeRay2d& ray, const ZaGeTol& tol,
               int& count, double& nearest) {
  if (std::fabs(bulge) > 1e-10) {
    const ZaGeCircArc2d arc(a, b, bulge);
    int n = 0;
    ZaGePoint2d p1, p2;
    if (!arc.intersectWith(ray, n, p1, p2, tol) || n == 0) return;
    if (n == 1) {
      ZaGeLine2d tangent;
      if (arc.tangent(p1, tangent) && tangent.direction().isParallelTo(ZaGeVector2d::kXAxis)) return;
    }
    count += n;
    nearest = std::min(nearest, p1.x);
    if (n == 2) nearest = std::min(nearest, p2.x);
    return;
  }
  if (a.isEqualTo(b)) return;
  ZaGePoint2d hit;
  if (!ZaGeLineSeg2d(a, b).intersectWith(ray, hit)) return;
  ++count;
  nearest = std::min(nearest, hit.x);
}

/// Crossings of the ray with every edge of a polyline loop.
int crossings(const ZaGeSegmentChain2d& chain, const ZaGeRay2d& ray, const ZaGeTol& tol, double& nearest) {
  auto& c = const_cast<ZaGeSegmentChain2d&>(chain);
  const ZaGePoint2dArray& v = c.vertices();
  const ZaGeDoubleArray& b = c.bulges();
  int count = 0;
  for (unsigned k = 0; k < v.length(); ++k)
    crossEdge(v[k], v[(k + 1) % v.length()], k < b.length() ? b[k] : 0.0, ray, tol, count, nearest);
  return count;
}

/// The distance from `p` to the nearest boundary point of `loop` inside
/// the box of half size `a` around it; the largest double when none is.
double boxedDistance(const ZaDbHatchImpl::Loop& loop, const ZaGePoint3d& p, double a) {
  double best = std::numeric_limits<double>::max();
  auto consider = [&](const ZaGeCurve2d& curve) {
    const ZaGePoint2d c = curve.closestPointTo(ZaGePoint2d(p.x, p.y));
    const double e = a + ZaGeContext::gTol.equalPoint();
    if (std::fabs(c.x - p.x) > e || std::fabs(c.y - p.y) > e) return;
    best = std::min(best, (ZaGePoint3d(c.x, c.y, 0.0) - p).length());
  };
  if (const ZaGeSegmentChain2d* chain = loop.chain()) forEachEdge(*chain, consider);
  if (const ZaArray<ZaGeCurve2d*>* edges = loop.edges())
    for (const ZaGeCurve2d* e : *edges)
      if (e) consider(*e);
  return best;
}
}  // namespace ZaDbMPolygonQueryDetail

using namespace ZaDbMPolygonQueryDetail;

int ZaDbMPolygon::getClosestLoopTo(const ZaGePoint3d& point) const {
  assertReadEnabled();
  double a = 3.0;
  if (ZaDbDatabase* db = database())
    if (auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices())) a = host->getPICKBOX();
  double best = std::numeric_limits<double>::max();
  int index = -1;
  for (int i = 0; i < numMPolygonLoops(); ++i) {
    const double d = boxedDistance(loopAt(i), point, a);
    if (d < best - 1e-10) {
      best = d;
      index = i;
    }
  }
  return index;
}

int ZaDbMPolygon::isPointInsideMPolygon(const ZaGePoint3d& point, ZaArray<std::int32_t>& loopIndices,
                                        const ZaGeTol& tol) const {
  assertReadEnabled();
  const ZaGePoint2d p = toLoop(*mpolygonImpl()->hatchImpl(), point);
  loopIndices.setLogicalLength(0);
  for (int i = 0; i < numMPolygonLoops(); ++i)
    if (passesThrough(loopAt(i).chain(), p, tol)) loopIndices.append(i);
  if (!loopIndices.isEmpty()) return int(loopIndices.length());
  const ZaGeRay2d ray(p, ZaGeVector2d::kXAxis);
  int winner = -1;
  double winnerX = std::numeric_limits<double>::max();
  for (int i = 0; i < numMPolygonLoops(); ++i) {
    const ZaGeSegmentChain2d* chain = loopAt(i).chain();
    double nearest = std::numeric_limits<double>::max();
    if (!chain || crossings(*chain, ray, tol, nearest) % 2 == 0) continue;
    if (nearest < winnerX) {
      winnerX = nearest;
      winner = i;
    }
  }
  if (winner >= 0) loopIndices.append(winner);
  return int(loopIndices.length());
}

bool ZaDbMPolygon::isPointOnLoopBoundary(const ZaGePoint3d& point, int loop, const ZaGeTol& tol) const {
  assertReadEnabled();
  if (loop < 0 || loop >= numMPolygonLoops()) return false;
  return passesThrough(loopAt(loop).chain(), toLoop(*mpolygonImpl()->hatchImpl(), point), tol);
}
