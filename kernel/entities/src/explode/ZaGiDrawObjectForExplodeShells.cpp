// Explode of shells and meshes: a small face becomes a 3D face, a grid a
// polygon mesh (or a polyline when it is one row or column), anything else
// a polyface mesh whose faces keep the per-face colours and layers.
#include <algorithm>
#include <vector>

#include "runtime/gi/GiShellData.h"
#include "database/object/ZaCmColor.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "explode/ZaGiExplodeNew.h"

namespace za_gi_explode_shells_detail {
// Face records take one-based vertex numbers cast to std::int16_t, which ends at 32767, so every
// number up to this limit survives the cast.
constexpr std::int32_t kMaxMeshVertices = 32766;

// Edge visibility does not count here, because a ZaDbFace can hide its single edges. Only per-edge
// colours, true colours and layers rule out the simple forms.
bool edgeDataIsPlain(const ZaGiEdgeData* ed) {
  return !ed || (!ed->colors() && !ed->trueColors() && !ed->layerIds());
}

/// Whether the face list holds only faces whose vertices exist (holes
/// included); a damaged list is not converted.
bool faceListIsSound(std::int32_t numVertices, std::int32_t size, const std::int32_t* list) {
  // Each face is a count followed by that many vertex indices, and a negative count marks a hole.
  // For {4, 0, 1, 2, 3} the count 4 equals the four entries left, and i then moves from 0 to 5,
  // the end.
  for (std::int32_t i = 0; i < size;) {
    const std::int32_t n = list[i] < 0 ? -list[i] : list[i];
    // A count of zero is refused, and the count is held against the entries left, so the inner
    // loop cannot read past the end of the list.
    if (n == 0 || n > size - i - 1) return false;
    for (std::int32_t k = 1; k <= n; ++k)
      if (list[i + k] < 0 || list[i + k] >= numVertices) return false;
    i += n + 1;
  }
  return true;
}

/// Twice the signed area of the 2D triangle a, b, c.
double cross2(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  // Only x and y are used. The result is positive for a counter-clockwise turn: (0,0), (1,0),
  // (0,1) gives 1. Points on one line give 0.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Holds only for a counter-clockwise a, b, c. Points on an edge or corner count as inside, so a
// ring vertex that merely touches a candidate ear also blocks it.
bool insideTriangle(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  return cross2(a, b, p) >= 0.0 && cross2(b, c, p) >= 0.0 && cross2(c, a, p) >= 0.0;
}

/// Ear clipping of one planar ring given in its plane's 2D coordinates
/// (counter-clockwise): triangles as positions in the ring. A ring that
/// has no ear left (self-touching) is closed by a fan of what remains.
std::vector<std::int32_t> earClip(std::vector<ZaGePoint3d> pts) {
  // The ring holds the positions not yet cut off, while pts stays unchanged, so the triangles keep
  // referring to the caller's numbering.
  std::vector<std::int32_t> ring(pts.size()), tris;
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = std::int32_t(i);
  // Each pass cuts one ear or leaves the loop, so it ends after at most size - 3 cuts.
  while (ring.size() > 3) {
    bool cut = false;
    for (std::size_t i = 0; i < ring.size() && !cut; ++i) {
      // The size is added before 1 is subtracted because the index is unsigned. With i = 0 and
      // five vertices left, the neighbour before is (0 + 5 - 1) % 5 = 4.
      const std::int32_t a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      // A reflex or straight corner is no ear. This test also gives insideTriangle the
      // counter-clockwise triangle it needs.
      if (cross2(pts[a], pts[b], pts[c]) <= 0.0) continue;
      bool ear = true;
      for (std::int32_t v : ring)
        if (v != a && v != b && v != c && insideTriangle(pts[v], pts[a], pts[b], pts[c])) ear = false;
      if (!ear) continue;
      tris.insert(tris.end(), {a, b, c});
      ring.erase(ring.begin() + std::ptrdiff_t(i));
      cut = true;
    }
    if (!cut) break;
  }
  // Normally three positions are left and this adds the last triangle. A square first loses the
  // ear (3, 0, 1), then (1, 2, 3) is added here. A ring of n positions gives n - 2 triangles in
  // either case.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) tris.insert(tris.end(), {ring[0], ring[i], ring[i + 1]});
  return tris;
}

// Overrides traits the record already has, so it must run after setCurrTraitsTo where both are
// used. Arrays that are absent leave their trait alone, and the true colour is set after the
// colour index. `face` must be the face's number in the order of the arrays.
template <class T>
void applyFaceData(T* record, const ZaGiFaceData* fd, std::int32_t face) {
  if (!fd) return;
  if (fd->colors()) record->setColorIndex(fd->colors()[face], false);
  if (fd->trueColors()) {
    ZaCmColor c;
    c.setColor(fd->trueColors()[face].color());
    record->setColor(c, false);
  }
  // A null entry means the face has no layer of its own, and the record keeps the one it had.
  // Materials work the same way.
  if (fd->layerIds() && fd->layerIds()[face]) record->setLayer(ZaDbObjectId(fd->layerIds()[face]), false);
  if (fd->materials() && fd->materials()[face]) record->setMaterial(ZaDbObjectId(fd->materials()[face]), false);
  if (fd->transparency()) record->setTransparency(fd->transparency()[face], false);
}
}  // namespace za_gi_explode_shells_detail

// Chooses the form of the result. The list is checked in full before any entity is made, because
// the methods called from here index the vertices without checks of their own. splitLargeShell
// calls back into this method once for each piece that fits.
void ZaGiDrawObjectForExplode::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                         std::int32_t faceListSize, const std::int32_t* faceList,
                                         const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                         const ZaGiVertexData*) {
  namespace d = za_gi_explode_shells_detail;
  if (numVertices <= 0 || faceListSize <= 0 || !vertexList || !faceList) return;
  if (!d::faceListIsSound(numVertices, faceListSize, faceList)) return;
  // Five entries are one count and four indices, so a sound list this short that starts with a 3
  // or 4 is exactly one triangle or quad. addSmallFace returns false for other counts, and the
  // polyface mesh below takes over.
  if (faceListSize <= 5 && !pFaceData && numVertices <= 4 && d::edgeDataIsPlain(pEdgeData) &&
      addSmallFace(numVertices, vertexList, faceList, pEdgeData))
    return;
  if (numVertices > d::kMaxMeshVertices) {
    splitLargeShell(numVertices, vertexList, faceListSize, faceList);
    return;
  }
  // facetOut reads the face data through this member instead of a parameter. The pointer belongs
  // to the caller and is cleared after use, so that it is not kept beyond this call.
  m_pCurrentFaceData = pFaceData;
  shellAsPolyFaceMesh(numVertices, vertexList, faceListSize, faceList, pEdgeData);
  m_pCurrentFaceData = nullptr;
}

