// The prism intersector's shells, meshes and triangles. Small faces without
// holes are cut one by one, larger or holed faces in their plane by the
// scan-beam clipper; either way faces and the parts of received edges keep
// their attributes and new points take theirs from the face they lie in.
// Without a boundary, shells are cut by the Z planes on their topology so
// that neighbouring faces share their cut points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "clip/GiCutShellData.h"
#include "gi/clip/GiOrthoPrismIntersectorImpl.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/clip/ZaGePolygonClipper.h"

namespace prismshell_detail {
// The shared tolerance for recognising received corners among cut points, fitting face planes, the
// horizontal test and the half-plane cuts. The edge lookup does not use it: onLine has its own
// 1e-10 limits and matchEdge compares end points with the default tolerance.
const ZaGeTol kWorkTol(1e-8, 1e-8);

/// The cut shell as it grows, carrying the received shell's attributes:
/// every output face, edge and vertex is appended through the record.
struct ShellOut {
  // The received arrays are kept as plain pointers, not copied, so they have to outlive this
  // record.
  ShellOut(const ZaGePoint3d* pReceived, std::int32_t numVertices, std::int32_t faceListSize,
           const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData)
      : data(numVertices, faceListSize, faceListSize), received(pReceived), pEdges(pEdgeData), pFaces(pFaceData),
        pVertices(pVertexData) {}

  ZaGiShellData data;
  const ZaGePoint3d* received;
  const ZaGiEdgeData* pEdges;
  const ZaGiFaceData* pFaces;
  const ZaGiVertexData* pVertices;

  /// A received vertex, attributes and all.
  std::int32_t keep(std::int32_t i) {
    // The point and its attributes are appended together, so a vertex's attributes stay at the
    // same index as the vertex.
    data.vertices.append(received[i]);
    data.putVertData(pVertices, i);
    return std::int32_t(data.vertices.length() - 1);
  }
  /// A point the cut made in the received face of `n` indices.
  std::int32_t cut(const ZaGePoint3d& p, const std::int32_t* face, std::int32_t n) {
    data.vertices.append(p);
    data.putInvisibleVertData(pVertices, received, face, n, p);
    return std::int32_t(data.vertices.length() - 1);
  }
  /// Opens an output face of `n` corners cut from received face `faceIndex`.
  void face(std::int32_t faceIndex, std::int32_t n) {
    // Opens the face with its count and one set of face attributes. The caller must follow with
    // exactly n indices and one edge() call for each, or the edge attributes slip against the face
    // list. Hole loops do not come through here, because they share the attributes of the face
    // they belong to.
    data.faceList.append(n);
    data.putFaceData(pFaces, faceIndex);
  }
  /// The output edge that is part of received edge `source`, or a cut edge (-1).
  void edge(std::int32_t source) {
    if (source < 0) data.putInvisibleEdgeData(pEdges);
    else data.putEdgeData(pEdges, source);
  }
  // Judged by faces and not by vertices, since ShellCutter puts in the received vertices before
  // any face is cut.
  bool empty() const { return data.faceList.isEmpty(); }
  void send(ZaGiConveyorGeometry& dest) const {
    ZaGiEdgeData edges;
    ZaGiFaceData faces;
    ZaGiVertexData vertices;
    data.getData(vertices, edges, faces);
    // The orientation flag belongs to the whole shell rather than to a vertex, so it is copied
    // over separately from the received data.
    if (pVertices) vertices.setOrientationFlag(pVertices->orientationFlag());
    // Attribute sets with no array filled in are passed as null below, so the receiver sees a
    // shell without attributes just as it would have been sent one.
    const bool anyEdge = edges.colors() || edges.trueColors() || edges.layerIds() || edges.linetypeIds() ||
                         edges.selectionMarkers() || edges.visibility();
    const bool anyFace = faces.colors() || faces.trueColors() || faces.layerIds() || faces.selectionMarkers() ||
                         faces.normals() || faces.visibility() || faces.materials() || faces.mappers() ||
                         faces.transparency();
    const bool anyVertex = vertices.normals() || vertices.trueColors() || vertices.mappingCoords();
    dest.shellProc(std::int32_t(data.vertices.length()), data.vertices.getPtr(), std::int32_t(data.faceList.length()),
                   data.faceList.getPtr(), anyEdge ? &edges : nullptr, anyFace ? &faces : nullptr,
                   anyVertex ? &vertices : nullptr);
  }
};

/// Whether the point lies on the infinite line through a with direction d.
bool onLine(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGeVector3d& d) {
  ZaGeVector3d m1, m2;
  // A direction along X would turn the general pair in the last branch into (0, -d.x, 0) and a
  // zero vector, whose test passes for any point; along Z the first of the pair vanishes instead.
  // Both cases therefore use the two other axes.
  const bool xOnly = std::fabs(d.x) > 1e-10 && std::fabs(d.y) <= 1e-10 && std::fabs(d.z) <= 1e-10;
  if (xOnly) m1 = ZaGeVector3d::kYAxis, m2 = ZaGeVector3d::kZAxis;
  else if (std::fabs(d.x) <= 1e-10 && std::fabs(d.y) <= 1e-10) m1 = ZaGeVector3d::kXAxis, m2 = ZaGeVector3d::kYAxis;
  else m1.set(d.y, -d.x, 0.0), m2.set(0.0, d.z, -d.y);
  // A point is on the line when its offset from a has no part along either of the two
  // perpendicular directions.
  const ZaGeVector3d r = p - a;
  return std::fabs(r.dotProduct(m1)) <= 1e-10 && std::fabs(r.dotProduct(m2)) <= 1e-10;
}

/// The input edge of the face the piece edge p-q lies on, or -1.
std::int32_t matchEdge(const ZaGePoint3d& p, const ZaGePoint3d& q, std::int32_t n, const std::int32_t* face,
                       const ZaGePoint3d* vertices) {
  std::int32_t match = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    // The modulo closes the loop: for n = 4 the last edge runs from corner 3 back to corner 0.
    const ZaGePoint3d &a = vertices[face[i]], &b = vertices[face[(i + 1) % n]];
    // Either direction counts, so a piece wound against the received face still finds its edges.
    const bool ends = (p.isEqualTo(a) && q.isEqualTo(b)) || (p.isEqualTo(b) && q.isEqualTo(a));
    if (ends || (onLine(p, a, b - a) && onLine(q, a, b - a))) match = i;
  }
  // The result counts from the first edge of the loop passed in; callers add the number of edges
  // that precede that loop in the shell.
  return match;
}

