// Intersections of curve entities through the geometry library's
// curve-curve intersection.
#include "entities/curves/ZaDbCurveIntersectionPE.h"

#include <algorithm>
#include <memory>

#include "entities/curves/ZaDbCurve.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/intersect/ZaGeCurveCurveInt3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace zadb_curve_intersect {
using CurvePtr = std::unique_ptr<ZaGeCurve3d>;
constexpr double kCurveIsectTwoPi = 6.283185307179586;

/// The unbounded carrier of a segment, ray, arc or elliptical arc; null
/// for other curves, which are not extended.
CurvePtr carrierOf(const ZaGeCurve3d& c) {
  if (c.isKindOf(ZaGe::kLinearEnt3d)) {
    const auto& l = static_cast<const ZaGeLinearEnt3d&>(c);
    return std::make_unique<ZaGeLine3d>(l.pointOnLine(), l.direction());
  }
  if (c.isKindOf(ZaGe::kCircArc3d)) {
    const auto& a = static_cast<const ZaGeCircArc3d&>(c);
    return std::make_unique<ZaGeCircArc3d>(a.center(), a.normal(), a.refVec(), a.radius(), 0.0, kCurveIsectTwoPi);
  }
  if (c.isKindOf(ZaGe::kEllipArc3d)) {
    const auto& e = static_cast<const ZaGeEllipArc3d&>(c);
    return std::make_unique<ZaGeEllipArc3d>(e.center(), e.majorAxis(), e.minorAxis(), e.majorRadius(),
                                            e.minorRadius());
  }
  return nullptr;
}

/// The geometry curve of a curve entity, extended when asked; null for
/// an entity that is not a curve or has no geometry curve.
CurvePtr curveOf(const ZaDbEntity* entity, bool extend) {
  if (!entity || !entity->isKindOf(ZaDbCurve::desc())) return nullptr;
  ZaGeCurve3d* raw = nullptr;
  if (static_cast<const ZaDbCurve*>(entity)->getZaGeCurve(raw) != eOk) {
    delete raw;
    return nullptr;
  }
  CurvePtr curve(raw);
  if (!curve || !extend) return curve;
  CurvePtr carrier = carrierOf(*curve);
  return carrier ? std::move(carrier) : std::move(curve);
}

bool extendsThis(ZaDb::Intersect type) { return type == ZaDb::kExtendThis || type == ZaDb::kExtendBoth; }
bool extendsArg(ZaDb::Intersect type) { return type == ZaDb::kExtendArg || type == ZaDb::kExtendBoth; }

void appendOnce(ZaGePoint3dArray& points, const ZaGePoint3d& p) {
  for (const ZaGePoint3d& q : points)
    if (q.isEqualTo(p)) return;
  points.append(p);
}

/// Appends the crossings of two curves and the bounded ends of their
/// overlaps, each once.
void collect(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, ZaGePoint3dArray& found) {
  ZaGeCurveCurveInt3d cci(c1, c2, ZaGeVector3d::kZAxis);
  for (int i = 0; i < cci.numIntPoints(); ++i) appendOnce(found, cci.intPoint(i));
  for (int i = 0; i < cci.overlapCount(); ++i) {
    ZaGeInterval r1, r2;
    cci.getOverlapRanges(i, r1, r2);
    if (r1.isBoundedBelow()) appendOnce(found, c1.evalPoint(r1.lowerBound()));
    if (r1.isBoundedAbove()) appendOnce(found, c1.evalPoint(r1.upperBound()));
  }
}

/// Runs `body`; a geometry failure gives eGeneralModelingFailure and
/// leaves `points` as they were.
template <class Body>
ZaResult guarded(ZaGePoint3dArray& points, Body body) {
  ZaGePoint3dArray found;
  try {
    body(found);
  } catch (const ZaError&) {
    return eGeneralModelingFailure;
  }
  for (const ZaGePoint3d& p : found) appendOnce(points, p);
  return eOk;
}

/// The orthogonal projection of a curve onto a plane; null when it
/// projects to a point.
CurvePtr projected(const ZaGeCurve3d& c, const ZaGePlane& plane) {
  std::unique_ptr<ZaGeEntity3d> e(c.orthoProject(plane));
  if (!e || !e->isKindOf(ZaGe::kCurve3d)) return nullptr;
  return CurvePtr(static_cast<ZaGeCurve3d*>(e.release()));
}

