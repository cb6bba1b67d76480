// The geometry sink of every conveyor stage: the vectorizer sends drawable
// output into it, each conveyor node implements it on its input side and
// calls it on its output side, and output devices implement it last.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaCmEntityColor;
class ZaCmTransparency;
class ZaGeBoundBlock3d;
class ZaGiPointCloudFilter;
class ZaGiMetafile;

/// Every primitive arrives in the coordinates of the stage that sends it.
/// Points are passed by constant reference when single and as arrays when
/// several; pointers documented as optional may be null.
///
/// The operations a full sink must draw (polylines, circles, three-point
/// arcs) are abstract. The other primitives the base ignores, so that sinks
/// that only take a few of them (font receivers, measuring nodes) stay small;
/// `ZaGiEmptyGeometry` of the geometry-interface library drops everything.
/// The defaults that decompose a call (`circleProc2`, `textProc2`,
/// `xlineProc2`, `rayProc2`, `ttfPolyDrawProc`) forward to the object's own
/// virtual operations, so an override downstream is honoured.
///
/// The four fall-back decompositions (`polypointProc2`, `polyPolygonProc2`,
/// `rowOfDotsProc2`, `pointCloudProc2`) are defined by the
/// geometry-interface library; only code linked with it may call them.
class ZaGiConveyorGeometry {
 public:
  virtual ~ZaGiConveyorGeometry() = default;

