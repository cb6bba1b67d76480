// The clip space of the staged clipper: clip stages made of half-spaces and
// XY boundary contours extruded along Z, the classification of boxes
// against them and the cutting of polylines and polygons.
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

/// Where a box lies: wholly visible, wholly removed, across a boundary, or
/// removed by cutting stages only while the others keep it (a ghost).
enum class BoxClass { kInside, kOutside, kCrossing, kGhost };

/// How a box is tested. Exact: polygonal boundaries are tested against the
/// box's outline, not by their bounding rectangle only (which can prove a box
/// outside but never inside). Sections: only section stages count. Ghosts:
/// a box removed only by cutting stages is kGhost rather than kOutside.
enum BoxTest : unsigned { kBoxExact = 1, kBoxSections = 2, kBoxGhosts = 4 };

/// Classifies a box against the enabled stages of `stages`.
BoxClass classify(const std::vector<Stage>& stages, const ZaGeExtents3d& box, unsigned flags = kBoxExact);

/// The same for an oriented box: the base corner and its three edges.
BoxClass classifyOriented(const std::vector<Stage>& stages, const ZaGePoint3d& base, const ZaGeVector3d& d1,
                          const ZaGeVector3d& d2, const ZaGeVector3d& d3, unsigned flags = kBoxExact);

/// The same for a box given by its eight corners (bit 0 of the index steps
/// along the first edge, bit 1 the second, bit 2 the third).
BoxClass classifyCorners(const std::vector<Stage>& stages, const ZaGePoint3d* corners, unsigned flags);

/// The visible runs of a polyline, each as its own point list; the ends of
/// a run are the exact crossings with the boundaries.
std::vector<std::vector<ZaGePoint3d>> clipPolyline(const std::vector<Stage>& stages, const ZaGePoint3d* points,
                                                   std::int32_t count);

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

/// Sorts the runs of an open polyline into those inside all enabled
/// stages and those outside. Answers true when the polyline is split,
/// that is when it has runs on both sides.
bool clipPolylineIntervals(const std::vector<Stage>& stages, const ZaGePoint3d* points, std::int32_t count,
                           std::vector<PolyInterval>& inside, std::vector<PolyInterval>& outside);

/// The point at a place on a polyline.
ZaGePoint3d pointAtParam(const ZaGePoint3d* points, const PolyParam& param);

/// The parameter ranges of the conic c + a cos t + b sin t, t in [t0, t1],
/// that lie inside all enabled stages, cut at the exact crossings with the
/// planes and the boundary edges. Answers true when the conic is split.
bool clipConic(const std::vector<Stage>& stages, const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b,
               double t0, double t1, std::vector<std::pair<double, double>>& inside);

/// Whether every enabled stage keeps the point.
bool visible(const std::vector<Stage>& stages, const ZaGePoint3d& p);

/// Counter-clockwise triangles covering a simple contour (ear clipping, in
/// about linear time for large contours); empty for fewer than three points.
std::vector<std::vector<ZaGePoint2d>> triangulate(const std::vector<ZaGePoint2d>& contour);

}  // namespace ZaGiClipSpace

namespace ZaGiClipSpace {

/// What the cutting stages remove but the other enabled stages keep, as
/// disjoint stage lists: a point lies in that region when it is visible
/// through exactly one of the lists. Empty when no enabled stage cuts.
std::vector<std::vector<Stage>> removedRegions(const std::vector<Stage>& stages);

/// Whether some list of `regions` keeps the point.
bool visibleInAny(const std::vector<std::vector<Stage>>& regions, const ZaGePoint3d& p);

}  // namespace ZaGiClipSpace
