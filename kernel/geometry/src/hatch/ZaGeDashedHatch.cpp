// Pattern lines turned into dashes. For a pattern line at angle a the
// boundary is turned by pi/2 - a, so the line's family becomes vertical
// strokes at base.x + k * offset.x, swept by the segment hatch; the dashes
// are laid along each stroke from the family's own origin and turned back.
#include "geometry/hatch/ZaGeDashedHatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/rx/ZaError.h"
#include "geometry/hatch/ZaGeHatchDashTaker.h"
#include "geometry/hatch/ZaGeHatchStrokes.h"
#include "geometry/hatch/ZaGeSegmentHatch.h"

namespace ZaGeDashedHatchDetail {
constexpr double kQuarterPi = 0.78539816339744830962;
constexpr double kHalfPi = 1.57079632679489661923;
/// Strokes reserved ahead at most; the array grows past it when needed.
constexpr double kMaxReserve = 1 << 20;

/// Rotation by theta about the origin; at +-pi/4 both entries keep one
/// magnitude so a diagonal pattern stays exactly symmetric.
struct Rot {
  double c, s;
  explicit Rot(double theta) {
    c = std::cos(theta);
    s = std::sin(theta);
    if (theta == kQuarterPi) s = c;
    if (theta == -kQuarterPi) s = -c;
  }
  ZaGePoint2d apply(double x, double y) const { return ZaGePoint2d(c * x - s * y, s * x + c * y); }
  ZaGePoint2d back(double x, double y) const { return ZaGePoint2d(c * x + s * y, -s * x + c * y); }
};

struct LineMetrics {
  double period = 0.0;
  int drawn = 0;
};

// A dash of length zero is a dot and counts as drawn; a negative one is a gap that only lengthens
// the period. {0.5, -0.25, 0, -0.25} gives a period of 1 with two drawn.
LineMetrics metricsOf(const ZaHatchPatternLine& line) {
  LineMetrics m;
  for (double d : line.m_dashes) {
    m.period += std::fabs(d);
    if (d >= 0.0) ++m.drawn;
  }
  return m;
}

/// Lines and dashes of one family over a box of the turned frame.
void calcDashes(double width, double height, double offsetX, const LineMetrics& m, double& lines, double& dashes) {
  const double n = std::ceil(width / offsetX);
  // Each stroke is counted over the full box height: with two dashes drawn per period of 1, a
  // height of 5 gives ten. A line without a usable period counts as one dash per stroke.
  const double per = (m.period > 1e-6 && m.drawn > 0) ? std::ceil(m.drawn * height / m.period) : 1.0;
  lines += n;
  dashes += n * per;
}

// Looks only at later strokes of the same x, so the last of several equal ones survives. The early
// return relies on strokes of equal x lying next to each other; end points are not compared.
bool isDuplicateStroke(const ZaArray<ZaGeLineSeg2d>& strokes, unsigned i) {
  const ZaGePoint2d s = strokes[i].startPoint();
  for (unsigned j = i + 1; j < strokes.length(); ++j) {
    const ZaGePoint2d t = strokes[j].startPoint();
    if (std::fabs(t.x - s.x) > 1e-15) return false;
    if (t.isEqualTo(s)) return true;
  }
  return false;
}

struct LineJob {
  const ZaHatchPatternLine& line;
  Rot rot;
  ZaGePoint2d base;    // turned base point
  ZaGeVector2d offset; // turned offset, x > 0
  LineMetrics m;
  double minX, maxX;
};

/// The dashes of one stroke from (x, y0) up to (x, y1); false when the
/// taker refuses one.
bool dashStroke(const LineJob& j, double x, double y0, double y1, double tol, unsigned limit,
                ZaGeHatchDashTaker& taker) {
  // The index of the family member nearest to x, which absorbs rounding in x. Each step along the
  // family also moves the dash origin by offset.y.
  const double n = std::floor(0.5 + (x - j.base.x) / j.offset.x);
  const double ys = j.base.y + j.offset.y * n;
  // The last period start not above y0: with ys = 5, y0 = 2.3 and a period of 2, two periods are
  // taken off and y is 1. dashStrokes calls this only for a period above tol, so the division
  // holds.
  double y = ys - std::ceil((ys - y0) / j.m.period) * j.m.period;
  // Returning true skips just this stroke. An infinite y must not reach the loop, since adding
  // lengths to minus infinity never gets to y1.
  if (j.m.drawn == 0 || j.m.drawn * (y0 - y) / j.m.period > limit || !std::isfinite(y)) return true;
  while (y < y1) {
    for (unsigned k = 0; k < j.line.m_dashes.length() && y < y1; ++k) {
      const double d = j.line.m_dashes[k];
      if (d >= 0.0 && !(d <= tol && y < y0)) {
        const double a = std::min(std::max(y, y0), y1);
        // Both ends are clamped to the stroke, so a dash wholly below y0 shrinks to a point and is
        // dropped by the test below, while a dot has equal ends anyway and is still handed over.
        const double b = d > tol ? std::max(std::min(y + d, y1), y0) : a;
        const ZaGePoint2d p0 = j.rot.back(x, a), p1 = j.rot.back(x, b);
        if (!(d > tol && p0.isEqualTo(p1)) && !taker.dash(p0, p1)) return false;
      }
      y += std::fabs(d);
    }
  }
  return true;
}

/// Hands the dashes of the swept strokes over; false when the taker stops.
bool dashStrokes(const LineJob& j, const ZaArray<ZaGeLineSeg2d>& strokes, double tol, unsigned limit, bool onEvent,
                 ZaGeHatchDashTaker& taker) {
  for (unsigned i = 0; i < strokes.length(); ++i) {
    if (isDuplicateStroke(strokes, i)) continue;
    const ZaGePoint2d s = strokes[i].startPoint(), e = strokes[i].endPoint();
    // Without onEvent, strokes running along the left or right side of the turned boundary's box
    // are left out.
    if (!onEvent && (std::fabs(s.x - j.minX) <= 1e-10 || std::fabs(s.x - j.maxX) <= 1e-10)) continue;
    // A period within tolerance, as for a line with no dashes, means one continuous stroke.
    if (tol < j.m.period) {
      if (!dashStroke(j, s.x, s.y, e.y, tol, limit, taker)) return false;
    } else if (!taker.dash(j.rot.back(s.x, s.y), j.rot.back(e.x, e.y))) {
      return false;
    }
  }
  return true;
}

/// Sweeps one pattern line; the result code of the whole call when it
/// ends it, else -1.
int drawLine(const ZaHatchPatternLine& line, const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
             const ZaArray<int>& loopFlags, const ZaGeTol& tol, int style, unsigned limit,
             ZaGeHatchDashTaker& taker, bool checkDensity, bool& onEvent) {
  const Rot rot(kHalfPi - line.m_dLineAngle);
  const ZaGePoint2d base = rot.apply(line.m_basePoint.x, line.m_basePoint.y);
  ZaGePoint2d off = rot.apply(line.m_patternOffset.x, line.m_patternOffset.y);
  // An offset that runs along the line gives no spacing between strokes; -1 skips this pattern
  // line and lets the next one be drawn.
  if (std::fabs(off.x) <= 1e-10 || !std::isfinite(off.x)) return -1;
  // Changing both signs renumbers the family from k to -k and leaves its strokes and their dash
  // origins where they were.
  if (off.x < 0) off = ZaGePoint2d(-off.x, -off.y);
  ZaArray<ZaGeLineSeg2d> work(std::max(1u, segments.length()));
  double minX = 1e10, minY = 1e10, maxX = -1e10, maxY = -1e10;
  for (const ZaGeLineSeg2d& sg : segments) {
    const ZaGePoint2d a = sg.startPoint(), b = sg.endPoint();
    const ZaGePoint2d ra = rot.apply(a.x, a.y), rb = rot.apply(b.x, b.y);
    minX = std::min({minX, ra.x, rb.x});
    maxX = std::max({maxX, ra.x, rb.x});
    minY = std::min({minY, ra.y, rb.y});
    maxY = std::max({maxY, ra.y, rb.y});
    work.append(ZaGeLineSeg2d(ra, rb));
  }
  const LineJob job{line, rot, base, ZaGeVector2d(off.x, off.y), metricsOf(line), minX, maxX};
  double lines = 0.0, estimate = 0.0;
  calcDashes(maxX - minX, maxY - minY, off.x, job.m, lines, estimate);
  if (checkDensity && estimate > 2.0 * limit) return ZaGeDashedHatchResult::kHatchTooDense;
  ZaArray<ZaGeLineSeg2d> strokes(unsigned(std::clamp(2.0 * estimate, 1.0, kMaxReserve)), -100);
  // The base is reduced by whole steps, which keeps the strokes in place: base 1003.5 with step 10
  // becomes 3.5.
  const ZaGeEqualStepHatchStrokes family(std::fmod(base.x, off.x), off.x);
  try {
    ZaGeDrawSegmentHatch(work, segLoops, loopFlags, &family, style, false, strokes, tol, nullptr, nullptr, onEvent);
  } catch (const ZaError& e) {
    return int(e.code());
  }
  if (!line.m_dashes.isEmpty()) taker.setDashPeriod(true);
  // Unless density is checked, strokes on the box sides are kept only when the sweep put one on
  // both sides. onEvent is the caller's variable, so once cleared it stays off for the following
  // pattern lines.
  if (onEvent && !strokes.isEmpty() && !checkDensity &&
      (std::fabs(strokes.first().startPoint().x - minX) > 1e-15 ||
       std::fabs(strokes.last().startPoint().x - maxX) > 1e-15))
    onEvent = false;
  return dashStrokes(job, strokes, tol.equalPoint(), limit, onEvent, taker) ? -1
                                                                            : ZaGeDashedHatchResult::kExtendedError;
}
}  // namespace ZaGeDashedHatchDetail

