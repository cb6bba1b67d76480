// Camera operations of a view relative to its current camera: pan, orbit,
// roll, dolly, zoom, zoom to a window and zoom to extents.
#include "gs/GsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "gs/GsBaseModule.h"
#include "geometry/basics/ZaGeContext.h"

namespace za_gs_view_navigation {

/// Tells the module's reactors that the view is about to change and, on
/// every exit, that it has changed.
class ChangeNotice {
 public:
  explicit ChangeNotice(ZaGsViewImpl& view) : m_view(view) {
    if (m_view.module()) m_view.module()->fire_viewToBeUpdated(&m_view, 1);
  }
  // A reactor that throws after a move that went well is heard by the
  // caller; while another error is on its way it must not end the process.
  ~ChangeNotice() noexcept(false) {
    if (!m_view.module()) return;
    if (std::uncaught_exceptions() == m_uncaught) {
      m_view.module()->fire_viewWasUpdated(&m_view, 1);
      return;
    }
    try {
      m_view.module()->fire_viewWasUpdated(&m_view, 1);
    } catch (...) {
    }
  }
  ChangeNotice(const ChangeNotice&) = delete;
  ChangeNotice& operator=(const ChangeNotice&) = delete;

 private:
  ZaGsViewImpl& m_view;
  const int m_uncaught = std::uncaught_exceptions();
};

/// The full inverse of a projective 4 x 4 matrix (Gauss-Jordan with partial
/// pivoting); the identity when the matrix is singular.
ZaGeMatrix3d projectiveInverse(const ZaGeMatrix3d& m) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = m[r][c], a[r][c + 4] = r == c ? 1.0 : 0.0;
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (!(std::fabs(a[pivot][c]) > 1e-300)) return ZaGeMatrix3d();
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c || a[r][c] == 0.0) continue;
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  ZaGeMatrix3d inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inv.entry[r][c] = a[r][c + 4];
  return inv;
}

ZaGeVector3d unitOrZero(const ZaGeVector3d& v) {
  return v.isZeroLength(ZaGeContext::gTol) ? ZaGeVector3d(0, 0, 0) : v.normal(ZaGeContext::gTol);
}

}  // namespace za_gs_view_navigation

using za_gs_view_navigation::ChangeNotice;

ZaGeVector3d ZaGsViewImpl::turnedArm(double angle, const ZaGeVector3d& axis) const {
  ZaGeVector3d arm = m_position - m_target;
  if (arm.isZeroLength(ZaGeContext::gTol)) arm = m_eyeVector * m_eyeDistance;
  return arm.rotateBy(angle, axis);
}

void ZaGsViewImpl::setArm(const ZaGeVector3d& arm) {
  m_eyeVector = arm;
  m_eyeDistance = m_eyeVector.normalizeGetLength(1e-300);
}

// A NaN angle counts as a turn, so that it shows in the camera instead of
// being dropped silently.
void ZaGsViewImpl::pan(double x, double y) {
  ChangeNotice notice(*this);
  if (x != 0.0) {
    const ZaGeVector3d arm = turnedArm(x, m_xVector);
    setArm(arm);
    m_upVector.rotateBy(x, m_xVector);
    m_target = m_position - arm;
  }
  if (y != 0.0) {
    const ZaGeVector3d arm = turnedArm(y, m_upVector);
    setArm(arm);
    m_xVector = m_upVector.crossProduct(m_eyeVector);
    m_target = m_position - arm;
  }
  if (x != 0.0 || y != 0.0) onWorldToEyeChanged();
}

void ZaGsViewImpl::orbit(double x, double y) {
  ChangeNotice notice(*this);
  if (x != 0.0) {
    const ZaGeVector3d arm = turnedArm(x, m_xVector);
    setArm(arm);
    m_upVector.rotateBy(x, m_xVector);
    m_position = m_target + arm;
  }
  if (y != 0.0) {
    const ZaGeVector3d arm = turnedArm(y, m_upVector);
    setArm(arm);
    m_xVector = m_upVector.crossProduct(m_eyeVector);
    m_position = m_target + arm;
  }
  if (x != 0.0 || y != 0.0) onWorldToEyeChanged();
}

void ZaGsViewImpl::roll(double angle) {
  ChangeNotice notice(*this);
  m_upVector.rotateBy(angle, m_eyeVector);
  m_xVector.rotateBy(angle, m_eyeVector);
  onWorldToEyeChanged();
}

