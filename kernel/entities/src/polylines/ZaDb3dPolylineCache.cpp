// The 3D polyline's vertex cache: positions and flags of a loaded polyline
// kept compactly while its vertex objects are unloaded, each vertex id
// holding a resolver that rebuilds its vertex when it is opened.
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObjectImpl.h"
#include "polylines/ZaDbPolylineOwner.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

namespace ZaDb3dPolylineCacheDetail {
/// Flags every 3D polyline vertex may have without being recorded.
bool defaultFlags(std::uint8_t flags) { return flags == 0 || flags == ZaDb3dPolylineVertexImpl::k3dPolyline; }

/// Stands in an unloaded vertex's stub: asked for a database object class,
/// it rebuilds the vertex from its polyline's cache.
class Resolver : public ZaRxObject {
 public:
  // The index is the vertex's place in the chain when the cache was made. It stays right because
  // the cache is dropped before the chain may change.
  Resolver(ZaDbStub* vertex, std::uint32_t index) : m_vertex(vertex), m_index(index) {}
  ZaRxObject* queryX(const ZaRxClass* c) const override {
    // Only a request for a database object class, as made when the vertex is opened, triggers a
    // rebuild. Other queries get the ordinary answer.
    if (!c || !ZaDbObject::desc() || !c->isDerivedFrom(ZaDbObject::desc())) return ZaRxObject::queryX(c);
    // Binding the vertex drops the stub's reference to this resolver.
    ZaSmartPtr<ZaRxObject> self(const_cast<Resolver*>(static_cast<const Resolver*>(this)));
    // The polyline is reached through the owner id in the stub, which is why createCache makes
    // sure that it is set.
    ZaSmartPtr<ZaDb3dPolyline> owner =
        ZaDb3dPolyline::cast(ZaDbObjectId(m_vertex->owner()).openObject(ZaDb::kForRead).get());
    if (!owner) return nullptr;
    const auto* impl = static_cast<const ZaDb3dPolylineImpl*>(ZaDbSystemInternals::getImpl(owner.get()));
    if (!impl->m_cache) return nullptr;
    // The raw result carries one reference, so detach passes it to the caller instead of releasing
    // it here.
    return impl->rebuildVertex(owner.get(), m_vertex, m_index).detach();
  }

 private:
  ZaDbStub* m_vertex;
  std::uint32_t m_index;
};
}  // namespace ZaDb3dPolylineCacheDetail

// Reactor call that ends the cache once the polyline itself is to be modified: every unloaded
// vertex becomes a real object again before an edit can shift the indexes.
void ZaDb3dPolylineCache::openedForModify(const ZaDbObject* object) {
  if (const ZaDb3dPolyline* poly = dynamic_cast<const ZaDb3dPolyline*>(object))
    static_cast<ZaDb3dPolylineImpl*>(ZaDbSystemInternals::getImpl(poly))->clearCache(poly);
}

ZaDb3dPolylineImpl::~ZaDb3dPolylineImpl() = default;

// The cache is built at load time, and only when the polyline is in a database whose host services
// have the setting switched on.
void ZaDb3dPolylineImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                        ZaAuditInfo*) {
  ZaDbCurveImpl::composeForLoad(object, saveType, version);
  auto* poly = dynamic_cast<ZaDb3dPolyline*>(object);
  ZaDbDatabase* db = poly ? poly->database() : nullptr;
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (host && host->getPLINECACHE() && !m_cache) createCache(poly);
}

void ZaDb3dPolylineImpl::recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) {
  ZaDbCurveImpl::recvPropagateModify(object, subObject);
  // A vertex can be edited while the cache exists. Its new position and flags must be copied over,
  // or collect would go on giving the old ones.
  if (const auto* vertex = dynamic_cast<const ZaDb3dPolylineVertex*>(subObject); vertex && m_cache)
    updateCache(vertex);
  ZaDbPolylineOwnerDetail::subObjectModified(object, this, this, subObject);
}

