// The SHX writer of resource fonts: the unifont header and shapes with
// pen and displacement codes, coordinates scaled so that the font's above
// height is 127 shape units.
//
// The shape of a stroke from (43, 0) to (43, 22) at scale 1 is
//   00  (empty name)  01 02 08 2B 00 01  08 00 16  02 ... 00
// (pen down, pen up, move to the first point, pen down, draw to the next,
// pen up, then the advance and the end).
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/io/ZaStreamBuf.h"

namespace ZaRscShx {
using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kEnd = 0, kPenDown = 1, kPenUp = 2, kMove = 8, kVerticalOnly = 14;

/// The signature "AutoCAD-86 unifont 1.0" and the line end 0D 0A 1A.
void writeShxFontFlag(ZaStreamBuf& out);
/// Shape 0: the name, then above and below (low bytes), 2, 0, 0, 0.
void writeShxZeroSymbolDesc(ZaStreamBuf& out, const ZaString& name, double above, double below);
/// One character's shape: its strokes scaled by `ratio` and `scale` (filled
/// contours as outlines), the advance and the vertical-only line step.
void writeShxSymbolDesc(ZaStreamBuf& out, std::uint16_t shxCode, const ZaRscFontCharacter& character,
                        const ZaRscFontVectorOffset& glyph, double ratio, std::uint16_t lineHeight, double scale);
/// Shape 32: the advance `width` and the vertical-only line step.
void writeShxSpaceSymbolDesc(ZaStreamBuf& out, double width, std::uint16_t lineHeight, double scale);
/// Shape 10: one line step down.
void writeShxLfSymbolDesc(ZaStreamBuf& out, std::uint16_t lineHeight, double scale);
/// Appends the displacement from `current` to `target` × `scale` (rounded),
/// split into steps of at most 127 along the longer axis; `current`
/// becomes the rounded target.
void writeNextShxPoint(ZaGePoint2d& current, const ZaGePoint3d& target, Bytes& out, double scale, bool verticalOnly);
/// Each coordinate rounded to a whole number, halves away from zero.
ZaGePoint2d roundPoint(const ZaGePoint2d& p);
/// 248 when a character has that code, else 201 when one has, else 0.
std::uint16_t getDiameterSymbolCode(const std::vector<ZaRscFontCharacter>& characters);
}  // namespace ZaRscShx
