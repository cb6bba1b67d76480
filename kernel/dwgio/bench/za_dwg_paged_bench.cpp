// Benchmark: opens a paged DWG file (by default the largest "AC1018" to
// "AC1032" file of the corpus) five times, decodes every section, and
// prints the best time, the bytes decoded and the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ZaBenchFiles.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"

namespace zabench_dwg_paged {
// Decodes every section once; returns the bytes produced.
template <class Controller>
std::size_t decodeAll(const std::vector<std::uint8_t>& file) {
  Controller c(file);
  c.loadMetadata();
  std::size_t total = 0;
  std::vector<std::uint8_t> data;
  for (const auto& s : c.sections()) {
    c.readSection(s, data);
    total += data.size();
  }
  return total;
}
}  // namespace zabench_dwg_paged

int main(int argc, char** argv) {
  using namespace zabench_dwg_paged;
  const char* dir = argc > 2 ? argv[2] : "../shared/corpus";
  const std::string path = argc > 1 ? argv[1] : zabench_files::largestOf(dir, zabench_files::kPagedVersions);
  if (path.empty()) {
    std::printf("no paged DWG file found\n");
    return 0;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool r2007 = file.size() >= 6 && std::string_view(reinterpret_cast<const char*>(file.data()), 6) == "AC1021";
  double best = 1e30;
  std::size_t bytes = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    bytes = r2007 ? decodeAll<ZaDwgR21FileController>(file) : decodeAll<ZaDwgR18FileController>(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s (%zu bytes): best of 5 decodes %.1f ms, %zu section bytes, peak memory %ld KiB\n", path.c_str(),
              file.size(), best * 1000, bytes, usage.ru_maxrss);
  return 0;
}