// Relies on shellProc having checked the list. On false nothing has been added, so the caller can
// still choose another form.
bool ZaGiDrawObjectForExplode::addSmallFace(std::int32_t, const ZaGePoint3d* vertexList, const std::int32_t* faceList,
                                            const ZaGiEdgeData* pEdgeData) {
  const std::int32_t n = faceList[0];
  if (n < 3 || n > 4) return false;
  ZaSmartPtr<ZaDbFace> face = zaGiExplodeNew<ZaDbFace>(L"ZaDbFace");
  setCurrTraitsTo(face.get());
  // A ZaDbFace has four corners, so a triangle repeats its last one: for i = 3 and n = 3, min(3,
  // 2) takes index 2 again, and the corners are 0, 1, 2, 2.
  for (std::int32_t i = 0; i < 4; ++i) face->setVertexAt(std::uint16_t(i), vertexList[faceList[1 + std::min(i, n - 1)]]);
  if (pEdgeData && pEdgeData->visibility())
    for (std::int32_t i = 0; i < n; ++i)
      if (pEdgeData->visibility()[i] == 0) face->makeEdgeInvisibleAt(std::uint16_t(i));
  addEntity(face, false);
  return true;
}

// All vertices are appended first and in list order, unused ones too, so that shell vertex k
// becomes mesh vertex k + 1. facetOut numbers its corners by that rule.
void ZaGiDrawObjectForExplode::shellAsPolyFaceMesh(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                                   std::int32_t faceListSize, const std::int32_t* faceList,
                                                   const ZaGiEdgeData* pEdgeData) {
  ZaSmartPtr<ZaDbPolyFaceMesh> mesh = zaGiExplodeNew<ZaDbPolyFaceMesh>(L"ZaDbPolyFaceMesh");
  for (std::int32_t i = 0; i < numVertices; ++i) {
    ZaSmartPtr<ZaDbPolyFaceMeshVertex> v = zaGiExplodeNew<ZaDbPolyFaceMeshVertex>(L"ZaDbPolyFaceMeshVertex");
    v->setPosition(vertexList[i]);
    setCurrTraitsTo(v.get());
    mesh->appendVertex(v.get());
  }
  // facetOut appends its records through this raw pointer. The smart pointer above keeps the mesh
  // alive meanwhile.
  m_pCurrentMesh = mesh.get();
  m_pCurrentEdgeData = pEdgeData;
  // Holes do not raise `face`, but their edges count in `edge`. In {4, 0, 1, 2, 3, -3, 4, 5, 6, 3,
  // 7, 8, 9} the last triangle is face 1 and its first edge is 4 + 3 = 7.
  std::int32_t face = 0, edge = 0;
  for (std::int32_t i = 0; i < faceListSize; ++face) {
    const std::int32_t n = faceList[i];
    // Holes are not cut out of their faces: such a face is left out
    // rather than drawn filled over its hole.
    const bool holed = i + n + 1 < faceListSize && faceList[i + n + 1] < 0;
    m_currentFace = face;
    if (n > 0 && !holed) faceToFacets(vertexList, n, faceList + i + 1, edge);
    edge += n < 0 ? -n : n;
    i += (n < 0 ? -n : n) + 1;
    // Steps over all holes of the face just handled. Both counters advance even though nothing is
    // drawn, otherwise later faces would take the edge visibility of other edges.
    while (i < faceListSize && faceList[i] < 0) {
      edge -= faceList[i];
      i += -faceList[i] + 1;
    }
  }
  m_pCurrentMesh = nullptr;
  m_pCurrentEdgeData = nullptr;
  addEntity(mesh, false);
}