// Counts the edges of the face starting at `from`, its hole loops included, and sets `next` to the
// entry after them. For {4, 0, 1, 2, 3, -3, 4, 5, 6, 3, ...} from 0, the outer loop gives 4 edges
// and next = 5; the -3 there adds 3 edges and moves next to 9, where the positive 3 ends the face
// with 7 edges. A truncated last loop leaves next greater than size, which the caller has to
// check.
std::int32_t loopEdges(std::int32_t size, const std::int32_t* faces, std::int32_t from, std::int32_t& next) {
  std::int32_t edges = 0;
  next = from;
  do {
    const std::int32_t n = std::abs(faces[next]);
    edges += n;
    next += n + 1;
  } while (next < size && faces[next] < 0);
  return edges;
}

// The list borrows the storage of pts, so pts must not be resized or destroyed while the list is
// in use.
int gpcContour(std::vector<gpc_vertex>& pts, gpc_vertex_list& list) {
  list.num_vertices = static_cast<int>(pts.size());
  list.vertex = pts.data();
  return list.num_vertices;
}
}  // namespace prismshell_detail

using prismshell_detail::ShellOut;

namespace prismshell_detail {
/// The face loops of a holed or large face in plane coordinates.
struct PlanarFace {
  // The outer loop comes first and the holes follow, in the order of the face list.
  std::vector<std::vector<gpc_vertex>> loops;
  ZaGeMatrix3d planeToWorld;
  ZaGeMatrix3d worldToPlane;
  ZaGePlane plane;
};

// Finds the face's plane and expresses its loops, from `from` up to but excluding `next`, in that
// plane. Returns false, with no loops filled in, when there is no usable normal and no plane can
// be calculated from the outer corners.
bool makePlanarFace(const ZaGePoint3d* vertices, const std::int32_t* faces, std::int32_t from, std::int32_t next,
                    const ZaGeVector3d* pNormal, PlanarFace& out) {
  const std::int32_t n = faces[from];
  // A given normal saves the calculation and fixes which way the plane faces. A zero-length one
  // defines no plane, so it is treated like a missing normal.
  if (pNormal && !pNormal->isZeroLength()) {
    out.plane.set(vertices[faces[from + 1]], *pNormal);
  } else {
    std::vector<ZaGePoint3d> outer;
    for (std::int32_t i = 0; i < n; ++i) outer.push_back(vertices[faces[from + 1 + i]]);
    if (geCalculatePlane(outer.data(), unsigned(n), out.plane, kWorkTol, true) != ZaGe::kConditionOk) return false;
  }
  out.planeToWorld = ZaGeMatrix3d::planeToWorld(out.plane);
  out.worldToPlane = ZaGeMatrix3d::worldToPlane(out.plane);
  // Hole counts are negative, hence the absolute value both for stepping to the next loop and for
  // reading its corners.
  for (std::int32_t i = from; i < next; i += std::abs(faces[i]) + 1) {
    auto& loop = out.loops.emplace_back();
    for (std::int32_t k = 0; k < std::abs(faces[i]); ++k) {
      const ZaGePoint3d p = out.worldToPlane * vertices[faces[i + 1 + k]];
      // Dropping the third coordinate projects a corner that is slightly off the plane onto it.
      loop.push_back({p.x, p.y});
    }
  }
  return true;
}
}  // namespace prismshell_detail

