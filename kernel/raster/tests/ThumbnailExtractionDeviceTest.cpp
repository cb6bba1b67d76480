// The preview device over a view's snapshot, converted by the module
// "RasterProcessor", and the host services that hand it out when the
// drawing's active viewport is shown by a view of a device.
#include <gtest/gtest.h>

#include <vector>

#include "database/database/ThumbnailExtractionDevice.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/gi/GiRasterImageDesc.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ThumbnailExtractionDeviceTest {

using zatest_sysvar_support::SysVarRuntime;

/// A 2 x 2 snapshot of 32-bit blue-first pixels.
class Snapshot : public ZaGiRasterImage {
 public:
  std::uint32_t pixelWidth() const override { return 2; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return 32; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    for (std::uint32_t i = 0; i < count * 8; ++i) bytes[i] = std::uint8_t(40 * (first + 1) + i);
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.setBGRA();
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }
};

const STATIC_MODULE_DESC* processorModules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"RasterProcessor", zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl},
      {nullptr, nullptr},
  };
  return map;
}

struct ProcessorRuntime {
  SysVarRuntime runtime;
  ProcessorRuntime() { zarxInitStaticModuleMap(processorModules()); }
  ~ProcessorRuntime() { zarxInitStaticModuleMap(nullptr); }
};

ZaSmartPtr<ZaGiRasterImage> resultOf(ThumbnailExtractionDevice& device) {
  ZaSmartPtr<ZaRxDictionary> properties(device.properties());
  if (!properties || !properties->has(L"RasterImage")) return {};
  return ZaSmartPtr<ZaGiRasterImage>(properties->getAt(L"RasterImage"));
}

std::vector<std::uint8_t> paletteOf(const ZaGiRasterImage& image) {
  std::vector<std::uint8_t> bytes(image.paletteDataSize());
  if (!bytes.empty()) image.paletteData(bytes.data());
  return bytes;
}

struct Case {
  const char* name;
  int bitPerPixel;  // -1: not set
  ZaGsDCRect size;  // not set when all 0
  std::uint32_t width, height, depth, paletteBytes;  // depth 0: the processor's choice
};

// The size comes from the device rectangle (minimum y above maximum y), the
// depth from "BitPerPixel" or the snapshot, and a palette of the 256 index
// colours only for depth 8.
TEST(ThumbnailExtractionDevice, ConvertsTheSnapshotAsAsked) {
  ProcessorRuntime rt;
  const Case cases[] = {
      {"depth 8, 160 x 120", 8, {0, 120, 160, 0}, 160, 120, 8, 1024},
      {"the snapshot's depth", -1, {0, 30, 40, 0}, 40, 30, 32, 0},
      // The processor picks the depth it can give without a palette.
      {"depth 4: no palette", 4, {0, 8, 8, 0}, 8, 8, 0, 0},
      {"depth 1: no palette", 1, {0, 8, 8, 0}, 8, 8, 0, 0},
      {"never sized", 8, {0, 0, 0, 0}, 0, 0, 8, 1024},
  };
  ZaStaticRxObject<Snapshot> snapshot;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ThumbnailExtractionDevice> device = ThumbnailExtractionDevice::createObject(&snapshot);
    device->setBackgroundColor(0xFFFFFF);
    if (c.size.m_minY || c.size.m_maxX) device->onSize(c.size);
    if (c.bitPerPixel >= 0) {
      ZaSmartPtr<ZaRxDictionary> properties(device->properties());
      properties->putAt(L"BitPerPixel", ZaRxVariantValue(std::uint32_t(c.bitPerPixel)).get());
    }
    device->update();
    ZaSmartPtr<ZaGiRasterImage> image = resultOf(*device);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), c.width);
    EXPECT_EQ(image->pixelHeight(), c.height);
    if (c.depth) {
      EXPECT_EQ(image->colorDepth(), c.depth);
    }
    ZaGiRasterImage::PixelFormatInfo bgra;
    bgra.setBGRA();
    EXPECT_TRUE(image->pixelFormat() == bgra);
    const std::vector<std::uint8_t> palette = paletteOf(*image);
    ASSERT_EQ(palette.size(), c.paletteBytes);
    if (palette.size() == 1024) {
      // Entry 1 red, 7 white, 8 and 9 the greys, 250 and 255 the ends of the grey ramp.
      EXPECT_EQ(std::vector<std::uint8_t>(palette.begin() + 4, palette.begin() + 8), (std::vector<std::uint8_t>{0, 0, 255, 0}));
      EXPECT_EQ(std::vector<std::uint8_t>(palette.begin() + 28, palette.begin() + 32),
                (std::vector<std::uint8_t>{255, 255, 255, 0}));
      EXPECT_EQ(palette[8 * 4], 128);
      EXPECT_EQ(palette[9 * 4], 192);
      EXPECT_EQ(palette[250 * 4], 51);
      EXPECT_EQ(palette[255 * 4], 255);
      EXPECT_EQ(std::vector<std::uint8_t>(palette.begin(), palette.begin() + 4), std::vector<std::uint8_t>(4, 0));
    }
  }
}

