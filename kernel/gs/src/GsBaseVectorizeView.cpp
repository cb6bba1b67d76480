#include "GsBaseVectorizeView.h"

#include <algorithm>
#include <exception>
#include <new>

#include "GiContext.h"
#include "GsBaseVectorizeDevice.h"
#include "GsBaseVectorizer.h"
#include "GsDrawableListScopes.h"
#include "GsLayerProbeTraits.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaError.h"
#include "ZaGeBoundBlock3d.h"

const ZaGsUpdateExtents ZaGsUpdateExtents::kInvalid{};

bool ZaGsUpdateExtents::isValid() const {
  const ZaGePoint3d &lo = extents.minPoint(), &hi = extents.maxPoint();
  return hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z;
}

namespace za_gs_vectorize_view_detail {
/// Lends a view's vectorizer for one operation and gives it back on every
/// exit.
class VectorizerAutoPtr {
 public:
  VectorizerAutoPtr(ZaGsBaseVectorizeView& view, bool forDisplay)
      : m_view(view), m_vectorizer(view.getVectorizer(forDisplay)) {}
  ~VectorizerAutoPtr() {
    if (!m_vectorizer) return;
    m_vectorizer->setThreadIndex(0);
    m_view.releaseVectorizer(m_vectorizer);
  }
  VectorizerAutoPtr(const VectorizerAutoPtr&) = delete;
  VectorizerAutoPtr& operator=(const VectorizerAutoPtr&) = delete;
  ZaGsBaseVectorizer* get() const { return m_vectorizer; }

