// The device's view list at its ends, its size read from the output
// rectangle and the rectangle invalidation of a model's overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "gs/GsBaseVectorizeDevice.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gsvectorizedevicetest {
class PlainView : public ZaGsBaseVectorizeView {};

// Catches a size taken from an inverted rectangle as negative, or an
// overflowing extent wrapping instead of failing.
TEST(GsVectorizeDevice, SizeAndOffsetsOfTheOutputRectangle) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  struct Row { ZaGsDCRect rect; std::int64_t w, h, x, y; };
  const Row rows[] = {
      {{0, 0, 200, 100}, 200, 100, 0, 0},
      {{10, 300, 210, 20}, 200, 280, 10, 20},      // y stored inverted
      {{-50, -40, -250, 60}, 200, 100, -250, -40},  // x inverted, negative
  };
  for (const Row& r : rows) {
    device.onSize(r.rect);
    EXPECT_EQ(device.width(), r.w);
    EXPECT_EQ(device.height(), r.h);
    EXPECT_EQ(device.hOffset(), r.x);
    EXPECT_EQ(device.vOffset(), r.y);
  }
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  device.onSize(ZaGsDCRect{-big, 0, big, 10});
  try {
    (void)device.width();
    ADD_FAILURE() << "no overflow reported";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eArithmeticOverflow);
  }
  EXPECT_EQ(device.height(), 10);
}

// Catches a view lookup that throws at the end of the list (callers walk
// until null) or hands out something for a negative index.
TEST(GsVectorizeDevice, ViewAtTheEndsOfTheList) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  ZaStaticRxObject<PlainView> view;
  device.addView(&view);
  EXPECT_EQ(device.viewAt(0), &view);
  EXPECT_EQ(device.viewAt(1), nullptr);
  EXPECT_THROW((void)device.viewAt(-1), ZaError);
}

// Catches views of one device drawing under the same local viewport id, and
// ids that are lost or handed out twice when views come and go.
TEST(GsVectorizeDevice, ViewsAreNumberedAndGiveTheirNumbersBack) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  ZaStaticRxObject<PlainView> a, b, c, d, own;
  for (PlainView* v : {&a, &b, &c}) device.addView(v);
  EXPECT_EQ(a.localViewportId(), 0u);
  EXPECT_EQ(b.localViewportId(), 1u);
  EXPECT_EQ(c.localViewportId(), 2u);
  device.eraseView(&c);  // the highest number: the counter goes down
  EXPECT_EQ(device.nextLocalViewportId(), 2u);
  EXPECT_TRUE(device.freeLocalViewportIds().empty());
  device.eraseView(&a);  // any other: kept for reuse
  ASSERT_EQ(device.freeLocalViewportIds().size(), 1u);
  device.addView(&d);
  EXPECT_EQ(d.localViewportId(), 0u);
  EXPECT_TRUE(device.freeLocalViewportIds().empty());
  own.setClientViewportFlags(0x8);
  own.setLocalViewportId(77);
  device.addView(&own);
  EXPECT_EQ(own.localViewportId(), 77u);
  device.eraseView(&own);
  EXPECT_EQ(device.nextLocalViewportId(), 2u);
  EXPECT_TRUE(device.freeLocalViewportIds().empty());
}

// Catches a model's rectangle recorded for overlays the model does not draw into.
TEST(GsVectorizeDevice, ModelRectangleGoesToTheModelsOverlay) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  device.onSize(ZaGsDCRect{0, 0, 200, 100});
  device.setSupportPartialUpdate(true);
  device.update();
  device.invalidate(static_cast<const ZaGsModel*>(nullptr), ZaGsDCRect{10, 10, 20, 20});
  const std::vector<ZaGsDCRect>* rects = device.invalidRects(0);
  ASSERT_NE(rects, nullptr);
  ASSERT_EQ(rects->size(), 1u);
  EXPECT_EQ((*rects)[0].m_maxX, 20);
  EXPECT_EQ(device.isOverlayRequireUpdate(0), 1u);
}
// Catches a view added to a valid device that is not sized to its output,
// one added to an invalid device that is sized instead of invalidated, a
// helper view touched either way, and a view that misses the context.
TEST(GsVectorizeDevice, AddedViewsAreSizedOrInvalidated) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  device.onSize(ZaGsDCRect{0, 0, 200, 100});
  ZaStaticRxObject<PlainView> early, late, helper;
  device.addView(&early);  // the new device is invalid as a whole
  ZaGsDCRect rect;
  early.getViewport(rect);
  EXPECT_EQ(rect.m_maxX, 1);
  EXPECT_FALSE(early.isValid());
  device.update();
  late.setValid();
  device.addView(&late);
  late.getViewport(rect);
  EXPECT_EQ(rect.m_maxX, 200);
  EXPECT_EQ(rect.m_maxY, 100);
  helper.setClientViewportFlags(0x4);
  helper.setValid();
  device.addView(&helper);
  helper.getViewport(rect);
  EXPECT_EQ(rect.m_maxX, 1);
  EXPECT_EQ(helper.viewFlags() & ZaGsViewImpl::kInvalid, 0u);  // not invalidated itself
  EXPECT_EQ(device.viewImplAt(1), &late);
  EXPECT_EQ(static_cast<const ZaGsBaseVectorizeDevice&>(device).viewImplAt(3), nullptr);
  EXPECT_FALSE(device.isSupportDeviceStateSaving());
  EXPECT_TRUE(device.saveClientDeviceState(nullptr));
  EXPECT_TRUE(device.loadLinkedDeviceState(nullptr));
}
}  // namespace zatest_gsvectorizedevicetest
