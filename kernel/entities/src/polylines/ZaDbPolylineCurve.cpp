// Lightweight polyline curve queries: the parameter is the vertex index
// plus the fraction of the segment (of its length or of its swept angle).
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeTol.h"

// Answers curve queries by splitting a parameter into a segment index and a fraction along that
// segment, then handling lines and arcs separately. checkParam guards the point and distance
// queries, and getEndParam sets the upper limit. The inverse queries walk the segments from the
// start until a point or a distance is matched. Work is done in the polyline's plane, and results
// go to world space at the end. Area and reversal use the same segment order.
bool ZaDbPolyline::isClosed() const {
  assertReadEnabled();
  return plImpl()->m_closed;
}
ZaResult ZaDbPolyline::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}
ZaResult ZaDbPolyline::getEndParam(double& param) const {
  assertReadEnabled();
  const unsigned n = plImpl()->numVerts();
  param = 0.0;
  if (n == 0) return eDegenerateGeometry;
  // Closing adds one segment: four vertices end at 4 when closed and at 3 when open.
  param = plImpl()->m_closed ? double(n) : double(n - 1);
  return eOk;
}
ZaResult ZaDbPolyline::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  if (plImpl()->numVerts() == 0) return eDegenerateGeometry;
  point = plImpl()->toWorld(plImpl()->m_points[0]);
  return eOk;
}
ZaResult ZaDbPolyline::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  if (r->numVerts() == 0) return eDegenerateGeometry;
  // A closed curve ends where it began, at the first vertex.
  point = r->toWorld(r->m_closed ? r->m_points[0] : r->m_points.back());
  return eOk;
}

// Accepts parameters up to 1e-10 outside the range, so callers must clamp before they convert to
// an index. The end parameter is handed back for their own tests.
ZaResult ZaDbPolyline::checkParam(double param, double& end) const {
  if (param < -1e-10) return eInvalidInput;
  ZaResult r = getEndParam(end);
  if (r != eOk) return r;
  return param > end + 1e-10 ? eInvalidInput : eOk;
}

ZaResult ZaDbPolyline::getPointAtParam(double param, ZaGePoint3d& point) const {
  double end = 0.0;
  ZaResult res = checkParam(param, end);
  if (res != eOk) return res;
  const ZaDbPolylineImpl* r = plImpl();
  // On a closed curve the end parameter equals the vertex count, which is no valid index, so it is
  // folded back to the start.
  if (r->m_closed && std::fabs(param - end) <= 1e-10) param = 0.0;
  // Parameter 1.5 gives segment 1 and fraction 0.5. The lower clamp keeps a negative value from
  // reaching the unsigned conversion.
  unsigned i = unsigned(std::max(0.0, std::trunc(param)));
  double f = param - i;
  switch (r->segType(i)) {
    case kLine: {
      const ZaGePoint2d &a = r->m_points[i], &b = r->m_points[r->nextIndex(i)];
      point = r->toWorld(a + (b - a) * f);
      return eOk;
    }
    case kArc: point = r->toWorld(r->arcAt(i).pointAt(f)); return eOk;
    default: point = r->toWorld(r->m_points[std::min<unsigned>(i, r->numVerts() - 1)]); return eOk;
  }
}

