// Hatch boundary loops turned into straight segments for the sweep: curves
// sampled to a deviation (or a number of points per turn), neighbouring
// pieces joined exactly, open loops closed and runs of nearly coincident
// points thinned.
//
// Example: one loop of type 0x1 holding the unit square's four line
// segments gives four segments with loop index 0 and the flags [0x1].
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeCurve2d;

/// One boundary loop: its curves (not owned) and its type bits. A polyline
/// loop (bit 0x2) holds one segment chain.
struct GiLoop {
  ZaArray<ZaGeCurve2d*> curves;
  std::uint32_t flags = 0;
  bool isPolyline() const { return (flags & 0x2) != 0; }
};

/// Loops numbered from `first` up to (not including) `end`.
struct GiLoopListCustom {
  unsigned first = 0;
  unsigned end = 0;
  ZaArray<GiLoop> loops;
  GiLoopListCustom(unsigned firstIndex, unsigned endIndex);
  void appendLoop(const ZaArray<ZaGeCurve2d*>& curves, std::uint32_t flags);
};

/// Appends the segments of every loop with its loop number, and the type
/// bits of every loop. `fullDeviation` false samples polylines and
/// circular arcs at a tenth of `deviation`; `joinAndClose` joins pieces and
/// closes open loops; `keepZeroJoints` leaves joints after zero-length
/// pieces alone and loops open; `closedSplineReplaces` lets a closed spline
/// stand for its whole loop. `offset` moves polyline loops only.
void fillSegmentLoopLtArrays(ZaArray<ZaGeLineSeg2d>& segments, ZaArray<int>& segLoops, ZaArray<int>& loopFlags,
                             const GiLoopListCustom& loops, ZaGeVector2d offset, double deviation,
                             unsigned cutPointsLimit, short pointsPerTurn, bool fullDeviation, bool joinAndClose,
                             bool keepZeroJoints, bool closedSplineReplaces);
