// Records the polylines, polygons and shells the prism intersector cuts a
// tessellated primitive into, so that it can decide afterwards whether the
// primitive passes whole or as its pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gi/GiConveyorGeometry.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Keeps copies of every call; `replay` makes them again in order.
class ZaGiPrismRecorder : public ZaGiConveyorGeometry {
 public:
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;

  // The node records only the pieces of broken-down primitives: curves
  // never reach the recorder.
  void circleProc(const ZaGePoint3d&, double, const ZaGeVector3d&, const ZaGeVector3d*) override {}
  void circularArcProc(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType,
                       const ZaGeVector3d*) override {}

  bool isEmpty() const { return m_records.empty(); }
  void clear() { m_records.clear(); }
  void replay(ZaGiConveyorGeometry& dest) const;

 private:
  enum class Kind { kPolyline, kPolygon, kShell };
  struct Record {
    Kind kind = Kind::kPolyline;
    std::vector<ZaGePoint3d> points;
    std::vector<std::int32_t> faces;
    std::vector<std::uint8_t> visibility;
    std::vector<ZaGeVector3d> faceNormals;
    ZaGeVector3d normal;
    ZaGeVector3d extrusion;
    bool hasNormal = false;
    bool hasExtrusion = false;
    std::int64_t marker = -1;
  };
  Record& add(Kind kind, std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
              const ZaGeVector3d* pExtrusion);
  static void replayShell(const Record& r, ZaGiConveyorGeometry& dest);
  std::vector<Record> m_records;
};
