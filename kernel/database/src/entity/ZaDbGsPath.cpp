// Graphics-system paths of sub-entities: two nodes kept in the path, the
// deeper ones allocated.
#include "database/entity/ZaDbGsPath.h"

#include "runtime/gi/GiDrawable.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

// Builds a chain of path nodes from the owner down to the leaf, where each node points to its
// parent and m_leaf is the way in. The first two nodes come from m_inner inside the path and
// deeper ones from the heap, so clear() has to tell them apart. set() empties the path before it
// rebuilds it.
const ZaGeMatrix3d* ZaDbGsPath::Node::modelToWorld() const { throw ZaError(eNotApplicable); }

ZaDbGsPath::ZaDbGsPath(const ZaDbFullSubentPath& path) { set(path); }

ZaDbGsPath::ZaDbGsPath(const ZaDbObjectId& ownerId, const ZaGiDrawable* drawable) {
  addNode(ownerId);
  if (drawable && drawable->isPersistent())
    addNode(ZaDbObjectId(drawable->id()));
  else
    add(drawable, ZaDbObjectId());
}

void ZaDbGsPath::set(const ZaDbFullSubentPath& path, std::int64_t marker) {
  clear();
  const ZaArray<ZaDbObjectId>& ids = path.objectIds();
  // Refused after clear(), so the path is already empty when this throws.
  if (ids.isEmpty()) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbObject> first = ids[0].safeOpenObject(ZaDb::kForRead);
  addNode(first->ownerId());
  // Ids {A, B, C} give four nodes: the owner of A, A, B, and then C, which alone carries the
  // marker.
  for (std::uint32_t i = 0; i + 1 < ids.size(); ++i) addNode(ids[i]);
  addNode(ids[ids.size() - 1], marker);
}

ZaDbGsPath::Node* ZaDbGsPath::nextNode() {
  if (m_innerUsed < 2) return &m_inner[m_innerUsed++];
  return new Node;
}

void ZaDbGsPath::add(const ZaGiDrawable* drawable, const ZaDbObjectId& id, std::int64_t marker) {
  Node* node = nextNode();
  node->m_parent = m_leaf;
  node->m_id = id;
  node->m_drawable = ZaSmartPtr<ZaGiDrawable>(drawable);
  node->m_marker = marker;
  m_leaf = node;
}

ZaDbGsPath::operator const ZaGiPathNode&() const {
  if (!m_leaf) throw ZaError(eNullObjectPointer);
  return *m_leaf;
}

void ZaDbGsPath::setMarker(std::int64_t marker) {
  if (m_leaf) m_leaf->m_marker = marker;
}

void ZaDbGsPath::clear() {
  while (m_leaf) {
    Node* node = m_leaf;
    // The parent is read before the node is deleted.
    m_leaf = const_cast<Node*>(static_cast<const Node*>(node->m_parent));
    node->m_drawable = nullptr;
    if (node != &m_inner[0] && node != &m_inner[1]) delete node;
  }
  m_innerUsed = 0;
}
