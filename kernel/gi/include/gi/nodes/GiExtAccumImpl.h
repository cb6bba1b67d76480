// The extents accumulator as the clipper and other nodes embed it.
#pragma once

#include "gi/conveyor/GiConveyorContextWrapper.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "geometry/basics/ZaGeExtents3d.h"

/// Circles, arcs and ellipses are bounded analytically; polylines,
/// polygons, shells and meshes by their vertices; text and shapes by the
/// font metrics of the drawing context; images by their frame. Infinite
/// lines and metafiles add nothing. NURBS curves and start-vector circles
/// are sampled by the simplifier part, whose samples come back here.
/// Lightweight polylines: see `plineProc`.
class ZaGiExtAccumImpl : public ZaGiConveyorNodeImpl<ZaGiExtAccumImpl, ZaGiExtAccum>, public ZaGiGeometrySimplifier {
 public:
  /// Bit of the simplifier flags: a polyline with arc segments was met.
  static constexpr std::uint32_t kPlineContainsBulges = 0x100;

  /// The context the simplifier part sees: draw-context flags 0x40 and
  /// 0x100 masked off, everything else forwarded.
  class ZaGiConveyorContextWrapperItl : public ZaGiConveyorContextWrapper {
   public:
    std::uint32_t drawContextFlags() const override { return m_pWrappedContext->drawContextFlags() & 0xFFFFFEBFu; }
  };

  ZaGiConveyorGeometry* optionalGeometry() { return static_cast<ZaGiGeometrySimplifier*>(this); }

  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  ZaGiConveyorGeometry& geometry() override { return *this; }
  bool getExtents(ZaGeExtents3d& extents) const override;
  void resetExtents(const ZaGeExtents3d& newExtents) override;
  void addExtents(const ZaGeExtents3d& extents) override;
  bool plineContainBulges() const override { return (m_simplifierFlags & kPlineContainsBulges) != 0; }

  /// Thin polylines by their segments' exact geometry, wide ones by their
  /// outlines (wide arcs sampled at the circle deviation); with a
  /// thickness the box is extruded.
  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override;
  void xlineProc(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  void rayProc(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  void metafileProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                    bool) override {}
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                const ZaGeVector3d* pExtrusion) override;
  void textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                 const ZaGeVector3d* pExtrusion, const ZaGeExtents3d* extentsBox) override;
  void shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) override;
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override;

 private:
  void addPoint(const ZaGePoint3d& p);
  void merge(const ZaGeExtents3d& box);
  void mergeExtruded(ZaGeExtents3d box, const ZaGeVector3d* pExtrusion);
  void mergeFramed(const ZaGePoint3d& minPoint, const ZaGePoint3d& maxPoint, const ZaGePoint3d& position,
                   const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGeVector3d* pExtrusion);
  void mergeArcWithCenter(const ZaGeCircArc3d& arc, ZaGiArcType arcType, const ZaGeVector3d* pExtrusion);
  void mergeThreePoints(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                        const ZaGeVector3d* pExtrusion);
  bool edgeExtentsFromHatch(const ZaGeMatrix3d* pXform, bool& skipSampled);

  ZaGeExtents3d m_accumExtents;
  ZaGiConveyorContextWrapperItl m_contextWrapper;
};
