// The hidden-line remover's index of occluding triangles: a uniform grid
// over the view plane that finds the triangles whose boxes meet a segment's
// box and that are not wholly behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "gi/nodes/GiHLRemoverImpl.h"

/// Triangles are inserted while a view is collected; `complete` (called by
/// `extents`) builds the grid, after which any number of threads may query
/// it at once. Inserting after `complete` needs another `complete`.
///
/// Memory stays linear in the triangles: the grid has about one cell per
/// triangle (at most 2^20), and a triangle that would span more than 64
/// cells is kept in a list every query looks at instead.
class ZaGiHLROccluderIndex {
 public:
  using Triangle = ZaGiHLRemoverImpl::Triangle;

  /// Ignores a triangle whose box is not finite.
  void insert(const Triangle& triangle);
  /// The box of all inserted triangles; false when there are none.
  bool extents(ZaGePoint3d& minimum, ZaGePoint3d& maximum);
  /// Appends, once each, the triangles whose x and y ranges meet the box's
  /// within `tol` and that are not wholly farther than the box: their
  /// nearest z within `tol` of the box's farthest (larger z nearer unless
  /// `zInverted`). A box that is not finite finds nothing.
  void query(const ZaGePoint3d& boxMin, const ZaGePoint3d& boxMax, bool zInverted, double tol,
             std::vector<const Triangle*>& out) const;
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    double lo[3];
    double hi[3];
    const Triangle* triangle;
  };
  void complete();
  bool cellRange(const double lo[2], const double hi[2], std::uint32_t range[4]) const;
  bool accepts(const Entry& e, const ZaGePoint3d& boxMin, const ZaGePoint3d& boxMax, bool zInverted,
               double tol) const;

  std::vector<Entry> m_entries;
  bool m_built = false;
  double m_origin[2] = {0, 0};
  double m_cell[2] = {1, 1};
  std::uint32_t m_cells[2] = {0, 0};
  std::vector<std::uint32_t> m_cellStart;  // CSR offsets, one per cell plus one
  std::vector<std::uint32_t> m_cellItems;  // entry indices
  std::vector<std::uint32_t> m_wide;       // entries spanning too many cells
};
