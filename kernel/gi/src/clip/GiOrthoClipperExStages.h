// The stages the staged clipper keeps: half-spaces and XY boundary contours
// extruded along Z, as pushed, and the places on a polyline that the clip
// engine's runs are given as. The cutting itself is the clip engine's.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaGiClipStages {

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
  /// Even-odd test of a point against the contour.
  bool contains(double x, double y) const;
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
};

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
inline ZaGePoint3d pointAtParam(const ZaGePoint3d* points, const PolyParam& param) {
  if (param.t == 0.0) return points[param.seg];
  if (param.t == 1.0) return points[param.seg + 1];
  return points[param.seg] + (points[param.seg + 1] - points[param.seg]) * param.t;
}

}  // namespace ZaGiClipStages
