// Steps of check-out and check-in shared by the manager's files: the
// draw-order tables of the blocks taking part in an edit.
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbIdMapping;

namespace zadb_longtx {
/// Parks the block's draw-order table under "ACAD_REFEDIT".
void saveSortEntsTable(const ZaDbObjectId& block);
/// Drops the table made during the edit and brings the parked one back.
void restoreSortEntsTable(const ZaDbObjectId& block);
/// Gives the clones of `ids` the relative draw order their sources have.
void cloneSortEntsTable(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& destination, ZaDbIdMapping& map);
/// Writes the order of `ids` (check-in copies) onto the origin block in
/// the source ids the backward mapping gives.
void translateSortEntsTable(ZaArray<ZaDbObjectId>& ids, ZaDbIdMapping& backward, const ZaDbObjectId& origin);
}  // namespace zadb_longtx
