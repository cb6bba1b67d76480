// Filled glyphs: the synthetic slant, the classification of contours into
// outer loops and holes, the shell face list and the triangle cache with
// its outline-edge flags.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "geometry/basics/ZaGeContext.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace {

// Compared with twice the area, so contours up to half this size count as having none.
constexpr double kAreaTolerance = 1e-8;
constexpr double kItalicSlant = 0.36397023426620234;  // tan(20 degrees)

// Twice the signed area, as the glyph code counts it (clockwise positive).
double twiceArea(const ZaGePoint3d* p, int n) {
  if (n < 1) return 0.0;
  double a = 0.0;
  // The counter-clockwise unit square (0,0), (1,0), (1,1), (0,1) sums to 0 - 1 - 1 here and 0 for
  // the closing edge: -2.
  for (int i = 0; i + 1 < n; ++i) a += p[i + 1].x * p[i].y - p[i].x * p[i + 1].y;
  return a + (p[0].x * p[n - 1].y - p[n - 1].x * p[0].y);
}

ZaGeBoundBlock3d extentsOf(const std::vector<ZaGePoint3d>& pts, std::size_t count) {
  ZaGePoint3d lo(1e50, 1e50, 0.0), hi(-1e50, -1e50, 0.0);
  for (std::size_t i = 0; i < count && i < pts.size(); ++i) {
    lo.x = std::min(lo.x, pts[i].x);
    lo.y = std::min(lo.y, pts[i].y);
    hi.x = std::max(hi.x, pts[i].x);
    hi.y = std::max(hi.y, pts[i].y);
  }
  ZaGeBoundBlock3d box;
  if (count > 0) box.set(lo, hi);
  return box;
}

// One contour of non-zero area.
struct ZaContourData {
  double area;
  // Set at first for a counter-clockwise contour; after nesting it means a hole.
  bool flag;
  int count;
  int first;
  // Index of the enclosing record in the sorted list, -1 for none.
  int parent;
};

bool contains(const std::vector<ZaGePoint3d>& pts, const ZaContourData& s, const ZaContourData& o) {
  const ZaGePoint3d* sp = pts.data() + s.first;
  const ZaGePoint3d* op = pts.data() + o.first;
  // Small contours are tested at each vertex and edge middle, larger ones at three vertices only:
  // with 12 points at 0, 6 and 4.
  if (o.count <= 5) {
    for (int i = 0; i < o.count; ++i)
      if (!isPointInContour(s.count, sp, op[i])) return false;
    for (int i = 0; i + 1 < o.count; ++i) {
      const ZaGePoint3d mid((op[i].x + op[i + 1].x) / 2, (op[i].y + op[i + 1].y) / 2, 0.0);
      if (!isPointInContour(s.count, sp, mid)) return false;
    }
    return true;
  }
  for (int at : {0, o.count / 2, o.count / 3})
    if (!isPointInContour(s.count, sp, op[at])) return false;
  return true;
}

// Records come by decreasing area, so a container stands before its contents. Searching backwards
// from o finds the smallest container first, and the search stops there. Winding plays no part in
// the test.
void nestGeometric(const std::vector<ZaGePoint3d>& pts, std::vector<ZaContourData>& recs) {
  for (std::size_t o = recs.size(); o-- > 1;) {
    for (std::size_t s = o; s-- > 0;) {
      if (!contains(pts, recs[s], recs[o])) continue;
      recs[o].parent = int(s);
      recs[o].flag = true;
      // Provisional: s becomes a hole again when its own turn as o finds a container.
      recs[s].flag = false;
      break;
    }
  }
}

// Goes by the winding: only contours flagged as holes look for a container, tested at two points.
void nestByOrientation(const std::vector<ZaGePoint3d>& pts, std::vector<ZaContourData>& recs) {
  for (std::size_t o = recs.size(); o-- > 1;) {
    if (!recs[o].flag) continue;
    const ZaGePoint3d* op = pts.data() + recs[o].first;
    for (std::size_t s = o; s-- > 0;) {
      const ZaGePoint3d* sp = pts.data() + recs[s].first;
      if (!isPointInContour(recs[s].count, sp, op[0]) || !isPointInContour(recs[s].count, sp, op[recs[o].count / 2]))
        continue;
      recs[o].parent = int(s);
      break;
    }
  }
}

