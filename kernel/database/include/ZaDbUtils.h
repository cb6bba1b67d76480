// Functions the database's parts share: the lineweight index table of the
// file formats, appending to an object's "ACAD" extended data and the
// conversions between id arrays and stub arrays. Also the lineweight,
// plot style name type and visibility values.
#pragma once

#include <cstdint>

#include "ZaArray.h"
#include "ZaDbObjectId.h"

class ZaDbObject;
class ZaResBuf;

namespace ZaDb {
enum Visibility { kVisible = 0, kInvisible = 1 };
/// Hundredths of a millimetre; files store the index in the standard table.
enum LineWeight : std::int32_t {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
  kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
  kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
  kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3,
};
enum PlotStyleNameType : std::int32_t {
  kPlotStyleNameByLayer = 0,
  kPlotStyleNameByBlock = 1,
  kPlotStyleNameIsDictDefault = 2,
  kPlotStyleNameById = 3,
};
}  // namespace ZaDb

namespace ZaDbUtils {
/// The weight of a file index (0 to 31); a negative index or one above 31
/// reads as by layer.
ZaDb::LineWeight lineWeightByIndex(std::int8_t index);
/// The first index whose weight is `weight` (by layer is 29, 0 is 0);
/// 0xFFFF for a weight not in the table.
std::uint16_t lineWeightIndex(ZaDb::LineWeight weight);
/// Appends the chain to the object's "ACAD" extended data (a new block
/// starting with group 1001 "ACAD" when there is none). The block may
/// reach 32768 bytes; beyond, the host is warned instead of an error.
void appendZevuXData(ZaDbObject* object, const ZaResBuf* chain);
ZaArray<ZaDbObjectId> stubPtrArrayToObjectIdsArray(const ZaArray<ZaDbStub*>& stubs);
ZaArray<ZaDbStub*> objectIdsArrayToStubPtrArray(const ZaArray<ZaDbObjectId>& ids);
}  // namespace ZaDbUtils
