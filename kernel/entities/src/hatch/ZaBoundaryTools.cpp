// Boundary tools: entities to tagged 2D curves ordered by their distance
// from the pick point, block references exploded on the way, text-like
// entities kept apart as islands; the outer loop of a loop list.
#include "entities/hatch/ZaBoundaryTools.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchBoundary.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "entities/curves/ZaDbTrace.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaBoundaryToolsDetail {
/// At most this many entities give curves.
constexpr std::size_t kMaxBoundaryEntities = 10000;
/// Block references stop being exploded once the working list holds this
/// many entities, so a block that holds a reference to itself ends.
constexpr std::uint32_t kMaxWorkEntities = 100000;

/// An exploded block reference: the range of the working array its parts
/// took and the handle they may inherit.
struct IndexEntitiesFromBlockRef {
  std::uint32_t first = 0, end = 0;
  ZaDbHandle handle;
};

/// The entity's plane; the XY plane for an entity that tells none.
ZaGePlane planeOf(const ZaDbEntity* e) {
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  if (auto c = ZaDbCurve::cast(e)) c->getPlane(plane, planarity);
  else if (auto t = ZaDbText::cast(e)) t->getPlane(plane, planarity);
  else if (auto m = ZaDbMText::cast(e)) plane = ZaGePlane(m->location(), m->normal());
  else if (auto f = ZaDbFace::cast(e)) f->getPlane(plane, planarity);
  else if (auto s = ZaDbTrace::cast(e)) s->getPlane(plane, planarity);
  else if (auto d = ZaDbDimension::cast(e)) d->getPlane(plane, planarity);
  return plane;
}

bool isTextLike(const ZaDbEntity* e) {
  return e->isKindOf(ZaDbText::desc()) || e->isKindOf(ZaDbMText::desc()) || e->isKindOf(ZaDbFcf::desc());
}

/// Distance from `p` to the entity's box; an entity without extents lies
/// past every entity that has some.
double distanceTo(const ZaDbEntity* e, const ZaGePoint3d& p) {
  ZaGeExtents3d box(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  e->getGeomExtents(box);
  const ZaGePoint3d& lo = box.minPoint();
  const ZaGePoint3d& hi = box.maxPoint();
  const double dx = std::max({p.x - hi.x, lo.x - p.x, 0.0});
  const double dy = std::max({p.y - hi.y, lo.y - p.y, 0.0});
  const double dz = std::max({p.z - hi.z, lo.z - p.z, 0.0});
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return std::isnan(d) ? 1e300 : d;  // the distance order needs comparable keys
}

ZaGeCurve2d2DbCurveArray loopOf(const ZaDbEntity* e, const ZaGePlane* plane, ZaDbHandle handle) {
  ZaArray<ZaGeCurve2d*> edges = zadbCreateEdgesFromEntityImp(e, plane, false);
  ZaGeCurve2d2DbCurveArray loop;
  for (int k = 0; k < int(edges.length()); ++k) {
    try {
      loop.append(ZaGeCurve2d2DbCurve(ZaSharedPtr<ZaGeCurve2d>(edges[k]), handle));
    } catch (...) {
      for (int j = k + 1; j < int(edges.length()); ++j) delete edges[j];
      throw;
    }
  }
  return loop;
}

ZaGeExtents2d loopBox(const ZaGeCurve2d2DbCurveArray& loop) {
  ZaGeExtents2d box(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
  for (const ZaGeCurve2d2DbCurve& item : loop) {
    const ZaGeExtents2d e = item.geCurve2d()->getGeomExtents(ZaGeInterval(1e-12));
    if (e.isValidExtents()) box.addExt(e);
  }
  return box;
}
}  // namespace ZaBoundaryToolsDetail

using namespace ZaBoundaryToolsDetail;

void ZaBoundaryTools::explodeDbBlockReference(const ZaDbEntity* entity, ZaArray<ZaSmartPtr<ZaDbEntity>>& entities) {
  ZaSmartPtr<ZaDbBlockReference> ref = entity ? ZaDbBlockReference::cast(entity) : ZaSmartPtr<ZaDbBlockReference>();
  if (!ref) return;
  ZaArray<ZaRxObjectPtr> pieces;
  ref->explode(pieces);
  for (const ZaRxObjectPtr& piece : pieces) {
    ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(piece.get());
    if (e && !e->isKindOf(ZaDbAttributeDefinition::desc())) entities.append(e);
  }
  ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator();
  for (it->start(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> attribute = it->entity()) entities.append(attribute);
}

ZaGeCurve2d2DbCurveArray ZaBoundaryTools::getGeCurved2d2DbCurve(ZaGeCurve2d2DbCurveLoops& textLoops,
                                                                const ZaArray<ZaSmartPtr<ZaDbEntity>>& entities,
                                                                const ZaGePoint3d& pickPoint, const ZaGePlane* plane,
                                                                bool skipPlaneTest, bool inheritHandle) {
  ZaArray<ZaSmartPtr<ZaDbEntity>> work = entities;
  std::vector<IndexEntitiesFromBlockRef> refs;  // oldest first
  std::multimap<double, ZaGeCurve2d2DbCurveArray> byDistance;  // ties keep insertion order
  for (std::uint32_t i = 0; i < work.length(); ++i) {
    const ZaSmartPtr<ZaDbEntity> e = work[i];
    if (!e || e->isKindOf(ZaDbHatch::desc())) continue;
    ZaDbHandle hs = e->getDbHandle();
    if (hs.isNull() && inheritHandle) {
      if (!refs.empty() && i >= refs.front().end) refs.erase(refs.begin());
      hs = refs.empty() ? ZaDbHandle() : refs.front().handle;
    }
    if (e->isKindOf(ZaDbBlockReference::desc())) {
      if (work.length() >= kMaxWorkEntities) continue;
      const std::uint32_t first = work.length();
      explodeDbBlockReference(e.get(), work);
      refs.push_back({first, work.length(), hs});
      continue;
    }
    if (plane && !skipPlaneTest && !planeOf(e.get()).isParallelTo(*plane)) continue;
    ZaGeCurve2d2DbCurveArray loop = loopOf(e.get(), plane, hs);
    if (isTextLike(e.get()))
      textLoops.append(loop);
    else
      byDistance.emplace(distanceTo(e.get(), pickPoint), loop);
  }
  ZaGeCurve2d2DbCurveArray out;
  std::size_t visited = 0;
  for (auto it = byDistance.begin(); it != byDistance.end() && visited < kMaxBoundaryEntities; ++it, ++visited)
    out.append(it->second);
  return out;
}

int ZaBoundaryTools::findOuterLoop(const ZaGeCurve2d2DbCurveLoops& loops, ZaGeExtents2d& extents) {
  if (loops.isEmpty()) return -1;
  extents = loopBox(loops[0]);
  int best = 0;
  const double t = ZaGeContext::gTol.equalPoint();
  for (int i = 1; i < int(loops.length()); ++i) {
    const ZaGeExtents2d b = loopBox(loops[i]);
    if (b.minPoint().x <= extents.minPoint().x + t && b.minPoint().y <= extents.minPoint().y + t &&
        b.maxPoint().x >= extents.maxPoint().x - t && b.maxPoint().y >= extents.maxPoint().y - t) {
      extents = b;
      best = i;
    }
  }
  return best;
}