// ---- shells ----

namespace prismshell_detail {
/// The per-face work of `shellProc`, kept apart from the node's state.
class ShellCutter {
 public:
  ShellCutter(ZaGiOrthoPrismIntersectorImpl& node, std::int32_t numVertices, const ZaGePoint3d* vertices,
              std::int32_t faceListSize, const ZaGiEdgeData* pEdges, const ZaGiFaceData* pFaces,
              const ZaGiVertexData* pVertexData)
      : out(vertices, numVertices, faceListSize, pEdges, pFaces, pVertexData), m_node(node), m_vertices(vertices),
        m_pNormals(pFaces ? pFaces->normals() : nullptr) {
    // The received vertices go in first and in order, so a received index is also a valid output
    // index. addLoop relies on this when it writes received indices into the output face list
    // unchanged.
    for (std::int32_t i = 0; i < numVertices; ++i) out.keep(i);
  }

  ShellOut out;

  void simpleFace(std::int32_t n, const std::int32_t* face, std::int32_t edgeBase, std::int32_t faceIndex) {
    std::vector<ZaGePoint3d> pts;
    for (std::int32_t i = 0; i < n; ++i) pts.push_back(m_vertices[face[i]]);
    ZaGiOrthoPrismIntersectorImpl::PolyPolygon loops;
    m_node.clipSimplePolygon(n, pts.data(), loops, nullptr, nullptr);
    // The cut can return several loops, and each becomes an output face with the attributes of the
    // received one. With no loops the face disappears.
    for (const ZaGePoint3dArray& loop : loops) addLoop(loop, n, face, edgeBase, faceIndex);
  }

  // `from` and `next` delimit the face with its holes in the face list, and edgeBase is the
  // shell-wide number of its first edge. `clipped` is raised when the face is cut but never
  // cleared here, so it can gather the result over many faces.
  void generalFace(const std::int32_t* faces, std::int32_t from, std::int32_t next, std::int32_t edgeBase,
                   std::int32_t faceIndex, const ZaGePoint2dArray& boundary, double zMin, double zMax, bool& clipped);

 private:
  void addLoop(const ZaGePoint3dArray& loop, std::int32_t n, const std::int32_t* face, std::int32_t edgeBase,
               std::int32_t faceIndex) {
    const std::int32_t m = static_cast<std::int32_t>(loop.length());
    out.face(faceIndex, m);
    for (std::int32_t j = 0; j < m; ++j) {
      const ZaGePoint3d& p = loop[unsigned(j)];
      // A loop point within tolerance of a received corner refers to that received vertex. Other
      // points become new vertices made for this loop alone, so neighbouring faces cut here do not
      // share them.
      std::int32_t index = -1;
      for (std::int32_t i = 0; i < n; ++i)
        if (m_vertices[face[i]].isEqualTo(p, kWorkTol)) index = face[i];
      out.data.faceList.append(index >= 0 ? index : out.cut(p, face, n));
      // The output edge j runs from corner j to the next corner, so it is appended right after
      // corner j. The matched edge is numbered within the face, and edgeBase turns that into the
      // shell's numbering.
      const std::int32_t edge = matchEdge(p, loop[unsigned((j + 1) % m)], n, face, m_vertices);
      out.edge(edge < 0 ? -1 : edgeBase + edge);
    }
  }
  /// The received edge (of any loop of the face) that the output edge p-q
  /// is part of, or -1.
  std::int32_t sourceEdge(const std::int32_t* faces, std::int32_t from, std::int32_t next, std::int32_t edgeBase,
                          const ZaGePoint3d& p, const ZaGePoint3d& q) const {
    // edgeBase is this function's own copy and moves on past each loop without a match. With
    // edgeBase 10, an outer loop of 4 and a match on edge 1 of the first hole, the result is 10 +
    // 4 + 1 = 15.
    for (std::int32_t i = from; i < next; i += std::abs(faces[i]) + 1) {
      const std::int32_t n = std::abs(faces[i]);
      const std::int32_t e = matchEdge(p, q, n, faces + i + 1, m_vertices);
      if (e >= 0) return edgeBase + e;
      edgeBase += n;
    }
    return -1;
  }

