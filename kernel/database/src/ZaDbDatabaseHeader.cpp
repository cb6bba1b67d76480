// Defaults of the header variables and the accessors that do more than
// store: local dates and the settings the host keeps.
#include "ZaDbDatabaseImpl.h"
#include "ZaDbHostAppServices.h"
#include "ZaError.h"

namespace {
ZaDbDate zaDbHdrToLocal(const ZaDbDate& universal) {
  ZaDbDate local = universal;
  try {
    local.timeStamp().universalToLocal();
  } catch (const ZaError& e) {
    if (e.code() != eOutOfRange) throw;
    return universal;
  }
  return local;
}

// The drawing host services of the database; null for other hosts.
const ZaDbHostAppServices* zaDbHdrHost(const ZaDbDatabaseImpl* impl) {
  ZaDbBaseHostAppServices* base = impl->appServices();
  return base ? ZaDbHostAppServices::cast(base) : nullptr;
}

// Defaults of the host-kept settings when the host is not a drawing host.
const ZaDbHostAppServices& zaDbHdrDefaultHost() {
  static ZaStaticRxObject<ZaDbHostAppServices> defaults;
  return defaults;
}

const ZaDbHostAppServices& zaDbHdrHostOrDefault(const ZaDbDatabaseImpl* impl) {
  const ZaDbHostAppServices* host = zaDbHdrHost(impl);
  return host ? *host : zaDbHdrDefaultHost();
}
}  // namespace

void ZaDbDatabaseImpl::setDefaultVar(ZaDb::MeasurementValue measurement) {
  ZaDimensionInfo::setDefaultVar(measurement);
  setHeaderDefaults(measurement);
  // TODO-INTEGRATION: CANNOSCALE (null) goes to the annotation-scale
  // collection once the object context manager exists.
}

ZaDbDate ZaDbDatabaseImpl::getTDCREATE() const { return zaDbHdrToLocal(getTDUCREATE()); }
ZaDbDate ZaDbDatabaseImpl::getTDUPDATE() const { return zaDbHdrToLocal(getTDUUPDATE()); }
bool ZaDbDatabaseImpl::getATTREQ() const { return zaDbHdrHostOrDefault(this).getATTREQ(); }
bool ZaDbDatabaseImpl::getATTDIA() const { return zaDbHdrHostOrDefault(this).getATTDIA(); }
bool ZaDbDatabaseImpl::getBLIPMODE() const { return zaDbHdrHostOrDefault(this).getBLIPMODE(); }
bool ZaDbDatabaseImpl::getDELOBJ() const { return zaDbHdrHostOrDefault(this).getDELOBJ(); }
std::int16_t ZaDbDatabaseImpl::getCOORDS() const { return zaDbHdrHostOrDefault(this).getCOORDS(); }
std::int16_t ZaDbDatabaseImpl::getDRAGMODE() const { return zaDbHdrHostOrDefault(this).getDRAGMODE(); }
std::int16_t ZaDbDatabaseImpl::getOSMODE() const { return zaDbHdrHostOrDefault(this).getOSMODE(); }
std::int16_t ZaDbDatabaseImpl::getPICKSTYLE() const { return zaDbHdrHostOrDefault(this).getPICKSTYLE(); }

