// The default element import (through the explode collector), the
// permission test, the registry of the import extensions on the DGN
// element classes, the common properties of imported entities and the
// census of a run.
#include "dgnimport/elements/DgnImportPE.h"

#include "../module/DgnImportContext.h"
#include "../module/DgnImportLineStyles.h"
#include "DgnCurveImporters.h"
#include "DgnCells.h"
#include "DgnExplodeCollector.h"
#include "DgnSharedCells.h"
#include "DgnTextImporters.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

// Brings DGN elements into a drawing block one by one and counts the route each took.
// importElement tests visibility, calls the virtual-style hook subImportElement and records the
// result; the default hook draws the element into the explode collector. Entities then pass
// through appendCollectedEntity, which marks their resources, transforms them and appends them,
// while appendImportedEntity first gives them the element's symbology. The code reads the current
// import context and the static settings of ZaDgnImportContext, so both must be set before a run,
// and setImportPEToElements must come before importPEOf can find the default extension.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgnImportPE, ZaRxObject)

namespace dgnimportpe {

// One table made on first use: countImported writes it and lastImportCensus hands out the same
// object, so a reference taken earlier sees later counts.
DgnImportCensus& census() {
  static DgnImportCensus rows;
  return rows;
}

// Null for a null element or an implementation of another class; callers take that as having no
// symbology to read.
const CDGElementGeneral* recordOf(const ZaDgElement* element) {
  return element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
}

/// A level that is off or frozen hides its elements.
bool levelShown(std::uint32_t entryId) {
  // A failed lookup at any step, be it context, database, table or record, counts as shown; only a
  // level actually found can hide an element.
  const DgnImportContext* context = currentImportContext();
  if (!context || !context->dgnDatabase) return true;
  ZaDgLevelTablePtr table = context->dgnDatabase->getLevelTable();
  if (table.isNull()) return true;
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(table->getAt(entryId).openObject(ZaDg::kForRead).get());
  return level.isNull() || (level->getIsDisplayedFlag() && !level->getIsFrozenFlag());
}

/// The symbology an imported entity takes: the element's, with what the
/// locks of the context impose (a locked level that opens as no level
/// leaves the element's).
ZaDgSymbology importedSymbology(const CDGElementGeneral& record) {
  // Each lock replaces just its own field: with only the colour locked to 3, an element of colour
  // 5 and weight 2 comes out with colour 3 and weight 2.
  ZaDgSymbology s = zadgEffectiveSymbology(record);
  using C = ZaDgnImportContext;
  if (C::getLockColorMode()) s.color = C::getLockColor();
  if (C::getLockLineStyleMode()) s.style = std::int32_t(C::getLockLineStyle());
  if (C::getLockLineWeightMode()) s.weight = C::getLockLineWeight();
  // The locked level's entry id replaces the element's, so the layer, the level colour lookup and
  // the mask test in appendImportedEntity all follow the locked level.
  if (C::getLockLevelFlag() && !C::getLockedLevelId().isNull()) {
    auto level = ZaDgLevelTableRecord::cast(C::getLockedLevelId().openObject(ZaDg::kForRead).get());
    if (!level.isNull()) s.level = level->getEntryId();
  }
  return s;
}

}  // namespace dgnimportpe

const DgnImportCensus& lastImportCensus() { return dgnimportpe::census(); }

void countImported(std::uint32_t elementType, DgnImportRoute route) {
  DgnImportCensusRow& row = dgnimportpe::census()[elementType];
  if (route == DgnImportRoute::kOwnImporter) ++row.own;
  else if (route == DgnImportRoute::kExplodeCollector) ++row.exploded;
  else ++row.leftOut;
}

void ZaDgnImportPE::importElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) {
  if (!element) return;
  // Read outside the try block because the count after it needs the type even when the import
  // throws.
  const std::uint32_t type = element->getElementType();
  // Stands unless an importer reports otherwise, so an element refused by allowImportElement is
  // still counted, as left out.
  DgnImportRoute route = DgnImportRoute::kLeftOut;
  try {
    if (allowImportElement(element)) route = subImportElement(element, block);
  } catch (...) {
    // One element that cannot be imported never ends the run.
    route = DgnImportRoute::kLeftOut;
  }
  countImported(type, route);
}

