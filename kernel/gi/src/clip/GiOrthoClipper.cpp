// The basic orthogonal clipper: wiring of its spatial filter and prism
// intersector, and the routing of each primitive.
#include "gi/clip/GiOrthoClipperImpl.h"

#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace orthoclipper_detail {
ZaRxObjectPtr create() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiOrthoClipperImpl, ZaGiOrthoClipper>::createObject().detach(),
                       kZaRxObjAttach);
}
}  // namespace orthoclipper_detail

ZA_DEFINE_MEMBERS_EX(ZaGiOrthoClipper, ZaGiConveyorNode, L"ZaGiOrthoClipper", orthoclipper_detail::create)

ZaGiOrthoClipperImpl::ZaGiOrthoClipperImpl() {
  m_pPrism = ZaGiOrthoPrismIntersector::createObject();
  m_pFilter = ZaGiSpatialFilter::createObject();
  // A throw here means the destructor does not run, so it and the other methods can use both
  // pointers without a null test.
  if (m_pPrism.isNull() || m_pFilter.isNull()) throw ZaError(eNotInitializedYet);
}

// No boundary may have been set yet, in which case the feeds were never linked. setupLink also
// removes before its first add, so both count on removeSourceNode accepting an unlinked node.
ZaGiOrthoClipperImpl::~ZaGiOrthoClipperImpl() {
  m_pPrism->input().removeSourceNode(m_prismFeed);
  m_pFilter->input().removeSourceNode(m_filterFeed);
}

// The prism intersector is the only holder of the boundary, so it is asked each time. The result
// is null when there are neither points nor a Z limit, that is, when there is nothing to clip
// against.
ZaGiConveyorGeometry* ZaGiOrthoClipperImpl::optionalGeometry() {
  ZaGePoint2dArray points;
  bool lo = false, hi = false;
  double lz = 0, hz = 0;
  m_pPrism->get(points, lo, lz, hi, hz);
  return !points.isEmpty() || lo || hi ? this : nullptr;
}

// Entry for primitives that are first sorted by the filter into inside, intersecting and disjoint.
// With an empty boundary nothing can be visible, so they go to the void geometry instead.
ZaGiConveyorGeometry& ZaGiOrthoClipperImpl::passGeometry() {
  return m_bEmptyBoundary ? static_cast<ZaGiConveyorGeometry&>(ZaGiEmptyGeometry::kVoid) : m_filterFeed.destGeometry();
}

// Entry for primitives that go to the prism intersector without being sorted first; an empty
// boundary drops them in the same way.
ZaGiConveyorGeometry& ZaGiOrthoClipperImpl::prismGeometry() {
  return m_bEmptyBoundary ? static_cast<ZaGiConveyorGeometry&>(ZaGiEmptyGeometry::kVoid) : m_prismFeed.destGeometry();
}

// Tells whether the boundary equals its own bounding rectangle. Two points are opposite corners,
// so they always do. Four points do when opposite edges run along one axis and the other two along
// the other axis: (0,0) (4,0) (4,2) (0,2) gives edges along x, y, x, y and passes. Any other
// count, zero included, returns false before a point is read.
bool ZaGiOrthoClipperImpl::alignedBoundary(std::uint32_t nPoints, const ZaGePoint2d* points) {
  if (nPoints == 2) return true;
  if (nPoints != 4) return false;
  const ZaGeVector2d e0 = points[0] - points[1], e1 = points[1] - points[2];
  const ZaGeVector2d e2 = points[2] - points[3], e3 = points[3] - points[0];
  const ZaGeVector2d& x = ZaGeVector2d::kXAxis;
  const ZaGeVector2d& y = ZaGeVector2d::kYAxis;
  const auto along = [](const ZaGeVector2d& a, const ZaGeVector2d& b, const ZaGeVector2d& axis) {
    return a.isParallelTo(axis) && b.isParallelTo(axis);
  };
  // Both pairings are tried because the first edge may run along either axis.
  return (along(e0, e2, x) && along(e1, e3, y)) || (along(e0, e2, y) && along(e1, e3, x));
}

