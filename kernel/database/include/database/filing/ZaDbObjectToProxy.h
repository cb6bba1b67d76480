// Objects written as proxy objects to files that cannot hold their class.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaDbObjectImpl.h"  // ZaDb::SaveType

class ZaDbObject;

/// A new proxy object, in no database, carrying the data of `object` as
/// files of `version` keep it; made by the I/O module ("KV_DbIO"). Errors
/// of loading the module (eFileNotFound without it) and of the conversion
/// pass on; a module of another kind is ZaError(eNotThatKindOfClass).
ZaSmartPtr<ZaDbObject> zaObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                       ZaDb::MaintReleaseVer maint);

/// The save step of an object that R13 and R14 files keep only as a proxy
/// object: a proxy of it for `version` takes its identity (extended data
/// and extension dictionary included), then the proxy's own save step runs.
void zadbSaveAsProxy(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
