// Self-intersection of closed polygons, normals and areas of point lists.
#include "dgn/elements/ZaDgPolygonTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kTol = 1e-10;

struct ZaDgGeSegmentData {
  ZaGePoint2d start, end;
  double minX, maxX, minY, maxY;
  bool marked = false;
};

ZaDgGeSegmentData zadgSegment(const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return {a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), false};
}

bool zadgSame(const ZaGePoint2d& a, const ZaGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kTol; }

bool zadgSameBox(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b) {
  return std::fabs(a.maxX - b.maxX) <= kTol && std::fabs(a.maxY - b.maxY) <= kTol &&
         std::fabs(a.minX - b.minX) <= kTol && std::fabs(a.minY - b.minY) <= kTol;
}

bool zadgBoxesOverlap(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b) {
  return b.minX <= a.maxX && a.minX <= b.maxX && b.minY <= a.maxY && a.minY <= b.maxY;
}

/// The single point where two segments meet; collinear segments have none.
bool zadgIntersect(const ZaDgGeSegmentData& a, const ZaDgGeSegmentData& b, ZaGePoint2d& at) {
  double dx1 = a.end.x - a.start.x, dy1 = a.end.y - a.start.y;
  double dx2 = b.end.x - b.start.x, dy2 = b.end.y - b.start.y;
  double den = dx1 * dy2 - dy1 * dx2;
  double scale = std::hypot(dx1, dy1) * std::hypot(dx2, dy2);
  if (std::fabs(den) <= kTol * scale || scale == 0.0) return false;
  double ex = b.start.x - a.start.x, ey = b.start.y - a.start.y;
  double t = (ex * dy2 - ey * dx2) / den, u = (ex * dy1 - ey * dx1) / den;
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
  return dx1 * dx2 + dy1 * dy2 > 0 ? 1 : -1;
}

bool zadgMeetingCounts(const std::vector<ZaDgGeSegmentData>& e, std::size_t j, std::size_t k,
                       const ZaGePoint2d& p) {
  std::size_t last = e.size() - 1;
  if (zadgSame(p, e[k].start) && e[k - 1].marked) return false;
  if (k != last && zadgSame(p, e[k].end) && e[k + 1].marked) return false;
  if (j != 0 && zadgSame(p, e[j].start) && e[j - 1].marked) return false;
  if (j != last && zadgSame(p, e[j].end) && e[j + 1].marked) return false;
  return true;
}
}  // namespace

namespace Dgn8 {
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
      if (e.marked) continue;
      if (zadgSameBox(e, s)) {
        int parallel = zadgParallel(e, s);
        if (parallel == -1)
          e.marked = s.marked = true;
        else
          crossed = true;
        break;
      }
      if (j + 1 == k) continue;
      if (zadgBoxesOverlap(e, s)) candidates.emplace_back(j, k);
    }
    edges.push_back(s);
  }
  if (crossed) return true;
  for (auto [j, k] : candidates) {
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
  const ZaGePoint3d& p0 = points[0];
  std::size_t i1 = 1;
  while (i1 < points.size() && points[i1].distanceTo(p0) <= lengthTolerance) ++i1;
  if (i1 == points.size()) return false;
  ZaGeVector3d d1 = points[i1] - p0;
  for (std::size_t i2 = i1 + 1; i2 < points.size(); ++i2) {
    ZaGeVector3d d2 = points[i2] - p0;
    if (d2.length() <= lengthTolerance) continue;
    double c = std::clamp(d1.dotProduct(d2) / (d1.length() * d2.length()), -1.0, 1.0);
    double angle = std::acos(c);
    if (angle <= angleTolerance || angle >= 3.141592653589793 - angleTolerance) continue;
    ZaGeVector3d n = (p0 - points[i1]).crossProduct(points[i2] - points[i1]);
    if (n.length() <= 1e-10) return false;
    n = n / n.length();
    if (!keepOrientation && n.z < 0) n = -n;
    normal = n;
    return true;
  }
  return false;
}

double getSquare(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal) {
  // Newell's sum: twice the area vector of the polygon.
  ZaGeVector3d sum(0, 0, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ZaGePoint3d& a = points[i];
    const ZaGePoint3d& b = points[(i + 1) % points.size()];
    sum += ZaGeVector3d(a.x, a.y, a.z).crossProduct(ZaGeVector3d(b.x, b.y, b.z));
  }
  double len = normal.length();
  return len > 0 ? sum.dotProduct(normal) / (2.0 * len) : 0.0;
}
}  // namespace Dgn8
