// A view's overlays with the extents of their geometry and the rectangles
// waiting to be redrawn, and its border.
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_view_extents_detail {
// Touching bounds count as valid, so the box of a single point passes. Only a box inverted on some
// axis, such as the one invalidExtents() builds, or one holding NaN fails.
bool isValid(const ZaGeExtents3d& e) {
  const ZaGePoint3d &lo = e.minPoint(), &hi = e.maxPoint();
  return hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z;
}

// An invalid target is replaced rather than extended, which keeps the 1e20 marker corners out of
// the result. An invalid e leaves a valid target untouched.
void unite(ZaGeExtents3d& into, const ZaGeExtents3d& e) {
  if (!isValid(into)) into = e;
  else if (isValid(e)) into.addExt(e);
}
}  // namespace za_gs_view_extents_detail

ZaGeExtents3d ZaGsViewImpl::invalidExtents() {
  return ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
}

void ZaGsViewImpl::activateOverlay(std::uint32_t overlay) {
  if (overlay >= kMaxOverlays) throw ZaError_InvalidIndex();
  // Activations are counted, so nested users share the overlay and the bit is set by the first of
  // them.
  if (m_overlays[overlay].activations++ == 0) m_activeOverlays |= 1u << overlay;
}

void ZaGsViewImpl::releaseOverlay(std::uint32_t overlay) {
  if (overlay >= kMaxOverlays) throw ZaError_InvalidIndex();
  OverlayExtents& o = m_overlays[overlay];
  // A release without an activation is ignored, which keeps the unsigned count from wrapping. Only
  // the last release goes on to reset the overlay.
  if (o.activations == 0 || --o.activations != 0) return;
  m_activeOverlays &= ~(1u << overlay);
  o.extents = o.secondary = invalidExtents();
  o.invalidRects.clear();
}

// The result is null for an inactive overlay; otherwise it points at the view's own list, which
// releaseOverlay() and clearInvalidRects() empty.
std::vector<ZaGsDCRect>* ZaGsViewImpl::overlayInvalidRects(std::uint32_t overlay) {
  if (overlay >= kMaxOverlays) throw ZaError_InvalidIndex();
  return (m_activeOverlays & (1u << overlay)) ? &m_overlays[overlay].invalidRects : nullptr;
}

void ZaGsViewImpl::clearInvalidRects(std::uint32_t overlayMask) {
  for (std::uint32_t i = 0; i < kMaxOverlays; ++i)
    if (overlayMask & m_activeOverlays & (1u << i)) m_overlays[i].invalidRects.clear();
}

bool ZaGsViewImpl::hasInvalidRects(std::uint32_t overlayMask) const {
  for (std::uint32_t i = 0; i < kMaxOverlays; ++i)
    if ((overlayMask & m_activeOverlays & (1u << i)) && !m_overlays[i].invalidRects.empty()) return true;
  return false;
}

void ZaGsViewImpl::setExtents(std::uint32_t overlay, const ZaGeExtents3d& extents, bool add, bool alsoSecondary) {
  using namespace za_gs_view_extents_detail;
  // An index past the last overlay addresses all active ones, while a single inactive overlay
  // gives an empty mask and nothing is stored. With active bits 101, overlay 2 gives 100 and
  // overlay 1 gives 0.
  const std::uint32_t mask = overlay >= kMaxOverlays ? m_activeOverlays : (1u << overlay) & m_activeOverlays;
  for (std::uint32_t i = 0; i < kMaxOverlays; ++i) {
    if (!(mask & (1u << i))) continue;
    OverlayExtents& o = m_overlays[i];
    // Replacing takes even an invalid box as it is, so a caller can reset the extents this way.
    if (!add) o.extents = extents;
    else unite(o.extents, extents);
    if (alsoSecondary && !add) o.secondary = extents;
    else if (alsoSecondary) unite(o.secondary, extents);
  }
}

void ZaGsViewImpl::getExtents(std::uint32_t overlay, ZaGeExtents3d& extents, bool secondary) const {
  using namespace za_gs_view_extents_detail;
  if (overlay < kMaxOverlays) {
    const bool active = (m_activeOverlays & (1u << overlay)) != 0;
    extents = !active ? invalidExtents() : (secondary ? m_overlays[overlay].secondary : m_overlays[overlay].extents);
    return;
  }
  // Starting from the inverted box makes the first valid overlay replace it; with no valid overlay
  // the caller gets invalid extents back.
  ZaGeExtents3d all = invalidExtents();
  for (std::uint32_t i = 0; i < kMaxOverlays; ++i)
    if (m_activeOverlays & (1u << i)) unite(all, secondary ? m_overlays[i].secondary : m_overlays[i].extents);
  extents = all;
}

void ZaGsViewImpl::setViewportBorderVisibility(bool visible) {
  if (visible == m_borderVisible) return;
  m_borderVisible = visible;
  invalidate();
}

void ZaGsViewImpl::getViewportBorderProperties(std::uint32_t& color, int& width) const {
  color = m_borderColor;
  width = m_borderWidth;
}

void ZaGsViewImpl::setViewportBorderProperties(std::uint32_t color, int width) {
  if (color == m_borderColor && width == m_borderWidth) return;
  m_borderColor = color;
  m_borderWidth = width;
  // A hidden border needs no redraw; setViewportBorderVisibility() invalidates when it is shown
  // later.
  if (m_borderVisible) invalidate();
}
