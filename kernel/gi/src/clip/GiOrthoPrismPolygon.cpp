// The prism intersector's polygons: one simple planar polygon cut to the
// prism (the scan-beam clipper in the polygon's plane, half-spaces for the
// Z limits), and the polygon, triangle and raster image calls built on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/clip/GiOrthoPrismIntersectorImpl.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiShellData.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/clip/ZaGePolygonClipper.h"

namespace prismpolygon_detail {
// Shared by the normal calculation, the half-space cuts and the trace clipping, so that they agree
// on what counts as touching.
const ZaGeTol kWorkTol(1e-8, 1e-8);

/// Frees a clipper result on every exit.
struct GpcResult {
  // Starts out as an empty polygon, so the destructor has nothing to release if the clipper was
  // never run. The clipper allocates the contours itself, so they must go back through its own
  // free function. Do not copy this struct: both copies would free the same memory.
  gpc_polygon polygon{0, nullptr, nullptr};
  ~GpcResult() { gpc_free_polygon(&polygon); }
};

// The shoelace sum: positive for counter-clockwise, negative for clockwise. The square (0,0),
// (1,0), (1,1), (0,1) gives 1, and the same square read backwards gives -1. The modulo closes the
// loop from the last point to the first.
double signedArea(const ZaGePoint2d* p, std::size_t n) {
  double a = 0.0;
  for (std::size_t i = 0; i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  return a / 2;
}

// The same sum over a clipper contour, with the same sign rule, so the two can be compared when
// matching directions.
double signedArea(const gpc_vertex_list& c) {
  double a = 0.0;
  const int n = c.num_vertices;
  for (int i = 0; i < n; ++i) a += c.vertex[i].x * c.vertex[(i + 1) % n].y - c.vertex[(i + 1) % n].x * c.vertex[i].y;
  return a / 2;
}

// Counts the edges crossed on the way from the point towards larger x; an odd number means inside.
bool pointInContour(const gpc_vertex_list& c, double x, double y) {
  bool in = false;
  for (int i = 0, j = c.num_vertices - 1; i < c.num_vertices; j = i++) {
    const gpc_vertex &a = c.vertex[i], &b = c.vertex[j];
    // One end must be above y and the other not, so a crossing through a shared vertex is counted
    // once. Horizontal edges fail this test, which also keeps the division from having a zero
    // denominator.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

/// The smallest outer contour around the hole's first vertex, or -1.
int outerOfHole(const gpc_polygon& r, int hole) {
  // The smallest is the right one when contours nest. For an outer contour of area 100 with an
  // island of area 36 in its hole, a hole in the island lies inside both, and the island must own
  // it. The hole must have at least one vertex, as its first one is read unchecked.
  int best = -1;
  double bestArea = 0.0;
  const gpc_vertex& v = r.contour[hole].vertex[0];
  for (int i = 0; i < r.num_contours; ++i) {
    if (r.hole[i] || !pointInContour(r.contour[i], v.x, v.y)) continue;
    const double area = std::fabs(signedArea(r.contour[i]));
    if (best < 0 || area < bestArea) best = i, bestArea = area;
  }
  return best;
}

// Writes one entry of a shell face list: the vertex count, negative for a hole, then the indices.
// An outer square followed by a triangular hole gives 4, 0, 1, 2, 3, -3, 4, 5, 6.
void appendContour(const gpc_vertex_list& c, bool hole, const ZaGeMatrix3d& planeToWorld, ZaGePoint3dArray& vertices,
                   ZaArray<std::int32_t>& faces) {
  faces.append(hole ? -c.num_vertices : c.num_vertices);
  for (int i = 0; i < c.num_vertices; ++i) {
    // The index must be taken before the vertex is appended, while the length still equals its
    // position.
    faces.append(static_cast<std::int32_t>(vertices.length()));
    vertices.append(planeToWorld * ZaGePoint3d(c.vertex[i].x, c.vertex[i].y, 0.0));
  }
}

}  // namespace prismpolygon_detail

// Turns a clipper result with holes into shell vertices and faces, each outer contour followed at
// once by its own holes, since a negative count belongs to the face before it. Returns false when
// a hole has no owner or nothing was written.
bool ZaGiOrthoPrismIntersectorImpl::buildRegionShell(const gpc_polygon& r, const ZaGeMatrix3d& planeToWorld,
                                                     ZaGePoint3dArray& vertices, ZaArray<std::int32_t>& faces) {
  using namespace prismpolygon_detail;
  // All owners are found before anything is written, so failing on a stray hole leaves the output
  // arrays untouched.
  std::vector<int> owner(static_cast<std::size_t>(r.num_contours), -1);
  for (int i = 0; i < r.num_contours; ++i)
    if (r.hole[i] && (owner[std::size_t(i)] = outerOfHole(r, i)) < 0) return false;
  for (int i = 0; i < r.num_contours; ++i) {
    // An outer contour with fewer than three vertices is no face, and its holes are dropped with
    // it because they are written only after their owner.
    if (r.hole[i] || r.contour[i].num_vertices < 3) continue;
    appendContour(r.contour[i], false, planeToWorld, vertices, faces);
    for (int h = 0; h < r.num_contours; ++h)
      if (owner[std::size_t(h)] == i) appendContour(r.contour[h], true, planeToWorld, vertices, faces);
  }
  return !vertices.isEmpty();
}

namespace prismpolygon_detail {

/// Rotates a one-contour result so that it starts at the input's first
/// vertex it shares and runs the input's way.
void keepStartVertex(gpc_vertex_list& c, const ZaGePoint2dArray& input, bool inputCw) {
  const int n = c.num_vertices;
  if (n < 2) return;
  for (const ZaGePoint2d& p : input) {
    int hit = -1;
    for (int k = 1; k < n && hit < 0; ++k)
      if (ZaGePoint2d(c.vertex[k].x, c.vertex[k].y).isEqualTo(p)) hit = k;
    if (hit < 0) continue;
    if ((signedArea(c) < 0) != inputCw) {
      std::reverse(c.vertex, c.vertex + n);
      // Reversing moves the entry at hit to n - 1 - hit, so with four vertices index 1 becomes 2.
      // Without this the rotation would start at another vertex.
      hit = n - 1 - hit;
    }
    std::rotate(c.vertex, c.vertex + hit, c.vertex + n);
    return;
  }
}

// Makes a view of the points and not a copy: the array must outlive the contour and must not grow
// while it is in use. The cast relies on both types being a plain pair of doubles, of which the
// assertion checks the size.
gpc_vertex_list contourOf(ZaGePoint2dArray& points) {
  static_assert(sizeof(ZaGePoint2d) == sizeof(gpc_vertex));
  return {static_cast<int>(points.length()), reinterpret_cast<gpc_vertex*>(points.asArrayPtr())};
}

/// Whether the point lies on the segment within the tolerance.
bool onSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b, double tol) {
  const ZaGeVector3d ab = b - a;
  const double len2 = ab.dotProduct(ab);
  // A segment this short is treated as a point, which also avoids dividing by a length near zero.
  if (len2 <= tol * tol) return p.distanceTo(a) <= tol;
  // Clamping measures points past an end from that end. On the segment from 0 to 10 along x, a
  // point at 12 gives 1.2, clamped to 1, and so a distance of 2.
  const double t = std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0);
  return p.distanceTo(a + ab * t) <= tol;
}

/// Whether the edge p-q of a piece lies along one edge of the input.
bool isInputEdge(const ZaGePoint3d& p, const ZaGePoint3d& q, std::int32_t n, const ZaGePoint3d* input) {
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d &a = input[i], &b = input[(i + 1) % n];
    if (onSegment(p, a, b, 1e-8) && onSegment(q, a, b, 1e-8)) return true;
  }
  return false;
}
}  // namespace prismpolygon_detail

