#include "geometry/surfaces/ZaGeCalculatePlane.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

// The first points attaining the smallest and largest coordinate per axis.
struct Extremes {
  unsigned lo[3] = {0, 0, 0};
  unsigned hi[3] = {0, 0, 0};

  Extremes(const ZaGePoint3d* pts, unsigned count) {
    for (unsigned i = 1; i < count; ++i) {
      for (unsigned a = 0; a < 3; ++a) {
        if (pts[i][a] < pts[lo[a]][a]) lo[a] = i;
        if (pts[i][a] > pts[hi[a]][a]) hi[a] = i;
      }
    }
  }
  unsigned widestAxis(const ZaGePoint3d* pts) const {
    double s[3];
    for (unsigned a = 0; a < 3; ++a) s[a] = pts[hi[a]][a] - pts[lo[a]][a];
    if (s[0] > s[1] && s[0] > s[2]) return 0;
    if (s[1] >= s[0] && s[1] > s[2]) return 1;
    return 2;
  }
};

ZaGe::ErrorCondition checkPoints(const ZaGePoint3d* pts, unsigned count, const ZaGePlane& plane,
                                 const ZaGeTol& tol) {
  for (unsigned i = 0; i < count; ++i) {
    if (!plane.isOn(pts[i], tol)) return ZaGe::kNonPlanarInput;
  }
  return ZaGe::kConditionOk;
}

}  // namespace

ZaGe::ErrorCondition geCalculatePlane(const ZaGePoint3d* pts, unsigned count, ZaGePlane& plane,
                                      const ZaGeTol& tol, bool check) {
  if (pts == nullptr || count == 0) return ZaGe::kDegenerateResult;
  const Extremes ext(pts, count);
  const unsigned axis = ext.widestAxis(pts);
  const ZaGePoint3d& b = pts[ext.lo[axis]];
  const ZaGePoint3d& c = pts[ext.hi[axis]];
  if (b.isEqualTo(c, ZaGeContext::gTol)) return ZaGe::kCoincidentInput;
  const ZaGeVector3d d = c - b;
  ZaGeVector3d best;
  double bestLen = -1.0;
  for (unsigned i = 0; i < count; ++i) {
    const ZaGeVector3d cr = d.crossProduct(pts[i] - b);
    if (cr.lengthSqrd() > bestLen) {
      bestLen = cr.lengthSqrd();
      best = cr;
    }
  }
  const double e = tol.equalPoint();
  // Written as "not greater" so that non-finite input is degenerate too.
  if (!(bestLen > d.lengthSqrd() * e * e)) return ZaGe::kDegenerateResult;
  const double nTol = d.length() * e;
  plane.set(b + d / 2.0, best.normal(ZaGeTol(nTol, nTol)));
  return check ? checkPoints(pts, count, plane, tol) : ZaGe::kConditionOk;
}

ZaGe::ErrorCondition geCalculateNormal(const ZaGePoint3d* points, unsigned count, ZaGeVector3d* normal,
                                       const ZaGeTol& tol) {
  ZaGePlane plane;
  const ZaGe::ErrorCondition rc = geCalculatePlane(points, count, plane, tol, true);
  if (rc != ZaGe::kConditionOk) return rc;
  ZaGeVector3d n = plane.normal();
  if (n.isEqualTo(ZaGeVector3d::kZAxis, tol)) n = ZaGeVector3d::kZAxis;
  if (normal) *normal = n;
  return rc;
}