  ZaGiOrthoPrismIntersectorImpl& m_node;
  const ZaGePoint3d* m_vertices;
  // One normal per received face, indexed by faceIndex, or null when the shell came without face
  // normals.
  const ZaGeVector3d* m_pNormals;
};

/// The region of the prism in the face's plane, Z limits included, as
/// contours without holes; false when the face lies wholly outside.
bool prismRegion(const PlanarFace& face, const ZaGePoint2dArray& boundary, double zMin, double zMax,
                 ZaGeClipUtils::PolyPolygon2d& region, bool& clipped) {
  // A Z limit at this value or beyond, in either direction, means that the prism is open on that
  // side.
  constexpr double kMax = ZaGiClip::Environment::kNoLimit;
  ZaGePoint2dArray section;
  ZaGeClipUtils::getPrismSection(boundary.getPtr(), boundary.length(), section, face.plane, face.worldToPlane);
  // The flag is raised as soon as the boundary has a section in this plane, without comparing the
  // section to the face.
  if (!section.isEmpty()) clipped = true;
  ZaGePoint2dArray outer;
  for (const gpc_vertex& v : face.loops[0]) outer.append(ZaGePoint2d(v.x, v.y));
  // With no section the face's own outer loop serves as the region, so that the Z limits alone
  // trim it. The holes are left out here because the later intersection takes them from the face
  // itself.
  region.append(section.isEmpty() ? outer : section);
  const ZaGeVector3d normal = face.plane.normal();
  // A horizontal plane has one height and no steepest direction, since the cross product with Z
  // below would vanish. The face is kept or dropped as a whole; a height exactly on a limit is
  // kept.
  if (normal.isParallelTo(ZaGeVector3d::kZAxis, kWorkTol)) {
    const double z = face.plane.pointOnPlane().z;
    return !(zMax < kMax && z > zMax) && !(zMin > -kMax && zMin > z);
  }
  // Heights on the plane grow along u, the steepest ascent in the plane.
  const ZaGeVector3d trace = normal.crossProduct(ZaGeVector3d::kZAxis);
  // The trace is horizontal and lies in the plane, so a vector perpendicular to both it and the
  // normal is the steepest one. For the normal (1, 0, 0) the trace is (0, -1, 0) and u is (0, 0,
  // -1), which the next line flips to point upwards.
  ZaGeVector3d u = normal.crossProduct(trace);
  if (u.z < 0) u = -u;
  u.normalize();
  // Since u lies in the plane, its third plane coordinate is zero and the first two describe it
  // fully.
  const ZaGeVector3d v3 = face.worldToPlane * u;
  const ZaGeVector2d v(v3.x, v3.y);
  // The plane's point at height 0, in plane coordinates.
  const ZaGePoint3d p0 = face.plane.pointOnPlane() - u * (face.plane.pointOnPlane().z / u.z);
  const ZaGePoint3d l3 = face.worldToPlane * p0;
  const ZaGePoint2d l(l3.x, l3.y);
  if (zMax < kMax) {
    ZaGeClipUtils::PolyPolygon2d cut;
    // A step of length s along u rises by s * u.z, so the height zMax is reached at zMax / u.z
    // from the zero point. With u.z = 0.6 and zMax = 3 that is 5 units along u. The direction
    // handed over is -v for the upper limit and v for the lower one, each pointing towards the
    // heights to be kept.
    clipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfPlane(region, cut, l + v * (zMax / u.z), -v, kWorkTol);
    region = cut;
  }
  if (zMin > -kMax) {
    ZaGeClipUtils::PolyPolygon2d cut;
    clipped |= ZaGeClipUtils::clipSimplePolyPolygonByHalfPlane(region, cut, l + v * (zMin / u.z), v, kWorkTol);
    // The lower cut works on what the upper one left, so the region ends up between both limits.
    region = cut;
  }
  return !region.isEmpty();
}

void ShellCutter::generalFace(const std::int32_t* faces, std::int32_t from, std::int32_t next,
                              std::int32_t edgeBase, std::int32_t faceIndex, const ZaGePoint2dArray& boundary,
                              double zMin, double zMax, bool& clipped) {
  PlanarFace face;
  // A face for which no plane is found adds nothing to the output.
  if (!makePlanarFace(m_vertices, faces, from, next, m_pNormals ? &m_pNormals[faceIndex] : nullptr, face)) return;
  ZaGeClipUtils::PolyPolygon2d region;
  if (!prismRegion(face, boundary, zMin, zMax, region, clipped)) {
    // Losing the whole face also counts as clipping, even if no contour was cut on the way.
    clipped = true;
    return;
  }
  std::vector<gpc_vertex_list> subjectLists(face.loops.size()), clipLists;
  std::vector<int> subjectHoles(face.loops.size(), 1), clipHoles;
  // Contour 0 is the outer loop, and the others stay marked as holes so that the clipper leaves
  // them open.
  subjectHoles[0] = 0;
  for (std::size_t i = 0; i < face.loops.size(); ++i) gpcContour(face.loops[i], subjectLists[i]);
  std::vector<std::vector<gpc_vertex>> regionPts;
  for (const ZaGePoint2dArray& r : region) {
    auto& pts = regionPts.emplace_back();
    for (const ZaGePoint2d& p : r) pts.push_back({p.x, p.y});
  }
  for (auto& pts : regionPts) gpcContour(pts, clipLists.emplace_back()), clipHoles.push_back(0);
  // These polygons merely point into the vectors above, which must be complete by now and stay
  // unchanged until the clip call has returned.
  gpc_polygon subject{int(subjectLists.size()), subjectHoles.data(), subjectLists.data()};
  gpc_polygon clip{int(clipLists.size()), clipHoles.data(), clipLists.data()};
  gpc_polygon result{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_CLIP_INT, &subject, &clip, &result);
  ZaGePoint3dArray vertices;
  ZaArray<std::int32_t> faceList;
  // Turns the plane contours back into world points and a face list with negative counts for
  // holes. It reads the clipper's result, so it has to come before gpc_free_polygon.
  ZaGiOrthoPrismIntersectorImpl::buildRegionShell(result, face.planeToWorld, vertices, faceList);
  gpc_free_polygon(&result);
  // Every point of the result is new; one on a received corner takes that
  // corner's attributes through the interpolation.
  const std::int32_t base = std::int32_t(out.data.vertices.length());
  // Appending in order makes point k of the result output vertex base + k, which the face loop
  // below depends on. The outer loop serves as the source of the attributes, also for points on a
  // hole.
  for (const ZaGePoint3d& p : vertices) out.cut(p, faces + from + 1, faces[from]);
  for (std::int32_t i = 0; i < std::int32_t(faceList.length());) {
    const std::int32_t n = faceList[unsigned(i)], m = std::abs(n);
    // A hole adds its negative count alone. Calling face() for it would store a second set of face
    // attributes and shift those of the faces that follow.
    if (n > 0) out.face(faceIndex, n);
    else out.data.faceList.append(n);
    for (std::int32_t k = 1; k <= m; ++k) {
      out.data.faceList.append(faceList[unsigned(i + k)] + base);
      const ZaGePoint3d& p = vertices[unsigned(faceList[unsigned(i + k)])];
      // Corner k sits at i + k and its successor one further; k % m brings the last corner back to
      // the first. For m = 4 and k = 4 the index is i + 1.
      const ZaGePoint3d& q = vertices[unsigned(faceList[unsigned(i + 1 + k % m)])];
      out.edge(sourceEdge(faces, from, next, edgeBase, p, q));
    }
    i += m + 1;
  }
}
}  // namespace prismshell_detail

