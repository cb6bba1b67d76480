/*
 * Lets callers that hold a database only as a ZaRxObject query and drive it. A database argument
 * is cast to ZaDbDatabase, usually by the throwing helper in zadb_pe, and the call goes on to the
 * database or its implementation record; results come back as stubs, iterators and other generic
 * types. One static instance serves all databases and keeps nothing about them, since the database
 * is passed with the call. Registration attaches that instance to the class descriptor of
 * ZaDbDatabase, so it has to run before anyone looks the extension up.
 */
#include "database/database/ZaDbDatabasePE.h"

#include "runtime/gi/GiTextStyle.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/longtx/ZaApLongTransactionManager.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/fonts/ZaDbTextIterator.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/editor/ZaDbUnitsFormatter.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDatabasePE, ZaBaseDatabasePEImpl)

namespace zadb_pe {

// A null pointer fails the dynamic_cast as well, so null and foreign objects both end in
// eNotThatKindOfClass. The const_cast lets const queries share this helper with calls that change
// the database.
ZaDbDatabase* database(const ZaRxObject* object) {
  ZaDbDatabase* db = dynamic_cast<ZaDbDatabase*>(const_cast<ZaRxObject*>(object));
  if (!db) throw ZaError(eNotThatKindOfClass);
  return db;
}

ZaDbDatabaseImpl& impl(const ZaRxObject* object) { return *ZaDbDatabaseImpl::getImpl(database(object)); }

// A null id, a failed open and an object of another class all give a null pointer, so callers test
// the result instead of catching an error.
ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

/// The records of a symbol table as generic objects, erased ones skipped.
class SymbolTableIteratorWrapper : public ZaRxIterator {
 public:
  explicit SymbolTableIteratorWrapper(ZaSmartPtr<ZaDbSymbolTableIterator> it) : m_it(it) {}
  bool done() const override { return m_it->done(); }
  bool next() override {
    m_it->step(true, true);
    return !m_it->done();
  }
  // The record is opened for read on request and not while stepping, so a caller that only counts
  // with next() opens nothing here.
  ZaRxObjectPtr object() const override { return ZaRxObjectPtr(m_it->getRecord(ZaDb::kForRead, false).get()); }

 private:
  ZaSmartPtr<ZaDbSymbolTableIterator> m_it;
};

/// Tells the wrapped unload reactor when the database goes.
class GsXrefUnloadReactor : public ZaDbDatabaseReactor {
 public:
  explicit GsXrefUnloadReactor(ZaDbBaseDatabasePE::DatabaseUnloadReactor* reactor) : m_reactor(reactor) {}
  void goodbye(const ZaDbDatabase* db) override { m_reactor->goodbye(db); }

