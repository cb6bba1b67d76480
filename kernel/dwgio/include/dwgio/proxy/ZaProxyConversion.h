// Conversion of objects into proxies (for files that cannot hold their
// class) and of proxies back into objects of their class once it is
// available.
#pragma once

#include <vector>

#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/dwg/ZaDwgStream.h"

class ZaDbFilerController;

/// A new proxy entity (not in a database) carrying the entity's own DWG
/// data of `version`, the references that data writes, its common
/// properties, extended data and graphics (recorded for `version` when the
/// entity keeps none). ZaError when the proxy entity class is not loaded.
ZaSmartPtr<ZaDbProxyEntity> zaEntityToProxy(const ZaDbEntity* entity, ZaDb::DwgVersion version,
                                            ZaDb::MaintReleaseVer maint);
/// The same for an object that is no entity, as a proxy object.
ZaSmartPtr<ZaDbProxyObject> zafcObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                              ZaDb::MaintReleaseVer maint);

/// Replaces a database-resident proxy (open for write) by an object of its
/// original class when that class is registered and of the proxy's kind:
/// the new object takes the proxy's id, common data and stored data. eOk
/// when nothing more is to be done (converted, left as proxy); a failed
/// conversion is reported to the controller's audit (or the host) and
/// erases the proxy permanently, answering eObjectToBeDeleted, when its
/// class is built in (has a DWG type); other proxies stay.
ZaResult turnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller);

/// The bits `object` writes after its common fields in a DWG bit stream of
/// `version` (texts joined), and the ids those bits refer to.
void zadbOwnDwgFields(const ZaDbObject* object, ZaDb::DwgVersion version, ZaBitBinaryData& bits,
                      std::vector<ZaDbTypedId>* refs = nullptr);
