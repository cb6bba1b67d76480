// Layer state capture and restore: a snapshot of the layers (globally or as
// in force in one viewport), applying one back by mask and restore flags,
// comparing snapshots and adding the layers a snapshot names.
#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewport.h"

namespace zadb_layerstate_capture {
using M = ZaDbLayerStateManager;
using LS = LayerStateData;

ZaSmartPtr<ZaDbSymbolTable> layerTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  return ZaDbSymbolTable::cast(object.get());
}

/// Calls `each` with every live layer of the table, open for read.
template <class Each>
void walk(ZaDbDatabase* db, Each each) {
  ZaSmartPtr<ZaDbSymbolTable> table = layerTable(db);
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> object = it->getRecordId().safeOpenObject(ZaDb::kForRead);
    if (ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(object.get())) each(layer.get());
  }
}

/// The name the plot style dictionary holds `id` under.
ZaString plotStyleName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> entry = id.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> owner = entry ? entry->ownerId().openObject(ZaDb::kForRead) : ZaSmartPtr<ZaDbObject>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
  return dict ? dict->nameAt(id) : ZaString();
}

ZaDbObjectId linetypeFor(const ZaDbLayerTableRecord* layer, const ZaString& name) {
  ZaDbDatabase* db = layer->database();
  const ZaDbObjectId id = ZaDbSymUtil::getLinetypeId(name, db);
  return id.isNull() || id.isErased() ? db->getLinetypeContinuousId() : id;
}

void applyViewportFreeze(const LS::LayerState& e, ZaDbLayerTableRecord* layer, ZaDbViewport* viewport) {
  ZaDbObjectIdArray one;
  one.append(layer->objectId());
  if (!viewport) {
    if (e.flags & LS::kLayerViewportFrozen) layer->setIsFrozen(true);
    return;
  }
  if (e.flags & (LS::kLayerViewportFrozen | LS::kLayerFrozen | LS::kLayerOff)) {
    viewport->freezeLayersInViewport(one);
    return;
  }
  viewport->thawLayersInViewport(one);
  layer->setIsOff(false);
  layer->setIsFrozen(false);
}

void applyPlotStyle(const LS::LayerState& e, ZaDbLayerTableRecord* layer, ZaDbViewport* viewport, bool asOverride) {
  if (!asOverride) {
    layer->setPlotStyleName(e.plotStyle);
    return;
  }
  ZaDbObjectId id;
  if (zadbPlotStyleNameId(viewport->database(), e.plotStyle, id) == eOk) layer->setPlotStyleName(id, viewport->objectId());
}
}  // namespace zadb_layerstate_capture

void LayerStateData::LayerState::from(const ZaDbLayerTableRecord* layer, const ZaDbViewport* viewport) {
  name = layer->getName();
  const auto bit = [](bool on, std::uint32_t value) { return on ? value : 0u; };
  flags = bit(layer->isOff(), kLayerOff) | bit(layer->isFrozen(), kLayerFrozen) | bit(layer->isLocked(), kLayerLocked) |
          bit(layer->isPlottable(), kLayerPlottable) | bit(layer->VPDFLT(), kLayerNewViewportFrozen);
  if (!viewport) {
    color = layer->color();
    lineWeight = layer->lineWeight();
    linetype = ZaDbSymUtil::getSymbolName(layer->linetypeObjectId());
    plotStyle = layer->plotStyleName();
    transparency = layer->transparency();
    return;
  }
  const ZaDbObjectId vp = viewport->objectId();
  if (viewport->isLayerFrozenInViewport(layer->objectId())) flags |= kLayerViewportFrozen;
  color = layer->color(vp);
  lineWeight = layer->lineWeight(vp);
  linetype = ZaDbSymUtil::getSymbolName(layer->linetypeObjectId(vp));
  bool found = false;
  const ZaDbObjectId style = layer->plotStyleNameId(vp, &found);
  plotStyle = found ? zadb_layerstate_capture::plotStyleName(style) : layer->plotStyleName();
  transparency = layer->transparency(vp);
}

