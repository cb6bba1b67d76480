// Splitting and joining of boundary loops by bridges.
#include "clip/GiClipLoops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace ZaGiClipLoops {

namespace clip_loops_detail {

/// The work one `combine` may do: vertex pairs measured plus edges tested
/// against bridges. A bridge search measures every pair of vertices of two
/// loops and tests a candidate against every edge, so hostile boundaries of
/// many loops would take a time about cubic in their points; once the work
/// is spent the loops not yet joined are left apart. The budget is about the
/// work of joining 500 squares, some tens of milliseconds.
constexpr std::size_t kWorkBudget = std::size_t(1) << 22;

/// Candidate pairs held at once: the nearest ones of all pairs not yet
/// tried; most searches stop at the first or second.
constexpr std::size_t kPairsAtOnce = 1024;

bool samePoint(const ZaGePoint2d& a, const ZaGePoint2d& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

/// Cells of a grid at least twice the tolerance wide: a point within the
/// tolerance of another lies in one of the two cells nearest it on each
/// axis. Points that are not finite share one cell of their own.
struct Cells {
  double size;
  std::int64_t cell(double v) const {
    const double c = std::floor(v / size);
    if (!std::isfinite(c)) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(std::clamp(c, -9.0e18, 9.0e18));
  }
  /// The cell of v and the neighbour on the side v is nearer.
  void near(double v, std::int64_t out[2]) const {
    out[0] = cell(v);
    const double f = v / size - std::floor(v / size);
    out[1] = out[0] == std::numeric_limits<std::int64_t>::min() ? out[0] : out[0] + (f < 0.5 ? -1 : 1);
  }
};

struct EdgeKey {
  std::int64_t k[4];
  bool operator==(const EdgeKey& o) const { return std::equal(k, k + 4, o.k); }
};
struct EdgeKeyHash {
  std::size_t operator()(const EdgeKey& e) const {
    std::size_t h = 1469598103934665603ull;
    for (std::int64_t v : e.k) h = (h ^ std::size_t(v)) * 1099511628211ull;
    return h;
  }
};

/// The loop walked as a stack of vertex indices: an edge that walks back
/// an edge still on the stack closes the stretch between them, which leaves
/// as a loop of its own (nothing for a spike), and the walk goes on from
/// the edge's first end. Every edge is looked up in a table of the open
/// edges by the cells of its ends, so a boundary of n points is split in
/// about n steps, however many loops it holds.
class Splitter {
 public:
  Splitter(const Loop& p, double tol) : m_p(p), m_tol(tol), m_cells{std::max(4.0 * tol, 1e-300)} {}

  std::vector<Loop> run(std::size_t& splits) {
    for (std::size_t i = 0; i < m_p.size(); ++i) step(i);
    closeUp();
    splits = m_splits;
    std::vector<Loop> loops;
    loops.emplace_back();
    for (std::size_t k = m_base; k < m_stack.size(); ++k) loops[0].push_back(m_p[m_stack[k]]);
    for (Loop& l : m_moved) loops.push_back(std::move(l));
    return loops;
  }

 private:
  struct Open {
    std::size_t pos, from, to;
  };

  void step(std::size_t i) {
    if (m_stack.size() > m_base) {
      const std::size_t top = m_stack.size() - 1;
      const std::size_t k = openReverse(m_stack[top], i);
      if (k != kNone) {
        cut(k, top);
        return;  // vertex i is the one at k again
      }
    }
    push(i);
  }

  /// The closing edge may walk back an open edge too; each such cut drops
  /// the stack's first vertex, the one the cut came back to.
  void closeUp() {
    while (m_stack.size() - m_base >= 2) {
      const std::size_t top = m_stack.size() - 1;
      const std::size_t k = openReverse(m_stack[top], m_stack[m_base]);
      if (k == kNone) return;
      cut(k, top);
      if (k == m_base) return;
      ++m_base;
    }
  }

  /// The stretch after position k up to (not with) the top leaves.
  void cut(std::size_t k, std::size_t top) {
    if (top > k + 1) {
      Loop moved;
      for (std::size_t j = k + 1; j < top; ++j) moved.push_back(m_p[m_stack[j]]);
      m_moved.push_back(std::move(moved));
    }
    m_stack.resize(k + 1);
    ++m_splits;
  }

  void push(std::size_t i) {
    m_stack.push_back(i);
    if (m_stack.size() - m_base < 2) return;
    const std::size_t pos = m_stack.size() - 2;
    const ZaGePoint2d &a = m_p[m_stack[pos]], &b = m_p[i];
    m_open[{{m_cells.cell(a.x), m_cells.cell(a.y), m_cells.cell(b.x), m_cells.cell(b.y)}}].push_back(
        {pos, m_stack[pos], i});
  }

  bool live(const Open& e) const {
    return e.pos >= m_base && e.pos + 1 < m_stack.size() && m_stack[e.pos] == e.from && m_stack[e.pos + 1] == e.to;
  }

  /// The position of the latest open edge from (about) vertex `to` to
  /// (about) vertex `from`, or kNone.
  std::size_t openReverse(std::size_t from, std::size_t to) {
    const ZaGePoint2d &s = m_p[to], &e = m_p[from];
    std::int64_t sx[2], sy[2], ex[2], ey[2];
    m_cells.near(s.x, sx), m_cells.near(s.y, sy), m_cells.near(e.x, ex), m_cells.near(e.y, ey);
    std::size_t best = kNone;
    for (int q = 0; q < 16; ++q) {
      auto it = m_open.find({{sx[q & 1], sy[(q >> 1) & 1], ex[(q >> 2) & 1], ey[(q >> 3) & 1]}});
      if (it == m_open.end()) continue;
      std::vector<Open>& list = it->second;
      while (!list.empty() && !live(list.back())) list.pop_back();
      for (std::size_t j = list.size(); j-- > 0;) {
        const Open& o = list[j];
        if (best != kNone && o.pos <= best) break;
        if (live(o) && samePoint(m_p[o.from], s, m_tol) && samePoint(m_p[o.to], e, m_tol)) {
          best = o.pos;
          break;
        }
      }
    }
    return best;
  }

  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const Loop& m_p;
  double m_tol;
  Cells m_cells;
  std::vector<std::size_t> m_stack;
  std::size_t m_base = 0;
  std::unordered_map<EdgeKey, std::vector<Open>, EdgeKeyHash> m_open;
  std::vector<Loop> m_moved;
  std::size_t m_splits = 0;
};

/// Whether the bridge s-e crosses the edge b-c (ends included within tol).
bool crosses(const ZaGePoint2d& s, const ZaGePoint2d& e, const ZaGePoint2d& b, const ZaGePoint2d& c, double tol) {
  const ZaGeVector2d bc = c - b;
  const double len = bc.length();
  if (len <= tol) return false;
  const ZaGeVector2d u = bc / len, m(u.y, -u.x);
  const double p = m.dotProduct(s - b), q = m.dotProduct(e - b);
  if (std::fabs(p - q) <= tol) return false;
  const double t = -p / (q - p);
  if (t < -tol || t > 1.0 + tol) return false;
  const ZaGePoint2d x = s + (e - s) * t;
  const double along = (x - b).dotProduct(u) / len;
  return along >= -tol && along <= 1.0 + tol;
}

/// Whether the bridge crosses an edge of `loop`, skipping the two edges at vertex `skip` (npos: none).
bool crossesLoop(const Loop& loop, std::size_t skip, const ZaGePoint2d& s, const ZaGePoint2d& e, double tol) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    if (i == skip || j == skip) continue;
    if (crosses(s, e, loop[i], loop[j], tol)) return true;
  }
  return false;
}

