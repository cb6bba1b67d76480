// Clipping of polygons by one straight boundary: a line in 2D or a plane
// in 3D, keeping the side the boundary's normal points to.
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaGeClipUtils {
namespace clip_halfplane_detail {

// The boundary of a simple clip in either dimension: signed distances and
// the crossing of an edge.
struct LineBoundary {
  ZaGePoint2d point;
  ZaGeVector2d normal;
  // Positive on the kept side and scaled by the length of normal; with a unit normal it is a true
  // distance that can be compared with the tolerances.
  double d(const ZaGePoint2d& p) const { return (p - point).dotProduct(normal); }
  bool crossing(const ZaGePoint2d& a, const ZaGePoint2d& b, ZaGePoint2d& x, const ZaGeTol& tol) const {
    // The line runs along the normal turned by a quarter turn: (0, 1) gives the direction (-1, 0).
    const ZaGeLine2d line(point, ZaGeVector2d(-normal.y, normal.x));
    return ZaGeLineSeg2d(a, b).intersectWith(line, x, tol);
  }
};

struct PlaneBoundary {
  ZaGePoint3d point;
  ZaGeVector3d normal;
  double d(const ZaGePoint3d& p) const { return (p - point).dotProduct(normal); }
  bool crossing(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaGePoint3d& x, const ZaGeTol& tol) const {
    // The segment is built from its start and its offset, not from its two ends.
    return ZaGePlane(point, normal).intersectWith(ZaGeLineSeg3d(a, b - a), x, tol);
  }
};

// The crossing point of a segment whose ends lie on both sides.
template <class P>
P cutAt(const P& a, const P& b, double da, double db) {
  // The distance changes linearly along the segment, so it reaches zero at the fraction da / (da -
  // db): 3 and -1 give 0.75. Opposite signs keep the divisor away from zero.
  return a + (b - a) * (da / (da - db));
}

// The segment rule of both convex clips: 0 kept whole, 1 cut, 2 removed.
template <class P>
int clipSegment(P& a, P& b, double da, double db, double t) {
  // Tested before the removal, so a segment lying in the boundary, with both distances within t,
  // is kept.
  if (da >= -t && db >= -t) return 0;
  if (da <= t && db <= t) return 2;
  // After the two tests one distance is above t and the other below -t. The crossing replaces the
  // end on the removed side, which for da = 3 and db = -1 is b.
  const P x = cutAt(a, b, da, db);
  (da >= -1e-10 ? b : a) = x;
  return 1;
}

// Appends the kept ends of the edges without repeating a point.
template <class P, class Array, class Boundary>
void clipConvex(const P* v, unsigned n, Array& out, const Boundary& boundary, const ZaGeTol& tol) {
  // out is emptied while v is still to be read, so v must not point into out.
  out.setLogicalLength(0);
  // One straight cut adds at most one vertex to a convex polygon: a triangle that loses a corner
  // has four.
  out.reserve(n + 1);
  auto add = [&](const P& p) {
    if (out.isEmpty() || !out.last().isEqualTo(p, tol)) out.append(p);
  };
  for (unsigned i = 0; i < n; ++i) {
    // Copies, because clipSegment moves the ends.
    P a = v[i], b = v[(i + 1) % n];
    // A removed edge adds nothing, and the points around the gap become neighbours, which closes
    // the outline along the boundary. The square (0,0), (2,0), (2,2), (0,2) cut to x <= 1 gives
    // (0,0), (1,0), (1,2), (0,2).
    if (clipSegment(a, b, boundary.d(a), boundary.d(b), tol.equalVector()) == 2) continue;
    add(a);
    add(b);
  }
  // The last edge ends where the first began, so a kept first vertex turns up again at the end.
  if (out.length() > 1 && out.last().isEqualTo(out.first(), tol)) out.removeLast();
}

// The first non-degenerate edge that starts on the removed side and reaches
// the boundary; -1 when there is none.
template <class Array, class Boundary>
int findStartEdge(const Array& v, const Boundary& boundary, const ZaGeTol& tol) {
  const unsigned n = v.length();
  for (unsigned i = 0; i < n; ++i) {
    const auto &a = v[i], &b = v[(i + 1) % n];
    auto x = a;
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    // Starting on an entering edge lets clipSimple open a piece before it has to add points to
    // one.
    if (boundary.d(a) < -tol.equalVector() && boundary.crossing(a, b, x, tol)) return int(i);
  }
  return -1;
}

// Joins the last piece to an earlier one whose entry and exit lie on the
// boundary in crossed order (at most one join per exit).
template <class Poly>
void joinLastPiece(Poly& result, double t) {
  const unsigned u = result.length() - 1;
  for (unsigned i = 0; i < u; ++i) {
    // With positions along the boundary, a piece from 0 to 3 and a last piece from 2 to 1 give (3
    // - 1) * (0 - 2) = -4 and are joined: the outline runs 3 to 2 and 1 to 0. Pieces 0 to 1 and 2
    // to 3 give +4 and stay apart.
    if ((result[i].last() - result[u].last()).dotProduct(result[i].first() - result[u].first()) < -t) {
      for (const auto& p : result[u]) result[i].append(p);
      // The loop must end after the removal, since u no longer names the last piece.
      result.removeAt(u);
      return;
    }
  }
}

// Walks once around the polygon from an entering edge, opens a piece at each entry, and closes it
// at the exit. Returns true when something was removed, false when the polygon is empty or kept
// whole.
template <class Array, class Poly, class Boundary>
bool clipSimple(const Array& v, Poly& result, const Boundary& boundary, const ZaGeTol& tol) {
  const unsigned n = v.length();
  const double t = tol.equalVector();
  if (n == 0) return false;
  const int start = findStartEdge(v, boundary, tol);
  if (start < 0) {
    // Without an entering edge the first vertex decides for the whole polygon: on the removed side
    // no piece is added, otherwise v becomes the only piece.
    if (boundary.d(v[0]) < -t) return true;
    result.setLogicalLength(0);
    result.append(v);
    return false;
  }
  bool inside = false;
  for (unsigned step = 0; step < n; ++step) {
    const unsigned c = (unsigned(start) + step) % n;
    const auto &a = v[c], &b = v[(c + 1) % n];
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    auto x = a;
    if (!boundary.crossing(a, b, x, tol)) {
      // Each edge adds just its start; its end follows as the start of the next edge.
      if (inside) result.last().append(a);
      continue;
    }
    if (boundary.d(a) < -t) {
      result.append(Array());
      result.last().reserve(n);
      // A crossing that coincides with b is left out, because b is added when its own edge is
      // handled.
      if (!x.isEqualTo(b, ZaGeContext::gTol)) result.last().append(x);
      inside = true;
      continue;
    }
    // An edge that meets the boundary without starting on the removed side ends the piece with its
    // start and, if distinct, the crossing.
    result.last().append(a);
    if (!x.isEqualTo(a, ZaGeContext::gTol)) result.last().append(x);
    inside = false;
    if (result.length() > 1) joinLastPiece(result, t);
  }
  return true;
}

template <class Poly, class Clip>
bool clipEach(const Poly& polygons, Poly& result, Clip clip) {
  bool cut = false;
  for (const auto& p : polygons) {
    // A fresh container for every polygon, since joinLastPiece searches all pieces it is given and
    // could join those of different polygons. result keeps what it already held.
    Poly pieces;
    // clip stands before || so that it still runs once cut is true.
    cut = clip(p, pieces) || cut;
    for (const auto& piece : pieces) result.append(piece);
  }
  return cut;
}

}  // namespace clip_halfplane_detail

using namespace clip_halfplane_detail;

bool clipLineSeg(ZaGePoint3d& start, ZaGePoint3d& end, const ZaGePoint3d& planePoint, const ZaGeVector3d& normal,
                 const ZaGeTol& tol) {
  const PlaneBoundary boundary{planePoint, normal};
  const double d1 = boundary.d(start), d2 = boundary.d(end), t = tol.equalVector();
  if (d1 >= -t && d2 >= -t) return false;
  if (d1 <= t && d2 <= t) {
    // A fully removed segment is reported as true with both ends at the origin, so the caller has
    // to tell it from a shortened one by the ends.
    start = end = ZaGePoint3d::kOrigin;
    return true;
  }
  // The interpolated point is the starting value of x, because the answer of crossing() is not
  // checked.
  ZaGePoint3d x = cutAt(start, end, d1, d2);
  boundary.crossing(start, end, x, tol);
  (d1 >= -1e-10 ? end : start) = x;
  return true;
}

void clipConvexPolygonByHalfSpace(const Point3dArray& polygon, Point3dArray& out, const ZaGePoint3d& planePoint,
                                  const ZaGeVector3d& normal, const ZaGeTol& tol) {
  clipConvex(polygon.data(), polygon.length(), out, PlaneBoundary{planePoint, normal}, tol);
}

void clipConvexPolygonByHalfPlane(const ZaGePoint2d* vertices, unsigned count, Point2dArray& out,
                                  const ZaGePoint2d& linePoint, const ZaGeVector2d& normal, const ZaGeTol& tol) {
  clipConvex(vertices, count, out, LineBoundary{linePoint, normal}, tol);
}

bool clipSimplePolygonByHalfPlane(const Point2dArray& polygon, PolyPolygon2d& result, const ZaGePoint2d& linePoint,
                                  const ZaGeVector2d& normal, const ZaGeTol& tol) {
  return clipSimple(polygon, result, LineBoundary{linePoint, normal}, tol);
}

bool clipSimplePolygonByHalfSpace(const Point3dArray& polygon, PolyPolygon3d& result, const ZaGePoint3d& planePoint,
                                  const ZaGeVector3d& normal, const ZaGeTol& tol) {
  return clipSimple(polygon, result, PlaneBoundary{planePoint, normal}, tol);
}

bool clipSimplePolyPolygonByHalfPlane(const PolyPolygon2d& polygons, PolyPolygon2d& result,
                                      const ZaGePoint2d& linePoint, const ZaGeVector2d& normal, const ZaGeTol& tol) {
  return clipEach(polygons, result, [&](const Point2dArray& p, PolyPolygon2d& r) {
    return clipSimplePolygonByHalfPlane(p, r, linePoint, normal, tol);
  });
}

bool clipSimplePolyPolygonByHalfSpace(const PolyPolygon3d& polygons, PolyPolygon3d& result,
                                      const ZaGePoint3d& planePoint, const ZaGeVector3d& normal, const ZaGeTol& tol) {
  return clipEach(polygons, result, [&](const Point3dArray& p, PolyPolygon3d& r) {
    return clipSimplePolygonByHalfSpace(p, r, planePoint, normal, tol);
  });
}

}  // namespace ZaGeClipUtils

