// The evaluation of a pattern hatch before its dashes are drawn: boundary
// preparation, working tolerance, density estimate and the shift that
// keeps the sweep's coordinates small.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/hatch/ZaGeDashedHatch.h"
#include "geometry/hatch/ZaGeHatchDashCollector.h"
#include "geometry/hatch/ZaGeHatchDashTaker.h"
#include "geometry/hatch/ZaGeHatchStrokes.h"
#include "geometry/hatch/ZaGeSegmentHatch.h"
#include "geometry/hatch/ZaGeShellData.h"
#include "geometry/hatch/ZaGeHatchLoops.h"

namespace ZaGeDashedHatchEvalDetail {
constexpr double kHalfPi = 1.57079632679489661923;

/// The box of every run of consecutive segments of one loop.
std::vector<ZaGeExtents2d> loopBoxes(const ZaArray<ZaGeLineSeg2d>& segs, const ZaArray<int>& loops) {
  std::vector<ZaGeExtents2d> boxes;
  for (unsigned i = 0; i < segs.length(); ++i) {
    // Counts on the segments of a loop lying together; a loop number that came back after another
    // would open a second box.
    if (i == 0 || loops[i] != loops[i - 1]) boxes.emplace_back();
    boxes.back().addPoint(segs[i].startPoint());
    boxes.back().addPoint(segs[i].endPoint());
  }
  return boxes;
}

/// The box of `box` turned by theta about its own centre.
ZaGeExtents2d turnedBox(const ZaGeExtents2d& box, double theta) {
  const ZaGePoint2d c = box.center();
  const double cs = std::cos(theta), sn = std::sin(theta);
  const ZaGeVector2d h = (box.maxPoint() - box.minPoint()) / 2.0;
  // The half sizes of the upright box around the turned one: at a quarter turn a 4 by 2 box
  // becomes 2 by 4.
  const double w = std::fabs(cs) * h.x + std::fabs(sn) * h.y, t = std::fabs(sn) * h.x + std::fabs(cs) * h.y;
  return ZaGeExtents2d(ZaGePoint2d(c.x - w, c.y - t), ZaGePoint2d(c.x + w, c.y + t));
}

/// Twice the area of one closed loop given as segments.
double loopArea(const ZaArray<ZaGeLineSeg2d>& segs) {
  // Cross products over a fan from the first start point sum to twice the signed area, which is
  // halved on return; the absolute value makes the loop's direction irrelevant. For a unit square
  // the terms are 1, 1 and 0, giving 1. Needs at least one segment.
  const ZaGePoint2d p = segs[0].startPoint();
  double a = 0.0;
  for (unsigned i = 1; i < segs.length(); ++i) {
    const ZaGeVector2d u = segs[i].startPoint() - p, v = segs[i].endPoint() - p;
    a += u.x * v.y - u.y * v.x;
  }
  return std::fabs(a) / 2.0;
}

// Turns a copy of the pattern by minus rotation. The shift is taken off after the turn, so it is
// given in the turned frame, and it applies to the base point only: the offset is a step between
// strokes and has no position.
ZaArray<ZaHatchPatternLine> turnedPattern(const ZaArray<ZaHatchPatternLine>& pattern, double rotation,
                                          const ZaGeVector2d& shift) {
  ZaArray<ZaHatchPatternLine> out = pattern;
  const double c = std::cos(-rotation), s = std::sin(-rotation);
  for (ZaHatchPatternLine& l : out) {
    l.m_dLineAngle -= rotation;
    const double bx = l.m_basePoint.x, by = l.m_basePoint.y, ox = l.m_patternOffset.x, oy = l.m_patternOffset.y;
    l.m_basePoint.x = c * bx - s * by - shift.x;
    l.m_basePoint.y = s * bx + c * by - shift.y;
    l.m_patternOffset.x = c * ox - s * oy;
    l.m_patternOffset.y = s * ox + c * oy;
  }
  return out;
}

// The prepared boundary: segs[i] belongs to the loop numbered loops[i], while flags has one entry
// per loop.
struct Work {
  ZaArray<ZaGeLineSeg2d> segs;
  ZaArray<int> loops;
  ZaArray<int> flags;
  explicit Work(unsigned n) : segs(n * 1024, int(n * 256)), loops(n * 1024, int(n * 256)) { flags.reserve(std::max(1u, n)); }
  void prepare(const GiLoopListCustom& l, double dev, unsigned cut, short ppt, bool gradient, bool solid) {
    // fillSegmentLoopLtArrays appends, so a second preparation has to start from empty arrays.
    segs.clear();
    loops.clear();
    flags.clear();
    fillSegmentLoopLtArrays(segs, loops, flags, l, ZaGeVector2d(), dev, cut, ppt, gradient, solid, false, false);
  }
  /// The solid fill of the prepared boundary, for a collector that keeps it.
  void fillSolid(ZaGeHatchDashTaker* taker, int style, const ZaGeTol& tol) const {
    DashTakerHatchImpl* collector = dynamic_cast<DashTakerHatchImpl*>(taker);
    if (!collector) return;
    ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData);
    ZaArray<ZaGeLineSeg2d> strokes(std::max(1u, segs.length()));
    const ZaGeEqualStepHatchStrokes family(0.0, 0.0);
    try {
      ZaGeDrawSegmentHatch(segs, loops, flags, &family, style, true, strokes, tol, nullptr, shell.get(), false);
    } catch (const ZaError&) {
      return;  // a boundary too big to sweep gets no fill
    }
    // Assigned only after the sweep has succeeded, so a failed one leaves the collector's shell as
    // it was.
    collector->shell() = shell;
  }
  void copyTo(ZaArray<ZaGeLineSeg2d>& s, ZaArray<int>& l, ZaArray<int>& f) const {
    s = segs;
    l = loops;
    f = flags;
  }
};
}  // namespace ZaGeDashedHatchEvalDetail

