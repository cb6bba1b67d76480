// Document properties of R13 to R2000 drawings: the "DWGPROPS" xrecord of
// the named objects dictionary, made before such a save and taken apart
// after such a load.
#pragma once

class ZaDbDatabase;

/// Builds or refreshes the "DWGPROPS" xrecord from the stored document
/// properties (nothing without them): the texts, the first ten custom
/// pairs as "name=value" under codes 300 to 309, the stamps and the count.
/// Throws ZaError(eNullObjectPointer) without a database and
/// ZaError(eNotThatKindOfClass) when the entry holds another object.
void createSummaryInfoForR15(ZaDbDatabase* db, int saveType);

/// Moves a "DWGPROPS" xrecord's properties into the stored copy (custom
/// pairs appended, no undo) and erases the entry, whatever it holds.
/// Throws ZaError(eNullObjectPointer) without a database.
void resolveSummaryInfoForR15(ZaDbDatabase* db, int saveType);
