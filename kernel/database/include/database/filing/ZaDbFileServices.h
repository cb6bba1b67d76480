// Services around drawing files that need no load: the update time and the
// preview a file keeps, and the class records of a database by name.
#pragma once

#include "database/filing/ZaDbDate.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaStreamBuf;
struct ZaThumbnailImage;

/// The last update time the file of `stream` keeps, from the I/O module
/// "KV_DbIO" (the linker's error when it cannot be loaded).
ZaDbDate getLastModTimeFromStream(ZaStreamBuf* stream);
/// True when that time is the update time (TDUUPDATE) of `db`.
bool streamTimeIsEqualToDbTime(ZaStreamBuf* stream, ZaDbDatabase* db);
/// Fills `image` with the preview the file of `stream` keeps, through the
/// input controller its first bytes lead to.
void zaDbGetPreviewBitmap(ZaStreamBuf* stream, ZaThumbnailImage* image);
/// The class record of `name` in the class list of `db`; null when absent.
ZaRxObjectPtr getClassByName(ZaDbDatabase* db, const ZaString& name);
