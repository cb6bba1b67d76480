/*
 * Translates line weights to and from an index between 0 and 31 through two tables that differ
 * only in slot 28.
 */
#include "ZaDbHeaderTypes.h"

namespace {
constexpr std::int32_t kZaDbLwByIndex[32] = {0,   5,   9,   13,  15,  18,  20,  25,  30, 35, 40,
                                             50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                             200, 211, 0,   0,   0,   0,   -1,  -1,  -2, -3};
constexpr std::int32_t kZaDbLwIndexOf[32] = {0,   5,   9,   13,  15,  18,  20,  25,  30, 35, 40,
                                             50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                             200, 211, 0,   0,   0,   0,   0,   -1,  -2, -3};
}  // namespace

std::uint32_t ZaDbUtils::lineWeightIndex(ZaDb::LineWeight weight) {
  // The first match wins, so 0 gives index 0 and -1 gives 29, although indexes 28 and 29 both read
  // back as -1.
  for (std::uint32_t i = 0; i < 32; ++i)
    if (kZaDbLwIndexOf[i] == std::int32_t(weight)) return i;
  return 0xFFFF;
}

ZaDb::LineWeight ZaDbUtils::lineWeightByIndex(std::int32_t index) {
  if (index < 0 || index > 31) return ZaDb::kLnWtByLayer;
  return ZaDb::LineWeight(kZaDbLwByIndex[index]);
}
