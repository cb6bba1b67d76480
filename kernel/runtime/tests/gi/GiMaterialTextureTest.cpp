// Tests of material textures, tone-operator and exposure parameters, and
// custom background data.
#include "runtime/gi/GiMaterialTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/gi/GiCustomBackgroundTraitsData.h"
#include "runtime/gi/GiToneOperatorParameters.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiMaterialTextureTest {

// The right operand as the base the comparison is declared for, so a
// comparison of two textures of one kind is not ambiguous in C++20.
const ZaGiMaterialTexture& asTexture(const ZaGiMaterialTexture& value) { return value; }

// Members are built in this order and torn down in reverse, so the runtime is up before the first
// class scope opens and goes down after the last one closes. Base classes come before the classes
// derived from them. A test declares this ahead of its smart pointers, so that its textures are
// released while their classes are still registered.
struct TextureClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiVariant> variant;
  ScopedRxClass<ZaGiRasterImage> raster;
  ScopedRxClass<ZaGiMaterialTexture> texture;
  ScopedRxClass<ZaGiImageTexture> image;
  ScopedRxClass<ZaGiImageFileTexture> imageFile;
  ScopedRxClass<ZaGiRasterImageTexture> rasterTexture;
  ScopedRxClass<ZaGiRasterImageFileTexture> rasterFile;
  ScopedRxClass<ZaGiProceduralTexture> procedural;
  ScopedRxClass<ZaGiWoodTexture> wood;
  ScopedRxClass<ZaGiMarbleTexture> marble;
  ScopedRxClass<ZaGiGenericTexture> generic;
  ScopedRxClass<ZaGiSceneTexture> scene;
};

// A raster image with nothing in it; the textures only hold it.
class EmptyImage : public ZaGiRasterImage {
 public:
  std::uint32_t pixelWidth() const override { return 0; }
  std::uint32_t pixelHeight() const override { return 0; }
  std::uint32_t colorDepth() const override { return 8; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 1; }
};

// Green and blue stay 0, so red alone tells two colours apart: red 9 packs as 0xC2090000.
ZaGiMaterialColor materialColor(std::int32_t method, double factor, std::uint8_t red) {
  ZaGiMaterialColor c;
  c.setMethod(method);
  c.setFactor(factor);
  c.setColor(ZaCmEntityColor(red, 0, 0));
  return c;
}