void LayerStateData::LayerState::to(ZaDbLayerTableRecord* layer, std::int32_t mask, ZaDbViewport* viewport,
                                    bool asOverrides) const {
  using M = ZaDbLayerStateManager;
  const bool over = asOverrides && viewport;
  const ZaDbObjectId vp = viewport ? viewport->objectId() : ZaDbObjectId();
  if ((mask & M::kStateOnOff) && !viewport) layer->setIsOff((flags & kLayerOff) != 0);
  if ((mask & M::kStateFrozen) && !viewport) layer->setIsFrozen((flags & kLayerFrozen) != 0);
  if (mask & M::kStateLocked) layer->setIsLocked((flags & kLayerLocked) != 0);
  if (mask & M::kStatePlottable) layer->setIsPlottable((flags & kLayerPlottable) != 0);
  if (mask & M::kStateNewViewportFrozen) layer->setVPDFLT((flags & kLayerNewViewportFrozen) != 0);
  if (mask & M::kStateViewportFrozen) zadb_layerstate_capture::applyViewportFreeze(*this, layer, viewport);
  if (mask & M::kStateColor) over ? layer->setColor(color, vp) : layer->setColor(color);
  if (mask & M::kStateLineWeight) {
    const auto weight = ZaDb::LineWeight(lineWeight);
    over ? layer->setLineWeight(weight, vp) : layer->setLineWeight(weight);
  }
  if (mask & M::kStateLinetype) {
    const ZaDbObjectId id = zadb_layerstate_capture::linetypeFor(layer, linetype);
    over ? layer->setLinetypeObjectId(id, vp) : layer->setLinetypeObjectId(id);
  }
  if (mask & M::kStatePlotStyle) zadb_layerstate_capture::applyPlotStyle(*this, layer, viewport, over);
  if (mask & M::kStateTransparency) over ? layer->setTransparency(transparency, vp) : (void)layer->setTransparency(transparency);
}

void LayerStateData::from(ZaDbDatabase* db, std::int32_t stateMask, const ZaString& text, const ZaDbViewport* viewport) {
  mask = stateMask;
  description = text;
  hasViewportData = viewport != nullptr;
  currentLayer = ZaDbSymUtil::getSymbolName(db->getCLAYER());
  layers.setLogicalLength(0);
  zadb_layerstate_capture::walk(db, [&](const ZaDbLayerTableRecord* layer) {
    LayerState entry;
    entry.from(layer, viewport);
    layers.append(entry);
  });
}

void LayerStateData::fromGroup(ZaDbDatabase* db, const ZaDbObjectIdArray& ids, std::int32_t stateMask,
                               std::uint32_t inFlags, std::uint32_t outFlags) {
  from(db, stateMask, ZaString(), nullptr);
  const std::uint32_t bits = std::uint32_t(stateMask);
  for (LayerState& entry : layers) {
    const ZaDbObjectId id = ZaDbSymUtil::getLayerId(entry.name, db);
    bool member = false;
    for (const ZaDbObjectId& in : ids) member |= in == id;
    entry.flags = (entry.flags & ~bits) | ((member ? inFlags : outFlags) & bits);
  }
}

void LayerStateData::to(ZaDbDatabase* db, std::int32_t restoreMask, ZaDbViewport* viewport, int restoreFlags) const {
  if (restoreMask == -1) restoreMask = mask;
  const ZaDbObjectId current = ZaDbSymUtil::getLayerId(currentLayer, db);
  if (!current.isNull() && !current.isErased()) db->setCLAYER(current);
  ZaSmartPtr<ZaDbSymbolTable> table = zadb_layerstate_capture::layerTable(db);
  std::set<ZaString> others;
  if (restoreFlags & (kRestoreTurnOffOthers | kRestoreFreezeOthers))
    zadb_layerstate_capture::walk(db, [&](const ZaDbLayerTableRecord* layer) { others.insert(layer->getName()); });
  for (const LayerState& entry : layers) {
    ZaSmartPtr<ZaDbObject> object;
    if (table->getAt(entry.name).openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(object.get());
    if (!layer) continue;
    entry.to(layer.get(), restoreMask, viewport, (restoreFlags & kRestoreAsViewportOverrides) != 0);
    others.erase(layer->getName());
  }
  for (const ZaString& name : others) {
    ZaSmartPtr<ZaDbObject> object;
    if (table->getAt(name).openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(object.get());
    if (layer && (restoreFlags & kRestoreTurnOffOthers)) layer->setIsOff(true);
    if (layer && (restoreFlags & kRestoreFreezeOthers)) layer->setIsFrozen(true);
  }
}

bool LayerStateData::operator==(const LayerStateData& other) const {
  for (const LayerState& theirs : other.layers) {
    const LayerState* ours = nullptr;
    for (const LayerState& e : layers)
      if (!ours && e.name.iCompare(theirs.name) == 0) ours = &e;
    if (!ours || !(*ours == theirs)) return false;
  }
  return currentLayer == other.currentLayer;
}

void LayerStateData::createMissingLayersIn(ZaDbDatabase* db) const {
  ZaSmartPtr<ZaDbSymbolTable> table = zadb_layerstate_capture::layerTable(db);
  for (const LayerState& entry : layers) {
    if (!table->getAt(entry.name).isNull()) continue;
    if (!table->isWriteEnabled()) table->upgradeOpen();
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(entry.name);
    table->add(layer.get());
  }
}