namespace ZaGeClipUtils {
namespace clip_prism_detail {

// The boundary point lifted along Z onto the cutting plane, seen through m.
ZaGePoint2d liftPoint(const ZaGePoint2d& p, const ZaGePlane& plane, const ZaGeMatrix3d& m) {
  ZaGePoint3d on(p.x, p.y, 0.0);
  // Needs a plane that vertical lines meet; on the plane z = x the point (2, 5) is lifted to (2,
  // 5, 2).
  plane.intersectWith(ZaGeLine3d(on, ZaGeVector3d::kZAxis), on, ZaGeContext::gTol);
  return (m * on).convert2d();
}

// The cut of the section by the band side z = height, keeping `keep`.
void clipByHeight(const Point2dArray& in, Point2dArray& out, const ZaGePlane& plane, const ZaGeMatrix3d& m,
                  double height, const ZaGeVector2d& keep, const ZaGeTol& tol) {
  ZaGeLine3d line;
  plane.intersectWith(ZaGePlane(ZaGePoint3d(0, 0, height), ZaGeVector3d::kZAxis), line, tol);
  // The points of the cutting plane at this height form a line; one of its points, seen through m,
  // fixes the 2D boundary, and keep serves as its normal.
  const ZaGePoint2d at = (m * line.pointOnLine()).convert2d();
  clipConvexPolygonByHalfPlane(in.data(), in.length(), out, at, keep, tol);
}

}  // namespace clip_prism_detail

using namespace clip_prism_detail;

void getPrismSection(const ZaGePoint2d* boundary, unsigned count, Point2dArray& out, const ZaGePlane& plane,
                     const ZaGeMatrix3d& m) {
  out.setLogicalLength(0);
  // Two points are opposite corners of a rectangle along the axes: (0, 0) and (3, 2) expand to (0,
  // 0), (0, 2), (3, 2), (3, 0).
  if (count == 2) {
    const ZaGePoint2d &a = boundary[0], &b = boundary[1];
    for (const ZaGePoint2d& p : {a, ZaGePoint2d(a.x, b.y), b, ZaGePoint2d(b.x, a.y)}) out.append(liftPoint(p, plane, m));
    return;
  }
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) out.append(liftPoint(boundary[i], plane, m));
}

