// DGN colour words and the symbology of elements resolved for drawing.
#include "dgn/colors/ZaDgSymbologyResolution.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "runtime/rx/ZaError.h"

// Works out how an element is drawn from its raw colour, weight, style and transparency, its
// level, the switches of the view and, for transparency, a reference. resolveColor may still
// answer by level or by cell; drawingColor settles the by-level case and turns an index into RGB.
// Level overrides of colour, weight and style count only while the view shows level symbology, but
// level transparency has a flag of its own. The index setters refuse values below -2.
void ZaDgCmEntityColor::setColorIndex(std::int16_t index) {
  if (index < -2) throw ZaError(eInvalidInput);
  setDgnColorIndex(index);
}

void ZaDgCmEntityColor::setColorIndex(std::uint32_t* rgbm, std::int16_t index) {
  if (index < -2) throw ZaError(eInvalidInput);
  ZaCmEntityColor::setDgnColorIndex(rgbm, index);
}

namespace Dgn8 {
namespace {
ZaDgCmEntityColor method(ZaCmEntityColor::ColorMethod m) { return ZaDgCmEntityColor(ZaCmEntityColor(m)); }

ZaDgCmEntityColor dgnIndex(std::uint32_t index) {
  ZaDgCmEntityColor color;
  // Fifteen bits keep the value from turning negative, which setColorIndex could refuse.
  color.setColorIndex(std::int16_t(index & 0x7FFF));
  return color;
}

// Only words with 2 in the top byte hold an alpha; others count as fully opaque.
double alpha(std::uint32_t t) { return t >> 24 == 2 ? double(t & 0xFF) / 255.0 : 1.0; }

std::uint32_t pack(double f) {
  if (f > 1.0) return kOpaque;
  // Half on half: 0x80 / 255 squared times 255 is 64.25, so the result is 0x02000040.
  return 0x02000000u | (std::uint32_t(f * 255.0) & 0xFFu);
}
}  // namespace

ZaDgCmEntityColor resolveColor(std::uint32_t index, const ZaDgLevelTableRecord* level, const SymbologyView& view,
                               ZaRxObject* database) {
  // The override comes first, so it may itself be one of the special indices tested next.
  if (level && view.showLevelSymbology && level->getUseOverrideColorFlag())
    index = level->getOverrideColorIndex();
  if (index == kColorByCell) return method(ZaCmEntityColor::kByBlock);
  // Without a level the answer is index 0, not by level. drawingColor relies on this in its second
  // call.
  if (index == kColorByLevel) return level ? method(ZaCmEntityColor::kByLayer) : dgnIndex(0);
  if (index >= 256) {
    // A missing extended colour falls back to its low byte, so 0x0305 becomes slot 5.
    if (!ZaDgColorTable::isCorrectIndex(database, index)) return dgnIndex(index & 0xFF);
    return ZaDgCmEntityColor(ZaDgColorTable::lookupTrueColor(database, index));
  }
  return dgnIndex(index);
}

std::uint32_t resolveWeight(std::uint32_t weight, const ZaDgLevelTableRecord* level, const SymbologyView& view) {
  if (!view.showLineWeights) return 0;
  if (level && view.showLevelSymbology && level->getUseOverrideLineWeightFlag()) return level->getOverrideLineWeight();
  return weight;
}

bool resolveStyle(std::uint32_t style, const ZaDgLevelTableRecord* level, const SymbologyView& view,
                  std::uint32_t& result) {
  if (view.showLevelSymbology) {
    // False leaves result unset.
    if (!level) return false;
    if (level->getUseOverrideLineStyleFlag()) style = level->getOverrideLineStyleEntryId();
  }
  // Styles 0 to 7 and the two special values survive ignoreLineStyles.
  if (style != kStyleByLevel && style != kStyleByCell && style > 7 && view.ignoreLineStyles) style = 0;
  result = style;
  return true;
}

std::uint32_t resolveTransparency(std::uint32_t element, const ZaDgLevelTableRecord* level,
                                  std::uint32_t reference, bool hasReference, const SymbologyView& view) {
  if (!view.showTransparency) return kOpaque;
  std::uint32_t t = element;
  const bool levelApplies = level && level->getUseTransparencyFlag();
  if (levelApplies) t = pack(alpha(element) * alpha(level->getTransparency()));
  // Builds on t, so the factors of element, level and reference multiply.
  if (hasReference) return pack(alpha(t) * alpha(reference));
  return t;
}

ZaSmartPtr<ZaDgLevelTableRecord> levelOf(ZaRxObject* database, std::uint32_t entryId) {
  ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(database);
  ZaDgLevelTablePtr table = db.isNull() ? ZaDgLevelTablePtr() : db->getLevelTable();
  if (table.isNull()) return ZaSmartPtr<ZaDgLevelTableRecord>();
  const ZaDgElementId id = table->getAt(entryId);
  return id.isNull() ? ZaSmartPtr<ZaDgLevelTableRecord>()
                     : ZaDgLevelTableRecord::cast(id.openObject(ZaDg::kForRead).get());
}

ZaCmEntityColor drawingColor(std::uint32_t index, std::uint32_t levelEntryId, ZaRxObject* database,
                             const SymbologyView& view) {
  ZaSmartPtr<ZaDgLevelTableRecord> level = levelOf(database, levelEntryId);
  ZaDgCmEntityColor color = resolveColor(index, level.get(), view, database);
  // By level: the level's own element colour, resolved without a level.
  if (color.isByLayer()) color = resolveColor(level->getElementColorIndex(), nullptr, SymbologyView(), database);
  // The mask keeps the index inside the palette, away from the extended colours.
  if (color.isByDgnIndex()) return ZaDgColorTable::lookupTrueColor(database, std::uint16_t(color.colorIndex()) & 0xFFu);
  return color;
}

std::uint32_t lineweightMapping(std::uint32_t weight) {
  static const std::uint32_t kFirst[4] = {0, 35, 48, 56};
  if (weight == 0 || weight > 31) return weight;
  // Weight 3 gives 56, 4 gives 70 and 31 gives 448.
  return weight < 4 ? kFirst[weight] : 70 + 14 * (weight - 4);
}

// Tries each step in turn, so 70 gives 4; a width that matches none comes back unchanged.
std::uint32_t lineweightMappingBack(std::uint32_t width) {
  for (std::uint32_t step = 1; step <= 31; ++step)
    if (lineweightMapping(step) == width) return step;
  return width;
}
}  // namespace Dgn8
