// Benchmark of the DGN import: reads V8 design files and imports each into a new drawing
// database, printing per file the best time of five imports (read and
// import apart), the entities made and the process's peak resident memory
// after them. Files come from the command line; with none,
// problem_dims.dgn and GlassColor.dgn of the real-world drawings.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgnimport/module/DgnImport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/rtext/RText.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
// Searches the manifest once per wanted name and takes the first path that matches. A name not
// found adds nothing, and an unreadable manifest gives an empty list, on which main prints "no
// files".
std::vector<std::string> defaultFiles(const std::string& root) {
  std::vector<std::string> files;
  for (const char* wanted : {"/problem_dims.dgn", "/GlassColor.dgn"}) {
    // Opened anew for each name, because the search before has already read part or all of the
    // stream.
    std::ifstream manifest(root + "/MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
      // The path is the text before the first tab; on a line without a tab, find() gives npos and
      // substr() keeps the whole line.
      const std::string path = line.substr(0, line.find('\t'));
      // The leading slash in the wanted name forces a match on the full file name:
      // "a/GlassColor.dgn" matches, "a/OldGlassColor.dgn" does not.
      if (path.ends_with(wanted)) {
        files.push_back(root + "/" + path);
        break;
      }
    }
  }
  return files;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The table is static because callers keep only a pointer to it; the pair of nulls marks its end.
const STATIC_MODULE_DESC* modules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RText.qx", zarxCreateModuleObject_For_RTextModule},
      {L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule},
      {L"KV_DgnImport", zarxCreateModuleObject_For_DgnImportModule},
      {nullptr, nullptr},
  };
  return map;
}

class DgnHost : public ZaDgHostAppServices {
 public:
  // The host is a local variable of main, so counting references does nothing here and no smart
  // pointer can delete it.
  void addRef() override {}
  void release() override {}
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Counts what the model space record holds directly; entities inside other block definitions are
// not added. Gives 0 when the record does not open as a block.
std::size_t entitiesOf(ZaDbDatabase* db) {
  std::size_t n = 0;
  auto block = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  if (block)
    for (auto it = block->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

/// One read and import; false when the file does not read.
bool importOnce(const std::string& path, ZaDbHostAppServices& host, DgnHost& dgnHost, double& readMs, double& importMs,
                std::size_t& entities) {
  auto start = std::chrono::steady_clock::now();
  ZaRxObjectPtr dgn;
  try {
    dgn = dgnHost.readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), 0x20, false);
  } catch (const ZaError& e) {
    std::printf("%s: %ls\n", path.c_str(), e.description().c_str());
    return false;
  }
  // The clock is read and then restarted, so the two times do not overlap.
  readMs = msSince(start);
  start = std::chrono::steady_clock::now();
  // The name has to agree with the entry in modules().
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(L"KV_DgnImport", false);
  ZaSmartPtr<ZaRxObject> made = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportModule&>(*module).create();
  auto* importer = dynamic_cast<KV_DGN_IMPORT::ZaDgnImport*>(made.get());
  ZaSmartPtr<ZaRxDictionary> props = importer->properties();
  // The importer takes its input from this dictionary, so the entries must be there before
  // import(); the new database is fetched from it afterwards.
  props->putAt(ZaString(L"Services"), &host);
  props->putAt(ZaString(L"DgnDatabase"), dgn.get());
  props->putAt(ZaString(L"DgnServices"), &dgnHost);
  importer->import();
  ZaRxObjectPtr db = props->getAt(ZaString(L"Database"));
  entities = db.isNull() ? 0 : entitiesOf(static_cast<ZaDbDatabase*>(db.get()));
  // Taken after the count, so the import time also holds the loading of the module, the making of
  // the importer and the walk over the entities.
  importMs = msSince(start);
  return true;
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
  // The services and both hosts are declared before zaInitialize() and live until main returns, so
  // they outlast zaUninitialize().
  ZaStaticRxObject<RxSystemServicesImpl> system;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  DgnHost dgnHost;
  zarxInitStaticModuleMap(modules());
  zaInitialize(&system);
  // Loaded ahead of the loop, which keeps this step out of the measured read times.
  zarxDynamicLinker()->loadModule(L"VN_Db", false);
  for (const std::string& path : files) {
    // The huge start values let the first completed run replace them.
    double bestRead = 1e30, bestImport = 1e30;
    std::size_t entities = 0;
    // Each run reads the file again and imports it afresh; the entity count is overwritten, not
    // summed.
    for (int run = 0; run < 5; ++run) {
      double readMs = 0, importMs = 0;
      if (!importOnce(path, host, dgnHost, readMs, importMs, entities)) break;
      // The two minima are kept apart and may come from different runs: reads of 12 and 10 ms with
      // imports of 30 and 35 ms give 10 and 30.
      bestRead = std::min(bestRead, readMs);
      bestImport = std::min(bestImport, importMs);
    }
    std::printf("%s: %zu model-space entities, best of 5 reads %.1f ms, imports %.1f ms, peak resident %ld kB\n",
                path.c_str(), entities, bestRead, bestImport, peakKilobytes());
  }
  zaUninitialize();
  return 0;
}
