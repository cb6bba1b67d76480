// The objects of a paged drawing made on several threads: each thread
// takes the next record of the object map whose class is safe for worker
// threads; the others are read after them, in handle order, on the
// calling thread.
#include <utility>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbStub.h"
#include "dwg/paged/ZaDwgPagesTogether.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_together {

/// Worker threads keep no state of their own beyond their stack.
struct NoState {};

/// The database's and the controller's multi-threaded loading modes for
/// the time of the threads; both end however the pass ends.
class LoadingMode {
 public:
  explicit LoadingMode(ZaDwgFileLoader& loader) : m_loader(loader) {
    m_loader.database()->setMultiThreadedMode(ZaDb::kMTLoading);
    m_loader.setMTMode(true);
  }
  ~LoadingMode() {
    m_loader.setMTMode(false);
    m_loader.database()->setMultiThreadedMode(ZaDb::kSTMode);
  }
  LoadingMode(const LoadingMode&) = delete;
  LoadingMode& operator=(const LoadingMode&) = delete;

 private:
  ZaDwgFileLoader& m_loader;
};

/// The ids of the map whose objects are still to be read count as valid
/// while the threads run (a reference to a record a later thread reads
/// keeps its id, as on one thread a reference to a record read earlier
/// does); `on` false clears what is left of that once they end.
void markStillToRead(ZaDbDatabase* db, const std::vector<std::pair<std::uint64_t, std::uint32_t>>& entries, bool on) {
  for (const auto& entry : entries) {
    ZaDbStub* stub = entry.first ? db->getZaDbObjectId(ZaDbHandle(entry.first), false) : nullptr;
    if (!stub) continue;
    if (!on) stub->setFlag(ZaDbStub::kStubLoading, false);
    else if (!stub->getObject()) stub->setFlag(ZaDbStub::kStubLoading, true);
  }
}

/// Objects released on the threads stay open (a release there only drops
/// the reference): each is closed here, as a read on one thread closes it.
void closeObjectsOf(ZaDbDatabase* db, const std::vector<std::uint64_t>& handles) {
  for (std::uint64_t handle : handles) {
    ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle), false);
    if (stub && stub->getObject()) ZaRxObjectPtr(stub->getObject());
  }
}

}  // namespace zadwg_together

bool ZaDwgFileLoader::loadsTogether() const {
  return loadThreads() > 1 && getDwgVer(nullptr) > ZaDb::kDHL_1015 && !readsOnDemand() && !recovering();
}

void ZaDwgFileLoader::loadMapObjectsTogether() {
  using namespace zadwg_together;
  readClassMtAwareness();
  const std::vector<std::pair<std::uint64_t, std::uint32_t>> entries(m_map.begin(), m_map.end());
  std::vector<std::uint64_t> read(entries.size(), 0);
  {
    LoadingMode mode(*this);
    markStillToRead(database(), entries, true);
    struct Unmark {
      ZaDbDatabase* db;
      const std::vector<std::pair<std::uint64_t, std::uint32_t>>& entries;
      ~Unmark() { markStillToRead(db, entries, false); }
    } unmark{database(), entries};
    zadwg_pagestogether::forEachPage<NoState>(entries.size(), loadThreads(), [&](std::size_t k, NoState&) {
      const auto [handle, offset] = entries[k];
      const std::int16_t type = handle ? recordTypeAt(offset) : 0;
      if (type == 0 || !workerMayRead(type)) return;
      loadMapObject(handle, offset);
      read[k] = handle;
      ++m_readTogether;
    });
  }
  std::erase(read, 0);
  closeObjectsOf(database(), read);
  // The records left to the pass in handle order stand behind resolvers.
  installResolversOfUnread();
}

bool ZaDwgFileLoader::workerMayRead(std::int16_t type) const {
  try {
    return isClassMTAware(type);
  } catch (const ZaError&) {
    return false;
  }
}
