// The import's progress: one meter of the host for one import, 100 steps
// for reading the input, then a share of 100 / sheets for each sheet's
// graphics and each model as they are read.
#pragma once

#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbBaseHostAppServices.h"

namespace KV_DWF_IMPORT {

/// The text the meter starts with.
inline constexpr const wchar_t* kDwfProgressLabel = L"DWF Package loading";

class DWFImportProgressMeter {
 public:
  /// The host meter of the database's services, limit 100, started.
  DWFImportProgressMeter(ZaDbDatabase* db, const ZaString& label);
  /// Stops the meter and hands it back to the host.
  ~DWFImportProgressMeter();
  DWFImportProgressMeter(const DWFImportProgressMeter&) = delete;
  DWFImportProgressMeter& operator=(const DWFImportProgressMeter&) = delete;

  /// Advances the host meter one step at a time up to `target`; a target
  /// at or below the position moves nothing.
  void advanceTo(std::int64_t target);
  /// The input read up to `done` of `total` bytes: the meter at that share
  /// of 100 (rounded to the nearest step).
  void inputRead(std::uint64_t done, std::uint64_t total);
  /// A resource read whole that takes `span` steps from `base`.
  void resourceRead(double span, std::int32_t base) { advanceTo(std::int64_t(span) + base); }
  std::int32_t position() const { return m_position; }
  static constexpr std::int32_t kMaxSteps = 200;

 private:
  ZaDbBaseHostAppServices* m_host = nullptr;
  ZaDbHostAppProgressMeter* m_meter = nullptr;
  std::int32_t m_position = 0;
};

}  // namespace KV_DWF_IMPORT
