// Cell headers as blocks: each cell becomes a block of its own (its name,
// made unique with "_%d" suffixes) holding its members in the cell's own
// coordinates, and one block reference on layer "0" that places it.
#pragma once

namespace KV_DGN_IMPORT {

void attachCellImporters();
void detachCellImporters();

}  // namespace KV_DGN_IMPORT
