// Triangulation of shell faces with holes for the glyph triangle cache:
// holes are bridged into their outer loop, then ears are clipped.
#include <algorithm>
#include <cmath>
#include <limits>

#include "database/fonts/ZaTrueTypeGlyph.h"

namespace {

using Loop = std::vector<int>;

struct Face {
  Loop outer;
  std::vector<Loop> holes;
};

double cross(const ZaGePoint3d& o, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double loopArea(const std::vector<ZaGePoint3d>& p, const Loop& loop) {
  double a = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint3d& u = p[std::size_t(loop[i])];
    const ZaGePoint3d& v = p[std::size_t(loop[(i + 1) % loop.size()])];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2.0;
}

// True when segments ab and cd cross at a point inside both.
bool properlyCross(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGePoint3d& d) {
  const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// True when `q` lies on segment ab between its ends.
bool onSegment(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& q) {
  if (q.isEqualTo(a) || q.isEqualTo(b) || cross(a, b, q) != 0.0) return false;
  return (q.x - a.x) * (q.x - b.x) + (q.y - a.y) * (q.y - b.y) < 0.0;
}

// No edge of the loop crosses ab and no vertex lies on it.
bool segmentClear(const std::vector<ZaGePoint3d>& p, const ZaGePoint3d& a, const ZaGePoint3d& b, const Loop& loop) {
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint3d& q = p[std::size_t(loop[i])];
    if (onSegment(a, b, q) || properlyCross(a, b, q, p[std::size_t(loop[(i + 1) % loop.size()])])) return false;
  }
  return true;
}

// Whether `q` lies in the wedge of the loop's interior at vertex `at` (the
// interior is left of every edge): a bridge must leave a vertex there.
bool locallyInside(const std::vector<ZaGePoint3d>& p, const Loop& loop, std::size_t at, const ZaGePoint3d& q) {
  const std::size_t n = loop.size();
  const ZaGePoint3d& prev = p[std::size_t(loop[(at + n - 1) % n])];
  const ZaGePoint3d& v = p[std::size_t(loop[at])];
  const ZaGePoint3d& next = p[std::size_t(loop[(at + 1) % n])];
  const bool leftOfIn = cross(prev, v, q) >= 0, leftOfOut = cross(v, next, q) >= 0;
  return cross(prev, v, next) >= 0 ? (leftOfIn && leftOfOut) : (leftOfIn || leftOfOut);
}

// Splices `hole` into `outer` through the nearest outer vertex it can see.
void bridge(const std::vector<ZaGePoint3d>& p, Loop& outer, const Loop& hole, const std::vector<Loop>& others) {
  const auto right = std::max_element(hole.begin(), hole.end(), [&](int a, int b) { return p[std::size_t(a)].x < p[std::size_t(b)].x; });
  const std::size_t m = std::size_t(right - hole.begin());
  const ZaGePoint3d& pm = p[std::size_t(hole[m])];
  std::vector<std::size_t> order(outer.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return pm.distanceTo(p[std::size_t(outer[a])]) < pm.distanceTo(p[std::size_t(outer[b])]);
  });
  std::size_t chosen = order.empty() ? 0 : order.front();
  for (std::size_t candidate : order) {
    const ZaGePoint3d& pc = p[std::size_t(outer[candidate])];
    bool clear = locallyInside(p, outer, candidate, pm) && locallyInside(p, hole, m, pc) &&
                 segmentClear(p, pm, pc, outer) && segmentClear(p, pm, pc, hole);
    for (const Loop& other : others) clear = clear && segmentClear(p, pm, pc, other);
    if (!clear) continue;
    chosen = candidate;
    break;
  }
  Loop merged(outer.begin(), outer.begin() + std::ptrdiff_t(chosen) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
  merged.insert(merged.end(), outer.begin() + std::ptrdiff_t(chosen), outer.end());
  outer.swap(merged);
}

// With `closed`, a point on the triangle's boundary counts as inside.
bool insideTriangle(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGePoint3d& q,
                    bool closed) {
  if (closed) return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
  return cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) > 0;
}

bool isEar(const std::vector<ZaGePoint3d>& p, const Loop& loop, std::size_t i, bool closed) {
  const std::size_t n = loop.size();
  const int ia = loop[(i + n - 1) % n], ib = loop[i], ic = loop[(i + 1) % n];
  const ZaGePoint3d &a = p[std::size_t(ia)], &b = p[std::size_t(ib)], &c = p[std::size_t(ic)];
  if (cross(a, b, c) <= 0) return false;
  for (int k : loop) {
    const ZaGePoint3d& q = p[std::size_t(k)];
    // The cheap test first: only a point inside is compared with the corners.
    if (k == ia || k == ib || k == ic || !insideTriangle(a, b, c, q, closed)) continue;
    if (!q.isEqualTo(a) && !q.isEqualTo(b) && !q.isEqualTo(c)) return false;
  }
  return true;
}

double turnAt(const std::vector<ZaGePoint3d>& p, const Loop& loop, std::size_t i) {
  const std::size_t n = loop.size();
  return cross(p[std::size_t(loop[(i + n - 1) % n])], p[std::size_t(loop[i])], p[std::size_t(loop[(i + 1) % n])]);
}

// The vertex to cut next from `start` on: a flat vertex or a clean ear;
// then an ear that only touches other vertices (loops whose bridges run
// along edges); then any convex vertex, so that a damaged loop still ends.
std::size_t nextEar(const std::vector<ZaGePoint3d>& p, const Loop& loop, std::size_t start) {
  const std::size_t n = loop.size();
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t i = (start + j) % n;
      const double turn = turnAt(p, loop, i);
      if (pass == 0 && (turn == 0.0 || isEar(p, loop, i, true))) return i;
      if (pass == 1 && isEar(p, loop, i, false)) return i;
      if (pass == 2 && turn > 0.0) return i;
    }
  }
  return start % n;
}

