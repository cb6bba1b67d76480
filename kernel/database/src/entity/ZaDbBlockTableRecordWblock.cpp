// A block wblock-cloned into another drawing: a named block (and any
// reference) meets its namesake there and is mapped onto it instead of
// copied, overlays met while a reference is loaded end in the drawing's
// dead-end block, and a copied reference arrives unresolved.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blockwblock {

bool isMapped(const ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  ZaDbIdPair pair(id);
  return mapping.compute(pair) && (pair.isCloned() || !pair.value().isNull());
}

bool isCloned(const ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  ZaDbIdPair pair(id);
  return mapping.compute(pair) && pair.isCloned();
}

bool isReference(const ZaDbBlockTableRecord* block) {
  return block->isFromExternalReference() || block->isFromOverlayReference();
}

/// Whether both walks meet entities of the same classes in the same order
/// and end together.
bool sameBlocks(ZaDbObjectIterator* a, ZaDbObjectIterator* b) {
  for (; !a->done() && !b->done(); a->step(), b->step()) {
    ZaSmartPtr<ZaDbObject> left = a->objectId().openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbObject> right = b->objectId().openObject(ZaDb::kForRead);
    if (!left || !right || left->isA() != right->isA()) return false;
  }
  return a->done() && b->done();
}

/// Each entity of `source` maps onto the one at its place in `existing`
/// when the two blocks hold the same classes in the same order.
void mapEntitiesInStep(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord* source, const ZaDbObjectId& existingId) {
  ZaSmartPtr<ZaDbBlockTableRecord> existing =
      ZaDbBlockTableRecord::cast(existingId.openObject(ZaDb::kForRead).get());
  if (!existing || !sameBlocks(source->newIterator().get(), existing->newIterator().get())) return;
  auto from = source->newIterator();
  for (auto to = existing->newIterator(); !from->done() && !to->done(); from->step(), to->step())
    mapping.assign(ZaDbIdPair(from->objectId(), to->objectId(), false, true, false));
}

/// The namesake of `block` in the destination's block table, null when
/// there is none or it lies in another drawing.
ZaDbObjectId namesake(const ZaDbIdMapping& mapping, const ZaDbBlockTableRecord* block) {
  ZaDbDatabase* dest = mapping.destDb();
  if (!dest) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(dest->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId id = table->getAt(block->getName(), false);
  return !id.isNull() && id.database() == dest ? id : ZaDbObjectId();
}

/// A reference's copy is loaded afresh in its new drawing.
void markUnresolved(ZaDbObject* clone) {
  ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(clone);
  if (!block || !isReference(block)) return;
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  if (impl->isXrefUnloaded() || !impl->isXrefResolved()) return;
  if (!clone->isWriteEnabled()) clone->upgradeOpen();
  impl->setXrefResolved(false);
  impl->setXrefUnresolved(false);
}

/// An anonymous block entering another table goes by its kind alone
/// ("*U" of "*U7"), so that the table gives it an index of its own rather
/// than the one its namesake there holds. A load keeps the index: the
/// load's suffix makes the names of its anonymous blocks their own.
void takeOwnIndex(ZaDbBlockTableRecordImpl* clone) {
  ZaString stored = clone->name(), full;
  if (ZaDbBlockTableRecordImpl::verifyNameWithIndex(stored, full, ZaDb::kDHL_CURRENT) && stored.getLength() == 2)
    clone->setKeyName(stored);
}

}  // namespace zadb_blockwblock

ZaSmartPtr<ZaDbObject> ZaDbBlockTableRecord::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                            bool primary) const {
  using namespace zadb_blockwblock;
  if (isMapped(mapping, objectId())) return {};
  const bool reference = isReference(this);
  if (!mapping.insertingXrefBlockId().isNull() && isFromOverlayReference()) {
    ZaDbDatabase* dest = mapping.destDb();
    if (!dest) throw ZaError(eNoDatabase);
    const ZaDbObjectId deadEnd = ZaDbDatabaseImpl::getImpl(dest)->deadendXrefBlock(dest);
    mapping.assign(ZaDbIdPair(objectId(), deadEnd, true, true, primary));
    return {};
  }
  // The records of a drawing being loaded or bound keep their own names
  // here (their host copies carry the reference's prefix), so only its
  // nested references may meet a namesake in the host; a bind by insert
  // merges names as an insert does.
  const bool wholeTable = database() && isCloned(mapping, database()->getBlockTableId());
  const bool loading =
      !mapping.insertingXrefBlockId().isNull() && mapping.deepCloneContext() != ZaDb::kCloneXrefInsert;
  const ZaString& name = getName();
  const bool named = name.isEmpty() || name.getAt(0) != L'*';
  if (!wholeTable && (reference || (!loading && named && mapping.duplicateRecordCloning() == ZaDb::kDrcIgnore))) {
    const ZaDbObjectId existing = namesake(mapping, this);
    if (!existing.isNull()) {
      mapping.assign(ZaDbIdPair(objectId(), existing, false, true, primary));
      if (!reference) mapEntitiesInStep(mapping, this, existing);
      return {};
    }
  }
  ZaSmartPtr<ZaDbObject> clone = ZaDbSymbolTableRecord::subWblockClone(mapping, owner, primary);
  if (!clone) return clone;
  markUnresolved(clone.get());
  if (auto block = ZaDbBlockTableRecord::cast(clone.get())) {
    if (wholeTable)
      block->blockImpl()->m_keyName = blockImpl()->m_keyName.isEmpty() ? name : blockImpl()->m_keyName;
    else if (!named && mapping.deepCloneContext() != ZaDb::kCloneXrefMerge)
      takeOwnIndex(block->blockImpl());
  }
  return clone;
}
