/*
 * Checks which parts of a device's output are marked for redrawing, overlay by overlay. A
 * rectangle is clipped to the output, merged with near neighbours and kept until update() clears
 * it; without partial updates the whole overlay is marked instead. A view keeps its own rectangles
 * until the device asks for them, and drawables held by a view register their overlay while it is
 * on the device. A test of invalidation needs an update() first, so that it starts from a valid
 * device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/gi/GiDrawable.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsViewImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gsdeviceoverlaystest {
// Passes the corners on unsorted: output and viewports are given with y from 100 to 0, invalid
// rectangles with the lower y first.
ZaGsDCRect rc(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) { return {x0, y0, x1, y1}; }
bool sameRect(const ZaGsDCRect& a, const ZaGsDCRect& b) {
  return a.m_minX == b.m_minX && a.m_minY == b.m_minY && a.m_maxX == b.m_maxX && a.m_maxY == b.m_maxY;
}

class PlainView : public ZaGsBaseVectorizeView {};

// Has no id, keeps no cache node and draws nothing; it is here just to give a view a drawable to
// hold.
class Dot : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A 200 x 100 device with partial updates; the view covers its left half
// and shows the world square (0,0)-(10,10), y running down.
struct ViewScene {
  ScopedRxRuntime runtime;
  Dot dot;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  ZaStaticRxObject<PlainView> view;
  // The closing update clears what the set-up marked as invalid, so a test sees just its own
  // rectangles. The field of 10 units on 100 pixels gives 10 pixels per unit.
  ViewScene() {
    device.onSize(rc(0, 100, 200, 0));
    device.setSupportPartialUpdate(true);
    view.setViewport(rc(0, 100, 100, 0));
    view.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
    view.add(&dot);
    device.addView(&view);
    device.update();
  }
};
}  // namespace zatest_gsdeviceoverlaystest
namespace zatest_gsdeviceoverlaystest {

// Near on one axis is enough: in the second row the y gap is 95, but the x gap of 14 - 5 = 9 is
// below 10. The bridge is 5 away from the first rectangle in y, which grows to (0, 0, 60, 101),
// and that overlaps the second in y.
TEST(GsDeviceOverlays, InvalidRectanglesMergeWhenNearOnEitherAxis) {
  struct Row {
    const char* name;
    std::vector<ZaGsDCRect> before;
    ZaGsDCRect added;
    std::vector<ZaGsDCRect> after;
  };
  const Row rows[] = {
      {"first rectangle", {}, rc(0, 0, 5, 5), {rc(0, 0, 5, 5)}},
      {"x gap of 9 merges", {rc(0, 100, 5, 105)}, rc(14, 0, 20, 5), {rc(0, 0, 20, 105)}},
      {"gaps of 10 on both axes stay apart", {rc(0, 0, 5, 5)}, rc(15, 15, 20, 20), {rc(0, 0, 5, 5), rc(15, 15, 20, 20)}},
      {"a bridge joins two rectangles into the first",
       {rc(0, 0, 5, 5), rc(100, 100, 105, 105)},
       rc(50, 10, 60, 101),
       {rc(0, 0, 105, 105)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ZaGsDCRect> rects = row.before;
    addInvalidRect(rects, row.added);
    ASSERT_EQ(rects.size(), row.after.size());
    for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(sameRect(rects[i], row.after[i])) << i;
  }
}

// isOverlayRequireUpdate answers 0 for nothing to do, 1 for single rectangles and 2 for the whole
// overlay.
TEST(GsDeviceOverlays, RectanglesAreClippedAndWholeOutputInvalidatesOverlays) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  device.onSize(rc(0, 100, 200, 0));
  device.update();
  ASSERT_TRUE(device.isValid());
  device.invalidate(rc(10, 10, 20, 20));
  EXPECT_EQ(device.isOverlayRequireUpdate(0), 2u);  // no partial updates: the whole overlay
  device.update();
  device.setSupportPartialUpdate(true);
  device.invalidate(rc(190, 50, 250, 60));
  const std::vector<ZaGsDCRect>* rects = device.invalidRects(0);
  ASSERT_NE(rects, nullptr);
  ASSERT_EQ(rects->size(), 1u);
  EXPECT_TRUE(sameRect(rects->front(), rc(190, 50, 200, 60)));
  EXPECT_EQ(device.isOverlayRequireUpdate(0), 1u);
  device.invalidate(rc(300, 0, 400, 10));  // off the output: nothing
  EXPECT_EQ(rects->size(), 1u);
  // A rectangle that covers the whole output moves the overlay from state 1 to state 2.
  device.invalidate(rc(0, 0, 200, 100));
  EXPECT_EQ(device.isOverlayRequireUpdate(0), 2u);
  ZaGsDCRect updated;
  device.update(&updated);
  EXPECT_TRUE(sameRect(updated, rc(0, 0, 200, 100)));
  EXPECT_EQ(device.isOverlayRequireUpdate(0), 0u);
  EXPECT_EQ(device.invalidRects(5), nullptr);
}

TEST(GsDeviceOverlays, RenderTypesMapToOverlaysOnlyWithOverlaySupport) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  EXPECT_EQ(device.renderTypeOverlay(-3), 0u);
  device.setSupportOverlays(true);
  // Types 0 and 10 stay on overlay 0 even with overlay support.
  const std::pair<int, ZaGsOverlayId> table[] = {{-3, 3}, {-2, 12}, {-1, 4}, {0, 0}, {2, 1}, {9, 2}, {10, 0}};
  for (auto [type, overlay] : table) EXPECT_EQ(device.renderTypeOverlay(type), overlay) << type;
  EXPECT_EQ(ZaGsBaseVectorizeDevice::renderTypeWeight(-3), 0);
  ZaStaticRxObject<ZaGsViewImpl> view;
  device.registerOverlay(&view, nullptr);
  EXPECT_EQ(view.activeOverlays(), 1u);
  device.unregisterOverlay(&view, nullptr);
  EXPECT_EQ(device.activeOverlays(), 1u);  // the device's own activation of overlay 0 stays
}

TEST(GsDeviceOverlays, ViewsKeepTheirOwnRectanglesUntilTheDeviceCollectsThem) {
  ViewScene s;
  ASSERT_TRUE(s.view.isValid());
  const ZaGeExtents3d box(ZaGePoint3d(2, 2, 0), ZaGePoint3d(3, 3, 0));
  s.view.invalidate(box, 0);
  ASSERT_NE(s.view.overlayInvalidRects(0), nullptr);
  ASSERT_EQ(s.view.overlayInvalidRects(0)->size(), 1u);
  // World 2 to 3 is pixel 20 to 30 in x and, with y running down, 70 to 80 in y; one pixel is
  // added on each side.
  EXPECT_TRUE(sameRect(s.view.overlayInvalidRects(0)->front(), rc(19, 69, 31, 81)));
  EXPECT_TRUE(s.device.hasInvalidRects(1));  // pending on the view
  EXPECT_FALSE(s.view.isValid());
  // This query moves the view's pending rectangles to the device and into the view's collected
  // list, so the checks of the pending list have to come before it.
  const std::vector<ZaGsDCRect>* rects = s.device.invalidRects(0);
  ASSERT_NE(rects, nullptr);
  ASSERT_EQ(rects->size(), 1u);
  EXPECT_TRUE(s.view.overlayInvalidRects(0)->empty());
  EXPECT_EQ(s.view.invalidRects(0).size(), 1u);
  s.device.update();
  EXPECT_TRUE(s.view.isValid());

  {
    SCOPED_TRACE("a helper view hands its rectangle straight to the device");
    s.view.setClientViewportFlags(0x4);
    s.view.invalidate(box, 0);
    EXPECT_TRUE(s.view.overlayInvalidRects(0)->empty());
    ASSERT_EQ(s.device.invalidRects(0)->size(), 1u);
    // The flag goes back before the next block, which needs a view that keeps its own rectangles.
    s.view.setClientViewportFlags(0);
    s.device.update();
  }
  {
    SCOPED_TRACE("a rectangle off the view records nothing; the whole view nothing narrower");
    // x 150 is on the device but past the view's right edge at 100, so the device stays valid.
    s.view.invalidate(rc(150, 10, 160, 20));
    EXPECT_TRUE(s.device.invalidRects(0)->empty());
    EXPECT_TRUE(s.device.isValid());
    s.view.invalidate();
    EXPECT_FALSE(s.view.isValid());
    s.view.invalidate(box, 0);
    EXPECT_TRUE(s.view.overlayInvalidRects(0)->empty());
  }
}

// The dot joins and leaves the view both on and off the device, so registering and unregistering
// must balance; one release too many would switch off the device's own overlay 0.
TEST(GsDeviceOverlays, HeldDrawablesRegisterTheirOverlayWhileTheViewIsOnTheDevice) {
  ViewScene s;
  EXPECT_EQ(s.device.activeOverlays(), 1u);
  ASSERT_TRUE(s.view.erase(&s.dot));
  s.device.eraseView(&s.view);
  s.view.add(&s.dot);
  // Drawables added before and removed after the view was on the device
  // leave the device's own overlay active.
  EXPECT_EQ(s.device.activeOverlays(), 1u);
  s.device.update();
  // A recorded rectangle shows that overlay 0 still works after the view has gone.
  s.device.invalidate(rc(10, 10, 20, 20));
  ASSERT_NE(s.device.invalidRects(0), nullptr);
  EXPECT_EQ(s.device.invalidRects(0)->size(), 1u);
  s.device.addView(&s.view);
  s.view.eraseAll();
  s.device.eraseView(&s.view);
  EXPECT_EQ(s.device.activeOverlays(), 1u);
}

}  // namespace zatest_gsdeviceoverlaystest
