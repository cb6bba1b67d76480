// The edge collector and the polyface mesh of a shell.
#include "DwfW3dShells.h"

#include <cmath>

namespace KV_DWF_IMPORT {

// Finds the face normals, averaged vertex normals and visible sides of a shell, and builds a
// polyface mesh from its triangles. Faces go through addFace first; the shell kind, the edge flags
// and the mesh are then read from the collector. A later face can change the visibility of a side
// already recorded, so results count only after the last face. The collector refers to the
// caller's vertices without copying them, so they must outlive it unchanged.
EdgeDataCollector_::EdgeDataCollector_(const std::vector<ZaGePoint3d>& vertices)
    : m_vertices(vertices), m_vertexNormals(vertices.size()), m_vertexNormalCounts(vertices.size(), 0) {}

std::uint64_t EdgeDataCollector_::key(std::int64_t a, std::int64_t b) {
  // The larger index goes into the upper half, so both directions of a side share one entry: (2,
  // 5) and (5, 2) both give 5 << 32 | 2.
  const std::uint64_t hi = std::uint64_t(std::max(a, b)), lo = std::uint64_t(std::min(a, b));
  return hi << 32 | (lo & 0xFFFFFFFFu);
}

const EdgeDataCollector_::EdgeData* EdgeDataCollector_::edge(std::uint64_t k) const {
  const auto it = m_edges.find(k);
  return it == m_edges.end() ? nullptr : &it->second;
}

void EdgeDataCollector_::averageInto(std::int32_t vertex, const ZaGeVector3d& normal) {
  ZaGeVector3d& average = m_vertexNormals[std::size_t(vertex)];
  int& count = m_vertexNormalCounts[std::size_t(vertex)];
  if (count == 0) {
    average = normal, count = 1;
  } else if (average.isEqualTo(normal)) {
    ++count;
  } else {
    normalsDiffer = true;
    // The old mean weighs as much as the normals in it: two of (0, 0, 1) and one of (1, 0, 0) give
    // (1/3, 0, 2/3).
    average = (average * count + normal) / (count + 1);
    ++count;
    // Opposite normals cancel out; the vertex then starts afresh with the next normal, while
    // normalsDiffer stays set.
    if (average.length() <= ZaGeContext::gTol.equalVector()) average = ZaGeVector3d(), count = 0;
  }
}

bool EdgeDataCollector_::addFace(int n, const std::int32_t* indices) {
  for (int i = 0; i < n; ++i)
    if (indices[i] < 0 || std::size_t(indices[i]) >= m_vertices.size()) return false;
  const int f = int(m_faceNormals.size());
  m_faceNormals.push_back(ZaGeVector3d());
  // The zero normal is stored even for a face without sides, so face numbers keep matching their
  // places in m_faceNormals.
  if (n <= 2) return true;
  const ZaGePoint3d& p0 = m_vertices[std::size_t(indices[0])];
  ZaGeVector3d normal = (m_vertices[std::size_t(indices[1])] - p0).crossProduct(m_vertices[std::size_t(indices[2])] - p0);
  const bool degenerate = normal.length() <= ZaGeContext::gTol.equalVector();
  if (!degenerate) normal = normal / normal.length();
  m_faceNormals[std::size_t(f)] = degenerate ? ZaGeVector3d() : normal;
  for (int i = 0; i < n; ++i) {
    const std::int32_t a = indices[i], b = indices[(i + 1) % n];
    const std::uint64_t k = key(a, b);
    EdgeData& e = m_edges[k];
    m_edgeKeys.push_back(k);
    e.faces.push_back(f);
    if (degenerate) {
      e.visible = true;
      continue;
    }
    averageInto(a, normal);
    // A side of a single face keeps its default and stays visible, which draws the outline of an
    // open shell.
    if (e.faces.size() < 2) continue;
    e.visible = false;
    for (std::size_t j = 0; j + 1 < e.faces.size(); ++j) {
      const ZaGeVector3d& other = m_faceNormals[std::size_t(e.faces[j])];
      if (other.length() <= ZaGeContext::gTol.equalVector()) {
        e.visible = true;
        break;
      }
      // One earlier face beyond the threshold of about 30 degrees is enough: sides meeting at 90
      // degrees show, at 10 they do not.
      if (std::fabs(normal.angleTo(other)) > angleThreshold) e.visible = true;
    }
  }
  return true;
}

std::vector<bool> EdgeDataCollector_::edgeFlags() const {
  std::vector<bool> flags;
  bool all = true;
  for (std::uint64_t k : m_edgeKeys) {
    const bool visible = m_edges.at(k).visible;
    flags.push_back(visible);
    all = all && visible;
  }
  if (all) flags.clear();
  return flags;
}

DwfShellKind dwfShellKind(const EdgeDataCollector_& collector, std::size_t points) {
  return collector.normalsDiffer || points > 32766 ? DwfShellKind::kSubDMesh : DwfShellKind::kPolyFaceMesh;
}

ZaSmartPtr<ZaDbPolyFaceMesh> toZaDbPolyFaceMesh(const std::vector<ZaGePoint3d>& vertices,
                                                const std::vector<W3dTriangle>& faces,
                                                const EdgeDataCollector_* collector) {
  // The limit keeps the 16-bit vertex numbers below in range: the last index, 32765, becomes
  // 32766.
  if (vertices.size() > 32766) return ZaSmartPtr<ZaDbPolyFaceMesh>();
  ZaSmartPtr<ZaDbPolyFaceMesh> mesh(new ZaDbPolyFaceMesh, kZaRxObjAttach);
  for (const ZaGePoint3d& p : vertices) {
    ZaSmartPtr<ZaDbPolyFaceMeshVertex> v(new ZaDbPolyFaceMeshVertex(p), kZaRxObjAttach);
    mesh->appendVertex(v.get());
  }
  for (const W3dTriangle& t : faces) {
    if (t[0] < 0 || t[1] < 0 || t[2] < 0 || std::size_t(std::max({t[0], t[1], t[2]})) >= vertices.size()) continue;
    ZaSmartPtr<ZaDbFaceRecord> record(new ZaDbFaceRecord, kZaRxObjAttach);
    // Vertex numbers in a face record count from 1.
    for (int j = 0; j < 3; ++j) record->setVertexAt(j, std::int16_t(t[std::size_t(j)] + 1));
    if (collector)
      for (int j = 0; j < 3; ++j)
        if (const auto* e = collector->edge(EdgeDataCollector_::key(t[std::size_t(j)], t[std::size_t((j + 1) % 3)])))
          e->visible ? record->makeEdgeVisibleAt(j) : record->makeEdgeInvisibleAt(j);
    mesh->appendFaceRecord(record.get());
  }
  return mesh;
}

}  // namespace KV_DWF_IMPORT
