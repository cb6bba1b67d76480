// The embranchment as views and linetypers embed it.
#pragma once

#include "gi/nodes/GiConveyorEmbranchment.h"
#include "gi/simplifier/GiGeometrySimplifier.h"

/// The second output of an embranchment: setting its destination re-points
/// the embranchment's sources.
class ZaGiConveyorSecondOutputImpl : public ZaGiConveyorOutput {
 public:
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override {
    m_pSecondDest = &destGeometry;
    redirect();
  }
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pSecondDest; }
  virtual void redirect() = 0;

 protected:
  ZaGiConveyorGeometry* m_pSecondDest = &ZaGiEmptyGeometry::kVoid;
};

/// In the stream exactly while both destinations differ from `kVoid`;
/// then every call goes to the main destination first and the second one
/// after, with unchanged arguments.
class ZaGiConveyorEmbranchmentImpl
    : public ZaGiConveyorNodeImpl<ZaGiConveyorEmbranchmentImpl, ZaGiConveyorEmbranchment>,
      public ZaGiConveyorSecondOutputImpl,
      public ZaGiGeometrySimplifier {
 public:
  ZaGiConveyorOutput& secondOutput() override { return static_cast<ZaGiConveyorSecondOutputImpl&>(*this); }
  bool isSimplifyOpt(std::uint32_t option) const override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override {
    ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  }
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  ZaGiConveyorInput* feedingInput() const override {
    return const_cast<ZaGiConveyorEmbranchmentImpl*>(this);
  }

  /// Null while the second output is unconnected, the second destination
  /// while only it is connected, the node's own geometry otherwise.
  ZaGiConveyorGeometry* optionalGeometry();
  void redirect() override;

  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                   const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) override;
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
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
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
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override;
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override;
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override;
  void pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) override;
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override;

 private:
  /// Applies `call` to the main destination, then to the second one.
  template <class Call>
  void toBoth(const Call& call) {
    call(*m_pDestGeom);
    call(*m_pSecondDest);
  }
};
