// The post-transform node: breakdown of lightweight polylines before the
// transform, and pass-on of everything else.
#include "gi/nodes/GiPostTransformImpl.h"

#include "gi/simplifier/GiPolyline.h"

namespace {
// Builds the node as its implementation class but returns it as a plain object pointer, the form
// the class registration below takes.
ZaRxObjectPtr zaGiPostXformCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiPostTransformImpl0, ZaGiPostTransform>::createObject().detach(),
                       kZaRxObjAttach);
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiPostTransform, ZaGiXform, L"ZaGiPostTransform", zaGiPostXformCreate)

void ZaGiPostTransformImpl0::enable() {
  // Repeated calls stop here, so the link is updated only when the state really changes.
  if (m_enabled) return;
  m_enabled = true;
  // The flag must change before this call, so that whatever the update reads already sees the new
  // state.
  m_impl.updateLink();
}

// Mirrors enable(): nothing happens on a node already disabled, and the link is updated after the
// flag is cleared.
void ZaGiPostTransformImpl0::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  m_impl.updateLink();
}

// Calls the simplifier by name, passing over the transform base class, so the polyline is broken
// down whether or not a transform applies. That is why there is no transforming() test here.
void ZaGiPostTransformImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                      std::uint32_t fromIndex, std::uint32_t numSegs) {
  ZaGiGeometrySimplifier::plineProc(polyline, pXfm, fromIndex, numSegs);
}

// TODO-INTEGRATION: waits for the face-by-face breakdown of shells and
// meshes whose edge or face data carry selection markers; they pass whole.
void ZaGiPostTransformImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                     const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                     const ZaGiVertexData* pVertexData) {
  // This choice recurs through the methods below: the base class when a transform applies,
  // otherwise the destination with the arguments untouched. The base call must stay qualified,
  // since an unqualified one would re-enter this override without end. The return keeps the mesh
  // from being sent twice.
  if (transforming()) return ZaGiXformImpl::meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
  m_pDestGeom->meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiPostTransformImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                      std::int32_t faceListSize, const std::int32_t* faceList,
                                      const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                      const ZaGiVertexData* pVertexData) {
  // Vertices, face list and the edge, face and vertex data go together down one path, so they stay
  // matched to each other.
  if (transforming())
    return ZaGiXformImpl::shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData,
                                    pVertexData);
  m_pDestGeom->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiPostTransformImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                          const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                          const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                          const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // Markers are tested before the transform, so points that carry them go to the simplifier in
  // both states.
  if (pSubEntMarkers)
    return ZaGiGeometrySimplifier::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals,
                                                 pExtrusions, pSubEntMarkers, pointSize);
  // From here on the markers are known to be null, which is why the calls below pass a literal
  // null.
  if (transforming())
    return ZaGiXformImpl::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions,
                                        nullptr, pointSize);
  m_pDestGeom->polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, nullptr,
                             pointSize);
}

void ZaGiPostTransformImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                         std::int64_t baseSubEntMarker) {
  // The marker is handed on in both branches, so selection data given with a polyline is kept
  // either way.
  if (transforming())
    return ZaGiXformImpl::polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  m_pDestGeom->polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void ZaGiPostTransformImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  m_pDestGeom->polygonProc(numPoints, vertexList, pNormal, pExtrusion);
}

// An uneven scale turns a circle into an ellipse, so the transforming case cannot be served by
// moving the centre and is left to the base class.
void ZaGiPostTransformImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::circleProc(center, radius, normal, pExtrusion);
  m_pDestGeom->circleProc(center, radius, normal, pExtrusion);
}

// Differs from circleProc in carrying a start vector, which must reach the destination together
// with the centre and normal.
void ZaGiPostTransformImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::circleProc2(center, radius, normal, startVector, pExtrusion);
  m_pDestGeom->circleProc2(center, radius, normal, startVector, pExtrusion);
}

// The three-point form keeps its points instead of being turned into centre and radius here, so
// the destination receives the definition it was given.
void ZaGiPostTransformImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                       const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::circleProc(p1, p2, p3, pExtrusion);
  m_pDestGeom->circleProc(p1, p2, p3, pExtrusion);
}

void ZaGiPostTransformImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                            const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  // The sweep angle and start vector only have meaning relative to the normal, so all three go
  // down the same path.
  if (transforming())
    return ZaGiXformImpl::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  m_pDestGeom->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
}

void ZaGiPostTransformImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                            const ZaGePoint3d& end, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::circularArcProc(start, point, end, arcType, pExtrusion);
  m_pDestGeom->circularArcProc(start, point, end, arcType, pExtrusion);
}

// The end point overrides are passed on as received, null included; nothing here reads them.
void ZaGiPostTransformImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                         ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  if (transforming()) return ZaGiXformImpl::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  m_pDestGeom->ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
}

// Without a transform the destination gets the caller's own curve by reference, with no copy made.
void ZaGiPostTransformImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  if (transforming()) return ZaGiXformImpl::nurbsProc(nurbsCurve);
  m_pDestGeom->nurbsProc(nurbsCurve);
}

// Both arguments are points on the line, not a point and a direction, and they are passed in the
// same order.
void ZaGiPostTransformImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  if (transforming()) return ZaGiXformImpl::xlineProc(p1, p2);
  m_pDestGeom->xlineProc(p1, p2);
}

// Order matters more than for an xline: swapping the two points would make the ray start elsewhere
// and run the other way.
void ZaGiPostTransformImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  if (transforming()) return ZaGiXformImpl::rayProc(p1, p2);
  m_pDestGeom->rayProc(p1, p2);
}

// The origin and the two axis vectors form one frame and must stay together; the alignment and
// clipping flags are not interpreted here.
void ZaGiPostTransformImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                         const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  if (transforming()) return ZaGiXformImpl::metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
  m_pDestGeom->metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}

// Only the first point and the step to the next are sent, so the row stays a single call and is
// not expanded into dots here.
void ZaGiPostTransformImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                          const ZaGeVector3d& dirToNextPoint) {
  if (transforming()) return ZaGiXformImpl::rowOfDotsProc(numPoints, startPoint, dirToNextPoint);
  m_pDestGeom->rowOfDotsProc(numPoints, startPoint, dirToNextPoint);
}

// Sends a bare point run through polylineProc, so it gets the same transforming() choice as other
// polylines. It has no normal or extrusion to give, and passes -1 as the base marker.
void ZaGiPostTransformImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  polylineProc(numPoints, vertexList, nullptr, nullptr, -1);
}
