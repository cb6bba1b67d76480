// The converter's DGN host services: the resource-font list it finds.
#include "app/ExDgnHostAppServices.h"

#include <cstdio>

#include "database/fonts/ZaDbFontServices.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Gives a DGN read its font list, a progress meter, a TrueType file lookup and thread settings.
// The meter needs setLimit before meterProgress, since setLimit clears both counters and supplies
// the divisor for the percentages. Steps raise the count, and updateMeter prints once it has moved
// far enough past the last one shown. The thread methods share one mode word, and a stored thread
// count matters only while its mode's bit is on.
void ZaExDgnHostAppServices::setMS_SYMBRSRC(const std::vector<std::string>& files) {
  ZaArray<ZaString> list;
  for (const std::string& file : files) list.append(zaAppWide(file));
  ZaDgHostAppServices::setMS_SYMBRSRC(list);
}

void ZaExDgnHostAppProgressMeter::start(const ZaString& displayString) {
  if (!progressSilent) std::printf("%ls------- Started %ls\n", progressPrefix.c_str(), displayString.c_str());
}

void ZaExDgnHostAppProgressMeter::stop() {
  if (!progressSilent) std::printf("%ls------- Stopped\n", progressPrefix.c_str());
}

void ZaExDgnHostAppProgressMeter::setLimit(int max) {
  progressLimit = max;
  progressCount.store(0);
  progressShown.store(0);
  if (!progressSilent) std::printf("%lsMeter Limit: %d\n", progressPrefix.c_str(), max);
}

void ZaExDgnHostAppProgressMeter::meterProgress() {
  const std::int32_t count = ++progressCount;
  if (progressSilent || progressLimit == 0) return;
  const double limit = double(progressLimit);
  // The advance must exceed 0.7 percent. With a limit of 200, count 1 is 0.5 percent and stays
  // quiet, count 2 is 1.0 and prints, and the next print comes at count 4.
  if (double(count) / limit * 100.0 - double(progressShown.load()) / limit * 100.0 > 0.7) updateMeter(count);
}

void ZaExDgnHostAppProgressMeter::updateMeter(std::int32_t count) {
  // A late request never prints an older value after a newer one.
  std::int32_t shown = progressShown.load();
  // A failed exchange reloads shown, so the loop ends silently once another thread has stored this
  // count or a higher one.
  while (shown < count)
    if (progressShown.compare_exchange_weak(shown, count)) {
      std::printf("%lsProgress: %2.2lf%%\n", progressPrefix.c_str(), double(count) / double(progressLimit) * 100.0);
      return;
    }
}

bool ZaExDgnHostAppServices::ttfFileNameByDescriptor(const ZaTtfDescriptor& description, ZaString& fileName) {
  // The font services of the registry first, then the linked drawing host
  // services.
  if (ZaRxObjectPtr entry = zarxSysRegistry()->getAt(ZaString(L"ZaDbFontServices")); !entry.isNull()) {
    auto* fonts = dynamic_cast<ZaDbFontServices*>(entry.get());
    if (!fonts) throw ZaError_NotThatKindOfClass(entry->isA(), ZaDbFontServices::desc());
    if (fonts->ttfFileNameByDescriptor(description, fileName, this)) return true;
  }
  if (auto* db = dynamic_cast<ZaDbBaseHostAppServices*>(getDbHostAppServices()))
    return db->ttfFileNameByDescriptor(description, fileName);
  return false;
}

bool ZaExDgnHostAppServices::getMtModeOf(int mtMode) const {
  const int word = getMtMode();
  // One shared bit is enough: with word 2, mode 3 is on and mode 1 is off.
  return mtMode == 0 ? word == 0 : (word & mtMode) != 0;
}

bool ZaExDgnHostAppServices::setMtModeOf(int mtMode, bool on) {
  int word = getMtMode();
  // Turning mode 0 on clears all bits; turning it off changes nothing.
  if (mtMode == 0) word = on ? 0 : word;
  else word = on ? (word | mtMode) : (word & ~mtMode);
  setMtMode(std::int16_t(word));
  return true;
}

void ZaExDgnHostAppServices::setNumThreads(int mtMode, int count) {
  if (mtMode == 1) mode1Threads = count;
  else if (mtMode == 2) mode2Threads = count;
}

int ZaExDgnHostAppServices::numThreads(int mtMode) {
  if (mtMode != 1 && mtMode != 2) return 1;
  if (!getMtModeOf(mtMode)) return 1;
  const int stored = mtMode == 1 ? mode1Threads.load() : mode2Threads.load();
  // A stored 0 leaves the choice to the base class.
  return stored != 0 ? stored : ZaDbBaseHostAppServices::numThreads(mtMode);
}
