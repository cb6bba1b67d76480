// Object paging over the corpus drawings: every object paged out and read
// back dumps as before, objects of a partial open unloaded and read again
// from the file dump as before, and a drawing with its objects paged out
// saves and converts to what it gave in memory. Skipped when the corpus is
// absent.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/paging/ZaDbPageResolvers.h"
#include "database/paging/ZaDbPager.h"
#include "database/root/ZaHandleTree.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbTestPageStore.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDxfDump.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppObjectPagingTest {
namespace fs = std::filesystem;

/// The converter's host, whose databases get a page store in memory of the
/// chosen mode (none for a negative mode).
class PagingServices : public CVXPdfExport {
 public:
  int mode = -1;
  ZaDbPageControllerPtr newPageController() override {
    if (mode < 0) return ZaDbPageControllerPtr();
    return ZaDbPageControllerPtr(ZaRxObjectImpl<ZaDbTestPageStore>::createObject(mode).get());
  }
};

class PagingFixture : public ::testing::Test {
 protected:
  PagingFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    services.progressSilent = true;
    // The dump draws the proxy graphics of some entities.
    gi = zarxDynamicLinker()->loadModule(L"KV_Gi.dll", true);
    fs::create_directories(dir);
  }
  ~PagingFixture() override {
    gi = nullptr;
    zaUninitialize();
    fs::remove_all(dir);
  }
  /// The corpus example drawings of `extension`, sorted.
  static std::vector<std::string> examples(const std::string& extension) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(ZA_CORPUS_DIR) / "dwg", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("example_", 0) == 0 && entry.path().extension() == extension)
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  ZaSmartPtr<ZaDbDatabase> read(const std::string& path, int mode, bool partial = false) {
    services.mode = mode;
    return services.readFile(ZaString(fs::path(path).wstring().c_str()), false, partial);
  }
  PagingServices services;
  ZaRxModulePtr gi;
  fs::path dir = fs::temp_directory_path() / ("zatest_object_paging_" + std::to_string(::getpid()));
};

/// Runs `step`, reporting a ZaError as a failure of the row.
template <class Step>
void reporting(const Step& step) {
  try {
    step();
  } catch (const ZaError& e) {
    ADD_FAILURE() << "error " << int(e.code());
  }
}

std::string dumpOf(ZaDbDatabase* db) {
  std::ostringstream out;
  zadbDumpDxf(db, ZaDbDxfContents(), out);
  return out.str();
}

/// The first line where two dumps differ; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    const bool more = bool(std::getline(x, l)), other = bool(std::getline(y, r));
    if (!more && !other) return {};
    if (!more || !other || l != r)
      return std::to_string(line) + ": " + (more ? l : "<end>") + " | " + (other ? r : "<end>");
  }
}

/// The dump's lines by their first word (a record's handle, a header
/// variable's name), in order; a repeated key keeps every line.
std::map<std::string, std::string> linesByKey(const std::string& dump) {
  std::map<std::string, std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    lines[key] += line + "\n";
  }
  return lines;
}

/// The record names (second word of a record line; "HEADER" for header
/// variables) of the records that differ between two dumps.
std::set<std::string> differingRecords(const std::string& a, const std::string& b) {
  const std::map<std::string, std::string> x = linesByKey(a), y = linesByKey(b);
  std::set<std::string> names;
  for (const auto& [key, line] : x) {
    auto other = y.find(key);
    if (other != y.end() && other->second == line) continue;
    std::istringstream words(line);
    std::string handle, name;
    words >> handle >> name;
    names.insert(handle.rfind("$", 0) == 0 ? "HEADER " + handle : name);
  }
  for (const auto& [key, line] : y)
    if (!x.count(key)) names.insert("MISSING " + key);
  return names;
}

/// How many stubs of `db` hold a placeholder of kind `Resolver`.
template <class Resolver>
std::size_t placeholders(ZaDbDatabase* db) {
  std::size_t n = 0;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && dynamic_cast<Resolver*>(stub->getObject())) ++n;
  return n;
}

