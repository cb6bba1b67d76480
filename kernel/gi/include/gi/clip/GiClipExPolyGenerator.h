// Rebuilds a shell from the clipped faces of a shell, mesh or polygon: the
// faces go through the clip engine as contours whose vertices carry the
// input's vertex and edge numbers, and the kept pieces come back as one
// shell with the input's face, edge and vertex attributes. Edges made
// along the clip boundary are invisible. Two output sets: 0 visible, 1 the
// ghost (cut-away) part.
#pragma once

#include <cstdint>
#include <vector>

#include "gi/clip/GiOrthoClipperExHelpers.h"

class ZaGiEdgeData;
class ZaGiFaceData;
class ZaGiVertexData;

/// Lives for one primitive on a handler's stack. Clipping failures
/// propagate from the clip space; the destructor releases every polygon.
class ClipExPolyGenerator {
 public:
  enum Flags : std::uint32_t {
    kGhostSet = 0x1,
    kMarkersFromBase = 0x2,
    kSharedVisibility = 0x4,
    kMeshMode = 0x8,
    kReserved0 = 0x10,
    kReserved1 = 0x20,
    kFinalized0 = 0x40,
    kFinalized1 = 0x80,
  };

  /// With a face list of more than 7 entries the node's shared buffer is
  /// sized to `pointCount` and used as the vertex map.
  ClipExPolyGenerator(ZaGiClipExNode& node, std::int32_t faceListSize, std::int32_t pointCount,
                      const ZaGePoint3d* points, const ZaGiFaceData* faceData, const ZaGiEdgeData* edgeData,
                      const ZaGiVertexData* vertexData, std::uint32_t flags);
  ~ClipExPolyGenerator();
  ClipExPolyGenerator(const ClipExPolyGenerator&) = delete;
  ClipExPolyGenerator& operator=(const ClipExPolyGenerator&) = delete;

  /// Closes the current polygon and starts a new face, or a hole of the
  /// face before it.
  ExClip::PolygonChain* newPolygon(bool newFace);
  /// Appends input vertex `index` at `point` to the current polygon.
  void appendPolyPoint(const ZaGePoint3d& point, std::int32_t index);
  /// Records the input edges of the current polygon's vertices (`edges`, one
  /// per vertex, or consecutive numbers when null).
  void closePolygon(const std::int32_t* edges);
  /// Clips the polygons; true when something was cut. Without `sections`
  /// the clip space's section output is off for the call.
  bool clip(bool sections);
  /// Converts the polygons into the current set and releases them.
  ZaGiShmDataStorage& fillOutput();
  /// Moves the ghost pieces in place of the polygons.
  void takeGhosts();
  void initialize();
  void fillOptimizer(bool zero);
  /// Copies faces unclipped from a shell face list (`vertices` null: the
  /// input points).
  /// Throws ZaError(eInvalidInput) for an entry that runs past `end` or
  /// names a vertex out of range.
  void mergeShell(const std::int32_t* begin, const std::int32_t* end, std::uint32_t faceNo, std::uint32_t edgeNo,
                  const ZaGePoint3d* vertices);
  /// Copies mesh cells [first, end) unclipped; ZaError(eInvalidInput) for a
  /// mesh smaller than 2 x 2 or larger than the input.
  void mergeMesh(std::int32_t first, std::int32_t end, std::int32_t rows, std::int32_t cols, std::uint32_t faceNo,
                 const ZaGePoint3d* vertices);
  void finalize();
  /// Sends the current set as one shell.
  void dropShellPrimitive(ZaGiConveyorGeometry* dest);

  void setMeshEdgeCount(std::int32_t n) { m_meshEdgeCount = n; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  std::uint32_t flags() const { return m_flags; }
  ExClip::PolygonChainChain& polygons() { return m_polygons; }
  ExClip::PolygonChainChain& ghostPolygons() { return m_ghostPolygons; }
  std::int32_t vertexCount(int set) const { return m_vertexCount[set]; }
  std::int32_t faceListLength(int set) const { return m_faceListLength[set]; }
  ZaGiShmDataStorage& storage() { return m_node.shellStorage[set()]; }

 private:
  int set() const { return (m_flags & kGhostSet) ? 1 : 0; }
  std::int64_t* vertexMapHalf() { return m_vertexMap ? m_vertexMap + std::size_t(set()) * m_pointCount : nullptr; }
  /// The output index of input vertex v in the current set, -1 when not
  /// yet emitted or without a vertex map.
  std::int32_t mappedVertex(std::int32_t v);
  void remember(std::int32_t v, std::int32_t index);
  /// One point of a clipped polygon: its output index and edge attributes.
  void fillPoint(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point);
  void putVertex(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point);
  void putEdgeData(const ExClip::PolygonChain& polygon, const ExClip::ClipPointElem& point);
  void putDefaultEdge();
  void copyEdgeData(std::uint32_t k);
  void copyFaceData(std::uint32_t k);
  void putFakeFace(const ExClip::PolygonChain& polygon);
  /// Emits input vertex v with its input attributes, or its earlier index.
  void emitInputVertex(std::int32_t v, const ZaGePoint3d* vertices);
  void releaseAll();

  ZaGiClipExNode& m_node;
  ExClip::PolygonChainChain m_polygons;
  ExClip::PolygonChainChain m_ghostPolygons;
  ExClip::PolygonChain* m_current = nullptr;
  const ZaGePoint3d* m_points;
  const ZaGiFaceData* m_faceData;
  const ZaGiEdgeData* m_edgeData;
  const ZaGiVertexData* m_vertexData;
  std::int64_t* m_vertexMap = nullptr;
  std::int32_t m_meshEdgeCount = 0;
  std::int32_t m_vertexCount[2] = {0, 0};
  std::int32_t m_faceListLength[2] = {0, 0};
  std::int32_t m_faceCount = 0;
  std::int32_t m_pointCount;
  std::int32_t m_edgeCount = 0;
  std::uint32_t m_flags;
};

/// Sizes the output arrays of a clipped point set.
struct PolyPointSegsAccum {
  enum : std::uint32_t { kColors = 0x1, kTransparencies = 0x2, kNormals = 0x4, kMarkers = 0x8 };
  struct OutData {
    ZaGiPointSetStorage* storage = nullptr;
    ZaGePoint3d* points = nullptr;
    ZaCmEntityColor* colors = nullptr;
    ZaCmTransparency* transparencies = nullptr;
    ZaGeVector3d* normals = nullptr;
    ZaGeVector3d* extrusions = nullptr;
    std::int64_t* markers = nullptr;
  };
  std::uint32_t flags = 0;
  void initialize(OutData& out, unsigned n) const;
};
