// Lightweight polyline splitting: split points become parameters (and the
// reverse), each piece gathers its vertices with partial first and last
// segments, and the pieces become new lightweight polylines.
#include <cmath>
#include <vector>

#include "entities/polylines/ZaDbPolyline.h"
#include "runtime/rx/ZaError.h"

double zadbBulgeFromPoint(const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& c, double r, bool ccw) {
  // This is the square of half the chord; points that nearly coincide give bulge 0 and avoid the
  // division by it below.
  const double h2 = ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y)) / 4;
  if (std::fabs(h2) <= 1e-10) return 0.0;
  // The centre sits at the middle of the chord, so the arc is a half circle and its side test
  // below would have no clear sign.
  if ((c + (q - p) / 2).isEqualTo(q)) return ccw ? 1.0 : -1.0;
  // This is the bulge of the longer of the two arcs on the chord. For radius 1.25 and half chord 1
  // the centre is 0.75 away, so k = (0.75 + 1.25) / 1 = 2. The max guards the root against a
  // slightly negative value from rounding.
  double k = (std::sqrt(std::max(0.0, r * r - h2)) + r) / std::sqrt(h2);
  if (std::fabs(k) <= 1e-10) return 0.0;
  const double s = ccw ? 1.0 : -1.0;
  const ZaGeVector2d u = c - p, v = q - p;
  // With the centre to the left of a counterclockwise chord, or to the right of a clockwise one,
  // the arc is the shorter one, whose bulge is the reciprocal: 2 becomes 0.5.
  if (s * (v.x * u.y - v.y * u.x) > 0) k = 1 / k;
  return s * k;
}

bool ZaDbPolyline::onSegAt(unsigned i, const ZaGePoint2d& p, double& param) const {
  const ZaDbPolylineImpl* r = plImpl();
  if (i >= (r->m_closed ? r->numVerts() + 1 : r->numVerts())) return false;
  param = 0.0;
  const double tol = 1e-10;
  switch (r->segType(i)) {
    case kLine: {
      const ZaGePoint2d &a = r->m_points[i], &b = r->m_points[r->nextIndex(i)];
      ZaGeVector2d d = b - a;
      // The point is projected onto the segment as a fraction of its length. The divisor is not
      // zero, since segType reports coincident ends as another kind.
      double t = d.dotProduct(p - a) / d.lengthSqrd();
      if (t < -tol || t > 1 + tol || (a + d * t).distanceTo(p) > tol) return false;
      // The tolerance can let t fall just outside 0 to 1; clamping keeps the parameter between i
      // and i + 1.
      param = i + std::clamp(t, 0.0, 1.0);
      return true;
    }
    case kArc: {
      ZaDbBulgeArc a = r->arcAt(i);
      if (std::fabs(a.center.distanceTo(p) - a.radius) > tol) return false;
      // The remainder brings the turn into -pi to pi, which is too narrow for arcs longer than a
      // half circle; those come out negative and are corrected two lines down. For a sweep of
      // 3pi/2 and a point 5pi/4 along, the turn is -3pi/4 and f is -0.5; adding 4/3 gives 0.833,
      // the true fraction.
      double turn = std::remainder(std::atan2(p.y - a.center.y, p.x - a.center.x) - a.startAngle, 6.283185307179586);
      double f = turn / a.sweep;
      if (f < -tol) f += 6.283185307179586 / std::fabs(a.sweep);
      if (f > 1 + tol) return false;
      param = i + std::clamp(f, 0.0, 1.0);
      return true;
    }
    default: return false;
  }
}

ZaResult ZaDbPolyline::paramAsPoint(double t, ZaGePoint2d& p) const {
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  // The whole part is the segment index and the rest the fraction along it, so 2.25 lies a quarter
  // of the way along the segment leaving vertex 2.
  const double whole = std::trunc(t), f = t - whole;
  if (t < -1e-10 || (n == 1 && t > 0)) return eInvalidInput;
  unsigned i = unsigned(std::max(0.0, whole));
  // A parameter within 1e-13 of a whole number returns the stored vertex itself, with no rounding
  // from interpolation. This also allows the end parameter, which has no segment of its own:
  // vertex n - 1 when open, or n when closed, which wraps to vertex 0.
  if (std::fabs(f) < 1e-13 || std::fabs(f - 1) < 1e-13) {
    unsigned k = std::fabs(f) < 1e-13 ? i : i + 1;
    if (k > n || (k == n && !r->m_closed)) return eInvalidIndex;
    p = r->m_points[k % n];
    return eOk;
  }
  if (i >= n || (i + 1 == n && !r->m_closed)) return eInvalidIndex;
  if (r->segType(i) == kArc) {
    p = r->arcAt(i).pointAt(f);
  } else {
    const ZaGePoint2d &a = r->m_points[i], &b = r->m_points[r->nextIndex(i)];
    p = a + (b - a) * f;
  }
  return eOk;
}

