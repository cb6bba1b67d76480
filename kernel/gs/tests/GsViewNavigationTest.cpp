#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gs/GsBaseModule.h"
#include "gs/GsViewImpl.h"
#include "runtime/gi/GsFiler.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_gsviewnavigationtest {

using View = ZaStaticRxObject<ZaGsViewImpl>;

// A module that makes nothing; views tell its reactors of camera changes.
class NoticeModule : public ZaGsBaseModule {
 protected:
  ZaRxObjectPtr createDeviceObject() override { return {}; }
  ZaSmartPtr<ZaGsView> createViewObject() override { return {}; }
};

class Listener : public ZaStaticRxObject<ZaGsReactor> {
 public:
  std::vector<std::string> heard;
  void viewToBeUpdated(ZaGsView*, int mask) override { heard.push_back("to be " + std::to_string(mask)); }
  void viewWasUpdated(ZaGsView*, int mask) override { heard.push_back("was " + std::to_string(mask)); }
};

struct NoticeFixture {
  ScopedRxRuntime runtime;
  Listener listener;
  ZaRxStaticModule<NoticeModule> module{ZaString(L"NavigationGs")};
  View view;
  NoticeFixture() {
    module.addReactor(&listener);
    view.setModule(&module);
    view.setInversion(false, true);
    view.setViewport(ZaGsDCRect{0, 100, 100, 0});
    view.setView({1, 2, 10}, {1, 2, 0}, {0, 1, 0}, 4, 3);
    listener.heard.clear();
    view.setValid();
  }
  ~NoticeFixture() { view.setModule(nullptr); }
};

void expectPoint(const ZaGePoint3d& p, const ZaGePoint3d& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(p.x, expected.x, 1e-12);
  EXPECT_NEAR(p.y, expected.y, 1e-12);
  EXPECT_NEAR(p.z, expected.z, 1e-12);
}

// Catches a wrong rotation axis or sense, an orbit that moves the target or
// a pan that moves the position, an x vector not rebuilt after a turn
// about the up vector, and a dolly along the wrong axes. Expected cameras
// come from the rotation formulas computed once with numpy.
TEST(GsViewNavigation, CameraOperationsFollowTheirFormulas) {
  NoticeFixture f;
  const struct {
    const char* step;
    ZaGePoint3d position, target, up;
  } rows[] = {
      {"orbit(0.3, 0.4)",
       {4.894183423086506, -0.7219213529543147, 8.799231762812571},
       {1.0, 2.0, 0.0},
       {0.0, 0.9553364891256061, 0.2955202066613396}},
      {"pan(0.2, -0.1)",
       {4.894183423086506, -0.7219213529543147, 8.799231762812571},
       {2.016217959925668, 3.9357835789217503, 0.4312511485645416},
       {0.07736548146578169, 0.8822171342173774, 0.46444322620837764}},
      {"roll(0.7)",
       {4.894183423086506, -0.7219213529543147, 8.799231762812571},
       {2.016217959925668, 3.9357835789217503, 0.4312511485645416},
       {-0.5557730423990825, 0.630353617033304, 0.5420061280423858}},
      {"dolly(1, 2, 3)",
       {5.425956123551181, -0.23746830224605775, 12.471087293290312},
       {2.5479906603903424, 4.420236629630008, 4.103106679042282},
       {-0.5557730423990825, 0.630353617033304, 0.5420061280423858}},
  };
  const std::function<void()> steps[] = {[&] { f.view.orbit(0.3, 0.4); }, [&] { f.view.pan(0.2, -0.1); },
                                         [&] { f.view.roll(0.7); }, [&] { f.view.dolly(1, 2, 3); }};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].step);
    f.view.setValid();
    steps[i]();
    expectPoint(f.view.position(), rows[i].position, "position");
    expectPoint(f.view.target(), rows[i].target, "target");
    expectPoint(ZaGePoint3d::kOrigin + f.view.upVector(), rows[i].up, "up");
    const ZaGeVector3d eye = f.view.position() - f.view.target();
    EXPECT_TRUE(f.view.eyeVector().isEqualTo(eye.normal(), ZaGeTol(1e-12)));
    EXPECT_FALSE(f.view.isValid());
  }
  // Every step was bracketed, and the eye matrices follow the new camera.
  EXPECT_EQ(f.listener.heard.size(), 8u);
  const ZaGePoint3d targetInEye = f.view.viewingMatrix() * f.view.target();
  expectPoint(targetInEye, {0, 0, 0}, "target in eye coordinates");
}

