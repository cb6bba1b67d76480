/*
 * Exercises text styles: constructor defaults, correction of out-of-range geometry, switches
 * between font kinds, and the loading and path lookups that go through the font services. The
 * fixture starts the runtime and puts a counting fake into the system registry, where a style
 * finds its services. Tests then recognise fonts by the address of the fake's members and read its
 * counters to see whether a style asked again. The entry is put in anew for each test, so a test
 * may remove or replace it.
 */
#include "runtime/gi/GiTextStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "ZaFontTestStub.h"

namespace zatest_GiTextStyleTest {

// A font that says whether it is a shape font.
class FakeFont : public ZaFontTestStub {
 public:
  explicit FakeFont(bool shx) : m_shx(shx) {}
  bool isShxFont() const override { return m_shx; }
  bool m_shx;
};
using StaticFont = ZaStaticRxObject<FakeFont>;

// Font services that count what they are asked.
class FakeFontServices : public ZaFontServices {
 public:
  ZaSmartPtr<ZaFont> defaultFont() const override { return &defaultShx; }
  void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject*) const override {
    ++loads;
    // Hands over the TrueType font whatever file the style names, so a style set to an .shx file
    // stops being an SHX style once loaded.
    style.setFontObjects(&ttf, nullptr);
  }
  ZaString getFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override {
    ++pathQueries;
    return L"/fonts/txt.shx";
  }
  ZaString getBigFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override {
    ++pathQueries;
    return L"/fonts/big.shx";
  }
  // Mutable because the service methods are const, yet must hand out non-const font pointers and
  // count calls.
  mutable StaticFont defaultShx{true}, ttf{false};
  mutable int loads = 0, pathQueries = 0;
};
using StaticFontServices = ZaStaticRxObject<FakeFontServices>;

