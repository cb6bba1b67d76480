// Run-time classes of the root interfaces.
#include "runtime/gi/RxRootInterfaces.h"

#include "runtime/rx/ZaError.h"

#include <cmath>
#include <limits>

ZA_NO_CONS_DEFINE_MEMBERS(ZaFontServices, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModel, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsCache, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsSimpleParam, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsLight, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModule, ZaRxModule)
ZaSmartPtr<ZaGsDevice> ZaGsModule::createBitmapDevice() { return {}; }
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsDevice, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsView, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyleServices, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyleTable, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxThreadPoolService, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaCryptoServices, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPointCloudDatabaseReceiver, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOResponseReceiver, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIORequestHandler, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOService, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxPdfToRasterServices, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPdf2ImageConverter, ZaRxObject)

// TODO-INTEGRATION: waits for the reflection and small-services library;
// stand-ins, see the header.
ZA_NO_CONS_DEFINE_MEMBERS(ZaCryptoServicesImpl, ZaCryptoServices)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOServiceImpl, ZaAsyncIOService)

namespace {
// Halves away from zero; beyond the 64-bit range the nearest end of it. A
// value that is not a number becomes 0.
std::int64_t roundToPixel(double v) {
  using Limits = std::numeric_limits<std::int64_t>;
  if (std::isnan(v)) return 0;
  const double r = std::trunc(v >= 0.0 ? v + 0.5 : v - 0.5);
  if (r >= 9223372036854775808.0) return Limits::max();
  if (r < -9223372036854775808.0) return Limits::min();
  return static_cast<std::int64_t>(r);
}

ZaGsDCRect roundRect(const ZaGsDCRectDouble& r) {
  return {roundToPixel(r.m_minX), roundToPixel(r.m_minY), roundToPixel(r.m_maxX), roundToPixel(r.m_maxY)};
}

ZaGsDCRectDouble toDouble(const ZaGsDCRect& r) {
  return {double(r.m_minX), double(r.m_minY), double(r.m_maxX), double(r.m_maxY)};
}
}  // namespace

// Set before main runs.
const ZaPsPlotStyleData ZaPsPlotStyleData::kDefault = {
    ZaCmEntityColor(255, 255, 255), 1, false, 100, -1, -1, 31, 73, 4, 5, 0.0, -1.0};

void ZaGsDevice::onSize(const ZaGsDCRectDouble& outputRect) { onSize(roundRect(outputRect)); }

void ZaGsDevice::getSize(ZaGsDCRectDouble& outputRect) const {
  ZaGsDCRect r;
  getSize(r);
  outputRect = toDouble(r);
}

bool ZaGsDevice::isModelCompatible() const { return false; }
bool ZaGsDevice::saveDeviceState(ZaGsFiler*) const { return false; }
bool ZaGsDevice::loadDeviceState(ZaGsFiler*) { return false; }
void ZaGsDevice::getSnapShot(ZaSmartPtr<ZaGiRasterImage>&, const ZaGsDCRect&) const {}

void ZaGsView::setViewport(const ZaGsDCRectDouble& screenRect) { setViewport(roundRect(screenRect)); }

void ZaGsView::getViewport(ZaGsDCRectDouble& screenRect) const {
  ZaGsDCRect r;
  getViewport(r);
  screenRect = toDouble(r);
}

namespace {
[[noreturn]] void zaGsNoViewsHere() { throw ZaError(eNotImplementedYet); }
}  // namespace

ZaRxObjectPtr ZaGsDevice::properties() { return ZaRxObjectPtr(); }
ZaGiContext* ZaGsDevice::userGiContext() const { return nullptr; }
void ZaGsDevice::setUserGiContext(ZaGiContext*) {}
void ZaGsDevice::invalidate() {}
void ZaGsDevice::invalidate(const ZaGsDCRect&) {}
bool ZaGsDevice::isValid() const { return true; }
void ZaGsDevice::update(ZaGsDCRect*) {}
ZaSmartPtr<ZaGsView> ZaGsDevice::createView() { zaGsNoViewsHere(); }
void ZaGsDevice::addView(ZaGsView*) { zaGsNoViewsHere(); }
void ZaGsDevice::insertView(int, ZaGsView*) { zaGsNoViewsHere(); }
bool ZaGsDevice::eraseView(ZaGsView*) { return false; }
bool ZaGsDevice::eraseView(int) { return false; }
void ZaGsDevice::eraseAllViews() {}
int ZaGsDevice::numViews() const { return 0; }
ZaGsView* ZaGsDevice::viewAt(int) const { return nullptr; }
void ZaGsDevice::setBackgroundColor(std::uint32_t) {}
std::uint32_t ZaGsDevice::getBackgroundColor() const { return 0; }
void ZaGsDevice::setLogicalPalette(const std::uint32_t*, int) {}
const std::uint32_t* ZaGsDevice::getLogicalPalette(int& count) const {
  count = 0;
  return nullptr;
}

bool ZaGsView::isVisible() const { return true; }
ZaGsDevice* ZaGsView::device() const { return nullptr; }
int ZaGsView::renderMode() const { return 0; }
void ZaGsView::setLinetypeScaleMultiplier(double) {}
void ZaGsView::show() {}
void ZaGsView::hide() {}
void ZaGsView::initLights(ZaRxIterator*) {}
ZaGiContextualColors* ZaGsView::contextualColors() const { return nullptr; }
void ZaGsView::setContextualColors(ZaGiContextualColors*) {}
void ZaGsView::setPlotTransparency(bool) {}
bool ZaGsView::isPlotTransparency() const { return false; }
void ZaGsView::setClearColor(int) {}
int ZaGsView::clearColor() const { return 2; }
bool ZaGsView::isSupportLegacyWireframeMode() const { return false; }
bool ZaGsView::isSupportLegacyHiddenMode() const { return false; }
void ZaGsView::setLegacyWireframeMode(bool) {}
void ZaGsView::setLegacyHiddenMode(bool) {}
ZaGiContext* ZaGsView::userGiContext() const { return nullptr; }
void ZaGsView::setUserGiContext(ZaGiContext*) {}
bool ZaGsView::add(ZaGiDrawable*, ZaGsModel*) { return false; }
ZaSmartPtr<ZaGsModel> ZaGsDevice::createModel() { return ZaSmartPtr<ZaGsModel>(); }

bool ZaGsView::erase(ZaGiDrawable*) { return false; }
void ZaGsView::eraseAll() {}
