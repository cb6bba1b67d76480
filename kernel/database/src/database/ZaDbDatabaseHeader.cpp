// Defaults of the header variables and the accessors that do more than
// store: local dates and the settings the host keeps.
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/sysvars/ZaDmUtil.h"
#include "runtime/rx/ZaError.h"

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

// CANNOSCALE has no default: the database and, when the drawing has made
// its context manager, the scale collection forget their current scale.
void zaDbHdrClearCannoscale(ZaDbDatabaseImpl* impl) {
  impl->setCANNOSCALE({});
  auto* manager = static_cast<ZaDbObjectContextManager*>(impl->m_objectContextManager.get());
  ZaDbObjectContextCollection* scales =
      manager ? manager->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (scales) static_cast<ZaDbAnnotationScaleCollection*>(scales)->collectionImpl()->m_current = nullptr;
}

const ZaDbHostAppServices& zaDbHdrHostOrDefault(const ZaDbDatabaseImpl* impl) {
  const ZaDbHostAppServices* host = zaDbHdrHost(impl);
  return host ? *host : zaDbHdrDefaultHost();
}
}  // namespace

void ZaDbDatabaseImpl::setDefaultVar(ZaDb::MeasurementValue measurement) {
  ZaDimensionInfo::setDefaultVar(measurement);
  setHeaderDefaults(measurement);
  zaDbHdrClearCannoscale(this);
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


void ZaDbHeaderLoadInfo::loadR14Dimblk(ZaDbDatabase* db) const {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const ZaString* names[3] = {&dimblk, &dimblk1, &dimblk2};
  void (ZaDimensionInfo::*setters[3])(const ZaDbObjectId&) = {&ZaDimensionInfo::setDimblk, &ZaDimensionInfo::setDimblk1,
                                                               &ZaDimensionInfo::setDimblk2};
  for (int i = 0; i < 3; ++i) {
    // An empty name and "." keep the default arrowhead the header gave.
    if (names[i]->isEmpty() || *names[i] == L".") continue;
    (impl->*setters[i])(ZaDmUtil::getArrowId(*names[i], db));
  }
}
