// The importers of the DGN texts and text nodes: a 2D or 3D text becomes a single-line
// drawing text with its origin, height, width factor, rotation, slant,
// mirroring, justification, font, colour and layer; a text node one
// multiline text.
#pragma once

#include <cstdint>

class ZaDbText;

namespace KV_DGN_IMPORT {

void attachTextImporters();
void detachTextImporters();

/// The horizontal, then the vertical mode of `text` for a DGN
/// justification; a value outside the DGN table leaves both as they are.
void setTextJustification(ZaDbText* text, std::uint16_t justification);

}  // namespace KV_DGN_IMPORT
