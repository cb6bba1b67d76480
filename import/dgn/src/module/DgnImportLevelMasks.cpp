// The level mask of an import: the DGN view that governs a space, its
// level mask pushed for the elements of that space, and the layers frozen
// where the mask hides their level.
#include "DgnImporter.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnlevelmasks {

constexpr std::uint32_t kDefaultLevel = 64;

ZaDgViewPtr openView(const ZaDgElementId& id) {
  return id.isNull() ? ZaDgViewPtr() : ZaDgView::cast(id.openObject(ZaDg::kForRead).get());
}

/// The view of this index in the active view group, when it shows the
/// model.
ZaDgViewPtr activeGroupView(ZaDgDatabase* dgn, const ZaDgModel* model, std::uint8_t index) {
  auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(dgn).openObject(ZaDg::kForRead).get());
  if (group.isNull()) return {};
  ZaDgViewPtr view = openView(group->getAt(index));
  return !view.isNull() && view->getModelId() == model->elementId() ? view : ZaDgViewPtr();
}

/// The view of this index in the first view group of the table that shows
/// the model; none when that group lacks the index.
ZaDgViewPtr firstGroupView(ZaDgDatabase* dgn, const ZaDgModel* model, std::uint8_t index) {
  ZaDgViewGroupTablePtr table = zadgViewGroupTable(dgn);
  if (table.isNull()) return {};
  for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step()) {
    auto group = ZaDgViewGroup::cast(it->item().openObject(ZaDg::kForRead).get());
    if (group.isNull() || group->getModelId() != model->elementId()) continue;
    for (ZaDgElementIteratorPtr views = group->createIterator(); !views->done(); views->step())
      if (ZaDgViewPtr view = openView(views->item()); !view.isNull() && view->getIndex() == index) return view;
    return {};
  }
  return {};
}

/// The level mask a view holds as its first child, if any.
ZaDgLevelMaskPtr firstMaskOf(const ZaDgView& view) {
  ZaDgElementIteratorPtr it = view.createIterator();
  if (it.isNull() || it->done()) return {};
  return ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForRead).get());
}

}  // namespace dgnlevelmasks

ZaDgViewPtr getActualDgnView(const ZaDgModel* model, std::int8_t viewIndex) {
  const std::uint8_t index = std::uint8_t(viewIndex);
  if (!model || index > 7) return {};
  ZaDgDatabase* dgn = zadgDatabaseOf(model->database());
  if (!dgn) return {};
  if (dgn->getActiveModelId() == model->elementId())
    if (ZaDgViewPtr view = dgnlevelmasks::activeGroupView(dgn, model, index); !view.isNull()) return view;
  return dgnlevelmasks::firstGroupView(dgn, model, index);
}

void DgnImporter::setModelLevelMask(const ZaDgModel* model, std::int8_t viewIndex) {
  if (!model || std::uint8_t(viewIndex) > 7) return;
  ZaDgDatabase* dgn = zadgDatabaseOf(model->database());
  ZaDgLevelTablePtr levels = dgn ? dgn->getLevelTable() : ZaDgLevelTablePtr();
  ZaDgViewPtr view = getActualDgnView(model, viewIndex);
  ZaDgLevelMaskPtr mask = view.isNull() ? ZaDgLevelMaskPtr() : dgnlevelmasks::firstMaskOf(*view);
  // TODO-INTEGRATION: waits for reference imports: the mask of a reference
  // attachment in this view stands in for the view's own there.
  pushLevelMask(mask.get(), levels.get(), true);
}

void DgnImporter::removeModelLevelMask() { popLevelMask(); }

void DgnImporter::updateLayerVisibilityByLevelMask(ZaDgDatabase* dgn) {
  if (!dgn || !isLevelMask()) return;
  ZaDgLevelTablePtr levels = dgn->getLevelTable();
  if (levels.isNull()) return;
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (level.isNull() || level->getEntryId() == 0 || level->getEntryId() == dgnlevelmasks::kDefaultLevel) continue;
    const auto layerId = m_context.levelLayers.find(level->getEntryId());
    if (layerId == m_context.levelLayers.end()) continue;
    ZaSmartPtr<ZaDbLayerTableRecord> layer =
        ZaDbLayerTableRecord::cast(layerId->second.openObject(ZaDb::kForWrite).get());
    // A layer frozen by its level is never thawed by a mask.
    if (!layer || layer->isFrozen()) continue;
    if (checkLevelMask(level->getEntryId(), true)) continue;
    try {
      layer->setIsFrozen(true);
    } catch (const ZaError&) {
      // The current layer cannot be frozen; its entities stay hidden one by
      // one.
    }
  }
}

}  // namespace KV_DGN_IMPORT
