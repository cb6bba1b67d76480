// The prism intersector: set-up, polylines, points, construction lines and
// bound blocks. Polygons are in GiOrthoPrismPolygon.cpp, curves in
// GiOrthoPrismCurves.cpp, shells and meshes in GiOrthoPrismShell.cpp.
#include "gi/clip/GiOrthoPrismIntersectorImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "clip/GiPrismRecorder.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

namespace prismintersector_detail {
// Passed to setBoundary with each new prism, so all prisms share one boundary tolerance.
constexpr double kBoundaryTol = 1e-9;
// Stands for "no limit" both as a height and as a line parameter: setPrism stores it for a side
// that is not clipped, and emitLineRange reads it as an open end.
constexpr double kMax = ZaGiClip::Environment::kNoLimit;

// detach gives up the reference held by the temporary smart pointer and kZaRxObjAttach takes it
// over without adding another, so the object is returned with one owner.
ZaRxObjectPtr create() {
  return ZaRxObjectPtr(
      ZaRxObjectImpl<ZaGiOrthoPrismIntersectorImpl, ZaGiOrthoPrismIntersector>::createObject().detach(),
      kZaRxObjAttach);
}
}  // namespace prismintersector_detail

ZA_DEFINE_MEMBERS_EX(ZaGiOrthoPrismIntersector, ZaGiConveyorNode, L"ZaGiOrthoPrismIntersector",
                     prismintersector_detail::create)

ZaGiOrthoPrismIntersectorImpl::ZaGiOrthoPrismIntersectorImpl() : m_recorder(std::make_unique<ZaGiPrismRecorder>()) {
  // Text and shapes are sorted by their boxes when an accumulator class is
  // registered, and pass whole otherwise.
  m_pExtAccum = ZaGiExtAccum::createObject();
  if (!m_pExtAccum.isNull()) m_pExtAccum->input().addSourceNode(m_extAccumConnector);
}

ZaGiOrthoPrismIntersectorImpl::~ZaGiOrthoPrismIntersectorImpl() {
  // Undoes the connection made in the constructor, under the same null test, so that the
  // accumulator does not keep a source that is about to be destroyed with this object.
  if (!m_pExtAccum.isNull()) m_pExtAccum->input().removeSourceNode(m_extAccumConnector);
}

// Gives null when there is neither a boundary nor a Z limit, that is, when there is nothing to cut
// by. One of the two is enough to keep this object in use.
ZaGiConveyorGeometry* ZaGiOrthoPrismIntersectorImpl::optionalGeometry() {
  return hasBoundary() || hasZLimits() ? this : nullptr;
}

// Fills m_points, the outline that the polygon code cuts against. A count of zero or a null
// pointer leaves it empty, and three or more points are taken as they come.
void ZaGiOrthoPrismIntersectorImpl::initPoints(std::int32_t nPoints, const ZaGePoint2d* points) {
  m_points.clear();
  if (nPoints <= 0 || !points) return;
  if (nPoints == 2) {
    const ZaGePoint2d &p0 = points[0], &p1 = points[1];
    // Two points are opposite corners of a rectangle and are expanded to four: (0,0) and (4,2)
    // become (0,0), (0,2), (4,2), (4,0). Going through the mixed corners in this order keeps the
    // outline from crossing itself.
    for (const ZaGePoint2d& p : {p0, ZaGePoint2d(p0.x, p1.y), p1, ZaGePoint2d(p1.x, p0.y)}) m_points.append(p);
    return;
  }
  m_points.insert(m_points.end(), points, points + nPoints);
}

void ZaGiOrthoPrismIntersectorImpl::setPrism(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ,
                                             bool bClipUpperZ, double dUpperZ) {
  using prismintersector_detail::kMax;
  // A side that is not clipped is replaced by -kMax or kMax here, so the height the caller gave
  // for it is ignored.
  m_env.setBoundary(points, bClipLowerZ ? dLowerZ : -kMax, bClipUpperZ ? dUpperZ : kMax,
                    prismintersector_detail::kBoundaryTol);
  // m_env receives the points as given while m_points holds the expanded outline. Both must be
  // renewed together, because polylines are cut through m_env and polygons through m_points.
  initPoints(static_cast<std::int32_t>(points.length()), points.getPtr());
  // Comes last, when the boundary and the limits are both in place, since optionalGeometry answers
  // from them.
  updateLink();
}

