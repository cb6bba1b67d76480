// Binding a loaded reference: the referenced drawing's model space becomes
// the block's own entities and its symbols ordinary symbols of the host,
// kept apart as "<block>$<n>$<name>" or merged into the host's own by name.
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"

#include <deque>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/filing/ZaDbXlateFilerImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbCloneMerge.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xrefbind {

// Null when there is no editor or it is of another kind; bindItem then sends no event.
ZaSmartPtr<ZaRxEventImpl> events() {
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  return ZaRxEventImpl::cast(editor.get());
}

void bindItem(int activity, const ZaDbObjectId& id) {
  if (ZaSmartPtr<ZaRxEventImpl> e = events()) e->fire_xrefSubcommandBindItem(activity, id);
}

using Merges = ZaDbXrefMerges;

/// The name the referenced drawing itself gives a record.
ZaString ownName(const ZaDbObjectId& key, const ZaDbSymbolTableRecord* host) {
  // The key is the referenced drawing's own record, whose name lacks the block prefix. If it can't
  // be opened, or is no symbol record, the host's name has to serve.
  ZaSmartPtr<ZaDbObject> source;
  if (key.openObject(source, ZaDb::kForRead) != eOk) return host->getName();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(source.get());
  return record ? record->getName() : host->getName();
}

/// A host block that a bind leaves as it is: a reference block that a
/// nested reference maps onto, or one that does not depend on the
/// reference. A dependent copy of the referenced drawing's block is renamed
/// like the other symbols.
bool keepsBlock(ZaDbObject* object) {
  ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(object);
  // The first test lets even a dependent block through if it is itself a reference, since binding
  // it is left to the nested queue in bind.
  return block && (block->isFromExternalReference() || !block->isDependent());
}

/// The host records of the referenced drawing's symbols turn ordinary;
/// `renamed` collects those that keep a name of their own.
void renameDependents(ZaDbIdMappingImpl& mapping, const ZaString& blockName, bool insert, Merges& merges,
                      std::vector<ZaDbObjectId>& renamed) {
  // The keys are copied because the loop assigns new pairs to the same mapping.
  const std::vector<ZaDbStub*> keys = mapping.items();
  for (ZaDbStub* key : keys) {
    if (!key) continue;
    // The redirection comes off before ownName opens the key, which must reach the referenced
    // drawing's record and not the host's.
    key->setFlag(ZaDbStub::kStubRedirected, false);
    key->getData(ZaDbStub::kStubAuxRedirect, true);
    ZaDbIdPair pair{ZaDbObjectId(key)};
    if (!mapping.compute(pair) || pair.value().isNull()) continue;
    ZaSmartPtr<ZaDbObject> object;
    if (pair.value().openObject(object, ZaDb::kForWrite) != eOk) continue;
    if (keepsBlock(object.get())) {
      // The pair still points to the host's block, but is marked as not cloned, with its owner
      // already translated and not primary.
      mapping.assign(ZaDbIdPair(pair.key(), pair.value(), false, true, false));
      continue;
    }
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
    if (!record || !record->isDependent()) continue;
    const ZaString own = ownName(pair.key(), record.get());
    // bindXrefRecord returns nothing; growth of this list is the sign that the name was taken and
    // the record merged.
    const std::size_t before = merges.size();
    // The link to the reference goes before the renaming, so the record takes its new name as an
    // ordinary symbol.
    record->setXrefBlockId(ZaDbObjectId());
    bindXrefRecord(record.get(), own, blockName, insert, merges);
    if (merges.size() == before) {
      renamed.push_back(record->objectId());
      continue;
    }
    // The key now leads to the host's record of the same name, so clones made later refer to that
    // and not to the record about to be erased.
    const ZaDbObjectId survivor = merges.back().second;
    mapping.assign(ZaDbIdPair(pair.key(), survivor, pair.isCloned(), pair.isOwnerXlated(), pair.isPrimary()));
  }
}

/// The references of one object to merged records go to their survivors.
void redirect(ZaDbXlateFilerImpl& filer, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForWrite) == eOk) filer.translateObject(object.get(), false);
}

