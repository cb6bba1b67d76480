// Hatch loops found from a pick point: the loop around the point among
// candidate entities, optionally with its islands and with boxes around
// texts as islands, appended to the hatch as derived edge loops.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"

class ZaDbDatabase;
class ZaDbEntity;
class ZaDbHatch;
class ZaDbSelectionFilter;
class ZaGePlane;
class ZaGePoint3d;

/// Appends to `hatch` the loops around `pickPoint` among `entities`
/// projected onto `plane` (the hatch plane): only the outer loop, or with
/// `detectIslands` also its islands and the text boxes that reach it. A
/// hatch without a database takes the database's defaults first. Returns
/// eInvalidInput for a null database or hatch or no entities,
/// eNotCurrentDatabase for a hatch of another database, the loop search's
/// failure code when no loop is found (eOk with nothing appended when it
/// found none without failing). A loop the hatch refuses throws; loops
/// appended before it stay.
ZaResult zadbAppendLoopFromPickPoint(ZaDbDatabase* database, ZaDbHatch* hatch, const ZaGePoint3d& pickPoint,
                                     const ZaGePlane& plane, ZaArray<ZaSmartPtr<ZaDbEntity>> entities,
                                     bool detectIslands, bool skipPlaneCheck);
/// The same with the candidates the database's active view shows, judged
/// by `filter` (null: all). eInvalidInput for a null database or hatch,
/// the view search's failure (eInvalidView without a view) unchanged, and
/// eEmptySet when nothing usable is in view. The hatch itself, when it is
/// in view, is no candidate.
ZaResult zadbAppendLoopFromPickPoint(ZaDbDatabase* database, ZaDbHatch* hatch, const ZaGePoint3d& pickPoint,
                                     const ZaGePlane& plane, bool detectIslands, bool skipPlaneCheck,
                                     const ZaDbSelectionFilter* filter);
