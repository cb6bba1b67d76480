// The spatial filter as the orthogonal clipper embeds it.
#pragma once

#include <functional>

#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/clip/GiSpatialFilter.h"
#include "geometry/basics/ZaGeExtents2d.h"

class ZaGeExtents3d;

/// Measures each primitive with its own extents accumulator and hands it to
/// the output its box selects.
class ZaGiSpatialFilterImpl : public ZaGiSpatialFilter, public ZaGiConveyorInput, public ZaGiGeometrySimplifier {
 public:
  /// The sorting outcomes of `intersectExts`.
  enum Where : int { kInside = 1, kIntersects = 2, kDisjoint = 3 };

  /// Throws ZaError(eNotInitializedYet) when "ZaGiExtAccum" is not registered.
  ZaGiSpatialFilterImpl();
  /// Points the remaining sources at the empty geometry.
  ~ZaGiSpatialFilterImpl() override;

  ZaGiConveyorInput& input() override { return *this; }
  ZaGiConveyorOutput& insideOutput() override { return m_insideOutput; }
  ZaGiConveyorOutput& intersectsOutput() override { return m_intersectsOutput; }
  ZaGiConveyorOutput& disjointOutput() override { return m_disjointOutput; }
  void set(const ZaGeExtents2d& extents, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ, double dUpperZ) override;
  void get(ZaGeExtents2d& extents, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  bool isSimplifyOpt(std::uint32_t flag) const override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;

  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override;
  /// The filter's own geometry while active, else null.
  ZaGiConveyorGeometry* optionalGeometry();
  /// Where a box lies against the region; exact comparisons.
  int intersectExts(const ZaGeExtents3d& extents) const;

  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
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
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  std::int32_t ttfCharProcFlags() const override { return 0; }
  bool ttfCharProc(wchar_t, bool, const ZaGePoint3d&, const ZaGeBoundBlock3d*) override { return false; }
  void ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const std::uint8_t* pBezierTypes,
                       const ZaGiFaceData* pFaceData) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override;
  void pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) override;
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override;

 protected:
  const ZaGiConveyorOutput* fedOutput() const override { return nullptr; }
  const ZaGiConveyorOutputPtrArray& sourceList() const override { return m_sources; }
  void forgetSource(ZaGiConveyorOutput& sourceNode) override { eraseAll(m_sources, &sourceNode); }

 private:
  /// An output bound to one destination slot of the filter.
  class ConveyorOutputImpl : public ZaGiConveyorOutput {
   public:
    ConveyorOutputImpl(ZaGiConveyorGeometry** ppDestGeom, ZaGiSpatialFilterImpl* pFilter)
        : m_ppDestGeom(ppDestGeom), m_pFilter(pFilter) {}
    void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override { *m_ppDestGeom = &destGeometry; }
    ZaGiConveyorGeometry& destGeometry() const override { return **m_ppDestGeom; }
    ZaGiConveyorInput* feedingInput() const override { return m_pFilter; }

   private:
    ZaGiConveyorGeometry** m_ppDestGeom;
    ZaGiSpatialFilterImpl* m_pFilter;
  };
  using Replay = std::function<void(ZaGiConveyorGeometry&)>;
  /// Measures the call on the accumulator and makes it on the output the
  /// box selects.
  void routeByExtents(const Replay& call);
  /// Makes the call on one output unless it is disconnected.
  void sendTo(int where, const Replay& call);
  void relinkSources();

  ZaGiConveyorOutputPtrArray m_sources;
  ZaGiConveyorGeometry* m_pInsideGeom;
  ZaGiConveyorGeometry* m_pIntersectsGeom;
  ZaGiConveyorGeometry* m_pDisjointGeom;
  ConveyorOutputImpl m_insideOutput{&m_pInsideGeom, this};
  ConveyorOutputImpl m_intersectsOutput{&m_pIntersectsGeom, this};
  ConveyorOutputImpl m_disjointOutput{&m_pDisjointGeom, this};
  ZaGeExtents2d m_filterExtents{ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20)};
  bool m_clipLowerZ = false;
  bool m_clipUpperZ = false;
  double m_lowerZ = 0.0;
  double m_upperZ = 0.0;
  ZaSmartPtr<ZaGiExtAccum> m_pExtAccum;
  ZaGiConveyorConnector m_extAccumConnector;
};
