/*
 * Checks the run-time class information of the traits and geometry interfaces. One test queries a
 * spot light object for its ancestor classes and for classes it does not derive from, watching the
 * reference count. The other looks up classes by name in the class dictionary and compares
 * descriptor and parent. The fixture starts and stops the runtime around each test, because the
 * class registrations they rely on are made at start-up.
 */
#include "runtime/gi/GiTraits.h"

#include <gtest/gtest.h>

#include "runtime/gi/GiContext.h"
#include "GiTestGeometry.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/text/ZaCharMapper.h"

// Test stand-ins of the lighting value types.
class ZaGiLightAttenuation {};
// SpotLight returns these types by value, so they must be complete, but their content plays no
// part in the tests.
class ZaGiColorRGB {};
class ZaGiShadowParameters {};

namespace zatest_GiTraitsTest {

// A spot light that stores nothing.
class SpotLight : public ZaGiSpotLightTraits {
 public:
  // The bodies here only make the class concrete so that an object can be created; the tests call
  // none of them.
  void setOn(bool) override {}
  bool isOn() const override { return true; }
  void setIntensity(double) override {}
  double intensity() const override { return 1; }
  void setLightColor(const ZaCmEntityColor&) override {}
  ZaCmEntityColor lightColor() const override { return {}; }
  void setShadowParameters(const ZaGiShadowParameters&) override {}
  ZaGiShadowParameters shadowParameters() const override { return {}; }
  void setPosition(const ZaGePoint3d&) override {}
  ZaGePoint3d position() const override { return {}; }
  void setTargetLocation(const ZaGePoint3d&) override {}
  ZaGePoint3d targetLocation() const override { return {}; }
  bool setHotspotAndFalloff(double, double) override { return true; }
  double hotspot() const override { return 0; }
  double falloff() const override { return 0; }
  ZaGiLightAttenuation lightAttenuation() const override { return {}; }
  void setAttenuation(const ZaGiLightAttenuation&) override {}
  void setPhysicalIntensity(double) override {}
  double physicalIntensity() const override { return 0; }
  void setLampColor(const ZaGiColorRGB&) override {}
  ZaGiColorRGB lampColor() const override { return {}; }
};

class GiTraits : public ::testing::Test {
 protected:
  void SetUp() override { zarxInitialize(&services); }
  void TearDown() override {
    zarxUninitialize();
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  StaticRecordingServices services;
};

// Catches a traits object answering queries for classes it does not derive
// from, or answering its ancestors without adding a reference.
TEST_F(GiTraits, SpotLightAnswersItsAncestorsOnly) {
  // This smart pointer holds the sole reference, so the count starts at 1.
  ZaSmartPtr<ZaGiSpotLightTraits> light = ZaRxObjectImpl<SpotLight, ZaGiSpotLightTraits>::createObject();
  for (ZaRxClass* ancestor : {ZaGiStandardLightTraits::desc(), ZaGiLightTraits::desc(), ZaGiDrawableTraits::desc()}) {
    // The raw pointer comes with a reference the caller owns: the count goes from 1 to 2, and the
    // release below takes it back to 1 for the next ancestor.
    ZaRxObject* answer = light->queryX(ancestor);
    EXPECT_EQ(answer, static_cast<ZaRxObject*>(light.get()));
    EXPECT_EQ(light->numRefs(), 2);
    answer->release();
  }
  // A refused query must not add a reference either, hence the final count of 1.
  EXPECT_EQ(light->queryX(ZaGiPointLightTraits::desc()), nullptr);
  EXPECT_EQ(light->queryX(ZaGiSubEntityTraits::desc()), nullptr);
  EXPECT_EQ(light->numRefs(), 1);
}

// Catches geometry-interface classes missing from start-up, registered
// under the wrong name or below the wrong parent.
TEST_F(GiTraits, StartUpRegistersTheInterfaces) {
  struct Expected {
    const wchar_t* name;
    ZaRxClass* (*desc)();
    ZaRxClass* (*parent)();
  };
  // The lookup key is the registered name, which need not match the C++ class: ZaGiDrawable is
  // found under RaVaDizavivu.
  const Expected expected[] = {
      {L"RaVaDizavivu", &ZaGiDrawable::desc, &ZaRxObject::desc},
      {L"ZaGiContext", &ZaGiContext::desc, &ZaRxObject::desc},
      {L"ZaGiWorldGeometry", &ZaGiWorldGeometry::desc, &ZaGiGeometry::desc},
      {L"ZaGiViewportDraw", &ZaGiViewportDraw::desc, &ZaGiCommonDraw::desc},
      {L"ZaGiDrawableOverrule", &ZaGiDrawableOverrule::desc, &ZaRxOverrule::desc},
      {L"ZaGiPointCloudReceiver", &ZaGiPointCloudReceiver::desc, &ZaRxObject::desc},
      {L"ZaGiViewportTraits", &ZaGiViewportTraits::desc, &ZaGiSubEntityTraits::desc},
      {L"ZaGiWebLightTraits", &ZaGiWebLightTraits::desc, &ZaGiPointLightTraits::desc},
      {L"ZaGiPrismexRTRenderSettingsTraits", &ZaGiPrismexRTRenderSettingsTraits::desc,
       &ZaGiRenderSettingsTraits::desc},
      {L"ZaGiLightTraitsVpDep", &ZaGiLightTraitsVpDep::desc, &ZaGiDrawableTraits::desc},
  };
  for (const Expected& e : expected) {
    // The cast gives null for a missing entry, so the assertion below has to stop the test before
    // the descriptor is used.
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(zarxClassDictionary()->getAt(e.name));
    ASSERT_FALSE(cls.isNull()) << e.name;
    EXPECT_EQ(cls.get(), e.desc());
    EXPECT_EQ(cls->myParent(), e.parent());
  }
  EXPECT_TRUE(zarxClassDictionary()->getAt(L"ZaGiSelfGiDrawablePE").isNull());
}

}  // namespace zatest_GiTraitsTest
