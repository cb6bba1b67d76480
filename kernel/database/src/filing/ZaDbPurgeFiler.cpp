// The purge walk and its two filers.
#include "database/filing/ZaDbPurgeFiler.h"

#include "runtime/rx/ZaError.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbObjectIdRefList.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbStub.h"

namespace zadb_purge {
// Ownership and hardness overlap: a hard ownership reference passes both tests, a soft pointer
// neither.
bool ownership(ZaDb::ReferenceType type) { return type == ZaDb::kSoftOwnershipRef || type == ZaDb::kHardOwnershipRef; }
bool hard(ZaDb::ReferenceType type) { return type == ZaDb::kHardPointerRef || type == ZaDb::kHardOwnershipRef; }
// Dereferences the stub, so the id must not be null; foreignReference tests for null before it
// asks.
bool ownedBy(const ZaDbObjectId& id, const ZaDbDatabase* db) {
  return static_cast<ZaDbStub*>(id)->database() == static_cast<const ZaRxObject*>(db);
}
}  // namespace zadb_purge

// Seeds the id list with the references the database itself files, then files each listed object
// through the same filer, which reports further references to this controller. The list grows
// while the loop drains it, and the walk ends at the first null id.
void ZaDbPurgeController::purge(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  ZaDbDatabaseImpl::getImpl(db)->closeInput();
  setDatabase(db);
  filer->setController(this);
  db->dwgOutFields(filer);
  auto* purgeFiler = dynamic_cast<ZaDbPurgeFiler*>(filer);
  const bool graph = purgeFiler && purgeFiler->hasGraph();
  for (ZaDbObjectId next = getIdList().getNextReference().first; !next.isNull();
       next = getIdList().getNextReference().first) {
    // Null for an object that is no graph node; internalReference then declines, and that object's
    // references go straight to the controller.
    if (graph) m_currentNode = purgeFiler->findNode(next);
    try {
      ZaSmartPtr<ZaDbObject> object;
      if (next.openObject(object, ZaDb::kForRead) == eOk && object) object->dwgOut(filer);
    } catch (const ZaError&) {
      // Its references are not seen; the walk goes on.
    }
  }
}

// The database goes before the controller ends, so that the end leaves the
// marks of later saves alone.
void ZaDbPurgeController::endPurge() {
  // Needs the database still set, so it comes before setDatabase(nullptr).
  clearOwnershipCheckFlags(database());
  setDatabase(nullptr);
}

ZaDbDatabase* ZaDbPurgeFiler::walked() const { return controller() ? controller()->database() : nullptr; }

// Resolves an id that belongs to another database. An ownership reference queues the foreign id
// itself, so the walk also goes through that object. The result is the redirected id if it lies in
// the walked database, otherwise null.
ZaDbObjectId ZaDbPurgeFiler::foreignReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if (zadb_purge::ownership(type)) controller()->getIdList().addReference(id, type);
  ZaDbObjectId target = id;
  target.convertToRedirectedId();
  if (target.isNull() || !zadb_purge::ownedBy(target, walked())) return ZaDbObjectId();
  return target;
}

// Indexes the nodes by id so that findNode needs no scan of the graph. A null graph just empties
// the index.
void ZaDbPurgeFiler::setGraph(ZaDbObjectIdGraph* graph) {
  m_graph = graph;
  m_nodes.clear();
  for (int i = 0; graph && i < graph->numNodes(); ++i) m_nodes.emplace(graph->idNode(i)->id(), graph->idNode(i));
}

ZaDbObjectIdGraphNode* ZaDbPurgeFiler::findNode(const ZaDbObjectId& id) const {
  auto found = m_nodes.find(id);
  return found == m_nodes.end() ? nullptr : found->second;
}