// Shells without a boundary go to the Z plane cutter first. What it does not take, and shells with
// a boundary, are cut here face by face into one ShellOut, which is sent on as a single shell at
// the end.
void ZaGiOrthoPrismIntersectorImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                              std::int32_t faceListSize, const std::int32_t* faceList,
                                              const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                              const ZaGiVertexData* pVertexData) {
  // Set before the checks, so even a shell with nothing in it counts as received.
  m_shellReceived = true;
  if (numVertices <= 0 || faceListSize <= 0 || !vertexList || !faceList) return;
  // A false result means that the shell has hole loops and has to be cut by a Z plane. It then
  // goes through the general path below, where the Z limits are applied in the plane of the face.
  if (!hasBoundary() &&
      clipShellByZPlanes(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData))
    return;
  // The flag is cleared so that it reports on this shell alone, and the earlier value is put back
  // after the loop.
  const bool prior = m_polygonClipped;
  m_polygonClipped = false;
  prismshell_detail::ShellCutter cutter(*this, numVertices, vertexList, faceListSize, pEdgeData, pFaceData,
                                        pVertexData);
  std::int32_t edgeBase = 0, faceIndex = 0;
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t n = faceList[i];
    // Holes are consumed together with the outer loop they follow, so a zero or negative count met
    // here opens no face and is stepped over.
    if (n <= 0) {
      i += std::abs(n) + 1;
      continue;
    }
    std::int32_t next = 0;
    const std::int32_t edges = prismshell_detail::loopEdges(faceListSize, faceList, i, next);
    if (next > faceListSize) break;  // a face running past the list is left out
    // Only a triangle or quad with no hole after it is simple. A quad followed by a hole of 3 has
    // 7 edges against n = 4 and goes to generalFace.
    const bool simple = n <= 4 && (next >= faceListSize || faceList[next] > 0) && edges == n;
    if (simple) cutter.simpleFace(n, faceList + i + 1, edgeBase, faceIndex);
    else
      cutter.generalFace(faceList, i, next, edgeBase, faceIndex, m_points, m_env.m_zMin, m_env.m_zMax,
                         m_polygonClipped);
    // Both counters advance even when the face was cut away entirely, because they index the
    // received attributes and not the output.
    edgeBase += edges;
    ++faceIndex;
    i = next;
  }
  // The result has to be read before the earlier value is restored; noteCut then receives both.
  const bool cut = m_polygonClipped;
  m_polygonClipped = prior;
  noteCut(m_polygonClipped, cut);
  if (cut) m_clipStatus |= kClipped;
  if (!cutter.out.empty()) cutter.out.send(*m_pDestGeom);
}