// Turns one face without holes into records of three or four corners. `firstEdge` is the number of
// its first edge in the edge data. m_pCurrentMesh must be set, because facetOut appends to it.
void ZaGiDrawObjectForExplode::faceToFacets(const ZaGePoint3d* vertexList, std::int32_t count,
                                            const std::int32_t* face, std::int32_t firstEdge) {
  if (count < 3) return;
  std::vector<std::int32_t> edges(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) edges[std::size_t(i)] = firstEdge + i;
  // Triangles and quads go out whole, with no test for planarity, and all their edges are real
  // edges of the face.
  if (count <= 4) {
    facetOut(count, face, edges.data());
    return;
  }
  std::vector<ZaGePoint3d> ring;
  for (std::int32_t i = 0; i < count; ++i) ring.push_back(vertexList[face[i]]);
  ZaGeVector3d normal;
  // A ring for which no normal can be calculated gives no facets. The caller still counts its
  // edges.
  if (geCalculateNormal(ring.data(), unsigned(count), &normal) != ZaGe::kConditionOk) return;
  // Turns the ring into the plane of its normal, so that x and y alone describe it, as cross2 and
  // earClip expect.
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  for (ZaGePoint3d& p : ring) p = toPlane * p;
  // The sum of the signed triangles from the origin is twice the area of the ring. The square
  // (0,0), (0,1), (1,1), (1,0) gives -2, so it runs clockwise.
  double area = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) area += za_gi_explode_shells_detail::cross2(ZaGePoint3d::kOrigin, ring[i], ring[(i + 1) % ring.size()]);
  // Mirroring y makes a clockwise ring counter-clockwise without reordering it. Reversing the
  // points instead would break the link between ring positions and `face`, which the loop below
  // needs.
  if (area < 0.0)
    for (ZaGePoint3d& p : ring) p.y = -p.y;
  const std::vector<std::int32_t> tris = za_gi_explode_shells_detail::earClip(ring);
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    std::int32_t verts[3], triEdges[3];
    for (int k = 0; k < 3; ++k) {
      // In a pentagon the triangle (4, 0, 1) has the real edges 4 and 0, as (4 + 1) % 5 is 0. Its
      // side from 1 to 4 is a cut, gets -1 and is hidden by facetOut.
      const std::int32_t a = tris[t + std::size_t(k)], b = tris[t + std::size_t((k + 1) % 3)];
      verts[k] = face[a];
      // An edge of the face is one between neighbours of its ring.
      triEdges[k] = (b == (a + 1) % count) ? firstEdge + a : -1;
    }
    facetOut(3, verts, triEdges);
  }
}