bool ZaDgnImportPE::allowImportElement(const ZaDgElement* element) {
  const DgnImportContext* context = currentImportContext();
  // With invisible elements wanted, or no context, neither the properties nor the level are looked
  // at.
  if (!context || context->importInvisible) return true;
  const CDGElementGeneral* record = dgnimportpe::recordOf(element);
  if (!record || !record->getElementHeader().displayData()) return true;
  if (record->getElementHeader().GetProperties() & Dgn8::kPropInvisible) return false;
  // Judges by the element's own level, not the one a level lock imposes, so locking to a visible
  // level does not let in elements of a hidden one.
  const std::uint32_t level = zadgOwnSymbology(*record).level;
  return dgnimportpe::levelShown(level) && checkLevelMask(level, true);
}

// importPolygonWithHoles calls this directly through importPEOf, which skips the permission test
// and the count and lets exceptions reach that caller.
DgnImportRoute ZaDgnImportPE::subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) {
  const DgnImportContext* context = currentImportContext();
  if (!context || !block) return DgnImportRoute::kLeftOut;
  ZaStaticRxObject<ZaVNDrawObjectForExplode> collector;
  ZaArray<ZaRxObjectPtr> entities;
  // The collector reports success only when the list grew, so an element that draws nothing counts
  // as left out.
  if (collector.explode(element, context->database, entities) != eOk) return DgnImportRoute::kLeftOut;
  for (const ZaRxObjectPtr& object : entities)
    if (auto* entity = dynamic_cast<ZaDbEntity*>(object.get())) appendCollectedEntity(entity, block);
  return DgnImportRoute::kExplodeCollector;
}

/// Marks the layer, text style and block an entity uses as used.
void markResourcesOf(const ZaDbEntity* entity) {
  // Each entity marks its layer, and at most one of the text style and block reference cases
  // applies to it.
  setResourceUsage(entity->layerId());
  if (const auto* text = dynamic_cast<const ZaDbText*>(entity)) setResourceUsage(text->textStyle());
  else if (const auto* mtext = dynamic_cast<const ZaDbMText*>(entity)) setResourceUsage(mtext->textStyle());
  else if (const auto* reference = dynamic_cast<const ZaDbBlockReference*>(entity)) setResourceUsage(reference->blockTableRecord());
}

void appendCollectedEntity(ZaDbEntity* entity, ZaDbBlockTableRecord* block) {
  markResourcesOf(entity);
  const DgnImportContext* context = currentImportContext();
  // Transforming comes before appending, so an entity that cannot take the transform never enters
  // the block. The exception reaches importElement, which counts the element as left out; entities
  // appended before it stay.
  if (context && !context->toDrawing.isEqualTo(ZaGeMatrix3d::kIdentity) && entity->transformBy(context->toDrawing) != eOk)
    throw ZaError(eCannotScaleNonUniformly);
  block->appendZaDbEntity(entity);
}

bool hiddenByViewFlags(const ZaDgElement* element) {
  const auto* graphics = dynamic_cast<const ZaDgGraphicsElement*>(element);
  // A null element or one without graphics has no class or type to test and is not hidden here.
  if (!graphics) return false;
  constexpr std::uint32_t kTextNode = 7, kText = 17, kDimension = 33, kTag = 37;
  const ZaDgnImportViewFlags f = ZaDgnImportContext::getActualViewFlags();
  const ZaDgGraphicsElement::Class c = graphics->getClass();
  const std::uint32_t type = graphics->getElementType();
  if (!f.getShowConstructionFlag() &&
      (c == ZaDgGraphicsElement::kClassConstruction || c == ZaDgGraphicsElement::kClassConstructionRule))
    return true;
  // The flag chooses which of two classes to hide: linear patterned elements when patterns are
  // shown, pattern components when they are not.
  if (f.getShowPatternsFlag() ? c == ZaDgGraphicsElement::kClassLinearPatterned
                              : c == ZaDgGraphicsElement::kClassPatternComponent)
    return true;
  // Each flag hides only its own element types; the text flag covers both texts and text nodes.
  return (!f.getShowDimensionsFlag() && type == kDimension) || (!f.getShowTagsFlag() && type == kTag) ||
         (!f.getShowTextsFlag() && (type == kText || type == kTextNode));
}