// Copies each vertex into the cache, then puts a Resolver in its stub so that the vertex object
// can go. A vertex with data the cache cannot hold stays loaded, but its point is cached all the
// same, so that indexes match the chain.
void ZaDb3dPolylineImpl::createCache(ZaDb3dPolyline* polyline) {
  using namespace ZaDb3dPolylineCacheDetail;
  if (m_cache || newIterator()->done()) return;
  m_cache = ZaRxObjectImpl<ZaDb3dPolylineCache>::createObject();
  std::size_t uncacheable = 0, index = 0;
  const ZaDbObjectId ownId = polyline->objectId();
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step(), ++index) {
    const ZaDbObjectId id = it->objectId();
    bool keep = false;
    {
      // The inner block ends this pointer's hold on the vertex before the stub is given its
      // resolver.
      ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
      if (!v) throw ZaError(eWrongObjectType);
      m_cache->m_points.push_back(v->position());
      const std::uint8_t flags = v->vertexFlags();
      // Flags are recorded from the first unusual one onwards. If vertex 2 is the first such
      // vertex, resize fills entries 0 and 1 with zero, its flags are pushed, and each later
      // vertex then adds an entry.
      if (!m_cache->m_vertexFlags.empty() || !defaultFlags(flags)) {
        m_cache->m_vertexFlags.resize(index, 0);
        m_cache->m_vertexFlags.push_back(flags);
      }
      // Extended data and an extension dictionary could not be rebuilt from a position and a flag
      // byte.
      keep = !v->xData().isNull() || !v->extensionDictionary().isNull();
    }
    if (keep) {
      ++uncacheable;
      continue;
    }
    ZaDbStub* stub = id;
    if (stub->owner() != static_cast<ZaDbStub*>(ownId)) stub->setOwner(ownId);
    // Flagged first, so that the vertex goes without a goodbye.
    stub->setFlag(ZaDbStub::kStubPagedOut, true);
    stub->setObject(ZaRxObjectImpl<Resolver>::createObject(stub, std::uint32_t(index)).get());
  }
  // The cache is given up when more than half the vertices had to stay: of 5 vertices, 2 may stay,
  // but 3 undo it, as 5 / 2 is 2.
  if (uncacheable > index / 2) clearCache(polyline);
  else polyline->addReactor(m_cache.get());
}

// Makes a new vertex from the cached position and flags and takes its general properties from the
// polyline, as the cache has none. The caller must make sure that m_cache is set.
ZaSmartPtr<ZaDb3dPolylineVertex> ZaDb3dPolylineImpl::rebuildVertex(const ZaDb3dPolyline* polyline, ZaDbStub* stub,
                                                                   std::uint32_t index) const {
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex, kZaRxObjAttach);
  v->setPropertiesFrom(polyline, true);
  if (index < m_cache->m_points.size()) v->setPosition(m_cache->m_points[index]);
  v->setVertexFlags(index < m_cache->m_vertexFlags.size() ? m_cache->m_vertexFlags[index]
                                                          : std::uint8_t(ZaDb3dPolylineVertexImpl::k3dPolyline));
  ZaDbObjectImpl* vi = ZaDbSystemInternals::getImpl(v.get());
  // A new object starts out as new and open. These steps give it the state of a closed, unmodified
  // one, so that it can be opened like a vertex loaded from file.
  vi->setOpenMode(ZaDb::kNotOpen);
  vi->setFlag(ZaDbObjectImpl::kNewObject, false);
  vi->setModified(false);
  vi->setFlag(ZaDbObjectImpl::kReadEnabled, false);
  vi->setFlag(ZaDbObjectImpl::kWriteEnabled, false);
  // clearCache goes by this flag, so clearing it keeps a vertex already brought back from being
  // built a second time.
  stub->setFlag(ZaDbStub::kStubPagedOut, false);
  ZaDbObjectId(stub).bindObject(v.get());
  return v;
}

void ZaDb3dPolylineImpl::clearCache(const ZaDb3dPolyline* polyline) {
  if (!m_cache) return;
  // Rebuilt here rather than opened, so that the polyline need not be
  // opened again while it is open for write. Cache entries follow the
  // chain, which cannot change while the cache exists.
  std::uint32_t index = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step(), ++index) {
    ZaDbStub* stub = it->objectId();
    // A vertex that is already loaded may hold edits and is left as it is.
    if (stub->hasFlag(ZaDbStub::kStubPagedOut)) rebuildVertex(polyline, stub, index);
  }
  // The cache has to last until here: rebuildVertex reads from it, and it is itself the reactor to
  // be removed.
  polyline->removeReactor(m_cache.get());
  m_cache = nullptr;
}

void ZaDb3dPolylineImpl::updateCache(const ZaDb3dPolylineVertex* vertex) {
  using ZaDb3dPolylineCacheDetail::defaultFlags;
  std::size_t index = 0;
  ZaSmartPtr<ZaDbObjectIterator> it = newIterator();
  // The cache stores no ids, so the index is found by walking the chain and comparing ids, which
  // opens no vertex.
  for (; !it->done() && it->objectId() != vertex->objectId(); it->step()) ++index;
  if (it->done() || index >= m_cache->m_points.size()) return;
  m_cache->m_points[index] = vertex->position();
  const std::uint8_t flags = vertex->vertexFlags();
  std::vector<std::uint8_t>& bytes = m_cache->m_vertexFlags;
  if (!defaultFlags(flags)) {
    // The flag vector may still be empty. It is grown to full length with zeros, which stand for
    // default flags, before the entry is written.
    if (bytes.size() != m_cache->m_points.size()) bytes.resize(m_cache->m_points.size(), 0);
    bytes[index] = flags;
  } else if (index < bytes.size()) {
    // An empty vector already means default flags, so it is not grown for them.
    bytes[index] = 0;
  }
}

void ZaDb3dPolyline::subClose() {
  ZaDbCurve::subClose();
  ZaDbPolylineOwnerDetail::closeChain(this, polyImpl(), polyImpl());
}
