// Explode of the line-like primitives: polylines and polygons, whole
// lightweight polylines, circles and arcs (with a solid fill for sector and
// chord arcs), construction lines and rays.
#include <cmath>

#include "gi/conveyor/GiFaceNormal.h"
#include "gi/simplifier/GiPolyline.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbTrace.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "explode/ZaGiExplodeNew.h"

namespace za_gi_explode_curves_detail {
ZaSmartPtr<ZaDbEntity> makeLine(const ZaGePoint3d& a, const ZaGePoint3d& b, double thickness) {
  ZaSmartPtr<ZaDbLine> line = zaGiExplodeNew<ZaDbLine>(L"ZaDbLine");
  line->setStartPoint(a);
  line->setEndPoint(b);
  line->setThickness(thickness);
  return line;
}

/// The angle of `v` about `normal` from the x axis of the plane of `normal`.
double angleInPlane(const ZaGeVector3d& normal, const ZaGeVector3d& v) {
  // Angles are measured from the x axis that planeToWorld gives for this normal, so they can serve
  // as start and end angles of an arc with the same normal. With the normal along Z, the vector
  // (0, 1, 0) gives a quarter turn.
  const ZaGeVector3d xAxis = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ZaGeMatrix3d::planeToWorld(normal));
  return xAxis.angleTo(v, normal);
}
}  // namespace za_gi_explode_curves_detail

// Picks the simplest entity that holds the points: a line for two, a 2D polyline when they have a
// common normal, and a 3D polyline otherwise. Fewer than two points, or a null array, give a null
// pointer.
ZaSmartPtr<ZaDbEntity> ZaGiDrawObjectForExplode::makePolyline(std::int32_t count, const ZaGePoint3d* points) const {
  if (count < 2 || !points) return {};
  if (count == 2) return za_gi_explode_curves_detail::makeLine(points[0], points[1], thickness());
  // A repeated first point is dropped and becomes the closed flag. A square given as 5 points, the
  // last equal to the first, yields 4 vertices and a closed polyline.
  const bool closed = points[0].isEqualTo(points[count - 1]);
  const std::int32_t n = closed ? count - 1 : count;
  ZaGeVector3d normal;
  // When no normal can be calculated the points go unchanged into a 3D polyline, which carries
  // neither thickness nor elevation.
  if (geCalculateNormal(points, unsigned(n), &normal) != ZaGe::kConditionOk) {
    ZaSmartPtr<ZaDb3dPolyline> pl = zaGiExplodeNew<ZaDb3dPolyline>(L"ZaDb3dPolyline");
    for (std::int32_t i = 0; i < n; ++i) {
      ZaSmartPtr<ZaDb3dPolylineVertex> v = zaGiExplodeNew<ZaDb3dPolylineVertex>(L"ZaDb3dPolylineVertex");
      v->setPosition(points[i]);
      // Vertices are entities of their own, so the current traits are set on each one as well.
      setCurrTraitsTo(v.get());
      pl->appendVertex(v.get());
    }
    if (closed) pl->makeClosed();
    return pl;
  }
  ZaGeMatrix3d toPlane;
  // A normal along Z, pointing either way, is replaced by exactly +Z while `toPlane` stays the
  // identity. Polylines drawn clockwise in the XY plane therefore keep their world coordinates
  // instead of being mirrored under a -Z normal.
  if (normal.isParallelTo(ZaGeVector3d::kZAxis)) normal = ZaGeVector3d::kZAxis;
  else toPlane.setToWorldToPlane(normal);
  ZaSmartPtr<ZaDb2dPolyline> pl = zaGiExplodeNew<ZaDb2dPolyline>(L"ZaDb2dPolyline");
  pl->setThickness(thickness());
  pl->setNormal(normal);
  // Measured while `toPlane` only rotates. The translation set afterwards takes the elevation out
  // of the vertices, so it is not counted twice: a square at z = 5 with normal Z gets elevation 5
  // and vertices at z = 0.
  const double elevation = (toPlane * points[0]).z;
  pl->setElevation(elevation);
  toPlane.setTranslation(ZaGeVector3d(0, 0, -elevation));
  for (std::int32_t i = 0; i < n; ++i) {
    ZaSmartPtr<ZaDb2dVertex> v = zaGiExplodeNew<ZaDb2dVertex>(L"ZaDb2dVertex");
    v->setPosition(toPlane * points[i]);
    setCurrTraitsTo(v.get());
    pl->appendVertex(v.get());
  }
  if (closed) pl->makeClosed();
  return pl;
}

