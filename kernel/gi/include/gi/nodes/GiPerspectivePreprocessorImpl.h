// The perspective preprocessor as views embed it.
#pragma once

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/nodes/GiPerspectivePreprocessor.h"

/// The node's own geometry is its simplifier: what the simplifier
/// produces comes back through this node's overrides and leaves as plain
/// polylines and polygons without normals.
class ZaGiPerspectivePreprocessorImpl
    : public ZaGiConveyorNodeImpl<ZaGiPerspectivePreprocessorImpl, ZaGiPerspectivePreprocessor>,
      public ZaGiGeometrySimplifier {
 public:
  // The base is named in the call because an unqualified setDeviation would pick this override
  // again and never end. The deviations have to reach the simplifier, which does the tessellating.
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override {
    ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  }
  void enable(bool bEnable) override;
  bool enabled() const override { return m_enabled; }
  // The answer changes with m_enabled: the node itself while enabled, null while disabled, so that
  // sources can be linked past it. Links made under the old answer go stale when the flag changes,
  // which is why enable has to relink them.
  ZaGiConveyorGeometry* optionalGeometry() { return m_enabled ? this : nullptr; }

  // Receives the lines the simplifier has produced from curves and other broken-down primitives.
  // Overriding this one overload hides the index-list overload by name, so the using-declaration
  // below brings it back.
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  using ZaGiGeometrySimplifier::polylineOut;
  // An infinite line has no ends to tessellate between, so its definition skips the simplifier.
  // m_pDestGeom is used unchecked in this and the other forwards: a destination must be linked
  // before geometry arrives.
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override { m_pDestGeom->xlineProc(p1, p2); }
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override { m_pDestGeom->rayProc(p1, p2); }
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override {
    m_pDestGeom->xlineProc2(basePoint, direction);
  }
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override {
    m_pDestGeom->rayProc2(basePoint, direction);
  }
  // Overrides the simplifier's own breakdown into faces, so the mesh stays whole and the edge,
  // face and vertex data reach the destination through the same pointers. Meshes the simplifier
  // builds from other primitives leave this way too.
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override {
    m_pDestGeom->meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
  }
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override {
    m_pDestGeom->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  }
  // A perspective image of a NURBS curve is again a NURBS curve with other weights, so no
  // tessellation is needed here.
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override { m_pDestGeom->nurbsProc(nurbsCurve); }
  void pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) override {
    m_pDestGeom->pointCloudProc(pointCloud, pFilter);
  }
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override {
    m_pDestGeom->setExtentsProc(points, transform);
  }
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override {
    m_pDestGeom->ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  }
  // No flag is set, in step with ttfCharProc below, which answers false for every character: no
  // glyph is taken whole, and text is broken down instead.
  std::int32_t ttfCharProcFlags() const override { return 0; }
  bool ttfCharProc(wchar_t, bool, const ZaGePoint3d&, const ZaGeBoundBlock3d*) override { return false; }
  // The box goes no further, and the flags stay as the caller set them.
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d&, std::uint32_t&) override {}
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  // An origin and two edge vectors can describe only a parallelogram, while a perspective can turn
  // the frame into a general quadrilateral.
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;

 private:
  // True from the start, so optionalGeometry answers the node before any call to enable.
  bool m_enabled = true;
};
