#include "gs/GsBaseVectorizeDevice.h"

#include <algorithm>
#include <new>

#include "runtime/gi/GiContext.h"
#include "gs/GsAbstractViewPE.h"
#include "gs/GsBaseModule.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsDbRootLinkage.h"
#include "runtime/rx/ZaError.h"

ZaGsBaseVectorizeDevice::ZaGsBaseVectorizeDevice() { activateOverlay(0); }

ZaGsBaseVectorizeDevice::~ZaGsBaseVectorizeDevice() {
  for (ZaGsBaseVectorizeView* view : m_views) {
    view->registerHolderOverlays(false);
    view->setDevice(nullptr);
  }
}

void ZaGsBaseVectorizeDevice::setModule(ZaGsBaseModule* module) {
  if (module == m_module) return;
  m_moduleRef = ZaRxObjectPtr(module);
  m_module = module;
}

ZaSmartPtr<ZaGsView> ZaGsBaseVectorizeDevice::createView() {
  if (!m_module) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaGsView> view = m_module->createView();
  if (auto* vectorize = dynamic_cast<ZaGsBaseVectorizeView*>(view.get())) addView(vectorize);
  return view;
}

void ZaGsBaseVectorizeDevice::onSize(const ZaGsDCRect& outputRect) {
  m_outputRect = outputRect;
  for (ZaGsBaseVectorizeView* view : m_views) {
    view->setViewport(outputRect);
    view->setInversion(outputRect.m_maxX < outputRect.m_minX, outputRect.m_maxY < outputRect.m_minY);
  }
  invalidate();
}

void ZaGsBaseVectorizeDevice::getSize(ZaGsDCRect& outputRect) const { outputRect = m_outputRect; }

namespace zags_device_size {
std::int64_t extent(std::int64_t a, std::int64_t b) {
  const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
  std::int64_t d = 0;
  if (__builtin_sub_overflow(hi, lo, &d)) throw ZaError(eArithmeticOverflow);
  return d;
}
}  // namespace zags_device_size

std::int64_t ZaGsBaseVectorizeDevice::width() const {
  return zags_device_size::extent(m_outputRect.m_minX, m_outputRect.m_maxX);
}
std::int64_t ZaGsBaseVectorizeDevice::height() const {
  return zags_device_size::extent(m_outputRect.m_minY, m_outputRect.m_maxY);
}
std::int64_t ZaGsBaseVectorizeDevice::hOffset() const { return std::min(m_outputRect.m_minX, m_outputRect.m_maxX); }
std::int64_t ZaGsBaseVectorizeDevice::vOffset() const { return std::min(m_outputRect.m_minY, m_outputRect.m_maxY); }

// The database classes may come after the graphics module, and a device
// may be made without it: the links to them and the views' view protocol
// are made once both sides exist.
void ZaGsBaseVectorizeDevice::setUserGiContext(ZaGiContext* context) {
  ZaGsDbRootLinkage::initialize();
  zagsAttachAbstractViewPE();
  m_context = context;
  for (ZaGsBaseVectorizeView* view : m_views) view->setUserGiContext(context);
}

namespace zags_device_views {
constexpr std::uint32_t kClientSuppliesId = 0x8;
}

// Views of one device draw with different local viewport ids, so that what
// is kept per viewport (by the drawables too) is not shared between them.
void ZaGsBaseVectorizeDevice::numberView(ZaGsBaseVectorizeView& view) {
  if (view.clientViewportFlags() & zags_device_views::kClientSuppliesId) return;
  if (m_freeLocalViewportIds.empty()) {
    view.setLocalViewportId(m_nextLocalViewportId++);
    return;
  }
  view.setLocalViewportId(m_freeLocalViewportIds.back());
  m_freeLocalViewportIds.pop_back();
}

void ZaGsBaseVectorizeDevice::giveBackViewNumber(const ZaGsBaseVectorizeView& view) {
  if (view.clientViewportFlags() & zags_device_views::kClientSuppliesId) return;
  if (view.localViewportId() + 1 == m_nextLocalViewportId) --m_nextLocalViewportId;
  else m_freeLocalViewportIds.push_back(view.localViewportId());
}

void ZaGsBaseVectorizeDevice::addView(ZaGsBaseVectorizeView* view) {
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  numberView(*view);
  view->setDevice(this);
  view->registerHolderOverlays(true);
  view->setAttachedToDevice(true);
  m_views.push_back(view);
  m_valid = false;
  onViewAdded(view);
}

void ZaGsBaseVectorizeDevice::onViewAdded(ZaGsBaseVectorizeView* view) {
  constexpr std::uint32_t kHelperView = 0x4;
  if (!(view->clientViewportFlags() & kHelperView)) {
    if (m_wholeInvalid)
      view->invalidate();
    else
      view->setViewport(m_outputRect);
  }
  view->setUserGiContext(m_context);
}

ZaGsViewImpl* ZaGsBaseVectorizeDevice::viewImplAt(int i) { return viewAt(i); }

const ZaGsViewImpl* ZaGsBaseVectorizeDevice::viewImplAt(int i) const { return viewAt(i); }

void ZaGsBaseVectorizeDevice::invalidateRegion(const ZaGiPathNode& path) {
  if (m_wholeInvalid) return;
  for (ZaGsBaseVectorizeView* view : m_views) view->invalidateRegion(path);
}

