// The per-edge and per-face data that travel with a shell or mesh: arrays
// the record points at but does not own, each null when not given.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"

class ZaCmEntityColor;
class ZaCmTransparency;
class ZaGeVector3d;

/// Per-edge data of a shell or mesh, one element per edge: for a shell in
/// face-list corner order, for a mesh the row edges first, then the column
/// edges. Visibility is 1 visible, 0 hidden; a selection marker of -1 is
/// none.
class ZaGiEdgeData {
 public:
  void setColors(const std::uint16_t* pColors) { m_pColors = pColors; }
  void setTrueColors(const ZaCmEntityColor* pColors) { m_pTrueColors = pColors; }
  void setLayers(ZaDbStub* const* pLayers) { m_pLayers = pLayers; }
  void setLinetypes(ZaDbStub* const* pLinetypes) { m_pLinetypes = pLinetypes; }
  void setSelectionMarkers(const std::int64_t* pMarkers) { m_pMarkers = pMarkers; }
  void setVisibility(const std::uint8_t* pVisibilities) { m_pVisibilities = pVisibilities; }
  const std::uint16_t* colors() const { return m_pColors; }
  const ZaCmEntityColor* trueColors() const { return m_pTrueColors; }
  ZaDbStub* const* layerIds() const { return m_pLayers; }
  ZaDbStub* const* linetypeIds() const { return m_pLinetypes; }
  const std::int64_t* selectionMarkers() const { return m_pMarkers; }
  const std::uint8_t* visibility() const { return m_pVisibilities; }

 private:
  const std::uint16_t* m_pColors = nullptr;
  const ZaCmEntityColor* m_pTrueColors = nullptr;
  ZaDbStub* const* m_pLayers = nullptr;
  ZaDbStub* const* m_pLinetypes = nullptr;
  const std::int64_t* m_pMarkers = nullptr;
  const std::uint8_t* m_pVisibilities = nullptr;
};

/// Per-face data of a shell or mesh, one element per face (a mesh's faces
/// row by row).
class ZaGiFaceData {
 public:
  void setColors(const std::uint16_t* pColors) { m_pColors = pColors; }
  void setTrueColors(const ZaCmEntityColor* pColors) { m_pTrueColors = pColors; }
  void setLayers(ZaDbStub* const* pLayers) { m_pLayers = pLayers; }
  void setNormals(const ZaGeVector3d* pNormals) { m_pNormals = pNormals; }
  void setSelectionMarkers(const std::int64_t* pMarkers) { m_pMarkers = pMarkers; }
  void setVisibility(const std::uint8_t* pVisibilities) { m_pVisibilities = pVisibilities; }
  void setMaterials(ZaDbStub* const* pMaterials) { m_pMaterials = pMaterials; }
  void setMappers(const ZaGiMapper* pMappers) { m_pMappers = pMappers; }
  void setTransparency(const ZaCmTransparency* pTransparencies) { m_pTransparencies = pTransparencies; }
  const std::uint16_t* colors() const { return m_pColors; }
  const ZaCmEntityColor* trueColors() const { return m_pTrueColors; }
  ZaDbStub* const* layerIds() const { return m_pLayers; }
  const ZaGeVector3d* normals() const { return m_pNormals; }
  const std::int64_t* selectionMarkers() const { return m_pMarkers; }
  const std::uint8_t* visibility() const { return m_pVisibilities; }
  ZaDbStub* const* materials() const { return m_pMaterials; }
  const ZaGiMapper* mappers() const { return m_pMappers; }
  const ZaCmTransparency* transparency() const { return m_pTransparencies; }

 private:
  const std::uint16_t* m_pColors = nullptr;
  const ZaCmEntityColor* m_pTrueColors = nullptr;
  ZaDbStub* const* m_pLayers = nullptr;
  const ZaGeVector3d* m_pNormals = nullptr;
  const std::int64_t* m_pMarkers = nullptr;
  const std::uint8_t* m_pVisibilities = nullptr;
  ZaDbStub* const* m_pMaterials = nullptr;
  const ZaGiMapper* m_pMappers = nullptr;
  const ZaCmTransparency* m_pTransparencies = nullptr;
};