void clipEars(const std::vector<ZaGePoint3d>& p, Loop loop, std::vector<std::int32_t>& out) {
  std::size_t start = 0;
  while (loop.size() >= 3) {
    const std::size_t n = loop.size();
    const std::size_t pick = nextEar(p, loop, start);
    const int a = loop[(pick + n - 1) % n], b = loop[pick], c = loop[(pick + 1) % n];
    if (turnAt(p, loop, pick) > 0.0) out.insert(out.end(), {3, a, b, c});
    loop.erase(loop.begin() + std::ptrdiff_t(pick));
    start = pick == 0 ? 0 : pick - 1;
  }
}

// Drops repeated positions (runs of equal points and the closing repeat):
// they carry no area and leave the wedge at a vertex undefined.
Loop withoutRepeats(const std::vector<ZaGePoint3d>& p, const Loop& loop) {
  Loop out;
  for (int i : loop)
    if (out.empty() || !p[std::size_t(i)].isEqualTo(p[std::size_t(out.back())])) out.push_back(i);
  while (out.size() > 1 && p[std::size_t(out.back())].isEqualTo(p[std::size_t(out.front())])) out.pop_back();
  return out;
}

// Faces of a shell face list; false for a count or index out of range.
bool parseFaces(const std::vector<std::int32_t>& list, std::size_t points, std::vector<Face>& faces) {
  for (std::size_t at = 0; at < list.size();) {
    const std::int32_t c = list[at++];
    const std::size_t n = std::size_t(c < 0 ? -std::int64_t(c) : c);
    if (c == 0 || n > list.size() - at || (c < 0 && faces.empty())) return false;
    Loop loop(list.begin() + std::ptrdiff_t(at), list.begin() + std::ptrdiff_t(at + n));
    for (int i : loop)
      if (i < 0 || std::size_t(i) >= points) return false;
    at += n;
    if (c > 0) faces.push_back({std::move(loop), {}});
    else faces.back().holes.push_back(std::move(loop));
  }
  return true;
}

}  // namespace

void triangulateFaceList(const std::vector<ZaGePoint3d>& points, const std::vector<std::int32_t>& faceList,
                         std::vector<std::int32_t>& triangles) {
  std::vector<Face> faces;
  if (!parseFaces(faceList, points.size(), faces)) return;
  for (Face& face : faces) {
    face.outer = withoutRepeats(points, face.outer);
    for (Loop& hole : face.holes) hole = withoutRepeats(points, hole);
    face.holes.erase(std::remove_if(face.holes.begin(), face.holes.end(), [](const Loop& l) { return l.size() < 3; }),
                     face.holes.end());
    if (face.outer.size() < 3) continue;
    if (loopArea(points, face.outer) < 0) std::reverse(face.outer.begin(), face.outer.end());
    for (Loop& hole : face.holes)
      if (loopArea(points, hole) > 0) std::reverse(hole.begin(), hole.end());
    std::sort(face.holes.begin(), face.holes.end(), [&](const Loop& a, const Loop& b) {
      auto maxX = [&](const Loop& l) {
        double x = -std::numeric_limits<double>::max();
        for (int i : l) x = std::max(x, points[std::size_t(i)].x);
        return x;
      };
      return maxX(a) > maxX(b);
    });
    for (std::size_t h = 0; h < face.holes.size(); ++h) {
      const std::vector<Loop> rest(face.holes.begin() + std::ptrdiff_t(h) + 1, face.holes.end());
      bridge(points, face.outer, face.holes[h], rest);
    }
    clipEars(points, face.outer, triangles);
  }
}
