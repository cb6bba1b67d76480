// The database record: construction, the element registry with its handle
// choice, the named objects of a file filed by type, loading completion and
// the working unit of the models.
#include "dgn/database/ZaDgDatabaseImpl.h"

#include "dgn/colors/ZaDgExtendedColorTable.h"

#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgElementLoading.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZaDgDatabaseImpl::ZaDgDatabaseImpl()
    : m_summaryInformation(ZaRxObjectImpl<ZaDgSummaryInformationImpl>::createObject()),
      m_documentSummaryInformation(ZaRxObjectImpl<ZaDgDocumentSummaryInformationImpl>::createObject()),
      m_handleTree(std::make_unique<ZaHandleTree>(ZaSharedPtr<ZaDbStubFactory>(new ZaDgStubFactory()))) {}

ZaDgDatabaseImpl::~ZaDgDatabaseImpl() {
  m_databaseErasing = true;
  m_fileController = ZaRxObjectPtr();
  m_regAppTable = ZaSmartPtr<ZaDgRegAppTable>();
  m_levelTable = ZaSmartPtr<ZaDgLevelTable>();
  m_fontTable = ZaSmartPtr<ZaDgTable>();
  m_textStyleTable = ZaSmartPtr<ZaDgTable>();
  m_lineStyleTable = ZaSmartPtr<ZaDgTable>();
  m_levelMaskIndexTable = ZaSmartPtr<ZaDgTable>();
  m_viewGroupTable = ZaSmartPtr<ZaDgElement>();
  m_namedViewTable = ZaSmartPtr<ZaDgElement>();
  m_sharedCellDefinitionTable = ZaSmartPtr<ZaDgElement>();
  m_auxData = ZaSmartPtr<ZaRxObject>();
  m_modelTable = ZaSmartPtr<ZaDgModelTable>();
  m_modelTableExt = ZaSmartPtr<ZaDgModelTable>();
  m_nonModelCollection = ZaSmartPtr<ZaDgNonModelElementCollection>();
  m_dictionaryCollection = ZaSmartPtr<ZaDgNonModelElementCollection>();
  m_referenceLevelTables.clear();
  m_handleTree.reset();
}

void ZaDgDatabaseImpl::addIdToNonDbroLockList(ZaDbStub* stub) {
  std::lock_guard<std::mutex> guard(m_lockListMutex);
  m_nonDbroLockList.push_back(stub);
}

void ZaDgDatabaseImpl::unlockAllNonDbroIds() {
  std::vector<ZaDbStub*> listed;
  {
    std::lock_guard<std::mutex> guard(m_lockListMutex);
    listed.swap(m_nonDbroLockList);
  }
  for (ZaDbStub* stub : listed) {
    if (!stub->hasFlag(ZaDbStub::kStubLocked)) continue;
    stub->setFlag(ZaDbStub::kStubLocked, false);
    stub->setFlag(ZaDbStub::kStubNoLock, false);
    if (ZaRxObject* element = stub->object()) element->release();
  }
}

std::size_t ZaDgDatabaseImpl::nonDbroLockListSize() {
  std::lock_guard<std::mutex> guard(m_lockListMutex);
  return m_nonDbroLockList.size();
}

ZaDbHandle ZaDgDatabaseImpl::getNextAvailableHandle() const {
  std::uint64_t tree = std::uint64_t(m_handleTree->getNextAvailableHandle());
  std::uint64_t header = m_headerData.getHighestUniqueId() + 1;
  return ZaDbHandle(tree > header ? tree : header);
}

void ZaDgDatabaseImpl::setNextAvailableHandle(const ZaDbHandle& handle) {
  if (std::uint64_t(handle) > std::uint64_t(m_handleTree->getNextAvailableHandle()))
    m_headerData.setHighestUniqueId(std::uint64_t(handle) - 1);
}

std::int32_t ZaDgDatabaseImpl::disableUndoRecording(bool disable) {
  std::int32_t previous = m_undoDisabled.load();
  if (disable) return m_undoDisabled.fetch_add(1);
  while (previous > 0 && !m_undoDisabled.compare_exchange_weak(previous, previous - 1)) {
  }
  return previous;
}

