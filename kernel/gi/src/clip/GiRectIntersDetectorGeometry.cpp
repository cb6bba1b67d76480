// The rectangle intersection detector's geometry calls.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/gi/GiRasterImage.h"
#include "gi/clip/GiRectIntersDetectorImpl.h"
#include "runtime/gi/GiShellData.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace rectintersgeom_detail {
// Exact comparison, so a slightly tilted extrusion does not count, while a zero vector does. The
// pointer must not be null; both callers check it first.
bool alongZ(const ZaGeVector3d* pExtrusion) { return pExtrusion->x == 0.0 && pExtrusion->y == 0.0; }
}  // namespace rectintersgeom_detail

void ZaGiRectIntersDetectorImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                              const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                              std::int64_t baseSubEntMarker) {
  // Without Z limits, sweeping along Z leaves the XY outline as it was and the region has no top
  // or bottom to miss, so the extrusion can be ignored. With a Z limit or a slanted extrusion the
  // swept shape matters, and the simplifier takes the call.
  const bool noZLimit = !m_clipLowerZ && !m_clipUpperZ;
  if (!pExtrusion || (noZLimit && rectintersgeom_detail::alongZ(pExtrusion)))
    return void(detectIntersectForPolyline(numPoints, vertexList, false));
  ZaGiGeometrySimplifier::polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void ZaGiRectIntersDetectorImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                             const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  const bool noZLimit = !m_clipLowerZ && !m_clipUpperZ;
  if (!pExtrusion || (noZLimit && rectintersgeom_detail::alongZ(pExtrusion)))
    return void(detectIntersectForPolygon(numPoints, vertexList));
  ZaGiGeometrySimplifier::polygonProc(numPoints, vertexList, pNormal, pExtrusion);
}

void ZaGiRectIntersDetectorImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  detectIntersectForPolyline(numPoints, vertexList, false);
}

// The normal passed in is ignored, because detectIntersectForPolygon works out its own from the
// points.
void ZaGiRectIntersDetectorImpl::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                            const ZaGeVector3d*) {
  detectIntersectForPolygon(numPoints, vertexList);
}

void ZaGiRectIntersDetectorImpl::triangleOut(const std::int32_t* vertices, const ZaGeVector3d*) {
  // m_pVertexList is set only for the length of a shell, so a call outside one is dropped. The
  // indices themselves are not range-checked.
  if (!m_pVertexList || !vertices) return;
  const ZaGePoint3d tri[3] = {m_pVertexList[vertices[0]], m_pVertexList[vertices[1]], m_pVertexList[vertices[2]]};
  detectIntersectForPolygon(3, tri);
}

void ZaGiRectIntersDetectorImpl::shellFaceOut(std::int32_t faceListSize, const std::int32_t* faceList,
                                              const ZaGeVector3d* pNormal) {
  if (faceListSize <= 0 || !faceList || !m_pVertexList) return;
  // Reads the loop whose count stands at the given position; abs lets it serve holes, whose counts
  // are negative. In {4,0,1,2,3,-3,4,5,6} position 0 yields vertices 0 to 3 and position 5 yields
  // 4 to 6. A count running past the list is cut at its end.
  const auto loopOf = [&](std::int32_t at) {
    std::vector<ZaGePoint3d> loop;
    for (std::int32_t k = 1; k <= std::abs(faceList[at]) && at + k < faceListSize; ++k)
      loop.push_back(m_pVertexList[faceList[at + k]]);
    return loop;
  };
  const std::vector<ZaGePoint3d> outer = loopOf(0);
  if (outer.empty() || detectIntersectForPolyline(std::int32_t(outer.size()), outer.data(), true)) return;
  ZaGeVector3d normal;
  if (pNormal) normal = *pNormal;
  else if (geCalculateNormal(outer.data(), unsigned(outer.size()), &normal, ZaGeContext::gTol) != ZaGe::kConditionOk)
    return;
  // An upright face goes to the prism whole, holes included, since the section comparison below
  // does not suit a plane parallel to Z. What the prism lets through reaches the destination
  // directly, so hit is not called.
  if (normal.isPerpendicularTo(ZaGeVector3d::kZAxis))
    return prismGeometry().shellProc(m_vertexCount, m_pVertexList, faceListSize, faceList, nullptr, nullptr, nullptr);
  ZaGePoint2dArray section, mapped;
  ZaGeMatrix3d toPlane;
  if (!sectionAndLoop(normal, std::int32_t(outer.size()), outer.data(), section, mapped, toPlane)) return;
  const std::int32_t ns = std::int32_t(section.length());
  // The outer loop has to be the first argument, so that 2 means the region lies within it.
  const int r = polygonsAreIntersecting(mapped.getPtr(), std::int32_t(mapped.length()), section.getPtr(), ns,
                                        ZaGeContext::gTol);
  if (r == 0) return;
  if (r == 2) {
    // The region lies inside the outer loop: it misses when a hole holds it.
    for (std::int32_t at = std::abs(faceList[0]) + 1; at < faceListSize; at += std::abs(faceList[at]) + 1) {
      // A hole cancels the hit only with result 2, when the region starts inside it and no contact
      // was found. With result 1 the region reaches the hole's edge, so part of the face may still
      // cover it and the search goes on.
      ZaGePoint2dArray hole;
      for (const ZaGePoint3d& p : loopOf(at)) {
        const ZaGePoint3d q = toPlane * p;
        hole.append(ZaGePoint2d(q.x, q.y));
      }
      if (polygonsAreIntersecting(hole.getPtr(), std::int32_t(hole.length()), section.getPtr(), ns,
                                  ZaGeContext::gTol) == 2)
        return;
    }
  }
  hit();
}

