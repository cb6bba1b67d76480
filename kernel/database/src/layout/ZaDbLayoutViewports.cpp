// The viewport lists of a paper layout: the viewport list in number order
// (the overall viewport first) and the activity list (last active first).
// Both are a cache, rebuilt from the layout's block when their lengths differ.
#include <algorithm>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbVXTableRecord.h"

namespace zadb_layout_vports {

using Ids = std::vector<ZaDbObjectId>;

// Moves `id` to the front of `ids` when present.
void moveToFront(Ids& ids, const ZaDbObjectId& id) {
  if (id.isNull() || ids.empty() || ids.front() == id) return;
  auto found = std::find(ids.begin(), ids.end(), id);
  if (found == ids.end()) return;
  // Erasing before inserting keeps the others in their order: A, B, C with C moved becomes C, A,
  // B.
  ids.erase(found);
  ids.insert(ids.begin(), id);
}

ZaSmartPtr<ZaDbViewport> openViewport(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  // Erased viewports open too. The result is null for an id that does not open or is not a
  // viewport.
  return ZaDbViewport::cast(id.openObject(mode, true).get());
}

// The viewports of a block in block order.
std::vector<ZaSmartPtr<ZaDbViewport>> blockViewports(const ZaDbObjectId& blockId, bool skipErased) {
  std::vector<ZaSmartPtr<ZaDbViewport>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject().get());
  if (!block) return out;
  // validateLists asks for erased viewports as well, so they stay in the lists and readers of the
  // lists have to test isErased themselves.
  for (auto it = block->newIterator(true, skipErased); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbViewport> vp = openViewport(it->objectId())) out.push_back(vp);
  return out;
}

bool isModelBlock(const ZaDbLayoutImpl& d) {
  ZaDbDatabase* db = d.database();
  // A layout without a database counts as a paper layout here.
  return db && d.m_blockRecordId == db->modelSpaceId();
}

// The layout of a viewport, open for `mode`; null when it does not open.
ZaSmartPtr<ZaDbLayout> layoutOf(const ZaDbViewportImpl* vp, ZaDb::OpenMode mode) {
  const ZaDbObjectId layoutId = ZaDbViewportImpl::layoutId(vp->ownerId());
  return ZaDbLayout::cast(layoutId.openObject(mode).get());
}

std::uint16_t storedKey(const ZaSmartPtr<ZaDbViewport>& vp, bool number) {
  const ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(vp.get());
  // Keys compare as unsigned 16-bit values, so a stored -1 becomes 65535 and sorts last.
  return std::uint16_t(number ? r->m_loadedNumber : r->m_loadedStatus);
}

}  // namespace zadb_layout_vports