// The new loops go in front of those already there, so later pieces come first in the result.
void ZaGiOrthoPrismIntersectorImpl::appendPolyPolygon(PolyPolygon& dest, const PolyPolygon& src) {
  PolyPolygon joined;
  joined.reserve(dest.length() + src.length());
  for (const ZaGePoint3dArray& loop : src) joined.append(loop);
  for (const ZaGePoint3dArray& loop : dest) joined.append(loop);
  dest = std::move(joined);
}

// Cuts at the upper limit first and then cuts what is left at the lower one. Each pass writes to a
// fresh list, because the loops being read cannot also be the output.
void ZaGiOrthoPrismIntersectorImpl::clipLoopsByZ(PolyPolygon& loops) {
  using namespace prismpolygon_detail;
  if (m_env.hasZMax()) {
    PolyPolygon cut;
    // The normal points to the side that is kept: down from the upper limit here, up from the
    // lower limit below. OR keeps a cut noted earlier.
    m_polygonClipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfSpace(
        loops, cut, ZaGePoint3d(0, 0, m_env.m_zMax), ZaGeVector3d(0, 0, -1), kWorkTol);
    loops = std::move(cut);
  }
  if (m_env.hasZMin()) {
    PolyPolygon cut;
    m_polygonClipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfSpace(
        loops, cut, ZaGePoint3d(0, 0, m_env.m_zMin), ZaGeVector3d(0, 0, 1), kWorkTol);
    loops = std::move(cut);
  }
}

