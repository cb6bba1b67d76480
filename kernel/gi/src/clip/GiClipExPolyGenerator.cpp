/*
 * Feeds polygons with face, edge and vertex attributes to the clip space and writes the result as
 * a shell. Points are gathered with newPolygon and appendPolyPoint, clip cuts them, fillOutput
 * turns the surviving chains into arrays, and dropShellPrimitive publishes and sends them.
 * mergeShell and mergeMesh write input faces straight to the same arrays, bypassing the clip.
 * Output is kept in two sets, each with its own storage, counters and state bits. The vertex map,
 * lent by the node, first holds pointers to vertex data and later output indices, so gathering has
 * to come before output.
 */
#include "gi/clip/GiClipExPolyGenerator.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"

namespace {
// Marks a map entry whose vertex has no output index yet; zero cannot serve, as it is a valid
// index.
constexpr std::int64_t kNotEmitted = -1;

std::uint8_t channel(float value) {
  // Rounds to the nearest integer and then limits to a byte: 254.6 becomes 255, 300 becomes 255
  // and -3 becomes 0.
  return std::uint8_t(std::clamp(std::floor(double(value) + 0.5), 0.0, 255.0));
}

ZaCmEntityColor boundaryTrueColor() { return ZaCmEntityColor(ZaCmEntityColor::kForeground); }
}  // namespace

// Masking the flags lets the caller choose modes but not preset the bits that track reserved and
// finalized output.
ClipExPolyGenerator::ClipExPolyGenerator(ZaGiClipExNode& node, std::int32_t faceListSize, std::int32_t pointCount,
                                         const ZaGePoint3d* points, const ZaGiFaceData* faceData,
                                         const ZaGiEdgeData* edgeData, const ZaGiVertexData* vertexData,
                                         std::uint32_t flags)
    : m_node(node),
      m_points(points),
      m_faceData(faceData),
      m_edgeData(edgeData),
      m_vertexData(vertexData),
      m_pointCount(std::max(pointCount, 0)),
      m_flags(flags & (kGhostSet | kMarkersFromBase | kSharedVisibility | kMeshMode)) {
  // Seven entries or fewer go without a map, so repeated vertices are not shared. Otherwise the
  // zeros mean that no vertex data exists yet.
  if (faceListSize <= 7) return;
  node.vertexMapBuffer.assign(std::size_t(m_pointCount), 0);
  m_vertexMap = node.vertexMapBuffer.data();
}

// The buffers belong to the node and are handed back empty. Since they are shared through it, two
// generators must not use one node at the same time.
ClipExPolyGenerator::~ClipExPolyGenerator() {
  if (m_vertexMap) m_node.vertexMapBuffer.clear();
  for (int s = 0; s < 2; ++s)
    if (m_flags & (kReserved0 << s) || m_flags & (kFinalized0 << s)) m_node.shellStorage[s].clear();
  releaseAll();
}

void ClipExPolyGenerator::releaseAll() {
  m_current = nullptr;
  m_polygons.removeAll();
  m_ghostPolygons.removeAll();
}

// Finishes the contour in progress before starting another. A new face takes the next face number,
// which later indexes the face data; a further contour is flagged as part of the face before it
// and takes no number.
ExClip::PolygonChain* ClipExPolyGenerator::newPolygon(bool newFace) {
  closePolygon(nullptr);
  ExClip::PolygonChainElem* polygon = m_node.clipSpace.newPolygon();
  m_polygons.append(polygon);
  m_current = polygon;
  if (newFace) polygon->id = m_faceCount++;
  else polygon->flags |= ExClip::PolygonChain::kFurtherContour;
  return polygon;
}

