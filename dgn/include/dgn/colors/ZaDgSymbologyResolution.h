// DGN colour words and the resolution of an element's stored symbology for
// drawing: by-level and by-cell codes, the level's override symbology when
// the view shows level symbology, true and extended colours through the
// colour table, weights to widths and transparencies composed by alpha.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/rx/RxObject.h"

class ZaRxObject;
class ZaDgLevelTableRecord;

/// The packed colour word with the DGN meaning of colour indices.
class ZaDgCmEntityColor : public ZaCmEntityColor {
 public:
  ZaDgCmEntityColor() = default;
  explicit ZaDgCmEntityColor(const ZaCmEntityColor& color) : ZaCmEntityColor(color) {}
  /// -2 by cell, -1 by level, 0-32767 a DGN index; other negative values
  /// throw eInvalidInput (the word unchanged).
  void setColorIndex(std::int16_t index);
  static void setColorIndex(std::uint32_t* rgbm, std::int16_t index);
};

namespace Dgn8 {
constexpr std::uint32_t kColorByLevel = 0xFFFFFFFFu;
constexpr std::uint32_t kColorByCell = 0xFFFFFFFEu;
constexpr std::uint32_t kWeightByLevel = 0xFFFFFFFFu;
constexpr std::uint32_t kWeightByCell = 0xFFFFFFFEu;
constexpr std::uint32_t kStyleByLevel = 0x7FFFFFFFu;
constexpr std::uint32_t kStyleByCell = 0x7FFFFFFEu;
constexpr std::uint32_t kOpaque = 0x020000FFu;

/// What the view contributes to the resolution.
struct SymbologyView {
  bool showLevelSymbology = false;
  bool showLineWeights = true;
  bool ignoreLineStyles = false;
  bool showTransparency = true;
};

/// The colour of a stored colour index: the level's override colour when
/// the view shows level symbology and the level uses it; by cell; by level
/// (DGN index 0 without a level); an extended index the colour table
/// accepts as its true colour, another one as the DGN index of its low
/// byte; any other index as that DGN index.
ZaDgCmEntityColor resolveColor(std::uint32_t index, const ZaDgLevelTableRecord* level, const SymbologyView& view,
                               ZaRxObject* database);
/// The weight: 0 when the view hides weights, else the level's override
/// weight when shown and used, else the stored value (by-level and by-cell
/// codes unchanged).
std::uint32_t resolveWeight(std::uint32_t weight, const ZaDgLevelTableRecord* level, const SymbologyView& view);
/// The line style entry id: the level's override style when shown and used
/// (false when shown without a level); the by-level and by-cell codes
/// unchanged; a style above 7 becomes 0 when the view ignores styles.
bool resolveStyle(std::uint32_t style, const ZaDgLevelTableRecord* level, const SymbologyView& view,
                  std::uint32_t& result);
/// Element, level (when it uses its transparency) and reference alphas
/// multiplied; opaque when the view hides transparency.
std::uint32_t resolveTransparency(std::uint32_t element, const ZaDgLevelTableRecord* level,
                                  std::uint32_t reference, bool hasReference, const SymbologyView& view);
/// The level of an entry id in the database's level table; null when none.
ZaSmartPtr<ZaDgLevelTableRecord> levelOf(ZaRxObject* database, std::uint32_t entryId);
/// The colour an element draws with, as the traits take it: its index
/// resolved, a by-level result through the level's element colour, DGN
/// indices as the colour table's true colours; by cell stays by block.
ZaCmEntityColor drawingColor(std::uint32_t index, std::uint32_t levelEntryId, ZaRxObject* database,
                             const SymbologyView& view = SymbologyView());

/// Weight step n (1-31) to its width (35, 48, 56, 70, then 14 more a step up
/// to 448); other values unchanged. And back.
std::uint32_t lineweightMapping(std::uint32_t weight);
std::uint32_t lineweightMappingBack(std::uint32_t width);
}  // namespace Dgn8
