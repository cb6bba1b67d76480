// The symbology of the sub-items a text draws besides its characters (the
// background box, underline, overline and the box of a data field): each
// index resolved through the drawing context onto the traits, the traits
// in force saved once so that the drawing can put them back.
#include <cstdint>

#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextRecords.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/ZaError.h"

namespace {
// Puts the colour, line weight and line type of a text's sub-items onto the drawing traits and
// takes them off again. setSubItemSettings picks the indices for the kind of sub-item and passes
// them to the setSubitem helpers, which skip locked properties and resolve the rest through the
// drawing context against the level in force. They share a ZaDgTextTraitsData, which records the
// traits before the first change and notes what was changed. Its restore then puts back just what
// was changed.
constexpr std::uint32_t kLockColor = 0x1, kLockLineWeight = 0x2, kLockLineType = 0x4, kLayerInForce = 0x10;
constexpr std::uint32_t kSecondaryColorFlag = 0x8000;

bool locked(const ZaGiSubEntityTraits& traits, std::uint32_t bit) { return (traits.lockFlags() & bit) != 0; }

ZaDgDatabase* databaseOf(const CDGElementGeneral& record) {
  // The id's database counts just for a resident record whose handle is not 0; any other record
  // falls back to its own.
  const bool resident = record.isDBRO() && record.elementId().getHandle() != 0;
  return zadgDatabaseOf(resident ? record.elementId().database() : record.ownDatabase());
}

/// The level whose symbology the sub-item takes: the traits' layer when it
/// is in force (null when it opens to nothing), else `level`.
ZaSmartPtr<ZaDgLevelTableRecord> levelInForce(const ZaGiSubEntityTraits& traits, const ZaDgLevelTableRecord* level) {
  // An in-force bit with a null layer counts as no layer, so the sub-item then takes the passed
  // level.
  if (!locked(traits, kLayerInForce) || !traits.layer()) return ZaSmartPtr<ZaDgLevelTableRecord>(level);
  ZaDgElementPtr element = ZaDgElementId(traits.layer()).openObject(ZaDg::kForRead, true);
  ZaSmartPtr<ZaDgLevelTableRecord> layer = ZaDgLevelTableRecord::cast(element.get());
  if (!element.isNull() && layer.isNull())
    throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
  return layer;
}

/// By block means something only inside a definition: an element without
/// a model whose id is set, resident and has a handle.
void byBlockRule(const CDGElementGeneral& record, ZaDgCmEntityColor& color) {
  if (color.colorMethod() != ZaCmEntityColor::kByBlock) return;
  const bool inDefinition = record.getModelId().isNull() && !record.elementId().isNull() && record.isDBRO() &&
                            record.elementId().getHandle() != 0;
  // Outside a definition there is no block to take a colour from, so colour index 0 stands in.
  if (!inDefinition) color.setColorIndex(std::int16_t(0));
}
}  // namespace

// The first call wins: a background sets its fill and its line colour through one memo, and the
// second call must not record the first one's change as the state to return to. Draw flags of 0,
// for example, stay saved as 0 although the fill has raised 0x8000 by then.
void ZaDgTextTraitsData::saveColor(const ZaGiSubEntityTraits& traits) {
  if (colorSaved) return;
  savedColor = traits.trueColor();
  savedDrawFlags = traits.drawFlags();
  colorSaved = true;
  colorChanged = false;
}

// Unlike the colour, weight and line type setters, this asks for no lock and writes the type at
// once; the saved value is still that of the first call.
void ZaDgTextTraitsData::setFillType(ZaGiSubEntityTraits& traits, ZaGiFillType type) {
  if (!fillTypeSaved) {
    savedFillType = traits.fillType();
    fillTypeSaved = true;
  }
  traits.setFillType(type);
  fillTypeChanged = true;
}

