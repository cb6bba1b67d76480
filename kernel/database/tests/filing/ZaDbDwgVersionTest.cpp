// File version strings in both directions.
#include <gtest/gtest.h>

#include <string>

#include "database/filing/ZaDbDwgVersion.h"

namespace zatest_ZaDbDwgVersionTest {

// Codes 0..40 and the string each writes (from the version table).
std::string expectedString(int code) {
  switch (code) {
    case 9: return "AC1002";
    case 10: return "AC1003";
    case 11: return "AC1004";
    case 13: return "AC1006";
    case 16: return "AC1009";
    case 19: return "AC1012";
    case 20: return "AC1013";
    case 21: return "AC1014";
    case 22: return "AC1500";
    case 23: return "AC1015";
    case 24:
    case 25: return "AC1018";
    case 26: return "AC701a";
    case 27: return "AC1021";
    case 29: return "AC1024";
    case 31: return "AC1027";
    case 33: return "AC1032";
    default: return "";
  }
}

// Catches a shifted table or a null answer for codes without a string
// (including the gaps 28, 30, 32 and codes out of range).
TEST(ZaDbDwgVersion, ToStrCoversEveryCode) {
  for (int code = -3; code <= 40; ++code) {
    const char* text = ZaDb::DwgVersionToStr(ZaDb::DwgVersion(code));
    ASSERT_NE(text, nullptr) << code;
    EXPECT_EQ(std::string(text), expectedString(code)) << code;
  }
  EXPECT_STREQ(ZaDb::DwgVersionToStr(ZaDb::kDHL_Unknown), "");
}

// Catches wrong codes for accepted strings, in particular the early strings
// that all read as 0 and "AC402b" that reads as AC1018.
TEST(ZaDbDwgVersion, FromStrTable) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"AC1009", 16}, {"AC1010", 17}, {"AC1011", 18}, {"AC1012", 19}, {"AC1013", 20}, {"AC1014", 21},
      {"AC1015", 23}, {"AC1500", 22}, {"AC402b", 25}, {"AC1018", 25}, {"AC701a", 26}, {"AC1021", 27},
      {"AC1024", 29}, {"AC1027", 31}, {"AC1032", 33}, {"AC1.2", 0},   {"AC1.40", 0},  {"AC1.50", 0},
      {"AC2.10", 5},  {"AC2.21", 6},  {"AC2.22", 7},  {"AC1001", 8},  {"AC1002", 9},  {"AC1003", 10},
      {"AC1004", 11}, {"AC1005", 12}, {"AC1006", 13}, {"AC1007", 14}, {"AC1008", 15},
  };
  for (const auto& c : cases) EXPECT_EQ(int(ZaDb::DwgVersionFromStr(c.text)), c.code) << c.text;
}

// Catches lenient matching: case, blanks, prefixes and empty text are unknown.
TEST(ZaDbDwgVersion, FromStrIsExact) {
  for (const char* text : {"", "ac1032", "AC1032 ", " AC1032", "AC103", "AC10322", "AC2.20", "AC1019"}) {
    EXPECT_EQ(ZaDb::DwgVersionFromStr(text), ZaDb::kDHL_Unknown) << '"' << text << '"';
  }
  EXPECT_EQ(ZaDb::DwgVersionFromStr(nullptr), ZaDb::kDHL_Unknown);
}

// Catches a round trip that loses the code of a written string.
TEST(ZaDbDwgVersion, RoundTripOfWrittenStrings) {
  for (int code = 9; code <= 33; ++code) {
    const std::string text = ZaDb::DwgVersionToStr(ZaDb::DwgVersion(code));
    if (text.empty()) continue;
    EXPECT_EQ(int(ZaDb::DwgVersionFromStr(text.c_str())), code == 24 ? 25 : code) << text;
  }
}

}  // namespace zatest_ZaDbDwgVersionTest
