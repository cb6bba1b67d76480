// Shells of the 3D model as polyface meshes: the edge collector that finds
// face normals, averaged vertex normals and the creases a mesh shows, and
// the mesh built from a shell's triangles.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "dwf/w3d/DwfW3dReader.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace KV_DWF_IMPORT {

/// Face normals, vertex normals and crease edges of a shell's faces.
class EdgeDataCollector_ {
 public:
  struct EdgeData {
    std::vector<int> faces;
    bool visible = true;
  };
  explicit EdgeDataCollector_(const std::vector<ZaGePoint3d>& vertices);
  /// Adds a face of `n` vertex indices; false for an index outside the
  /// vertices (nothing of the face is recorded then).
  bool addFace(int n, const std::int32_t* indices);
  static std::uint64_t key(std::int64_t a, std::int64_t b);
  /// One flag per recorded face side, in the order the sides came; empty
  /// when every side is visible.
  std::vector<bool> edgeFlags() const;
  const EdgeData* edge(std::uint64_t k) const;

  bool normalsDiffer = false;
  double angleThreshold = 0.5235987756666667;

 private:
  void averageInto(std::int32_t vertex, const ZaGeVector3d& normal);
  const std::vector<ZaGePoint3d>& m_vertices;
  std::vector<std::uint64_t> m_edgeKeys;
  std::vector<ZaGeVector3d> m_faceNormals, m_vertexNormals;
  std::vector<int> m_vertexNormalCounts;
  std::map<std::uint64_t, EdgeData> m_edges;
};

/// What a shell becomes.
enum class DwfShellKind { kPolyFaceMesh, kSubDMesh };

/// The kind the shell's faces ask for: a sub-division mesh when its
/// vertices meet faces of different normals or it has more than 32,766
/// points, else a polyface mesh.
DwfShellKind dwfShellKind(const EdgeDataCollector_& collector, std::size_t points);

/// A polyface mesh of the points and triangles, its sides visible where
/// the collector shows them (all visible without one). Null for more than
/// 32,766 points.
ZaSmartPtr<ZaDbPolyFaceMesh> toZaDbPolyFaceMesh(const std::vector<ZaGePoint3d>& vertices,
                                                const std::vector<W3dTriangle>& faces,
                                                const EdgeDataCollector_* collector);

}  // namespace KV_DWF_IMPORT
