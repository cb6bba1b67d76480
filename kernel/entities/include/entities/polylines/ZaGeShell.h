// One shell (vertices, a face list and per-edge and per-face attributes)
// collected while an entity walks its own data, then handed to a geometry
// sink in a single shell call.
#pragma once

#include <cstdint>

#include "gi/materials/GiMapper.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiGeometry;
class ZaDbStub;

class ZaGeShell {
 public:
  void addVertex(const ZaGePoint3d& p) { vertices.append(p); }
  /// Opens a face (a hole when `hole`): its count entry starts at 1 or -1.
  void startFace(bool hole = false);
  /// Adds corner |n| - 1 (n is 1-based) and an edge visible when n > 0.
  void addFaceVertex(std::int32_t n);
  /// Sets the open face's count to the corners added; nothing when none is
  /// open.
  void endFace();
  /// One shell call: edge and face data records always, pointing at the
  /// attribute arrays that are not empty; vertex data only when the vertex
  /// mapping coordinates or normals are given.
  void draw(ZaGiGeometry& geometry) const;

  std::int32_t currentFace = -1;
  ZaArray<ZaGePoint3d> vertices;
  ZaArray<std::int32_t> faceList;
  ZaArray<std::uint16_t> edgeColors;
  ZaArray<ZaCmEntityColor> edgeTrueColors;
  ZaArray<ZaDbStub*> edgeLayers;
  ZaArray<ZaDbStub*> edgeLinetypes;
  ZaArray<std::int64_t> edgeMarkers;
  ZaArray<std::uint8_t> edgeVisibilities;
  ZaArray<std::uint16_t> faceColors;
  ZaArray<ZaCmEntityColor> faceTrueColors;
  ZaArray<ZaDbStub*> faceLayers;
  ZaArray<ZaGeVector3d> faceNormals;
  ZaArray<std::int64_t> faceMarkers;
  ZaArray<std::uint8_t> faceVisibilities;
  ZaArray<ZaDbStub*> faceMaterials;
  ZaArray<ZaGiMapper> faceMappers;
  ZaArray<ZaCmTransparency> faceTransparencies;
  ZaArray<ZaGePoint3d> vertexMappingCoords;
  ZaArray<ZaGeVector3d> vertexNormals;
};