// The changed marks are cleared but the saved marks stay, so a second restore does nothing, and a
// memo used again still returns to the values of its first save. A memo therefore belongs to one
// starting state of the traits.
void ZaDgTextTraitsData::restore(ZaGiSubEntityTraits& traits) {
  if (colorChanged) {
    traits.setDrawFlags(savedDrawFlags);
    traits.setTrueColor(savedColor);
    colorChanged = false;
  }
  if (lineWeightChanged) {
    traits.setLineWeight(savedLineWeight);
    lineWeightChanged = false;
  }
  if (lineTypeChanged) {
    traits.setLineType(savedLineType);
    lineTypeChanged = false;
  }
  if (fillTypeChanged) {
    traits.setFillType(savedFillType);
    fillTypeChanged = false;
  }
}

template <int Dim>
void EText<Dim>::setSubitemColor(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                                 const ZaDgLevelTableRecord* level, std::uint32_t colorIndex,
                                 ZaDgTextTraitsData& memo, bool asSecondary, bool levelSymbology) const {
  if (locked(traits, kLockColor)) return;
  // Saved before the context is looked at, but marked as changed after a colour was really set;
  // without a context or a resolved colour this call adds nothing for restore to put back.
  memo.saveColor(traits);
  if (!context) return;
  const ZaSmartPtr<ZaDgLevelTableRecord> inForce = levelInForce(traits, level);
  const ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(&traits);
  // TODO-INTEGRATION: a plot style's colour and fill colour take the
  // place of the resolved colour once the plot-style support exists.
  ZaDgCmEntityColor color;
  if (!context->getTrueColor(colorIndex, color, inForce.get(), aux.get(), levelSymbology, databaseOf(*this))) return;
  byBlockRule(*this, color);
  if (asSecondary) {
    traits.setDrawFlags(traits.drawFlags() | kSecondaryColorFlag);
    traits.setSecondaryTrueColor(color);
  } else {
    traits.setTrueColor(color);
  }
  memo.colorChanged = true;
}

template <int Dim>
void EText<Dim>::setSubitemLineWeight(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                                      const ZaDgLevelTableRecord* level, std::uint32_t weightIndex,
                                      ZaDgTextTraitsData& memo) const {
  if (locked(traits, kLockLineWeight)) return;
  if (!memo.lineWeightSaved) {
    memo.savedLineWeight = traits.lineWeight();
    memo.lineWeightSaved = true;
    memo.lineWeightChanged = false;
  }
  if (!context) return;
  const ZaSmartPtr<ZaDgLevelTableRecord> inForce = levelInForce(traits, level);
  const ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(&traits);
  // When the view does not show line weights, the trait keeps the weight in force and the index is
  // not resolved.
  if (!ZaDgAuxDataDependantAccessors::getShowLineWeightsFlag(aux.get(), context->getView())) return;
  std::uint32_t weight = 0;
  if (!context->getWeight(weightIndex, weight, inForce.get(), aux.get(), true, true)) return;
  traits.setLineWeight(ZaDb::LineWeight(weight));
  memo.lineWeightChanged = true;
}

template <int Dim>
void EText<Dim>::setSubitemLineType(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                                    const ZaDgLevelTableRecord* level, std::uint32_t styleIndex,
                                    ZaDgTextTraitsData& memo) const {
  if (locked(traits, kLockLineType)) return;
  if (!memo.lineTypeSaved) {
    memo.savedLineType = traits.lineType();
    memo.lineTypeSaved = true;
    memo.lineTypeChanged = false;
  }
  if (!context) return;
  const ZaSmartPtr<ZaDgLevelTableRecord> inForce = levelInForce(traits, level);
  const ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(&traits);
  std::uint32_t entryId = 0;
  // Two lookups: the context turns the index into a line style entry id, and the table of the
  // text's database turns that into the object the traits refer to. If the first fails or there is
  // no table, the line type in force stays.
  if (!context->getStyleEntryId(styleIndex, entryId, inForce.get(), aux.get(), true)) return;
  ZaDgDatabase* database = databaseOf(*this);
  const ZaDgLineStyleTablePtr table = database ? database->getLineStyleTable() : ZaDgLineStyleTablePtr();
  if (table.isNull()) return;
  traits.setLineType(table->getAt(entryId, false).stub());
  memo.lineTypeChanged = true;
}