ZaDbStub* ZaDgDatabaseImpl::addToTree(ZaDgDatabase* database, const ZaDbHandle& handle) {
  ZaDbHandle chosen = handle;
  if (chosen.isNull()) {
    chosen = getNextAvailableHandle();
    m_headerData.setHighestUniqueId(std::uint64_t(chosen));
  }
  try {
    return m_handleTree->addObject(database, chosen);
  } catch (const ZaError& e) {
    if (e.code() != eDuplicateHandle) throw;
  }
  chosen = getNextAvailableHandle();
  m_headerData.setHighestUniqueId(std::uint64_t(chosen));
  return m_handleTree->addObject(database, chosen);
}

namespace {
/// An element kept as a proxy because its class could not read it.
bool isProxy(const ZaDgElement* element) {
  for (ZaRxClass* proxy : {ZaDgProxyElement::desc(), ZaDgProxyGraphicsElement::desc(), ZaDgComplexProxyElement::desc(),
                           ZaDgComplexProxyGraphicsElement::desc()})
    if (proxy && element->isKindOf(proxy)) return true;
  return false;
}

/// The components of a complex element that are not resident yet, each
/// held; none for other elements.
std::vector<ZaDgElementPtr> nonResidentChildren(ZaDgElementImpl* record) {
  std::vector<ZaDgElementPtr> children;
  auto* complex = dynamic_cast<CDGComplexGeneral*>(record);
  if (!complex) return children;
  for (ZaDgElementIteratorPtr it = complex->createNonDbroIterator(true, true); !it->done(); it->step()) {
    ZaDgElementPtr child = ZaDgElement::cast(it->item().stub() ? it->item().stub()->object() : nullptr);
    if (!child.isNull()) children.push_back(child);
  }
  return children;
}
}  // namespace

void ZaDgDatabaseImpl::addChildren(ZaDgDatabase* database, ZaDgElement* parent,
                                   const std::vector<ZaDgElementPtr>& children) {
  auto* complex = static_cast<CDGComplexGeneral*>(parent->impl());
  // The components leave their private stubs and become resident, then
  // the resident parent takes them as its own.
  for (const ZaDgElementPtr& child : children) child->impl()->setElementId(ZaDgElementId());
  complex->releaseNonDbroIds();
  for (const ZaDgElementPtr& child : children) {
    child->impl()->setOwnDatabase(database);
    addElement(database, child.get(), ZaDbHandle(), false);
    complex->add(child.get());
  }
}

ZaDgElementId ZaDgDatabaseImpl::addElement(ZaDgDatabase* database, ZaDgElement* element, const ZaDbHandle& handle,
                                          bool keepChildrenOut) {
  if (!database) throw ZaError(eNoDatabase);
  if (!element) return ZaDgElementId();
  ZaDgElementImpl* record = element->impl();
  if (record->isDBRO()) throw ZaError(eAlreadyInDb);
  ZaDgDatabaseImpl* self = database->dbImpl();
  ZaDbHandle chosen = handle;
  if (chosen.isNull() && self->m_uniqueIdPriority) chosen = ZaDbHandle(record->getUniqueId());
  std::vector<ZaDgElementPtr> children = keepChildrenOut ? std::vector<ZaDgElementPtr>() : nonResidentChildren(record);
  auto* stub = static_cast<ZaDgStub*>(self->addToTree(database, chosen));
  stub->bindObject(element);
  if (auto* general = dynamic_cast<CDGElementGeneral*>(record)) general->setUniqueId(std::uint64_t(stub->handle()));
  if (!children.empty()) self->addChildren(database, element, children);
  return ZaDgElementId(stub);
}

ZaDgElementId ZaDgDatabaseImpl::getElementId(const ZaDgDatabase* database, const ZaDbHandle& handle, bool create) {
  if (!database || handle.isNull()) return ZaDgElementId();
  ZaDgDatabaseImpl* self = database->dbImpl();
  if (ZaDbStub* stub = self->m_handleTree->getObjectId(handle)) return ZaDgElementId(stub);
  if (!create) return ZaDgElementId();
  return ZaDgElementId(self->m_handleTree->addObject(const_cast<ZaDgDatabase*>(database), handle));
}