  /// A lightweight polyline, `numSegs` segments from `fromIndex` (0 = all).
  virtual void plineProc(const ZaGiPolyline& /*polyline*/, const ZaGeMatrix3d* /*pXfm*/, std::uint32_t /*fromIndex*/,
                         std::uint32_t /*numSegs*/) {}
  /// A polyline of `numPoints` vertices; `pNormal` and `pExtrusion` may be null.
  virtual void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                            const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) = 0;
  virtual void polygonProc(std::int32_t /*numPoints*/, const ZaGePoint3d* /*vertexList*/,
                           const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* /*pExtrusion*/) {}
  virtual void xlineProc(const ZaGePoint3d& /*firstPoint*/, const ZaGePoint3d& /*secondPoint*/) {}
  virtual void rayProc(const ZaGePoint3d& /*basePoint*/, const ZaGePoint3d& /*throughPoint*/) {}
  virtual void meshProc(std::int32_t /*rows*/, std::int32_t /*columns*/, const ZaGePoint3d* /*vertexList*/,
                        const ZaGiEdgeData* /*pEdgeData*/, const ZaGiFaceData* /*pFaceData*/,
                        const ZaGiVertexData* /*pVertexData*/) {}
  /// A shell: `faceList` holds, per face, a vertex count (negative for a
  /// hole of the face before) and the vertex indices.
  virtual void shellProc(std::int32_t /*numVertices*/, const ZaGePoint3d* /*vertexList*/,
                         std::int32_t /*faceListSize*/, const std::int32_t* /*faceList*/,
                         const ZaGiEdgeData* /*pEdgeData*/ = nullptr, const ZaGiFaceData* /*pFaceData*/ = nullptr,
                         const ZaGiVertexData* /*pVertexData*/ = nullptr) {}
  /// A full circle.
  virtual void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                          const ZaGeVector3d* pExtrusion) = 0;
  /// A full circle starting in the direction of `startVector`; by default
  /// the start vector is dropped.
  virtual void circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                           const ZaGeVector3d& /*startVector*/, const ZaGeVector3d* pExtrusion) {
    circleProc(center, radius, normal, pExtrusion);
  }
  /// The circle through three points.
  virtual void circleProc(const ZaGePoint3d& /*firstPoint*/, const ZaGePoint3d& /*secondPoint*/,
                          const ZaGePoint3d& /*thirdPoint*/, const ZaGeVector3d* /*pExtrusion*/) {}
  /// The arc about `center` from `startVector` over `sweepAngle`.
  virtual void circularArcProc(const ZaGePoint3d& /*center*/, double /*radius*/, const ZaGeVector3d& /*normal*/,
                               const ZaGeVector3d& /*startVector*/, double /*sweepAngle*/, ZaGiArcType /*arcType*/,
                               const ZaGeVector3d* /*pExtrusion*/) {}
  /// The arc from `start` through `point` to `end`.
  virtual void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                               ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) = 0;
  /// An elliptic arc; `endPointOverrides` (two points replacing the first
  /// and last sample) may be null.
  virtual void ellipArcProc(const ZaGeEllipArc3d& /*ellipArc*/, const ZaGePoint3d* /*endPointOverrides*/,
                            ZaGiArcType /*arcType*/, const ZaGeVector3d* /*pExtrusion*/) {}
  virtual void nurbsProc(const ZaGeNurbCurve3d& /*nurbsCurve*/) {}
  virtual void textProc(const ZaGePoint3d& /*position*/, const ZaGeVector3d& /*direction*/,
                        const ZaGeVector3d& /*upVector*/, const wchar_t* /*msg*/, std::int32_t /*length*/,
                        bool /*raw*/, const ZaGiTextStyle* /*pTextStyle*/, const ZaGeVector3d* /*pExtrusion*/) {}
  /// Text with its box; by default the box is dropped.
  virtual void textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                         const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                         const ZaGeVector3d* pExtrusion, const ZaGeExtents3d* /*extentsBox*/) {
    textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  }
  virtual void shapeProc(const ZaGePoint3d& /*position*/, const ZaGeVector3d& /*direction*/,
                         const ZaGeVector3d& /*upVector*/, std::int32_t /*shapeNumber*/,
                         const ZaGiTextStyle* /*pTextStyle*/, const ZaGeVector3d* /*pExtrusion*/) {}
  virtual void rasterImageProc(const ZaGePoint3d& /*origin*/, const ZaGeVector3d& /*u*/, const ZaGeVector3d& /*v*/,
                               const ZaGiRasterImage* /*pImage*/, const ZaGePoint2d* /*uvBoundary*/,
                               std::uint32_t /*numBoundPts*/, bool /*transparency*/, double /*brightness*/,
                               double /*contrast*/, double /*fade*/) {}
  virtual void metafileProc(const ZaGePoint3d& /*origin*/, const ZaGeVector3d& /*u*/, const ZaGeVector3d& /*v*/,
                            const ZaGiMetafile* /*pMetafile*/, bool /*dcAligned*/, bool /*allowClipping*/) {}
  /// The infinite line through `basePoint` along `direction`: by default
  /// `xlineProc`(base, base + direction).
  virtual void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction);
  /// The ray from `basePoint` along `direction`: by default
  /// `rayProc`(base, base + direction).
  virtual void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction);
  /// Two corner points of a box; does nothing by default.
  virtual void setExtentsProc(const ZaGePoint3d* /*points*/, bool /*transform*/ = true) {}
  /// 0 by default.
  virtual std::int32_t ttfCharProcFlags() const { return 0; }
  /// False by default: the character is not drawn here.
  virtual bool ttfCharProc(wchar_t /*character*/, bool /*raw*/, const ZaGePoint3d& /*position*/,
                           const ZaGeBoundBlock3d* /*pBoundBlock*/) {
    return false;
  }
  /// A TrueType outline: by default the shell of its faces, curve types dropped.
  virtual void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                               const std::int32_t* faceList, const std::uint8_t* /*pBezierTypes*/,
                               const ZaGiFaceData* pFaceData) {
    shellProc(numVertices, vertexList, faceListSize, faceList, nullptr, pFaceData, nullptr);
  }
  /// Boundary information travelling down the conveyor; the flags keep
  /// their value by default.
  virtual void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& /*boundBlock*/, std::uint32_t& /*outputFlags*/) {}
  virtual void polypointProc(std::int32_t /*numPoints*/, const ZaGePoint3d* /*vertexList*/,
                             const ZaCmEntityColor* /*pColors*/, const ZaCmTransparency* /*pTransparency*/,
                             const ZaGeVector3d* /*pNormals*/, const ZaGeVector3d* /*pExtrusions*/,
                             const std::int64_t* /*pSubEntMarkers*/, std::int32_t /*pointSize*/) {}
  virtual void rowOfDotsProc(std::int32_t /*numPoints*/, const ZaGePoint3d& /*startPoint*/,
                             const ZaGeVector3d& /*dirToNextPoint*/) {}
  virtual void pointCloudProc(const ZaGiPointCloud& /*pointCloud*/, const ZaGiPointCloudFilter* /*pFilter*/) {}
  virtual void edgeProc(const ZaArray<ZaGeCurve2d*>& /*edges*/, const ZaGeMatrix3d* /*pXform*/) {}

  /// Each point becomes a zero-length segment. With per-point traits and a
  /// context the colour, transparency and marker are set through the
  /// context's traits before each point.
  void polypointProc2(ZaGiConveyorContext* pContext, std::int32_t numPoints, const ZaGePoint3d* vertexList,
                      const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                      const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                      const std::int64_t* pSubEntMarkers, std::int32_t pointSize);
  /// Polygons repeated at positions, filled in the fill colours and
  /// outlined in the outline colours. Throws ZaError(eOutOfMemory) when the
  /// scratch buffer cannot grow; the draw flags are restored then.
  void polyPolygonProc2(ZaGiConveyorContext* pContext, std::uint32_t numIndicators,
                        const std::uint32_t* pNumPositions, const ZaGePoint3d* pPositions,
                        const std::uint32_t* pNumPolygonPoints, const ZaGePoint3d* pPolygonPoints,
                        const ZaCmEntityColor* pOutlineColors, const std::uint32_t* pOutlinePsLinetypes,
                        const ZaCmEntityColor* pFillColors, const ZaCmTransparency* pFillTransparencies);
  /// `numPoints` dots from `startPoint`, each `dirToNextPoint` after the last.
  void rowOfDotsProc2(std::int32_t numPoints, const ZaGePoint3d& startPoint, const ZaGeVector3d& dirToNextPoint);
};
