// The pattern strokes of a hatch: the rings become the boundary segments
// of the geometry library's dashed hatch (every ring counts as an external
// loop under the normal island style, so the rings fill even-odd), the
// pattern is checked for density and the dashes go to the hatch's
// collector with coordinates moved near the origin.
#include <cmath>

#include "entities/hatch/ZaDbHatchDashTaker.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/basics/ZaGeExtents2d.h"

namespace ZaDbHatchStrokesDetail {
struct RingSegments {
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> loops;
  ZaArray<int> flags;
};

/// The rings' edges, each tagged with its ring, moved by -shift.
RingSegments ringSegments(const std::vector<ZaDbHatchRings::Ring>& rings, const ZaGeVector2d& shift) {
  RingSegments out;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const std::vector<ZaGePoint2d>& p = rings[k].points;
    out.flags.append(0x1);
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
      out.segs.append(ZaGeLineSeg2d(p[i] - shift, p[(i + 1) % n] - shift));
      out.loops.append(int(k));
    }
  }
  return out;
}

ZaArray<ZaHatchPatternLine> shiftedPattern(ZaArray<ZaHatchPatternLine> lines, const ZaGeVector2d& shift) {
  for (ZaHatchPatternLine& l : lines) {
    l.m_basePoint.x -= shift.x;
    l.m_basePoint.y -= shift.y;
  }
  return lines;
}
}  // namespace ZaDbHatchStrokesDetail

using namespace ZaDbHatchStrokesDetail;

bool ZaDbHatchRings::strokes(const std::vector<Ring>& rings, const ZaArray<ZaHatchPatternLine>& lines,
                             std::uint32_t maxStrokes, ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends,
                             double deviation, bool onEvent) {
  starts.clear();
  ends.clear();
  RingSegments plain = ringSegments(rings, ZaGeVector2d());
  if (plain.segs.isEmpty() || lines.isEmpty()) return true;
  ZaGeExtents2d box;
  ZaGeTol tol = calculateEffectiveTolerance(plain.segs, 1e-12, box);
  if (tol.equalPoint() > 1e-10 && std::fabs(deviation) <= 1e-10) tol.setEqualPoint(tol.equalPoint() / 10.0);
  const unsigned density = std::max(1u, maxStrokes / 10);
  bool tooDense = false;
  if (!checkDenstiy(plain.segs, plain.loops, lines, box, unsigned(rings.size()), density, false, tooDense) ||
      tooDense)
    return false;
  DashTakerHatchImpl taker(maxStrokes);
  taker.setDeviation(calculateDashTakerDeviation(box, deviation));
  const ZaGeVector2d c = box.center().asVector();
  taker.setShift(c);
  const RingSegments moved = ringSegments(rings, c);
  if (zageDrawDashedHatch(shiftedPattern(lines, c), moved.segs, moved.loops, moved.flags, tol, 0, density, taker,
                          false, onEvent) != 0)
    return false;
  starts = taker.getStartPoints();
  ends = taker.getEndPoints();
  return true;
}
