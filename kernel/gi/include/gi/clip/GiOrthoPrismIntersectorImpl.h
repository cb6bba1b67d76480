// The prism intersector as other nodes embed it.
#pragma once

#include <memory>

#include "gi/clip/GiClipEngine.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/clip/GiOrthoPrismIntersector.h"

class ZaGiPrismRecorder;
struct gpc_polygon;

/// Curves, shapes and meshes are broken down by the simplifier; the node
/// cuts the pieces and afterwards decides whether the incoming call passes
/// unchanged (nothing was cut) or as its pieces. Polylines, points, lines
/// and bound blocks are cut by the clip engine, polygons and shells by
/// `clipSimplePolygon`. Pointers handed to the destination are valid only
/// during the call.
class ZaGiOrthoPrismIntersectorImpl
    : public ZaGiConveyorNodeImpl<ZaGiOrthoPrismIntersectorImpl, ZaGiOrthoPrismIntersector>,
      public ZaGiGeometrySimplifier {
 public:
  using PolyPolygon = ZaArray<ZaGePoint3dArray>;
  /// Status bit: something was cut or dropped.
  static constexpr std::uint32_t kClipped = 8;

  ZaGiOrthoPrismIntersectorImpl();
  ~ZaGiOrthoPrismIntersectorImpl() override;

  void set(std::int32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  std::uint32_t clipStatus() const override { return m_clipStatus; }
  void clearClipStatus() override;
  /// The node's geometry while a boundary or a Z limit is set, else null.
  ZaGiConveyorGeometry* optionalGeometry();

  /// Cuts one simple planar polygon to the prism and puts the loops in
  /// front of `result`'s. With both shell outputs given, a region with
  /// holes comes back as one shell there instead (`result` untouched).
  void clipSimplePolygon(std::int32_t nPoints, const ZaGePoint3d* points, PolyPolygon& result,
                         ZaGePoint3dArray* pShellVertices, ZaArray<std::int32_t>* pShellFaces);
  /// A clipper result as one shell (vertices through `planeToWorld`):
  /// every outer contour a face followed by the holes inside it. False
  /// when a hole lies in no outer contour or nothing is left.
  static bool buildRegionShell(const gpc_polygon& region, const ZaGeMatrix3d& planeToWorld, ZaGePoint3dArray& vertices,
                               ZaArray<std::int32_t>& faces);
  /// Inserts the loops of `src` in front of those of `dest`.
  static void appendPolyPolygon(PolyPolygon& dest, const PolyPolygon& src);
  /// Cuts a shell by the Z limits alone; false when it has holes and must
  /// be cut another way.
  bool clipShellByZPlanes(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                          const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                          const ZaGiVertexData* pVertexData);

  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  using ZaGiGeometrySimplifier::polylineOut;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) override;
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
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) override;
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                const ZaGeVector3d* pExtrusion) override;
  void shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 private:
  bool hasBoundary() const { return !m_points.isEmpty(); }
  bool hasZLimits() const { return m_env.hasZMin() || m_env.hasZMax(); }
  void initPoints(std::int32_t nPoints, const ZaGePoint2d* points);
  void setPrism(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ, double dUpperZ);
  /// 0 all outside, 1 all inside, 2 mixed.
  int checkTrivialZClip(std::int32_t n, const ZaGePoint3d* points, double tol) const;
  int clipPolylineTo(ZaGiConveyorGeometry& dest, std::int32_t n, const ZaGePoint3d* points,
                     const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion, std::int64_t marker);
  bool clipExtrudedPolyline(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                            const ZaGeVector3d& extrusion, std::int64_t marker);
  void sendPolygonPiece(const ZaGePoint3dArray& piece, std::int32_t n, const ZaGePoint3d* input,
                        const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion);
  /// Tessellates through the simplifier into the recorder; the call
  /// passes whole when nothing was cut, else the pieces are replayed.
  template <class Call, class Tessellate>
  void clipTessellated(const Call& passWhole, const Tessellate& tessellate);
  /// A flag of one call, or of all pieces while a primitive is broken down.
  void noteCut(bool& flag, bool cut) const { flag = (m_tessellating && flag) || cut; }
  /// Whether the box of a primitive the node cannot cut lies wholly
  /// outside the prism (then it is dropped; otherwise it passes whole).
  template <class Call>
  bool measuredOutside(const Call& call);
  void xlineOrRayProc(double t0, const ZaGePoint3d& origin, const ZaGeVector3d& direction);
  void emitLineRange(double t0, double t1, const ZaGePoint3d& origin, const ZaGeVector3d& direction);
  bool polygonPlaneCase(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d& normal, PolyPolygon& loops,
                        ZaGePoint3dArray* pShellVertices, ZaArray<std::int32_t>* pShellFaces);
  void polygonVerticalCase(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d& normal, PolyPolygon& loops);
  void clipLoopsByZ(PolyPolygon& loops);
  std::uint32_t testBoundBlockFace(const ZaGePoint3d& corner, const ZaGeVector3d& p, const ZaGeVector3d& q);
  std::uint32_t testBoundBlockSegment(const ZaGePoint3d& a, const ZaGePoint3d& b);

  ZaGePoint3dArray m_pointBuffer;
  ZaGiClip::Environment m_env;
  ZaGePoint2dArray m_points;
  bool m_polylineClipped = false;
  bool m_polygonClipped = false;
  bool m_outputSeen[4] = {false, false, false, false};
  bool m_shellReceived = false;
  std::uint32_t m_clipStatus = 0;
  bool m_tessellating = false;
  std::unique_ptr<ZaGiPrismRecorder> m_recorder;
  ZaSmartPtr<ZaGiExtAccum> m_pExtAccum;
  ZaGiConveyorConnector m_extAccumConnector;
};
