// The sweep behind the segment hatch. The boundary segments are turned into
// simple segments running left to right; the sweep visits the distinct x of
// their ends and of their crossings, and between two neighbouring positions
// the segments spanning the strip keep one order from bottom to top (the
// line status). The strip's strokes run between pairs of those segments.
#include "geometry/hatch/ZaGeSegmentHatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/hatch/ZaGeHatchStrokes.h"
#include "geometry/hatch/ZaGeShellData.h"

namespace ZaGeSegmentHatchDetail {
using namespace ZaGeHatchLoopBits;

struct SimpleSeg {
  double x1, y1, x2, y2, slope;
  int loop;
  int input;
  double at(double x) const {
    if (x <= x1) return y1;
    if (x >= x2) return y2;
    return y1 + slope * (x - x1);
  }
};

struct Desc {
  int lower, upper;
};

/// Converts the input to simple segments in the sweep frame (u along the
/// sweep); segments shorter than the tolerance along u are dropped.
std::vector<SimpleSeg> convert(const ZaArray<ZaGeLineSeg2d>& segs, const ZaArray<int>& loops, bool transposed,
                               double tol) {
  std::vector<SimpleSeg> out;
  out.reserve(segs.length());
  for (unsigned i = 0; i < segs.length(); ++i) {
    ZaGePoint2d a = segs[i].startPoint(), b = segs[i].endPoint();
    if (transposed) {
      std::swap(a.x, a.y);
      std::swap(b.x, b.y);
    }
    // Non-finite ends would break the ordering of the sweep.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    if (a.x > b.x) std::swap(a, b);
    if (!(b.x - a.x >= tol)) continue;
    const int loop = i < loops.length() ? loops[i] : -1;
    out.push_back({a.x, a.y, b.x, b.y, (b.y - a.y) / (b.x - a.x), loop, int(i)});
  }
  return out;
}

/// The style's view of one loop's type bits.
struct StyleRule {
  int style;
  bool skipOpen;
  bool counts(int f) const {
    const int m = f & (kExternal | kTextBox | kOutermost);
    switch (style) {
      case 0: return !(skipOpen && (f & (kNotClosed | kDuplicate)));
      case 1: return !(skipOpen && (f & kNotClosed)) && (f & (kExternal | kOutermost));
      default: return !(skipOpen && (f & kNotClosed)) && (m == 0x1 || m == 0x9 || m == 0x11);
    }
  }
  bool textBox(int f) const { return style == 2 ? (f & 0x19) == 0x9 : (f & kTextBox) != 0; }
  bool real(int f) const {
    const int m = f & 0x19;
    return style != 2 || m == 0x1 || m == 0x9 || m == 0x11;
  }
};

int flagsOf(const SimpleSeg& s, const ZaArray<int>& loopFlags) {
  return s.loop >= 0 && unsigned(s.loop) < loopFlags.length() ? loopFlags[unsigned(s.loop)] : 0;
}

/// The inside stretches of one status, walked from bottom to top.
std::vector<Desc> buildDescs(const std::vector<int>& status, const std::vector<SimpleSeg>& segs,
                             const ZaArray<int>& loopFlags, const StyleRule& rule) {
  std::vector<Desc> out;
  std::vector<int> openBoxes;
  bool inside = false;
  int last = -1;
  std::size_t count = 0;
  for (int s : status) count += rule.real(flagsOf(segs[std::size_t(s)], loopFlags)) ? 1 : 0;
  const bool oddRule = !rule.skipOpen && (count % 2) == 1;
  for (std::size_t i = 0; i < status.size(); ++i) {
    const int s = status[i];
    const int f = flagsOf(segs[std::size_t(s)], loopFlags);
    if (!rule.counts(f)) continue;
    if (rule.textBox(f)) {
      const int loop = segs[std::size_t(s)].loop;
      auto it = std::find(openBoxes.begin(), openBoxes.end(), loop);
      if (it == openBoxes.end()) {
        if (openBoxes.empty() && inside) out.push_back({last, s});
        openBoxes.push_back(loop);
      } else {
        *it = openBoxes.back();
        openBoxes.pop_back();
        if (openBoxes.empty()) last = s;
      }
      continue;
    }
    if (oddRule && i == count / 2) continue;
    if (inside && openBoxes.empty()) out.push_back({last, s});
    inside = !inside;
    last = s;
  }
  return out;
}

struct Sweep {
  const std::vector<SimpleSeg>& segs;
  const ZaArray<int>& loopFlags;
  const ZaGeHatchStrokes* family;
  StyleRule rule;
  ZaArray<ZaGeLineSeg2d>& out;
  ZaArray<ZaGeStrokeData>* data;
  double tol;
  bool transposed;
  bool onEvent;
  ZaGeShellData* shell = nullptr;  // solid mode: the fill goes here
  bool first = true;
  double prevX = 0.0;

