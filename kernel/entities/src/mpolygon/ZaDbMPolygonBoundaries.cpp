// An MPolygon's loops made in one call from a list of boundary entities,
// one loop per entity, all or none: polylines give their own vertices,
// other entities their 2D edges in the MPolygon's plane, turned into
// vertices and bulges.
#include <cmath>

#include "database/filing/ZaDbDwgClassMap.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/hatch/ZaDbHatchBoundary.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "entities/mpolygon/ZaDbMPolygonBoundaries.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonBoundariesDetail {
using Points = ZaArray<ZaGePoint2d>;
using Bulges = ZaArray<double>;
using Edges = ZaArray<ZaGeCurve2d*>;

/// Class-map slots of the boundary kinds told apart.
enum Slot : std::uint16_t {
  kText = 1,
  kBlockReference = 7,
  k2dPolyline = 15,
  kFace = 28,
  kViewport = 34,
  kFcf = 46,
  kMText = 44,
  kOle2Frame = 74,
  kPolyline = 77,
  kDimension = 86,
};

/// Whether `entity` is of the class in `slot` or one derived from it; false
/// while that class is not registered.
bool isOfSlot(const ZaDbEntity* entity, std::uint16_t slot) {
  // The descriptor is read through its slot on each call, so a class registered later is
  // recognised from then on.
  const ZaRxClass* cls = *zadbDwgClassMapDesc(slot);
  return cls && entity->isKindOf(cls);
}

// The lists own their curves. Dropping the length to 0 after the deletes leaves no dangling
// pointers, while the emptied list keeps its place among the others.
void clearEdges(Edges& edges) {
  for (ZaGeCurve2d* c : edges) delete c;
  edges.setLogicalLength(0);
}

double cleanBulge(double bulge) { return std::fabs(bulge) <= 1e-10 ? 0.0 : bulge; }