void getTruncatedPrismSection(const ZaGePoint2d* boundary, unsigned count, Point2dArray& out, const ZaGePlane& plane,
                              const ZaGeMatrix3d& m, bool hasFront, double front, bool hasBack, double back,
                              const ZaGeTol& tol) {
  if (!hasFront && !hasBack) return getPrismSection(boundary, count, out, plane, m);
  // A horizontal plane has one height for the whole section and no line in common with the band
  // sides, so comparing z0 decides. A height equal to front or back is kept.
  if (plane.normal().isParallelTo(ZaGeVector3d::kZAxis)) {
    const double z0 = plane.pointOnPlane().z;
    if ((hasFront && front > z0) || (hasBack && z0 > back)) return out.setLogicalLength(0), void();
    return getPrismSection(boundary, count, out, plane, m);
  }
  // The convex clip empties its output before reading its input, so each step needs separate
  // arrays; with both sides given, afterFront carries the result between them.
  Point2dArray section, afterFront;
  getPrismSection(boundary, count, section, plane, m);
  // The direction in which height grows, as seen in the section: +axis keeps what lies above
  // front, -axis what lies below back.
  const ZaGeVector2d axis = (m * ZaGeVector3d::kZAxis).convert2d();
  if (hasFront) clipByHeight(section, hasBack ? afterFront : out, plane, m, front, axis, tol);
  if (hasBack) clipByHeight(hasFront ? afterFront : section, out, plane, m, back, -axis, tol);
}

}  // namespace ZaGeClipUtils