// The three indices refer to m_pVertexList, which must have been set beforehand; without it the
// triangle is ignored. Every loop left by the cut is sent on as a shell of its own, with its edges
// hidden.
void ZaGiOrthoPrismIntersectorImpl::triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) {
  if (!m_pVertexList || !vertices) return;
  const ZaGePoint3d tri[3] = {m_pVertexList[vertices[0]], m_pVertexList[vertices[1]], m_pVertexList[vertices[2]]};
  PolyPolygon loops;
  clipSimplePolygon(3, tri, loops, nullptr, nullptr);
  for (const ZaGePoint3dArray& loop : loops) {
    const std::int32_t n = static_cast<std::int32_t>(loop.length());
    // The braces make a vector holding the single value n, not one of n elements. The corners 0 to
    // n - 1 follow it to complete a one-face list.
    std::vector<std::int32_t> faces{n};
    for (std::int32_t i = 0; i < n; ++i) faces.push_back(i);
    const std::vector<std::uint8_t> hidden(static_cast<std::size_t>(n), 0);
    ZaGiEdgeData edges;
    edges.setVisibility(hidden.data());
    ZaGiFaceData faceData;
    faceData.setNormals(pNormal);
    // The edge data and face data point to local storage and to the caller's normal, so they hold
    // only for the duration of this call.
    m_pDestGeom->shellProc(n, loop.getPtr(), n + 1, faces.data(), &edges, pNormal ? &faceData : nullptr, nullptr);
  }
}

// Rewrites the mesh as a triangle shell over the same vertices and passes it to shellProc, so
// meshes follow the same cutting rules as shells. The vertex attributes can go along unchanged
// because no vertex is added or reordered.
void ZaGiOrthoPrismIntersectorImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                             const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                             const ZaGiVertexData* pVertexData) {
  if (rows < 2 || columns < 2 || !vertexList) return;
  // The product is formed in 64 bits so that it cannot overflow before the test. A cell adds 8
  // entries to the face list, hence the division by 8.
  if (std::int64_t(rows) * columns > std::numeric_limits<std::int32_t>::max() / 8) return;  // no face list that long
  // Each cell as two triangles whose shared diagonal is a hidden cut edge;
  // both take the cell's face attributes, and the cell's sides those of
  // the mesh edges they are (row edges first, then column edges).
  std::vector<std::int32_t> faces;
  ZaGiShellData cells(0, 4 * (rows - 1) * (columns - 1), 2 * (rows - 1) * (columns - 1));
  const std::int32_t rowEdges = rows * (columns - 1);
  for (std::int32_t r = 0; r + 1 < rows; ++r) {
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      // In a mesh of 3 rows and 4 columns there are 9 row edges. The cell r = 1, c = 2 has a = 6,
      // b = 7, d = 10 and e = 11; its sides a-b, b-e, e-d and d-a are mesh edges 5, 16, 8 and 14,
      // and its face number is 5.
      const std::int32_t a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
      // The edge attributes below must follow this corner order, a-b, b-e, e-a and then a-e, e-d,
      // d-a, since a shell's edges are numbered along its face list.
      faces.insert(faces.end(), {3, a, b, e, 3, a, e, d});
      cells.putEdgeData(pEdgeData, r * (columns - 1) + c);               // a-b
      cells.putEdgeData(pEdgeData, rowEdges + (c + 1) * (rows - 1) + r);  // b-e
      cells.putInvisibleEdgeData(pEdgeData);                              // e-a
      cells.putInvisibleEdgeData(pEdgeData);                              // a-e
      cells.putEdgeData(pEdgeData, (r + 1) * (columns - 1) + c);          // e-d
      cells.putEdgeData(pEdgeData, rowEdges + c * (rows - 1) + r);        // d-a
      // Put twice, once for each triangle of the cell.
      cells.putFaceData(pFaceData, r * (columns - 1) + c);
      cells.putFaceData(pFaceData, r * (columns - 1) + c);
    }
  }
  ZaGiEdgeData edges;
  ZaGiVertexData noVertexData;
  ZaGiFaceData faceData;
  cells.getData(noVertexData, edges, faceData);
  // Edge data is passed even for a mesh that had none, as it carries the hidden diagonals. Face
  // data is passed only if the mesh brought some.
  shellProc(rows * columns, vertexList, static_cast<std::int32_t>(faces.size()), faces.data(), &edges,
            pFaceData ? &faceData : nullptr, pVertexData);
}