// Moves the polygon into its own plane and intersects it there with the prism's section. Returns
// true only when the result has holes and was written to the shell arrays; otherwise the pieces
// are in loops. The plane must not be vertical, as an upright plane does not cut the prism in a
// closed outline. The Z limits are left to the caller in both cases.
bool ZaGiOrthoPrismIntersectorImpl::polygonPlaneCase(std::int32_t n, const ZaGePoint3d* points,
                                                     const ZaGeVector3d& normal, PolyPolygon& loops,
                                                     ZaGePoint3dArray* pShellVertices,
                                                     ZaArray<std::int32_t>* pShellFaces) {
  using namespace prismpolygon_detail;
  const ZaGePlane plane(points[0], normal);
  const ZaGeMatrix3d planeToWorld = ZaGeMatrix3d::planeToWorld(plane);
  const ZaGeMatrix3d worldToPlane = ZaGeMatrix3d::worldToPlane(plane);
  ZaGePoint2dArray input;
  input.reserve(static_cast<unsigned>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d p = worldToPlane * points[i];
    input.append(ZaGePoint2d(p.x, p.y));
  }
  // The signed area gives the orientation of a simple polygon whatever
  // vertex it starts at.
  const bool inputCw = signedArea(input.getPtr(), input.length()) < 0;
  ZaGePoint2dArray section;
  ZaGeClipUtils::getPrismSection(m_points.getPtr(), m_points.length(), section, plane, worldToPlane);
  // There is no section to cut by, so the input goes on as it is and only the Z limits can still
  // change it.
  if (section.isEmpty()) {
    loops.append(ZaGePoint3dArray());
    loops.last().insert(loops.last().end(), points, points + n);
    return false;
  }
  // Both contours point into section and input, which must therefore stay unchanged until the
  // clipper has run.
  gpc_vertex_list subjectContour = contourOf(section), clipContour = contourOf(input);
  int noHole = 0;
  gpc_polygon subject{1, &noHole, &subjectContour}, clip{1, &noHole, &clipContour};
  GpcResult result;
  const int same = gpc_polygon_clip_ex(GPC_CLIP_INT, &subject, &clip, &result.polygon);
  if (!same) m_polygonClipped = true;
  if (!same || m_polygonClipped) m_clipStatus |= kClipped;
  gpc_polygon& r = result.polygon;
  if (r.num_contours == 1 && m_pDrawContext && (m_pDrawContext->drawContextFlags() & 0x400))
    keepStartVertex(r.contour[0], input, inputCw);
  if (pShellVertices && pShellFaces && std::any_of(r.hole, r.hole + r.num_contours, [](int h) { return h != 0; })) {
    if (buildRegionShell(r, planeToWorld, *pShellVertices, *pShellFaces)) return true;
    // A failed build may have left entries behind. They must go, because polygonProc takes a
    // non-empty vertex array as the sign that a shell was made.
    pShellVertices->clear();
    pShellFaces->clear();
  }
  for (int c = 0; c < r.num_contours; ++c) {
    const gpc_vertex_list& contour = r.contour[c];
    ZaGePoint3dArray loop;
    loop.reserve(static_cast<unsigned>(contour.num_vertices));
    for (int i = 0; i < contour.num_vertices; ++i)
      loop.append(planeToWorld * ZaGePoint3d(contour.vertex[i].x, contour.vertex[i].y, 0.0));
    // Each loop is turned to run the way the input ran, so its facing does not change. If the
    // input's area was -8 and the contour's is 3, the loop is reversed.
    if ((signedArea(contour) < 0) != inputCw) loop.reverse();
    loops.append(loop);
  }
  return false;
}

