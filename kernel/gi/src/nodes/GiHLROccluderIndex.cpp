// The grid of occluding triangles behind the hidden-line remover.
#include "nodes/GiHLROccluderIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// Grids the view-plane boxes of occluding triangles so that a segment's box can find its
// candidates without a scan of the whole set. Inserting only stores a finite box and marks the
// grid stale; asking for the extents builds it, and a query on a stale grid finds nothing, so the
// order is insert, extents, query. Building and querying turn boxes into cells through the same
// range function, so both agree on which cells a box touches. Triangles covering too many cells go
// to a separate list that is scanned on every successful query.
constexpr std::uint32_t kZaGiHlrMaxCells = 1u << 20;
constexpr std::uint64_t kZaGiHlrWideCells = 64;

bool zaGiHlrFinite(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Cells along one axis for a grid of about `cells` cells over w by h.
std::uint32_t zaGiHlrAxisCells(double along, double across, double cells) {
  // The negated test also catches NaN. A flat axis needs one cell, since its boxes all share one
  // coordinate.
  if (!(along > 0.0)) return 1;
  if (!(across > 0.0)) return std::uint32_t(std::min<double>(cells, 1024.0));
  // Splits the budget by aspect ratio to keep cells about square: for 100 cells over 40 by 10,
  // this axis gets sqrt(100 * 40 / 10) = 20 and the other sqrt(100 * 10 / 40) = 5.
  const double n = std::sqrt(cells * along / across);
  return std::uint32_t(std::clamp(n, 1.0, 1024.0));
}
}  // namespace

void ZaGiHLROccluderIndex::insert(const Triangle& triangle) {
  Entry e{};
  // The bounds are copied, so later changes to the vertices do not reach the entry. The triangle
  // itself is kept by address and must stay in place while the index is queried.
  for (int a = 0; a < 3; ++a) e.lo[a] = *triangle.minimum[a], e.hi[a] = *triangle.maximum[a];
  if (!zaGiHlrFinite(e.lo) || !zaGiHlrFinite(e.hi)) return;
  e.triangle = &triangle;
  m_entries.push_back(e);
  m_built = false;
}

bool ZaGiHLROccluderIndex::extents(ZaGePoint3d& minimum, ZaGePoint3d& maximum) {
  // Builds the grid as a side effect, which makes the const queries possible. Both arguments stay
  // untouched when there are no entries.
  complete();
  if (m_entries.empty()) return false;
  double lo[3] = {m_entries[0].lo[0], m_entries[0].lo[1], m_entries[0].lo[2]};
  double hi[3] = {m_entries[0].hi[0], m_entries[0].hi[1], m_entries[0].hi[2]};
  for (const Entry& e : m_entries)
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], e.lo[a]), hi[a] = std::max(hi[a], e.hi[a]);
  minimum.set(lo[0], lo[1], lo[2]);
  maximum.set(hi[0], hi[1], hi[2]);
  return true;
}

// Two passes over the entries (count, then fill) keep the cell lists in
// one flat array.
void ZaGiHLROccluderIndex::complete() {
  if (m_built) return;
  m_built = true;
  m_cellStart.clear(), m_cellItems.clear(), m_wide.clear();
  if (m_entries.empty()) return;
  double lo[2] = {m_entries[0].lo[0], m_entries[0].lo[1]}, hi[2] = {m_entries[0].hi[0], m_entries[0].hi[1]};
  for (const Entry& e : m_entries)
    for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], e.lo[a]), hi[a] = std::max(hi[a], e.hi[a]);
  const double target = std::min<double>(double(m_entries.size()), kZaGiHlrMaxCells);
  const double w = hi[0] - lo[0], h = hi[1] - lo[1];
  m_cells[0] = zaGiHlrAxisCells(w, h, target);
  // Dividing the limit by the first count keeps the product of both axes within 2^20.
  m_cells[1] = std::max<std::uint32_t>(1, std::min<std::uint32_t>(kZaGiHlrMaxCells / m_cells[0],
                                                                    zaGiHlrAxisCells(h, w, target)));
  for (int a = 0; a < 2; ++a) {
    m_origin[a] = lo[a];
    const double extent = hi[a] - lo[a];
    // A flat axis gets cell size 1, which avoids a division by zero in cellRange.
    m_cell[a] = extent > 0.0 && std::isfinite(extent) ? extent / m_cells[a] : 1.0;
  }
  const std::size_t cellCount = std::size_t(m_cells[0]) * m_cells[1];
  std::vector<std::uint32_t> counts(cellCount + 1, 0);
  std::vector<std::uint8_t> wide(m_entries.size(), 0);
  std::uint32_t r[4];
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    cellRange(m_entries[i].lo, m_entries[i].hi, r);
    // The product is formed in 64 bits. A box over 8 by 8 cells is still listed per cell; one over
    // 9 by 8 (72 cells) goes to the wide list.
    if (std::uint64_t(r[2] - r[0] + 1) * (r[3] - r[1] + 1) > kZaGiHlrWideCells) {
      wide[i] = 1;
      m_wide.push_back(std::uint32_t(i));
      continue;
    }
    for (std::uint32_t y = r[1]; y <= r[3]; ++y)
      for (std::uint32_t x = r[0]; x <= r[2]; ++x) ++counts[std::size_t(y) * m_cells[0] + x];
  }
  m_cellStart.assign(cellCount + 1, 0);
  // Running sum of the counts: 2, 0, 3 become starts 0, 2, 2, 5, so the items of cell c lie from
  // start c up to start c + 1.
  for (std::size_t c = 0; c < cellCount; ++c) m_cellStart[c + 1] = m_cellStart[c] + counts[c];
  m_cellItems.resize(m_cellStart[cellCount]);
  // A copy of the starts serves as write positions, because m_cellStart itself must stay unchanged
  // for the queries.
  std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (wide[i]) continue;
    cellRange(m_entries[i].lo, m_entries[i].hi, r);
    for (std::uint32_t y = r[1]; y <= r[3]; ++y)
      for (std::uint32_t x = r[0]; x <= r[2]; ++x) m_cellItems[fill[std::size_t(y) * m_cells[0] + x]++] = std::uint32_t(i);
  }
}

