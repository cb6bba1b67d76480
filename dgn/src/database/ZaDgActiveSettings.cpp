// The active model and view group a database recommends and repairs before
// a write, and the line style record of an entry id.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace {
// Chooses and repairs the active model and view group of a database, sets up its design file
// header, and finds a line style by entry id. A view group fits when it belongs to the active
// model, and recommendActiveViewGroupId finds the first that does. The repair of the view group
// reads the active model, so updateActiveModelId has to run before updateActiveViewGroup for the
// two to agree.
ZaDgViewGroupPtr viewGroupOf(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead);
  return element.isNull() ? ZaDgViewGroupPtr() : ZaDgViewGroup::cast(element.get());
}

// False for a null id, an id that does not open and an element of another class alike.
bool opensAsModel(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead);
  return !element.isNull() && !ZaDgModel::cast(element.get()).isNull();
}
}  // namespace

ZaDgElementId ZaDgDatabaseImpl::recommendActiveViewGroupId() const {
  ZaDgDesignFileHeaderPtr header = getFileHeader(ZaDg::kForRead);
  if (header.isNull() || m_modelTable.isNull() || m_viewGroupTable.isNull()) return ZaDgElementId();
  // The header's active model index is used as the entry id of a model.
  const ZaDgElementId modelId = m_modelTable->getAt(header->getActiveModelIndex());
  if (modelId.isNull()) return ZaDgElementId();
  for (ZaDgElementIteratorPtr it = m_viewGroupTable->impl()->createIterator(true, true); !it->done(); it->step()) {
    ZaDgViewGroupPtr group = viewGroupOf(it->item());
    if (!group.isNull() && group->getModelId() == modelId) return it->item();
  }
  return ZaDgElementId();
}

namespace {
/// The entry id of the first level not erased; 0xFFFFFFFF without one.
std::uint32_t firstLevelEntryId(const ZaSmartPtr<ZaDgLevelTable>& table) {
  if (table.isNull()) return 0xFFFFFFFFu;
  ZaDgElementIteratorPtr it = table->createIterator(true, true);
  if (it.isNull() || it->done()) return 0xFFFFFFFFu;
  ZaDgElementPtr element = it->item().safeOpenObject(ZaDg::kForRead);
  ZaSmartPtr<ZaDgLevelTableRecord> level = ZaDgLevelTableRecord::cast(element.get());
  // A first entry of the wrong class is an error and is not skipped.
  if (level.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
  return level->getEntryId();
}
}  // namespace

void ZaDgDatabaseImpl::initializeNamedObjects(ZaDgDatabase* database) {
  ZaDgDesignFileHeaderPtr header = getFileHeader(ZaDg::kForWrite);
  // A header is made only when no id is recorded. One that has an id but does not open is left
  // alone, and the method ends below.
  if (header.isNull() && m_designFileHeaderId.isNull()) {
    ZaDgElementPtr created = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
    m_designFileHeaderId = database->addZaDgElement(created.get());
    // Fetched again through the id just stored, so the new header is used in the same way as an
    // existing one.
    header = getFileHeader(ZaDg::kForWrite);
  }
  if (header.isNull()) return;
  header->setActiveLevelEntryId(firstLevelEntryId(m_levelTable));
  header->setActiveModelIndex(0);
  // Comes after the model index is set, because the recommendation reads that index from the
  // header.
  header->setActiveViewGroupId(std::uint64_t(recommendActiveViewGroupId().getHandle()));
}

ZaDgElementId ZaDgDatabase::recommendActiveViewGroupId() const { return dbImpl()->recommendActiveViewGroupId(); }

void ZaDgDatabaseImpl::updateActiveModelId(ZaDgDatabase* database) {
  // An active model that still opens is kept, even if it is not the first in the table.
  if (opensAsModel(database->getActiveModelId())) return;
  ZaDgModelTablePtr table = database->dbImpl()->m_modelTable;
  ZaDgElementId first;
  if (!table.isNull()) {
    ZaDgElementIteratorPtr it = table->createIterator(true, true);
    if (!it.isNull() && !it->done()) first = it->item();
  }
  // With no model in the table a null id is passed on.
  database->setActiveModelId(first, true);
}

void ZaDgDatabaseImpl::updateActiveViewGroup(ZaDgDatabase* database) {
  const ZaDgElementId current = database->getActiveViewGroupId();
  // A database without an active view group stays without one; only an id that no longer fits is
  // repaired.
  if (current.isNull()) return;
  const ZaDgElementId activeModel = database->getActiveModelId();
  if (ZaDgViewGroupPtr group = viewGroupOf(current); !group.isNull() && group->getModelId() == activeModel) return;
  ZaDgDatabaseImpl* db = database->dbImpl();
  ZaDgElementId recommended = db->recommendActiveViewGroupId();
  // Covers both a null recommendation and one that does not open as a view group.
  if (viewGroupOf(recommended).isNull()) {
    ZaDgElementPtr opened = activeModel.isNull() ? ZaDgElementPtr() : activeModel.openObject(ZaDg::kForRead);
    ZaDgModelPtr model = opened.isNull() ? ZaDgModelPtr() : ZaDgModel::cast(opened.get());
    if (model.isNull()) return;
    // The new group belongs to the active model, so the second recommendation can find it.
    zadgViewGroupTable(database)->createViewGroupForModel(model.get());
    recommended = db->recommendActiveViewGroupId();
    // If there is still no group, the old id stays as it was.
    if (viewGroupOf(recommended).isNull()) return;
  }
  database->setActiveViewGroupId(recommended);
}

ZaDgElementId ZaDgDatabaseImpl::getLineStyleIdByEntryId(const ZaDgDatabase* database, std::uint32_t entryId,
                                                        bool getErased) {
  const ZaDgDatabaseImpl* db = database ? database->dbImpl() : nullptr;
  // A null database and an absent table both give a null id.
  if (!db || db->m_lineStyleTable.isNull()) return ZaDgElementId();
  return db->m_lineStyleTable->getAt(entryId, getErased);
}
