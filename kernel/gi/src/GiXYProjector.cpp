// The XY projector: every call handed on with its points and vectors
// flattened onto the XY plane; curves stay analytic where they can.
#include <numbers>

#include "GiFaceList.h"
#include "GiXYProjectorImpl.h"
#include "ZaGeBoundBlock3d.h"
#include "ZaGeExtents3d.h"
#include "ZaGePlane.h"

namespace {
constexpr double kZaGiXYTwoPi = 2.0 * std::numbers::pi;

ZaRxObjectPtr zaGiXYProjectorCreate() {
  // detach gives up the new object's reference and the attach mode takes it over, so the count is
  // not raised a second time.
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiXYProjectorImpl, ZaGiXYProjector>::createObject().detach(),
                       kZaRxObjAttach);
}

ZaGePoint3d zaGiXYFlat(const ZaGePoint3d& p) { return {p.x, p.y, 0.0}; }
ZaGeVector3d zaGiXYFlat(const ZaGeVector3d& v) { return {v.x, v.y, 0.0}; }

// (0,0,-1) for a normal pointing down, (0,0,1) otherwise (also for NaN).
ZaGeVector3d zaGiXYOriented(const ZaGeVector3d& n) { return {0.0, 0.0, n.z < 0.0 ? -1.0 : 1.0}; }

// Opposite directions count as parallel too, so (0,0,-1) passes; zaGiXYOriented then keeps the
// sign.
bool zaGiXYAlongZ(const ZaGeVector3d& n) { return n.isParallelTo(ZaGeVector3d(0, 0, 1), ZaGeContext::gTol); }

// The base and the three sides are flattened separately, so a side that runs along Z becomes a
// zero vector and the block loses its height.
ZaGeBoundBlock3d zaGiXYFlatBlock(const ZaGeBoundBlock3d& block) {
  ZaGePoint3d base;
  ZaGeVector3d d1, d2, d3;
  block.get(base, d1, d2, d3);
  return ZaGeBoundBlock3d(zaGiXYFlat(base), zaGiXYFlat(d1), zaGiXYFlat(d2), zaGiXYFlat(d3));
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiXYProjector, ZaGiConveyorNode, L"ZaGiXYProjector", zaGiXYProjectorCreate)

ZaGiXYProjectorImpl::ZaGiXYProjectorImpl() {
  m_projection.setToProjection(ZaGePlane::kXYPlane, ZaGeVector3d(0, 0, 1));
}

void ZaGiXYProjectorImpl::enable() {
  // Relinking happens only on a real change, so repeated calls cost nothing.
  if (m_enabled) return;
  m_enabled = true;
  updateLink();
}

void ZaGiXYProjectorImpl::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  updateLink();
}

// Flattens into the shared m_points buffer, so the result holds only until the next call. For n =
// 0 the input is not read and null is returned.
const ZaGePoint3d* ZaGiXYProjectorImpl::xformPoints(std::uint32_t n, const ZaGePoint3d* points) {
  m_points.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) m_points[i] = zaGiXYFlat(points[i]);
  return n ? m_points.data() : nullptr;
}

// Flattens an extrusion into m_extrusion, which the next call overwrites. A vertical one such as
// (0,0,5) has no length left and becomes null, meaning no extrusion, while (3,0,5) becomes
// (3,0,0).
const ZaGeVector3d* ZaGiXYProjectorImpl::projectExtrusion(const ZaGeVector3d* pExtrusion) {
  if (!pExtrusion) return nullptr;
  m_extrusion = zaGiXYFlat(*pExtrusion);
  return m_extrusion.isZeroLength(ZaGeContext::gZeroTol) ? nullptr : &m_extrusion;
}

// Replaces the face normals with vertical ones and leaves the caller's data untouched. Data
// without normals is passed through as it is. numFaces must not exceed the number of normals
// supplied, since that many are read.
const ZaGiFaceData* ZaGiXYProjectorImpl::orientFaceNormals(const ZaGiFaceData* pFaceData, std::uint32_t numFaces) {
  if (!pFaceData || !pFaceData->normals()) return pFaceData;
  m_faceVectors.resize(numFaces);
  for (std::uint32_t i = 0; i < numFaces; ++i) m_faceVectors[i] = zaGiXYOriented(pFaceData->normals()[i]);
  // The whole record is copied first so that the other face attributes travel along; only the
  // normals pointer is then redirected to m_faceVectors.
  m_faceData = *pFaceData;
  m_faceData.setNormals(numFaces ? m_faceVectors.data() : nullptr);
  return &m_faceData;
}

ZaGeMatrix3d ZaGiXYProjectorImpl::projectionTimes(const ZaGeMatrix3d* pXfm) const {
  // The entity's own matrix is the right-hand factor, so it acts first and the result is then
  // flattened. The other order would flatten before placing and could leave the plane again.
  return pXfm ? m_projection * *pXfm : m_projection;
}

