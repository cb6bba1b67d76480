// The abstract-view protocol of graphics views: render mode and lighting
// mappings, the eye placed for far targets, frozen layers, twist and the
// refusal of objects that are no graphics view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gs/GsAbstractViewPE.h"
#include "gs/GsViewImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_gsabstractviewpetest {

using AvpeView = ZaStaticRxObject<ZaGsViewImpl>;
using AvpeProtocol = ZaStaticRxObject<ZaAbstractViewPeForGsView>;

ZaDbStub* avpeLayer(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }

}  // namespace zatest_gsabstractviewpetest
namespace zatest_gsabstractviewpetest {

// Modes 0 to 6 reach the view, 7 and -1 leave it; a view mode outside 1 to
// 6 reads as 0.
TEST(GsAbstractViewPE, RenderModeMapping) {
  AvpeProtocol pe;
  AvpeView v;
  struct Row { int set; int expectStored; int expectRead; };
  const Row rows[] = {{0, 0, 0}, {1, 1, 1}, {4, 4, 4}, {6, 6, 6}, {7, 6, 6}, {-1, 6, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    pe.setRenderMode(&v, ZaDb::RenderMode(row.set));
    EXPECT_EQ(v.renderMode(), row.expectStored);
    EXPECT_EQ(int(pe.renderMode(&v)), row.expectRead);
  }
  v.setRenderMode(-1);
  EXPECT_EQ(int(pe.renderMode(&v)), 0);
}

// A user-defined lighting type is stored as two distant lights; switching
// lighting off keeps the type; an object that is no view implementation
// answers the defaults and takes nothing.
TEST(GsAbstractViewPE, DefaultLightingMapping) {
  AvpeProtocol pe;
  AvpeView v;
  pe.setDefaultLightingType(&v, ZaGiViewportTraits::DefaultLightingType(2));
  EXPECT_EQ(v.defaultLightingType(), ZaGsViewImpl::kBackLighting);
  pe.setDefaultLightingOn(&v, false);
  EXPECT_FALSE(pe.isDefaultLightingOn(&v));
  EXPECT_EQ(int(pe.defaultLightingType(&v)), 2);
  pe.setDefaultLightingType(&v, ZaGiViewportTraits::DefaultLightingType(3));
  EXPECT_EQ(v.defaultLightingType(), ZaGsViewImpl::kTwoDistantLights);
  EXPECT_FALSE(v.isDefaultLightingOn());
  EXPECT_EQ(int(pe.defaultLightingType(&v)), 1);
  EXPECT_TRUE(pe.isDefaultLightingOn(nullptr));
  EXPECT_EQ(int(pe.defaultLightingType(nullptr)), 1);
}

// A target 1e9 along a direction of length 1e-3 puts the eye 100 units
// from it; a direction of length 1000 is used as it is.
TEST(GsAbstractViewPE, EyeOfFarTargets) {
  AvpeProtocol pe;
  struct Row { double length; double eyeDistance; };
  for (const Row& row : {Row{1e-3, 100.0}, Row{1000.0, 1000.0}}) {
    SCOPED_TRACE(row.length);
    AvpeView v;
    v.setViewport(ZaGsDCRect{0, 100, 100, 0});
    const ZaGePoint3d target(0, 0, 1e9);
    pe.setView(&v, target, ZaGeVector3d(0, 0, row.length), ZaGeVector3d(0, 1, 0), 10, 10, false, ZaGeVector2d());
    EXPECT_NEAR(v.position().distanceTo(target), row.eyeDistance, row.eyeDistance * 1e-6);
    EXPECT_NEAR(pe.direction(&v).normal().z, 1.0, 1e-12);
  }
}

// The clip, lens and id operations reach the view; setting frozen layers
// replaces the whole list, an empty one thaws all.
TEST(GsAbstractViewPE, ViewSettingsAndFrozenLayers) {
  ScopedRxRuntime runtime;
  AvpeProtocol pe;
  AvpeView v;
  pe.setLensLength(&v, 35.0);
  pe.setFrontClipOn(&v, true);
  pe.setFrontClipDistance(&v, 4.0);
  pe.setBackClipDistance(&v, -2.0);
  pe.setVisualStyle(&v, avpeLayer(9));
  pe.setBackground(&v, avpeLayer(10));
  EXPECT_DOUBLE_EQ(pe.lensLength(&v), 35.0);
  EXPECT_TRUE(pe.isFrontClipOn(&v));
  EXPECT_FALSE(pe.isBackClipOn(&v));
  EXPECT_FALSE(pe.isFrontClipAtEyeOn(&v));
  EXPECT_DOUBLE_EQ(pe.frontClipDistance(&v), 4.0);
  EXPECT_DOUBLE_EQ(pe.backClipDistance(&v), -2.0);
  EXPECT_EQ(pe.visualStyle(&v), avpeLayer(9));
  EXPECT_EQ(pe.background(&v), avpeLayer(10));
  ZaArray<ZaDbStub*> layers;
  layers.append(avpeLayer(1));
  layers.append(avpeLayer(2));
  pe.setFrozenLayers(&v, layers);
  EXPECT_FALSE(v.isLayerVisible(avpeLayer(1)));
  EXPECT_FALSE(v.isLayerVisible(avpeLayer(2)));
  pe.setFrozenLayers(&v, ZaArray<ZaDbStub*>());
  EXPECT_TRUE(v.isLayerVisible(avpeLayer(1)));
  EXPECT_TRUE(v.isLayerVisible(avpeLayer(2)));
  EXPECT_FALSE(pe.isPlotting(&v));
  EXPECT_EQ(pe.compatibleCopyObject(&v, nullptr), nullptr);
  ZaStaticRxObject<ZaRxObject> other;
  EXPECT_ZA_ERROR(pe.lensLength(&other), eNotThatKindOfClass);
  EXPECT_ZA_ERROR(pe.target(&other), eNotThatKindOfClass);
}

// Turning the up vector by an angle about the view direction turns the
// twist back by the same angle.
TEST(GsAbstractViewPE, TwistFollowsUpVector) {
  AvpeProtocol pe;
  AvpeView v;
  v.setViewport(ZaGsDCRect{0, 100, 100, 0});
  v.setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, 10);
  const double base = pe.viewTwist(&v);
  const double angle = std::numbers::pi / 6;
  v.setView({0, 0, 10}, {0, 0, 0}, {-std::sin(angle), std::cos(angle), 0}, 10, 10);
  const double turned = pe.viewTwist(&v);
  EXPECT_NEAR(std::remainder(base - turned - angle, 2 * std::numbers::pi), 0.0, 1e-9);
  EXPECT_GE(turned, 0.0);
  EXPECT_LT(turned, 2 * std::numbers::pi);
}

}  // namespace zatest_gsabstractviewpetest
