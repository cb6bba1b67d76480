/*
 * Keeps a view's culling volume and answers intersection queries against it. initCullingVolume
 * picks the source: none when the device doesn't use such volumes, a frustum for perspective, an
 * orthographic box for parallel views, or a transformed copy of the root view's volume for some
 * dependent views. That last way needs the root's volume to exist already, so the root has to be
 * set up first; otherwise the view builds its own.
 */
#include <cmath>

#include "gs/GsCullingVolume.h"
#include "gs/GsViewImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_gs_view_culling_detail {

// Maps a view's field, -0.5..0.5 across, to the world.
ZaGeMatrix3d fieldToWorld(const ZaGsViewImpl& v) {
  ZaGeMatrix3d m;
  m.setCoordSystem(v.position(), v.xVector() * v.fieldWidth(), v.upVector() * v.fieldHeight(), v.eyeVector());
  return m;
}

// Scales and shifts x and y and leaves z as it is, so depth passes through the device step
// unchanged.
ZaGeMatrix3d rectMatrix(double m00, double m11, double m03, double m13) {
  ZaGeMatrix3d m;
  m[0][0] = m00, m[1][1] = m11, m[0][3] = m03, m[1][3] = m13;
  return m;
}
}  // namespace za_gs_view_culling_detail

void ZaGsViewImpl::setCullingVolume(const ZaSmartPtr<ZaGsCullingVolume>& volume) {
  if (volume.get() != m_cullingVolume.get()) m_cullingVolume = volume;
}

ZaSmartPtr<ZaGsCullingVolume> ZaGsViewImpl::cullingVolume() const { return m_cullingVolume; }

bool ZaGsViewImpl::cullingVolumeIntersectWithOpt(const ZaGsCullingPrimitive& prim) const {
  // With no volume nothing is culled: this query says true and the next one kContains.
  return m_cullingVolume.isNull() || m_cullingVolume->intersectWithOpt(prim);
}

int ZaGsViewImpl::cullingVolumeIntersectWith(const ZaGsCullingPrimitive& prim) const {
  return m_cullingVolume.isNull() ? int(ZaGsCullingVolume::kContains) : int(m_cullingVolume->intersectWith(prim));
}

void ZaGsViewImpl::cullingVolumeTransformBy(const ZaGeMatrix3d& m) {
  if (!m_cullingVolume.isNull()) m_cullingVolume->transformBy(m);
}

void ZaGsViewImpl::initCullingVolume() {
  // Set anew on each call; only the dependent path clears it again.
  m_viewFlags |= kCullingVolumeFits;
  if (!deviceUsesCullingVolumes()) {
    m_cullingVolume.release();
    return;
  }
  const std::uint32_t vpFlags = clientViewportFlags();
  if ((vpFlags & 0x1) && !(vpFlags & 0x2) && !isPerspective() && initDependentCullingVolume()) return;
  if (isPerspective()) {
    // An existing volume is reused if it has the right projection, and otherwise replaced, because
    // the code below treats it as a frustum.
    if (m_cullingVolume.isNull() || m_cullingVolume->projectionType() != 1)
      m_cullingVolume = ZaGsFrustumCullingVolume::createObject();
    const double f = focalLength();
    ZaSmartPtr<ZaGsFrustumCullingVolume> frustum = m_cullingVolume;
    // The view angle follows from half the field height over the focal length: a height of 100 at
    // a focal length of 50 gives 2 * atan(1), or 90 degrees.
    frustum->init(target() + eyeVector() * f, -eyeVector(), upVector(), 2.0 * std::atan(fieldHeight() / f * 0.5),
                  windowAspect(), 4, f, 1e20);
    return;
  }
  if (m_cullingVolume.isNull() || m_cullingVolume->projectionType() != 0)
    m_cullingVolume = ZaGsOrthoCullingVolume::createObject();
  ZaSmartPtr<ZaGsOrthoCullingVolume> ortho = m_cullingVolume;
  ortho->init(position(), -eyeVector(), upVector(), fieldWidth(), fieldHeight());
}

// A dependent parallel view takes its root view's volume, carried from the
// root's field through the device to its own field. False when there is no
// root volume to take.
bool ZaGsViewImpl::initDependentCullingVolume() {
  namespace d = za_gs_view_culling_detail;
  const ZaGsViewImpl* root = deviceRootView();
  if (!root || root->m_cullingVolume.isNull()) return false;
  // Works on a clone, as transformBy would otherwise change the volume the root still uses.
  ZaSmartPtr<ZaGsCullingVolume> clone = root->m_cullingVolume->clone();
  const ZaGeMatrix3d m1 = d::fieldToWorld(*root).inverse();
  ZaGePoint2d rMin, rMax, vMin, vMax;
  root->screenRect(rMin, rMax);
  screenRect(vMin, vMax);
  const double r00 = rMax.x - rMin.x, r11 = rMin.y - rMax.y;
  // Takes the root's field to device units: for corners (0,100) and (200,0), x becomes 200x + 100
  // and y becomes 100y + 50.
  const ZaGeMatrix3d m2 = d::rectMatrix(r00, r11, r00 / 2 + rMin.x, r11 / 2 + rMax.y);
  const double v00 = vMax.x - vMin.x, v11 = vMin.y - vMax.y;
  // A view of no width or height would make m3 impossible to invert.
  if (v00 == 0.0 || v11 == 0.0) return true;
  const ZaGeMatrix3d m3 = d::rectMatrix(v00, v11, v00 / 2 + vMin.x, v11 / 2 + (rMin.y - vMin.y));
  // Read from the right: world to root field, to device, to this view's field, and back to the
  // world.
  clone->transformBy(d::fieldToWorld(*this) * m3.inverse() * m2 * m1);
  m_cullingVolume = clone;
  const double y1 = rMin.y - vMax.y, y2 = rMin.y - vMin.y;
  // A view reaching beyond the root's rectangle isn't fully covered by the root's volume, so the
  // flag is dropped.
  const bool inside = vMin.x >= rMin.x && rMax.x >= vMax.x && rMin.y >= y1 && y2 >= rMax.y;
  if (!inside) m_viewFlags &= ~std::uint32_t(kCullingVolumeFits);
  return true;
}