struct Bridge {
  std::size_t receiver = 0, from = 0, to = 0;
  double dist = std::numeric_limits<double>::infinity();
  bool found = false;
};

/// The work spent so far and what is left of the budget.
struct Work {
  std::size_t spent = 0;
  bool spend(std::size_t units) {
    spent += units;
    return spent <= kWorkBudget;
  }
};

std::size_t edgeCount(const std::vector<Loop>& loops) {
  std::size_t n = 0;
  for (const Loop& l : loops) n += l.size();
  return n;
}

bool bridgeIsClear(const std::vector<Loop>& loops, std::size_t r, std::size_t si, std::size_t ei, double tol) {
  const ZaGePoint2d& s = loops[1][si];
  const ZaGePoint2d& e = loops[r][ei];
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  if (crossesLoop(loops[1], si, s, e, tol) || crossesLoop(loops[r], ei, s, e, tol)) return false;
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (k != 1 && k != r && crossesLoop(loops[k], kNone, s, e, tol)) return false;
  return true;
}

/// Nearest first; of equally near pairs the first by receiver, then by vertex.
bool nearer(const Bridge& a, const Bridge& b) {
  return std::tie(a.dist, a.receiver, a.from, a.to) < std::tie(b.dist, b.receiver, b.from, b.to);
}

