#include "runtime/gi/GiContext.h"

#include <gtest/gtest.h>

#include "GiTestGeometry.h"

namespace zatest_GiContextTest {

ZaDbStub* stub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }

// A context that implements only what the base leaves abstract, and maps
// ids to stubs so that derived defaults can be seen to use it.
class MinimalContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return nullptr; }
  ZaDbStub* getStubByID(std::uint64_t id) const override { return stub(std::uintptr_t(id) * 16); }
};

// A context that leaves every default alone.
class BareContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return nullptr; }
  std::uint32_t silhouettes = 0;
  std::uint32_t displaySilhouettes() const override { return silhouettes; }
};

// Catches a wrong default answer of the drawing context.
TEST(GiContext, DefaultAnswers) {
  BareContext c;
  EXPECT_EQ(c.defaultLineWeight(), ZaDb::LineWeight(0));
  EXPECT_EQ(c.commonLinetypeScale(), 1.0);
  EXPECT_EQ(c.circleZoomPercent(nullptr), 100u);
  EXPECT_FALSE(c.isPlotGeneration());
  EXPECT_EQ(c.paletteBackground(), 0u);
  EXPECT_TRUE(c.fillTtf());
  EXPECT_EQ(c.numberOfIsolines(), 4u);
  EXPECT_TRUE(c.fillMode());
  EXPECT_FALSE(c.quickTextMode());
  EXPECT_EQ(c.textQuality(), 50u);
  EXPECT_FALSE(c.useTtfTriangleCache());
  EXPECT_EQ(c.getAnnotationScale(nullptr), 1.0);
  EXPECT_EQ(c.imageQuality(), 1u);
  EXPECT_EQ(c.imageSelectionBehavior(), 0u);
  EXPECT_EQ(c.customViewportGeometryCS(ZaGiContext::CoordinatesSystem(7)), ZaGiContext::CoordinatesSystem(7));
  EXPECT_EQ(c.drawableFilterFunctionId(nullptr), 0u);
  EXPECT_EQ(c.drawableFilterFunction(1, static_cast<const ZaGiDrawable*>(nullptr), 3), 0u);
  EXPECT_FALSE(c.ttfPolyDraw());
  EXPECT_FALSE(c.regenAbort());
  EXPECT_EQ(c.plotStyleType(), 0u);
  EXPECT_EQ(c.getStubByID(42), nullptr);
  EXPECT_EQ(c.getIDByStub(stub(16)), 0u);
  EXPECT_EQ(c.getDatabaseByStub(stub(16)), nullptr);
  EXPECT_EQ(c.getOwnerIDByStub(stub(16)), nullptr);
  EXPECT_EQ(c.getStubByMatName(nullptr, L"Steel"), nullptr);
  EXPECT_EQ(c.displaySilhouettes(), 0u);
  EXPECT_TRUE(c.getSectionGeometryManager().isNull());
  EXPECT_EQ(c.antiAliasingMode(), 0u);
  EXPECT_FALSE(c.xrefPropertiesOverride());
  EXPECT_FALSE(c.multiplyByBlockLinetypeScales());
}

// Catches the enumerated defaults answering the wrong case.
TEST(GiContext, DefaultsByKind) {
  BareContext c;
  EXPECT_EQ(c.fadingIntensityPercentage(ZaGiContext::FadingType(2)), 70u);
  EXPECT_EQ(c.fadingIntensityPercentage(ZaGiContext::FadingType(0)), 50u);
  EXPECT_EQ(c.fadingIntensityPercentage(ZaGiContext::FadingType(1)), 50u);
  EXPECT_EQ(c.glyphSize(ZaGiContext::GlyphType(1)), 50u);
  EXPECT_EQ(c.glyphSize(ZaGiContext::GlyphType(0)), 0u);
  EXPECT_EQ(c.lineWeightConfiguration(ZaGiContext::LineWeightStyle(0)), 1u);
  EXPECT_EQ(c.lineWeightConfiguration(ZaGiContext::LineWeightStyle(1)), 2u);
}

// Catches a material lookup that does not go through the context's own id mapping.
TEST(GiContext, MaterialIdUsesStubById) {
  MinimalContext c;
  EXPECT_EQ(c.getStubByMaterialId(nullptr, 42), c.getStubByID(42));
  EXPECT_EQ(c.getStubByMaterialId(nullptr, 42), stub(42 * 16));
}

// Catches wrong default selection entries and entry 3 losing (or entry 2
// keeping) bit 3 of its own flags.
TEST(GiContext, DefaultSelectionStyle) {
  ZaGiSelectionStyle style;
  for (auto& e : style.m_entries) e.m_edgeStyle.m_flags = e.m_faceStyle.m_flags = 0xFF;
  style.m_entries[3].m_faceStyle.m_flags = 0xF7;
  style.m_entries[0].m_edgeStyle.m_edgeValue = 9;
  BareContext c;
  EXPECT_TRUE(c.selectionStyle(5, style));
  const std::uint32_t edgeFlags[4] = {3, 0, 3, 8};
  const std::uint32_t faceFlags[4] = {3, 0, 3, 0};
  for (int i = 0; i < 4; ++i) {
    const ZaGiSelectionStyle::StyleEntry& e = style.styleFor(i & 1, i & 2);
    EXPECT_EQ(e.m_edgeStyle.m_flags, edgeFlags[i]) << i;
    EXPECT_EQ(e.m_faceStyle.m_flags, faceFlags[i]) << i;
    EXPECT_EQ(e.m_edgeStyle.m_color.color(), 0xC2000000u) << i;
    EXPECT_EQ(e.m_faceStyle.m_color.color(), 0xC2000000u) << i;
    EXPECT_EQ(e.m_edgeStyle.m_transparency, 255u) << i;
    EXPECT_EQ(e.m_faceStyle.m_transparency, 255u) << i;
    EXPECT_EQ(e.m_edgeStyle.m_edgeValue, 0u) << i;
  }
}

// A world draw context that answers only with its context.
class ContextOnlyDraw : public ZaStaticRxObject<ZaGiWorldDraw> {
 public:
  ZaGiContext* ctx = nullptr;
  ZaGiContext* context() const override { return ctx; }
  ZaGiRegenType regenType() const override { return kZaGiStandardDisplay; }
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override { throw 0; }
  ZaGiGeometry& rawGeometry() const override { throw 0; }
  ZaGiWorldGeometry& geometry() const override { throw 0; }
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0; }
  std::uint32_t numberOfIsolines() const override { return 0; }
};

// Catches silhouettes read from the wrong bit, or a missing context not handled.
TEST(GiContext, ModelerSilhouettesFollowBitOne) {
  BareContext c;
  ContextOnlyDraw draw;
  EXPECT_FALSE(draw.displayModelerSilhouettes());
  draw.ctx = &c;
  c.silhouettes = 2;
  EXPECT_TRUE(draw.displayModelerSilhouettes());
  c.silhouettes = 1;
  EXPECT_FALSE(draw.displayModelerSilhouettes());
  EXPECT_EQ(draw.currentGiPath(), nullptr);
}

}  // namespace zatest_GiContextTest