void ClipExPolyGenerator::appendPolyPoint(const ZaGePoint3d& point, std::int32_t index) {
  if (!m_current) newPolygon(true);
  ExClip::ClipPointElem* p = m_node.clipSpace.newPoint();
  p->point = point;
  m_current->append(p);
  // Vertex data is shared between corners with the same index, except when there is edge data:
  // each corner then stores its own two edges, and sharing would overwrite them.
  const bool cached = m_vertexMap && !m_edgeData && index >= 0 && index < m_pointCount;
  if (cached && m_vertexMap[index]) {
    p->vertexData = reinterpret_cast<ExClip::ChainElem<ExClip::VertexData>*>(m_vertexMap[index]);
    return;
  }
  ExClip::ChainElem<ExClip::VertexData>* vd = m_node.clipSpace.newVertexData();
  p->vertexData = vd;
  vd->vertexIndex = index;
  if (cached) m_vertexMap[index] = reinterpret_cast<std::int64_t>(vd);
  // A point whose index lies outside the input keeps that index but receives no attributes.
  if (!m_vertexData || index < 0 || index >= m_pointCount) return;
  if (const ZaGeVector3d* n = m_vertexData->normals()) vd->normal = n[index], vd->flags |= ExClip::VertexData::kNormal;
  if (const ZaCmEntityColor* c = m_vertexData->trueColors()) {
    // Other color methods carry no components to use here and are stored as zeros.
    const bool rgb = c[index].colorMethod() == ZaCmEntityColor::kByColor;
    vd->color[0] = rgb ? c[index].red() : 0.0f;
    vd->color[1] = rgb ? c[index].green() : 0.0f;
    vd->color[2] = rgb ? c[index].blue() : 0.0f;
    vd->flags |= ExClip::VertexData::kColor;
  }
  if (const ZaGePoint3d* m = m_vertexData->mappingCoords())
    vd->mappingCoords = m[index], vd->flags |= ExClip::VertexData::kMapping;
}

// Numbers the edges of the current contour. Without a list, the numbers continue from m_edgeCount;
// a caller with its own list must pass it before newPolygon or clip, as both close the contour
// with null.
void ClipExPolyGenerator::closePolygon(const std::int32_t* edges) {
  if (!m_current) return;
  ExClip::PolygonChain& polygon = *m_current;
  m_current = nullptr;
  if (!m_edgeData) return;
  std::int32_t i = 0;
  ExClip::VertexData* previous = nullptr;
  for (ExClip::ClipPointElem* p = polygon.first; p; p = p->next, ++i) {
    ExClip::VertexData* vd = p->vertexData.get();
    if (!vd) continue;
    // edgeIndex2 is the edge leaving the point and edgeIndex1 the one arriving. A triangle started
    // at count 4 leaves by 4, 5 and 6, and its first point gets 6 as the arriving edge once the
    // chain is finished.
    vd->edgeIndex2 = edges ? edges[i] : m_edgeCount + i;
    if (previous) vd->edgeIndex1 = previous->edgeIndex2;
    previous = vd;
  }
  if (polygon.first && polygon.first->vertexData && previous)
    polygon.first->vertexData.get()->edgeIndex1 = previous->edgeIndex2;
  m_edgeCount += i;
}

// Closes the last contour so that its edges are numbered, then cuts. Chains for the ghost set are
// collected separately in m_ghostPolygons.
bool ClipExPolyGenerator::clip(bool sections) {
  closePolygon(nullptr);
  ExClip::ClipSpace& space = m_node.clipSpace;
  if (sections) return space.clipPolygon(m_polygons, &m_ghostPolygons);
  // Unfilled geometry leaves no section; the output is on again afterwards.
  struct SectionsOff {
    ExClip::ClipSpace& space;
    explicit SectionsOff(ExClip::ClipSpace& s) : space(s) { space.setSectionOutputEnable(false); }
    ~SectionsOff() { space.setSectionOutputEnable(true); }
  } off(space);
  return space.clipPolygon(m_polygons, &m_ghostPolygons);
}

// Puts the ghost chains in place of the main ones. Whatever m_polygons still holds is discarded,
// so the main output has to be filled before.
void ClipExPolyGenerator::takeGhosts() {
  m_polygons.removeAll();
  m_polygons.splice(m_ghostPolygons);
}

