// The symbology of a graphic element resolved for drawing through the DGN
// drawing context: colour, line weight, line style and the fill switch.
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"

namespace {
constexpr int kOwnerDepth = 64;

const CDGElementGeneral* generalOf(const ZaDgElement* element) {
  return element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
}

ZaDgDatabase* traitsDatabase(const CDGElementGeneral& record) {
  return zadgDatabaseOf(record.isDBRO() ? record.elementId().database() : record.ownDatabase());
}

// By cell means something only for the members of shared cells, which lie
// outside the models.
void byCellRule(const CDGElementGeneral& record, ZaDgCmEntityColor& color) {
  if (color.colorMethod() != ZaCmEntityColor::kByBlock) return;
  if (record.getModelId().isNull() && record.isDBRO()) return;
  color.setColorIndex(std::int16_t(0));
}
}  // namespace

ZaDgElementId CDGElementGeneral::getModelId() const {
  const std::uint64_t handle = std::uint64_t(elementId().getHandle());
  if (!isDBRO() || handle == 0 || handle == ~std::uint64_t(0)) return ZaDgElementId();
  // Owners are walked, not recursed into: a damaged file may chain them.
  ZaDgElementId owner = ownerId();
  for (int depth = 0; depth < kOwnerDepth && !owner.isNull(); ++depth) {
    ZaDgElementPtr element = owner.openObject(ZaDg::kForRead);
    if (element.isNull()) return ZaDgElementId();
    if (!ZaDgModel::cast(element.get()).isNull()) return element->elementId();
    const CDGElementGeneral* general = generalOf(element.get());
    if (!general || !general->isDBRO()) return ZaDgElementId();
    owner = general->ownerId();
  }
  return ZaDgElementId();
}

bool CDGElementGeneral::getElementColor(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                        const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                        ZaDgCmEntityColor& color) {
  const CDGElementGeneral* record = generalOf(element);
  if (!context || !record) return false;
  const std::uint32_t index = record->getElementHeader().displayData() ? record->getElementHeader().GetColor() : 0;
  if (!context->getTrueColor(index, color, level, aux, true, traitsDatabase(*record))) return false;
  byCellRule(*record, color);
  return true;
}

bool CDGElementGeneral::getElementLineWeight(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                             const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                             std::uint32_t& weight) {
  const CDGElementGeneral* record = generalOf(element);
  if (!context || !record) return false;
  const std::uint32_t stored = record->getElementHeader().displayData() ? record->getElementHeader().GetLineWeight() : 0;
  return context->getWeight(stored, weight, level, aux, true, true);
}

bool CDGElementGeneral::getElementLineStyle(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                            const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                            std::uint32_t& style) {
  const CDGElementGeneral* record = generalOf(element);
  if (!context || !record) return false;
  return context->getStyleEntryId(record->getLineStyleEntryId(), style, level, aux, true);
}

bool CDGElementGeneral::getShowFillsFlag(const ZaGiDrawableTraits* traits) {
  const ZaGiContextForDgDatabase* context = ZaGiContextForDgDatabase::getContext(traits);
  if (!context) return false;
  // TODO-INTEGRATION: waits for the plot-style support, whose fill style
  // also turns fills on while a plot is generated.
  const ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(traits);
  return ZaDgAuxDataDependantAccessors::getShowFillsFlag(aux.get(), context->getView());
}
