// The per-scale data of the corpus drawings' annotative leaders: it reads
// as its own class in DWG and DXF, never as a stand-in, with the leader's
// vertices, and the twins agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/annotation/ZaDbScale.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"

namespace zatest_ZaDbLeaderCorpusDataTest {
namespace fs = std::filesystem;

/// The DWG runtime with every class of the entities module, as a drawing
/// whose scales the leaders' data refer to needs them.
struct LeaderRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  LeaderRuntime() { zarxLoadDbEntitiesModuleInternal(); }
  ~LeaderRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  LeaderRuntime(const LeaderRuntime&) = delete;
  LeaderRuntime& operator=(const LeaderRuntime&) = delete;
};

/// The handles of the leaders' per-scale records of a DXF file, by a plain
/// scan of its groups.
std::vector<std::uint64_t> dxfRecordHandles(const fs::path& path) {
  std::ifstream in(path);
  std::string code, value;
  std::vector<std::uint64_t> out;
  bool inRecord = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::stoi(code);
    if (c == 0) inRecord = value == "ACDB_LEADEROBJECTCONTEXTDATA_CLASS";
    else if (c == 5 && inRecord) out.push_back(std::stoull(value, nullptr, 16));
  }
  return out;
}

// Catches the leader's per-scale records left as stand-ins, a field read
// out of order (the twins would disagree) and vertices lost.
TEST(ZaDbLeaderCorpusData, ReadsAsItsClassAndTwinsAgree) {
  const fs::path root = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus";
  LeaderRuntime rt;
  int total = 0;
  for (const char* v : {"2000", "2004", "2007", "2010", "2013", "2018"}) {
    const fs::path dxf = root / v / "Leader.dxf";
    if (!fs::exists(dxf)) continue;
    const std::vector<std::uint64_t> handles = dxfRecordHandles(dxf);
    std::map<std::uint64_t, std::vector<ZaGePoint3d>> seen[2];
    for (int k = 0; k < 2; ++k) {
      const fs::path path = root / v / (k == 0 ? "Leader.dwg" : "Leader.dxf");
      SCOPED_TRACE(path.string());
      if (!fs::exists(path)) continue;
      DwgDrawing drawing(dwgFileBytes(path));
      for (std::uint64_t h : handles) {
        ZaSmartPtr<ZaDbObject> o = drawing.db->getZaDbObjectId(ZaDbHandle(h)).openObject();
        ZaSmartPtr<ZaDbLeaderObjectContextData> d = ZaDbLeaderObjectContextData::cast(o.get());
        ASSERT_TRUE(d) << h << " " << (o ? ZaString(o->isA()->name()).c_str() : L"none");
        EXPECT_GT(d->numFurtherVertices(), 1) << h;
        seen[k][h] = std::vector<ZaGePoint3d>(d->furtherVertices().begin(), d->furtherVertices().end());
        ++total;
      }
    }
    SCOPED_TRACE(v);
    if (seen[0].empty()) continue;
    for (const auto& [h, points] : seen[0]) {
      const std::vector<ZaGePoint3d>& other = seen[1][h];
      ASSERT_EQ(points.size(), other.size()) << h;
      for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LE(points[i].distanceTo(other[i]), 1e-9) << h;
    }
  }
  EXPECT_GT(total, 0);
}
}  // namespace zatest_ZaDbLeaderCorpusDataTest