std::uint32_t levelSymbologyColor(std::uint32_t color, std::uint32_t levelEntryId, ZaRxObject* dgn) {
  if (!ZaDgnImportContext::getActualViewFlags().getUseLevelSymbologyFlag()) return color;
  // TODO-INTEGRATION: waits for reference imports: the override level of a
  // reference attachment stands in for the element's own there.
  const ZaDgLevelTableRecordPtr level = Dgn8::levelOf(dgn, levelEntryId);
  // With the view flag on, colour 5 on a level whose override index is 2 becomes 2; if the level
  // is not found or has no override, 5 stays.
  return !level.isNull() && level->getUseOverrideColorFlag() ? level->getOverrideColorIndex() : color;
}

ZaCmColor importedColorOf(const ZaDgElement* element) {
  const CDGElementGeneral* record = dgnimportpe::recordOf(element);
  if (!record || !record->getElementHeader().displayData()) return ZaCmColor();
  const ZaDgSymbology s = dgnimportpe::importedSymbology(*record);
  // A record in a database is reached through its element id, any other through the database it
  // holds itself; level and colour lookups need the right one.
  ZaRxObject* dgn = record->isDBRO() ? record->elementId().database() : record->ownDatabase();
  // The override is applied first so that both the drawing colour and the final conversion below
  // work from the same index.
  const std::uint32_t color = levelSymbologyColor(s.color, s.level, dgn);
  return dwgColorOf(color, s.level, Dgn8::drawingColor(color, s.level, dgn));
}

void appendImportedEntity(ZaDbEntity* entity, const ZaDgElement* element, ZaDbBlockTableRecord* block) {
  const CDGElementGeneral* record = dgnimportpe::recordOf(element);
  const DgnImportContext* context = currentImportContext();
  // Without display data the entity keeps the layer, colour and visibility it came with and is
  // still appended.
  if (record && record->getElementHeader().displayData()) {
    const ZaDgSymbology s = dgnimportpe::importedSymbology(*record);
    entity->setLayer(layerOfLevel(s.level), false, false);
    entity->setColor(importedColorOf(element), false);
    // Line types need the target drawing and weights need the mapping table; where one is absent,
    // that property stays as it was.
    if (context && context->database)
      entity->setLinetype(dwgLinetypeOf(context->database, context->dgnDatabase, s.style), false);
    if (context && context->properties && context->properties->lineWeights)
      entity->setLineWeight(ZaDb::LineWeight(context->properties->lineWeights->getLineWeightByDgnIndex(s.weight)),
                            false);
    // An element on a level the view's mask hides, or of a class or type
    // the view does not show, comes in hidden.
    if ((record->getElementHeader().GetProperties() & Dgn8::kPropInvisible) || !checkLevelMask(s.level, true) ||
        hiddenByViewFlags(element))
      entity->setVisibility(ZaDb::kInvisible, true);
  }
  appendCollectedEntity(entity, block);
}

// ----- Registry -----

namespace dgnimportpe {

// A single static object serves as the default for all elements, so it must hold no state
// belonging to one element or run.
ZaDgnImportPE* defaultPE() {
  static ZaStaticRxObject<ZaDgnImportPE> pe;
  return &pe;
}

}  // namespace dgnimportpe

void setImportPEToElements() {
  // The default sits on the base class ZaDgElement, and the attach calls after it add the
  // importers for particular kinds of element.
  ZaDgElement::desc()->addX(ZaDgnImportPE::desc(), dgnimportpe::defaultPE());
  attachCurveImporters();
  attachShapeImporters();
  attachComplexImporters();
  attachSharedCellImporter();
  attachCellImporters();
  attachTextImporters();
}

// Detaches in the reverse of the attach order, with the default on the base class going last.
void removeImportPEFromElements() {
  detachTextImporters();
  detachCellImporters();
  detachSharedCellImporter();
  detachComplexImporters();
  detachShapeImporters();
  detachCurveImporters();
  ZaDgElement::desc()->delX(ZaDgnImportPE::desc());
}

ZaDgnImportPE* importPEOf(const ZaDgElement* element) {
  // The descriptor is tested because it is the lookup key and may be null. Callers must check the
  // result too, as boundaryCurves does, since an element without an extension gives null.
  if (!element || !ZaDgnImportPE::desc()) return nullptr;
  return static_cast<ZaDgnImportPE*>(element->queryX(ZaDgnImportPE::desc()));
}

}  // namespace KV_DGN_IMPORT
