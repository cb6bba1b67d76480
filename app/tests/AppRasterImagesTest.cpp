// Raster images of real drawings read as the converter reads them: every
// IMAGE, IMAGEDEF, IMAGEDEF_REACTOR and RASTERVARIABLES record reads as its
// class, and the DWG and DXF twins of the corpus agree on their values.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "app/ZaPdfExportEx.h"
#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"
#include <iostream>

namespace zatest_AppRasterImagesTest {
namespace fs = std::filesystem;

// Starts the library for each test and shuts it down afterwards. The destructor body runs before
// the members are destroyed, so `services`, whose address zaInitialize was given, is still alive
// during zaUninitialize. Drawings held as locals of a test body are released before that.
class RasterImagesFixture : public ::testing::Test {
 protected:
  RasterImagesFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~RasterImagesFixture() override { zaUninitialize(); }
  ZaSmartPtr<ZaDbDatabase> read(const fs::path& path) {
    // Filled in by the read and then dropped, so a test using this method does not see it.
    bool recovered = false;
    return zaAppReadDrawing(services, path.string(), recovered);
  }
  CVXPdfExport services;
};

/// The objects of a drawing in handle order.
template <class F>
void eachObject(ZaDbDatabase* db, F&& f) {
  // Walks the handle values themselves: 0 is passed over and the seed, the upper bound, is left
  // out. Erased or unused handles leave gaps, which the null check below skips.
  for (std::uint64_t h = 1; h < std::uint64_t(db->handseed()); ++h) {
    const ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(h), false);
    ZaSmartPtr<ZaDbObject> object;
    // An object that does not open is passed over silently, so it shows up only as a count or
    // handle that falls short in the callers.
    if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) continue;
    f(h, object.get());
  }
}

struct Census {
  int images = 0, defs = 0, reactors = 0, vars = 0, wipeouts = 0, standIns = 0;
};

Census censusOf(ZaDbDatabase* db) {
  Census c;
  eachObject(db, [&](std::uint64_t, ZaDbObject* object) {
    // The wipeout test has to come first: a wipeout also casts to ZaDbRasterImage, so in the other
    // order it would be counted as an image.
    if (ZaDbWipeout::cast(object)) ++c.wipeouts;
    else if (ZaDbRasterImage::cast(object)) ++c.images;
    if (ZaDbRasterImageDef::cast(object)) ++c.defs;
    if (ZaDbRasterImageDefReactor::cast(object)) ++c.reactors;
    if (ZaDbRasterVariables::cast(object)) ++c.vars;
    auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object);
    // Leaves the lambda for this object only; the walk goes on with the next handle.
    if (!standIn) return;
    const std::wstring name = standIn->className().c_str();
    if (name.find(L"Raster") != std::wstring::npos || name.find(L"Wipeout") != std::wstring::npos) ++c.standIns;
  });
  return c;
}

fs::path realWorld(const char* relative) { return fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / relative; }

