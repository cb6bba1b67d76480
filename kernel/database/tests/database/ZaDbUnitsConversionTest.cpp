// Units conversion between insertion-units codes and the codes' names.
#include <gtest/gtest.h>

#include "database/database/ZaDbUnitsConversion.h"

namespace zatest_ZaDbUnitsConversionTest {

ZaDb::UnitsValue u(int code) { return ZaDb::UnitsValue(code); }

// Catches a factor turned upside down, a table row out of place, and codes
// outside the table that scale instead of leaving lengths alone.
TEST(ZaDbUnitsConversion, FactorsBetweenCodes) {
  struct Row {
    int from, to;
    double factor;
  };
  const Row rows[] = {
      {1, 4, 25.4},                                  // inches into millimetres
      {4, 1, 1.0 / 25.4},                            // millimetres into inches
      {2, 21, 0.3048 / 0.3048006096012192},          // feet into US survey feet
      {6, 7, 1e-3},                                  // metres into kilometres
      {3, 2, 5280.0},                                // miles into feet
      {9, 1, 1e-3},                                  // mils into inches
      {18, 6, 149598000000.0},                       // astronomical units
      {20, 19, 3.08568025e16 / 9460528400000000.0},  // parsecs into light years
      {24, 23, 1609.3472186944373 / 0.9144018288036575},
      {6, 0, 1.0},
      {0, 4, 1.0},
      {25, 4, 1.0},
      {4, 25, 1.0},
      {-1, 6, 1.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
    EXPECT_DOUBLE_EQ(zadbGetUnitsConversion(u(r.from), u(r.to)), r.factor);
  }
  EXPECT_LT(zadbGetUnitsConversion(u(2), u(21)), 1.0);
  EXPECT_EQ(zadbGetUnitsConversion(u(6), u(0)), 1.0);
}

TEST(ZaDbUnitsConversion, Names) {
  EXPECT_EQ(zadbGetUnitsName(u(8)), ZaString(L"Mictoinches"));
  EXPECT_EQ(zadbGetUnitsName(u(22)), ZaString(L"US Survey Inch"));
  EXPECT_EQ(zadbGetUnitsName(u(4)), ZaString(L"Millimeters"));
  EXPECT_EQ(zadbGetUnitsName(u(-1)), ZaString(L"kNone"));
  EXPECT_EQ(zadbGetUnitsName(u(25)), ZaString(L"kNone"));
}

}  // namespace zatest_ZaDbUnitsConversionTest
