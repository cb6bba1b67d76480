// The basic orthogonal clipper: a spatial filter that sorts primitives by
// their boxes and a prism intersector that cuts those crossing the boundary.
#pragma once

#include "gi/conveyor/GiConveyorPassing.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/clip/GiSpatialFilter.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// Geometry inside the boundary's rectangle goes straight to the
/// destination when the boundary is that rectangle, through the prism
/// otherwise; geometry crossing the rectangle is cut by the prism; geometry
/// outside it is dropped. Lines, rays, polylines, shells, images and
/// metafiles always go to the prism. Throws ZaError(eNotInitializedYet)
/// when "ZaGiOrthoPrismIntersector" or "ZaGiSpatialFilter" is not
/// registered.
class ZaGiOrthoClipperImpl : public ZaGiConveyorNodeImpl<ZaGiOrthoClipperImpl, ZaGiOrthoClipper>,
                             public ZaGiConveyorPassingImpl<ZaGiOrthoClipperImpl> {
 public:
  ZaGiOrthoClipperImpl();
  ~ZaGiOrthoClipperImpl() override;

  void set(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  void setDestGeometryNoUpdate(ZaGiConveyorGeometry& destGeometry) override;

  /// The clipper's own geometry while a boundary or a Z limit is set.
  ZaGiConveyorGeometry* optionalGeometry();
  /// Where most primitives go: the filter, or nowhere for an empty boundary.
  ZaGiConveyorGeometry& passGeometry();
  bool isAlignedBoundary() const { return m_bAlignedBoundary; }
  bool isEmptyBoundary() const { return m_bEmptyBoundary; }

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override;
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override;
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;

 private:
  void setBoundary(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
                   bool bClipUpperZ, double dUpperZ);
  static bool alignedBoundary(std::uint32_t nPoints, const ZaGePoint2d* points);
  void setupLink();
  void routeOutputs();
  /// The prism's input, or nowhere for an empty boundary.
  ZaGiConveyorGeometry& prismGeometry();

  ZaSmartPtr<ZaGiOrthoPrismIntersector> m_pPrism;
  ZaSmartPtr<ZaGiSpatialFilter> m_pFilter;
  ZaGiConveyorConnector m_prismFeed;
  ZaGiConveyorConnector m_filterFeed;
  bool m_bAlignedBoundary = false;
  bool m_bEmptyBoundary = false;
};
