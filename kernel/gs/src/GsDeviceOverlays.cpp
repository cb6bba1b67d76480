// The device's overlays: activation by the views that show models, the
// render-type mapping and the invalid rectangles of each overlay.
#include <algorithm>

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_device_overlays_detail {
// Ids run from 0 to 12, and overlay masks carry id n in bit n.
constexpr std::uint32_t kOverlayCount = 13;
// Indexed by render type + 3: type -3 gives overlay 3, type 0 gives 0 and type 9 gives 2. Each id
// occurs once, so no two render types share an entry.
constexpr ZaGsOverlayId kOverlayOfRenderType[13] = {3, 12, 4, 0, 9, 1, 6, 7, 8, 10, 5, 11, 2};

// Negative when the ranges overlap: 0..10 and 15..20 give 5, while 0..10 and 5..20 give -5.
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
  // Equals rects.size() while nothing near has been found. The first near rectangle keeps its
  // slot; later ones are folded into it and erased.
  std::size_t keeper = rects.size();
  int removed = 0;
  for (std::size_t i = 0; i < rects.size();) {
    if (!rectsNear(rects[i], box)) {
      ++i;
      continue;
    }
    // The box grows during the pass, so later rectangles meet the larger box, while those already
    // passed over are not tested again.
    box = rectUnion(box, rects[i]);
    if (keeper == rects.size()) {
      keeper = i++;
    } else {
      // i stays put because the next rectangle slides into this slot.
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
  // Adding x 15..20, y 0..10 to a list holding 0..10 by 0..10 leaves one rectangle, 0..20 by
  // 0..10, with none removed. After a pass that removes some, the grown box may reach rectangles
  // skipped before, so another pass runs; each such pass shortens the list, which ends the loop.
  int removed = mergePass(rects, box);
  if (removed < 0) rects.push_back(rect);
  while (removed > 0) removed = mergePass(rects, box);
}

ZaGsOverlayId ZaGsBaseVectorizeDevice::renderTypeOverlay(int renderType) const {
  // Without overlay support, or for a type out of range, the answer is overlay 0.
  if (!m_supportOverlays || renderType < -3 || renderType > 9) return 0;
  return kOverlayOfRenderType[renderType + 3];
}

ZaGsOverlayId ZaGsBaseVectorizeDevice::gsModelOverlay(const ZaGsModel*) const {
  return renderTypeOverlay(m_nullModelRenderType);
}

void ZaGsBaseVectorizeDevice::activateOverlay(ZaGsOverlayId id) {
  if (id >= kOverlayCount) throw ZaError_InvalidIndex();
  // Activations are counted; the mask bit stays set while the count is above 0.
  ++m_overlays[id].activations;
  m_activeOverlays |= 1u << id;
}

void ZaGsBaseVectorizeDevice::deactivateOverlay(ZaGsOverlayId id) {
  // A release without a matching activation is ignored, which keeps the count from going below 0.
  if (id >= kOverlayCount || m_overlays[id].activations == 0) return;
  if (--m_overlays[id].activations != 0) return;
  // The last release drops the overlay's pending state, so a later activation starts without old
  // rectangles.
  m_overlays[id].invalidRects.clear();
  m_overlays[id].viewRectsPending = false;
  m_activeOverlays &= ~(1u << id);
  m_invalidOverlays &= ~(1u << id);
}

void ZaGsBaseVectorizeDevice::registerOverlay(ZaGsViewImpl* view, const ZaGsModel* model) {
  const ZaGsOverlayId id = gsModelOverlay(model);
  if (view) view->activateOverlay(id);
  // Has to be read before activateOverlay() sets the bit. Only a first activation marks the whole
  // overlay invalid and calls the hook.
  const bool wasActive = (m_activeOverlays & (1u << id)) != 0;
  activateOverlay(id);
  if (wasActive) return;
  m_invalidOverlays |= 1u << id;
  onOverlayActivated(id);
}

void ZaGsBaseVectorizeDevice::unregisterOverlay(ZaGsViewImpl* view, const ZaGsModel* model) {
  // The id is worked out anew, so it must come out as it did on registering; otherwise another
  // overlay's count is lowered.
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
  // Once the whole device is invalid, a rectangle adds nothing.
  if (m_wholeInvalid || overlayMask == 0) return;
  if (!supportPartialUpdate()) {
    invalidateOverlays(overlayMask);
    return;
  }
  const ZaGsDCRect out = normalizedOutput();
  // Both rectangles are put in min/max order, 600..0 becoming 0..600, because the clipping and the
  // emptiness test rely on it.
  ZaGsDCRect r = normalizedRect(rect);
  r = {std::max(r.m_minX, out.m_minX), std::max(r.m_minY, out.m_minY), std::min(r.m_maxX, out.m_maxX),
       std::min(r.m_maxY, out.m_maxY)};
  if (r.m_minX > r.m_maxX || r.m_minY > r.m_maxY) return;
  // A rectangle that covers the whole output is recorded as mask bits instead of being listed.
  if (r.m_minX == out.m_minX && r.m_minY == out.m_minY && r.m_maxX == out.m_maxX && r.m_maxY == out.m_maxY) {
    invalidateOverlays(overlayMask);
    return;
  }
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    const std::uint32_t bit = 1u << id;
    // Inactive overlays collect no rectangles, and one already wholly invalid needs none.
    if ((overlayMask & m_activeOverlays & bit) && !(m_invalidOverlays & bit)) addInvalidRect(m_overlays[id].invalidRects, r);
  }
  m_valid = false;
}

std::uint32_t ZaGsBaseVectorizeDevice::isOverlayRequireUpdate(ZaGsOverlayId id) const {
  if (id >= kOverlayCount) return 0;
  // 2 stands for the whole overlay, 1 for its listed rectangles only. Rectangles still waiting in
  // the views are not counted.
  if (m_invalidOverlays & (1u << id)) return 2;
  return (m_activeOverlays & (1u << id)) && !m_overlays[id].invalidRects.empty() ? 1 : 0;
}

void ZaGsBaseVectorizeDevice::invalidate(const ZaGsViewImpl* view, const ZaGsDCRect& rect) {
  if (view) invalidate(view->activeOverlays(), rect);
  else invalidate(rect);
}

void ZaGsBaseVectorizeDevice::invalidate(const ZaGsModel* model, const ZaGsDCRect& rect) {
  invalidate(1u << gsModelOverlay(model), rect);
}

const std::vector<ZaGsDCRect>* ZaGsBaseVectorizeDevice::invalidRects(ZaGsOverlayId id) {
  if (id >= kOverlayCount) throw ZaError_InvalidIndex();
  if (!(m_activeOverlays & (1u << id))) return nullptr;
  if (m_overlays[id].viewRectsPending) collectInvalidRectsFromVports(id);
  // Points at the device's own list, so later invalidating or clearing changes what the caller
  // sees.
  return &m_overlays[id].invalidRects;
}

void ZaGsBaseVectorizeDevice::markViewRectsPending(ZaGsOverlayId id) {
  if (id < kOverlayCount && (m_activeOverlays & (1u << id))) m_overlays[id].viewRectsPending = true;
}

/// The views' rectangles become the overlay's list, the device's own
/// rectangles merged into them; the views' lists are emptied.
void ZaGsBaseVectorizeDevice::collectInvalidRectsFromVports(ZaGsOverlayId id) {
  std::vector<ZaGsDCRect> collected;
  for (ZaGsBaseVectorizeView* view : m_views) {
    if (!(view->activeOverlays() & (1u << id))) continue;
    std::vector<ZaGsDCRect>* rects = view->overlayInvalidRects(id);
    if (!rects || rects->empty()) continue;
    collected.insert(collected.end(), rects->begin(), rects->end());
    rects->clear();
  }
  OverlayData& data = m_overlays[id];
  // Cleared even when the views had nothing, so they are not asked again until marked.
  data.viewRectsPending = false;
  if (collected.empty()) return;
  for (const ZaGsDCRect& own : data.invalidRects) addInvalidRect(collected, own);
  data.invalidRects.swap(collected);
}

void ZaGsBaseVectorizeDevice::getInvalidRectsFromVports(std::uint32_t overlayMask) {
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id)
    if ((overlayMask & m_activeOverlays & (1u << id)) && m_overlays[id].viewRectsPending) collectInvalidRectsFromVports(id);
}

