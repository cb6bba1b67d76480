// The XY projector: every call handed on with its points and vectors
// flattened onto the XY plane; curves stay analytic where they can.
#include <numbers>

#include "nodes/GiFaceList.h"
#include "gi/nodes/GiXYProjectorImpl.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {
// Drops geometry at right angles onto one plane, by default XY, and passes the result to
// m_pDestGeom within the same call. setPlane fills the cached plane data that the later calls
// read. Points and vectors go through flat, while curves and matrices use m_projection, which
// describes the same projection, so both kinds of output line up. Circles parallel to the plane
// stay circles; tilted ones leave through sendProjectedEllipse. Converted arrays, extrusions and
// curve copies live in members that later calls overwrite, so the pointers passed on hold only
// while the destination's call runs.
constexpr double kZaGiXYTwoPi = 2.0 * std::numbers::pi;

// detach gives up the new object's reference and kZaRxObjAttach adopts it without adding one, so
// the returned pointer is the sole owner.
ZaRxObjectPtr zaGiXYProjectorCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiXYProjectorImpl, ZaGiXYProjector>::createObject().detach(),
                       kZaRxObjAttach);
}

}  // namespace

// Creation by class runs zaGiXYProjectorCreate, so callers who know only the ZaGiXYProjector
// interface get a ZaGiXYProjectorImpl.
ZA_DEFINE_MEMBERS_EX(ZaGiXYProjector, ZaGiConveyorNode, L"ZaGiXYProjector", zaGiXYProjectorCreate)

ZaGiXYProjectorImpl::ZaGiXYProjectorImpl() { setPlane(ZaGePlane::kXYPlane); }

// Every field derived from the plane is refreshed here together. Setting m_plane alone would leave
// flat and m_projection working on different planes.
void ZaGiXYProjectorImpl::setPlane(const ZaGePlane& plane) {
  m_plane = plane;
  m_direction = plane.normal();
  m_opposite = -m_direction;
  m_origin = plane.pointOnPlane();
  // Both tests are needed: a plane at z = 5 has the same normal, but the shortcut in flat would
  // put its points at z = 0.
  m_isXY = m_origin == ZaGePoint3d(0, 0, 0) && m_direction == ZaGeVector3d(0, 0, 1);
  // Projecting along the plane's own normal makes the matrix agree with flat, which also moves
  // points along m_direction.
  m_projection.setToProjection(m_plane, m_direction);
}

// Removes the signed distance from the plane, which relies on m_direction having unit length. With
// the plane through (0,0,5) and normal Z, the point (1,2,9) is 4 away and becomes (1,2,5).
ZaGePoint3d ZaGiXYProjectorImpl::flat(const ZaGePoint3d& p) const {
  if (m_isXY) return {p.x, p.y, 0.0};
  return p - m_direction * (p - m_origin).dotProduct(m_direction);
}

// A vector has no position, so m_origin plays no part. Only the component along the normal goes:
// for the XY plane (3,0,4) becomes (3,0,0), and a vector along the normal becomes zero.
ZaGeVector3d ZaGiXYProjectorImpl::flat(const ZaGeVector3d& v) const {
  if (m_isXY) return {v.x, v.y, 0.0};
  return v - m_direction * v.dotProduct(m_direction);
}

// A flattened face can only look along the plane normal or against it, so the sign of the dot
// product picks the side. With normal Z, (0.6,0,-0.8) gives the opposite direction; an edge-on
// normal, with product 0, gives m_direction.
ZaGeVector3d ZaGiXYProjectorImpl::oriented(const ZaGeVector3d& n) const {
  return n.dotProduct(m_direction) < 0.0 ? m_opposite : m_direction;
}

// Parallel includes the opposite direction, so callers pair this with oriented to keep the side
// the normal was on.
bool ZaGiXYProjectorImpl::alongAxis(const ZaGeVector3d& n) const { return n.isParallelTo(m_direction, ZaGeContext::gTol); }

