// The 2D polyline's segment cache: the vertex data of a loaded polyline kept
// in packed arrays while its vertex objects are unloaded, each vertex id
// holding a resolver that rebuilds its vertex when it is opened.
#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "polylines/ZaDbPolylineOwner.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

namespace ZaDb2dPolylineCacheDetail {
/// Records `value` at `index` of an optional array: an absent array is made
/// (filled with `fill`) only for a value other than `fill`.
template <class T>
void record(std::vector<T>& values, std::size_t index, std::size_t count, const T& value, const T& fill) {
  if (values.empty() && value == fill) return;
  if (values.size() < count) values.resize(count, fill);
  values[index] = value;
}

template <class T>
T entry(const std::vector<T>& values, std::size_t index, const T& fill) {
  return index < values.size() ? values[index] : fill;
}

/// Stands in an unloaded vertex's stub: asked for a database object class,
/// it rebuilds the vertex from its polyline's cache.
class Resolver : public ZaRxObject {
 public:
  Resolver(ZaDbStub* vertex, std::uint32_t index) : m_vertex(vertex), m_index(index) {}
  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (!c || !ZaDbObject::desc() || !c->isDerivedFrom(ZaDbObject::desc())) return ZaRxObject::queryX(c);
    // Binding the vertex drops the stub's reference to this resolver.
    ZaSmartPtr<ZaRxObject> self(const_cast<Resolver*>(this));
    ZaSmartPtr<ZaDb2dPolyline> owner =
        ZaDb2dPolyline::cast(ZaDbObjectId(m_vertex->owner()).safeOpenObject(ZaDb::kForRead).get());
    if (!owner) return nullptr;
    const auto* impl = static_cast<const ZaDb2dPolylineImpl*>(ZaDbSystemInternals::getImpl(owner.get()));
    if (!impl->m_cache) return nullptr;
    return impl->rebuildVertex(owner.get(), m_vertex, m_index).detach();
  }

 private:
  ZaDbStub* m_vertex;
  std::uint32_t m_index;
};
}  // namespace ZaDb2dPolylineCacheDetail

void ZaDb2dPolylineCache::openedForModify(const ZaDbObject* object) {
  if (const ZaDb2dPolyline* poly = dynamic_cast<const ZaDb2dPolyline*>(object))
    static_cast<ZaDb2dPolylineImpl*>(ZaDbSystemInternals::getImpl(poly))->clearCache(poly);
}

ZaDb2dPolylineImpl::~ZaDb2dPolylineImpl() = default;

void ZaDb2dPolylineImpl::recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) {
  if (const auto* vertex = dynamic_cast<const ZaDb2dVertex*>(subObject); vertex && m_cache) updateCache(vertex);
  ZaDbCurveImpl::recvPropagateModify(object, subObject);
  // The first change marks the polyline modified, which drops the cache.
  ZaDbPolylineOwnerDetail::subObjectModified(object, this, this, subObject);
}

void ZaDb2dPolylineImpl::updateCache(const ZaDb2dVertex* vertex) {
  std::size_t index = 0;
  ZaSmartPtr<ZaDbObjectIterator> it = newIterator();
  for (; !it->done() && it->objectId() != vertex->objectId(); it->step()) ++index;
  if (!it->done() && index < m_cache->m_points.size()) storeCacheEntry(vertex, index);
}

void ZaDb2dPolylineImpl::storeCacheEntry(const ZaDb2dVertex* vertex, std::size_t index) {
  using ZaDb2dPolylineCacheDetail::record;
  ZaDb2dPolylineCache& c = *m_cache;
  const std::size_t n = c.m_points.size();
  const ZaGePoint3d p = vertex->position();
  c.m_points[index] = ZaGePoint2d(p.x, p.y);
  const double w = c.m_constantWidth;
  record(c.m_z, index, n, p.z, 0.0);
  record(c.m_vertexFlags, index, n, vertex->vertexImpl()->m_flags, std::uint8_t(0));
  record(c.m_widths, index, n, ZaGePoint2d(vertex->startWidth(), vertex->endWidth()), ZaGePoint2d(w, w));
  record(c.m_bulges, index, n, vertex->bulge(), 0.0);
  record(c.m_tangents, index, n, vertex->tangent(), 0.0);
  record(c.m_identifiers, index, n, vertex->vertexIdentifier(), 0);
}

