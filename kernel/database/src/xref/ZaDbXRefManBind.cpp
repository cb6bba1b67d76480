// Binding a loaded reference: the referenced drawing's model space becomes
// the block's own entities and its symbols ordinary symbols of the host,
// kept apart as "<block>$<n>$<name>" or merged into the host's own by name.
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"

#include <deque>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xrefbind {

ZaSmartPtr<ZaRxEventImpl> events() {
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  return ZaRxEventImpl::cast(editor.get());
}

void bindItem(int activity, const ZaDbObjectId& id) {
  if (ZaSmartPtr<ZaRxEventImpl> e = events()) e->fire_xrefSubcommandBindItem(activity, id);
}

/// Records whose plain name was taken by the host's own: each onto the
/// record that keeps the name.
using Merges = std::vector<std::pair<ZaDbObjectId, ZaDbObjectId>>;

/// The name a dependent record takes, tried until its table accepts one.
void renameRecord(ZaDbSymbolTableRecord* record, const ZaString& own, const ZaString& block, bool insert,
                  ZaDbIdMapping& mapping, const ZaDbIdPair& pair, Merges& merges) {
  if (!insert && (own.isEmpty() || own.getAt(0) != L'*')) {
    for (int n = 0;; ++n) {
      try {
        record->setName(ZaString().format(L"%ls$%d$%ls", block.c_str(), n, own.c_str()));
        return;
      } catch (const ZaError_DuplicateRecordName&) {
      }
    }
  }
  try {
    record->setName(own);
  } catch (const ZaError_DuplicateRecordName& clash) {
    const ZaDbObjectId survivor = clash.existingRecordId();
    mapping.assign(ZaDbIdPair(pair.key(), survivor, pair.isCloned(), pair.isOwnerXlated(), pair.isPrimary()));
    merges.emplace_back(record->objectId(), survivor);
  }
}

/// The name the referenced drawing itself gives a record.
ZaString ownName(const ZaDbObjectId& key, const ZaDbSymbolTableRecord* host) {
  ZaSmartPtr<ZaDbObject> source;
  if (key.openObject(source, ZaDb::kForRead) != eOk) return host->getName();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(source.get());
  return record ? record->getName() : host->getName();
}

/// The host records of the referenced drawing's symbols turn ordinary;
/// a host block a nested reference maps onto stays as it is.
void renameDependents(ZaDbIdMappingImpl& mapping, const ZaString& blockName, bool insert, Merges& merges) {
  const std::vector<ZaDbStub*> keys = mapping.items();
  for (ZaDbStub* key : keys) {
    if (!key) continue;
    key->setFlag(ZaDbStub::kStubRedirected, false);
    key->getData(ZaDbStub::kStubAuxRedirect, true);
    ZaDbIdPair pair{ZaDbObjectId(key)};
    if (!mapping.compute(pair) || pair.value().isNull()) continue;
    ZaSmartPtr<ZaDbObject> object;
    if (pair.value().openObject(object, ZaDb::kForWrite) != eOk) continue;
    if (ZaDbBlockTableRecord::cast(object.get())) {
      mapping.assign(ZaDbIdPair(pair.key(), pair.value(), false, true, false));
      continue;
    }
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
    if (!record || !record->isDependent()) continue;
    const ZaString own = ownName(pair.key(), record.get());
    record->setXrefBlockId(ZaDbObjectId());
    renameRecord(record.get(), own, blockName, insert, mapping, pair, merges);
  }
}

/// A merged record leaves the host; the layers that used a merged
/// linetype use the survivor.
void eraseMerged(ZaDbDatabase* host, const Merges& merges) {
  if (merges.empty()) return;
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(host->getLayerTableId().safeOpenObject().get());
  for (auto it = layers->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!layer) continue;
    for (const auto& [merged, survivor] : merges)
      if (layer->linetypeObjectId() == merged) {
        layer->upgradeOpen();
        layer->setLinetypeObjectId(survivor);
      }
  }
  for (const auto& [merged, survivor] : merges)
    if (ZaSmartPtr<ZaDbObject> record = merged.openObject(ZaDb::kForWrite)) record->erase();
}

/// The referenced drawing's model space cloned into the block.
void cloneModelSpace(ZaDbIdMappingImpl& mapping, ZaDbDatabase* xref, ZaDbBlockTableRecord* block) {
  ZaArray<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(xref->modelSpaceId().safeOpenObject().get());
  for (auto it = space->newIterator(); !it->done(); it->step()) ids.append(it->objectId());
  space.release();
  ZaDbClone::wblockCloneTables(mapping);
  ZaDbClone::wblockCloneObjects(ids, block->objectId(), mapping, ZaDb::kDrcIgnore, true);
}

