// The active model and the active view group of a database: both are kept
// in the design-file header, the model as its entry id, the group as its
// handle. Making a model active also makes a view group that shows it
// active.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaDgViewGroupPtr openGroup(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return ZaDgViewGroupPtr();
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(element.get());
  if (group.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgViewGroup::desc());
  return group;
}

bool showsModelVisibly(const ZaDgViewGroupPtr& group, const ZaDgElementId& modelId) {
  for (const ZaDgViewPtr& view : group->rec().views())
    if (view->getModelId() == modelId && view->getVisibleFlag()) return true;
  return false;
}

/// The group of the model alone, else the first multi-model group with a
/// visible view of it; null when none.
ZaDgElementId groupShowing(ZaDgDatabase* database, const ZaDgElementId& modelId) {
  ZaArray<ZaDgViewGroupPtr> multiModel;
  for (ZaDgElementIteratorPtr it = zadgViewGroupTable(database)->createIterator(); !it->done(); it->step()) {
    ZaDgViewGroupPtr group = openGroup(it->item());
    if (group.isNull()) continue;
    if (group->isMultiModelGroup()) {
      multiModel.append(group);
    } else if (group->getModelId() == modelId) {
      return it->item();
    }
  }
  for (const ZaDgViewGroupPtr& group : multiModel)
    if (showsModelVisibly(group, modelId)) return group->elementId();
  return ZaDgElementId();
}

/// Points the header at a group that shows the model, leaving it alone
/// when the active group already does. The store is no user change: the
/// header is written as it is, without a notice.
void updateActiveViewGroup(ZaDgDatabase* database, const ZaDgElementId& modelId, bool create) {
  const ZaDgElementId current = database->getActiveViewGroupId();
  if (!current.isNull()) {
    ZaDgViewGroupPtr group = openGroup(current);
    if (!group.isNull() && group->getModelId() == modelId) return;
  }
  ZaDgElementId found = groupShowing(database, modelId);
  if (found.isNull() && create) {
    ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
    if (!model.isNull()) found = zadgViewGroupTable(database)->createViewGroupForModel(model.get());
  }
  if (found.isNull() || found == current) return;
  ZaDgDesignFileHeaderPtr header = database->dbImpl()->getFileHeader(ZaDg::kForRead);
  if (!header.isNull()) header->setActiveViewGroupId(std::uint64_t(found.getHandle()));
}
}  // namespace

void ZaDgDatabase::setActiveModelId(const ZaDgElementId& modelId, bool createViewGroup) {
  ZaDgDesignFileHeaderPtr header = dbImpl()->getFileHeader(ZaDg::kForWrite);
  if (header.isNull()) throw ZaError(eNullObjectPointer);
  if (modelId.isNull()) {
    header->setActiveModelIndex(0);
    return;
  }
  ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
  if (model.isNull()) throw ZaError(eInvalidInput);
  header->setActiveModelIndex(model->getEntryId());
  header = ZaDgDesignFileHeaderPtr();
  updateActiveViewGroup(this, modelId, createViewGroup);
  fireActivePropertyChanged(ZaDgDatabaseReactor::kActiveModel);
}

ZaDgElementId ZaDgDatabase::getActiveViewGroupId() const { return zadgActiveViewGroupId(const_cast<ZaDgDatabase*>(this)); }

void ZaDgDatabase::setActiveViewGroupId(const ZaDgElementId& groupId) {
  if (ZaDgViewGroup::cast(groupId.openObject(ZaDg::kForRead).get()).isNull()) throw ZaError(eInvalidInput);
  ZaDgDesignFileHeaderPtr header = dbImpl()->getFileHeader(ZaDg::kForWrite);
  if (header.isNull()) throw ZaError(eNullObjectPointer);
  header->setActiveViewGroupId(std::uint64_t(groupId.getHandle()));
  header = ZaDgDesignFileHeaderPtr();
  fireActivePropertyChanged(ZaDgDatabaseReactor::kActiveViewGroup);
}
