// Selecting every entity of a drawing's layouts that passes a filter.
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"

namespace zadb_selectall {
/// Appends the block's entities that pass the filter, in stored order.
void appendBlock(ZaDbSelectionSet* set, const ZaDbBlockTableRecord* block, const ZaDbSelectionFilter* filter) {
  // A null filter takes everything; otherwise an exception from accept ends the whole selection.
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    const ZaDbObjectId id = it->objectId();
    if (!filter || filter->accept(id)) set->append(id, nullptr);
  }
}
}  // namespace zadb_selectall

// Goes through the blocks of the layouts only, so entities in a block that no layout refers to are
// not selected. The set is ordered by layout first, then by stored order within each block.
ZaSmartPtr<ZaDbSelectionSet> ZaDbSelectionSet::select(ZaDbDatabase* db, ZaRxObject* filterObject) {
  ZaSmartPtr<ZaDbSelectionSet> set = createObject(db);
  // Zero means no restriction to a space; selectionFilter overwrites it only for a chain or a
  // parametrized filter.
  int space = 0;
  ZaDbSelectionFilterPtr filter = selectionFilter(db, filterObject, space);
  ZaSmartPtr<ZaDbDictionary> layouts =
      ZaDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(ZaDb::kForRead).get());
  if (!layouts) return set;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = layouts->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(it->objectId().safeOpenObject(ZaDb::kForRead).get());
    if (!layout) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(layout->getBlockTableRecordId().safeOpenObject(ZaDb::kForRead).get());
    if (!block) continue;
    const bool model = block->objectId() == db->modelSpaceId();
    // With space 2 the model space block is skipped, with 1 the other blocks are; with 0 neither
    // half holds and no block is skipped.
    if ((space == 2 && model) || (space == 1 && !model)) continue;
    zadb_selectall::appendBlock(set.get(), block.get(), filter.get());
  }
  return set;
}
