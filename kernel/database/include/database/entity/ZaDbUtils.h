// Functions the database's parts share: the lineweight index table of the
// file formats, appending to an object's "ACAD" extended data and the
// conversions between id arrays and stub arrays. Also the plot style name
// type, visibility and intersection-extension values (lineweights: ZaDbHeaderTypes.h).
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaDbSymbolTable;
class ZaResBuf;

namespace ZaDb {
enum Visibility { kVisible = 0, kInvisible = 1 };
enum PlotStyleNameType : std::int32_t {
  kPlotStyleNameByLayer = 0,
  kPlotStyleNameByBlock = 1,
  kPlotStyleNameIsDictDefault = 2,
  kPlotStyleNameById = 3,
};
/// Which operands of an intersection run on past their ends: an entity
/// extended is taken as its unbounded carrier curve.
enum Intersect : std::int32_t {
  kOnBothOperands = 0,
  kExtendThis = 1,
  kExtendArg = 2,
  kExtendBoth = 3,
};
/// An object snap: how a point was picked on an entity.
enum OsnapMode : std::int32_t {
  kOsModeNone = 0,
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIntersec = 6,
  kOsModeIns = 7,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10,
  kOsModeApint = 11,
  kOsModePar = 12,
  kOsModeStart = 13,
};
}  // namespace ZaDb

namespace ZaDbUtils {
/// Appends the chain to the object's "ACAD" extended data (a new block
/// starting with group 1001 "ACAD" when there is none). The block may
/// reach 32768 bytes; beyond, the host is warned instead of an error.
void appendZevuXData(ZaDbObject* object, const ZaResBuf* chain);
ZaArray<ZaDbObjectId> stubPtrArrayToObjectIdsArray(const ZaArray<ZaDbStub*>& stubs);

// Records by index: the item number in the table, in the order the records
// were added or read (the form older files and proxy graphics use). The
// table must be open for read.
/// The id of item `index`; `defaultId` for an index outside the items.
ZaDbObjectId symbolTableRecordIdByIndex(const ZaDbSymbolTable* table, int index, const ZaDbObjectId& defaultId);
/// ZaError_InvalidIndex for an index outside the items.
ZaDbObjectId symbolTableRecordIdByIndex(const ZaDbSymbolTable* table, int index);
/// The item number holding `id`; ZaError_InvalidKey when none does.
int symbolTableRecordIndex(const ZaDbSymbolTable* table, const ZaDbObjectId& id);
/// The item number of the live record of `name` (any case);
/// ZaError_InvalidKey when there is none.
int symbolTableRecordIndex(const ZaDbSymbolTable* table, const ZaString& name);
/// The name of item `index`; ZaError_InvalidIndex outside the items.
ZaString symbolTableRecordNameByIndex(const ZaDbSymbolTable* table, int index);
/// The same on the database's linetype and layer tables; the ...IndexById
/// forms give 0xFFFF for an id no item holds.
ZaDbObjectId linetypeIdByIndex(std::int16_t index, ZaDbDatabase* db, const ZaDbObjectId& defaultId);
ZaDbObjectId layerIdByIndex(std::int16_t index, ZaDbDatabase* db, const ZaDbObjectId& defaultId);
std::uint16_t linetypeIndexById(const ZaDbObjectId& id, ZaDbDatabase* db);
std::uint16_t layerIndexById(const ZaDbObjectId& id, ZaDbDatabase* db);
/// The plot-style name at `index` of the plot-style name dictionary, in
/// stored order; the dictionary's default beyond its entries; the null id
/// when the database has no such dictionary (none is made).
ZaDbObjectId plotstyleIdByIndex(std::uint16_t index, ZaDbDatabase* db);
ZaArray<ZaDbStub*> objectIdsArrayToStubPtrArray(const ZaArray<ZaDbObjectId>& ids);
}  // namespace ZaDbUtils
