// Loading reference blocks: the file search, the read of the referenced
// drawing, the mapping of its symbols into the host and the attach, for one
// block, a list of blocks and every reference of a drawing.
#include "database/xref/ZaDbXRefMan.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbMTextPropertiesPE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXrefPurgeFiler.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

#include <cmath>

namespace zadb_xrefload {

ZaSmartPtr<ZaRxEventImpl> events() {
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  return ZaRxEventImpl::cast(editor.get());
}

void attachItem(int activity, const ZaString& path) {
  if (ZaSmartPtr<ZaRxEventImpl> e = events()) e->fire_xrefSubcommandAttachItem(activity, path);
}

void reloadItem(int activity, const ZaDbObjectId& id) {
  if (ZaSmartPtr<ZaRxEventImpl> e = events()) e->fire_xrefSubcommandReloadItem(activity, id);
}

bool isLoaded(const ZaDbBlockTableRecordImpl* impl, bool checkUnloaded) {
  return (!checkUnloaded || !impl->isXrefUnloaded()) && impl->m_xrefDatabase && !impl->isXrefUnresolved() &&
         impl->isXrefResolved();
}

ZaDbHostAppServices* servicesOf(ZaDbDatabase* db) { return dynamic_cast<ZaDbHostAppServices*>(db->appServices()); }

ZaString find(ZaDbDatabase* host, const ZaString& path) {
  ZaDbBaseHostAppServices* services = host->appServices();
  return services && !path.isEmpty() ? services->findFile(path, host, kXRefDrawing) : ZaString();
}

/// The referenced drawing: one this block read before from the same
/// file, else a new read of it.
ZaSmartPtr<ZaDbDatabase> readReferenced(ZaDbDatabase* host, ZaDbBlockTableRecordImpl* impl, const ZaString& found) {
  if (ZaSmartPtr<ZaDbDatabase> earlier = findLoadedDatabase(impl, found)) {
    restoreOriginalXrefSymbols(earlier.get());
    return earlier;
  }
  ZaDbHostAppServices* services = servicesOf(host);
  if (!services) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbDatabase> xref = services->readFile(found, false, false, 0x40);
  if (!xref) throw ZaError(eNullObjectPointer);
  if (xref.get() == host) throw ZaError(eSelfReference);
  impl->m_loadedDatabases.push_back(xref);
  return xref;
}

/// The mapping of one load: referenced drawing into host, under the block.
ZaSmartPtr<ZaDbIdMappingImpl> newMapping(ZaDbDatabase* xref, ZaDbDatabase* host, const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(xref);
  mapping->setDestDb(host);
  mapping->setInsertingXrefBlockId(blockId);
  mapping->setDeepCloneContext(ZaDb::kCloneXrefMerge);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  return mapping;
}

/// Every mapped id of the referenced drawing opens its host counterpart
/// from now on.
void setForwarding(ZaDbIdMappingImpl& mapping) {
  for (ZaDbStub* key : mapping.items()) {
    if (!key) continue;
    ZaDbIdPair pair{ZaDbObjectId(key)};
    if (!mapping.compute(pair) || pair.value().isNull() || pair.value() == pair.key()) continue;
    key->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(pair.value()));
    key->setFlag(ZaDbStub::kStubRedirected, true);
  }
}

