// Taking references out of their host: unload keeps the block empty for a
// later load, detach erases the block, its inserts and the nested blocks
// only it needed; the attached/overlaid switch.
#include "database/xref/ZaDbXRefMan.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xrefunload {

// Takes attached drawings off a host drawing, for a while or for good. Unload and detach both
// refuse trace mode 2 and a running long transaction, write an undo record, and then go through
// dropDatabase, which cleans the host while the attached drawing is still reachable and clears the
// pointer last. Unload ends with the block marked unloaded; detach first works through the nested
// blocks recursively and finally erases the inserts and the block. Numbered item events surround
// the work, and the sub-command event is finalized only when nothing has thrown.
ZaSmartPtr<ZaRxEventImpl> events() {
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  return ZaRxEventImpl::cast(editor.get());
}

/// The three one-item lists of a sub-command's event.
struct CommandLists {
  ZaArray<ZaDbObjectId> ids;
  ZaArray<ZaString> names, paths;
  explicit CommandLists(const ZaDbBlockTableRecord* block) {
    ids.append(block->objectId());
    names.append(block->getName());
    const ZaString path = block->pathName();
    ZaDbBaseHostAppServices* services = block->database()->appServices();
    // Without host services, with an empty path or when the search finds nothing, the stored path
    // is listed instead, so the three lists keep one entry each for the same block.
    const ZaString found = services && !path.isEmpty() ? services->findFile(path, block->database(), kXRefDrawing)
                                                       : ZaString();
    paths.append(found.isEmpty() ? path : found);
  }
};

// A null host passes, so this does not replace a null check; unloadAll tests db itself right after
// the call.
void refuseTraceMode(ZaDbDatabase* host) {
  if (host && ZaDbDatabaseImpl::getImpl(host)->getTRACEMODE() == 2) throw ZaError(eInvalidContext);
}

/// Takes the attached drawing off the block: its inserts' ids leave the
/// host's blocks, the copies of its blocks go, its other dependent records
/// go as asked, the block is emptied.
void dropDatabase(ZaDbBlockTableRecord* block, bool cleanRecords) {
  ZaDbDatabase* host = block->database();
  // These steps take the attached drawing itself, so they must come before setXRefDatabase clears
  // it below. The steps after them need only the block and run even with no drawing attached, as
  // when an already unloaded block is detached.
  if (ZaDbDatabase* xref = block->xrefDatabase()) {
    clearReferencesToUnloadedBase(host, xref);
    zaDbCleanXrefLayerStates(host, xref, true, true);
    restoreOriginalXrefSymbols(xref);
  }
  eraseXrefBlockCopies(host, block->objectId());
  // Unload passes the negated VISRETAIN, so with that setting on the records in these four tables
  // are left alone; detach passes true whatever the setting.
  if (cleanRecords)
    for (ZaDbTableGetter table : {&ZaDbDatabase::getLayerTableId, &ZaDbDatabase::getTextStyleTableId,
                                  &ZaDbDatabase::getLinetypeTableId, &ZaDbDatabase::getDimStyleTableId})
      _cleanXrefInfoFromSymbolTable(host, table, block->objectId());
  block->upgradeOpen();
  ZaDbBlockTableRecordImpl::clearContainer(block);
  ZaDbBlockTableRecordImpl::setXRefDatabase(block, nullptr);
}

/// Nested blocks that only this one needed are detached with it.
void detachNested(ZaDbBlockTableRecord* block) {
  for (const ZaDbObjectId& id : ZaDbBlockTableRecordImpl::getNestedXrefIds(block)) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> nested = ZaDbBlockTableRecord::cast(object.get());
    if (!nested) continue;
    const std::vector<ZaDbObjectId> refs = nested->getBlockReferenceIds(true, false);
    bool placedInHost = false;
    // One insert from the same drawing as the nested block's id is enough to keep the block,
    // because the host then places it directly and not just through its parent.
    for (const ZaDbObjectId& ref : refs) placedInHost = placedInHost || ref.originalDatabase() == id.originalDatabase();
    if (placedInHost) continue;
    // zadbXrefDetach erases the inserts still listed on the block. The ones left here belong to
    // other drawings, so they are taken off the list first and survive.
    for (const ZaDbObjectId& ref : refs) ZaDbBlockTableRecordImpl::removeReferenceId(id, ref);
    zadbXrefDetach(nested.get());
  }
}

}  // namespace zadb_xrefunload