/// Every renamed record, and the entities of each renamed block, refers to
/// the survivor of a merged record instead of it; then the merged records
/// leave the host.
void eraseMerged(ZaDbDatabase* host, const Merges& merges, const std::vector<ZaDbObjectId>& renamed) {
  // Without merges no reference needs to change, which spares the walk over every renamed block.
  if (merges.empty()) return;
  ZaSmartPtr<ZaDbIdMappingImpl> survivors = ZaDbIdMappingImpl::createObject();
  // Both ends are the host: each pair leads from a merged record to its survivor in the same
  // drawing.
  survivors->setOrigDb(host);
  survivors->setDestDb(host);
  for (const auto& [merged, survivor] : merges) survivors->assign(ZaDbIdPair(merged, survivor, false));
  ZaStaticRxObject<ZaDbXlateFilerImpl> filer(*survivors);
  for (const ZaDbObjectId& id : renamed) {
    redirect(filer, id);
    auto block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
    if (!block) continue;
    std::vector<ZaDbObjectId> entities;
    for (auto it = block->newIterator(); !it->done(); it->step()) entities.push_back(it->objectId());
    // The block is closed once its entity ids are listed, since redirect opens the entities for
    // write.
    block = nullptr;
    for (const ZaDbObjectId& entity : entities) redirect(filer, entity);
  }
  // Erased last; earlier, the records redirected above would for a time refer to erased ones.
  for (const auto& [merged, survivor] : merges)
    if (ZaSmartPtr<ZaDbObject> record = merged.openObject(ZaDb::kForWrite)) record->erase();
}

/// The referenced drawing's tables, styles, layer states, model space (as
/// the block's entities) and groups cloned into the host.
void cloneModelSpace(ZaDbIdMappingImpl& mapping, ZaDbDatabase* xref, ZaDbBlockTableRecord* block) {
  // The model space's ids are listed now, and the space is released before the cloning starts.
  ZaArray<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(xref->modelSpaceId().safeOpenObject().get());
  for (auto it = space->newIterator(true, true, false); !it->done(); it->step()) ids.append(it->objectId());
  space.release();
  // Tables come before entities, so that the layers, linetypes and blocks the entities use are
  // already in the mapping when they are cloned.
  ZaDbClone::wblockCloneTables(mapping);
  ZaDbClone::mergeTables(mapping);
  ZaDbClone::wblockLayerStates(mapping);
  ZaDbClone::wblockCloneObjects(ids, block->objectId(), mapping, ZaDb::kDrcIgnore, true);
  // Groups follow the entities, whose clones they refer to.
  ZaDbClone::wblockCloneDictionaryItems(mapping, &ZaDbDatabase::getGroupDictionaryId);
}

/// The draw order of the blocks the model space uses, then that of the
/// model space itself, given to the clones.
void bindDrawOrder(ZaDbIdMappingImpl& mapping, ZaDbDatabase* xref, const ZaDbObjectId& block) {
  // Both calls look up clones through the mapping, so they have to run after the cloning.
  ZaDbClone::bindSortentsTable(mapping);
  ZaDbClone::updateSortentsTable(mapping, xref->modelSpaceId(), block);
}

/// The block becomes an ordinary one, emptied for the clones.
void makeOrdinary(ZaDbBlockTableRecord* block) {
  // Removes the old contents, the link to the referenced database, the reference flags, the path
  // and the list of nested references. Whatever a caller still needs from these must be read
  // beforehand.
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  block->upgradeOpen();
  ZaDbBlockTableRecordImpl::clearContainer(block);
  ZaDbBlockTableRecordImpl::setXRefDatabase(block, nullptr);
  impl->setXRef(false);
  impl->setOverlaid(false);
  impl->setXrefUnloaded(false);
  impl->setXrefFileNotFound(false);
  block->setPathName(ZaString());
  ZaDbBlockTableRecordImpl::clearNestedXrefIds(block);
}

