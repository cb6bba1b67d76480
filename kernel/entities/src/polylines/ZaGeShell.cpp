// The shell builder.
#include "entities/polylines/ZaGeShell.h"

#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"

// Builds a shell's face list one face at a time, then passes it on for drawing with the colours,
// normals and other traits that were filled in. A face opens with a slot holding just its sign,
// its vertices follow, and closing multiplies the slot by their count, so the three calls must
// keep that order.
void ZaGeShell::startFace(bool hole) {
  currentFace = std::int32_t(faceList.length());
  faceList.append(hole ? -1 : 1);
}

// The sign carries the edge's visibility and the number counts from one: -5 stores index 4 with a
// hidden edge.
void ZaGeShell::addFaceVertex(std::int32_t n) {
  edgeVisibilities.append(n > 0 ? 1 : 0);
  faceList.append((n < 0 ? -n : n) - 1);
}

void ZaGeShell::endFace() {
  if (currentFace < 0) return;
  // With the slot at 0 and four indices after it, 5 - 0 - 1 gives 4, or -4 for a hole.
  faceList[unsigned(currentFace)] *= std::int32_t(faceList.length()) - currentFace - 1;
  currentFace = -1;
}

// The empty arrays give null pointers (ZaArray::data).
void ZaGeShell::draw(ZaGiGeometry& geometry) const {
  ZaGiEdgeData edges;
  edges.setColors(edgeColors.data());
  edges.setTrueColors(edgeTrueColors.data());
  edges.setLayers(edgeLayers.data());
  edges.setLinetypes(edgeLinetypes.data());
  edges.setSelectionMarkers(edgeMarkers.data());
  edges.setVisibility(edgeVisibilities.data());
  ZaGiFaceData faces;
  faces.setColors(faceColors.data());
  faces.setTrueColors(faceTrueColors.data());
  faces.setLayers(faceLayers.data());
  faces.setNormals(faceNormals.data());
  faces.setSelectionMarkers(faceMarkers.data());
  faces.setVisibility(faceVisibilities.data());
  faces.setMaterials(faceMaterials.data());
  faces.setMappers(faceMappers.data());
  faces.setTransparency(faceTransparencies.data());
  ZaGiVertexData vertexData;
  vertexData.setMappingCoords(vertexMappingCoords.data());
  vertexData.setNormals(vertexNormals.data());
  const bool withVertexData = !vertexMappingCoords.isEmpty() || !vertexNormals.isEmpty();
  geometry.shell(std::int32_t(vertices.length()), vertices.data(), std::int32_t(faceList.length()), faceList.data(),
                 &edges, &faces, withVertexData ? &vertexData : nullptr);
}