// Catches image and wipeout records left as stand-ins: the drawings' counts
// come from a plain scan of the files (60 images of 4 definitions in
// images.dxf, 5 in each corpus Leader drawing, 2 wipeouts in each corpus
// example drawing).
TEST_F(RasterImagesFixture, RecordsReadAsTheirClasses) {
  struct Case {
    fs::path path;
    int images, defs, wipeouts;
  };
  std::vector<Case> cases = {{realWorld("ezdxf/examples_dxf/image/images.dxf"), 60, 4, 0},
                             {realWorld("ezdxf/examples_dxf/wipeout_door.dxf"), 0, 0, 2},
                             {realWorld("ezdxf/examples_dxf/wipeout_random.dxf"), 0, 0, 1}};
  for (const char* version : {"r14", "2000", "2004", "2010", "2018"})
    for (const char* ext : {".dwg", ".dxf"})
      cases.push_back({fs::path(ZA_CORPUS_DIR) / "dwg" / version / (std::string("Leader") + ext), 5, 1, 0});
  for (const char* version : {"r13", "2000", "2004", "2007", "2010", "2018"})
    for (const char* ext : {".dwg", ".dxf"})
      cases.push_back({fs::path(ZA_CORPUS_DIR) / "dwg" / (std::string("example_") + version + ext), 0, 0, 2});
  int seen = 0;
  for (const Case& c : cases) {
    // Absent drawings are left out one by one, so the test checks whatever part of the corpus is
    // there and skips only when `seen` stays 0.
    if (!fs::exists(c.path)) continue;
    SCOPED_TRACE(c.path.string());
    ++seen;
    ZaSmartPtr<ZaDbDatabase> db = read(c.path);
    const Census census = censusOf(db.get());
    EXPECT_EQ(census.images, c.images);
    EXPECT_EQ(census.defs, c.defs);
    // One reactor is expected per image: 60 for images.dxf, and none for the drawings that hold
    // only wipeouts.
    EXPECT_EQ(census.reactors, c.images);
    EXPECT_EQ(census.wipeouts, c.wipeouts);
    // The variables record is optional, but a drawing may not have two.
    EXPECT_LE(census.vars, 1);
    EXPECT_EQ(census.standIns, 0);
  }
  if (seen == 0) GTEST_SKIP() << "no drawings with images";
}

}  // namespace zatest_AppRasterImagesTest
namespace zatest_AppRasterImagesTest {

/// The key values of each image, wipeout and definition by handle.
std::map<std::uint64_t, std::vector<double>> keyValues(ZaDbDatabase* db) {
  std::map<std::uint64_t, std::vector<double>> out;
  eachObject(db, [&](std::uint64_t h, ZaDbObject* object) {
    // Takes wipeouts too, through their base class. An image gives 14 fixed values and then two
    // per clip point, so a boundary of four points makes 22.
    if (auto image = ZaDbRasterImage::cast(object)) {
      ZaGePoint3d o;
      ZaGeVector3d u, v;
      image->getOrientation(o, u, v);
      std::vector<double>& k = out[h];
      k = {o.x, o.y, o.z, u.x, u.y, u.z, v.x, v.y, v.z, double(image->brightness()), double(image->contrast()),
           double(image->fade()), double(image->isClipped()), double(image->isSetDisplayOpt(ZaDbRasterImage::kDisplayImage))};
      for (const ZaGePoint2d& p : image->clipBoundary()) k.push_back(p.x), k.push_back(p.y);
    } else if (auto def = ZaDbRasterImageDef::cast(object)) {
      // The file name enters as its length, since the vector holds numbers only.
      out[h] = {def->size().x, def->size().y, double(def->sourceFileName().getLength())};
    }
  });
  return out;
}

// Catches fields that the DWG and the DXF readers take differently: the
// images, wipeouts and definitions of each corpus twin agree within 1e-9.
TEST_F(RasterImagesFixture, DwgAndDxfTwinsAgree) {
  int compared = 0;
  std::vector<std::string> names;
  // Paths below the dwg folder without extension: "2000/Leader" or "example_2000", to which .dwg
  // and .dxf are added.
  for (const char* version : {"2000", "2004", "2010", "2018"}) names.push_back(std::string(version) + "/Leader");
  for (const char* version : {"2000", "2004", "2007", "2010", "2018"}) names.push_back(std::string("example_") + version);
  for (const std::string& name : names) {
    const fs::path dwg = fs::path(ZA_CORPUS_DIR) / "dwg" / (name + ".dwg"), dxf = fs::path(ZA_CORPUS_DIR) / "dwg" / (name + ".dxf");
    if (!fs::exists(dwg) || !fs::exists(dxf)) continue;
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbDatabase> a = read(dwg), b = read(dxf);
    const auto ka = keyValues(a.get()), kb = keyValues(b.get());
    // The loop below walks the DWG's handles only; this check notices extra ones in the DXF.
    EXPECT_EQ(ka.size(), kb.size());
    for (const auto& [h, values] : ka) {
      auto other = kb.find(h);
      if (other == kb.end()) {
        ADD_FAILURE() << "handle " << std::hex << h << " only in the DWG";
        continue;
      }
      // Fatal, because the next loop indexes both vectors by the first one's size.
      ASSERT_EQ(values.size(), other->second.size()) << std::hex << h;
      // std::hex stays in force for the index as well: a differing contrast, index 10, is reported
      // as "a".
      for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], other->second[i], 1e-9) << std::hex << h << " " << i;
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no corpus twins";
}

}  // namespace zatest_AppRasterImagesTest
