// The embranchment's plain forwarding: unchanged arguments to the main
// destination, then to the second one.
#include "gi/nodes/GiConveyorEmbranchmentImpl.h"

using ZaGiEmbranchmentGeom = ZaGiConveyorGeometry;

// The polyline object goes on whole with its matrix and segment range. Nothing is exploded or
// transformed here, so each destination has to apply pXfm and the range itself.
void ZaGiConveyorEmbranchmentImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                             std::uint32_t fromIndex, std::uint32_t numSegs) {
  // The lambda captures the arguments by reference, here and in the methods below. It may
  // therefore run only while this call is active and must not be stored for later.
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.plineProc(polyline, pXfm, fromIndex, numSegs); });
}
// Besides direct calls, this receives the polylines that the simplifier makes in nurbsProc when
// option 0x20 is set. That is how a simplified curve reaches both outputs.
void ZaGiConveyorEmbranchmentImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                                std::int64_t baseSubEntMarker) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker); });
}
// The polygon is kept as a polygon and not turned into a closed polyline, so a destination can
// still fill it.
void ZaGiConveyorEmbranchmentImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                               const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.polygonProc(numPoints, vertexList, pNormal, pExtrusion); });
}
// The two-point form stays apart from the base-and-direction form of xlineProc2. A destination
// sees the form the sender chose and has to handle both.
void ZaGiConveyorEmbranchmentImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.xlineProc(p1, p2); });
}
void ZaGiConveyorEmbranchmentImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.rayProc(p1, p2); });
}
// Both destinations read the same vertex, edge, face and vertex data arrays. No copy is made, so
// the arrays must stay unchanged until the second call has returned.
void ZaGiConveyorEmbranchmentImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                            const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                            const ZaGiVertexData* pVertexData) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData); });
}
// Counts and indices in faceList are not checked here. A destination that reads vertices through
// them has to guard the range itself, as the extents accumulator does.
void ZaGiConveyorEmbranchmentImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                             std::int32_t faceListSize, const std::int32_t* faceList,
                                             const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                             const ZaGiVertexData* pVertexData) {
  toBoth([&](ZaGiEmbranchmentGeom& g) {
    g.shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  });
}
void ZaGiConveyorEmbranchmentImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                              const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.circleProc(center, radius, normal, pExtrusion); });
}
// The start vector matters to a destination that cares where the circle begins, so this call is
// not reduced to the plain circleProc.
void ZaGiConveyorEmbranchmentImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                               const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.circleProc2(center, radius, normal, startVector, pExtrusion); });
}
// No circle is computed from the points here. Three points on one line are passed on like others,
// and each destination needs its own answer to them.
void ZaGiConveyorEmbranchmentImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                              const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.circleProc(p1, p2, p3, pExtrusion); });
}
// The sweep angle and arc type go on as given. Whether a sector adds its center or a chord is
// closed is left to each destination.
void ZaGiConveyorEmbranchmentImpl::circularArcProc(const ZaGePoint3d& center, double radius,
                                                   const ZaGeVector3d& normal, const ZaGeVector3d& startVector,
                                                   double sweepAngle, ZaGiArcType arcType,
                                                   const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion); });
}
void ZaGiConveyorEmbranchmentImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                                   const ZaGePoint3d& end, ZaGiArcType arcType,
                                                   const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.circularArcProc(start, point, end, arcType, pExtrusion); });
}
// endPointOverrides is optional and is passed on even when null, so a destination must test it
// before reading the two points.
void ZaGiConveyorEmbranchmentImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                                ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion); });
}
// This is also the last step of textProc, which passes the address of a box on its own stack. A
// destination may read extentsBox during the call but must not keep the pointer.
void ZaGiConveyorEmbranchmentImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                             const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                             bool raw, const ZaGiTextStyle* pTextStyle,
                                             const ZaGeVector3d* pExtrusion, const ZaGeExtents3d* extentsBox) {
  toBoth([&](ZaGiEmbranchmentGeom& g) {
    g.textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion, extentsBox);
  });
}
void ZaGiConveyorEmbranchmentImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                             const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                             const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion); });
}
// uvBoundary and numBoundPts belong together. A count of zero means that there is no boundary to
// read, so a destination has to look at the count before the pointer.
void ZaGiConveyorEmbranchmentImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                   const ZaGeVector3d& v, const ZaGiRasterImage* pImage,
                                                   const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                                                   bool transparency, double brightness, double contrast,
                                                   double fade) {
  toBoth([&](ZaGiEmbranchmentGeom& g) {
    g.rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
  });
}
void ZaGiConveyorEmbranchmentImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                const ZaGeVector3d& v, const ZaGiMetafile* pMetafile, bool dcAligned,
                                                bool allowClipping) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping); });
}
void ZaGiConveyorEmbranchmentImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.xlineProc2(basePoint, direction); });
}
void ZaGiConveyorEmbranchmentImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.rayProc2(basePoint, direction); });
}
// The points go on untouched together with the transform flag, so this node applies no matrix of
// its own.
void ZaGiConveyorEmbranchmentImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.setExtentsProc(points, transform); });
}
// outputFlags is passed by reference and both destinations get the same variable. The second one
// starts from what the first one left there, and the caller sees the state after both, so the
// order of the two calls can affect the result.
void ZaGiConveyorEmbranchmentImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock,
                                                            std::uint32_t& outputFlags) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.conveyorBoundaryInfoProc(boundBlock, outputFlags); });
}
void ZaGiConveyorEmbranchmentImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                                   std::int32_t faceListSize, const std::int32_t* faceList,
                                                   const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  toBoth([&](ZaGiEmbranchmentGeom& g) {
    g.ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  });
}
// The color, transparency, normal, extrusion and marker arrays go on as bare pointers, null ones
// included. Only numPoints tells a destination how far it may read.
void ZaGiConveyorEmbranchmentImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                 const ZaCmEntityColor* pColors,
                                                 const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                                                 const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                                                 std::int32_t pointSize) {
  toBoth([&](ZaGiEmbranchmentGeom& g) {
    g.polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers, pointSize);
  });
}
// The row stays in its compact form of start, step and count. A destination that needs single dots
// has to expand it.
void ZaGiConveyorEmbranchmentImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                                 const ZaGeVector3d& dirToNextPoint) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.rowOfDotsProc(numPoints, startPoint, dirToNextPoint); });
}
// The array is const but the curves it points to are not. The second destination reads the same
// curve objects after the first, so the first must neither change nor delete them.
void ZaGiConveyorEmbranchmentImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  toBoth([&](ZaGiEmbranchmentGeom& g) { g.edgeProc(edges, pXform); });
}