void ZaGiOrthoClipperImpl::setBoundary(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ,
                                       double dLowerZ, bool bClipUpperZ, double dUpperZ) {
  // Read before the prism gets the new boundary, since optionalGeometry answers from the prism's
  // present state.
  const bool wasActive = optionalGeometry() != nullptr;
  m_pPrism->set(std::int32_t(nPoints), points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  m_bAlignedBoundary = alignedBoundary(nPoints, points);
  // The rectangle starts inverted so that the first point added sets both corners; without points
  // it stays inverted.
  ZaGeExtents2d rect(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
  for (std::uint32_t i = 0; i < nPoints; ++i) rect.addPoint(points[i]);
  m_pFilter->set(rect, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  if (nPoints == 2 && points[1].x > points[0].x && points[1].y < points[0].y) m_bEmptyBoundary = true;
  // Has to come after m_bAlignedBoundary is computed, because setupLink chooses the filter's
  // inside output by it.
  setupLink();
  // The outer link changes only when clipping as a whole starts or stops; replacing one active
  // boundary by another leaves it alone.
  if ((optionalGeometry() != nullptr) != wasActive) updateLink();
}

void ZaGiOrthoClipperImpl::set(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
                               bool bClipUpperZ, double dUpperZ) {
  // A null array counts as no points, whatever nPoints says, and leaves only the Z limits.
  setBoundary(points ? nPoints : 0, points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

void ZaGiOrthoClipperImpl::set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                               double dUpperZ) {
  setBoundary(points.length(), points.getPtr(), bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

void ZaGiOrthoClipperImpl::get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                               double& dUpperZ) const {
  m_pPrism->get(points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

// Both nodes get the same deviations, so the filter's sorting and the prism's cutting work to the
// same tolerance.
void ZaGiOrthoClipperImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  m_pPrism->setDeviation(deviations);
  m_pFilter->setDeviation(deviations);
}

void ZaGiOrthoClipperImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  m_pPrism->setDeviation(pDeviation);
  m_pFilter->setDeviation(pDeviation);
}

void ZaGiOrthoClipperImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pPrism->setDrawContext(pDrawContext);
  m_pFilter->setDrawContext(pDrawContext);
}

// Links the feeds to the inputs of both nodes and sets where the filter sends what it keeps. Each
// feed is removed before it is added, so repeated calls do not link it twice.
void ZaGiOrthoClipperImpl::setupLink() {
  m_pPrism->input().removeSourceNode(m_prismFeed);
  m_pPrism->input().addSourceNode(m_prismFeed);
  m_pFilter->input().removeSourceNode(m_filterFeed);
  m_pFilter->input().addSourceNode(m_filterFeed);
  // The prism feed has to be linked by now, as its destination is used here as the way into the
  // prism.
  m_pFilter->intersectsOutput().setDestGeometry(m_prismFeed.destGeometry());
  // The filter knows only the bounding rectangle. For an aligned boundary, inside the rectangle
  // means inside the boundary, and the primitive can skip the prism. For the diamond (2,0) (4,2)
  // (2,4) (0,2) the point (0.5,0.5) is in the rectangle but outside the boundary, so the prism
  // must still cut.
  m_pFilter->insideOutput().setDestGeometry(m_bAlignedBoundary ? *m_pDestGeom : m_prismFeed.destGeometry());
}

// Sets the outputs that depend on the destination. The inside output is touched only for an
// aligned boundary; otherwise it leads to the prism, which setupLink arranged and a new
// destination does not alter.
void ZaGiOrthoClipperImpl::routeOutputs() {
  m_pPrism->output().setDestGeometry(*m_pDestGeom);
  m_pFilter->disjointOutput().setDestGeometry(ZaGiSpatialFilter::kNullGeometry);
  if (m_bAlignedBoundary) m_pFilter->insideOutput().setDestGeometry(*m_pDestGeom);
}

void ZaGiOrthoClipperImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  m_pDestGeom = &destGeometry;
  updateLink();
  routeOutputs();
}

// Does the same as setDestGeometry but leaves out updateLink, for callers that refresh the link
// themselves.
void ZaGiOrthoClipperImpl::setDestGeometryNoUpdate(ZaGiConveyorGeometry& destGeometry) {
  m_pDestGeom = &destGeometry;
  routeOutputs();
}

// ---- routing ----

void ZaGiOrthoClipperImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                        std::int64_t baseSubEntMarker) {
  // This and the primitives below, nurbsProc excepted, go straight to the prism intersector and
  // are not sorted by the filter.
  prismGeometry().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void ZaGiOrthoClipperImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  prismGeometry().xlineProc(p1, p2);
}

void ZaGiOrthoClipperImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { prismGeometry().rayProc(p1, p2); }

void ZaGiOrthoClipperImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  prismGeometry().xlineProc2(basePoint, direction);
}

void ZaGiOrthoClipperImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  prismGeometry().rayProc2(basePoint, direction);
}

void ZaGiOrthoClipperImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                     std::int32_t faceListSize, const std::int32_t* faceList,
                                     const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                     const ZaGiVertexData* pVertexData) {
  prismGeometry().shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiOrthoClipperImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                           const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                           std::uint32_t numBoundPts, bool transparency, double brightness,
                                           double contrast, double fade) {
  prismGeometry().rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast,
                                  fade);
}

void ZaGiOrthoClipperImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                        const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  prismGeometry().metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}

void ZaGiOrthoClipperImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                           std::int32_t faceListSize, const std::int32_t* faceList,
                                           const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  prismGeometry().ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
}

void ZaGiOrthoClipperImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // Only here can a primitive enter through the filter, and only while its simplify option 2 is
  // on; a curve found inside an aligned boundary then reaches the destination uncut.
  if (m_pFilter->isSimplifyOpt(2)) passGeometry().nurbsProc(nurbsCurve);
  else prismGeometry().nurbsProc(nurbsCurve);
}

// With an empty boundary the query must not take the void path the primitives take, or the
// destination would not be asked. The flags are added to those already set and the destination is
// called directly.
void ZaGiOrthoClipperImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  if (!m_bEmptyBoundary) return m_prismFeed.destGeometry().conveyorBoundaryInfoProc(boundBlock, outputFlags);
  outputFlags |= 0x18;
  m_pDestGeom->conveyorBoundaryInfoProc(boundBlock, outputFlags);
}

// Extents go to the destination unclipped, even when the boundary is empty.
void ZaGiOrthoClipperImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  m_pDestGeom->setExtentsProc(points, transform);
}