// The base moves as a point and the three sides as vectors. The result has no thickness along the
// plane normal, and a side that ran along it becomes a zero vector.
ZaGeBoundBlock3d ZaGiXYProjectorImpl::flatBlock(const ZaGeBoundBlock3d& block) const {
  ZaGePoint3d base;
  ZaGeVector3d d1, d2, d3;
  block.get(base, d1, d2, d3);
  return ZaGeBoundBlock3d(flat(base), flat(d1), flat(d2), flat(d3));
}

// A repeated call returns early, so the conveyor is relinked only when the state really changes.
void ZaGiXYProjectorImpl::enable() {
  if (m_enabled) return;
  m_enabled = true;
  updateLink();
}

void ZaGiXYProjectorImpl::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  updateLink();
}

// The result lives in m_points and is overwritten by the next call, so only one converted point
// list can be in use at a time. With n = 0 the input is not read and the result is null.
const ZaGePoint3d* ZaGiXYProjectorImpl::xformPoints(std::uint32_t n, const ZaGePoint3d* points) {
  m_points.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) m_points[i] = flat(points[i]);
  return n ? m_points.data() : nullptr;
}

// Null comes back both for no extrusion and for one that vanishes in the plane. On XY, (0,0,5)
// flattens to (0,0,0), so the destination is told of no extrusion rather than given a zero vector.
const ZaGeVector3d* ZaGiXYProjectorImpl::projectExtrusion(const ZaGeVector3d* pExtrusion) {
  if (!pExtrusion) return nullptr;
  m_extrusion = flat(*pExtrusion);
  return m_extrusion.isZeroLength(ZaGeContext::gZeroTol) ? nullptr : &m_extrusion;
}

// Without face normals the caller's record goes through untouched. Otherwise numFaces normals are
// read, so the count must match the faces that the record describes.
const ZaGiFaceData* ZaGiXYProjectorImpl::orientFaceNormals(const ZaGiFaceData* pFaceData, std::uint32_t numFaces) {
  if (!pFaceData || !pFaceData->normals()) return pFaceData;
  m_faceVectors.resize(numFaces);
  for (std::uint32_t i = 0; i < numFaces; ++i) m_faceVectors[i] = oriented(pFaceData->normals()[i]);
  // The input is const and belongs to the caller, so the normals are swapped in a member copy
  // while the remaining face data is kept as it was.
  m_faceData = *pFaceData;
  m_faceData.setNormals(numFaces ? m_faceVectors.data() : nullptr);
  return &m_faceData;
}

// The projection stands on the left, so the caller's matrix acts first and its result is then
// flattened. A null matrix leaves the projection alone.
ZaGeMatrix3d ZaGiXYProjectorImpl::projectionTimes(const ZaGeMatrix3d* pXfm) const {
  return pXfm ? m_projection * *pXfm : m_projection;
}

// m_tmpCircle must already hold the unprojected circle or arc. pEnds, when given, must already be
// flattened, since it is passed on as it is; it is ignored when closeAtStart is set.
void ZaGiXYProjectorImpl::sendProjectedEllipse(ZaGiArcType arcType, const ZaGePoint3d* pEnds, bool closeAtStart,
                                               const ZaGeVector3d* pExtrusion) {
  // The switch to an ellipse comes before the projection because a tilted circle no longer fits a
  // circle type. A radius of 2 tilted by 60 degrees projects to half axes of 2 and 1.
  m_tmpEllipse.set(m_tmpCircle);
  m_tmpEllipse.transformBy(m_projection);
  if (closeAtStart) {
    const ZaGePoint3d start = m_tmpEllipse.startPoint();
    // Giving the same point as both ends closes the full curve exactly, where separately evaluated
    // ends could differ by rounding.
    const ZaGePoint3d ends[2] = {start, start};
    m_pDestGeom->ellipArcProc(m_tmpEllipse, ends, arcType, projectExtrusion(pExtrusion));
    return;
  }
  m_pDestGeom->ellipArcProc(m_tmpEllipse, pEnds, arcType, projectExtrusion(pExtrusion));
}

// The polyline keeps its own coordinates, and the flattening travels in the matrix. That matrix is
// a local, so its address is valid only during the call.
void ZaGiXYProjectorImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                                    std::uint32_t numSegs) {
  const ZaGeMatrix3d m = projectionTimes(pXfm);
  m_pDestGeom->plineProc(polyline, &m, fromIndex, numSegs);
}