void restoreOriginalXrefSymbols(ZaDbDatabase* xref) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(xref);
  auto* mapping = dynamic_cast<ZaDbIdMappingImpl*>(impl->xrefIdMapping());
  if (!mapping) return;
  // Written before the loop, while the marks and targets it changes are still on the stubs.
  writeRestoreOriginalXrefSymbolsUndo(mapping);
  // A symbol bound on its own keeps its target, which the next mapping
  // of the drawing forwards it to again.
  for (ZaDbStub* key : mapping->items())
    if (key && key->hasFlag(ZaDbStub::kStubRedirected)) {
      key->setFlag(ZaDbStub::kStubRedirected, false);
      if (!key->hasFlag(ZaDbStub::kStubBindForwarded)) key->getData(ZaDbStub::kStubAuxRedirect, true);
    }
  // Dropped last because the loop walks its items; a second call then finds no mapping and returns
  // at once.
  impl->setXrefIdMapping(xref, nullptr);
}

void clearReferencesToUnloadedBase(ZaDbDatabase* host, ZaDbDatabase* xref) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(host->getBlockTableId().safeOpenObject().get());
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForWrite).get());
    if (!block || block->isLayout()) continue;
    // Collected first, since erasing from m_references while looping over it would invalidate the
    // loop's iterators.
    std::vector<ZaDbObjectId> fromXref;
    for (const ZaDbObjectId& ref : block->blockImpl()->m_references)
      if (ref.originalDatabase() == xref) fromXref.push_back(ref);
    auto& list = block->blockImpl()->m_references;
    // The find cannot miss: each id was copied from this same list, once per occurrence, so an id
    // listed twice is also erased twice.
    for (const ZaDbObjectId& ref : fromXref) list.erase(std::find(list.begin(), list.end(), ref));
    if (!fromXref.empty()) block->blockImpl()->forgetReferenceIndex();
  }
}

void ZaDbXRefMan::unload(ZaDbBlockTableRecord* block) {
  using namespace zadb_xrefunload;
  ZaDbDatabase* host = block ? block->database() : nullptr;
  if (!host) throw ZaError(eNoDatabase);
  refuseTraceMode(host);
  if (!zadbLongTransactionForDatabase(host).isNull()) throw ZaError(eTransactionIsActive);
  CommandLists lists(block);
  XrefSubCommandEvent command(host, kXrefUnload, lists.ids, lists.names, lists.paths);
  ZaSmartPtr<ZaRxEventImpl> e = events();
  // Activities 0 and 2 are fired while the block is still intact, 3 and 4 after it has been
  // emptied and marked.
  if (e) e->fire_xrefSubcommandUnloadItem(0, block->objectId());
  if (e) e->fire_xrefSubcommandUnloadItem(2, block->objectId());
  writeXrefLoadUnloadUndo(block);
  // A block with no drawing attached skips the drop but is still marked unloaded, with the same
  // undo record and events.
  if (block->xrefDatabase()) dropDatabase(block, !ZaDbDatabaseImpl::getImpl(host)->getVISRETAIN());
  block->blockImpl()->setXrefUnloaded(true);
  if (e) e->fire_xrefSubcommandUnloadItem(3, block->objectId());
  if (e) e->fire_xrefSubcommandUnloadItem(4, block->objectId());
  command.finalize();
}

