// The sheet loader: decodes one W2D stream and fills its geometry into a
// block of the database, in paper units.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "dwf/w2d/DwfW2dReader.h"
#include "dwf/xps/DwfXpsPage.h"

namespace KV_DWF_IMPORT {

/// Counts of what a stream gave and what the database got.
struct DwfSheetStats {
  std::uint64_t entities = 0;
  std::uint64_t texts = 0;
  std::uint64_t images = 0;  // embedded images left out (no picture file, or one that cannot be read)
  std::uint64_t clipped = 0;  // shapes a viewport cut or left out
  std::uint64_t refused = 0;  // shapes whose numbers the drawing refused (left out)
  W2dStats stream;
};

/// Colours that become colour indices: 24-bit colour (red in the low
/// byte) to index; empty when the caller gave no palette.
using DwfColourMap = std::map<std::uint32_t, std::int16_t>;

/// Loads `data` into the block. `transform` maps logical units to paper
/// units (16 numbers, row vectors, translation in 12 and 13); `inches`
/// tells the paper units (for line weights). Throws W2dError when the
/// stream cannot be walked; what was filled before stays.
/// With `indices`, a colour it holds is set as its index instead.
/// Embedded pictures get image definitions named after `imageBase`. With
/// `gradients` Gouraud shapes are shaded from colour to colour in small
/// pieces, else drawn in their mean colour.
DwfSheetStats loadW2dIntoBlock(ZaDbDatabase* db, const ZaDbObjectId& blockId, const std::uint8_t* data,
                               std::size_t size, const std::array<double, 16>& transform, bool inches,
                               const DwfColourMap* indices = nullptr, const ZaString& imageBase = ZaString(L"DwfImage"),
                               bool gradients = true);

/// Loads one DWFx page (XPS fixed page) into the block, in paper units
/// (`inches` or millimetres) from the page's 1/96 inch, its origin at the
/// page's lower left corner; its pictures read through `parts`. Throws
/// as decodeXpsPage does.
DwfSheetStats loadXpsPageIntoBlock(ZaDbDatabase* db, const ZaDbObjectId& blockId, const std::string& page,
                                   bool inches, const DwfColourMap* indices = nullptr,
                                   XpsPageStats* pageStats = nullptr, const XpsPartReader& parts = nullptr);

/// The box of the stream's geometry in logical units (first pass of a
/// plain stream); false when it draws nothing. Throws W2dError as
/// loadW2dIntoBlock does.
bool w2dExtents(const std::uint8_t* data, std::size_t size, std::array<double, 4>& box);

}  // namespace KV_DWF_IMPORT
