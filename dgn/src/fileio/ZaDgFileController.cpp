// Reading a V8 file's block tree into a DGN database: the root streams, the
// models of both model storages with their element chunks in number order,
// then the named objects.
#include "dgn/fileio/ZaDgFileController.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgElementLoading.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/rx/ZaError.h"

// Loads a V8 file into the database the controller was given, and keeps the list of element
// resolvers that loading threads draw from. setDatabase must come before readFile, which registers
// the controller in the database, reads the root streams, then the models, then the named objects.
// Models come from the file's index when it is usable, else from the storages themselves, and both
// ways meet in loadModelSpace, which adds the model and hands its element chunks on in number
// order. After a partial load the controller stays registered, because resolvers find their chunks
// through it.
ZA_CONS_DEFINE_MEMBERS(ZaDgFilerController, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDgn8FileController, ZaDgFilerController)

namespace {
/// One element chunk of a block and the number its name carries.
struct ZaDgModelChunkIndexNamePair {
  ZaString name;
  std::int32_t number;
};

// Only the numbers are compared; pairs with equal numbers rely on the stable sort for their order.
bool compareChunkPairs(const ZaDgModelChunkIndexNamePair& a, const ZaDgModelChunkIndexNamePair& b) {
  return a.number < b.number;
}

// Drops the first character and reads the decimal digits after it: "X12" gives 12, while "X" or a
// name without digits there gives 0.
std::int32_t chunkNumber(const ZaString& name) {
  std::wstring text(name.c_str());
  if (text.size() < 2) return 0;
  std::string narrow(text.begin() + 1, text.end());
  // A character outside ASCII becomes a question mark, which ends the number instead of being
  // narrowed into some other character.
  for (char& c : narrow)
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  return std::int32_t(std::strtol(narrow.c_str(), nullptr, 10));
}

/// The sub-block of that name as `T`; null when missing, the wrong-class
/// error when it is another kind of block.
template <class T>
ZaSmartPtr<T> typedSubBlock(ZaDgBlock* parent, const ZaString& name) {
  ZaSmartPtr<ZaDgBlock> found = parent->getSubBlockByName(name);
  if (found.isNull()) return ZaSmartPtr<T>();
  ZaSmartPtr<T> typed = T::cast(found.get());
  if (typed.isNull()) throw ZaError_NotThatKindOfClass(found->isA(), T::desc());
  return typed;
}
}  // namespace

ZaDgFilerController::~ZaDgFilerController() {
  if (m_pMeter && m_pDatabase && m_pDatabase->appServices()) m_pDatabase->appServices()->releaseProgressMeter(m_pMeter);
}

void ZaDgFilerController::setDatabase(ZaDgDatabase* database) {
  // The old meter goes back to the services of the database it came from, so this must happen
  // before m_pDatabase changes. With a null database the controller is left without a meter.
  if (m_pMeter && m_pDatabase && m_pDatabase->appServices()) m_pDatabase->appServices()->releaseProgressMeter(m_pMeter);
  m_pMeter = nullptr;
  m_pDatabase = database;
  if (database && database->appServices()) m_pMeter = database->appServices()->newProgressMeter();
}

ZaDgElementId ZaDgFilerController::getElementResolver(std::uint32_t index) const {
  // An index past the end gives a null id, which is how getNextResolverId tells its callers that
  // the list is used up.
  return index < m_resolvers.length() ? m_resolvers[index] : ZaDgElementId();
}

void ZaDgFilerController::clearResolvers() {
  m_resolvers.clear();
  // The counter restarts with the list; otherwise the first ids of the next list would be skipped.
  m_nextResolver = 0;
}

ZaDgElementId ZaDgFilerController::getNextResolverId() {
  // Taking the index and advancing the counter is one step, so two threads do not get the same
  // entry.
  std::uint32_t index = m_nextResolver.fetch_add(1);
  return getElementResolver(index);
}

ZaDgFile* ZaDgn8FileController::getFile() const { return static_cast<ZaDgFile*>(m_file.get()); }

void ZaDgn8FileController::setFile(ZaDgFile* file) { m_file = file; }