void ZaGiOrthoPrismIntersectorImpl::set(std::int32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ,
                                        double dLowerZ, bool bClipUpperZ, double dUpperZ) {
  // A null pointer or a count of zero or less gives an empty array, which sets a prism without a
  // boundary; the Z limits are still applied.
  ZaGePoint2dArray copy;
  if (nPoints > 0 && points) copy.insert(copy.end(), points, points + nPoints);
  setPrism(copy, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

void ZaGiOrthoPrismIntersectorImpl::set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ,
                                        bool bClipUpperZ, double dUpperZ) {
  setPrism(points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

// Reads the state back from m_env. A height set with its flag off was replaced before it got
// there, so test the flag before using the number beside it.
void ZaGiOrthoPrismIntersectorImpl::get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ,
                                        bool& bClipUpperZ, double& dUpperZ) const {
  points = m_env.m_boundary;
  bClipLowerZ = m_env.hasZMin();
  dLowerZ = m_env.m_zMin;
  bClipUpperZ = m_env.hasZMax();
  dUpperZ = m_env.m_zMax;
}

void ZaGiOrthoPrismIntersectorImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  ZaGiGeometrySimplifier::setDeviation(deviations);
}

void ZaGiOrthoPrismIntersectorImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  ZaGiGeometrySimplifier::setDeviation(pDeviation);
}

void ZaGiOrthoPrismIntersectorImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  // Kept here as well as in the base class because polygonPlaneCase reads the context's flags. The
  // accumulator needs the same context and gets it when there is one.
  m_pDrawContext = pDrawContext;
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  if (!m_pExtAccum.isNull()) m_pExtAccum->setDrawContext(pDrawContext);
}

// The polygon clipping steps raise m_polygonClipped and do not lower it, so without this reset an
// earlier cut would still show in the next result.
void ZaGiOrthoPrismIntersectorImpl::clearClipStatus() {
  m_clipStatus = 0;
  m_polylineClipped = m_polygonClipped = false;
}

// Sorts points by height alone: 0 when they all lie beyond the same limit, 1 when they are all
// within the limits, 2 when real clipping is needed. The tolerance widens the range at both ends.
// An empty list gives 0, so callers that care must test the count themselves.
int ZaGiOrthoPrismIntersectorImpl::checkTrivialZClip(std::int32_t n, const ZaGePoint3d* points, double tol) const {
  if (n <= 0) return 0;
  const bool lo = m_env.hasZMin(), hi = m_env.hasZMax();
  std::int32_t inside = 0;
  bool below = false, above = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const double z = points[i].z;
    const bool under = lo && z < m_env.m_zMin - tol, over = hi && z > m_env.m_zMax + tol;
    below |= under;
    above |= over;
    if (!under && !over) ++inside;
  }
  if (inside == n) return 1;
  // Points on both sides with none between still need clipping, as the line joining them may cross
  // the range. With limits 0 and 10, heights -5 and -1 give 0, but -5 and 15 give 2.
  return inside == 0 && !(below && above) ? 0 : 2;
}

// ---- polylines ----

int ZaGiOrthoPrismIntersectorImpl::clipPolylineTo(ZaGiConveyorGeometry& dest, std::int32_t n,
                                                  const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                                                  const ZaGeVector3d* pExtrusion, std::int64_t marker) {
  // The buffer is a member reused by successive calls, so it must be emptied first. The max keeps
  // a negative count from turning into a huge unsigned reserve.
  m_pointBuffer.clear();
  m_pointBuffer.reserve(static_cast<unsigned>(std::max(n, 0)));
  ZaGiClip::PolylineClipReactor reactor(dest, m_pointBuffer, pNormal, pExtrusion, marker);
  // The result is passed straight to the callers, which take 1 as "came through whole" and
  // anything else as a cut.
  return m_env.m_cwLoop.clipPolyline(m_env, n, points, reactor);
}

