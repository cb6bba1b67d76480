// The rectangle intersection detector as the module creates it.
#pragma once

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/clip/GiRectIntersDetector.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// Segments are settled by the relation codes of their ends (below, within,
/// above per axis) through a table; areas by the section of the region in
/// their plane. Curves, text, shells and meshes are broken down first.
class ZaGiRectIntersDetectorImpl
    : public ZaGiConveyorNodeImpl<ZaGiRectIntersDetectorImpl, ZaGiRectIntersDetector>,
      public ZaGiGeometrySimplifier {
 public:
  /// Throws ZaError(eNotInitializedYet) when the prism class is missing.
  ZaGiRectIntersDetectorImpl();
  ~ZaGiRectIntersDetectorImpl() override;

  void set(const ZaGePoint2d* corners, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ, double dUpperZ) override;
  void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  ZaGiConveyorGeometry* optionalGeometry();

  /// 0 cannot touch, 1 undecided, 2 touches: a segment by its ends' codes.
  int relation(const std::int32_t a[3], const std::int32_t b[3]) const;
  /// 0 apart, 1 touching, 2 B inside A without touching.
  static int polygonsAreIntersecting(const ZaGePoint2d* a, std::int32_t n, const ZaGePoint2d* b, std::int32_t m,
                                     const ZaGeTol& tol);

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  using ZaGiGeometrySimplifier::polylineOut;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  /// One face of the current vertex list: the outer loop and its holes.
  void shellFaceOut(std::int32_t faceListSize, const std::int32_t* faceList, const ZaGeVector3d* pNormal);

 private:
  void storeCorners(const ZaGePoint2d& a, const ZaGePoint2d& b, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                    double dUpperZ);
  void finishSet(bool wasActive);
  void fillRelationTable();
  void codes(const ZaGePoint3d& p, std::int32_t out[3]) const;
  void hit();
  bool skipMarked() const;
  bool detectIntersectForPolyline(std::int32_t n, const ZaGePoint3d* points, bool closed);
  bool detectIntersectForPolygon(std::int32_t n, const ZaGePoint3d* points);
  bool detectVerticalPolygon(std::int32_t n, const ZaGePoint3d* points);
  /// The region's section by the plane in plane coordinates, and the loop
  /// mapped there.
  bool sectionAndLoop(const ZaGeVector3d& normal, std::int32_t n, const ZaGePoint3d* loop,
                      ZaGePoint2dArray& section, ZaGePoint2dArray& mapped, ZaGeMatrix3d& toPlane) const;
  ZaGiConveyorGeometry& prismGeometry() { return m_prismConnector.destGeometry(); }

  ZaGePoint2d m_corners[2];
  double m_lowerZ = 0.0;
  double m_upperZ = 0.0;
  bool m_clipLowerZ = false;
  bool m_clipUpperZ = false;
  ZaSmartPtr<ZaGiOrthoPrismIntersector> m_pPrism;
  ZaGiConveyorConnector m_prismConnector;
  std::int32_t m_relationTable[729];
};
