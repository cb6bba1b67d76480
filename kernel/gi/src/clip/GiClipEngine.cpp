// The prism clip engine: boundary loops, line crossings, point tests and
// polyline clipping against an extruded XY polygon with Z limits.
#include "gi/clip/GiClipEngine.h"

#include <algorithm>
#include <cmath>

#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/rx/ZaError.h"

namespace clipengine_detail {
constexpr double kParallelTol = 1e-10;

// Cross product of dir with the edge from cur to next: positive when the edge heads to the left of
// dir, zero when it is parallel. With dir (1, 0), an edge from (0, 0) to (0, 2) gives 2.
double crossWithDir(const ZaGiClip::Vertex* cur, const ZaGiClip::Vertex* next, const ZaGeVector2d& dir) {
  return (next->y() - cur->y()) * dir.x - (next->x() - cur->x()) * dir.y;
}

ZaGePoint3d along(const ZaGePoint3d& p, const ZaGeVector3d& d, double t) { return p + d * t; }

// Tells a segment that runs along Z, which has no XY line to intersect with the boundary and needs
// a point test instead.
bool xyIsZero(const ZaGeVector3d& d) { return ZaGeVector2d(d.x, d.y).isZeroLength(); }

/// Clips [t0, t1] of p + t * d by the bounded Z limits.
bool clipByZ(const ZaGiClip::Environment& env, const ZaGePoint3d& p, const ZaGeVector3d& d, double& t0, double& t1) {
  using ZaGiClip::Environment;
  if (env.hasZMin() && !Environment::orthoClip(p.z, d.z, env.m_zMin, t0, t1, false, env.m_zTol)) return false;
  return !env.hasZMax() || Environment::orthoClip(p.z, d.z, env.m_zMax, t0, t1, true, env.m_zTol);
}

/// Clips [t0, t1] of p + t * d by the rectangle of the boundary extents.
bool clipByRect(const ZaGiClip::Environment& env, const ZaGePoint3d& p, const ZaGeVector3d& d, double& t0,
                double& t1) {
  using ZaGiClip::Environment;
  const double tol = env.m_xyTol;
  return Environment::orthoClip(p.x, d.x, env.m_extMin.x, t0, t1, false, tol) &&
         Environment::orthoClip(p.x, d.x, env.m_extMax.x, t0, t1, true, tol) &&
         Environment::orthoClip(p.y, d.y, env.m_extMin.y, t0, t1, false, tol) &&
         Environment::orthoClip(p.y, d.y, env.m_extMax.y, t0, t1, true, tol);
}
}  // namespace clipengine_detail

