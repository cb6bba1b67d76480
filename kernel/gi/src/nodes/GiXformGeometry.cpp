// The transform node's geometry calls: each argument transformed by its
// matrix and the call handed to the destination.
#include <numbers>

#include "nodes/GiFaceList.h"
#include "gi/nodes/GiXformImpl.h"

#include "gi/nodes/GiPerspectiveRasterImage.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"

namespace {
// Applies the node's matrix to each kind of geometry and calls the destination with the result.
// Curves take the longest way: a perspective matrix has them sampled into polylines, a similarity
// keeps circles as circles, and the remaining kinds turn them into ellipses. The perspective test
// comes before the kind, since a perspective matrix is given a kind as well. Samples re-enter
// through polylineProc, which applies the matrix, so they must be taken from the untransformed
// curve. Converted data sits in shared members and is valid only during the destination's call.
constexpr double kZaGiXformTwoPi = 2.0 * std::numbers::pi;

}  // namespace

void ZaGiXformImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                              std::uint32_t numSegs) {
  // m_xfm stands on the left, so the caller's matrix acts first and the node's matrix after it.
  // The polyline itself is never altered.
  const ZaGeMatrix3d m = pXfm ? m_xfm * *pXfm : m_xfm;
  m_pDestGeom->plineProc(polyline, &m, fromIndex, numSegs);
}

// The 2D edges have no place for a transform in space, so it is handed over wholly in the matrix,
// whose address is good only for this call.
void ZaGiXformImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  const ZaGeMatrix3d m = pXform ? m_xfm * *pXform : m_xfm;
  m_pDestGeom->edgeProc(edges, &m);
}

// Expects vertices from before the transform, also when sampleOut calls it. Points, normal and
// extrusion are written to three different members, so the order in which the arguments are
// evaluated does not matter.
void ZaGiXformImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                                 const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) {
  // A negative count is taken as no points here, because as an unsigned number it would be huge.
  // The destination gets the count as it came in.
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  // With m_output2d set the transformed points are pressed to z = 0, while normal and extrusion
  // keep their z.
  const ZaGePoint3d* pts = m_output2d ? xformPointsAs2d(n, vertexList) : xformPoints(n, vertexList);
  m_pDestGeom->polylineProc(numPoints, pts, xformNormal(pNormal), xformExtrusion(pExtrusion), baseSubEntMarker);
}

void ZaGiXformImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                                const ZaGeVector3d* pExtrusion) {
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  const ZaGePoint3d* pts = m_output2d ? xformPointsAs2d(n, vertexList) : xformPoints(n, vertexList);
  m_pDestGeom->polygonProc(numPoints, pts, xformNormal(pNormal), xformExtrusion(pExtrusion));
}

// Two points define the line, so each takes the full matrix, translation included.
void ZaGiXformImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  m_pDestGeom->xlineProc(m_xfm * p1, m_xfm * p2);
}

void ZaGiXformImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  m_pDestGeom->rayProc(m_xfm * p1, m_xfm * p2);
}

// The direction takes only the linear part. Under a shift by (5,0,0) the base moves, but the
// direction (1,0,0) has to stay as it is.
void ZaGiXformImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->xlineProc2(m_xfm * basePoint, linear(direction));
}

void ZaGiXformImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->rayProc2(m_xfm * basePoint, linear(direction));
}

void ZaGiXformImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                             const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                             const ZaGiVertexData* pVertexData) {
  // A grid of 4 by 5 vertices gives 3 * 4 = 12 faces. A single row or column has none, so no face
  // normals are read.
  const std::uint32_t cells = rows > 1 && columns > 1 ? std::uint32_t((rows - 1) * (columns - 1)) : 0;
  const ZaGiFaceData* faces = xformFaceData(pFaceData, cells);
  const std::uint32_t n = rows > 0 && columns > 0 ? std::uint32_t(rows * columns) : 0;
  m_pDestGeom->meshProc(rows, columns, xformPoints(n, vertexList), pEdgeData, faces, pVertexData);
}

void ZaGiXformImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                              const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                              const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  // An empty face list draws nothing, so the destination is not called at all.
  if (faceListSize == 0) return;
  // Faces are counted on the caller's list. Reversal would not change the number, as it keeps each
  // loop's count.
  const ZaGiFaceData* faces = xformFaceData(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  // Mirroring turns the winding of each face around. Reversing the loops restores it, and the edge
  // data must follow so that each flag and marker stays with its own edge.
  if (m_mirror) {
    reverseFaceList(faceListSize, faceList);
    reverseEdgeData(faceListSize, faceList, pEdgeData);
  }
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->shellProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pEdgeData, faces,
                         pVertexData);
}

// Loops are reversed under mirroring as for a shell, but there is no edge data to keep in step.
void ZaGiXformImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                    std::int32_t faceListSize, const std::int32_t* faceList,
                                    const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  const ZaGiFaceData* faces = xformFaceData(pFaceData, zagiFaceListFaceCount(faceListSize, faceList));
  if (m_mirror) reverseFaceList(faceListSize, faceList);
  const std::uint32_t n = numVertices > 0 ? std::uint32_t(numVertices) : 0;
  m_pDestGeom->ttfPolyDrawProc(numVertices, xformPoints(n, vertexList), faceListSize, faceList, pBezierTypes, faces);
}

// A perspective matrix need not map a circle to a circle, nor its centre to the new centre, so the
// curve is replaced by points. Those are taken in the curve's own space and transformed by
// polylineProc.
void ZaGiXformImpl::sampleOut(const ZaGeCurve3d& curve, bool closeFull, const ZaGeVector3d* pNormal,
                              const ZaGeVector3d* pExtrusion) {
  ZaGePoint3dArray samples;
  if (closeFull) {
    // Samples one full turn by angle. The next step then copies the first point over the last,
    // because the values at 0 and at two pi can differ by rounding and leave a gap.
    curve.appendSamplePoints(0.0, kZaGiXformTwoPi, 0.0, samples);
    samples.last() = samples.first();  // throws eInvalidIndex when empty
  } else {
    ZaGeInterval range;
    // An open curve is sampled over its own parameter range, so both of its ends are kept.
    curve.getInterval(range);
    curve.appendSamplePoints(range.lowerBound(), range.upperBound(), 0.0, samples);
  }
  polylineProc(std::int32_t(samples.length()), samples.asArrayPtr(), pNormal, pExtrusion, -1);
}

// Used where the matrix keeps circles circular. A null pSweep means a full circle, in which case
// arcType is not used.
void ZaGiXformImpl::circleAsSimilarity(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d& startVector, const double* pSweep, ZaGiArcType arcType,
                                       const ZaGeVector3d* pExtrusion) {
  // The new normal from the transformed start and in-plane vectors keeps
  // the direction of travel, also under mirroring.
  ZaGeVector3d start = linear(startVector);
  // This is the radius direction a quarter turn after the start: for normal Z and start X it is Y.
  const ZaGeVector3d w = linear(normal.crossProduct(startVector));
  start.normalize();
  // With x mirrored, start X becomes -X while Y stays, and -X cross Y gives -Z. Transforming the
  // normal itself would give +Z, and the arc would sweep the wrong way.
  const ZaGeVector3d newNormal = start.crossProduct(w).normalize();
  const ZaGePoint3d c = m_xfm * center;
  const ZaGeVector3d* ext = xformExtrusion(pExtrusion);
  // The sweep angle is passed on unchanged, as a similarity keeps angles; only the radius is
  // scaled, so radius 3 at scale 2 becomes 6.
  if (pSweep) m_pDestGeom->circularArcProc(c, radius * m_scale, newNormal, start, *pSweep, arcType, ext);
  else m_pDestGeom->circleProc2(c, radius * m_scale, newNormal, start, ext);
}