/// Classes whose in-memory DWG filing (shared by the copy, undo and page
/// filers) does not give back every field today: a fit spline takes the
/// knot tolerance of the filer's version, an ellipse rebuilds its major
/// axis from direction and length (last digit), a table style reads its
/// cell margins and flags as defaults, and tables and proxy objects follow
/// their styles and data. Any other record must dump as before.
const std::set<std::string> kLossyInMemory = {"SPLINE", "ELLIPSE", "ACAD_TABLE", "ACAD_PROXY_OBJECT"};

// An object that pages out and comes back with a field lost or changed
// (the dump writes every field of every object), or a class whose page
// filing does not read what it wrote.
TEST_F(PagingFixture, CorpusObjectsComeBackFieldByField) {
  std::vector<std::string> files = examples(".dwg");
  for (const std::string& dxf : examples(".dxf")) files.push_back(dxf);
  if (files.empty()) GTEST_SKIP() << "no corpus in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    reporting([&] {
      // A dump may add objects a save needs: the drawing kept in memory is
      // dumped once, as the paged one.
      const std::string before = dumpOf(read(path, -1).get());
      ZaSmartPtr<ZaDbDatabase> db = read(path, ZaDbPageController::kPaging);
      ASSERT_TRUE(ZaDbDatabaseImpl::getImpl(db.get())->isPagingSupported());
      ASSERT_TRUE(db->pageObjects());
      const std::size_t out = placeholders<ZaObjPageResolver>(db.get());
      EXPECT_GT(out, 100u);
      for (const std::string& name : differingRecords(dumpOf(db.get()), before))
        EXPECT_TRUE(kLossyInMemory.count(name)) << name << " differs after paging";
      EXPECT_LT(placeholders<ZaObjPageResolver>(db.get()), out);
    });
  }
}

// A store that wants no queueing on close (mode bit 4) but unloading gets
// no objects of a partial open queued, or gets the ones it closes queued.
TEST_F(PagingFixture, LoaderQueuesWithoutQueueingOnClose) {
  const std::vector<std::string> files = examples(".dwg");
  if (files.empty()) GTEST_SKIP() << "no corpus in " ZA_CORPUS_DIR;
  reporting([&] {
    const int mode = ZaDbPageController::kUnloading | ZaDbPageController::kNoQueueing;
    ZaSmartPtr<ZaDbDatabase> db = read(files.back(), mode, true);
    ZaDbPager* pager = ZaDbDatabaseImpl::getImpl(db.get())->pager();
    ASSERT_NE(pager, nullptr);
    const std::vector<ZaDbObjectId> queued = pager->queuedIds();
    EXPECT_GT(queued.size(), 20u);
    for (const ZaDbObjectId& id : queued) EXPECT_GE(pager->filePositionOf(id), 0);
    // Closing the oldest would move it to the tail.
    EXPECT_TRUE(db->enqueuePaging(queued.front()));
    queued.front().safeOpenObject();
    EXPECT_EQ(pager->queuedIds(), queued);
  });
}

// An object unloaded from a partial open that is not read again from its
// record (or read with other fields), a viewport record that loses its
// graphics view, or unloading for a drawing read whole.
TEST_F(PagingFixture, UnloadedObjectsAreReadAgainFromTheFile) {
  const std::vector<std::string> files = examples(".dwg");
  if (files.empty()) GTEST_SKIP() << "no corpus in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    reporting([&] {
      EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(read(path, ZaDbPageController::kUnloading).get())->isPagingSupported());
      const std::string before = dumpOf(read(path, -1, true).get());
      ZaSmartPtr<ZaDbDatabase> db = read(path, ZaDbPageController::kUnloading, true);
      ASSERT_TRUE(ZaDbDatabaseImpl::getImpl(db.get())->isPagingSupported());
      ZaSmartPtr<ZaDbSymbolTable> vports = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject().get());
      const ZaDbObjectId active = vports->getAt(L"*Active");
      vports = nullptr;
      auto* view = reinterpret_cast<ZaGsView*>(std::uintptr_t(0x5678));
      {
        ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::cast(active.safeOpenObject().get());
        ASSERT_TRUE(record);
        static_cast<ZaDbViewportTableRecordImpl*>(ZaDbSystemInternals::getImpl(record.get()))->setGsView(view);
      }
      ASSERT_TRUE(db->pageObjects());
      // Records of R2000 and older files are converted on reading: they
      // stay (the drawing pages nothing here).
      const bool converted = path.find("2000") != std::string::npos || path.find("r13") != std::string::npos;
      EXPECT_EQ(placeholders<ZaObjUnloadResolver>(db.get()) > 20u, !converted);
      EXPECT_EQ(placeholders<ZaObjPageResolver>(db.get()), 0u);
      EXPECT_EQ(static_cast<ZaDbStub*>(active)->hasFlag(ZaDbStub::kStubLeftOnDisk), !converted);
      ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::cast(active.safeOpenObject().get());
      ASSERT_TRUE(record);
      EXPECT_EQ(record->gsView(), view);
      record = nullptr;
      for (const std::string& name : differingRecords(dumpOf(db.get()), before)) ADD_FAILURE() << name;
    });
  }
}

