// Copying a layout with its space block inside its database: both are
// deep-cloned with one mapping, the copy is named before the translation
// puts it into the layout dictionary.
#include "database/object/ZaDbClone.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/layout/ZaDbLayoutCloneReactor.h"

void ZaDbLayout::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbDictionary* dict = ZaDbDictionary::cast(owner);
  const ZaString name = layoutImpl(false)->m_layoutName;
  if (!dict || name.isEmpty() || dict->has(name)) return ZaDbPlotSettings::appendToOwner(pair, owner, mapping);
  removePersistentReactor(dict->objectId());
  dict->setAt(name, this);
}

namespace zadb_layoutclone {

ZaSmartPtr<ZaDbSymbolTable> blockTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

// A copied paper block is a new paper-space block: "*Paper_Space<n>" with
// the first n the block table does not hold (nor, for a copy from another
// drawing, that drawing's: an insert takes no name another source block
// carries).
ZaString freePaperBlockName(ZaDbDatabase* db, ZaDbDatabase* source = nullptr) {
  ZaSmartPtr<ZaDbSymbolTable> table = blockTable(db);
  ZaSmartPtr<ZaDbSymbolTable> other = source ? blockTable(source) : ZaSmartPtr<ZaDbSymbolTable>();
  ZaString name;
  for (int n = 0;; ++n) {
    name.format(L"%ls%d", ZaDbFileLiterals::kBlockPaperSpace, n);
    if (!table->has(name) && (!other || !other->has(name))) return name;
  }
}

void nameBlockCopy(ZaDbDatabase* db, ZaDbIdMapping& mapping, const ZaDbObjectId& source) {
  ZaDbIdPair pair(source);
  if (!mapping.compute(pair) || pair.value().isNull()) return;
  const ZaString name = freePaperBlockName(db);
  ZaDbSymbolTableRecord::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get())->setName(name);
}

// Registered with the event source for the copy; taken off again however
// the copy ends.
class ScopedCloneReactor {
 public:
  ScopedCloneReactor(const ZaDbObjectId& source, const ZaString& name, int tabOrder) : m_events(zarxEvent()) {
    m_reactor.init(source, name, tabOrder);
    if (m_events) m_events->addReactor(&m_reactor);
  }
  ~ScopedCloneReactor() {
    if (m_events) m_events->removeReactor(&m_reactor);
  }
  ScopedCloneReactor(const ScopedCloneReactor&) = delete;
  ScopedCloneReactor& operator=(const ScopedCloneReactor&) = delete;
  const ZaDbObjectId& copy() const { return m_reactor.newLayoutId(); }

 private:
  ZaSmartPtr<ZaRxEvent> m_events;
  ZaStaticRxObject<ZaCloneEventReactor> m_reactor;
};

// Into another drawing: the space block is inserted as a new numbered
// paper block (under its own name it would redefine a block the
// destination's own layouts use); the translation lets the reactor bring
// the layout over, and the end of the clone links the block to it.
void cloneAcross(ZaDbDatabase* db, const ZaDbLayout* layout) {
  ZaDbClone::insertBlock(db, freePaperBlockName(db, layout->database()), layout->getBlockTableRecordId());
}

// Within the drawing: the space block, renamed as a new paper-space block,
// then the layout itself, whose translation the reactor sees.
void cloneInDatabase(ZaDbDatabase* db, const ZaDbLayout* layout) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> block, self;
  block.append(layout->getBlockTableRecordId());
  self.append(layout->objectId());
  ZaDbClone::deepCloneObjects(block, db->getBlockTableId(), *mapping, true);
  nameBlockCopy(db, *mapping, layout->getBlockTableRecordId());
  ZaDbClone::deepCloneObjects(self, layout->ownerId(), *mapping, false);
}

// The copy step: errors end it quietly; the copy made so far stays.
ZaDbObjectId copyLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder) {
  ScopedCloneReactor reactor(layout->objectId(), name, tabOrder);
  try {
    if (layout->database() == db) cloneInDatabase(db, layout);
    else cloneAcross(db, layout);
    if (tabOrder > 0 && !reactor.copy().isNull())
      ZaDbLayout::cast(reactor.copy().safeOpenObject(ZaDb::kForWrite).get())->setTabOrder(tabOrder);
  } catch (const ZaError&) {
  }
  return reactor.copy();
}

}  // namespace zadb_layoutclone

ZaDbObjectId zaDbCloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder) {
  if (!layout || !db || layout->database() != db) return ZaDbObjectId();
  return zadb_layoutclone::copyLayout(db, layout, name, tabOrder);
}

ZaDbObjectId ZaDbLayoutManager::cloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& newName,
                                            int tabOrder) {
  if (!layout) return ZaDbObjectId();
  const ZaDbObjectId sourceId = layout->objectId();
  const ZaString sourceName = layout->getLayoutName();
  m_pImpl->fire_layoutToBeCopied(sourceName, sourceId);
  const ZaDbObjectId copy = zadb_layoutclone::copyLayout(db, layout, newName, tabOrder);
  if (copy.isNull())
    m_pImpl->fire_abortLayoutCopied(sourceName, sourceId);
  else
    m_pImpl->fire_layoutCopied(sourceName, sourceId, newName, copy);
  return copy;
}

void ZaCloneEventReactor::init(const ZaDbObjectId& sourceLayoutId, const ZaString& newName, int tabOrder) {
  m_sourceLayoutId = sourceLayoutId;
  m_newName = newName;
  m_tabOrder = tabOrder;
}

void ZaCloneEventReactor::beginDeepCloneXlation(ZaDbIdMapping& mapping) {
  if (mapping.origDb() != mapping.destDb()) {
    ZaSmartPtr<ZaDbObject> dict = mapping.destDb()->getLayoutDictionaryId(true).safeOpenObject(ZaDb::kForWrite);
    m_sourceLayoutId.safeOpenObject()->wblockClone(mapping, dict.get(), true);
  }
  ZaDbIdPair pair(m_sourceLayoutId);
  if (!mapping.compute(pair) || pair.value().isNull()) return;
  ZaSmartPtr<ZaDbLayout> copy = ZaDbLayout::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get());
  if (!copy) return;
  // The name is set before the translation puts the copy into its
  // dictionary, which keys it by that name.
  ZaDbLayoutImpl::getImpl(copy.get())->m_layoutName = m_newName;
  if (m_tabOrder != 0) copy->setTabOrder(m_tabOrder);
  m_newLayoutId = pair.value();
}

void ZaCloneEventReactor::endDeepClone(ZaDbIdMapping& mapping) {
  if (m_newLayoutId.isNull() || mapping.origDb() == mapping.destDb()) return;
  ZaSmartPtr<ZaDbLayout> copy = ZaDbLayout::cast(m_newLayoutId.safeOpenObject().get());
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(copy->getBlockTableRecordId().safeOpenObject(ZaDb::kForWrite).get());
  if (block) block->setLayoutId(m_newLayoutId);
}
