// The controller of one drawing-file read or write: stream, version,
// database, audit report, progress meter and the reference list.
#include <cstdarg>
#include <mutex>
#include <vector>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "filing/ZaDbFilerControllerDetail.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/filing/ZaDbObjectIdRefList.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaHandleTree.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/undo/ZaDbUndoRecords.h"

// Holds the state of one read or write and marks the stubs that the objects refer to. A load
// begins with startDbLoading, which registers the controller with the database. A save begins with
// startDbSaving, which settles the version, clears old marks and starts a meter. During either,
// addReference marks stubs and queues owned ids, and findOwner works through that queue. The
// destructor walks the handle tree of m_pDb, so a database that is set must still exist by then.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFilerController, ZaRxObject)

namespace zadb_filer_controller {
/// Ownership-check marks of a stub: reached by an ownership reference,
/// reached by a hard pointer.
constexpr std::uint32_t kOwnershipCheckMarks = ZaDbStub::kStubSaveReached | ZaDbStub::kStubHardReferenced;
/// Stubs with none of these marks are owned by nothing the last pass met.
constexpr std::uint32_t kOwnedOrReachedMarks = 0x30000022u;

/// The host's message `id` formatted with one text argument; `fallback`
/// when the host gives no text.
ZaString formatWithText(ZaDbBaseHostAppServices* services, unsigned id, const wchar_t* fallback, const ZaString& arg) {
  // The lambda turns a single argument into a va_list, which formatMessage takes by pointer.
  // va_start needs a named parameter before the variable ones, hence the count.
  ZaString text = [&](int count, ...) {
    va_list args;
    va_start(args, count);
    ZaString formatted = services->formatMessage(id, &args);
    va_end(args);
    return formatted;
  }(1, arg.c_str());
  return text.isEmpty() ? ZaString().format(fallback, arg.c_str()) : text;
}
}  // namespace zadb_filer_controller

using namespace zadb_filer_controller;

ZaDbObjectIdRefList::Reference ZaDbObjectIdRefList::getNextReference() {
  // A null id is the end signal for the loops that drain the list, so a null id must not be
  // queued: it would end them early.
  if (m_items.empty()) return {ZaDbObjectId(), ZaDb::kSoftPointerRef};
  Reference front = m_items.front();
  m_items.pop_front();
  return front;
}

ZaDbFilerController::ZaDbFilerController() : m_pDetail(new Detail) {}

ZaDbFilerController::ZaDbFilerController(const ZaDbFilerController& other)
    : ZaRxObject(other),
      m_pDb(other.m_pDb),
      m_pStream(other.m_pStream),
      m_pPreview(other.m_pPreview),
      m_version(other.m_version),
      m_maint(other.m_maint),
      m_pAuditInfo(other.m_pAuditInfo),
      m_warnings(other.m_warnings),
      m_pDetail(new Detail) {
  // The copy is a controller of its own: no meter, no references, no load.
  if (m_pStream) m_pStream->addRef();
  // Without this flag startDbSaving would replace the copied version with the database's current
  // one.
  m_pDetail->versionSet = other.m_pDetail->versionSet;
}

void ZaDbFilerController::forgetCallersMeter() {
  // A meter from the host stays, since endProgressMeter still has to hand it back to the host.
  if (!m_pDetail->meterFromHost) m_pMeter = nullptr;
}

ZaDbFilerController::~ZaDbFilerController() {
  pmStop();
  // Tests marks on the stubs, so it runs before the next call takes the ownership-check marks
  // away.
  clearSameOnDiskFlagForNonOwnedObjects(m_pDb);
  clearOwnershipCheckFlags(m_pDb);
  if (m_pStream) m_pStream->release();
  delete m_pDetail;
}

ZaSmartPtr<ZaDbFilerController> ZaDbFilerController::createFilerController(ZaStreamBuf* stream, bool partialLoad) {
  // The reader is found by module name at run time. The base CreateInputController only throws, so
  // the module loaded here has to override it.
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  if (!io) throw ZaError(eNotThatKindOfClass);
  return io->CreateInputController(stream, partialLoad);
}

ZaResult ZaDbFilerController::turnToOriginalObject(ZaDbObject*) { throw ZaError(eNotImplementedYet); }

ZaDb::DwgVersion ZaDbFilerController::getDwgVer(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_maint;
  return m_version;
}

void ZaDbFilerController::setDwgVer(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  m_version = version;
  m_maint = maint;
  m_pDetail->versionSet = true;
}

ZaSmartPtr<ZaDbObject> ZaDbFilerController::loadObject(std::uint64_t) { throw ZaError(eNotImplementedYet); }

void ZaDbFilerController::openR(ZaStreamBuf* stream) {
  if (stream == m_pStream) return;
  // The new stream is referenced before the old one is released, in case the old one's end would
  // free the new one too. A null stream just lets go of the old.
  if (stream) stream->addRef();
  if (m_pStream) m_pStream->release();
  m_pStream = stream;
}

void ZaDbFilerController::openW(ZaStreamBuf* stream, ZaThumbnailImage* preview) {
  openR(stream);
  m_pPreview = preview;
}

void ZaDbFilerController::setDatabase(ZaDbDatabase* db) { m_pDb = db; }

void ZaDbFilerController::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  m_pDb = db;
  // Load resolvers find their controller through the database, and closeInput returns at once
  // unless this controller is the registered one.
  if (db) ZaDbDatabaseImpl::getImpl(db)->setFilerController(this);
  // A partial open is known now: a store that only unloads gets its pager.
  if (db) ZaDbDatabaseImpl::getImpl(db)->initializePaging();
  m_pMeter = meter;
}

