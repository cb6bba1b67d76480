// The DGN host services of the converter: the DGN library's host services
// with their defaults, the resource fonts the converter finds, the DGN
// progress meter (silent in a conversion), the thread counts of the
// multi-threaded modes and the TrueType lookup through the font services
// and the drawing host services.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "dgn/host/ZaDgHostAppServices.h"

/// The DGN progress meter: "------- Started", "------- Stopped", "Meter
/// Limit: %d" and "Progress: %2.2lf%%" lines on standard output (each after
/// the prefix) unless silent; a progress line only when the shown value
/// would move by more than 0.7 percent, never an older value after a newer.
class ZaExDgnHostAppProgressMeter : public ZaDbHostAppProgressMeter {
 public:
  void start(const ZaString& displayString = ZaString::kEmpty) override;
  void stop() override;
  void meterProgress() override;
  void setLimit(int max) override;

  ZaString progressPrefix;
  std::int64_t progressLimit = 0;
  std::atomic<std::int32_t> progressCount{0};
  std::atomic<std::int32_t> progressShown{0};
  bool progressSilent = false;

 private:
  void updateMeter(std::int32_t count);
};

/// The DGN host services with the converter's resource-font list.
class ZaExDgnHostAppServices : public ZaDgHostAppServices {
 public:
  using ZaDgHostAppServices::getMS_SYMBRSRC;
  using ZaDgHostAppServices::setMS_SYMBRSRC;
  /// The resource files by their UTF-8 paths.
  void setMS_SYMBRSRC(const std::vector<std::string>& files);

  /// Every caller gets the embedded meter; releasing it does nothing.
  ZaDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter*) override {}
  /// The answer of the registry's "ZaDbFontServices" when it finds the
  /// file, else that of the linked drawing host services, else false.
  bool ttfFileNameByDescriptor(const ZaTtfDescriptor& description, ZaString& fileName) override;
  /// Modes 1 and 2: 1 while the mode is off, else the count set for it or
  /// the base answer; other modes 1.
  int numThreads(int mtMode) override;
  /// Mode 0: whether no mode bit is set; another mode: whether it shares a
  /// bit with the mode word.
  bool getMtModeOf(int mtMode) const;
  /// Mode 0 on clears the word; another mode sets or clears its bits.
  bool setMtModeOf(int mtMode, bool on);
  void setNumThreads(int mtMode, int count);
  ZaRxObject* getDbHostAppServices() override { return dbServices; }

  ZaExDgnHostAppProgressMeter meter;
  std::atomic<std::int32_t> mode1Threads{0};
  std::atomic<std::int32_t> mode2Threads{0};
  /// The drawing host services the TrueType lookup falls back to.
  ZaRxObject* dbServices = nullptr;
  bool& progressSilent = meter.progressSilent;
};

/// The DGN services object: system services and DGN host services.
class CVXDgnImport : public ExSystemServices, public ZaExDgnHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// The static module map of the converter (null-terminated).
const STATIC_MODULE_DESC* zaAppStaticModuleMap();