// Takes the circle in its original position and pEnds already transformed. For a full circle,
// arcType and pEnds are ignored.
void ZaGiXformImpl::circleAsEllipse(const ZaGeCircArc3d& circle, bool fullCircle, ZaGiArcType arcType,
                                    const ZaGePoint3d* pEnds, const ZaGeVector3d* pExtrusion) {
  ZaGeEllipArc3d& ellipse = tmpEllipArc3d();
  ellipse.set(circle);
  ellipse.transformBy(m_xfm);
  const ZaGeVector3d* ext = xformExtrusion(pExtrusion);
  if (fullCircle) {
    // The same start point serves as both ends, so the outline closes without a rounding gap.
    const ZaGePoint3d ends[2] = {ellipse.startPoint(), ellipse.startPoint()};
    m_pDestGeom->ellipArcProc(ellipse, ends, kZaGiArcChord, ext);
  } else {
    m_pDestGeom->ellipArcProc(ellipse, pEnds, arcType, ext);
  }
}

// Common path of both centre forms. A null pStartVector means that the caller did not care where
// the circle begins.
void ZaGiXformImpl::fullCircle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                               const ZaGeVector3d* pStartVector, const ZaGeVector3d* pExtrusion) {
  // Has to come before the switch: a matrix with an identity upper part and a changed bottom row
  // is classed as a similarity, and would be sent on as a circle.
  if (m_perspective) {
    const ZaGeCircArc3d local = pStartVector
                                    ? ZaGeCircArc3d(center, normal, *pStartVector, radius, 0.0, kZaGiXformTwoPi)
                                    : ZaGeCircArc3d(center, normal, radius);
    sampleOut(local, true, &normal, pExtrusion);
    return;
  }
  switch (m_kind) {
    case kIdentity:
      if (pStartVector) m_pDestGeom->circleProc2(center, radius, normal, *pStartVector, pExtrusion);
      else m_pDestGeom->circleProc(center, radius, normal, pExtrusion);
      return;
    // For a translation optionalGeometry hands out the optimizer's geometry in place of this
    // object, so nothing is sent from here.
    case kTranslation: return;
    case kSimilarity:
      // A full circle looks the same from whichever point it starts, so any vector perpendicular
      // to the normal will do when none was given.
      circleAsSimilarity(center, radius, normal, pStartVector ? *pStartVector : normal.perpVector(), nullptr,
                         kZaGiArcSimple, pExtrusion);
      return;
    default: break;
  }
  // A circle without radius is a point, and an ellipse made from it would have no axes, so one
  // vertex at the transformed centre is sent instead.
  if (radius == 0.0) {
    const ZaGePoint3d c = m_xfm * center;
    m_pDestGeom->polylineProc(1, &c, nullptr, xformExtrusion(pExtrusion), -1);
    return;
  }
  ZaGeCircArc3d& circle = tmpCircArc3d();
  if (pStartVector) circle.set(center, normal, *pStartVector, radius, 0.0, kZaGiXformTwoPi);
  else circle.set(center, normal, radius);
  circleAsEllipse(circle, true, kZaGiArcChord, nullptr, pExtrusion);
}

void ZaGiXformImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                               const ZaGeVector3d* pExtrusion) {
  fullCircle(center, radius, normal, nullptr, pExtrusion);
}

void ZaGiXformImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  fullCircle(center, radius, normal, &startVector, pExtrusion);
}

void ZaGiXformImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                               const ZaGeVector3d* pExtrusion) {
  if (m_perspective) {
    // The three-point circle gives centre, normal and radius only. A new circle is built from
    // them, so that sampling covers the whole turn and not just the arc from p1 to p3.
    const ZaGeCircArc3d local(p1, p2, p3);
    const ZaGeVector3d normal = local.normal();
    sampleOut(ZaGeCircArc3d(local.center(), normal, local.radius()), true, &normal, pExtrusion);
    return;
  }
  if (m_kind == kIdentity) return m_pDestGeom->circleProc(p1, p2, p3, pExtrusion);
  if (m_kind == kTranslation) return;
  // A similarity maps the circle through three points to the circle through their images, so
  // neither centre nor radius has to be worked out.
  if (m_kind == kSimilarity)
    return m_pDestGeom->circleProc(m_xfm * p1, m_xfm * p2, m_xfm * p3, xformExtrusion(pExtrusion));
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& circle = tmpCircArc3d();
  // The circle is fitted before the transform, since the images of the points may lie on an
  // ellipse that no circle matches.
  circle.set(p1, p2, p3, condition);
  if (condition != ZaGe::kConditionOk) {
    const ZaGePoint3d pts[3] = {m_xfm * p1, m_xfm * p2, m_xfm * p3};
    // For condition 8 all three points are joined by a line; with other failures only the first is
    // sent.
    m_pDestGeom->polylineProc(condition == ZaGe::ErrorCondition(8) ? 3 : 1, pts, nullptr, xformExtrusion(pExtrusion),
                              -1);
    return;
  }
  // The fit yields an arc that ends at the third point, so it is opened to a full turn before it
  // becomes an ellipse.
  circle.setAngles(0.0, kZaGiXformTwoPi);
  circleAsEllipse(circle, false, kZaGiArcChord, nullptr, pExtrusion);
}

// Follows the order used for full circles: perspective, identity, translation, similarity, and the
// ellipse for what remains.
void ZaGiXformImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                    const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                    const ZaGeVector3d* pExtrusion) {
  if (m_perspective) {
    const ZaGeCircArc3d local(center, normal, startVector, radius, 0.0, sweepAngle);
    ZaGePoint3dArray samples;
    // The arc starts at angle 0 along startVector, so the samples run from 0 to the sweep angle.
    local.appendSamplePoints(0.0, sweepAngle, 0.0, samples);
    polylineProc(std::int32_t(samples.length()), samples.asArrayPtr(), &normal, pExtrusion, -1);
    return;
  }
  if (m_kind == kIdentity)
    return m_pDestGeom->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  if (m_kind == kTranslation) return;
  // Passing the address of the sweep is what makes circleAsSimilarity send an arc instead of a
  // full circle.
  if (m_kind == kSimilarity)
    return circleAsSimilarity(center, radius, normal, startVector, &sweepAngle, arcType, pExtrusion);
  ZaGeCircArc3d& circle = tmpCircArc3d();
  circle.set(center, normal, startVector, radius, 0.0, sweepAngle);
  circleAsEllipse(circle, false, arcType, nullptr, pExtrusion);
}

void ZaGiXformImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                    ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  if (m_perspective) {
    const ZaGeCircArc3d local(start, point, end);
    sampleOut(local, false, nullptr, pExtrusion);
    return;
  }
  if (m_kind == kIdentity) return m_pDestGeom->circularArcProc(start, point, end, arcType, pExtrusion);
  if (m_kind == kTranslation) return;
  // Transformed once here and used three ways: as the new arc under a similarity, as the fallback
  // outline, and as the exact ends of the ellipse.
  const ZaGePoint3d pts[3] = {m_xfm * start, m_xfm * point, m_xfm * end};
  if (m_kind == kSimilarity) return m_pDestGeom->circularArcProc(pts[0], pts[1], pts[2], arcType, xformExtrusion(pExtrusion));
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ZaGeCircArc3d& circle = tmpCircArc3d();
  circle.set(start, point, end, condition);
  if (condition != ZaGe::kConditionOk) {
    // Without a circle through the points, an arc type other than simple is drawn as a polygon,
    // and a simple arc as an open line of three points.
    if (arcType != kZaGiArcSimple) m_pDestGeom->polygonProc(3, pts, nullptr, xformExtrusion(pExtrusion));
    else m_pDestGeom->polylineProc(3, pts, nullptr, xformExtrusion(pExtrusion), -1);
    return;
  }
  // The ellipse's own ends come from its transformed axes and may be off by rounding. The true
  // images of start and end keep it joined to its neighbours.
  const ZaGePoint3d ends[2] = {pts[0], pts[2]};
  circleAsEllipse(circle, false, arcType, ends, pExtrusion);
}

void ZaGiXformImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                 ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  if (m_perspective) {
    const ZaGeVector3d normal = ellipArc.normal();
    // The normal goes out as it is before the transform, because polylineProc transforms it
    // together with the samples.
    sampleOut(ellipArc, false, &normal, pExtrusion);
    return;
  }
  if (m_kind == kIdentity) return m_pDestGeom->ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  if (m_kind == kTranslation) return;
  ZaGeEllipArc3d& ellipse = tmpEllipArc3d();
  // The input is const, so the transform works on the shared temporary, which the next ellipse or
  // tilted circle will overwrite.
  ellipse = ellipArc;
  ellipse.transformBy(m_xfm);
  ZaGePoint3d ends[2];
  // If overrides are present, both entries are read and moved with the curve; if not, null is
  // passed on and the unset local ends are not used.
  if (endPointOverrides) {
    ends[0] = m_xfm * endPointOverrides[0];
    ends[1] = m_xfm * endPointOverrides[1];
  }
  m_pDestGeom->ellipArcProc(ellipse, endPointOverrides ? ends : nullptr, arcType, xformExtrusion(pExtrusion));
}

// No split by kind is needed, because the transformed curve is still a curve of the same type. The
// copy reuses the storage of the shared temporary.
void ZaGiXformImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  ZaGeNurbCurve3d& curve = tmpNurbCurve3d();
  curve = nurbsCurve;
  curve.transformBy(m_xfm);
  m_pDestGeom->nurbsProc(curve);
}

// Direction and up vector are deliberately left unnormalized by linear, so their lengths carry the
// matrix's scale to the destination: at scale 2 both double.
void ZaGiXformImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                             const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                             const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->textProc(m_xfm * position, linear(direction), linear(upVector), msg, length, raw, pTextStyle,
                        xformExtrusion(pExtrusion));
}

void ZaGiXformImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                              const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                              const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                              const ZaGeExtents3d* extentsBox) {
  m_pDestGeom->textProc2(m_xfm * position, linear(direction), linear(upVector), msg, length, raw, pTextStyle,
                         xformExtrusion(pExtrusion), extentsBox);
}

// As with text, the position takes the whole matrix, while the two vectors take the linear part
// without its shift.
void ZaGiXformImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                              const ZaGeVector3d& upVector, std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle,
                              const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->shapeProc(m_xfm * position, linear(direction), linear(upVector), shapeNumber, pTextStyle,
                         xformExtrusion(pExtrusion));
}

void ZaGiXformImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                    const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                    std::uint32_t numBoundPts, bool transparency, double brightness, double contrast,
                                    double fade) {
  // An origin and two side vectors can only describe a parallelogram, but perspective may turn the
  // image into another four-sided shape. The picture itself is therefore resampled.
  if (m_perspective && pImage) {
    // The arguments are const, so the helper is given local copies of origin, sides and boundary
    // to work with.
    ZaGePoint3d o = origin;
    ZaGeVector3d uu = u, vv = v;
    ZaGePoint2dArray boundary;
    if (uvBoundary && numBoundPts) boundary.insert(boundary.end(), uvBoundary, uvBoundary + numBoundPts);
    const ZaSmartPtr<ZaGiRasterImage> resampled =
        zaGiPerspectiveRasterImageTransform(*pImage, o, uu, vv, boundary, m_xfm, false);
    if (resampled.isNull())
      return m_pDestGeom->rasterImageProc(o, uu, vv, pImage, uvBoundary, numBoundPts, transparency, brightness,
                                          contrast, fade);
    // The boundary from the helper belongs to the new image and replaces the caller's. The
    // resampled pointer keeps that image alive until the destination returns.
    return m_pDestGeom->rasterImageProc(o, uu, vv, resampled.get(), boundary.getPtr(), boundary.length(),
                                        transparency, brightness, contrast, fade);
  }
  m_pDestGeom->rasterImageProc(m_xfm * origin, linear(u), linear(v), pImage, uvBoundary, numBoundPts, transparency,
                               brightness, contrast, fade);
}

