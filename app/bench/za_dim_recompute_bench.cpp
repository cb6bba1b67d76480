// Benchmark of the dimension block recompute: reads each given drawing
// (files, or every DWG and DXF under given folders) with the converter's
// services, each in a child process of its own, then rebuilds the block
// of every dimension it holds (model space, layouts and block definitions)
// and prints per drawing the dimensions, the failed recomputes with the
// result code of the first, the seconds of the recompute
// alone, the microseconds per dimension and the child's peak memory; then
// the totals.
//
//     usage: za_dim_recompute_bench PATH...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadim_bench {
namespace fs = std::filesystem;

struct Timing {
  long dimensions = 0, failed = 0;
  double seconds = 0.0;
  int firstError = 0;  // the result code of the first failed recompute
};

struct Result {
  std::string path;
  Timing timing;
  long peakKiB = 0;
  int status = 0;
};

bool isDrawing(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".dwg" || ext == ".dxf";
}

std::vector<std::string> drawingsUnder(const char* arg) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(arg, ec)) return fs::is_regular_file(arg, ec) ? std::vector<std::string>{arg} : out;
  for (auto it = fs::recursive_directory_iterator(arg, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && isDrawing(it->path())) out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<ZaDbObjectId> dimensionsOf(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!blocks) return out;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecordId().openObject(ZaDb::kForRead).get());
    if (!block) continue;
    for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step())
      if (ZaDbDimension::cast(e->entity().get())) out.push_back(e->objectId());
  }
  return out;
}

/// Rebuilds each dimension's block once; a recompute that throws counts
/// as failed.
Timing recomputeAll(ZaDbDatabase* db) {
  Timing t;
  const std::vector<ZaDbObjectId> ids = dimensionsOf(db);
  const auto start = std::chrono::steady_clock::now();
  for (const ZaDbObjectId& id : ids) {
    ++t.dimensions;
    try {
      ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(id.openObject(ZaDb::kForWrite).get());
      if (dim) dim->recomputeDimBlock(true);
      else ++t.failed;
    } catch (const ZaError& e) {
      if (t.failed++ == 0) t.firstError = int(e.code());
    }
  }
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return t;
}

[[noreturn]] void runInChild(const std::string& drawing, int pipeOut) {
  if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(2);
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  CVXPdfExport services;
  zaInitialize(&services);
  Timing t;
  try {
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, drawing, recovered);
    if (db) t = recomputeAll(db.get());
  } catch (const ZaError&) {
    _exit(1);  // not read
  }
  if (write(pipeOut, &t, sizeof t) != ssize_t(sizeof t)) _exit(3);
  _exit(0);  // the runtime's shut-down is not what is measured
}

Result measure(const std::string& drawing) {
  Result r;
  r.path = drawing;
  int fds[2];
  if (pipe(fds) != 0) return r.status = -1, r;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    runInChild(drawing, fds[1]);
  }
  close(fds[1]);
  if (read(fds[0], &r.timing, sizeof r.timing) != ssize_t(sizeof r.timing)) r.timing = Timing{};
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  r.peakKiB = usage.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

double microsEach(const Timing& t) { return t.dimensions ? t.seconds * 1e6 / double(t.dimensions) : 0.0; }

void printRow(const Result& r) {
  std::printf("%6ld %5ld %5d  %9.4f %9.1f  %7ld %4d  %s\n", r.timing.dimensions, r.timing.failed, r.timing.firstError,
              r.timing.seconds, microsEach(r.timing), r.peakKiB / 1024, r.status, r.path.c_str());
  std::fflush(stdout);
}
}  // namespace zadim_bench

int main(int argc, char** argv) {
  using namespace zadim_bench;
  if (argc < 2) {
    std::printf("usage: za_dim_recompute_bench PATH...\n");
    return 0;
  }
  std::vector<std::string> drawings;
  for (int i = 1; i < argc; ++i)
    for (std::string& d : drawingsUnder(argv[i])) drawings.push_back(std::move(d));
  std::printf("%6s %5s %5s  %9s %9s  %7s %4s  %s\n", "dims", "fail", "code", "recomp s", "us/dim", "MiB", "exit", "drawing");
  Timing total;
  long peak = 0;
  int crashed = 0;
  for (const std::string& d : drawings) {
    const Result r = measure(d);
    if (r.timing.dimensions > 0 || r.status != 0) printRow(r);
    total.dimensions += r.timing.dimensions;
    total.failed += r.timing.failed;
    total.seconds += r.timing.seconds;
    peak = std::max(peak, r.peakKiB);
    crashed += r.status != 0;
  }
  std::printf("\n%zu drawings, %ld dimensions, %ld failed, %d drawings not read; recompute %.3f s, "
              "%.1f us per dimension; largest peak memory %ld MiB\n",
              drawings.size(), total.dimensions, total.failed, crashed, total.seconds, microsEach(total), peak / 1024);
  return 0;
}
