// The text dump of a DXF file read: one line per header variable and per
// record, for tests and the dump tool.
#pragma once

#include <ostream>

class ZaDbDatabase;
class ZaDbDxfContents;

/// Writes one line per header variable as the writer writes it from the
/// database ("$NAME = 10=v1 20=v2") and one per record, in the order the
/// writer writes the drawing `db` (read with the layout `contents`):
///
///     2F LINE owner=1F layer=0 | 100=AcDbEntity 8=0 100=AcDbLine 10=1.5 ...
///
/// with the record's handle in the database, its record name, its owner's
/// handle (0 when none), its layer and every item but the handle (texts
/// as the file has them; numbers and handles as read, so that a text and a
/// binary file of the same drawing dump the same). Two reads of the same drawing give the same dump.
void zadbDumpDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, std::ostream& out);