ZaSmartPtr<ZaDbEntity> ZaGiDrawObjectForExplode::makePolygon(std::int32_t count, const ZaGePoint3d* points) const {
  // A solid has three or four corners. Other counts give a null pointer, so callers sort them out
  // beforehand.
  if (count != 3 && count != 4) return {};
  ZaSmartPtr<ZaDbSolid> solid = zaGiExplodeNew<ZaDbSolid>(L"ZaDbSolid");
  // The calculation serves only as a test here: degenerate corners have no usable normal, and the
  // solid then keeps the one it was created with.
  if (geCalculateNormal(points, unsigned(count), nullptr) == ZaGe::kConditionOk) solid->setNormal(zagiFaceNormal(count, points));
  solid->setPointAt(0, points[0]);
  solid->setPointAt(1, points[1]);
  // A solid stores its corners in zigzag order, not around the outline, so points 0, 1, 2, 3 go to
  // slots 0, 1, 3, 2. Stored in outline order, a rectangle would show as a bow tie. A triangle
  // repeats its third point in slots 2 and 3.
  solid->setPointAt(3, points[2]);
  solid->setPointAt(2, points[count == 4 ? 3 : 2]);
  return solid;
}

ZaSmartPtr<ZaDbEntity> ZaGiDrawObjectForExplode::makeCircle(const ZaGePoint3d& center, double radius,
                                                            const ZaGeVector3d& normal) const {
  ZaSmartPtr<ZaDbCircle> circle = zaGiExplodeNew<ZaDbCircle>(L"ZaDbCircle");
  circle->setCenter(center);
  circle->setRadius(radius);
  circle->setNormal(normal);
  circle->setThickness(thickness());
  return circle;
}

void ZaGiDrawObjectForExplode::polyline(std::int32_t numVertices, const ZaGePoint3d* vertexList, const ZaGeVector3d*,
                                        std::int64_t) {
  if (numVertices < 2) return;
  // While clipping, the primitive has to go down through the base vectorizer to be cut; adding it
  // here as an entity would bypass the clip boundary.
  if (isClippingExplode()) ZaGiBaseVectorizer::polyline(numVertices, vertexList, nullptr, -1);
  else addEntity(makePolyline(numVertices, vertexList), true);
}

void ZaGiDrawObjectForExplode::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  // Takes the points that come out of the simplifier, so there is no clipping test here: sending
  // them back to the base would start the same route again.
  addEntity(makePolyline(numPoints, vertexList), false);
}

void ZaGiDrawObjectForExplode::polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) {
  // The order of the tests matters: clipping overrides everything, then a fill type of never asks
  // for the outline, and only a filled polygon of 3 or 4 corners becomes a solid. Larger filled
  // polygons are left to the base vectorizer.
  if (isClippingExplode()) {
    ZaGiBaseVectorizer::polygon(numVertices, vertexList);
  } else if (fillType() == kZaGiFillNever) {
    ZaSmartPtr<ZaDbEntity> e = makePolyline(numVertices, vertexList);
    // The vertex list of a polygon need not repeat its first point, in which case makePolyline
    // returns an open polyline; the 2D outline is closed here.
    if (ZaDb2dPolyline* pl = dynamic_cast<ZaDb2dPolyline*>(e.get())) pl->makeClosed();
    addEntity(e, true);
  } else if (numVertices == 3 || numVertices == 4) {
    addEntity(makePolygon(numVertices, vertexList), true);
  } else {
    ZaGiBaseVectorizer::polygon(numVertices, vertexList);
  }
}

void ZaGiDrawObjectForExplode::pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) {
  const ZaRxObjectPtr source = polyline.getDbPolyline();
  const ZaDbPolyline* whole = dynamic_cast<const ZaDbPolyline*>(source.get());
  // Only a request for the entire polyline, with start index 0 and segment count 0, can be met by
  // a copy of its source entity. A partial range, a source that is no ZaDbPolyline, or clipping
  // needs the segments drawn one by one.
  if (!whole || fromIndex != 0 || numSegs != 0 || isClippingExplode()) {
    ZaGiBaseVectorizer::pline(polyline, fromIndex, numSegs);
    return;
  }
  ZaSmartPtr<ZaDbPolyline> copy = zaGiExplodeNew<ZaDbPolyline>(L"ZaDbPolyline");
  // The piece is a new object filled from the source, so later changes to it do not touch the
  // drawing's own polyline.
  copy->copyFrom(whole);
  addEntity(copy, true);
}

void ZaGiDrawObjectForExplode::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                          const ZaGeVector3d*) {
  // The extrusion argument is ignored; makeCircle expresses depth through the current thickness.
  addEntity(makeCircle(center, radius, normal), false);
}

void ZaGiDrawObjectForExplode::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                          const ZaGeVector3d*) {
  // The arc through the three points serves only to find the centre, radius and normal of the full
  // circle.
  const ZaGeCircArc3d arc(p1, p2, p3);
  addEntity(makeCircle(arc.center(), arc.radius(), arc.normal()), false);
}

