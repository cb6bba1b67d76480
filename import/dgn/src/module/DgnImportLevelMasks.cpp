// The level mask of an import: the DGN view that governs a space, its
// level mask pushed for the elements of that space, the layers frozen
// where the mask hides their level, and, for a space imported after the
// layers took a mask, the corrections: visible copies of layers the mask
// shows and level-corrected copies of blocks.
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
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

ZaSmartPtr<ZaDbLayerTableRecord> openLayer(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return id.isNull() ? ZaSmartPtr<ZaDbLayerTableRecord>() : ZaDbLayerTableRecord::cast(id.openObject(mode).get());
}

bool shows(const ZaDbLayerTableRecord& layer) { return !layer.isFrozen() && !layer.isOff(); }

/// The name as a symbol name of the drawing ("_" for what it cannot hold).
ZaString repaired(const ZaString& name, ZaDbDatabase* database) {
  ZaString out;
  if (ZaDbSymUtil::repairSymbolName(out, name, database, false, L'_', true) == eOk && !out.isEmpty()) return out;
  return name;
}

/// An exact block reference (not a derived class) and its block.
ZaDbBlockReference* exactReference(ZaDbEntity* entity) {
  return entity && entity->isA() == ZaDbBlockReference::desc() ? static_cast<ZaDbBlockReference*>(entity) : nullptr;
}

/// The first free name of "<block>_ForPS", "<block>_ForPS_1", ...
ZaString correctedBlockName(const ZaString& blockName, const ZaDbSymbolTable& blocks, ZaDbDatabase* database) {
  const ZaString base = blockName + ZaString(L"_ForPS");
  ZaString name = base;
  for (int i = 1; blocks.has(name); ++i) name = base + ZaString(L"_") + ZaString(std::to_wstring(i).c_str());
  return repaired(name, database);
}

/// A copy of an entity with the mask's corrections; null when the copy
/// cannot be made.
ZaSmartPtr<ZaDbEntity> correctedCopy(const ZaDbEntity& entity, const ZaDbObjectIdSet& shownByMask,
                                     const ZaDbObjectIdSet& hiddenByMask, ZaDbObjectIdMap& layers,
                                     ZaDbObjectIdSet& unchanged, ZaDbObjectIdMap& blocks) {
  ZaSmartPtr<ZaDbEntity> copy = ZaDbEntity::cast(entity.clone().get());
  if (!copy) return copy;
  const ZaDbObjectId layerId = entity.layerId();
  if (shownByMask.count(layerId)) {
    const auto known = layers.find(layerId);
    const ZaDbObjectId visible =
        known != layers.end() ? known->second : addShowenLayer(layerId, entity.database(), layers);
    copy->setLayer(visible, true, false);
  } else if (hiddenByMask.count(layerId)) {
    copy->setVisibility(ZaDb::kInvisible, true);
    return copy;
  }
  if (ZaDbBlockReference* reference = exactReference(copy.get())) {
    const ZaDbObjectId nested = createBlockRecordWithCorrectedLevels(reference->blockTableRecord(), shownByMask,
                                                                     hiddenByMask, layers, unchanged, blocks);
    if (!nested.isNull()) reference->setBlockTableRecord(nested);
  }
  return copy;
}

}  // namespace dgnlevelmasks

ZaDgViewPtr getActualDgnView(const ZaDgModel* model, std::int8_t viewIndex) {
  const std::uint8_t index = std::uint8_t(viewIndex);
  if (!model || index > 7) return {};
  ZaDgDatabase* dgn = zadgDatabaseOf(model->database());
  if (!dgn) return {};
  if (dgn->getActiveModelId() == model->elementId())
    if (ZaDgViewPtr view = dgnlevelmasks::activeGroupView(dgn, model, index); !view.isNull()) return view;
  ZaDgViewPtr view = dgnlevelmasks::firstGroupView(dgn, model, index);
  // Found outside the active group: the import follows this view.
  if (DgnImportContext* context = currentImportContext(); context && !view.isNull()) {
    context->activeView = view->elementId();
    ZaDgnImportViewFlags flags;
    flags.init(view.get());
    ZaDgnImportContext::claerViewFlags();
    ZaDgnImportContext::pushViewFlags(flags);
  }
  return view;
}

bool DgnImporter::setActiveModelView(const ZaDgModel* model, std::int8_t viewIndex) {
  if (!m_context.activeView.isNull() || std::uint8_t(viewIndex) > 7) return false;
  ZaDgViewPtr view = getActualDgnView(model, viewIndex);
  if (view.isNull()) return false;
  m_context.activeView = view->elementId();
  ZaDgnImportViewFlags flags;
  flags.init(view.get());
  ZaDgnImportContext::claerViewFlags();
  ZaDgnImportContext::pushViewFlags(flags);
  return true;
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

// ----- Corrections of a space imported after the layers took a mask -----
void compareLevelMaskWithLayerTable(ZaDbDatabase* database, ZaDgDatabase* dgn, ZaDbObjectIdSet& hiddenByMask,
                                    ZaDbObjectIdSet& shownByMask) {
  if (!database || !dgn) return;
  ZaDgLevelTablePtr levels = dgn->getLevelTable();
  auto table = ZaDbSymbolTable::cast(database->getLayerTableId().openObject(ZaDb::kForRead).get());
  if (levels.isNull() || !table) return;
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (level.isNull()) continue;
    ZaDbObjectId layerId = getObjectId(level->elementId());
    if (layerId.isNull()) layerId = table->getAt(level->getName());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = dgnlevelmasks::openLayer(layerId);
    if (!layer) continue;
    const bool visible = dgnlevelmasks::shows(*layer);
    const bool shown = checkLevelMask(level->getEntryId(), visible);
    if (shown != visible) (shown ? shownByMask : hiddenByMask).insert(layerId);
  }
}

