#include "gs/GsBaseModule.h"

#include <algorithm>

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsModule.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"

// A graphics-device module holds the graphics-system module for its life.
void ZaGsBaseModule::initApp() {
  if (m_holdsGsModule) return;
  zagsInitialize();
  m_holdsGsModule = true;
}

void ZaGsBaseModule::uninitApp() {
  onFinalRelease();
  if (!m_holdsGsModule) return;
  m_holdsGsModule = false;
  zagsUninitialize();
}

void ZaGsBaseModule::onFinalRelease() { fire_gsToBeUnloaded(this); }

ZaSmartPtr<ZaGsDevice> ZaGsBaseModule::adoptDevice(ZaRxObjectPtr object) {
  auto* device = dynamic_cast<ZaGsDevice*>(object.get());
  if (!device) throw ZaError_NotThatKindOfClass(object->isA(), ZaGsDevice::desc());
  if (auto* vectorize = dynamic_cast<ZaGsBaseVectorizeDevice*>(device)) vectorize->setModule(this);
  return ZaSmartPtr<ZaGsDevice>(device);
}

ZaSmartPtr<ZaGsDevice> ZaGsBaseModule::createDevice() {
  ZaRxObjectPtr object = createDeviceObject();
  if (!object) throw ZaError(eNullObjectPointer);
  return adoptDevice(object);
}

ZaSmartPtr<ZaGsDevice> ZaGsBaseModule::createBitmapDevice() {
  ZaRxObjectPtr object = createBitmapDeviceObject();
  if (!object) return {};
  return adoptDevice(object);
}

void ZaGsBaseModule::adoptView(ZaGsView* view) {
  if (auto* impl = dynamic_cast<ZaGsViewImpl*>(view)) impl->setModule(this);
  fire_viewWasCreated(view);
}

ZaSmartPtr<ZaGsView> ZaGsBaseModule::createView() {
  ZaSmartPtr<ZaGsView> view = createViewObject();
  if (!view) throw ZaError(eNullObjectPointer);
  adoptView(view.get());
  return view;
}

ZaSmartPtr<ZaGsView> ZaGsBaseModule::createBitmapView() {
  ZaSmartPtr<ZaGsView> view = createBitmapViewObject();
  if (view) adoptView(view.get());
  return view;
}

void ZaGsBaseModule::addReactor(ZaGsReactor* reactor) {
  if (!reactor) return;
  auto same = [reactor](const ZaSmartPtr<ZaGsReactor>& r) { return r.get() == reactor; };
  if (std::none_of(m_reactors.begin(), m_reactors.end(), same)) m_reactors.emplace_back(reactor);
}

void ZaGsBaseModule::removeReactor(ZaGsReactor* reactor) {
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                         [reactor](const ZaSmartPtr<ZaGsReactor>& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}

// Notifies a snapshot of the reactors, skipping those removed meanwhile.
template <class Notify>
void ZaGsBaseModule::fire(Notify notify) {
  const std::vector<ZaSmartPtr<ZaGsReactor>> snapshot = m_reactors;
  for (const ZaSmartPtr<ZaGsReactor>& reactor : snapshot) {
    auto still = [&reactor](const ZaSmartPtr<ZaGsReactor>& r) { return r.get() == reactor.get(); };
    if (std::any_of(m_reactors.begin(), m_reactors.end(), still)) notify(*reactor);
  }
}

void ZaGsBaseModule::fire_viewWasCreated(ZaGsView* view) {
  fire([view](ZaGsReactor& r) { r.viewWasCreated(view); });
}

void ZaGsBaseModule::fire_viewToBeDestroyed(ZaGsView* view) {
  fire([view](ZaGsReactor& r) { r.viewToBeDestroyed(view); });
}

void ZaGsBaseModule::fire_viewToBeUpdated(ZaGsView* view, int mask) {
  fire([view, mask](ZaGsReactor& r) { r.viewToBeUpdated(view, mask); });
}

void ZaGsBaseModule::fire_viewWasUpdated(ZaGsView* view, int mask) {
  fire([view, mask](ZaGsReactor& r) { r.viewWasUpdated(view, mask); });
}

void ZaGsBaseModule::fire_gsToBeUnloaded(ZaGsModule* module) {
  fire([module](ZaGsReactor& r) { r.gsToBeUnloaded(module); });
}