// Returns the first segment that passes within tolerance, so a point the curve crosses twice gets
// the smaller parameter.
ZaResult ZaDbPolyline::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  if (n == 0) return eDegenerateGeometry;
  const double tol = std::max(1e-6, ZaGeContext::gTol.equalPoint());
  ZaGePoint3d q = r->isTilted() ? ZaGeMatrix3d::worldToPlane(r->m_normal) * point : point;
  // A point off the polyline's plane is refused before any segment is tried.
  if (std::fabs(q.z - r->m_elevation) > tol) return eInvalidInput;
  const ZaGePoint2d p(q.x, q.y);
  const unsigned segs = r->m_closed ? n : n - 1;
  for (unsigned i = 0; i < segs; ++i) {
    int kind = r->segType(i);
    const ZaGePoint2d &a = r->m_points[i], &b = r->m_points[r->nextIndex(i)];
    if (kind == kLine) {
      ZaGeVector2d d = b - a;
      // Projects the point onto the line; t is 0 at the start and 1 at the end. The tolerance is
      // divided by the length to become a fraction: 1e-6 on a length of 10 allows 1e-7 beyond
      // either end.
      double t = d.dotProduct(p - a) / d.lengthSqrd();
      if (t < -tol / d.length() || t > 1 + tol / d.length()) continue;
      if ((a + d * t).distanceTo(p) > tol) continue;
      param = i + std::clamp(t, 0.0, 1.0);
      return eOk;
    }
    if (kind == kArc) {
      ZaDbBulgeArc arc = r->arcAt(i);
      if (std::fabs(arc.center.distanceTo(p) - arc.radius) > tol) continue;
      double a0 = std::atan2(p.y - arc.center.y, p.x - arc.center.x) - arc.startAngle;
      double f = std::remainder(a0, 6.283185307179586) / arc.sweep;
      // The angle was reduced to half a turn either way, so a long arc can give a negative
      // fraction, mended by adding a full turn. For a sweep of -270 degrees and a point 90 degrees
      // ahead of the start, -1/3 plus 4/3 gives 1, the arc's end.
      if (f < 0) f += 6.283185307179586 / std::fabs(arc.sweep);
      if (f > 1 + 1e-9) {
        // A point a hair before the start comes out almost a full turn ahead; if it lies within
        // tolerance of the start, it counts as the start.
        if (arc.pointAt(0).distanceTo(p) <= tol) f = 0;
        else continue;
      }
      param = i + std::clamp(f, 0.0, 1.0);
      return eOk;
    }
  }
  return eInvalidInput;
}

ZaResult ZaDbPolyline::getDistAtParam(double param, double& dist) const {
  dist = 0.0;
  double end = 0.0;
  ZaResult res = checkParam(param, end);
  if (res != eOk) return res;
  const ZaDbPolylineImpl* r = plImpl();
  unsigned i = unsigned(std::max(0.0, std::trunc(param)));
  double f = param - i;
  // The last vertex of an open polyline starts no segment, so the whole of the previous one is
  // used. With three vertices, parameter 2 becomes segment 1 at fraction 1. A single vertex has
  // distance 0.
  if (!r->m_closed && i + 1 >= r->numVerts()) {
    if (i == 0) return eOk;
    i = r->numVerts() - 2;
    f = 1.0;
  }
  if (r->m_closed && i == r->numVerts()) {
    i -= 1;
    f = 1.0;
  }
  for (unsigned j = 0; j < i; ++j) dist += r->segLength(j);
  // Scaling the length by the fraction works for arcs too, since equal angles cover equal lengths.
  dist += r->segLength(i) * f;
  return eOk;
}

ZaResult ZaDbPolyline::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  if (dist < -1e-10) return eInvalidInput;
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  const unsigned segs = n == 0 ? 0 : (r->m_closed ? n : n - 1);
  param = 0.0;
  for (unsigned j = 0; j < segs; ++j) {
    double len = r->segLength(j);
    // Segments of lengths 3 and 4 with distance 5 use up the first, leaving 2, and give 1 + 2/4 =
    // 1.5. A zero-length segment never passes this test, so it is stepped over and never divided
    // by.
    if (len - dist > 1e-10) {
      param += dist / len;
      dist = 0.0;
      break;
    }
    param += 1.0;
    dist -= len;
  }
  // Distance left over after the last segment means the request lies beyond the curve's end.
  return std::fabs(dist) <= 1e-10 ? eOk : eInvalidInput;
}

ZaResult ZaDbPolyline::derivative(double param, int order, ZaGeVector3d& deriv) const {
  double end = 0.0;
  if (param < -1e-10) return eInvalidInput;
  ZaResult res = getEndParam(end);
  if (res != eOk) return res;
  const ZaDbPolylineImpl* r = plImpl();
  if (r->numVerts() == 1 || param > end + 1e-10) return eInvalidInput;
  unsigned i = unsigned(std::max(0.0, std::trunc(param)));
  double f = param - i;
  // No segment starts at the end parameter, so the derivative is taken at the far end of the last
  // one.
  if (double(i) == end) {
    i -= 1;
    f = 1.0;
  }
  switch (r->segType(i)) {
    case kLine: {
      ZaGeVector2d d = r->m_points[r->nextIndex(i)] - r->m_points[i];
      deriv = order == 1 ? r->ecs() * ZaGeVector3d(d.x, d.y, 0) : ZaGeVector3d(0, 0, 0);
      return eOk;
    }
    case kArc: {
      ZaDbBulgeArc a = r->arcAt(i);
      ZaGeVector2d v = a.pointAt(f) - a.center;
      // The first derivative is the radius vector turned a quarter in the direction of travel:
      // (1,0) becomes (0,1) counterclockwise and (0,-1) clockwise. The second points back to the
      // centre.
      ZaGeVector2d d = order == 2 ? -v : (a.sweep > 0 ? ZaGeVector2d(-v.y, v.x) : ZaGeVector2d(v.y, -v.x));
      deriv = r->ecs() * ZaGeVector3d(d.x, d.y, 0);
      return eOk;
    }
    default: return eNotApplicable;
  }
}

