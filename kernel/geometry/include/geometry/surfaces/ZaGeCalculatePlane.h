// Free functions that find the plane of points or curves, the normal of a
// point loop, polygon areas, the volume of triangle sets and the open,
// closed and pole properties of surfaces.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeCurve3d;
class ZaGePlane;
class ZaGeSurface;

/// Plane through points: the widest axis gives two extreme points B and C,
/// the point farthest from line BC the normal, their midpoint the origin.
/// Returns kDegenerateResult for no points or points within equalPoint of
/// one line (also for non-finite input), kCoincidentInput when B equals C,
/// and with `check` kNonPlanarInput for the first point off the plane (the
/// plane stays set). Nothing is thrown.
ZaGe::ErrorCondition geCalculatePlane(const ZaGePoint3d* points, unsigned count, ZaGePlane& plane,
                                      const ZaGeTol& tol = ZaGeContext::gTol, bool check = false);
template <class A>
ZaGe::ErrorCondition geCalculatePlane(const ZaArray<ZaGePoint3d, A>& points, ZaGePlane& plane,
                                      const ZaGeTol& tol = ZaGeContext::gTol, bool check = false) {
  return geCalculatePlane(points.data(), points.length(), plane, tol, check);
}

/// Plane of a loop of curves, oriented so that the sampled points run
/// counter-clockwise about its normal. `reversed` (may be null) flags curves
/// to be taken backwards. A null curve array gives kDegenerateResult.
ZaGe::ErrorCondition geCalculatePlane(const ZaGeCurve3d* const* curves, unsigned count, ZaGePlane& plane,
                                      const ZaGeTol& tol = ZaGeContext::gTol, bool check = false);
ZaGe::ErrorCondition geCalculatePlane(const ZaGeCurve3d* const* curves, const bool* reversed, unsigned count,
                                      ZaGePlane& plane, const ZaGeTol& tol = ZaGeContext::gTol,
                                      bool check = false);

/// Unit normal of the plane through the points (checked); a normal equal to
/// the z axis within tol comes out exactly as the z axis. The normal is
/// written only on success and when `normal` is not null.
ZaGe::ErrorCondition geCalculateNormal(const ZaGePoint3d* points, unsigned count, ZaGeVector3d* normal,
                                       const ZaGeTol& tol = ZaGeContext::gTol);
template <class A>
ZaGe::ErrorCondition geCalculateNormal(const ZaArray<ZaGePoint3d, A>& points, ZaGeVector3d* normal,
                                       const ZaGeTol& tol = ZaGeContext::gTol) {
  return geCalculateNormal(points.data(), points.length(), normal, tol);
}

/// Signed area of the closed polygon; positive counter-clockwise, 0 when empty.
template <class A>
double getSignedArea(const ZaArray<ZaGePoint2d, A>& points) {
  const unsigned n = points.length();
  double sum = 0.0;
  for (unsigned i = 0; i < n; ++i) {
    const ZaGePoint2d& a = points[i];
    const ZaGePoint2d& b = points[(i + 1) % n];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum / 2.0;
}

/// A . (B x C) / 6 with A, B, C taken from `reference` (the origin if null).
double geTetrahedronSignedVolume(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                 const ZaGePoint3d* reference = nullptr);

/// Sum of the tetrahedron volumes of each triangle of three points against
/// `reference`. A length of 0 or not a multiple of 3 gives kDegenerateResult
/// and leaves `volume` untouched.
template <class A>
ZaGe::ErrorCondition geSolidSignedVolume(const ZaArray<ZaGePoint3d, A>& triangles, double& volume,
                                         const ZaGePoint3d* reference = nullptr) {
  const unsigned n = triangles.length();
  if (n == 0 || n % 3 != 0) return ZaGe::kDegenerateResult;
  volume = 0.0;
  for (unsigned t = 0; t < n; t += 3) {
    volume += geTetrahedronSignedVolume(triangles[t], triangles[t + 1], triangles[t + 2], reference);
  }
  return ZaGe::kConditionOk;
}

/// True when no edge of the closed polygon meets a side of the rectangle
/// and no vertex lies inside the rectangle grown by 1e-6.
bool isPolygonOutOfRect2d(unsigned count, const ZaGePoint2d* polygon, const ZaGePoint2d& corner,
                          const ZaGePoint2d& oppositeCorner);

/// Twice the signed area of a point loop over x and y, closing it unless the
/// last point equals the first within ZaGeContext::gTol. An empty array
/// throws ZaError_InvalidIndex.
template <class ArrayT, class PointT>
class geLoop2dOrientation {
 public:
  explicit geLoop2dOrientation(const ArrayT& points) : m_points(points) {}
  double getSquare() const {
    const unsigned n = m_points.length();
    const PointT& first = m_points[0];
    double sum = 0.0;
    for (unsigned i = 0; i + 1 < n; ++i) sum += m_points[i].x * m_points[i + 1].y - m_points[i + 1].x * m_points[i].y;
    const PointT& last = m_points[n - 1];
    if (!last.isEqualTo(first, ZaGeContext::gTol)) sum += last.x * first.y - first.x * last.y;
    return sum;
  }

 private:
  const ArrayT& m_points;
};

/// The properties of the surface in u and v, as
/// ZaGeAnalyticalUtils::calculateGeSurfaceProp gives them; false, the
/// outputs untouched, for an envelope not bounded on all four sides.
bool geSurfaceProp(const ZaGeSurface& surface, ZaGe::NurbSurfaceProperties& propsU,
                   ZaGe::NurbSurfaceProperties& propsV, const ZaGeTol& tol);
