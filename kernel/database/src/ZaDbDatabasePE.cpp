#include "ZaDbDatabasePE.h"

#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbLayoutIterator.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDatabasePE, ZaBaseDatabasePEImpl)

namespace zadb_pe {

[[noreturn]] void notYet() { throw ZaError(eNotImplementedYet); }

ZaDbDatabase* database(const ZaRxObject* object) {
  ZaDbDatabase* db = dynamic_cast<ZaDbDatabase*>(const_cast<ZaRxObject*>(object));
  if (!db) throw ZaError(eNotThatKindOfClass);
  return db;
}

ZaDbDatabaseImpl& impl(const ZaRxObject* object) { return *ZaDbDatabaseImpl::getImpl(database(object)); }

ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

ZaStaticRxObject<ZaDbDatabasePE> g_instance;

}  // namespace zadb_pe

ZaDbBaseHostAppServices* ZaDbDatabasePE::appServices(ZaRxObject* db) const {
  return zadb_pe::database(db)->appServices();
}
ZaString ZaDbDatabasePE::getFilename(ZaRxObject* db) const { return zadb_pe::database(db)->getFilename(); }
void ZaDbDatabasePE::startTransaction(ZaRxObject* db) { zadb_pe::database(db)->startTransaction(); }
void ZaDbDatabasePE::abortTransaction(ZaRxObject* db) { zadb_pe::database(db)->abortTransaction(); }

ZaResult ZaDbDatabasePE::startUndoRecord(ZaRxObject* db) {
  zadb_pe::database(db)->startUndoRecord();
  return eOk;
}

ZaResult ZaDbDatabasePE::undo(ZaRxObject* db) {
  zadb_pe::database(db)->undo();
  return eOk;
}

ZaSmartPtr<ZaGiDefaultContext> ZaDbDatabasePE::createGiContext(ZaRxObject* db) const {
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  if (!context) throw ZaError(eNotThatKindOfClass);
  context->setDatabase(zadb_pe::database(db), true);
  return ZaSmartPtr<ZaGiDefaultContext>(context.get());
}
ZaRxIteratorPtr ZaDbDatabasePE::layers(ZaRxObject*) const { zadb_pe::notYet(); }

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
ZaDbStub* ZaDbDatabasePE::findLayoutIdByViewport(ZaRxObject*, ZaDbStub*) { zadb_pe::notYet(); }
ZaDbStub* ZaDbDatabasePE::getFirstLayoutId(ZaRxObject* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(zadb_pe::impl(db).dbIds().modelSpace.safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block->getLayoutId();
}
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

ZaDbStub* ZaDbDatabasePE::getObject(ZaRxObject* db, std::uint64_t handle) {
  return zadb_pe::database(db)->getZaDbObjectId(ZaDbHandle(handle));
}

ZaDbStub* ZaDbDatabasePE::getModelBlockId(ZaRxObject* db) { return zadb_pe::impl(db).dbIds().modelSpace; }
ZaDbStub* ZaDbDatabasePE::getPaperBlockId(ZaRxObject* db) { return zadb_pe::impl(db).dbIds().paperSpace; }
ZaDbStub* ZaDbDatabasePE::currentLayoutId(ZaRxObject* db) { return zadb_pe::database(db)->currentLayoutId(); }
ZaDbStub* ZaDbDatabasePE::xrefBlockId(ZaRxObject* db) {
  zadb_pe::database(db);
  return nullptr;  // TODO-INTEGRATION: the xref block id joins with cross-references.
}

void ZaDbDatabasePE::setMultiThreadedRender(ZaRxObject* db, bool on) {
  if (db) zadb_pe::impl(db).setMultiThreadedMode(on ? ZaDb::kMTRendering : ZaDb::kSTMode);
}

// TODO-INTEGRATION: a block reference counts also when it inserts the block
// that owns it, once block references exist.
bool ZaDbDatabasePE::isAProxy(ZaRxObject* object) {
  const ZaDbObject* dbObject = dynamic_cast<const ZaDbObject*>(object);
  return dbObject && ZaDbSystemInternals::getImpl(dbObject)->hasFlag(ZaDbObjectImpl::kProxy);
}

ZaRxObjectPtr ZaDbDatabasePE::openObject(ZaDbStub* id) {
  ZaSmartPtr<ZaDbObject> object;
  if (!id || ZaDbObjectId(id).openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaRxObjectPtr(object.get());
}

bool ZaDbDatabasePE::upgradeOpen(ZaRxObject* object) {
  ZaDbObject* dbObject = dynamic_cast<ZaDbObject*>(object);
  if (!dbObject) return false;
  dbObject->upgradeOpen();
  return true;
}

void ZaDbDatabasePE::downgradeOpen(ZaRxObject* object) {
  if (ZaDbObject* dbObject = dynamic_cast<ZaDbObject*>(object)) dbObject->downgradeOpen();
}

int ZaDbDatabasePE::getObscuredLtype(ZaRxObject* db, std::int16_t& obscuredColor) const {
  ZaDbDatabase* database = dynamic_cast<ZaDbDatabase*>(db);
  if (!database) return 0;
  const ZaDbDatabaseImpl& impl = *ZaDbDatabaseImpl::getImpl(database);
  obscuredColor = impl.getOBSCUREDCOLOR();
  return impl.getOBSCUREDLTYPE();
}

void zaDbRegisterDatabasePE() {
  ZaDbDatabasePE::rxInit();
  ZaDbDatabase::desc()->addX(ZaDbBaseDatabasePE::desc(), &zadb_pe::g_instance);
}

void zaDbUnregisterDatabasePE() {
  if (ZaDbDatabase::desc()) ZaDbDatabase::desc()->delX(ZaDbBaseDatabasePE::desc());
  ZaDbDatabasePE::rxUninit();
}