  void trapezoid(const Desc& d, double l, double r);

  void emit(double x, double ya, double yb, const Desc& d) {
    if (transposed)
      out.append(ZaGeLineSeg2d(ZaGePoint2d(ya, x), ZaGePoint2d(yb, x)));
    else
      out.append(ZaGeLineSeg2d(ZaGePoint2d(x, ya), ZaGePoint2d(x, yb)));
    if (data) data->append(ZaGeStrokeData{segs[std::size_t(d.lower)].input, segs[std::size_t(d.upper)].input});
  }
  void strokesOf(const Desc& d, double n, double p, double e);
  void strip(double p, double e, const std::vector<int>& status);
  void fire(double x, const std::vector<int>& status) {
    if (!first) strip(prevX, x, status);
    first = false;
    prevX = x;
  }
};

void Sweep::strokesOf(const Desc& d, double n, double p, double e) {
  const SimpleSeg& a = segs[std::size_t(d.lower)];
  const SimpleSeg& b = segs[std::size_t(d.upper)];
  double x = n;
  if (!onEvent && std::fabs(x - p) <= 1e-15) onEvent = true;
  while (onEvent ? x <= e + tol + 1e-16 : x + 1e-16 < e) {
    const double ya = a.at(x), yb = b.at(x);
    if (yb > ya && yb - ya > tol) emit(x, ya, yb, d);
    const double next = family->getNextStroke(x);
    // A family that does not advance would sweep forever.
    if (next == std::numeric_limits<double>::infinity() || !(next > x)) break;
    x = next;
  }
}

/// One inside stretch of a strip as at most two triangles; edges along the
/// bounding segments visible, the diagonal and the vertical sides not.
void Sweep::trapezoid(const Desc& d, double l, double r) {
  const SimpleSeg& a = segs[std::size_t(d.lower)];
  const SimpleSeg& b = segs[std::size_t(d.upper)];
  const double al = a.at(l), bl = b.at(l), ar = a.at(r), br = b.at(r);
  if (!(al < bl) && !(ar < br)) return;
  const bool leftOpen = std::fabs(bl - al) > tol, rightOpen = std::fabs(br - ar) > tol;
  auto vertex = [&](double x, double y) {
    shell->points.emplace_back(x, y, 0.0);
    return std::int32_t(shell->points.size() - 1);
  };
  auto face = [&](std::int32_t i, std::int32_t j, std::int32_t k, std::uint8_t v0, std::uint8_t v1, std::uint8_t v2) {
    shell->faces.insert(shell->faces.end(), {3, i, j, k});
    shell->edgeVisibility.insert(shell->edgeVisibility.end(), {v0, v1, v2});
  };
  const std::int32_t p0 = vertex(l, al), p1 = leftOpen ? vertex(l, bl) : p0, p2 = vertex(r, ar);
  if (leftOpen) face(p0, p1, p2, 0, rightOpen ? 0 : 1, 1);
  if (rightOpen) face(p2, p1, vertex(r, br), 0, 1, leftOpen ? 0 : 1);
}

void Sweep::strip(double p, double e, const std::vector<int>& status) {
  if (shell) {
    if (e - p <= tol) return;
    for (const Desc& d : buildDescs(status, segs, loopFlags, StyleRule{rule.style, true})) trapezoid(d, p, e);
    return;
  }
  double n = family->getNearestStroke(p);
  if (!(n < e - 1e-16) || !(p <= n + (onEvent ? tol : 0.0) + 1e-16)) return;
  const std::vector<Desc> descs = buildDescs(status, segs, loopFlags, rule);
  if (!transposed && !onEvent && !out.isEmpty() && n - out.last().startPoint().x < tol)
    n = family->getNextStroke(n);
  for (const Desc& d : descs) strokesOf(d, n, p, e);
}

/// The segments spanning the strip (p, e), ordered bottom to top at its
/// middle.
std::vector<int> statusOf(const std::vector<SimpleSeg>& segs, const std::vector<int>& active, double p, double e,
                          double tol) {
  const double mid = 0.5 * (p + e);
  std::vector<int> status;
  for (int s : active)
    if (segs[std::size_t(s)].x1 <= p + tol && segs[std::size_t(s)].x2 >= e - tol) status.push_back(s);
  std::stable_sort(status.begin(), status.end(), [&](int l, int r) {
    const double yl = segs[std::size_t(l)].at(mid), yr = segs[std::size_t(r)].at(mid);
    return yl != yr ? yl < yr : segs[std::size_t(l)].slope < segs[std::size_t(r)].slope;
  });
  return status;
}

/// Pairs of segments tested for crossings in one sweep at most; past it
/// strips are no longer split where their segments cross (boundaries that
/// cross themselves that often are hostile, not drawn).
constexpr std::size_t kMaxCrossingTests = 4000000;

/// The x of crossings of status segments strictly inside (p, e).
std::vector<double> crossingsIn(const std::vector<SimpleSeg>& segs, const std::vector<int>& status, double p,
                                double e, double tol, std::size_t& budget) {
  std::vector<double> xs;
  bool ordered = true;
  for (std::size_t i = 0; i + 1 < status.size() && ordered; ++i) {
    const SimpleSeg& a = segs[std::size_t(status[i])];
    const SimpleSeg& b = segs[std::size_t(status[i + 1])];
    ordered = a.at(p) <= b.at(p) + tol && a.at(e) <= b.at(e) + tol;
  }
  const std::size_t pairs = status.size() * (status.size() - 1) / 2;
  if (ordered || pairs > budget) return xs;
  budget -= pairs;
  for (std::size_t i = 0; i < status.size(); ++i)
    for (std::size_t j = i + 1; j < status.size(); ++j) {
      const SimpleSeg& a = segs[std::size_t(status[i])];
      const SimpleSeg& b = segs[std::size_t(status[j])];
      const double dl = a.at(p) - b.at(p), dr = a.at(e) - b.at(e);
      if ((dl < 0) == (dr < 0) || dl == dr) continue;
      const double x = p + (e - p) * dl / (dl - dr);
      if (x > p + tol && x < e - tol) xs.push_back(x);
    }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

/// Segments placed in the strips' statuses, over one sweep, at most: a
/// boundary whose long edges pile up over many strips is refused as too
/// dense rather than swept for hours.
constexpr std::size_t kMaxSweepWork = 20000000;

void runSweep(const std::vector<SimpleSeg>& segs, Sweep& sweep) {
  std::vector<double> xs;
  xs.reserve(segs.size() * 2);
  for (const SimpleSeg& s : segs) {
    xs.push_back(s.x1);
    xs.push_back(s.x2);
  }
  std::sort(xs.begin(), xs.end());
  // Ends closer than the tolerance are one event: a strip thinner than
  // that would lose the strokes on it.
  const double tol = sweep.tol;
  xs.erase(std::unique(xs.begin(), xs.end(), [tol](double a, double b) { return b - a < tol; }), xs.end());
  std::vector<int> order(segs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int l, int r) { return segs[std::size_t(l)].x1 < segs[std::size_t(r)].x1; });
  std::vector<int> active;
  std::size_t next = 0, budget = kMaxCrossingTests;
  std::size_t work = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    work += active.size();
    if (work > kMaxSweepWork) throw ZaError(eHatchTooDense);
    if (k > 0) {
      const double p = xs[k - 1], e = xs[k];
      std::vector<int> status = statusOf(segs, active, p, e, tol);
      double from = p;
      for (double c : crossingsIn(segs, status, p, e, tol, budget)) {
        sweep.fire(c, statusOf(segs, active, from, c, tol));
        from = c;
      }
      sweep.fire(e, from == p ? status : statusOf(segs, active, from, e, tol));
    } else {
      sweep.fire(xs[0], {});
    }
    active.erase(std::remove_if(active.begin(), active.end(),
                                [&](int s) { return segs[std::size_t(s)].x2 <= xs[k] + tol; }),
                 active.end());
    while (next < order.size() && segs[std::size_t(order[next])].x1 <= xs[k] + tol) active.push_back(order[next++]);
  }
}