// Sends the circle or arc that the caller has just put into m_tmpCircle, so that member must be
// set before each call.
void ZaGiXYProjectorImpl::sendProjectedEllipse(ZaGiArcType arcType, const ZaGePoint3d* pEnds, bool closeAtStart,
                                               const ZaGeVector3d* pExtrusion) {
  // A tilted circle projects to an ellipse, so the circle is converted before it is transformed.
  // With radius 2 and a tilt of 60 degrees, the half axes become 2 and 1.
  m_tmpEllipse.set(m_tmpCircle);
  m_tmpEllipse.transformBy(m_projection);
  if (closeAtStart) {
    const ZaGePoint3d start = m_tmpEllipse.startPoint();
    // Giving the same point as both ends closes the full curve exactly, without relying on the
    // start and end evaluating alike.
    const ZaGePoint3d ends[2] = {start, start};
    m_pDestGeom->ellipArcProc(m_tmpEllipse, ends, arcType, projectExtrusion(pExtrusion));
    return;
  }
  m_pDestGeom->ellipArcProc(m_tmpEllipse, pEnds, arcType, projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                                    std::uint32_t numSegs) {
  // The polyline itself is not changed; the projection travels in the matrix, so bulges and widths
  // remain available to the receiver.
  const ZaGeMatrix3d m = projectionTimes(pXfm);
  m_pDestGeom->plineProc(polyline, &m, fromIndex, numSegs);
}

void ZaGiXYProjectorImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  // The edges are 2D curves, so only the matrix that places them needs the projection.
  const ZaGeMatrix3d m = projectionTimes(pXform);
  m_pDestGeom->edgeProc(edges, &m);
}

// Polylines and polygons pass no normal: every point lies in the XY plane.
void ZaGiXYProjectorImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                       const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* pExtrusion,
                                       std::int64_t baseSubEntMarker) {
  // A negative count is treated as zero for the copy, since converting it to unsigned would ask
  // for a huge buffer. The receiver still gets the original count.
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  m_pDestGeom->polylineProc(numPoints, xformPoints(n, vertexList), nullptr, projectExtrusion(pExtrusion),
                            baseSubEntMarker);
}

void ZaGiXYProjectorImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                      const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* pExtrusion) {
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  m_pDestGeom->polygonProc(numPoints, xformPoints(n, vertexList), nullptr, projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  m_pDestGeom->xlineProc(zaGiXYFlat(p1), zaGiXYFlat(p2));
}

void ZaGiXYProjectorImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  m_pDestGeom->rayProc(zaGiXYFlat(p1), zaGiXYFlat(p2));
}

void ZaGiXYProjectorImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->xlineProc2(zaGiXYFlat(basePoint), zaGiXYFlat(direction));
}

void ZaGiXYProjectorImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->rayProc2(zaGiXYFlat(basePoint), zaGiXYFlat(direction));
}

void ZaGiXYProjectorImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                   const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                   const ZaGiVertexData* pVertexData) {
  // Faces lie between vertices: 3 rows by 4 columns have 12 points but 2 * 3 = 6 cells, hence 6
  // normals. Fewer than two rows or columns give no cell.
  const std::uint32_t cells = rows > 1 && columns > 1 ? std::uint32_t((rows - 1) * (columns - 1)) : 0;
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, cells);
  // Counts are checked before multiplying, because two negative values would otherwise give a
  // positive product.
  const std::uint32_t n = rows > 0 && columns > 0 ? std::uint32_t(rows * columns) : 0;
  m_pDestGeom->meshProc(rows, columns, xformPoints(n, vertexList), pEdgeData, faces, pVertexData);
}

void ZaGiXYProjectorImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                    std::int32_t faceListSize, const std::int32_t* faceList,
                                    const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                    const ZaGiVertexData* pVertexData) {
  // Normals go by face, and faceListSize counts list entries, so the number of faces is taken from
  // the list itself.
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->shellProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pEdgeData, faces,
                         pVertexData);
}

void ZaGiXYProjectorImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                          std::int32_t faceListSize, const std::int32_t* faceList,
                                          const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  // The normals go through the same path as in shellProc; the Bezier types describe vertices one
  // by one and stay valid because flattening neither adds nor reorders points.
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->ttfPolyDrawProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pBezierTypes, faces);
}