ZaResult ZaDbPolyline::getFirstDeriv(double param, ZaGeVector3d& deriv) const { return derivative(param, 1, deriv); }
ZaResult ZaDbPolyline::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  return derivative(param, 2, deriv);
}

// Sums signed triangles fanned out from one vertex and adds the signed area between each arc and
// its chord. A unit square gives 1/2 + 1/2 + 0 = 1.
ZaResult ZaDbPolyline::getArea(double& area) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  area = 0.0;
  if (n < 2) return eOk;
  auto tri = [&](unsigned a, unsigned b, unsigned c) {
    ZaGeVector2d u = r->m_points[b] - r->m_points[a], v = r->m_points[c] - r->m_points[a];
    return (u.x * v.y - u.y * v.x) / 2;
  };
  unsigned j = 0;
  while (j < n && r->segType(j) == kCoincident) ++j;
  if (j >= n) return eOk;
  double sum = 0.0;
  // The first real segment touches the fan's own vertex, so its triangle is empty and only an
  // arc's part counts.
  if (r->segType(j) == kArc) sum += r->arcAt(j).signedArea();
  for (unsigned i = j + 1; i < n; ++i) {
    unsigned k = i + 1 == n ? 0 : i + 1;
    int kind = r->segType(i);
    if (kind == kArc) sum += r->arcAt(i).signedArea();
    if (kind == kLine || kind == kArc) sum += tri(j, i, k);
  }
  // The sign merely reflects the drawing direction, so it is dropped once the parts have cancelled
  // as they should.
  area = std::fabs(sum);
  return eOk;
}

ZaResult ZaDbPolyline::reverseCurve() {
  assertWriteEnabled();
  ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  if (n < 2) return eOk;
  if (!r->m_bulges.empty()) {
    std::vector<double> b(n);
    // After reversal, segment k is the old segment n - 2 - k run backwards, so its bulge changes
    // sign. With four vertices, new segment 0 is old segment 2.
    for (unsigned k = 0; k + 1 < n; ++k) b[k] = -r->getBulgeAt(n - 2 - k);
    // The closing segment keeps its slot and is just run backwards; on an open polyline the value
    // is carried over unchanged.
    b[n - 1] = r->m_closed ? -r->getBulgeAt(n - 1) : r->getBulgeAt(n - 1);
    r->m_bulges = b;
  }
  // Under the host's PLINEREVERSEWIDTHS the widths stay where they are.
  ZaDbDatabase* db = database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  const bool keepWidths = host && host->getPLINEREVERSEWIDTHS();
  if (!r->m_widths.empty() && !keepWidths) {
    std::vector<ZaDbPolylineImpl::Widths> w(n);
    for (unsigned k = 0; k + 1 < n; ++k) {
      double s = 0, e = 0;
      r->getWidthsAt(n - 2 - k, s, e);
      // Start and end widths trade places because the segment is now travelled from its other end.
      w[k] = {e, s};
    }
    double s = 0, e = 0;
    r->getWidthsAt(n - 1, s, e);
    w[n - 1] = r->m_closed ? ZaDbPolylineImpl::Widths{e, s} : ZaDbPolylineImpl::Widths{s, e};
    r->m_widths = w;
  }
  std::reverse(r->m_points.begin(), r->m_points.end());
  if (!r->m_ids.empty()) {
    // Padding to the full vertex count must come before the reversal, or a short list would land
    // on the wrong vertices. For three vertices, {7} becomes {7,0,0} and then {0,0,7}.
    r->m_ids.resize(n, 0);
    std::reverse(r->m_ids.begin(), r->m_ids.end());
  }
  return eOk;
}