ZaSmartPtr<ZaDgDesignFileHeader> ZaDgDatabaseImpl::getFileHeader(ZaDg::OpenMode mode) const {
  if (m_designFileHeaderId.isNull()) return ZaSmartPtr<ZaDgDesignFileHeader>();
  ZaDgElementPtr element = m_designFileHeaderId.openObject(mode);
  if (element.isNull()) return ZaSmartPtr<ZaDgDesignFileHeader>();
  ZaSmartPtr<ZaDgDesignFileHeader> header = ZaDgDesignFileHeader::cast(element.get());
  if (header.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgDesignFileHeader::desc());
  return header;
}

std::int32_t ZaDgDatabaseImpl::SetWorkingUnit(ZaDgModel::WorkingUnit unit) {
  for (const ZaArray<ZaDgElementId>* table : {&models(), &modelsExt()}) {
    for (const ZaDgElementId& id : *table) {
      if (id.isErased()) continue;
      ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
      if (CDGModel* model = zadgModelImpl(element.get())) model->SetWorkingUnit(unit);
    }
  }
  m_workingUnit = unit;
  return 0;
}

bool ZaDgDatabaseImpl::SetWorkingUnitMT(ZaDgModel::WorkingUnit) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return false;
  ZaRxModulePtr pool = linker->loadApp(L"ThreadPool", true);
  if (pool.isNull()) return false;
  // TODO-INTEGRATION: waits for the thread-pool service and the scaling of
  // element records by worker atoms; until then the single-threaded switch
  // does the work.
  return false;
}

void ZaDgDatabaseImpl::readNamedObjects(ZaDgFile* file) {
  if (!file) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDgBlock> found = file->getSubBlockByName(szNonModelStorage);
  if (found.isNull()) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDgElementBlock> block = ZaDgElementBlock::cast(found.get());
  if (block.isNull()) throw ZaError_NotThatKindOfClass(found->isA(), ZaDgElementBlock::desc());
  ZaSmartPtr<ZaDgBlock> xfound = file->getSubBlockByName(szNonModelAStorage);
  ZaSmartPtr<ZaDgXAttributeBlock> xblock;
  if (!xfound.isNull()) {
    xblock = ZaDgXAttributeBlock::cast(xfound.get());
    if (xblock.isNull()) throw ZaError_NotThatKindOfClass(xfound->isA(), ZaDgXAttributeBlock::desc());
  }
  m_unassignedLevelTables.clear();
  auto* database = static_cast<ZaDgDatabase*>(ownDatabase());
  ZaArray<ZaDgElementId> container;
  for (std::uint32_t i = 0; i < block->getSubChunkCount(); ++i) {
    ZaSmartPtr<ZaDgElementChunk> chunk = ZaDgElementChunk::cast(block->getSubChunkByIndex(i).get());
    if (chunk.isNull()) continue;
    ZaSmartPtr<ZaDgChunk> xchunk = xblock.isNull() ? ZaSmartPtr<ZaDgChunk>() : xblock->getSubChunkByName(chunk->getName());
    chunk->setXAttributeChunk(xchunk.get());
    zadgBuildStructuredArray(chunk.get(), container, nullptr, database);
  }
  for (const ZaDgElementId& id : container) {
    if (id.isErased() || fileUnloadedNamedObject(id)) continue;
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    if (!element.isNull()) fileNamedObject(id, element.get());
  }
  processXAttributes();
}

bool ZaDgDatabaseImpl::fileUnloadedNamedObject(const ZaDgElementId& id) {
  ZaDbStub* stub = id.stub();
  auto* resolver = dynamic_cast<ZaDgElementResolver*>(stub ? stub->object() : nullptr);
  if (!resolver) return false;
  auto* database = static_cast<ZaDgDatabase*>(ownDatabase());
  switch (resolver->getRecordType()) {
    case 34: {
      zadgSharedCellDefinitionTable(database)->list()->addUnloaded(id, resolver->getName());
      return true;
    }
    case 66:
    case 107:
      nonModelElements().append(id);
      return true;
    case 98:
      zadgNamedViewTable(database)->impl()->ids().append(id);
      return true;
    default:
      return false;
  }
}

