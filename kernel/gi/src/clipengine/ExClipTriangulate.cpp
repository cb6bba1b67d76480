// Ear clipping of the non-convex holes that the hole cutter takes out.
// Small contours take the plain walk (every pass from the first corner,
// every corner tested against the ear); large ones a walk round the contour
// in about linear time: only corners that are not convex can lie in an ear
// of a simple contour, and they are found through a grid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gi/clipengine/ExClipHoleCut.h"

namespace ExClip {
namespace cliptriangulate_detail {
constexpr double kTol = 1e-10;
// Below this many corners the plain walk is quick enough.
constexpr std::size_t kGridFrom = 256;

double cross2(const ZaGePoint2d& o, const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inTriangle(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& p) {
  return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

bool sameXY(const ZaGePoint2d& p, const ZaGePoint2d& q) { return p.x == q.x && p.y == q.y; }

std::vector<std::vector<ZaGePoint2d>> plainEars(std::vector<ZaGePoint2d> poly) {
  std::vector<std::vector<ZaGePoint2d>> tris;
  // Each pass removes one ear; a pass without an ear (degenerate input)
  // ends the loop, so it always terminates.
  while (poly.size() >= 3) {
    bool cut = false;
    for (std::size_t i = 0; i < poly.size() && !cut; ++i) {
      const std::size_t n = poly.size();
      const ZaGePoint2d &a = poly[(i + n - 1) % n], &b = poly[i], &c = poly[(i + 1) % n];
      if (!(cross2(a, b, c) > kTol)) continue;  // also a corner that is not a number
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        const ZaGePoint2d& p = poly[k];
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (sameXY(p, a) || sameXY(p, c)) continue;
        // A vertex on the ear's edge blocks it too: the diagonal would
        // pass through a reflex corner.
        empty = !inTriangle(a, b, c, p);
      }
      if (!empty) continue;
      tris.push_back({a, b, c});
      poly.erase(poly.begin() + std::ptrdiff_t(i));
      cut = true;
    }
    if (!cut) break;
  }
  return tris;
}

/// The corners still in the contour as a ring in their first order, and
/// those that are not convex in a grid of cells over the contour's box.
class GridEars {
 public:
  explicit GridEars(const std::vector<ZaGePoint2d>& p) : m_p(p), m_n(p.size()) {
    m_prev.resize(m_n), m_next.resize(m_n);
    for (std::size_t i = 0; i < m_n; ++i) m_prev[i] = (i + m_n - 1) % m_n, m_next[i] = (i + 1) % m_n;
    m_alive.assign(m_n, 1);
    m_listed.assign(m_n, 0);
    m_pos.assign(m_n, 0);
    makeGrid();
    for (std::size_t i = 0; i < m_n; ++i)
      if (!convex(i)) list(i);
  }

  std::vector<std::vector<ZaGePoint2d>> run() {
    std::vector<std::vector<ZaGePoint2d>> tris;
    std::size_t count = m_n, v = 0, stop = 0;
    // A contour that crosses itself can make the walk go round many times.
    std::size_t budget = 64 * m_n + 1024;
    while (count >= 3 && budget-- > 0) {
      if (!isEar(v)) {
        v = m_next[v];
        if (v == stop) break;  // once round without an ear: degenerate
        continue;
      }
      const std::size_t a = m_prev[v], c = m_next[v];
      tris.push_back({m_p[a], m_p[v], m_p[c]});
      m_alive[v] = 0;
      m_next[a] = c, m_prev[c] = a;
      --count;
      if (m_listed[v]) unlist(v);
      for (std::size_t w : {a, c}) {
        const bool reflex = !convex(w);
        if (reflex != bool(m_listed[w])) reflex ? list(w) : unlist(w);
      }
      // Skipping a corner keeps the next ears small: a walk that went on
      // from the same corner would fan out from it.
      v = stop = m_next[c];
    }
    return tris;
  }

 private:
  bool convex(std::size_t v) const { return cross2(m_p[m_prev[v]], m_p[v], m_p[m_next[v]]) > kTol; }

  bool isEar(std::size_t v) {
    const std::size_t ia = m_prev[v], ic = m_next[v];
    const ZaGePoint2d &a = m_p[ia], &b = m_p[v], &c = m_p[ic];
    if (!(cross2(a, b, c) > kTol)) return false;
    const auto blocks = [&](std::size_t q) {
      if (q == v || q == ia || q == ic) return false;
      return !sameXY(m_p[q], a) && !sameXY(m_p[q], c) && inTriangle(a, b, c, m_p[q]);
    };
    const double x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const double y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    const std::size_t cx0 = cellX(x0), cx1 = cellX(x1), cy0 = cellY(y0), cy1 = cellY(y1);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > m_reflex.size())
      return std::none_of(m_reflex.begin(), m_reflex.end(), blocks);
    for (std::size_t y = cy0; y <= cy1; ++y)
      for (std::size_t x = cx0; x <= cx1; ++x)
        if (std::any_of(m_cells[y * m_side + x].begin(), m_cells[y * m_side + x].end(), blocks)) return false;
    return true;
  }

  void makeGrid() {
    m_x0 = m_x1 = m_p[0].x, m_y0 = m_y1 = m_p[0].y;
    for (const ZaGePoint2d& q : m_p)
      m_x0 = std::min(m_x0, q.x), m_x1 = std::max(m_x1, q.x), m_y0 = std::min(m_y0, q.y), m_y1 = std::max(m_y1, q.y);
    m_side = std::clamp<std::size_t>(std::size_t(std::sqrt(double(m_n))), 1, 1024);
    m_cells.resize(m_side * m_side);
  }
  std::size_t cell(double v, double lo, double hi) const {
    const double f = hi > lo ? (v - lo) / (hi - lo) : 0.0;
    if (!(f > 0)) return 0;
    return std::min(m_side - 1, std::size_t(f * double(m_side)));
  }
  std::size_t cellX(double x) const { return cell(x, m_x0, m_x1); }
  std::size_t cellY(double y) const { return cell(y, m_y0, m_y1); }
  std::vector<std::size_t>& cellOf(std::size_t v) { return m_cells[cellY(m_p[v].y) * m_side + cellX(m_p[v].x)]; }
  /// The corners that are not convex, kept exact as ears are cut: only
  /// the two neighbours of an ear change their turn.
  void list(std::size_t v) {
    m_listed[v] = 1;
    m_pos[v] = m_reflex.size();
    m_reflex.push_back(v);
    cellOf(v).push_back(v);
  }
  void unlist(std::size_t v) {
    m_listed[v] = 0;
    const std::size_t moved = m_reflex.back();
    m_reflex[m_pos[v]] = moved, m_pos[moved] = m_pos[v];
    m_reflex.pop_back();
    std::vector<std::size_t>& cell = cellOf(v);
    *std::find(cell.begin(), cell.end(), v) = cell.back();
    cell.pop_back();
  }

  const std::vector<ZaGePoint2d>& m_p;
  std::size_t m_n;
  std::vector<std::size_t> m_prev, m_next, m_reflex, m_pos;
  std::vector<char> m_alive, m_listed;
  std::vector<std::vector<std::size_t>> m_cells;
  std::size_t m_side = 1;
  double m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
};

double turnArea(const std::vector<ZaGePoint2d>& c) {
  double a = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) a += c[i].x * c[(i + 1) % c.size()].y - c[(i + 1) % c.size()].x * c[i].y;
  return a / 2;
}
}  // namespace cliptriangulate_detail

std::vector<std::vector<ZaGePoint2d>> triangulate(const std::vector<ZaGePoint2d>& contour) {
  namespace d = cliptriangulate_detail;
  std::vector<ZaGePoint2d> poly = contour;
  if (d::turnArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  if (poly.size() < d::kGridFrom) return d::plainEars(std::move(poly));
  return d::GridEars(poly).run();
}

}  // namespace ExClip
