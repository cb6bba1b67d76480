// The geographic data of real drawings read as the converter reads them:
// the GEODATA record reads as its class with the values a plain scan of
// the file finds, and comes back from DXF and DWG saves.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/geodata/ZaDbGeoData.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppGeoDataTest {
namespace fs = std::filesystem;

class GeoDataFixture : public ::testing::Test {
 protected:
  GeoDataFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~GeoDataFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  const auto last = s.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

/// A text value as DXF stores it: blanks kept (a piece may end in one),
/// "^J" standing for a line break.
std::string caretDecoded(std::string v) {
  if (!v.empty() && v.back() == '\r') v.pop_back();
  for (std::size_t at = 0; (at = v.find("^J", at)) != std::string::npos;) v.replace(at, 2, "\n"), ++at;
  return v;
}

/// The groups of the first GEODATA record of a DXF file, by code, in order.
std::multimap<int, std::string> scanGeoData(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::multimap<int, std::string> out;
  bool inside = false;
  for (std::string c, v; std::getline(in, c) && std::getline(in, v);) {
    const int code = std::stoi(trimmed(c));
    if (code == 0 && inside) break;
    if (code == 0) inside = trimmed(v) == "GEODATA";
    else if (inside) out.emplace(code, code == 301 || code == 303 ? caretDecoded(v) : trimmed(v));
  }
  return out;
}

double number(const std::multimap<int, std::string>& groups, int code) {
  auto it = groups.find(code);
  return it == groups.end() ? 0.0 : std::stod(it->second);
}

ZaSmartPtr<ZaDbGeoData> geoDataOf(ZaDbDatabase* db) {
  ZaDbObjectId id;
  if (zadbGetGeoDataObjId(db, id) != eOk) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead) != eOk) return {};
  EXPECT_FALSE(dynamic_cast<ZaDbDwgStandIn*>(object.get())) << "geographic data left a stand-in";
  return ZaDbGeoData::cast(object.get());
}

ZaSmartPtr<ZaDbDatabase> savedAndRead(CVXPdfExport& services, ZaDbDatabase* db, int type, ZaDb::DwgVersion v) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1 << 16);
  try {
    db->writeFile(stream.get(), type, v);
  } catch (const ZaError& error) {
    ADD_FAILURE() << "save failed: " << int(error.code());
    return {};
  }
  stream->seek(0, ZaDb::kSeekFromStart);
  return services.readFile(stream.get(), false, false, ZaString());
}

void expectSame(const ZaDbGeoData* a, const ZaDbGeoData* b) {
  EXPECT_TRUE(a->designPoint().isEqualTo(b->designPoint(), ZaGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(a->referencePoint().isEqualTo(b->referencePoint(), ZaGeTol(1e-9, 1e-9)));
  EXPECT_NEAR(a->northDirection(), b->northDirection(), 1e-9);
  EXPECT_EQ(a->coordinateType(), b->coordinateType());
  EXPECT_EQ(a->coordinateSystem(), b->coordinateSystem());
  EXPECT_EQ(a->numMeshPoints(), b->numMeshPoints());
  EXPECT_EQ(a->numMeshFaces(), b->numMeshFaces());
  EXPECT_DOUBLE_EQ(a->horizontalUnitScale(), b->horizontalUnitScale());
}

fs::path realWorld(const char* relative) { return fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / relative; }

}  // namespace zatest_AppGeoDataTest
namespace zatest_AppGeoDataTest {

// Catches the record left a stand-in, fields read from the wrong groups,
// the coordinate system not joined from its pieces, and data lost by a
// save in the current or the 2007 layout.
TEST_F(GeoDataFixture, RecordsReadAsTheirClassAndSurviveSaves) {
  int drawings = 0;
  for (const char* relative : {"ezdxf/docs/source/tutorials/src/geo/Graz_10km_3m.dxf",
                               "ezdxf/tests/test_01_dxf_entities/houses_of_parliament_georeferenced.dxf"}) {
    const fs::path path = realWorld(relative);
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    ASSERT_TRUE(db);
    const std::multimap<int, std::string> groups = scanGeoData(path);
    ZaSmartPtr<ZaDbGeoData> geo = geoDataOf(db.get());
    ASSERT_TRUE(geo);
    EXPECT_DOUBLE_EQ(geo->designPoint().x, number(groups, 10));
    EXPECT_DOUBLE_EQ(geo->designPoint().y, number(groups, 20));
    EXPECT_DOUBLE_EQ(geo->referencePoint().x, number(groups, 11));
    EXPECT_DOUBLE_EQ(geo->referencePoint().y, number(groups, 21));
    EXPECT_EQ(geo->numMeshPoints(), int(number(groups, 93)));
    std::string system;
    for (int code : {303, 301}) {
      auto range = groups.equal_range(code);
      for (auto it = range.first; it != range.second; ++it) system += it->second;
    }
    EXPECT_FALSE(system.empty());
    EXPECT_EQ(std::wstring(geo->coordinateSystem().c_str()), std::wstring(system.begin(), system.end()));
    const struct {
      int type;
      ZaDb::DwgVersion version;
    } saves[] = {{int(ZaDb::kDxf), ZaDb::kDHL_1032}, {int(ZaDb::kDwg), ZaDb::kDHL_1032},
                 {int(ZaDb::kDwg), ZaDb::kDHL_1024}, {int(ZaDb::kDxf), ZaDb::kDHL_1021}};
    for (const auto& save : saves) {
      // The images of the Graz drawing write proxy graphics in DXF, which
      // need graphics classes this runtime does not register.
      if (save.type == int(ZaDb::kDxf) && path.filename() == "Graz_10km_3m.dxf") continue;
      SCOPED_TRACE(std::to_string(save.type) + "/" + std::to_string(int(save.version)));
      ZaSmartPtr<ZaDbDatabase> back = savedAndRead(services, db.get(), save.type, save.version);
      ASSERT_TRUE(back);
      ZaSmartPtr<ZaDbGeoData> again = geoDataOf(back.get());
      ASSERT_TRUE(again);
      expectSame(geo.get(), again.get());
    }
    ++drawings;
  }
  if (drawings == 0) GTEST_SKIP() << "no georeferenced drawing found";
}

}  // namespace zatest_AppGeoDataTest
