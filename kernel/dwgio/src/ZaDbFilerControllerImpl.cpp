/*
 * Holds what a drawing's load or save shares: the stream, the database, the version, the warnings
 * and a queue of ownership references. addReference marks an object and queues it, findOwner takes
 * from the queue, and clearOwnershipCheckFlags removes the marks so that another pass can begin.
 */
#include "ZaDbFilerControllerImpl.h"

#include "ZaDbBaseHostAppServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbStub.h"
#include "ZaHandleTree.h"
#include "ZaError.h"
#include "ZaStreamBuf.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFilerControllerImpl, ZaRxObject)

ZaDbFilerControllerImpl::~ZaDbFilerControllerImpl() {
  // This walks the database's handle tree, so a database that is set must still be alive here.
  clearOwnershipCheckFlags(m_pDb);
  if (m_pStream) m_pStream->release();
}

ZaDbObjectIdRefList::Reference ZaDbObjectIdRefList::getNextReference() {
  // A null id means the queue is empty. addReference refuses null ids, so the two cannot be
  // confused.
  if (m_items.empty()) return {ZaDbObjectId(), ZaDb::kSoftPointerRef};
  Reference front = m_items.front();
  m_items.pop_front();
  return front;
}

void ZaDbFilerControllerImpl::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if (id.isNull() || id.database() != m_pDb) return;
  ZaDbStub* stub = id;
  // A hard pointer only marks its target; it does not queue it.
  if (type == ZaDb::kHardPointerRef) return stub->setFlag(ZaDbStub::kStubHardReferenced, true);
  // The reached mark lets an object be queued once between two clearings, so circular ownership
  // cannot loop forever.
  if (type == ZaDb::kSoftPointerRef || id.isErased() || stub->hasFlag(ZaDbStub::kStubSaveReached)) return;
  m_refs.addReference(id, type);
  stub->setFlag(ZaDbStub::kStubSaveReached, true);
}

void ZaDbFilerControllerImpl::findOwner(const ZaDbObjectId& id) {
  if (id.isNull()) return;
  // References taken here are not put back, so a later call goes on where this one stopped.
  for (ZaDbObjectId next = m_refs.getNextReference().first; !next.isNull(); next = m_refs.getNextReference().first) {
    // Reading an object still on disk records what it owns.
    if (next->hasFlag(ZaDbStub::kStubLeftOnDisk)) next.openObject(ZaDb::kForRead);
    if (id->owner()) return;
  }
}

void ZaDbFilerControllerImpl::clearOwnershipCheckFlags(ZaDbDatabase* db) {
  if (!db) return;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    it.getCurrentObjectId()->setFlag(ZaDbStub::kStubSaveReached | ZaDbStub::kStubHardReferenced, false);
}

ZaDb::DwgVersion ZaDbFilerControllerImpl::getDwgVer(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_maint;
  return m_version;
}

void ZaDbFilerControllerImpl::setDwgVer(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  m_version = version;
  m_maint = maint;
}

void ZaDbFilerControllerImpl::openR(ZaStreamBuf* stream) {
  // The new stream is retained before the old one is released, so passing the same stream again
  // cannot destroy it.
  if (stream) stream->addRef();
  if (m_pStream) m_pStream->release();
  m_pStream = stream;
}

void ZaDbFilerControllerImpl::openW(ZaStreamBuf* stream) { openR(stream); }

void ZaDbFilerControllerImpl::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  m_pDb = db;
  m_pMeter = meter;
}

void ZaDbFilerControllerImpl::closeInput() {
  if (m_inputClosed) return;
  // Set before endDbLoading runs, so a repeated or nested call does nothing.
  m_inputClosed = true;
  endDbLoading();
}

void ZaDbFilerControllerImpl::startDbSaving(ZaDbDatabase* db) { m_pDb = db; }

void ZaDbFilerControllerImpl::warning(const ZaString& text) {
  // Once kMaxWarnings are stored the next warning throws, which ends the load or save that raised
  // it.
  if (m_warnings.size() >= kMaxWarnings) throw ZaError(eBadDxfFile);
  m_warnings.push_back(text);
  ZaDbBaseHostAppServices* services = m_pDb ? m_pDb->appServices() : nullptr;
  if (services) services->warning(text);
}
