// The linetyper's geometry operations: which primitives carry a linetype,
// how each becomes the current curve, and what passes through unchanged.
#include <cmath>
#include <numbers>

#include "runtime/gi/RxRootInterfaces.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/linetype/GiLinetyperImpl.h"
#include "linetype/GiPolylineCurve3d.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace {
// Cuts incoming curves into dashes. A handler makes its shape the current curve, sets the normal
// and extrusion, and has the applier run along it through applyCurrent. While the node is
// bypassing, the curve handlers give their input to the destination as it is. Circles, arcs and
// other curves go to the simplifier when their analytic setting is off, and tessellated pieces
// come back through polylineOut and polylineProc. The current curve, normal, extrusion and apply
// mode are members shared by these calls, so they must be set before applyCurrent, and the
// handlers that change the mode for a nested call restore it.
constexpr double kZaGiLtgTwoPi = 2.0 * std::numbers::pi;

double zaGiLtgPointTol() { return ZaGeContext::gTol.equalPoint(); }

// The points must be distinct and not on one line. The cross product finds the second case and the
// comparisons catch points that are equal within tolerance.
bool zaGiLtgDefinesCircle(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  return !(b - a).crossProduct(c - a).isZeroLength() && !a.isEqualTo(b) && !b.isEqualTo(c) && !a.isEqualTo(c);
}

// Turns fill off for the scope when there are traits and no extrusion.
class ZaGiLtgFillOff {
 public:
  ZaGiLtgFillOff(ZaGiConveyorContext* ctx, ZaGiSubEntityTraits* traits, const ZaGeVector3d* pExtrusion)
      : m_fill(ctx, pExtrusion ? nullptr : traits, ZaDb::LineWeight(0), kZaGiFillNever) {
    // Repeats the traits' own line weight so that the fill changes and the weight does not.
    if (traits && !pExtrusion) m_fill.set(traits->lineWeight(), kZaGiFillNever);
  }

 private:
  ZaGiFillData m_fill;
};
}  // namespace

int ZaGiLinetyperImpl::wholeCurveMode() const {
  // Mode 2 leaves the choice to the linetype: 1 when it is scaled to fit, else 0. Another value,
  // such as the 1 set while a circle is tessellated, wins over the flag.
  if (m_applyMode != 2) return m_applyMode;
  return (m_state & kScaleToFit) ? 1 : 0;
}

int ZaGiLinetyperImpl::polylineMode() const {
  if (m_applyMode != 2) return m_applyMode;
  // Differs from wholeCurveMode in its last case, where a polyline keeps mode 2.
  return (m_state & kScaleToFit) ? 1 : 2;
}

// A false result makes the polyline code fall back to dots.
bool ZaGiLinetyperImpl::applyCurrent(int mode) { return m_pApplier->apply(*m_pCurrentCurve, *this, mode); }

void ZaGiLinetyperImpl::sendDot(const ZaGePoint3d& p, const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                std::int64_t marker) {
  // A polyline of one point goes straight to the destination, past the linetyping.
  m_pDestGeom->polylineProc(1, &p, pNormal, pExtrusion, marker);
}

void ZaGiLinetyperImpl::setNormalFrom(const ZaGeVector3d* pNormal) {
  // pNormal must not be null. It is copied without being normalised.
  m_normal = *pNormal;
  m_normalIsZero = m_normal.isZeroLength();
}

// The normal of largest area among the running cross-product sums.
void ZaGiLinetyperImpl::normalFromPoints(std::int32_t n, const ZaGePoint3d* p) {
  ZaGeVector3d sum, best;
  for (std::int32_t i = 1; i + 1 < n; ++i) {
    sum += (p[i] - p[i - 1]).crossProduct(p[i + 1] - p[i]);
    // Keeping the largest partial sum helps when turns cancel out. For (0,0), (1,0), (1,1), (2,1)
    // the sums are +1 and then 0, and the +1 still gives the Z axis.
    if (sum.lengthSqrd() > best.lengthSqrd()) best = sum;
  }
  // Points on one line, or fewer than three, leave a zero vector. It is flagged and not
  // normalised, as it has no direction.
  m_normalIsZero = best.isZeroLength();
  m_normal = m_normalIsZero ? best : best.normal();
}

