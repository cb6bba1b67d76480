// MINIMAL VERSION of the conveyor geometry: only the three receivers that
// the fonts send their strokes to. The vectorizer core completes the class.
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
  /// The arc from `start` through `point` to `end`.
  virtual void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                               ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) = 0;
};