// Runs one bind inside a host transaction: it renames or merges the loaded symbols, clones the
// rest, translates references and carries over the draw order. A ZaError at any point rolls the
// host back and its code is returned.
ZaResult bindGuarded(ZaDbBlockTableRecord* block, bool insert) {
  ZaDbDatabase* host = block->database();
  // Taken here because makeOrdinary cuts the block's link to this database, which is still the
  // source of all the cloning.
  ZaSmartPtr<ZaDbDatabase> xref(block->xrefDatabase());
  ZaDbDatabaseImpl* xrefImpl = ZaDbDatabaseImpl::getImpl(xref.get());
  ZaSmartPtr<ZaDbIdMappingImpl> mapping(dynamic_cast<ZaDbIdMappingImpl*>(xrefImpl->xrefIdMapping()));
  // Left before the transaction starts, so nothing has to be undone.
  if (!mapping) return eNotApplicable;
  const ZaString blockName = block->getName();
  host->startTransaction();
  try {
    ZaXRefLayerPropertyOverride::removeXRefLayerOverrides(xref.get());
    zaDbCleanXrefLayerStates(host, xref.get(), true, true);
    // Written while the block is still a reference; makeOrdinary on the next line wipes the state
    // that undo has to bring back.
    writeXrefLoadUnloadUndo(block);
    makeOrdinary(block);
    mapping->setDestDb(host);
    // An insert merges into the host's symbols by name, while a bind keeps them apart under
    // mangled names; the duplicate handling below follows the same choice.
    mapping->setDeepCloneContext(insert ? ZaDb::kCloneXrefInsert : ZaDb::kCloneXrefBind);
    mapping->setDuplicateRecordCloning(insert ? ZaDb::kDrcIgnore : ZaDb::kDrcXrefMangleName);
    ZaDbDeepCloneEvent cloneEvent(host, *mapping);
    bindItem(2, block->objectId());
    Merges merges;
    std::vector<ZaDbObjectId> renamed;
    // Symbols the load already put in the host are settled before the cloning, so the clones are
    // mapped to renamed or surviving records.
    renameDependents(*mapping, blockName, insert, merges, renamed);
    eraseMerged(host, merges, renamed);
    cloneModelSpace(*mapping, xref.get(), block);
    bindItem(3, block->objectId());
    cloneEvent.beginXlation();
    // References can be translated only now that every object has its clone; the cloning calls
    // left this step open.
    ZaDbClone::xlateObjects(*mapping);
    bindDrawOrder(*mapping, xref.get(), block->objectId());
    xrefImpl->setXrefIdMapping(xref.get(), nullptr);
    cloneEvent.finalize();
    host->endTransaction();
    return eOk;
  } catch (const ZaError& error) {
    bindItem(5, block->objectId());
    // The abort comes before the warning, so the message is written from the block as it was
    // before the bind.
    host->abortTransaction();
    outXrefBindWarning(error.code(), block);
    bindItem(6, block->objectId());
    return error.code();
  }
}

}  // namespace zadb_xrefbind

// Gives one record its final name. Binding layer "Wall" of block "Plan" tries "Plan$0$Wall", then
// "Plan$1$Wall" if that is taken. An insert, or a name starting with "*", uses the plain name and
// merges on a clash.
void bindXrefRecord(ZaDbSymbolTableRecord* record, const ZaString& own, const ZaString& blockName, bool insert,
                    ZaDbXrefMerges& merges) {
  if (!insert && (own.isEmpty() || own.getAt(0) != L'*')) {
    // Only a duplicate name moves on to the next number; any other error leaves the function and
    // ends the bind.
    for (int n = 0;; ++n) {
      try {
        record->setName(ZaString().format(L"%ls$%d$%ls", blockName.c_str(), n, own.c_str()));
        return;
      } catch (const ZaError_DuplicateRecordName&) {
      }
    }
  }
  try {
    record->setName(own);
  } catch (const ZaError_DuplicateRecordName& clash) {
    // The pair holds the record to be dropped first and the host's existing one second, the order
    // eraseMerged relies on. The record keeps its old name until then.
    merges.emplace_back(record->objectId(), clash.existingRecordId());
  }
}