void ClipExPolyGenerator::initialize() {
  const std::uint32_t reserved = kReserved0 << set();
  // The reserved bit makes repeated calls harmless, so each output method can begin with one.
  if (m_flags & reserved) return;
  // From here the map holds output indices. For set 0 this overwrites the pointers that
  // appendPolyPoint relies on.
  fillOptimizer(false);
  ZaGiShmDataStorage& s = storage();
  const unsigned points = unsigned(m_pointCount);
  s.vertices.reserve(points);
  // Room for one index per corner plus one count per face. The edge count equals the corner count
  // when there is edge data; otherwise the number of points is an estimate.
  s.faceList.reserve(std::size_t(m_edgeCount ? m_edgeCount : m_pointCount) + std::size_t(m_faceCount));
  if (m_faceData) s.faces.reserveArrays(m_faceData, unsigned(m_faceCount));
  if (m_edgeData) s.edges.reserveArrays(m_edgeData, unsigned(m_edgeCount));
  if (m_vertexData) s.vertexAttrs.reserveArrays(m_vertexData, points);
  m_flags |= reserved;
  m_flags &= ~std::uint32_t(kFinalized0 << set());
}

// Resets the half of the map that belongs to the current set, to zero for gathering or to
// kNotEmitted for output.
void ClipExPolyGenerator::fillOptimizer(bool zero) {
  if (!m_vertexMap) return;
  std::vector<std::int64_t>& buffer = m_node.vertexMapBuffer;
  // The second set gets its own half behind the first. Resizing may move the buffer, so the
  // pointer is taken again.
  if (set() == 1 && buffer.size() < 2 * std::size_t(m_pointCount)) {
    buffer.resize(2 * std::size_t(m_pointCount));
    m_vertexMap = buffer.data();
  }
  std::int64_t* half = vertexMapHalf();
  std::fill(half, half + m_pointCount, zero ? 0 : kNotEmitted);
}

// Returns the output index of an input vertex, or -1 when it has none yet, lies outside the input
// or there is no map.
std::int32_t ClipExPolyGenerator::mappedVertex(std::int32_t v) {
  std::int64_t* map = vertexMapHalf();
  if (!map || v < 0 || v >= m_pointCount) return -1;
  return std::int32_t(map[v]);
}

void ClipExPolyGenerator::remember(std::int32_t v, std::int32_t index) {
  std::int64_t* map = vertexMapHalf();
  if (map && v >= 0 && v < m_pointCount) map[v] = index;
}

ZaGiShmDataStorage& ClipExPolyGenerator::fillOutput() {
  initialize();
  ZaGiShmDataStorage& s = storage();
  for (ExClip::PolygonChainElem* polygon = m_polygons.first; polygon; polygon = polygon->next) {
    const bool hole = (polygon->flags & ExClip::PolygonChain::kFurtherContour) != 0;
    const std::int32_t n = std::int32_t(polygon->size());
    // A further contour is written with a negative count. A quad with a triangular hole gives 4,
    // four indices, -3, three indices: nine entries.
    s.faceList.push_back(hole ? -n : n);
    ++m_faceListLength[set()];
    // Face data goes with outer contours alone, one record per face. A negative id refers to no
    // input face and takes default values.
    if (m_faceData && !hole) {
      if (polygon->id >= 0) copyFaceData(std::uint32_t(polygon->id));
      else putFakeFace(*polygon);
    }
    for (ExClip::ClipPointElem* p = polygon->first; p; p = p->next) fillPoint(*polygon, *p);
  }
  // The chains are used up, so another call does not write them twice.
  m_polygons.removeAll();
  return s;
}

void ClipExPolyGenerator::fillPoint(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point) {
  const ExClip::VertexData* vd = point.vertexData.get();
  const std::int32_t v = vd ? vd->vertexIndex : -1;
  const std::int32_t known = mappedVertex(v);
  ++m_faceListLength[set()];
  if (known < 0) {
    // Has to precede putVertex, which raises the count that is used as the new index.
    remember(v, m_vertexCount[set()]);
    storage().faceList.push_back(m_vertexCount[set()]);
    return putVertex(polygon, point);
  }
  storage().faceList.push_back(known);
  // Edge data belongs to corners, not vertices, so a reused vertex still adds its record; for a
  // new one putVertex does it.
  if (m_edgeData) putEdgeData(polygon, point);
}