template <int Dim>
void EText<Dim>::setSubItemSettings(ZaGiSubEntityTraits& traits, const TextExtendedFeatures& f,
                                    ZaDgTextTraitsData& memo, settingType type, bool fillLevelSymbology,
                                    std::uint32_t rgb) const {
  // Without a context the helpers change nothing; the colour of a data field is still set, as it
  // comes straight from rgb.
  ZaGiContextForDgDatabase* context = ZaGiContextForDgDatabase::getContext(&traits);
  // The text's own level, also where its characters take their owner's.
  const ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(databaseOf(*this), getLevelEntryId());
  // Borrowed from the smart pointer above, which must stay in scope while the helpers use it.
  const ZaDgLevelTableRecord* own = level.get();
  switch (type) {
    case kBackgroundSetting:
      // fillLevelSymbology reaches the fill alone; the line colour and the other sub-items pass
      // true. The fill is set as the secondary colour and the line as the main one, so the two can
      // differ.
      setSubitemColor(traits, context, own, f.bgFill, memo, true, fillLevelSymbology);
      setSubitemColor(traits, context, own, f.bgColor, memo, false, true);
      setSubitemLineWeight(traits, context, own, f.bgWeight, memo);
      setSubitemLineType(traits, context, own, f.bgStyle, memo);
      break;
    case kUnderlineSetting:
      // Without a style of its own the underline keeps the traits in force; the overline below
      // works the same way.
      if (!f.underlineStyle) break;
      setSubitemColor(traits, context, own, f.ulColor, memo, false, true);
      setSubitemLineWeight(traits, context, own, f.ulWeight, memo);
      setSubitemLineType(traits, context, own, f.ulStyle, memo);
      break;
    case kOverlineSetting:
      if (!f.overlineStyle) break;
      setSubitemColor(traits, context, own, f.olColor, memo, false, true);
      setSubitemLineWeight(traits, context, own, f.olWeight, memo);
      setSubitemLineType(traits, context, own, f.olStyle, memo);
      break;
    case kDataFieldSetting: {
      ZaCmEntityColor color;
      // Red is the lowest byte: 0xFF8040 gives red 0x40 = 64, green 0x80 = 128 and blue 0xFF =
      // 255. Bits above the third byte are dropped.
      color.setRGB(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
      if (!locked(traits, kLockColor)) {
        memo.saveColor(traits);
        traits.setDrawFlags(traits.drawFlags() | kSecondaryColorFlag);
        traits.setSecondaryTrueColor(color);
        traits.setTrueColor(color);
        memo.colorChanged = true;
      }
      // Weight and line type are not fixed values here: index 0 is resolved through the context
      // like the other indices.
      setSubitemLineWeight(traits, context, own, 0, memo);
      setSubitemLineType(traits, context, own, 0, memo);
      break;
    }
  }
}

// Both dimensions are instantiated here because the bodies are in this source file; the signatures
// must change together with the definitions above.
#define ZA_DG_TEXT_SUBITEMS(D)                                                                                    \
  template void EText<D>::setSubitemColor(ZaGiSubEntityTraits&, ZaGiContextForDgDatabase*,                        \
                                          const ZaDgLevelTableRecord*, std::uint32_t, ZaDgTextTraitsData&, bool,   \
                                          bool) const;                                                             \
  template void EText<D>::setSubitemLineWeight(ZaGiSubEntityTraits&, ZaGiContextForDgDatabase*,                   \
                                               const ZaDgLevelTableRecord*, std::uint32_t, ZaDgTextTraitsData&)    \
      const;                                                                                                       \
  template void EText<D>::setSubitemLineType(ZaGiSubEntityTraits&, ZaGiContextForDgDatabase*,                     \
                                             const ZaDgLevelTableRecord*, std::uint32_t, ZaDgTextTraitsData&)      \
      const;                                                                                                       \
  template void EText<D>::setSubItemSettings(ZaGiSubEntityTraits&, const TextExtendedFeatures&,                   \
                                             ZaDgTextTraitsData&, settingType, bool, std::uint32_t) const;
ZA_DG_TEXT_SUBITEMS(2)
ZA_DG_TEXT_SUBITEMS(3)
#undef ZA_DG_TEXT_SUBITEMS
