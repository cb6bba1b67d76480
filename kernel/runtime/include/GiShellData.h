// MINIMAL VERSION of the per-edge and per-face data that travel with a
// shell: only the edge visibilities and the face normals that filled text
// sends. The vectorizer core completes the classes.
#pragma once

#include <cstdint>

#include "Gi.h"

class ZaGeVector3d;

/// Per-edge data of a shell: one visibility byte per edge (1 visible,
/// 0 hidden), in face-list order; null when not given.
class ZaGiEdgeData {
 public:
  void setVisibility(const std::uint8_t* pVisibilities) { m_pVisibilities = pVisibilities; }
  const std::uint8_t* visibility() const { return m_pVisibilities; }

 private:
  const std::uint8_t* m_pVisibilities = nullptr;
};

/// Per-face data of a shell: one normal per face; null when not given.
class ZaGiFaceData {
 public:
  void setNormals(const ZaGeVector3d* pNormals) { m_pNormals = pNormals; }
  const ZaGeVector3d* normals() const { return m_pNormals; }

 private:
  const ZaGeVector3d* m_pNormals = nullptr;
};
