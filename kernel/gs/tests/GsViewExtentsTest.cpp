/*
 * Tests how views measure their drawables and how they draw their viewport frame, with call logs
 * standing in for a display. Drawables hand lines to the view: a measuring pass turns them into
 * extents and emits nothing, while device.update() sends them on to the sink, where they can be
 * checked in pixels. The frame tests look at the view's state both during the draw and after it,
 * since the border width is lent for that moment only. The last test leaves views aside and
 * follows the lookup of hatch extensions through the class chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gi/conveyor/GiDrawableDesc.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "gs/GsDbRootLinkage.h"
#include "gs/GsModule.h"
#include "runtime/rx/RxClass.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

namespace zatest_gsviewextentstest {

// A drawable whose content the test can swap between passes. It has no id and keeps no cache node,
// so a holder cannot find it again through a database.
class ExtentsLines : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  std::vector<ZaGePoint3d> points;
  bool ray = false;  // a ray from the first point through the second instead
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 1; }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    // A ray reads the first two points unchecked, so set at least two before turning it on.
    // Without a ray, an empty list emits nothing at all, which is how the tests make a drawable
    // without extents.
    if (ray) wd->geometry().ray(points[0], points[1]);
    else if (!points.empty()) wd->geometry().polyline(std::int32_t(points.size()), points.data());
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

class ExtentsView : public ZaStaticRxObject<ZaGsBaseVectorizeViewDef> {
 public:
  GiCallLog sink;
  // Sends the view's output to the log, so that sink.calls holds what a real device would have
  // been asked to draw.
  ExtentsView() { output().setDestGeometry(sink); }
};

struct ExtentsGsScope {
  ExtentsGsScope() { zagsInitialize(); }
  ~ExtentsGsScope() { zagsUninitialize(); }
};

// One view of 100 x 100 pixels over the field (0,0)-(10,10), y down.
struct ExtentsScene {
  // Declared first so that they are destroyed last: the device and the view must be gone before
  // the gs module and the runtime shut down.
  ScopedRxRuntime runtime;
  ExtentsGsScope gs;
  GiTestGiContext context;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  ExtentsLines a, b;
  ExtentsView view;
  ExtentsScene() {
    device.onSize(ZaGsDCRect{0, 100, 100, 0});
    device.setUserGiContext(&context);
    view.setViewport(ZaGsDCRect{0, 100, 100, 0});
    // Ten units over 100 pixels give ten pixels per unit: world (x, y) lands on pixel (10x, 100 -
    // 10y).
    view.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
    a.points = {{1, 2, 0}, {3, 4, 0}};
    b.points = {{6, 1, 0}, {8, 2, 0}};
    view.add(&a);
    view.add(&b);
    device.addView(&view);
  }
};

}  // namespace zatest_gsviewextentstest
namespace zatest_gsviewextentstest {

TEST(GsViewExtents, HoldersKnowTheirExtentsAndTheViewUnitesThem) {
  ExtentsScene s;
  // Runs the measuring pass that fills knownExtents of the holders; the checks below depend on it
  // having run first.
  s.view.updateGeometry();
  const auto& holders = s.view.drawableHolders();
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(holders[0].knownExtents.extents.minPoint(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(holders[1].knownExtents.extents.maxPoint(), ZaGePoint3d(8, 2, 0));
  ZaGeExtents3d all;
  s.view.getExtents(ZaGsViewImpl::kAllOverlays, all);
  // The union takes each corner from whichever line reaches further: x 1 and y 4 come from a, y 1
  // and x 8 from b.
  EXPECT_EQ(all.minPoint(), ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(all.maxPoint(), ZaGePoint3d(8, 4, 0));
  EXPECT_TRUE(s.view.sink.calls.empty());  // an extents pass draws nothing

  // In eye coordinates the target (5,5) is the origin.
  ZaGeBoundBlock3d block;
  ASSERT_TRUE(s.view.viewExtents(block));
  ZaGePoint3d lo, hi;
  block.getMinMaxPoints(lo, hi);
  EXPECT_TRUE(block.isBox());
  // World (1,1) minus the target (5,5) gives (-4,-4), and (8,4) minus it gives (3,-1).
  EXPECT_EQ(lo, ZaGePoint3d(-4, -4, 0));
  EXPECT_EQ(hi, ZaGePoint3d(3, -1, 0));
}

// Measuring a view leaves a valid device valid; an invalid one stays
// invalid.
TEST(GsViewExtents, MeasuringLeavesTheDeviceAsItWas) {
  ExtentsScene s;
  ZaGeBoundBlock3d block;
  // A new device starts out invalid and becomes valid through update(), so both starting states
  // can be tried in turn.
  ASSERT_FALSE(s.device.isValid());
  ASSERT_TRUE(s.view.viewExtents(block));
  EXPECT_FALSE(s.device.isValid());
  s.device.update();
  ASSERT_TRUE(s.device.isValid());
  ASSERT_TRUE(s.view.viewExtents(block));
  EXPECT_TRUE(s.device.isValid());
}

TEST(GsViewExtents, EmptyOrDegenerateViewsHaveNoExtents) {
  ExtentsScene s;
  s.a.points.clear();
  s.b.points = {{2, 2, 0}};
  ZaGeBoundBlock3d block(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_FALSE(s.view.viewExtents(block));  // one point: no size
  s.view.updateGeometry();
  EXPECT_FALSE(s.view.drawableHolders()[0].knownExtents.isValid());
  s.b.points.clear();
  // Filled again so that the check at the end speaks for this call alone, whatever the first one
  // did to the block.
  block.set(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_FALSE(s.view.viewExtents(block));
  ZaGePoint3d lo, hi;
  block.getMinMaxPoints(lo, hi);
  EXPECT_EQ(lo, ZaGePoint3d(7, 7, 7));  // left alone
}

// A drawing of infinite lines alone has no extents: the view keeps its
// camera and draws them across its field.
TEST(GsViewExtents, InfiniteLinesAloneHaveNoExtentsButCrossTheView) {
  ExtentsScene s;
  // The points of a now give a start and a direction, and with b emptied no finite geometry is
  // left to measure.
  s.a.ray = true;
  s.b.points.clear();
  ZaGeBoundBlock3d block(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_FALSE(s.view.viewExtents(block));
  ZaGePoint3d lo, hi;
  block.getMinMaxPoints(lo, hi);
  EXPECT_EQ(lo, ZaGePoint3d(7, 7, 7));
  EXPECT_EQ(s.view.target(), ZaGePoint3d(5, 5, 0));
  EXPECT_EQ(s.view.fieldHeight(), 10.0);
  s.device.update();
  // The ray from (1,2) through (3,4) leaves the field at (9,10).
  ASSERT_EQ(s.view.sink.calls.size(), 1u);
  // World (1,2) becomes pixel (10,80) and the exit point (9,10) becomes (90,0). The endless ray
  // has thus been cut to a polyline of two points.
  EXPECT_EQ(s.view.sink.calls[0], "polyline 2 (10,80,0)(90,0,0) n- e- m-1");
}

TEST(GsViewExtents, OverlayExtentsUniteOnlyValidBoxes) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsViewImpl> view;
  view.activateOverlay(3);
  // The two flags say which boxes are stored: the main one is, the secondary one is not.
  view.setExtents(3, ZaGeExtents3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1)), true, false);
  ZaGeExtents3d e;
  view.getExtents(ZaGsViewImpl::kAllOverlays, e);
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(1, 1, 1));  // overlay 0 has none
  // The output is overwritten and not added to: e held a good box before this call and comes back
  // with its minimum above its maximum, the sign of an empty box.
  view.getExtents(3, e, true);
  EXPECT_GT(e.minPoint().x, e.maxPoint().x);  // the secondary box was not asked for
  // Releasing an overlay discards its box as well, so the main extents read empty afterwards.
  view.releaseOverlay(3);
  view.getExtents(3, e);
  EXPECT_GT(e.minPoint().x, e.maxPoint().x);
  EXPECT_THROW(view.activateOverlay(13), ZaError_InvalidIndex);
}

TEST(GsViewExtents, ViewportFrameIsSnappedToPixels) {
  ExtentsScene s;
  // With the drawables gone, the frame is the only thing left that can reach the sink.
  s.view.eraseAll();
  s.view.setViewportBorderVisibility(true);
  s.view.setViewportBorderProperties(0x0000FF, 3);
  s.view.setViewport(ZaGsDCRect{10, 90, 90, 10});
  // 0.105 of 100 pixels is 10.5, which is not a whole pixel, so the check below can only hold if
  // the frame is rounded.
  s.view.setViewport(ZaGePoint2d(0.105, 0.1), ZaGePoint2d(0.9, 0.9));
  s.device.update();
  ASSERT_EQ(s.view.sink.calls.size(), 1u);
  // Four corners plus the first one repeated, which closes the outline.
  ASSERT_EQ(s.view.sink.lastPoints.size(), 5u);
  for (const ZaGePoint3d& p : s.view.sink.lastPoints) {
    SCOPED_TRACE(giPt(p));
    EXPECT_DOUBLE_EQ(p.x, std::round(p.x));
    EXPECT_DOUBLE_EQ(p.y, std::round(p.y));
  }
  EXPECT_EQ(s.view.sink.lastPoints.front(), s.view.sink.lastPoints.back());
  EXPECT_TRUE(s.view.lineweightPixels8().empty());  // the border width was lent only
}

// A context that may use plot styles without plotting.
class FrameContext : public GiTestGiContext {
 public:
  // 0 leaves the frame to the lineweight table; the test sets 1 to bring plot styles into use.
  std::uint32_t psType = 0;
  std::uint32_t plotStyleType() const override { return psType; }
};

// What the view lends the frame, seen when the frame reaches the device.
struct FrameSeen {
  std::vector<std::uint16_t> table16;
  double scale = 0.0, plotStyleLineweight = 0.0;
  // Starts at a value other than the expected 0, so a capture that never took place cannot pass
  // for a right one.
  int lineweight = -9;
  ZaDbStub* drawableId = nullptr;
  bool topLevel = false;
};

// The sink points to the view and the view contains the sink. The forward declaration breaks that
// circle, and the body of polylineProc has to wait until FrameView is complete.
class FrameView;
class FrameSink : public GiCallLog {
 public:
  FrameView* view = nullptr;
  FrameSeen seen;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t marker) override;
};

class FrameView : public ZaStaticRxObject<ZaGsBaseVectorizeViewDef> {
 public:
  FrameSink sink;
  FrameView() {
    sink.view = this;
    output().setDestGeometry(sink);
  }
};

void FrameSink::polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                             std::int64_t marker) {
  // Logs the call first, then copies the view's state. The copy must be made here, because the
  // lent width is taken back before update() returns.
  GiCallLog::polylineProc(n, p, nrm, ext, marker);
  seen.table16 = view->lineweightPixels16();
  seen.scale = view->lineweightToDcScale();
  seen.plotStyleLineweight = view->plotStyleLineweight();
  seen.lineweight = int(view->effectiveTraits().lineWeight());
  const ZaGiDrawableDesc* desc = view->currentDrawableDesc();
  // The descriptor may be null; the id then stays null and topLevel false.
  seen.drawableId = desc ? desc->persistentId : nullptr;
  seen.topLevel = desc && !desc->parent;
}

// The border width is lent to entry 0 of the lineweight table, or to the
// plot style's lineweight while plot styles are in use, and everything is
// given back without invalidating the view.
TEST(GsViewExtents, ViewportFrameLendsItsWidth) {
  // Each round builds its own runtime, device and view, so nothing lent in the first can carry
  // over to the second.
  for (const bool plotStyles : {false, true}) {
    SCOPED_TRACE(plotStyles ? "plot styles" : "lineweight table");
    ScopedRxRuntime runtime;
    ExtentsGsScope gs;
    FrameContext context;
    context.psType = plotStyles ? 1 : 0;
    ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
    FrameView view;
    device.onSize(ZaGsDCRect{0, 100, 100, 0});
    device.setUserGiContext(&context);
    view.setViewport(ZaGsDCRect{0, 100, 100, 0});
    view.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
    // An invented id, which the test only compares with the one the sink saw on the frame's
    // drawable descriptor.
    view.setViewportObjectId(reinterpret_cast<ZaDbStub*>(0x40));
    const std::uint16_t table[] = {1, 2, 3};
    view.setLineweightEnum(3, nullptr, table);
    view.setViewportBorderVisibility(true);
    view.setViewportBorderProperties(0x0000FF, 4);
    device.addView(&view);
    device.update();
    ASSERT_EQ(view.sink.calls.size(), 1u);
    const FrameSeen& seen = view.sink.seen;
    EXPECT_EQ(seen.drawableId, reinterpret_cast<ZaDbStub*>(0x40));
    EXPECT_TRUE(seen.topLevel);
    // Plot styles leave the table as it was and carry the border width of 4 as their own
    // lineweight, with the scale set to 0.01 for the time of the draw.
    if (plotStyles) {
      EXPECT_EQ(seen.table16, (std::vector<std::uint16_t>{1, 2, 3}));
      EXPECT_DOUBLE_EQ(seen.scale, 0.01);
      EXPECT_DOUBLE_EQ(seen.plotStyleLineweight, 4.0);
    } else {
      // Entry 0 now holds the border width 4, and the frame is drawn with lineweight 0, which
      // picks that entry.
      EXPECT_EQ(seen.table16, (std::vector<std::uint16_t>{4, 2, 3}));
      EXPECT_EQ(seen.lineweight, 0);
    }
    EXPECT_EQ(view.lineweightPixels16(), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_TRUE(view.lineweightPixels8().empty());
    EXPECT_TRUE(view.isValid());
    EXPECT_TRUE(device.isValid());
  }
}

// A hatch protocol extension that calls everything a hatch.
class ExtentsHatchPE : public ZaStaticRxObject<ZaDbBaseHatchPE> {
 public:
  int numLoops(const ZaRxObject*) const override { return 0; }
  int loopTypeAt(const ZaRxObject*, int) const override { return 0; }
  void getLoopAt(const ZaRxObject*, int, ZaArray<ZaGeCurve2d*>&) const override {}
  void getLoopAt(const ZaRxObject*, int, ZaArray<ZaGePoint2d>&, ZaArray<double>&) const override {}
  int hatchStyle(const ZaRxObject*) const override { return 0; }
  bool isGradient(const ZaRxObject*) const override { return false; }
  bool isSolidFill(const ZaRxObject*) const override { return false; }
  // The answer the lookup below turns on: once this extension is found, the drawable counts as a
  // hatch.
  bool isReallyHatch(const ZaRxObject*) const override { return true; }
};

TEST(GsViewExtents, RootLinkageFindsExtensionsAlongTheClassChain) {
  ScopedRxRuntime runtime;
  // Registers the extension class for the length of the test; it has to exist before initialize(),
  // after which the linkage must know it.
  ScopedRxClass<ZaDbBaseHatchPE> hatchClass;
  ExtentsLines drawable;
  // Clears whatever state was there before, so the next two checks see the linkage uninitialized:
  // its queries then answer false and do not fail.
  ZaGsDbRootLinkage::uninitialize();
  EXPECT_FALSE(ZaGsDbRootLinkage::isHatchDrawable(&drawable));
  EXPECT_FALSE(ZaGsDbRootLinkage::displayWarning(nullptr, ZaString(L"x")));
  ZaGsDbRootLinkage::initialize();
  ASSERT_NE(ZaGsDbRootLinkage::getDbBaseHatchPEClass(), nullptr);
  EXPECT_FALSE(ZaGsDbRootLinkage::isHatchDrawable(&drawable));

  ExtentsHatchPE pe;
  // On the drawable's parent class the extension is found; on the root
  // class never.
  ZaGiDrawable::desc()->myParent()->addX(ZaDbBaseHatchPE::desc(), &pe);
  const bool onParent = ZaGsDbRootLinkage::isHatchDrawable(&drawable);
  ZaGiDrawable::desc()->myParent()->delX(ZaDbBaseHatchPE::desc());
  ZaRxObject::desc()->addX(ZaDbBaseHatchPE::desc(), &pe);
  const bool onRoot = ZaGsDbRootLinkage::isHatchDrawable(&drawable);
  ZaRxObject::desc()->delX(ZaDbBaseHatchPE::desc());
  // Should the parent class be the root itself, the lookup has to fail there too, so the expected
  // answer is worked out from the class chain.
  EXPECT_EQ(ZaGiDrawable::desc()->myParent() != ZaRxObject::desc(), onParent);
  EXPECT_FALSE(onRoot);
  ZaGsDbRootLinkage::uninitialize();
  EXPECT_FALSE(ZaGsDbRootLinkage::isInitializedAny());
}

}  // namespace zatest_gsviewextentstest