// The edges are 2D curves and cannot hold a placement in space, so here too the projection goes
// out as part of the matrix.
void ZaGiXYProjectorImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  const ZaGeMatrix3d m = projectionTimes(pXform);
  m_pDestGeom->edgeProc(edges, &m);
}

// Polylines and polygons pass no normal: every point lies in the XY plane.
void ZaGiXYProjectorImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                       const ZaGeVector3d* /*pNormal*/, const ZaGeVector3d* pExtrusion,
                                       std::int64_t baseSubEntMarker) {
  // A negative count must become 0 before the conversion to unsigned, or -1 would ask xformPoints
  // for 4294967295 points. The destination still receives numPoints as given.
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
  m_pDestGeom->xlineProc(flat(p1), flat(p2));
}

void ZaGiXYProjectorImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  m_pDestGeom->rayProc(flat(p1), flat(p2));
}

// The base is flattened as a point and the direction as a vector, so the plane's offset from the
// origin affects only the base.
void ZaGiXYProjectorImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->xlineProc2(flat(basePoint), flat(direction));
}

void ZaGiXYProjectorImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->rayProc2(flat(basePoint), flat(direction));
}

// Normals and points use separate buffers, m_faceVectors and m_points, so both results stay valid
// up to the destination's call.
void ZaGiXYProjectorImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                   const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                   const ZaGiVertexData* pVertexData) {
  // A mesh of 3 by 4 vertices has 2 * 3 = 6 faces. Both sizes are tested because 0 by 0 would
  // otherwise give (-1) * (-1) = 1 and read a normal that does not exist.
  const std::uint32_t cells = rows > 1 && columns > 1 ? std::uint32_t((rows - 1) * (columns - 1)) : 0;
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, cells);
  const std::uint32_t n = rows > 0 && columns > 0 ? std::uint32_t(rows * columns) : 0;
  m_pDestGeom->meshProc(rows, columns, xformPoints(n, vertexList), pEdgeData, faces, pVertexData);
}

// The face list goes on unchanged, since flattening moves vertices but does not renumber them. It
// is read here only to learn how many face normals to convert.
void ZaGiXYProjectorImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                    std::int32_t faceListSize, const std::int32_t* faceList,
                                    const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                    const ZaGiVertexData* pVertexData) {
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->shellProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pEdgeData, faces,
                         pVertexData);
}

void ZaGiXYProjectorImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                          std::int32_t faceListSize, const std::int32_t* faceList,
                                          const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  const ZaGiFaceData* faces = orientFaceNormals(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->ttfPolyDrawProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pBezierTypes, faces);
}

// Chooses among three outputs: a circle parallel to the plane remains one, a tilted circle becomes
// a closed ellipse, and a tilted one without a usable radius becomes a point.
void ZaGiXYProjectorImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                     const ZaGeVector3d* pExtrusion) {
  if (alongAxis(normal)) {
    // Projecting along its own axis does not change a circle's size, so the radius is passed on as
    // given.
    m_pDestGeom->circleProc(flat(center), radius, oriented(normal), projectExtrusion(pExtrusion));
  } else if (radius > 0.0 || radius < 0.0) {
    m_tmpCircle.set(center, normal, radius);
    sendProjectedEllipse(kZaGiArcChord, nullptr, true, pExtrusion);
  } else {
    // Reached for a radius of zero, and also for NaN, which fails both comparisons before it.
    const ZaGePoint3d c = flat(center);
    m_pDestGeom->polylineProc(1, &c, nullptr, projectExtrusion(pExtrusion), -1);
  }
}

