// Pattern hatching over a boundary of straight segments: each pattern line
// is swept as a family of vertical strokes in its own rotated frame, every
// stroke is cut into the line's dashes and the dashes go to a dash taker.
// Also the working tolerances and the density estimate of a hatch.
#pragma once

#include "runtime/gi/GiFill.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeHatchDashTaker;
struct GiLoopListCustom;

/// Result codes of the pattern hatching (values of ZaResult).
namespace ZaGeDashedHatchResult {
constexpr int kOk = 0;
constexpr int kOutOfMemory = 9;
constexpr int kTooManyVertices = 190;
constexpr int kHatchTooDense = 293;
constexpr int kExtendedError = 314;
}  // namespace ZaGeDashedHatchResult

/// The dashes of every pattern line inside the boundary, handed to `taker`
/// in pattern-line order. Returns 0; 293 when `checkDensity` is set and a
/// line's estimate exceeds twice `dashLimit` (that line and later ones give
/// nothing); 314 when the taker refuses a dash; the code of an error of the
/// sweep. A line whose offset runs along its direction draws nothing.
int zageDrawDashedHatch(const ZaArray<ZaHatchPatternLine>& pattern, const ZaArray<ZaGeLineSeg2d>& segments,
                        const ZaArray<int>& segLoops, const ZaArray<int>& loopFlags, const ZaGeTol& tol,
                        int islandStyle, unsigned dashLimit, ZaGeHatchDashTaker& taker, bool checkDensity,
                        bool onEvent);
/// The shortest drawn dash (a dot counts as 0) of the pattern; 0 when no
/// line has a drawn dash.
double findSmallerDash(const ZaArray<ZaHatchPatternLine>& pattern);

/// The working tolerance of a boundary with this box: factor times the box
/// size (width + height, at least 1), the factor a hundredfold when a
/// corner lies beyond 1e6; the vector tolerance is factor / 3.
ZaGeTol calculateEffectiveTolerance(const ZaGeExtents2d& extents, double factor);
/// As above after adding every segment's start point to `extents`.
ZaGeTol calculateEffectiveTolerance(const ZaArray<ZaGeLineSeg2d>& segments, double factor, ZaGeExtents2d& extents);
/// The deviation below which a dash taker may leave dashes out: 0 when the
/// drawing deviation is coarse against the box (above 0.005 of its
/// diagonal); else the smallest of it and the box sides, a tenth of that
/// when above 1.
double calculateDashTakerDeviation(const ZaGeExtents2d& extents, double deviation);

/// Half the estimated number of pattern lines over the loop boxes of the
/// boundary; adds the estimated dashes to `dashes` and the rotated loop
/// boxes to `extents`.
double calculateCountDashes(const ZaArray<ZaHatchPatternLine>& pattern, const ZaArray<ZaGeLineSeg2d>& segments,
                            const ZaArray<int>& segLoops, ZaGeExtents2d& extents, double& dashes);
/// The density check of a pattern over the boundary: false when the
/// boundary has too many loops for the pattern; sets `tooDense` when the
/// pattern should be filled solid instead.
bool checkDenstiy(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                  const ZaArray<ZaHatchPatternLine>& pattern, const ZaGeExtents2d& extents, unsigned loopCount,
                  unsigned densityLimit, bool strict, bool& tooDense);

/// The whole pattern evaluation of a hatch: the loops prepared as segments
/// (copied to the three outputs), the working tolerance and the boundary box
/// written out, the density checked, then the dashes fed to `taker` with
/// coordinates moved by the box centre (told to the taker by setShift).
/// Returns 0; 190 when the loops or segments exceed the contour limit (half
/// of it for loops) or the loops are too many for the density; 293 when
/// the pattern is too dense; 314 when the taker refused a dash; the code of
/// an error of the sweep. 293, 314 and 9 set `tooDense`: the prepared
/// boundary is then the solid one and a DashTakerHatchImpl receives its
/// solid fill shell (in hatch coordinates). A hatch already too dense only
/// gets its boundary prepared and filled.
int evaluateDashedHatch(const GiLoopListCustom& loops, const ZaArray<ZaHatchPatternLine>& pattern, int islandStyle,
                        double patternRotation, double deviation, unsigned loopCount, unsigned cutPointsLimit,
                        unsigned densityLimit, unsigned contourLimit, short pointsPerTurn, bool solid, bool gradient,
                        bool noLimits, bool strictDensity, bool onEvent, bool& tooDense, ZaGeHatchDashTaker* taker,
                        ZaArray<ZaGeLineSeg2d>& segmentsOut, ZaArray<int>& segLoopsOut, ZaArray<int>& loopFlagsOut,
                        ZaGeExtents2d& extentsOut, ZaGeTol& tolOut);