bool ZaGsBaseVectorizeDevice::eraseView(ZaGsBaseVectorizeView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return false;
  giveBackViewNumber(*view);
  view->registerHolderOverlays(false);
  view->setDevice(nullptr);
  m_views.erase(it);
  invalidate();
  return true;
}

ZaGsBaseVectorizeView* ZaGsBaseVectorizeDevice::rootView() const {
  for (ZaGsBaseVectorizeView* view : m_views) {
    const std::uint32_t flags = view->clientViewportFlags();
    if (flags & 0x2) return view;
    if (!(flags & 0x1)) return nullptr;
  }
  return nullptr;
}

ZaGsBaseVectorizeView* ZaGsBaseVectorizeDevice::viewAt(int i) const {
  if (i < 0) throw ZaError_InvalidIndex();
  return i < numViews() ? m_views[std::size_t(i)] : nullptr;
}

void ZaGsBaseVectorizeDevice::invalidate() {
  m_valid = false;
  m_wholeInvalid = true;
  clearInvalidRects(0x1FFF);
  for (ZaGsBaseVectorizeView* view : m_views) view->invalidate();
}

void ZaGsBaseVectorizeDevice::invalidate(const ZaGsDCRect& rect) { invalidate(0x1FFF, rect); }

bool ZaGsBaseVectorizeDevice::regenAbort() const { return m_context && m_context->regenAbort(); }

/// The views to draw are chosen before any is drawn, so that the area one
/// view redraws does not make its neighbours invalid.
void ZaGsBaseVectorizeDevice::updateViews() {
  std::vector<ZaGsBaseVectorizeView*> invalid;
  for (ZaGsBaseVectorizeView* view : m_views)
    if (view->isVisible() && view->isViewportOnScreen() && !view->isValid()) invalid.push_back(view);
  for (ZaGsBaseVectorizeView* view : invalid) {
    if (regenAbort()) return;
    view->update();
  }
}

void ZaGsBaseVectorizeDevice::updateGeometry() {
  std::vector<ZaGsBaseVectorizeView*> invalid;
  for (ZaGsBaseVectorizeView* view : m_views) {
    if (regenAbort()) break;
    if (view->isVisible() && !view->isValid()) invalid.push_back(view);
  }
  for (ZaGsBaseVectorizeView* view : invalid) view->updateGeometry();
  getInvalidRectsFromVports(0x1FFF);
}

void ZaGsBaseVectorizeDevice::gatherInvalidRects(ZaGsDCRect* updatedRect) const {
  if (!updatedRect) return;
  if (m_wholeInvalid || m_invalidOverlays != 0 || !mergeInvalidRects(updatedRect, 0x1FFF))
    *updatedRect = normalizedOutput();
}

void ZaGsBaseVectorizeDevice::update(ZaGsDCRect* updatedRect) {
  try {
    updateViews();
    getInvalidRectsFromVports(0x1FFF);
    if (regenAbort()) return;
    gatherInvalidRects(updatedRect);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const ZaError& e) {
    if (e.code() == eOutOfMemory) throw;
  } catch (const std::exception&) {
  }
  clearInvalidRects(0x1FFF);
  m_invalidOverlays = 0;
  m_wholeInvalid = false;
  m_valid = true;
}

void ZaGsBaseVectorizeDevice::setLogicalPalette(const std::uint32_t* colors, int count) {
  std::vector<std::uint32_t> palette;
  if (colors && count > 0) palette.assign(colors, colors + count);
  if (palette == m_palette) return;
  m_palette.swap(palette);
  invalidate();
}

const std::uint32_t* ZaGsBaseVectorizeDevice::getLogicalPalette(int& count) const {
  count = int(m_palette.size());
  return m_palette.empty() ? nullptr : m_palette.data();
}

void ZaGsBaseVectorizeDevice::setBackgroundColor(std::uint32_t color) {
  if (color == m_background) return;
  m_background = color;
  invalidate();
}

namespace zags_device_views {
ZaGsBaseVectorizeView* asVectorizeView(ZaGsView* view) {
  auto* v = dynamic_cast<ZaGsBaseVectorizeView*>(view);
  if (!v) throw ZaError(eInvalidInput);
  return v;
}
}  // namespace zags_device_views

void ZaGsBaseVectorizeDevice::addView(ZaGsView* view) { addView(zags_device_views::asVectorizeView(view)); }

void ZaGsBaseVectorizeDevice::insertView(int index, ZaGsView* view) {
  ZaGsBaseVectorizeView* v = zags_device_views::asVectorizeView(view);
  if (index < 0 || index >= numViews()) return addView(v);
  if (std::find(m_views.begin(), m_views.end(), v) != m_views.end()) return;
  addView(v);
  m_views.pop_back();
  m_views.insert(m_views.begin() + index, v);
}

bool ZaGsBaseVectorizeDevice::eraseView(ZaGsView* view) {
  auto* v = dynamic_cast<ZaGsBaseVectorizeView*>(view);
  return v && eraseView(v);
}

bool ZaGsBaseVectorizeDevice::eraseView(int index) {
  if (index < 0 || index >= numViews()) return false;
  return eraseView(m_views[std::size_t(index)]);
}

void ZaGsBaseVectorizeDevice::eraseAllViews() {
  while (!m_views.empty()) eraseView(m_views.back());
}
