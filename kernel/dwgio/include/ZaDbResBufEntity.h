// An object's data as a chain of result buffers in the DXF group-code
// layout, and a chain read back into an object.
#pragma once

#include "ZaResBuf.h"

class ZaDbObject;

/// The object (open for read) as a new chain: (-1 its id), (0 its DXF
/// record name), its DXF fields in the newest version, then, for a
/// non-empty `appName`, a -3 sentinel and the extended data of that
/// application, or of every application whose name matches `appName` when
/// it holds one of the pattern characters "[]*,@#~-.?`" (letter case
/// ignored). No sentinel when no application's data is found.
/// ZaError(eNotInitializedYet) while the result-buffer filer class is not
/// registered.
ZaSmartPtr<ZaResBuf> zadbEntGet(const ZaDbObject* object, const ZaString& appName = ZaString());

/// Reads `chain` into the object (open for write) through its DXF field
/// input, in the newest version; leading items of codes 0 and -1 are
/// passed over. Extended data after a -3 sentinel or from the first 1001
/// item on replaces the object's data of those applications. The result
/// of the object's field input; its error leaves the extended data alone.
ZaResult zadbEntMod(ZaDbObject* object, const ZaResBuf* chain);
