// The timed load shared by the DWG and DXF load benchmarks: one read of a
// file as the converter reads it (a rejected drawing once more in recovery
// mode), with its seconds and the peak memory of that read alone.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "../fuzz/ZaDxfToolRuntime.h"
#include "database/root/ZaAuditInfo.h"
#include "database/filing/ZaDbMTLoading.h"
#include "runtime/rx/ZaError.h"

namespace zaload_bench {

struct LoadResult {
  double seconds = 0.0;
  long peakKiB = 0;
  bool recovered = false;
  std::string error;  // empty for a drawing that loaded
};

// Linux keeps the process's peak resident size in VmHWM; writing 5 to
// clear_refs starts it again from the present size, so each load gets its own.
inline void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline long peakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

/// One read of `path` as `options` say; with `readAll` a partial open then
/// reads every object it left on disk.
inline void readOnce(const char* path, ZaAuditInfo* audit, const ZaDbReadOptions& options = {},
                     bool readAll = false) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  zadbReadDrawing(db.get(), zadxftool::openForRead(path).get(), audit, ZaString(), options);
  if (readAll) zadbReadObjectsLeftOnDisk(db.get());
}

// Every error stays inside: a drawing that does not load is a result line,
// not the end of the run.
inline LoadResult timedLoad(const char* path) {
  LoadResult result;
  resetPeakMemory();
  const auto start = std::chrono::steady_clock::now();
  try {
    try {
      readOnce(path, nullptr);
    } catch (const ZaError&) {
      result.recovered = true;
      ZaAuditInfo audit;
      readOnce(path, &audit);
    }
  } catch (const ZaError& e) {
    result.error = "ZaError " + std::to_string(int(e.code())) + ": ";
    for (const wchar_t* c = e.description().c_str(); c && *c; ++c) result.error += *c < 128 ? char(*c) : '?';
  } catch (const std::exception& e) {
    result.error = e.what();
  } catch (...) {
    result.error = "unknown error";
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakKiB = peakMemoryKiB();
  return result;
}

// One line per file: path, bytes, load seconds, peak KiB, then "recovered"
// or the error.
inline void printLoad(const char* path, const LoadResult& r) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const long long bytes = in ? static_cast<long long>(in.tellg()) : -1;
  std::printf("load\t%s\t%lld\t%.4f\t%ld\t%s\n", path, bytes, r.seconds, r.peakKiB,
              !r.error.empty() ? r.error.c_str() : r.recovered ? "recovered" : "ok");
  std::fflush(stdout);
}

// With several files: each is loaded once and reported; the exit code is 0.
inline int loadEach(int argc, char** argv, int first) {
  zadxftool::drawingRuntimeUp();
  for (int i = first; i < argc; ++i) printLoad(argv[i], timedLoad(argv[i]));
  return 0;
}

}  // namespace zaload_bench