void ZaDgDatabaseImpl::processXAttributes() {
  // A file without a header element gets a new one.
  if (m_designFileHeaderId.isNull()) {
    if (!ZaDgDesignFileHeader::desc()) throw ZaError(eNotInitializedYet);
    ZaDgElementPtr header = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
    m_designFileHeaderId = static_cast<ZaDgDatabase*>(ownDatabase())->addZaDgElement(header.get());
  }
  zadgLoadExtendedColors(static_cast<ZaDgDatabase*>(ownDatabase()));
  // TODO-INTEGRATION: waits for the material table and its assignments by
  // level and colour.
}

void ZaDgDatabaseImpl::fileNamedObject(const ZaDgElementId& id, ZaDgElement* element) {
  // TODO-INTEGRATION: waits for the tag definition set, element template,
  // link set, print style, colour book, environment map and prototype
  // element tables: until they exist, those elements stay non-model
  // elements.
  if (zadgFileViewElement(static_cast<ZaDgDatabase*>(ownDatabase()), element)) return;
  if (zadgFileSharedCellDefinition(static_cast<ZaDgDatabase*>(ownDatabase()), element)) return;
  switch (element->getElementType()) {
    case 9:
      m_designFileHeaderId = id;
      return;
    case 5:
      if (element->getElementSubType() == 1) {
        m_colorTableId = id;
        return;
      }
      break;
    case 96:
      if (fileTable(id, element)) return;
      break;
    default:
      break;
  }
  m_nonModelCollection->collection()->add(element);
}

// Each table read replaces the one held, the last of a kind in the file
// winning, and becomes the database's copy.
bool ZaDgDatabaseImpl::fileTable(const ZaDgElementId& id, ZaDgElement* element) {
  auto* database = static_cast<ZaDgDatabase*>(ownDatabase());
  switch (element->getElementSubType()) {
    case 1:
      // A table its class could not read (kept as a proxy) stays a
      // non-model element, as every table kind does.
      if (isProxy(element)) return false;
      fileLevelTable(id, element);
      return true;
    case 2:
    case 3:
      return fileFontOrStyleTable(element);
    case 7:
      return zadgFileLineStyleTable(database, element);
    case 9:
      if (ZaDgDictionaryTable::cast(element).isNull()) return false;
      m_dictionaryCollection->collection()->add(element);
      return true;
    case 10: {
      ZaSmartPtr<ZaDgRegAppTable> table = ZaDgRegAppTable::cast(element);
      if (table.isNull() && isProxy(element)) return false;
      if (table.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgRegAppTable::desc());
      m_regAppTable = table;
      ETable::registerDatabaseCopy(table.get());
      return true;
    }
    case 19:
      return zadgFileLevelMaskIndexTable(database, element);
    default:
      // TODO-INTEGRATION: waits for the level filter (4), dimension style
      // (5), multiline style (6), line style definition (8) and material
      // (18) tables: until their classes exist, those tables stay non-model
      // elements.
      return false;
  }
}

