// The world-to-eye, projection and screen matrices of a view, with the
// field, aspect, rotation and lens rules they rest on.
#include <algorithm>
#include <cmath>

#include "gs/GsViewImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zags_viewmatrices {

// Keeps the sign so that a later division does not flip the axis; zero becomes +1e-15.
double raiseToTiny(double v) {
  if (std::fabs(v) >= 1e-15) return v;
  return v < 0.0 ? -1e-15 : 1e-15;
}

ZaGeMatrix3d makeRotation(double c00, double c01, double c10, double c11) {
  ZaGeMatrix3d m;
  m[0][0] = c00;
  m[0][1] = c01;
  m[1][0] = c10;
  m[1][1] = c11;
  return m;
}

const ZaGeMatrix3d kRotationMatrices[4] = {makeRotation(1, 0, 0, 1), makeRotation(0, -1, 1, 0),
                                           makeRotation(-1, 0, 0, -1), makeRotation(0, 1, -1, 0)};

// Rotates the upper-left 2x2 block of m by a multiple of 90 degrees.
void rotateProjection(ZaGeMatrix3d& m, std::uint16_t rotation) {
  // Both diagonal entries are saved first because the branches overwrite them. The result equals m
  // times the rotation, so eye x and y are turned before they are scaled. The depth and
  // translation columns stay untouched.
  const double m00 = m[0][0], m11 = m[1][1];
  if (rotation == 90) {
    m[0][1] = -m00, m[1][0] = m11, m[0][0] = m[1][1] = 0.0;
  } else if (rotation == 180) {
    m[0][0] = -m00, m[1][1] = -m11;
  } else if (rotation == 270) {
    m[0][1] = m00, m[1][0] = -m11, m[0][0] = m[1][1] = 0.0;
  }
}

}  // namespace zags_viewmatrices

using namespace zags_viewmatrices;

// An axis counts as flipped when exactly one of its inversion flag and its rectangle order is
// reversed. With x from 0 to 100, y from 100 to 0 and no inversion the result is 270; inverting y
// brings it back to 0.
std::uint16_t ZaGsViewImpl::viewportRotation() const {
  const int sx = m_invertX ? -1 : 1, sy = m_invertY ? -1 : 1;
  const int ax = m_dcRect.m_maxX > m_dcRect.m_minX ? 1 : -1;
  const int ay = m_dcRect.m_maxY > m_dcRect.m_minY ? 1 : -1;
  if (sx * ax > 0) return sy * ay > 0 ? 0 : 270;
  return sy * ay > 0 ? 90 : 180;
}

const ZaGeMatrix3d& ZaGsViewImpl::rotationMatrix() const { return kRotationMatrices[viewportRotation() / 90]; }

double ZaGsViewImpl::windowAspect() const {
  double a = deviceHeight() * (m_viewportUpperRight.y - m_viewportLowerLeft.y);
  double b = deviceWidth() * (m_viewportUpperRight.x - m_viewportLowerLeft.x);
  // Sides at or below this threshold are replaced by 0.5, so the ratio stays finite; two empty
  // sides give 1.
  const double eps = m_attached ? 0.5 : 1e-10;
  if (std::fabs(a) <= eps) a = 0.5;
  if (std::fabs(b) <= eps) b = 0.5;
  return std::fabs(b / a);
}

void ZaGsViewImpl::getUnrotatedFieldSize(double& w, double& h) const {
  w = m_fieldWidth, h = m_fieldHeight;
  const std::uint16_t rot = viewportRotation();
  // The stored field belongs to the rotated view, so its sides are exchanged before they are
  // compared with the window.
  if (rot == 90 || rot == 270) std::swap(w, h);
  const double r = windowAspect();
  // The field only grows, so what was asked for stays visible. At aspect 2, a 10 x 10 field
  // becomes 20 x 10 and a 40 x 10 field becomes 40 x 20.
  if (w < r * h)
    w = r * h;
  else
    h = w / r;
}

