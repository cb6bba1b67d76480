// The geographic marker of a real georeferenced drawing read as the
// converter reads it: the pin drawn at the design point of its GEODATA
// record, and the model layout's views carrying the marker.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataMarker.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "gs/GsBaseModule.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppGeoMarkerTest {
namespace fs = std::filesystem;

class GeoMarkerFixture : public ::testing::Test {
 protected:
  GeoMarkerFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~GeoMarkerFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

/// Views that draw through the plain vectorizer.
class PlainModule : public ZaGsBaseModule {
 protected:
  ZaRxObjectPtr createDeviceObject() override {
    return ZaRxObjectPtr(ZaRxObjectImpl<ZaGsBaseVectorizeDevice, ZaGsDevice>::createObject().get());
  }
  ZaSmartPtr<ZaGsView> createViewObject() override {
    return ZaRxObjectImpl<ZaGsBaseVectorizeViewJoin<ZaGsBaseVectorizer>, ZaGsView>::createObject();
  }
};

/// The design point the GEODATA record of a DXF file states (groups 10,
/// 20 and 30), read with a plain scan of the file.
bool scanDesignPoint(const fs::path& path, ZaGePoint3d& point) {
  std::ifstream in(path, std::ios::binary);
  bool inside = false, found = false;
  for (std::string c, v; std::getline(in, c) && std::getline(in, v);) {
    const int code = std::stoi(c);
    if (code == 0 && inside) break;
    if (code == 0) inside = v.rfind("GEODATA", 0) == 0;
    else if (inside && code == 10) point.x = std::stod(v), found = true;
    else if (inside && code == 20) point.y = std::stod(v);
    else if (inside && code == 30) point.z = std::stod(v);
  }
  return found;
}

fs::path graz() {
  return fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "ezdxf/docs/source/tutorials/src/geo/Graz_10km_3m.dxf";
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
  return text;
}

}  // namespace zatest_AppGeoMarkerTest
namespace zatest_AppGeoMarkerTest {

// Catches the marker missing the geographic data of a read drawing (or
// drawing it elsewhere than the record's design point), and the model
// layout's active view not carrying it after an update.
TEST_F(GeoMarkerFixture, GrazDrawsThePinAtItsDesignPoint) {
  const fs::path path = graz();
  if (!fs::exists(path)) GTEST_SKIP() << "Graz_10km_3m.dxf not found";
  ZaGePoint3d design;
  ASSERT_TRUE(scanDesignPoint(path, design));
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);

  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  context->setDatabase(db.get(), false);
  GiDrawRecorder rec;
  rec.giContext = context.get();
  rec.dcUpperRight = ZaGePoint2d(787.5, 1000);
  ZaSmartPtr<ZaDbGeoDataMarker> marker = ZaDbGeoDataMarker::createObject();
  rec.drawTop(marker.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string from = "(" + number(design.x) + "," + number(design.y) + "," + number(design.z) + ")";
  const std::string to = "(" + number(design.x) + "," + number(design.y) + "," + number(design.z + 94.5) + ")";
  EXPECT_EQ(lines[0].substr(0, lines[0].find(" {")), "polyline " + from + " " + to);
  EXPECT_EQ(lines[1].substr(0, 9), "mesh 13x2");

  // The conveyor classes the views' vectorizers are made of.
  struct GiScope {
    GiScope() { zagiInitialize(); }
    ~GiScope() { zagiUninitialize(); }
  } gi_classes;
  ZaRxStaticModule<PlainModule> module{ZaString(L"TestGeoMarkerGs")};
  ZaSmartPtr<ZaGsDevice> device = module.createDevice();
  device->onSize(ZaGsDCRect{0, 0, 800, 600});
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db.get());
  ASSERT_TRUE(pe);
  ZaSmartPtr<ZaGiDefaultContext> gi = pe->createGiContext(db.get());
  ZaSmartPtr<ZaGsDevice> helper = pe->setupActiveLayoutViews(device.get(), gi.get());
  auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(helper.get());
  ASSERT_TRUE(model);
  model->update();
  EXPECT_EQ(model->geoDrawables().marker()->getView().get(), model->activeView().get());
  helper = nullptr;
}

}  // namespace zatest_AppGeoMarkerTest