/// The nearest `kPairsAtOnce` pairs from loop 1 to the other loops that
/// come after `after` in the order of `nearer` (all pairs when null), in
/// that order.
std::vector<Bridge> nearestPairs(const std::vector<Loop>& loops, const Bridge* after) {
  std::vector<Bridge> kept;  // a heap whose top is the farthest kept pair
  for (std::size_t r = 0; r < loops.size(); ++r) {
    if (r == 1) continue;
    for (std::size_t si = 0; si < loops[1].size(); ++si)
      for (std::size_t ei = 0; ei < loops[r].size(); ++ei) {
        const double dist = (loops[1][si] - loops[r][ei]).length();
        const Bridge b{r, si, ei, std::isnan(dist) ? std::numeric_limits<double>::infinity() : dist, true};
        if (after && !nearer(*after, b)) continue;
        if (kept.size() == kPairsAtOnce) {
          if (!nearer(b, kept.front())) continue;
          std::pop_heap(kept.begin(), kept.end(), nearer);
          kept.pop_back();
        }
        kept.push_back(b);
        std::push_heap(kept.begin(), kept.end(), nearer);
      }
  }
  std::sort_heap(kept.begin(), kept.end(), nearer);
  return kept;
}

/// The nearest clear bridge from loop 1 to another loop; of equally near
/// ones the first by receiver, then by vertex. The pairs are tried nearest
/// first, a bounded number at a time, so that the search stops at the
/// first clear one. Not found when none is clear or the work ran out.
Bridge bestBridge(const std::vector<Loop>& loops, double tol, Work& work) {
  const std::size_t pairs = loops[1].size() * (edgeCount(loops) - loops[1].size());
  const std::size_t edges = edgeCount(loops);
  Bridge last;
  bool any = false;
  for (;;) {
    if (!work.spend(pairs)) return Bridge{};
    const std::vector<Bridge> batch = nearestPairs(loops, any ? &last : nullptr);
    for (const Bridge& b : batch) {
      if (!work.spend(edges)) return Bridge{};
      if (bridgeIsClear(loops, b.receiver, b.from, b.to, tol)) return b;
    }
    if (batch.size() < kPairsAtOnce) return Bridge{};
    last = batch.back(), any = true;
  }
}

void mergeByBridge(std::vector<Loop>& loops, const Bridge& br) {
  const Loop& b = loops[1];
  Loop& r = loops[br.receiver];
  Loop hung;
  for (std::size_t k = 0; k < b.size(); ++k) hung.push_back(b[(br.from + k) % b.size()]);
  hung.push_back(b[br.from]);
  hung.push_back(r[br.to]);
  r.insert(r.begin() + std::ptrdiff_t(br.to + 1), hung.begin(), hung.end());
  loops.erase(loops.begin() + 1);
}

bool contains(const Loop& loop, const ZaGePoint2d& pt) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const ZaGePoint2d& a = loop[i];
    const ZaGePoint2d& b = loop[j];
    if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

/// A point a little inside the loop's first edge: it tells nesting even
/// where loops share vertices.
ZaGePoint2d probeOf(const Loop& loop) { return loop[0] + (loop[1 % loop.size()] - loop[0]) * 0.5; }

