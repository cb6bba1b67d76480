#include "gs/GsBaseVectorizeView.h"

#include <algorithm>

#include "runtime/gi/GiContext.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizer.h"
#include "gs/GsDrawableListScopes.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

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
    m_view.setVectThreadIndex(m_vectorizer, false, -1);
    m_view.releaseVectorizer(m_vectorizer);
  }
  /// Numbers the vectorizer from the device's counter.
  void numberFromDevice() {
    if (m_vectorizer) m_view.setVectThreadIndex(m_vectorizer, true, -1);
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

/// A device that is valid when the scope opens is valid again when it
/// closes, whatever the work on the way invalidated.
class DeviceValidState {
 public:
  explicit DeviceValidState(ZaGsBaseVectorizeDevice* device) : m_device(device && device->isValid() ? device : nullptr) {}
  ~DeviceValidState() {
    if (m_device) m_device->restoreValid();
  }
  DeviceValidState(const DeviceValidState&) = delete;
  DeviceValidState& operator=(const DeviceValidState&) = delete;

 private:
  ZaGsBaseVectorizeDevice* m_device;
};
}  // namespace za_gs_vectorize_view_detail

namespace za_gs_vectorize_view_detail {
/// Both corners ordered, then cut to the screen rectangle.
ZaGsDCRect clippedRect(const ZaGsDCRect& r, const ZaGsDCRect& screen) {
  const auto [x0, x1] = std::minmax(r.m_minX, r.m_maxX);
  const auto [y0, y1] = std::minmax(r.m_minY, r.m_maxY);
  return {std::max(x0, screen.m_minX), std::max(y0, screen.m_minY), std::min(x1, screen.m_maxX),
          std::min(y1, screen.m_maxY)};
}

bool sameDcRect(const ZaGsDCRect& a, const ZaGsDCRect& b) {
  return a.m_minX == b.m_minX && a.m_minY == b.m_minY && a.m_maxX == b.m_maxX && a.m_maxY == b.m_maxY;
}
}  // namespace za_gs_vectorize_view_detail

using namespace za_gs_vectorize_view_detail;

bool ZaGsBaseVectorizeView::deviceUsesCullingVolumes() const { return m_device && m_device->useCullingVolumes(); }

const ZaGsViewImpl* ZaGsBaseVectorizeView::deviceRootView() const { return m_device ? m_device->rootView() : nullptr; }

ZaGsDevice* ZaGsBaseVectorizeView::device() const { return m_device; }

ZaGsBaseVectorizeView::~ZaGsBaseVectorizeView() {
  if (m_device) m_device->eraseView(this);
}

bool ZaGsBaseVectorizeView::add(ZaGiDrawable* drawable) {
  if (!drawable) return false;
  DrawableHolder holder;
  if (drawable->isPersistent() && drawable->id()) holder.drawableId = drawable->id();
  else holder.drawable = drawable;
  m_drawables.push_back(std::move(holder));
  if (m_device) m_device->registerOverlay(this, nullptr);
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
    if (known.isValid()) invalidate(known.extents, known.lineweight);
    if (m_device) m_device->unregisterOverlay(this, nullptr);
    m_drawables.erase(std::next(it).base());
    return true;
  }
  return false;
}