// ---- Z planes on the shell's topology ----

namespace prismshell_detail {
/// Cuts the faces of a shell without holes by the slab lo <= z <= hi,
/// making each crossing edge's points once.
class ZSlabCutter {
 public:
  ZSlabCutter(const ZaGePoint3d* vertices, std::int32_t numVertices, std::int32_t faceListSize, bool hasLo, double lo,
              bool hasHi, double hi, const ZaGiEdgeData* pEdges, const ZaGiFaceData* pFaces,
              const ZaGiVertexData* pVertexData)
      : out(vertices, numVertices, faceListSize, pEdges, pFaces, pVertexData), m_v(vertices),
        m_map(std::size_t(numVertices), -1), m_hasLo(hasLo), m_hasHi(hasHi), m_lo(lo), m_hi(hi) {}

  ShellOut out;

  // Walks the received edges p-c and collects the part of the face inside the slab. For heights 5,
  // 15, 5 and an upper limit of 10, edge 0 gives its cut point, edge 1 its cut point and corner 2,
  // and edge 2 corner 0, so a triangle becomes a quad. Faces must be passed in list order,
  // including those that vanish, because m_edge keeps counting from call to call.
  void face(std::int32_t n, const std::int32_t* w, std::int32_t faceIndex) {
    m_face.clear();
    m_edges.clear();
    m_pending = -1;
    m_w = w;
    m_n = n;
    std::int32_t p = w[0];
    for (std::int32_t k = 1; k <= n; ++k, ++m_edge) {
      const std::int32_t c = w[k % n];
      // An edge from below the slab to above it also crosses, although neither end is kept; it
      // then adds two points.
      const bool crosses = below(p) != below(c) || above(p) != above(c);
      if (crosses) {
        const std::pair<std::int32_t, std::int32_t>& pts = crossing(p, c);
        // Coming in from outside, the piece re-enters at the plane on p's side. The output edge
        // leading there runs along that plane, so it is a cut edge.
        if (below(p) || above(p)) add(below(p) ? pts.first : pts.second, -1);
        // Going out, the piece ends at the plane on c's side, and the edge leading there is still
        // part of the received one.
        if (below(c) || above(c)) add(below(c) ? pts.first : pts.second, m_edge);
      }
      if (!below(c) && !above(c)) add(mapped(c), m_edge);
      p = c;
    }
    // The face lies wholly outside. The loop has already moved m_edge past its edges, so later
    // faces keep their numbering.
    if (m_face.empty()) return;
    // The edge that ends at the first corner is the one leaving the last corner, so it closes the
    // list. In the triangle example the sources become -1, 1, 2, 0.
    m_edges.push_back(m_pending);
    out.face(faceIndex, std::int32_t(m_face.size()));
    for (std::size_t i = 0; i < m_face.size(); ++i) {
      out.data.faceList.append(m_face[i]);
      out.edge(m_edges[i]);
    }
  }

