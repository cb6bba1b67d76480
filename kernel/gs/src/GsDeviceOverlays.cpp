// The device's overlays: activation by the views that show models, the
// render-type mapping and the invalid rectangles of each overlay.
#include <algorithm>

#include "GsBaseVectorizeDevice.h"
#include "GsViewImpl.h"
#include "ZaError.h"

namespace za_gs_device_overlays_detail {
constexpr std::uint32_t kOverlayCount = 13;
constexpr ZaGsOverlayId kOverlayOfRenderType[13] = {3, 12, 4, 0, 9, 1, 6, 7, 8, 10, 5, 11, 2};

std::int64_t rangeGap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) { return std::max(a0 - b1, b0 - a1); }

bool rectsNear(const ZaGsDCRect& a, const ZaGsDCRect& b) {
  return rangeGap(a.m_minX, a.m_maxX, b.m_minX, b.m_maxX) <= 9 || rangeGap(a.m_minY, a.m_maxY, b.m_minY, b.m_maxY) <= 9;
}

ZaGsDCRect rectUnion(const ZaGsDCRect& a, const ZaGsDCRect& b) {
  return {std::min(a.m_minX, b.m_minX), std::min(a.m_minY, b.m_minY), std::max(a.m_maxX, b.m_maxX),
          std::max(a.m_maxY, b.m_maxY)};
}

ZaGsDCRect normalizedRect(const ZaGsDCRect& r) {
  return {std::min(r.m_minX, r.m_maxX), std::min(r.m_minY, r.m_maxY), std::max(r.m_minX, r.m_maxX),
          std::max(r.m_minY, r.m_maxY)};
}

/// One merge pass; the number of rectangles removed, or -1 when none was near.
int mergePass(std::vector<ZaGsDCRect>& rects, ZaGsDCRect& box) {
  std::size_t keeper = rects.size();
  int removed = 0;
  for (std::size_t i = 0; i < rects.size();) {
    if (!rectsNear(rects[i], box)) {
      ++i;
      continue;
    }
    box = rectUnion(box, rects[i]);
    if (keeper == rects.size()) {
      keeper = i++;
    } else {
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      ++removed;
    }
    rects[keeper] = box;
  }
  return keeper == rects.size() ? -1 : removed;
}
}  // namespace za_gs_device_overlays_detail

using namespace za_gs_device_overlays_detail;

void addInvalidRect(std::vector<ZaGsDCRect>& rects, const ZaGsDCRect& rect) {
  ZaGsDCRect box = rect;
  int removed = mergePass(rects, box);
  if (removed < 0) rects.push_back(rect);
  while (removed > 0) removed = mergePass(rects, box);
}

ZaGsOverlayId ZaGsBaseVectorizeDevice::renderTypeOverlay(int renderType) const {
  if (!m_supportOverlays || renderType < -3 || renderType > 9) return 0;
  return kOverlayOfRenderType[renderType + 3];
}

ZaGsOverlayId ZaGsBaseVectorizeDevice::gsModelOverlay(const ZaGsModel*) const {
  return renderTypeOverlay(m_nullModelRenderType);
}

void ZaGsBaseVectorizeDevice::activateOverlay(ZaGsOverlayId id) {
  if (id >= kOverlayCount) throw ZaError_InvalidIndex();
  ++m_overlays[id].activations;
  m_activeOverlays |= 1u << id;
}

void ZaGsBaseVectorizeDevice::deactivateOverlay(ZaGsOverlayId id) {
  if (id >= kOverlayCount || m_overlays[id].activations == 0) return;
  if (--m_overlays[id].activations != 0) return;
  m_overlays[id].invalidRects.clear();
  m_activeOverlays &= ~(1u << id);
  m_invalidOverlays &= ~(1u << id);
}

void ZaGsBaseVectorizeDevice::registerOverlay(ZaGsViewImpl* view, const ZaGsModel* model) {
  const ZaGsOverlayId id = gsModelOverlay(model);
  if (view) view->activateOverlay(id);
  const bool wasActive = (m_activeOverlays & (1u << id)) != 0;
  activateOverlay(id);
  if (wasActive) return;
  m_invalidOverlays |= 1u << id;
  onOverlayActivated(id);
}

void ZaGsBaseVectorizeDevice::unregisterOverlay(ZaGsViewImpl* view, const ZaGsModel* model) {
  const ZaGsOverlayId id = gsModelOverlay(model);
  if (view) view->releaseOverlay(id);
  const std::uint32_t before = m_activeOverlays;
  deactivateOverlay(id);
  if (before != m_activeOverlays) onOverlayDeactivated(id);
}

ZaGsDCRect ZaGsBaseVectorizeDevice::normalizedOutput() const { return normalizedRect(m_outputRect); }

void ZaGsBaseVectorizeDevice::invalidateOverlays(std::uint32_t overlayMask) {
  m_invalidOverlays |= overlayMask & m_activeOverlays;
  m_valid = false;
}

void ZaGsBaseVectorizeDevice::invalidate(std::uint32_t overlayMask, const ZaGsDCRect& rect) {
  if (m_wholeInvalid || overlayMask == 0) return;
  const ZaGsDCRect out = normalizedOutput();
  ZaGsDCRect r = normalizedRect(rect);
  r = {std::max(r.m_minX, out.m_minX), std::max(r.m_minY, out.m_minY), std::min(r.m_maxX, out.m_maxX),
       std::min(r.m_maxY, out.m_maxY)};
  if (r.m_minX > r.m_maxX || r.m_minY > r.m_maxY) return;
  if (r.m_minX == out.m_minX && r.m_minY == out.m_minY && r.m_maxX == out.m_maxX && r.m_maxY == out.m_maxY) {
    invalidateOverlays(overlayMask);
    return;
  }
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    const std::uint32_t bit = 1u << id;
    if ((overlayMask & m_activeOverlays & bit) && !(m_invalidOverlays & bit)) addInvalidRect(m_overlays[id].invalidRects, r);
  }
  m_valid = false;
}

std::uint32_t ZaGsBaseVectorizeDevice::isOverlayRequireUpdate(ZaGsOverlayId id) const {
  if (id >= kOverlayCount) return 0;
  if (m_invalidOverlays & (1u << id)) return 2;
  return (m_activeOverlays & (1u << id)) && !m_overlays[id].invalidRects.empty() ? 1 : 0;
}

const std::vector<ZaGsDCRect>* ZaGsBaseVectorizeDevice::invalidRects(ZaGsOverlayId id) const {
  if (id >= kOverlayCount) throw ZaError_InvalidIndex();
  return (m_activeOverlays & (1u << id)) ? &m_overlays[id].invalidRects : nullptr;
}

bool ZaGsBaseVectorizeDevice::hasInvalidRects(std::uint32_t overlayMask) const {
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id)
    if ((overlayMask & m_activeOverlays & (1u << id)) && !m_overlays[id].invalidRects.empty()) return true;
  return false;
}

bool ZaGsBaseVectorizeDevice::mergeInvalidRects(ZaGsDCRect* rect, std::uint32_t overlayMask) const {
  bool found = false;
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    if (!(overlayMask & m_activeOverlays & (1u << id))) continue;
    for (const ZaGsDCRect& r : m_overlays[id].invalidRects) {
      *rect = found ? rectUnion(*rect, r) : r;
      found = true;
    }
  }
  return found;
}

void ZaGsBaseVectorizeDevice::clearInvalidRects(std::uint32_t overlayMask) {
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id)
    if (overlayMask & m_activeOverlays & (1u << id)) m_overlays[id].invalidRects.clear();
}
