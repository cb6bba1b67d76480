// The pattern strokes of a hatch: each family of parallel lines cut by the
// rings (even-odd), then split into its dashes. Every step is counted
// against the density limit before anything is stored.
#include <algorithm>
#include <cmath>
#include <map>

#include "ZaDbHatchDashTaker.h"
#include "ZaDbHatchRings.h"
#include "ZaGeExtents2d.h"

namespace ZaDbHatchStrokesDetail {
/// Line numbers stay well inside the exact integers of a double.
constexpr double kHatchMaxLineIndex = 1e15;

struct Family {
  ZaGeVector2d dir, across;
  ZaGePoint2d base;
  ZaGeVector2d offset;
  double spacing = 0.0;  // offset measured across the lines
};

struct Budget {
  std::uint64_t left;
  bool take(std::uint64_t n = 1) {
    if (n > left) return false;
    left -= n;
    return true;
  }
};

bool familyOf(const ZaHatchPatternLine& line, double size, Family& f) {
  f.dir = ZaGeVector2d(std::cos(line.m_dLineAngle), std::sin(line.m_dLineAngle));
  f.across = ZaGeVector2d(-f.dir.y, f.dir.x);
  f.base = ZaGePoint2d(line.m_basePoint.x, line.m_basePoint.y);
  f.offset = ZaGeVector2d(line.m_patternOffset.x, line.m_patternOffset.y);
  f.spacing = f.offset.dotProduct(f.across);
  return std::isfinite(f.spacing) && std::isfinite(f.base.x) && std::isfinite(f.base.y) &&
         std::fabs(f.spacing) > size * 1e-12 && std::fabs(f.spacing) > 0.0;
}

/// A line number within 1e-9 of an integer is taken as that integer, so a
/// vertex on a pattern line is counted the same way by both its edges.
double snapToLine(double s) {
  const double k = std::round(s);
  return std::fabs(s - k) < 1e-9 ? k : s;
}

/// The stretches of the lines where the rings cross them (`cuts`: the
/// crossings of line k, an even count) and where a ring edge runs along a
/// line (`along`: intervals). An edge is crossed by the lines with
/// lo < k <= hi; an edge lying on line k adds itself to that line, so a
/// line along a boundary is kept whichever side of it is inside.
struct LineHits {
  std::map<long long, std::vector<double>> cuts;
  std::map<long long, std::vector<std::pair<double, double>>> along;
};

bool crossings(const std::vector<ZaDbHatchRings::Ring>& rings, const Family& f, Budget& budget, LineHits& out) {
  const double b = f.base.asVector().dotProduct(f.across);
  for (const ZaDbHatchRings::Ring& r : rings) {
    for (std::size_t i = 0, n = r.points.size(); i < n; ++i) {
      const ZaGePoint2d& p = r.points[i];
      const ZaGePoint2d& q = r.points[(i + 1) % n];
      const double sp = snapToLine((p.asVector().dotProduct(f.across) - b) / f.spacing);
      const double sq = snapToLine((q.asVector().dotProduct(f.across) - b) / f.spacing);
      if (sp == sq && sp == std::floor(sp) && std::fabs(sp) < kHatchMaxLineIndex) {
        if (!budget.take()) return false;
        const ZaGePoint2d origin = f.base + f.offset * sp;
        const double u = (p - origin).dotProduct(f.dir), v = (q - origin).dotProduct(f.dir);
        out.along[(long long)sp].emplace_back(std::min(u, v), std::max(u, v));
        continue;
      }
      const double lo = std::min(sp, sq), hi = std::max(sp, sq);
      const double k0 = std::floor(lo) + 1.0, k1 = std::floor(hi);  // lines with lo < k <= hi
      if (k1 < k0) continue;
      if (!(std::fabs(k0) < kHatchMaxLineIndex && std::fabs(k1) < kHatchMaxLineIndex)) return false;
      if (!budget.take(std::uint64_t(k1 - k0 + 1.0))) return false;
      for (double k = k0; k <= k1; k += 1.0) {
        const ZaGePoint2d origin = f.base + f.offset * k;
        const double t = (k - sp) / (sq - sp);
        const ZaGePoint2d x = p + (q - p) * t;
        out.cuts[(long long)k].push_back((x - origin).dotProduct(f.dir));
      }
    }
  }
  return true;
}

/// The inside stretches of one line: crossing pairs (even-odd) joined with
/// the edges along it, overlapping stretches merged.
std::vector<std::pair<double, double>> stretches(std::vector<double> cuts,
                                                 std::vector<std::pair<double, double>> along) {
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) along.emplace_back(cuts[i], cuts[i + 1]);
  std::sort(along.begin(), along.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& s : along) {
    if (!merged.empty() && s.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

/// The dashes of one line between positions a and b, handed to the taker.
bool dashes(const ZaHatchPatternLine& line, const ZaGePoint2d& origin, const ZaGeVector2d& dir, double a, double b,
            Budget& budget, ZaGeHatchDashTaker& taker) {
  auto emit = [&](double u, double v) { return budget.take() && taker.dash(origin + dir * u, origin + dir * v); };
  if (line.m_dashes.isEmpty()) return emit(a, b);
  double period = 0.0;
  for (double d : line.m_dashes) period += std::fabs(d);
  if (!(period > 0.0) || !std::isfinite(period)) return false;
  double pos = std::floor(a / period) * period;
  while (pos <= b) {
    for (double d : line.m_dashes) {
      if (!budget.take()) return false;
      const double end = pos + std::fabs(d);
      if (d >= 0.0 && end >= a && pos <= b && !emit(std::max(pos, a), std::min(end, b))) return false;
      pos = end;
    }
  }
  return true;
}

ZaGeExtents2d ringBox(const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaGeExtents2d box;
  for (const ZaDbHatchRings::Ring& r : rings)
    for (const ZaGePoint2d& p : r.points) box.addPoint(p);
  return box;
}
}  // namespace ZaDbHatchStrokesDetail

using namespace ZaDbHatchStrokesDetail;

bool ZaDbHatchRings::strokes(const std::vector<Ring>& rings, const ZaArray<ZaHatchPatternLine>& lines,
                             std::uint32_t maxStrokes, ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends,
                             double deviation) {
  starts.clear();
  ends.clear();
  double size = 0.0;
  for (const Ring& r : rings)
    for (const ZaGePoint2d& p : r.points) size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
  Budget budget{std::uint64_t(maxStrokes) * 4};
  DashTakerHatchImpl taker(maxStrokes);
  taker.setSmallerDashPeriod(zaDbHatchFindSmallerDash(lines));
  taker.setDeviation(zaDbHatchDashDeviation(deviation, ringBox(rings)));
  for (const ZaHatchPatternLine& line : lines) {
    Family f;
    LineHits hits;
    bool ok = familyOf(line, size, f) && crossings(rings, f, budget, hits);
    if (!line.m_dashes.isEmpty()) taker.setDashPeriod(true);
    for (auto it = hits.along.begin(); ok && it != hits.along.end(); ++it) hits.cuts[it->first];
    for (auto it = hits.cuts.begin(); ok && it != hits.cuts.end(); ++it) {
      auto along = hits.along.find(it->first);
      const ZaGePoint2d origin = f.base + f.offset * double(it->first);
      for (const auto& [a, b] : stretches(std::move(it->second), along == hits.along.end()
                                                                      ? std::vector<std::pair<double, double>>()
                                                                      : std::move(along->second)))
        if (ok) ok = dashes(line, origin, f.dir, a, b, budget, taker);
    }
    if (!ok) return false;
  }
  starts = taker.getStartPoints();
  ends = taker.getEndPoints();
  return true;
}
