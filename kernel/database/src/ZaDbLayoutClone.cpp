// Copying a layout with its space block inside its database: both are
// deep-cloned with one mapping, the copy is named before the translation
// puts it into the layout dictionary.
#include "ZaDbClone.h"
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbSymbolTable.h"
#include "ZaDbIdMapping.h"
#include "ZaDbLayout.h"
#include "ZaDbLayoutManager.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbLayouts.h"

// The copy's own name is its dictionary key here, which is why the clone functions below write
// m_layoutName before they translate. With no name, a name already taken or an owner that is not a
// dictionary, the base class does the appending.
void ZaDbLayout::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbDictionary* dict = ZaDbDictionary::cast(owner);
  const ZaString name = layoutImpl(false)->m_layoutName;
  if (!dict || name.isEmpty() || dict->has(name)) return ZaDbPlotSettings::appendToOwner(pair, owner, mapping);
  removePersistentReactor(dict->objectId());
  dict->setAt(name, this);
}

namespace zadb_layoutclone {

// A copied paper block is a new paper-space block: "*Paper_Space<n>" with
// the first n the block table does not hold.
void nameBlockCopy(ZaDbDatabase* db, ZaDbIdMapping& mapping, const ZaDbObjectId& source) {
  ZaDbIdPair pair(source);
  // If the mapping holds no copy of the block, there is nothing to rename.
  if (!mapping.compute(pair) || pair.value().isNull()) return;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  ZaString name;
  // With "*Paper_Space" and "*Paper_Space0" in the table, n = 0 is taken and the copy becomes
  // "*Paper_Space1".
  for (int n = 0;; ++n) {
    name.format(L"%ls%d", ZaDbFileLiterals::kBlockPaperSpace, n);
    if (!table->has(name)) break;
  }
  ZaDbSymbolTableRecord::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get())->setName(name);
}

// Into another drawing: a new numbered paper block of the destination
// takes the copies of the source block's entities, the layout lands in the
// destination's layout dictionary, and the block links back to it.
ZaDbObjectId newPaperBlock(ZaDbDatabase* db) {
  // Unlike nameBlockCopy, which only looks names up, this adds a record, so the table is opened
  // for write.
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  ZaString name;
  for (int n = 0;; ++n) {
    name.format(L"%ls%d", ZaDbFileLiterals::kBlockPaperSpace, n);
    if (!table->has(name)) break;
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(name);
  return table->add(block.get());
}

// The ids are gathered into an array first, so no block iterator is open while cloning adds
// objects.
ZaArray<ZaDbObjectId> entitiesOf(const ZaDbObjectId& blockId) {
  ZaArray<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  for (auto it = block->newIterator(); it && !it->done(); it->step()) ids.append(it->objectId());
  return ids;
}

ZaDbObjectId cloneAcross(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder) {
  const ZaDbObjectId sourceBlock = layout->getBlockTableRecordId();
  const ZaDbObjectId target = newPaperBlock(db);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(layout->database());
  mapping->setDestDb(db);
  // The new block is entered as the counterpart of the source block before anything is cloned.
  // References to the source block can then be translated to the target without the block itself
  // being copied.
  mapping->assign(ZaDbIdPair(sourceBlock, target, false, true));
  ZaDbClone::wblockCloneObjects(entitiesOf(sourceBlock), target, *mapping, ZaDb::kDrcIgnore, true);
  ZaArray<ZaDbObjectId> self;
  self.append(layout->objectId());
  // The layout goes through the same mapping as the entities, so its references to them can be
  // translated to their copies.
  ZaDbClone::wblockCloneObjects(self, db->getLayoutDictionaryId(true), *mapping, ZaDb::kDrcIgnore, true);
  ZaDbIdPair pair(layout->objectId());
  // A null id tells cloneLayout that the copy failed, and it then fires the abort event.
  if (!mapping->compute(pair) || pair.value().isNull()) return ZaDbObjectId();
  {
    ZaSmartPtr<ZaDbLayout> copy = ZaDbLayout::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get());
    // Written directly, because setLayoutName would also refuse model layouts and try to rename a
    // dictionary entry. The surrounding scope drops the pointer to the copy before translation
    // begins.
    ZaDbLayoutImpl::getImpl(copy.get())->m_layoutName = name;
    // Zero means no order was asked for, so the copy keeps the one it was cloned with.
    if (tabOrder != 0) copy->setTabOrder(tabOrder);
  }
  ZaDbClone::xlateObjects(*mapping);
  // Set after translation, so the new block has the last word, and the viewport ids that came with
  // the copy are cleared.
  ZaDbLayout::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get())->setBlockTableRecordId(target);
  ZaSmartPtr<ZaDbBlockTableRecord> copied = ZaDbBlockTableRecord::cast(target.safeOpenObject(ZaDb::kForWrite).get());
  copied->setLayoutId(pair.value());
  return pair.value();
}

// Both clone calls share one mapping, and the translation runs once, after both. Only then are the
// copied block and the copied layout both known, so references between them can lead to the
// copies.
ZaDbObjectId cloneInDatabase(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(db);
  mapping->setDestDb(db);
  ZaArray<ZaDbObjectId> block, self;
  block.append(layout->getBlockTableRecordId());
  self.append(layout->objectId());
  ZaDbClone::deepCloneObjects(block, db->getBlockTableId(), *mapping, true);
  // The source block's name is already in the same block table, so the copy needs one of its own.
  nameBlockCopy(db, *mapping, layout->getBlockTableRecordId());
  ZaDbClone::deepCloneObjects(self, layout->ownerId(), *mapping, true);
  ZaDbIdPair pair(layout->objectId());
  if (!mapping->compute(pair) || pair.value().isNull()) return ZaDbObjectId();
  {
    ZaSmartPtr<ZaDbLayout> copy = ZaDbLayout::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get());
    ZaDbLayoutImpl::getImpl(copy.get())->m_layoutName = name;
    if (tabOrder != 0) copy->setTabOrder(tabOrder);
  }
  ZaDbClone::xlateObjects(*mapping);
  return pair.value();
}

}  // namespace zadb_layoutclone

// The quiet variant: it fires no layout events, accepts only a layout of the given database, and
// turns any ZaError into a null id.
ZaDbObjectId zaDbCloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder) {
  if (!layout || !db || layout->database() != db) return ZaDbObjectId();
  try {
    return zadb_layoutclone::cloneInDatabase(db, layout, name, tabOrder);
  } catch (const ZaError&) {
    return ZaDbObjectId();
  }
}

// The first event is followed by exactly one other, copied or aborted, whether the clone returned
// a null id or threw a ZaError. Exceptions of other types pass through without a closing event. A
// null layout returns before any event.
ZaDbObjectId ZaDbLayoutManager::cloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& newName,
                                            int tabOrder) {
  if (!layout) return ZaDbObjectId();
  const ZaDbObjectId sourceId = layout->objectId();
  const ZaString sourceName = layout->getLayoutName();
  m_pImpl->fire_layoutToBeCopied(sourceName, sourceId);
  ZaDbObjectId copy;
  try {
    copy = layout->database() == db ? zadb_layoutclone::cloneInDatabase(db, layout, newName, tabOrder)
                                    : zadb_layoutclone::cloneAcross(db, layout, newName, tabOrder);
  } catch (const ZaError&) {
    copy = ZaDbObjectId();
  }
  if (copy.isNull())
    m_pImpl->fire_abortLayoutCopied(sourceName, sourceId);
  else
    m_pImpl->fire_layoutCopied(sourceName, sourceId, newName, copy);
  return copy;
}