// Says nothing if the block is null or belongs to no database, as there is no host service to show
// the text.
void outXrefBindWarning(ZaResult code, const ZaDbBlockTableRecord* block) {
  ZaDbBaseHostAppServices* services = block && block->database() ? block->database()->appServices() : nullptr;
  if (!services) return;
  ZaString text;
  // This one code covers both an unloaded reference and a missing file, so the block's state picks
  // the wording; other codes use their standard description.
  if (code == eFileNotFound)
    text.format(block->isUnloaded() ? L"Cannot bind Xref \"%ls\", it is unloaded. Please reload or detach it, and try again."
                                    : L"Cannot bind Xref \"%ls\", it is not found. Please reload or detach it, and try again.",
                block->getName().c_str());
  else
    text = ZaError(code).description();
  services->warning(text);
}

// A null host has no services to report through, so the call then does nothing.
void outBreakXrefCycleWarning(ZaDbDatabase* host, const ZaString& from, const ZaString& to) {
  ZaDbBaseHostAppServices* services = host ? host->appServices() : nullptr;
  if (!services) return;
  ZaString text;
  text.format(L"Breaking circular reference from \"%ls\" to \"%ls\"", from.c_str(), to.c_str());
  services->warning(text);
}

// Checks one reference, queues its nested ones and binds it. The nested ids go to the caller's
// queue instead of being bound recursively.
ZaResult xrefBind(ZaDbBlockTableRecord* block, bool insert, std::deque<ZaDbObjectId>& nested) {
  if (!block->isFromExternalReference()) {
    outXrefBindWarning(eNotXrefBlock, block);
    return eNotXrefBlock;
  }
  // A reference that is not resolved has no database to clone from; this is reported as a missing
  // file.
  if (!block->blockImpl()->isXrefResolved() || !block->xrefDatabase()) {
    outXrefBindWarning(eFileNotFound, block);
    return eFileNotFound;
  }
  // A bind is refused without a warning while a long transaction is open on the host.
  if (!zadbLongTransactionForDatabase(block->database()).isNull()) return eTransactionIsActive;
  // Must come before bindGuarded, where makeOrdinary clears the list of nested ids.
  for (const ZaDbObjectId& id : ZaDbBlockTableRecordImpl::getNestedXrefIds(block)) nested.push_back(id);
  return zadb_xrefbind::bindGuarded(block, insert);
}

// Binds a reference and then everything nested in it, level by level. Only the outcome of the
// first reference decides the returned result.
ZaResult ZaDbXRefMan::bind(ZaDbBlockTableRecord* block, bool insert) {
  if (!block) return eNullObjectPointer;
  ZaDbDatabase* host = block->database();
  if (!host) return eNoDatabase;
  if (ZaDbDatabaseImpl::getImpl(host)->getTRACEMODE() == 2) return eInvalidContext;
  ZaArray<ZaDbObjectId> ids;
  // The names and paths are collected up front because a successful bind empties the block's path.
  ids.append(block->objectId());
  ZaArray<ZaString> names, paths;
  names.append(block->getName());
  paths.append(block->pathName());
  XrefSubCommandEvent command(host, kXrefBind, ids, names, paths);
  zadb_xrefbind::bindItem(0, block->objectId());
  std::deque<ZaDbObjectId> nested;
  // If the block itself fails, its nested references stay unbound and the command event is not
  // finalized.
  if (const ZaResult result = xrefBind(block, insert, nested); result != eOk) return result;
  // The queue can grow while it is worked through, as each bound reference adds its own nested
  // ones at the back. Ids that can't be opened are dropped, and a nested bind that fails doesn't
  // stop the others.
  for (; !nested.empty(); nested.pop_front()) {
    ZaSmartPtr<ZaDbObject> object;
    if (nested.front().openObject(object, ZaDb::kForWrite) != eOk) continue;
    if (ZaSmartPtr<ZaDbBlockTableRecord> next = ZaDbBlockTableRecord::cast(object.get()))
      xrefBind(next.get(), insert, nested);
  }
  zadb_xrefbind::bindItem(4, block->objectId());
  command.finalize();
  return eOk;
}
