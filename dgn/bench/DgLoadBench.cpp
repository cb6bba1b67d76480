// Benchmark: reads V8 design files into a DGN database and prints, per
// file, the best time of a few reads, the element count and the process's
// peak resident memory after them. Files come from the command line; with
// none, problem_dims.dgn and GlassColor.dgn of the real-world drawings.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/module/ZaDgnModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace {
// Takes the first tab-separated column of each MANIFEST.tsv line as a path under root and keeps
// the first one that ends with each wanted name. A name that is not found is left out, and an
// unreadable manifest gives an empty list.
std::vector<std::string> defaultFiles(const std::string& root) {
  std::vector<std::string> files;
  std::ifstream manifest(root + "/MANIFEST.tsv");
  std::string line;
  for (const char* wanted : {"problem_dims.dgn", "GlassColor.dgn"}) {
    // The search before may have run to the end of the file, and seekg does nothing while the fail
    // bit is set, so the state is cleared first.
    manifest.clear();
    manifest.seekg(0);
    while (std::getline(manifest, line)) {
      std::string path = line.substr(0, line.find('\t'));
      // The length test keeps the unsigned subtraction below from wrapping when the path is
      // shorter than the name.
      if (path.size() >= std::string(wanted).size() &&
          path.compare(path.size() - std::string(wanted).size(), std::string::npos, wanted) == 0) {
        files.push_back(root + "/" + path);
        break;
      }
    }
  }
  return files;
}

// The system keeps this as a high-water mark for the whole process, so a later file's figure is
// never below an earlier one's.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
#ifdef ZA_DGN_REALWORLD_DIR
  if (files.empty()) files = defaultFiles(ZA_DGN_REALWORLD_DIR);
#endif
  if (files.empty()) {
    std::printf("no files\n");
    return 0;
  }
  ScopedRxRuntime runtime;
  zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
  for (const std::string& path : files) {
    double best = 1e30;
    std::uint32_t elements = 0;
    for (int run = 0; run < 5; ++run) {
      auto start = std::chrono::steady_clock::now();
      ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
      try {
        database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
      } catch (const ZaError& e) {
        std::printf("%s: %ls\n", path.c_str(), e.description().c_str());
        break;
      }
      elements = database->dbImpl()->approxNumElements();
      // Dropped before the clock is read, so the time covers creating, reading and releasing; the
      // element count had to be taken first.
      database = ZaDgDatabasePtr();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms < best) best = ms;
    }
    std::printf("%s: %u elements, best of 5 reads %.1f ms, peak resident %ld kB\n", path.c_str(), elements, best,
                peakKilobytes());
  }
  // Comes after the loop has released its databases and before runtime is destroyed on return.
  zarxDynamicLinker()->unloadModule(L"VN_Db");
  return 0;
}