/// The signed turn from `a` to `b`, counter-clockwise positive, -pi to pi.
double turn(const ZaGeVector2d& a, const ZaGeVector2d& b) {
  // The cross product gives the sine part and the dot product the cosine part, so neither vector
  // needs unit length. From (1, 0) to (0, 1) this is atan2(1, 0), a quarter turn of pi/2.
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

/// Vertices and bulges from the edges of one boundary, in edge order;
/// open arcs and elliptic arcs give nothing.
void loopFromEdges(const Edges& edges, Points& v, Bulges& b) {
  for (const ZaGeCurve2d* c : edges) {
    if (c->type() == ZaGe::kLineSeg2d) {
      // A line gives its start alone; its end is the start of the next edge, or of the first one
      // once the loop closes.
      v.append(static_cast<const ZaGeLineSeg2d*>(c)->startPoint());
      b.append(0.0);
    } else if (c->type() == ZaGe::kCircArc2d && c->isClosed()) {
      // A full circle becomes two half circles, because a bulge is the tangent of a quarter of the
      // arc's angle and tan(pi/4) is 1. A circle about the origin that starts at (2, 0) gives (2,
      // 0) and (-2, 0), both with bulge 1.
      v.append(static_cast<const ZaGeCircArc2d*>(c)->startPoint());
      v.append(c->midPoint(0.5));
      b.append(1.0);
      b.append(1.0);
    } else if (c->type() == ZaGe::kNurbCurve2d) {
      splineToPolyline(*static_cast<const ZaGeNurbCurve2d*>(c), v, b);
    }
  }
}

/// The vertex and bulge lists and edge lists of all boundaries, one entry
/// per position; the curves are deleted with it.
struct Boundaries {
  // The three lists run in step: entry i of each belongs to boundary i. An entry holds either
  // vertices or edges at first, and createLoopsFromBoundaries tells the two cases apart by which
  // one is filled.
  ZaArray<Points> vertices;
  ZaArray<Bulges> bulges;
  ZaArray<Edges> edges;
  Boundaries() = default;
  // A copy would hold the same raw curve pointers and delete them a second time.
  Boundaries(const Boundaries&) = delete;
  Boundaries& operator=(const Boundaries&) = delete;
  ~Boundaries() { freeMemory(edges); }
};

/// A closed polyline's own lists, brought into the MPolygon's plane; an
/// open one is refused.
template <class Poly>
void addPolyline(const ZaDbMPolygonImpl& m, const Poly& pl, bool (*convert)(const ZaDbEntity*, Points&, Bulges&),
                 std::int32_t position, Boundaries& out, ZaArray<std::int32_t>& rejected) {
  // The empty edge list keeps the positions in step and marks this boundary as one that brings its
  // own vertices.
  out.edges.append(Edges());
  if (!pl.isClosed()) {
    rejected.append(position);
    return;
  }
  // The result can be ignored, since the caller has already cast to the class the converter
  // expects. A polyline without vertices makes it throw, which ends the whole call.
  convert(&pl, out.vertices.last(), out.bulges.last());
  // The converters leave the points in the polyline's own plane, so its normal and elevation are
  // needed to move them.
  m.bringIntoPlane(out.vertices.last(), out.bulges.last(), pl.normal(), pl.elevation());
}

/// A spline as one 2D curve in `plane`: its control points taken into the
/// plane, weights and knots as they are (the generic edge maker has no 2D
/// form of a spatial NURBS curve).
Edges splineEdges(const ZaDbSpline& spline, const ZaGePlane& plane) {
  Edges edges;
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  ZaGePoint3dArray control;
  ZaGeKnotVector knots;
  ZaGeDoubleArray weights;
  double tol = 0.0;
  // An empty list is not refused here. If the spline is closed it passes checkCreatedEdges too,
  // and is rejected later because it yields no vertices.
  if (spline.getNurbsData(degree, rational, closed, periodic, control, knots, weights, tol) != eOk) return edges;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(plane);
  ZaGePoint2dArray flat;
  for (const ZaGePoint3d& p : control) {
    const ZaGePoint3d q = toPlane * p;
    // Dropping z projects the control points, so a spline lying off the plane is flattened onto
    // it.
    flat.append(ZaGePoint2d(q.x, q.y));
  }
  knots.setTolerance(1e-9);
  edges.append(rational ? new ZaGeNurbCurve2d(degree, knots, flat, weights, periodic)
                        : new ZaGeNurbCurve2d(degree, knots, flat, periodic));
  return edges;
}

/// Takes the boundary `id` at `position` into `out`, or refuses it.
void addBoundary(const ZaDbMPolygonImpl& m, const ZaDbObjectId& id, std::int32_t position, const ZaGePlane& plane,
                 Boundaries& out, ZaArray<std::int32_t>& rejected) {
  // Each path below must add exactly one edge list to match these two entries, whether the
  // boundary is taken or refused. Otherwise later boundaries would read another one's data.
  out.vertices.append(Points());
  out.bulges.append(Bulges());
  if (id.isNull()) {
    rejected.append(position);
    out.edges.append(Edges());
    return;
  }
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object.get());
  // An object that is no entity ends the call with an exception instead of a rejected position.
  if (!entity) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbEntity::desc());
  const ZaDbEntity* e = entity.get();
  // These kinds are refused by class, before any edges are made for them.
  if (isOfSlot(e, kBlockReference) || isOfSlot(e, kDimension) || isOfSlot(e, kText) || isOfSlot(e, kMText)) {
    rejected.append(position);
    out.edges.append(Edges());
  } else if (const ZaDb2dPolyline* p2 = isOfSlot(e, k2dPolyline) ? ZaDb2dPolyline::cast(e).get() : nullptr) {
    addPolyline(m, *p2, &Db2dPolylineToGePolyline, position, out, rejected);
  } else if (const ZaDbPolyline* pl = isOfSlot(e, kPolyline) ? ZaDbPolyline::cast(e).get() : nullptr) {
    addPolyline(m, *pl, &DbPolylineToGePolyline, position, out, rejected);
  } else {
    const ZaDbSpline* spline = ZaDbSpline::cast(e).get();
    // The list goes in before the check, because checkCreatedEdges judges and empties the last
    // entry.
    out.edges.append(spline ? splineEdges(*spline, plane) : zadbCreateEdgesFromEntity(e, plane, true));
    checkCreatedEdges(position, e, out.edges, rejected, plane);
  }
}
}  // namespace ZaDbMPolygonBoundariesDetail

using namespace ZaDbMPolygonBoundariesDetail;

void freeMemory(ZaArray<ZaArray<ZaGeCurve2d*>>& edgeLists) {
  // The outer array keeps its length; its lists are left empty.
  for (Edges& edges : edgeLists) clearEdges(edges);
}

