// The clone operations of a bind: records a load moved into the host given
// back to the referenced drawing, and the referenced drawing's blocks,
// records, styles, layer states and draw order cloned into the host with
// the bind's mapping (which names each clone).
#pragma once

#include <set>

#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaArray.h"

class ZaDbBlockTableRecord;
class ZaDbIdMapping;
class ZaDbSymbolTableRecord;

namespace ZaDbClone {
/// Gives a record that a load moved into the host back to `tableId`: owner
/// reset, dependence cleared, name unmangled ("REF|WALLS" and "$0$WALLS"
/// give "WALLS"); a shape-file text style gets the empty name.
void restoreOriginalSymbol(ZaDbSymbolTableRecord* record, const ZaDbObjectId& tableId);
/// Restores each live record of the text style, dimension style or
/// linetype table that stands outside it (owned by another table). The
/// records the table owns are its own, nested references' ones included,
/// and stay as they are. ZaError when the table does not open.
void restoreOriginalXrefStyles(const ZaDbObjectId& tableId);
/// The same for the ordinary blocks of a block table (no references, no
/// overlays, no layouts).
void restoreOriginalXrefBlocks(const ZaDbObjectId& blockTableId);
/// Clones the source table's blocks into the destination table: every live
/// block but layouts, overlays and blocks of a reference nested in the
/// source; `ids` holds what was handed to the clone. ZaError when a table
/// does not open.
void wblockBlocks(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                  ZaArray<ZaDbObjectId>& ids);
/// Clones the live records of the source table that are not dependent and
/// that the mapping holds as not cloned yet.
void wblockRecords(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                   ZaArray<ZaDbObjectId>& ids);
/// Clones the entries of the source dictionary that the mapping holds as
/// not cloned yet, in stored order.
void wblockStyles(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                  ZaArray<ZaDbObjectId>& ids);
/// Gives back the origin's moved records, then clones its blocks, its
/// layer, linetype, text style and dimension style records, and its
/// multiline and table styles into the destination (dictionaries made when
/// missing). The translation is the caller's.
void mergeTables(ZaDbIdMapping& mapping);
/// Clones every layer state of the origin into the destination's layer
/// states dictionary (made when missing); nothing when the origin has none.
void wblockLayerStates(ZaDbIdMapping& mapping);
/// Adds to `ids` every block that the block inserts, at any depth; each
/// block is entered once, so blocks that insert each other end.
void recursiveCollectReferencedTableRecords(const ZaDbBlockTableRecord* block, std::set<ZaDbObjectId>& ids);
/// After the translation: each block the origin's model space uses, at any
/// depth, gives its draw order to its clone. The model space itself is the
/// caller's.
void bindSortentsTable(ZaDbIdMapping& mapping);
}  // namespace ZaDbClone
