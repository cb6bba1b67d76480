// The indexed colour palettes (standard, light, plot and background-adapted)
// and the lookups between colour indices and palette colours.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"

// A palette is 257 words, indices 0..256, of which 0..255 are used; a word
// holds red in bits 0-7, green in 8-15 and blue in 16-23 (the reverse of
// ZaCmEntityColor's order), so pure red ff0000 is the word 0x0000FF. Index 0
// is the background colour. Returned palettes are never freed.

// The standard palette, for dark backgrounds.
const std::uint32_t* zacmZevuDarkPalette();
// The palette for light backgrounds (entry 0 white, entry 7 black).
const std::uint32_t* zacmZevuLightPalette();
// The palette for plotting (entry 0 white, entry 7 black).
const std::uint32_t* zacmZevuPlotPalette();
// The light palette when some channel of the background word is 128 or
// more, else the standard palette.
const std::uint32_t* zacmZevuPalette(std::uint32_t background);
// Fills the one shared background-adapted palette and returns it. Every call
// overwrites the buffer, also for pointers returned before; no lock is taken.
const std::uint32_t* zacmZevuDynamicPalette(std::uint32_t background);
// The word of an index 1..255 of the palette. Throws ZaError_InvalidIndex
// for any other index.
std::uint32_t zacmLookupRGB(int index, const std::uint32_t* palette);
// The index 1..255 of the palette whose colour is nearest to the word, by
// the weighted distance 30·dR² + 59·dG² + 11·dB²; the lowest index wins ties.
int zacmLookupACI(std::uint32_t color, const std::uint32_t* palette);
