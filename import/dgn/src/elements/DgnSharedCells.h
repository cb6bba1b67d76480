// Shared cells: each shared cell definition of the file becomes a block of
// its own, and a shared cell reference that overrides none of its
// definition's symbology becomes a block reference to that block.
#pragma once

class ZaDbDatabase;
class ZaDgDatabase;

namespace KV_DGN_IMPORT {

/// One block per shared cell definition among the file's elements outside
/// the models (named after the definition, repaired; "*U" when the name is
/// empty, starts with "*" beyond its kind, or is taken), made first for
/// every definition and then filled, so that definitions placing others
/// find their blocks. Each definition's element handle maps to its block.
void copySharedCellBlocks(ZaDgDatabase* dgn, ZaDbDatabase* database);

void attachSharedCellImporter();
void detachSharedCellImporter();

}  // namespace KV_DGN_IMPORT