 private:
  // Not owned: the caller keeps it alive for as long as this object can still receive goodbye.
  ZaDbBaseDatabasePE::DatabaseUnloadReactor* m_reactor;
};

/// The block that decides the layout of a viewport object; null for
/// another object.
ZaDbObjectId viewportOwnerBlock(const ZaDbObject& object, ZaDbDatabase& db) {
  // A viewport table record is owned by its symbol table and not by a block, so its owner would
  // lead to no layout; model space is named directly. A ZaDbViewport is an entity, and its owner
  // is the block it lies in.
  if (ZaDbViewportTableRecord::cast(&object)) return db.modelSpaceId();
  if (ZaDbViewport::cast(&object)) return object.ownerId();
  return {};
}

// Goes from the block to its layout in two opens. Failure at either one, or an object of the wrong
// class, gives null, so callers may pass the null id that viewportOwnerBlock returns.
ZaSmartPtr<ZaDbLayout> layoutOfBlock(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbObject> object;
  if (blockId.isNull() || blockId.openObject(object, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block || block->getLayoutId().openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbLayout::cast(object.get());
}

/// Whether a view can carry geographic data into an export: seen from
/// straight above without perspective, showing a viewport object, and on
/// a sheet not the sheet's own viewport.
bool geoExportView(ZaDbDatabase& db, ZaGsDevice& device, const ZaGsView& view) {
  // The vector from target to eye must run along Z. An eye at (5,5,10) over a target at (5,5,0)
  // gives (0,0,10) and passes; moved to (6,5,10) it gives (1,0,10) and fails.
  if (view.isPerspective() || !(view.position() - view.target()).isParallelTo(ZaGeVector3d::kZAxis)) return false;
  const ZaDbObjectId viewportId(view.viewportObjectId());
  if (!viewportId.isValid()) return false;
  if (!ZaGsPaperLayoutHelper::cast(&device)) return true;
  ZaSmartPtr<ZaDbObject> object;
  // Without a readable current layout there is no overall viewport to compare with, so the view is
  // accepted.
  if (db.currentLayoutId().openObject(object, ZaDb::kForRead) != eOk) return true;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
  return !layout || layout->overallVportId() != viewportId;
}

ZaStaticRxObject<ZaDbDatabasePE> g_instance;

}  // namespace zadb_pe

ZaDbBaseHostAppServices* ZaDbDatabasePE::appServices(ZaRxObject* db) const {
  return zadb_pe::database(db)->appServices();
}
ZaString ZaDbDatabasePE::getFilename(ZaRxObject* db) const { return zadb_pe::database(db)->getFilename(); }

// Collects the block ids of all unresolved or unloaded references first and loads them in one
// call. References in any other state are left as they are.
void ZaDbDatabasePE::loadXrefs(ZaRxObject* db) {
  ZaDbXrefGraph graph;
  ZaDbXrefGraph::getFrom(zadb_pe::database(db), graph, false);
  ZaArray<ZaDbObjectId> ids;
  // Node 0 stands for the drawing itself, so the walk starts at 1. With three nodes, where node 1
  // is resolved and node 2 unloaded, only the block of node 2 is loaded.
  for (int i = 1; i < graph.numNodes(); ++i)
    if (const ZaDb::XrefStatus status = graph.xrefNode(i)->xrefStatus();
        status == ZaDb::kXrfUnresolved || status == ZaDb::kXrfUnloaded)
      ids.append(graph.xrefNode(i)->blockId());
  if (!ids.isEmpty()) ZaDbXRefMan::load(ids);
}
void ZaDbDatabasePE::startTransaction(ZaRxObject* db) { zadb_pe::database(db)->startTransaction(); }
void ZaDbDatabasePE::abortTransaction(ZaRxObject* db) { zadb_pe::database(db)->abortTransaction(); }

// The eOk says only that no exception was thrown; a wrong object is reported by throwing, not
// through the result.
ZaResult ZaDbDatabasePE::startUndoRecord(ZaRxObject* db) {
  zadb_pe::database(db)->startUndoRecord();
  return eOk;
}

// The services are looked up before the database is cast, so without them the answer is eQxError
// whatever object was passed.
ZaResult ZaDbDatabasePE::evaluateFields(ZaRxObject* db, int context) {
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  if (!services) return eQxError;
  ZaDbDatabase* database = zadb_pe::database(db);
  const ZaResult result = services->evaluateFields(database, context);
  // In context 4 the evaluated values must also be flushed out of open transactions. If that
  // fails, the caller gets eNotApplicable although the evaluation itself succeeded.
  if (result == eOk && context == 4 && !database->flushAllTransactedChanges()) return eNotApplicable;
  return result;
}

ZaResult ZaDbDatabasePE::undo(ZaRxObject* db) {
  zadb_pe::database(db)->undo();
  return eOk;
}

ZaSmartPtr<ZaUnitsFormatter> ZaDbDatabasePE::baseFormatter(ZaRxObject* db) {
  return ZaSmartPtr<ZaUnitsFormatter>(&zaDbFormatter(zadb_pe::database(db)));
}

ZaSmartPtr<ZaGiDefaultContext> ZaDbDatabasePE::createGiContext(ZaRxObject* db) const {
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  if (!context) throw ZaError(eNotThatKindOfClass);
  context->setDatabase(zadb_pe::database(db), true);
  return ZaSmartPtr<ZaGiDefaultContext>(context.get());
}
ZaRxObjectPtr ZaDbDatabasePE::createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                                 const ZaGiTextStyle* style) const {
  // The style's own code page wins; 0 means it names none, and the drawing's code page is used.
  // The style must not be null, and the database is cast only when this fallback is needed.
  const ZaCodePageId codePage =
      style->getCodePage() != ZaCodePageId(0) ? style->getCodePage() : zadb_pe::database(db)->dwgCodePage();
  return ZaRxObjectPtr(ZaDbTextIterator::createObject(text, length, raw, codePage, style).get());
}

ZaRxIteratorPtr ZaDbDatabasePE::layers(ZaRxObject* db) const {
  // Unlike the lookups that answer null, a layer table that cannot be opened or has the wrong
  // class is an error here.
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(zadb_pe::database(db)->getLayerTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return ZaRxObjectImpl<zadb_pe::SymbolTableIteratorWrapper, ZaRxIterator>::createObject(table->newIterator(true, true));
}

ZaRxIteratorPtr ZaDbDatabasePE::visualStyles(ZaRxObject* db) const {
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(zadb_pe::database(db)->getVisualStyleDictionaryId(true).safeOpenObject().get());
  if (!styles) throw ZaError(eNotThatKindOfClass);
  return ZaRxIteratorPtr(styles->newIterator(ZaRx::kDictIdOrder).get());
}

// Descends from the named objects dictionary to the visual style dictionary and then to the entry.
// If either dictionary cannot be opened the result is null.
ZaDbStub* ZaDbDatabasePE::getVisualStyleId(ZaRxObject* db, const ZaString& name) const {
  ZaSmartPtr<ZaDbDictionary> nod = zadb_pe::openDictionary(zadb_pe::database(db)->getNamedObjectsDictionaryId());
  ZaSmartPtr<ZaDbDictionary> styles =
      nod ? zadb_pe::openDictionary(nod->getAt(ZaDbFileLiterals::kDictVisualStyle)) : ZaSmartPtr<ZaDbDictionary>();
  return styles ? static_cast<ZaDbStub*>(styles->getAt(name)) : nullptr;
}

void ZaDbDatabasePE::setCurrentLayout(ZaRxObject* db, const ZaString& name) {
  zadb_pe::database(db)->setCurrentLayout(name);
}
ZaRxIteratorPtr ZaDbDatabasePE::layouts(ZaRxObject* db) const {
  return ZaRxIteratorPtr(ZaDbLayoutIterator::createObject(zadb_pe::database(db)).get());
}

ZaDbStub* ZaDbDatabasePE::findLayoutNamed(ZaRxObject* db, const ZaString& name) {
  return zadb_pe::database(db)->findLayoutNamed(name);
}
// Finds the block that decides for the viewport, then that block's layout. For a sheet's overall
// viewport this is the sheet's layout; for another viewport on the same sheet the answer switches
// to the model layout. An object that is no viewport gives null.
ZaDbStub* ZaDbDatabasePE::findLayoutIdByViewport(ZaRxObject* db, ZaDbStub* viewportId) {
  ZaDbDatabase* database = zadb_pe::database(db);
  ZaSmartPtr<ZaDbObject> object;
  if (!viewportId || ZaDbObjectId(viewportId).openObject(object, ZaDb::kForRead) != eOk) return nullptr;
  ZaSmartPtr<ZaDbLayout> layout = zadb_pe::layoutOfBlock(zadb_pe::viewportOwnerBlock(*object, *database));
  if (!layout) return nullptr;
  // A floating viewport on a sheet shows model space.
  if (layout->getBlockTableRecordId() != database->modelSpaceId() &&
      layout->overallVportId() != ZaDbObjectId(viewportId)) {
    layout = zadb_pe::layoutOfBlock(database->modelSpaceId());
    if (!layout) return nullptr;
  }
  return layout->objectId();
}
// The model layout counts as the first one, so it is reached through the model space block and not
// by searching the layouts.
ZaDbStub* ZaDbDatabasePE::getFirstLayoutId(ZaRxObject* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(zadb_pe::impl(db).dbIds().modelSpace.safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block->getLayoutId();
}
// This and the update time are local: the getters convert the stored universal dates, and return
// them unconverted when the conversion reports eOutOfRange.
ZaTimeStamp ZaDbDatabasePE::getCreationTime(ZaRxObject* db) { return zadb_pe::impl(db).getTDCREATE().timeStamp(); }
ZaTimeStamp ZaDbDatabasePE::getUpdateTime(ZaRxObject* db) { return zadb_pe::impl(db).getTDUPDATE().timeStamp(); }
ZaString ZaDbDatabasePE::getFingerPrintGuid(ZaRxObject* db) { return zadb_pe::impl(db).getFINGERPRINTGUID(); }
ZaString ZaDbDatabasePE::getVersionGuid(ZaRxObject* db) { return zadb_pe::impl(db).getVERSIONGUID(); }
int ZaDbDatabasePE::getUnits(ZaRxObject* db) { return int(zadb_pe::impl(db).getINSUNITS()); }
int ZaDbDatabasePE::getMeasurement(ZaRxObject* db) { return int(zadb_pe::impl(db).getMEASUREMENT()); }
int ZaDbDatabasePE::getCodePage(ZaRxObject* db) { return int(zadb_pe::database(db)->dwgCodePage()); }

ZaDbStub* ZaDbDatabasePE::getId(const ZaRxObject* object) const {
  const ZaDbObject* dbObject = dynamic_cast<const ZaDbObject*>(object);
  return dbObject ? static_cast<ZaDbStub*>(ZaDbSystemInternals::getImpl(dbObject)->objectId()) : nullptr;
}

// Gives the id stored under the handle, not the object itself; openObject turns such an id into an
// opened object.
ZaDbStub* ZaDbDatabasePE::getObject(ZaRxObject* db, std::uint64_t handle) {
  return zadb_pe::database(db)->getZaDbObjectId(ZaDbHandle(handle));
}

ZaDbStub* ZaDbDatabasePE::getModelBlockId(ZaRxObject* db) { return zadb_pe::impl(db).dbIds().modelSpace; }
ZaDbStub* ZaDbDatabasePE::getPaperBlockId(ZaRxObject* db) { return zadb_pe::impl(db).dbIds().paperSpace; }
ZaDbStub* ZaDbDatabasePE::currentLayoutId(ZaRxObject* db) { return zadb_pe::database(db)->currentLayoutId(); }
ZaDbStub* ZaDbDatabasePE::xrefBlockId(ZaRxObject* db) {
  zadb_pe::database(db);
  return zadb_pe::impl(db).xrefBlockId();
}

// A null database or an absent manager gives null, while an object that is not a database still
// throws.
ZaRxObjectPtr ZaDbDatabasePE::getCurrentLongTransation(const ZaRxObject* db) const {
  if (!db) return {};
  ZaApLongTransactionManager* manager = zaapLongTransactionManager();
  if (!manager) return {};
  const ZaDbObjectId id = manager->currentLongTransactionFor(zadb_pe::database(db));
  return ZaRxObjectPtr(id.openObject(ZaDb::kForRead).get());
}

void ZaDbDatabasePE::setMultiThreadedRender(ZaRxObject* db, bool on) {
  // Switching off selects single-threaded mode whatever mode was set before; the earlier mode is
  // not remembered. A null database is ignored.
  if (db) zadb_pe::impl(db).setMultiThreadedMode(on ? ZaDb::kMTRendering : ZaDb::kSTMode);
}

bool ZaDbDatabasePE::isAProxy(ZaRxObject* object) {
  const ZaDbObject* dbObject = dynamic_cast<const ZaDbObject*>(object);
  return dbObject && ZaDbSystemInternals::getImpl(dbObject)->hasFlag(ZaDbObjectImpl::kProxy);
}

// With an owner, the owner itself must be a database reactor and is registered directly, and the
// reactor argument goes unused. Without one, a new wrapper around the reactor is registered. The
// database lists plain pointers, so the caller must hold the returned object until it is removed
// or the database is gone. An owner added twice is listed twice and needs two removals.
ZaRxObjectPtr ZaDbDatabasePE::addDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner,
                                                        DatabaseUnloadReactor* reactor) const {
  ZaDbDatabaseImpl& impl = zadb_pe::impl(db);
  ZaRxObjectPtr reactorObject(owner);
  if (!reactorObject)
    reactorObject = ZaRxObjectImpl<zadb_pe::GsXrefUnloadReactor, ZaDbDatabaseReactor>::createObject(reactor);
  ZaDbDatabaseReactor* dbReactor = dynamic_cast<ZaDbDatabaseReactor*>(reactorObject.get());
  if (!dbReactor) throw ZaError(eNotThatKindOfClass);
  impl.addReactor(dbReactor);
  return reactorObject;
}

// Expects the object that addDatabaseUnloadReactor returned, not the unload reactor wrapped inside
// it. A reactor that is not listed is ignored, but null or an object of another class throws.
void ZaDbDatabasePE::removeDatabaseUnloadReactor(ZaRxObject* db, ZaRxObject* owner) const {
  ZaDbDatabaseReactor* dbReactor = dynamic_cast<ZaDbDatabaseReactor*>(owner);
  if (!dbReactor) throw ZaError(eNotThatKindOfClass);
  zadb_pe::impl(db).removeReactor(dbReactor);
}

ZaRxObjectPtr ZaDbDatabasePE::openObject(ZaDbStub* id) {
  ZaSmartPtr<ZaDbObject> object;
  if (!id || ZaDbObjectId(id).openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaRxObjectPtr(object.get());
}

// False means that the object is not a database object; true means that upgradeOpen returned
// without throwing.
bool ZaDbDatabasePE::upgradeOpen(ZaRxObject* object) {
  ZaDbObject* dbObject = dynamic_cast<ZaDbObject*>(object);
  if (!dbObject) return false;
  dbObject->upgradeOpen();
  return true;
}

void ZaDbDatabasePE::downgradeOpen(ZaRxObject* object) {
  if (ZaDbObject* dbObject = dynamic_cast<ZaDbObject*>(object)) dbObject->downgradeOpen();
}

// Does not throw for a foreign object: it returns 0 and leaves obscuredColor untouched, so the
// caller should set that variable beforehand.
int ZaDbDatabasePE::getObscuredLtype(ZaRxObject* db, std::int16_t& obscuredColor) const {
  ZaDbDatabase* database = dynamic_cast<ZaDbDatabase*>(db);
  if (!database) return 0;
  const ZaDbDatabaseImpl& impl = *ZaDbDatabaseImpl::getImpl(database);
  obscuredColor = impl.getOBSCUREDCOLOR();
  return impl.getOBSCUREDLTYPE();
}

// Returns the export extension registered on the database class, not the geographic data object.
// That object is opened only to make sure it exists and can be read. The view is checked only when
// both view and device are given; with either one null, readable data is enough.
ZaRxObjectPtr ZaDbDatabasePE::getGeoData(ZaRxObject* db, ZaGsDevice* device, ZaGsView* view) const {
  ZaDbDatabase* database = dynamic_cast<ZaDbDatabase*>(db);
  ZaDbObjectId id;
  if (!database || zadbGetGeoDataObjId(database, id) != eOk || id.isNull()) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead) != eOk) return {};
  if (view && device && !zadb_pe::geoExportView(*database, *device, *view)) return {};
  ZaRxClass* exportClass = ZaDbBaseGeoDataExportPE::desc();
  return exportClass ? ZaDbDatabase::desc()->getX(exportClass) : ZaRxObjectPtr();
}

// The class is initialised before its instance is attached. ZaDbDatabase must already have its
// descriptor, because the instance is attached through it.
void zaDbRegisterDatabasePE() {
  ZaDbDatabasePE::rxInit();
  ZaDbDatabase::desc()->addX(ZaDbBaseDatabasePE::desc(), &zadb_pe::g_instance);
}

// Reverses the registration: the instance is detached while its class still exists. The check
// covers a shutdown in which the descriptor of ZaDbDatabase has already gone.
void zaDbUnregisterDatabasePE() {
  if (ZaDbDatabase::desc()) ZaDbDatabase::desc()->delX(ZaDbBaseDatabasePE::desc());
  ZaDbDatabasePE::rxUninit();
}
