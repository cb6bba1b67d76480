// Making, renaming and deleting layouts of a database, and the exchange of
// the paper-space block when another paper layout becomes current.
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layoutedits {

// "*Paper_Space<n>" with the first n from `start` that the table lacks.
ZaString numberedPaperName(const ZaDbSymbolTable* table, int start) {
  // A negative start counts as 0. With start 0 and a table that already holds the names ending in
  // 0 and 1, the third pass returns the one ending in 2. The loop has no upper bound and ends at
  // the first free number.
  ZaString name;
  for (int n = start < 0 ? 0 : start;; ++n) {
    name.format(L"%ls%d", ZaDbFileLiterals::kBlockPaperSpace, n);
    if (!table->has(name)) return name;
  }
}

ZaDbLayoutManagerImpl* manager(ZaDbDatabase* db) { return zaDbLayoutManagerImplOf(db); }

}  // namespace zadb_layoutedits

void zaDbSwapPaperSpaceId(ZaDbDatabase* db, const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  table->blockTableImpl()->swapPaperSpaceId(table.get(), blockId);
}

ZaDbObjectId ZaDbDatabase::createLayout(const ZaString& name, ZaDbObjectId* blockId) {
  ZaDbObjectId newBlock;
  {
    // The inner scope keeps the table open while the free name is chosen and the record added
    // under it, then lets go of both before the layout is made. Only the id leaves the scope.
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    if (!table) throw ZaError(eNotThatKindOfClass);
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(zadb_layoutedits::numberedPaperName(table.get(), 0));
    newBlock = table->add(block.get());
  }
  // The leading :: is needed because the member function of the same name hides the free function
  // that makes the layout, files it in the dictionary and sends the created notice.
  ZaSmartPtr<ZaDbLayout> layout = ::createLayout(this, name, newBlock);
  if (blockId) *blockId = newBlock;
  return layout->objectId();
}

// Listeners hear the announcement first and then exactly one outcome when a ZaError ends the
// attempt or the rename succeeds: an abort or a renamed notice. The manager may be null, in which
// case the rename runs without notices.
void ZaDbDatabase::renameLayout(const ZaString& oldName, const ZaString& newName) {
  const ZaDbObjectId id = findLayoutNamed(oldName);
  ZaDbLayoutManagerImpl* manager = zadb_layoutedits::manager(this);
  if (manager) manager->fire_layoutToBeRenamed(oldName, newName, id);
  try {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
    layout->assertWriteEnabled();
    layout->setLayoutName(newName);
  } catch (const ZaError&) {
    if (manager) manager->fire_abortLayoutRename(oldName, newName, id);
    throw;
  }
  // Written only once the new name is set, so a rename that threw leaves no mark in the undo
  // record.
  zaDbWriteRenameLayoutUndoMark(this, oldName, newName);
  if (manager) manager->fire_layoutRenamed(oldName, newName, id);
}

namespace zadb_layoutedits {

// State carried through the steps of one deletion. The id and block are read before the erase
// because the later steps still need them.
struct Removal {
  ZaString name;
  ZaDbObjectId id;
  ZaDbObjectId block;
  // Set when another layout or paper-space block has taken over; finishSwitch stays silent without
  // it.
  bool switched = false;
  // Set only when handOver wrote an opening undo mark, which finishSwitch then has to close.
  bool endMarkDue = false;
};

// The last paper layout in order of addition other than the one going.
ZaDbObjectId replacementOf(ZaDbDatabase* db, const Removal& r) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject().get());
  if (!dict) return ZaDbObjectId();
  ZaDbObjectId model;
  {
    // The model layout is recognised by the block it belongs to, not by its name, and is never
    // offered as a replacement once found.
    ZaSmartPtr<ZaDbBlockTableRecord> ms = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
    if (ms) model = ms->getLayoutId();
  }
  ZaDbObjectId found;
  // Each match overwrites the one before, so the last one wins: with paper layouts A, B and C,
  // removing C gives B and removing A gives C. With no other paper layout the id stays null.
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); it && !it->done(); it->next())
    if (it->objectId() != model && it->objectId() != r.id) found = it->objectId();
  return found;
}