void ZaDb2dPolylineImpl::createCache(ZaDb2dPolyline* polyline) {
  if (m_cache || newIterator()->done()) return;
  m_cache = ZaRxObjectImpl<ZaDb2dPolylineCache>::createObject();
  std::size_t busy = 0, index = 0;
  const ZaDbObjectId ownId = polyline->objectId();
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step(), ++index) {
    const ZaDbObjectId id = it->objectId();
    bool keep = false;
    {
      ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
      if (!v) throw ZaError(eWrongObjectType);
      if (index == 0) m_cache->m_constantWidth = v->startWidth();
      m_cache->m_points.emplace_back();
      storeCacheEntry(v.get(), index);
      keep = !v->xData().isNull() || !v->extensionDictionary().isNull();
    }
    if (keep) {
      ++busy;
      continue;
    }
    ZaDbStub* stub = id;
    if (stub->owner() != static_cast<ZaDbStub*>(ownId)) stub->setOwner(ownId);
    // Flagged first, so that the vertex goes without a goodbye.
    stub->setFlag(ZaDbStub::kStubPagedOut, true);
    stub->setObject(
        ZaRxObjectImpl<ZaDb2dPolylineCacheDetail::Resolver>::createObject(stub, std::uint32_t(index)).get());
  }
  if (busy > index / 2) clearCache(polyline);
  else polyline->addReactor(m_cache.get());
}

ZaSmartPtr<ZaDb2dVertex> ZaDb2dPolylineImpl::rebuildVertex(const ZaDb2dPolyline* polyline, ZaDbStub* stub,
                                                           std::uint32_t index) const {
  using ZaDb2dPolylineCacheDetail::entry;
  const ZaDb2dPolylineCache& c = *m_cache;
  const double w = c.m_constantWidth;
  ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex, kZaRxObjAttach);
  v->setPropertiesFrom(polyline, true);
  ZaDb2dVertexImpl* r = v->vertexImpl();
  const ZaGePoint2d p = entry(c.m_points, index, ZaGePoint2d());
  r->m_position.set(p.x, p.y, entry(c.m_z, index, 0.0));
  r->m_flags = entry(c.m_vertexFlags, index, std::uint8_t(0));
  const ZaGePoint2d widths = entry(c.m_widths, index, ZaGePoint2d(w, w));
  r->m_startWidth = widths.x;
  r->m_endWidth = widths.y;
  r->m_bulge = entry(c.m_bulges, index, 0.0);
  r->m_tangent = entry(c.m_tangents, index, 0.0);
  r->m_id = entry(c.m_identifiers, index, 0);
  r->setOpenMode(ZaDb::kNotOpen);
  r->setFlag(ZaDbObjectImpl::kNewObject, false);
  r->setModified(false);
  r->setFlag(ZaDbObjectImpl::kReadEnabled, false);
  r->setFlag(ZaDbObjectImpl::kWriteEnabled, false);
  stub->setFlag(ZaDbStub::kStubPagedOut, false);
  ZaDbObjectId(stub).bindObject(v.get());
  return v;
}

void ZaDb2dPolylineImpl::clearCache(const ZaDb2dPolyline* polyline) {
  if (!m_cache) return;
  // Rebuilt here rather than opened, so that the polyline need not be
  // opened again while it is open for write. Cache entries follow the
  // list, which cannot change while the cache exists.
  std::uint32_t index = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step(), ++index) {
    ZaDbStub* stub = it->objectId();
    if (stub->hasFlag(ZaDbStub::kStubPagedOut)) rebuildVertex(polyline, stub, index);
  }
  polyline->removeReactor(m_cache.get());
  m_cache = nullptr;
}

void ZaDb2dPolylineImpl::convertCache(ZaDbPolyline& target) const {
  using ZaDb2dPolylineCacheDetail::entry;
  const ZaDb2dPolylineCache& c = *m_cache;
  const bool ownWidths = !c.m_widths.empty() || c.m_constantWidth < 0.0;
  if (!ownWidths) target.setConstantWidth(c.m_constantWidth);
  unsigned n = 0;
  for (std::size_t i = 0; i < c.m_points.size(); ++i) {
    if (entry(c.m_vertexFlags, i, std::uint8_t(0)) & ZaDb2dVertexImpl::kSplineCtl) continue;
    ZaGePoint2d widths = c.m_widths.empty() ? ZaGePoint2d(m_defaultStartWidth, m_defaultEndWidth) : c.m_widths[i];
    // A negative width (a vertex read without one) stands for the default.
    if (widths.x < 0.0) widths.x = m_defaultStartWidth;
    if (widths.y < 0.0) widths.y = m_defaultEndWidth;
    target.addVertexAt(n++, c.m_points[i], entry(c.m_bulges, i, 0.0), ownWidths ? widths.x : -1.0,
                       ownWidths ? widths.y : -1.0, entry(c.m_identifiers, i, 0));
  }
}
