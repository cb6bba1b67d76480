// The DGN database object: construction with its own stub, the reference
// count and end of life, element addition, and reading design files.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/views/ZaDgViewGroup.h"

#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/module/ZaDgServices.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
// Runs the life of a DGN database, hands out its tables and reads design files into it. The
// constructor makes the database's own stub, which accounts for one reference, so release starts
// the end of life when the count falls to one. Both read methods set the loading flags, try the
// newer file format first, fall back to the V7 module and finish in completeRead. The dictionary
// and the table of registered applications are made on the first opening for write, and new
// elements enter through addZaDgElement.
ZaRxObjectPtr makeDatabase() { return ZaRxObjectPtr(new ZaDgDatabase(), kZaRxObjAttach); }

/// Sets the loading flags for a read and clears them when it ends.
class LoadingScope {
 public:
  LoadingScope(ZaDgDatabaseImpl* db, bool partial) : m_db(db) {
    db->m_fileLoading = true;
    db->m_partialLoading = partial;
    db->m_ecSchemaAudited = false;
  }
  // Runs when a read throws as well, so a failed read does not leave the database marked as
  // loading.
  ~LoadingScope() { m_db->m_multiThreadedLoading = m_db->m_fileLoading = m_db->m_partialLoading = false; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  ZaDgDatabaseImpl* m_db;
};
}  // namespace

ZA_DG_DEFINE_ELEMENT_CLASS(ZaDgDatabase, ZaDgElement, 0xFFFF, 0xFF, &makeDatabase)

ZaDgDatabase* zadgDatabaseOf(ZaRxObject* database) {
  // Adds no reference, so the result is valid only as long as the caller's pointer is.
  return database && database->isKindOf(ZaDgDatabase::desc()) ? static_cast<ZaDgDatabase*>(database) : nullptr;
}

ZaDgDatabase::ZaDgDatabase() : ZaDgElement(new ZaDgDatabaseImpl()) {
  ZaDgDatabaseImpl* db = dbImpl();
  // The database has no parent database to give it a stub, so it makes its own, with all 64 bits
  // of the handle set.
  auto* stub = new ZaDgStub(this, ZaDbHandle(~std::uint64_t(0)));
  stub->setObject(this);
  db->m_databaseStubId = ZaDgElementId(stub);
  db->setTransactionContext(-1, -1);
  // The database is its own owner, so asking it for its database leads back to itself.
  db->setOwnDatabase(this);
  // The collection is the database's own and gets no element id.
  db->nonModelCollection() = ZaDgNonModelElementCollection::cast(
      zadgNewObjectWithImpl<ZaDgNonModelElementCollection, ZaDgNonModelElementCollectionImpl>().get());
  // The owner is set directly, since the collection does not pass through addZaDgElement.
  db->nonModelCollection()->impl()->setOwnDatabase(this);
  db->dictionaryCollection() = ZaDgNonModelElementCollection::cast(
      zadgNewObjectWithImpl<ZaDgNonModelElementCollection, ZaDgNonModelElementCollectionImpl>().get());
  db->dictionaryCollection()->impl()->setOwnDatabase(this);
  for (ZaSmartPtr<ZaDgModelTable>* table : {&db->modelTable(), &db->modelTableExt()}) {
    *table = ZaDgModelTable::cast(zadgNewObjectWithImpl<ZaDgModelTable, CDGModelsList>().get());
    (*table)->impl()->setOwnDatabase(this);
  }
}

ZaDgModelTablePtr ZaDgDatabase::getModelTable() const { return dbImpl()->modelTable(); }

ZaDgModelTablePtr ZaDgDatabase::getModelTableExt() const { return dbImpl()->modelTableExt(); }

ZaDgViewGroupTablePtr ZaDgDatabase::getViewGroupTable() { return zadgViewGroupTable(this); }

ZaDgNamedViewTablePtr ZaDgDatabase::getNamedViewTable() { return zadgNamedViewTable(this); }

ZaDgNonModelElementCollectionPtr ZaDgDatabase::getNonModelElementCollection() const {
  return dbImpl()->nonModelCollection();
}

ZaDgDatabase::~ZaDgDatabase() {
  // The file controller hands its progress meter back through this
  // database's host services: it goes while the database is still whole.
  if (m_pImpl) dbImpl()->m_fileController = ZaRxObjectPtr();
}

// The count lives in the implementation object, so that object has to exist for as long as
// references are counted.
void ZaDgDatabase::addRef() { m_pImpl->refs().fetch_add(1); }

int ZaDgDatabase::numRefs() const { return m_pImpl->numRefs(); }