// Works as the form without a start vector, but carries that vector along so the curve still
// begins at the same place, also when it turns into an ellipse.
void ZaGiXYProjectorImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                      const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  if (alongAxis(normal)) {
    m_pDestGeom->circleProc2(flat(center), radius, oriented(normal), flat(startVector),
                             projectExtrusion(pExtrusion));
  } else if (radius > 0.0 || radius < 0.0) {
    m_tmpCircle.set(center, normal, startVector, radius, 0.0, kZaGiXYTwoPi);
    sendProjectedEllipse(kZaGiArcChord, nullptr, true, pExtrusion);
  } else {
    const ZaGePoint3d c = flat(center);
    m_pDestGeom->polylineProc(1, &c, nullptr, projectExtrusion(pExtrusion), -1);
  }
}

void ZaGiXYProjectorImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                          const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                          const ZaGeVector3d* pExtrusion) {
  if (alongAxis(normal)) {
    // oriented keeps the side of the normal, which fixes the sense of the sweep. An arc about -Z
    // must go out about -Z, because the same angle about +Z would run the other way.
    m_pDestGeom->circularArcProc(flat(center), radius, oriented(normal), flat(startVector),
                                 sweepAngle, arcType, projectExtrusion(pExtrusion));
    return;
  }
  m_tmpCircle.set(center, normal, startVector, radius, 0.0, sweepAngle);
  sendProjectedEllipse(arcType, nullptr, false, pExtrusion);
}

// The circle is built from the original points, before flattening, because the flattened points
// lie on an ellipse when the circle is tilted.
void ZaGiXYProjectorImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                     const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  m_tmpCircle.set(p1, p2, p3, condition);
  if (condition == ZaGe::kConditionOk) {
    // Three points define an arc from p1 to p3, as the arc form below uses it, so the angles are
    // widened to a full turn.
    m_tmpCircle.setAngles(0.0, kZaGiXYTwoPi);
    sendProjectedEllipse(kZaGiArcChord, nullptr, false, pExtrusion);
    return;
  }
  // Condition 8: collinear or coincident points.
  const ZaGePoint3d pts[3] = {flat(p1), flat(p2), flat(p3)};
  // Collinear points still show as a line through all three. For other failures the count of 1
  // sends only the first point.
  m_pDestGeom->polylineProc(condition == ZaGe::ErrorCondition(8) ? 3 : 1, pts, nullptr, projectExtrusion(pExtrusion),
                            -1);
}

void ZaGiXYProjectorImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                          ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  m_tmpCircle.set(start, point, end, condition);
  const ZaGePoint3d pts[3] = {flat(start), flat(point), flat(end)};
  if (condition == ZaGe::kConditionOk) {
    // The ellipse computes its own end points, so the flattened originals go along to make the arc
    // meet neighbouring geometry exactly.
    const ZaGePoint3d ends[2] = {pts[0], pts[2]};
    sendProjectedEllipse(arcType, ends, false, pExtrusion);
  } else if (arcType == kZaGiArcSimple) {
    // When no circle fits the points, a simple arc falls back to an open line, and the other arc
    // types to a polygon.
    m_pDestGeom->polylineProc(3, pts, nullptr, projectExtrusion(pExtrusion), -1);
  } else {
    m_pDestGeom->polygonProc(3, pts, nullptr, projectExtrusion(pExtrusion));
  }
}

void ZaGiXYProjectorImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  m_tmpEllipse = ellipArc;
  m_tmpEllipse.transformBy(m_projection);
  ZaGePoint3d ends[2];
  if (endPointOverrides) {
    // Exactly two points are read when overrides are given. They need the same flattening as the
    // curve, or the ends would lie off the plane.
    ends[0] = flat(endPointOverrides[0]);
    ends[1] = flat(endPointOverrides[1]);
  }
  m_pDestGeom->ellipArcProc(m_tmpEllipse, endPointOverrides ? ends : nullptr, arcType, projectExtrusion(pExtrusion));
}

// A parallel projection is an affine map, so moving the curve's control points gives the exact
// projected curve and no sampling is needed. The copy is there because the input is const.
void ZaGiXYProjectorImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  m_tmpNurbs = nurbsCurve;
  m_tmpNurbs.transformBy(m_projection);
  m_pDestGeom->nurbsProc(m_tmpNurbs);
}