// Works from the box of each loop, so holes add to the estimate like other loops. It returns half
// the number of strokes and adds to dashes and extents, which the caller therefore starts at zero
// and empty. One 9.5 by 9.5 loop with step 1 and dashes {0.5, -0.5} along an axis gives ten
// strokes of ten dashes: 100 dashes, return value 5.
double calculateCountDashes(const ZaArray<ZaHatchPatternLine>& pattern, const ZaArray<ZaGeLineSeg2d>& segments,
                            const ZaArray<int>& segLoops, ZaGeExtents2d& extents, double& dashes) {
  using namespace ZaGeDashedHatchEvalDetail;
  const std::vector<ZaGeExtents2d> boxes = loopBoxes(segments, segLoops);
  double lines = 0.0;
  for (const ZaHatchPatternLine& line : pattern) {
    const double theta = kHalfPi - line.m_dLineAngle;
    double ox = std::cos(theta) * line.m_patternOffset.x - std::sin(theta) * line.m_patternOffset.y;
    if (std::fabs(ox) <= 1e-10 || !std::isfinite(ox)) continue;
    ox = std::fabs(ox);
    double period = 0.0;
    int drawn = 0;
    for (double d : line.m_dashes) {
      period += std::fabs(d);
      drawn += d >= 0.0 ? 1 : 0;
    }
    for (const ZaGeExtents2d& b : boxes) {
      const ZaGeExtents2d t = turnedBox(b, theta);
      extents.addExt(t);
      const double w = t.maxPoint().x - t.minPoint().x, h = t.maxPoint().y - t.minPoint().y;
      const double n = std::ceil(w / ox);
      lines += n;
      dashes += n * ((period > 1e-6 && drawn > 0) ? std::ceil(drawn * h / period) : 1.0);
    }
  }
  return lines / 2.0;
}

// False means that the input cannot be judged or has too many loops and strokes, which
// evaluateDashedHatch reports as too many vertices; true means that the answer is in tooDense.
// That flag is set here but never cleared, so it has to come in as false.
bool checkDenstiy(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                  const ZaArray<ZaHatchPatternLine>& pattern, const ZaGeExtents2d&, unsigned loopCount,
                  unsigned densityLimit, bool strict, bool& tooDense) {
  using namespace ZaGeDashedHatchEvalDetail;
  if (segments.isEmpty() || segLoops.length() != segments.length()) return false;
  ZaGeExtents2d e;
  double dashes = 0.0;
  const double half = calculateCountDashes(pattern, segments, segLoops, e, dashes);
  if (loopCount > 10 && half > densityLimit) return false;
  // A single loop may fill little of its box, so the estimate is scaled by its share: with a limit
  // of 100, 1800 dashes over a half filled box count as 900, within the ordinary bound of 1000 but
  // over the strict one of 100. Other cases compare the halved stroke count alone.
  if (dashes > 10.0 * densityLimit && loopCount == 1) {
    const double area = loopArea(segments);
    if (area > 1e-15) {
      const ZaGeVector2d size = e.maxPoint() - e.minPoint();
      const double density = dashes / (size.x * size.y / area);
      if (density <= (strict ? 1.0 : 10.0) * densityLimit) return true;
    }
  } else if (half <= densityLimit) {
    return true;
  }
  tooDense = true;
  return true;
}

