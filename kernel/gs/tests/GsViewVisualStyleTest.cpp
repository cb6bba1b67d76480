// A view's visual style by value, the transient drawable that stands for
// its viewport, and its viewport properties.
#include <gtest/gtest.h>

#include <map>

#include "runtime/testsupport/GiNeutralTraits.h"
#include "runtime/gi/GiContext.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiShadowParameters.h"
#include "runtime/gi/GiToneOperatorParameters.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/gi/GiVisualStyleData.h"
#include "gs/GsModule.h"
#include "gs/GsViewImpl.h"
#include "gs/GsViewportProperties.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_gsviewvisualstyle {

using View = ZaStaticRxObject<ZaGsViewImpl>;

ZaDbStub* stub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }

/// The graphics-system module's classes for one test.
struct GsRuntime {
  ScopedRxRuntime runtime;
  GsRuntime() { zagsInitialize(); }
  ~GsRuntime() { zagsUninitialize(); }
};

/// A drawable that reports a visual style of the given type through
/// visual-style traits.
class StyleDrawable : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  ZaGiVisualStyle::Type type = ZaGiVisualStyle::kHidden;
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return stub(7); }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiVisualStyleTraits> t = ZaGiVisualStyleTraits::cast(traits);
    if (!t) return 0;
    ZaSmartPtr<ZaGiVisualStyleDataContainer> style = ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject();
    style->setType(type);
    t->setZaGiVisualStyle(*style);
    return 0;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

/// Opens the style drawable for stub 7 and nothing else.
class StyleContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  StyleDrawable drawable;
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    return id == stub(7) ? ZaSmartPtr<ZaGiDrawable>(&drawable) : ZaSmartPtr<ZaGiDrawable>();
  }
};

/// Viewport traits that keep what they are given.
class RecordingViewportTraits : public GiNeutralTraitsOf<ZaGiViewportTraits> {
 public:
  bool lightingOn = false;
  int lightingType = -1;
  ZaDbStub* backgroundId = nullptr;
  ZaDbStub* styleId = nullptr;
  void setVisualStyle(ZaDbStub* id) override { styleId = id; }
  bool isDefaultLightingOn() const override { return lightingOn; }
  void setDefaultLightingOn(bool on) override { lightingOn = on; }
  DefaultLightingType defaultLightingType() const override { return DefaultLightingType(lightingType); }
  void setDefaultLightingType(DefaultLightingType type) override { lightingType = int(type); }
  ZaGeVector3d userDefinedLightDirection() const override { return {}; }
  void setUserDefinedLightDirection(const ZaGeVector3d&) override {}
  double defaultLightingIntensity() const override { return 1; }
  void setDefaultLightingIntensity(double) override {}
  ZaCmEntityColor defaultLightingColor() const override { return {}; }
  void setDefaultLightingColor(const ZaCmEntityColor&) override {}
  void defaultLightingShadowParameters(ZaGiShadowParameters&) const override {}
  void setDefaultLightingShadowParameters(const ZaGiShadowParameters&) override {}
  void setAmbientLightColor(const ZaCmEntityColor&) override {}
  ZaCmEntityColor ambientLightColor() const override { return {}; }
  void setContrast(double) override {}
  double contrast() const override { return 0; }
  void setBrightness(double) override {}
  double brightness() const override { return 0; }
  void setBackground(ZaDbStub* id) override { backgroundId = id; }
  ZaDbStub* background() const override { return backgroundId; }
  void setRenderEnvironment(ZaDbStub*) override {}
  ZaDbStub* renderEnvironment() const override { return nullptr; }
  void setRenderSettings(ZaDbStub*) override {}
  ZaDbStub* renderSettings() const override { return nullptr; }
  void setToneOperatorParameters(const ZaGiToneOperatorParameters&) override {}
  void toneOperatorParameters(ZaGiToneOperatorParameters&) const override {}
};

/// Viewport properties that count their updates and keep the drawable.
class CountingProperties : public ZaGsProperties {
 public:
  ZA_DECLARE_MEMBERS(CountingProperties);
  static int updates;
  static const ZaGiDrawable* last;
  void update(const ZaGiDrawable* drawable, ZaGsViewImpl*, std::uint32_t) override {
    ++updates;
    last = drawable;
  }
};
int CountingProperties::updates = 0;
const ZaGiDrawable* CountingProperties::last = nullptr;
ZA_DEFINE_MEMBERS_EX(CountingProperties, ZaGsProperties, L"ZaGsViewportProperties",
                     ::zaRxNewObject<CountingProperties>)


