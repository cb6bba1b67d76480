// Tiling pattern fills of the import device: the interpreter hands over one
// cell of a pattern, recorded, and the device repeats it over the filled
// area, as content for cells larger than the area and as pixels for small
// ones.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ZaPdfLibraryInternal.h"

/// One tiling pattern fill: the area to fill on the device, the pattern's
/// cell box and steps in pattern space, the pattern-to-device matrix and the
/// cell's content as the interpreter drew it once (on the device, for the
/// cell at the pattern's origin).
struct ZaPdfTileFill {
  fz_rect area = fz_empty_rect;
  fz_rect view = fz_empty_rect;
  float xstep = 0;
  float ystep = 0;
  fz_matrix ptm = fz_identity;
  fz_display_list* cell = nullptr;
};

/// Receives the tiled picture of the clip box: its device box (y down) and,
/// when pixels were asked for, its straight BGRA pixels, rows top-down.
using ZaPdfTileImage = std::function<void(fz_irect box, std::vector<std::uint8_t>& bgra)>;

/// Fills `clip` (device space: the area within the clip in force) with the
/// pattern. A cell wider or taller than the clip box, or larger in area, is
/// replayed through `dev` once per cell that meets the box; smaller cells are
/// drawn to pixels once, tiled over the clip box and handed to `image`. A
/// fill whose cells or pixels would be unbounded draws nothing.
/// MuPDF's premultiplied samples (3 or 4 components) as straight BGRA.
void zaPdfStraightBgra(const unsigned char* samples, std::size_t stride, int n, int w, int h,
                       std::vector<std::uint8_t>& out);

void zaPdfFillTiles(fz_context* ctx, fz_device* dev, const ZaPdfTileFill& fill, fz_rect clip, bool wantPixels,
                    const ZaPdfTileImage& image);