void ZaDbFilerController::startDbSaving(ZaDbDatabase* db) {
  // A version given through setDwgVer wins. Otherwise each save asks the database again, as
  // versionSet stays false.
  if (db && !m_pDetail->versionSet) m_version = zaDbCurrentVersion(db, &m_maint);
  m_pDb = db;
  // A reached mark left by an earlier save would make addReference skip the stub, and its id would
  // not be queued.
  clearOwnershipCheckFlags(db);
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  if (!services) return;
  const ZaString name = m_pStream ? m_pStream->fileName() : ZaString();
  startProgressMeter(db, formatWithText(services, 886, L"Saving to %ls ...", name));
}

void ZaDbFilerController::endDbSaving() { endProgressMeter(); }

void ZaDbFilerController::startProgressMeter(ZaDbDatabase* db, const ZaString& text) {
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  // A meter that is already set, such as the one given to startDbLoading, is reused. Only a meter
  // made here sets meterFromHost and is later released to the host.
  if (!m_pMeter && services) {
    m_pMeter = services->newProgressMeter();
    m_pDetail->meterFromHost = m_pMeter != nullptr;
  }
  if (!m_pMeter) return;
  m_pMeter->start(text);
  m_pMeter->setLimit(int(ZaDbDatabaseImpl::getImpl(db)->approxNumObjects()));
}

void ZaDbFilerController::endProgressMeter() {
  if (!m_pMeter) return;
  m_pMeter->stop();
  ZaDbBaseHostAppServices* services = m_pDb ? m_pDb->appServices() : nullptr;
  if (m_pDetail->meterFromHost && services) services->releaseProgressMeter(m_pMeter);
  m_pDetail->meterFromHost = false;
  m_pMeter = nullptr;
}

// Keeps the pointer, so endProgressMeter can still release a host meter afterwards.
void ZaDbFilerController::pmStop() {
  if (m_pMeter) m_pMeter->stop();
}

void ZaDbFilerController::pmMeterProgress() {
  if (!m_pMeter) return;
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->progressMutex);
  m_pMeter->meterProgress();
}

ZaResult ZaDbFilerController::loadObject(ZaSmartPtr<ZaDbObject>&, ZaObjMTLoadResolver*, int) {
  return eUnsupportedMethod;
}

ZaDbObjectIdRefList& ZaDbFilerController::getIdList() { return m_pDetail->refs; }

void ZaDbFilerController::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  // Ids of another database are ignored, because the marks and the list serve the stubs of m_pDb
  // alone.
  if (id.isNull() || id.database() != m_pDb) return;
  ZaDbStub* stub = id;
  // A hard pointer is no ownership, so it leaves its mark and is not queued.
  if (type == ZaDb::kHardPointerRef) return m_pDetail->setStubFlag(stub, ZaDbStub::kStubHardReferenced, m_mtMode);
  // The reached mark doubles as the duplicate test: a second ownership reference to the same stub
  // ends here, so its id is queued once until the marks are cleared.
  if (type == ZaDb::kSoftPointerRef || id.isErased() || stub->hasFlag(ZaDbStub::kStubSaveReached)) return;
  // The list has no lock around it here, so while workers read, the stub is marked without being
  // queued.
  if (!m_mtMode) m_pDetail->refs.addReference(id, type);
  m_pDetail->setStubFlag(stub, ZaDbStub::kStubSaveReached, m_mtMode);
}

void ZaDbFilerController::findOwner(const ZaDbObjectId& id) {
  if (id.isNull()) return;
  // Opening one object may queue more ids, so the search goes down the ownership tree until `id`
  // has an owner or the list is empty. Ids taken out are gone, and a later call goes on from
  // there.
  for (ZaDbObjectId next = getIdList().getNextReference().first; !next.isNull();
       next = getIdList().getNextReference().first) {
    // Reading an object still on disk records what it owns.
    if (next.objectLeftOnDisk()) next.openObject(ZaDb::kForRead);
    if (id->owner()) return;
  }
}

void ZaDbFilerController::clearOwnershipCheckFlags(ZaDbDatabase* db) {
  if (!db) return;
  // Walks the whole handle tree instead of the list, because hard-referenced stubs are marked
  // without being queued.
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId()) stub->setFlag(kOwnershipCheckMarks, false);
}

void ZaDbFilerController::clearSameOnDiskFlagForNonOwnedObjects(ZaDbDatabase* db) {
  if (!db) return;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    if (stub && !stub->hasFlag(kOwnedOrReachedMarks)) stub->setFlag(ZaDbStub::kStubSameOnDisk, false);
  }
}

void ZaDbFilerController::warning(const ZaString& text) {
  // At most kMaxWarnings texts are kept, and the next one throws. A copied controller takes the
  // texts along and counts on from them.
  if (m_warnings.size() >= kMaxWarnings) throw ZaError(eBadDxfFile);
  m_warnings.push_back(text);
  ZaDbBaseHostAppServices* services = m_pDb ? m_pDb->appServices() : nullptr;
  if (services) services->warning(text);
}

ZaSmartPtr<ZaDbFilerController> ZaDbIOModule::CreateInputController(ZaStreamBuf*, bool) {
  throw ZaError(eNotImplementedYet);
}

bool ZaDbDatabaseImpl::isPerObjectConverting() const {
  // The cast gives null for an empty member or a controller of another type, and both answer
  // false, as does a closed input.
  auto* controller = dynamic_cast<ZaDbFilerController*>(m_pFilerController.get());
  return controller && !controller->isInputClosed();
}

ZaAuditInfo* ZaDbDatabaseImpl::recoverInfo() const {
  auto* controller = dynamic_cast<ZaDbFilerController*>(m_pFilerController.get());
  return controller ? controller->getAuditInfo() : nullptr;
}
