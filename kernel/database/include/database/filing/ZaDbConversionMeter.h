// The progress meter of a database's conversion between file versions: it
// relays the objects converted to the host's meter in weighted stages.
#pragma once

#include <cstdint>

#include "database/root/ZaDbBaseHostAppServices.h"

class ZaDbDatabaseImpl;

/// The first stage covers the objects the database holds when the meter
/// starts and fills 66 of the 100 ticks; every later stage takes 0.66 of
/// the weight still left, so the host meter never gets more than 100.
class ZaDbConversionMeter : public ZaDbHostAppProgressMeter {
 public:
  /// The host's meter (when the host gives one) is started with message
  /// 900; the text is not used. The in-progress flag is set in any case.
  void start(const ZaString& displayString = ZaString::kEmpty) override;
  /// Hands the host's meter back; the in-progress flag is cleared.
  void stop() override;
  /// One object converted.
  void meterProgress() override;
  void setLimit(int) override {}

  void setDatabase(ZaDbDatabaseImpl* db) { m_pDb = db; }
  bool inProgress() const { return m_inProgress; }

 private:
  ZaDbBaseHostAppServices* services() const;
  int objectCount() const;
  void nextStage();

  ZaDbDatabaseImpl* m_pDb = nullptr;
  ZaDbHostAppProgressMeter* m_pHostMeter = nullptr;
  std::int8_t m_total = 100;
  int m_firstWeight = 66;
  int m_stageWeight = 66;
  int m_shown = 0;
  int m_restWeight = 34;
  int m_count = 0;
  int m_stageLimit = 0;
  int m_stageStart = 0;
  bool m_inProgress = false;
};