// Stops at the first pattern line that yields a result code of zero or more; dashes handed over
// before that are not taken back here.
int zageDrawDashedHatch(const ZaArray<ZaHatchPatternLine>& pattern, const ZaArray<ZaGeLineSeg2d>& segments,
                        const ZaArray<int>& segLoops, const ZaArray<int>& loopFlags, const ZaGeTol& tol,
                        int islandStyle, unsigned dashLimit, ZaGeHatchDashTaker& taker, bool checkDensity,
                        bool onEvent) {
  taker.setSmallerDashPeriod(findSmallerDash(pattern));
  for (const ZaHatchPatternLine& line : pattern) {
    const int r = ZaGeDashedHatchDetail::drawLine(line, segments, segLoops, loopFlags, tol, islandStyle, dashLimit,
                                                  taker, checkDensity, onEvent);
    if (r >= 0) return r;
  }
  return ZaGeDashedHatchResult::kOk;
}

// The shortest drawn dash, gaps ignored. A result of 0 means either that there is a dot or that no
// line has a drawn dash.
double findSmallerDash(const ZaArray<ZaHatchPatternLine>& pattern) {
  double best = 1e20;
  for (const ZaHatchPatternLine& line : pattern)
    for (double d : line.m_dashes)
      if (d >= 0.0 && d < best - 1e-10) best = d;
  return std::fabs(best - 1e20) <= 1e-10 ? 0.0 : best;
}

