// Crossings and containment of closed polygons, normals, planarity and
// areas of point lists.
#include "dgn/elements/ZaDgPolygonTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"

namespace {
// Tests plane polygons for crossing, containment and self-crossing, and derives normals, planarity
// and a shoelace sum from lists of space points. Polygons become segments with stored boxes, and
// the cheap box comparison comes before the intersection is solved. The polygon edges join
// consecutive points only, so a closed polygon must repeat its first point at the end. Both
// getNormal overloads use the same two searches, for a point away from the first one and then for
// a point off the line through them, and differ in what they do when a search fails.
constexpr double kTol = 1e-10;

using Dgn8::ZaDgGeSegmentData;

ZaDgGeSegmentData zadgSegment(const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return {a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), false};
}

bool zadgSame(const ZaGePoint2d& a, const ZaGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kTol; }

// Two segments with the same box are the same segment, its reverse, or the two diagonals of that
// box; zadgParallel tells these apart.
bool zadgSameBox(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b) {
  return std::fabs(a.maxX - b.maxX) <= kTol && std::fabs(a.maxY - b.maxY) <= kTol &&
         std::fabs(a.minX - b.minX) <= kTol && std::fabs(a.minY - b.minY) <= kTol;
}

bool zadgBoxesOverlap(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b) {
  // Boxes that merely touch count as overlapping, so that a meeting on the border still reaches
  // the exact test.
  return b.minX <= a.maxX && a.minX <= b.maxX && b.minY <= a.maxY && a.minY <= b.maxY;
}

/// The single point where two segments meet; collinear segments have none.
bool zadgIntersect(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b, ZaGePoint2d& at) {
  double dx1 = a.end.x - a.start.x, dy1 = a.end.y - a.start.y;
  double dx2 = b.end.x - b.start.x, dy2 = b.end.y - b.start.y;
  // Cross products solve a.start + t d1 = b.start + u d2. For (0,0)-(2,2) and (0,2)-(2,0), den is
  // -8 and t and u are both 0.5, which gives (1,1).
  double den = dx1 * dy2 - dy1 * dx2;
  double scale = std::hypot(dx1, dy1) * std::hypot(dx2, dy2);
  // Dividing den by scale would give the sine of the angle between the segments, so the parallel
  // test does not depend on their lengths. A segment of zero length also stops here, before the
  // divisions.
  if (std::fabs(den) <= kTol * scale || scale == 0.0) return false;
  double ex = b.start.x - a.start.x, ey = b.start.y - a.start.y;
  double t = (ex * dy2 - ey * dx2) / den, u = (ex * dy1 - ey * dx1) / den;
  // The distance tolerance is turned into parameter units: on a segment of length 100 it is 1e-12.
  // Meetings at the very ends are thereby accepted.
  double ta = kTol / std::hypot(dx1, dy1), tb = kTol / std::hypot(dx2, dy2);
  if (t < -ta || t > 1 + ta || u < -tb || u > 1 + tb) return false;
  at.set(a.start.x + t * dx1, a.start.y + t * dy1);
  return true;
}

/// Parallel within the tolerance: 1 the same way, -1 opposite, 0 not.
int zadgParallel(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b) {
  double dx1 = a.end.x - a.start.x, dy1 = a.end.y - a.start.y;
  double dx2 = b.end.x - b.start.x, dy2 = b.end.y - b.start.y;
  double l1 = std::hypot(dx1, dy1), l2 = std::hypot(dx2, dy2);
  if (std::fabs(dx1 * dy2 - dy1 * dx2) > kTol * l1 * l2) return 0;
  // The vectors are parallel at this point, so the sign of the dot product alone gives the
  // direction.
  return dx1 * dx2 + dy1 * dy2 > 0 ? 1 : -1;
}

// Decides whether edges j and k meeting at p make a real crossing. A meeting at a vertex does not
// count when the neighbouring edge there is marked, that is, cancelled by another edge running
// back over it. The caller passes j + 1 < k, so k - 1 is a valid index.
bool zadgMeetingCounts(const std::vector<ZaDgGeSegmentData>& e, std::size_t j, std::size_t k,
                       const ZaGePoint2d& p) {
  std::size_t last = e.size() - 1;
  if (zadgSame(p, e[k].start) && e[k - 1].marked) return false;
  if (k != last && zadgSame(p, e[k].end) && e[k + 1].marked) return false;
  if (j != 0 && zadgSame(p, e[j].start) && e[j - 1].marked) return false;
  if (j != last && zadgSame(p, e[j].end) && e[j + 1].marked) return false;
  return true;
}