// Direction and up vector are not brought back to unit length, so text tilted against the plane
// carries its foreshortening in them.
void ZaGiXYProjectorImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                   const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                   const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->textProc(flat(position), flat(direction), flat(upVector), msg, length, raw,
                        pTextStyle, projectExtrusion(pExtrusion));
}

void ZaGiXYProjectorImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                    const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                    const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                    const ZaGeExtents3d* extentsBox) {
  m_pDestGeom->textProc2(flat(position), flat(direction), flat(upVector), msg, length, raw,
                         pTextStyle, projectExtrusion(pExtrusion), extentsBox);
}

void ZaGiXYProjectorImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                    const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                    const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->shapeProc(flat(position), flat(direction), flat(upVector), shapeNumber, pTextStyle,
                         projectExtrusion(pExtrusion));
}

// uvBoundary is two-dimensional already and has nothing to flatten; only the image's placement in
// space changes.
void ZaGiXYProjectorImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                          std::uint32_t numBoundPts, bool transparency, double brightness,
                                          double contrast, double fade) {
  m_pDestGeom->rasterImageProc(flat(origin), flat(u), flat(v), pImage, uvBoundary, numBoundPts,
                               transparency, brightness, contrast, fade);
}

void ZaGiXYProjectorImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                       const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  m_pDestGeom->metafileProc(flat(origin), flat(u), flat(v), pMetafile, dcAligned, allowClipping);
}

// Without transform the points go on untouched. Otherwise points must hold two corners, which
// comparingSet sorts into minimum and maximum, so they may come in either order.
void ZaGiXYProjectorImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  if (!transform) return m_pDestGeom->setExtentsProc(points, false);
  ZaGeExtents3d box;
  box.comparingSet(points[0], points[1]);
  // The box is projected as a whole, since for a slanted plane the images of two opposite corners
  // need not be the extremes.
  box.transformBy(m_projection);
  const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  m_pDestGeom->setExtentsProc(corners, true);
}

bool ZaGiXYProjectorImpl::ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                                      const ZaGeBoundBlock3d* pBoundBlock) {
  if (!pBoundBlock) return m_pDestGeom->ttfCharProc(character, raw, flat(position), nullptr);
  const ZaGeBoundBlock3d block = flatBlock(*pBoundBlock);
  return m_pDestGeom->ttfCharProc(character, raw, flat(position), &block);
}

void ZaGiXYProjectorImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  const ZaGeBoundBlock3d block = flatBlock(boundBlock);
  // Sets the three lowest bits and keeps the others, so flags 8 become 15. It happens before the
  // call, so the destination sees them.
  outputFlags |= 7;
  m_pDestGeom->conveyorBoundaryInfoProc(block, outputFlags);
}

// Normals and extrusions are held at the same time, hence two buffers: m_vertexVectors for the
// normals and m_faceVectors for the extrusions.
void ZaGiXYProjectorImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                        const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                        const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  if (pNormals) {
    m_vertexVectors.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) m_vertexVectors[i] = oriented(pNormals[i]);
  }
  if (pExtrusions) {
    m_faceVectors.resize(n);
    // Unlike projectExtrusion, a vector that vanishes stays in the list as zero, because entries
    // must keep matching their points by index.
    for (std::uint32_t i = 0; i < n; ++i) m_faceVectors[i] = flat(pExtrusions[i]);
  }
  m_pDestGeom->polypointProc(numPoints, xformPoints(n, vertexList), pColors, pTransparency,
                             pNormals && n ? m_vertexVectors.data() : nullptr,
                             pExtrusions && n ? m_faceVectors.data() : nullptr, pSubEntMarkers, pointSize);
}

// The step is flattened as a vector, so the dots move closer together when the row is tilted
// against the plane.
void ZaGiXYProjectorImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                        const ZaGeVector3d& dirToNextPoint) {
  m_pDestGeom->rowOfDotsProc(numPoints, flat(startPoint), flat(dirToNextPoint));
}

// Point clouds are not projected: they stop here, as the interface's
// default drops them.
void ZaGiXYProjectorImpl::pointCloudProc(const ZaGiPointCloud&, const ZaGiPointCloudFilter*) {}