double ZaGsViewImpl::unrotatedFieldWidth() const {
  double w, h;
  getUnrotatedFieldSize(w, h);
  return w;
}

double ZaGsViewImpl::unrotatedFieldHeight() const {
  double w, h;
  getUnrotatedFieldSize(w, h);
  return h;
}

// Exchanges the sides back, so callers get the width as seen in the rotated view.
double ZaGsViewImpl::fieldWidth() const {
  const std::uint16_t rot = viewportRotation();
  return rot == 90 || rot == 270 ? unrotatedFieldHeight() : unrotatedFieldWidth();
}

double ZaGsViewImpl::fieldHeight() const {
  const std::uint16_t rot = viewportRotation();
  return rot == 90 || rot == 270 ? unrotatedFieldWidth() : unrotatedFieldHeight();
}

double ZaGsViewImpl::focalLength() const {
  double w, h;
  getUnrotatedFieldSize(w, h);
  // Scales with the diagonal of the widened field: a 30 x 40 field and a lens of 50 give 50 / 42 *
  // 50, about 59.5. A change of window aspect therefore moves the eye plane too.
  return m_lensLength / 42.0 * std::sqrt(w * w + h * h);
}

// Angles are in radians; a lens of 50 gives about 0.691.
double ZaGsViewImpl::lensLengthToFOV(double lens) { return 2.0 * std::atan(36.00000000000001 / (2.0 * lens)); }

double ZaGsViewImpl::lensLengthFromFOV(double fov) { return 36.0 / (2.0 * std::tan(fov / 2.0)); }

// Builds the matrices on first use after onWorldToEyeChanged() has cleared the flags; the camera
// vectors must be final by then.
void ZaGsViewImpl::ensureEyeMatrices() const {
  if (m_eyeFlags & kWorldToEyeValid) return;
  if (!(m_eyeFlags & kEyeToWorldValid)) {
    m_eyeToWorld.setCoordSystem(m_target, m_xVector, m_upVector, m_eyeVector);
    m_eyeFlags |= kEyeToWorldValid;
  }
  // The up and x vectors need not have unit length, so a transpose would not do as the inverse.
  m_worldToEye = m_eyeToWorld.inverse();
  m_eyeFlags |= kWorldToEyeValid;
}

ZaGeMatrix3d ZaGsViewImpl::viewingMatrix() const {
  ensureEyeMatrices();
  return m_worldToEye;
}

// Refers to the cached matrix, which is rewritten after a camera change; copy it to keep it
// longer.
const ZaGeMatrix3d& ZaGsViewImpl::eyeToWorldMatrix() const {
  ensureEyeMatrices();
  return m_eyeToWorld;
}

bool ZaGsViewImpl::usesDept(double*, double*) const { return false; }

void ZaGsViewImpl::getClippingPlanes(double& front, double& back) const {
  // Without a depth range the projection spans the field height below the
  // target; a depth-buffered device derives its own view.
  front = 0.0;
  const double d = m_viewportUpperRight.y - m_viewportLowerLeft.y;
  const double h = raiseToTiny(unrotatedFieldHeight());
  // Divides the field height by the viewport's share of it: a height of 20 gives -20 for a full
  // viewport and -40 for half of one. A flat viewport falls back to -1.
  back = (d > h * 1e-10 || d < -h * 1e-10) ? -h / d : -1.0;
}