// The Z axis of the view's viewing matrix, else of the viewport's eye
// transform.
bool ZaGiLinetyperImpl::normalFromView() {
  // A false return leaves m_normal and m_normalIsZero untouched, and linetypePolyline counts on
  // that to keep the held normal.
  if (!m_pDrawCtx) return false;
  ZaGeMatrix3d worldToEye;
  if (const ZaGsView* view = m_pDrawCtx->gsView()) {
    worldToEye = view->viewingMatrix();
  } else if (const ZaGiViewport* vp = m_pDrawCtx->giViewport()) {
    worldToEye = vp->getWorldToEyeTransform();
  } else {
    return false;
  }
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  worldToEye.getCoordSystem(origin, x, y, z);
  m_normal = z;
  m_normalIsZero = false;
  return true;
}

void ZaGiLinetyperImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                     const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                     std::int64_t baseSubEntMarker) {
  // A single point has no length to pattern. The three-point arc relies on this to send a
  // degenerate arc on as a point.
  if (bypassing() || numPoints < 2) {
    m_pDestGeom->polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
    return;
  }
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  // Must be set before linetypePolyline, which reads the extrusion from the member and not from an
  // argument.
  m_pExtrusion = pExtrusion;
  m_thin = true;
  linetypePolyline(numPoints, vertexList, pNormal, baseSubEntMarker);
}

void ZaGiLinetyperImpl::linetypePolyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* pNormal,
                                         std::int64_t marker) {
  const ZaGeVector3d* ext = m_pExtrusion;
  if (n == 2) {
    const double len = p[0].distanceTo(p[1]);
    // An equal length still fits: with a pattern length of 3, a segment of 3 is patterned and one
    // of 2.9 is not.
    const bool fits = !(m_pApplier->getLinetypePatternLength() > len);
    if (fits) {
      // The segment object is reused, so it holds these points until the next two-point polyline.
      m_pCurrentCurve = &tmpLineSeg3d().set(p[0], p[1]);
      if (pNormal)
        setNormalFrom(pNormal);
      else
        m_normalIsZero = true;
      // When the applier returns false, control drops to the dots below.
      if (applyCurrent(polylineMode())) return;
    } else if (m_pApplier->doesLinetypeHasDashes()) {
      m_pDestGeom->polylineProc(n, p, pNormal, ext, marker);
      return;
    }
    sendDot(p[0], pNormal, ext, marker);
    // Ends closer than the point tolerance give one dot instead of two on the same spot.
    if (!(len < zaGiLtgPointTol())) sendDot(p[1], pNormal, ext, marker);
    return;
  }
  if (!m_pTmpPolyline) m_pTmpPolyline = std::make_unique<ZaGiPolylineCurve3d>();
  m_pTmpPolyline->set(std::uint32_t(n), p);
  m_pCurrentCurve = m_pTmpPolyline.get();
  // Without a normal: the view's, when there is a context (the held one
  // stays when there is no viewport), else one computed from the points.
  if (pNormal)
    setNormalFrom(pNormal);
  else if (!m_keepNormal && m_pDrawCtx)
    normalFromView();
  else if (!m_keepNormal)
    normalFromPoints(n, p);
  // The old index belongs to an earlier polyline and must not carry over to this one.
  m_lastSegIndex = -1;
  if (applyCurrent(polylineMode())) return;
  // Mode 2 marks each vertex and the other modes just the two ends, so a four-point polyline gives
  // four dots or two.
  if (m_applyMode == 2) {
    for (std::int32_t i = 0; i < n; ++i) sendDot(p[i], &m_normal, ext, -1);
  } else {
    sendDot(p[0], &m_normal, ext, -1);
    sendDot(p[n - 1], &m_normal, ext, -1);
  }
}

void ZaGiLinetyperImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                    const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  bool secondary = false, edges = false;
  const bool fill = fillMode(edges, secondary);
  // A filled polygon without a secondary fill goes on unchanged, with no patterned outline.
  if (bypassing() || numPoints < 2 || (fill && !secondary)) {
    m_pDestGeom->polygonProc(numPoints, vertexList, pNormal, pExtrusion);
    return;
  }
  // The fill is drawn first, in the secondary colour and with zero line weight, so that the
  // patterned outline comes after it.
  if (secondary && m_pTraits) {
    const ZaCmEntityColor color = m_pTraits->trueColor();
    const ZaDb::LineWeight lw = m_pTraits->lineWeight();
    m_pTraits->setTrueColor(m_pTraits->secondaryTrueColor());
    m_pTraits->setLineWeight(ZaDb::LineWeight(0));
    // The context is told of the change before the polygon goes out, and again once the traits are
    // restored, so that neither the fill nor the outline is drawn with the other's traits.
    m_pDrawCtx->onTraitsModified();
    m_pDestGeom->polygonProc(numPoints, vertexList, pNormal, pExtrusion);
    m_pTraits->setTrueColor(color);
    m_pTraits->setLineWeight(lw);
    m_pDrawCtx->onTraitsModified();
  }
  m_points.setLogicalLength(0);
  for (std::int32_t i = 0; i < numPoints; ++i) m_points.append(vertexList[i]);
  // The closing side needs its own segment: a triangle of three points becomes four. A loop that
  // is already closed stays as it is, and two points stay a single segment.
  if (numPoints > 2 && !vertexList[numPoints - 1].isEqualTo(vertexList[0])) m_points.append(vertexList[0]);
  // Made after the secondary fill has gone out, so that it does not switch that fill off.
  ZaGiLtgFillOff fillOff(m_pDrawCtx, m_pTraits, pExtrusion);
  m_pExtrusion = pExtrusion;
  m_thin = true;
  if (!m_pTmpPolyline) m_pTmpPolyline = std::make_unique<ZaGiPolylineCurve3d>();
  m_pTmpPolyline->set(m_points.size(), m_points.asArrayPtr());
  m_pCurrentCurve = m_pTmpPolyline.get();
  // Without a given normal the polygon's own points define the plane; the view is not asked, as it
  // can be for a polyline.
  if (pNormal)
    setNormalFrom(pNormal);
  else
    normalFromPoints(std::int32_t(m_points.size()), m_points.asArrayPtr());
  m_lastSegIndex = -1;
  applyCurrent(polylineMode());
}

// Tessellated pieces: each segment is linetyped on its own.
void ZaGiLinetyperImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  // Five points give four calls, each with a fresh two-point curve, so the pattern does not run on
  // from one piece to the next. Fewer than two points give none.
  for (std::int32_t i = 0; i + 1 < numPoints; ++i) polylineProc(2, vertexList + i, nullptr, nullptr, -1);
}

// Shared end of the circle and arc handlers. They set m_pExtrusion first, and the curve passed in
// must last until applyCurrent returns.
void ZaGiLinetyperImpl::linetypeCircle(const ZaGeCircArc3d& circle, const ZaGePoint3d& deviationAt) {
  m_normal = circle.normal();
  m_normalIsZero = false;
  m_thin = true;
  m_pCurrentCurve = &circle;
  // Set before applyCurrent so that the applier works with the deviation for this place and kind
  // of curve.
  m_pApplier->setDeviation(deviation(kZaGiMaxDevForCircle, deviationAt));
  applyCurrent(wholeCurveMode());
}

void ZaGiLinetyperImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                   const ZaGeVector3d* pExtrusion) {
  if (bypassing()) return m_pDestGeom->circleProc(center, radius, normal, pExtrusion);
  if (!m_analyticCircles) {
    const int saved = m_applyMode;
    // The simplifier's pieces come back through polylineProc, where a mode other than 2 overrides
    // the linetype's own choice. The old mode is put back afterwards.
    m_applyMode = 1;
    ZaGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion);
    m_applyMode = saved;
    return;
  }
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  m_pExtrusion = pExtrusion;
  ZaGeCircArc3d& circle = tmpCircArc3d();
  circle.set(center, normal, radius);
  linetypeCircle(circle, center);
}

void ZaGiLinetyperImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                    const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  if (bypassing()) return m_pDestGeom->circleProc2(center, radius, normal, startVector, pExtrusion);
  if (!m_analyticCircles) {
    const int saved = m_applyMode;
    m_applyMode = 1;
    ZaGiGeometrySimplifier::circleProc2(center, radius, normal, startVector, pExtrusion);
    m_applyMode = saved;
    return;
  }
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  m_pExtrusion = pExtrusion;
  ZaGeCircArc3d& circle = tmpCircArc3d();
  // The start vector fixes where angle zero lies, so its length must not matter. The range from 0
  // to two pi makes the arc a full circle.
  circle.set(center, normal, startVector.normal(), radius, 0.0, kZaGiLtgTwoPi);
  linetypeCircle(circle, center);
}

void ZaGiLinetyperImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                   const ZaGeVector3d* pExtrusion) {
  if (bypassing()) return m_pDestGeom->circleProc(p1, p2, p3, pExtrusion);
  if (!m_analyticCircles) {
    const int saved = m_applyMode;
    m_applyMode = 1;
    ZaGiGeometrySimplifier::circleProc(p1, p2, p3, pExtrusion);
    m_applyMode = saved;
    return;
  }
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  if (!zaGiLtgDefinesCircle(p1, p2, p3)) {
    // Points that define no circle are linetyped as the closed loop p1, p2, p3, p1 instead.
    const ZaGePoint3d loop[4] = {p1, p2, p3, p1};
    polylineProc(4, loop, nullptr, pExtrusion, -1);
    return;
  }
  m_pExtrusion = pExtrusion;
  ZaGeCircArc3d& circle = tmpCircArc3d();
  circle.set(p1, p2, p3);
  // Three points set an arc that ends at p3, so the angles are widened to the full turn.
  circle.setAngles(0.0, kZaGiLtgTwoPi);
  // The deviation is taken at p1, a given point on the circle, where the other circle handlers use
  // the centre.
  linetypeCircle(circle, p1);
}

void ZaGiLinetyperImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                        const ZaGeVector3d* pExtrusion) {
  if (bypassing())
    return m_pDestGeom->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  // Made before the analytic test, so the fill is off for the simplifier's pieces too.
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  if (!m_analyticCircles)
    return ZaGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType,
                                                   pExtrusion);
  m_pExtrusion = pExtrusion;
  ZaGeCircArc3d& arc = tmpCircArc3d();
  // The sweep starts at the start vector: a sweep of half pi covers the angles from 0 to half pi.
  arc.set(center, normal, startVector.normal(), radius, 0.0, sweepAngle);
  linetypeCircle(arc, center);
}

void ZaGiLinetyperImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                        ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  if (bypassing()) return m_pDestGeom->circularArcProc(start, point, end, arcType, pExtrusion);
  if (!m_analyticCircles) return ZaGiGeometrySimplifier::circularArcProc(start, point, end, arcType, pExtrusion);
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  if (!zaGiLtgDefinesCircle(start, point, end)) {
    // An arc with no defined circle shrinks to its start point, which polylineProc passes on
    // without patterning.
    polylineProc(1, &start, nullptr, pExtrusion, -1);
    return;
  }
  ZaGeCircArc3d& arc = tmpCircArc3d();
  arc.set(start, point, end);
  // Set after the fallback above, which goes through polylineProc and sets the extrusion there.
  m_pExtrusion = pExtrusion;
  linetypeCircle(arc, point);
}

void ZaGiLinetyperImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                     ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  if (bypassing()) return m_pDestGeom->ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  // Unlike for circles, the apply mode is left alone, so the pieces follow the current one.
  if (!m_analyticComplex)
    return ZaGiGeometrySimplifier::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, pExtrusion);
  m_pExtrusion = pExtrusion;
  m_normal = ellipArc.normal();
  m_normalIsZero = false;
  m_thin = true;
  // Points at the caller's object, so it is valid just for the length of this call.
  m_pCurrentCurve = &ellipArc;
  m_pApplier->setDeviation(deviation(kZaGiMaxDevForCurve, ellipArc.center()));
  applyCurrent(wholeCurveMode());
}

void ZaGiLinetyperImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  if (bypassing()) return m_pDestGeom->nurbsProc(nurbsCurve);
  // A NURBS curve comes without a normal, so the view supplies one. When there is no view or
  // viewport, the held normal stays.
  const bool found = normalFromView();
  if (!m_analyticComplex) {
    const bool saved = m_keepNormal;
    // With a view normal found, pieces of more than two points keep it instead of looking for
    // their own. The flag is restored afterwards so that later polylines choose their normal as
    // usual.
    m_keepNormal = found;
    ZaGiGeometrySimplifier::nurbsProc(nurbsCurve);
    m_keepNormal = saved;
    return;
  }
  m_pExtrusion = nullptr;
  ZaGiLtgFillOff fill(m_pDrawCtx, m_pTraits, nullptr);
  m_thin = true;
  m_pCurrentCurve = &nurbsCurve;
  // A curve without control points takes the origin, which avoids reading a point that is not
  // there.
  const ZaGePoint3d first = nurbsCurve.numControlPoints() > 0 ? nurbsCurve.controlPointAt(0) : ZaGePoint3d();
  m_pApplier->setDeviation(deviation(kZaGiMaxDevForCurve, first));
  applyCurrent(wholeCurveMode());
}

// Mesh and shell wires come back linetyped once the simplifier generates
// them; until then faces and edges pass unchanged.
void ZaGiLinetyperImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                 const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                 const ZaGiVertexData* pVertexData) {
  m_pDestGeom->meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiLinetyperImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                  const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                                  const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  m_pDestGeom->shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiLinetyperImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                 const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                 const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // Text is not dashed: its strokes are not curves of this node, whatever the current linetype.
  m_pDestGeom->textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
}

void ZaGiLinetyperImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                  const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                  const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  m_pDestGeom->shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
}

void ZaGiLinetyperImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                        const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                        std::uint32_t numBoundPts, bool transparency, double brightness,
                                        double contrast, double fade) {
  // An image has no curve for a pattern to follow, so it goes on with its boundary and display
  // settings unchanged.
  m_pDestGeom->rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast,
                               fade);
}

void ZaGiLinetyperImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                     const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  m_pDestGeom->metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}

void ZaGiLinetyperImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                      const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                      const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                      const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // Separate points have no length between them to pattern, so they keep their colours, normals
  // and markers.
  m_pDestGeom->polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                             pointSize);
}

void ZaGiLinetyperImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                      const ZaGeVector3d& dirToNextPoint) {
  m_pDestGeom->rowOfDotsProc(numPoints, startPoint, dirToNextPoint);
}

// Hatch boundary edges pass unchanged: the simplifier draws only the fill
// they bound, never the edges, so there is nothing to linetype.
void ZaGiLinetyperImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  m_pDestGeom->edgeProc(edges, pXform);
}

void ZaGiLinetyperImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  // Has no end, like the line in xlineProc, and passes for the same reason.
  m_pDestGeom->xlineProc2(basePoint, direction);
}

void ZaGiLinetyperImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  m_pDestGeom->rayProc2(basePoint, direction);
}

void ZaGiLinetyperImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  m_pDestGeom->setExtentsProc(points, transform);
}

void ZaGiLinetyperImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  // outputFlags is a reference, so what the destination writes there goes straight back to the
  // caller.
  m_pDestGeom->conveyorBoundaryInfoProc(boundBlock, outputFlags);
}

void ZaGiLinetyperImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                        std::int32_t faceListSize, const std::int32_t* faceList,
                                        const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  m_pDestGeom->ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
}

// Infinite lines and rays have no length to pattern: they pass unchanged.
void ZaGiLinetyperImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { m_pDestGeom->xlineProc(p1, p2); }
void ZaGiLinetyperImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { m_pDestGeom->rayProc(p1, p2); }

// Text with its box takes the simplifier's way: a quick-text box, else
// the text itself through textProc.
void ZaGiLinetyperImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                  const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                  const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                  const ZaGeExtents3d* extentsBox) {
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this method without end. The simplifier's own textProc call is virtual and lands in this
  // class.
  ZaGiGeometrySimplifier::textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion,
                                    extentsBox);
}

// Point clouds are not patterned: they stop here, as the interface's
// default drops them.
void ZaGiLinetyperImpl::pointCloudProc(const ZaGiPointCloud&, const ZaGiPointCloudFilter*) {}
