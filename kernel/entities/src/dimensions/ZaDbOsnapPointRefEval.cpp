// Evaluating a point reference: the transform of its path into the space of
// the dimension, and the point its snap mode takes on the geometry.
#include <cmath>
#include <limits>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "database/entity/ZaDbUtils.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

ZaGeMatrix3d ZaDbPointRef::mswcsToPswcs(const ZaDbViewport* viewport) { return viewport->msWcsToPsWcs(); }

bool ZaDbPointRef::calcTransform(const ZaArray<ZaDbObjectId>& ids, ZaGeMatrix3d& transform) {
  transform = ZaGeMatrix3d::kIdentity;
  if (ids.isEmpty()) return false;
  for (std::size_t i = 0; i + 1 < ids.length(); ++i) {
    ZaSmartPtr<ZaDbObject> obj;
    if (ids[i].openObject(obj, ZaDb::kForRead) != eOk || !ZaDbEntity::cast(obj.get())) return false;
    if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(obj.get()))
      transform = transform * ref->blockTransform();
    else if (ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(obj.get()))
      transform = transform * mswcsToPswcs(vp.get());
  }
  return true;
}

namespace ZaDbOsnapPointRefEvalDetail {
constexpr double kPi = 3.14159265358979323846;

/// The arc's point at angle `p`, taken clockwise arcs' way round.
ZaGePoint3d arcPoint(const ZaDbArc* arc, double p) {
  ZaGePoint3d s, e;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  double sp = 0.0, ep = 0.0;
  arc->getStartParam(sp);
  arc->getEndParam(ep);
  const ZaGePoint3d c = arc->center();
  double f = (s.x - c.x) * (e.y - c.y) - (s.y - c.y) * (e.x - c.x);
  if (f > 1e-10 || f < -1e-10) {
    if (std::fabs(ep - sp) > kPi) f = -f;
    if (f <= 0.0) {
      p = kPi - p;
      while (sp > p) p += 2.0 * kPi;
    }
  }
  const ZaGeMatrix3d ecs = arc->getEcs();
  const ZaGeVector3d x = ecs * ZaGeVector3d::kXAxis, y = ecs * ZaGeVector3d::kYAxis;
  return c + (x * std::cos(p) + y * std::sin(p)) * arc->radius();
}

/// The middle of the entity's geometric extents.
ZaResult extentsCentre(const ZaDbEntity* ent, ZaGePoint3d& out) {
  ZaGeExtents3d ext(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  const ZaResult r = ent->getGeomExtents(ext);
  if (r != eOk) return r;
  out = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
  return eOk;
}

/// The point of an edge mode (end, middle, near parameter, start) on `ent`.
ZaResult edgePoint(const ZaDbEntity* ent, ZaDb::OsnapMode mode, double p, ZaGePoint3d& out) {
  const ZaDbCurve* curve = ent ? ZaDbCurve::cast(ent).get() : nullptr;
  if (!curve) return eNotImplementedYet;
  double s = 0.0, e = 0.0;
  ZaResult r = curve->getStartParam(s);
  if (r == eOk) r = curve->getEndParam(e);
  if (r != eOk) return r;
  switch (mode) {
    case ZaDb::kOsModeEnd: return curve->getEndPoint(out);
    case ZaDb::kOsModeStart: return curve->getStartPoint(out);
    case ZaDb::kOsModeMid: return curve->getPointAtParam(s + (e - s) * 0.5, out);
    case ZaDb::kOsModeCen: return extentsCentre(curve, out);
    case ZaDb::kOsModeNone:
    case ZaDb::kOsModeNode:
    case ZaDb::kOsModeIntersec:
    case ZaDb::kOsModeIns:
    case ZaDb::kOsModePar: return eOk;
    default: break;
  }
  if (const ZaDbArc* arc = ZaDbArc::cast(curve).get()) {
    out = arcPoint(arc, p);
    return eOk;
  }
  if (const ZaDbLine* line = ZaDbLine::cast(curve).get()) {
    out = line->startPoint() + (line->endPoint() - line->startPoint()) * p;
    return eOk;
  }
  if (const ZaDbEllipse* ellipse = ZaDbEllipse::cast(curve).get()) p += ellipse->startAngle();
  return curve->getPointAtParam(p, out);
}

/// The last object of the path as an entity, open for write when it can
/// be; null when it does not open.
ZaSmartPtr<ZaDbEntity> openLast(const ZaArray<ZaDbObjectId>& ids) {
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId& id = ids[ids.length() - 1];
  if (id.openObject(obj, ZaDb::kForWrite) == eOk && obj) return ZaSmartPtr<ZaDbEntity>(obj.get());
  if (id.openObject(obj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbEntity>();
  return ZaDbEntity::cast(obj.get());
}

/// The entity an edge mode measures: the subentity where the path names
/// one, through the owner (a vertex's polyline) when the entity has none.
ZaSmartPtr<ZaDbEntity> edgeEntity(const ZaSmartPtr<ZaDbEntity>& ent, const ZaDbFullSubentPath& path, ZaResult& r) {
  const bool needsSub = ZaDbVertex::cast(ent.get()) || path.subentId().index() != 0;
  if (!needsSub) return ent;
  ZaSmartPtr<ZaDbEntity> sub = ent->subentPtr(path);
  const ZaArray<ZaDbObjectId>& ids = path.objectIds();
  if (sub || ids.length() < 2) {
    if (!sub) r = eWasErased;
    return sub;
  }
  ZaSmartPtr<ZaDbObject> owner;
  if (ids[ids.length() - 2].openObject(owner, ZaDb::kForRead) != eOk || !owner) {
    r = eWasErased;
    return sub;
  }
  sub = ZaSmartPtr<ZaDbEntity>(owner.get())->subentPtr(path);
  if (!sub) r = eWasErased;
  return sub;
}

/// The candidate nearest to `ref`; the first of equally near ones wins.
ZaGePoint3d nearestTo(const ZaGePoint3dArray& candidates, const ZaGePoint3d& ref) {
  double best = std::numeric_limits<double>::max();
  ZaGePoint3d found;
  for (std::size_t i = 0; i < candidates.length(); ++i) {
    const double d = candidates[i].distanceTo(ref);
    if (d < best) {
      best = d;
      found = candidates[i];
    }
  }
  return found;
}

/// The second entity of an intersection: its path must give a transform
/// (which is not applied) and its last object must open as an entity.
ZaSmartPtr<ZaDbEntity> secondEntity(const ZaDbFullSubentPath& path) {
  ZaGeMatrix3d unused;
  if (!ZaDbPointRef::calcTransform(path.objectIds(), unused)) return ZaSmartPtr<ZaDbEntity>();
  ZaSmartPtr<ZaDbObject> obj;
  const ZaArray<ZaDbObjectId>& ids = path.objectIds();
  if (ids[ids.length() - 1].openObject(obj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbEntity>();
  return ZaDbEntity::cast(obj.get());
}

/// The crossings of the main entity with the intersection path's entity,
/// and the reference point they are measured from.
ZaResult intersectionCandidates(const ZaSmartPtr<ZaDbEntity>& ent, const ZaDbFullSubentPath& main,
                                const ZaDbFullSubentPath& second, ZaDb::OsnapMode mode, double nearParam,
                                ZaGePoint3dArray& candidates, ZaGePoint3d& ref) {
  ZaSmartPtr<ZaDbEntity> other = secondEntity(second);
  if (!other) return eWasErased;
  ZaResult r = ent->intersectWith(other.get(), ZaDb::kOnBothOperands, candidates, main.subentId().index(),
                                  second.subentId().index());
  if (r != eOk) return r;
  ZaSmartPtr<ZaDbEntity> edge = edgeEntity(ent, main, r);
  if (r != eOk) return r;
  if (!edge) return eWasErased;
  return edgePoint(edge.get(), mode, nearParam, ref);
}

ZaResult evalEdge(const ZaDbOsnapPointRef& self, const ZaSmartPtr<ZaDbEntity>& ent, ZaGePoint3d& point) {
  ZaResult r = eOk;
  ZaSmartPtr<ZaDbEntity> edge = edgeEntity(ent, self.mainPath(), r);
  if (r != eOk) return r;
  return edgePoint(edge.get(), self.osnapType(), self.nearPointParam(), point);
}

ZaResult evalIntersection(const ZaDbOsnapPointRef& self, const ZaSmartPtr<ZaDbEntity>& ent, ZaGePoint3d& point) {
  ZaGePoint3dArray candidates;
  ZaGePoint3d ref;
  const ZaResult r = intersectionCandidates(ent, self.mainPath(), self.intPath(), self.osnapType(),
                                            self.nearPointParam(), candidates, ref);
  if (r != eOk) return r;
  if (!candidates.isEmpty()) point = nearestTo(candidates, ref);
  return eOk;
}

/// Candidates of the entity's own snaps, measured from the near point.
ZaResult evalSnapList(const ZaDbOsnapPointRef& self, const ZaSmartPtr<ZaDbEntity>& ent, ZaGePoint3d& point) {
  const ZaDbOsnapPointRefPtr last = self.lastPointRef();
  const ZaGePoint3d lastPoint = last ? last->point() : ZaGePoint3d::kOrigin;
  ZaResult r = eOk;
  ZaSmartPtr<ZaDbEntity> edge = edgeEntity(ent, self.mainPath(), r);
  if (r != eOk) return r;
  if (!edge) return eWasErased;
  ZaGePoint3d ref;
  r = edgePoint(edge.get(), self.osnapType(), self.nearPointParam(), ref);
  if (r != eOk) return r;
  ZaGePoint3dArray candidates;
  r = edge->getOsnapPoints(self.osnapType(), self.mainPath().subentId().index(), ref, lastPoint,
                           ZaGeMatrix3d::kIdentity, candidates);
  if (r != eOk) return r;
  if (!candidates.isEmpty()) point = nearestTo(candidates, ref);
  return eOk;
}

/// Candidates of the entity's own snaps around the stored pick point,
/// measured from the origin.
ZaResult evalPointSnap(const ZaDbOsnapPointRef& self, ZaSmartPtr<ZaDbEntity> ent, ZaGePoint3d& point) {
  if (ZaDbVertex::cast(ent.get())) {
    ent = ent->subentPtr(self.mainPath());
    if (!ent) return eNotImplementedYet;
  }
  ZaGePoint3dArray candidates;
  const ZaResult r = ent->getOsnapPoints(self.osnapType(), self.mainPath().subentId().index(), self.point(),
                                         ZaGePoint3d::kOrigin, ZaGeMatrix3d::kIdentity, candidates);
  if (r != eOk) return r;
  if (!candidates.isEmpty()) point = nearestTo(candidates, ZaGePoint3d::kOrigin);
  return eOk;
}
}  // namespace ZaDbOsnapPointRefEvalDetail

ZaResult ZaDbOsnapPointRef::evalPoint(ZaGePoint3d& point) {
  using namespace ZaDbOsnapPointRefEvalDetail;
  ZaGeMatrix3d m;
  if (!calcTransform(m_main.objectIds(), m)) return eWasErased;
  ZaSmartPtr<ZaDbEntity> ent = openLast(m_main.objectIds());
  if (!ent) return eWasErased;
  ZaResult r = eOk;
  switch (m_mode) {
    case ZaDb::kOsModeEnd:
    case ZaDb::kOsModeMid:
    case ZaDb::kOsModeNear:
    case ZaDb::kOsModeStart: r = evalEdge(*this, ent, point); break;
    case ZaDb::kOsModeIntersec:
    case ZaDb::kOsModeApint: r = evalIntersection(*this, ent, point); break;
    case ZaDb::kOsModeCen:
    case ZaDb::kOsModeQuad:
    case ZaDb::kOsModePerp:
    case ZaDb::kOsModeTan: r = evalSnapList(*this, ent, point); break;
    case ZaDb::kOsModeNode:
    case ZaDb::kOsModeIns: r = evalPointSnap(*this, ent, point); break;
    default: return eNotImplementedYet;
  }
  if (r != eOk) return r;
  point = m * point;
  return eOk;
}

