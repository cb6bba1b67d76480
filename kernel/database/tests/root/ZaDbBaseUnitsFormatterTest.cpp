#include "database/root/ZaDbBaseUnitsFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbBaseUnitsFormatterTest {

using CM = ZaCmEntityColor;

struct ColorCase {
  const wchar_t* text;
  int method;
  std::uint32_t word;  // expected colour word
};

// Catches misread colour texts with any method.
TEST(ZaDbBaseUnitsFormatter, ColorTexts) {
  const ColorCase cases[] = {
      {L"\"bylayer\"", 0, 0xC0000000u},  {L"ByBlock", 0, 0xC1000000u},
      {L".", 0, 0xC8000000u},            {L"rgb:255,128,0", 0, 0xC2FF8000u},
      {L"255,128,0", 0, 0xC2FF8000u},    {L"RGB:+5,0,0", 0, 0xC2050000u},
      {L"magenta", 0, 0xC3000006u},      {L"7", 0, 0xC3000007u},
      // The entity colour stores index 256 as by-layer and 0 as by-block.
      {L"256", 0, 0xC0000000u},          {L"0", 0, 0xC1000000u},
      {L"1,2,3", CM::kByACI, 0xC3000001u},
  };
  for (const auto& c : cases) {
    ZaCmColorBaseImpl color;
    EXPECT_TRUE(ZaDbBaseUnitsFormatter::unformatTo(c.text, color, c.method)) << std::wstring(c.text);
    EXPECT_EQ(color.color(), c.word) << std::wstring(c.text);
  }
  ZaCmColorBaseImpl byLayer;
  ZaDbBaseUnitsFormatter::unformatTo(L"256", byLayer, 0);
  EXPECT_EQ(byLayer.colorIndex(), 256);
}

// Catches malformed numbers accepted instead of rejected with eInvalidInput.
TEST(ZaDbBaseUnitsFormatter, MalformedColorTextsThrow) {
  const wchar_t* bad[] = {L"RGB:1, 2, 3", L" 1,2,3", L"1,2,3x", L"1,2,3,4", L"RGB:256,0,0",
                          L"257",         L"FOO",    L"",       L"RGB:",    L"-1"};
  for (const wchar_t* text : bad) {
    ZaCmColorBaseImpl color;
    EXPECT_ZA_ERROR(ZaDbBaseUnitsFormatter::unformatTo(text, color, 0), eInvalidInput);
  }
  ZaCmColorBaseImpl color;
  EXPECT_ZA_ERROR(ZaDbBaseUnitsFormatter::unformatTo(L"BYLAYER", color, CM::kByACI), eInvalidInput);
  EXPECT_EQ(color.colorMethod(), CM::kByACI);
}

// Catches a specific method accepting other forms or changing the colour.
TEST(ZaDbBaseUnitsFormatter, SpecificMethodRefusesOtherForms) {
  ZaCmColorBaseImpl color;
  color.setRGB(1, 2, 3);
  EXPECT_FALSE(ZaDbBaseUnitsFormatter::unformatTo(L"BYBLOCK", color, CM::kByLayer));
  EXPECT_FALSE(ZaDbBaseUnitsFormatter::unformatTo(L"RED", color, CM::kByColor));
  EXPECT_EQ(color.color(), 0xC2010203u);
}

// Catches wrong fixed forms of distances, angles and colour objects.
TEST(ZaDbBaseUnitsFormatter, Formatting) {
  ZaStaticRxObject<ZaDbBaseUnitsFormatter> f;
  EXPECT_EQ(std::wstring(f.formatLinear(2.5).c_str()), L"2.5000");
  EXPECT_EQ(std::wstring(f.formatAngle(3.14159265358979 / 2).c_str()), L"90");
  EXPECT_DOUBLE_EQ(f.unformatLinear(L"2.25"), 2.25);
  EXPECT_NEAR(f.unformatAngle(L"-90"), 3 * 3.14159265358979 / 2, 1e-12);
  EXPECT_ZA_ERROR(f.unformatLinear(L"abc"), eInvalidInput);
  EXPECT_ZA_ERROR(f.formatCmColor(ZaCmColorBaseImpl()), eNotImplementedYet);
  EXPECT_EQ(f.unformatCmColor(L"BYLAYER")->color(), 0xC2000000u);
  EXPECT_EQ(f.unformatCmColor(L"10,20,30")->color(), 0xC20A141Eu);
}

}  // namespace zatest_ZaDbBaseUnitsFormatterTest
