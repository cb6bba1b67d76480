// Where a block keeps its indexes and a block reference its filters: one
// sub-dictionary of the owner's extension dictionary each, one entry per
// item; and the rebuild of every index of a drawing.
#pragma once

#include "database/object/ZaDbObject.h"

class ZaDbBlockChangeIterator;
class ZaDbBlockReference;
class ZaDbBlockTableRecord;
class ZaDbFilter;
class ZaDbIndex;
class ZaDbIndexUpdateData;

/// Items are found by their exact class (a subclass does not count) or by
/// position in the order they were added. An entry of the sub-dictionary
/// that is no item, or a sub-dictionary entry that is no dictionary, makes
/// lookups throw ZaError_NotThatKindOfClass.
namespace ZaDbIndexFilterManager {
/// Adds the index under a fresh anonymous key, creating the extension
/// dictionary and the index dictionary (owning its entries) when missing.
/// The block must be open for write and in a database; the errors of
/// creating or opening propagate.
void addIndex(ZaDbBlockTableRecord* block, ZaDbIndex* index);
/// Erases the block's index of the class; the index dictionary goes with
/// its last entry, and the extension dictionary when left empty.
void removeIndex(ZaDbBlockTableRecord* block, const ZaRxClass* cls);
/// The block's index of exactly the class `cls`, opened in `mode`; null
/// when the block has none.
ZaSmartPtr<ZaDbIndex> getIndex(const ZaDbBlockTableRecord* block, const ZaRxClass* cls, ZaDb::OpenMode mode);
/// The index at `position`; null when there are fewer or it does not open.
ZaSmartPtr<ZaDbIndex> getIndex(const ZaDbBlockTableRecord* block, int position, ZaDb::OpenMode mode);
/// The number of entries of the block's index dictionary (0 when none).
int numIndexes(const ZaDbBlockTableRecord* block);

/// A spatial filter goes under "SPATIAL" (replacing the one there), any
/// other filter under a fresh anonymous key.
void addFilter(ZaDbBlockReference* reference, ZaDbFilter* filter);
void removeFilter(ZaDbBlockReference* reference, const ZaRxClass* cls);
ZaSmartPtr<ZaDbFilter> getFilter(const ZaDbBlockReference* reference, const ZaRxClass* cls, ZaDb::OpenMode mode);
ZaSmartPtr<ZaDbFilter> getFilter(const ZaDbBlockReference* reference, int position, ZaDb::OpenMode mode);
int numFilters(const ZaDbBlockReference* reference);

/// Rebuilds every index of every block: the model space's layer index is
/// made or dropped by bit 1 of INDEXCTL; blocks with changes rebuild the
/// changed entities, others in full; each index then carries TDUPDATE and
/// every change list is emptied. Throws when the block table or model
/// space cannot be opened, and ZaError(eNotInitializedYet) without the
/// layer index class.
void updateIndexes(ZaDbDatabase* db);
/// The step of one block.
void processBTRIndexObjects(ZaDbBlockTableRecord* block, int indexCtl, ZaDbBlockChangeIterator* changes,
                            ZaDbIndexUpdateData* updateData);
}  // namespace ZaDbIndexFilterManager