void appendLoop(std::vector<std::int32_t>& faces, const ZaContourData& r, int sign) {
  // The sign tells loops from holes: an outer square and a square hole give 4, 0, 1, 2, 3, -4, 4,
  // 5, 6, 7.
  faces.push_back(sign * r.count);
  for (int i = 0; i < r.count; ++i) faces.push_back(r.first + i);
}

// Collects the outline edges of one contour [s, e) in both orders.
void outlinePairs(const std::vector<ZaGePoint3d>& p, int s, int e, std::set<std::pair<int, int>>& pairs) {
  auto add = [&](int a, int b) {
    pairs.insert({a, b});
    pairs.insert({b, a});
  };
  const int last = e - 1;
  if (last <= s) return;
  if (!p[std::size_t(last)].isEqualTo(p[std::size_t(s)])) {
    add(s, last);
  } else {
    // The contour repeats its first point at the end, so either index may stand for it in a
    // triangle; the last and the first edge are entered under the other index too.
    add(s, last - 1);
    add(s + 1, last);
    for (int k = last - 1; k > s && p[std::size_t(k)].isEqualTo(p[std::size_t(s)]); --k) add(s, k - 1);
  }
  for (int k = last - 1; k > s && p[std::size_t(k)].isEqualTo(p[std::size_t(k - 1)]); --k) add(s, k - 1);
  for (int i = s; i < last;) {
    int j = i + 1;
    while (j < e && p[std::size_t(j)].isEqualTo(p[std::size_t(i)])) ++j;
    // Either index of a run may reach either neighbour.
    for (int k = i + 1; k < j; ++k) {
      if (i > 0) add(i - 1, k);
      if (j < e) add(k, j);
    }
    add(i, j);
    i = j;
  }
}

}  // namespace

bool isPointInContour(int n, const ZaGePoint3d* points, const ZaGePoint3d& p) {
  if (n < 2) return false;
  bool inside = false;
  for (int i = 0; i + 1 < n; ++i) {
    const ZaGePoint3d& a = points[i];
    const ZaGePoint3d& b = points[i + 1];
    // Half-open in y, so where two rising edges meet at the height of p only one of them counts.
    // Horizontal edges never span, which keeps the division below from dividing by zero.
    const bool spans = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
    if (!spans) continue;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    // Within this distance of the edge, p counts as inside.
    if (std::fabs(x - p.x) <= 1e-10) return true;
    if (x > p.x) inside = !inside;
  }
  return inside;
}

namespace {

// Records of the contours with area, sorted by decreasing area; zero-area
// contours mark the glyph. Returns the number of points walked.
int collectRecords(ZaTtfInfo& info, std::vector<ZaContourData>& recs) {
  const ZaPolyPolygon3d& poly = info.polygon;
  int first = 0;
  for (std::int32_t count : poly.counts) {
    if (count < 0 || std::size_t(first) + std::size_t(count) > poly.vertices.size()) break;
    const double a = twiceArea(poly.vertices.data() + first, count);
    if (std::fabs(a) > kAreaTolerance) {
      const ZaContourData rec{std::fabs(a), a < 0.0, count, first, -1};
      auto at = std::find_if(recs.begin(), recs.end(), [&](const ZaContourData& r) { return r.area < rec.area; });
      recs.insert(at, rec);
    } else {
      const ZaGeBoundBlock3d seen = extentsOf(poly.vertices, std::size_t(first + count));
      if (!seen.minPoint().isEqualTo(seen.maxPoint())) info.degenerateContour = true;
    }
    first += count;
  }
  return first;
}

// Outer loops, each followed by its holes.
void writeFaces(const std::vector<ZaContourData>& recs, std::vector<std::int32_t>& faces) {
  for (std::size_t o = 0; o < recs.size(); ++o) {
    if (recs[o].flag) continue;
    appendLoop(faces, recs[o], 1);
    for (std::size_t h = o + 1; h < recs.size(); ++h)
      if (recs[h].flag && recs[h].parent == int(o)) appendLoop(faces, recs[h], -1);
  }
}

}  // namespace

