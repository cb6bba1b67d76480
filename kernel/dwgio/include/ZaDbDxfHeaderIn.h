// Header variables of a DXF HEADER section set into the database's
// header-variable fields.
#pragma once

class ZaDbHeaderVariables;
class ZaDbDxfContents;
class ZaDbCommonDxfFilerImpl;

/// Sets every variable of `contents.header` that the declaration table
/// knows and whose items convert to its type; texts are decoded by
/// `filer`. A value that does not convert (a number out of its type's
/// range, a missing coordinate, text where a number is due) leaves the
/// variable at its value. Returns the number of variables set.
int zadbDxfApplyHeader(ZaDbHeaderVariables& vars, const ZaDbDxfContents& contents,
                       const ZaDbCommonDxfFilerImpl& filer);
