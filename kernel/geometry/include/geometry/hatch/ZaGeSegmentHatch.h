// Hatch strokes from a boundary given as straight segments: a sweep along
// x cuts the lines of a stroke family to the inside of the boundary, with
// inside and outside chosen by the island style and the loops' type bits.
//
// Example: the unit square as its four sides, all of loop 0 whose type is
// 0x1 (external), family base 0.1 step 0.25, normal style: strokes
// (0.1,0)-(0.1,1), (0.35,0)-(0.35,1), (0.6,0)-(0.6,1), (0.85,0)-(0.85,1).
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeHatchStrokes;
class ZaGeShellData;

/// Which crossings bound the inside: every loop (normal), external and
/// outermost loops (outer), or the external loops only (ignore). Other
/// values give nothing.
enum ZaGeIslandStyle { kZaGeIslandNormal = 0, kZaGeIslandOuter = 1, kZaGeIslandIgnore = 2 };

/// The input segments that bound one stroke from below and above.
struct ZaGeStrokeData {
  std::int32_t lower = 0;
  std::int32_t upper = 0;
};

/// Loop type bits read by the hatching.
namespace ZaGeHatchLoopBits {
constexpr int kExternal = 0x1;
constexpr int kPolyline = 0x2;
constexpr int kTextBox = 0x8;
constexpr int kOutermost = 0x10;
constexpr int kNotClosed = 0x20;
constexpr int kDuplicate = 0x100;
}  // namespace ZaGeHatchLoopBits

/// Vertical strokes (constant x) of `strokes` inside the boundary
/// `segments`, whose loop index `segLoops[i]` indexes `loopFlags`. The
/// output is cleared first. `onEvent` keeps strokes that fall exactly on
/// an event position (a vertex of the boundary). `strokeData`, when given,
/// receives the input indices of the two bounding segments of each stroke.
/// With `solid` set no strokes are made: the inside is appended to `shell`
/// as triangles in the sweep frame (z 0), one or two per inside stretch of
/// each strip between events, edges along the boundary segments visible;
/// open and duplicate loops do not bound the fill. The family is not asked.
/// Throws ZaError(eHatchTooDense) when the boundary's edges overlap so many
/// strips that the sweep would place more than 20 million of them; the
/// output then holds what was made before.
void ZaGeDrawSegmentHatch(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                          const ZaArray<int>& loopFlags, const ZaGeHatchStrokes* strokes, int islandStyle,
                          bool solid, ZaArray<ZaGeLineSeg2d>& out, const ZaGeTol& tol,
                          ZaArray<ZaGeStrokeData>* strokeData, ZaGeShellData* shell, bool onEvent);
/// As above with the sweep along y: strokes of constant y.
void ZaGeDrawSegmentHatchXY(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                            const ZaArray<int>& loopFlags, const ZaGeHatchStrokes* strokes, int islandStyle,
                            bool solid, ZaArray<ZaGeLineSeg2d>& out, const ZaGeTol& tol,
                            ZaArray<ZaGeStrokeData>* strokeData, ZaGeShellData* shell);

/// `a` rounded to 15 significant decimal digits (half away from zero);
/// values of more than 308 digits come back unchanged.
double roundDoubleTo15digit(double a);