// Splits the face list into faces with their holes and tests them one by one. The vertex list is
// lent to the members through setVertexData and taken back at the end, so leave the loop by break,
// not by return, or a stale pointer stays behind.
void ZaGiRectIntersDetectorImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                           std::int32_t faceListSize, const std::int32_t* faceList,
                                           const ZaGiEdgeData*, const ZaGiFaceData* pFaceData, const ZaGiVertexData*) {
  if (numVertices <= 0 || !vertexList || !faceList) return;
  setVertexData(numVertices, vertexList);
  const ZaGeVector3d* pNormals = pFaceData ? pFaceData->normals() : nullptr;
  std::int32_t faceIndex = 0;
  for (std::int32_t i = 0; i < faceListSize;) {
    // Jumps over the outer loop and then over the holes behind it. For {4,0,1,2,3,-3,4,5,6} next
    // is first 5, then 5 + 3 + 1 = 9. A zero count still moves on by one, so the loop ends.
    std::int32_t next = i + std::abs(faceList[i]) + 1;
    while (next < faceListSize && faceList[next] < 0) next += -faceList[next] + 1;
    if (faceList[i] > 0) {
      shellFaceOut(std::min(next, faceListSize) - i, faceList + i, pNormals ? &pNormals[faceIndex] : nullptr);
      // Counts faces, not list positions, because normals holds one entry per face; holes and zero
      // counts do not advance it.
      ++faceIndex;
      if (skipMarked()) break;
    }
    i = next;
  }
  setVertexData(0, nullptr);
}

void ZaGiRectIntersDetectorImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                          const ZaGiEdgeData*, const ZaGiFaceData*, const ZaGiVertexData*) {
  if (rows < 2 || columns < 2 || !vertexList) return;
  for (std::int32_t r = 0; r + 1 < rows; ++r)
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      // Vertices are stored row by row. With 4 columns, r = 1 and c = 2 give a = 6, and the quad
      // runs around 6, 7, 11, 10 so that its edges do not cross.
      const std::int32_t a = r * columns + c;
      const ZaGePoint3d quad[4] = {vertexList[a], vertexList[a + 1], vertexList[a + columns + 1],
                                   vertexList[a + columns]};
      if (detectIntersectForPolygon(4, quad) && skipMarked()) return;
    }
}

void ZaGiRectIntersDetectorImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                                 const ZaGeVector3d& v, const ZaGiRasterImage* pImage,
                                                 const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts, bool,
                                                 double, double, double) {
  ZaGeMatrix3d toWorld;
  toWorld.setCoordSystem(origin, u, v, ZaGeVector3d(0, 0, 0));
  std::vector<ZaGePoint2d> pts;
  if (numBoundPts == 0 || !uvBoundary) {
    if (!pImage) return;
    const double w = pImage->pixelWidth(), h = pImage->pixelHeight();
    // Pixel centres lie on whole numbers, so the image reaches half a pixel beyond them: 10 by 5
    // pixels span -0.5 to 9.5 and -0.5 to 4.5.
    pts = {{-0.5, -0.5}, {-0.5, h - 0.5}, {w - 0.5, h - 0.5}, {w - 0.5, -0.5}};
  } else if (numBoundPts == 2) {
    // Two points are opposite corners of a rectangle: (1,2) and (4,6) become (1,2), (1,6), (4,6),
    // (4,2).
    const ZaGePoint2d &a = uvBoundary[0], &b = uvBoundary[1];
    pts = {a, {a.x, b.y}, b, {b.x, a.y}};
  } else {
    pts.assign(uvBoundary, uvBoundary + numBoundPts);
  }
  std::vector<ZaGePoint3d> world;
  for (const ZaGePoint2d& p : pts) world.push_back(toWorld * ZaGePoint3d(p.x, p.y, 0.0));
  detectIntersectForPolygon(std::int32_t(world.size()), world.data());
}

void ZaGiRectIntersDetectorImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                              const ZaGeVector3d& v, const ZaGiMetafile*, bool, bool) {
  const ZaGePoint3d frame[4] = {origin, origin + u, origin + u + v, origin + v};
  detectIntersectForPolygon(4, frame);
}

// Endless lines have no two end points to give codes to, so the lines and rays here go straight to
// the prism, which reports to the same destination.
void ZaGiRectIntersDetectorImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  prismGeometry().xlineProc(p1, p2);
}
void ZaGiRectIntersDetectorImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  prismGeometry().rayProc(p1, p2);
}
void ZaGiRectIntersDetectorImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  prismGeometry().xlineProc2(basePoint, direction);
}
void ZaGiRectIntersDetectorImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  prismGeometry().rayProc2(basePoint, direction);
}
void ZaGiRectIntersDetectorImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock,
                                                          std::uint32_t& outputFlags) {
  prismGeometry().conveyorBoundaryInfoProc(boundBlock, outputFlags);
}
// Passed on untested and past the prism, since it carries extents rather than geometry to detect.
void ZaGiRectIntersDetectorImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  m_pDestGeom->setExtentsProc(points, transform);
}