// Adds one record to m_pCurrentMesh, using the face number, face data and edge data that the
// callers left in the members.
void ZaGiDrawObjectForExplode::facetOut(std::int32_t count, const std::int32_t* vertices,
                                        const std::int32_t* edgeIndices) {
  ZaSmartPtr<ZaDbFaceRecord> record = zaGiExplodeNew<ZaDbFaceRecord>(L"ZaDbFaceRecord");
  setCurrTraitsTo(record.get());
  // Comes after the current traits, so that the face's own values win.
  za_gi_explode_shells_detail::applyFaceData(record.get(), m_pCurrentFaceData, m_currentFace);
  const std::uint8_t* visible = m_pCurrentEdgeData ? m_pCurrentEdgeData->visibility() : nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    // Vertex numbers start at 1 in a face record: shell index 0 is written as 1.
    record->setVertexAt(i, std::int16_t(vertices[i] + 1));
    // The negative index of a cut is tested first, so it never reaches the visibility array.
    if (edgeIndices[i] < 0 || (visible && visible[edgeIndices[i]] == 0)) record->makeEdgeInvisibleAt(i);
  }
  m_pCurrentMesh->appendFaceRecord(record.get());
}

// Divides the faces in list order into pieces, each with a compact vertex list of its own. A
// vertex used by several pieces is repeated in each of them.
void ZaGiDrawObjectForExplode::splitLargeShell(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                               std::int32_t faceListSize, const std::int32_t* faceList) {
  // A shell with any hole is left out whole, and the loops below can then take every count as
  // positive.
  for (std::int32_t i = 0; i < faceListSize; i += (faceList[i] < 0 ? -faceList[i] : faceList[i]) + 1)
    if (faceList[i] < 0) return;
  // Maps a shell vertex to its place in the current piece, with -1 for one not used there yet.
  std::vector<std::int32_t> newIndex(std::size_t(numVertices), -1);
  std::int32_t i = 0;
  while (i < faceListSize) {
    std::vector<ZaGePoint3d> points;
    std::vector<std::int32_t> faces;
    // Counts references, not distinct points, so it is an upper bound for the piece's vertices. At
    // 32760 another quad gives 32764 and still fits, while the next would give 32768 and starts a
    // new piece.
    std::int32_t refs = 0;
    // A face too large for any piece forms a piece of its own.
    while (i < faceListSize && (refs == 0 || refs + faceList[i] <= za_gi_explode_shells_detail::kMaxMeshVertices)) {
      const std::int32_t n = faceList[i];
      faces.push_back(n);
      for (std::int32_t k = 1; k <= n; ++k) {
        std::int32_t& to = newIndex[std::size_t(faceList[i + k])];
        if (to < 0) {
          to = std::int32_t(points.size());
          points.push_back(vertexList[faceList[i + k]]);
        }
        faces.push_back(to);
      }
      refs += n;
      i += n + 1;
    }
    // Places are valid for one piece only. Without the reset the next piece would refer to points
    // it does not hold.
    std::fill(newIndex.begin(), newIndex.end(), -1);
    // Only a single face with too many distinct vertices gets here. Handing it to shellProc would
    // lead straight back to this method without end.
    if (points.size() > std::size_t(za_gi_explode_shells_detail::kMaxMeshVertices)) continue;
    const ZaGiEdgeData noEdges;
    shellProc(std::int32_t(points.size()), points.data(), std::int32_t(faces.size()), faces.data(), &noEdges);
  }
}

void ZaGiDrawObjectForExplode::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                        const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                        const ZaGiVertexData*) {
  namespace d = za_gi_explode_shells_detail;
  if (rows <= 0 || columns <= 0 || !vertexList) return;
  const bool plain = !pFaceData && d::edgeDataIsPlain(pEdgeData);
  // A single row or column is a polyline however long it is.
  if (plain && (rows == 1 || columns == 1)) {
    if (rows * columns <= d::kMaxMeshVertices) addEntity(makePolyline(rows * columns, vertexList), false);
    return;
  }
  if (plain && rows == 2 && columns == 2) {
    ZaSmartPtr<ZaDbFace> face = zaGiExplodeNew<ZaDbFace>(L"ZaDbFace");
    setCurrTraitsTo(face.get());
    // The grid is stored row by row, 0 1 over 2 3. Going round the face needs 0, 1, 3, 2, as the
    // stored order would make it cross itself.
    const int corner[4] = {0, 1, 3, 2};
    for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, vertexList[corner[i]]);
    // The edge data lists the row edges first (0-1, 2-3), then the column edges (0-2, 1-3). Face
    // edge 1 runs from vertex 1 to vertex 3, which is entry 3.
    const int visibilityOf[4] = {0, 3, 1, 2};
    if (pEdgeData && pEdgeData->visibility())
      for (std::uint16_t i = 0; i < 4; ++i)
        if (pEdgeData->visibility()[visibilityOf[i]] == 0) face->makeEdgeInvisibleAt(i);
    addEntity(face, false);
    return;
  }
  // The sizes are cast to std::int16_t for the polygon mesh. With both within the limit, rows *
  // columns is at most about 1.07 billion and fits 32 bits.
  if (rows > d::kMaxMeshVertices || columns > d::kMaxMeshVertices) return;
  // Face data without any of these arrays counts as none, and the grid stays a polygon mesh.
  const bool perFace = pFaceData && (pFaceData->colors() || pFaceData->trueColors() || pFaceData->layerIds() ||
                                     pFaceData->visibility() || pFaceData->materials() || pFaceData->mappers() ||
                                     pFaceData->transparency());
  if (perFace) meshAsPolyFaceMesh(rows, columns, vertexList, *pFaceData);
  else meshAsPolygonMesh(rows, columns, vertexList);
}

