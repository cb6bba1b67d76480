// Benchmark (Google Benchmark): the largest V7 file of the real-world
// drawings (Nikon_D90_Camera.dgn, 465 KB) read into a DGN database through
// the V7 module: loading the records and converting them into the model.
// Reports the elements made and the process's peak resident memory. With
// the path of another V7 file in ZA_DGN_V7_BENCH_FILE, that file instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace {
std::string benchFile() {
  if (const char* given = std::getenv("ZA_DGN_V7_BENCH_FILE")) return given;
#ifdef ZA_DGN_REALWORLD_DIR
  std::ifstream manifest(std::string(ZA_DGN_REALWORLD_DIR) + "/MANIFEST.tsv");
  const std::string wanted = "Nikon_D90_Camera.dgn";
  for (std::string line; std::getline(manifest, line);) {
    const std::string path = line.substr(0, line.find('\t'));
    if (path.size() >= wanted.size() && path.compare(path.size() - wanted.size(), std::string::npos, wanted) == 0)
      return std::string(ZA_DGN_REALWORLD_DIR) + "/" + path;
  }
#endif
  return std::string();
}

void BM_ConvertLargestV7File(benchmark::State& state) {
  const std::string path = benchFile();
  if (path.empty() || !std::ifstream(path)) {
    state.SkipWithError("no V7 file to convert");
    return;
  }
  ScopedRxRuntime runtime;
  zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
  zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl);
  const ZaString name(std::wstring(path.begin(), path.end()).c_str());
  std::uint32_t elements = 0;
  for (auto _ : state) {
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    try {
      database->readFile(name);
    } catch (const ZaError&) {
      state.SkipWithError("the file does not convert");
      break;
    }
    elements = database->dbImpl()->approxNumElements();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["elements"] = double(elements);
  state.counters["peak_kB"] = double(usage.ru_maxrss);
  zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO");
  zarxDynamicLinker()->unloadModule(L"VN_Db");
}
BENCHMARK(BM_ConvertLargestV7File)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
