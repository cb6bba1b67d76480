// The steps of an in-place edit that the long transaction carries out for
// its manager: parking the edited reference on a locked layer, hiding and
// showing the source objects, dropping clones at the end, the current
// layer after a check-in and the draw order of the check-in copies.
#include "database/longtx/ZaDbLongTransaction.h"

#include "database/database/ZaDbDatabase.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_longtx_edit {
using LT = ZaDbLongTransaction;

ZaSmartPtr<ZaDbEntity> openEntity(const ZaDbObjectId& id, ZaDb::OpenMode mode, bool openErased = false) {
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.safeOpenObject(mode, openErased).get());
  if (!entity) throw ZaError(eNotAnEntity);
  return entity;
}

/// The first "<name>-RefEdit<n>" the table does not hold.
ZaString freeRefEditName(const ZaDbSymbolTable& layers, const ZaString& name) {
  ZaString candidate;
  for (int n = 0;; ++n) {
    candidate.format(ZaDbFileLiterals::LongTransaction::kRefEditLayerFormat, name.c_str(), n);
    if (!layers.has(candidate)) return candidate;
  }
}

/// A new locked layer for the edited reference, named after its layer.
ZaDbObjectId addRefEditLayer(ZaDbDatabase* db, const ZaString& layerName) {
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  if (!layers) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(freeRefEditName(*layers, layerName));
  layer->setIsLocked(true);
  return layers->add(layer.get());
}

/// Calls `visit` (source id, flags of its clone) for every pair of the
/// mapping whose clone is a primary work-set entry.
template <class Visit>
void forEachPrimaryClone(const ZaDbLongTransactionImpl& impl, Visit visit) {
  if (!impl.idMap) return;
  ZaDbIdPair pair;
  for (auto it = impl.idMap->newIterator(); !it->done(); it->next()) {
    it->getMap(pair);
    const std::uint8_t flags = impl.flagsOf(pair.value());
    if (flags & LT::kWsPrimary) visit(pair.key(), flags);
  }
}

/// Whether the end of the edit erases the entry. Objects of the origin
/// block (kept in place, or added from there) are the drawing's own and
/// stay whatever the outcome.
bool purges(std::uint8_t flags, bool aborting) {
  if (flags & LT::kWsInOrigin) return false;
  const bool added = flags & LT::kWsAdded, removed = flags & LT::kWsRemoved, isNew = flags & LT::kWsNew;
  if (!aborting) return !removed;
  return !((added && removed) || (added && !isNew));
}
}  // namespace zadb_longtx_edit

void ZaDbLongTransactionImpl::hideBlockReference(const ZaDbObjectId& referenceId) {
  using namespace zadb_longtx_edit;
  editedReferenceId = referenceId;
  if (!referenceId.isValid()) {
    savedReferenceLayerId = ZaDbObjectId();
    return;
  }
  ZaSmartPtr<ZaDbEntity> reference = openEntity(referenceId, ZaDb::kForWrite);
  savedReferenceLayerId = reference->layerId();
  const ZaDbObjectId layer = addRefEditLayer(database(), reference->layer());
  reference->setLayer(layer, true, false);
  forEachPrimaryClone(*this, [](const ZaDbObjectId& source, std::uint8_t) {
    openEntity(source, ZaDb::kForWrite)->setVisibility(ZaDb::kInvisible, true);
  });
}

void ZaDbLongTransactionImpl::restoreBlockReference() {
  if (!editedReferenceId.isValid()) return;
  ZaSmartPtr<ZaDbEntity> reference = zadb_longtx_edit::openEntity(editedReferenceId, ZaDb::kForWrite);
  const ZaDbObjectId temporary = reference->layerId();
  // Off the temporary layer first, so that the layer goes unused.
  reference->setLayer(savedReferenceLayerId, true, false);
  if (!temporary.isErased() && temporary != savedReferenceLayerId)
    temporary.safeOpenObject(ZaDb::kForWrite)->erase(true);
}

void ZaDbLongTransactionImpl::restoreClonedObjectsVisibility() {
  zadb_longtx_edit::forEachPrimaryClone(*this, [](const ZaDbObjectId& source, std::uint8_t flags) {
    if (flags & ZaDbLongTransaction::kWsWasInvisible) return;
    if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(source.openObject(ZaDb::kForWrite, true).get()))
      entity->setVisibility(ZaDb::kVisible, true);
  });
}

void ZaDbLongTransactionImpl::purgeClonedObjects(bool aborting) {
  ZaArray<ZaDbObjectId> doomed;
  for (const auto& [id, flags] : workSet)
    if (!id.isNull() && zadb_longtx_edit::purges(flags, aborting)) doomed.append(id);
  for (const ZaDbObjectId& id : doomed) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite, true);
    if (!object->isErased()) object->erase(true);
  }
}

void ZaDbLongTransactionImpl::updateCurrentLayer() {
  if (ltType != ZaDbLongTransaction::kLtXrefDatabase || savedCurrentLayerId.isErased() || !idMap) return;
  ZaDbDatabase* dest = destinationBlockId.database();
  ZaDbIdPair pair(dest->getCLAYER());
  if (idMap->compute(pair) && pair.isCloned()) dest->setCLAYER(savedCurrentLayerId);
}

ZaArray<ZaDbObjectId> ZaDbLongTransactionImpl::getSortedClones() const {
  using LT = ZaDbLongTransaction;
  ZaArray<ZaDbObjectId> ids;
  for (const auto& [id, flags] : workSet)
    if ((flags & (LT::kWsPrimary | LT::kWsAdded)) && !(flags & LT::kWsInOrigin)) ids.append(id);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(destinationBlockId.safeOpenObject(ZaDb::kForRead).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbSortentsTable> table = block->getSortentsTable(false);
  if (!table) return {};
  table->getRelativeDrawOrder(ids);
  ZaArray<ZaDbObjectId> copies;
  for (const ZaDbObjectId& id : ids) {
    ZaDbIdPair pair(id);
    const ZaDbObjectId copy = idMap && idMap->compute(pair) ? pair.value() : id;
    if (!copy.isErased()) copies.append(copy);
  }
  return copies;
}
