// Benchmark: loads an R13 to R2000 drawing (by default the largest of the
// corpus) a few times and prints the best time and the process's peak
// memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzz/ZaDxfToolRuntime.h"

namespace zadwg_bench {
bool isR13ToR2000(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[7] = {};
  in.read(head, 6);
  return std::strcmp(head, "AC1012") == 0 || std::strcmp(head, "AC1014") == 0 || std::strcmp(head, "AC1015") == 0;
}

std::string largestCorpusDwg(const char* dir) {
  std::string best;
  std::uintmax_t bestSize = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->file_size() <= bestSize || !isR13ToR2000(it->path())) continue;
    bestSize = it->file_size();
    best = it->path().string();
  }
  return best;
}
}  // namespace zadwg_bench

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : zadwg_bench::largestCorpusDwg(argc > 2 ? argv[2] : "/work/shared/corpus");
  if (path.empty()) {
    std::printf("no R13 to R2000 drawing found\n");
    return 0;
  }
  zadxftool::drawingRuntimeUp();
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    zadbReadDrawing(db.get(), zadxftool::openForRead(path.c_str()).get(), nullptr);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s: best of 5 loads %.1f ms, peak memory %ld KiB\n", path.c_str(), best * 1000, usage.ru_maxrss);
  return 0;
}