/// The mapping steps of a load. A load switches the clash rule to
/// replacing for the layers of a host that keeps no settings of them; a
/// restore keeps the rule the mapping has.
void mapSteps(ZaDbIdMappingImpl& mapping, ZaDbBlockTableRecord* block, ZaDbDeepCloneEvent* cloneEvent) {
  ZaDbDatabase* host = mapping.destDb();
  const bool visretain = ZaDbDatabaseImpl::getImpl(host)->getVISRETAIN();
  xrefMapTables(mapping);
  xrefRegApps(mapping);
  xrefPlotstyleNames(mapping);
  xrefMaterials(mapping);
  xrefShapes(mapping, block->objectId());
  const ZaDb::DuplicateRecordCloning rule = mapping.duplicateRecordCloning();
  if (cloneEvent) mapping.setDuplicateRecordCloning(visretain ? ZaDb::kDrcIgnore : ZaDb::kDrcReplace);
  xrefTableContent(mapping, &ZaDbDatabase::getLayerTableId);
  mapping.setDuplicateRecordCloning(rule);
  xrefLayerStates(mapping, block->getName());
  xrefScales(mapping);
  xrefBlocks(mapping, false);
  for (ZaDbTableGetter table : {&ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getDimStyleTableId,
                                &ZaDbDatabase::getLinetypeTableId})
    xrefStylesCopy(mapping, table);
  if (cloneEvent) cloneEvent->beginXlation();
  ZaDbClone::xlateObjects(mapping);
  // The host's copies of the referenced blocks draw in their blocks' order.
  ZaDbClone::updateSortentsTablesInBlocks(mapping, mapping.origDb(), true);
  xrefNestedXrefBlocks(mapping, block);
  swapHandleToNameLayersInXrefLayerState(mapping);
  clearTextStyleModificationCounter(mapping.origDb());
  xrefUnmapTables(mapping);
  xrefUnmapLayerStatesDic(mapping);
  ZaDbDatabaseImpl::getImpl(mapping.origDb())->setXrefIdMapping(mapping.origDb(), &mapping);
  setForwarding(mapping);
}

/// The symbol mapping of a load, from the pre-mapped tables to the
/// forwarding marks.
void mapSymbols(ZaDbIdMappingImpl& mapping, ZaDbBlockTableRecord* block, ZaDbDeepCloneEvent& cloneEvent) {
  mapSteps(mapping, block, &cloneEvent);
}

/// The dependent records of the block that this load did not confirm,
/// then the refresh of the dependent layers that the host keeps.
void purgeUnconfirmed(ZaDbDatabase* host, ZaDbDatabase* xref, const ZaDbObjectId& blockId) {
  if (!ZaDbDatabaseImpl::getImpl(host)->getVISRETAIN()) return;
  auto linetypes = ZaRxObjectImpl<ZaDbXrefPurgeFiler<ZaDbLinetypeTableRecord>>::createObject();
  auto textStyles = ZaRxObjectImpl<ZaDbXrefPurgeFiler<ZaDbTextStyleTableRecord>>::createObject();
  _purgeUnusedXrefs(host, &ZaDbDatabase::getLayerTableId, blockId, linetypes.get());
  _purgeUnusedXrefs(host, &ZaDbDatabase::getLinetypeTableId, blockId, textStyles.get());
  _purgeUnusedXrefs(host, &ZaDbDatabase::getTextStyleTableId, blockId);
  _purgeUnusedXrefs(host, &ZaDbDatabase::getDimStyleTableId, blockId);
  ZaDbHostAppServices* services = servicesOf(host);
  if (services && services->getVISRETAINMODE() != 0 && host->originalFileVersion() >= ZaDb::vAC32)
    syncXrefLayerOverrides(xref, host);
}

/// Clears the resolved marks of the block's dependent records, which the
/// load sets again on each record it maps.
void unconfirm(ZaDbDatabase* host, const ZaDbObjectId& blockId) {
  for (ZaDbTableGetter getter : {&ZaDbDatabase::getLayerTableId, &ZaDbDatabase::getLinetypeTableId,
                                 &ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getDimStyleTableId}) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast((host->*getter)().openObject(ZaDb::kForRead).get());
    if (!table) continue;
    for (auto it = table->newIterator(); !it->done(); it->step())
      if (ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead);
          record && record->isDependent() && record->xrefBlockId() == blockId)
        record->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
  }
}