// An upright polygon shows as a line from above, so the boundary is applied to that line. Each
// stretch of it inside the boundary then becomes a vertical strip cut from the polygon.
void ZaGiOrthoPrismIntersectorImpl::polygonVerticalCase(std::int32_t n, const ZaGePoint3d* points,
                                                        const ZaGeVector3d& normal, PolyPolygon& loops) {
  using namespace prismpolygon_detail;
  PolyPolygon input;
  input.append(ZaGePoint3dArray());
  input.last().insert(input.last().end(), points, points + n);
  // Nothing to cut by in XY; the Z limits follow in clipSimplePolygon.
  if (!hasBoundary()) {
    loops = input;
    return;
  }
  // The polygon's trace on the XY plane, long enough to span the boundary.
  const ZaGePoint2d base(points[0].x, points[0].y), b0 = m_points[0];
  // The normal turned by a right angle in XY gives the direction of the trace: normal (0,1,0)
  // gives (1,0).
  const ZaGeVector2d dir(normal.y, -normal.x);
  double reach = 0.0;
  for (const ZaGePoint2d& b : m_points) reach = std::max(reach, b.distanceTo(b0));
  // No boundary point is farther from b0 than the largest distance found, so three times that
  // reaches well past the boundary on both sides.
  reach *= 3.0;
  ZaGePoint2d s, e;
  // Divides by the y part unless it is practically zero, and then by x, so the divisor is not
  // zero. With base (1,5), direction (1,0), b0 at the origin and a reach of 17, the trace runs
  // from x = -17 to x = 17.
  if (std::fabs(dir.y) <= kWorkTol.equalVector() * dir.length()) {
    s = base + dir * ((b0.x - reach - base.x) / dir.x);
    e = base + dir * ((b0.x + reach - base.x) / dir.x);
  } else {
    s = base + dir * ((b0.y - reach - base.y) / dir.y);
    e = base + dir * ((b0.y + reach - base.y) / dir.y);
  }
  ZaArray<ZaGeLineSeg2d> pieces;
  ZaGeClipUtils::clipLineSegByPolygon(ZaGeLineSeg2d(s, e), m_points, pieces, kWorkTol);
  // A trace wholly outside the boundary leaves nothing: that is a cut too.
  if (pieces.isEmpty()) m_polygonClipped = true;
  // A boundary that is not convex can split the trace into several stretches, and each is cut from
  // the full input again. The two planes stand at the ends of the stretch and face each other, and
  // with no z part in their normals they cut straight up and down.
  for (const ZaGeLineSeg2d& piece : pieces) {
    const ZaGePoint3d ps(piece.startPoint().x, piece.startPoint().y, 0.0);
    const ZaGePoint3d pe(piece.endPoint().x, piece.endPoint().y, 0.0);
    PolyPolygon afterStart, afterEnd;
    m_polygonClipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfSpace(input, afterStart, ps, pe - ps, kWorkTol);
    m_polygonClipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfSpace(afterStart, afterEnd, pe, ps - pe, kWorkTol);
    for (const ZaGePoint3dArray& loop : afterEnd) loops.append(loop);
  }
}

