// The element census of every V8 file of the real-world drawings: per
// element type, how many came in through their own importer, through the
// explode collector, and how many were left out.
#include <cstdio>

#include "DgnImportTestSupport.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace zatest_dgnimport {

class DgnImportCensus : public ImportFixture {};

TEST_F(DgnImportCensus, EveryLoadingFileImportsAndPrintsItsCensus) {
  const std::vector<std::string> files = v8Files();
  if (files.empty()) GTEST_SKIP() << "no real-world drawings";
  std::size_t withDefault = 0;
  for (const std::string& path : files) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    ASSERT_FALSE(dgn.isNull());
    newImporter();
    std::int32_t result = -1;
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get(), &result);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(db.isNull());
    // The level "Default" is layer "0": no layer takes its name.
    auto layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(layers);
    for (auto it = layers->newIterator(); !it->done(); it->step()) {
      const std::wstring name = it->getRecord(ZaDb::kForRead)->getName().c_str();
      EXPECT_NE(name, L"Default");
      EXPECT_NE(name, L"default");
    }
    ZaDgLevelTablePtr levels = dgn->getLevelTable();
    if (!levels.isNull() && !levels->getAt(ZaString(L"Default")).isNull()) ++withDefault;
    std::printf("census %s:", path.substr(path.rfind('/') + 1).c_str());
    for (const auto& [type, row] : KV_DGN_IMPORT::lastImportCensus())
      std::printf(" %u=%llu/%llu/%llu", type, (unsigned long long)row.own, (unsigned long long)row.exploded,
                  (unsigned long long)row.leftOut);
    std::printf("\n");
  }
  EXPECT_GT(withDefault, 0u);
}

}  // namespace zatest_dgnimport