// Chooses among three forms: a circle parallel to the plane stays a circle, a tilted one becomes
// an ellipse, and one without a usable radius shrinks to a point.
void ZaGiXYProjectorImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                     const ZaGeVector3d* pExtrusion) {
  if (zaGiXYAlongZ(normal)) {
    m_pDestGeom->circleProc(zaGiXYFlat(center), radius, zaGiXYOriented(normal), projectExtrusion(pExtrusion));
  } else if (radius > 0.0 || radius < 0.0) {
    m_tmpCircle.set(center, normal, radius);
    sendProjectedEllipse(kZaGiArcChord, nullptr, true, pExtrusion);
  } else {
    // Reached for a tilted circle whose radius is zero or NaN, as both comparisons above fail for
    // either. A one-point polyline marks the centre.
    const ZaGePoint3d c = zaGiXYFlat(center);
    m_pDestGeom->polylineProc(1, &c, nullptr, projectExtrusion(pExtrusion), -1);
  }
}

void ZaGiXYProjectorImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                      const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  if (zaGiXYAlongZ(normal)) {
    m_pDestGeom->circleProc2(zaGiXYFlat(center), radius, zaGiXYOriented(normal), zaGiXYFlat(startVector),
                             projectExtrusion(pExtrusion));
  } else if (radius > 0.0 || radius < 0.0) {
    // The start vector is kept and the sweep is a full turn, so the projected curve still begins
    // where the caller's circle did.
    m_tmpCircle.set(center, normal, startVector, radius, 0.0, kZaGiXYTwoPi);
    sendProjectedEllipse(kZaGiArcChord, nullptr, true, pExtrusion);
  } else {
    const ZaGePoint3d c = zaGiXYFlat(center);
    m_pDestGeom->polylineProc(1, &c, nullptr, projectExtrusion(pExtrusion), -1);
  }
}

void ZaGiXYProjectorImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                          const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                          const ZaGeVector3d* pExtrusion) {
  if (zaGiXYAlongZ(normal)) {
    // Keeping the sign of the normal matters here: the sweep runs counterclockwise about it, so
    // forcing it upward would mirror the arc.
    m_pDestGeom->circularArcProc(zaGiXYFlat(center), radius, zaGiXYOriented(normal), zaGiXYFlat(startVector),
                                 sweepAngle, arcType, projectExtrusion(pExtrusion));
    return;
  }
  m_tmpCircle.set(center, normal, startVector, radius, 0.0, sweepAngle);
  // The ends are left to the ellipse, and the curve is not closed at its start because it may be
  // only part of a turn.
  sendProjectedEllipse(arcType, nullptr, false, pExtrusion);
}

void ZaGiXYProjectorImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                     const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  m_tmpCircle.set(p1, p2, p3, condition);
  if (condition == ZaGe::kConditionOk) {
    // Three points define an arc from the first to the last, so the angles are widened to a full
    // turn to get the whole circle.
    m_tmpCircle.setAngles(0.0, kZaGiXYTwoPi);
    sendProjectedEllipse(kZaGiArcChord, nullptr, false, pExtrusion);
    return;
  }
  // Condition 8: collinear or coincident points.
  const ZaGePoint3d pts[3] = {zaGiXYFlat(p1), zaGiXYFlat(p2), zaGiXYFlat(p3)};
  // Points on one line are drawn as a polyline through all three. Any other failure draws the
  // first point alone.
  m_pDestGeom->polylineProc(condition == ZaGe::ErrorCondition(8) ? 3 : 1, pts, nullptr, projectExtrusion(pExtrusion),
                            -1);
}

void ZaGiXYProjectorImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                          ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  m_tmpCircle.set(start, point, end, condition);
  // Flattened before the branch because all outcomes use them: as exact arc ends, as a polyline or
  // as a polygon.
  const ZaGePoint3d pts[3] = {zaGiXYFlat(start), zaGiXYFlat(point), zaGiXYFlat(end)};
  if (condition == ZaGe::kConditionOk) {
    // The caller's own end points, flattened, override the computed ones, so the arc meets
    // neighbouring geometry without rounding gaps.
    const ZaGePoint3d ends[2] = {pts[0], pts[2]};
    sendProjectedEllipse(arcType, ends, false, pExtrusion);
  } else if (arcType == kZaGiArcSimple) {
    // When no circle fits the points, a simple arc falls back to an open polyline; the other arc
    // types enclose an area, so they fall back to a polygon.
    m_pDestGeom->polylineProc(3, pts, nullptr, projectExtrusion(pExtrusion), -1);
  } else {
    m_pDestGeom->polygonProc(3, pts, nullptr, projectExtrusion(pExtrusion));
  }
}

void ZaGiXYProjectorImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // The input is const, so the projection is applied to a member copy.
  m_tmpEllipse = ellipArc;
  m_tmpEllipse.transformBy(m_projection);
  ZaGePoint3d ends[2];
  // Overrides need flattening as well, or the curve would lie in the plane while its ends stayed
  // off it. Null stays null, leaving the ends to the ellipse.
  if (endPointOverrides) {
    ends[0] = zaGiXYFlat(endPointOverrides[0]);
    ends[1] = zaGiXYFlat(endPointOverrides[1]);
  }
  m_pDestGeom->ellipArcProc(m_tmpEllipse, endPointOverrides ? ends : nullptr, arcType, projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  m_tmpNurbs = nurbsCurve;
  // The projection is an affine map, so transforming the curve keeps it an exact NURBS and no
  // sampling is needed.
  m_tmpNurbs.transformBy(m_projection);
  m_pDestGeom->nurbsProc(m_tmpNurbs);
}

void ZaGiXYProjectorImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                   const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                   const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // The axes are flattened but not normalised again: a direction of (3,0,4) arrives as (3,0,0),
  // shortened from 5 to 3.
  m_pDestGeom->textProc(zaGiXYFlat(position), zaGiXYFlat(direction), zaGiXYFlat(upVector), msg, length, raw,
                        pTextStyle, projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                    const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                    const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                    const ZaGeExtents3d* extentsBox) {
  m_pDestGeom->textProc2(zaGiXYFlat(position), zaGiXYFlat(direction), zaGiXYFlat(upVector), msg, length, raw,
                         pTextStyle, projectExtrusion(pExtrusion), extentsBox);
}

void ZaGiXYProjectorImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                    const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                    const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->shapeProc(zaGiXYFlat(position), zaGiXYFlat(direction), zaGiXYFlat(upVector), shapeNumber, pTextStyle,
                         projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                          std::uint32_t numBoundPts, bool transparency, double brightness,
                                          double contrast, double fade) {
  // The sides are flattened independently, so a tilted image becomes a parallelogram. The boundary
  // is given in the image's own 2D coordinates and needs no change.
  m_pDestGeom->rasterImageProc(zaGiXYFlat(origin), zaGiXYFlat(u), zaGiXYFlat(v), pImage, uvBoundary, numBoundPts,
                               transparency, brightness, contrast, fade);
}

void ZaGiXYProjectorImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                       const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  m_pDestGeom->metafileProc(zaGiXYFlat(origin), zaGiXYFlat(u), zaGiXYFlat(v), pMetafile, dcAligned, allowClipping);
}

void ZaGiXYProjectorImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  // Without the transform flag the points are handed on unflattened.
  if (!transform) return m_pDestGeom->setExtentsProc(points, false);
  ZaGeExtents3d box;
  // comparingSet sorts the two corners by coordinate, so they may come in any order. Both are
  // read, so the array must hold two points.
  box.comparingSet(points[0], points[1]);
  box.transformBy(m_projection);
  const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  m_pDestGeom->setExtentsProc(corners, true);
}

bool ZaGiXYProjectorImpl::ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                                      const ZaGeBoundBlock3d* pBoundBlock) {
  // A missing block stays missing; only the position is flattened.
  if (!pBoundBlock) return m_pDestGeom->ttfCharProc(character, raw, zaGiXYFlat(position), nullptr);
  const ZaGeBoundBlock3d block = zaGiXYFlatBlock(*pBoundBlock);
  return m_pDestGeom->ttfCharProc(character, raw, zaGiXYFlat(position), &block);
}

void ZaGiXYProjectorImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  const ZaGeBoundBlock3d block = zaGiXYFlatBlock(boundBlock);
  // Sets the three lowest bits and keeps those the caller had already set. This happens before
  // forwarding, so the receiver sees the combined value and can still change it through the
  // reference.
  outputFlags |= 7;
  m_pDestGeom->conveyorBoundaryInfoProc(block, outputFlags);
}

void ZaGiXYProjectorImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                        const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                        const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  // Normals and extrusions need separate buffers because both are alive during the one call below;
  // m_faceVectors serves for the extrusions.
  if (pNormals) {
    m_vertexVectors.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) m_vertexVectors[i] = zaGiXYOriented(pNormals[i]);
  }
  if (pExtrusions) {
    m_faceVectors.resize(n);
    // A vertical extrusion stays in the array as a zero vector, unlike in projectExtrusion, since
    // dropping it would shift the entries of the points after it.
    for (std::uint32_t i = 0; i < n; ++i) m_faceVectors[i] = zaGiXYFlat(pExtrusions[i]);
  }
  m_pDestGeom->polypointProc(numPoints, xformPoints(n, vertexList), pColors, pTransparency,
                             pNormals && n ? m_vertexVectors.data() : nullptr,
                             pExtrusions && n ? m_faceVectors.data() : nullptr, pSubEntMarkers, pointSize);
}

void ZaGiXYProjectorImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                        const ZaGeVector3d& dirToNextPoint) {
  // The step is flattened too, so the spacing seen from above is kept: a step of (1,0,1) puts the
  // dots 1 apart.
  m_pDestGeom->rowOfDotsProc(numPoints, zaGiXYFlat(startPoint), zaGiXYFlat(dirToNextPoint));
}