/// Steps of a load once the file is found; ZaError on failure.
void loadFound(ZaDbBlockTableRecord* block, const ZaString& found) {
  ZaDbDatabase* host = block->database();
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  ZaSmartPtr<ZaDbDatabase> xref = readReferenced(host, impl, found);
  ZaDbXrefAttachEvent attachEvent(host, impl->m_xrefPath, xref.get());
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = newMapping(xref.get(), host, block->objectId());
  ZaDbDeepCloneEvent cloneEvent(host, *mapping);
  unconfirm(host, block->objectId());
  eraseXrefBlockCopies(host, block->objectId());
  mapSymbols(*mapping, block, cloneEvent);
  ZaDbBlockTableRecordImpl::setXRefDatabase(block, xref.get());
  purgeUnconfirmed(host, xref.get(), block->objectId());
  cloneEvent.finalize();
  attachItem(3, found);
  reloadItem(3, block->objectId());
  attachEvent.finalize();
}

/// The text class with the text properties the placeholder needs, or null
/// when the entities are not loaded.
ZaRxClass* placeholderClass() {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaSmartPtr<ZaRxClass> cls =
      classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kTextClassName).get()) : ZaSmartPtr<ZaRxClass>();
  if (cls.isNull() || !ZaDbMTextPropertiesPE::desc() || cls->getX(ZaDbMTextPropertiesPE::desc()).isNull())
    return nullptr;
  return cls.get();
}

/// The host's current text style (its Standard style when none is set)
/// and the height the placeholder takes from it.
ZaDbObjectId placeholderStyle(ZaDbDatabase* host, double& height) {
  ZaDbObjectId style = ZaDbDatabaseImpl::getImpl(host)->getTEXTSTYLE();
  if (style.isNull()) style = host->getTextStyleStandardId();
  ZaSmartPtr<ZaDbTextStyleTableRecord> record;
  if (!style.isNull()) record = ZaDbTextStyleTableRecord::cast(style.openObject(ZaDb::kForRead).get());
  height = record ? record->priorSize() : 0.0;
  if (std::fabs(height) < 1e-10) height = 1.0;
  return style;
}

/// A reference whose file is not found holds one text naming the path
/// instead of its former contents.
void showPlaceholder(ZaDbBlockTableRecord* block, const ZaString& path) {
  ZaRxClass* cls = placeholderClass();
  if (!cls || !block->isFromExternalReference()) return;
  ZaSmartPtr<ZaDbEntity> text = ZaDbEntity::cast(cls->create());
  const auto* pe = static_cast<const ZaDbMTextPropertiesPE*>(text ? text->queryX(ZaDbMTextPropertiesPE::desc()) : nullptr);
  if (!pe) return;
  ZaDbDatabase* host = block->database();
  double height = 1.0;
  const ZaDbObjectId style = placeholderStyle(host, height);
  text->setDatabaseDefaults(host);
  pe->setContents(text.get(), ZaString(ZaDbFileLiterals::kXrefPlaceholderPrefix) + path);
  if (!style.isNull()) pe->setTextStyle(text.get(), style);
  pe->setTextHeight(text.get(), height);
  block->upgradeOpen();
  std::vector<ZaDbObjectId> former;
  for (auto it = block->newIterator(true, true, false); !it->done(); it->step()) former.push_back(it->objectId());
  for (const ZaDbObjectId& id : former)
    if (ZaSmartPtr<ZaDbObject> entity = id.openObject(ZaDb::kForWrite)) entity->erase();
  block->appendZaDbEntity(text.get());
}

/// The region of a load that catches errors: the found file read and
/// mapped in a transaction of the host.
ZaResult loadGuarded(ZaDbBlockTableRecord* block) {
  ZaDbDatabase* host = block->database();
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  const ZaString path = impl->m_xrefPath.isEmpty() ? block->getName() : impl->m_xrefPath;
  const ZaString found = find(host, path);
  if (found.isEmpty()) {
    impl->setXrefFileNotFound(true);
    showPlaceholder(block, path);
    return eFileNotFound;
  }
  attachItem(2, found);
  reloadItem(2, block->objectId());
  host->startTransaction();
  impl->setXrefFileNotFound(false);
  try {
    loadFound(block, found);
    host->endTransaction();
    return eOk;
  } catch (const ZaError& error) {
    try {
      host->abortTransaction();
    } catch (const ZaError&) {
    }
    impl->setXrefUnresolved(true);
    if (error.code() == eFileNotFound) impl->setXrefFileNotFound(true);
    return error.code();
  }
}

