// Names of anonymous blocks in files: every block a file holds has a name
// of its own.
#pragma once

class ZaDbDatabase;

/// How a block without a free numbered name of its file is numbered: by
/// the first free number of its kind, or by its position in the block
/// table while that name is free (loads of DWG files).
enum class ZaAnonymousNumbering { kFirstFree, kByIndex };

/// Gives each anonymous block record whose name is its kind alone ("*D",
/// "*U", a lone "*") a numbered name no other block uses: the numbered
/// name its file gave it (the key name, else the name its BLOCK record
/// carried) when that is free, else one by `numbering`. DWG loads call it
/// once the blocks are read; saves call it before they convert the drawing,
/// so the block record, the BLOCK record and every reference write the same
/// name and the records keep their new names after the save.
void zadbDxfNumberAnonymousBlocks(ZaDbDatabase* db,
                                  ZaAnonymousNumbering numbering = ZaAnonymousNumbering::kFirstFree);