 private:
  // The comparison is strict here and in above(), so a vertex exactly on a limit belongs to the
  // slab.
  bool below(std::int32_t i) const { return m_hasLo && m_v[i].z < m_lo; }
  bool above(std::int32_t i) const { return m_hasHi && m_v[i].z > m_hi; }
  /// A corner, with the received edge (or -1, a cut edge) that ends at it.
  void add(std::int32_t index, std::int32_t sourceEdge) {
    // Edges are listed by the corner they start from, while the walk knows the edge that ends at a
    // corner. Each source is therefore stored for the corner before, and the first one waits in
    // m_pending.
    if (m_face.empty()) m_pending = sourceEdge;
    else m_edges.push_back(sourceEdge);
    m_face.push_back(index);
  }
  std::int32_t mapped(std::int32_t i) {
    // A received vertex enters the output on its first use, and later faces get the same index.
    // Vertices that no kept corner refers to are left out.
    if (m_map[std::size_t(i)] < 0) m_map[std::size_t(i)] = out.keep(i);
    return m_map[std::size_t(i)];
  }
  const std::pair<std::int32_t, std::int32_t>& crossing(std::int32_t p, std::int32_t c) {
    // Neighbouring faces usually run along a shared edge in opposite directions. Ordering the
    // indices gives both the same key, so the second face reuses the points of the first instead
    // of calculating its own.
    const auto key = std::minmax(p, c);
    auto it = m_crossings.find(key);
    if (it != m_crossings.end()) return it->second;
    const ZaGePoint3d &a = m_v[key.first], &b = m_v[key.second];
    // The heights of a and b differ, as edges get here only when their ends are on different sides
    // of a limit, so the divisor is not zero. From z = 2 to z = 12 a limit of 10 gives 0.8 of the
    // way. The attributes come from the face that met the edge first.
    auto at = [&](double z) { return out.cut(a + (b - a) * ((z - a.z) / (b.z - a.z)), m_w, m_n); };
    std::pair<std::int32_t, std::int32_t> pts{-1, -1};
    if (m_hasLo) pts.first = at(m_lo);
    if (m_hasHi) pts.second = at(m_hi);
    return m_crossings.emplace(key, pts).first->second;
  }

  const ZaGePoint3d* m_v;
  // Output index of each received vertex, or -1 while it has not been used.
  std::vector<std::int32_t> m_map;
  // The key is the smaller and larger received index of an edge; the value holds the output
  // vertices at the lower and upper limit, with -1 for a limit that is not set.
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::int32_t, std::int32_t>> m_crossings;
  std::vector<std::int32_t> m_face, m_edges;
  const std::int32_t* m_w = nullptr;
  std::int32_t m_n = 0;
  bool m_hasLo, m_hasHi;
  double m_lo, m_hi;
  // Shell-wide number of the received edge being walked, not reset between faces.
  std::int32_t m_edge = 0;
  std::int32_t m_pending = -1;
};
}  // namespace prismshell_detail

// Returns true when the shell is dealt with, be it passed on, dropped or cut, and false when it
// has to be cut but contains holes. In that case nothing has been sent, so the caller can start
// over with its general method.
bool ZaGiOrthoPrismIntersectorImpl::clipShellByZPlanes(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                                       std::int32_t faceListSize, const std::int32_t* faceList,
                                                       const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                                       const ZaGiVertexData* pVertexData) {
  if (!hasZLimits()) {
    m_pDestGeom->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
    return true;
  }
  if (numVertices <= 0) return true;
  const bool lo = m_env.hasZMin(), hi = m_env.hasZMax();
  std::int32_t below = 0, above = 0;
  for (std::int32_t i = 0; i < numVertices; ++i) {
    below += lo && vertexList[i].z < m_env.m_zMin;
    above += hi && vertexList[i].z > m_env.m_zMax;
  }
  // Entirely on one side of the slab, nothing remains to send. A shell with some vertices below
  // and others above may still pass through the slab, so it goes on to the cutter.
  if (below == numVertices || above == numVertices) return true;
  // With no vertex outside, the received arrays are passed on as they are, with their attributes.
  if (below == 0 && above == 0) {
    m_pDestGeom->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
    return true;
  }
  for (std::int32_t i = 0; i < faceListSize; i += std::abs(faceList[i]) + 1)
    if (faceList[i] < 0) return false;
  prismshell_detail::ZSlabCutter cutter(vertexList, numVertices, faceListSize, lo, m_env.m_zMin, hi, m_env.m_zMax,
                                        pEdgeData, pFaceData, pVertexData);
  std::int32_t faceIndex = 0;
  for (std::int32_t i = 0; i < faceListSize; i += faceList[i] + 1, ++faceIndex) {
    // The count is limited to the entries left in the list, so a truncated last face does not read
    // past its end. With 6 entries and a count of 3 at entry 4, one index remains.
    const std::int32_t n = std::min(faceList[i], faceListSize - i - 1);
    if (n > 0) cutter.face(n, faceList + i + 1, faceIndex);
  }
  if (!cutter.out.empty()) cutter.out.send(*m_pDestGeom);
  return true;
}
