// Input classification by the first 12 bytes.
#include <gtest/gtest.h>

#include <string>

#include "dwf/module/DwfInputKind.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfInputKindTest {

using namespace KV_DWF_IMPORT;

// Catches a version compared as text, a header accepted without its
// closing parenthesis, and the W2D and DWF thresholds swapped.
TEST(DwfInputKind, ByTheFirstTwelveBytes) {
  const struct {
    std::string head;
    DwfInputKind kind;
  } cases[] = {
      {"(DWF V06.00)PK", kDwfPackage},
      {"(DWF V06.01)", kDwfPackage},
      {"(DWF V06.20)", kDwfPackage},
      {"(DWF V99.99)", kDwfPackage},
      {"(DWF V05.50)", kOldDwfStream},
      {"(DWF V00.55)", kOldDwfStream},
      {"(W2D V06.00)", kW2dStream},
      {"(W2D V05.00)", kUnknownInput},
      {std::string("PK\x03\x04", 4) + "12345678", kDwfxPackage},
      {std::string("PK\x03\x04", 4), kDwfxPackage},
      {"(DWF V06.00 ", kUnknownInput},
      {"(DWF V6.000)", kUnknownInput},
      {"(DWF V0a.00)", kUnknownInput},
      {"(DWG V06.00)", kUnknownInput},
      {"(DWF V06.0", kUnknownInput},
      {"AC1032......", kUnknownInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + ": " + c.head);
    EXPECT_EQ(dwfInputKind(reinterpret_cast<const std::uint8_t*>(c.head.data()), c.head.size()), c.kind);
  }
}

}  // namespace zatest_DwfInputKindTest