// Records a reference from the object being walked to a graph node. A hard one becomes an edge, an
// ownership one also queues the id, and a soft pointer leaves no trace. A node's reference to
// itself is dropped, as it would make the node look referenced from outside.
void ZaDbPurgeFiler::processInternalReference(ZaDb::ReferenceType type, ZaDbObjectIdGraphNode* node,
                                              const ZaDbObjectId& id) {
  auto* walk = dynamic_cast<ZaDbPurgeController*>(controller());
  ZaDbObjectIdGraphNode* current = walk ? walk->currentNode() : nullptr;
  if (!current || node == current) return;
  if (zadb_purge::hard(type)) current->addRefTo(node);
  if (zadb_purge::ownership(type)) controller()->addReference(id, type);
}

// Returns true when the graph has dealt with the reference and the caller must not report it. An
// id outside the graph counts for its owner if that owner is a node. With anyOwner false, a child
// of the current node is refused: when node A files its own child C, the result is false and
// addReference passes C to the controller, so C is walked too.
bool ZaDbPurgeFiler::internalReference(const ZaDbObjectId& id, ZaDb::ReferenceType type, bool anyOwner) {
  auto* walk = dynamic_cast<ZaDbPurgeController*>(controller());
  ZaDbObjectIdGraphNode* current = walk ? walk->currentNode() : nullptr;
  if (!m_graph || !current) return false;
  if (ZaDbObjectIdGraphNode* node = findNode(id)) {
    processInternalReference(type, node, id);
    return true;
  }
  const ZaDbObjectId owner(static_cast<ZaDbStub*>(id)->owner());
  ZaDbObjectIdGraphNode* ownerNode = owner.isNull() ? nullptr : findNode(owner);
  if (!ownerNode || (!anyOwner && ownerNode == current)) return false;
  processInternalReference(type, ownerNode, owner);
  return true;
}

void ZaDbPurgeFiler::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if (id.isErased() || !walked()) return;
  ZaDbObjectId own = id;
  if (!zadb_purge::ownedBy(id, walked())) {
    // Foreign soft pointers and types past kHardOwnershipRef keep nothing alive here, so they end
    // before redirection.
    if (type == ZaDb::kSoftPointerRef || int(type) > int(ZaDb::kHardOwnershipRef)) return;
    own = foreignReference(id, type);
    if (own.isNull() || internalReference(own, type, true)) return;
  } else if (internalReference(own, type, false)) {
    return;
  }
  controller()->addReference(own, type);
  if (type == ZaDb::kHardOwnershipRef) static_cast<ZaDbStub*>(own)->setFlag(ZaDbStub::kStubHardReferenced, true);
}

// Ties each id to the slot of the same index in counts, which the caller owns and must keep alive
// while counting. Slots are not zeroed here. Erased ids get no counter, and of equal ids the last
// one takes the count: with A at 0 and 2, only counts[2] rises.
void ZaDbCountFiler::init(const ZaArray<ZaDbObjectId>& ids, std::uint32_t* counts) {
  m_counters.clear();
  for (ZaArray<ZaDbObjectId>::size_type i = 0; i < ids.length(); ++i)
    if (!ids[i].isErased()) m_counters[ids[i]] = counts + i;
}

void ZaDbCountFiler::countReference(const ZaDbObjectId& id) {
  auto found = m_counters.find(id);
  if (found != m_counters.end()) ++*found->second;
}

void ZaDbCountFiler::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if (id.isErased() || !walked()) return;
  if (zadb_purge::ownedBy(id, walked())) {
    controller()->addReference(id, type);
    if (zadb_purge::hard(type)) countReference(id);
    return;
  }
  if (type == ZaDb::kSoftPointerRef || int(type) > int(ZaDb::kHardOwnershipRef)) return;
  // Called for soft ownership as well, although that is not counted, because foreignReference
  // queues the foreign id for the walk.
  const ZaDbObjectId target = foreignReference(id, type);
  if (type != ZaDb::kSoftOwnershipRef && !target.isNull()) countReference(target);
}
