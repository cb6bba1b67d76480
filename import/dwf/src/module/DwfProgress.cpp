// The host's progress meter over one import.
#include "DwfProgress.h"

#include <cmath>

namespace KV_DWF_IMPORT {

DWFImportProgressMeter::DWFImportProgressMeter(ZaDbDatabase* db, const ZaString& label)
    : m_host(db ? db->appServices() : nullptr) {
  m_meter = m_host ? m_host->newProgressMeter() : nullptr;
  if (!m_meter) return;
  m_meter->setLimit(100);
  m_meter->start(label);
}

DWFImportProgressMeter::~DWFImportProgressMeter() {
  if (!m_meter) return;
  m_meter->stop();
  m_host->releaseProgressMeter(m_meter);
}

void DWFImportProgressMeter::advanceTo(std::int64_t target) {
  // Sheets of many graphics resources each add their share: the meter
  // stops at twice its limit, whatever a package holds.
  if (target > kMaxSteps) target = kMaxSteps;
  for (; m_position < target; ++m_position)
    if (m_meter) m_meter->meterProgress();
}

void DWFImportProgressMeter::inputRead(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return;
  advanceTo(std::llround(double(done) * 100.0 / double(total)));
}

}  // namespace KV_DWF_IMPORT
