/*
 * Passes drawing primitives along a chain of geometry nodes, unchanged or moved by a matrix. The
 * entry point forwards its calls to m_pDest as they came, while ZaGiXform first maps points,
 * normals and extrusions through m_xfm. Circles and circular arcs stay curves if the matrix scales
 * evenly and keeps right angles; otherwise they are sampled into polylines. Both nodes use m_pDest
 * without testing it, so a destination must be connected before geometry is sent. Mapped arrays
 * are locals of the call, so a destination that needs them later must copy them.
 */
#include "ZaGiConveyorNode.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "GiShellData.h"
#include "ZaGeCircArc3d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"

// Built on the first call, which makes it usable from other static initializers, and shared by its
// callers.
ZaGiEmptyGeometry& ZaGiEmptyGeometry::kVoid() {
  static ZaGiEmptyGeometry empty;
  return empty;
}

void ZaGiConveyorEntryPoint::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                          const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                          std::int64_t baseSubEntMarker) {
  m_pDest->polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void ZaGiConveyorEntryPoint::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d* pExtrusion) {
  m_pDest->circleProc(center, radius, normal, pExtrusion);
}

void ZaGiConveyorEntryPoint::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                        const ZaGeVector3d* pExtrusion) {
  m_pDest->circleProc(p1, p2, p3, pExtrusion);
}

void ZaGiConveyorEntryPoint::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                             const ZaGePoint3d& end, ZaGiArcType arcType,
                                             const ZaGeVector3d* pExtrusion) {
  m_pDest->circularArcProc(start, point, end, arcType, pExtrusion);
}

void ZaGiConveyorEntryPoint::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                             const ZaGeVector3d& startVector, double sweepAngle,
                                             ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  m_pDest->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
}

void ZaGiConveyorEntryPoint::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                          ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  m_pDest->ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
}

// ----- The transform node -----

namespace {
// Column c is the image of axis c, so its length is the scale along that axis.
ZaGeVector3d column(const ZaGeMatrix3d& m, unsigned c) { return {m[0][c], m[1][c], m[2][c]}; }

// transformBy changes the point in place, hence the copy.
ZaGePoint3d mapped(const ZaGeMatrix3d& m, const ZaGePoint3d& p) { return ZaGePoint3d(p).transformBy(m); }

// The point of the arc at `angle` from the start vector.
ZaGePoint3d arcPoint(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                     const ZaGeVector3d& startVector, double angle) {
  // The start vector gives just the direction; the distance from the center comes from the radius.
  ZaGeVector3d v = startVector.normal();
  v.rotateBy(angle, normal.normal());
  return center + v * radius;
}
}  // namespace

// True if the three axis images are equally long and mutually perpendicular, which mirrored
// matrices also satisfy. The tolerance is relative to the squared length: a uniform scale of 2
// gives 4 for each axis and passes, while scales 2, 2, 1 differ by 3 and fail.
bool ZaGiXform::keepsAngles() const {
  const ZaGeVector3d a = column(m_xfm, 0), b = column(m_xfm, 1), c = column(m_xfm, 2);
  const double la = a.lengthSqrd(), tol = 1e-9 * la;
  // A zero first column would make the tolerance zero and let an all-zero matrix through, so it is
  // refused first.
  return la > 0.0 && std::abs(b.lengthSqrd() - la) <= tol && std::abs(c.lengthSqrd() - la) <= tol &&
         std::abs(a.dotProduct(b)) <= tol && std::abs(a.dotProduct(c)) <= tol && std::abs(b.dotProduct(c)) <= tol;
}

// Null stays null, so an optional argument stays optional. Otherwise the result points at out,
// which must outlive the call it is passed to. A vector mapped to zero length is left as it is,
// having no direction to normalize.
ZaGeVector3d* ZaGiXform::mapVector(const ZaGeVector3d* pIn, ZaGeVector3d& out, bool normalize) const {
  if (!pIn) return nullptr;
  out = m_xfm * *pIn;
  if (normalize && !out.isZeroLength()) out.normalize();
  return &out;
}

void ZaGiXform::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                             const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) {
  std::vector<ZaGePoint3d> points(vertexList, vertexList + std::max(numPoints, 0));
  for (ZaGePoint3d& p : points) p.transformBy(m_xfm);
  ZaGeVector3d normal, extrusion;
  // The normal is made unit again, while the extrusion keeps its mapped length because that length
  // carries meaning.
  m_pDest->polylineProc(numPoints, points.data(), mapVector(pNormal, normal, true),
                        mapVector(pExtrusion, extrusion, false), baseSubEntMarker);
}

