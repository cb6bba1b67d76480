// The variable records of a DXF HEADER section written from the database
// for the version of the save.
#pragma once

class ZaDbDatabase;
class ZaDbDxfContents;
class ZaDbCommonDxfFilerImpl;

/// Writes every variable record of the HEADER section (without the section
/// framing) of `db` for the filer's version: the variables that version
/// has, in the file's order, with its group codes, from the database's
/// header and dimension variables and the host's per-user settings. The
/// summary values and the orthographic UCS names, which the database does
/// not hold, come from `kept` (the variables of the file read; null: none).
/// Errors of the filer pass through.
void zadbDxfWriteHeaderVars(ZaDbDatabase* db, ZaDbCommonDxfFilerImpl* filer, const ZaDbDxfContents* kept);