// False for a range that misses the grid or is not a number.
bool ZaGiHLROccluderIndex::cellRange(const double lo[2], const double hi[2], std::uint32_t range[4]) const {
  for (int a = 0; a < 2; ++a) {
    const double first = std::floor((lo[a] - m_origin[a]) / m_cell[a]);
    const double last = std::floor((hi[a] - m_origin[a]) / m_cell[a]);
    // The negated comparison rejects NaN as well as a reversed range.
    if (!(first <= last) || last < 0.0 || first >= double(m_cells[a])) {
      range[a] = range[a + 2] = 0;
      return false;
    }
    range[a] = std::uint32_t(std::max(first, 0.0));
    // Clamped while still a double, since converting an out-of-range value to unsigned is
    // undefined. A box ending on the far edge needs this: with 5 cells of size 2, an offset of 10
    // gives 5 and becomes 4.
    range[a + 2] = std::uint32_t(std::min(last, double(m_cells[a] - 1)));
  }
  return true;
}

bool ZaGiHLROccluderIndex::accepts(const Entry& e, const ZaGePoint3d& boxMin, const ZaGePoint3d& boxMax,
                                   bool zInverted, double tol) const {
  if (e.lo[0] - tol > boxMax.x || boxMin.x > e.hi[0] + tol) return false;
  if (e.lo[1] - tol > boxMax.y || boxMin.y > e.hi[1] + tol) return false;
  // Only the far side is tested, so triangles in front pass at whatever distance. With a box z of
  // 5 to 7 and tol 0.1, a triangle whose largest z is 4.95 passes and one at 4.8 does not.
  return zInverted ? e.lo[2] - tol <= boxMax.z : boxMin.z <= e.hi[2] + tol;
}

void ZaGiHLROccluderIndex::query(const ZaGePoint3d& boxMin, const ZaGePoint3d& boxMax, bool zInverted, double tol,
                                 std::vector<const Triangle*>& out) const {
  const double lo[3] = {boxMin.x, boxMin.y, boxMin.z}, hi[3] = {boxMax.x, boxMax.y, boxMax.z};
  if (!m_built || m_entries.empty() || !zaGiHlrFinite(lo) || !zaGiHlrFinite(hi)) return;
  const std::size_t first = out.size();
  for (std::uint32_t i : m_wide)
    if (accepts(m_entries[i], boxMin, boxMax, zInverted, tol)) out.push_back(m_entries[i].triangle);
  // Widened by the same tolerance as in accepts; otherwise a triangle just within tol but in a
  // neighbouring cell would be missed.
  const double qlo[2] = {lo[0] - tol, lo[1] - tol}, qhi[2] = {hi[0] + tol, hi[1] + tol};
  std::uint32_t r[4];
  if (cellRange(qlo, qhi, r))
    for (std::uint32_t y = r[1]; y <= r[3]; ++y)
      for (std::uint32_t x = r[0]; x <= r[2]; ++x) {
        const std::size_t c = std::size_t(y) * m_cells[0] + x;
        for (std::uint32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
          const Entry& e = m_entries[m_cellItems[k]];
          if (accepts(e, boxMin, boxMax, zInverted, tol)) out.push_back(e.triangle);
        }
      }
  // A triangle spanning several cells is found once per cell. Sorting by address brings the
  // repeats together, and starting at `first` leaves what the caller already had in `out` alone.
  std::sort(out.begin() + std::ptrdiff_t(first), out.end());
  out.erase(std::unique(out.begin() + std::ptrdiff_t(first), out.end()), out.end());
}
