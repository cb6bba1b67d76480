/*
 * Checks when a view owns a culling volume and how boxes test against it: 2 for a box in view, 0
 * for one outside. A scene starts the library, sizes one device and aims its views through plan,
 * which sets the pixel rectangle and then the camera. The first test switches the device's culling
 * setting on and off around camera changes. The second lets a dependent view cull against the
 * root's region in place of its own field.
 */
#include <gtest/gtest.h>

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsCullingVolume.h"
#include "gs/GsModule.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gsviewcullingtest {

struct ViewCullGsScope {
  ViewCullGsScope() { zagsInitialize(); }
  ~ViewCullGsScope() { zagsUninitialize(); }
};

class CullingView : public ZaStaticRxObject<ZaGsBaseVectorizeView> {};

// A device of 200 x 100 pixels, y down.
struct CullingScene {
  // Members are destroyed in reverse order, so the views and the device go before the gs module is
  // shut down, and the runtime goes last. Keep runtime and gs at the top.
  ScopedRxRuntime runtime;
  ViewCullGsScope gs;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  CullingView root, dependent;
  CullingScene() { device.onSize(ZaGsDCRect{0, 100, 200, 0}); }
  void plan(ZaGsViewImpl& v, const ZaGsDCRect& rect, double cx, double cy, double w, double h) {
    v.setViewport(rect);
    v.setView({cx, cy, 10}, {cx, cy, 0}, {0, 1, 0}, w, h);
  }
};

int boxStatus(const ZaGsViewImpl& v, double x, double y) {
  return v.cullingVolumeIntersectWith(ZaGsCullingBBox(ZaGeExtents3d({x - 0.1, y - 0.1, -1}, {x + 0.1, y + 0.1, 1})));
}

}  // namespace zatest_gsviewcullingtest
namespace zatest_gsviewcullingtest {

TEST(GsViewCulling, VolumeFollowsTheCameraOnlyOnDevicesThatAskForIt) {
  CullingScene s;
  s.device.addView(&s.root);
  s.plan(s.root, {0, 100, 200, 0}, 10, 5, 20, 10);
  EXPECT_FALSE(s.root.isCullingVolumeInitialized());
  // Without a volume nothing is culled: a box a thousand units away still counts as in view.
  EXPECT_EQ(boxStatus(s.root, 1000, 1000), 2);
  EXPECT_TRUE(s.root.cullingVolumeIntersectWithOpt(ZaGsCullingBSphere({1000, 1000, 0}, 1)));

  s.device.setUseCullingVolumes(true);
  s.plan(s.root, {0, 100, 200, 0}, 10, 5, 20, 8);
  ASSERT_TRUE(s.root.isCullingVolumeInitialized());
  EXPECT_EQ(s.root.cullingVolume()->projectionType(), 0);
  EXPECT_EQ(boxStatus(s.root, 1, 2), 2);
  EXPECT_EQ(boxStatus(s.root, 25, 5), 0);

  s.root.setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 8, ZaGsView::kPerspective);
  // Kept only to compare addresses: another perspective camera must update the same volume object,
  // whereas a change of projection changes the reported type.
  const ZaGsCullingVolume* frustum = s.root.cullingVolume().get();
  EXPECT_EQ(frustum->projectionType(), 1);
  s.root.setView({10, 5, 12}, {10, 5, 0}, {0, 1, 0}, 20, 8, ZaGsView::kPerspective);
  EXPECT_EQ(s.root.cullingVolume().get(), frustum);
  EXPECT_EQ(boxStatus(s.root, 10, 5), 2);
  s.plan(s.root, {0, 100, 200, 0}, 10, 5, 20, 10);
  EXPECT_EQ(s.root.cullingVolume()->projectionType(), 0);

  s.device.setUseCullingVolumes(false);
  s.plan(s.root, {0, 100, 200, 0}, 0, 0, 20, 10);
  EXPECT_FALSE(s.root.isCullingVolumeInitialized());
}

// The root shows x 0..20, y 0..10 over the whole device, 10 pixels a
// unit. The dependent view fills the upper right quarter with x 95..105,
// y 97.5..102.5 at the same scale; the root's region seen from it is
// x 85..105, y 92.5..102.5.
TEST(GsViewCulling, DependentParallelViewTakesTheRootsVolume) {
  CullingScene s;
  s.device.setUseCullingVolumes(true);
  s.device.addView(&s.root);
  s.device.addView(&s.dependent);
  s.root.setClientViewportFlags(0x2);
  s.dependent.setClientViewportFlags(0x1);
  ASSERT_EQ(s.device.rootView(), &s.root);
  s.plan(s.root, {0, 100, 200, 0}, 10, 5, 20, 10);
  s.plan(s.dependent, {100, 50, 200, 0}, 100, 100, 10, 5);
  const struct {
    const char* name;
    double x, y;
    int expected;
  } rows[] = {{"root region beyond the own field", 86, 93, 2},
              {"own field", 104, 102, 2},
              {"above the root region", 86, 103, 0},
              {"left of the root region", 84, 95, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(boxStatus(s.dependent, r.x, r.y), r.expected);
  }
  EXPECT_NE(s.dependent.viewFlags() & ZaGsViewImpl::kCullingVolumeFits, 0u);

  // The rectangle now ends at pixel 250, past the root's right edge at 200, so the dependent view
  // no longer fits the root and loses the flag.
  s.plan(s.dependent, {150, 50, 250, 0}, 100, 100, 10, 5);
  EXPECT_EQ(s.dependent.viewFlags() & ZaGsViewImpl::kCullingVolumeFits, 0u);
}

}  // namespace zatest_gsviewcullingtest