void ZaGiOrthoPrismIntersectorImpl::clipSimplePolygon(std::int32_t nPoints, const ZaGePoint3d* points,
                                                      PolyPolygon& result, ZaGePoint3dArray* pShellVertices,
                                                      ZaArray<std::int32_t>* pShellFaces) {
  using namespace prismpolygon_detail;
  ZaGeVector3d normal;
  // Fewer than three points, a null list or points that define no plane leave result and the shell
  // arrays as they were.
  if (nPoints < 3 || !points || geCalculateNormal(points, unsigned(nPoints), &normal, kWorkTol) != ZaGe::kConditionOk) return;
  PolyPolygon loops;
  // A normal without a z part means that the polygon stands parallel to the prism's sides, where
  // the plane has no closed section to offer.
  const bool vertical = std::fabs(normal.z) <= 1e-8;
  if (vertical) {
    polygonVerticalCase(nPoints, points, normal, loops);
  } else if (polygonPlaneCase(nPoints, points, normal, loops, pShellVertices, pShellFaces)) {
    return;
  }
  clipLoopsByZ(loops);
  if (!vertical && m_polygonClipped) m_clipStatus |= kClipped;
  appendPolyPolygon(result, loops);
}

// ---- calls ----

void ZaGiOrthoPrismIntersectorImpl::sendPolygonPiece(const ZaGePoint3dArray& piece, std::int32_t n,
                                                     const ZaGePoint3d* input, const ZaGeVector3d* pNormal,
                                                     const ZaGeVector3d* pExtrusion) {
  const std::int32_t count = static_cast<std::int32_t>(piece.length());
  std::vector<std::uint8_t> visible(static_cast<std::size_t>(count));
  bool allInput = true;
  for (std::int32_t i = 0; i < count; ++i) {
    // Edges that lie on the input's outline are marked 1 and edges made by the cut 0, so that the
    // seam along the prism is not shown as part of the outline.
    visible[std::size_t(i)] = prismpolygon_detail::isInputEdge(piece[unsigned(i)], piece[unsigned((i + 1) % count)],
                                                               n, input);
    allInput = allInput && visible[std::size_t(i)];
  }
  // With no new edge there is nothing to hide, so the piece can go on as a polygon.
  if (allInput) {
    m_pDestGeom->polygonProc(count, piece.getPtr(), pNormal, pExtrusion);
    return;
  }
  // Only a shell can carry the visibility of single edges, so the piece is sent as one with a
  // single face; four vertices give the list 4, 0, 1, 2, 3.
  std::vector<std::int32_t> faces{count};
  for (std::int32_t i = 0; i < count; ++i) faces.push_back(i);
  ZaGiEdgeData edges;
  edges.setVisibility(visible.data());
  m_pDestGeom->shellProc(count, piece.getPtr(), static_cast<std::int32_t>(faces.size()), faces.data(), &edges, nullptr,
                         nullptr);
}

void ZaGiOrthoPrismIntersectorImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  // Set before clipping, so a polygon that is cut away entirely is recorded as well.
  m_outputSeen[2] = true;
  if (!hasBoundary() && !pExtrusion) {
    const int where = checkTrivialZClip(numPoints, vertexList, ZaGeContext::gTol.equalPoint());
    if (where == 0) {
      // The height check answers 0 for an empty list too, so the count tells a polygon that was
      // clipped away from one that had no points.
      noteCut(m_polygonClipped, numPoints > 0);
      if (numPoints > 0) m_clipStatus |= kClipped;
      return;
    }
    if (where == 1) {
      noteCut(m_polygonClipped, false);
      m_pDestGeom->polygonProc(numPoints, vertexList, pNormal, nullptr);
      return;
    }
  }
  PolyPolygon pieces;
  ZaGePoint3dArray shellVertices;
  ZaArray<std::int32_t> shellFaces;
  clipSimplePolygon(numPoints, vertexList, pieces, &shellVertices, &shellFaces);
  // Filled only when the cut left holes, and pieces is then empty. False from clipShellByZPlanes
  // means that the shell still has to be sent from here.
  if (!shellVertices.isEmpty()) {
    const std::int32_t nv = static_cast<std::int32_t>(shellVertices.length());
    const std::int32_t nf = static_cast<std::int32_t>(shellFaces.length());
    if (!clipShellByZPlanes(nv, shellVertices.getPtr(), nf, shellFaces.getPtr(), nullptr, nullptr, nullptr))
      m_pDestGeom->shellProc(nv, shellVertices.getPtr(), nf, shellFaces.getPtr(), nullptr, nullptr, nullptr);
    return;
  }
  for (const ZaGePoint3dArray& piece : pieces) {
    if (piece.isEmpty()) m_pDestGeom->polygonProc(0, nullptr, pNormal, pExtrusion);
    else sendPolygonPiece(piece, numPoints, vertexList, pNormal, pExtrusion);
  }
}