// The paper-space block goes: another paper layout takes its place.
void handOver(ZaDbDatabase* db, Removal& r, ZaDbLayoutManagerImpl* manager) {
  // Nothing has been changed yet when no replacement is found, so the abort notice and the throw
  // leave the drawing as it was.
  const ZaDbObjectId next = replacementOf(db, r);
  if (next.isNull()) {
    if (manager) manager->fire_abortLayoutRemoved(r.name, r.id);
    throw ZaError(eDelLastLayout);
  }
  const ZaDbObjectId current = db->currentLayoutId();
  if (current == next) return;
  // With TILEMODE off the layout being removed is on display, so a full switch is made. Its
  // opening mark is written here and the closing one in finishSwitch, which places the erase and
  // the renumbering between the two.
  if (!ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) {
    zaDbWriteSwitchLayoutUndoMark(db, true, current, next);
    zaSetCurrentLayout(db, next, current);
    r.switched = r.endMarkDue = true;
    return;
  }
  // With TILEMODE on the model layout stays current. Only the paper-space block is exchanged
  // behind it, without switch marks or a change of TILEMODE.
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(next.safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  ZaDbLayoutImpl::getImpl(layout.get())->validateLists();
  if (layout->getBlockTableRecordId() == db->paperSpaceId()) return void(r.switched = true);
  zaDbSwapPaperSpaceId(db, layout->getBlockTableRecordId());
  ZaDbLayoutImpl* activated = ZaDbLayoutImpl::getImpl(layout.get());
  // The layout is let go before activation runs, so the impl pointer has to be fetched first.
  layout.release();
  activated->activated();
  r.switched = true;
}

// The tab number is read before the erase, since it decides which of the remaining layouts move
// down.
void eraseAndRenumber(ZaDbDatabase* db, const Removal& r) {
  int tab = 0;
  {
    ZaSmartPtr<ZaDbObject> block = r.block.safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(r.id.safeOpenObject(ZaDb::kForWrite).get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
    tab = layout->getTabOrder();
    layout->erase();
    block->erase();
  }
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  if (dict->has(r.id)) dict->remove(r.id);
  // Ids are gathered first so that the dictionary can be released before the layouts are opened
  // and changed.
  std::vector<ZaDbObjectId> ids;
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); it && !it->done(); it->next()) ids.push_back(it->objectId());
  dict.release();
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
    // Only tabs above the gap move: with tabs 0, 1, 2, 3 and tab 1 deleted, 2 becomes 1 and 3
    // becomes 2. Layouts that keep their number are not opened for write.
    if (!layout || layout->getTabOrder() <= tab) continue;
    layout->upgradeOpen();
    layout->setTabOrder(layout->getTabOrder() - 1);
  }
}

void finishSwitch(ZaDbDatabase* db, const Removal& r, ZaDbLayoutManagerImpl* manager) {
  if (!r.switched) return;
  // Asked for after the erase. In the TILEMODE case this is still the model layout, so its name
  // goes out in the switched notice.
  const ZaDbObjectId current = db->currentLayoutId();
  if (r.endMarkDue) zaDbWriteSwitchLayoutUndoMark(db, false, r.id, current);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(current.safeOpenObject().get());
  if (layout && manager) manager->fire_layoutSwitched(layout->getLayoutName(), current);
}

}  // namespace zadb_layoutedits

// The order matters: the block id is read while the layout exists, a replacement takes over before
// anything is erased, and the removed notice goes last, using the name and id kept in the record.
void ZaDbDatabase::deleteLayout(const ZaString& name) {
  zadb_layoutedits::Removal r;
  r.name = name;
  r.id = findLayoutNamed(name);
  if (r.id.isNull() || r.id.isErased()) throw ZaError_InvalidKey();
  ZaDbLayoutManagerImpl* manager = zadb_layoutedits::manager(this);
  if (manager) manager->fire_layoutToBeRemoved(name, r.id);
  {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(r.id.safeOpenObject().get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
    r.block = layout->getBlockTableRecordId();
  }
  // The model layout cannot be deleted. Listeners were already told of the removal, so they get
  // the abort notice before the throw.
  if (r.block == modelSpaceId()) {
    if (manager) manager->fire_abortLayoutRemoved(name, r.id);
    throw ZaError(eDelIsModelSpace);
  }
  // Only the layout that owns the current paper-space block needs a successor; any other paper
  // layout is simply erased.
  if (r.block == paperSpaceId()) zadb_layoutedits::handOver(this, r, manager);
  zadb_layoutedits::eraseAndRenumber(this, r);
  zadb_layoutedits::finishSwitch(this, r, manager);
  if (manager) manager->fire_layoutRemoved(name, r.id);
}