// Returns false only when the base is not level, and nothing has been sent by then, so the caller
// can hand the whole polyline to the simplifier. True means the call is dealt with, even if
// nothing was drawn. The list must hold at least one point, because points[0] is read at once;
// polylineProc checks that.
bool ZaGiOrthoPrismIntersectorImpl::clipExtrudedPolyline(std::int32_t n, const ZaGePoint3d* points,
                                                         const ZaGeVector3d* pNormal, const ZaGeVector3d& extrusion,
                                                         std::int64_t marker) {
  double zLo = points[0].z, zHi = points[0].z;
  for (std::int32_t i = 1; i < n; ++i) zLo = std::min(zLo, points[i].z), zHi = std::max(zHi, points[i].z);
  // A band whose base is not level cannot be cut by lifting it: the
  // simplifier breaks it into faces.
  if (zHi - zLo > m_env.m_xyTol) return false;
  // t0 and t1 bound the part of the extrusion that lies between the limits, as fractions of its
  // length. A base at height 0 extruded by 10 between limits 2 and 7 keeps the part from 0.2 to
  // 0.7. A missing limit skips its test and leaves its end alone.
  double t0 = 0.0, t1 = 1.0;
  bool ok = !m_env.hasZMin() ||
            ZaGiClip::Environment::orthoClip(points[0].z, extrusion.z, m_env.m_zMin, t0, t1, false, m_env.m_zTol);
  ok = ok && (!m_env.hasZMax() ||
              ZaGiClip::Environment::orthoClip(points[0].z, extrusion.z, m_env.m_zMax, t0, t1, true, m_env.m_zTol));
  // No part of the band lies within the heights. That counts as a cut, and the return value is
  // true so that the caller does not draw the band through the simplifier.
  if (!ok) {
    noteCut(m_polylineClipped, true);
    m_clipStatus |= kClipped;
    return true;
  }
  const ZaGeVector3d ext = t1 < 1.0 ? ZaGeVector3d(extrusion.x, extrusion.y, (t1 - t0) * extrusion.z) : extrusion;
  m_pointBuffer.clear();
  int result;
  if (t0 > 0.0) {
    // The base rises to the lower limit; it is cut in XY at that height,
    // since at its own height it lies below the prism.
    const double z = zLo + t0 * extrusion.z;
    // The caller's points are const, so the lift is done on a copy. The one height z fits all of
    // them because the base was found level above.
    std::vector<ZaGePoint3d> lifted(points, points + n);
    for (ZaGePoint3d& p : lifted) p.z = z;
    ZaGiClip::PolylineClipReactorMoveZ reactor(*m_pDestGeom, m_pointBuffer, pNormal, &ext, marker, z);
    result = m_env.m_cwLoop.clipPolyline(m_env, n, lifted.data(), reactor);
  } else {
    ZaGiClip::PolylineClipReactor reactor(*m_pDestGeom, m_pointBuffer, pNormal, &ext, marker);
    result = m_env.m_cwLoop.clipPolyline(m_env, n, points, reactor);
  }
  // A band whose outline is whole in XY is still cut if a Z limit shortened it at either end,
  // hence the three conditions.
  const bool cut = result != 1 || t0 > 0.0 || t1 < 1.0;
  noteCut(m_polylineClipped, cut);
  if (cut) m_clipStatus |= kClipped;
  return true;
}

void ZaGiOrthoPrismIntersectorImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                 const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                                 std::int64_t baseSubEntMarker) {
  // Set before the early returns, so that a polyline that is empty or clipped away entirely is
  // recorded too.
  m_outputSeen[0] = m_outputSeen[1] = true;
  if (numPoints <= 0 || !vertexList) return;
  // An extrusion of zero length is treated as none, and a null extrusion is then passed on in its
  // place.
  const bool extruded = pExtrusion && !pExtrusion->isZeroLength(ZaGeTol(m_env.m_tol));
  // With no boundary the heights alone can settle the matter and save the full clip. An extruded
  // polyline is left out, because the heights of its base do not tell how far the band reaches. A
  // mixed answer of 2 falls through to the clip below.
  if (!hasBoundary() && !extruded) {
    const int where = checkTrivialZClip(numPoints, vertexList, m_env.m_zTol);
    if (where == 0) {
      noteCut(m_polylineClipped, true);
      m_clipStatus |= kClipped;
      return;
    }
    if (where == 1) {
      noteCut(m_polylineClipped, false);
      m_pDestGeom->polylineProc(numPoints, vertexList, pNormal, nullptr, baseSubEntMarker);
      return;
    }
  }
  if (extruded) {
    if (!clipExtrudedPolyline(numPoints, vertexList, pNormal, *pExtrusion, baseSubEntMarker))
      ZaGiGeometrySimplifier::polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
    return;
  }
  const int result = clipPolylineTo(*m_pDestGeom, numPoints, vertexList, pNormal, nullptr, baseSubEntMarker);
  noteCut(m_polylineClipped, result != 1);
  if (result != 1) m_clipStatus |= kClipped;
}

// Unlike polylineProc, this sends its pieces without normal, extrusion or marker, and records only
// cuts: a polyline that comes through whole leaves the flags as they were.
void ZaGiOrthoPrismIntersectorImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  if (clipPolylineTo(*m_pDestGeom, numPoints, vertexList, nullptr, nullptr, -1) == 1) return;
  m_polylineClipped = true;
  m_clipStatus |= kClipped;
}

// ---- points ----

void ZaGiOrthoPrismIntersectorImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                                  const ZaCmEntityColor* pColors,
                                                  const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                                                  const ZaGeVector3d* pExtrusions,
                                                  const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // Points with normals or extrusions are left to the simplifier. The rest of this method can then
  // treat each point as a bare position that is either in or out.
  if (pNormals || pExtrusions) {
    ZaGiGeometrySimplifier::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions,
                                          pSubEntMarkers, pointSize);
    return;
  }
  if (numPoints <= 0 || !vertexList) return;
  std::vector<bool> inside(static_cast<std::size_t>(numPoints));
  std::int32_t kept = 0;
  // The inner assignment stores the answer and also yields it as 0 or 1, so kept counts the points
  // inside.
  for (std::int32_t i = 0; i < numPoints; ++i) kept += (inside[std::size_t(i)] = m_env.pointInside(vertexList[i]));
  // Nothing was lost, so the caller's own arrays go on without being copied.
  if (kept == numPoints) {
    m_pDestGeom->polypointProc(numPoints, vertexList, pColors, pTransparency, nullptr, nullptr, pSubEntMarkers,
                               pointSize);
    return;
  }
  m_clipStatus |= kClipped;
  if (kept == 0) return;
  std::vector<ZaGePoint3d> pts;
  std::vector<ZaCmEntityColor> colors;
  std::vector<ZaCmTransparency> transparencies;
  std::vector<std::int64_t> markers;
  // The optional arrays are thinned by the same test as the points, so entry k of each still
  // belongs to point k. If point 1 of four is outside, the markers sent are those of points 0, 2
  // and 3. An array the caller left null stays null.
  for (std::int32_t i = 0; i < numPoints; ++i) {
    if (!inside[std::size_t(i)]) continue;
    pts.push_back(vertexList[i]);
    if (pColors) colors.push_back(pColors[i]);
    if (pTransparency) transparencies.push_back(pTransparency[i]);
    if (pSubEntMarkers) markers.push_back(pSubEntMarkers[i]);
  }
  m_pDestGeom->polypointProc(kept, pts.data(), pColors ? colors.data() : nullptr,
                             pTransparency ? transparencies.data() : nullptr, nullptr, nullptr,
                             pSubEntMarkers ? markers.data() : nullptr, pointSize);
}

// ---- construction lines and rays ----

void ZaGiOrthoPrismIntersectorImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { xlineProc2(p1, p2 - p1); }

