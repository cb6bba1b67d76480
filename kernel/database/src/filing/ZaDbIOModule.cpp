// The I/O module interface: what a module that makes no proxies answers.
#include "database/filing/ZaDbIOModule.h"

#include "database/filing/ZaDbDate.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

// Gives the default answers of an I/O module, so that a concrete module overrides just the
// services it offers. The calls that would return an object, a result buffer, a filer or a date
// throw eNotImplementedYet, while the others answer with an error code, an empty name or false.
ZaSmartPtr<ZaDbEntity> ZaDbIOModule::EntityToProxy(const ZaDbEntity*, ZaDb::DwgVersion, ZaDb::MaintReleaseVer) {
  throw ZaError(eNotImplementedYet);
}

ZaSmartPtr<ZaDbObject> ZaDbIOModule::ObjectToProxy(const ZaDbObject*, ZaDb::DwgVersion, ZaDb::MaintReleaseVer) {
  throw ZaError(eNotImplementedYet);
}

ZaSmartPtr<ZaResBuf> ZaDbIOModule::EntGet(const ZaDbObject*) { throw ZaError(eNotImplementedYet); }

// Returns the code instead of throwing, so a caller has to test the result.
ZaResult ZaDbIOModule::TurnToOriginalObject(ZaDbObject*, ZaDbFilerController*) { return eNotImplementedYet; }

ZaString ZaDbIOModule::ProxyOriginalClassName(const ZaDbObject*) { return ZaString(); }

bool ZaDbIOModule::AllowProxyErase(ZaDbObject*) { return false; }

ZaDbDate ZaDbIOModule::GetModificationTimeFromStream(ZaStreamBuf*) { throw ZaError(eNotImplementedYet); }

ZaSmartPtr<ZaDbDxfFiler> ZaDbIOModule::createLSFileReadFiler(ZaDbDatabase*, ZaStreamBuf*) {
  throw ZaError(eNotImplementedYet);
}

ZaSmartPtr<ZaDbDxfFiler> ZaDbIOModule::createLSFileWriteFiler(ZaDbDatabase*, ZaStreamBuf*) {
  throw ZaError(eNotImplementedYet);
}
