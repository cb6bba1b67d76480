// Benchmark: loads an R13 to R2000 drawing (by default the largest of the
// corpus; with --paged the largest of R2004 to 2018) a few times and prints
// the best time and the process's peak memory. Given several files, it loads
// each once and prints a line per file (see ZaLoadBench.h).
//
//     usage: za_dwg_bench [--paged] [FILE] | za_dwg_bench --each FILE...
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "ZaLoadBench.h"

namespace zadwg_bench {
bool isOfGeneration(const std::filesystem::path& path, bool paged) {
  std::ifstream in(path, std::ios::binary);
  char head[7] = {};
  in.read(head, 6);
  const char* const older[] = {"AC1012", "AC1014", "AC1015"};
  const char* const later[] = {"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
  for (const char* v : paged ? std::span<const char* const>(later) : std::span<const char* const>(older))
    if (std::strcmp(head, v) == 0) return true;
  return false;
}

std::string largestCorpusDwg(const char* dir, bool paged) {
  std::string best;
  std::uintmax_t bestSize = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->file_size() <= bestSize || !isOfGeneration(it->path(), paged)) continue;
    bestSize = it->file_size();
    best = it->path().string();
  }
  return best;
}
}  // namespace zadwg_bench

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--each") == 0) return zaload_bench::loadEach(argc, argv, 2);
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
