// Where a block keeps its indexes: the index dictionary of the block's
// extension dictionary, one entry per index.
#pragma once

#include "database/object/ZaDbObject.h"

class ZaDbBlockTableRecord;
class ZaDbIndex;

namespace ZaDbIndexFilterManager {
/// The block's index of exactly the class `cls` (a subclass does not
/// count), opened in `mode`; null when the block has no extension
/// dictionary, no index dictionary or no index of that class.
ZaSmartPtr<ZaDbIndex> getIndex(const ZaDbBlockTableRecord* block, const ZaRxClass* cls, ZaDb::OpenMode mode);
/// The number of entries of the block's index dictionary (0 when none).
int numIndexes(const ZaDbBlockTableRecord* block);
}  // namespace ZaDbIndexFilterManager