ZaResult ZaDbPolyline::segmentData(double s, const ZaGePoint2d& sp, double e, const ZaGePoint2d& ep,
                                   std::vector<SplitEntry>& out) const {
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  // A span shorter than 1e-10 is refused along with reversed ones; assemblePieces relies on this
  // to skip empty pieces.
  if (s < 0 || e > n || std::fabs(e - s) < 1e-10 || s > e) return eInvalidInput;
  const unsigned is = unsigned(s), ie = unsigned(e);
  const double fs = s - is, fe = e - ie;
  for (unsigned i = is; i <= ie; ++i) {
    double ws = 0, we = 0;
    // The index can equal n when the span ends at the end parameter of a closed polyline, so the
    // lookup wraps to vertex 0.
    r->getWidthsAt(i % n, ws, we);
    if (r->segType(i) == kEmpty) {
      if (i == ie && fe == 0.0) out.push_back({ep, r->getVertexIdentifierAt(i % n), 0.0, ws, we});
      return eOk;
    }
    const ZaGePoint2d& v = r->m_points[i];
    double b = 0.0;
    if (r->segType(i) == kArc) {
      ZaDbBulgeArc a = r->arcAt(i);
      const bool ccw = r->getBulgeAt(i) > 0;
      const double rad = v.distanceTo(a.center);
      const ZaGePoint2d& w = r->m_points[r->nextIndex(i)];
      // A bulge describes a whole arc, so a cut arc needs a new one from its own chord and the
      // same centre: a half circle of bulge 1 cut in the middle gives two arcs of about 0.414. The
      // cases are both cuts in one segment, the first segment, a whole middle one, and the last.
      if (is == ie) b = zadbBulgeFromPoint(sp, ep, a.center, rad, ccw);
      else if (i == is) b = zadbBulgeFromPoint(sp, w, a.center, rad, ccw);
      else if (i < ie) b = r->getBulgeAt(i);
      else b = zadbBulgeFromPoint(v, ep, a.center, rad, ccw);
    }
    // Widths run linearly along a segment. From 1 to 3, a cut at fraction 0.25 starts the piece at
    // 1.5, and one at 0.75 in the same segment ends it at 2.5.
    double start = ws, end = we;
    if (i == is) {
      start = (1 - fs) * ws + fs * we;
      end = is == ie ? (1 - fe) * ws + fe * we : we;
    } else if (i == ie) {
      end = (1 - fe) * ws + fe * we;
    }
    const std::int32_t id = r->getVertexIdentifierAt(i);
    if (i == is) out.push_back({sp, id, b, start, end});
    // The strict comparisons keep a vertex lying exactly on a cut from being entered twice. From
    // 0.5 to 2.25 the entries are sp, vertex 1, vertex 2, ep; from 0.5 to 2 they are sp, vertex 1,
    // ep.
    if (double(i) > s && double(i) < e) out.push_back({v, id, b, start, end});
    if (i == ie) out.push_back({ep, id, b, start, end});
  }
  return eOk;
}

