// The perspective preprocessor: what passes, what is broken down, and the
// plain output of the simplifier.
#include "gi/nodes/GiPerspectivePreprocessorImpl.h"

#include "gi/simplifier/GiPolyline.h"

namespace perspectivepre_detail {
// The new object's reference is detached from one pointer and attached to the other, so ownership
// passes on without an extra count.
ZaRxObjectPtr create() {
  return ZaRxObjectPtr(
      ZaRxObjectImpl<ZaGiPerspectivePreprocessorImpl, ZaGiPerspectivePreprocessor>::createObject().detach(),
      kZaRxObjAttach);
}

// Values of either sign up to 1e-10 count as zero, so rounding noise in a thickness or width does
// not force a breakdown.
bool nonZero(double v) { return v > 1e-10 || v < -1e-10; }

// Whether a segment from `from` up to the end index is an arc.
bool hasArc(const ZaGiPolyline& polyline, std::uint32_t from, std::uint32_t numSegs) {
  const std::uint32_t verts = polyline.numVerts();
  // numSegs, when given, is the end index: from = 2 and numSegs = 4 examine segments 2 and 3. Zero
  // means up to the last segment, which for 5 vertices is 4 segments if open and 5 if closed.
  // Testing for no vertices keeps verts - 1 from wrapping.
  const std::uint32_t end = numSegs ? numSegs : (polyline.isClosed() || verts == 0 ? verts : verts - 1);
  // The second bound keeps the index within the vertices even if numSegs asks for more.
  for (std::uint32_t i = from; i < end && i < verts; ++i)
    if (polyline.segType(i) == ZaGiPolyline::kArc) return true;
  return false;
}
}  // namespace perspectivepre_detail

ZA_DEFINE_MEMBERS_EX(ZaGiPerspectivePreprocessor, ZaGiConveyorNode, L"ZaGiPerspectivePreprocessor",
                     perspectivepre_detail::create)

void ZaGiPerspectivePreprocessorImpl::enable(bool bEnable) {
  // Stored before updateLink runs, so that the link is updated with the new state already set.
  m_enabled = bEnable;
  updateLink();
}

// Receives polylines the simplifier has already broken down. They go straight to the destination
// with no normal or extrusion, so they are not simplified a second time.
void ZaGiPerspectivePreprocessorImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  m_pDestGeom->polylineProc(numPoints, vertexList, nullptr, nullptr, -1);
}

// The normal that comes with the polygon is dropped; the destination gets the points alone.
void ZaGiPerspectivePreprocessorImpl::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                 const ZaGeVector3d*) {
  m_pDestGeom->polygonProc(numPoints, vertexList, nullptr, nullptr);
}

void ZaGiPerspectivePreprocessorImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                   const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                                   std::int64_t baseSubEntMarker) {
  // Only an extrusion needs the simplifier. Calling the base class by name is essential, as an
  // unqualified call would come back here without end.
  if (pExtrusion)
    return ZaGiGeometrySimplifier::polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  // Any normal given is dropped, while the caller's marker is kept, unlike in polylineOut.
  m_pDestGeom->polylineProc(numPoints, vertexList, nullptr, nullptr, baseSubEntMarker);
}

void ZaGiPerspectivePreprocessorImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                  const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  // Same split as for polylines: extruded polygons are broken down, flat ones pass on without
  // their normal.
  if (pExtrusion) return ZaGiGeometrySimplifier::polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  m_pDestGeom->polygonProc(numPoints, vertexList, nullptr, nullptr);
}

void ZaGiPerspectivePreprocessorImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                    const ZaCmEntityColor* pColors,
                                                    const ZaCmTransparency* pTransparency,
                                                    const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                                    const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // Without extrusions the normals are dropped, but colours, transparencies, markers and point
  // size reach the destination unchanged.
  if (pExtrusions)
    return ZaGiGeometrySimplifier::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions,
                                                 pSubEntMarkers, pointSize);
  m_pDestGeom->polypointProc(numPoints, vertexList, pColors, pTransparency, nullptr, nullptr, pSubEntMarkers,
                             pointSize);
}

void ZaGiPerspectivePreprocessorImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                                std::uint32_t fromIndex, std::uint32_t numSegs) {
  // Any one of thickness, constant width, varying width or an arc in the requested range is enough
  // for a breakdown. The arc search comes last because it walks the segments, and it is skipped
  // once an earlier test has decided.
  if (perspectivepre_detail::nonZero(polyline.thickness()) ||
      perspectivepre_detail::nonZero(polyline.getConstantWidth()) || polyline.hasWidth() ||
      perspectivepre_detail::hasArc(polyline, fromIndex, numSegs))
    return ZaGiGeometrySimplifier::plineProc(polyline, pXfm, fromIndex, numSegs);
  // What is left is thin and straight, so the polyline passes whole, with its transform and
  // segment range.
  m_pDestGeom->plineProc(polyline, pXfm, fromIndex, numSegs);
}

void ZaGiPerspectivePreprocessorImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                      const ZaGeVector3d& v, const ZaGiRasterImage* pImage,
                                                      const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                                                      bool transparency, double brightness, double contrast,
                                                      double fade) {
  // Images are passed on untouched, with no simplifier route as the other primitives have.
  m_pDestGeom->rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast,
                               fade);
}
