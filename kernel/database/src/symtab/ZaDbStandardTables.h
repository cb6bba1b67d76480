// The symbol tables and standard records of a new drawing.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "runtime/base/ZaResult.h"

class ZaDbDatabase;
class ZaDbDatabaseImpl;

/// The block, layer, text style, linetype, viewport and
/// registered-application tables at handles 1, 2, 3, 5, 8 and 9; the
/// handle seed ends at C.
void zaDbMakeStandardTables(ZaDbDatabase* db, ZaDbDatabaseImpl* impl);
/// Layer "0" (10), text style "Standard" (11), application "ACAD" (12),
/// linetypes "ByBlock", "ByLayer", "Continuous" (14 to 16); layer "0"
/// takes the default plot style name; CLAYER, TEXTSTYLE and CELTYPE
/// name layer "0", "Standard" and "ByLayer".
void zaDbMakeStandardRecords(ZaDbDatabaseImpl* impl);
/// "*Paper_Space" (1B) with "Layout1", "*Model_Space" (1F) with "Model",
/// outside loading "*Paper_Space0" (23) with "Layout2" (while the block
/// marker classes are registered), then the dimension style (27): "ISO-25"
/// in a new metric drawing, else "Standard".
void zaDbMakeStandardBlocks(ZaDbDatabase* db, ZaDbDatabaseImpl* impl, ZaDb::MeasurementValue measurement);
/// Makes layer "0" again, first in its table, when it is missing:
/// eMissingSymbolTableRec then, eOk when it was there.
ZaResult zaDbRepairLayerZero(ZaDbDatabase* db, ZaDbDatabaseImpl* impl);
/// The viewport "*Active" at the next handle, with the defaults of the
/// drawing's measurement (its view, spacing and ambient colour).
ZaDbObjectId zaDbMakeActiveViewport(ZaDbDatabaseImpl* impl);
