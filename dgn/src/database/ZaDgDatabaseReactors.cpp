// The reactors of a DGN database: their registration, the notifications
// the database sends them, and the header's line-style scale whose change
// the database reports.
#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/database/ZaDgDesignFileHeader.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDatabaseReactor, ZaRxObject)

namespace {
/// Calls `notify` for each reactor registered when it starts that is still
/// registered when its turn comes: a reactor may remove others.
template <class Notify>
void tellReactors(const ZaDgDatabaseImpl* impl, Notify notify) {
  if (impl->m_reactors.isEmpty()) return;
  const ZaArray<ZaDgDatabaseReactor*> snapshot = impl->m_reactors;
  for (ZaDgDatabaseReactor* reactor : snapshot)
    if (impl->m_reactors.contains(reactor)) notify(reactor);
}
}  // namespace

void ZaDgDatabase::addReactor(ZaDgDatabaseReactor* reactor) const {
  if (reactor) dbImpl()->m_reactors.append(reactor);
}

void ZaDgDatabase::removeReactor(ZaDgDatabaseReactor* reactor) const { dbImpl()->m_reactors.remove(reactor); }

void ZaDgDatabase::getReactors(ZaArray<ZaDgDatabaseReactor*>& reactors) const { reactors = dbImpl()->m_reactors; }

void ZaDgDatabase::fireModified() const {
  if (dbImpl()->m_multiThreadedLoading) return;
  tellReactors(dbImpl(), [this](ZaDgDatabaseReactor* reactor) { reactor->modified(this); });
}

void ZaDgDatabase::fireGoodbye() {
  if (dbImpl()->m_multiThreadedLoading) return;
  tellReactors(dbImpl(), [this](ZaDgDatabaseReactor* reactor) { reactor->goodbye(this); });
}

void ZaDgDatabase::fireActivePropertyChanged(std::int32_t property) const {
  const auto value = ZaDgDatabaseReactor::ZaDgDatabaseActiveProperty(property);
  tellReactors(dbImpl(), [this, value](ZaDgDatabaseReactor* reactor) { reactor->activePropertyChanged(this, value); });
}

double ZaDgDatabase::getLineStyleScale() const {
  ZaSmartPtr<ZaDgDesignFileHeader> header = dbImpl()->getFileHeader(ZaDg::kForRead);
  return header.isNull() ? 0.0 : header->getLineStyleScale();
}

void ZaDgDatabase::setLineStyleScale(double scale) {
  ZaSmartPtr<ZaDgDesignFileHeader> header = dbImpl()->getFileHeader(ZaDg::kForWrite);
  if (header.isNull()) return;
  const double old = header->getLineStyleScale();
  header->setLineStyleScale(scale);
  header = ZaSmartPtr<ZaDgDesignFileHeader>();
  if (std::fabs(old - scale) > 1e-10) fireModified();
}