bool ZaGsBaseVectorizeDevice::hasInvalidRects(std::uint32_t overlayMask) const {
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    const OverlayData& data = m_overlays[id];
    // A pending overlay counts as having rectangles, although collecting them may find none.
    if ((overlayMask & m_activeOverlays & (1u << id)) && (!data.invalidRects.empty() || data.viewRectsPending)) return true;
  }
  return false;
}

bool ZaGsBaseVectorizeDevice::containsInvalidRects(const ZaGsBaseVectorizeView& view, bool noRectsResult,
                                                   std::uint32_t overlayMask) const {
  bool rectsSeen = false;
  ZaGsDCRect screen;
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    const std::uint32_t bit = 1u << id;
    if (!(overlayMask & m_activeOverlays & bit)) continue;
    // Only the device's lists are read, so pending view rectangles count only once collected, for
    // example by getInvalidRectsFromVports().
    const std::vector<ZaGsDCRect>& rects = m_overlays[id].invalidRects;
    if (rects.empty()) {
      if ((m_invalidOverlays & bit) && view.isViewportOnScreen()) return true;
      continue;
    }
    if (!rectsSeen) view.screenRectNorm(screen);
    rectsSeen = true;
    for (const ZaGsDCRect& r : rects)
      if (std::max(r.m_minX, screen.m_minX) <= std::min(r.m_maxX, screen.m_maxX) &&
          std::max(r.m_minY, screen.m_minY) <= std::min(r.m_maxY, screen.m_maxY))
        return true;
  }
  // noRectsResult matters only when no selected overlay had a rectangle; if some had and all
  // missed the view, the answer is false.
  return !rectsSeen && noRectsResult;
}

// *rect becomes the box around all the rectangles found and is left untouched when the result is
// false.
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
  for (ZaGsOverlayId id = 0; id < kOverlayCount; ++id) {
    if (!(overlayMask & m_activeOverlays & (1u << id))) continue;
    // m_invalidOverlays keeps its bits, so an overlay marked wholly invalid stays so.
    m_overlays[id].invalidRects.clear();
    m_overlays[id].viewRectsPending = false;
  }
}