// Each update converts the snapshot anew; the caller's logical palette plays
// no part; what would go to a wrapped device does nothing.
TEST(ThumbnailExtractionDevice, UpdatesAfreshAndDrawsNothing) {
  ProcessorRuntime rt;
  ZaStaticRxObject<Snapshot> snapshot;
  ZaSmartPtr<ThumbnailExtractionDevice> device = ThumbnailExtractionDevice::createObject(&snapshot);
  device->onSize(ZaGsDCRect{0, 4, 4, 0});
  device->update();
  ZaSmartPtr<ZaGiRasterImage> first = resultOf(*device);
  const std::uint32_t red = 0xFF0000;
  device->setLogicalPalette(&red, 1);
  device->update();
  ZaSmartPtr<ZaGiRasterImage> second = resultOf(*device);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->paletteDataSize(), 0u);
  EXPECT_FALSE(device->isValid());
  EXPECT_TRUE(device->createModel().isNull());
  ZaSmartPtr<ZaGiRasterImage> shot;
  device->getSnapShot(shot, ZaGsDCRect{0, 4, 4, 0});
  EXPECT_TRUE(shot.isNull());
  EXPECT_EQ(ThumbnailExtractionDevice::makeQuad(1, 2, 3), 0x010203u);
  // Views set up on the device keep what is set on them and know their device.
  ZaSmartPtr<ZaGsView> view = device->createView();
  device->addView(view.get());
  device->addView(view.get());
  EXPECT_EQ(device->numViews(), 1);
  EXPECT_EQ(view->device(), device.get());
}

TEST(ThumbnailExtractionDevice, RefusesAColourDepthThatIsNoVariant) {
  ProcessorRuntime rt;
  ZaStaticRxObject<Snapshot> snapshot;
  ZaSmartPtr<ThumbnailExtractionDevice> device = ThumbnailExtractionDevice::createObject(&snapshot);
  ZaSmartPtr<ZaRxDictionary> properties(device->properties());
  properties->putAt(L"BitPerPixel", ZaGiRasterImageDesc::createObject().get());
  EXPECT_ZA_ERROR(device->update(), eNotThatKindOfClass);
  EXPECT_FALSE(properties->has(L"RasterImage"));
  ZaSmartPtr<ThumbnailExtractionDevice> empty = ThumbnailExtractionDevice::createObject(nullptr);
  EXPECT_ZA_ERROR(empty->update(), eNullObjectPointer);
}

/// A device whose snapshot is a 2 x 2 image, remembering the region asked.
class ShownDevice
    : public ZaGsDeviceWrapperMinimalImpl<ZaGsDevice, ZaGsDefaultRedirectionBase<ZaGsDevice, ZaGsDevice>> {
 public:
  void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& region) const override {
    asked = region;
    if (giveImage) image = ZaSmartPtr<ZaGiRasterImage>(&snapshot);
  }
  mutable ZaGsDCRect asked;
  bool giveImage = true;
  ZaStaticRxObject<Snapshot> snapshot;
};

// The active viewport's view hands its device's snapshot of a centred
// square over; without a preview flag, a view or an image the host gives
// its ordinary bitmap device (none without the graphics module here).
TEST(ThumbnailExtractionDevice, HostHandsOutTheShownViewsSnapshot) {
  ProcessorRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.runtime.host.createDatabase(true);
  ZaStaticRxObject<ShownDevice> shown;
  shown.onSize(ZaGsDCRect{0, 60, 100, 0});
  ZaSmartPtr<ZaGsView> view = shown.createView();
  ZaDbHostAppServices& host = rt.runtime.host;
  EXPECT_TRUE(host.gsBitmapDevice(nullptr, db.get(), 8).isNull());  // no view yet
  {
    ZaSmartPtr<ZaDbViewportTableRecord> active = ZaDbViewportTableRecord::cast(db->activeViewportId().safeOpenObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(active);
    active->setGsView(view.get());
  }
  ZaSmartPtr<ZaGsDevice> device = host.gsBitmapDevice(nullptr, db.get(), 8);
  ASSERT_TRUE(device);
  EXPECT_NE(dynamic_cast<ThumbnailExtractionDevice*>(device.get()), nullptr);
  EXPECT_EQ(shown.asked.m_minX, 20);
  EXPECT_EQ(shown.asked.m_maxX, 80);
  EXPECT_EQ(shown.asked.m_minY, 60);
  EXPECT_EQ(shown.asked.m_maxY, 0);
  shown.onSize(ZaGsDCRect{0, 100, 60, 0});
  host.gsBitmapDevice(nullptr, db.get(), 8);
  EXPECT_EQ(shown.asked.m_minY, 80);
  EXPECT_EQ(shown.asked.m_maxY, 20);
  EXPECT_TRUE(host.gsBitmapDevice(nullptr, db.get(), 2).isNull());
  shown.giveImage = false;
  EXPECT_TRUE(host.gsBitmapDevice(nullptr, db.get(), 8).isNull());
  ZaStaticRxObject<Snapshot> notADatabase;
  EXPECT_ZA_ERROR(host.gsBitmapDevice(nullptr, &notADatabase, 8), eNotThatKindOfClass);
  ZaSmartPtr<ZaDbViewportTableRecord>(ZaDbViewportTableRecord::cast(db->activeViewportId().safeOpenObject(ZaDb::kForWrite).get()))
      ->setGsView(nullptr);
}

}  // namespace zatest_ThumbnailExtractionDeviceTest