// A style by value invalidates once for equal styles and wins over the id;
// without one the id's drawable reports its style through the traits.
TEST(GsViewVisualStyle, ByValueAndThroughTheId) {
  GsRuntime rt;
  View v;
  StyleContext context;
  ZaSmartPtr<ZaGiVisualStyleDataContainer> out = ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject();
  EXPECT_FALSE(v.visualStyle(*out));
  v.setUserGiContext(&context);
  v.setVisualStyle(stub(7));
  ASSERT_TRUE(v.visualStyle(*out));
  EXPECT_EQ(out->type(), ZaGiVisualStyle::kHidden);
  EXPECT_EQ(v.transientViewportDrawable(), nullptr);

  ZaSmartPtr<ZaGiVisualStyleDataContainer> style = ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject();
  style->setType(ZaGiVisualStyle::kRealistic);
  v.setValid();
  v.setVisualStyle(*style);
  EXPECT_FALSE(v.isValid());
  v.setValid();
  v.setVisualStyle(*style);
  EXPECT_TRUE(v.isValid());
  ASSERT_TRUE(v.visualStyle(*out));
  EXPECT_EQ(out->type(), ZaGiVisualStyle::kRealistic);
}

// The stand-in drawable reports the view's lighting (type 3 as 1),
// background and style id through viewport traits.
TEST(GsViewVisualStyle, TransientDrawableReportsTheView) {
  GsRuntime rt;
  View v;
  ZaSmartPtr<ZaGiVisualStyleDataContainer> style = ZaRxObjectImpl<ZaGiVisualStyleDataContainer>::createObject();
  v.setVisualStyle(*style);
  v.setBackground(stub(3));
  v.setVisualStyle(stub(4));
  const struct {
    int type, reported;
  } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    v.enableDefaultLighting(true, ZaGsViewImpl::DefaultLightingType(row.type));
    RecordingViewportTraits traits;
    EXPECT_EQ(v.transientViewportDrawable()->setAttributes(&traits), 0u);
    EXPECT_TRUE(traits.lightingOn);
    EXPECT_EQ(traits.lightingType, row.reported);
    EXPECT_EQ(traits.backgroundId, stub(3));
    EXPECT_EQ(traits.styleId, stub(4));
  }
}

// Without the properties class the view refuses; with it the root is
// made once, left alone for a view with nothing to show and refreshed
// from the stand-in drawable once the view has a background.
TEST(GsViewVisualStyle, ViewportPropertiesRoot) {
  GsRuntime rt;
  View v;
  EXPECT_ZA_ERROR(v.updateViewportProperties(0), eNotInitializedYet);
  CountingProperties::rxInit();
  CountingProperties::updates = 0;
  EXPECT_TRUE(v.updateViewportProperties(0));
  ZaSmartPtr<ZaGsProperties> root = v.getViewportPropertiesRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(CountingProperties::updates, 0);
  EXPECT_EQ(v.transientViewportDrawable(), nullptr);
  EXPECT_FALSE(v.getViewportPropertiesForType(ZaGsProperties::kBackground));
  v.setBackground(stub(5));
  EXPECT_TRUE(v.updateViewportProperties(ZaGsProperties::kBackground));
  EXPECT_EQ(CountingProperties::updates, 1);
  ASSERT_NE(v.transientViewportDrawable(), nullptr);
  EXPECT_EQ(CountingProperties::last, v.transientViewportDrawable());
  EXPECT_EQ(v.getViewportPropertiesRoot().get(), root.get());
  root = nullptr;
  CountingProperties::rxUninit();
}

/// Counts the opens of each id; opens nothing with a view protocol.
class CountingContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  StyleDrawable drawable;
  std::map<ZaDbStub*, int> opens;
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    ++opens[id];
    return ZaSmartPtr<ZaGiDrawable>(&drawable);
  }
};

// Every annotative entity of a draw asks the view's annotation scale: the
// viewport object is opened once, and again only after an invalidation, a
// new viewport object, a new context or the start of the next pass.
TEST(GsViewVisualStyle, AnnotationScaleAskedOncePerPass) {
  GsRuntime rt;
  View v;
  CountingContext context;
  EXPECT_EQ(v.annotationScaleId(), nullptr);
  v.setUserGiContext(&context);
  v.setViewportObjectId(stub(9));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v.annotationScaleId(), nullptr);
  EXPECT_EQ(context.opens[stub(9)], 1);
  v.invalidate();
  v.annotationScaleId();
  v.annotationScaleId();
  EXPECT_EQ(context.opens[stub(9)], 2);
  v.setViewportObjectId(stub(9));
  v.annotationScaleId();
  EXPECT_EQ(context.opens[stub(9)], 2);
  v.setViewportObjectId(stub(10));
  v.annotationScaleId();
  EXPECT_EQ(context.opens[stub(10)], 1);
  v.forgetAnnotationScale();
  v.annotationScaleId();
  EXPECT_EQ(context.opens[stub(10)], 2);
  CountingContext other;
  v.setUserGiContext(&other);
  v.annotationScaleId();
  EXPECT_EQ(other.opens[stub(10)], 1);
}

}  // namespace zatest_gsviewvisualstyle