void ZaDgDatabaseImpl::fileLevelTable(const ZaDgElementId& id, ZaDgElement* element) {
  ZaSmartPtr<ZaDgLevelTable> table = ZaDgLevelTable::cast(element);
  if (table.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTable::desc());
  auto* record = static_cast<CDGLevelTable*>(table->impl());
  // The records were registered as they were added, before their fields
  // were read: the entry ids are known now.
  record->resetCache();
  if (!record->isXrefOverride()) {
    m_levelTable = table;
    ETable::registerDatabaseCopy(table.get());
    return;
  }
  auto* database = static_cast<ZaDgDatabase*>(ownDatabase());
  // An attachment named by the table itself keeps the first table read
  // for it; one reached through the table's path linkage takes the last.
  // A later table naming the same attachment stays unassigned, as one
  // whose attachment is unknown: kept with the non-model elements, it is
  // neither lost nor bound.
  const ZaDgElementId own = getElementId(database, ZaDbHandle(record->attachmentHandle()), false);
  if (!own.isNull() && m_referenceLevelTables.emplace(own, table).second) return;
  const ZaDgElementId linked =
      own.isNull() ? getElementId(database, ZaDbHandle(record->getAttachmentHandleFromLinkage(database)), false)
                   : ZaDgElementId();
  if (!linked.isNull()) {
    m_referenceLevelTables[linked] = table;
    return;
  }
  m_nonModelCollection->collection()->add(element);
  m_unassignedLevelTables.append(id);
}

// The text style table then takes its default style from its XAttribute.
bool ZaDgDatabaseImpl::fileFontOrStyleTable(ZaDgElement* element) {
  const std::uint32_t subtype = element->getElementSubType();
  ZaSmartPtr<ZaDgTable>& held = subtype == 2 ? m_fontTable : m_textStyleTable;
  ZaSmartPtr<ZaDgTable> table = ZaDgTable::cast(element);
  EUniqueNameTable* names = table.isNull() ? nullptr : dynamic_cast<EUniqueNameTable*>(table->impl());
  if (!names) return false;
  names->resetCache();
  held = table;
  ETable::registerDatabaseCopy(table.get());
  if (subtype == 3) zadgTextStyleTableLoaded(table.get());
  return true;
}

ZaSmartPtr<ZaDgLevelTable> ZaDgDatabaseImpl::getLevelTableForxRef(const ZaDgElementId& attachmentId) const {
  const auto kept = m_referenceLevelTables.find(attachmentId);
  return kept == m_referenceLevelTables.end() ? ZaSmartPtr<ZaDgLevelTable>() : kept->second;
}

ZaDgElementId ZaDgDatabaseImpl::getPartialLoadingXRefPath(const ZaString& path) const {
  const auto cached = m_partialLoadingXRefPaths.find(path);
  return cached == m_partialLoadingXRefPaths.end() ? ZaDgElementId() : cached->second;
}

void ZaDgDatabaseImpl::bindUnassignedLevelTables(ZaDgDatabase* database) {
  for (std::uint32_t i = 0; i < m_unassignedLevelTables.length();) {
    const ZaDgElementId id = m_unassignedLevelTables[i];
    ZaDbStub* stub = id.stub();
    ZaSmartPtr<ZaDgLevelTable> table;
    if (stub && !stub->hasFlag(ZaDbStub::kStubLeftOnDisk)) table = ZaDgLevelTable::cast(id.openObject(ZaDg::kForRead).get());
    ZaDgElementId attachment;
    if (!table.isNull()) {
      auto* record = static_cast<CDGLevelTable*>(table->impl());
      attachment = getElementId(database, ZaDbHandle(record->attachmentHandle()), false);
      if (attachment.isNull())
        attachment = getElementId(database, ZaDbHandle(record->getAttachmentHandleFromLinkage(database)), false);
    }
    if (attachment.isNull() || m_referenceLevelTables.count(attachment)) {
      ++i;
      continue;
    }
    m_referenceLevelTables.emplace(attachment, table);
    m_unassignedLevelTables.removeAt(i);
    nonModelElements().remove(id);
  }
}

void ZaDgDatabaseImpl::loadingComplete(ZaDgDatabase* database, bool, bool) {
  bindUnassignedLevelTables(database);
  mergeDictionaryTablesToTree(database);
  // The models come from the file in units of resolution.
  m_workingUnit = ZaDgModel::kWuUnitOfResolution;
  // The models list the view groups and named views read for them.
  if (m_modelTable.isNull()) return;
  for (ZaDgElementIteratorPtr it = m_modelTable->createIterator(); !it->done(); it->step())
    if (CDGModel* model = zadgModelImpl(it->item().openObject(ZaDg::kForWrite).get())) model->bindViewsAfterLoading();
}