// The second point gives only the direction; the ray runs on past it.
void ZaGiOrthoPrismIntersectorImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { rayProc2(p1, p2 - p1); }

void ZaGiOrthoPrismIntersectorImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  // Starting at -kMax leaves the line open at both ends.
  xlineOrRayProc(-prismintersector_detail::kMax, basePoint, direction);
}

void ZaGiOrthoPrismIntersectorImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  // Parameter 0 is the base point, so crossings behind it are counted but not drawn.
  xlineOrRayProc(0.0, basePoint, direction);
}

// Sends one visible range in the form its ends allow: a two-point polyline when both are finite, a
// construction line when neither is, otherwise a ray.
void ZaGiOrthoPrismIntersectorImpl::emitLineRange(double t0, double t1, const ZaGePoint3d& origin,
                                                  const ZaGeVector3d& direction) {
  using prismintersector_detail::kMax;
  const bool startFinite = t0 > -kMax, endFinite = t1 < kMax;
  if (startFinite && endFinite) {
    const ZaGePoint3d pts[2] = {origin + direction * t0, origin + direction * t1};
    m_pDestGeom->polylineProc(2, pts, nullptr, nullptr, -1);
  } else if (!startFinite && !endFinite) {
    m_pDestGeom->xlineProc2(origin, direction);
  } else if (startFinite) {
    m_pDestGeom->rayProc2(origin + direction * t0, direction);
  } else {
    // Only the far end is finite, so the ray starts there and runs backwards. With origin (0,0,0),
    // direction (1,0,0) and t1 = 3 it starts at (3,0,0) and points along (-1,0,0).
    m_pDestGeom->rayProc2(origin + direction * t1, -direction);
  }
}

void ZaGiOrthoPrismIntersectorImpl::xlineOrRayProc(double t0, const ZaGePoint3d& origin,
                                                   const ZaGeVector3d& direction) {
  using prismintersector_detail::kMax;
  m_outputSeen[0] = true;
  // The crossings are collected in this shared array, and those of the previous line would upset
  // the parity count below.
  m_env.m_params.clear();
  ZaGeVector3d dir = direction;
  const double diag = m_env.m_size.length(), len = dir.length();
  // A direction shorter than the prism's size is stretched to it: length 1 with a size of 100
  // becomes 100. The line stays the same because the parameters are used with the stretched
  // vector, and the two possible starts, 0 and -kMax, mean the same for any length. A near-zero
  // length is left alone to keep the division sound.
  if (len < diag && len > 1e-10) dir *= diag / len;
  double t1 = kMax;
  const int result = m_env.m_cwLoop.intersectSegment(m_env, origin, dir, t0, t1);
  if (result == -1) return;
  const bool alongZ = ZaGeVector2d(dir.x, dir.y).isZeroLength();
  // A line parallel to Z meets no side of the boundary, so there are no crossings to pair up and
  // it is sent or dropped as one range.
  if (result == -2 || (alongZ && hasBoundary())) {
    if (result == -2 || result % 2 == 1) emitLineRange(t0, t1, origin, dir);
    return;
  }
  const ZaArray<double>& params = m_env.m_params;
  // Counts the crossings before the start; an odd count means the start is already inside. With
  // crossings at -1 and 4, a ray from 0 has one before it and gives the range 0 to 4. With
  // crossings at 2 and 5 it has none and gives 2 to 5. The binary search needs the parameters in
  // ascending order.
  const unsigned below =
      static_cast<unsigned>(std::lower_bound(params.begin(), params.end(), t0) - params.begin());
  bool inside = below % 2 == 1;
  double start = t0;
  for (unsigned i = below; i < params.length(); ++i) {
    if (inside) emitLineRange(start, params[i], origin, dir);
    start = params[i];
    inside = !inside;
  }
  // The last crossing led inside, so the rest up to t1 is visible.
  if (inside) emitLineRange(start, t1, origin, dir);
}

// ---- bound blocks, metafiles, extents ----