void drawInternal(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops, const ZaArray<int>& loopFlags,
                  const ZaGeHatchStrokes* strokes, int islandStyle, bool solid, ZaArray<ZaGeLineSeg2d>& out,
                  const ZaGeTol& tol, ZaArray<ZaGeStrokeData>* strokeData, ZaGeShellData* shell, bool transposed,
                  bool onEvent) {
  out.clear();
  if ((solid ? !shell : !strokes) || islandStyle < 0 || islandStyle > 2) return;
  const std::vector<SimpleSeg> segs = convert(segments, segLoops, transposed, tol.equalPoint());
  Sweep sweep{segs, loopFlags, strokes, StyleRule{islandStyle, false}, out, strokeData, tol.equalPoint(), transposed,
              onEvent};
  sweep.shell = solid ? shell : nullptr;
  runSweep(segs, sweep);
}
}  // namespace ZaGeSegmentHatchDetail

void ZaGeDrawSegmentHatch(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                          const ZaArray<int>& loopFlags, const ZaGeHatchStrokes* strokes, int islandStyle, bool solid,
                          ZaArray<ZaGeLineSeg2d>& out, const ZaGeTol& tol, ZaArray<ZaGeStrokeData>* strokeData,
                          ZaGeShellData* shell, bool onEvent) {
  ZaGeSegmentHatchDetail::drawInternal(segments, segLoops, loopFlags, strokes, islandStyle, solid, out, tol,
                                       strokeData, shell, false, onEvent || (!solid && strokeData));
}

void ZaGeDrawSegmentHatchXY(const ZaArray<ZaGeLineSeg2d>& segments, const ZaArray<int>& segLoops,
                            const ZaArray<int>& loopFlags, const ZaGeHatchStrokes* strokes, int islandStyle,
                            bool solid, ZaArray<ZaGeLineSeg2d>& out, const ZaGeTol& tol,
                            ZaArray<ZaGeStrokeData>* strokeData, ZaGeShellData* shell) {
  ZaGeSegmentHatchDetail::drawInternal(segments, segLoops, loopFlags, strokes, islandStyle, solid, out, tol,
                                       strokeData, shell, true, !solid && strokeData);
}

double roundDoubleTo15digit(double a) {
  const double m = std::ceil(std::fabs(a));
  int k = 0;
  for (double p = 1.0; k <= 309 && !(m < p); p *= 10.0) ++k;
  if (k > 308) return a;
  if (k <= 16) {
    const double s = std::pow(10.0, 15 - k);
    return std::round(a * s) / s;
  }
  const double s = std::pow(10.0, k - 15);
  return s * std::round(a / s);
}