void ZaGiDrawObjectForExplode::meshAsPolyFaceMesh(std::int32_t rows, std::int32_t columns,
                                                  const ZaGePoint3d* vertexList, const ZaGiFaceData& faceData) {
  // Face records number their vertices in 16 bits.
  if (std::int64_t(rows) * columns > za_gi_explode_shells_detail::kMaxMeshVertices) return;
  ZaSmartPtr<ZaDbPolyFaceMesh> mesh = zaGiExplodeNew<ZaDbPolyFaceMesh>(L"ZaDbPolyFaceMesh");
  setCurrTraitsTo(mesh.get());
  for (std::int32_t i = 0; i < rows * columns; ++i) {
    ZaSmartPtr<ZaDbPolyFaceMeshVertex> v = zaGiExplodeNew<ZaDbPolyFaceMeshVertex>(L"ZaDbPolyFaceMeshVertex");
    v->setPosition(vertexList[i]);
    setCurrTraitsTo(v.get());
    mesh->appendVertex(v.get());
  }
  // Numbers the cells row by row, running on from one row to the next, to match the face data
  // arrays. A 3 by 3 grid has cells 0 to 3.
  std::int32_t k = 0;
  for (std::int32_t r = 0; r + 1 < rows; ++r)
    for (std::int32_t c = 0; c + 1 < columns; ++c, ++k) {
      ZaSmartPtr<ZaDbFaceRecord> rec = zaGiExplodeNew<ZaDbFaceRecord>(L"ZaDbFaceRecord");
      // One-based corners in order round the cell. With three columns, r = 1 and c = 0 give 4, 5,
      // 8, 7.
      const std::int32_t n[4] = {r * columns + c + 1, r * columns + c + 2, (r + 1) * columns + c + 2,
                                 (r + 1) * columns + c + 1};
      for (int i = 0; i < 4; ++i) rec->setVertexAt(i, std::int16_t(n[i]));
      // Any value but 1 hides the record. It is still appended, with its other traits.
      if (faceData.visibility() && faceData.visibility()[k] != 1) rec->setVisibility(ZaDb::kInvisible, true);
      za_gi_explode_shells_detail::applyFaceData(rec.get(), &faceData, k);
      if (faceData.mappers()) rec->setMaterialMapper(&faceData.mappers()[k], false);
      mesh->appendFaceRecord(rec.get());
    }
  addEntity(mesh, false);
}

// N is the number of columns and M the number of rows, because the vertices are appended row by
// row with the column changing fastest. Swapping them would join the wrong neighbours unless the
// grid is square.
void ZaGiDrawObjectForExplode::meshAsPolygonMesh(std::int32_t rows, std::int32_t columns,
                                                 const ZaGePoint3d* vertexList) {
  ZaSmartPtr<ZaDbPolygonMesh> mesh = zaGiExplodeNew<ZaDbPolygonMesh>(L"ZaDbPolygonMesh");
  setCurrTraitsTo(mesh.get());
  mesh->setNSize(std::int16_t(columns));
  mesh->setMSize(std::int16_t(rows));
  for (std::int32_t i = 0; i < rows * columns; ++i) {
    ZaSmartPtr<ZaDbPolygonMeshVertex> v = zaGiExplodeNew<ZaDbPolygonMeshVertex>(L"ZaDbPolygonMeshVertex");
    v->setPosition(vertexList[i]);
    setCurrTraitsTo(v.get());
    mesh->appendVertex(v.get());
  }
  addEntity(mesh, false);
}
