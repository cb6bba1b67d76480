// The XY projector as other nodes and views embed it.
#pragma once

#include <vector>

#include "runtime/gi/GiShellData.h"
#include "gi/nodes/GiXYProjector.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Calls reaching the node's geometry are projected whether or not it is
/// enabled. Pointers handed to the destination point into member storage
/// and are valid only during the call.
class ZaGiXYProjectorImpl : public ZaGiConveyorNodeImpl<ZaGiXYProjectorImpl, ZaGiXYProjector>,
                            public ZaGiConveyorGeometry {
 public:
  ZaGiXYProjectorImpl();

  void enable() override;
  void disable() override;
  bool isEnabled() const override { return m_enabled; }
  ZaGiConveyorGeometry* optionalGeometry() { return m_enabled ? this : nullptr; }
  /// Projects onto `plane` along its normal from now on (the XY plane by
  /// default).
  void setPlane(const ZaGePlane& plane);
  const ZaGePlane& plane() const { return m_plane; }
  const ZaGeVector3d& projectionDirection() const { return m_direction; }
  /// The points projected onto the plane, in member storage; null for none.
  const ZaGePoint3d* xformPoints(std::uint32_t n, const ZaGePoint3d* points);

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
  std::int32_t ttfCharProcFlags() const override { return m_pDestGeom->ttfCharProcFlags(); }
  bool ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                   const ZaGeBoundBlock3d* pBoundBlock) override;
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
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override;

 private:
  const ZaGeVector3d* projectExtrusion(const ZaGeVector3d* pExtrusion);
  ZaGePoint3d flat(const ZaGePoint3d& p) const;
  ZaGeVector3d flat(const ZaGeVector3d& v) const;
  /// The projection direction or its opposite, whichever `n` leans to
  /// (the direction for NaN).
  ZaGeVector3d oriented(const ZaGeVector3d& n) const;
  bool alongAxis(const ZaGeVector3d& n) const;
  ZaGeBoundBlock3d flatBlock(const ZaGeBoundBlock3d& block) const;
  const ZaGiFaceData* orientFaceNormals(const ZaGiFaceData* pFaceData, std::uint32_t numFaces);
  ZaGeMatrix3d projectionTimes(const ZaGeMatrix3d* pXfm) const;
  void sendProjectedEllipse(ZaGiArcType arcType, const ZaGePoint3d* pEnds, bool closeAtStart,
                            const ZaGeVector3d* pExtrusion);

  bool m_enabled = false;
  bool m_isXY = true;
  ZaGePlane m_plane;
  ZaGePoint3d m_origin;
  ZaGeVector3d m_direction{0, 0, 1};
  ZaGeVector3d m_opposite{0, 0, -1};
  ZaGeMatrix3d m_projection;
  std::vector<ZaGePoint3d> m_points;
  std::vector<ZaGeVector3d> m_faceVectors;
  std::vector<ZaGeVector3d> m_vertexVectors;
  ZaGeVector3d m_extrusion;
  ZaGeCircArc3d m_tmpCircle;
  ZaGeEllipArc3d m_tmpEllipse;
  ZaGeNurbCurve3d m_tmpNurbs;
  ZaGiFaceData m_faceData;
};
