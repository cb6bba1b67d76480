// The shell builder.
#include "ZaGeShell.h"

#include "GiGeometry.h"
#include "GiShellData.h"

// Builds the face list that a geometry sink reads: a signed vertex count, then that many
// zero-based indices. A face goes through startFace, addFaceVertex and endFace in that order, and
// draw passes the finished arrays on.
void ZaGeShell::startFace(bool hole) {
  currentFace = std::int32_t(faceList.length());
  faceList.append(hole ? -1 : 1);
}

void ZaGeShell::addFaceVertex(std::int32_t n) {
  edgeVisibilities.append(n > 0 ? 1 : 0);
  faceList.append((n < 0 ? -n : n) - 1);
}

void ZaGeShell::endFace() {
  if (currentFace < 0) return;
  // Until here the slot held only the sign. With the face at 0 and three vertices added, it
  // becomes 1 * (4 - 0 - 1) = 3, or -3 for a hole.
  faceList[unsigned(currentFace)] *= std::int32_t(faceList.length()) - currentFace - 1;
  currentFace = -1;
}

void ZaGeShell::draw(ZaGiGeometry& geometry) const {
  ZaGiEdgeData edges;
  if (!edgeVisibilities.isEmpty()) edges.setVisibility(edgeVisibilities.data());
  ZaGiFaceData faces;
  if (!faceNormals.isEmpty()) faces.setNormals(faceNormals.data());
  geometry.shell(std::int32_t(vertices.length()), vertices.data(), std::int32_t(faceList.length()), faceList.data(),
                 &edges, &faces, nullptr);
}