void ZaGsViewImpl::dolly(double x, double y, double z) {
  ChangeNotice notice(*this);
  const ZaGeVector3d d = m_xVector * x + m_upVector * y + m_eyeVector * z;
  m_position += d;
  m_target += d;
  onWorldToEyeChanged();
}

bool ZaGsViewImpl::sceneTallerThan(double height) const {
  ZaGeExtents3d scene;
  getExtents(0, scene, false);
  const ZaGePoint3d &lo = scene.minPoint(), &hi = scene.maxPoint();
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) return false;
  scene.transformBy(viewingMatrix());
  return std::fabs(scene.maxPoint().y - scene.minPoint().y) > height;
}

// The eye vector and distance are kept as they were: a perspective zoom
// moves along the line of sight, which they already describe.
void ZaGsViewImpl::zoom(double factor) {
  ChangeNotice notice(*this);
  if (!(factor > 0.0)) return;
  if (!isPerspective()) {
    m_fieldWidth /= factor;
    m_fieldHeight /= factor;
  } else if (factor > 1.0 && sceneTallerThan(20.0 * m_fieldHeight)) {
    const ZaGeVector3d step = (m_target - m_position).normal() * (focalLength() * (factor - 1.0));
    m_target += step;
    m_position += step;
  } else {
    const double b = 1.0 / factor;
    m_fieldWidth *= b;
    m_fieldHeight *= b;
    m_position = m_target - (m_target - m_position) * b;
  }
  onWorldToEyeChanged();
}

void ZaGsViewImpl::zoomWindow(const ZaGePoint2d& p1, const ZaGePoint2d& p2) {
  const ZaGeMatrix3d projection = projectionMatrix();
  const double z0 = isPerspective() ? projection[2][3] : 0.0;
  const ZaGeMatrix3d toEye = za_gs_view_navigation::projectiveInverse(screenMatrix() * projection);
  ZaGePoint3d q1 = toEye * ZaGePoint3d(p1.x, p1.y, z0), q2 = toEye * ZaGePoint3d(p2.x, p2.y, z0);
  if (isPerspective()) {
    const ZaGeMatrix3d& toWorld = eyeToWorldMatrix();
    zoomExtents(toWorld * q1, toWorld * q2);
    return;
  }
  const double w = std::fabs(q2.x - q1.x), h = std::fabs(q2.y - q1.y);
  const ZaGeVector3d offset = za_gs_view_navigation::unitOrZero(m_xVector) * (0.5 * (q1.x + q2.x)) +
                              za_gs_view_navigation::unitOrZero(m_upVector) * (0.5 * (q1.y + q2.y));
  if (offset.isZeroLength(ZaGeContext::gTol) && std::fabs(w - m_fieldWidth) <= 1e-10 &&
      std::fabs(h - m_fieldHeight) <= 1e-10)
    return;
  ChangeNotice notice(*this);
  m_position += offset;
  m_target += offset;
  m_fieldWidth = w;
  m_fieldHeight = h;
  onWorldToEyeChanged();
}

// The field is fitted here, around the box's eye-space rectangle, rather
// than through the viewport protocol of the database: a view needs no
// database to zoom.
void ZaGsViewImpl::zoomExtents(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) {
  const ZaGeMatrix3d toEye = viewingMatrix();
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (int i = 0; i < 8; ++i) {
    ZaGePoint3d c((i & 1) ? maxPt.x : minPt.x, (i & 2) ? maxPt.y : minPt.y, (i & 4) ? maxPt.z : minPt.z);
    c.transformBy(toEye);
    lo[0] = std::min(lo[0], c.x), lo[1] = std::min(lo[1], c.y);
    hi[0] = std::max(hi[0], c.x), hi[1] = std::max(hi[1], c.y);
  }
  const ZaGeVector3d shift = m_xVector * (0.5 * (lo[0] + hi[0])) + m_eyeVector.crossProduct(m_xVector) * (0.5 * (lo[1] + hi[1]));
  const double w = std::max(hi[0] - lo[0], 1e-10), h = std::max(hi[1] - lo[1], 1e-10);
  setView(m_position + shift, m_target + shift, m_upVector, w, h, isPerspective() ? kPerspective : kParallel);
}