// Catches turns that are not undone by their opposite, a zero turn that
// still rebuilds the camera or stays silent, and a failing turn that
// leaves reactors waiting for the end of the change.
TEST(GsViewNavigation, ZeroAndOppositeTurns) {
  NoticeFixture f;
  f.view.orbit(0, 0);
  f.view.pan(0, 0);
  EXPECT_TRUE(f.view.isValid());
  EXPECT_EQ(f.listener.heard, (std::vector<std::string>{"to be 1", "was 1", "to be 1", "was 1"}));
  f.view.orbit(0.5, 0);
  f.view.orbit(-0.5, 0);
  expectPoint(f.view.position(), {1, 2, 10}, "position back");
  expectPoint(f.view.target(), {1, 2, 0}, "target never moved");
  expectPoint(ZaGePoint3d::kOrigin + f.view.upVector(), {0, 1, 0}, "up back");
  // A turn the geometry refuses (NaN) may throw; reactors still hear the end.
  f.listener.heard.clear();
  try {
    f.view.pan(std::numeric_limits<double>::quiet_NaN(), 0);
  } catch (const ZaError&) {
  }
  EXPECT_EQ(f.listener.heard, (std::vector<std::string>{"to be 1", "was 1"}));
}

// Catches a parallel zoom that moves the camera, a perspective zoom that
// keeps the camera where it was, a far scene that does not switch to moving
// the camera by the focal length, and a factor not above 0 that changes
// anything. Focal length 50 / 42 * sqrt(4^2 + 4^2): the 4 x 3 field widened
// to the square window.
TEST(GsViewNavigation, ZoomByFactor) {
  NoticeFixture f;
  f.view.zoom(2);
  EXPECT_DOUBLE_EQ(f.view.fieldWidth(), 2.0);  // the height follows the square window
  expectPoint(f.view.position(), {1, 2, 10}, "parallel position");
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    f.view.setValid();
    f.view.zoom(bad);
    EXPECT_TRUE(f.view.isValid());
  }
  f.view.setView({1, 2, 10}, {1, 2, 0}, {0, 1, 0}, 4, 3, ZaGsView::kPerspective);
  f.view.zoom(2);
  expectPoint(f.view.position(), {1, 2, 5}, "perspective position halves its distance");
  EXPECT_DOUBLE_EQ(f.view.fieldWidth(), 2.0);
  f.view.setView({1, 2, 10}, {1, 2, 0}, {0, 1, 0}, 4, 3, ZaGsView::kPerspective);
  f.view.setExtents(0, ZaGeExtents3d({0, -100, 0}, {1, 100, 1}), false, false);
  f.view.zoom(2);
  const double focal = 6.734350297014739;
  expectPoint(f.view.position(), {1, 2, 10 - focal}, "far scene: camera moves");
  expectPoint(f.view.target(), {1, 2, -focal}, "far scene: target moves");
  EXPECT_DOUBLE_EQ(f.view.fieldWidth(), 4.0);
}

// Catches a window not undone through the screen and projection matrices,
// a centre offset along the wrong axes, and a window equal to the field
// that still changes the view or tells reactors. The top view of
// (0,0)-(10,10) on a 100-pixel square maps eye (x, y) to (10x + 50, 50 - 10y).
TEST(GsViewNavigation, ZoomWindowOnParallelView) {
  NoticeFixture f;
  f.view.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
  f.view.setValid();
  f.listener.heard.clear();
  f.view.zoomWindow({0, 100}, {100, 0});
  EXPECT_TRUE(f.view.isValid());
  EXPECT_TRUE(f.listener.heard.empty());
  f.view.zoomWindow({50, 50}, {100, 0});
  expectPoint(f.view.position(), {7.5, 7.5, 10}, "position");
  expectPoint(f.view.target(), {7.5, 7.5, 0}, "target");
  EXPECT_NEAR(f.view.fieldWidth(), 5.0, 1e-12);
  EXPECT_NEAR(f.view.fieldHeight(), 5.0, 1e-12);
  EXPECT_EQ(f.listener.heard, (std::vector<std::string>{"to be 1", "was 1"}));
  EXPECT_FALSE(f.view.isValid());
}

// Catches switches that do not invalidate on a change, or do on none, and
// a client view info that reports the client's id instead of the view's.
TEST(GsViewImplSettings, SsaoStereoShowFrozenAndClientInfo) {
  View v;
  EXPECT_TRUE(v.ssaoMode());
  v.setValid();
  v.enableSSAO(true);
  v.setAlternateLinetypeScaleMultiplier(1.0);
  v.setShowFrozenLayers(false);
  EXPECT_TRUE(v.isValid());
  v.enableSSAO(false);
  EXPECT_FALSE(v.ssaoMode());
  EXPECT_FALSE(v.isValid());
  v.setValid();
  v.setShowFrozenLayers(true);
  EXPECT_TRUE(v.isShowFrozenLayers());
  EXPECT_FALSE(v.isValid());
  v.setAlternateLinetypeScaleMultiplier(2.5);
  EXPECT_DOUBLE_EQ(v.linetypeAlternateScaleMultiplier(), 2.5);
  EXPECT_DOUBLE_EQ(v.getLinetypeScaleMultiplier(), 1.0);
  double a = 7, b = 8;
  v.enableStereo(true);
  v.setStereoParameters(1, 2);
  v.getStereoParameters(a, b);
  EXPECT_FALSE(v.isStereoEnabled());
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);

  ZaGsClientViewInfo info;
  info.viewportId = 0x700000005;
  info.windowId = 42;
  info.viewportFlags = 0x8 | 0x4;
  v.setClientViewInfo(info);
  EXPECT_EQ(v.localViewportId(), 5u);
  ZaGsClientViewInfo out;
  v.clientViewInfo(out);
  EXPECT_EQ(out.viewportId, 5);
  EXPECT_EQ(out.windowId, 42);
  EXPECT_EQ(out.viewportFlags, 0xCu);
  info.viewportFlags = 0;
  info.viewportId = 9;
  v.setClientViewInfo(info);
  EXPECT_EQ(v.localViewportId(), 5u);  // the device numbers views without flag 0x8
}