void ZaGiXform::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                           const ZaGeVector3d* pExtrusion) {
  if (!keepsAngles()) {
    // An unevenly scaled circle is no longer a circle. It goes out as a full sweep from an
    // arbitrary perpendicular direction, which gives 64 steps and 65 points.
    sendArc(center, radius, normal, normal.perpVector(), 2.0 * std::numbers::pi, kZaGiArcSimple, pExtrusion);
    return;
  }
  ZaGeVector3d n, extrusion;
  mapVector(&normal, n, true);
  // keepsAngles has shown the columns to be equally long, so the first one serves as the scale:
  // radius 3 under a scale of 2 becomes 6.
  m_pDest->circleProc(mapped(m_xfm, center), radius * column(m_xfm, 0).length(), n,
                      mapVector(pExtrusion, extrusion, false));
}

void ZaGiXform::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                           const ZaGeVector3d* pExtrusion) {
  const ZaGeCircArc3d arc(p1, p2, p3);
  circleProc(arc.center(), arc.radius(), arc.normal(), pExtrusion);
}

void ZaGiXform::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // With angles kept, the mapped points still lie on a circular arc, and the middle one fixes its
  // side even under a mirror.
  if (keepsAngles()) {
    ZaGeVector3d extrusion;
    m_pDest->circularArcProc(mapped(m_xfm, start), mapped(m_xfm, point), mapped(m_xfm, end), arcType,
                             mapVector(pExtrusion, extrusion, false));
    return;
  }
  const ZaGeCircArc3d arc(start, point, end);
  // Measuring from the start point's direction puts angle 0 at the start, so the sweep alone
  // describes the arc.
  sendArc(arc.center(), arc.radius(), arc.normal(), start - arc.center(), arc.endAng() - arc.startAng(), arcType,
          pExtrusion);
}

void ZaGiXform::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                const ZaGeVector3d* pExtrusion) {
  sendArc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
}

// A matrix that keeps angles maps the arc through its three points;
// any other sends the polyline through the mapped arc points.
void ZaGiXform::sendArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                        const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                        const ZaGeVector3d* pExtrusion) {
  if (keepsAngles()) {
    // The three-point overload repeats the keepsAngles test, passes it and sends to m_pDest, so
    // the two methods do not call each other endlessly.
    circularArcProc(arcPoint(center, radius, normal, startVector, 0.0),
                    arcPoint(center, radius, normal, startVector, sweepAngle / 2.0),
                    arcPoint(center, radius, normal, startVector, sweepAngle), arcType, pExtrusion);
    return;
  }
  // 64 steps for a full turn and at least 2: a quarter turn gives 16 steps and 17 points. The
  // absolute value sets the count; the sign of the sweep still sets the direction below.
  const int steps = std::max(2, int(std::ceil(std::abs(sweepAngle) / (2.0 * std::numbers::pi) * 64.0)));
  std::vector<ZaGePoint3d> points;
  for (int i = 0; i <= steps; ++i) {
    points.push_back(arcPoint(center, radius, normal, startVector, sweepAngle * i / steps));
  }
  // These points are not mapped yet, so they go through this node's own polylineProc, which
  // applies the matrix once.
  polylineProc(std::int32_t(points.size()), points.data(), &normal, pExtrusion, -1);
}

void ZaGiConveyorEntryPoint::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                       std::int32_t faceListSize, const std::int32_t* faceList,
                                       const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                       const ZaGiVertexData* pVertexData) {
  m_pDest->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

namespace {

// The number of faces of a face list: each entry is a loop size followed by
// that many vertex indexes; a negative size is a hole of the face before it.
std::int32_t faceCount(std::int32_t faceListSize, const std::int32_t* faceList) {
  // For the list 4,0,1,2,3,-3,4,5,6 the first loop counts as a face and skips to position 5; the
  // hole there skips to 9, and the result is 1.
  std::int32_t faces = 0;
  for (std::int32_t pos = 0; pos < faceListSize;) {
    const std::int32_t n = faceList[pos];
    // This value has no positive counterpart, so negating it would overflow; counting stops
    // instead.
    if (n == std::numeric_limits<std::int32_t>::min()) break;
    if (n > 0) ++faces;
    pos += 1 + (n < 0 ? -n : n);
  }
  return faces;
}

}  // namespace

// Vertices move with the matrix; face normals turn with it and stay unit.
void ZaGiXform::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                          const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                          const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  std::vector<ZaGePoint3d> points(vertexList, vertexList + std::max(numVertices, 0));
  for (ZaGePoint3d& p : points) p.transformBy(m_xfm);
  // Declared outside the block below because the final call still points into both this and the
  // normals.
  ZaGiFaceData faceData;
  std::vector<ZaGeVector3d> normals;
  if (pFaceData != nullptr && pFaceData->normals() != nullptr) {
    const ZaGeVector3d* in = pFaceData->normals();
    // There is one normal per face and none for holes, so the length has to be counted from the
    // face list.
    normals.assign(in, in + faceCount(faceListSize, faceList));
    for (ZaGeVector3d& n : normals) mapVector(&n, n, true);
    // The caller's data is const, so the normals pointer is replaced in a copy and the other face
    // attributes stay as given.
    faceData = *pFaceData;
    faceData.setNormals(normals.data());
    pFaceData = &faceData;
  }
  m_pDest->shellProc(numVertices, points.data(), faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}