// Judges the last edge list by the kind of entity it came from. A refusal records the position and
// deletes the edges, so a rejected boundary leaves an empty list behind.
void checkCreatedEdges(std::int32_t position, const ZaDbEntity* entity, ZaArray<ZaArray<ZaGeCurve2d*>>& edgeLists,
                       ZaArray<std::int32_t>& rejected, const ZaGePlane& plane) {
  Edges& edges = edgeLists.last();
  bool accepted = true;
  if (isOfSlot(entity, kViewport) || isOfSlot(entity, kFcf) || isOfSlot(entity, kFace) ||
      isOfSlot(entity, kOle2Frame)) {
    // These are accepted by their outline alone, which must have come out as exactly four edges.
    accepted = edges.length() == 4;
  } else if (const ZaDbEllipse* ellipse = ZaDbEllipse::cast(entity).get()) {
    // An ellipse counts only as a full circle: a radius ratio of 0.5 or an open arc is refused.
    // The edges made for it are replaced by one circle, so a ratio of 1 with a major axis of
    // length 5 gives radius 5, a form that loopFromEdges can read.
    accepted = ellipse->isClosed() && std::fabs(ellipse->radiusRatio() - 1.0) <= 1e-10;
    clearEdges(edges);
    if (accepted) {
      const ZaGePoint3d c = ZaGeMatrix3d::worldToPlane(plane) * ellipse->center();
      edges.append(new ZaGeCircArc2d(ZaGePoint2d(c.x, c.y), ellipse->majorAxis().length()));
    }
  } else if (const ZaDbCurve* curve = ZaDbCurve::cast(entity).get()) {
    accepted = curve->isClosed();
  } else {
    accepted = false;
  }
  if (accepted) return;
  rejected.append(position);
  clearEdges(edges);
}

bool DbPolylineToGePolyline(const ZaDbEntity* entity, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) {
  const ZaDbPolyline* pl = entity ? ZaDbPolyline::cast(entity).get() : nullptr;
  if (!pl) return false;
  const unsigned n = pl->numVerts();
  if (n == 0) throw ZaError(eDegenerateGeometry);
  // A single vertex counts as wrapping round to itself; otherwise the loop would break before
  // appending it.
  const bool wraps = pl->isClosed() || n == 1;
  const double tol = ZaGeContext::gTol.equalPoint();
  for (unsigned i = 0; i < n; ++i) {
    const unsigned next = i + 1 < n ? i + 1 : 0;
    // One vertex is appended per segment, together with the bulge that leaves it. A closed
    // polyline of 3 vertices gives 3, the last running back to the first.
    if (next == 0 && !wraps) break;
    ZaGePoint2d p, q;
    pl->getPointAt(i, p);
    pl->getPointAt(next, q);
    vertices.append(p);
    // A segment no longer than twice the point tolerance loses its bulge and becomes straight, but
    // its vertex stays.
    bulges.append(p.distanceTo(q) / 2.0 > tol ? cleanBulge(pl->getBulgeAt(i)) : 0.0);
  }
  return true;
}

bool Db2dPolylineToGePolyline(const ZaDbEntity* entity, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) {
  const ZaDb2dPolyline* pl = entity ? ZaDb2dPolyline::cast(entity).get() : nullptr;
  if (!pl) return false;
  Points kept;
  Bulges keptBulges;
  bool any = false;
  for (ZaSmartPtr<ZaDbObjectIterator> it = pl->vertexIterator(); !it->done(); it->step()) {
    any = true;
    ZaSmartPtr<ZaDbEntity> part = it->entity();
    ZaSmartPtr<ZaDb2dVertex> vertex = ZaDb2dVertex::cast(part.get());
    if (!vertex) throw ZaError_NotThatKindOfClass(part ? part->isA() : nullptr, ZaDb2dVertex::desc());
    // Control vertices of a spline-fitted polyline are not on the drawn line. They still count as
    // found, so a polyline holding nothing else gives empty lists, not an exception.
    if (vertex->vertexType() == ZaDb::k2dSplineCtlVertex) continue;
    const ZaGePoint3d p = vertex->position();
    kept.append(ZaGePoint2d(p.x, p.y));
    keptBulges.append(vertex->bulge());
  }
  if (!any) throw ZaError(eDegenerateGeometry);
  const bool wraps = pl->isClosed() || kept.length() == 1;
  for (unsigned i = 0; i < kept.length(); ++i) {
    const unsigned next = i + 1 < kept.length() ? i + 1 : 0;
    if (next == 0 && !wraps) break;
    // A vertex that coincides with the next is dropped along with its bulge, unlike in
    // DbPolylineToGePolyline. Closed A, B, B, C gives A, B, C, where the second B and its bulge
    // remain. The length test saves a lone vertex, which is its own neighbour.
    if (kept[i].isEqualTo(kept[next]) && kept.length() > 1) continue;
    vertices.append(kept[i]);
    bulges.append(cleanBulge(keptBulges[i]));
  }
  return true;
}

