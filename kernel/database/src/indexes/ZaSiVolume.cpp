// The pyramid query shape: its planes from an eye frame and fields of
// view, and the box tests against them.
#include "database/indexes/ZaSiVolume.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaSi {

// Describes a viewing pyramid by up to six planes and tests boxes against them. A point p is on
// the kept side of a plane when n·p + d is not negative, so the normals point inward. The
// constructor puts the sides in slots 0 to 3, the near plane in 4 and the far plane in 5; m_count
// bounds the slots and m_enabled tells which of them hold a plane.
void Volume::PlaneImpl::set(const ZaGePoint3d& p, const ZaGeVector3d& n) {
  point = p;
  normal = n;
  // Makes n·p + d zero on the plane: point (0,0,5) with normal (0,0,1) gives d = -5.
  d = -normal.dotProduct(p.asVector());
}

void Volume::PlaneImpl::transformBy(const ZaGeMatrix3d& m) {
  point = m * point;
  normal.transformBy(m);
  // A scaling matrix changes the normal's length. Unit length is restored before d is computed, so
  // that the box tests compare the tolerance with a true distance.
  normal.normalize();
  d = -normal.dotProduct(point.asVector());
}

void Volume::PlaneImpl::getCoefficients(double& a, double& b, double& c, double& dd) const {
  a = normal.x;
  b = normal.y;
  c = normal.z;
  dd = d;
}

Volume::Volume(const ZaGePoint3d& origin, const ZaGeVector3d& zAxis, const ZaGeVector3d& yAxis,
               const ZaGeVector3d& xAxis, double fovX, double fovY, bool fovXIsAspect, bool fovYIsAspect,
               bool nearClip, double nearDist, bool farClip, double farDist) {
  // The side planes depend only on the ratio of size to distance. A base of at least 1 keeps the
  // corners away from the eye when nearDist is 0.
  const double base = std::max(nearDist, 1.0);
  double width = 1.0, height = 1.0;
  if (!fovXIsAspect) width = fovToPlane(fovX, base);
  if (!fovYIsAspect) height = fovToPlane(fovY, base);
  // An aspect is width over height, so it needs the other side computed first. With base 1, a fovY
  // of 90 degrees gives height 2, and an aspect of 1.5 then gives width 3.
  if (fovXIsAspect) width = fovX * height;
  if (fovYIsAspect) height = width / fovY;
  const ZaGeVector3d x = xAxis.normal(), y = yAxis.normal(), z = zAxis.normal();
  const ZaGeVector3d hx = x * (width / 2), hy = y * (height / 2);
  const ZaGePoint3d c = origin + z * base;
  const ZaGePoint3d k[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
  // Each side plane passes through the eye and two neighbouring corners, with i = 3 wrapping round
  // to corner 0. In a right-handed frame this point order turns the normals inward for the part on
  // the -z side; swapping two points would flip them.
  for (int i = 0; i < 4; ++i) m_enabled[i] = planeFromTri(k[i], origin, k[(i + 1) % 4], m_planes[i]);
  if (!nearClip && !farClip) return;
  // The near and far planes cut the side of the apex the pyramid opens to
  // (-z), keeping what lies between nearDist and farDist from the eye.
  m_enabled[4] = nearClip;
  if (nearClip) m_planes[4].set(origin - z * nearDist, -z);
  // Slot 4 is counted even without a near plane, so the far plane keeps slot 5; m_enabled makes
  // the tests skip the empty slot.
  m_count = 5;
  if (farClip) {
    m_enabled[5] = true;
    m_planes[5].set(origin - z * farDist, z);
    m_count = 6;
  }
}

Volume::Volume(const Volume& other) : ZaSiShape(), m_count(other.m_count) {
  for (unsigned i = 0; i < m_count; ++i) {
    m_enabled[i] = other.m_enabled[i];
    if (m_enabled[i]) m_planes[i] = other.m_planes[i];
  }
}

void Volume::transform(const ZaGeMatrix3d& m) {
  for (unsigned i = 0; i < m_count; ++i)
    if (m_enabled[i]) m_planes[i].transformBy(m);
}

bool Volume::planeFromTri(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& p2, PlaneImpl& plane) {
  const ZaGeTol tiny(1e-100);
  ZaGeVector3d a = p1 - p0, b = p2 - p0;
  // Coinciding points span no plane. The plane is then left unset, and the false result disables
  // its slot.
  if (a.isZeroLength(tiny) || b.isZeroLength(tiny)) return false;
  a.normalize(tiny);
  b.normalize(tiny);
  plane.set(p0, a.crossProduct(b).normal());
  return true;
}

bool Volume::aabbInsidePlane(const ZaGePoint3d& a, const ZaGePoint3d& b, const PlaneImpl& plane, const ZaGeTol& tol) {
  const ZaGeVector3d& n = plane.normal;
  // Picks the corner of the box farthest along the normal. For n = (1,0,-1) and a box from (0,0,0)
  // to (2,2,2) that is (2,0,0). Passing the corners in swapped order picks the nearest one
  // instead.
  const ZaGePoint3d p(n.x > 0 ? b.x : a.x, n.y > 0 ? b.y : a.y, n.z > 0 ? b.z : a.z);
  return n.dotProduct(p.asVector()) + plane.d >= -tol.equalVector();
}

double Volume::fovToPlane(double fov, double distance) { return 2.0 * distance * std::tan(fov / 2.0); }
double Volume::fovFromPlane(double size, double distance) { return 2.0 * std::atan(size / distance * 0.5); }

bool Volume::intersects(const ZaGeExtents3d& box, bool, const ZaGeTol& tol) const {
  // One plane with the whole box outside it is enough to refuse. True means only that no single
  // plane excludes the box; near an edge of the pyramid, a box that misses it can still pass.
  for (unsigned i = 0; i < m_count; ++i)
    if (m_enabled[i] && !aabbInsidePlane(box.minPoint(), box.maxPoint(), m_planes[i], tol)) return false;
  return true;
}

bool Volume::contains(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const {
  if (!intersects(box, planar, tol)) return false;
  // The swapped corners test the nearest corner, so passing every plane means the whole box is
  // inside, within the tolerance.
  for (unsigned i = 0; i < m_count; ++i)
    if (m_enabled[i] && !aabbInsidePlane(box.maxPoint(), box.minPoint(), m_planes[i], tol)) return false;
  return true;
}

}  // namespace ZaSi
