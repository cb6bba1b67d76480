// Benchmark of reference loading: a host drawing that references one
// drawing COUNT times (each under a block of its own, inserted once side by
// side) is written to a scratch folder and read back; prints the seconds of
// loading every reference and the process's peak memory before and after.
//
//     usage: za_xref_bench [DRAWING [COUNT]]
//     (default: example_2018.dwg of the corpus, 50 references)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXRefMan.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zaapp_xref_bench {
namespace fs = std::filesystem;

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

/// The host: COUNT reference blocks to `target`, each inserted once.
void writeHost(const std::string& target, int count, const fs::path& hostPath) {
  ZaSmartPtr<ZaDbDatabase> host = ZaDbDatabase::createObject();
  host->initialize(ZaDb::kMetric);
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(host->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(host->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  for (int i = 0; i < count; ++i) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(ZaString().format(L"ref%d", i));
    block->setXrefStatus(5);
    block->setPathName(zaAppWide(target));
    const ZaDbObjectId id = blocks->add(block.get());
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::createObject();
    insert->setBlockTableRecord(id);
    insert->setPosition(ZaGePoint3d(1000.0 * i, 0, 0));
    space->appendZaDbEntity(insert.get());
  }
  blocks.release();
  space.release();
  ZaSmartPtr<ZaStreamBuf> out = zarxSystemServices()->createFile(zaAppWide(hostPath.string()), Zav::kFileWrite,
                                                                 Zav::kShareDenyNo, Zav::kCreateAlways);
  host->writeFile(out.get(), ZaDb::kDwg, ZaDb::kDHL_1032);
}

int run(const std::string& target, int count) {
  const fs::path dir = fs::temp_directory_path() / ("za_xref_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  CVXPdfExport services;
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  zaInitialize(&services);
  int status = 0;
  try {
    writeHost(fs::absolute(target).string(), count, dir / "host.dwg");
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> host = zaAppReadDrawing(services, (dir / "host.dwg").string(), recovered);
    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    const ZaResult result = ZaDbXRefMan::loadAll(host.get());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s x%d: load %.3f s, result %d, peak %ld KiB before, %ld KiB after\n", target.c_str(), count,
                seconds, int(result), before, peakKiB());
    status = result == eOk ? 0 : 1;
  } catch (const ZaError& error) {
    std::printf("error %d\n", int(error.code()));
    status = 2;
  }
  zaUninitialize();
  fs::remove_all(dir);
  return status;
}
}  // namespace zaapp_xref_bench

int main(int argc, char** argv) {
  const std::string target = argc > 1 ? argv[1] : std::string(ZA_CORPUS_DIR) + "/dwg/example_2018.dwg";
  const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  return zaapp_xref_bench::run(target, count);
}
