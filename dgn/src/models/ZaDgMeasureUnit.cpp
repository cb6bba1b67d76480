// Unit definitions changed through their checked accessor, and the default
// unit of each measure code.
#include "dgn/models/ZaDgMeasureUnit.h"

#include <cmath>

namespace {
// Changes a unit through CDGMeasureUnit, whose setters write straight into the unit behind m_pUnit
// and return 0, or kRefused with the unit left unchanged. Meters in a unit are its denominator
// divided by its numerator, and the default table follows that rule.
constexpr std::int32_t kRefused = 5;

// Zero, negative, NaN and infinite values fail, and so does 2.5. An accepted value is stored as
// given, without rounding.
bool isWholePositive(double value) { return value > 0.0 && std::fabs(value - std::round(value)) <= 1e-8; }
}  // namespace

Dgn8::MeasureUnit Dgn8::defaultMeasureUnit(std::int32_t measure) {
  struct Row {
    std::int32_t measure;
    const wchar_t* label;
    double numerator, denominator;
  };
  // The inch row gives 254 / 10000 = 0.0254 meters and the mile row 16093440 / 10000 = 1609.344.
  // Whole numbers keep the ratios exact.
  static const Row kRows[] = {{10, L"km", 1, 1000},          {30, L"cm", 100, 1},
                              {40, L"mm", 1000, 1},          {50, L"um", 1000000, 1},
                              {110, L"mi", 10000, 16093440}, {120, L"yd", 10000, 9144},
                              {130, L"'", 10000, 3048},      {140, L"\"", 10000, 254},
                              {150, L"mil", 10000000, 254},  {160, L"ui", 10000000000.0, 254}};
  for (const Row& row : kRows)
    if (row.measure == measure)
      return MeasureUnit{1, measure >= 110 ? 1 : 2, row.numerator, row.denominator, ZaString(row.label)};
  // A measure without a row becomes the meter; of the codes SetDefaultMeasure accepts, these are
  // 20 and 100.
  return MeasureUnit{1, 2, 1.0, 1.0, ZaString(L"m")};
}

std::int32_t CDGMeasureUnit::SetMeasureBase(Dgn8::MeasureBase base) {
  if (!m_pUnit || base < 0 || base >= 3) return kRefused;
  m_pUnit->base = base;
  return 0;
}

std::int32_t CDGMeasureUnit::SetMeasureSystem(Dgn8::MeasureSystem system) {
  if (!m_pUnit || system < 0 || system >= 3) return kRefused;
  m_pUnit->system = system;
  return 0;
}

std::int32_t CDGMeasureUnit::SetNumerator(double value) {
  if (!m_pUnit || !isWholePositive(value)) return kRefused;
  m_pUnit->numerator = value;
  return 0;
}

std::int32_t CDGMeasureUnit::SetDenominator(double value) {
  if (!m_pUnit || !isWholePositive(value)) return kRefused;
  m_pUnit->denominator = value;
  return 0;
}

std::int32_t CDGMeasureUnit::GetLabel(ZaString& label) const {
  if (!m_pUnit) return kRefused;
  label = m_pUnit->name;
  return 0;
}

std::int32_t CDGMeasureUnit::SetLabel(const ZaString& label) {
  if (!m_pUnit) return kRefused;
  m_pUnit->name = label;
  return 0;
}

std::int32_t CDGMeasureUnit::SetDefaultMeasure(Dgn8::DefaultMeasures measure) {
  // Only multiples of ten in the two ranges pass: 130 selects the foot, while 45 and 60 are
  // refused. The assignment below replaces the whole unit, label included.
  bool accepted = (measure >= 10 && measure <= 50) || (measure >= 100 && measure <= 160);
  if (!m_pUnit || !accepted || measure % 10 != 0) return kRefused;
  *m_pUnit = Dgn8::defaultMeasureUnit(measure);
  return 0;
}
