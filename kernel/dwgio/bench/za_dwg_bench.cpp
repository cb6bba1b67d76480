// Benchmark: loads an R13 to R2000 drawing (by default the largest of the
// corpus; with --paged the largest of R2004 to 2018) a few times and prints
// the best time and the process's peak memory. Given several files, it loads
// each once and prints a line per file (see ZaLoadBench.h). With --modes
// it loads the largest corpus drawing of each generation (R13 to R2000,
// 2004, 2007, 2010 to 2018) whole, opened partially (then every object read
// on demand) and on 4 threads, and prints the best of 5 times and the peak
// memory of each.
//
//     usage: za_dwg_bench [--paged] [FILE] | za_dwg_bench --each FILE... |
//            za_dwg_bench --modes [CORPUS_DIR]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "ZaBenchFiles.h"
#include "ZaLoadBench.h"

namespace zadwg_bench {
using zabench_files::Versions;
const char* const k2004[] = {"AC1018"};
const char* const k2007[] = {"AC1021"};
const char* const k2010[] = {"AC1024", "AC1027", "AC1032"};

/// Best of 5 reads in one mode, and the peak memory of the last.
void timeMode(const std::string& path, const char* name, const ZaDbReadOptions& options, bool readAll) {
  double best = 1e30;
  long peak = 0;
  try {
    for (int run = 0; run < 5; ++run) {
      zaload_bench::resetPeakMemory();
      const auto start = std::chrono::steady_clock::now();
      zaload_bench::readOnce(path.c_str(), nullptr, options, readAll);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      peak = zaload_bench::peakMemoryKiB();
    }
  } catch (const ZaError& e) {
    std::printf("%s\t%s\terror %d\n", path.c_str(), name, int(e.code()));
    return;
  }
  std::printf("%s\t%s\t%.1f ms\t%ld KiB\n", path.c_str(), name, best * 1000, peak);
  std::fflush(stdout);
}

int loadModes(const char* dir) {
  zadxftool::drawingRuntimeUp();
  const Versions generations[] = {zabench_files::kOlderVersions, k2004, k2007, k2010};
  for (Versions versions : generations) {
    const std::string path = zabench_files::largestOf(dir, versions);
    if (path.empty()) continue;
    ZaDbReadOptions whole, partial, four;
    whole.threads = 1;
    partial.partial = true;
    partial.threads = 1;
    four.threads = 4;
    timeMode(path, "whole", whole, false);
    timeMode(path, "partial open", partial, false);
    timeMode(path, "partial, all read on demand", partial, true);
    timeMode(path, "4 threads", four, false);
  }
  return 0;
}

std::string largestCorpusDwg(const char* dir, bool paged) {
  using namespace zabench_files;
  return largestOf(dir, paged ? Versions(kPagedVersions) : Versions(kOlderVersions));
}
}  // namespace zadwg_bench

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--each") == 0) return zaload_bench::loadEach(argc, argv, 2);
  if (argc > 1 && std::strcmp(argv[1], "--modes") == 0)
    return zadwg_bench::loadModes(argc > 2 ? argv[2] : "../shared/corpus");
  bool paged = argc > 1 && std::strcmp(argv[1], "--paged") == 0;
  int first = paged ? 2 : 1;
  std::string path = argc > first ? argv[first] : zadwg_bench::largestCorpusDwg("../shared/corpus", paged);
  if (path.empty()) {
    std::printf("no drawing of that generation found\n");
    return 0;
  }
  zadxftool::drawingRuntimeUp();
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const zaload_bench::LoadResult r = zaload_bench::timedLoad(path.c_str());
    if (!r.error.empty()) {
      zaload_bench::printLoad(path.c_str(), r);
      return 0;
    }
    if (r.seconds < best) best = r.seconds;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s: best of 5 loads %.1f ms, peak memory %ld KiB\n", path.c_str(), best * 1000, usage.ru_maxrss);
  return 0;
}