namespace {

bool isConic(ZaGe::EntityId k) { return k == ZaGe::kCircArc3d || k == ZaGe::kEllipArc3d; }

// Reverses the last `count` points of the array in place.
void reverseTail(ZaGePoint3dArray& pts, unsigned count) {
  ZaGePoint3d* end = pts.asArrayPtr() + pts.length();
  std::reverse(end - count, end);
}

void appendSampled(const ZaGeCurve3d& curve, bool reversed, int samples, ZaGePoint3dArray& pts) {
  const unsigned before = pts.length();
  curve.appendSamplePoints(samples, pts);
  if (!reversed) return;
  const unsigned added = pts.length() - before;
  // A closed curve keeps its first sample and runs backwards from it.
  reverseTail(pts, added == unsigned(samples) ? added : std::min<unsigned>(samples - 2, pts.length()));
}

void appendEnds(const ZaGeCurve3d& curve, bool reversed, const ZaGeTol& tol, ZaGePoint3dArray& pts) {
  ZaGePoint3d start, end;
  curve.hasStartPoint(start);
  curve.hasEndPoint(end);
  if (reversed) std::swap(start, end);
  if (pts.isEmpty() || !pts.last().isEqualTo(start, tol)) pts.append(start);
  pts.append(end);
}

// Turns the plane over when the sampled loop runs clockwise about it.
void orientByLoop(ZaGePlane& plane, const ZaGePoint3dArray& pts) {
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  ZaGeMatrix3d toLocal;
  toLocal.setCoordSystem(origin, x, y, x.crossProduct(y));
  toLocal.invert();
  ZaGePoint3dArray local(pts.length() == 0 ? 1 : pts.length());
  for (const ZaGePoint3d& p : pts) local.append(ZaGePoint3d(p).transformBy(toLocal));
  if (geLoop2dOrientation<ZaGePoint3dArray, ZaGePoint3d>(local).getSquare() < 0.0) plane.set(origin, x, -y);
}

ZaGe::ErrorCondition lookForPlane(const ZaGeCurve3d* const* curves, const bool* reversed, unsigned count,
                                  ZaGePlane& plane, const ZaGeTol& tol, bool check) {
  ZaGePoint3dArray pts(count == 0 ? 1 : count, 8);
  for (unsigned i = 0; i < count; ++i) {
    const ZaGeCurve3d& c = *curves[i];
    const bool rev = reversed ? reversed[i] : false;
    const ZaGe::EntityId kind = c.type();
    if (isConic(kind)) {
      appendSampled(c, rev, 4, pts);
    } else if (kind == ZaGe::kNurbCurve3d) {
      appendSampled(c, rev, 10, pts);
    } else {
      appendEnds(c, rev, tol, pts);
    }
  }
  const ZaGe::ErrorCondition rc = geCalculatePlane(pts, plane, tol, check);
  if (rc == ZaGe::kConditionOk) orientByLoop(plane, pts);
  return rc;
}

// Line segments must have both ends on the plane. MINIMAL VERSION: arcs and
// NURBS curves are tested once their classes provide centre, normal and
// control points; until then only their samples were fitted.
bool curveOnPlane(const ZaGeCurve3d& c, const ZaGePlane& plane, const ZaGeTol& tol) {
  if (c.type() != ZaGe::kLineSeg3d) return true;
  ZaGePoint3d start, end;
  c.hasStartPoint(start);
  c.hasEndPoint(end);
  return plane.isOn(start, tol) && plane.isOn(end, tol);
}

}  // namespace

ZaGe::ErrorCondition geCalculatePlane(const ZaGeCurve3d* const* curves, const bool* reversed, unsigned count,
                                      ZaGePlane& plane, const ZaGeTol& tol, bool check) {
  if (curves == nullptr) return ZaGe::kDegenerateResult;
  const ZaGe::ErrorCondition rc = lookForPlane(curves, reversed, count, plane, tol, false);
  if (rc != ZaGe::kConditionOk || !check) return rc;
  for (unsigned i = 0; i < count; ++i) {
    if (!curveOnPlane(*curves[i], plane, tol)) return ZaGe::kNonPlanarInput;
  }
  return ZaGe::kConditionOk;
}

ZaGe::ErrorCondition geCalculatePlane(const ZaGeCurve3d* const* curves, unsigned count, ZaGePlane& plane,
                                      const ZaGeTol& tol, bool check) {
  return geCalculatePlane(curves, nullptr, count, plane, tol, check);
}

double geTetrahedronSignedVolume(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                 const ZaGePoint3d* reference) {
  const ZaGePoint3d r = reference ? *reference : ZaGePoint3d::kOrigin;
  const ZaGeVector3d a = p1 - r, b = p2 - r, c = p3 - r;
  return a.dotProduct(b.crossProduct(c)) / 6.0;
}

namespace {

double orient(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool onSegment(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd share a point (touching included).
bool segmentsMeet(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d) {
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a)) ||
         (o4 == 0 && onSegment(c, d, b));
}

}  // namespace

// MINIMAL VERSION of the rectangle-polygon disjointness test of the
// clipping utilities: exact segment tests against the rectangle's sides and
// a vertex test against the rectangle grown by 1e-6.
bool isPolygonOutOfRect2d(unsigned count, const ZaGePoint2d* polygon, const ZaGePoint2d& corner,
                          const ZaGePoint2d& oppositeCorner) {
  const ZaGePoint2d lo(std::min(corner.x, oppositeCorner.x), std::min(corner.y, oppositeCorner.y));
  const ZaGePoint2d hi(std::max(corner.x, oppositeCorner.x), std::max(corner.y, oppositeCorner.y));
  const double g = 1e-6;
  const ZaGePoint2d box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (unsigned i = 0; i < count; ++i) {
    const ZaGePoint2d& p = polygon[i];
    if (p.x >= lo.x - g && p.x <= hi.x + g && p.y >= lo.y - g && p.y <= hi.y + g) return false;
    const ZaGePoint2d& q = polygon[(i + 1) % count];
    for (int s = 0; s < 4; ++s) {
      if (segmentsMeet(p, q, box[s], box[(s + 1) % 4])) return false;
    }
  }
  return true;
}