void ZaDgDatabase::release() {
  // fetch_sub returns the count before the change, so 3 gives left = 2. Working from this one
  // result keeps two threads from both seeing the same final count.
  std::int32_t left = m_pImpl->refs().fetch_sub(1) - 1;
  if (left == 0) {
    try {
      // An error thrown by a listener is swallowed, so that the delete still takes place.
      fireGoodbye();
    } catch (...) {
    }
    delete this;  // a database whose stub is already gone
    return;
  }
  // A higher count means that somebody besides the stub still holds the database.
  if (left != 1) return;
  // Only the own stub's reference is left: the stub goes, taking it along.
  ZaDgDatabaseImpl* db = dbImpl();
  // The stub is read out before the id is cleared, as the id is the way to reach it.
  ZaDbStub* stub = db->m_databaseStubId.stub();
  db->m_databaseStubId = ZaDgElementId();
  if (stub) {
    // The stub gives up the database before it is deleted, since the database is still needed for
    // the notifications.
    stub->takeObject();
    // Lowers the count from 1 to 0 directly. A call to release would reach the branch for 0 and
    // delete the database too early.
    m_pImpl->refs().fetch_sub(1);
    delete stub;
  }
  // Release runs from destructors of holding pointers: a failing reactor
  // ends the notifications and goes no further.
  db->setOpenMode(ZaDg::kForRead);
  try {
    if (ZaSmartPtr<ZaDgRxEventImpl> event = zadgRxEventImpl()) event->fire_databaseToBeDestroyed(this);
    fireGoodbye();
  } catch (...) {
  }
  // The read mode was set for the listeners; it is taken back before the delete.
  db->setOpenMode(ZaDg::kNotOpen);
  db->setTransactionContext(-1, -1);
  delete this;
}

void ZaDgDatabase::initialize(bool) {
  // Checked first, so that a database without host services is left untouched.
  if (!appServices()) throw ZaError(eInvalidContext);
  // TODO-INTEGRATION: waits for the default tables and elements that a new
  // database receives; the named objects take what there is.
  dbImpl()->initializeNamedObjects(this);
}

ZaDgElementId ZaDgDatabase::addZaDgElement(ZaDgElement* element, const ZaDgElementId& ownerId, const ZaDbHandle& handle) {
  if (!element) return ZaDgElementId();
  // Adding an element a second time to this database gives a null id, while one that belongs to
  // another database throws.
  if (element->isDBRO() && element->database() == this) return ZaDgElementId();
  if (element->isDBRO()) throw ZaError(eAlreadyInDb);
  ZaDgElementId id = ZaDgDatabaseImpl::addElement(this, element, handle, false);
  dbImpl()->m_stateFlags |= 0x4;
  element->impl()->setTransactionContext(numActiveTransactions(), element->impl()->transactionContext(1));
  // The owner is set once the element is in the database; the id returned is that of the element,
  // not of the owner.
  element->setOwnerId(ownerId);
  return id;
}

ZaDgElementId ZaDgDatabase::getElementId(const ZaDbHandle& handle) const {
  return ZaDgDatabaseImpl::getElementId(this, handle, false);
}

std::uint32_t ZaDgDatabase::getOriginalFileVersion(std::uint32_t* minor) const {
  if (minor) *minor = dbImpl()->m_originalMinorVersion;
  return dbImpl()->m_originalMajorVersion;
}

// The header stores an entry id, not an element id, so each model is opened for reading until one
// has that number. The cost grows with the number of models, and no match gives a null id.
ZaDgElementId ZaDgDatabase::getActiveModelId() const {
  ZaDgDesignFileHeaderPtr header = dbImpl()->getFileHeader(ZaDg::kForRead);
  if (header.isNull()) return ZaDgElementId();
  std::uint32_t entryId = header->getActiveModelIndex();
  for (const ZaDgElementId& id : dbImpl()->models()) {
    ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
    if (!model.isNull() && model->getEntryId() == entryId) return id;
  }
  return ZaDgElementId();
}

// If the stored entry id leads to no model, the first model of the table takes its place and its
// entry id is stored. A call that looks like a plain query can thus change the header data.
ZaDgElementId ZaDgDatabase::getDefaultModelId() {
  ZaDgModelTablePtr table = getModelTable();
  const ZaDgElementId named = table->getAt(std::uint32_t(dbImpl()->m_headerData.getDefaultModelID()));
  if (!named.isNull()) return named;
  ZaDgElementIteratorPtr first = table->createIterator();
  if (first->done()) return ZaDgElementId();
  ZaDgModelPtr model = ZaDgModel::cast(first->item().safeOpenObject(ZaDg::kForRead).get());
  if (model.isNull()) return ZaDgElementId();
  dbImpl()->m_headerData.setDefaultModelID(std::int32_t(model->getEntryId()));
  return first->item();
}