class GiTextStyle : public ::testing::Test {
 protected:
  void SetUp() override {
    zarxInitialize(&services);
    zarxSysRegistry()->putAt(L"ZaDbFontServices", &fonts);
  }
  void TearDown() override {
    // The registry refers to a fixture member, so the entry goes before the runtime is shut down
    // and the member destroyed. After NewStyleDefaults the key is already absent here.
    zarxSysRegistry()->remove(L"ZaDbFontServices");
    zarxUninitialize();
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  StaticRecordingServices services;
  StaticFontServices fonts;
};

double degrees(double d) { return d * std::numbers::pi / 180.0; }

// Catches wrong constructor defaults and a default font not taken from the
// registered font services.
TEST_F(GiTextStyle, NewStyleDefaults) {
  ZaGiTextStyle s;
  EXPECT_EQ(s.textSize(), 0.2);
  EXPECT_EQ(s.xScale(), 1.0);
  EXPECT_EQ(s.trackingPercent(), 1.0);
  EXPECT_EQ(s.obliquingAngle(), 0.0);
  EXPECT_EQ(s.getIntercharSpacing(), 0.0);
  EXPECT_EQ(s.getCodePage(), ZaCodePageId(0));
  EXPECT_TRUE(s.bigFontFileName().isEmpty());
  EXPECT_TRUE(s.ttfdescriptor().typeface().isEmpty());
  EXPECT_TRUE(s.ttfdescriptor().fileName().isEmpty());
  EXPECT_EQ(s.ttfdescriptor().getTtfFlags(), 0u);
  EXPECT_FALSE(s.isShxFont() || s.isPreLoaded() || s.isShape() || s.isBackward() || s.isStriked());
  EXPECT_EQ(s.getFont(), &fonts.defaultShx);
  EXPECT_EQ(s.getBigFont(), nullptr);

  // With no services registered, a new style simply has no font. An entry of the wrong class
  // raises an error instead, see WrongRegistryEntryIsRefused.
  zarxSysRegistry()->remove(L"ZaDbFontServices");
  EXPECT_EQ(ZaGiTextStyle().getFont(), nullptr);
}

// Catches out-of-range geometry values stored unchanged instead of corrected.
TEST_F(GiTextStyle, GeometrySettersCorrectValues) {
  struct Case {
    void (ZaGiTextStyle::*set)(double);
    double (ZaGiTextStyle::*get)() const;
    double in, expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zero, negative and NaN width scales become 1. Angles are first brought into one turn, so -5
  // degrees becomes 355 and 400 becomes 40, while 100 is refused and becomes 0. The two long
  // literals are 85 and 275 degrees in radians and must come back unchanged. Tracking is clamped:
  // 0.5 rises to 0.75 and 10 drops to 4.
  const Case cases[] = {
      {&ZaGiTextStyle::setXScale, &ZaGiTextStyle::xScale, 0.0, 1.0},
      {&ZaGiTextStyle::setXScale, &ZaGiTextStyle::xScale, -2.0, 1.0},
      {&ZaGiTextStyle::setXScale, &ZaGiTextStyle::xScale, nan, 1.0},
      {&ZaGiTextStyle::setXScale, &ZaGiTextStyle::xScale, 0.5, 0.5},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, degrees(-5), degrees(355)},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, degrees(30), degrees(30)},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, degrees(100), 0.0},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, degrees(400), degrees(40)},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, 1.4835298641951802, 1.4835298641951802},
      {&ZaGiTextStyle::setObliquingAngle, &ZaGiTextStyle::obliquingAngle, 4.799655442984406, 4.799655442984406},
      {&ZaGiTextStyle::setTrackingPercent, &ZaGiTextStyle::trackingPercent, 0.5, 0.75},
      {&ZaGiTextStyle::setTrackingPercent, &ZaGiTextStyle::trackingPercent, 10.0, 4.0},
      {&ZaGiTextStyle::setTrackingPercent, &ZaGiTextStyle::trackingPercent, 2.5, 2.5},
  };
  for (const Case& c : cases) {
    ZaGiTextStyle s;
    (s.*c.set)(c.in);
    // The tolerance absorbs the rounding of the wrap by a full turn.
    EXPECT_NEAR((s.*c.get)(), c.expected, 1e-12) << c.in;
  }
}