// Sends the pieces as plain polygons, with no shell arrays and no hidden edges, so the sides made
// by the cut count as ordinary outline.
void ZaGiOrthoPrismIntersectorImpl::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                               const ZaGeVector3d* pNormal) {
  m_outputSeen[2] = true;
  PolyPolygon pieces;
  clipSimplePolygon(numPoints, vertexList, pieces, nullptr, nullptr);
  for (const ZaGePoint3dArray& piece : pieces)
    m_pDestGeom->polygonProc(static_cast<std::int32_t>(piece.length()), piece.getPtr(), pNormal, nullptr);
}

void ZaGiOrthoPrismIntersectorImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                    const ZaGeVector3d& v, const ZaGiRasterImage* pImage,
                                                    const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                                                    bool transparency, double brightness, double contrast,
                                                    double fade) {
  if (!pImage) return;
  const double width = double(pImage->pixelWidth()), height = double(pImage->pixelHeight());
  ZaGeMatrix3d frame;
  // Maps pixel coordinates to the world: u and v are the steps of one pixel, and the y axis runs
  // against v because rows are counted from the top. For a height of 100, pixel (0,0) lands at
  // origin + 0.5u + 99.5v.
  frame.setCoordSystem(origin + u * 0.5 + v * (height - 0.5), u, -v, u.crossProduct(v));
  std::vector<ZaGePoint2d> outline;
  // Without a boundary the full image rectangle is used, and two points stand for opposite
  // corners, as they do in initPoints.
  if (numBoundPts == 0 || !uvBoundary) {
    outline = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  } else if (numBoundPts == 2) {
    const ZaGePoint2d &a = uvBoundary[0], &b = uvBoundary[1];
    outline = {a, {b.x, a.y}, b, {a.x, b.y}};
  } else {
    outline.assign(uvBoundary, uvBoundary + numBoundPts);
  }
  std::vector<ZaGePoint3d> outline3d;
  for (const ZaGePoint2d& p : outline) outline3d.push_back(frame * ZaGePoint3d(p.x, p.y, 0.0));
  PolyPolygon pieces;
  // The outline is cut in the world like any other polygon, so the boundary and the Z limits both
  // apply to it.
  clipSimplePolygon(static_cast<std::int32_t>(outline3d.size()), outline3d.data(), pieces, nullptr, nullptr);
  // The pixels are not touched: each piece is taken back to pixel coordinates and sent as the
  // boundary of the same image. An outline cut in two gives two calls, and one with nothing left
  // gives none.
  const ZaGeMatrix3d toPixels = frame.inverse();
  for (const ZaGePoint3dArray& piece : pieces) {
    std::vector<ZaGePoint2d> boundary;
    for (const ZaGePoint3d& p : piece) {
      const ZaGePoint3d q = toPixels * p;
      boundary.emplace_back(q.x, q.y);
    }
    m_pDestGeom->rasterImageProc(origin, u, v, pImage, boundary.data(), std::uint32_t(boundary.size()), transparency,
                                 brightness, contrast, fade);
  }
}