/// The polygon's box grown by a tenth of its diagonal on every side.
ZaGeExtents2d zadgGrownExtents(const std::vector<ZaGePoint2d>& polygon, const std::vector<ZaDgGeSegmentData>& edges) {
  ZaGePoint2d lo(1e20, 1e20), hi(-1e20, -1e20);
  // The ends alone are enough for a closed polygon, where each edge starts at the end of another.
  for (const ZaDgGeSegmentData& e : edges) {
    lo.set(std::min(lo.x, e.end.x), std::min(lo.y, e.end.y));
    hi.set(std::max(hi.x, e.end.x), std::max(hi.y, e.end.y));
  }
  ZaGePoint2d first = polygon.empty() ? ZaGePoint2d() : polygon.front();
  ZaGeExtents2d extents(first, first);
  if (edges.empty()) return extents;
  // The margin puts the box corners clearly outside the polygon, as isPointIntoPolygon needs for
  // the far end of its ray. A 3 by 4 polygon has diagonal 5 and gets a margin of 0.5.
  double d = std::hypot(hi.x - lo.x, hi.y - lo.y) / 10.0;
  extents.addPoint(ZaGePoint2d(hi.x + d, hi.y + d));
  extents.addPoint(ZaGePoint2d(lo.x - d, lo.y - d));
  return extents;
}

/// The first point after `from` farther than `tol` from p0; npos when none.
std::size_t zadgFarPoint(const std::vector<ZaGePoint3d>& points, std::size_t from, double tol) {
  // The search includes `from` itself; callers pass 1 to leave out p0.
  for (std::size_t i = from; i < points.size(); ++i)
    if (points[i].distanceTo(points[0]) > tol) return i;
  return std::size_t(-1);
}

/// The first point after i1 off the direction d1 by more than the angle
/// tolerance; npos when none.
std::size_t zadgOffLinePoint(const std::vector<ZaGePoint3d>& points, std::size_t i1, double lengthTol,
                             double angleTol) {
  ZaGeVector3d d1 = points[i1] - points[0];
  for (std::size_t i2 = i1 + 1; i2 < points.size(); ++i2) {
    ZaGeVector3d d2 = points[i2] - points[0];
    // A point back at p0 gives no usable direction, and its length would be a near-zero divisor
    // below.
    if (d2.length() <= lengthTol) continue;
    // Rounding can push the cosine slightly past 1, for which acos would return not-a-number.
    double c = std::clamp(d1.dotProduct(d2) / (d1.length() * d2.length()), -1.0, 1.0);
    double angle = std::acos(c);
    // An angle near pi is on the same line too, on the other side of p0.
    if (angle > angleTol && angle < 3.141592653589793 - angleTol) return i2;
  }
  return std::size_t(-1);
}

template <class Point>
std::vector<Point> zadgRemoveEqual(const std::vector<Point>& points, double t1, double t2) {
  if (points.empty()) return points;
  double t = std::min(t1, t2);
  std::vector<Point> kept{points.front()};
  // Each point is compared with the last one kept, not with its predecessor: with tolerance 1,
  // points at 0, 0.6, 1.2 and 5 on a line leave 0, 1.2 and 5.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].distanceTo(kept.back()) > t) kept.push_back(points[i]);
  // When fewer than three points would remain, the list is returned unreduced.
  return kept.size() < 3 ? points : kept;
}
}  // namespace