void ZaGsBaseVectorizeView::eraseAll() {
  while (!m_drawables.empty()) {
    if (m_device) m_device->unregisterOverlay(this, nullptr);
    m_drawables.pop_back();
  }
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

void ZaGsBaseVectorizeView::registerHolderOverlays(bool on) {
  if (!m_device) return;
  for (std::size_t i = 0; i < m_drawables.size(); ++i) {
    if (on) m_device->registerOverlay(this, nullptr);
    else m_device->unregisterOverlay(this, nullptr);
  }
}

void ZaGsBaseVectorizeView::setUserGiContext(ZaGiContext* context) {
  const bool changed = context != userGiContext();
  ZaGsViewImpl::setUserGiContext(context);
  if (!changed) return;
  constexpr std::uint32_t kHelperView = 0x4;
  if ((clientViewportFlags() & kHelperView) && (!m_device || m_device->isValid())) return;
  invalidate();
}

void ZaGsBaseVectorizeView::invalidate() {
  if (viewFlags() & kInvalid) return;
  if (m_device) {
    ZaGsDCRect screen;
    screenRectNorm(screen);
    m_device->invalidate(screen);
  }
  ZaGsViewImpl::invalidate();
  clearInvalidRects(kAllOverlays);
}

void ZaGsBaseVectorizeView::invalidate(const ZaGsDCRect& rect) {
  if (viewFlags() & kInvalid) return;
  ZaGsDCRect screen;
  screenRectNorm(screen);
  const ZaGsDCRect r = clippedRect(rect, screen);
  // A rectangle off the view leaves the device alone: the device would
  // order the corners of an empty rectangle into one that covers it all.
  const bool empty = r.m_minX > r.m_maxX || r.m_minY > r.m_maxY;
  if (m_device && m_device->supportPartialScreenUpdate()) {
    if (!empty) m_device->invalidate(r);
  } else {
    ZaGsViewImpl::invalidate();
  }
  clearInvalidRects(kAllOverlays);
}

void ZaGsBaseVectorizeView::invalidate(const ZaGeExtents3d& extents, int lineweight) {
  if (viewFlags() & kInvalid) return;
  if (!m_device || !ZaGsUpdateExtents{extents, lineweight}.isValid()) {
    invalidate();
    return;
  }
  ZaGsDCRect rect, screen;
  const std::uint32_t overlay = extentsToPixels(rect, extents, lineweight);
  if (overlay == 0xFFFFFFFFu) return;
  screenRectNorm(screen);
  rect = clippedRect(rect, screen);
  if (rect.m_minX > rect.m_maxX || rect.m_minY > rect.m_maxY) return;
  if (clientViewportFlags() & 0x7) m_device->invalidate(1u << overlay, rect);
  else addInvalidRectThisView(overlay, rect, screen);
}

void ZaGsBaseVectorizeView::addInvalidRectThisView(std::uint32_t overlay, const ZaGsDCRect& rect,
                                                   const ZaGsDCRect& screenRect) {
  if (!m_device) return;
  if (sameDcRect(rect, screenRect) || !m_device->supportPartialUpdate()) {
    m_device->invalidate(1u << overlay, rect);
    return;
  }
  const std::uint32_t mask = (1u << overlay) & activeOverlays() & ~m_device->invalidOverlays();
  for (std::uint32_t id = 0; id < kMaxOverlays; ++id) {
    if (!(mask & (1u << id))) continue;
    addInvalidRect(*overlayInvalidRects(id), rect);
    m_device->markViewRectsPending(id);
  }
}

std::vector<ZaGsDCRect> ZaGsBaseVectorizeView::invalidRects(std::uint32_t overlay) const {
  std::vector<ZaGsDCRect> result;
  const std::vector<ZaGsDCRect>* rects = m_device ? m_device->invalidRects(overlay) : nullptr;
  if (!rects) return result;
  ZaGsDCRect screen;
  screenRectNorm(screen);
  for (const ZaGsDCRect& r : *rects) {
    const ZaGsDCRect c = clippedRect(r, screen);
    if (c.m_minX <= c.m_maxX && c.m_minY <= c.m_maxY) result.push_back(c);
  }
  return result;
}

bool ZaGsBaseVectorizeView::isValid() const {
  if (!ZaGsViewImpl::isValid()) return false;
  if (m_device && m_device->isWholeInvalid()) return false;
  if (hasInvalidRects(activeOverlays())) return false;
  return !(m_device && m_device->containsInvalidRects(*this, false, activeOverlays()));
}

ZaGsBaseVectorizer* ZaGsBaseVectorizeView::getVectorizer(bool) { return nullptr; }

void ZaGsBaseVectorizeView::releaseVectorizer(ZaGsBaseVectorizer*) {}

void ZaGsBaseVectorizeView::setVectThreadIndex(ZaGsBaseVectorizer* vectorizer, bool acquire, int index) {
  if (acquire) {
    if (index >= 0) vectorizer->setThreadIndex(std::uint32_t(index));
    else vectorizer->setThreadIndex(m_device ? std::uint32_t(m_device->vectThreadCounter().fetch_add(1)) : 0u);
    return;
  }
  vectorizer->setThreadIndex(0);
  if (m_device && !m_device->isParallelDisplayRunning()) m_device->vectThreadCounter().store(0);
}

void ZaGsBaseVectorizeView::updateGeometryByDevice() {
  if (m_device) m_device->updateGeometry();
}

void ZaGsBaseVectorizeView::update() {
  VectorizerAutoPtr vectorizer(*this, true);
  vectorizer.numberFromDevice();
  if (vectorizer.get()) updateWithVectorizer(*vectorizer.get());
  else setValid();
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

void ZaGsBaseVectorizeView::updateGeometry() {
  VectorizerAutoPtr vectorizer(*this, false);
  if (!vectorizer.get()) return;
  VectorizationBrackets brackets(*vectorizer.get(), ZaGsBaseVectorizer::kGeometryUpdate);
  vectorizer.get()->updateExtents(true);
}

void ZaGsBaseVectorizeView::updateScreen() {
  VectorizerAutoPtr vectorizer(*this, true);
  vectorizer.numberFromDevice();
  if (!vectorizer.get()) return;
  VectorizationBrackets brackets(*vectorizer.get(), ZaGsBaseVectorizer::kScreenUpdate);
  vectorizer.get()->loadViewport();
  vectorizer.get()->display(false);
  vectorizer.get()->drawViewportFrame();
}

bool ZaGsBaseVectorizeView::viewExtents(ZaGeBoundBlock3d& extents) {
  if (m_device && !m_device->isValid() && m_device->supportPartialUpdate()) updateGeometryByDevice();
  DrawableHolderHelper modelContentOnly(*this);
  DeviceValidState deviceState(m_device);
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

// Only a cache model knows where an entity inside a holder was drawn; a
// holder without one (all of them while the cache is off) yields nothing,
// and the whole view is not redrawn for a guess.
void ZaGsBaseVectorizeView::invalidateRegion(const ZaGiPathNode&) {}

// Several vectorizers are asked for only when the device's client wants a
// multi-threaded regeneration; the device's properties may cap them.
int zagsRegenVectorizerCount(ZaGsBaseVectorizeDevice* device) {
  if (!device || !(device->updateFlags() & ZaGsBaseVectorizeDevice::kMtRegen)) return 1;
  const ZaRxObjectPtr properties = device->properties();
  auto* dictionary = dynamic_cast<ZaRxDictionary*>(properties.get());
  if (!dictionary || !dictionary->has(ZaString(L"MaxRegenThreads"))) return 4;
  const ZaRxObjectPtr entry = dictionary->getAt(ZaString(L"MaxRegenThreads"));
  auto* value = dynamic_cast<ZaRxVariant*>(entry.get());
  if (!value) throw ZaError_NotThatKindOfClass(entry ? entry->isA() : nullptr, ZaRxVariant::desc());
  return value->getUInt16();
}