bool ZaDgDatabase::setDefaultModelId(const ZaDgElementId& modelId) {
  ZaDgElementPtr element = modelId.safeOpenObject(ZaDg::kForRead);
  if (element.isNull()) return false;
  ZaDgModelPtr model = ZaDgModel::cast(element.get());
  // Thrown before the header data changes, so a wrong id leaves the old default in place.
  if (model.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgModel::desc());
  dbImpl()->m_headerData.setDefaultModelID(std::int32_t(model->getEntryId()));
  return true;
}

std::uint32_t ZaDgDatabase::getActiveLevelEntryId() const {
  ZaDgDesignFileHeaderPtr header = dbImpl()->getFileHeader(ZaDg::kForRead);
  // Without a header the result is 0, which a caller cannot tell from a stored entry id of 0.
  return header.isNull() ? 0 : header->getActiveLevelEntryId();
}

void ZaDgDatabase::setMultiThreadedMode(std::int32_t mode) {
  ZaDgDatabaseImpl* db = dbImpl();
  // Setting the same mode again does nothing, so the pool is not initialised twice in a row.
  if (mode == db->m_multiThreadedMode) return;
  // TODO-INTEGRATION: waits for the referenced databases the mode is passed
  // on to.
  if (mode == 2) db->mutexPool().initialize();
  // Stored after the pool has been set up: if that throws, the old mode stays in force.
  db->m_multiThreadedMode = mode;
  db->m_multiThreadedLoading = false;
}

void ZaDgDatabase::readFile(const ZaString& path, int, bool partial) {
  ZaDgDatabaseImpl* db = dbImpl();
  // The scope ends with the method, so the loading flags stay set through completeRead on both
  // paths.
  LoadingScope scope(db, partial);
  db->m_fileName = path;
  // Loading with worker threads needs the "ThreadPool" module, which no
  // module of this system provides.
  db->m_multiThreadedLoading = false;
  ZaSmartPtr<ZaDgFile> file = ZaDgFile::createFromFile(path, false, partial, partial);
  if (file.isNull()) {
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    ZaRxModulePtr v7 = linker ? linker->loadApp(L"VN_Dgn7IO", true) : ZaRxModulePtr();
    // A missing linker, a module that does not load and a module of another class all give a null
    // reader, and the next line turns them into one error.
    auto* reader = dynamic_cast<ZaDgn7IOModule*>(v7.get());
    if (!reader) throw ZaError_FileNotFound(ZaString(L"VN_Dgn7IO"));
    // Not a compound file: a V7 design file, read into this database.
    reader->readFile(this, path);
    // The V7 path ends in the same completion step, so listeners get the same events for both
    // formats.
    completeRead(path, partial, true);
    return;
  }
  ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
  controller->setDatabase(this);
  controller->readFile(file.get(), partial);
  // The controller is let go before the completion events reach listeners.
  controller = ZaSmartPtr<ZaDgn8FileController>();
  completeRead(path, partial, true);
}

void ZaDgDatabase::readFromStream(ZaStreamBuf* stream, int, bool partial) {
  ZaDgDatabaseImpl* db = dbImpl();
  LoadingScope scope(db, partial);
  // Reading from a stream runs in mode 0. The mode is still 0 afterwards; a mode set before the
  // call does not come back.
  setMultiThreadedMode(0);
  ZaSmartPtr<ZaDgFile> file = ZaDgFile::createFromStream(stream, false, partial);
  if (file.isNull()) {
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    ZaRxModulePtr v7 = linker ? linker->loadApp(L"VN_Dgn7IO", true) : ZaRxModulePtr();
    auto* reader = dynamic_cast<ZaDgn7IOModule*>(v7.get());
    if (!reader || !stream) throw ZaError_FileNotFound(ZaString(L"VN_Dgn7IO"));
    // Shares the stream with the caller for the time of the read, because the V7 reader is given a
    // smart pointer.
    ZaSmartPtr<ZaStreamBuf> held(stream);
    reader->readFile(this, held);
    completeRead(ZaString(), false, false);
    setMultiThreadedMode(0);
    return;
  }
  ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
  controller->setDatabase(this);
  controller->readFile(file.get(), false);
  controller = ZaSmartPtr<ZaDgn8FileController>();
  // A stream has no path, so the event for an opened file is left out; the one for completed
  // opening is still sent.
  completeRead(ZaString(), false, false);
  setMultiThreadedMode(0);
}

