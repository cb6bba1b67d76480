// MINIMAL VERSION of the conveyor geometry: the receivers that the fonts
// send their strokes and filled glyphs to and that the text conveyor
// forwards. The vectorizer core completes the class.
#pragma once

#include <cstdint>

#include "Gi.h"
#include "RxObject.h"

/// A geometry sink of the vectorizer pipeline: each primitive arrives in
/// model coordinates and is passed on down the conveyor.
class ZaGiConveyorGeometry {
 public:
  virtual ~ZaGiConveyorGeometry() = default;
  /// A polyline of `numPoints` vertices; `pNormal` and `pExtrusion` may be null.
  virtual void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                            const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) = 0;
  /// A full circle.
  virtual void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                          const ZaGeVector3d* pExtrusion) = 0;
  /// The circle through three points. Ignored by default.
  virtual void circleProc(const ZaGePoint3d& /*firstPoint*/, const ZaGePoint3d& /*secondPoint*/,
                          const ZaGePoint3d& /*thirdPoint*/, const ZaGeVector3d* /*pExtrusion*/) {}
  /// The arc about `center` from `startVector` over `sweepAngle`. Ignored by default.
  virtual void circularArcProc(const ZaGePoint3d& /*center*/, double /*radius*/, const ZaGeVector3d& /*normal*/,
                               const ZaGeVector3d& /*startVector*/, double /*sweepAngle*/, ZaGiArcType /*arcType*/,
                               const ZaGeVector3d* /*pExtrusion*/) {}
  /// An elliptic arc; `endPointOverrides` may be null. Ignored by default.
  virtual void ellipArcProc(const ZaGeEllipArc3d& /*ellipArc*/, const ZaGePoint3d* /*endPointOverrides*/,
                            ZaGiArcType /*arcType*/, const ZaGeVector3d* /*pExtrusion*/) {}
  /// The arc from `start` through `point` to `end`.
  virtual void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                               ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) = 0;
  /// A shell: `faceList` holds, per face, a vertex count (negative for a
  /// hole of the face before) and the vertex indices. Ignored by default.
  virtual void shellProc(std::int32_t /*numVertices*/, const ZaGePoint3d* /*vertexList*/,
                         std::int32_t /*faceListSize*/, const std::int32_t* /*faceList*/,
                         const ZaGiEdgeData* /*pEdgeData*/ = nullptr, const ZaGiFaceData* /*pFaceData*/ = nullptr,
                         const ZaGiVertexData* /*pVertexData*/ = nullptr) {}
};