namespace Dgn8 {
std::vector<ZaDgGeSegmentData> polygonEdges(const std::vector<ZaGePoint2d>& polygon) {
  std::vector<ZaDgGeSegmentData> edges;
  edges.reserve(polygon.size());
  // Written as i + 1 < size because size - 1 would wrap round for an empty list. Repeated points
  // give no edge, so the edges can be fewer than the points suggest.
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
    if (!zadgSame(polygon[i], polygon[i + 1])) edges.push_back(zadgSegment(polygon[i], polygon[i + 1]));
  return edges;
}

bool isPointIntoPolygon(const ZaGePoint2d& point, const std::vector<ZaDgGeSegmentData>& edges,
                        const ZaGeExtents2d& extents) {
  // The ray is a segment to a corner of the extents, so the caller must pass extents that enclose
  // the polygon with room to spare. The opposite corner is used when the point sits on the first,
  // where the ray would have no length.
  ZaGePoint2d target = zadgSame(point, extents.maxPoint()) ? extents.minPoint() : extents.maxPoint();
  ZaDgGeSegmentData ray = zadgSegment(point, target);
  std::vector<ZaGePoint2d> hits;
  for (const ZaDgGeSegmentData& e : edges) {
    if (ray.minX > e.maxX || e.minX > ray.maxX || ray.minY > e.maxY || e.minY > ray.maxY) continue;
    ZaGePoint2d at;
    if (!zadgIntersect(ray, e, at)) continue;
    // A ray through a vertex meets both edges there; keeping equal hits once makes it a single
    // crossing.
    if (std::none_of(hits.begin(), hits.end(), [&](const ZaGePoint2d& h) { return zadgSame(h, at); }))
      hits.push_back(at);
  }
  // Starting inside, a ray crosses the outline an odd number of times before it ends outside.
  return hits.size() % 2 == 1;
}

bool isPolygonsIntersect(const std::vector<ZaGePoint2d>& polygon1, const std::vector<ZaGePoint2d>& polygon2,
                         std::uint8_t& relation) {
  std::vector<ZaDgGeSegmentData> e1 = polygonEdges(polygon1), e2 = polygonEdges(polygon2);
  bool sampled = false;
  ZaGePoint2d sample1, sample2;
  for (const ZaDgGeSegmentData& a : e1)
    for (const ZaDgGeSegmentData& b : e2) {
      ZaGePoint2d at;
      if (zadgBoxesOverlap(a, b) && zadgIntersect(a, b, at)) {
        // Touching at an end of either edge is not taken as a crossing, and the search goes on. A
        // real crossing returns at once and leaves relation unwritten.
        bool atEnd = zadgSame(at, a.start) || zadgSame(at, a.end) || zadgSame(at, b.start) || zadgSame(at, b.end);
        if (!atEnd) return true;
        continue;
      }
      // The first pair that does not meet supplies one vertex of each polygon. With no crossings
      // found, these single points stand for their whole polygons.
      if (!sampled) {
        sampled = true;
        sample1 = a.start;
        sample2 = b.start;
      }
    }
  // 0 means neither sample lies inside the other polygon, 1 that the second polygon's sample is in
  // the first, and 2 the reverse. 2 is also given when no pair supplied samples, as for a polygon
  // without edges.
  relation = 0;
  if (!sampled)
    relation = 2;
  else if (isPointIntoPolygon(sample2, e1, zadgGrownExtents(polygon1, e1)))
    relation = 1;
  else if (isPointIntoPolygon(sample1, e2, zadgGrownExtents(polygon2, e2)))
    relation = 2;
  return false;
}

bool isPolygonSelfIntersect(const std::vector<ZaGePoint2d>& polygon) {
  std::vector<ZaDgGeSegmentData> edges;
  std::vector<std::pair<std::size_t, std::size_t>> candidates;
  edges.reserve(polygon.size());
  bool crossed = false;
  for (std::size_t i = 0; i + 1 < polygon.size() && !crossed; ++i) {
    if (zadgSame(polygon[i], polygon[i + 1])) continue;
    ZaDgGeSegmentData s = zadgSegment(polygon[i], polygon[i + 1]);
    std::size_t k = edges.size();
    for (std::size_t j = 0; j < k; ++j) {
      ZaDgGeSegmentData& e = edges[j];
      // An edge already paired with its reverse is finished, so a further pass over the same place
      // is not matched with it again.
      if (e.marked) continue;
      if (zadgSameBox(e, s)) {
        int parallel = zadgParallel(e, s);
        // Going out along (0,0)-(5,0) and straight back cancels both edges. The same box without
        // opposite direction means an edge drawn twice or two crossing diagonals, and both count
        // as self-crossing.
        if (parallel == -1)
          e.marked = s.marked = true;
        else
          crossed = true;
        break;
      }
      // The previous edge shares a vertex with this one, so their meeting says nothing. The box
      // comparison above still has to see it, to catch an immediate return.
      if (j + 1 == k) continue;
      if (zadgBoxesOverlap(e, s)) candidates.emplace_back(j, k);
    }
    // Stored only after the loop, because the copy must carry the mark that the loop may have set.
    edges.push_back(s);
  }
  if (crossed) return true;
  // Candidates wait until all edges are known: a later edge can still mark an earlier one, and the
  // last index is needed to recognise the closing pair.
  for (auto [j, k] : candidates) {
    // The first and last edges meet at the closing vertex of the polygon, which is no crossing.
    if (edges[j].marked || edges[k].marked || (j == 0 && k == edges.size() - 1)) continue;
    ZaGePoint2d p;
    if (!zadgIntersect(edges[j], edges[k], p)) continue;
    if (zadgMeetingCounts(edges, j, k, p)) return true;
  }
  return false;
}

bool getNormal(const std::vector<ZaGePoint3d>& points, bool keepOrientation, ZaGeVector3d& normal,
               double lengthTolerance, double angleTolerance) {
  if (points.size() < 2) return false;
  std::size_t i1 = zadgFarPoint(points, 1, lengthTolerance);
  if (i1 == std::size_t(-1)) return false;
  std::size_t i2 = zadgOffLinePoint(points, i1, lengthTolerance, angleTolerance);
  if (i2 == std::size_t(-1)) return false;
  // The order of the factors fixes the sign: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1) when the
  // orientation is kept.
  ZaGeVector3d n = (points[0] - points[i1]).crossProduct(points[i2] - points[i1]);
  // This limit applies to the product before normalising, so it depends on size: two sides of 1e-6
  // are refused even at a right angle. On every false return the output normal is untouched.
  if (n.length() <= 1e-10) return false;
  n = n / n.length();
  if (!keepOrientation && n.z < 0) n = -n;
  normal = n;
  return true;
}

namespace {
/// The unit vector perpendicular to the line through p0 and p1, in the
/// plane of the line and the Z axis (the X axis for a vertical line).
ZaGeVector3d zadgLineNormal(const ZaGePoint3d& p0, const ZaGePoint3d& p1) {
  ZaGeVector3d w = p1 - p0;
  double len = w.length();
  w = len > 0.0 ? w / len : ZaGeVector3d::kZAxis;
  ZaGeVector3d v = ZaGeVector3d::kZAxis;
  // For a vertical line the cross product with Z would vanish, so X takes its place. Other lines
  // are turned to point upwards, which gives both directions of a line the same normal.
  if (w.isEqualTo(ZaGeVector3d::kZAxis) || w.isEqualTo(-ZaGeVector3d::kZAxis))
    v = ZaGeVector3d::kXAxis;
  else if (w.z < 0)
    w = -w;
  ZaGeVector3d axis = w.crossProduct(v);
  return w.rotateBy(3.141592653589793 / 2.0, axis);
}
}  // namespace

// Always returns a vector: the Z axis where the points give no direction, and a perpendicular to
// the line where they are collinear.
ZaGeVector3d getNormal(std::vector<ZaGePoint3d> points, bool keepOrientation, double lengthTolerance,
                       double angleTolerance) {
  if (points.size() < 2) return ZaGeVector3d::kZAxis;
  std::size_t i1 = zadgFarPoint(points, 1, lengthTolerance);
  if (i1 == std::size_t(-1)) return ZaGeVector3d::kZAxis;
  std::size_t i2 = zadgOffLinePoint(points, i1, lengthTolerance, angleTolerance);
  if (i2 == std::size_t(-1)) return zadgLineNormal(points[0], points[i1]);
  ZaGeVector3d a = points[0] - points[i1], b = points[i2] - points[i1];
  // With both sides at unit length, the limit on the product below measures the angle between them
  // and not their size.
  if (a.length() > 0.0) a = a / a.length();
  if (b.length() > 0.0) b = b / b.length();
  ZaGeVector3d n = a.crossProduct(b);
  if (n.length() <= 1e-10) return ZaGeVector3d::kZAxis;
  n = n / n.length();
  if (keepOrientation) return n;
  // A normal with z equal to 0 is turned round here, whereas the other overload leaves it as it
  // is.
  return n.z > 1e-10 ? n : -n;
}

bool isPlanarPts(std::uint32_t count, const ZaGePoint3d* points, double tolerance) {
  // Three points or fewer always share a plane.
  if (count < 4) return true;
  const ZaGeTol tol(tolerance, tolerance);
  const ZaGePoint3d& p0 = points[0];
  const ZaGePoint3d* p1 = nullptr;
  bool hasPlane = false;
  ZaGeVector3d n;
  for (std::uint32_t i = 1; i < count; ++i) {
    const ZaGePoint3d& p = points[i];
    if (!p1) {
      if (p.distanceTo(p0) > tolerance) p1 = &p;
      continue;
    }
    if (!hasPlane) {
      ZaGeVector3d d = *p1 - p0, e = p - p0;
      // Dividing by the length of d would give the distance of p from the line through p0 and p1,
      // so points on that line are passed over until one fixes the plane.
      if (d.crossProduct(e).length() <= kTol * d.length()) continue;
      n = (p0 - *p1).crossProduct(p - *p1);
      n = n.length() > 1e-10 ? n / n.length() : ZaGeVector3d::kZAxis;
      hasPlane = true;
      continue;
    }
    // With a unit normal, the dot product is the distance from the plane through p0. The points
    // passed over earlier need no check, being close to p0 or on the line.
    if (std::fabs((p - p0).dotProduct(n)) > tol.equalPoint()) return false;
  }
  return true;
}

std::vector<ZaGePoint2d> removeEqualPoints(const std::vector<ZaGePoint2d>& points, double tolerance1,
                                           double tolerance2) {
  return zadgRemoveEqual(points, tolerance1, tolerance2);
}

std::vector<ZaGePoint3d> removeEqualPoints(const std::vector<ZaGePoint3d>& points, double tolerance1,
                                           double tolerance2) {
  return zadgRemoveEqual(points, tolerance1, tolerance2);
}

double getSquare(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal) {
  if (points.empty() || normal.length() == 0.0) return 0.0;
  ZaGeVector3d z = normal / normal.length();
  // x and y span the plane at right angles to the normal, and the sign of the sum follows the
  // direction in which the points turn about it.
  ZaGeVector3d x = z.perpVector();
  x = x / x.length();
  ZaGeVector3d y = z.crossProduct(x);
  // Plane coordinates about the first point: a translation changes no area.
  auto plane = [&](const ZaGePoint3d& p) {
    ZaGeVector3d d = p - points.front();
    return ZaGePoint2d(d.dotProduct(x), d.dotProduct(y));
  };
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    ZaGePoint2d a = plane(points[i]), b = plane(points[i + 1]);
    sum += a.x * b.y - b.x * a.y;
  }
  ZaGePoint2d first = plane(points.front()), last = plane(points.back());
  // The closing edge is added only when the list does not already return to its first point.
  if (!zadgSame(first, last)) sum += last.x * first.y - first.x * last.y;
  return sum;
}

ZaGeNurbCurve2d createNurbCurve(const ZaGeLineSeg2d& segment, const ZaGeInterval& interval) {
  // Two points at degree 1 need four knots, and doubling the end knots makes the curve start and
  // end exactly on them.
  const double knots[] = {0.0, 0.0, 1.0, 1.0};
  ZaGeKnotVector kv(4, knots, 1e-9);
  // An unbounded interval, or one equal to [0, 1] within the tolerance, keeps the knots as they
  // are.
  if (interval.isBounded() &&
      (std::fabs(interval.lowerBound()) > kTol || std::fabs(interval.upperBound() - 1.0) > kTol))
    ZaGeNurbsUtils::scaleKnots(kv, interval.lowerBound(), interval.upperBound());
  ZaGePoint2dArray points;
  points.append(segment.startPoint());
  points.append(segment.endPoint());
  return ZaGeNurbCurve2d(1, kv, points, false);
}
}  // namespace Dgn8
