// Corpus DWG drawings of R13 and later saved in their own version through
// the save's conversion: the drawing read back holds the objects the first
// read gave, by handle, and no more (objects the conversion makes for an
// object written as read, and what they own, stay out).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "database/annotation/ZaDbScale.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/root/ZaDbStub.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/root/ZaHandleTree.h"

namespace zatest_ZaDwgSameVersionCorpusTest {
namespace fs = std::filesystem;
/// With the classes of the records a save's conversion erases for older
/// versions (scales before R2000, VX records always).
struct SameVersionRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbVXTableRecord> vxRecord;
};

/// The live objects of `db`: class name by handle.
std::map<std::uint64_t, std::string> liveObjects(ZaDbDatabase* db) {
  std::map<std::uint64_t, std::string> all;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    ZaRxObject* object = stub ? stub->getObject() : nullptr;
    if (!object || ZaDbObjectId(stub).isErased()) continue;
    all[std::uint64_t(stub->handle())] = std::string(static_cast<const char*>(object->isA()->name()));
  }
  return all;
}

/// The header round trips attached to the conversion, with the variables
/// by name and the class they are kept in.
struct RoundTripRuntime : SameVersionRuntime {
  struct Registration {
    Registration() {
      zadbInitSysVarDict();
      ZaDbHeaderRoundTripRegistration::rxInit();
    }
    ~Registration() {
      ZaDbHeaderRoundTripRegistration::rxUninit();
      zadbUninitSysVarDict();
    }
  };
  ScopedRxClass<ZaDbDictionaryVar> dictVar;
  Registration registration;
};

/// The objects of `a` and `b` that differ, by handle (at most a few).
std::string differences(const std::map<std::uint64_t, std::string>& a, const std::map<std::uint64_t, std::string>& b) {
  std::string text;
  std::size_t shown = 0;
  auto note = [&](std::uint64_t handle, const std::string& was, const std::string& is) {
    if (shown++ < 6) text += std::to_string(handle) + ": " + was + " -> " + is + "; ";
  };
  for (const auto& [handle, cls] : a)
    if (auto at = b.find(handle); at == b.end() || at->second != cls) note(handle, cls, at == b.end() ? "-" : at->second);
  for (const auto& [handle, cls] : b)
    if (!a.count(handle)) note(handle, "-", cls);
  return text;
}

/// `bytes` read and saved in its own version, the file made.
std::string savedAsItself(const std::string& bytes) {
  DwgDrawing drawing(bytes);
  std::vector<std::uint8_t> out;
  zadwgSaveAs(drawing.db.get(), drawing.loader()->getDwgVer(nullptr), out, drawing.loader(), 7);
  return std::string(out.begin(), out.end());
}

bool sameVersionWritten(const std::string& path) {
  const std::string head = dwgFileBytes(path).substr(0, 6);
  for (const char* v : {"AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})
    if (head == v) return true;
  return false;
}

}  // namespace zatest_ZaDwgSameVersionCorpusTest
namespace zatest_ZaDwgSameVersionCorpusTest {

TEST(DwgSameVersionCorpus, SavesKeepEveryObject) {
  SameVersionRuntime rt;
  const std::vector<std::string> files = dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string&) { return true; });
  std::size_t tried = 0;
  for (const std::string& path : files) {
    if (fs::path(path).extension() != ".dwg" || !sameVersionWritten(path)) continue;
    SCOPED_TRACE(path);
    std::unique_ptr<DwgDrawing> first;
    try {
      first = std::make_unique<DwgDrawing>(dwgFileBytes(path));
    } catch (const ZaError&) {
      continue;  // drawings a plain read refuses
    }
    ZaDwgFileLoader* read = first->loader();
    ASSERT_NE(read, nullptr);
    const std::map<std::uint64_t, std::string> before = liveObjects(first->db.get());
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(first->db.get(), read->getDwgVer(nullptr), out, read, 7));
    std::unique_ptr<DwgDrawing> second;
    ASSERT_NO_THROW(second = std::make_unique<DwgDrawing>(std::string(out.begin(), out.end())));
    const std::map<std::uint64_t, std::string> after = liveObjects(second->db.get());
    std::vector<std::string> missing;
    for (const auto& [handle, cls] : before)
      if (!after.count(handle)) missing.push_back(std::to_string(handle) + " " + cls);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << before.size() << " objects lost, first "
                                 << missing.front();
    std::vector<std::string> added;
    for (const auto& [handle, cls] : after)
      if (!before.count(handle)) added.push_back(std::to_string(handle) + " " + cls);
    EXPECT_TRUE(added.empty()) << added.size() << " objects more, first " << added.front();
    EXPECT_EQ(second->loader()->objectMap().size(), read->objectMap().size());
    ++tried;
  }
  std::printf("%zu drawings saved in their own version\n", tried);
  if (tried == 0) GTEST_SKIP() << "no corpus DWG of R13 or later in " ZA_CORPUS_DIR;
}

// With the header round trips, whose records a save of the file's version
// writes again: a drawing saved in its own version keeps every handle of
// the file read, and a save of what it made changes no handle.
TEST(DwgSameVersionCorpus, RoundTripRecordsKeepTheirHandles) {
  RoundTripRuntime rt;
  std::size_t tried = 0;
  for (const std::string& path : dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
         return head == "AC1012" || head == "AC1014" || head == "AC1015";
       })) {
    SCOPED_TRACE(path);
    const std::string bytes = dwgFileBytes(path);
    std::string once;
    std::string twice;
    try {
      once = savedAsItself(bytes);
    } catch (const ZaError&) {
      continue;  // drawings a plain read refuses
    }
    ASSERT_NO_THROW(twice = savedAsItself(once));
    const std::map<std::uint64_t, std::string> read = liveObjects(DwgDrawing(bytes).db.get());
    const std::map<std::uint64_t, std::string> first = liveObjects(DwgDrawing(once).db.get());
    const std::map<std::uint64_t, std::string> second = liveObjects(DwgDrawing(twice).db.get());
    for (const auto& [handle, cls] : read) EXPECT_EQ(first.count(handle), 1u) << handle << " " << cls;
    EXPECT_EQ(differences(first, second), "");
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG of R13 to R2000 in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDwgSameVersionCorpusTest
