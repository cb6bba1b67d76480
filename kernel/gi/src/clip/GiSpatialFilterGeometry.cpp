// The spatial filter's geometry calls: which are measured, which are
// broken down first, and which go on without a test.
#include "gi/clip/GiSpatialFilterImpl.h"

#include "gi/simplifier/GiPolyline.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

void ZaGiSpatialFilterImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                      std::uint32_t fromIndex, std::uint32_t numSegs) {
  // With this flag set the simplifier takes the polyline over, and the filter does not measure it
  // as a whole. Otherwise it is sorted in one piece, with its transform and segment range intact.
  if (isSimplifyOpt(0x1)) return ZaGiGeometrySimplifier::plineProc(polyline, pXfm, fromIndex, numSegs);
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.plineProc(polyline, pXfm, fromIndex, numSegs); });
}

void ZaGiSpatialFilterImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                         std::int64_t baseSubEntMarker) {
  // The lambda holds references to the arguments, which is enough because routeByExtents runs it
  // before returning. It must not be stored for later.
  routeByExtents(
      [&](ZaGiConveyorGeometry& g) { g.polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker); });
}

void ZaGiSpatialFilterImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  // Normal and extrusion go to the accumulator too, so it measures the same call that the output
  // will receive.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.polygonProc(numPoints, vertexList, pNormal, pExtrusion); });
}

// An endless line has no finite box to compare. It goes untested to the intersecting output, even
// if it passes far from the rectangle, and that output has to decide.
void ZaGiSpatialFilterImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  sendTo(kIntersects, [&](ZaGiConveyorGeometry& g) { g.xlineProc(p1, p2); });
}

void ZaGiSpatialFilterImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  // A ray is open at one end and is treated like an endless line.
  sendTo(kIntersects, [&](ZaGiConveyorGeometry& g) { g.rayProc(p1, p2); });
}

void ZaGiSpatialFilterImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  sendTo(kIntersects, [&](ZaGiConveyorGeometry& g) { g.xlineProc2(basePoint, direction); });
}

void ZaGiSpatialFilterImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  sendTo(kIntersects, [&](ZaGiConveyorGeometry& g) { g.rayProc2(basePoint, direction); });
}

void ZaGiSpatialFilterImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                     const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                     const ZaGiVertexData* pVertexData) {
  // The mesh is sorted as a whole: one cell across the limit sends the entire mesh to the
  // intersecting output, with its edge, face and vertex data attached.
  routeByExtents(
      [&](ZaGiConveyorGeometry& g) { g.meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData); });
}

void ZaGiSpatialFilterImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                      std::int32_t faceListSize, const std::int32_t* faceList,
                                      const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                      const ZaGiVertexData* pVertexData) {
  // A shell is not split into faces here. If some lie inside and others outside, the common box
  // crosses the limit and the receiver of intersecting geometry has to separate them.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  });
}

void ZaGiSpatialFilterImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d* pExtrusion) {
  // The circle stays a circle for the output; whatever the accumulator does to measure it does not
  // affect what is passed on.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.circleProc(center, radius, normal, pExtrusion); });
}

void ZaGiSpatialFilterImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  // The start vector is carried along so that the output gets the same starting point on the
  // circle.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.circleProc2(center, radius, normal, startVector, pExtrusion); });
}

void ZaGiSpatialFilterImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                       const ZaGeVector3d* pExtrusion) {
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.circleProc(p1, p2, p3, pExtrusion); });
}

void ZaGiSpatialFilterImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                            const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  // Centre form and three-point form are forwarded as they came, without converting one into the
  // other, so the output sees the overload the source called.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  });
}

void ZaGiSpatialFilterImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                            const ZaGePoint3d& end, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.circularArcProc(start, point, end, arcType, pExtrusion); });
}

void ZaGiSpatialFilterImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                         ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // The end point overrides reach both the measuring and the final call, so both work from the
  // same ends.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion); });
}

void ZaGiSpatialFilterImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // Named because it is needed on two paths: the ordinary routing, and the direct sending when the
  // curve's own box settles the matter.
  const Replay call = [&](ZaGiConveyorGeometry& g) { g.nurbsProc(nurbsCurve); };
  if (!isSimplifyOpt(0x2)) return routeByExtents(call);
  // A curve without control points has no box to ask for, so it is dropped.
  if (nurbsCurve.numControlPoints() < 1) return;
  // The curve's box decides; a crossing curve is sampled and its polyline
  // sorted on its own.
  const ZaGeBoundBlock3d block = nurbsCurve.orthoBoundBlock();
  // Puts the curve's box into the accumulator in place of a measuring call. Reading it back
  // through getExtents gives a box obtained the same way as for other primitives.
  m_pExtAccum->resetExtents(ZaGeExtents3d(block.minPoint(), block.maxPoint()));
  ZaGeExtents3d box(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  m_pExtAccum->getExtents(box);
  const int where = intersectExts(box);
  // The box encloses the curve, so an inside or disjoint box holds for the whole curve and it can
  // go on unsampled. Only a crossing box is worth the cost of sampling.
  if (where != kIntersects) return sendTo(where, call);
  ZaGiGeometrySimplifier::nurbsProc(nurbsCurve);
}

void ZaGiSpatialFilterImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                     const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                     const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // Text is sorted whole: the simplifier does not break it into glyphs.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  });
}

void ZaGiSpatialFilterImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                      const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                      bool raw, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                      const ZaGeExtents3d* extentsBox) {
  // Without a usable box the text has to be measured by the accumulator. The output then receives
  // textProc, not textProc2, and no box.
  if (!extentsBox || !extentsBox->isValidExtents())
    return textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  const ZaGePoint3d lo = extentsBox->minPoint(), hi = extentsBox->maxPoint();
  ZaGePoint3d corners[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  // The box is given in the text's own axes. With position (10,20), direction (1,0,0), up (0,1,0)
  // and a box from (0,0) to (4,1), the corners become (10,20), (14,20), (14,21) and (10,21). The z
  // of the box is not used.
  for (ZaGePoint3d& c : corners) c = position + direction * c.x + upVector * c.y;
  ZaGeVector3d normal;
  if (pExtrusion) normal = pExtrusion->normal(ZaGeContext::gTol);
  m_pExtAccum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
  // Measures the text through its frame, which spares laying out the string. routeByExtents does
  // not fit here, since it would send the measured frame to the output in place of the text.
  m_extAccumConnector.destGeometry().polygonProc(4, corners, pExtrusion ? &normal : nullptr, pExtrusion);
  ZaGeExtents3d box(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  m_pExtAccum->getExtents(box);
  sendTo(intersectExts(box), [&](ZaGiConveyorGeometry& g) {
    g.textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion, extentsBox);
  });
}

void ZaGiSpatialFilterImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                      const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                      const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // Shapes have no box parameter as textProc2 has, so the accumulator has to measure them.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
  });
}

void ZaGiSpatialFilterImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                            const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                            std::uint32_t numBoundPts, bool transparency, double brightness,
                                            double contrast, double fade) {
  // The image is passed on uncropped: even when it crosses the rectangle, its boundary and display
  // settings stay as they were.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
  });
}

void ZaGiSpatialFilterImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                         const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  // The metafile is sorted as one piece; its records are not looked at here.
  routeByExtents(
      [&](ZaGiConveyorGeometry& g) { g.metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping); });
}

void ZaGiSpatialFilterImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  // Goes to the inside output without a test, so it is dropped while that output is unset.
  sendTo(kInside, [&](ZaGiConveyorGeometry& g) { g.setExtentsProc(points, transform); });
}

void ZaGiSpatialFilterImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                            std::int32_t faceListSize, const std::int32_t* faceList,
                                            const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  // The glyph outline keeps its Bezier types and face data, since nothing is flattened before it
  // is passed on.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  });
}

void ZaGiSpatialFilterImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  // outputFlags is the caller's variable, so it goes to one receiver and not through the
  // accumulator as well. If the intersecting output is unset, sendTo makes no call and the flags
  // keep their value.
  sendTo(kIntersects, [&](ZaGiConveyorGeometry& g) { g.conveyorBoundaryInfoProc(boundBlock, outputFlags); });
}

void ZaGiSpatialFilterImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                          const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                          const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                          const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // The points share one box and stay together. Splitting them would also mean splitting the
  // parallel arrays of colours, normals, extrusions and markers.
  routeByExtents([&](ZaGiConveyorGeometry& g) {
    g.polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers, pointSize);
  });
}

void ZaGiSpatialFilterImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                          const ZaGeVector3d& dirToNextPoint) {
  // The row is forwarded as start, step and count, not as separate dots.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(numPoints, startPoint, dirToNextPoint); });
}

void ZaGiSpatialFilterImpl::pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) {
  // The cloud and its filter go together into both calls, so measuring and output work on the same
  // selection.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.pointCloudProc(pointCloud, pFilter); });
}

void ZaGiSpatialFilterImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  // The array holds pointers to the curves, so they must stay alive until both calls are done.
  routeByExtents([&](ZaGiConveyorGeometry& g) { g.edgeProc(edges, pXform); });
}
