// The conversion meter: weighted stages relayed to the host's meter.
#include "database/filing/ZaDbConversionMeter.h"

#include "database/database/ZaDbDatabaseImpl.h"

namespace zadb_convmeter {
/// The host message that names the conversion.
constexpr unsigned kConversionMessage = 900;
}  // namespace zadb_convmeter

ZaDbBaseHostAppServices* ZaDbConversionMeter::services() const {
  return m_pDb ? m_pDb->appServices() : nullptr;
}

int ZaDbConversionMeter::objectCount() const { return m_pDb ? int(m_pDb->approxNumObjects()) : 0; }

void ZaDbConversionMeter::start(const ZaString&) {
  ZaDbBaseHostAppServices* host = services();
  m_pHostMeter = host ? host->newProgressMeter() : nullptr;
  if (m_pHostMeter) {
    m_shown = m_count = m_stageStart = 0;
    m_stageWeight = m_firstWeight;
    m_restWeight = m_total - m_firstWeight;
    m_stageLimit = objectCount();
    m_pHostMeter->setLimit(m_total);
    ZaString text = host->formatMessage(zadb_convmeter::kConversionMessage);
    m_pHostMeter->start(text.isEmpty() ? ZaString(L"Database conversion : ") : text);
  }
  m_inProgress = true;
}

void ZaDbConversionMeter::stop() {
  if (m_pHostMeter) {
    m_pHostMeter->stop();
    if (ZaDbBaseHostAppServices* host = services()) host->releaseProgressMeter(m_pHostMeter);
    m_pHostMeter = nullptr;
  }
  m_inProgress = false;
}

void ZaDbConversionMeter::meterProgress() {
  if (!m_pHostMeter) return;
  ++m_count;
  const int span = m_stageLimit - m_stageStart;
  const double share = span > 0 ? double(m_stageWeight) * double(m_count - m_stageStart) / double(span) : 0.0;
  const int ticks = std::int8_t(int(share));
  for (; m_shown < ticks; ++m_shown) m_pHostMeter->meterProgress();
  if (m_count >= m_stageLimit) nextStage();
}

void ZaDbConversionMeter::nextStage() {
  m_stageWeight = int(m_restWeight * 0.66);
  m_restWeight -= m_stageWeight;
  m_stageStart = m_count;
  const int objects = objectCount();
  m_stageLimit = m_count < objects ? objects : m_count + 1;
  m_shown = 0;
}
