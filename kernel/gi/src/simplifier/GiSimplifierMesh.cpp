// The simplifier's breakdown of meshes: filled grid faces as one shell of
// quadrilaterals, and the visible edges as two-point polylines.
#include "gi/simplifier/GiGeometrySimplifier.h"

#include <vector>

#include "runtime/gi/GiShellData.h"

namespace {
/// Edge visibilities of a mesh come row edges first (row by row, rows x
/// (columns - 1) of them), then column edges (column by column).
bool zaGiSimplifierMeshEdgeShown(const std::uint8_t* visible, std::size_t index) {
  // Without a visibility array every edge counts as shown.
  return visible == nullptr || visible[index] != 0;
}
}  // namespace

void ZaGiGeometrySimplifier::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                      const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                      const ZaGiVertexData* pVertexData) {
  if (rows < 1 || columns < 1 || vertexList == nullptr) return;
  bool drawEdges = true;
  // Faces need at least two rows and two columns; a single row or column falls through to the
  // wires. drawEdges is consulted only when the fill test succeeded, so an unfilled mesh always
  // gets its wires.
  if (rows > 1 && columns > 1 && shmFillMode(drawEdges)) {
    meshFacesAsShell(rows, columns, vertexList, pFaceData, pVertexData);
    if (!drawEdges) return;
  }
  meshWires(rows, columns, vertexList, pEdgeData ? pEdgeData->visibility() : nullptr);
}

void ZaGiGeometrySimplifier::meshFacesAsShell(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                              const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  std::vector<std::int32_t> faces;
  faces.reserve(std::size_t(rows - 1) * std::size_t(columns - 1) * 5);
  for (std::int32_t r = 0; r + 1 < rows; ++r)
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      // Vertices are stored row by row. In a mesh of 3 rows and 4 columns, the cell at r = 1, c =
      // 2 starts at 6 and becomes the quadrilateral 6, 7, 11, 10, which runs round the cell
      // without crossing.
      const std::int32_t at = r * columns + c;
      faces.insert(faces.end(), {4, at, at + 1, at + columns + 1, at + columns});
    }
  // No edge data goes with the shell, since meshWires applies the visibilities itself.
  shellProc(rows * columns, vertexList, std::int32_t(faces.size()), faces.data(), nullptr, pFaceData, pVertexData);
}

void ZaGiGeometrySimplifier::meshWires(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                       const std::uint8_t* visible) {
  // The column edges start after all row edges. A mesh of 3 rows and 4 columns has 9 row edges, at
  // 0 to 8, and 8 column edges, at 9 to 16, so a visibility array must hold 17 entries.
  const std::size_t cols = std::size_t(columns), rowEdges = std::size_t(rows) * (cols - 1);
  ZaGePoint3d segment[2];
  for (std::size_t r = 0; r < std::size_t(rows); ++r)
    for (std::size_t c = 0; c + 1 < cols; ++c)
      if (zaGiSimplifierMeshEdgeShown(visible, r * (cols - 1) + c)) {
        segment[0] = vertexList[r * cols + c], segment[1] = vertexList[r * cols + c + 1];
        polylineOut(2, segment);
      }
  for (std::size_t c = 0; c < cols; ++c)
    for (std::size_t r = 0; r + 1 < std::size_t(rows); ++r)
      if (zaGiSimplifierMeshEdgeShown(visible, rowEdges + c * (std::size_t(rows) - 1) + r)) {
        segment[0] = vertexList[r * cols + c], segment[1] = vertexList[(r + 1) * cols + c];
        polylineOut(2, segment);
      }
}