ZaResult ZaDbPolyline::assemblePieces(const std::vector<ZaGePoint2d>& pts, const std::vector<double>& params,
                                      ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDbPolylineImpl* r = plImpl();
  const std::size_t k = pts.size();
  const unsigned n = r->numVerts();
  if (k == 0 || params.size() != k || n == 0) return eInvalidInput;
  const double endParam = r->m_closed ? double(n) : double(n - 1);
  const ZaGePoint2d endPoint = r->m_closed ? r->m_points[0] : r->m_points.back();
  // There are k cuts and k + 1 spans, the first starting at 0 and the last ending at the end
  // parameter. The parameters should ascend, because a reversed span yields no piece.
  for (std::size_t m = 0; m <= k; ++m) {
    const double s = m == 0 ? 0.0 : params[m - 1], e = m == k ? endParam : params[m];
    const ZaGePoint2d sp = m == 0 ? r->m_points[0] : pts[m - 1], ep = m == k ? endPoint : pts[m];
    std::vector<SplitEntry> entries;
    // A cut at either end of the polyline, or one given twice, makes a span without length, which
    // is passed over and is not an error.
    if (segmentData(s, sp, e, ep, entries) != eOk || entries.empty()) continue;
    // Cloning carries over the polyline's other properties, its constant width included; reset
    // then empties the vertices.
    ZaSmartPtr<ZaDbPolyline> piece = ZaDbPolyline::cast(clone().get());
    if (!piece) continue;
    ZaDbPolylineImpl* pr = piece->plImpl();
    pr->reset(false, 0);
    for (unsigned j = 0; j < entries.size(); ++j) {
      const SplitEntry& en = entries[j];
      // The vertex goes in with defaults and the setters fill in the rest, so the side arrays grow
      // only where needed. setWidthsAt has to run for each vertex, as it overwrites the
      // placeholder that addVertexAt inserts once the width array is in use.
      pr->addVertexAt(j, en.point, 0.0, -1.0, -1.0, 0);
      if (en.id) pr->setVertexIdentifierAt(j, en.id);
      if (en.bulge != 0.0) pr->setBulgeAt(j, en.bulge);
      pr->setWidthsAt(j, en.startWidth, en.endWidth);
    }
    // reset cleared this flag on the clone, so it is copied again from the source.
    pr->m_plinegen = r->m_plinegen;
    // A piece that returns to its start becomes closed, and its last point is dropped because the
    // closing segment already leads back to the first.
    if (pr->numVerts() > 1 && pr->m_points.front().isEqualTo(pr->m_points.back())) {
      pr->m_closed = true;
      pr->m_points.pop_back();
    }
    curves.append(ZaRxObjectPtr(piece.get()));
  }
  return eOk;
}

ZaResult ZaDbPolyline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty() || plImpl()->numVerts() == 0) return eInvalidInput;
  std::vector<ZaGePoint2d> pts;
  std::vector<double> ts;
  for (double t : params) {
    ZaGePoint2d p;
    ZaResult res = paramAsPoint(t, p);
    // All parameters are resolved before the first piece is made, so one that is out of range
    // leaves `curves` untouched.
    if (res != eOk) return res;
    pts.push_back(p);
    ts.push_back(t);
  }
  return assemblePieces(pts, ts, curves);
}

ZaResult ZaDbPolyline::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.isEmpty()) return eInvalidInput;
  const ZaDbPolylineImpl* r = plImpl();
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(r->m_normal);
  std::vector<ZaGePoint2d> pts;
  std::vector<double> ts;
  for (const ZaGePoint3d& point : points) {
    // After this the z coordinate is dropped, so points are matched by their position in the plane
    // and not by their height above it.
    ZaGePoint3d q3 = toPlane * point;
    ZaGePoint2d q(q3.x, q3.y);
    std::vector<double> found;
    double last = -1.0, t = 0.0;
    const unsigned segs = r->numVerts() < 2 ? 0 : r->numVerts();
    // A point on a shared vertex is found as the end of one segment and the start of the next,
    // both with the same parameter, and is counted once. Where the polyline crosses itself, one
    // point gives several parameters.
    for (unsigned i = 0; i < segs; ++i)
      if (onSegAt(i, q, t) && std::fabs(t - last) > 1e-10) found.push_back(last = t);
    if (found.empty()) return eInvalidInput;
    for (double f : found) {
      if (found.size() == 1 || ts.empty() || f > ts.back()) {
        pts.push_back(q);
        ts.push_back(f);
        continue;
      }
      // The parameter goes in front of the first larger one, and the point at the same index, so
      // that the two vectors stay in step: 1.5 enters {0.5, 2.5} at index 1. A value equal to the
      // largest one held finds no place and is left out.
      for (std::size_t j = 0; j < ts.size(); ++j) {
        if (ts[j] <= f) continue;
        ts.insert(ts.begin() + std::ptrdiff_t(j), f);
        pts.insert(pts.begin() + std::ptrdiff_t(j), q);
        break;
      }
    }
  }
  return assemblePieces(pts, ts, curves);
}
