// The translation node: points move by the translation, everything else
// passes unchanged. Owned by a transform node, it forwards wiring to the
// owner and sends to the owner's destination.
#include "gi/nodes/GiXformImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"

// Keeps the offset in both vector and point form; they must change together, so the other methods
// set the translation through here.
void ZaGiTranslationXformImpl::store(const ZaGeVector3d& translation) {
  m_translation = translation;
  m_translationPoint = translation.asPoint();
}

// Setting a translation directly drops any owner, so wiring and destination go back to this node's
// own.
void ZaGiTranslationXformImpl::setTranslation(const ZaGeVector3d& translation) {
  m_pOwner = nullptr;
  store(translation);
  // An offset no longer than the global tolerance leaves the node inactive, and optionalGeometry()
  // then returns null.
  m_active = !translation.isZeroLength(ZaGeContext::gTol);
}

// Takes only the matrix's origin: a scale by 2 with a shift of (5, 0, 0) is reduced to the shift
// alone, so the matrix should be a pure translation.
void ZaGiTranslationXformImpl::setTransform(const ZaGeMatrix3d& xfm) { setTranslation(xfm.getCsOrigin().asVector()); }

ZaGeMatrix3d ZaGiTranslationXformImpl::transform() const { return ZaGeMatrix3d::translation(m_translation); }

// Ties the node to an owner, or unties it when given null. Untying makes it inactive but leaves
// the last translation stored.
void ZaGiTranslationXformImpl::sync(ZaGiXform* pXform) {
  // The owner is always a transform node implementation.
  m_pOwner = static_cast<ZaGiXformImpl*>(pXform);
  // An owned node is active even with a zero translation, unlike one set through setTranslation().
  m_active = m_pOwner != nullptr;
  // The offset is copied from the owner's matrix, so after that matrix changes sync() has to run
  // again.
  if (m_pOwner) store(m_pOwner->matrix().getCsOrigin().asVector());
}

// Refreshes the stored destination from the owner before offering this node as the receiver.
ZaGiConveyorGeometry* ZaGiTranslationXformImpl::redirectionGeometry() {
  if (m_pOwner) m_pDestGeom = &m_pOwner->destGeometry();
  return this;
}

// A standalone node offers itself only while active. An owned one refreshes its destination and
// leaves the answer to the owner.
ZaGiConveyorGeometry* ZaGiTranslationXformImpl::optionalGeometry() {
  if (!m_pOwner) return m_active ? this : nullptr;
  m_pDestGeom = &m_pOwner->destGeometry();
  return m_pOwner->optionalGeometry();
}

// When owned, the source is registered at the owner's input, so the source is wired to the owner
// and not to this node.
void ZaGiTranslationXformImpl::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  if (m_pOwner) m_pOwner->input().addSourceNode(sourceNode);
  else Base::addSourceNode(sourceNode);
}

// Goes to the same side as addSourceNode(). A source added before the owner changes and removed
// after it would be looked for at a different node.
void ZaGiTranslationXformImpl::removeSourceNode(ZaGiConveyorOutput& sourceNode) {
  if (m_pOwner) m_pOwner->input().removeSourceNode(sourceNode);
  else Base::removeSourceNode(sourceNode);
}

void ZaGiTranslationXformImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  if (m_pOwner) m_pOwner->output().setDestGeometry(destGeometry);
  else Base::setDestGeometry(destGeometry);
}

// The owner is asked on each call, so a change of its destination takes effect at once.
// Standalone, a destination must have been set before any geometry arrives, as the pointer is
// dereferenced.
ZaGiConveyorGeometry& ZaGiTranslationXformImpl::destGeometry() const {
  return m_pOwner ? m_pOwner->destGeometry() : *m_pDestGeom;
}

// Calls the base version by name, as a plain call would recurse. Without an owner the global
// tolerance applies.
const ZaGeTol& ZaGiTranslationXformImpl::tol() const {
  return m_pOwner ? ZaGiXformImpl::tol() : ZaGeContext::gTol;
}

// Returns a buffer the node reuses, so the points hold only until the next call and a receiver
// that needs them longer must copy them. Zero points give null.
const ZaGePoint3d* ZaGiTranslationXformImpl::xformPoints(std::uint32_t n, const ZaGePoint3d* points) {
  m_points.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) m_points[i] = points[i] + m_translation;
  return m_points.empty() ? nullptr : m_points.data();
}

namespace {
// Turns a negative count into zero; cast directly, -1 would become 4294967295 and the buffer would
// be sized to match. The receiver still gets the original count.
std::uint32_t zaGiTranslationCount(std::int32_t n) { return n > 0 ? std::uint32_t(n) : 0; }
}  // namespace

void ZaGiTranslationXformImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                         std::uint32_t fromIndex, std::uint32_t numSegs) {
  // The translation is multiplied on the left so it acts last. With a scale by 2 and a shift of
  // 10, x = 1 goes to 12; the other order would give 22.
  const ZaGeMatrix3d m = pXfm ? transform() * *pXfm : transform();
  destGeometry().plineProc(polyline, &m, fromIndex, numSegs);
}

// The edges are 2D curves and stay as they are; the move travels in the matrix, combined in the
// same order as in plineProc.
void ZaGiTranslationXformImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  const ZaGeMatrix3d m = pXform ? transform() * *pXform : transform();
  destGeometry().edgeProc(edges, &m);
}

void ZaGiTranslationXformImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                            const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                            std::int64_t baseSubEntMarker) {
  // Normal and extrusion are directions, which a shift does not change, so only the vertices are
  // rewritten.
  destGeometry().polylineProc(numPoints, xformPoints(zaGiTranslationCount(numPoints), vertexList), pNormal,
                              pExtrusion, baseSubEntMarker);
}

void ZaGiTranslationXformImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                           const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  destGeometry().polygonProc(numPoints, xformPoints(zaGiTranslationCount(numPoints), vertexList), pNormal,
                             pExtrusion);
}

// Moving both points by the same amount keeps the direction between them.
void ZaGiTranslationXformImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  destGeometry().xlineProc(p1 + m_translation, p2 + m_translation);
}

void ZaGiTranslationXformImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  destGeometry().rayProc(p1 + m_translation, p2 + m_translation);
}

// Only the base point moves; adding the offset to the direction as well would tilt the line.
void ZaGiTranslationXformImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  destGeometry().xlineProc2(basePoint + m_translation, direction);
}

void ZaGiTranslationXformImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  destGeometry().rayProc2(basePoint + m_translation, direction);
}

void ZaGiTranslationXformImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                        const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                        const ZaGiVertexData* pVertexData) {
  // A grid of 3 rows by 4 columns has 12 vertices. If either count is zero or negative no vertices
  // are read, and the receiver gets a null list.
  const std::uint32_t n = rows > 0 && columns > 0 ? std::uint32_t(rows * columns) : 0;
  destGeometry().meshProc(rows, columns, xformPoints(n, vertexList), pEdgeData, pFaceData, pVertexData);
}

void ZaGiTranslationXformImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                         std::int32_t faceListSize, const std::int32_t* faceList,
                                         const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                         const ZaGiVertexData* pVertexData) {
  // Moved vertices keep their number and order, so the face list and the attached data still refer
  // to the right ones.
  destGeometry().shellProc(numVertices, xformPoints(zaGiTranslationCount(numVertices), vertexList), faceListSize,
                           faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiTranslationXformImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                               std::int32_t faceListSize, const std::int32_t* faceList,
                                               const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  destGeometry().ttfPolyDrawProc(numVertices, xformPoints(zaGiTranslationCount(numVertices), vertexList),
                                 faceListSize, faceList, pBezierTypes, pFaceData);
}

// A translation is rigid, so radius and normal hold as they are and a circle stays a circle.
void ZaGiTranslationXformImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                          const ZaGeVector3d* pExtrusion) {
  destGeometry().circleProc(center + m_translation, radius, normal, pExtrusion);
}

void ZaGiTranslationXformImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                           const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  destGeometry().circleProc2(center + m_translation, radius, normal, startVector, pExtrusion);
}

void ZaGiTranslationXformImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                          const ZaGeVector3d* pExtrusion) {
  // The three points must move together, since shifting just some of them would define another
  // circle.
  destGeometry().circleProc(p1 + m_translation, p2 + m_translation, p3 + m_translation, pExtrusion);
}

void ZaGiTranslationXformImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                               const ZaGeVector3d& startVector, double sweepAngle,
                                               ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // Start vector and sweep are measured from the centre, so they stay valid once it has moved.
  destGeometry().circularArcProc(center + m_translation, radius, normal, startVector, sweepAngle, arcType,
                                 pExtrusion);
}

void ZaGiTranslationXformImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                               const ZaGePoint3d& end, ZaGiArcType arcType,
                                               const ZaGeVector3d* pExtrusion) {
  destGeometry().circularArcProc(start + m_translation, point + m_translation, end + m_translation, arcType,
                                 pExtrusion);
}

void ZaGiTranslationXformImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                            ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // The input is const, so a member copy is moved in its place and overwritten by the next
  // ellipse.
  m_tmpEllipse = ellipArc;
  m_tmpEllipse.translateBy(m_translation);
  ZaGePoint3d ends[2];
  if (endPointOverrides) {
    ends[0] = endPointOverrides[0] + m_translation;
    ends[1] = endPointOverrides[1] + m_translation;
  }
  // A null override stays null; passing the unfilled array would hand the receiver end points
  // nobody gave.
  destGeometry().ellipArcProc(m_tmpEllipse, endPointOverrides ? ends : nullptr, arcType, pExtrusion);
}

void ZaGiTranslationXformImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // Works on a member copy as ellipArcProc does, leaving the caller's curve unmoved.
  m_tmpNurbs = nurbsCurve;
  m_tmpNurbs.translateBy(m_translation);
  destGeometry().nurbsProc(m_tmpNurbs);
}

void ZaGiTranslationXformImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                        const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                        bool raw, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // The direction and up vectors set the orientation of the text and stay as given; only its
  // position is shifted.
  destGeometry().textProc(position + m_translation, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
}

void ZaGiTranslationXformImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                         const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                         bool raw, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                         const ZaGeExtents3d* extentsBox) {
  destGeometry().textProc2(position + m_translation, direction, upVector, msg, length, raw, pTextStyle, pExtrusion,
                           extentsBox);
}

void ZaGiTranslationXformImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                         const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                         const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  destGeometry().shapeProc(position + m_translation, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
}

void ZaGiTranslationXformImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                               const ZaGeVector3d& v, const ZaGiRasterImage* pImage,
                                               const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                                               bool transparency, double brightness, double contrast, double fade) {
  // The boundary is in the image's own pixel coordinates, so it follows the moved origin without
  // being changed.
  destGeometry().rasterImageProc(origin + m_translation, u, v, pImage, uvBoundary, numBoundPts, transparency,
                                 brightness, contrast, fade);
}

void ZaGiTranslationXformImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                            const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  destGeometry().metafileProc(origin + m_translation, u, v, pMetafile, dcAligned, allowClipping);
}

void ZaGiTranslationXformImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  // With the flag off the points go on unmoved, and the flag is passed along so the next receiver
  // treats them alike.
  if (!transform) return destGeometry().setExtentsProc(points, false);
  // Reads exactly two points, so the array must hold both corners.
  const ZaGePoint3d moved[2] = {points[0] + m_translation, points[1] + m_translation};
  destGeometry().setExtentsProc(moved, true);
}

bool ZaGiTranslationXformImpl::ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                                           const ZaGeBoundBlock3d* pBoundBlock) {
  // The bounding block is optional and its absence is passed on as null; the character's position
  // moves in both cases.
  if (!pBoundBlock) return destGeometry().ttfCharProc(character, raw, position + m_translation, nullptr);
  ZaGeBoundBlock3d block(*pBoundBlock);
  block.translateBy(m_translation);
  return destGeometry().ttfCharProc(character, raw, position + m_translation, &block);
}

void ZaGiTranslationXformImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock,
                                                        std::uint32_t& outputFlags) {
  // An inactive node changes neither the block nor the flags.
  if (!m_active) return destGeometry().conveyorBoundaryInfoProc(boundBlock, outputFlags);
  ZaGeBoundBlock3d block(boundBlock);
  block.translateBy(m_translation);
  // The bit is added to those already set, and before forwarding, so the next receiver sees it
  // along with the moved block.
  outputFlags |= 1;
  destGeometry().conveyorBoundaryInfoProc(block, outputFlags);
}

void ZaGiTranslationXformImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                             const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                             const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                             const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // The colours, transparencies, normals and markers match the points by position, which holds
  // because the moved list keeps the same order.
  destGeometry().polypointProc(numPoints, xformPoints(zaGiTranslationCount(numPoints), vertexList), pColors,
                               pTransparency, pNormals, pExtrusions, pSubEntMarkers, pointSize);
}

void ZaGiTranslationXformImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                             const ZaGeVector3d& dirToNextPoint) {
  // Only the first dot moves, as the rest follow from the step: starting at 0 with step 1 and a
  // shift of 5, the dots fall at 5, 6, 7.
  destGeometry().rowOfDotsProc(numPoints, startPoint + m_translation, dirToNextPoint);
}

// Point clouds are not moved: they stop here, as the interface's default
// drops them.
void ZaGiTranslationXformImpl::pointCloudProc(const ZaGiPointCloud&, const ZaGiPointCloudFilter*) {}
