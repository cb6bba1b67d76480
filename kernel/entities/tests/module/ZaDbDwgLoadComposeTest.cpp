// Entities read from R13 to 2018 drawings are completed for the file's
// version by the loader once every object is read: each entity read by its
// own class (complex entities aside) carries the composed mark afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

namespace zatest_ZaDbDwgLoadComposeTest {
namespace fs = std::filesystem;

struct ComposeRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

std::string composeBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Entities of the drawing's blocks, and how many of them are not composed.
std::pair<int, int> composeCounts(ZaDbDatabase* db) {
  int entities = 0, open = 0;
  auto blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaDbStub* stub = e->objectId();
      auto* entity = dynamic_cast<ZaDbEntity*>(stub->getObject());
      // Complex entities wait for their sub-entity lists to be joined.
      if (!entity || ZaDbSystemInternals::getImpl(entity)->objectContainer()) continue;
      ++entities;
      if (!stub->hasFlag(ZaDbStub::kStubComposed)) ++open;
    }
  }
  return {entities, open};
}

TEST(ZaDbDwgLoadCompose, CorpusEntitiesComposedAfterLoad) {
  const fs::path root(ZA_CORPUS_DIR "/dwg");
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus";
  ComposeRuntime rt;
  int drawings = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".dwg") continue;
    std::string bytes = composeBytes(entry.path());
    if (bytes.compare(0, 4, "AC10") != 0 || bytes.compare(0, 6, "AC1009") <= 0) continue;
    SCOPED_TRACE(entry.path().string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    try {
      zadbReadDrawing(db.get(), s.get(), nullptr);
    } catch (const ZaError&) {
      continue;  // drawings the loader refuses are its own tests' concern
    }
    const auto [entities, open] = composeCounts(db.get());
    EXPECT_EQ(open, 0) << "of " << entities;
    drawings += entities > 0;
  }
  if (drawings == 0) GTEST_SKIP() << "no R13 or later drawing with entities";
}

}  // namespace zatest_ZaDbDwgLoadComposeTest