void ClipExPolyGenerator::putVertex(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point) {
  ZaGiShmDataStorage& s = storage();
  ++m_vertexCount[set()];
  s.vertices.push_back(point.point);
  if (m_edgeData) putEdgeData(polygon, point);
  if (!m_vertexData) return;
  const ExClip::VertexData* vd = point.vertexData.get();
  // Each array present in the input gets one entry per vertex, with a default where the point has
  // no data, so that the arrays stay parallel to the vertices.
  if (m_vertexData->normals()) s.vertexAttrs.normals.push_back(vd ? vd->normal : ZaGeVector3d(0.0, 0.0, 1.0));
  if (m_vertexData->trueColors())
    s.vertexAttrs.trueColors.push_back(vd ? ZaCmEntityColor(channel(vd->color[0]), channel(vd->color[1]),
                                                             channel(vd->color[2]))
                                          : ZaCmEntityColor(0, 0, 0));
  if (m_vertexData->mappingCoords())
    s.vertexAttrs.mappingCoords.push_back(vd ? vd->mappingCoords : ZaGePoint3d(0.0, 0.0, 0.0));
}

// Finds the edge between this point and the next, wrapping at the end, as the number both have in
// common. In the triangle with edges 4, 5 and 6, the first point has (6, 4) and the second (4, 5),
// so edge 4 is copied.
void ClipExPolyGenerator::putEdgeData(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point) {
  const ExClip::ClipPointElem* next = point.next ? point.next : polygon.first;
  const ExClip::VertexData* a = point.vertexData.get();
  const ExClip::VertexData* b = next->vertexData.get();
  std::int32_t edge = -1;
  if (a && b) {
    const std::int32_t pairs[4][2] = {{a->edgeIndex1, b->edgeIndex1},
                                      {a->edgeIndex1, b->edgeIndex2},
                                      {a->edgeIndex2, b->edgeIndex1},
                                      {a->edgeIndex2, b->edgeIndex2}};
    for (const auto& pair : pairs)
      if (pair[0] == pair[1]) {
        edge = pair[0];
        break;
      }
  }
  if (edge >= 0) copyEdgeData(std::uint32_t(edge));
  else putDefaultEdge();
}

// Fills in for an edge with no input counterpart. Writing to just the arrays the input has keeps
// them in step with the corners.
void ClipExPolyGenerator::putDefaultEdge() {
  ZaGiEdgeDataStorage& e = storage().edges;
  if (m_edgeData->colors()) e.colors.push_back(7);
  if (m_edgeData->trueColors()) e.trueColors.push_back(boundaryTrueColor());
  if (m_edgeData->layerIds()) e.layers.push_back(nullptr);
  if (m_edgeData->linetypeIds()) e.linetypes.push_back(nullptr);
  if (m_edgeData->selectionMarkers()) e.markers.push_back(0);
  if (m_edgeData->visibility()) e.visibility.push_back(0);
}

void ClipExPolyGenerator::copyEdgeData(std::uint32_t k) {
  ZaGiEdgeDataStorage& e = storage().edges;
  const ZaGiEdgeData& in = *m_edgeData;
  // In mesh mode a shared edge has two numbers. The second is folded back to the same attributes
  // but gets visibility 0: with 12 mesh edges, 15 reads entry 3.
  const bool second = (m_flags & kMeshMode) && k >= std::uint32_t(m_meshEdgeCount);
  if (second) k -= std::uint32_t(m_meshEdgeCount);
  // With kSharedVisibility, entry 0 applies to all edges.
  if (in.visibility()) e.visibility.push_back(second ? 0 : in.visibility()[(m_flags & kSharedVisibility) ? 0 : k]);
  if (in.colors()) e.colors.push_back(in.colors()[k]);
  if (in.trueColors()) e.trueColors.push_back(in.trueColors()[k]);
  if (in.layerIds()) e.layers.push_back(in.layerIds()[k]);
  if (in.linetypeIds()) e.linetypes.push_back(in.linetypeIds()[k]);
  if (in.selectionMarkers()) e.markers.push_back(in.selectionMarkers()[k]);
}

void ClipExPolyGenerator::copyFaceData(std::uint32_t k) {
  ZaGiFaceDataStorage& f = storage().faces;
  const ZaGiFaceData& in = *m_faceData;
  if (in.colors()) f.colors.push_back(in.colors()[k]);
  if (in.trueColors()) f.trueColors.push_back(in.trueColors()[k]);
  if (in.layerIds()) f.layers.push_back(in.layerIds()[k]);
  // With kMarkersFromBase, the first marker is a base to count from: 500 gives face 3 the marker
  // 503.
  if (const std::int64_t* m = in.selectionMarkers())
    f.markers.push_back((m_flags & kMarkersFromBase) ? m[0] + std::int64_t(k) : m[k]);
  if (in.normals()) f.normals.push_back(in.normals()[k]);
  if (in.visibility()) f.visibility.push_back(in.visibility()[k]);
  if (in.materials()) f.materials.push_back(in.materials()[k]);
  if (in.mappers()) f.mappers.push_back(in.mappers()[k]);
  if (in.transparency()) f.transparencies.push_back(in.transparency()[k]);
}