/// The point of `c` seen at `p` along `normal`; `p` when none is.
ZaGePoint3d backOnto(const ZaGeCurve3d& c, const ZaGePoint3d& p, const ZaGeVector3d& normal) {
  ZaGeLine3d sight(p, normal);
  ZaGeCurveCurveInt3d cci(c, sight, normal);
  return cci.numIntPoints() > 0 ? cci.intPoint(0) : p;
}

/// The outline of an entity's extents seen along the plane's normal: the
/// closed rectangle, on the plane, around the projected box corners.
bool outlineOf(const ZaDbEntity* entity, const ZaGePlane& plane, ZaGePolyline3d& outline) {
  ZaGeExtents3d box;
  if (!entity || entity->getGeomExtents(box) != eOk || !box.isValidExtents()) return false;
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  u.normalize();
  v = plane.normal().crossProduct(u).normal();
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  const ZaGePoint3d& a = box.minPoint();
  const ZaGePoint3d& b = box.maxPoint();
  for (int i = 0; i < 8; ++i) {
    const ZaGeVector3d d = ZaGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z) - origin;
    const double s[2] = {d.dotProduct(u), d.dotProduct(v)};
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], s[k]), hi[k] = std::max(hi[k], s[k]);
  }
  const ZaGePoint3d corners[5] = {origin + u * lo[0] + v * lo[1], origin + u * hi[0] + v * lo[1],
                                  origin + u * hi[0] + v * hi[1], origin + u * lo[0] + v * hi[1],
                                  origin + u * lo[0] + v * lo[1]};
  outline = ZaGePolyline3d(5, corners);
  return true;
}

ZaStaticRxObject<ZaDbCurveIntersectionPE>& instance() {
  static ZaStaticRxObject<ZaDbCurveIntersectionPE> pe;
  return pe;
}
}  // namespace zadb_curve_intersect

ZaResult ZaDbCurveIntersectionPE::intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                                ZaDb::Intersect type, ZaGePoint3dArray& points, ZaGsMarker,
                                                ZaGsMarker) const {
  using namespace zadb_curve_intersect;
  const CurvePtr c1 = curveOf(entity, extendsThis(type));
  const CurvePtr c2 = curveOf(other, extendsArg(type));
  if (!c1 || !c2) return eNotImplementedYet;
  return guarded(points, [&](ZaGePoint3dArray& found) { collect(*c1, *c2, found); });
}

ZaResult ZaDbCurveIntersectionPE::intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                                ZaDb::Intersect type, const ZaGePlane& plane,
                                                ZaGePoint3dArray& points, ZaGsMarker, ZaGsMarker) const {
  using namespace zadb_curve_intersect;
  const CurvePtr c1 = curveOf(entity, extendsThis(type));
  const CurvePtr c2 = curveOf(other, extendsArg(type));
  if (!c1 || !c2) return eNotImplementedYet;
  return guarded(points, [&](ZaGePoint3dArray& found) {
    const CurvePtr p1 = projected(*c1, plane), p2 = projected(*c2, plane);
    if (!p1 || !p2) return;
    ZaGePoint3dArray onPlane;
    collect(*p1, *p2, onPlane);
    for (const ZaGePoint3d& p : onPlane) found.append(backOnto(*c1, p, plane.normal()));
  });
}

ZaResult ZaDbCurveIntersectionPE::boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                                           ZaDb::Intersect type, ZaGePoint3dArray& points,
                                                           ZaGsMarker thisMarker, ZaGsMarker otherMarker) const {
  return boundingBoxIntersectWith(entity, other, type, ZaGePlane::kXYPlane, points, thisMarker, otherMarker);
}

ZaResult ZaDbCurveIntersectionPE::boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                                           ZaDb::Intersect, const ZaGePlane& plane,
                                                           ZaGePoint3dArray& points, ZaGsMarker,
                                                           ZaGsMarker) const {
  using namespace zadb_curve_intersect;
  ZaGePolyline3d o1, o2;
  if (!outlineOf(entity, plane, o1) || !outlineOf(other, plane, o2)) return eNotImplementedYet;
  return guarded(points, [&](ZaGePoint3dArray& found) { collect(o1, o2, found); });
}

// The extension's class belongs to the core module; without it there is
// nothing to attach.
void ZaDbCurveIntersectionPEAttachment::rxInit() {
  if (!ZaDbEntityIntersectionPE::desc()) return;
  ZaDbCurve::desc()->addX(ZaDbEntityIntersectionPE::desc(), &zadb_curve_intersect::instance());
}

void ZaDbCurveIntersectionPEAttachment::rxUninit() {
  if (ZaDbCurve::desc() && ZaDbEntityIntersectionPE::desc()) ZaDbCurve::desc()->delX(ZaDbEntityIntersectionPE::desc());
}
