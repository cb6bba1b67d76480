// The hatch's loops flattened to closed point rings in the hatch plane,
// with their nesting, and the pattern strokes clipped to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/gi/GiFill.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "geometry/basics/ZaGePoint2d.h"


namespace ZaDbHatchRings {
/// At most this many points over all rings of one hatch.
constexpr std::size_t kMaxPoints = 2000000;
/// At most this many rings; further loops are left out.
constexpr std::size_t kMaxRings = 10000;

struct Ring {
  std::vector<ZaGePoint2d> points;  // closed implicitly: last joins first
  int loop = 0;                     // index of the loop
  int depth = 0;                    // number of rings around it
  int parent = -1;                  // the nearest ring around it, or -1
  double area = 0.0;                // signed (counter-clockwise positive)
};

/// The rings of the loops that flatten: a loop without boundary data, with
/// a point that is not finite or with fewer than three distinct points is
/// left out, and so is every loop once kMaxPoints is reached. Open loops
/// are closed by a straight line. `deviation` is the chord height.
std::vector<Ring> flatten(const ZaDbHatchImpl& hatch, double deviation);
/// As above over a list of loops (the per-scale loops of a hatch).
std::vector<Ring> flatten(const std::vector<const ZaDbHatchImpl::Loop*>& loops, double deviation);
/// The nesting depth and parent of each ring (rings taken as not crossing).
void nest(std::vector<Ring>& rings);
/// The rings the island style fills from: every ring (normal), the two
/// outer levels (outer) or the outermost level (ignore).
std::vector<Ring> selectByStyle(std::vector<Ring> rings, int hatchStyle);
/// The filled area: outer levels add, the levels inside them subtract.
double area(const std::vector<Ring>& rings);
/// Whether the rings can be measured: false when a ring crosses itself.
/// `crossing` tells whether two rings cross each other. Edges that only
/// touch at a point do not cross. Past a budget of edge pairs the test
/// gives up and reports the rings as measurable and not crossing.
bool checkCrossings(const std::vector<Ring>& rings, bool& crossing);
/// The area the rings cover by the even-odd rule (crossing rings).
double evenOddArea(const std::vector<Ring>& rings);
/// A ten-millionth of the diagonal of the loops' end points: the distance
/// within which edge ends of a loop count as joined for the area.
double areaDeviation(const ZaDbHatchImpl& hatch);
/// The hatch's loops with every edge loop whose edges do not run end to
/// end replaced by an ordered copy (kept in `storage`); false when such a
/// loop cannot be put in order.
bool orderedLoops(const ZaDbHatchImpl& hatch, double d, std::vector<ZaDbHatchImpl::Loop>& storage,
                  std::vector<const ZaDbHatchImpl::Loop*>& loops);
/// The chord height for flattening a boundary of this size.
double defaultDeviation(const ZaDbHatchImpl& hatch);

/// The dashed strokes of the pattern lines inside the rings (even-odd),
/// gathered by the hatch's dash collector: with a drawing `deviation`
/// fine against the rings' box, dashes no longer than the collector's
/// deviation are left out (see DashTakerHatchImpl). `onEvent` keeps lines
/// that pass exactly through a boundary vertex position. False, with the
/// strokes emptied, when the pattern is too dense: more lines than a tenth
/// of `maxStrokes` by estimate, or more than `maxStrokes` dashes.
bool strokes(const std::vector<Ring>& rings, const ZaArray<ZaHatchPatternLine>& lines, std::uint32_t maxStrokes,
             ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends, double deviation = 0.0, bool onEvent = false);
}  // namespace ZaDbHatchRings
