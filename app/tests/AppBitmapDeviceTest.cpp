// The converter's bitmap device: which module makes it, and a drawing's
// preview rendered through it as the kernel asks for one.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaThumbnailImage.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "gs/GsCommonDeviceProps.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/curves/ZaDbLine.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppBitmapDeviceTest {
class BitmapDeviceFixture : public ::testing::Test {
 protected:
  BitmapDeviceFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~BitmapDeviceFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

bool isSoftwareBitmapDevice(ZaGsDevice* device) {
  if (!device) return false;
  ZaRxObjectPtr holder = device->properties();
  auto* properties = dynamic_cast<ZaRxDictionary*>(holder.get());
  return properties && properties->has(ZaString(L"BitPerPixel")) && properties->has(ZaString(L"RasterImage"));
}
}  // namespace zatest_AppBitmapDeviceTest
using namespace zatest_AppBitmapDeviceTest;

// Without the OpenGL module in the map every request but one with both
// bits 2 and 4 gets the software device.
TEST_F(BitmapDeviceFixture, SoftwareDeviceUnlessBothBitsAreSet) {
  for (std::uint32_t flags : {0u, 2u, 4u, 1u}) {
    ZaSmartPtr<ZaGsDevice> device = services.gsBitmapDevice(nullptr, nullptr, flags);
    EXPECT_TRUE(isSoftwareBitmapDevice(device.get())) << flags;
  }
  EXPECT_FALSE(services.gsBitmapDevice(nullptr, nullptr, 6));
}

// The kernel's own host (the base services the converter's build on) loads
// the software device's module by its name when the module is in the map.
TEST_F(BitmapDeviceFixture, BaseHostLoadsTheSoftwareDevice) {
  ZaSmartPtr<ZaGsDevice> device = services.ZaDbBaseHostAppServices::gsBitmapDevice(nullptr, nullptr, 0);
  EXPECT_TRUE(isSoftwareBitmapDevice(device.get()));
}

/// A host whose multi-threading mode word has the regen bit.
class RegenThreadsHost : public CVXPdfExport {
 public:
  int getMtMode() const override { return 2; }
};

// A device whose own multi-threading flag is off asks the host of its
// context's drawing: regen threads are on when the host's mode word has bit
// 2 (one thread while no pool exists), off without a context.
TEST(BitmapDeviceHost, MultithreadedRegenFollowsTheHostOfTheDrawing) {
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  RegenThreadsHost services;
  zaInitialize(&services);
  {
    ZaSmartPtr<ZaGsDevice> device = services.gsBitmapDevice(nullptr, nullptr, 0);
    auto* props = dynamic_cast<ZaCommonDeviceProps*>(device.get());
    ASSERT_NE(props, nullptr);
    props->setGsMultithreadEnabled(false);
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
    context->setDatabase(db.get());
    EXPECT_TRUE(props->checkMtRegenEnabled(context.get()));
    EXPECT_EQ(props->getMtRegenThreadsCount(context.get()), 1u);
    EXPECT_FALSE(props->checkMtRegenEnabled(nullptr));
    EXPECT_EQ(props->getMtRegenThreadsCount(nullptr), 1u);
  }
  zaUninitialize();
}

// The preview of a drawing without one of its own is the device's picture
// of the active layout: an 8-bit bitmap with the line's pixels in it.
TEST_F(BitmapDeviceFixture, PreviewIsRenderedThroughTheDevice) {
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbObject> object;
  ASSERT_EQ(db->getModelSpaceId().openObject(object, ZaDb::kForWrite), eOk);
  auto* model = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(-1000, -1000, 0), ZaGePoint3d(1000, 1000, 0)), kZaRxObjAttach);
  line->setColorIndex(1);
  model->appendZaDbEntity(line.get());
  object.release();
  ZaThumbnailImage* preview = zadbGetThumbnailImage(db.get());
  ASSERT_NE(preview, nullptr);
  ASSERT_GT(preview->bmp.size(), 40u);
  const std::uint8_t* info = preview->bmp.data();
  const auto word = [&](std::size_t at) { return std::uint32_t(info[at] | info[at + 1] << 8 | info[at + 2] << 16 | info[at + 3] << 24); };
  const std::uint32_t width = word(4), height = word(8), bits = info[14];
  EXPECT_EQ(bits, 8u);
  ASSERT_GT(width * height, 0u);
  const std::uint32_t colours = word(32) ? word(32) : 256;
  const std::uint8_t* palette = info + word(0);
  const std::uint8_t* rows = palette + 4 * colours;
  const std::uint32_t line4 = (width + 3) / 4 * 4;
  ASSERT_LE(std::size_t(rows - info) + std::size_t(line4) * height, preview->bmp.size());
  int red = 0;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* c = palette + 4 * rows[y * line4 + x];
      red += c[2] == 255 && c[1] == 0 && c[0] == 0;
    }
  EXPECT_GT(red, int(std::min(width, height)) / 2);
}
