// The members of points, vectors and matrices that take a plane.
#include <cmath>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

// ---- vectors -------------------------------------------------------------------

ZaGeVector3d::ZaGeVector3d(const ZaGePlanarEnt& plane, const ZaGeVector2d& uv) { set(plane, uv); }

ZaGeVector3d& ZaGeVector3d::set(const ZaGePlanarEnt& plane, const ZaGeVector2d& uv) {
  ZaGePoint3d o;
  ZaGeVector3d a1, a2;
  plane.get(o, a1, a2);
  // The plane's origin is fetched but not added, because a vector has no position.
  return *this = uv.x * a1 + uv.y * a2;
}

ZaGeVector2d ZaGeVector3d::convert2d(const ZaGePlanarEnt& plane) const {
  ZaGePoint3d o;
  ZaGeVector3d a1, a2;
  plane.getCoordSystem(o, a1, a2);
  // The component along the plane's normal is lost, so this inverts set only for vectors lying in
  // the plane.
  return ZaGeVector2d(dotProduct(a1), dotProduct(a2));
}

double ZaGeVector3d::angleOnPlane(const ZaGePlanarEnt& plane) const { return convert2d(plane).angle(); }

// ---- points ----------------------------------------------------------------------

ZaGePoint3d::ZaGePoint3d(const ZaGePlanarEnt& plane, const ZaGePoint2d& uv) { set(plane, uv); }

ZaGePoint3d& ZaGePoint3d::set(const ZaGePlanarEnt& plane, const ZaGePoint2d& uv) {
  ZaGePoint3d o;
  ZaGeVector3d a1, a2;
  plane.get(o, a1, a2);
  // Unlike the vector version, the origin is added: uv = (2, 3) means two steps of a1 and three of
  // a2 from o.
  return *this = o + uv.x * a1 + uv.y * a2;
}

ZaGePoint2d ZaGePoint3d::convert2d(const ZaGePlanarEnt& plane) const {
  ZaGePoint3d o;
  ZaGeVector3d a1, a2;
  plane.get(o, a1, a2);
  const ZaGeVector3d d = *this - o;
  // These products recover the uv given to set only if a1 and a2 are perpendicular unit vectors.
  return ZaGePoint2d(d.dotProduct(a1), d.dotProduct(a2));
}

ZaGePoint3d ZaGePoint3d::project(const ZaGePlanarEnt& plane, const ZaGeVector3d& direction) const {
  const ZaGeVector3d n = plane.normal();
  // This test uses a tolerance, while the one on k below is for exact zero. If the error report
  // returns, a nearly parallel direction is still projected.
  if (n.isPerpendicularTo(direction, ZaGeContext::gTol)) GE_ERROR(eInvalidAxis);
  // The line through this point along `direction` meets the plane where
  // (p + t d - o) . n = 0; a parallel line leaves the default origin.
  const double k = direction.dotProduct(n);
  if (!(std::fabs(k) > 0.0)) return ZaGePoint3d();
  // The length of n cancels between numerator and k. From (0,0,5) along (1,0,-1) onto z = 0, k =
  // -1 and t = 5, giving (5,0,0).
  const double t = (plane.pointOnPlane() - *this).dotProduct(n) / k;
  if (!std::isfinite(t)) return ZaGePoint3d();
  return *this + t * direction;
}

ZaGePoint3d ZaGePoint3d::orthoProject(const ZaGePlane& plane) const {
  ZaGePoint3d q;
  plane.project(*this, q, ZaGeContext::gTol);
  return q;
}

ZaGePoint3d& ZaGePoint3d::mirror(const ZaGePlane& plane) {
  const ZaGePoint3d q = orthoProject(plane);
  // Going twice the way to the foot point lands on the other side: height 5 becomes 5 + 2 * (0 -
  // 5) = -5.
  return *this = *this + 2.0 * (q - *this);
}

// ---- matrices --------------------------------------------------------------------

ZaGeMatrix3d& ZaGeMatrix3d::setToPlaneToWorld(const ZaGePlane& plane) {
  ZaGePoint3d o;
  ZaGeVector3d a1, a2;
  plane.getCoordSystem(o, a1, a2);
  // The plane's axes and normal become the matrix axes, so local z measures the offset along the
  // normal.
  return setCoordSystem(o, a1, a2, plane.normal());
}

ZaGeMatrix3d ZaGeMatrix3d::planeToWorld(const ZaGePlane& plane) { return ZaGeMatrix3d().setToPlaneToWorld(plane); }

ZaGeMatrix3d& ZaGeMatrix3d::setToWorldToPlane(const ZaGePlane& plane) {
  // Builds the opposite map in this matrix first, then inverts it in place.
  setToPlaneToWorld(plane);
  return invert();
}

ZaGeMatrix3d ZaGeMatrix3d::worldToPlane(const ZaGePlane& plane) { return ZaGeMatrix3d().setToWorldToPlane(plane); }

ZaGeMatrix3d& ZaGeMatrix3d::setToMirroring(const ZaGePlane& plane) {
  setToIdentity();
  // Compares addresses, not geometry: a copy of a standard plane takes the general path below.
  if (&plane == &ZaGePlane::kYZPlane) {
    entry[0][0] = -1.0;
  } else if (&plane == &ZaGePlane::kZXPlane) {
    entry[1][1] = -1.0;
  } else {
    entry[2][2] = -1.0;
    // Read right to left: into plane coordinates, flip z, then back to world. *this must already
    // hold the flip.
    if (&plane != &ZaGePlane::kXYPlane) *this = planeToWorld(plane) * *this * worldToPlane(plane);
  }
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::mirroring(const ZaGePlane& plane) { return ZaGeMatrix3d().setToMirroring(plane); }

ZaGeMatrix3d& ZaGeMatrix3d::setToProjection(const ZaGePlane& plane, const ZaGeVector3d& v) {
  double a, b, c, d;
  plane.getCoefficients(a, b, c, d);
  const ZaGeVector3d n(a, b, c);
  const double dn = n.dotProduct(v);
  // A direction in the plane has no projection: reported instead of
  // filling the matrix with infinities.
  if (!(std::fabs(dn) > 0.0) || !std::isfinite(dn) || !std::isfinite(d)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  for (unsigned r = 0; r < 3; ++r) {
    // Subtracts from each point p the multiple (n . p + d) / dn of v, so the length of v cancels.
    // For the plane z = 2 with n = (0,0,1), d = -2 and v = (0,0,1), the third row becomes 0 0 0 2
    // and every point lands at z = 2.
    for (unsigned col = 0; col < 3; ++col) entry[r][col] = (r == col ? 1.0 : 0.0) - v[r] * n[col] / dn;
    entry[r][3] = -v[r] * d / dn;
  }
  // The loop leaves the bottom row alone, so values from earlier use are cleared here.
  entry[3][0] = entry[3][1] = entry[3][2] = 0.0;
  entry[3][3] = 1.0;
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::projection(const ZaGePlane& plane, const ZaGeVector3d& direction) {
  return ZaGeMatrix3d().setToProjection(plane, direction);
}