void ZaDgDatabase::completeRead(const ZaString& path, bool partial, bool notifyOpened) {
  ZaDgDatabaseImpl* db = dbImpl();
  // Without a design file header there is nothing to complete: no event is sent and no working
  // units are set.
  if (db->m_designFileHeaderId.isNull()) return;
  ZaSmartPtr<ZaDgRxEventImpl> event = zadgRxEventImpl();
  if (notifyOpened && event) event->fire_dgnFileOpened(this, path);
  // The order matters to listeners: the opened event comes before loading is completed, and the
  // final event follows once the working units are set.
  db->loadingComplete(this, db->m_multiThreadedLoading, partial);
  // The threaded form is tried only after a threaded load; if it reports false, the plain form
  // does the work.
  if (!db->m_multiThreadedLoading || !db->SetWorkingUnitMT(ZaDgModel::kWuMasterUnit))
    db->SetWorkingUnit(ZaDgModel::kWuMasterUnit);
  if (event) event->fire_initialDgnFileOpenComplete(this);
}

ZaSmartPtr<ZaDgLevelTable> ZaDgDatabase::getLevelTable(ZaDg::OpenMode mode) const {
  const ZaSmartPtr<ZaDgLevelTable>& held = dbImpl()->m_levelTable;
  if (held.isNull()) return ZaSmartPtr<ZaDgLevelTable>();
  // Opened again through its id, so that the caller gets the mode asked for. A table that is
  // absent gives null and is not created, even for write.
  return ZaDgLevelTable::cast(held->elementId().openObject(mode).get());
}

ZaSmartPtr<ZaDgDictionary> ZaDgDatabase::getDictionaryTable(ZaDg::OpenMode mode) {
  ZaDgDatabaseImpl* db = dbImpl();
  // Only opening for write creates the root dictionary; a read of a database without one gives
  // null.
  if (db->m_rootDictionaryId.isNull() && mode == ZaDg::kForWrite) db->createRootDictionary();
  if (db->m_rootDictionaryId.isNull()) return ZaSmartPtr<ZaDgDictionary>();
  return ZaDgDictionary::cast(db->m_rootDictionaryId.openObject(mode).get());
}

namespace {
/// A new object of the class `T` through its run-time class;
/// eNotInitializedYet before the module registered the class.
template <class T>
ZaSmartPtr<T> newObjectOf() {
  if (!T::desc()) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr created = T::desc()->create();
  ZaSmartPtr<T> object = T::cast(created.get());
  // A null object from create fails the cast as well and ends here, with a null class in the
  // error.
  if (object.isNull()) throw ZaError_NotThatKindOfClass(created.isNull() ? nullptr : created->isA(), T::desc());
  return object;
}
}  // namespace

ZaSmartPtr<ZaDgRegAppTable> ZaDgDatabase::getRegAppTable(ZaDg::OpenMode mode) const {
  // A reference to the field itself, so the assignment below stores the new table in the database.
  ZaSmartPtr<ZaDgRegAppTable>& held = dbImpl()->m_regAppTable;
  if (held.isNull() && mode == ZaDg::kForWrite) {
    ZaSmartPtr<ZaDgRegAppTable> table = newObjectOf<ZaDgRegAppTable>();
    // The method is const, yet the first opening for write adds an element to the database.
    const_cast<ZaDgDatabase*>(this)->addZaDgElement(table.get());
    ETable::registerDatabaseCopy(table.get());
    // Set last, so if adding the table throws, the field stays null and the next call for write
    // tries again.
    held = table;
  }
  if (held.isNull()) return ZaSmartPtr<ZaDgRegAppTable>();
  // An erased table is opened as well, so it remains the one table of the database.
  return ZaDgRegAppTable::cast(held->elementId().openObject(mode, true).get());
}

bool ZaDgDatabase::newRegApp(const ZaString& name) {
  ZaSmartPtr<ZaDgRegAppTable> table = getRegAppTable(ZaDg::kForWrite);
  if (table.isNull()) throw ZaError(eNullObjectPointer);
  // A name already in the table gives false, and no record is made.
  if (!table->getAt(name, false).isNull()) return false;
  ZaDgRegAppTableRecordPtr record = newObjectOf<ZaDgRegAppTableRecord>();
  record->setName(name);
  // The record is named first, then gets its place in the database, and only then enters the
  // table.
  addZaDgElement(record.get());
  table->add(record, true);
  return true;
}