// Prepares the boundary, judges the density and, given a taker, draws. The outputs are filled
// before the segment limit is tested, and are filled anew if the pattern proves too dense for a
// boundary not yet joined and closed.
int evaluateDashedHatch(const GiLoopListCustom& loops, const ZaArray<ZaHatchPatternLine>& pattern, int islandStyle,
                        double patternRotation, double deviation, unsigned loopCount, unsigned cutPointsLimit,
                        unsigned densityLimit, unsigned contourLimit, short pointsPerTurn, bool solid, bool gradient,
                        bool noLimits, bool strictDensity, bool onEvent, bool& tooDense, ZaGeHatchDashTaker* taker,
                        ZaArray<ZaGeLineSeg2d>& segmentsOut, ZaArray<int>& segLoopsOut, ZaArray<int>& loopFlagsOut,
                        ZaGeExtents2d& extentsOut, ZaGeTol& tolOut) {
  using namespace ZaGeDashedHatchEvalDetail;
  // The clamp bounds the space reserved, 1024 segments a loop, to between one and 4096 loops'
  // worth.
  Work w(std::clamp(loopCount, 1u, 4096u));
  if (!noLimits && contourLimit != 0 && loopCount > contourLimit / 2) return ZaGeDashedHatchResult::kTooManyVertices;
  w.prepare(loops, deviation, cutPointsLimit, pointsPerTurn, gradient, solid || tooDense || gradient);
  w.copyTo(segmentsOut, segLoopsOut, loopFlagsOut);
  if (!noLimits && contourLimit != 0 && w.segs.length() > contourLimit) return ZaGeDashedHatchResult::kTooManyVertices;
  ZaGeExtents2d ext;
  ZaGeTol tol = calculateEffectiveTolerance(w.segs, 1e-12, ext);
  // With no deviation given, an equal-point tolerance above 1e-10 is tightened tenfold, such as
  // 5e-10 to 5e-11.
  if (tol.equalPoint() > 1e-10 && std::fabs(deviation) <= 1e-10) tol.setEqualPoint(tol.equalPoint() / 10.0);
  tolOut = tol;
  if (taker) taker->setDeviation(calculateDashTakerDeviation(ext, deviation));
  extentsOut = ext;
  // Remembers how the boundary was prepared, since tooDense may change below.
  bool preparedSolid = solid || tooDense || gradient;
  if (!solid && !tooDense) {
    const ZaArray<ZaHatchPatternLine> turned = turnedPattern(pattern, patternRotation, ZaGeVector2d());
    if (!checkDenstiy(w.segs, w.loops, turned, ext, loopCount, densityLimit, strictDensity, tooDense))
      return ZaGeDashedHatchResult::kTooManyVertices;
    if (tooDense) {
      w.prepare(loops, deviation, cutPointsLimit, pointsPerTurn, gradient, true);
      w.copyTo(segmentsOut, segLoopsOut, loopFlagsOut);
      preparedSolid = true;
    }
  }
  if (!taker) return tooDense ? ZaGeDashedHatchResult::kHatchTooDense : ZaGeDashedHatchResult::kOk;
  if (tooDense) {
    w.fillSolid(taker, islandStyle, tol);
    return ZaGeDashedHatchResult::kHatchTooDense;
  }
  // The sweep runs about the origin, because doubles near 1e6 are about 1e-10 apart. Boundary and
  // pattern base move by the same vector, and the taker is told it so that dashes can be put back.
  const ZaGeVector2d c = ext.center().asVector();
  ZaArray<ZaGeLineSeg2d> moved(std::max(1u, w.segs.length()));
  for (const ZaGeLineSeg2d& sg : w.segs) moved.append(ZaGeLineSeg2d(sg.startPoint() - c, sg.endPoint() - c));
  taker->setShift(c);
  int result = ZaGeDashedHatchResult::kOk;
  try {
    result = zageDrawDashedHatch(turnedPattern(pattern, patternRotation, c), moved, w.loops, w.flags, tol,
                                 islandStyle, densityLimit, *taker, false, onEvent);
    // A taker that refuses a dash ends the drawing with kExtendedError, which is treated as too
    // dense.
    if (result == ZaGeDashedHatchResult::kHatchTooDense || result == ZaGeDashedHatchResult::kExtendedError)
      tooDense = true;
  } catch (const ZaError& e) {
    result = int(e.code());
    if (result == ZaGeDashedHatchResult::kOutOfMemory) tooDense = true;
  }
  // The caller fills a too dense pattern solid from the outputs.
  if (tooDense && !preparedSolid) {
    w.prepare(loops, deviation, cutPointsLimit, pointsPerTurn, gradient, true);
    w.copyTo(segmentsOut, segLoopsOut, loopFlagsOut);
  }
  // The result code is left as it was, so the fallback to a solid fill shows in tooDense.
  if (tooDense) w.fillSolid(taker, islandStyle, tol);
  return result;
}