// Maps eye space to normalized viewport coordinates; front and back must differ, since their
// difference is a divisor. With a field of 20 and a viewport from 0 to 1, eye x = 10 lands on 10 /
// 20 + 0.5 = 1.
ZaGeMatrix3d ZaGsViewImpl::projectionMatrix(double front, double back, std::uint32_t flags) const {
  const double dx = m_viewportUpperRight.x - m_viewportLowerLeft.x;
  const double dy = m_viewportUpperRight.y - m_viewportLowerLeft.y;
  const double cx = (m_viewportUpperRight.x + m_viewportLowerLeft.x) * 0.5;
  const double cy = (m_viewportUpperRight.y + m_viewportLowerLeft.y) * 0.5;
  double w, h;
  getUnrotatedFieldSize(w, h);
  w = raiseToTiny(w), h = raiseToTiny(h);
  ZaGeMatrix3d m;
  m[0][0] = dx / w, m[0][3] = cx, m[1][1] = dy / h, m[1][3] = cy;
  if (!(flags & kUsePerspective) || !isPerspective()) {
    // Depth runs from 0 at front to 1 at back.
    m[2][2] = 1.0 / (back - front);
    m[2][3] = -front / (back - front);
  } else {
    const double f = focalLength();
    // The homogeneous divisor is 1 - z / f. These terms scale the viewport centre by it as well,
    // so the centre stays put after the division.
    m[0][2] = -cx / f, m[1][2] = -cy / f;
    // At z = back this row yields 1 - back / f, equal to the divisor, so depth again ends at 1; at
    // front it is 0.
    m[2][2] = (f - back) / (back - front) / f;
    m[2][3] = -m[2][2] * front;
    m[3][2] = -1.0 / f, m[3][3] = 1.0;
    if (m_center.x != 0.0 || m_center.y != 0.0) {
      const double a = m[0][0] * m_center.x, b = m[1][1] * m_center.y;
      // The offset is likewise multiplied by the divisor, so every depth is shifted by the same a
      // and b.
      m[0][2] += a / f, m[1][2] += b / f;
      m[0][3] = cx - a, m[1][3] = cy - b;
    }
  }
  if (flags & kUseRotation) rotateProjection(m, viewportRotation());
  return m;
}

ZaGeMatrix3d ZaGsViewImpl::projectionMatrix() const {
  double front, back;
  getClippingPlanes(front, back);
  return projectionMatrix(front, back, kAll);
}

ZaGeMatrix3d ZaGsViewImpl::perspectiveMatrix() const {
  ZaGeMatrix3d m;
  if (isPerspective()) {
    const double f = focalLength();
    m[3][2] = std::fabs(f) > 1e-10 ? -1.0 / f : -1.0;
  }
  return m;
}

ZaGeMatrix3d ZaGsViewImpl::screenMatrix() const {
  ZaGeMatrix3d m;
  m[0][0] = std::fabs(deviceWidth()) * (m_invertX ? -1.0 : 1.0);
  m[1][1] = std::fabs(deviceHeight()) * (m_invertY ? -1.0 : 1.0);
  m[2][2] = usesDept(nullptr, nullptr) ? 1.0 : std::fabs(m[1][1]);
  // An inverted axis starts at the far edge and runs backwards: with a range of 0 to 800, x = 0.25
  // lands on 800 - 200 = 600.
  m[0][3] = m_invertX ? std::max(m_dcRect.m_minX, m_dcRect.m_maxX) : std::min(m_dcRect.m_minX, m_dcRect.m_maxX);
  m[1][3] = m_invertY ? std::max(m_dcRect.m_minY, m_dcRect.m_maxY) : std::min(m_dcRect.m_minY, m_dcRect.m_maxY);
  return m;
}

ZaGeMatrix3d ZaGsViewImpl::eyeToScreenMatrix() const { return screenMatrix() * projectionMatrix(); }

ZaGeMatrix3d ZaGsViewImpl::worldToDeviceMatrix() const { return eyeToScreenMatrix() * viewingMatrix(); }

bool ZaGsViewImpl::doPerspectivePt(ZaGePoint3d& p) const {
  if (!isPerspective()) return false;
  const double f = focalLength();
  // Points level with the eye or behind it cannot be projected and are left unchanged.
  if (!(f > p.z)) return false;
  // With f = 100, the point (10, 0, 50) is scaled by 2 to (20, 0, 100).
  const double s = f / (f - p.z);
  p.x *= s, p.y *= s, p.z *= s;
  return true;
}