// Stops with an exception at the first id that is not a block; the blocks before it in the list
// have been unloaded by then.
void ZaDbXRefMan::unload(const ZaArray<ZaDbObjectId>& blockIds) {
  for (const ZaDbObjectId& id : blockIds) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    if (!block) throw ZaError(eNotThatKindOfClass);
    unload(block.get());
  }
}

void ZaDbXRefMan::unloadAll(ZaDbDatabase* db) {
  zadb_xrefunload::refuseTraceMode(db);
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForWrite).get());
    if (block && (block->isFromExternalReference() || block->isFromOverlayReference())) unload(block.get());
  }
}

// Reports its own refusals as result codes, where unload throws. These checks belong to this entry
// point: zadbXrefDetach, which also serves nested blocks, does not repeat them.
ZaResult ZaDbXRefMan::detach(ZaDbBlockTableRecord* block) {
  using namespace zadb_xrefunload;
  if (!block || !block->isFromExternalReference()) return eNotXrefBlock;
  ZaDbDatabase* host = block->database();
  if (!host) return eNoDatabase;
  if (ZaDbDatabaseImpl::getImpl(host)->getTRACEMODE() == 2) return eInvalidContext;
  if (!zadbLongTransactionForDatabase(host).isNull()) return eTransactionIsActive;
  // A block without references skips the graph and may be detached at once. Otherwise a node that
  // the graph calls nested is refused, as another reference still depends on it; getFrom throws,
  // so its error becomes the result code.
  if (!block->getBlockReferenceIds(true, false).empty()) {
    try {
      ZaDbXrefGraph graph;
      ZaDbXrefGraph::getFrom(host, graph, false);
      if (ZaDbXrefGraphNode* node = graph.xrefNode(block->objectId()); node && node->isNested()) return eXRefDependent;
    } catch (const ZaError& error) {
      return error.code();
    }
  }
  CommandLists lists(block);
  XrefSubCommandEvent command(host, kXrefDetach, lists.ids, lists.names, lists.paths);
  zadbXrefDetach(block);
  command.finalize();
  return eOk;
}

void zadbXrefDetach(ZaDbBlockTableRecord* block) {
  using namespace zadb_xrefunload;
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  // Nested references can form a cycle, say A in B and B in A. Detaching A reaches B and then A
  // again, and this mark ends the recursion there.
  if (impl->m_detaching) return;
  impl->m_detaching = true;
  // Resets the mark on any way out, including an exception from a nested detach, which would
  // otherwise make later detaches of this block return silently.
  struct Clear {
    ZaDbBlockTableRecordImpl* impl;
    ~Clear() { impl->m_detaching = false; }
  } clear{impl};
  ZaSmartPtr<ZaRxEventImpl> e = events();
  if (e) e->fire_xrefSubcommandDetachItem(0, block->objectId());
  // Nested blocks go while this block is still whole, before dropDatabase empties it.
  detachNested(block);
  if (e) e->fire_xrefSubcommandDetachItem(2, block->objectId());
  writeXrefLoadUnloadUndo(block);
  dropDatabase(block, true);
  impl->setXrefUnloaded(true);
  for (const ZaDbObjectId& ref : block->getBlockReferenceIds(true, false))
    ref.safeOpenObject(ZaDb::kForWrite)->erase();
  block->erase();
  if (e) e->fire_xrefSubcommandDetachItem(3, block->objectId());
  if (e) e->fire_xrefSubcommandDetachItem(4, block->objectId());
}

// Writes only a real change, so asking for the state the block already has leaves it untouched.
void ZaDbXRefMan::setOverlaid(ZaDbBlockTableRecord* block, bool overlaid) {
  if (!block || !block->isFromExternalReference()) throw ZaError(eNotXrefBlock);
  zadb_xrefunload::refuseTraceMode(block->database());
  if (block->blockImpl()->isOverlaid() != overlaid) block->blockImpl()->setOverlaid(overlaid);
}