/// Without an active undo filer in the host, undo recording stays off for
/// the load and comes back on after it.
class UndoOffWithoutFiler {
 public:
  explicit UndoOffWithoutFiler(ZaDbDatabase* host)
      : m_host(ZaDbDatabaseImpl::getImpl(host)->getDbUndoFiler(host, false) ? nullptr : host) {
    if (m_host) m_host->disableUndoRecording(true);
  }
  ~UndoOffWithoutFiler() {
    if (m_host) m_host->disableUndoRecording(false);
  }
  UndoOffWithoutFiler(const UndoOffWithoutFiler&) = delete;
  UndoOffWithoutFiler& operator=(const UndoOffWithoutFiler&) = delete;

 private:
  ZaDbDatabase* m_host;
};
}  // namespace zadb_xrefload

ZaSmartPtr<ZaDbDatabase> findLoadedDatabase(ZaDbBlockTableRecordImpl* block, const ZaString& fileName) {
  if (!block) return ZaSmartPtr<ZaDbDatabase>();
  // The system services give no modification times: the file name decides.
  for (const ZaSmartPtr<ZaDbDatabase>& db : block->m_loadedDatabases)
    if (db && db->getFilename().compare(fileName) == 0) return db;
  return ZaSmartPtr<ZaDbDatabase>();
}

ZaResult ZaDbBlockTableRecordImpl::verifyBlock(const ZaDbBlockTableRecord* record) {
  const ZaDbBlockTableRecordImpl* impl = record ? record->blockImpl() : nullptr;
  if (!impl || (!impl->isXRef() && !impl->isOverlaid())) return eOk;
  if (impl->isXrefUnloaded() || impl->isXrefUnresolved() || impl->isXrefResolved() || impl->isXrefFileNotFound())
    return eOk;
  // The load upgrades the block where it writes; drawing holds it for read.
  return ZaDbXRefMan::load(const_cast<ZaDbBlockTableRecord*>(record));
}

ZaResult ZaDbXRefMan::load(ZaDbBlockTableRecord* block) {
  using namespace zadb_xrefload;
  if (!block) return eNullObjectPointer;
  ZaDbDatabase* host = block->database();
  if (host && ZaDbDatabaseImpl::getImpl(host)->getTRACEMODE() == 2) return eInvalidContext;
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  if (isLoaded(impl, true)) return eOk;
  if (!host) return eNoDatabase;
  // Reference editing in progress keeps the references as they are.
  if (!zadbLongTransactionForDatabase(host).isNull()) return eTransactionIsActive;
  // Recorded before the unloaded mark goes, so that undo brings it back.
  writeXrefLoadUnloadUndo(block);
  impl->setXrefUnloaded(false);
  if (isLoaded(impl, false)) return eOk;
  ZaArray<ZaDbObjectId> ids;
  ids.append(block->objectId());
  ZaArray<ZaString> names, paths;
  names.append(block->getName());
  const ZaString firstFound = find(host, impl->m_xrefPath);
  paths.append(firstFound.isEmpty() ? impl->m_xrefPath : firstFound);
  XrefSubCommandEvent command(host, kXrefAttach, ids, names, paths);
  attachItem(0, impl->m_xrefPath);
  reloadItem(0, block->objectId());
  ZaResult result = eOk;
  {
    const zadb_xrefload::UndoOffWithoutFiler undoOff(host);
    result = loadGuarded(block);
  }
  attachItem(4, impl->m_xrefPath);
  reloadItem(4, block->objectId());
  if (result == eOk) command.finalize();
  return result;
}

ZaResult ZaDbXRefMan::load(ZaDbDatabase* db, const ZaString& blockName) {
  if (!db) return eNoDatabase;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) return eNotThatKindOfClass;
  const ZaDbObjectId id = table->getAt(blockName);
  if (id.isNull()) return eKeyNotFound;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject().get());
  return block ? load(block.get()) : eNotThatKindOfClass;
}