/// `db` saved as `type` 2018 into memory and read back whole, dumped.
std::string savedDumpOf(CVXPdfExport& services, ZaDbDatabase* db, int type) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1 << 16);
  db->writeFile(stream.get(), type, ZaDb::kDHL_1032);
  stream->seek(0, ZaDb::kSeekFromStart);
  return dumpOf(services.readFile(stream.get(), false, false, ZaString()).get());
}

// A save that misses or changes objects the pager took out of memory.
TEST_F(PagingFixture, PagedOutDrawingSavesAsBefore) {
  const std::vector<std::string> files = examples(".dwg");
  if (files.empty()) GTEST_SKIP() << "no corpus in " ZA_CORPUS_DIR;
  for (const std::string& path : {files.front(), files.back()}) {
    SCOPED_TRACE(path);
    reporting([&] {
      for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
        SCOPED_TRACE(type);
        const std::string resident = savedDumpOf(services, read(path, -1).get(), type);
        ZaSmartPtr<ZaDbDatabase> db = read(path, ZaDbPageController::kPaging);
        ASSERT_TRUE(db->pageObjects());
        services.mode = -1;
        // Each save stamps its own time.
        const std::set<std::string> saveTimes = {"HEADER $TDUPDATE", "HEADER $TDUUPDATE"};
        for (const std::string& name : differingRecords(savedDumpOf(services, db.get(), type), resident))
          EXPECT_TRUE(kLossyInMemory.count(name) || saveTimes.count(name)) << name << " differs after paging";
      }
    });
  }
}

/// The PDF of the model of `db` on an A4 page, without the lines that
/// carry the time of writing.
std::string modelPdf(ZaDbDatabase* db, const fs::path& file) {
  ZaAppPdfExportParams params;
  params.database = db;
  params.outputPath = file.string();
  params.flags = 0x800;  // zoom to extents
  params.layouts = {L"Model"};
  params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
  std::string error;
  EXPECT_EQ(zaRunPdfExport(params, error), 0u) << error;
  std::ifstream in(file, std::ios::binary);
  std::string kept, line;
  while (std::getline(in, line))
    if (line.find("/CreationDate") == std::string::npos && line.find("/ModDate") == std::string::npos)
      kept += line + "\n";
  return kept;
}

// A drawing whose objects are paged out converts to another PDF than the
// same drawing kept in memory.
TEST_F(PagingFixture, PagedOutDrawingConvertsToTheSamePdf) {
  const std::vector<std::string> files = examples(".dwg");
  if (files.empty()) GTEST_SKIP() << "no corpus in " ZA_CORPUS_DIR;
  for (const std::string& path : {files.front(), files.back()}) {
    SCOPED_TRACE(path);
    reporting([&] {
      const std::string resident = modelPdf(read(path, -1).get(), dir / "resident.pdf");
      ZaSmartPtr<ZaDbDatabase> db = read(path, ZaDbPageController::kPaging);
      ASSERT_TRUE(db->pageObjects());
      ASSERT_GT(placeholders<ZaObjPageResolver>(db.get()), 100u);
      const std::string paged = modelPdf(db.get(), dir / "paged.pdf");
      EXPECT_GT(resident.size(), 1000u);
      EXPECT_TRUE(paged == resident) << firstDifference(paged, resident);
    });
  }
}

}  // namespace zatest_AppObjectPagingTest