// Origin and sides are enough here, as the metafile's content is passed on by pointer and not
// touched.
void ZaGiXformImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                 const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  m_pDestGeom->metafileProc(m_xfm * origin, linear(u), linear(v), pMetafile, dcAligned, allowClipping);
}

void ZaGiXformImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  // With transform off, the points are forwarded as they are and no box is built.
  if (!transform) return m_pDestGeom->setExtentsProc(points, false);
  ZaGeExtents3d box;
  // Sorts the two corners first, so the caller may give any two opposite ones.
  box.comparingSet(points[0], points[1]);
  // Transforming just two corners is not enough: (-1,-1,0) and (1,1,0) turned by 45 degrees about
  // Z both land on x = 0, which would leave a box without width.
  box.transformBy(m_xfm);
  const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  m_pDestGeom->setExtentsProc(corners, true);
}

// The block is optional and keeps its absence as null. The destination's answer is returned to the
// caller unchanged.
bool ZaGiXformImpl::ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                                const ZaGeBoundBlock3d* pBoundBlock) {
  if (!pBoundBlock) return m_pDestGeom->ttfCharProc(character, raw, m_xfm * position, nullptr);
  const ZaGeBoundBlock3d block = xformBoundBlock(*pBoundBlock);
  return m_pDestGeom->ttfCharProc(character, raw, m_xfm * position, &block);
}

void ZaGiXformImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  // An identity changes nothing, so both the block and the flags go on as they came.
  if (m_kind == kIdentity) return m_pDestGeom->conveyorBoundaryInfoProc(boundBlock, outputFlags);
  const ZaGeBoundBlock3d block = xformBoundBlock(boundBlock);
  // Bits are only added, so what earlier nodes reported survives, and they are set before the
  // destination reads them. A perspective matrix classed as a similarity adds 1 alone.
  outputFlags |= 1;
  if (m_kind > kSimilarity) outputFlags |= 2;
  if (m_kind > kSimilarity && (m_kind == kDegenerate || m_perspective)) outputFlags |= 4;
  m_pDestGeom->conveyorBoundaryInfoProc(block, outputFlags);
}

void ZaGiXformImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                  const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                  const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                  const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  const std::uint32_t n = numPoints > 0 ? std::uint32_t(numPoints) : 0;
  // Normals and extrusions must be alive together for the call below, so each has its own buffer.
  // With a shared one the second conversion would overwrite the first.
  const ZaGeVector3d* normals = xformVectors(m_vectors2, n, pNormals);
  const ZaGeVector3d* extrusions = xformVectors(m_vectors1, n, pExtrusions);
  m_pDestGeom->polypointProc(numPoints, xformPoints(n, vertexList), pColors, pTransparency, normals, extrusions,
                             pSubEntMarkers, pointSize);
}

// The step between dots is a vector, so a translation leaves the spacing alone, while a scale of 2
// doubles it. The number of dots stays the same.
void ZaGiXformImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                  const ZaGeVector3d& dirToNextPoint) {
  m_pDestGeom->rowOfDotsProc(numPoints, m_xfm * startPoint, linear(dirToNextPoint));
}

// Point clouds are not transformed: they stop here, as the interface's
// default drops them.
void ZaGiXformImpl::pointCloudProc(const ZaGiPointCloud&, const ZaGiPointCloudFilter*) {}
