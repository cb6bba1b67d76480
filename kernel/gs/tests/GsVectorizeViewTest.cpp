// The vectorize view's run-time class, the multi-threaded join's clones
// and vectorizer count, thread indices and geometry updates by the device.
#include <gtest/gtest.h>

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "gs/GsModule.h"
#include "gi/vectorizer/GiModule.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/gi/GiContext.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_gsvectorizeviewtest {

using MtView = ZaRxObjectImpl<ZaGsBaseVectorizeViewMT, ZaGsView>;

// The runtime with the geometry-interface classes vectorizers are made of.
struct Runtime {
  ScopedRxRuntime runtime;
  Runtime() { zagiInitialize(); }
  ~Runtime() { zagiUninitialize(); }
};

// A device that counts its geometry passes and may carry properties.
class CountingDevice : public ZaGsBaseVectorizeDevice {
 public:
  int geometryPasses = 0;
  ZaRxObjectPtr props;
  void updateGeometry() override { ++geometryPasses; }
  ZaRxObjectPtr properties() override { return props; }
};

class Context : public ZaStaticRxObject<ZaGiContext> {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
};

// Catches a class registered twice or taken back when absent without an
// error, a view made by name that is not the device-less single join, and
// a view that does not answer its own class.
TEST(GsVectorizeView, RunTimeClassOfTheViewImplementation) {
  Runtime runtime;
  const bool registered = ZaGsViewImpl::desc() != nullptr;
  if (!registered) ZaGsViewImpl::rxInit();
  try {
    ZaGsViewImpl::rxInit();
    ADD_FAILURE() << "registered twice";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  {
    ZaSmartPtr<ZaGsViewImpl> view = ZaGsViewImpl::createObject();
    ASSERT_FALSE(view.isNull());
    EXPECT_NE(dynamic_cast<ZaGsBaseViewVectorizer*>(view.get()), nullptr);
    EXPECT_EQ(view->isA(), ZaGsViewImpl::desc());
    EXPECT_EQ(ZaGsViewImpl::cast(view.get()).get(), view.get());
    EXPECT_EQ(view->device(), nullptr);
  }
  if (registered) return;
  ZaGsViewImpl::rxUninit();
  try {
    ZaGsViewImpl::rxUninit();
    ADD_FAILURE() << "taken back twice";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
}

// Catches a vectorizer count that ignores the regeneration flag, the
// device's cap or the default of 4, and a cap of the wrong kind accepted.
TEST(GsVectorizeView, NumberOfVectorizersOfTheMultiThreadedJoin) {
  Runtime runtime;
  ZaStaticRxObject<CountingDevice> device;
  ZaSmartPtr<ZaGsView> view = MtView::createObject();
  auto* mt = static_cast<ZaGsBaseVectorizeViewMT*>(view.get());
  device.addView(mt);
  EXPECT_EQ(mt->numVectorizers(), 1);
  device.setUpdateFlags(ZaGsBaseVectorizeDevice::kMtRegen);
  EXPECT_EQ(mt->numVectorizers(), 4);
  ZaRxDictionaryPtr props = zarxCreateRxDictionary();
  device.props = ZaRxObjectPtr(props.get());
  EXPECT_EQ(mt->numVectorizers(), 4);  // no cap in the properties
  ZaSmartPtr<ZaRxVariant> cap = ZaRxVariantValue(true);
  cap->setUInt16(3);
  props->putAt(ZaString(L"MaxRegenThreads"), cap.get());
  EXPECT_EQ(mt->numVectorizers(), 3);
  props->putAt(ZaString(L"MaxRegenThreads"), props.get());
  EXPECT_THROW(mt->numVectorizers(), ZaError);
  device.eraseView(mt);
}

// Catches clones made anew on every lend instead of reused by position,
// clones that draw themselves instead of the view, and a clone whose number
// or context differ from the view's, or whose making leaves the view's own
// client information changed.
TEST(GsVectorizeView, NestedLendingReusesClones) {
  Runtime runtime;
  Context context;
  ZaStaticRxObject<CountingDevice> device;
  ZaStaticRxObject<ZaGsBaseVectorizeViewMT> other;
  ZaSmartPtr<ZaGsView> view = MtView::createObject();
  auto* mt = static_cast<ZaGsBaseVectorizeViewMT*>(view.get());
  device.addView(&other);  // number 0
  device.addView(mt);      // number 1
  mt->setUserGiContext(&context);
  ZaGsBaseVectorizer* first = mt->getVectorizer(true);
  ZaGsBaseVectorizer* second = mt->getVectorizer(false);
  ZaGsBaseVectorizer* third = mt->getVectorizer(false);
  EXPECT_EQ(first, static_cast<ZaGsBaseVectorizer*>(mt));
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(&second->view(), static_cast<ZaGsViewImpl*>(mt));
  EXPECT_EQ(&third->view(), static_cast<ZaGsViewImpl*>(mt));
  auto* clone = dynamic_cast<ZaGsViewImpl*>(second);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->localViewportId(), 1u);
  EXPECT_EQ(clone->userGiContext(), &context);
  mt->releaseVectorizer(third);
  mt->releaseVectorizer(second);
  EXPECT_EQ(mt->getVectorizer(false), second);
  EXPECT_EQ(mt->numClones(), 2u);
  EXPECT_EQ(mt->clientViewportFlags() & 0x8u, 0u);
  EXPECT_EQ(device.numViews(), 2);  // clones are no views of the device
  device.eraseView(mt);
}

// Catches thread indices not taken from the device's counter in lending
// order during a parallel display, and a counter not reset once none runs.
TEST(GsVectorizeView, ThreadIndicesFromTheDeviceCounter) {
  Runtime runtime;
  ZaStaticRxObject<CountingDevice> device;
  ZaSmartPtr<ZaGsView> view = MtView::createObject();
  auto* mt = static_cast<ZaGsBaseVectorizeViewMT*>(view.get());
  device.addView(mt);
  device.setParallelDisplayRunning(true);
  ZaGsBaseVectorizer* v[3] = {mt->getVectorizer(true), mt->getVectorizer(true), mt->getVectorizer(true)};
  for (ZaGsBaseVectorizer* each : v) mt->setVectThreadIndex(each, true, -1);
  EXPECT_EQ(v[0]->threadIndex(), 0u);
  EXPECT_EQ(v[1]->threadIndex(), 1u);
  EXPECT_EQ(v[2]->threadIndex(), 2u);
  mt->setVectThreadIndex(v[2], false, -1);
  EXPECT_EQ(v[2]->threadIndex(), 0u);
  EXPECT_EQ(device.vectThreadCounter().load(), 3);  // left alone while the display runs
  device.setParallelDisplayRunning(false);
  mt->setVectThreadIndex(v[1], false, -1);
  EXPECT_EQ(device.vectThreadCounter().load(), 0);
  mt->setVectThreadIndex(v[1], true, 7);
  EXPECT_EQ(v[1]->threadIndex(), 7u);
  for (int i = 0; i < 3; ++i) mt->releaseVectorizer(v[i]);
  device.eraseView(mt);
}

// Catches a joined view that hands geometry updates to its device, the
// by-name view that does not, and view extents of an invalid device that
// updates in parts asked without its geometry pass.
TEST(GsVectorizeView, GeometryUpdateByTheDevice) {
  ScopedRxRuntime runtime;
  struct GsScope {
    GsScope() { zagsInitialize(); }
    ~GsScope() { zagsUninitialize(); }
  } gs;
  ZaStaticRxObject<CountingDevice> device;
  ZaStaticRxObject<ZaGsBaseVectorizeViewDef> joined;
  ZaStaticRxObject<ZaGsBaseViewVectorizer> byName;
  device.addView(&joined);
  device.addView(&byName);
  joined.updateGeometryByDevice();
  EXPECT_EQ(device.geometryPasses, 0);
  byName.updateGeometryByDevice();
  EXPECT_EQ(device.geometryPasses, 1);
  ZaGeBoundBlock3d box;
  byName.viewExtents(box);  // a device that updates as a whole
  EXPECT_EQ(device.geometryPasses, 1);
  device.setSupportPartialUpdate(true);
  byName.viewExtents(box);
  EXPECT_EQ(device.geometryPasses, 2);
  ZaStaticRxObject<ZaGsBaseViewVectorizer> alone;
  alone.updateGeometryByDevice();  // no device: nothing
}

}  // namespace zatest_gsvectorizeviewtest
