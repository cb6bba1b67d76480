// The symbology of a graphic element resolved for drawing through the DGN
// drawing context: colour, fill colour, transparency, line weight, line
// style and the fill switch.
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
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

constexpr std::uint32_t kOpaque = 0x020000FFu;

// The alpha of a by-alpha transparency as a fraction; 1 for another method.
double alphaOf(std::uint32_t transparency) {
  return (transparency >> 24) == ZaCmTransparency::kByAlpha ? double(transparency & 0xFF) / 255.0 : 1.0;
}

// A fraction of opacity packed by alpha; above 1 is opaque.
std::uint32_t packAlpha(double fraction) {
  if (fraction > 1.0) return kOpaque;
  return 0x02000000u | (std::uint32_t(std::int64_t(fraction * 255.0)) & 0xFF);
}

// The transparency of the record's level when the level uses one.
bool levelTransparency(const CDGElementGeneral& record, std::uint32_t& transparency) {
  ZaDgDatabase* db = traitsDatabase(record);
  if (!db || !record.getElementHeader().displayData()) return false;
  ZaSmartPtr<ZaDgLevelTable> table = db->getLevelTable(ZaDg::kForRead);
  if (table.isNull()) return false;
  const ZaDgElementId levelId = table->getAt(record.getLevelEntryId(), false);
  if (levelId.isNull()) return false;
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(levelId.openObject(ZaDg::kForRead).get());
  if (level.isNull() || !level->getUseTransparencyFlag()) return false;
  transparency = level->getTransparency();
  return true;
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

bool CDGElementGeneral::getElementFillColor(ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                            const ZaDgGraphicsElement* element, const ZaDgLevelTableRecord* level,
                                            ZaDgCmEntityColor& color, bool& indexZero) {
  const CDGElementGeneral* record = generalOf(element);
  if (!context || !record) return false;
  indexZero = true;
  if (record->getFillType() != 1) return false;
  if (!context->getTrueColor(record->getElmFillColor(), color, level, aux, true, traitsDatabase(*record))) return false;
  byCellRule(*record, color);
  const bool indexed = (color.colorMethod() & ~0x04) == ZaCmEntityColor::kByACI;
  indexZero = indexed && color.colorIndex() == 0;
  return true;
}

ZaCmTransparency CDGElementGeneral::getTransparency(const ZaGiContextForDgDatabase* context,
                                                    const ZaGiAuxDataForDgDatabase* aux,
                                                    const ZaDgGraphicsElement* element) {
  const CDGElementGeneral* record = generalOf(element);
  if (record) return getTransparency(context, aux, *record);
  ZaCmTransparency opaque;
  opaque.serializeIn(kOpaque);
  return opaque;
}

ZaCmTransparency CDGElementGeneral::getTransparency(const ZaGiContextForDgDatabase* context,
                                                    const ZaGiAuxDataForDgDatabase* aux,
                                                    const CDGElementGeneral& record) {
  ZaCmTransparency out;
  out.serializeIn(kOpaque);
  if (context && !ZaDgAuxDataDependantAccessors::getTransparencyFlag(aux, context->getView())) return out;
  const std::uint32_t own = record.getElmTransparency().serializeOut();
  std::uint32_t level = 0;
  if (levelTransparency(record, level)) {
    const std::uint32_t r = packAlpha(alphaOf(own) * alphaOf(level));
    out.serializeIn(aux ? packAlpha(alphaOf(r) * alphaOf(aux->getXRefTransparency())) : r);
    return out;
  }
  out.serializeIn(aux ? packAlpha(alphaOf(own) * alphaOf(aux->getXRefTransparency())) : own);
  return out;
}