namespace ZaGiClip {

// ---- Loop ----

Vertex* Loop::append(const double* point, std::int32_t index) {
  // The vertex stores the address of the coordinates, not a copy, so their storage must outlive
  // the loop. The returned pointer lasts until a later append makes the array grow.
  Vertex v;
  v.point = point;
  v.index = index;
  m_vertices.append(v);
  return &m_vertices.last();
}

void Loop::set(std::int32_t count, const void* points, std::uint32_t flags) {
  m_vertices.clear();
  if (count <= 0 || !points) return;
  // Bit 0 of flags selects three doubles per point instead of two; Z is stepped over and not read.
  const std::size_t stride = (flags & 1) ? 3 : 2;
  const double* p = static_cast<const double*>(points);
  m_vertices.reserve(static_cast<unsigned>(count));
  for (std::int32_t i = 0; i < count; ++i) append(p + stride * static_cast<std::size_t>(i), i);
  build_list();
}

void Loop::build_list() {
  if (m_vertices.isEmpty()) return;
  build_list(&m_vertices.first(), &m_vertices.last());
}

// Links neighbours in the array and closes the ring. This has to follow the last append, because
// growth of the array would move the vertices and leave the next pointers behind.
void Loop::build_list(Vertex* first, Vertex* last) {
  for (Vertex* v = first; v != last; ++v) v->next = v + 1;
  last->next = first;
}

Loop Loop::inverse() const {
  Loop out;
  out.m_vertices.reserve(m_vertices.length());
  // The index copied with each point is the one from the source loop, so a reversed vertex still
  // names its original position.
  for (unsigned i = m_vertices.length(); i-- > 0;) out.append(m_vertices[i].point, m_vertices[i].index);
  out.build_list();
  return out;
}

// Sums twice the signed area with clockwise counted as positive. The square (0,0), (0,1), (1,1),
// (1,0) adds 0 + 1 + 1 + 0 = 2 and returns true; a counterclockwise loop or one of zero area
// returns false.
bool Loop::calcOrientation() const {
  double sum = 0.0;
  const unsigned n = m_vertices.length();
  for (unsigned i = 0; i < n; ++i) {
    const Vertex& p = m_vertices[i];
    const Vertex& q = m_vertices[(i + 1) % n];
    sum += q.x() * p.y() - q.y() * p.x();
  }
  return sum > 0.0;
}

void Loop::calcExtents(ZaGeExtents2d& extents) const {
  if (m_vertices.isEmpty()) {
    // An empty loop gets inverted extents, with the minimum above the maximum.
    extents.set(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
    return;
  }
  ZaGePoint2d lo(m_vertices[0].x(), m_vertices[0].y());
  ZaGePoint2d hi = lo;
  for (const Vertex& v : m_vertices) {
    lo.set(std::min(lo.x, v.x()), std::min(lo.y, v.y()));
    hi.set(std::max(hi.x, v.x()), std::max(hi.y, v.y()));
  }
  extents.set(lo, hi);
}

// Walks count edges from first and reports where the boundary crosses the line origin + t * dir
// with tMin <= t < tMax. Edges with both ends off the line are solved directly; vertices on the
// line are judged as a run, so that passing through a corner counts once and merely touching it
// counts not at all.
void Loop::intersections(const Environment& env, const ZaGePoint2d& origin, const ZaGeVector2d& dir, double tMin,
                         double tMax, std::int32_t count, const Vertex* first, Intersections& sink) {
  using clipengine_detail::crossWithDir;
  const ZaGeVector2d n = dir.normal();
  auto onLine = [&](const Vertex* p) {
    // With n of unit length this is the distance from the line, which makes it comparable with the
    // XY tolerance.
    return std::fabs((p->x() - origin.x) * -n.y + (p->y() - origin.y) * n.x) <= env.m_xyTol;
  };
  const Vertex* v = first;
  // Starts at a vertex off the line, so that a run is not split between the beginning and the end
  // of the walk. The count bound ends the search when all vertices lie on the line.
  for (std::int32_t k = 0; k < count && onLine(v); ++k) v = v->next;
  for (std::int32_t i = 0; i < count;) {
    const Vertex* w = v->next;
    if (!onLine(w)) {
      const double ex = w->x() - v->x(), ey = w->y() - v->y();
      const double den = ex * dir.y - ey * dir.x;
      if (std::fabs(den) > clipengine_detail::kParallelTol) {
        const double rx = v->x() - origin.x, ry = v->y() - origin.y;
        // Solves v + s * e = origin + t * dir by cross products: s is the position on the edge and
        // t the one on the line.
        const double s = (dir.x * ry - rx * dir.y) / den;
        const double t = (ex * ry - ey * rx) / den;
        if (tMin <= t && t < tMax && s > 0.0 && s < 1.0) sink.addIntersection(t, i + s, v);
      }
      v = w;
      ++i;
      continue;
    }
    // A run of vertices along the line: it crosses when the boundary
    // enters and leaves it towards the same side.
    const double enter = crossWithDir(v, w, dir);
    const Vertex* c = w;
    ++i;
    while (i < count && std::fabs(crossWithDir(c, c->next, dir)) <= clipengine_detail::kParallelTol) {
      c = c->next;
      ++i;
    }
    const double leave = crossWithDir(c, c->next, dir);
    // For dir (1, 0), the vertices (0,-1), (0,0), (0,1) give enter 1 and leave 1, a crossing. The
    // peak (-1,-1), (0,0), (1,-1) gives 1 and -1, a touch that is left out.
    if ((enter > 0.0) == (leave > 0.0)) {
      const double t = ((c->x() - origin.x) * dir.x + (c->y() - origin.y) * dir.y) / (dir.x * dir.x + dir.y * dir.y);
      if (tMin <= t && t < tMax) sink.addIntersection(t, i, c);
    }
    // The edge leaving the run has been used for the decision, so the walk resumes behind it.
    v = c->next;
    ++i;
  }
}

// Parity test that gathers its crossings in env.m_params, overwriting what was there. The
// crossings stay behind for the callers that handle segments along Z.
bool Loop::inside(Environment& env, const ZaGePoint2d& point, std::int32_t count, const Vertex* first) {
  env.m_params.clear();
  env.m_params.reserve(static_cast<unsigned>(count));
  if (count <= 0 || !first) return false;
  // Casts a line along the diagonal of the extents and keeps the part behind the point, t < 0. In
  // a polygon with corners (0,0) and (10,10), the point (5,5) meets the corner (0,0) once at t =
  // -0.5; one is odd, so it is inside.
  intersections(env, point, env.m_size, -Environment::kNoLimit, 0.0, count, first, env);
  const auto below = std::lower_bound(env.m_params.begin(), env.m_params.end(), 0.0) - env.m_params.begin();
  return (below % 2) == 1;
}

bool Loop::inside(Environment& env, const ZaGePoint2d& point) const {
  return inside(env, point, vertexCount(), firstVertex());
}

// Narrows [t0, t1] by Z first. Returns -1 when nothing is left, -2 when the interval is already
// the final answer (no polygon, or a rectangle), and otherwise the number of crossings waiting in
// env.m_params.
int Loop::intersectSegment(Environment& env, const ZaGePoint3d& origin, const ZaGeVector3d& dir, double& t0,
                           double& t1) const {
  if (!clipengine_detail::clipByZ(env, origin, dir, t0, t1)) return -1;
  if (isEmpty()) return -2;
  if (env.isRectangle()) return clipengine_detail::clipByRect(env, origin, dir, t0, t1) ? -2 : -1;
  env.m_params.clear();
  if (clipengine_detail::xyIsZero(dir)) {
    inside(env, ZaGePoint2d(origin.x, origin.y));
  } else {
    // The range starts far before t0 because the crossings behind the start are needed to tell by
    // parity whether the segment begins inside.
    intersections(env, ZaGePoint2d(origin.x, origin.y), ZaGeVector2d(dir.x, dir.y), -Environment::kNoLimit, t1,
                  vertexCount(), firstVertex(), env);
  }
  return static_cast<int>(env.m_params.length());
}

bool Loop::clipPoint(Environment& env, const ZaGePoint3d& point, Reactor& reactor) const {
  if (!env.pointInside(point)) return false;
  reactor.drawPoint(point, 0);
  return true;
}

// Sends the inside pieces to the reactor, one end() per piece. Returns 0 when a cut was made,
// otherwise 1 if the walk finishes inside and 2 if it does not.
int Loop::clipPolyline(Environment& env, std::int32_t count, const ZaGePoint3d* points, Reactor& reactor) const {
  if (count <= 0 || !points) return 2;
  if (count == 1) return clipPoint(env, points[0], reactor) ? 1 : 2;
  env.m_params.reserve(static_cast<unsigned>(vertexCount()));
  const bool rect = env.isRectangle();
  bool cut = false, in = false, openRect = false;
  double t1 = 1.0;
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const ZaGePoint3d& p = points[i];
    const ZaGeVector3d d = points[i + 1] - p;
    double t0 = 0.0;
    t1 = 1.0;
    // A segment that meets the Z range just at one of its ends adds no length and is passed over.
    if (!clipengine_detail::clipByZ(env, p, d, t0, t1) || t0 >= 1.0 || t1 <= 0.0) continue;
    bool start = true;         // the segment's inside part starts at t0
    bool hasCrossings = false;  // crossings wait in the parameters
    if (!env.hasBoundary()) {
    } else if (rect) {
      if (!clipengine_detail::clipByRect(env, p, d, t0, t1) || t0 >= 1.0 || t1 <= 0.0) {
        if (openRect) {
          reactor.addVertex(clipengine_detail::along(p, d, t0), i - 1);
          reactor.end();
        }
        in = openRect = false;
        continue;
      }
    } else {
      env.m_params.clear();
      if (clipengine_detail::xyIsZero(d)) {
        // Leaves the crossings behind the point, all at negative t, so the parity below decides
        // for the whole segment and none of them remains as a cut.
        inside(env, ZaGePoint2d(p.x, p.y));
      } else {
        intersections(env, ZaGePoint2d(p.x, p.y), ZaGeVector2d(d.x, d.y), -Environment::kNoLimit, t1, vertexCount(),
                      firstVertex(), env);
      }
      if (env.m_params.isEmpty()) {
        in = false;
        continue;
      }
      // An odd number of crossings before t0 means the segment starts inside. Going from x = -5 to
      // 15 across 0 to 10 leaves t = 0.25 and 0.75 with none before 0, so it starts outside;
      // starting at x = 5 puts one crossing behind and starts inside.
      const unsigned below = static_cast<unsigned>(
          std::lower_bound(env.m_params.begin(), env.m_params.end(), t0) - env.m_params.begin());
      in = (below % 2) == 1;
      // Drops the crossings used for the parity. The check on below keeps the unsigned below - 1
      // from wrapping at zero.
      if (below) env.m_params.removeSubArray(0, below - 1);
      hasCrossings = !env.m_params.isEmpty();
      start = in;
      if (!in && !hasCrossings) continue;
    }
    if (start) {
      reactor.addVertex(t0 <= 0.0 ? p : clipengine_detail::along(p, d, t0), i);
      if (t0 > 0.0) cut = true;
      in = true;
    }
    if (hasCrossings) {
      // Crossings alternate between entering and leaving, so a piece ends at those reached while
      // inside. In the example above, 0.25 opens a piece and 0.75 closes it.
      for (double t : env.m_params) {
        reactor.addVertex(clipengine_detail::along(p, d, t), i);
        if (in) reactor.end();
        in = !in;
      }
      cut = true;
    }
    if (!in) continue;
    // A Z limit or a rectangle side stops the segment before its end point, so the piece closes
    // here and the next segment starts a new one.
    if (t1 < 1.0) {
      reactor.addVertex(clipengine_detail::along(p, d, t1), i);
      reactor.end();
      cut = true;
      in = openRect = false;
    } else if (rect) {
      openRect = true;
    }
  }
  if (in) {
    // A piece left open by a segment that ends exactly on a Z limit closes
    // with the polyline, so that nothing stays gathered in the reactor.
    if (t1 == 1.0) reactor.addVertex(points[count - 1], count);
    reactor.end();
  }
  return cut ? 0 : (in ? 1 : 2);
}

// ---- Environment ----

Environment::Environment() = default;

// Narrows [t0, t1] of origin + t * dir by one axis-aligned limit and returns false when nothing is
// left. A parallel line is either kept whole or rejected.
bool Environment::orthoClip(double origin, double dir, double bound, double& t0, double& t1, bool upper, double tol) {
  if (std::fabs(dir) <= 1e-10) return upper ? origin <= bound + tol : origin >= bound - tol;
  const double t = (bound - origin) / dir;
  // Turns the distance tolerance into a parameter tolerance, so a segment ending within tol of the
  // limit keeps its end and is not reported as cut.
  const double scaledTol = tol / std::fabs(dir);
  // Heading towards an upper limit, or down towards a lower one, is leaving and lowers t1; the
  // other cases enter and raise t0. From 0 with dir 10, an upper limit of 4 sets t1 to 0.4, while
  // a lower limit of 4 sets t0 to 0.4.
  if ((dir > 0.0) == upper) {
    if (t < t0 - scaledTol) return false;
    if (t < t1 - scaledTol) t1 = t;
    return true;
  }
  if (t > t1 + scaledTol) return false;
  if (t > t0 + scaledTol) t0 = t;
  return true;
}

void Environment::addIntersection(double t, double, const Vertex*) {
  // Inserting in ascending order is what lets the callers count by binary search and pair the
  // crossings; the walk around the boundary finds them in no such order.
  const auto pos = std::lower_bound(m_params.begin(), m_params.end(), t) - m_params.begin();
  m_params.insertAt(static_cast<unsigned>(pos), t);
}

void Environment::setBoundary(std::int32_t count, const ZaGePoint2d* points, double zMin, double zMax, double tol) {
  if (count == 1) throw ZaError(eInvalidInput);
  ZaGePoint2dArray copy;
  // A count above zero with null points ends up as an empty boundary, leaving just the Z limits.
  if (count > 0 && points) copy.insert(copy.end(), points, points + count);
  setBoundary(copy, zMin, zMax, tol);
}

void Environment::setBoundary(const ZaGePoint2dArray& points, double zMin, double zMax, double tol) {
  // Rejected before any member changes, so the earlier boundary survives the exception.
  if (points.length() == 1) throw ZaError(eInvalidInput);
  m_boundary = points;
  m_zMin = zMin;
  m_zMax = zMax;
  // Taken from the member and not from the argument, since the loop vertices keep these addresses.
  const ZaGePoint2d* p = static_cast<const ZaGePoint2dArray&>(m_boundary).getPtr();
  if (points.isEmpty()) {
    m_cwLoop.clear();
    m_ccwLoop.clear();
  } else {
    // Two points are opposite corners. From (0,0) and (4,3) the other corners become (0,3) and
    // (4,0); they live in m_rectCorners because the vertices need a lasting address to point at.
    if (points.length() == 2) {
      m_rectCorners[0].set(p[0].x, p[1].y);
      m_rectCorners[1].set(p[1].x, p[0].y);
      m_cwLoop.clear();
      m_cwLoop.append(&p[0].x, 0);
      m_cwLoop.append(&m_rectCorners[0].x, 1);
      m_cwLoop.append(&p[1].x, 2);
      m_cwLoop.append(&m_rectCorners[1].x, 3);
      m_cwLoop.build_list();
    } else {
      m_cwLoop.set(static_cast<std::int32_t>(points.length()), p, 0);
    }
    // The loop is built in input order and then sorted into its slot, so both directions are
    // available whichever way the points came.
    if (m_cwLoop.calcOrientation()) {
      m_ccwLoop = m_cwLoop.inverse();
    } else {
      m_ccwLoop = std::move(m_cwLoop);
      m_cwLoop = m_ccwLoop.inverse();
    }
    ZaGeExtents2d ext;
    m_ccwLoop.calcExtents(ext);
    m_extMin = ext.minPoint();
    m_extMax = ext.maxPoint();
    m_size.set(m_extMax.x - m_extMin.x, m_extMax.y - m_extMin.y);
    m_tol = tol;
    // The tolerance grows with the largest absolute coordinate: 1e-10 with coordinates up to 5000
    // becomes 5e-7.
    m_xyTol = tol * std::max({std::fabs(m_extMin.x), std::fabs(m_extMin.y), std::fabs(m_extMax.x),
                              std::fabs(m_extMax.y)});
  }
  double zScale = 0.0;
  if (hasZMin()) zScale = std::fabs(m_zMin);
  if (hasZMax()) zScale = std::max(zScale, std::fabs(m_zMax));
  // Without Z limits, or with limits at zero, the scale would vanish and the tolerance with it, so
  // it falls back to 1.
  if (std::fabs(zScale) <= 1e-100) zScale = 1.0;
  m_zTol = zScale * tol;
}

// The Z limits include their own plane and a tolerance, while a rectangle excludes its sides. For
// other polygons the test overwrites m_params.
bool Environment::pointInside(const ZaGePoint3d& p) {
  if (hasZMin() && p.z < m_zMin - m_zTol) return false;
  if (hasZMax() && p.z > m_zMax + m_zTol) return false;
  if (!hasBoundary()) return true;
  if (isRectangle()) return m_extMin.x < p.x && p.x < m_extMax.x && m_extMin.y < p.y && p.y < m_extMax.y;
  return m_cwLoop.inside(*this, ZaGePoint2d(p.x, p.y));
}

// ---- reactors ----

void PolylineClipReactor::append(const ZaGePoint3d& point, std::int32_t index) {
  // The index of the first vertex names the whole piece. It matters just for a non-negative base
  // marker, since a negative one is passed on unchanged.
  if (m_baseMarker >= 0 && m_buffer.isEmpty()) m_firstIndex = index;
  m_buffer.append(point);
}

void PolylineClipReactor::addVertex(const ZaGePoint3d& point, std::int32_t index) { append(point, index); }

void PolylineClipReactor::end() {
  if (!m_buffer.isEmpty()) {
    // With base marker 100, a piece that starts on segment 3 is sent with marker 103.
    const std::int64_t marker = m_baseMarker >= 0 ? m_baseMarker + m_firstIndex : m_baseMarker;
    const ZaGePoint3dArray& pts = m_buffer;
    m_dest.polylineProc(static_cast<std::int32_t>(pts.length()), pts.getPtr(), m_pNormal, m_pExtrusion, marker);
  }
  m_buffer.clear();
  m_firstIndex = -1;
}

void PolylineClipReactor::drawPoint(const ZaGePoint3d& point, std::int32_t index) {
  const std::int64_t marker = m_baseMarker < 0 ? m_baseMarker : m_baseMarker + index;
  m_dest.polylineProc(1, &point, m_pNormal, m_pExtrusion, marker);
}

}  // namespace ZaGiClip
