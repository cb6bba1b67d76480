#pragma once
// The pieces a clipper makes of a primitive it breaks down, held until it
// knows whether they or the primitive itself go on. Each call keeps its
// own copy of its data and the fill type in effect when it arrived.
#include <functional>
#include <vector>

#include "runtime/gi/GiConveyorGeometry.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiConveyorContext;
class ZaGiSubEntityTraits;

class ZaGiClipPieceRecorder : public ZaGiConveyorGeometry {
 public:
  /// `pTraits` (may be null) is read for the fill type of each call.
  void attach(ZaGiConveyorContext* pCtx, ZaGiSubEntityTraits* pTraits) { m_pCtx = pCtx, m_pTraits = pTraits; }
  void clear() { m_calls.clear(); }
  bool isEmpty() const { return m_calls.empty(); }
  /// Plays the calls in order into `dest`, setting each call's fill type
  /// (and telling the context) where it differs, and the current one back.
  void play(ZaGiConveyorGeometry& dest) const;

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint, const ZaGePoint3d& thirdPoint,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;

 private:
  struct Call {
    std::int32_t fillType = 0;
    std::function<void(ZaGiConveyorGeometry&)> replay;
  };
  void add(std::function<void(ZaGiConveyorGeometry&)> replay);

  ZaGiConveyorContext* m_pCtx = nullptr;
  ZaGiSubEntityTraits* m_pTraits = nullptr;
  std::vector<Call> m_calls;
};
