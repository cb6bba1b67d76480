// The shell data a clipper builds for one output shell: the vertices, the
// face list and the per-edge, per-face and per-vertex attribute arrays,
// with the data records of the geometry interface pointing into them.
#pragma once

#include <cstdint>
#include <vector>

#include "gi/materials/GiMapper.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// The arrays behind a `ZaGiEdgeData`.
struct ZaGiEdgeDataStorage {
  std::vector<std::uint16_t> colors;
  std::vector<ZaCmEntityColor> trueColors;
  std::vector<ZaDbStub*> layers;
  std::vector<ZaDbStub*> linetypes;
  std::vector<std::int64_t> markers;
  std::vector<std::uint8_t> visibility;
  ZaGiEdgeData data;

  /// Reserves n entries in each array that `pData` has.
  void reserveArrays(const ZaGiEdgeData* pData, unsigned n);
  /// Points the record at each array `pInput` has that is not empty.
  void publish(const ZaGiEdgeData* pInput);
  void clear();
};

/// The arrays behind a `ZaGiFaceData`.
struct ZaGiFaceDataStorage {
  std::vector<std::uint16_t> colors;
  std::vector<ZaCmEntityColor> trueColors;
  std::vector<ZaDbStub*> layers;
  std::vector<std::int64_t> markers;
  std::vector<ZaGeVector3d> normals;
  std::vector<std::uint8_t> visibility;
  std::vector<ZaDbStub*> materials;
  std::vector<ZaGiMapper> mappers;
  std::vector<ZaCmTransparency> transparencies;
  ZaGiFaceData data;

  /// Reserves n entries in each array that `pData` has.
  void reserveArrays(const ZaGiFaceData* pData, unsigned n);
  void publish(const ZaGiFaceData* pInput);
  void clear();
};

/// The arrays behind a `ZaGiVertexData`.
struct ZaGiVertexDataStorage {
  std::vector<ZaGeVector3d> normals;
  std::vector<ZaCmEntityColor> trueColors;
  std::vector<ZaGePoint3d> mappingCoords;
  ZaGiVertexData data;

  void reserveArrays(const ZaGiVertexData* pData, unsigned n);
  /// Also copies the input's orientation.
  void publish(const ZaGiVertexData* pInput);
  void clear();
};

/// One output shell.
struct ZaGiShmDataStorage {
  std::vector<ZaGePoint3d> vertices;
  std::vector<std::int32_t> faceList;
  ZaGiEdgeDataStorage edges;
  ZaGiFaceDataStorage faces;
  ZaGiVertexDataStorage vertexAttrs;

  /// Empties every array and clears the three records.
  void clear();
};

/// The point, attribute and extrusion arrays of a point set a clipper
/// thins out.
struct ZaGiPointSetStorage {
  std::vector<ZaGePoint3d> points;
  std::vector<ZaCmEntityColor> colors;
  std::vector<ZaCmTransparency> transparencies;
  std::vector<ZaGeVector3d> normals;
  std::vector<ZaGeVector3d> extrusions;
  std::vector<std::int64_t> markers;
};
