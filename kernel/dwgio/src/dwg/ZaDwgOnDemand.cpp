// Objects of a drawing read as they are first opened: the load resolver of
// an id asks the loader for the record at its offset; the object read is
// completed for the file's version as a whole read completes it.
#include <utility>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDbLoadedEntities.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/rx/ZaError.h"

ZaSmartPtr<ZaDbObject> ZaDwgFileLoader::loadObject(std::uint64_t filePosition) {
  auto at = m_handleAt.find(std::uint32_t(filePosition));
  if (filePosition > UINT32_MAX || at == m_handleAt.end()) return {};
  ZaDbDatabase* db = database();
  const bool whole = !readsOnDemand();
  // Read whole, a record opened before its turn is read now; nested
  // deeper than that, it waits for its turn (the opener finds no object).
  if (whole && m_demandDepth >= kMaxNestedReads) return {};
  ZaDbUndoRecordingOff undoOff(db);
  // Read on demand, an object is still read from the file, not edited.
  ZaDbDatabaseLoadingScope loading(db);
  ++m_demandDepth;
  try {
    // Read whole, a damaged record is passed over as in its turn.
    if (whole) loadMapObject(at->second, std::uint32_t(filePosition));
    else loadObject(at->second, std::uint32_t(filePosition));
  } catch (...) {
    --m_demandDepth;
    throw;
  }
  --m_demandDepth;
  resolveSpaceOwners();
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(at->second), false);
  if (!id.isNull() && !whole) m_readOnDemand.push_back(id);
  // Objects read while the drawing is wired are completed with the rest
  // of that pass; afterwards each outermost read completes what it read.
  if (m_wired && m_demandDepth == 0) completeReadOnDemand();
  ZaDbStub* stub = id;
  return stub ? ZaDbObject::cast(stub->getObject()) : ZaSmartPtr<ZaDbObject>();
}

void ZaDwgFileLoader::completeReadOnDemand() {
  // Completing an object may read more; they join the queue.
  ++m_demandDepth;
  while (!m_readOnDemand.empty()) {
    std::vector<ZaDbObjectId> ids;
    ids.swap(m_readOnDemand);
    completeObjects(ids);
  }
  --m_demandDepth;
}

void ZaDwgFileLoader::completeObjects(const std::vector<ZaDbObjectId>& ids) {
  zadbComposeLoadedEntities(*this, ZaDb::kDwg, ids, true);
  if (recovering()) return;
  for (const ZaDbObjectId& id : ids) {
    ZaDbStub* stub = id;
    if (!stub || !dynamic_cast<ZaDbObject*>(stub->getObject()) || dynamic_cast<ZaDbDwgStandIn*>(stub->getObject()))
      continue;
    stub->setFlag(ZaDbStub::kStubModified, false);
    // As its record says: it may be dropped and read again from there.
    // Records of R2000 and older files are converted as the whole drawing
    // is read, which a lone read again would not redo.
    if (getDwgVer(nullptr) > ZaDb::kDHL_1015) stub->setFlag(ZaDbStub::kStubSameOnDisk, true);
    m_unchanged.insert(std::uint64_t(stub->handle()));
  }
}
