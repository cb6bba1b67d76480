// A view's camera and orthographic forms of its stored view box, and the
// conversions between the record and the camera parameters.
#include <algorithm>
#include <cmath>

#include "dgn/views/ZaDgView.h"
#include "runtime/rx/ZaError.h"

namespace {
// The focal length a lens angle gives, and back: the lens is taken as
// seeing a half-width of 5.8 at the focal length.
constexpr double kHalfWidth = 5.8;
// Lens angles no larger than this in magnitude count as zero, and setCameraLensAngle refuses them.
constexpr double kAngleEpsilon = 1e-10;

// Multiplies by rows, taking a world vector to view axes. The view's rotation matrix is therefore
// world-to-view throughout these conversions.
ZaGeVector3d viewRotated(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Goes back from view axes to world. The transpose serves as the inverse, which holds only for a
// pure rotation without scale or shear.
ZaGeVector3d viewTransposedRotated(const ZaGeMatrix3d& m, const ZaGeVector3d& v) { return viewRotated(m.transpose(), v); }

// Points are treated as displacements from the world origin so that they can go through the
// rotation helpers.
ZaGeVector3d viewAsVector(const ZaGePoint3d& p) { return {p.x, p.y, p.z}; }
ZaGePoint3d viewAsPoint(const ZaGeVector3d& v) { return {v.x, v.y, v.z}; }

// The growth of a distance off the axis of the lens at the rectangle's
// centre.
double viewOffAxis(const ZaGeExtents2d& r, double focal) {
  const double cx = (r.minPoint().x + r.maxPoint().x) / 2.0, cy = (r.minPoint().y + r.maxPoint().y) / 2.0;
  // With the rectangle centred at (3, 4) and a focal length of 5, the ratio is 1 and the result is
  // about 1.414; a rectangle centred on the axis gives exactly 1. The focal length is a divisor
  // here.
  const double ratio = std::sqrt(cx * cx + cy * cy) / focal;
  return std::sqrt(1.0 + ratio * ratio);
}
}  // namespace

// Multiplies every length by the factor. Rotation and lens angle are left alone because they do
// not depend on the unit of length.
void CDGView::ParametersOfCamera::scale(double factor) {
  position = ZaGePoint3d(position.x * factor, position.y * factor, position.z * factor);
  focalLength *= factor;
  frontClipping *= factor;
  backClipping *= factor;
  visibleRectangle = ZaGeExtents2d(
      ZaGePoint2d(visibleRectangle.minPoint().x * factor, visibleRectangle.minPoint().y * factor),
      ZaGePoint2d(visibleRectangle.maxPoint().x * factor, visibleRectangle.maxPoint().y * factor));
}

// Fills the cached camera from the stored record. The record holds a box corner and extents, while
// the camera holds a rectangle and two distances measured from the eye.
void CDGView::buildInternalCameraSettings() {
  const ZaDgViewData& d = m_data;
  m_camera.position = d.position;
  m_camera.rotation = d.rotation;
  m_camera.lensAngle = d.cameraAngle;
  double f = d.focalLength;
  // A stored focal length of zero is derived from the lens angle: an angle of pi/2 gives 5.8 /
  // tan(pi/4) = 5.8. If both are zero, the focal length stays zero.
  if (f == 0.0 && d.cameraAngle != 0.0) f = kHalfWidth / std::tan(d.cameraAngle / 2.0);
  m_camera.focalLength = f;
  // The box corner relative to the eye, in view axes. Its x and y start the visible rectangle, and
  // a negative z lies in front of the eye.
  const ZaGeVector3d v = viewRotated(d.rotation, d.origin - d.position);
  m_camera.visibleRectangle = ZaGeExtents2d(ZaGePoint2d(v.x, v.y), ZaGePoint2d(v.x + d.extents.x, v.y + d.extents.y));
  const double k = viewOffAxis(m_camera.visibleRectangle, f);
  m_camera.backClipping = v.z < 0.0 ? -v.z : -v.z / k;
  // In the usual case the box's near face gives the front distance: v.z = -10 with a depth of 8
  // gives back 10 and front 2. A depth of zero or less is itself taken as the front distance,
  // divided by the off-axis growth.
  m_camera.frontClipping = d.extents.z > 0.0 ? -v.z - d.extents.z : d.extents.z / k;
  // The cache now agrees with the record, so no camera edit is pending.
  m_cameraChanged = false;
}

// Turns camera parameters into the record's box. Only position, rotation, focal length, angle,
// extents and origin of the record are written.
void CDGView::externalCameraSettings(const ParametersOfCamera& camera, ZaDgViewData& d) {
  d.position = camera.position;
  d.rotation = camera.rotation;
  d.focalLength = camera.focalLength;
  // A lens angle of exactly zero means it was not given, so it comes from the focal length: 5.8
  // gives 2 * atan(1) = pi/2.
  d.cameraAngle = camera.lensAngle == 0.0 ? 2.0 * std::atan(kHalfWidth / camera.focalLength) : camera.lensAngle;
  const ZaGeExtents2d& r = camera.visibleRectangle;
  const double s = viewOffAxis(r, camera.focalLength);
  const double back = camera.backClipping, front = camera.frontClipping;
  const double w = r.maxPoint().x - r.minPoint().x, h = r.maxPoint().y - r.minPoint().y;
  double z;
  // With front 2 and back 10 the box gets depth 8 and starts at z = -10, which
  // buildInternalCameraSettings reads back as the same two distances. Distances out of this order
  // are stored multiplied by the off-axis growth instead.
  if (back - front > 0.0 && front >= 0.0) {
    d.extents = ZaGeVector3d(w, h, back - front);
    z = -back;
  } else {
    d.extents = ZaGeVector3d(w, h, front * s);
    z = -back * s;
  }
  // The low corner is built relative to the eye in view axes, turned to world and then moved by
  // the camera position.
  d.origin = camera.position + viewTransposedRotated(camera.rotation, ZaGeVector3d(r.minPoint().x, r.minPoint().y, z));
}

// Camera members need a view with a camera and orthographic members one without; the wrong kind
// throws eNotApplicable.
void CDGView::requireCamera(bool on) const {
  if (GetCamera() != on) throw ZaError(eNotApplicable);
}

// ----- The camera -----
void CDGView::getCameraPosition(ZaGePoint3d& position) const {
  requireCamera(true);
  position = m_camera.position;
}

void CDGView::setCameraPosition(const ZaGePoint3d& position) {
  requireCamera(true);
  m_cameraChanged = true;
  m_camera.position = position;
}

void CDGView::getCameraRotation(ZaGeMatrix3d& rotation) const {
  requireCamera(true);
  rotation = m_camera.rotation;
}

void CDGView::setCameraRotation(const ZaGeMatrix3d& rotation) {
  requireCamera(true);
  m_cameraChanged = true;
  // A singular matrix would flatten the view axes, so it is refused and the old rotation stays.
  if (rotation.isSingular()) throw ZaError(eInvalidInput);
  m_camera.rotation = rotation;
}

// Does not throw without a camera: the value then comes straight from the record. The lens angle
// works the same way.
double CDGView::getCameraFocalLength() const { return GetCamera() ? m_camera.focalLength : m_data.focalLength; }

void CDGView::setCameraFocalLength(double length) {
  m_cameraChanged = true;
  if (GetCamera()) m_camera.focalLength = length;
  else m_data.focalLength = length;
}

void CDGView::getCameraVisibleRectangle(ZaGeExtents2d& rectangle) const {
  requireCamera(true);
  rectangle = m_camera.visibleRectangle;
}

void CDGView::setCameraVisibleRectangle(const ZaGeExtents2d& r) {
  requireCamera(true);
  m_cameraChanged = true;
  // Written as a negated test so that a NaN coordinate is refused too. A rectangle of zero width
  // or height is accepted.
  if (!(r.maxPoint().x >= r.minPoint().x && r.maxPoint().y >= r.minPoint().y)) throw ZaError(eInvalidInput);
  m_camera.visibleRectangle = r;
}

double CDGView::getCameraFrontClippingDistance() const {
  requireCamera(true);
  return m_camera.frontClipping;
}

void CDGView::setCameraFrontClippingDistance(double distance) {
  requireCamera(true);
  m_cameraChanged = true;
  m_camera.frontClipping = distance;
}

double CDGView::getCameraBackClippingDistance() const {
  requireCamera(true);
  return m_camera.backClipping;
}

void CDGView::setCameraBackClippingDistance(double distance) {
  requireCamera(true);
  m_cameraChanged = true;
  m_camera.backClipping = distance;
}

double CDGView::getCameraLensAngle() const { return GetCamera() ? m_camera.lensAngle : m_data.cameraAngle; }

void CDGView::setCameraLensAngle(double angle) {
  // Zero is refused because externalCameraSettings reads a zero angle as a request to derive it
  // from the focal length.
  if (std::fabs(angle) <= kAngleEpsilon) throw ZaError(eInvalidInput);
  m_cameraChanged = true;
  if (GetCamera()) m_camera.lensAngle = angle;
  else m_data.cameraAngle = angle;
}

// ----- The orthographic box -----
void CDGView::getOrthographyVisibleBox(ZaGeExtents3d& box) const {
  requireCamera(false);
  // The record keeps the origin in world axes but the extents in view axes, so the corner is
  // rotated before the extents are added.
  const ZaGeVector3d low = viewRotated(m_data.rotation, viewAsVector(m_data.origin));
  box.set(viewAsPoint(low), viewAsPoint(low + m_data.extents));
}

void CDGView::setOrthographyVisibleBox(const ZaGeExtents3d& box) {
  requireCamera(false);
  // The inverse of the getter: the low corner goes back to world axes, while the size needs no
  // rotation.
  m_data.origin = viewAsPoint(viewTransposedRotated(m_data.rotation, viewAsVector(box.minPoint())));
  m_data.extents = box.maxPoint() - box.minPoint();
}

void CDGView::getOrthographyRotation(ZaGeMatrix3d& rotation) const {
  requireCamera(false);
  rotation = m_data.rotation;
}

void CDGView::setOrthographyRotation(const ZaGeMatrix3d& rotation) {
  requireCamera(false);
  if (rotation.isSingular()) throw ZaError(eInvalidInput);
  // Taken with the old rotation, so it must come before SetRotation. The box keeps its view
  // coordinates, and its world origin is then recomputed under the new rotation.
  const ZaGeVector3d corner = viewRotated(m_data.rotation, viewAsVector(m_data.origin));
  SetRotation(rotation);
  m_data.origin = viewAsPoint(viewTransposedRotated(m_data.rotation, corner));
}

ZaGePoint3d CDGView::getOrthographyPosition() const {
  requireCamera(false);
  return m_data.position;
}

void CDGView::setOrthographyPosition(const ZaGePoint3d& position) {
  requireCamera(false);
  m_data.position = position;
}

// Measures the box's near and far faces from the stored position along the view z axis. An eye at
// z 10 and a box from z 2 to 8 give d1 = 2 for the front and d2 = 8 for the back.
void CDGView::clipDepths(double& d1, double& d2, ZaGeExtents3d& box, double& eyeZ) const {
  getOrthographyVisibleBox(box);
  eyeZ = viewRotated(m_data.rotation, viewAsVector(m_data.position)).z;
  d1 = eyeZ - box.maxPoint().z;
  d2 = eyeZ - box.minPoint().z;
}

double CDGView::getOrthographyFrontClippingDistance() const {
  double d1, d2, eyeZ;
  ZaGeExtents3d box;
  clipDepths(d1, d2, box, eyeZ);
  // The minimum changes the answer only when both faces are behind the eye and d1 exceeds d2;
  // otherwise this is d1.
  return d1 < 0.0 && d2 < 0.0 ? std::min(d1, d2) : d1;
}

double CDGView::getOrthographyBackClippingDistance() const {
  double d1, d2, eyeZ;
  ZaGeExtents3d box;
  clipDepths(d1, d2, box, eyeZ);
  return d1 < 0.0 && d2 < 0.0 ? std::max(d1, d2) : d2;
}

void CDGView::setOrthographyFrontClippingDistance(double distance) {
  double d1, d2, eyeZ;
  ZaGeExtents3d box;
  clipDepths(d1, d2, box, eyeZ);
  ZaGePoint3d high = box.maxPoint();
  // The front face cannot pass the back one. With the eye at 10 and the box from 2 to 8, a
  // distance of 4 puts the top at 6, while 12 is cut to 8 and leaves zero depth.
  high.z = eyeZ - std::min(d2, distance);
  setOrthographyVisibleBox(ZaGeExtents3d(box.minPoint(), high));
}

void CDGView::setOrthographyBackClippingDistance(double distance) {
  double d1, d2, eyeZ;
  ZaGeExtents3d box;
  clipDepths(d1, d2, box, eyeZ);
  ZaGePoint3d low = box.minPoint();
  // The back face cannot come before the front one. In the same box a distance of 12 puts the
  // bottom at -2, while 1 is raised to 2 and leaves zero depth.
  low.z = eyeZ - std::max(d1, distance);
  setOrthographyVisibleBox(ZaGeExtents3d(low, box.maxPoint()));
}

// ----- The public forms: write access, then the record's rules -----
#define ZA_DG_VIEW_CAMERA_SETTER(Name, Type)  \
  void ZaDgView::Name(Type value) {           \
    assertWriteEnabled();                     \
    rec().Name(value);                        \
    changedView();                            \
  }
// changedView runs only after the record's setter returns, so a value or mode refused by an
// exception does not reach it.
ZA_DG_VIEW_CAMERA_SETTER(setCameraPosition, const ZaGePoint3d&)
ZA_DG_VIEW_CAMERA_SETTER(setCameraRotation, const ZaGeMatrix3d&)
ZA_DG_VIEW_CAMERA_SETTER(setCameraFocalLength, double)
ZA_DG_VIEW_CAMERA_SETTER(setCameraVisibleRectangle, const ZaGeExtents2d&)
ZA_DG_VIEW_CAMERA_SETTER(setCameraFrontClippingDistance, double)
ZA_DG_VIEW_CAMERA_SETTER(setCameraBackClippingDistance, double)
ZA_DG_VIEW_CAMERA_SETTER(setCameraLensAngle, double)
ZA_DG_VIEW_CAMERA_SETTER(setOrthographyVisibleBox, const ZaGeExtents3d&)
ZA_DG_VIEW_CAMERA_SETTER(setOrthographyRotation, const ZaGeMatrix3d&)
ZA_DG_VIEW_CAMERA_SETTER(setOrthographyPosition, const ZaGePoint3d&)
ZA_DG_VIEW_CAMERA_SETTER(setOrthographyFrontClippingDistance, double)
ZA_DG_VIEW_CAMERA_SETTER(setOrthographyBackClippingDistance, double)
#undef ZA_DG_VIEW_CAMERA_SETTER