/// The loops' boxes in a grid of about one cell per loop, so that the
/// loops around a point are found without trying every loop. Loops whose
/// box spans many cells (or is not finite) are kept apart and always tried;
/// so is every loop for a point that is not finite.
class LoopBoxes {
 public:
  explicit LoopBoxes(const std::vector<Loop>& loops) {
    m_lo.resize(loops.size()), m_hi.resize(loops.size());
    bool first = true;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      box(loops[i], m_lo[i], m_hi[i]);
      if (loops[i].empty() || !finite(i)) continue;
      m_x0 = first ? m_lo[i].x : std::min(m_x0, m_lo[i].x), m_y0 = first ? m_lo[i].y : std::min(m_y0, m_lo[i].y);
      m_x1 = first ? m_hi[i].x : std::max(m_x1, m_hi[i].x), m_y1 = first ? m_hi[i].y : std::max(m_y1, m_hi[i].y);
      first = false;
    }
    m_side = std::clamp<std::size_t>(std::size_t(std::sqrt(double(loops.size()))), 1, 1024);
    m_cells.resize(m_side * m_side);
    for (std::size_t i = 0; i < loops.size(); ++i) place(i);
  }

  template <class F>
  void forEachAround(const ZaGePoint2d& p, const F& f) const {
    const auto near = [&](std::size_t k) {
      if (p.x >= m_lo[k].x && p.x <= m_hi[k].x && p.y >= m_lo[k].y && p.y <= m_hi[k].y) f(k);
    };
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
      for (std::size_t k = 0; k < m_lo.size(); ++k) f(k);
      return;
    }
    for (std::size_t k : m_wide) f(k);
    for (std::size_t k : m_cells[cell(p.y, m_y0, m_y1) * m_side + cell(p.x, m_x0, m_x1)]) near(k);
  }

 private:
  static void box(const Loop& l, ZaGePoint2d& lo, ZaGePoint2d& hi) {
    lo.set(0, 0), hi.set(0, 0);
    for (std::size_t k = 0; k < l.size(); ++k) {
      lo.set(k ? std::min(lo.x, l[k].x) : l[k].x, k ? std::min(lo.y, l[k].y) : l[k].y);
      hi.set(k ? std::max(hi.x, l[k].x) : l[k].x, k ? std::max(hi.y, l[k].y) : l[k].y);
    }
  }
  bool finite(std::size_t i) const {
    return std::isfinite(m_lo[i].x) && std::isfinite(m_lo[i].y) && std::isfinite(m_hi[i].x) && std::isfinite(m_hi[i].y);
  }
  std::size_t cell(double v, double lo, double hi) const {
    const double f = hi > lo ? (v - lo) / (hi - lo) : 0.0;
    if (!(f > 0)) return 0;
    return std::min(m_side - 1, std::size_t(f * double(m_side)));
  }
  void place(std::size_t i) {
    // A grid whose size is no number (coordinates near the largest
    // doubles) cannot place boxes: every loop is tried then.
    if (!finite(i) || !std::isfinite(m_x1 - m_x0) || !std::isfinite(m_y1 - m_y0)) return m_wide.push_back(i);
    const std::size_t x0 = cell(m_lo[i].x, m_x0, m_x1), x1 = cell(m_hi[i].x, m_x0, m_x1);
    const std::size_t y0 = cell(m_lo[i].y, m_y0, m_y1), y1 = cell(m_hi[i].y, m_y0, m_y1);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 16) return m_wide.push_back(i);
    for (std::size_t y = y0; y <= y1; ++y)
      for (std::size_t x = x0; x <= x1; ++x) m_cells[y * m_side + x].push_back(i);
  }

  std::vector<ZaGePoint2d> m_lo, m_hi;
  std::vector<std::vector<std::size_t>> m_cells;
  std::vector<std::size_t> m_wide;
  std::size_t m_side = 1;
  double m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
};

}  // namespace clip_loops_detail

std::vector<Loop> uncombine(const Loop& loop, double tol) {
  if (loop.size() < 2) return {loop};
  std::size_t splits = 0;
  std::vector<Loop> loops = clip_loops_detail::Splitter(loop, tol).run(splits);
  if (splits == 0) return {loop};
  std::vector<Loop> kept;
  for (Loop& l : loops)
    if (l.size() >= 3) kept.push_back(std::move(l));
  return kept;
}

bool combine(std::vector<Loop>& loops, double tol) {
  clip_loops_detail::Work work;
  while (loops.size() > 1) {
    const clip_loops_detail::Bridge br = clip_loops_detail::bestBridge(loops, tol, work);
    if (!br.found) return false;
    clip_loops_detail::mergeByBridge(loops, br);
  }
  return true;
}

bool isHole(const std::vector<Loop>& loops, std::size_t index) {
  const Loop& me = loops[index];
  if (me.empty()) return false;
  const ZaGePoint2d probe = clip_loops_detail::probeOf(me);
  bool hole = false;
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (k != index && loops[k].size() >= 3 && clip_loops_detail::contains(loops[k], probe)) hole = !hole;
  return hole;
}

std::vector<bool> holes(const std::vector<Loop>& loops) {
  const clip_loops_detail::LoopBoxes boxes(loops);
  std::vector<bool> flags(loops.size(), false);
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].empty()) continue;
    const ZaGePoint2d probe = clip_loops_detail::probeOf(loops[i]);
    boxes.forEachAround(probe, [&](std::size_t k) {
      if (k != i && loops[k].size() >= 3 && clip_loops_detail::contains(loops[k], probe)) flags[i] = !flags[i];
    });
  }
  return flags;
}

double signedArea(const Loop& loop) {
  double a = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint2d& p = loop[i];
    const ZaGePoint2d& q = loop[(i + 1) % loop.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

double area(const Loop& loop) { return std::fabs(signedArea(loop)); }

}  // namespace ZaGiClipLoops
