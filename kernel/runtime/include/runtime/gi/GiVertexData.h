// Per-vertex data of a shell or mesh.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"

class ZaCmEntityColor;
class ZaGePoint3d;
class ZaGeVector3d;

/// How the vertex loops of a shell turn.
enum ZaGiOrientationType : std::int32_t {
  kZaGiCounterClockwise = -1,
  kZaGiNoOrientation = 0,
  kZaGiClockwise = 1,
};

/// Optional arrays of one element per vertex: normals, true colours and
/// mapping coordinates (channel 0 only), with the loops' orientation. A
/// missing array is a null pointer; the record points at arrays it does
/// not own.
class ZaGiVertexData {
 public:
  void setNormals(const ZaGeVector3d* pNormals) { m_pNormals = pNormals; }
  const ZaGeVector3d* normals() const { return m_pNormals; }
  void setOrientationFlag(ZaGiOrientationType orientation) { m_orientation = orientation; }
  ZaGiOrientationType orientationFlag() const { return m_orientation; }
  void setTrueColors(const ZaCmEntityColor* pColors) { m_pTrueColors = pColors; }
  const ZaCmEntityColor* trueColors() const { return m_pTrueColors; }
  void setMappingCoords(const ZaGePoint3d* pCoords) { m_pMappingCoords = pCoords; }
  const ZaGePoint3d* mappingCoords() const { return m_pMappingCoords; }

 private:
  const ZaGeVector3d* m_pNormals = nullptr;
  ZaGiOrientationType m_orientation = kZaGiNoOrientation;
  const ZaCmEntityColor* m_pTrueColors = nullptr;
  const ZaGePoint3d* m_pMappingCoords = nullptr;
};