void ZaDgn8FileController::readFile(ZaDgFile* file, bool partial) {
  if (!file) throw ZaError(eNullObjectPointer);
  if (!m_pDatabase) throw ZaError(eNoDatabase);
  ZaDgDatabaseImpl* db = m_pDatabase->dbImpl();
  // Registered before anything is read, so that filers created for this database during the load
  // can find the controller.
  db->m_fileController = this;
  m_multiThreaded = db->m_multiThreadedLoading;
  m_partial = partial;
  m_file = file;
  if (partial || m_multiThreaded) unzipAndMarkFile(file, m_multiThreaded, 1);
  if (m_pMeter) {
    m_pMeter->start(ZaString(L"Loading DGN file..."));
    m_pMeter->setLimit(int(file->getElementsCount()));
  }
  // Files with this storage hold element chunks that are not plain zlib.
  if (!file->getSubBlockByName(szDgnULCStream).isNull()) {
    // The throw skips the stop at the end of the method, so the meter is stopped here.
    if (m_pMeter) m_pMeter->stop();
    throw ZaError(eSecErrorEncryptingData);
  }
  db->m_headerData.read(file);
  db->m_sessionInformation.read(file);
  db->m_summaryInformation->read(file);
  db->m_documentSummaryInformation->read(file);
  db->m_manifest.read(file);
  loadModelSpaces(file);
  db->readNamedObjects(file);
  // Multithreaded loading takes precedence: a load that is both partial and multithreaded goes
  // this way.
  if (m_multiThreaded) mtLoadEntities(1);
  else if (partial) stLoadEntities();
  // After a partial load, elements still in their chunks need the controller to be restored; a
  // full load has no such need and lets go of it.
  if (!partial) db->m_fileController = ZaRxObjectPtr();
  if (m_pMeter) m_pMeter->stop();
}

void ZaDgn8FileController::loadModelSpaces(ZaDgFile* file) {
  if (!file) throw ZaError(eNullObjectPointer);
  CDGModelsList* list = m_pDatabase->dbImpl()->modelTable()->list();
  // Starting from a failure code makes a missing index block or stream take the same path as an
  // unreadable index.
  ZaResult index = eInvalidInput;
  ZaSmartPtr<ZaDgBlock> indexBlock = file->getSubBlockByName(szDesignFileIndexStorage);
  if (!indexBlock.isNull()) {
    ZaSmartPtr<ZaDgChunk> chunk = indexBlock->getSubChunkByName(szDesignFileIndexStream);
    // An index that does not read is no error: the storages tell.
    try {
      if (!chunk.isNull()) index = list->LoadTable(chunk.get());
    } catch (const ZaError&) {
      index = eInvalidInput;
      // Models listed before the error are dropped, so a half-read index leaves nothing behind.
      list->loadedModels().clear();
    }
  }
  // An index that reads well but lists no model also falls back to the storages. The extended
  // storage is read by walking its blocks in either case.
  if (index == eOk && !list->loadedModels().empty()) loadIndexedModels(file, list->loadedModels());
  else loadModelTable(file, false);
  list->loadedModels().clear();
  loadModelTable(file, true);
}

void ZaDgn8FileController::loadIndexedModels(ZaDgFile* file, const std::vector<ZaDgModelPtr>& listed) {
  ZaSmartPtr<ZaDgBlock> models = file->getSubBlockByName(szModelRootStorage);
  if (models.isNull()) return;
  for (const ZaDgModelPtr& model : listed) {
    if (model.isNull()) continue;
    ZaSmartPtr<ZaDgBlock> block = models->getSubBlockByName(zadgModelImpl(model.get())->getModelBlockName());
    // A listed model without a storage is not added.
    if (block.isNull()) continue;
    loadModelSpace(block.get(), model.get());
    // The id is taken after loadModelSpace, because that call is what adds the model to the
    // database.
    m_pDatabase->dbImpl()->models().append(model->elementId());
  }
}

