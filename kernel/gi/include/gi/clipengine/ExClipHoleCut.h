// Taking many small holes out of a planar polygon in XY: the holes of an
// image boundary, which may number in the tens of thousands. Each hole is
// cut as its convex pieces (the hole itself when convex, else its ears), and
// a fragment is tried only against the pieces whose boxes it meets, so that
// the time grows with the holes near a fragment rather than with all holes.
#pragma once

#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace ExClip {

/// A set of holes that polygons are cut by. Holes are subtracted in the
/// order they were added; copying a cutter copies its prepared pieces.
class HoleCutter {
 public:
  /// Adds closed XY contours of either turning sense; contours of fewer than
  /// three points add nothing.
  void addHoles(const std::vector<std::vector<ZaGePoint2d>>& contours);
  void addHole(const std::vector<ZaGePoint2d>& contour);
  bool isEmpty() const { return m_pieces.empty(); }
  /// What is left of a planar polygon (Z is carried along) after every hole
  /// is taken out, as disjoint polygons; the polygon itself when no hole
  /// meets it, nothing for fewer than three points.
  std::vector<std::vector<ZaGePoint3d>> cut(const std::vector<ZaGePoint3d>& polygon) const;

 private:
  struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  };
  std::vector<std::vector<ZaGePoint2d>> m_pieces;  // convex, counter-clockwise
  std::vector<Box> m_boxes;
};

/// Counter-clockwise triangles covering a simple contour (ear clipping, in
/// about linear time for large contours); empty for fewer than three points.
std::vector<std::vector<ZaGePoint2d>> triangulate(const std::vector<ZaGePoint2d>& contour);

}  // namespace ExClip