void ClipExPolyGenerator::putFakeFace(const ExClip::PolygonChain& polygon) {
  ZaGiFaceDataStorage& f = storage().faces;
  const ZaGiFaceData& in = *m_faceData;
  if (in.colors()) f.colors.push_back(7);
  if (in.trueColors()) f.trueColors.push_back(boundaryTrueColor());
  if (in.layerIds()) f.layers.push_back(nullptr);
  if (in.selectionMarkers()) f.markers.push_back(0);
  if (in.normals()) {
    // The normal is computed on demand, if the chain has no valid one yet.
    if (!(polygon.flags & ExClip::PolygonChain::kNormalValid)) polygon.computeNormal();
    f.normals.push_back(polygon.normal);
  }
  if (in.visibility()) f.visibility.push_back(0);
  if (in.materials()) f.materials.push_back(nullptr);
  if (in.mappers()) f.mappers.push_back(ZaGiMapper());
  if (in.transparency()) f.transparencies.push_back(ZaCmTransparency());
}

// Writes a vertex that was not clipped, reusing its index if the map knows it. When vertices is
// given, positions come from there while attributes still come from the input. Callers must have
// checked v against the point count.
void ClipExPolyGenerator::emitInputVertex(std::int32_t v, const ZaGePoint3d* vertices) {
  ZaGiShmDataStorage& s = storage();
  const std::int32_t known = mappedVertex(v);
  ++m_faceListLength[set()];
  if (known >= 0) return s.faceList.push_back(known);
  if (m_vertexData) {
    if (const ZaGeVector3d* n = m_vertexData->normals()) s.vertexAttrs.normals.push_back(n[v]);
    if (const ZaCmEntityColor* c = m_vertexData->trueColors()) s.vertexAttrs.trueColors.push_back(c[v]);
    if (const ZaGePoint3d* m = m_vertexData->mappingCoords()) s.vertexAttrs.mappingCoords.push_back(m[v]);
  }
  s.vertices.push_back((vertices ? vertices : m_points)[v]);
  s.faceList.push_back(m_vertexCount[set()]);
  // The index just written is the count before the increment, which matches the vertex's place in
  // the array.
  remember(v, m_vertexCount[set()]++);
}

// Copies a stretch of the input face list unchanged. faceNo and edgeNo are the numbers of the
// first face and edge in that stretch; holes advance the edges but not the face.
void ClipExPolyGenerator::mergeShell(const std::int32_t* begin, const std::int32_t* end, std::uint32_t faceNo,
                                     std::uint32_t edgeNo, const ZaGePoint3d* vertices) {
  initialize();
  ZaGiShmDataStorage& s = storage();
  for (const std::int32_t* c = begin; c < end;) {
    const std::int32_t count = *c++;
    // Widening before the negation keeps the smallest 32-bit value from overflowing.
    const std::int64_t n = count < 0 ? -std::int64_t(count) : count;
    // Checked before the indices are read, so that a count cannot lead past the end of the list.
    if (n > end - c) throw ZaError(eInvalidInput);
    s.faceList.push_back(count);
    ++m_faceListLength[set()];
    if (count > 0 && m_faceData) copyFaceData(faceNo++);
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int32_t v = *c++;
      if (v < 0 || v >= m_pointCount) throw ZaError(eInvalidInput);
      if (m_edgeData) copyEdgeData(edgeNo++);
      emitInputVertex(v, vertices);
    }
  }
}