bool ZaGsViewImpl::doInversePerspectivePt(ZaGePoint3d& p) const {
  if (!isPerspective()) return false;
  const double f = focalLength(), c = p.z + f;
  if (std::fabs(c) <= 1e-10) return false;
  // Undoes doPerspectivePt(): with f = 100, a depth of 100 gives 0.5 and brings (20, 0, 100) back
  // to (10, 0, 50).
  const double s = f / c;
  p.x *= s, p.y *= s, p.z *= s;
  return true;
}

namespace zags_viewmatrices {

// Bounds the eight corners (x, y from the box, z from the two values) under m.
ZaGeExtents3d boundCorners(const ZaGeExtents3d& box, double z0, double z1, const ZaGeMatrix3d& m) {
  ZaGeExtents3d out;
  for (int i = 0; i < 8; ++i) {
    const ZaGePoint3d c((i & 1) ? box.maxPoint().x : box.minPoint().x, (i & 2) ? box.maxPoint().y : box.minPoint().y,
                        (i & 4) ? z1 : z0);
    out.addPoint(m * c);
  }
  return out;
}

double clampToDc(double v) { return std::clamp(v, -65533.0, 65533.0); }

}  // namespace zags_viewmatrices

// Returns 0 on success; on 0xFFFFFFFF the rectangle has not been written.
std::uint32_t ZaGsViewImpl::extentsToPixels(ZaGsDCRect& rect, const ZaGeExtents3d& box, int lineweight) const {
  // TODO-INTEGRATION: waits for the graphics cache: the box of a cache model
  // is transformed by the model and mapped to its overlay; overlay 0 here.
  ZaGeExtents3d device;
  if (!isPerspective()) {
    device = box;
    device.transformBy(worldToDeviceMatrix());
  } else {
    ZaGeExtents3d eye = box;
    eye.transformBy(viewingMatrix());
    // Stopping short of the eye plane keeps the divisor 1 - z / f at 0.04 or more, so projected
    // corners stay finite.
    const double nearZ = focalLength() * 0.96;
    if (eye.minPoint().z > nearZ) return 0xFFFFFFFFu;
    // A box reaching past the near limit is cut there in eye space, so only the eye-to-screen part
    // is applied. Otherwise the world corners are projected directly, which avoids the looser
    // eye-aligned box.
    if (eye.maxPoint().z > nearZ)
      device = boundCorners(eye, eye.minPoint().z, nearZ, eyeToScreenMatrix());
    else
      device = boundCorners(box, box.minPoint().z, box.maxPoint().z, worldToDeviceMatrix());
  }
  const double half = std::max(2.0 * partialUpdateExtentsEnlargement(), double(lineweightToPixels(lineweight))) * 0.5;
  // Clamping comes before the cast, so huge coordinates cannot overflow the integer. A minimum of
  // 10 with half = 2.5 gives floor(7.5) - 1 = 6.
  rect.m_minX = std::int64_t(std::floor(clampToDc(device.minPoint().x) - half)) - 1;
  rect.m_minY = std::int64_t(std::floor(clampToDc(device.minPoint().y) - half)) - 1;
  rect.m_maxX = std::int64_t(std::ceil(clampToDc(device.maxPoint().x) + half)) + 1;
  rect.m_maxY = std::int64_t(std::ceil(clampToDc(device.maxPoint().y) + half)) + 1;
  return 0;
}

void ZaGsViewImpl::viewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  // The corners are eye-space values, half a field to each side of the target.
  const ZaGePoint3d t = viewingMatrix() * m_target;
  const double w = fieldWidth() * 0.5, h = fieldHeight() * 0.5;
  lowerLeft.set(t.x - w, t.y - h);
  upperRight.set(t.x + w, t.y + h);
}