// Catches font switches that leave names or flags of the other font kind behind.
TEST_F(GiTextStyle, SwitchingBetweenTrueTypeAndShx) {
  ZaGiTextStyle s;
  // Fills in everything the switch to TrueType has to deal with: a file name, a big font, flag
  // bits and the preloaded mark.
  s.setFileName(L"txt.shx");
  s.setBigFontFileName(L"big.shx");
  s.ttfdescriptor().setTtfFlags(0x00F00000u);
  s.setPreLoaded(true);
  s.setFont(L"Arial", true, false, 0x1FF, 0x22);
  ZaString face;
  // Both flags start opposite to the expected answer, so font() has to write them.
  bool bold = false, italic = true;
  int charset = 0, pitch = 0;
  s.font(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, ZaString(L"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 0xFF);
  EXPECT_EQ(pitch, 0x22);
  // From the low end: pitch 0x22, then charset 0xFF, which is 0x1FF cut to one byte, then the 0xF0
  // set earlier, and 0x02 on top with bold on and italic off.
  EXPECT_EQ(s.ttfdescriptor().getTtfFlags(), 0x02F0FF22u);  // bits 16-23 kept
  EXPECT_FALSE(s.isShxFont());
  EXPECT_FALSE(s.isPreLoaded());
  EXPECT_TRUE(s.bigFontFileName().isEmpty());
  EXPECT_TRUE(s.ttfdescriptor().fileName().isEmpty());

  // The way back clears the whole flag word, including bits 16-23 that setFont kept.
  s.setFileName(L"romans.shx");
  EXPECT_TRUE(s.ttfdescriptor().typeface().isEmpty());
  EXPECT_EQ(s.ttfdescriptor().getTtfFlags(), 0u);
  EXPECT_EQ(s.ttfdescriptor().fileName(), ZaString(L"romans.shx"));
  EXPECT_TRUE(s.isShxFont());
}

// Catches set() touching the wrong decoration bits or leaving the style preloaded.
TEST_F(GiTextStyle, SetAllAtOnce) {
  ZaGiTextStyle s;
  s.setStriked(true);
  s.setPreLoaded(true);
  // The scale of -1, the angle of 100 degrees and the tracking of 9 must be corrected to 1, 0 and
  // 4 just as by the single setters. Strike-through is not among the arguments and has to survive
  // the call.
  s.set(L"txt.shx", L"big.shx", 2.5, -1.0, degrees(100), 9.0, true, false, false, false, false);
  EXPECT_TRUE(s.isBackward());
  EXPECT_FALSE(s.isUpsideDown() || s.isVertical() || s.isOverlined() || s.isUnderlined());
  EXPECT_TRUE(s.isStriked());
  EXPECT_FALSE(s.isPreLoaded());
  EXPECT_TRUE(s.isShxFont());
  EXPECT_EQ(s.textSize(), 2.5);
  EXPECT_EQ(s.xScale(), 1.0);
  EXPECT_EQ(s.obliquingAngle(), 0.0);
  EXPECT_EQ(s.trackingPercent(), 4.0);
  EXPECT_EQ(s.bigFontFileName(), ZaString(L"big.shx"));
}

// Catches loading that asks the services again once preloaded, an SHX flag
// not taken from the loaded font, and path caches refilled after preloading.
TEST_F(GiTextStyle, LoadingFillsTheCachesOnce) {
  ZaGiTextStyle s;
  s.setFileName(L"txt.shx");
  // The paths are fetched before loading because a preloaded style answers from its caches alone.
  // One query for each of the two getters gives the count of 2.
  EXPECT_EQ(s.getFontFilePath(nullptr), ZaString(L"/fonts/txt.shx"));
  EXPECT_EQ(s.getBigFontFilePath(nullptr), ZaString(L"/fonts/big.shx"));
  EXPECT_EQ(fonts.pathQueries, 2);
  s.loadStyleRec(nullptr);
  s.loadStyleRec(nullptr);
  EXPECT_EQ(fonts.loads, 1);
  EXPECT_TRUE(s.isPreLoaded());
  EXPECT_FALSE(s.isShxFont());  // the loaded font is TrueType
  EXPECT_EQ(s.getFont(), &fonts.ttf);
  EXPECT_EQ(s.getFontFilePath(nullptr), ZaString(L"/fonts/txt.shx"));
  EXPECT_EQ(fonts.pathQueries, 2);

  // Marked preloaded with nothing cached: the path comes back empty and the query count stays at
  // 2.
  ZaGiTextStyle empty;
  empty.setPreLoaded(true);
  EXPECT_TRUE(empty.getFontFilePath(nullptr).isEmpty());
  EXPECT_EQ(fonts.pathQueries, 2);
}

// Catches a registry entry of the wrong class accepted as font services.
TEST_F(GiTextStyle, WrongRegistryEntryIsRefused) {
  // Built before the bad entry goes in, because the constructor itself looks up the services and
  // would raise the error.
  ZaGiTextStyle s;
  zarxSysRegistry()->putAt(L"ZaDbFontServices", zarxCreateSyncRxDictionary());
  EXPECT_ZA_ERROR(ZaGiTextStyle(), eNotThatKindOfClass);
  EXPECT_ZA_ERROR(s.loadStyleRec(nullptr), eNotThatKindOfClass);
  EXPECT_ZA_ERROR(s.getFontFilePath(nullptr), eNotThatKindOfClass);
  // A failed load must not leave the preloaded mark, since a preloaded style no longer asks the
  // services.
  EXPECT_FALSE(s.isPreLoaded());
}

}  // namespace zatest_GiTextStyleTest