// Writes the mesh cells from first up to end, counted row by row, as quads. Edges along the rows
// are numbered first, then those along the columns.
void ClipExPolyGenerator::mergeMesh(std::int32_t first, std::int32_t end, std::int32_t rows, std::int32_t cols,
                                    std::uint32_t faceNo, const ZaGePoint3d* vertices) {
  // The product is formed in 64 bits so that large dimensions cannot wrap and pass the test.
  if (rows < 2 || cols < 2 || std::int64_t(rows) * cols > m_pointCount) throw ZaError(eInvalidInput);
  initialize();
  const std::int32_t cells = (rows - 1) * (cols - 1);
  const std::uint32_t total = std::uint32_t(rows * (cols - 1) + cols * (rows - 1));
  // In mesh mode the later of two neighbouring cells refers to the common edge by its second
  // number. copyEdgeData undoes this with m_meshEdgeCount, which therefore has to equal total.
  const std::uint32_t again = (m_flags & kMeshMode) ? total : 0;
  const auto rowEdge = [&](std::int32_t r, std::int32_t j) { return std::uint32_t(r * (cols - 1) + j); };
  const auto colEdge = [&](std::int32_t r, std::int32_t j) {
    return std::uint32_t(rows * (cols - 1) + j * (rows - 1) + r);
  };
  for (std::int32_t i = std::max(first, 0); i < std::min(end, cells); ++i) {
    const std::int32_t r = i / (cols - 1), j = i % (cols - 1);
    storage().faceList.push_back(4);
    ++m_faceListLength[set()];
    if (m_faceData) copyFaceData(faceNo++);
    // In a 3 by 3 mesh, cell 3 has r = 1 and j = 1 and the corners 4, 5, 8, 7. In mesh mode its
    // edges are 3 + 12 = 15, 11, 5 and 9 + 12 = 21.
    const std::int32_t corners[4] = {r * cols + j, r * cols + j + 1, (r + 1) * cols + j + 1, (r + 1) * cols + j};
    const std::uint32_t edges[4] = {rowEdge(r, j) + (r > 0 ? again : 0), colEdge(r, j + 1), rowEdge(r + 1, j),
                                    colEdge(r, j) + (j > 0 ? again : 0)};
    for (int k = 0; k < 4; ++k) {
      if (m_edgeData) copyEdgeData(edges[k]);
      emitInputVertex(corners[k], vertices);
    }
  }
}

// Publishes the attribute arrays once they are filled. An empty face list is skipped, and the
// finalized bit prevents a second round.
void ClipExPolyGenerator::finalize() {
  const std::uint32_t finalized = kFinalized0 << set();
  ZaGiShmDataStorage& s = storage();
  if (s.faceList.empty() || (m_flags & finalized)) return;
  s.edges.publish(m_edgeData);
  s.faces.publish(m_faceData);
  s.vertexAttrs.publish(m_vertexData);
  m_flags |= finalized;
  m_flags &= ~std::uint32_t(kReserved0 << set());
}

void ClipExPolyGenerator::dropShellPrimitive(ZaGiConveyorGeometry* dest) {
  finalize();
  ZaGiShmDataStorage& s = storage();
  // With no destination the arrays are still finalized, but nothing is sent.
  if (s.faceList.empty() || !dest) return;
  dest->shellProc(m_vertexCount[set()], s.vertices.data(), m_faceListLength[set()], s.faceList.data(),
                  m_edgeData ? &s.edges.data : nullptr, m_faceData ? &s.faces.data : nullptr,
                  m_vertexData ? &s.vertexAttrs.data : nullptr);
}

// Sizes the arrays for n entries and hands out raw pointers. Points and extrusions are always
// sized, the rest by flag; out.storage must be set beforehand.
void PolyPointSegsAccum::initialize(OutData& out, unsigned n) const {
  ZaGiPointSetStorage& s = *out.storage;
  s.points.resize(n);
  s.extrusions.resize(n);
  if (flags & kColors) s.colors.resize(n);
  if (flags & kTransparencies) s.transparencies.resize(n);
  if (flags & kNormals) s.normals.resize(n);
  if (flags & kMarkers) s.markers.resize(n);
  // An empty array is reported as null. The pointers are taken after all resizing, and a later
  // resize of the storage would invalidate them.
  const auto ptr = [](auto& v) { return v.empty() ? nullptr : v.data(); };
  out.points = ptr(s.points);
  out.extrusions = ptr(s.extrusions);
  out.colors = ptr(s.colors);
  out.transparencies = ptr(s.transparencies);
  out.normals = ptr(s.normals);
  out.markers = ptr(s.markers);
}