ZaDbLayoutImpl* ZaDbLayoutImpl::validateLists() {
  // Equal lengths are the only sign that the cache is valid, and two empty lists count as valid.
  // Code that changes one list must change the other too, or the next call here rebuilds both.
  if (m_viewports.size() == m_activity.size()) return this;
  if (zadb_layout_vports::isModelBlock(*this)) {
    // The model layout keeps no viewport lists, so both are emptied, which also makes them valid.
    m_viewports.clear();
    m_activity.clear();
    return this;
  }
  if (m_listsFromDxf) {
    // The flag is cleared first so that the order read from the file is applied once. Later
    // rebuilds follow block order.
    m_listsFromDxf = false;
    buildListsFromDXF();
    if (m_viewports.size() == m_activity.size()) return this;
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(m_blockRecordId.openObject().get());
  // When the block does not open, the lists stay as they are and the next call tries again. The
  // pointer is released because blockViewports opens the block itself.
  if (!block) return this;
  block.release();
  // The last active viewport is saved before the lists are replaced. It returns to the front below
  // if the block still holds it, and otherwise the activity list stays in block order.
  const ZaDbObjectId lastActive = m_activity.empty() ? ZaDbObjectId() : m_activity.front();
  m_viewports.clear();
  for (const auto& vp : zadb_layout_vports::blockViewports(m_blockRecordId, false)) m_viewports.push_back(vp->objectId());
  m_activity = m_viewports;
  zadb_layout_vports::moveToFront(m_activity, lastActive);
  return this;
}

namespace zadb_layout_vports {

ZaSmartPtr<ZaDbVXTableRecord> openVx(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbVXTableRecord::cast(object.get());
}

// The viewport entities of the records after the first, once each; the
// number of records read.
std::size_t vxViewports(ZaDbDatabase* db, std::vector<ZaDbObjectId>& viewports) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable.safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  std::size_t count = 0;
  auto it = table->newIterator(true, true);
  // This extra step passes over the first record, which is therefore not counted either.
  for (it->step(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbVXTableRecord> record = openVx(it->getRecordId());
    if (!record) continue;
    // Records are counted even when they repeat a viewport, since vxActivity uses the count to
    // limit links between records.
    ++count;
    const ZaDbObjectId vp = record->viewportEntityId();
    if (std::find(viewports.begin(), viewports.end(), vp) == viewports.end()) viewports.push_back(vp);
  }
  return count;
}

void takeFrom(std::vector<ZaDbObjectId>& rest, const ZaDbObjectId& id) {
  auto at = std::find(rest.begin(), rest.end(), id);
  if (at != rest.end()) rest.erase(at);
}

// The activity chain from `head` along the previous-active links, then the
// viewports it does not reach; a chain longer than the table is damage.
std::vector<ZaDbObjectId> vxActivity(const std::vector<ZaDbObjectId>& viewports, const ZaDbObjectId& head,
                                     std::size_t count) {
  ZaSmartPtr<ZaDbVXTableRecord> record = openVx(head);
  // Without a readable head record there is no chain to follow, so activity falls back to table
  // order.
  if (!record) return viewports;
  std::vector<ZaDbObjectId> rest = viewports, activity{record->viewportEntityId()};
  takeFrom(rest, activity.back());
  std::size_t links = 0;
  // The chain ends at a record that names itself as the previous one, or at a link that does not
  // open.
  for (ZaDbObjectId at = head, next = record->prevActiveRecordId(); next != at;) {
    if (!(record = openVx(next))) break;
    // This stops chains that run in a circle. With two records pointing at each other the count is
    // 2, and the third link throws.
    if (++links > count) throw ZaError(eDwgNeedsRecovery);
    activity.push_back(record->viewportEntityId());
    takeFrom(rest, activity.back());
    at = next;
    next = record->prevActiveRecordId();
  }
  // Adding the unreached viewports brings the activity list to the length of the viewport list
  // when the chain names each viewport once, so validateLists accepts both.
  activity.insert(activity.end(), rest.begin(), rest.end());
  return activity;
}

}  // namespace zadb_layout_vports

void ZaDbLayoutImpl::buildListsFromVXTAB(ZaDbDatabase* db, const ZaDbObjectId& head) {
  try {
    m_viewports.clear();
    const std::size_t count = zadb_layout_vports::vxViewports(db, m_viewports);
    // The viewport list is empty by now but the activity list is untouched. If that one holds
    // entries, the lengths differ and validateLists rebuilds both.
    if (count == 0) return;
    m_activity = zadb_layout_vports::vxActivity(m_viewports, head, count);
  } catch (const ZaError&) {
    // Damage in the table is not passed on to the caller. The lists are dropped instead, and the
    // layout's block can supply them again.
    invalidateLists();
  }
}

void ZaDbLayoutImpl::buildListsFromDXF() {
  using zadb_layout_vports::storedKey;
  auto vps = zadb_layout_vports::blockViewports(m_blockRecordId, true);
  m_viewports.clear();
  // The activity list is left alone, so any entry in it makes the lengths differ and sends
  // validateLists on to the block.
  if (vps.empty()) return;
  // Subtracting one in 16 bits puts number 1 first, as 0, and sends an unset 0 to the end, as
  // 65535. Equal numbers keep their block order.
  std::stable_sort(vps.begin(), vps.end(), [](const auto& a, const auto& b) {
    return std::uint16_t(storedKey(a, true) - 1) < std::uint16_t(storedKey(b, true) - 1);
  });
  // The viewport list has to be filled before the next sort puts the same vector into activity
  // order.
  for (const auto& vp : vps) m_viewports.push_back(vp->objectId());
  std::stable_sort(vps.begin(), vps.end(), [](const auto& a, const auto& b) {
    const bool la = a->isLocked(), lb = b->isLocked();
    // Unlocked viewports come before locked ones, and the loaded status decides only within each
    // group.
    if (la != lb) return lb;
    return storedKey(a, false) < storedKey(b, false);
  });
  // A single entry is taken as the last active viewport noted earlier. With any other number the
  // sorted order stands.
  const ZaDbObjectId lastActive = m_activity.size() == 1 ? m_activity.front() : ZaDbObjectId();
  m_activity.clear();
  for (const auto& vp : vps) m_activity.push_back(vp->objectId());
  zadb_layout_vports::moveToFront(m_activity, lastActive);
}

namespace zadb_layout_vports {

// The UCS-follow mode of the last active floating viewport.
bool inheritedUcsFollow(const ZaDbLayoutImpl& d) {
  if (d.m_viewports.empty() || d.m_activity.empty()) return false;
  // The overall viewport is passed over when it is the last active one. After that, the first
  // viewport that opens decides.
  std::size_t at = d.m_activity.front() == d.m_viewports.front() ? 1 : 0;
  for (; at < d.m_activity.size(); ++at)
    if (ZaSmartPtr<ZaDbViewport> vp = openViewport(d.m_activity[at])) return vp->isUcsFollowModeOn();
  return false;
}

}  // namespace zadb_layout_vports

void ZaDbLayoutImpl::onViewportAdded(ZaDbViewport* viewport) {
  ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(viewport);
  ZaSmartPtr<ZaDbLayout> layout = zadb_layout_vports::layoutOf(r, ZaDb::kForWrite);
  if (!layout) return;
  layout->assertWriteEnabled();
  ZaDbLayoutImpl* d = getImpl(layout.get());
  // A block copied with its layout still names the source layout until the
  // copy is translated; the source must not list the copied viewports.
  if (d->m_blockRecordId != viewport->ownerId()) return;
  // The mode is read before the new viewport enters the lists, so it comes from the one that was
  // active until now.
  if (zadb_layout_vports::inheritedUcsFollow(*d)) r->setBit(ZaDbViewportImpl::kUcsFollow, true);
  // Stale lists are rebuilt from the block instead of being extended, since adding to just one of
  // them could make the lengths match by accident.
  if (d->m_viewports.size() != d->m_activity.size()) {
    d->validateLists();
    return;
  }
  const ZaDbObjectId id = viewport->objectId();
  if (std::find(d->m_viewports.begin(), d->m_viewports.end(), id) != d->m_viewports.end()) return;
  d->m_viewports.push_back(id);
  if (d->m_activity.empty()) {
    d->m_activity.push_back(id);
    return;
  }
  const ZaDbObjectId lastActive = d->m_activity.front();
  // The activity list falls back to number order behind the last active viewport. Viewports A, B
  // with activity B, A become A, B, C with activity B, A, C.
  d->m_activity = d->m_viewports;
  zadb_layout_vports::moveToFront(d->m_activity, lastActive);
}

int ZaDbLayoutImpl::vpNumber(const ZaDbViewportImpl* viewport, bool skipErased) {
  ZaSmartPtr<ZaDbLayout> layout = zadb_layout_vports::layoutOf(viewport, ZaDb::kForRead);
  if (!layout) return -1;
  const ZaDbObjectId id = viewport->objectId();
  int n = 0;
  for (const ZaDbObjectId& each : getImpl(layout.get())->validateLists()->m_viewports) {
    if (skipErased && each.isErased()) continue;
    ++n;
    // Numbers start at 1. In a list of A, erased B and C, C is 3 when erased ones count and 2 when
    // they are skipped. An erased viewport itself gets -1 either way.
    if (each == id) return !skipErased && each.isErased() ? -1 : n;
  }
  return -1;
}

// Gives 0 for a viewport that is off, its rank among those that are on, or -1 when it lies beyond
// the limit or is not listed.
int ZaDbLayoutImpl::vpStatusField(const ZaDbViewportImpl* viewport) {
  if (viewport->isOff()) return 0;
  ZaSmartPtr<ZaDbLayout> layout = zadb_layout_vports::layoutOf(viewport, ZaDb::kForRead);
  if (!layout) return 0;
  const std::vector<ZaDbObjectId>& activity = getImpl(layout.get())->validateLists()->m_activity;
  const ZaDbDatabase* db = layout->database();
  const int limit = db ? ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP() : 64;
  int rank = 1;
  bool any = false;
  for (const ZaDbObjectId& each : activity) {
    if (each.isErased()) continue;
    any = true;
    // With a limit of 2 and four viewports on, the results in activity order are 1, 2, -1 and -1.
    if (rank > limit) break;
    if (each == viewport->objectId()) return rank;
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(each.safeOpenObject(ZaDb::kForRead, true).get());
    // Viewports that are off do not use up a rank, so those behind them move up.
    if (vp && !ZaDbViewportImpl::getImpl(vp.get())->isOff()) ++rank;
  }
  return any ? -1 : 0;
}

std::vector<ZaDbObjectId> ZaDbLayout::getViewportArray() const {
  std::vector<ZaDbObjectId> out;
  for (const ZaDbObjectId& id : layoutImpl(true)->validateLists()->m_viewports)
    if (!id.isErased()) out.push_back(id);
  return out;
}

ZaDbObjectId ZaDbLayout::overallVportId() const {
  const ZaDbLayoutImpl* d = layoutImpl(true)->validateLists();
  return d->m_viewports.empty() ? ZaDbObjectId() : d->m_viewports.front();
}

ZaDbObjectId ZaDbLayout::activeViewportId() const {
  ZaDbLayoutImpl* d = layoutImpl(true);
  if (zadb_layout_vports::isModelBlock(*d)) {
    // The table's active record: the first "*Active" one when there are
    // several tiled viewports.
    ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(database()->getViewportTableId().openObject().get());
    return table ? table->getActiveViewportId() : ZaDbObjectId();
  }
  // Erased viewports stay in the list, so the first live entry is the one last active.
  for (const ZaDbObjectId& id : d->validateLists()->m_activity)
    if (!id.isNull() && !id.isErased()) return id;
  return ZaDbObjectId();
}

void ZaDbLayout::setActiveViewportId(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(object.get());
  if (!viewport) throw ZaError(eNotThatKindOfClass);
  ZaDbLayoutImpl* d = layoutImpl(true)->validateLists();
  // Both checks come before the list is touched, so a rejected id leaves the activity order
  // unchanged.
  if (std::find(d->m_viewports.begin(), d->m_viewports.end(), id) == d->m_viewports.end()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  auto found = std::find(d->m_activity.begin(), d->m_activity.end(), id);
  // moveToFront would not do here, because it ignores an id that is not in the list, while this
  // one has to be inserted in any case.
  if (found != d->m_activity.end()) d->m_activity.erase(found);
  d->m_activity.insert(d->m_activity.begin(), id);
  ZaDbDatabase* db = database();
  // Only the current layout is mirrored in the database's active viewport state, so for other
  // layouts the new order is enough.
  if (!db || db->currentLayoutId() != objectId()) return;
  // The list cannot be empty here because the id was found in it above. The first entry is the
  // overall viewport and takes the paper-space path.
  if (d->m_viewports.front() == id) ZaDbViewportImpl::syncPs(viewport.get(), false);
  else ZaDbViewportImpl::syncMs(viewport.get(), false);
}

void zadbInvalidateLayoutViewports(ZaDbLayout* layout) {
  // Read access is enough because the lists are a cache that can be rebuilt from the block.
  layout->assertReadEnabled();
  ZaDbLayoutImpl::getImpl(layout)->invalidateLists();
}
