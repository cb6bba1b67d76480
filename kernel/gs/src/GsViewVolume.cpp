// Whether points and boxes lie in the volume a view sees.
#include <cmath>

#include "gs/GsViewImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeTol.h"

namespace zags_viewvolume {

// The four side planes of a perspective view, through the camera, with
// normals pointing inward.
struct Frustum {
  ZaGePoint3d eye;
  ZaGeVector3d normals[4];

  // Positive inside, negative outside. The normals have unit length, so the result is a true
  // distance and can be held against the point tolerance.
  double distance(int i, const ZaGePoint3d& p) const { return normals[i].dotProduct(p - eye); }
  // The corner of the box farthest along plane i's normal.
  ZaGePoint3d farCorner(int i, const ZaGePoint3d& lo, const ZaGePoint3d& hi) const {
    // Picking by the sign of each component avoids trying all eight corners: normal (1, -1, 0) and
    // a box from (0, 0, 0) to (2, 3, 4) give (2, 0, 4).
    const ZaGeVector3d& n = normals[i];
    return {n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z};
  }
};

// A zero vector comes back unchanged instead of being divided by zero.
ZaGeVector3d unitOf(ZaGeVector3d v) {
  const double len = v.length();
  return len > 0.0 ? v / len : v;
}


// The focal length must not be zero, since the field height is divided by it. Height 10 at focal
// length 5 gives tanV 1, a half angle of 45 degrees: a point d ahead of the eye and h up is
// outside the first plane once h exceeds d.
Frustum makeFrustum(const ZaGsViewImpl& view) {
  const double f = view.focalLength();
  const ZaGeVector3d dir = unitOf(-view.eyeVector());
  const ZaGeVector3d up = unitOf(view.upVector());
  const ZaGeVector3d side = unitOf(up.crossProduct(-view.eyeVector()));
  const double tanV = view.fieldHeight() / (2.0 * f);
  const double tanH = view.windowAspect() * tanV;
  Frustum fr;
  fr.eye = view.target() + view.eyeVector() * f;
  fr.normals[0] = unitOf(dir * tanV - up);
  fr.normals[1] = unitOf(dir * tanV + up);
  fr.normals[2] = unitOf(dir * tanH - side);
  fr.normals[3] = unitOf(dir * tanH + side);
  return fr;
}

}  // namespace zags_viewvolume

using namespace zags_viewvolume;

// Clipping is tested in eye space, where z grows towards the viewer, so the front clip is the
// upper bound. The perspective planes are built in world space and therefore take p, not q.
bool ZaGsViewImpl::pointInView(const ZaGePoint3d& p) const {
  const double tol = ZaGeContext::gTol.equalPoint();
  const ZaGePoint3d q = viewingMatrix() * p;
  if (isFrontClipped() && q.z > frontClip() + tol) return false;
  if (isBackClipped() && q.z < backClip() - tol) return false;
  if (!isPerspective()) {
    const double w = fieldWidth() / 2.0 + tol, h = fieldHeight() / 2.0 + tol;
    return -w <= q.x && q.x <= w && -h <= q.y && q.y <= h;
  }
  const Frustum fr = makeFrustum(*this);
  // Opposite normals add up to a multiple of the viewing direction, so a point well behind the
  // camera fails one of each pair.
  for (int i = 0; i < 4; ++i)
    if (fr.distance(i, p) < -tol) return false;
  return true;
}

// False means the box is outside; true can also come for a near miss. The eye-space box encloses
// the transformed one and may be larger, and a box that no single side plane rules out passes even
// if it misses the volume near an edge.
bool ZaGsViewImpl::extentsInView(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) const {
  const double tol = ZaGeContext::gTol.equalPoint();
  ZaGeExtents3d eye(minPt, maxPt);
  eye.transformBy(viewingMatrix());
  if (isFrontClipped() && eye.minPoint().z > frontClip() + tol) return false;
  if (isBackClipped() && eye.maxPoint().z < backClip() - tol) return false;
  if (!isPerspective()) {
    const double w = fieldWidth() / 2.0 + tol, h = fieldHeight() / 2.0 + tol;
    return eye.minPoint().x <= w && eye.maxPoint().x >= -w && eye.minPoint().y <= h && eye.maxPoint().y >= -h;
  }
  const Frustum fr = makeFrustum(*this);
  for (int i = 0; i < 4; ++i)
    if (fr.distance(i, fr.farCorner(i, minPt, maxPt)) < -tol) return false;
  return true;
}
