// Benchmark: loads a DXF file (by default the largest of the corpus) a few
// times and prints the best time and the process's peak memory; with
// "--each FILE..." it loads each file once and prints a line per file.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ZaBenchFiles.h"
#include "ZaLoadBench.h"

namespace {
std::string largestCorpusDxf(const char* dir) {
  return zabench_files::largestFile(dir, [](const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".dxf" || ext == ".DXF";
  });
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--each") return zaload_bench::loadEach(argc, argv, 2);
  std::string path = argc > 1 ? argv[1] : largestCorpusDxf(argc > 2 ? argv[2] : "../shared/corpus");
  if (path.empty()) {
    std::printf("no DXF file found\n");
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