 private:
  ZaGsBaseVectorizeView& m_view;
  ZaGsBaseVectorizer* m_vectorizer;
};

/// One pass of view vectorization with the pass flags set, undone on every
/// exit.
class VectorizationBrackets {
 public:
  VectorizationBrackets(ZaGsBaseVectorizer& v, std::uint32_t passFlags) : m_v(v), m_saved(v.passFlags()) {
    m_v.setPassFlags(passFlags);
    m_v.beginViewVectorization();
  }
  ~VectorizationBrackets() {
    m_v.endViewVectorization();
    m_v.setPassFlags(m_saved);
  }
  VectorizationBrackets(const VectorizationBrackets&) = delete;
  VectorizationBrackets& operator=(const VectorizationBrackets&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  std::uint32_t m_saved;
};
}  // namespace za_gs_vectorize_view_detail

using namespace za_gs_vectorize_view_detail;

ZaGsBaseVectorizeView::~ZaGsBaseVectorizeView() {
  if (m_device) m_device->eraseView(this);
}

bool ZaGsBaseVectorizeView::add(ZaGiDrawable* drawable) {
  if (!drawable) return false;
  DrawableHolder holder;
  if (drawable->isPersistent() && drawable->id()) holder.drawableId = drawable->id();
  else holder.drawable = drawable;
  m_drawables.push_back(std::move(holder));
  invalidate();
  return true;
}

ZaSmartPtr<ZaGiDrawable> ZaGsBaseVectorizeView::drawableAt(const DrawableHolder& holder) const {
  if (!holder.drawable.isNull() || !holder.drawableId) return holder.drawable;
  ZaGiContext* context = userGiContext();
  return context ? context->openDrawable(holder.drawableId) : ZaSmartPtr<ZaGiDrawable>();
}

bool ZaGsBaseVectorizeView::erase(ZaGiDrawable* drawable) {
  if (!drawable) return false;
  const bool persistent = drawable->isPersistent() && drawable->id();
  for (auto it = m_drawables.rbegin(); it != m_drawables.rend(); ++it) {
    const bool match = persistent ? it->drawableId == drawable->id() : it->drawable.get() == drawable;
    if (!match) continue;
    const ZaGsUpdateExtents known = it->knownExtents;
    m_drawables.erase(std::next(it).base());
    invalidate(known.extents, known.lineweight);
    return true;
  }
  return false;
}

void ZaGsBaseVectorizeView::eraseAll() {
  if (m_drawables.empty()) return;
  m_drawables.clear();
  invalidate();
}

ZaGiDrawable* ZaGsBaseVectorizeView::rootDrawableAt(int i) const {
  if (i < 0 || i >= numRootDrawables()) throw ZaError_InvalidIndex();
  return m_drawables[std::size_t(i)].drawable.get();
}

ZaSmartPtr<ZaGiDrawable> ZaGsBaseVectorizeView::rootDrawable(int i) const {
  if (i < 0 || i >= numRootDrawables()) throw ZaError_InvalidIndex();
  return drawableAt(m_drawables[std::size_t(i)]);
}

ZaDbStub* ZaGsBaseVectorizeView::rootDrawableIdAt(int i) const {
  if (i < 0 || i >= numRootDrawables()) throw ZaError_InvalidIndex();
  return m_drawables[std::size_t(i)].drawableId;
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

void ZaGsBaseVectorizeView::reportDrawableFailure(const ZaString& message) const { reportFailure(message); }

void ZaGsBaseVectorizeView::invalidate(const ZaGeExtents3d& extents, int lineweight) {
  const ZaGsUpdateExtents known{extents, lineweight};
  if (!m_device || !known.isValid()) {
    invalidate();
    return;
  }
  ZaGsDCRect rect, screen;
  if (extentsToPixels(rect, extents, lineweight) == 0xFFFFFFFFu) return;
  screenRectNorm(screen);
  rect.m_minX = std::max(rect.m_minX, screen.m_minX), rect.m_minY = std::max(rect.m_minY, screen.m_minY);
  rect.m_maxX = std::min(rect.m_maxX, screen.m_maxX), rect.m_maxY = std::min(rect.m_maxY, screen.m_maxY);
  if (rect.m_minX > rect.m_maxX || rect.m_minY > rect.m_maxY) return;
  m_device->invalidate(rect);
}

ZaGsBaseVectorizer* ZaGsBaseVectorizeView::getVectorizer(bool) { return nullptr; }

void ZaGsBaseVectorizeView::releaseVectorizer(ZaGsBaseVectorizer*) {}

void ZaGsBaseVectorizeView::update() {
  VectorizerAutoPtr vectorizer(*this, true);
  if (vectorizer.get()) updateWithVectorizer(*vectorizer.get());
  else updateWithoutVectorizer();
  ZaGsDCRect rect;
  screenRectNorm(rect);
  if (m_device) m_device->invalidate(rect);
}

void ZaGsBaseVectorizeView::updateWithVectorizer(ZaGsBaseVectorizer& vectorizer) {
  {
    VectorizationBrackets brackets(vectorizer, ZaGsBaseVectorizer::kGeometryUpdate | ZaGsBaseVectorizer::kScreenUpdate);
    vectorizer.updateViewport();
  }
  if (!vectorizer.regenAbort()) setValid();
}

void ZaGsBaseVectorizeView::updateWithoutVectorizer() {
  for (const DrawableHolder& holder : m_drawables) {
    try {
      ZaSmartPtr<ZaGiDrawable> drawable = drawableAt(holder);
      if (drawable.isNull()) continue;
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
  setValid();
}

void ZaGsBaseVectorizeView::updateGeometry() {
  VectorizerAutoPtr vectorizer(*this, false);
  if (!vectorizer.get()) return;
  VectorizationBrackets brackets(*vectorizer.get(), ZaGsBaseVectorizer::kGeometryUpdate);
  vectorizer.get()->updateExtents(true);
}

void ZaGsBaseVectorizeView::updateScreen() {
  VectorizerAutoPtr vectorizer(*this, true);
  if (!vectorizer.get()) return;
  VectorizationBrackets brackets(*vectorizer.get(), ZaGsBaseVectorizer::kScreenUpdate);
  vectorizer.get()->loadViewport();
  vectorizer.get()->display(false);
  vectorizer.get()->drawViewportFrame();
}

bool ZaGsBaseVectorizeView::viewExtents(ZaGeBoundBlock3d& extents) {
  DrawableHolderHelper modelContentOnly(*this);
  VectorizerAutoPtr vectorizer(*this, false);
  return vectorizer.get() && vectorizer.get()->doViewExtents(extents);
}

bool ZaGsBaseVectorizeView::sceneDept(double& front, double& back, std::uint32_t overlay) {
  ZaGeExtents3d e = invalidExtents();
  getExtents(overlay, e, false);
  if (!ZaGsUpdateExtents{e, 0}.isValid()) return false;
  VectorizerAutoPtr vectorizer(*this, false);
  if (!vectorizer.get()) return false;
  e.transformBy(vectorizer.get()->eyeToOutputTransform().inverse());
  front = e.maxPoint().z;
  back = e.minPoint().z;
  return true;
}