// A state filer over a queue of values; it throws at the end like a filer
// over damaged data.
class QueueFiler : public ZaGsFilerGSS {
 public:
  std::deque<double> values;
  double next() {
    if (values.empty()) throw ZaError(eEndOfFile);
    const double v = values.front();
    values.pop_front();
    return v;
  }
  bool isWriteSection(std::uint32_t) const override { return true; }
  void wrSectionBegin(std::uint32_t) override {}
  void wrSectionEnd(std::uint32_t) override {}
  std::uint32_t rdSection() override { return 0; }
  std::uint32_t curSection() const override { return 0; }
  void rdBackSection() override {}
  bool checkEOF() override { return values.empty(); }
  void wrDbHash(const ZaRxObject*) override {}
  bool checkDbHash(const ZaRxObject*) override { return true; }
  void wrHandle(ZaDbStub* id) override { values.push_back(double(reinterpret_cast<std::uintptr_t>(id))); }
  ZaDbStub* rdHandle() override { return reinterpret_cast<ZaDbStub*>(std::uintptr_t(next())); }
  void wrUInt32(std::uint32_t v) override { values.push_back(v); }
  std::uint32_t rdUInt32() override { return std::uint32_t(next()); }
  void wrInt(std::int32_t v) override { values.push_back(v); }
  std::int32_t rdInt() override { return std::int32_t(next()); }
  void wrBool(bool v) override { values.push_back(v); }
  bool rdBool() override { return next() != 0; }
  void wrDouble(double v) override { values.push_back(v); }
  double rdDouble() override { return next(); }
};

// Catches a field left out of the saved state or read back in another
// order, and a damaged state that half changes the view.
TEST(GsViewImplState, SavedStateReadsBackIntoAnotherView) {
  View a;
  a.setView({3, 4, 20}, {3, 4, 2}, {1, 0, 0}, 6, 2, ZaGsView::kPerspective);
  a.setLensLength(35);
  a.setFrontClip(5), a.setEnableFrontClip(true);
  a.setViewport(ZaGePoint2d(0.25, 0), ZaGePoint2d(1, 0.5));
  a.setRenderMode(2);
  a.enableSSAO(false);
  a.enableDefaultLighting(false, ZaGsViewImpl::kBackLighting);
  a.setLinetypeScaleMultipliers(2, 3);
  const std::uint16_t table[3] = {1, 4, 9};
  a.setLineweightEnum(3, nullptr, table);
  a.freezeLayer(reinterpret_cast<ZaDbStub*>(0x40));
  a.setShowFrozenLayers(true);
  ZaStaticRxObject<QueueFiler> filer;
  ASSERT_TRUE(a.saveViewState(&filer));
  const std::deque<double> saved = filer.values;

  View b;
  filer.values.resize(saved.size() - 1);  // cut short: nothing changes
  EXPECT_THROW(b.loadViewState(&filer), ZaError);
  expectPoint(b.position(), {0, 0, 1}, "untouched");
  filer.values = saved;
  ASSERT_TRUE(b.loadViewState(&filer));
  expectPoint(b.position(), {3, 4, 20}, "position");
  expectPoint(ZaGePoint3d::kOrigin + b.upVector(), {1, 0, 0}, "up");
  EXPECT_TRUE(b.isPerspective());
  EXPECT_EQ(b.lensLength(), 35);
  EXPECT_TRUE(b.isFrontClipped());
  EXPECT_EQ(b.frontClip(), 5);
  ZaGePoint2d ll, ur;
  b.getViewport(ll, ur);
  EXPECT_EQ(ll.x, 0.25);
  EXPECT_EQ(ur.y, 0.5);
  EXPECT_EQ(b.renderMode(), 2);
  EXPECT_FALSE(b.ssaoMode());
  EXPECT_FALSE(b.isDefaultLightingOn());
  EXPECT_EQ(b.defaultLightingType(), ZaGsViewImpl::kBackLighting);
  EXPECT_EQ(b.linetypeAlternateScaleMultiplier(), 3);
  EXPECT_EQ(b.lineweightPixels16(), (std::vector<std::uint16_t>{1, 4, 9}));
  EXPECT_FALSE(b.isLayerVisible(reinterpret_cast<ZaDbStub*>(0x40)));
  EXPECT_TRUE(b.isShowFrozenLayers());
  EXPECT_FALSE(b.saveViewState(nullptr));
}

}  // namespace zatest_gsviewnavigationtest
