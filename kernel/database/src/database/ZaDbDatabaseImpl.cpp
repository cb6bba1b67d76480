// The database's implementation record.
#include "database/database/ZaDbDatabaseImpl.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "database/object/ZaDbStubExt.h"
#include "database/paging/ZaDbPager.h"

ZaDbDatabaseImpl::ZaDbDatabaseImpl()
    : m_pHandleTree(std::make_unique<ZaHandleTree>(ZaSharedPtr<ZaDbStubFactory>(g_StubFactoryFn()))) {
  disableUndoRecording(true);
}

// A long transaction is an object of the drawing and goes with it.
ZaDbDatabaseImpl::~ZaDbDatabaseImpl() {
  // Paged-out objects that hold reactors come back first, so that the
  // pages' references to them go with the objects.
  if (isPagingSupported()) finalizePaging();
  m_destroying = true;
  // Objects still held by an open transaction let go while their stubs live.
  m_transactions.letGo();
  // The controller that read the drawing goes before the objects it read.
  m_pFilerController = ZaRxObjectPtr();
  m_pHandleTree.reset();
  ZaDbStub* own = objectId();
  setObjectId(ZaDbObjectId::kNull);
  // The stub's reference is that of the database being destroyed: it goes
  // with the database and is not released.
  if (own) own->takeObject();
  if (own) std::unique_ptr<ZaDbStubFactory>(g_StubFactoryFn())->freeStub(own);
}

/// The file positions of the objects read, by id; records may be attached
/// from the threads of a load.
struct ZaDbDatabaseImpl::UnloadingData {
  mutable std::mutex lock;
  std::map<ZaDbObjectId, std::uint32_t> positions;
};

void ZaDbDatabaseImpl::setKeepsUnloadingData(bool keep) {
  if (keep && !m_pUnloading) m_pUnloading = std::make_unique<UnloadingData>();
  if (!keep) m_pUnloading.reset();
}

void ZaDbDatabaseImpl::attachUnloadingData(const ZaDbObjectId& id, std::uint32_t filePosition) {
  if (id.isNull()) return;
  if (m_pPager) m_pPager->attachUnloadingData(id, filePosition);
  if (!m_pUnloading) return;
  std::lock_guard<std::mutex> lock(m_pUnloading->lock);
  m_pUnloading->positions[id] = filePosition;
}

std::int64_t ZaDbDatabaseImpl::unloadingDataOf(const ZaDbObjectId& id) const {
  if (m_pPager && m_pPager->filePositionOf(id) >= 0) return m_pPager->filePositionOf(id);
  if (!m_pUnloading) return -1;
  std::lock_guard<std::mutex> lock(m_pUnloading->lock);
  auto found = m_pUnloading->positions.find(id);
  return found == m_pUnloading->positions.end() ? -1 : std::int64_t(found->second);
}

void ZaDbDatabaseImpl::raiseHandleSeed(const ZaDbHandle& seed) {
  if (m_handseed < seed) m_handseed = seed;
}

ZaDbHandle ZaDbDatabaseImpl::getNextAvailableHandle() const {
  return std::max(m_handseed, m_pHandleTree->getNextAvailableHandle());
}

void ZaDbDatabaseImpl::setOriginalFileVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  m_originalVersion = version;
  m_originalMaint = maint;
}

void ZaDbDatabaseImpl::setOriginalFileSavedByVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  m_savedByVersion = version;
  m_savedByMaint = maint;
}

ZaDb::DwgVersion ZaDbDatabaseImpl::originalFileVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_originalMaint;
  return m_originalVersion;
}

ZaDb::DwgVersion ZaDbDatabaseImpl::originalFileSavedByVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_savedByMaint;
  return m_savedByVersion;
}

void ZaDbDatabaseImpl::addReactor(ZaDbDatabaseReactor* reactor) {
  if (reactor) m_reactors.append(reactor);
}

void ZaDbDatabaseImpl::removeReactor(ZaDbDatabaseReactor* reactor) {
  ZaArray<ZaDbDatabaseReactor*>::size_type index = 0;
  if (m_reactors.find(reactor, index)) m_reactors.removeAt(index);
}

void ZaDbDatabaseImpl::fireGoodbye(const ZaDbDatabase* db) {
  const ZaArray<ZaDbDatabaseReactor*> copy = m_reactors;
  for (ZaDbDatabaseReactor* reactor : copy) {
    if (m_reactors.contains(reactor)) reactor->goodbye(db);
  }
}