// Material colour defaults drifting from method 0, factor 1 and black by colour.
TEST(GiMaterialTexture, WoodDefaultsAndMemberEquality) {
  TextureClasses classes;
  ZaSmartPtr<ZaGiWoodTexture> a = ZaGiWoodTexture::createObject();
  EXPECT_EQ(a->color1().method(), 0);
  EXPECT_EQ(a->color1().factor(), 1.0);
  // The top byte C2 marks a colour given by value and the lower three hold red, green and blue,
  // all 0 here.
  EXPECT_EQ(a->color2().color().color(), 0xC2000000u);
  EXPECT_EQ(a->type(), ZaGiProceduralTexture::kWood);
  ZaSmartPtr<ZaGiWoodTexture> b = ZaGiWoodTexture::createObject();
  EXPECT_TRUE(*a == asTexture(*b));
  b->setGrainThickness(0.5);
  EXPECT_FALSE(*a == asTexture(*b));
  // Both operands below are the same object, so the check passes only while operator== compares
  // the numbers and takes no shortcut on equal addresses.
  a->setRadialNoise(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(*a == asTexture(*a));  // NaN is never equal
  ZaSmartPtr<ZaGiMarbleTexture> m = ZaGiMarbleTexture::createObject();
  ZaSmartPtr<ZaGiWoodTexture> w = ZaGiWoodTexture::createObject();
  // Both textures hold only defaults, so the class alone must make them unequal. Calling the
  // operator by name also keeps out the reversed candidates that C++20 considers for the == form.
  EXPECT_FALSE(w->operator==(*m));
}

// A copy that shares instead of setting, or accepts another texture kind.
TEST(GiMaterialTexture, CopiesThroughSettersAndChecksClass) {
  TextureClasses classes;
  ZaSmartPtr<ZaGiMarbleTexture> src = ZaGiMarbleTexture::createObject();
  src->setStoneColor(materialColor(2, 0.5, 9));
  src->setVeinWidth(3.0);
  ZaSmartPtr<ZaGiMarbleTexture> dst = ZaGiMarbleTexture::createObject();
  dst->copyFrom(src);
  EXPECT_TRUE(*dst == asTexture(*src));
  // Compared with a colour built afresh, so an operator== that skipped the stone colour could not
  // hide a failed copy.
  EXPECT_EQ(dst->stoneColor(), materialColor(2, 0.5, 9));
  ZaSmartPtr<ZaGiWoodTexture> wood = ZaGiWoodTexture::createObject();
  // Another texture kind and a null source give the same error.
  EXPECT_ZA_ERROR(wood->copyFrom(src), eNotApplicable);
  EXPECT_ZA_ERROR(wood->copyFrom(nullptr), eNotApplicable);

  ZaSmartPtr<ZaGiSceneTexture> s1 = ZaGiSceneTexture::createObject();
  ZaSmartPtr<ZaGiSceneTexture> s2 = ZaGiSceneTexture::createObject();
  s1->setFlag(true);
  EXPECT_FALSE(*s1 == asTexture(*s2));
  s2->copyFrom(s1);
  EXPECT_TRUE(*s1 == asTexture(*s2));
}

// The file texture sharing the source's raster image texture, or losing the name.
TEST(GiMaterialTexture, RasterFileTextureKeepsItsOwnImageTexture) {
  TextureClasses classes;
  ZaSmartPtr<EmptyImage> img = ZaRxObjectImpl<EmptyImage>::createObject();
  ZaSmartPtr<ZaGiRasterImageFileTexture> src = ZaGiRasterImageFileTexture::createObject();
  EXPECT_EQ(src->rasterImage(), nullptr);
  src->setRasterImage(img);
  src->setSourceFileName(L"wood.png");
  ASSERT_NE(src->rasterImageTexture(), nullptr);
  EXPECT_EQ(src->rasterImage(), img.get());

  ZaSmartPtr<ZaGiRasterImageFileTexture> dst = ZaGiRasterImageFileTexture::createObject();
  dst->copyFrom(src);
  EXPECT_TRUE(*dst == asTexture(*src));
  EXPECT_NE(dst->rasterImageTexture(), src->rasterImageTexture());
  // The three holders are img, the image texture inside src and the one inside dst. A copy gets
  // its own image texture, but both point to one image.
  EXPECT_EQ(img->numRefs(), 3);
  // Only the case of the first letter differs, so the names must be compared case-sensitively.
  dst->setSourceFileName(L"Wood.png");
  EXPECT_FALSE(*dst == asTexture(*src));
  // A null image removes the whole inner texture, which gives up dst's reference: the count falls
  // from 3 to 2 and src keeps its image.
  dst->setRasterImage(nullptr);
  EXPECT_EQ(dst->rasterImageTexture(), nullptr);
  EXPECT_EQ(img->numRefs(), 2);
}

// A generic definition replaced instead of assigned into, or copies that alias.
TEST(GiMaterialTexture, GenericDefinitionIsAssignedInPlace) {
  TextureClasses classes;
  ZaSmartPtr<ZaGiGenericTexture> a = ZaGiGenericTexture::createObject();
  ZaSmartPtr<ZaGiGenericTexture> b = ZaGiGenericTexture::createObject();
  EXPECT_TRUE(*a == asTexture(*b));
  a->setDefinition(*ZaGiVariant::createObject(1));
  EXPECT_FALSE(*a == asTexture(*b));
  // Keeping a reference stops the variant's address from being reused, which makes the pointer
  // comparison below meaningful.
  ZaSmartPtr<ZaGiVariant> held = a->definition();
  // The type changes from integer to string inside the same variant, so earlier holders such as
  // held see the new value.
  a->setDefinition(*ZaGiVariant::createObject(L"two"));
  EXPECT_EQ(a->definition().get(), held.get());
  EXPECT_EQ(held->asString(), ZaString(L"two"));
  ZaSmartPtr<ZaGiVariant> copy;
  a->definition(copy);
  EXPECT_NE(copy.get(), held.get());
  EXPECT_TRUE(*copy == *held);
  // This texture was never given a definition, so the call must overwrite the "two" still in copy
  // instead of leaving it there.
  b->definition(copy);
  EXPECT_EQ(copy->type(), ZaGiVariant::kUndefined);
  b->copyFrom(a);
  EXPECT_TRUE(*a == asTexture(*b));
  EXPECT_NE(b->definition().get(), held.get());
}

// Defaults, range bounds or the exposure coupling of the tone parameters.
TEST(GiToneOperatorParameters, DefaultsAndRanges) {
  ZaStaticRxObject<ZaGiPhotographicExposureParameters> p;
  EXPECT_EQ(p.brightness(), 65.0);
  // The default is a value of its own and not the conversion of brightness 65, which would give
  // 8.804415.
  EXPECT_EQ(p.exposure(), 8.8);
  EXPECT_EQ(p.whitePoint(), 6500.0);
  EXPECT_EQ(p.whiteColor().color(), 0xC2FFFFFFu);
  EXPECT_TRUE(p.isActive());
  EXPECT_EQ(p.exteriorDaylight(), 2);
  // Computed from 6500 K, unlike the plain white of whiteColor(): green is 254 and blue 250, just
  // short of the full white reached at 6600 K.
  EXPECT_EQ(p.whitePointToColor().color(), 0xC2FFFEFAu);

  // A refused value returns false and must leave both the brightness and the exposure coupled to
  // it as they were.
  EXPECT_FALSE(p.setBrightness(250));
  EXPECT_EQ(p.brightness(), 65.0);
  EXPECT_EQ(p.exposure(), 8.8);
  EXPECT_TRUE(p.setBrightness(200));
  EXPECT_EQ(p.exposure(), -6.0);
  // Both bounds are inclusive: 0.01 and 20 are taken, while 0.009 is refused and leaves 20 in
  // place.
  EXPECT_TRUE(p.setMidTones(0.01));
  EXPECT_TRUE(p.setMidTones(20));
  EXPECT_FALSE(p.setMidTones(0.009));
  EXPECT_EQ(p.midTones(), 20.0);
  EXPECT_FALSE(p.setExteriorDaylight(ZaGiToneOperatorParameters::ExteriorDaylightMode(3)));
  // NaN compares false with either bound, so a check for "below minimum or above maximum" alone
  // would let it in.
  EXPECT_FALSE(p.setContrast(std::nan("")));

  ZaStaticRxObject<ZaGiPhotographicExposureParameters> q;
  EXPECT_TRUE(q != p);
  // The cast selects the assignment of the parameter class itself rather than that of the static
  // wrapper.
  static_cast<ZaGiPhotographicExposureParameters&>(q) = p;
  EXPECT_TRUE(q == p);
  q.setWhitePoint(7000);
  EXPECT_TRUE(q != p);
}

// Interpolation in the wrong segment, clamping missed, precision lost.
TEST(GiToneOperatorParameters, ExposureBrightnessConversions) {
  using P = ZaGiPhotographicExposureParameters;
  // The scales run in opposite directions, brightness 0 to 200 against exposure 21 to -6, and
  // inputs beyond the ends are clamped: exposure 25 gives 0 and brightness -5 gives 21. A round
  // trip is not exact, since 8.8 becomes 65.0499.
  const struct {
    double in, out;
  } toBrightness[] = {{8.8, 65.04990}, {-10, 200}, {25, 0}, {7.0, 103.7037}},
    toExposure[] = {{65, 8.804415}, {200, -6}, {0, 21}, {-5, 21}, {100, 7.121531}};
  for (auto c : toBrightness) EXPECT_NEAR(P::convertExposureToBrightness(c.in), c.out, 5e-5) << c.in;
  for (auto c : toExposure) EXPECT_NEAR(P::convertBrightnessToExposure(c.in), c.out, 5e-6) << c.in;
}

// Channel formulas swapped or truncation replaced by rounding.
TEST(GiToneOperatorParameters, WhitePointColours) {
  // The two extremes fill opposite channels, red at 1000 K and blue at 20000 K, so swapped
  // formulas show up.
  const struct {
    double kelvin;
    std::uint32_t packed;
  } cases[] = {{1000, 0xC2FF4300}, {20000, 0xC2AAC6FF}, {6600, 0xC2FFFFFF}};
  for (auto c : cases) {
    ZaStaticRxObject<ZaGiPhotographicExposureParameters> p;
    // A refused temperature would leave the default 6500 K and make the colour check below
    // misleading, so the test stops here.
    ASSERT_TRUE(p.setWhitePoint(c.kelvin));
    EXPECT_EQ(p.whitePointToColor().color(), c.packed) << c.kelvin;
  }
}

// Maps compared by presence only, or null entries dropped.
TEST(GiCustomBackgroundTraitsData, CompareWalksNamesAndValues) {
  TextureClasses classes;
  ZaGiCustomBackgroundTraitsData a, b;
  EXPECT_TRUE(a.compare(b));
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject(3);
  a.setProperty(L"a", v);
  EXPECT_EQ(a.property(L"a"), v.get());
  EXPECT_EQ(a.property(L"b"), nullptr);
  EXPECT_FALSE(a.compare(b));
  a.setProperty(L"a", nullptr);
  b.setProperty(L"a", nullptr);
  EXPECT_TRUE(a.compare(b));
  // A null entry against a real one must compare unequal without the null being followed. Once a
  // holds v again, the two variants are separate objects of value 3, so equality has to come from
  // their values.
  b.setProperty(L"a", ZaGiVariant::createObject(3));
  EXPECT_FALSE(a.compare(b));
  a.setProperty(L"a", v);
  EXPECT_TRUE(a.compare(b));
  a.clear();
  EXPECT_EQ(a.property(L"a"), nullptr);
  EXPECT_FALSE(a.compare(b));
}

}  // namespace zatest_GiMaterialTextureTest
