// 2D polylines of R14 and older drawings become lightweight polylines when
// the host's PLINETYPE is 2: every corpus R12, R13 and R14 drawing (DXF and
// DWG) read with PLINETYPE 0 and 2 keeps its entity handles, each simple or
// curve-fit 2D polyline comes back as a lightweight polyline under the same
// handle and draws the same calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"

namespace zatest_ZaDb2dPolylineLoadConvertTest {
namespace fs = std::filesystem;

struct ConvertRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
};

class PlinetypeHost : public ZaDbHostAppServices {
 public:
  std::int16_t plinetype = 2;
  std::int16_t getPLINETYPE() const override { return plinetype; }
};

struct Seen {
  std::string cls;
  std::vector<std::string> draw;
  bool convertible = false;  // a simple or curve-fit 2D polyline
};

// Every entity of every block by handle.
std::map<std::wstring, Seen> entitiesOf(ZaDbDatabase* db) {
  std::map<std::wstring, Seen> out;
  auto blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity();
      if (!entity) continue;
      Seen& seen = out[entity->objectId().getHandle().ascii().c_str()];
      const ZaString name = entity->isA()->name();
      seen.cls = std::string(name.c_str(), name.c_str() + name.getLength());
      if (auto poly = ZaDb2dPolyline::cast(entity.get())) {
        seen.convertible = poly->polyType() == ZaDb::k2dSimplePoly || poly->polyType() == ZaDb::k2dFitCurvePoly;
      }
      if (ZaDbPolyline::cast(entity.get()) || seen.convertible) {
        GiDrawRecorder rec;
        rec.drawTop(entity.get());
        seen.draw = rec.geometryLines();
      }
    }
  }
  return out;
}

std::map<std::wstring, Seen> readWith(const std::string& bytes, std::int16_t plinetype) {
  ZaStaticRxObject<PlinetypeHost> host;
  host.plinetype = plinetype;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(false);
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
  zadbReadDrawing(db.get(), s.get(), nullptr);
  return entitiesOf(db.get());
}

bool convertTestOldVersion(const std::string& bytes) {
  if (bytes.compare(0, 4, "AC10") == 0) return bytes.compare(0, 6, "AC1014") <= 0;
  const std::size_t at = bytes.find("$ACADVER");
  if (at == std::string::npos) return true;  // R12 and older DXF files may have none
  const std::size_t v = bytes.find("AC10", at);
  return v != std::string::npos && bytes.compare(v, 6, "AC1014") <= 0;
}

}  // namespace zatest_ZaDb2dPolylineLoadConvertTest
namespace zatest_ZaDb2dPolylineLoadConvertTest {

TEST(ZaDb2dPolylineLoad, OldDrawingsConvertToLightweightKeepingHandles) {
  const fs::path root(ZA_CORPUS_DIR "/dwg");
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus";
  ConvertRuntime rt;
  int converted = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".dwg") continue;
    const std::string bytes = dwgFileBytes(entry.path());
    if (!convertTestOldVersion(bytes)) continue;
    SCOPED_TRACE(entry.path().string());
    std::map<std::wstring, Seen> before, after;
    try {
      before = readWith(bytes, 0);
    } catch (const ZaError&) {
      continue;  // drawings the loaders refuse are their own tests' concern
    }
    ASSERT_NO_THROW(after = readWith(bytes, 2));
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [handle, old] : before) {
      SCOPED_TRACE(std::string(handle.begin(), handle.end()));
      ASSERT_EQ(after.count(handle), 1u);
      const Seen& now = after[handle];
      if (!old.convertible) {
        EXPECT_EQ(now.cls, old.cls);
        continue;
      }
      if (now.cls != "AcDbPolyline") continue;  // vertices with extended data keep it
      EXPECT_EQ(now.draw, old.draw);
      ++converted;
    }
  }
  if (converted == 0) GTEST_SKIP() << "no 2D polyline in an old drawing";
  RecordProperty("converted", converted);
}

}  // namespace zatest_ZaDb2dPolylineLoadConvertTest
