// The stored form of the display style table: its records rebuilt from the
// XAttributes of the table element after reading, the XAttributes rebuilt
// from the records before writing, and the filing of a table read from a
// design file as the database's table.
#include <array>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace {
// The kinds a display style keeps beside its XML, in the order they are
// handed to the records.
constexpr std::array<std::uint32_t, 3> kCarriedHandlers = {
    kZaDgDisplayStyleTypeFilterHandlerId, kZaDgDisplayStyleLegendHandlerId,
    kZaDgDisplayStyleAzimuthAltitudeHandlerId};

// Copies the blocks instead of pointing at them, so the lists stay valid when loadFromXData later
// removes the same blocks from the set. Set order is kept, and duplicates come through.
std::vector<ZaDgXAttributeData> blocksOf(const ZaDgXAttributeSet& set, std::uint32_t handlerId) {
  std::vector<ZaDgXAttributeData> found;
  for (const ZaDgXAttributeData& block : set.blocks())
    if (block.m_handlerId == handlerId) found.push_back(block);
  return found;
}

// A null object and an object of another class both fail the cast and meet the same throw, which
// is why the class named in the error can be null. loadFromXData does not catch it, so it ends the
// whole load.
ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> extOf(const ZaDgXAttributeData& block, ZaRxObject* database) {
  ZaRxObjectPtr object =
      zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId, block.m_data, database);
  ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
  if (ext.isNull())
    throw ZaError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), ZaDgDisplayStyleExtXAttribute::desc());
  return ext;
}

ZaSmartPtr<ZaDgDisplayStyleTableRecord> newRecord() {
  // Tested before desc() is used to create the record, so an unregistered class gives an error
  // instead of a call through a null pointer.
  if (!ZaDgDisplayStyleTableRecord::desc()) throw ZaError(eNotInitializedYet);
  return ZaDgDisplayStyleTableRecord::cast(ZaDgDisplayStyleTableRecord::desc()->create().get());
}

// Moves the first block of each carried kind whose XAttr id is `entry`
// from the lists to the record.
void handOverCarried(std::array<std::vector<ZaDgXAttributeData>, 3>& carried, std::uint32_t entry,
                     ZaDgXAttributeSet& recordSet) {
  // Takes at most one block of a kind. With entry 3 and a list holding ids 3, 3, 5, the first 3
  // goes to the record and 3, 5 stay in the list.
  for (std::vector<ZaDgXAttributeData>& list : carried)
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->m_xAttrId == entry) {
        recordSet.addXAttributeData(*it);
        // The erase invalidates `it`, so the block is handed to the record first and the loop is
        // left straight after.
        list.erase(it);
        break;
      }
}

ZaDgXAttributeData markerBlock() {
  ZaBinaryData bytes;
  bytes.resize(8);
  // The payload comes out as 00 00 6F 00 00 00 00 00.
  for (std::uint32_t i = 0; i < 8; ++i) bytes.asArrayPtr()[i] = i == 2 ? 0x6F : 0;
  return ZaDgXAttributeData(kZaDgDisplayStyleMarkerHandlerId, 1, bytes);
}
}  // namespace

// Collects the blocks by kind, makes a record from each extension block, and then strips from the
// table's set what the records now hold. saveToXData puts it all back together.
void ZaDgDisplayStyleTableImpl::loadFromXData() {
  // Cleared before the test for a set, so a table without XAttributes ends up empty instead of
  // keeping its former records.
  clearContainer();
  ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return;
  const std::vector<ZaDgXAttributeData> exts = blocksOf(*set, kZaDgDisplayStyleExtHandlerId);
  std::array<std::vector<ZaDgXAttributeData>, 3> carried;
  for (std::size_t k = 0; k < kCarriedHandlers.size(); ++k) carried[k] = blocksOf(*set, kCarriedHandlers[k]);
  for (const ZaDgXAttributeData& block : exts) {
    ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = extOf(block, tableDatabase());
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = newRecord();
    auto* impl = static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl());
    // The XAttr id of the block serves as the entry id of the record and as the key that finds its
    // carried blocks.
    const std::uint32_t requested = ext->getXAttrId();
    impl->loadFromXData(ext, requested);
    try {
      add(record.get(), true);
    } catch (const ZaError&) {
      // A record the table refuses is skipped alone. Its carried blocks have not been handed over
      // at this point, so they are still in the lists and return to the table's set at the end.
      continue;
    }
    ZaDgXAttributeSet* recordSet = impl->xAttributeSetForWrite();
    recordSet->addXAttributeData(block);
    handOverCarried(carried, requested, *recordSet);
  }
  set->removeXAttributeData(kZaDgDisplayStyleExtHandlerId);
  for (std::uint32_t handlerId : kCarriedHandlers) set->removeXAttributeData(handlerId);
  // Blocks that no record claimed go back to the table's set, so they survive the next write.
  for (const std::vector<ZaDgXAttributeData>& list : carried)
    for (const ZaDgXAttributeData& block : list) set->addXAttributeData(block);
}