ZaResult ZaDbXRefMan::load(const ZaArray<ZaDbObjectId>& blockIds) {
  ZaResult result = eOk;
  for (const ZaDbObjectId& id : blockIds) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    const ZaResult one = block ? load(block.get()) : eNotThatKindOfClass;
    if (one != eOk) result = one;
  }
  return result;
}

ZaResult ZaDbXRefMan::loadAll(ZaDbDatabase* db, bool onlyNew) {
  if (!db) return eNoDatabase;
  if (ZaDbDatabaseImpl::getImpl(db)->getTRACEMODE() == 2) return eInvalidContext;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) return eNotThatKindOfClass;
  std::vector<ZaDbObjectId> ids;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> object;
    if (it->getRecordId().openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
    if (block && (block->isFromExternalReference() || block->isFromOverlayReference()) &&
        !block->blockImpl()->m_references.empty())
      ids.push_back(block->objectId());
  }
  return loadAllXrefs(ids, onlyNew);
}

namespace zadb_xrefload {
/// Marks a block while its nested references are loaded; a block met
/// again further down (a cycle) is not descended into.
class BlockOperationStatus {
 public:
  explicit BlockOperationStatus(ZaDbBlockTableRecordImpl* impl) : m_impl(impl), m_taken(!impl->m_loadingNested) {
    impl->m_loadingNested = true;
  }
  ~BlockOperationStatus() {
    if (m_taken) m_impl->m_loadingNested = false;
  }
  BlockOperationStatus(const BlockOperationStatus&) = delete;
  BlockOperationStatus& operator=(const BlockOperationStatus&) = delete;
  bool taken() const { return m_taken; }

 private:
  ZaDbBlockTableRecordImpl* m_impl;
  bool m_taken;
};

bool neverProcessed(const ZaDbBlockTableRecordImpl* impl) {
  return !impl->isXrefUnloaded() && !impl->isXrefUnresolved() && !impl->isXrefResolved();
}
}  // namespace zadb_xrefload

ZaResult loadAllXrefs(const std::vector<ZaDbObjectId>& blockIds, bool onlyNew) {
  using namespace zadb_xrefload;
  ZaResult result = eOk;
  for (const ZaDbObjectId& id : blockIds) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
    if (!block || (onlyNew && !neverProcessed(block->blockImpl()))) continue;
    if (const ZaResult one = ZaDbXRefMan::load(block.get()); one != eOk) result = one;
  }
  for (const ZaDbObjectId& id : blockIds) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
    if (!block || !block->blockImpl()->m_xrefDatabase) continue;
    BlockOperationStatus guard(block->blockImpl());
    if (!guard.taken()) continue;
    const std::vector<ZaDbObjectId> nested = block->blockImpl()->m_nestedXrefs;
    block.release();
    if (const ZaResult one = loadAllXrefs(nested, onlyNew); one != eOk) result = one;
  }
  return result;
}

void restoreForwardingXrefSymbols(ZaDbDatabase* xref, const ZaDbObjectId& block) {
  using namespace zadb_xrefload;
  if (!xref) throw ZaError(eNoDatabase);
  const ZaDbObjectId blockId = block.isNull() ? ZaDbDatabaseImpl::getImpl(xref)->xrefBlockId() : block;
  ZaDbDatabase* host = blockId.database();
  if (!host) throw ZaError(eNoDatabase);
  writeRestoreForwardingXrefSymbols(xref);
  host->startTransaction();
  try {
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = newMapping(xref, host, blockId);
    mapping->setDuplicateRecordCloning(ZaDbDatabaseImpl::getImpl(host)->getVISRETAIN() ? ZaDb::kDrcIgnore
                                                                                      : ZaDb::kDrcReplace);
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForWrite).get());
    if (!block) throw ZaError(eNotThatKindOfClass);
    mapSteps(*mapping, block.get(), nullptr);
    host->endTransaction();
  } catch (...) {
    host->abortTransaction();
    throw;
  }
}
