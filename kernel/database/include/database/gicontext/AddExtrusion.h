// The conveyor node that gives shape-font text its thickness: it passes
// curves on with its own extrusion vector and drops everything else.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"

/// Enabled exactly when it holds an extrusion: an enabled node takes its
/// sources' geometry, a disabled one lets it pass untouched to the
/// destination. As a sink it forwards circles, circular arcs, elliptic
/// arcs and polylines with the extrusion replaced by its own vector.
///
/// A run-time object without a registered class of its own: embed it as
/// `ZaStaticRxObject<AddExtrusion>`.
class AddExtrusion : public ZaGiConveyorNodeImpl<AddExtrusion, ZaGiConveyorNode>, public ZaGiConveyorGeometry {
 public:
  /// `pExtrusion` (kept by pointer, may be null) must outlive the node.
  explicit AddExtrusion(const ZaGeVector3d* pExtrusion = nullptr) : m_pExtrusion(pExtrusion) {}

  /// The node itself while it holds an extrusion, else null (transparent).
  ZaGiConveyorGeometry* optionalGeometry() { return m_pExtrusion ? this : nullptr; }

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;

 private:
  const ZaGeVector3d* m_pExtrusion;
};