void ZaDgDisplayStyleTableImpl::saveToXData() {
  if (!ZaDgDisplayStyleExtXAttribute::desc()) throw ZaError(eNotInitializedYet);
  ZaDgXAttributeSet* set = xAttributeSetForWrite();
  // Stale blocks go first; otherwise the entries of records since erased or renumbered would be
  // written beside the new ones.
  set->removeXAttributeData(kZaDgDisplayStyleExtHandlerId);
  for (ZaDgElementIteratorPtr it = m_recordIds.createIterator(true, true); !it->done(); it->step()) {
    ZaDgElementPtr element = it->item().openObject(ZaDg::kForWrite);
    if (element.isNull()) continue;
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = ZaDgDisplayStyleTableRecord::cast(element.get());
    if (record.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgDisplayStyleTableRecord::desc());
    auto* impl = static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl());
    ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext =
        ZaDgDisplayStyleExtXAttribute::cast(ZaDgDisplayStyleExtXAttribute::desc()->create().get());
    impl->saveToXData(ext);
    ext->setXAttrId(impl->m_entryId);
    ZaDgXAttributeSet* recordSet = impl->xAttributeSetForWrite();
    // Drops the block kept from reading, because the loop below copies whatever the record's set
    // still holds and would write the old form next to the new one.
    recordSet->removeXAttributeData(kZaDgDisplayStyleExtHandlerId);
    ZaDgXAttributeData block(kZaDgDisplayStyleExtHandlerId, impl->m_entryId, ZaBinaryData());
    ext->writeData(block.m_data);
    set->addXAttributeData(block);
    for (ZaDgXAttributeData& own : recordSet->blocks()) {
      // Carried blocks take the record's present entry id, since the next load matches them to
      // their record by that id.
      own.m_xAttrId = impl->m_entryId;
      set->addXAttributeData(own);
    }
  }
  // Removed before it is added, so saving repeatedly leaves one marker.
  set->removeXAttributeData(kZaDgDisplayStyleMarkerHandlerId);
  set->addXAttributeData(markerBlock());
}

ZaResult ZaDgDisplayStyleTableImpl::dgnInXAttributes(ZaDgFiler*) {
  loadFromXData();
  return eOk;
}

ZaResult ZaDgDisplayStyleTableImpl::dgnOutXAttributes(ZaDgFiler*) {
  saveToXData();
  return eOk;
}

bool zadgIsDisplayStyleTableType(const ZaDgXAttributeSet* set) {
  constexpr std::uint32_t kEnvironmentMapHandlerId = 0x58750001u;
  return set && set->hasHandler(kZaDgDisplayStyleExtHandlerId) && !set->hasHandler(kEnvironmentMapHandlerId);
}

// A damaged record XAttribute ends the reading of the table; the records
// read before it stay, and the rest of the file is read as usual.
bool zadgFileDisplayStyleTable(ZaDgDatabase* database, ZaDgElement* element) {
  ZaSmartPtr<ZaDgDisplayStyleTable> table = ZaDgDisplayStyleTable::cast(element);
  if (!database || table.isNull()) return false;
  ZaDgElementId& held = database->dbImpl()->m_displayStyleTableId;
  // The first table filed wins; a later one is refused and the caller gets false.
  if (!held.isNull()) return false;
  // Set before reading, so a table whose reading breaks off is still the database's table.
  held = table->elementId();
  try {
    table->tableImpl()->dgnInXAttributes(nullptr);
  } catch (const ZaError&) {
  }
  return true;
}

ZaDgDisplayStyleTablePtr ZaDgDatabase::getDisplayStyleTable(ZaDg::OpenMode mode) const {
  const ZaDgElementId& id = dbImpl()->m_displayStyleTableId;
  if (id.isNull()) return ZaDgDisplayStyleTablePtr();
  return ZaDgDisplayStyleTable::cast(id.openObject(mode).get());
}
