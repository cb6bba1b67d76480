// Planar predicates of closed polygons (point inside, self-intersection)
// and the repairs of self-intersecting polygons.
#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/clip/ZaGePolygonClipper.h"
#include "clip/ZaGePolygonClipperCore.h"

namespace ZaGeClipUtils {
namespace clip_predicates_detail {

// Whether p lies within tol.equalPoint of the segment a-b.
bool isOnLineSeg(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p, const ZaGeTol& tol) {
  const ZaGeVector2d d = b - a;
  const double len2 = d.lengthSqrd();
  double t = 0.0;
  // The clamp holds the nearest point between the ends: for a (0, 0), b (4, 0) and p (6, 0) the
  // 1.5 becomes 1 and the distance is 2. A segment too short to divide by keeps t = 0 and is
  // measured from a.
  if (len2 > tol.equalVector() * tol.equalVector()) t = std::clamp((p - a).dotProduct(d) / len2, 0.0, 1.0);
  return (p - (a + d * t)).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
}

// The ray from p towards -x crosses the edge a-b (a.y <= b.y); the height
// is shifted by equalPoint so that a ray through a vertex counts it once.
bool isIntersectHorRay(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p, const ZaGeTol& tol) {
  const double y = p.y + tol.equalPoint();
  if (!(a.y < y && y < b.y)) return false;
  const double dx = b.x - a.x, dy = b.y - a.y, ev = tol.equalVector();
  // Skips edges almost parallel to the ray, judged by slope and not by height, so the division by
  // dy below stays sound.
  if (!(dy * dy > (dx * dx + dy * dy) * ev * ev)) return false;
  // Counts edges met to the left of p: from (0, 0) to (4, 4) the edge is at x = 2 for p = (5, 2),
  // and 5 > 2.
  return p.x > a.x + dx * (p.y - a.y) / dy;
}

// Whether p1p2 and p3p4 meet in the XY projection; the meeting point of
// crossing segments is written to `out` when given.
template <class P>
bool polySegmentIntersect(const P& p1, const P& p2, const P& p3, const P& p4, const ZaGeTol& tol, P* out) {
  const double e = tol.equalPoint();
  auto disjoint = [e](double a1, double a2, double b1, double b2) {
    const double aLo = a2 - a1 < -e ? a2 : a1, aHi = a2 - a1 < -e ? a1 : a2;
    const double bLo = b2 - b1 < -e ? b2 : b1, bHi = b2 - b1 < -e ? b1 : b2;
    return bLo - e > aHi || aLo - e > bHi;
  };
  // Cheap exit when the bounding boxes, widened by e, do not touch in x or y.
  if (disjoint(p1.x, p2.x, p3.x, p4.x) || disjoint(p1.y, p2.y, p3.y, p4.y)) return false;
  const double Ax = p2.x - p1.x, Ay = p2.y - p1.y, Bx = p3.x - p4.x, By = p3.y - p4.y;
  const double Cx = p1.x - p3.x, Cy = p1.y - p3.y;
  // alpha / f is the position along p1p2 and beta / f along p3p4. For (0,0)-(4,4) and (0,4)-(4,0),
  // f is -32 and both others are -16, so each is halfway and the meeting point is (2, 2).
  const double f = Bx * Ay - By * Ax, alpha = By * Cx - Bx * Cy, beta = Ax * Cy - Ay * Cx;
  // Both fractions must lie between 0 and 1; comparing with f itself avoids the division, and the
  // sign of f decides which way the range runs.
  if (f > e) {
    if (alpha < -e || alpha > f + e || beta < -e || beta > f + e) return false;
  } else if (alpha < f - e || alpha > e || beta < f - e || beta > e) {
    return false;
  }
  if (!out) return true;
  // Nearly parallel segments have no single meeting point. They can count as meeting when only the
  // answer is wanted, but not when out must be filled.
  if (!(f > e || f < -e)) return false;
  // Only x and y are written, so a 3D out keeps the z the caller gave it.
  out->x = p1.x + Ax * alpha / f;
  out->y = p1.y + Ay * alpha / f;
  return true;
}

template <class P>
bool selfIntersects(const P* v, unsigned n, const ZaGeTol& tol) {
  if (n < 4) return false;
  for (unsigned k = 0; k + 3 <= n; ++k) {
    for (unsigned j = k + 2; j < n; ++j) {
      // The last edge ends at v[0] and so is a neighbour of edge 0, like the edges that j = k + 2
      // leaves out. Four points leave two pairs to test: 0 with 2 and 1 with 3.
      if (k == 0 && j == n - 1) continue;
      if (polySegmentIntersect<P>(v[k], v[k + 1], v[j], v[(j + 1) % n], tol, nullptr)) return true;
    }
  }
  return false;
}

// One outer contour holding the points.
void boundaryAsGpcPolygon(const ZaGePoint2d* v, unsigned n, gpc_polygon& out) {
  // The arena holds the vertices just for the call; gpc_add_contour copies them into out, which
  // the caller has to free.
  za_gpc_detail::Arena arena;
  auto* verts = arena.make<gpc_vertex>(n ? n : 1);
  for (unsigned i = 0; i < n; ++i) verts[i] = gpc_vertex{v[i].x, v[i].y};
  gpc_vertex_list list{int(n), verts};
  gpc_add_contour(&out, &list, 0);
}

// The polygon's even-odd area as strips (the exclusive-or with nothing).
gpc_tristrip boundaryAsGpcTriStrip(const ZaGePoint2d* v, unsigned n) {
  gpc_polygon empty{0, nullptr, nullptr}, clip{0, nullptr, nullptr};
  gpc_tristrip strips{0, nullptr};
  try {
    boundaryAsGpcPolygon(v, n, clip);
    gpc_tristrip_clip(GPC_CLIP_XOR, &empty, &clip, &strips);
  } catch (...) {
    gpc_free_polygon(&clip);
    throw;
  }
  gpc_free_polygon(&clip);
  // The strips now belong to the caller; both users hand them to OwnedStrips.
  return strips;
}

// Writes the strips' triangles with one winding; `put` stores vertex h.
template <class Put>
unsigned stripsToTriangles(gpc_tristrip& strips, ZaArray<int>& faces, Put put) {
  unsigned vertices = 0, triangles = 0;
  for (int s = 0; s < strips.num_strips; ++s) {
    vertices += unsigned(strips.strip[s].num_vertices);
    // Every vertex after the first two completes a triangle, so a strip of 5 gives 3.
    triangles += unsigned(strips.strip[s].num_vertices - 2);
  }
  // Four entries per triangle: the corner count 3 and then three vertex indices.
  faces.resize(4 * triangles);
  unsigned h = 0, f = 0;
  for (int s = 0; s < strips.num_strips; ++s) {
    const int len = strips.strip[s].num_vertices;
    // h runs on across the strips and numbers the vertices globally; callers size their vertex
    // array beforehand because put stores by index.
    for (int j = 0; j < len; ++j, ++h) {
      put(h, strips.strip[s].vertex[j]);
      if (j >= len - 2) continue;
      // Winding alternates along a strip, so odd triangles swap their first two corners: vertices
      // 0 to 3 give 0, 1, 2 and 2, 1, 3.
      const bool even = j % 2 == 0;
      const int tri[4] = {3, int(even ? h : h + 1), int(even ? h + 1 : h), int(h + 2)};
      for (int t : tri) faces[f++] = t;
    }
  }
  (void)vertices;
  return triangles;
}

// Strips released when they go out of scope.
struct OwnedStrips {
  gpc_tristrip t;
  explicit OwnedStrips(const gpc_tristrip& strips) : t(strips) {}
  // A copy would free the same strips a second time.
  OwnedStrips(const OwnedStrips&) = delete;
  OwnedStrips& operator=(const OwnedStrips&) = delete;
  ~OwnedStrips() { gpc_free_tristrip(&t); }
};

// The first crossing of non-adjacent edges of points[first, first + n) that
// is none of the edges' ends; false when there is none.
bool findCrossing(const Point3dArray& pts, unsigned first, unsigned n, const ZaGeTol& tol, unsigned& k,
                  unsigned& j, ZaGePoint3d& x) {
  // Wraps inside the range, so the edge after its last point leads back to first and not to points
  // that follow.
  auto at = [&](unsigned i) -> const ZaGePoint3d& { return pts[first + i % n]; };
  for (k = 0; k + 3 <= n; ++k) {
    for (j = k + 2; j < n; ++j) {
      if (k == 0 && j == n - 1) continue;
      // Supplies the z of the crossing, which polySegmentIntersect does not write.
      x = pts[first];
      if (!polySegmentIntersect<ZaGePoint3d>(at(k), at(k + 1), at(j), at(j + 1), tol, &x)) continue;
      // Touching at an end is no crossing. Without this the points inserted by the repair would be
      // found again on every pass.
      if (!x.isEqualTo(at(k), tol) && !x.isEqualTo(at(k + 1), tol) && !x.isEqualTo(at(j), tol) &&
          !x.isEqualTo(at(j + 1), tol)) {
        return true;
      }
    }
  }
  return false;
}

ZaGeVector3d repairNormal(const Point3dArray& points, ZaGeVector3d normal, bool compute) {
  if (!compute) return normal;
  try {
    // Both a failed calculation and an exception fall back to the Z axis, so the repair can still
    // run in the XY projection.
    if (geCalculateNormal(points, &normal, ZaGeContext::gTol) != ZaGe::kConditionOk) return ZaGeVector3d::kZAxis;
  } catch (...) {
    return ZaGeVector3d::kZAxis;
  }
  return normal;
}

unsigned stripVertexCount(const gpc_tristrip& strips) {
  unsigned n = 0;
  for (int s = 0; s < strips.num_strips; ++s) n += unsigned(strips.strip[s].num_vertices);
  return n;
}

}  // namespace clip_predicates_detail

using namespace clip_predicates_detail;

// Returns 2 on the outline, 1 inside and 0 outside; no vertices give 0. The outline is tested per
// edge before the ray, so a hit ends the search whatever was counted so far.
int isPointBelongPoly(const ZaGePoint2d& point, const ZaGePoint2d* vertices, unsigned count, const ZaGeTol& tol) {
  unsigned crossings = 0;
  for (unsigned i = 0; i < count; ++i) {
    ZaGePoint2d a = vertices[i], b = vertices[(i + 1) % count];
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    // isIntersectHorRay expects the lower end first.
    if (a.y > b.y) std::swap(a, b);
    if (isOnLineSeg(a, b, point, tol)) return 2;
    if (std::fabs(a.y - b.y) > 1e-10 && isIntersectHorRay(a, b, point, tol)) ++crossings;
  }
  return int(crossings % 2);
}

int isPointBelongPoly(const ZaGePoint2d& p, const ZaArray<int>& indices, const Point2dArray& points,
                      const ZaGeTol& tol) {
  const unsigned m = indices.length();
  const double e = tol.equalPoint();
  unsigned crossings = 0;
  for (unsigned i = 0; i < m; ++i) {
    ZaGePoint2d a = points.at(unsigned(indices[i])), b = points.at(unsigned(indices[(i + 1) % m]));
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    if (a.y > b.y) std::swap(a, b);
    const double cross = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
    // cross is the distance from the edge's line times the edge length; squaring both sides avoids
    // the root and the division.
    if (cross * cross <= (b - a).lengthSqrd() * e * e) {
      // Being near the line is not enough. The product is negative between the ends: on the edge 0
      // to 4, p = 1 gives -3 * 1, while p = 5 gives 1 * 5 and is not on the edge.
      if (p.isEqualTo(a, tol) || p.isEqualTo(b, tol) || (p.x - b.x) * (p.x - a.x) + (p.y - b.y) * (p.y - a.y) < 0) {
        return 2;
      }
    }
    if (std::fabs(a.y - b.y) > 1e-10 && isIntersectHorRay(a, b, p, tol)) ++crossings;
  }
  return int(crossings % 2);
}

bool isPolygonSelfItersections(const ZaGePoint2d* vertices, unsigned count, const ZaGeTol& tol) {
  return selfIntersects(vertices, count, tol);
}

// Works on the XY projection, since the segment test reads only x and y.
bool isPolygonSelfItersections(const ZaGePoint3d* vertices, unsigned count, const ZaGeTol& tol) {
  return selfIntersects(vertices, count, tol);
}

bool clipClosedPolylineBySimplePolygon(const ZaGePoint2d* a, unsigned countA, const ZaGePoint2d* b,
                                       unsigned countB, Point2dArray& out) {
  if (countA < 3 || countB < 3) return false;
  // All three start empty, so the handler can free them wherever the exception came from.
  gpc_polygon pa{0, nullptr, nullptr}, pb{0, nullptr, nullptr}, r{0, nullptr, nullptr};
  try {
    boundaryAsGpcPolygon(a, countA, pa);
    boundaryAsGpcPolygon(b, countB, pb);
    gpc_polygon_clip(GPC_CLIP_INT, &pa, &pb, &r);
  } catch (...) {
    gpc_free_polygon(&pa), gpc_free_polygon(&pb), gpc_free_polygon(&r);
    throw;
  }
  gpc_free_polygon(&pa), gpc_free_polygon(&pb);
  // Only a single contour with at least three vertices is accepted; no overlap or several parts
  // return false and leave out unchanged.
  const bool one = r.num_contours == 1 && r.contour[0].num_vertices > 2;
  if (one) {
    out.resize(unsigned(r.contour[0].num_vertices));
    for (int i = 0; i < r.contour[0].num_vertices; ++i) {
      out[unsigned(i)] = ZaGePoint2d(r.contour[0].vertex[i].x, r.contour[0].vertex[i].y);
    }
  }
  gpc_free_polygon(&r);
  return one;
}

unsigned fixPolygonSelfIntersections(const ZaGePoint2d* vertices, unsigned count, ZaArray<int>& faces,
                                     Point3dArray& outVertices, const ZaGeMatrix3d& transform) {
  OwnedStrips strips{boundaryAsGpcTriStrip(vertices, count)};
  // Sized first, because the lambda below writes by index. The strips stay owned by the local
  // object, so an exception here still releases them.
  outVertices.resize(stripVertexCount(strips.t));
  return stripsToTriangles(strips.t, faces, [&](unsigned h, const gpc_vertex& v) {
    outVertices[h] = transform * ZaGePoint3d(v.x, v.y, 0.0);
  });
}

unsigned fixPolygonSelfIntersections(const ZaGePoint2d* vertices, unsigned count, ZaArray<int>& faces,
                                     Point2dArray& outVertices) {
  OwnedStrips strips{boundaryAsGpcTriStrip(vertices, count)};
  outVertices.resize(stripVertexCount(strips.t));
  return stripsToTriangles(strips.t, faces,
                           [&](unsigned h, const gpc_vertex& v) { outVertices[h] = ZaGePoint2d(v.x, v.y); });
}

// Splits crossing edges of the given range by inserting the crossing point into both, and returns
// the new number of points in the range.
unsigned fixPolygonSelfIntersections(Point3dArray& points, unsigned first, unsigned count, const ZaGeTol& tol,
                                     ZaGeVector3d normal, bool computeNormal) {
  if (count < 4) return count;
  // Taken before the change of frame, so giving up restores the original coordinates without a
  // transformation back.
  const Point3dArray saved = points;
  normal = repairNormal(points, normal, computeNormal);
  ZaGeMatrix3d frame;
  // The crossing search sees only XY, so a polygon in another orientation is first turned until
  // its normal is the Z axis. The entire array is moved, and moved back at the end.
  const bool moved = !normal.isParallelTo(ZaGeVector3d::kZAxis);
  if (moved) {
    normal.normalize();
    const ZaGeVector3d x = normal.perpVector();
    frame.setCoordSystem(ZaGePoint3d::kOrigin, x, normal.crossProduct(x), normal);
    const ZaGeMatrix3d toPlane = frame.inverse();
    for (ZaGePoint3d& p : points) p = toPlane * p;
  }
  unsigned n = count, k = 0, j = 0;
  ZaGePoint3d x;
  while (findCrossing(points, first, n, tol, k, j, x)) {
    // Every pass adds two points; past four times the input the repair
    // gives up rather than grow without end.
    if (n + 2 > 4 * count) {
      points = saved;
      return count;
    }
    // The point goes before the end of each edge; for the last edge that end is the first point of
    // the range.
    const unsigned atK = first + k + 1, atJ = j + 1 < n ? first + j + 1 : first;
    // The higher position goes first, otherwise the lower insertion would shift it. With four
    // points, k = 0 and j = 2, inserting at 3 and then at 1 gives v0, x, v1, v2, x, v3.
    points.insertAt(std::max(atK, atJ), x);
    points.insertAt(std::min(atK, atJ), x);
    n += 2;
  }
  if (moved) {
    // Brings the inserted points back along with the original ones.
    for (ZaGePoint3d& p : points) p = frame * p;
  }
  return n;
}

}  // namespace ZaGeClipUtils
