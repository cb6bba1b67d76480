// A geometry that forwards every call unchanged to a geometry its owner
// names anew for each call.
#pragma once

#include "runtime/gi/GiConveyorGeometry.h"

/// `Passing` supplies `passGeometry()`: the sink of the current call. When
/// it also has `passScope()`, the object that returns lives while each
/// primitive passes (not around `conveyorBoundaryInfoProc`).
/// `setExtentsProc`, `ttfCharProcFlags` and `ttfCharProc` keep the
/// interface's defaults.
template <class Passing, class Geometry = ZaGiConveyorGeometry>
class ZaGiConveyorPassingImpl : public Geometry {
 public:
  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override {
    [[maybe_unused]] const auto scope = openScope();
    to().plineProc(polyline, pXfm, fromIndex, numSegs);
  }
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override {
    [[maybe_unused]] const auto scope = openScope();
    to().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  }
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  }
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override { to().xlineProc(p1, p2); }
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override { to().rayProc(p1, p2); }
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override {
    [[maybe_unused]] const auto scope = openScope();
    to().meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
  }
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override {
    [[maybe_unused]] const auto scope = openScope();
    to().shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  }
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().circleProc(center, radius, normal, pExtrusion);
  }
  void circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                   const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().circleProc2(center, radius, normal, startVector, pExtrusion);
  }
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().circleProc(p1, p2, p3, pExtrusion);
  }
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  }
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().circularArcProc(start, point, end, arcType, pExtrusion);
  }
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  }
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override { to().nurbsProc(nurbsCurve); }
  void textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  }
  void textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                 const ZaGeVector3d* pExtrusion, const ZaGeExtents3d* extentsBox) override {
    [[maybe_unused]] const auto scope = openScope();
    to().textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion, extentsBox);
  }
  void shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) override {
    [[maybe_unused]] const auto scope = openScope();
    to().shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
  }
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override {
    [[maybe_unused]] const auto scope = openScope();
    to().rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
  }
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override {
    [[maybe_unused]] const auto scope = openScope();
    to().metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
  }
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override {
    [[maybe_unused]] const auto scope = openScope();
    to().xlineProc2(basePoint, direction);
  }
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override {
    [[maybe_unused]] const auto scope = openScope();
    to().rayProc2(basePoint, direction);
  }
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override {
    [[maybe_unused]] const auto scope = openScope();
    to().ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  }
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override {
    to().conveyorBoundaryInfoProc(boundBlock, outputFlags);
  }
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override {
    [[maybe_unused]] const auto scope = openScope();
    to().polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                       pointSize);
  }
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override {
    [[maybe_unused]] const auto scope = openScope();
    to().rowOfDotsProc(numPoints, startPoint, dirToNextPoint);
  }
  void pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) override {
    [[maybe_unused]] const auto scope = openScope();
    to().pointCloudProc(pointCloud, pFilter);
  }
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override {
    [[maybe_unused]] const auto scope = openScope();
    to().edgeProc(edges, pXform);
  }

 private:
  ZaGiConveyorGeometry& to() { return static_cast<Passing*>(this)->passGeometry(); }
  auto openScope() {
    if constexpr (requires(Passing& p) { p.passScope(); })
      return static_cast<Passing*>(this)->passScope();
    else
      return 0;
  }
};
