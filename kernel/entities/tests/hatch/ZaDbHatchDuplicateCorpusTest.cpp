// Real drawings through the loaders: old solid hatches whose outline was
// saved twice get the copy marked duplicate by the post-load step, so that
// it neither cancels the fill nor counts twice in the area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

namespace zatest_ZaDbHatchDuplicateCorpusTest {
namespace fs = std::filesystem;

struct LoadRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
  ScopedRxClass<ZaDbHatch> hatch;
};

struct Counts {
  int solid = 0, loops = 0, duplicates = 0;
};

Counts hatchCounts(ZaDbDatabase* db) {
  Counts c;
  auto blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbObject> object;
      if (ZaDbObjectId(e->objectId()).openObject(object, ZaDb::kForRead) != eOk) continue;
      auto* hatch = dynamic_cast<ZaDbHatch*>(object.get());
      if (!hatch || !hatch->isSolidFill()) continue;
      ++c.solid;
      const auto* h = static_cast<const ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch));
      for (const ZaDbHatchImpl::Loop& loop : h->m_loops) {
        ++c.loops;
        c.duplicates += loop.isDuplicate();
      }
    }
  }
  return c;
}
}  // namespace zatest_ZaDbHatchDuplicateCorpusTest
namespace zatest_ZaDbHatchDuplicateCorpusTest {

// The corpus has no old solid hatch with a saved-twice outline: its one
// drawing with solid hatches (two hatches of one loop each) must load with
// no loop marked, or the marking would drop real fill. Catches a post-load
// step that marks distinct loops as copies.
TEST(ZaDbHatchDuplicateCorpus, LoadedSolidHatchesKeepTheirDistinctLoops) {
  const fs::path file(ZA_CORPUS_DIR "/dwg/2004/HatchG.dwg");
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  LoadRuntime rt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db.get(), s.get(), nullptr);
  const Counts c = hatchCounts(db.get());
  EXPECT_EQ(c.solid, 2);
  EXPECT_EQ(c.loops, 2);
  EXPECT_EQ(c.duplicates, 0);
}

}  // namespace zatest_ZaDbHatchDuplicateCorpusTest