bool hasUpdatedLayers(const ZaDbObjectId& blockId, const ZaDbObjectIdSet& shownByMask,
                      const ZaDbObjectIdSet& hiddenByMask, ZaDbObjectIdSet& unchanged, const ZaDbObjectIdMap& blocks) {
  if (blockId.isNull()) return false;
  if (blocks.count(blockId)) return true;
  if (unchanged.count(blockId)) return false;
  auto block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return false;
  // Counted unchanged while it is walked, so that a block that references
  // itself ends the walk.
  unchanged.insert(blockId);
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    auto entity = it->entity();
    if (!entity) continue;
    const ZaDbBlockReference* reference = dgnlevelmasks::exactReference(entity.get());
    if (shownByMask.count(entity->layerId()) || hiddenByMask.count(entity->layerId()) ||
        (reference && hasUpdatedLayers(reference->blockTableRecord(), shownByMask, hiddenByMask, unchanged, blocks))) {
      unchanged.erase(blockId);
      return true;
    }
  }
  return false;
}

ZaDbObjectId addShowenLayer(const ZaDbObjectId& layerId, ZaDbDatabase* database, ZaDbObjectIdMap& layers) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = database ? dgnlevelmasks::openLayer(layerId) : nullptr;
  if (!layer || dgnlevelmasks::shows(*layer)) return layerId;
  const ZaString name = layer->getName() + ZaString(L"_Vis");
  auto table = ZaDbSymbolTable::cast(database->getLayerTableId().openObject(ZaDb::kForWrite).get());
  if (!table) return layerId;
  ZaDbObjectId copyId = table->getAt(name);
  if (copyId.isNull()) {
    ZaSmartPtr<ZaDbLayerTableRecord> copy = ZaDbLayerTableRecord::cast(layer->clone().get());
    if (!copy) return layerId;
    copy->setIsFrozen(false);
    copy->setIsOff(false);
    copy->setName(dgnlevelmasks::repaired(name, database));
    copyId = table->add(copy.get());
  }
  layers[layerId] = copyId;
  return copyId;
}

ZaDbObjectId createBlockRecordWithCorrectedLevels(const ZaDbObjectId& blockId, const ZaDbObjectIdSet& shownByMask,
                                                  const ZaDbObjectIdSet& hiddenByMask, ZaDbObjectIdMap& layers,
                                                  ZaDbObjectIdSet& unchanged, ZaDbObjectIdMap& blocks) {
  if (blockId.isNull()) return {};
  if (const auto known = blocks.find(blockId); known != blocks.end()) return known->second;
  if (unchanged.count(blockId) || !hasUpdatedLayers(blockId, shownByMask, hiddenByMask, unchanged, blocks)) return {};
  auto block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  ZaDbDatabase* database = block ? block->database() : nullptr;
  auto table = database ? ZaDbSymbolTable::cast(database->getBlockTableId().openObject(ZaDb::kForWrite).get())
                        : ZaSmartPtr<ZaDbSymbolTable>();
  if (!table) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> copy = ZaDbBlockTableRecord::createObject();
  copy->setName(dgnlevelmasks::correctedBlockName(block->getName(), *table, database));
  copy->setOrigin(block->origin());
  const ZaDbObjectId copyId = table->add(copy.get());
  // Known before its entities are copied, so that a nested reference back
  // to it takes the copy.
  blocks[blockId] = copyId;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    auto entity = it->entity();
    if (!entity) continue;
    ZaSmartPtr<ZaDbEntity> corrected =
        dgnlevelmasks::correctedCopy(*entity, shownByMask, hiddenByMask, layers, unchanged, blocks);
    if (corrected) copy->appendZaDbEntity(corrected.get());
  }
  return copyId;
}

void DgnImporter::correctSpaceLevels(ZaDbBlockTableRecord* block, const ZaDbObjectIdSet& shownByMask,
                                     const ZaDbObjectIdSet& hiddenByMask) {
  ZaDbObjectIdMap layers, blocks;
  ZaDbObjectIdSet unchanged;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(it->objectId().openObject(ZaDb::kForWrite).get());
    if (!entity) continue;
    if (shownByMask.count(entity->layerId())) {
      const auto known = layers.find(entity->layerId());
      entity->setLayer(known != layers.end() ? known->second : addShowenLayer(entity->layerId(), block->database(), layers),
                       true, false);
    }
    if (ZaDbBlockReference* reference = dgnlevelmasks::exactReference(entity.get())) {
      const ZaDbObjectId corrected = createBlockRecordWithCorrectedLevels(
          reference->blockTableRecord(), shownByMask, hiddenByMask, layers, unchanged, blocks);
      if (!corrected.isNull()) reference->setBlockTableRecord(corrected);
    }
  }
}

}  // namespace KV_DGN_IMPORT
