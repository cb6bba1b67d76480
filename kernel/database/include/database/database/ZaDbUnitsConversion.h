// Lengths between insertion-units codes (INSUNITS, the units of blocks and
// images) and the names of the codes.
#pragma once

#include "database/sysvars/ZaDbHeaderTypes.h"
#include "runtime/text/ZaString.h"

/// The factor that turns a length in `from` units into `to` units (metres
/// per `from` unit over metres per `to` unit); 1 when either code is below
/// 1 or above 24.
double zadbGetUnitsConversion(ZaDb::UnitsValue from, ZaDb::UnitsValue to);

/// The name of a units code; codes below 0 or above 24 give that of 0.
ZaString zadbGetUnitsName(ZaDb::UnitsValue units);
