// The element census of every V8 file of the real-world drawings: per
// element type, how many came in through their own importer, through the
// explode collector, and how many were left out.
#include <cstdio>

#include "DgnImportTestSupport.h"

namespace zatest_dgnimport {

class DgnImportCensus : public ImportFixture {};

TEST_F(DgnImportCensus, EveryLoadingFileImportsAndPrintsItsCensus) {
  const std::vector<std::string> files = v8Files();
  if (files.empty()) GTEST_SKIP() << "no real-world drawings";
  for (const std::string& path : files) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    ASSERT_FALSE(dgn.isNull());
    newImporter();
    std::int32_t result = -1;
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get(), &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(db.isNull());
    std::printf("census %s:", path.substr(path.rfind('/') + 1).c_str());
    for (const auto& [type, row] : KV_DGN_IMPORT::lastImportCensus())
      std::printf(" %u=%llu/%llu/%llu", type, (unsigned long long)row.own, (unsigned long long)row.exploded,
                  (unsigned long long)row.leftOut);
    std::printf("\n");
  }
}

}  // namespace zatest_dgnimport
