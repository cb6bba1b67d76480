// The record a shell cutter fills while it cuts one shell: vertices, face
// list and every edge, face and vertex attribute the received shell came
// with, and the interpolation of vertex attributes for the points a cut makes.
#pragma once

#include <cstdint>
#include <vector>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/materials/GiMapper.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// One output shell of a cut. Surviving faces keep their attributes, edges
/// that are parts of received edges keep theirs, cut edges are invisible
/// with neutral attributes, and points the cut makes take attributes
/// interpolated in the face they were cut from.
///
/// Example: the triangle (0,0,0) (1,0,0) (0,1,0) with vertex normals
/// (0,0,1), (1,0,0), (0,0,1) cut at x = 0.5 gets the point (0.5,0,0) with
/// the normal (0.5, 0, 0.5): interpolated, not normalised.
class ZaGiShellData {
 public:
  ZaGiShellData(std::int32_t vertexCount, std::int32_t edgeCount, std::int32_t faceCount);
  ~ZaGiShellData();
  ZaGiShellData(const ZaGiShellData&) = delete;
  ZaGiShellData& operator=(const ZaGiShellData&) = delete;

  /// Points the records' fields at the arrays, null for an empty array;
  /// the edge visibilities only when some edge is invisible. The vertex
  /// orientation is left as the caller set it.
  void getData(ZaGiVertexData& vertexData, ZaGiEdgeData& edgeData, ZaGiFaceData& faceData) const;

  /// Appends the received edge's attributes; visibility 1 when none given.
  void putEdgeData(const ZaGiEdgeData* pEdgeData, std::int32_t edgeIndex);
  /// Appends the received face's attributes; nothing without face data.
  void putFaceData(const ZaGiFaceData* pFaceData, std::int32_t faceIndex);
  /// Appends a cut edge: neutral entries for each array the received edge
  /// data has, and always visibility 0.
  void putInvisibleEdgeData(const ZaGiEdgeData* pEdgeData);
  /// Appends the vertex attributes of a point cut from the face of `faceSize`
  /// indices into `vertexList`, interpolated in that face; nothing without
  /// vertex data.
  void putInvisibleVertData(const ZaGiVertexData* pVertexData, const ZaGePoint3d* vertexList,
                            const std::int32_t* face, std::int32_t faceSize, const ZaGePoint3d& point);
  /// Appends the attributes of received vertex `index` unchanged.
  void putVertData(const ZaGiVertexData* pVertexData, std::int32_t index);

  ZaArray<ZaGeVector3d> vertexNormals;
  ZaArray<ZaCmEntityColor> vertexColors;
  ZaArray<ZaGePoint3d> vertexMapping;
  ZaArray<std::uint16_t> edgeColors;
  ZaArray<ZaCmEntityColor> edgeTrueColors;
  ZaArray<ZaDbStub*> edgeLayers;
  ZaArray<ZaDbStub*> edgeLinetypes;
  ZaArray<std::int64_t> edgeMarkers;
  ZaArray<std::uint8_t> edgeVisibilities;
  ZaArray<std::uint16_t> faceColors;
  ZaArray<ZaCmEntityColor> faceTrueColors;
  ZaArray<ZaDbStub*> faceLayers;
  ZaArray<std::int64_t> faceMarkers;
  ZaArray<ZaGeVector3d> faceNormals;
  ZaArray<std::uint8_t> faceVisibilities;
  ZaArray<ZaDbStub*> faceMaterials;
  std::vector<ZaGiMapper> faceMappers;
  ZaArray<ZaCmTransparency> faceTransparencies;
  ZaArray<ZaGePoint3d> vertices;
  ZaArray<std::int32_t> faceList;
};

/// Weights of a point against the corners of a degenerate triangle: only
/// the two nearest corners count (a point on a corner takes it alone).
void linearIpl(const ZaGePoint3d& point, const ZaGePoint3d* corners, double* weights);

/// Three double components x, y, z.
struct InterpolateForGeClass {
  static constexpr int kComponents = 3;
  template <class T>
  static double get(const T& value, int c) {
    return c == 0 ? value.x : c == 1 ? value.y : value.z;
  }
  template <class T>
  static void set(T& value, int c, double d) {
    (c == 0 ? value.x : c == 1 ? value.y : value.z) = d;
  }
  template <class T>
  static T none() {
    return T(0, 0, 0);
  }
};

/// The red, green and blue channels (bits 16-23, 8-15, 0-7), rounded half
/// up; results carry the colour method kByColor.
struct InterpolateForCmEntityColor {
  static constexpr int kComponents = 3;
  static double get(const ZaCmEntityColor& value, int c) { return double((value.color() >> (16 - 8 * c)) & 0xFF); }
  static void set(ZaCmEntityColor& value, int c, double d);
  /// Colour bits 0.
  template <class T>
  static T none() {
    return T(ZaCmEntityColor::kByColor);
  }
};

/// The value of a per-vertex attribute at a point of a face.
template <class T, class Policy>
class InterpolateVertData {
 public:
  /// Collects the triangles the simplifier makes of one face: three
  /// vertex indices and one normal (zero when none is given) each.
  class Triangulator : public ZaGiGeometrySimplifier {
   public:
    Triangulator(std::int32_t vertexCount, const ZaGePoint3d* vertexList);
    /// Triangulates the face (count, indices...) without holes.
    void shellFaceOut(std::int32_t faceListSize, const std::int32_t* faceList, const ZaGeVector3d* pNormal);
    void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) override;
    std::vector<std::int32_t> indices;
    std::vector<ZaGeVector3d> normals;
  };

  static T interpolateForTriangle(const T* values, const ZaGePoint3d* vertexList, std::int32_t i0, std::int32_t i1,
                                  std::int32_t i2, const ZaGePoint3d& point);
  static T interpolateForPolygon(const T* values, const ZaGePoint3d* vertexList, std::int32_t count,
                                 const std::int32_t* indices, const ZaGePoint3d& point);
  /// The same over triangles made once for the face (a face cut at many
  /// points is triangulated only once).
  static T interpolateInTriangles(const T* values, const ZaGePoint3d* vertexList, const Triangulator& triangles,
                                  const ZaGePoint3d& point);
};
