// Names of anonymous blocks in files: every block a file holds has a name
// of its own.
#pragma once

class ZaDbDatabase;

/// Gives each anonymous block record whose name is its kind alone ("*D",
/// "*U", a lone "*") a numbered name no other block uses: the numbered
/// name its file gave it (the key name) when that is free, else the kind
/// with the first free number. Saves call it before they write a block
/// name, so the block record, the BLOCK record and every reference write
/// the same name; the records keep their new names.
void zadbDxfNumberAnonymousBlocks(ZaDbDatabase* db);
