// The reactor of selection by geometry: whole outermost entities from the
// descriptor of a hit, sub-entity and nested paths from its path node.
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/rx/ZaError.h"

namespace zadb_selectreactor {

using Mode = ZaDbVisualSelection::Mode;

// A descriptor hit adds the outermost entity as a whole; a path hit adds sub-entity or nested
// paths when the flags ask for them. The context is held by reference, so it must outlive the
// reactor.
class SelectionReactor : public ZaGsSelectionReactor {
 public:
  explicit SelectionReactor(const SelectionContext& context) : m_c(context) {}
  bool selected(ZaGiDrawableDesc& desc) override;
  std::uint32_t selected(const ZaGiPathNode& path, const ZaDbSelectionView* view) override;

 private:
  bool accepts(const ZaDbObjectId& id) const { return !m_c.filter || m_c.filter->accept(id); }
  void appendWhole(const ZaDbObjectId& id);
  bool appendSubentPaths(const ZaGiPathNode& path, const ZaDbSelectionView* view, const ZaArray<ZaDbObjectId>& nest);
  void appendPaths(ZaDbFullSubentPathArray& paths, const ZaArray<ZaDbObjectId>& nesting, ZaDbSelectionMethod* m);
  const SelectionContext& m_c;
};

void SelectionReactor::appendWhole(const ZaDbObjectId& id) {
  if (accepts(id)) m_c.set->append(id, m_c.method.get());
  // clips maps an entity to a second one that is added along with it; each passes the filter by
  // itself, so either can be added without the other.
  if (m_c.clips.empty()) return;
  auto clip = m_c.clips.find(id);
  if (clip != m_c.clips.end() && accepts(clip->second)) m_c.set->append(clip->second, m_c.method.get());
}

bool SelectionReactor::selected(ZaGiDrawableDesc& desc) {
  if (!desc.parent) return false;
  const bool windowLike = m_c.mode == ZaDbVisualSelection::kWindow || m_c.mode == ZaDbVisualSelection::kWindowPolygon;
  // A nested drawable that lies only partly inside a window.
  if (windowLike && desc.parent->parent && desc.isMarkedBySubGeometry() && !desc.isMarkedBySubSelection()) return false;
  // desc has a parent here, so the walk stops at the child of the root: for root, A, B and C with
  // the hit on C, outer ends at A.
  ZaGiDrawableDesc* outer = &desc;
  while (outer->parent->parent) outer = outer->parent;
  const ZaGiDrawableDesc* root = outer->parent;
  // A hit outside the searched block, or without persistent ids, yields true but adds nothing.
  if (!root->persistentId || !outer->persistentId || ZaDbObjectId(root->persistentId) != m_c.block) return true;
  // The marks go on the outermost drawable, not on the piece that was hit, because the entity is
  // taken as a whole.
  outer->markToSkip(true);
  if (m_c.mode == ZaDbVisualSelection::kPoint) outer->markToBreak(true);
  appendWhole(ZaDbObjectId(outer->persistentId));
  return true;
}

void SelectionReactor::appendPaths(ZaDbFullSubentPathArray& paths, const ZaArray<ZaDbObjectId>& nesting,
                                   ZaDbSelectionMethod* method) {
  for (ZaDbFullSubentPath& p : paths) {
    if (m_c.flags & kRecordNestedPaths) prependNesting(p, nesting);
    m_c.set->append(p, method);
  }
}

/// The default paths of a point pick: a block reference (or an attribute
/// right under one) picked whole at the marker.
ZaDbFullSubentPathArray defaultPaths(const ZaArray<ZaDbObjectId>& nesting, std::int64_t marker) {
  ZaDbFullSubentPathArray paths;
  auto isReference = [](const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> o;
    return id.openObject(o, ZaDb::kForRead) == eOk && ZaDbBlockReference::cast(o.get());
  };
  auto isAttribute = [](const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> o;
    if (id.openObject(o, ZaDb::kForRead) != eOk) return false;
    ZaRxDictionaryPtr classes = zarxClassDictionary();
    // The class is found by name at run time; without it no object counts as an attribute.
    auto* cls = classes ? static_cast<ZaRxClass*>(classes->getAt(ZaDbFileLiterals::kAttributeClassName).get()) : nullptr;
    return cls && o->isKindOf(cls);
  };
  // nesting runs from the hit outwards without the root, so the attribute is entry 0 and its block
  // reference entry 1. The path names the reference.
  if (marker > 0 && nesting.length() == 2 && isAttribute(nesting[0]) && isReference(nesting[1]))
    paths.append(ZaDbFullSubentPath(nesting[1], ZaDb::kNullSubentType, marker));
  else if (nesting.length() == 1 && isReference(nesting[0]))
    paths.append(ZaDbFullSubentPath(nesting[0], ZaDb::kNullSubentType, marker));
  return paths;
}

bool SelectionReactor::appendSubentPaths(const ZaGiPathNode& path, const ZaDbSelectionView* view,
                                         const ZaArray<ZaDbObjectId>& nesting) {
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(nesting.first().safeOpenObject(ZaDb::kForRead).get());
  if (!entity) return false;
  const ZaGeMatrix3d eye = view ? view->viewingMatrix() : ZaGeMatrix3d();
  // The first type that yields paths ends the search, so an edge wins over a face at the same
  // marker.
  for (ZaDb::SubentType type : {ZaDb::SubentType(5), ZaDb::kEdgeSubentType, ZaDb::kFaceSubentType}) {
    ZaDbFullSubentPathArray paths;
    if (entity->getSubentPathsAtGsMarker(type, path.selectionMarker(), m_c.pick, eye, paths, &nesting) != eOk ||
        paths.isEmpty())
      continue;
    appendPaths(paths, nesting, m_c.method.get());
    return true;
  }
  // Only a point pick falls back to a default path; other modes report nothing found, which lets
  // selected try the nested entity.
  if (m_c.mode != ZaDbVisualSelection::kPoint) return false;
  ZaDbFullSubentPathArray paths = defaultPaths(nesting, path.selectionMarker());
  appendPaths(paths, nesting, m_c.method.get());
  return !paths.isEmpty();
}

std::uint32_t SelectionReactor::selected(const ZaGiPathNode& path, const ZaDbSelectionView* view) {
  if (!(m_c.flags & (kRecordSubentPaths | kRecordNestedPaths))) return kNotHandled;
  // The filter is asked about the drawable that was hit, not about the outermost entity as in the
  // other overload.
  if (m_c.filter && !m_c.filter->accept(ZaDbObjectId(path.persistentDrawableId()))) return 0;
  if (!path.parent()) return 0;
  ZaArray<ZaDbObjectId> nesting;
  const ZaGiPathNode* node = &path;
  // For a line in a block reference nesting becomes {line, reference}, and node ends on the root,
  // which is then compared with the searched block. Drawables without a persistent id are left
  // out.
  for (; node->parent(); node = node->parent())
    if (node->persistentDrawableId()) nesting.append(ZaDbObjectId(node->persistentDrawableId()));
  if (ZaDbObjectId(node->persistentDrawableId()) != m_c.block) return kSkip;
  if (nesting.isEmpty()) return 0;
  bool found = false;
  if (m_c.flags & kRecordSubentPaths) found = appendSubentPaths(path, view, nesting);
  // A piece of a drawable that a window holds only in part is no nested
  // whole entity.
  if (!found && (m_c.flags & kRecordNestedPaths) && !(view && view->reportsPiece())) {
    ZaDbFullSubentPath whole;
    prependNesting(whole, nesting);
    m_c.set->append(whole, nullptr);
  }
  // A nested whole entity does not set found, so it does not stop a point pick; only paths from
  // appendSubentPaths do.
  return found && m_c.mode == ZaDbVisualSelection::kPoint ? (kSkip | kStop) : 0;
}

}  // namespace zadb_selectreactor

std::unique_ptr<ZaGsSelectionReactor> makeSelectionReactor(const SelectionContext& context) {
  return std::make_unique<zadb_selectreactor::SelectionReactor>(context);
}
