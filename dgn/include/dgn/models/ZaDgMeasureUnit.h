// The accessor through which unit options read and change a unit
// definition, each change checked, and the default unit definitions.
#pragma once

#include <cstdint>

#include "dgn/models/ZaDgModel.h"

namespace Dgn8 {
/// What a unit's factors refer to; the setters accept 0 to 2.
enum MeasureBase : std::int32_t { kMeasureBaseNone = 0, kMeasureBaseMeter = 1, kMeasureBaseDegree = 2 };
/// The unit system; the setters accept 0 to 2.
enum MeasureSystem : std::int32_t { kMeasureSystemCustom = 0, kMeasureSystemEnglish = 1, kMeasureSystemMetric = 2 };
/// The codes of the built-in units; 20 and 100 stand for the meter.
enum DefaultMeasures : std::int32_t {
  kKilometers = 10,
  kMeters = 20,
  kCentimeters = 30,
  kMillimeters = 40,
  kMicrometers = 50,
  kMetricMeters = 100,
  kMiles = 110,
  kYards = 120,
  kFeet = 130,
  kInches = 140,
  kMils = 150,
  kMicroInches = 160
};

/// The default unit of a measure code; meters for codes without one.
MeasureUnit defaultMeasureUnit(std::int32_t measure);
}  // namespace Dgn8

/// Points at a unit definition it does not own (possibly none). Setters
/// give 0 on success and 5 when refused, leaving the unit unchanged.
class CDGMeasureUnit {
 public:
  explicit CDGMeasureUnit(Dgn8::MeasureUnit* unit = nullptr) : m_pUnit(unit) {}
  virtual std::int32_t GetMeasureBase() const { return m_pUnit ? m_pUnit->base : 0; }
  virtual std::int32_t SetMeasureBase(Dgn8::MeasureBase base);
  virtual std::int32_t GetMeasureSystem() const { return m_pUnit ? m_pUnit->system : 0; }
  virtual std::int32_t SetMeasureSystem(Dgn8::MeasureSystem system);
  virtual double GetNumerator() const { return m_pUnit ? m_pUnit->numerator : 0.0; }
  /// Refuses values not above 0 and values more than 1e-8 from whole.
  virtual std::int32_t SetNumerator(double value);
  virtual double GetDenominator() const { return m_pUnit ? m_pUnit->denominator : 0.0; }
  virtual std::int32_t SetDenominator(double value);
  virtual std::int32_t GetLabel(ZaString& label) const;
  virtual std::int32_t SetLabel(const ZaString& label);
  /// Accepts 10, 20, 30, 40, 50 and 100 to 160 in steps of 10 and copies
  /// all five fields of that default unit.
  virtual std::int32_t SetDefaultMeasure(Dgn8::DefaultMeasures measure);

 private:
  Dgn8::MeasureUnit* m_pUnit;
};
