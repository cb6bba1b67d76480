// The data-storage records a drawing was read with, kept beside the
// database so that a save of another form (a DXF read saved as DWG, a
// paged DWG read saved as DXF) carries them on.
#pragma once

#include <vector>

#include "ZaDwgDataStorage.h"

class ZaDbDatabase;
class ZaDbFilerControllerImpl;

/// Keeps `records` with `db` (replacing what it kept); they go with the
/// database when it is destroyed.
void zadbKeepDsRecords(ZaDbDatabase* db, std::vector<ZaDs::Record> records);

/// The records kept with `db` whose handle names a live object; none when
/// nothing is kept.
std::vector<ZaDs::Record> zadbKeptDsRecords(ZaDbDatabase* db);

/// After a read by `controller`: the records of the data-storage section
/// of a paged DWG file, kept with `db` for a save as DXF. A section that
/// cannot be read keeps nothing.
void zadbKeepPagedDsRecords(ZaDbDatabase* db, ZaDbFilerControllerImpl* controller);