void ZaTrueTypeFont::processContour(ZaTtfInfo& info) const {
  ZaPolyPolygon3d& poly = info.polygon;
  // A glyph with a face list is finished; going on would slant its points a second time.
  if (poly.counts.empty() || !info.faceList.empty()) return;
  if (m_syntheticItalic) {
    // Shears along the baseline: a point at y = 100 moves right by about 36.4, one at y = 0 stays.
    for (ZaGePoint3d& p : poly.vertices) p.x += kItalicSlant * p.y;
    info.box = extentsOf(poly.vertices, poly.vertices.size());
  }
  fixPolygonSelfIntersectionsAndOverlaps(poly);
  if (poly.counts.size() == 1) {
    const int n = std::min(poly.counts[0], std::int32_t(poly.vertices.size()));
    if (std::fabs(twiceArea(poly.vertices.data(), n)) > kAreaTolerance) {
      info.vertexCount = n;
      info.faceList.push_back(n);
      for (int i = 0; i < n; ++i) info.faceList.push_back(i);
      fillTriangleCache(info);
    }
    if (m_nonTrueTypeOutline) info.box = extentsOf(poly.vertices, std::size_t(std::max(n, 0)));
    return;
  }
  std::vector<ZaContourData> recs;
  info.vertexCount = collectRecords(info, recs);
  if (recs.empty()) return;
  if (m_nonTrueTypeOutline) info.box = extentsOf(poly.vertices, poly.vertices.size());
  // The largest contour is taken as an outer loop. If it winds counter-clockwise, the glyph uses
  // the opposite winding, so each flag is turned.
  if (recs.front().flag)
    for (ZaContourData& r : recs) r.flag = !r.flag;
  if (recs.size() <= 8) nestGeometric(poly.vertices, recs);
  else nestByOrientation(poly.vertices, recs);
  // Parents come before children, so their flags are final here. For A around B around C,
  // geometric nesting flags B and C; B stays a hole in A, while C, whose parent is a hole, becomes
  // an outer loop of its own.
  for (ZaContourData& r : recs)
    if (r.parent < 0 || recs[std::size_t(r.parent)].flag) r.flag = false;
  writeFaces(recs, info.faceList);
  fillTriangleCache(info);
}

void ZaTrueTypeFont::fillTriangleCache(ZaTtfInfo& info) {
  info.triangles.clear();
  triangulateFaceList(info.polygon.vertices, info.faceList, info.triangles);
  std::set<std::pair<int, int>> pairs;
  int s = 0;
  for (std::int32_t count : info.polygon.counts) {
    if (count < 0 || std::size_t(s) + std::size_t(count) > info.polygon.vertices.size()) break;
    outlinePairs(info.polygon.vertices, s, s + count, pairs);
    s += count;
  }
  const std::size_t triangles = info.triangles.size() / 4;
  // Triangles take four entries each, with the corner indices in the last three, and get three
  // edge flags: triangle 2 has its corners at 9 to 11 and its flags at 6 to 8.
  info.edgeFlags.assign(triangles * 3, 0);
  for (std::size_t t = 0; t < triangles; ++t) {
    const int a = info.triangles[4 * t + 1], b = info.triangles[4 * t + 2], c = info.triangles[4 * t + 3];
    // Outline edges get 1 and edges made by the triangulation 0; the pairs hold both directions,
    // so the winding of the triangle doesn't matter.
    info.edgeFlags[3 * t] = pairs.count({a, b}) ? 1 : 0;
    info.edgeFlags[3 * t + 1] = pairs.count({b, c}) ? 1 : 0;
    info.edgeFlags[3 * t + 2] = pairs.count({c, a}) ? 1 : 0;
  }
}
