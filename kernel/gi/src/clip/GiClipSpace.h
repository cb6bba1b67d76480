// The clip space of the staged clipper: clip stages made of half-spaces and
// XY boundary contours extruded along Z, and the cutting of polygons by
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaGiClipSpace {

/// A half-space: points on the side the normal points to are kept.
struct Plane {
  ZaGePoint3d origin;
  ZaGeVector3d normal;
  std::int32_t mark = 0;  // 1 lower-Z plane, 2 upper-Z plane of a 2D boundary
  double signedDistance(const ZaGePoint3d& p) const { return (p - origin).dotProduct(normal); }
};

/// One closed contour of a boundary, in XY.
struct Contour {
  Contour(std::vector<ZaGePoint2d> pts = {}, bool isHole = false) : points(std::move(pts)), hole(isHole) {}
  std::vector<ZaGePoint2d> points;
  bool hole = false;
  bool contains(double x, double y) const;

  /// The convex pieces that polygons are cut by, made on first use for
  /// the number of points they were made of.
  using Pieces = std::pair<std::size_t, std::vector<std::vector<ZaGePoint2d>>>;
  mutable std::shared_ptr<const Pieces> pieces;
};

/// One clip stage: visible is what lies on the kept side of every plane and
/// inside the region of the contours (inside an outer contour and no hole;
/// the other way round when inverted). A stage without contours has no
/// region limit.
struct Stage {
  std::vector<Plane> planes;
  std::vector<Contour> contours;
  bool inverted = false;
  bool enabled = true;
  bool cutting = false;   // what it removes may go to the cutting output
  bool sections = false;  // its planes collect sections
  bool aux = false;       // active only while a section or cutting output is attached

  bool hasShapes() const { return !planes.empty() || !contours.empty(); }
  bool inRegion(double x, double y) const;
  bool contains(const ZaGePoint3d& p) const;
  /// The single outer contour, convex and counter-clockwise, with nothing
  /// else in the region: polygons can be cut against its edges directly.
  bool convexRegion() const;
};

/// The visible parts of a planar polygon as disjoint polygons. Non-convex
/// contours are split into triangles first; holes and inverted regions are
/// subtracted piece by piece.
std::vector<std::vector<ZaGePoint3d>> clipPolygon(const std::vector<Stage>& stages, const ZaGePoint3d* points,
                                                  std::int32_t count);

/// A place on a polyline: the segment index and the fraction 0 to 1 along
/// that segment.
struct PolyParam {
  std::int32_t seg = 0;
  double t = 0.0;
};

/// A run of a polyline between two places.
struct PolyInterval {
  PolyParam start;
  PolyParam end;
};

/// The point at a place on a polyline.
ZaGePoint3d pointAtParam(const ZaGePoint3d* points, const PolyParam& param);

/// Counter-clockwise triangles covering a simple contour (ear clipping, in
/// about linear time for large contours); empty for fewer than three points.
std::vector<std::vector<ZaGePoint2d>> triangulate(const std::vector<ZaGePoint2d>& contour);

}  // namespace ZaGiClipSpace