void ZaGiDrawObjectForExplode::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                               const ZaGeVector3d& startVector, double sweepAngle,
                                               ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // An arc entity stores its depth as a thickness along its normal, while an extrusion vector may
  // point elsewhere; the simplifier deals with that case.
  if (pExtrusion) {
    ZaGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
    return;
  }
  ZaSmartPtr<ZaDbArc> arc = zaGiExplodeNew<ZaDbArc>(L"ZaDbArc");
  arc->setCenter(center);
  arc->setRadius(radius);
  arc->setNormal(normal);
  arc->setThickness(thickness());
  // Arcs run counter-clockwise about their normal: a clockwise sweep is
  // the same arc begun at its other end.
  const double start = za_gi_explode_curves_detail::angleInPlane(normal, startVector);
  // Angles are in radians. A start of 90 degrees with a sweep of -90 degrees is stored as 0 to 90
  // degrees, which covers the same points.
  arc->setStartAngle(sweepAngle < 0.0 ? start + sweepAngle : start);
  arc->setEndAngle(sweepAngle < 0.0 ? start : start + sweepAngle);
  addEntity(arc, false);
  // The fill comes in addition to the arc just added, and its boundary is taken from that arc. A
  // simple arc has no fill.
  if (arcType == kZaGiArcSector || arcType == kZaGiArcChord) addFilledArc(center, normal, arc, arcType);
}

void ZaGiDrawObjectForExplode::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                               const ZaGePoint3d& end, ZaGiArcType arcType,
                                               const ZaGeVector3d* pExtrusion) {
  const ZaGeCircArc3d arc(start, point, end);
  // Reduces the three-point form to the centre form, so that extrusion, direction of sweep and
  // fill are handled in one place.
  circularArcProc(arc.center(), arc.radius(), arc.normal(), start - arc.center(),
                  arc.endAng() - arc.startAng(), arcType, pExtrusion);
}

void ZaGiDrawObjectForExplode::addFilledArc(const ZaGePoint3d& center, const ZaGeVector3d& normal,
                                            const ZaSmartPtr<ZaDbEntity>& arcEntity, ZaGiArcType arcType) {
  // The cast is unchecked: the caller must pass an entity that really is a ZaDbArc, as
  // circularArcProc does.
  const ZaDbArc* arc = static_cast<const ZaDbArc*>(arcEntity.get());
  ZaSmartPtr<ZaDbHatch> hatch = zaGiExplodeNew<ZaDbHatch>(L"ZaDbHatch");
  hatch->setNormal(normal);
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"), 1);
  // Hatch loops are two-dimensional, so the boundary points are brought into the plane of the
  // normal first.
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  ZaGePoint3d s, e, m;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  double p0 = 0.0, p1 = 0.0;
  arc->getStartParam(p0);
  arc->getEndParam(p1);
  // Start and end alone would fit two arcs, the short and the long way round; the point at the
  // middle parameter tells which is meant. For parameters 0 and 2 it is the point at 1.
  arc->getPointAtParam((p0 + p1) / 2.0, m);
  const ZaGePoint3d s3 = toPlane * s, e3 = toPlane * e, m3 = toPlane * m, c3 = toPlane * center;
  // The hatch lies in the arc's plane, not in the parallel one through the origin.
  hatch->setElevation(s3.z);
  const ZaGePoint2d s2(s3.x, s3.y), e2(e3.x, e3.y), m2(m3.x, m3.y), c2(c3.x, c3.y);
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeCircArc2d(s2, m2, e2));
  // The edges must join head to tail into a closed loop. After the arc from `s2` to `e2`, a sector
  // returns through the centre with two lines, and a chord returns with one.
  if (arcType == kZaGiArcSector) {
    edges.append(new ZaGeLineSeg2d(e2, c2));
    edges.append(new ZaGeLineSeg2d(c2, s2));
  } else {
    edges.append(new ZaGeLineSeg2d(e2, s2));
  }
  try {
    hatch->appendLoop(ZaDbHatch::kOutermost, edges);
  } catch (...) {
    // The edges were allocated with new and the array does not delete them by itself, so whatever
    // it still holds is freed before the exception travels on.
    for (ZaGeCurve2d* c : edges) delete c;
    throw;
  }
  for (ZaGeCurve2d* c : edges) delete c;  // left with us when the loop was refused
  addEntity(hatch, false);
}

void ZaGiDrawObjectForExplode::xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) {
  // An endless line can be cut at the clip boundary only by the base vectorizer; unclipped it
  // stays a single construction line entity.
  if (isClippingExplode()) {
    ZaGiBaseVectorizer::xline(firstPoint, secondPoint);
    return;
  }
  ZaSmartPtr<ZaDbXline> x = zaGiExplodeNew<ZaDbXline>(L"ZaDbXline");
  x->setBasePoint(firstPoint);
  // The second point supplies only the direction; its distance from the base point is of no
  // account.
  x->setUnitDir(secondPoint - firstPoint);
  addEntity(x, true);
}

void ZaGiDrawObjectForExplode::ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) {
  if (isClippingExplode()) {
    ZaGiBaseVectorizer::ray(basePoint, throughPoint);
    return;
  }
  ZaSmartPtr<ZaDbRay> r = zaGiExplodeNew<ZaDbRay>(L"ZaDbRay");
  r->setBasePoint(basePoint);
  // The ray starts at its base point and runs towards the through point, which is not kept as
  // such.
  r->setUnitDir(throughPoint - basePoint);
  addEntity(r, true);
}
