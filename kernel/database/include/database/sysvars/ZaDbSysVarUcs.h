// The current UCS of model space (UCSORG, UCSXDIR, UCSYDIR, UCSNAME,
// UCSORTHOVIEW) and of paper space (the P-variables), each set as one
// group: one notice named "UCS" or "PUCS" before and after, and one undo
// record (codes 7 and 8) with the five old values. Nothing is checked: the
// axes are stored as given.
#pragma once

#include "database/sysvars/ZaDbHeaderTypes.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbObjectId;
class ZaGePoint3d;
class ZaGeVector3d;

/// True when the group changed; false (nothing written) when all five
/// values equal the stored ones within the global tolerances.
bool setUCS(ZaDbDatabase* db, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
            const ZaDbObjectId& ucsId, ZaDb::OrthographicView view);
bool setPUCS(ZaDbDatabase* db, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
             const ZaDbObjectId& ucsId, ZaDb::OrthographicView view);
/// Replays an undo record of code 7 (model) or 8 (paper).
void zaDbApplyUcsUndo(ZaDbDatabase* db, bool paper, ZaDbDwgFiler* filer);