ZaGeTol calculateEffectiveTolerance(const ZaGeExtents2d& extents, double factor) {
  const ZaGePoint2d& lo = extents.minPoint();
  const ZaGePoint2d& hi = extents.maxPoint();
  const double size = std::max(1.0, (hi.x - lo.x) + (hi.y - lo.y));
  // Doubles are coarser far from the origin, so the tolerance is loosened: a 300 by 200 box with
  // factor 1e-12 gets 5e-10, but 5e-8 once a coordinate passes 1e6.
  if (std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)}) > 1e6) factor *= 100.0;
  return ZaGeTol(factor * size, factor / 3.0);
}

ZaGeTol calculateEffectiveTolerance(const ZaArray<ZaGeLineSeg2d>& segments, double factor, ZaGeExtents2d& extents) {
  // Start points are enough for closed loops, where each end is the next start. The box passed in
  // is extended, not reset.
  for (const ZaGeLineSeg2d& s : segments) extents.addPoint(s.startPoint());
  return calculateEffectiveTolerance(extents, factor);
}

double calculateDashTakerDeviation(const ZaGeExtents2d& extents, double deviation) {
  const ZaGeVector2d size = extents.maxPoint() - extents.minPoint();
  double m = std::min({deviation, size.x, size.y});
  if (m > 1.0) m /= 10.0;
  // A deviation above half a percent of the diagonal gives zero: on a 30 by 40 box 0.5 is 0.01 of
  // it and yields 0, while 0.1 is 0.002 of it and is returned unchanged.
  return deviation / size.length() > 0.005 ? 0.0 : m;
}
