// The checked accessor of unit definitions and the default units.
#include <gtest/gtest.h>

#include "dgn/models/ZaDgMeasureUnit.h"

namespace zatest_DgMeasureUnitTest {
// The accessor writes straight into the unit it was given, so each result code (0 taken, 5
// refused) is checked along with the unit's own field, which must keep its old value after a
// refusal.
TEST(DgMeasureUnit, SettersRefuseWhatIsNoUnitValue) {
  Dgn8::MeasureUnit unit;
  CDGMeasureUnit access(&unit);
  for (double bad : {0.5, 0.0, -3.0}) EXPECT_EQ(access.SetNumerator(bad), 5) << bad;
  EXPECT_EQ(unit.numerator, 1.0);
  // Factors must be at least 1 and whole within a small tolerance: 3.000000001 passes and is
  // stored unrounded, while 2.5 is refused.
  EXPECT_EQ(access.SetNumerator(3.000000001), 0);
  EXPECT_EQ(unit.numerator, 3.000000001);
  EXPECT_EQ(access.SetDenominator(2.5), 5);
  EXPECT_EQ(access.SetMeasureBase(Dgn8::MeasureBase(3)), 5);
  EXPECT_EQ(unit.base, 1);
  EXPECT_EQ(access.SetMeasureBase(Dgn8::kMeasureBaseDegree), 0);
  EXPECT_EQ(access.GetMeasureBase(), 2);
  EXPECT_EQ(access.SetMeasureSystem(Dgn8::MeasureSystem(-1)), 5);
  EXPECT_EQ(access.SetMeasureSystem(Dgn8::MeasureSystem(3)), 5);
  EXPECT_EQ(access.SetMeasureSystem(Dgn8::kMeasureSystemCustom), 0);
  EXPECT_EQ(access.GetMeasureSystem(), 0);
  EXPECT_EQ(access.SetLabel(L"ft"), 0);
  ZaString label;
  EXPECT_EQ(access.GetLabel(label), 0);
  EXPECT_STREQ(label.c_str(), L"ft");
}

// A zero from a numeric getter does not prove that a unit is attached, since a custom system also
// reads as 0; the label getter and the setters report the lack with 5.
TEST(DgMeasureUnit, WithoutAUnitEverythingIsZeroOrRefused) {
  CDGMeasureUnit none;
  EXPECT_EQ(none.GetMeasureBase(), 0);
  EXPECT_EQ(none.GetNumerator(), 0.0);
  ZaString label;
  EXPECT_EQ(none.GetLabel(label), 5);
  EXPECT_EQ(none.GetMeasureSystem(), 0);
  EXPECT_EQ(none.GetDenominator(), 0.0);
  EXPECT_EQ(none.SetNumerator(2.0), 5);
  EXPECT_EQ(none.SetDenominator(2.0), 5);
  EXPECT_EQ(none.SetMeasureBase(Dgn8::kMeasureBaseMeter), 5);
  EXPECT_EQ(none.SetMeasureSystem(Dgn8::kMeasureSystemMetric), 5);
  EXPECT_EQ(none.SetLabel(L"m"), 5);
  EXPECT_EQ(none.SetDefaultMeasure(Dgn8::kMillimeters), 5);
}

// Numerator over denominator gives units per metre: 10000 / 3048 is about 3.2808 for the foot row.
TEST(DgMeasureUnit, DefaultMeasuresFillAllFiveFields) {
  struct Case {
    std::int32_t measure, result, system;
    const wchar_t* label;
    double numerator, denominator;
  } cases[] = {{40, 0, 2, L"mm", 1000, 1},      {130, 0, 1, L"'", 10000, 3048}, {160, 0, 1, L"ui", 1e10, 254},
               {100, 0, 2, L"m", 1, 1},         {20, 0, 2, L"m", 1, 1},         {60, 5, 0, nullptr, 0, 0},
               {105, 5, 0, nullptr, 0, 0}};
  for (const Case& c : cases) {
    // The start values differ from those of every accepted row, so a field left unfilled shows up.
    Dgn8::MeasureUnit unit{0, 0, 7.0, 7.0, ZaString(L"x")};
    EXPECT_EQ(CDGMeasureUnit(&unit).SetDefaultMeasure(Dgn8::DefaultMeasures(c.measure)), c.result) << c.measure;
    if (c.result != 0) {
      EXPECT_EQ(unit.numerator, 7.0);
      // The remaining columns of a refused row are only fillers.
      continue;
    }
    EXPECT_EQ(unit.base, 1);
    EXPECT_EQ(unit.system, c.system) << c.measure;
    EXPECT_STREQ(unit.name.c_str(), c.label);
    EXPECT_EQ(unit.numerator, c.numerator);
    EXPECT_EQ(unit.denominator, c.denominator);
  }
}
}  // namespace zatest_DgMeasureUnitTest
