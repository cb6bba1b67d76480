#include "GsBaseVectorizeView.h"

#include <algorithm>
#include <exception>
#include <new>

#include "GsBaseVectorizeDevice.h"
#include "GsLayerProbeTraits.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaError.h"

ZaGsBaseVectorizeView::~ZaGsBaseVectorizeView() {
  if (m_device) m_device->eraseView(this);
}

bool ZaGsBaseVectorizeView::add(ZaGiDrawable* drawable) {
  if (!drawable) return false;
  m_drawables.emplace_back(drawable);
  invalidate();
  return true;
}

bool ZaGsBaseVectorizeView::erase(ZaGiDrawable* drawable) {
  auto it = std::find_if(m_drawables.begin(), m_drawables.end(),
                         [drawable](const ZaSmartPtr<ZaGiDrawable>& d) { return d.get() == drawable; });
  if (it == m_drawables.end()) return false;
  m_drawables.erase(it);
  invalidate();
  return true;
}

void ZaGsBaseVectorizeView::eraseAll() {
  if (m_drawables.empty()) return;
  m_drawables.clear();
  invalidate();
}

ZaGiDrawable* ZaGsBaseVectorizeView::rootDrawableAt(int i) const {
  if (i < 0 || i >= numRootDrawables()) throw ZaError_InvalidIndex();
  return m_drawables[std::size_t(i)].get();
}

void ZaGsBaseVectorizeView::show() {
  if (m_visible) return;
  m_visible = true;
  invalidate();
}

void ZaGsBaseVectorizeView::hide() {
  if (!m_visible) return;
  m_visible = false;
  if (m_device) m_device->invalidate();
}

bool ZaGsBaseVectorizeView::isViewportOnScreen() const {
  ZaGsDCRectDouble dc;
  getViewport(dc);
  if (dc.m_maxX == dc.m_minX || dc.m_maxY == dc.m_minY) return false;
  if (!m_device) return true;
  ZaGsDCRect view, out;
  screenRectNorm(view);
  m_device->getSize(out);
  const auto [outMinX, outMaxX] = std::minmax(out.m_minX, out.m_maxX);
  const auto [outMinY, outMaxY] = std::minmax(out.m_minY, out.m_maxY);
  return view.m_minX <= outMaxX && view.m_maxX >= outMinX && view.m_minY <= outMaxY && view.m_maxY >= outMinY;
}

void ZaGsBaseVectorizeView::reportFailure(const ZaString& message) const {
  if (m_device && m_device->hostServices()) m_device->hostServices()->warning(message);
}

void ZaGsBaseVectorizeView::update() {
  for (const ZaSmartPtr<ZaGiDrawable>& drawable : m_drawables) {
    try {
      ZaGsLayerProbeTraits traits;
      drawable->setAttributes(&traits);
      if (isLayerVisible(traits.layer())) drawDrawable(*drawable);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const ZaError& e) {
      if (e.code() == eOutOfMemory) throw;
      reportFailure(e.description());
    } catch (const std::exception& e) {
      reportFailure(ZaString(e.what()));
    }
  }
  ZaGsDCRect rect;
  screenRectNorm(rect);
  if (m_device) m_device->invalidate(rect);
  setValid();
}
