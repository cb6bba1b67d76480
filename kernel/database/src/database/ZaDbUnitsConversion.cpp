// The units table: one row per insertion-units code.
#include "database/database/ZaDbUnitsConversion.h"

#include <iterator>

namespace zadb_units {
// Converts between insertion units by way of metres and gives each unit its name, both from one
// table indexed by the numeric units code. The order of the rows is therefore fixed: inserting or
// moving one changes what the codes after it mean. Codes outside the table do not index it, as
// both functions check the range first.
struct Unit {
  const wchar_t* name;
  double metres;
};

// The name a code displays and the metres in one unit. The US survey units
// are those of 1200/3937 metres to the foot, as stored.
constexpr Unit kUnits[] = {{L"kNone", 1.0},
                           {L"Inches", 0.0254},
                           {L"Feet", 0.3048},
                           {L"Miles", 1609.344},
                           {L"Millimeters", 0.001},
                           {L"Centimeters", 0.01},
                           {L"Meters", 1.0},
                           {L"Kilometers", 1000.0},
                           {L"Mictoinches", 2.54e-08},
                           {L"Mils", 2.5399999999999997e-05},
                           {L"Yards", 0.9144},
                           {L"Angstroms", 1e-10},
                           {L"Nanometers", 1e-09},
                           {L"Microns", 1e-06},
                           {L"Decimeters", 0.1},
                           {L"Dekameters", 10.0},
                           {L"Hectometers", 100.0},
                           {L"Gigameters", 1e9},
                           {L"Astronomical", 149598000000.0},
                           {L"LightYears", 9460528400000000.0},
                           {L"Parsecs", 3.08568025e16},
                           {L"US Survey Feet", 0.3048006096012192},
                           {L"US Survey Inch", 0.0254000508001016},
                           {L"US Survey Yard", 0.9144018288036575},
                           {L"US Survey Mile", 1609.3472186944373}};

// Row 0 is left out because it stands for no unit, so codes 1 to 24 pass, while 0, 25 and negative
// codes do not.
bool measured(int code) { return code >= 1 && code < int(std::size(kUnits)); }
}  // namespace zadb_units

double zadbGetUnitsConversion(ZaDb::UnitsValue from, ZaDb::UnitsValue to) {
  using namespace zadb_units;
  // With no measured unit on one side the factor is 1.0, which leaves lengths as they are.
  if (!measured(int(from)) || !measured(int(to))) return 1.0;
  // The factor multiplies a length in `from`: feet to inches is 0.3048 / 0.0254, about 12.
  return kUnits[int(from)].metres / kUnits[int(to)].metres;
}

ZaString zadbGetUnitsName(ZaDb::UnitsValue units) {
  using namespace zadb_units;
  const int code = int(units);
  // A code outside the table takes the name of row 0.
  return ZaString(kUnits[code >= 0 && code < int(std::size(kUnits)) ? code : 0].name);
}