void ZaDgn8FileController::loadModelTable(ZaDgBlock* root, bool extended) {
  ZaSmartPtr<ZaDgBlock> models = root->getSubBlockByName(extended ? szModelRootStorageExt : szModelRootStorage);
  if (models.isNull()) return;
  ZaDgDatabaseImpl* db = m_pDatabase->dbImpl();
  for (std::uint32_t i = 0; i < models->getSubBlockCount(); ++i) {
    ZaSmartPtr<ZaDgBlock> block = models->getSubBlockByIndex(i);
    if (!ZaDgModel::desc()) throw ZaError(eNotInitializedYet);
    ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    if (model.isNull()) throw ZaError_NotThatKindOfClass(ZaDgModel::desc(), ZaDgModel::desc());
    // These defaults are set before the header is read and stand when the storage has no header
    // stream.
    model->setModelIs3dFlag(false);
    model->setName(ZaString(L"Model"));
    if (model->impl()->isDBRO()) throw ZaError(eAlreadyInDb);
    model->impl()->setOwnDatabase(m_pDatabase);
    loadModelSpace(block.get(), model.get());
    zadgModelImpl(model.get())->setModelEntryId(block->getName());
    (extended ? db->modelsExt() : db->models()).append(model->elementId());
  }
}

void ZaDgn8FileController::loadModelSpace(ZaDgBlock* modelBlock, ZaDgModel* model) {
  if (!modelBlock || !model) throw ZaError(eNullObjectPointer);
  CDGModel* record = zadgModelImpl(model);
  ZaSmartPtr<ZaDgChunk> header = modelBlock->getSubChunkByName(szModelHeaderStream);
  if (!header.isNull()) record->LoadModelHeaderInformation(header.get());
  // The header is read first so that the handle passed here is the one the record holds after it.
  ZaDgDatabaseImpl::addElement(m_pDatabase, model, ZaDbHandle(record->m_modelHandle), false);
  // Rows are graphic and control elements; columns are the element storage and its XAttribute
  // storage. A missing XAttribute storage is passed on as null, a missing element storage skips
  // the row.
  const ZaString* names[2][2] = {{&szGraphicElementsStorage, &szGraphicElementsAStorage},
                                 {&szControlElementsStorage, &szControlElementsAStorage}};
  for (int control = 0; control < 2; ++control) {
    ZaSmartPtr<ZaDgElementBlock> elements = typedSubBlock<ZaDgElementBlock>(modelBlock, *names[control][0]);
    ZaSmartPtr<ZaDgXAttributeBlock> xattributes = typedSubBlock<ZaDgXAttributeBlock>(modelBlock, *names[control][1]);
    if (!elements.isNull()) addEntitiesToModel(elements.get(), xattributes.get(), record, control == 1);
  }
  // Loading went through the same record that edits use, so the new and modified marks are cleared
  // to keep a freshly read model from counting as changed.
  record->setFlag(ZaDgElementFlags::kNewObject, false);
  record->setModified(false);
  record->setRangeModifiedFlag(false);
  model->elementId().stub()->setFlag(ZaDbStub::kStubSameOnDisk, true);
}

void ZaDgn8FileController::addEntitiesToModel(ZaDgElementBlock* elements, ZaDgXAttributeBlock* xattributes,
                                              CDGModel* model, bool control) {
  if (!elements || !model) throw ZaError(eNullObjectPointer);
  std::vector<ZaDgModelChunkIndexNamePair> pairs;
  for (std::uint32_t i = 0; i < elements->getSubChunkCount(); ++i) {
    ZaSmartPtr<ZaDgChunk> chunk = elements->getSubChunkByIndex(i);
    if (ZaDgElementChunk::cast(chunk.get()).isNull()) continue;
    pairs.push_back({chunk->getName(), chunkNumber(chunk->getName())});
  }
  // Order by number differs from order by name: as text, 10 would come before 2. The stable sort
  // keeps storage order for equal numbers, such as names that both give 0.
  std::stable_sort(pairs.begin(), pairs.end(), compareChunkPairs);
  for (const ZaDgModelChunkIndexNamePair& pair : pairs) {
    ZaSmartPtr<ZaDgElementChunk> chunk = ZaDgElementChunk::cast(elements->getSubChunkByName(pair.name).get());
    if (chunk.isNull()) continue;
    // An element chunk and its XAttribute chunk are matched by having the same name in their two
    // blocks.
    if (xattributes) chunk->setXAttributeChunk(xattributes->getSubChunkByName(pair.name).get());
    // Resolvers are collected only for graphic elements of a partial load; control elements pass
    // null.
    zadgBuildStructuredArray(chunk.get(), control ? model->m_controlIds : model->m_graphicIds, model, m_pDatabase,
                             m_partial && !control ? &m_resolvers : nullptr);
    // This relies on the sort above: chunks numbered after the last one are ignored.
    if (chunk->isLastChunk()) break;
  }
}