/// The block becomes an ordinary one, emptied for the clones.
void makeOrdinary(ZaDbBlockTableRecord* block) {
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

ZaResult bindGuarded(ZaDbBlockTableRecord* block, bool insert) {
  ZaDbDatabase* host = block->database();
  ZaSmartPtr<ZaDbDatabase> xref(block->xrefDatabase());
  ZaDbDatabaseImpl* xrefImpl = ZaDbDatabaseImpl::getImpl(xref.get());
  ZaSmartPtr<ZaDbIdMappingImpl> mapping(dynamic_cast<ZaDbIdMappingImpl*>(xrefImpl->xrefIdMapping()));
  if (!mapping) return eNotApplicable;
  const ZaString blockName = block->getName();
  host->startTransaction();
  try {
    ZaXRefLayerPropertyOverride::removeXRefLayerOverrides(xref.get());
    zaDbCleanXrefLayerStates(host, xref.get(), true, true);
    writeXrefLoadUnloadUndo(block);
    makeOrdinary(block);
    mapping->setDestDb(host);
    mapping->setDeepCloneContext(insert ? ZaDb::kCloneXrefInsert : ZaDb::kCloneXrefBind);
    mapping->setDuplicateRecordCloning(insert ? ZaDb::kDrcIgnore : ZaDb::kDrcXrefMangleName);
    ZaDbDeepCloneEvent cloneEvent(host, *mapping);
    bindItem(2, block->objectId());
    Merges merges;
    renameDependents(*mapping, blockName, insert, merges);
    eraseMerged(host, merges);
    cloneModelSpace(*mapping, xref.get(), block);
    bindItem(3, block->objectId());
    cloneEvent.beginXlation();
    ZaDbClone::xlateObjects(*mapping);
    xrefImpl->setXrefIdMapping(xref.get(), nullptr);
    cloneEvent.finalize();
    host->endTransaction();
    return eOk;
  } catch (const ZaError& error) {
    bindItem(5, block->objectId());
    host->abortTransaction();
    outXrefBindWarning(error.code(), block);
    bindItem(6, block->objectId());
    return error.code();
  }
}

}  // namespace zadb_xrefbind

void outXrefBindWarning(ZaResult code, const ZaDbBlockTableRecord* block) {
  ZaDbBaseHostAppServices* services = block && block->database() ? block->database()->appServices() : nullptr;
  if (!services) return;
  ZaString text;
  if (code == eFileNotFound)
    text.format(block->isUnloaded() ? L"Cannot bind Xref \"%ls\", it is unloaded. Please reload or detach it, and try again."
                                    : L"Cannot bind Xref \"%ls\", it is not found. Please reload or detach it, and try again.",
                block->getName().c_str());
  else
    text = ZaError(code).description();
  services->warning(text);
}

ZaResult xrefBind(ZaDbBlockTableRecord* block, bool insert, std::deque<ZaDbObjectId>& nested) {
  if (!block->isFromExternalReference()) {
    outXrefBindWarning(eNotXrefBlock, block);
    return eNotXrefBlock;
  }
  if (!block->blockImpl()->isXrefResolved() || !block->xrefDatabase()) {
    outXrefBindWarning(eFileNotFound, block);
    return eFileNotFound;
  }
  for (const ZaDbObjectId& id : ZaDbBlockTableRecordImpl::getNestedXrefIds(block)) nested.push_back(id);
  return zadb_xrefbind::bindGuarded(block, insert);
}

ZaResult ZaDbXRefMan::bind(ZaDbBlockTableRecord* block, bool insert) {
  if (!block) return eNullObjectPointer;
  ZaDbDatabase* host = block->database();
  if (!host) return eNoDatabase;
  if (ZaDbDatabaseImpl::getImpl(host)->getTRACEMODE() == 2) return eInvalidContext;
  ZaArray<ZaDbObjectId> ids;
  ids.append(block->objectId());
  ZaArray<ZaString> names, paths;
  names.append(block->getName());
  paths.append(block->pathName());
  XrefSubCommandEvent command(host, kXrefBind, ids, names, paths);
  zadb_xrefbind::bindItem(0, block->objectId());
  std::deque<ZaDbObjectId> nested;
  if (const ZaResult result = xrefBind(block, insert, nested); result != eOk) return result;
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