void splineToPolyline(const ZaGeNurbCurve2d& curve, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) {
  ZaGeInterval range;
  curve.getInterval(range);
  ZaGePoint2dArray samples;
  ZaGeDoubleArray params;
  curve.getSamplePoints(range.lowerBound(), range.upperBound(), 0.0, samples, params);
  const unsigned n = std::min(samples.length(), params.length());
  // Fewer than two samples make no segment, and nothing is appended.
  if (n < 2) return;
  ZaGeVector2dArray derivs;
  curve.evalPoint(params[0], 1, derivs);
  // The tangent at the end of one segment is carried over as the start of the next, so the curve
  // is evaluated once per sample.
  ZaGeVector2d before = derivs.isEmpty() ? ZaGeVector2d() : derivs[0];
  for (unsigned k = 1; k < n; ++k) {
    curve.evalPoint(params[k], 1, derivs);
    const ZaGeVector2d after = derivs.isEmpty() ? ZaGeVector2d() : derivs[0];
    vertices.append(samples[k - 1]);
    // An arc's tangent turns by the arc's own angle, so the bulge is the tangent of a quarter of
    // that turn: pi/2 gives tan(pi/8), about 0.414. The last sample is not appended as a vertex;
    // on a closed curve it meets the first.
    bulges.append(std::tan(turn(before, after) / 4.0));
    before = after;
  }
}

// Works in two passes: the first gathers vertices or edges for each id, the second turns them into
// loops and tests them. The hatch receives the loops at the very end, so a refusal in either pass
// leaves it without any. An MPolygon that already has loops, excluded ones included, is turned
// away.
ZaResult ZaDbMPolygon::createLoopsFromBoundaries(const ZaArray<ZaDbObjectId>& ids, ZaArray<std::int32_t>& rejected,
                                                 bool checkCrossings, double tol) {
  if (ids.isEmpty()) return eInvalidInput;
  if (numMPolygonLoops() > 0) return eAmbiguousInput;
  assertWriteEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  m.clearCaches();
  const ZaDbHatchImpl& h = *m.hatchImpl();
  // The plane goes through the origin moved along the normal by the elevation: normal (0, 0, 1)
  // and elevation 5 put it through (0, 0, 5).
  const ZaGePlane plane(ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation, h.m_normal);
  // The caller's list is added to, not cleared, so a refusal shows as growth beyond this length.
  const unsigned before = rejected.length();
  // The code depends on whether crossings are checked, not on why a boundary was refused.
  const ZaResult refused = checkCrossings ? eAmbiguousInput : eInvalidInput;
  Boundaries parts;
  for (unsigned i = 0; i < ids.length(); ++i) addBoundary(m, ids[i], std::int32_t(i), plane, parts, rejected);
  if (rejected.length() > before) return refused;
  ZaArray<ZaDbHatchImpl::Loop> loops;
  for (unsigned i = 0; i < ids.length(); ++i) {
    Points& v = parts.vertices[i];
    Bulges& b = parts.bulges[i];
    // Polylines arrive with vertices and no edges and are used as they are; the rest are built
    // from their edges here.
    if (v.isEmpty() || !parts.edges[i].isEmpty()) {
      v.setLogicalLength(0);
      b.setLogicalLength(0);
      loopFromEdges(parts.edges[i], v, b);
    }
    // Each boundary is tested against the loops accepted before it, so if 0 and 1 cross, position
    // 1 is the one rejected.
    if (v.isEmpty() || (checkCrossings && ZaDbMPolygonImpl::crossesItselfOrAny(loops, v, b, tol)))
      rejected.append(std::int32_t(i));
    else
      loops.append(ZaDbMPolygonImpl::makePolylineLoop(v, b));
  }
  if (rejected.length() > before) return refused;
  m.hatchImpl()->m_loops = loops;
  return eOk;
}