std::uint32_t ZaGiOrthoPrismIntersectorImpl::testBoundBlockSegment(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const ZaGePoint3d seg[2] = {a, b};
  // The clip is run for its result alone; this reactor takes the place of one that would send
  // geometry on.
  ZaGiClip::EmptyClipReactor none;
  const int result = m_env.m_cwLoop.clipPolyline(m_env, 2, seg, none);
  // Uses the same values as testBoundBlockFace: 24 when nothing is left, 8 when it is cut, 0 when
  // it is whole. As 24 contains the bit of 8, combining several results by OR keeps the strongest.
  return result == 0 ? 8u : (result == 2 ? 24u : 0u);
}

std::uint32_t ZaGiOrthoPrismIntersectorImpl::testBoundBlockFace(const ZaGePoint3d& corner, const ZaGeVector3d& p,
                                                                const ZaGeVector3d& q) {
  // The corners go round the parallelogram in order; swapping the last two would give a polygon
  // that crosses itself.
  const ZaGePoint3d quad[4] = {corner, corner + q, corner + p + q, corner + p};
  PolyPolygon pieces;
  // This is a question about a box and not drawn geometry, so the marks that clipSimplePolygon
  // leaves are put back afterwards.
  const bool wasClipped = m_polygonClipped;
  const std::uint32_t status = m_clipStatus;
  clipSimplePolygon(4, quad, pieces, nullptr, nullptr);
  m_polygonClipped = wasClipped;
  m_clipStatus = status;
  if (pieces.isEmpty()) return 24;
  if (pieces.length() != 1 || pieces[0].length() != 4) return 8;
  // Four corners do not prove the face whole: a square cut straight across still has four. Each
  // one must therefore match a corner of the original.
  const ZaGeTol tol(1e-8);
  for (const ZaGePoint3d& v : pieces[0])
    if (std::none_of(quad, quad + 4, [&](const ZaGePoint3d& c) { return c.isEqualTo(v, tol); })) return 8;
  return 0;
}

void ZaGiOrthoPrismIntersectorImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock,
                                                             std::uint32_t& outputFlags) {
  ZaGePoint3d base;
  ZaGeVector3d a, b, c;
  boundBlock.get(base, a, b, c);
  const bool za = a.isZeroLength(), zb = b.isZeroLength(), zc = c.isZeroLength();
  std::uint32_t flags = 0;
  // With at most one edge of non-zero length the block is a point or a segment and has no faces.
  // Two such edges give one face below, three give all six.
  if (int(!za) + int(!zb) + int(!zc) <= 1) {
    if (za && zb && zc) flags |= testBoundBlockSegment(base, base);
    for (const ZaGeVector3d* v : {&a, &b, &c})
      if (!v->isZeroLength()) flags |= testBoundBlockSegment(base, base + *v);
  } else {
    // Faces spanned by two zero-length vectors are no faces: they are skipped.
    if (!za && !zb) flags |= testBoundBlockFace(base, a, b);
    if (!za && !zb && !zc) flags |= testBoundBlockFace(base + c, a, b);
    if (!za && !zc) flags |= testBoundBlockFace(base, a, c);
    if (!za && !zb && !zc) {
      flags |= testBoundBlockFace(base + b, a, c);
      flags |= testBoundBlockFace(base, b, c);
      flags |= testBoundBlockFace(base + a, b, c);
    }
    // At most one edge is zero in this branch, so if it is a, the other two span the single face.
    if (za) flags |= testBoundBlockFace(base, b, c);
  }
  // Combined by OR, so that flags already set by the caller survive.
  outputFlags |= flags;
  m_pDestGeom->conveyorBoundaryInfoProc(boundBlock, outputFlags);
}

void ZaGiOrthoPrismIntersectorImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                 const ZaGeVector3d& v, const ZaGiMetafile* pMetafile, bool dcAligned,
                                                 bool allowClipping) {
  // Goes on whole, whatever allowClipping says: no cut is made and no clip status is set here.
  m_pDestGeom->metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}

void ZaGiOrthoPrismIntersectorImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  m_pDestGeom->setExtentsProc(points, transform);
}
