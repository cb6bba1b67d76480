// The bitmap devices of the module "VizAzarad.qxv" drawing small scenes
// through their view: the pixels lines and fills leave, the property set,
// and the picture handed out at the depths the callers ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gi/testsupport/GiTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/vectorizer/GiRasterWrappers.h"
#include "gs/GsCommonDeviceProps.h"
#include "gs/GsViewImpl.h"
#include "gs/GsViewportProperties.h"
#include "raster/ExBitmapModule.h"
#include "raster/GsBitmapVectorizeView.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/gi/GiImageBGRA32.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ExBitmapModuleTest {
ZaCmEntityColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ZaCmEntityColor c;
  c.setRGB(r, g, b);
  return c;
}

class Shape : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  ZaCmEntityColor color = rgb(255, 0, 0);
  std::vector<ZaGePoint3d> points;
  bool polygon = false;
  ZaDb::LineWeight lineweight = ZaDb::LineWeight(0);
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    t->setTrueColor(color);
    t->setLineWeight(lineweight);
    if (polygon) t->setFillType(kZaGiFillAlways);
    return 0x1;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (polygon) wd->geometry().polygon(std::int32_t(points.size()), points.data());
    else wd->geometry().polyline(std::int32_t(points.size()), points.data());
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A 2 x 2 picture: red and green in its bottom row, blue and white above,
// each pixel `scale` units wide.
class Picture : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  double scale = 2.0;
  bool perViewport = false;  // drawn as a device raster of the viewport draw
  ZaGiPixelBGRA32 pixels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  ZaGiImageBGRA32 image{2, 2, pixels};
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (perViewport) return false;
    wd->geometry().image(image, ZaGePoint3d(0, 0, 0), ZaGeVector3d(2 * scale, 0, 0), ZaGeVector3d(0, 2 * scale, 0), 0);
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    ZaSmartPtr<ZaGiRasterImage> raster = ZaGiRasterImageBGRA32::createObject(&image);
    vd->geometry().rasterImageDc(ZaGePoint3d(0, 0, 0), ZaGeVector3d(scale, 0, 0), ZaGeVector3d(0, scale, 0),
                                 raster.get(), nullptr, 0);
  }
};

// A shell of one triangle or a 2 x 2 mesh, its vertices coloured or not.
class Faces : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  std::vector<ZaGePoint3d> points;
  std::vector<ZaCmEntityColor> colors;  // per vertex, or none
  std::vector<std::int32_t> faceList = {3, 0, 1, 2};
  bool mesh = false;
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    t->setTrueColor(rgb(0, 0, 255));
    t->setFillType(kZaGiFillAlways);
    return 0x1;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    ZaGiVertexData vertexData;
    if (!colors.empty()) vertexData.setTrueColors(colors.data());
    if (mesh) {
      wd->geometry().mesh(2, 2, points.data(), nullptr, nullptr, &vertexData);
    } else {
      wd->geometry().shell(std::int32_t(points.size()), points.data(), std::int32_t(faceList.size()), faceList.data(),
                           nullptr, nullptr, &vertexData);
    }
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

/// A 24-bit image, blue first, of `width` x 2 colour words (red low),
/// scan line 0 first.
ZaSmartPtr<ZaGiRasterImage> image24(std::uint32_t width, std::vector<std::uint32_t> colors) {
  ZaRasterImageImpl::Fields f;
  f.width = width, f.height = 2, f.depth = 24;
  f.format.setBGRA();
  f.format.numAlphaBits = 0, f.format.bitsPerPixel = 24;
  const std::uint32_t line = (width * 3 + 3) / 4 * 4;
  f.rows.assign(line * 2, 0);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::uint8_t* p = f.rows.data() + i / width * line + i % width * 3;
    p[0] = std::uint8_t(colors[i] >> 16), p[1] = std::uint8_t(colors[i] >> 8), p[2] = std::uint8_t(colors[i]);
  }
  return ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(f));
}

struct GiModuleScope {
  GiModuleScope() { zagiInitialize(); }
  ~GiModuleScope() { zagiUninitialize(); }
};

/// The raster processor in the module map, for pictures below 24 bits.
struct ProcessorMap {
  ProcessorMap() {
    static const STATIC_MODULE_DESC map[] = {
        {L"RasterProcessor", zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl}, {nullptr, nullptr}};
    zarxInitStaticModuleMap(map);
  }
  ~ProcessorMap() { zarxInitStaticModuleMap(nullptr); }
};

/// A drawing context whose line smoothing can be switched (off here).
class SmoothingContext : public GiTestGiContext {
 public:
  std::uint32_t smoothing = 0;
  std::uint32_t antiAliasingMode() const override { return smoothing; }
};

/// A 20 x 10 white bitmap device whose one view shows the world square
/// (0, 0)-(20, 10) one unit a pixel.
struct Scene {
  ProcessorMap modules;
  ScopedRxRuntime runtime;
  GiModuleScope gi;
  SmoothingContext context;
  ZaRxStaticModule<BitmapModule> module{ZaString(L"VizAzarad.qxv")};
  ZaSmartPtr<ZaGsDevice> device;
  ExBitmapDevice* bitmap = nullptr;
  ZaSmartPtr<ZaGsView> view;
  explicit Scene(std::vector<ZaGiDrawable*> shapes) {
    device = module.createBitmapDevice();
    bitmap = dynamic_cast<ExBitmapDevice*>(device.get());
    device->setUserGiContext(&context);
    device->setBackgroundColor(0xFFFFFF);
    device->onSize(ZaGsDCRect{0, 10, 20, 0});
    view = device->createView();
    view->setViewport(ZaGsDCRect{0, 10, 20, 0});
    view->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10);
    for (ZaGiDrawable* s : shapes) view->add(s, nullptr);
  }
  /// The pixel of world cell (x, y) as blue, green, red: the picture is
  /// stored bottom row first.
  const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
    return bitmap->scanLines() + y * bitmap->scanLineSize() + 3 * x;
  }
  int count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    int n = 0;
    for (std::uint32_t y = 0; y < 10; ++y)
      for (std::uint32_t x = 0; x < 20; ++x) n += at(x, y)[0] == b && at(x, y)[1] == g && at(x, y)[2] == r;
    return n;
  }
};
}  // namespace zatest_ExBitmapModuleTest
using namespace zatest_ExBitmapModuleTest;

TEST(ExBitmapModule, DevicesListTheirPropertiesInOrder) {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<BitmapModule> module{ZaString(L"VizAzarad.qxv")};
  ZaSmartPtr<ZaGsDevice> bitmap = module.createBitmapDevice();
  ZaRxDictionaryPtr props(bitmap->properties());
  ASSERT_EQ(props->numEntries(), 14u);
  EXPECT_EQ(props->keyAt(10), ZaString(L"RasterImage"));
  EXPECT_EQ(props->keyAt(11), ZaString(L"BitPerPixel"));
  EXPECT_EQ(props->keyAt(12), ZaString(L"EnableSoftwareHLR"));
  EXPECT_EQ(props->keyAt(13), ZaString(L"PrecisionMode"));
  EXPECT_EQ(ZaRxVariantValue(props->getAt(ZaString(L"BitPerPixel")).get())->getInt32(), 24);
  // At 24 bits the picture is the device itself.
  EXPECT_EQ(props->getAt(ZaString(L"RasterImage")).get(),
            static_cast<ZaRxObject*>(static_cast<ZaGiRasterImage*>(dynamic_cast<ExBitmapDevice*>(bitmap.get()))));
  props->putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::int32_t(32)).get());
  EXPECT_FALSE(props->getAt(ZaString(L"RasterImage")));
  EXPECT_THROW(props->putAt(ZaString(L"RasterImage"), ZaRxVariantValue(true).get()), ZaError);

  ZaSmartPtr<ZaGsDevice> screen = module.createDevice();
  ZaRxDictionaryPtr screenProps(screen->properties());
  ASSERT_EQ(screenProps->numEntries(), 12u);
  EXPECT_EQ(screenProps->keyAt(10), ZaString(L"EnableSoftwareHLR"));
  EXPECT_EQ(screenProps->keyAt(11), ZaString(L"PrecisionMode"));
}

TEST(ExBitmapModule, ViewDrawsThinAndWideLinesAndFills) {
  Shape line, wide, square;
  line.points = {{0.5, 1.5, 0}, {19.5, 1.5, 0}};  // along cell row 1
  square.polygon = true, square.color = rgb(0, 0, 255);
  square.points = {{2, 4, 0}, {6, 4, 0}, {6, 8, 0}, {2, 8, 0}};  // 4 x 4 cells
  Scene scene({&line, &square});
  scene.device->update();
  EXPECT_EQ(scene.count(0, 0, 255), 16);
  EXPECT_GE(scene.count(255, 0, 0), 19);
  EXPECT_EQ(scene.at(10, 1)[2], 255);
  EXPECT_EQ(scene.at(10, 1)[0], 0);
  EXPECT_EQ(scene.at(10, 3)[0], 255);  // white above the line
}

TEST(ExBitmapModule, PictureBelow24BitsTakesTheNearestPaletteColour) {
  Shape square;
  square.polygon = true, square.color = rgb(250, 10, 10);
  square.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  Scene scene({&square});
  const std::uint32_t palette[3] = {0x000000, 0xFFFFFF, 0x0000FF};  // black, white, red
  scene.device->setLogicalPalette(palette, 3);
  ZaRxDictionaryPtr props(scene.device->properties());
  props->putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::int32_t(8)).get());
  scene.device->update();
  ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImage::cast(props->getAt(ZaString(L"RasterImage")).get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colorDepth(), 8u);
  EXPECT_EQ(image->numColors(), 3u);
  const std::uint8_t* rows = image->scanLines();
  const std::uint32_t line = image->scanLineSize();
  EXPECT_EQ(rows[9 * line + 2], 2);   // red cell
  EXPECT_EQ(rows[9 * line + 15], 1);  // white cell
  props->putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::int32_t(1)).get());
  image = ZaGiRasterImage::cast(props->getAt(ZaString(L"RasterImage")).get());
  EXPECT_EQ(image->colorDepth(), 1u);
  EXPECT_EQ(image->scanLines()[9 * image->scanLineSize() + 1], 0x3F);  // columns 10 to 15 white
  // The nearest colour weighs red 30, green 59, blue 11: by plain squares
  // the square is nearer (250, 60, 10) than (250, 10, 70) (2500 against
  // 3600), by the weights nearer the second (147500 against 39600).
  const std::uint32_t weighed[3] = {0x0A3CFA, 0x460AFA, 0xFFFFFF};
  scene.device->setLogicalPalette(weighed, 3);
  props->putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::int32_t(8)).get());
  image = ZaGiRasterImage::cast(props->getAt(ZaString(L"RasterImage")).get());
  EXPECT_EQ(image->scanLines()[9 * image->scanLineSize() + 2], 1);
}

TEST(ExBitmapModule, ThirtyTwoBitsRecoverTheAlphaOfATransparentBackground) {
  Shape square;
  square.polygon = true, square.color = rgb(0, 0, 0);
  square.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  Scene scene({&square});
  scene.device->setBackgroundColor(0x00FFFFFF);
  ZaRxDictionaryPtr props(scene.device->properties());
  props->putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::int32_t(32)).get());
  scene.device->update();
  EXPECT_EQ(scene.device->getBackgroundColor(), 0x00FFFFFFu);
  ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImage::cast(props->getAt(ZaString(L"RasterImage")).get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colorDepth(), 32u);
  const std::uint8_t* covered = image->scanLines() + 4 * 2;
  const std::uint8_t* bare = image->scanLines() + 4 * 15;
  EXPECT_EQ(covered[0], 0);
  EXPECT_EQ(covered[3], 255);
  EXPECT_EQ(bare[0], 255);
  EXPECT_EQ(bare[2], 255);
  EXPECT_EQ(bare[3], 0);
}

// An index colour past the device's palette (here none at all) takes the
// standard colour instead of failing the drawable.
TEST(ExBitmapModule, IndexColoursWithoutAPaletteTakeTheStandardColours) {
  Shape square;
  square.polygon = true;
  square.color.setColorIndex(5);  // blue
  square.points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  Scene scene({&square});
  scene.device->update();
  EXPECT_EQ(scene.count(0, 0, 255), 16);
}

// With two views on the device each draws only inside its own rectangle
// (both ends of its columns included): a band across the whole world shown
// by the left view stops at column 10.
TEST(ExBitmapModule, SideBySideViewsClipToTheirRectangles) {
  Shape wide;
  wide.polygon = true;
  wide.points = {{-100, 0, 0}, {100, 0, 0}, {100, 10, 0}, {-100, 10, 0}};
  Scene scene({&wide});
  scene.view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(0.5, 1.0));
  scene.view->setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
  ZaSmartPtr<ZaGsView> right = scene.device->createView();
  right->setViewport(ZaGePoint2d(0.5, 0.0), ZaGePoint2d(1.0, 1.0));
  right->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 10, 10);
  scene.device->update();
  int left = 0, beyond = 0;
  for (std::uint32_t y = 0; y < 10; ++y)
    for (std::uint32_t x = 0; x < 20; ++x) (x <= 10 ? left : beyond) += scene.at(x, y)[0] == 0;
  EXPECT_GT(left, 0);
  EXPECT_EQ(beyond, 0);
}

// A picture's pixels land on the device cells they cover, bottom row first,
// whether it comes with the world draw or as a device raster of the
// viewport draw.
TEST(ExBitmapModule, RasterImagesTakeTheTexelUnderEachPixel) {
  for (bool perViewport : {false, true}) {
    SCOPED_TRACE(perViewport);
    Picture picture;
    picture.perViewport = perViewport;
    Scene scene({&picture});
    scene.device->update();
    const std::uint8_t* red = scene.at(0, 0);
    const std::uint8_t* green = scene.at(3, 1);
    const std::uint8_t* blue = scene.at(1, 3);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(green[1], 255);
    EXPECT_EQ(green[2], 0);
    EXPECT_EQ(blue[0], 255);
    EXPECT_EQ(blue[2], 0);
    EXPECT_EQ(scene.count(255, 255, 255), 200 - 12);  // the white texel and the rest of the device
  }
}

/// A 2 x 2 picture of 16-bit 5-5-5 pixels: red, green on line 0, blue,
/// white on line 1, drawn as a device raster.
class SixteenBitPicture : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    ZaRasterImageImpl::Fields f;
    f.width = 2, f.height = 2, f.depth = 16, f.format = {10, 5, 5, 5, 0, 5, 0, 0, 16};
    f.rows = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
    ZaSmartPtr<ZaGiRasterImage> raster = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(f));
    vd->geometry().rasterImageDc(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 2, 0), raster.get(),
                                 nullptr, 0);
  }
};

// A 16-bit picture, which the device cannot lay directly, reaches it
// through the raster processor: each channel's five bits shifted up by 3.
TEST(ExBitmapModule, SixteenBitPicturesAreConvertedOnTheWay) {
  SixteenBitPicture picture;
  Scene scene({&picture});
  scene.device->update();
  EXPECT_EQ(scene.count(248, 0, 0), 4);
  EXPECT_EQ(scene.count(0, 248, 0), 4);
  EXPECT_EQ(scene.count(0, 0, 248), 4);
  EXPECT_EQ(scene.count(248, 248, 248), 4);
  EXPECT_EQ(scene.at(0, 0)[2], 248);
  EXPECT_EQ(scene.at(1, 3)[0], 248);
}

// A view with a clip region draws only inside it: the left half of the
// device clipped to the triangle of its lower left corner.
TEST(ExBitmapModule, ClipRegionMasksTheView) {
  Shape wide;
  wide.polygon = true;
  wide.points = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  Scene scene({&wide});
  scene.view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(0.5, 1.0));
  // Device coordinates have y down: (0, 10) is the lower left corner.
  const int counts[] = {3};
  const ZaGePoint2d corner[] = {{0, 10}, {10, 10}, {0, 0}};
  scene.view->setViewportClipRegion(1, counts, corner);
  ZaSmartPtr<ZaGsView> right = scene.device->createView();
  right->setViewport(ZaGePoint2d(0.5, 0.0), ZaGePoint2d(1.0, 1.0));
  scene.device->update();
  int inside = 0, outside = 0;
  for (std::uint32_t y = 0; y < 10; ++y)
    for (std::uint32_t x = 0; x < 20; ++x)
      if (scene.at(x, y)[0] == 0) (x + y < 10 ? inside : outside) += 1;
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

// Nested contours combine by parity: the ring between them is drawn, the
// hole is not.
TEST(ExBitmapModule, NestedClipContoursLeaveAHole) {
  Shape wide;
  wide.polygon = true;
  wide.points = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  Scene scene({&wide});
  scene.view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(0.5, 1.0));
  const int counts[] = {4, 4};
  const ZaGePoint2d contours[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  scene.view->setViewportClipRegion(2, counts, contours);
  ZaSmartPtr<ZaGsView> right = scene.device->createView();
  right->setViewport(ZaGePoint2d(0.5, 0.0), ZaGePoint2d(1.0, 1.0));
  scene.device->update();
  int drawn = 0;
  for (std::uint32_t y = 0; y < 10; ++y)
    for (std::uint32_t x = 0; x < 20; ++x) drawn += scene.at(x, y)[0] == 0;
  EXPECT_EQ(drawn, 8 * 8 - 4 * 4);
  EXPECT_EQ(scene.at(5, 5)[0], 255) << "the hole";
  EXPECT_EQ(scene.at(2, 2)[0], 0) << "the ring";
}

namespace zatest_ExBitmapModuleTest {
/// What the self-drawing extension was handed.
struct Handed {
  int calls = 0;
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  ZaGsDCRect rect;
  bool flag = true, geometry = false;
};

class SelfDrawPE : public ZaStaticRxObject<ZaGiSelfGiDrawablePE> {
 public:
  mutable Handed handed;
  void draw(ZaRxObject*, ZaGiConveyorGeometry* geometry, ZaGiConveyorContext*, ZaGiRegenType, const ZaGePoint3d& origin,
            const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGsDCRect& rect, bool flag) const override {
    handed = Handed{handed.calls + 1, origin, u, v, rect, flag, geometry != nullptr};
  }
};

/// An object that paints itself, answering for its self-drawing extension.
class SelfPainter : public ZaStaticRxObject<ZaGiSelfGdiDrawable> {
 public:
  SelfDrawPE pe;
  void draw(ZaGiCommonDraw&, void*, const ZaGsDCRect&) const override {}
  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (c == ZaGiSelfGiDrawablePE::desc()) return const_cast<SelfDrawPE*>(&pe);
    return ZaGiSelfGdiDrawable::queryX(c);
  }
};

/// A drawable that leaves its frame to the view as an owner-drawn object.
class OwnerFrame : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  SelfPainter painter;
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  bool aligned = false;
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    vd->geometry().ownerDrawDc(origin, u, v, &painter, aligned, true);
  }
};

bool same(const ZaGsDCRect& a, const ZaGsDCRect& b) {
  return a.m_minX == b.m_minX && a.m_minY == b.m_minY && a.m_maxX == b.m_maxX && a.m_maxY == b.m_maxY;
}
}  // namespace zatest_ExBitmapModuleTest

// The scene's view shows world (0, 0)-(20, 10) on 20 x 10 pixels, eye
// coordinates centred on (10, 5): the expected frames follow by hand.
// Catches a frame not cut to the field, the parameter ranges of the cut
// part, the device rectangle's corners swapped or shrunk to the visible
// part, and the aligned flag ignored or kept outside render mode 0.
TEST(ExBitmapModule, OwnerDrawnFramesAreCutToTheFieldAndHandedOn) {
  const struct {
    const char* name;
    ZaGePoint3d origin;
    ZaGeVector3d u, v;
    bool aligned;
    int mode;
    int calls;
    ZaGeVector3d handedU;
    ZaGsDCRect rect;
  } cases[] = {
      {"inside", {2, 2, 0}, {4, 0, 0}, {0, 3, 0}, false, 0, 1, {4, 0, 0}, {2, 8, 6, 5}},
      {"cut at half its width", {16, 2, 0}, {8, 0, 0}, {0, 2, 0}, false, 0, 1, {4, 0, 0}, {16, 8, 24, 6}},
      {"aligned past the right edge", {16, 2, 0}, {8, 0, 0}, {0, 2, 0}, true, 0, 1, {4, 0, 0}, {16, 8, 24, 6}},
      {"aligned but turned", {8, 2, 0}, {2, 2, 0}, {-2, 2, 0}, true, 0, 0, {}, {}},
      // A turned frame's device box is placed at the cut's corner and
      // measured by the lengths of u and v: x 6 to 6 + 2.83, y 8 to 8 - 2.83.
      {"turned, not aligned", {8, 2, 0}, {2, 2, 0}, {-2, 2, 0}, false, 0, 1, {2, 2, 0}, {6, 8, 9, 5}},
      {"turned, aligned outside mode 0", {8, 2, 0}, {2, 2, 0}, {-2, 2, 0}, true, 1, 1, {2, 2, 0}, {6, 8, 9, 5}},
      {"left of the field", {-10, 2, 0}, {4, 0, 0}, {0, 3, 0}, false, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    OwnerFrame frame;
    frame.origin = c.origin, frame.u = c.u, frame.v = c.v, frame.aligned = c.aligned;
    Scene scene({&frame});
    scene.view->setRenderMode(c.mode);
    scene.device->update();
    const Handed& h = frame.painter.pe.handed;
    ASSERT_EQ(h.calls, c.calls) << c.name;
    if (!c.calls) continue;
    EXPECT_TRUE(h.geometry) << c.name;
    EXPECT_FALSE(h.flag) << c.name;
    EXPECT_TRUE(same(h.rect, c.rect)) << c.name << ": " << h.rect.m_minX << " " << h.rect.m_minY << " "
                                      << h.rect.m_maxX << " " << h.rect.m_maxY;
    EXPECT_NEAR(h.u.length(), c.handedU.length(), 1e-9) << c.name;
  }
}

// A filled mesh without vertex colours gets its edges too (one more column
// and row of the 4 x 4 faces); with vertex colours only its shaded faces.
// A shell triangle shades from vertex to vertex.
TEST(ExBitmapModule, VertexColouredFacesAreShadedAndPlainMeshesKeepTheirEdges) {
  Faces plain, coloured;
  plain.mesh = coloured.mesh = true;
  plain.points = coloured.points = {{2, 2, 0}, {6, 2, 0}, {2, 6, 0}, {6, 6, 0}};
  coloured.colors.assign(4, rgb(0, 255, 0));
  {
    Scene scene({&plain});
    scene.device->update();
    EXPECT_EQ(scene.count(0, 0, 255), 25);
  }
  {
    Scene scene({&coloured});
    scene.device->update();
    EXPECT_EQ(scene.count(0, 0, 255), 0);
    EXPECT_EQ(scene.count(0, 255, 0), 25);  // triangles take both ends of their spans
  }
  Faces triangle;
  triangle.points = {{0, 0, 0}, {18, 0, 0}, {0, 9, 0}};
  triangle.colors = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
  Scene scene({&triangle});
  scene.device->update();
  // Red fades into green along the bottom row, into blue up the left column.
  EXPECT_GT(scene.at(0, 0)[2], 200);
  EXPECT_GT(scene.at(15, 0)[1], 200);
  EXPECT_GT(scene.at(0, 8)[0], 200);
  for (std::uint32_t x = 1; x < 16; ++x) {
    EXPECT_LT(scene.at(x, 0)[2], scene.at(x - 1, 0)[2]) << x;
    EXPECT_GT(scene.at(x, 0)[1], scene.at(x - 1, 0)[1]) << x;
  }
  for (std::uint32_t y = 1; y < 9; ++y) EXPECT_GT(scene.at(0, y)[0], scene.at(0, y - 1)[0]) << y;
}

// A point size draws the points as discs of that diameter (rows of 4, 5
// and 4 for 5) and leaves the lineweight of what follows alone.
TEST(ExBitmapModule, PointSizesDrawDiscs) {
  Scene scene({});
  scene.device->update();
  auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
  ASSERT_TRUE(view);
  view->setColor(0xFF0000FF);
  view->setLineweight(1);
  const ZaGePoint3d points[2] = {{4, 4, 0}, {14, 4, 0}};
  view->polypointProc(2, points, nullptr, nullptr, nullptr, nullptr, nullptr, 5);
  EXPECT_EQ(scene.count(255, 0, 0), 2 * 13);
  EXPECT_EQ(view->currentLineweight(), 1);
  view->polypointProc(1, points, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(scene.count(255, 0, 0), 2 * 13) << "a point of no size is one pixel, here inside the disc";
}

// Viewport backgrounds reach the device straight, in device coordinates:
// triangles and polygon fans on row 9 - y, points on row 10 - y, images
// over their four corners.
TEST(ExBitmapModule, DirectOutputDrawsOntoTheDevice) {
  Scene scene({});
  scene.device->update();
  auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->directRenderOutputFlags(), 0xFBu);
  const ZaGePoint3d pentagon[5] = {{2, 2, 0}, {12, 2, 0}, {12, 7, 0}, {7, 9, 0}, {2, 7, 0}};
  view->directRenderOutputPolygoneFlat(2, pentagon, rgb(255, 0, 0));
  EXPECT_EQ(scene.count(255, 255, 255), 200);
  view->directRenderOutputPolygoneFlat(5, pentagon, rgb(255, 0, 0));
  // One pixel inside each triangle of the fan around point 0.
  for (auto [x, y] : {std::pair{10, 3}, {7, 6}, {3, 6}}) EXPECT_EQ(scene.at(x, 9 - y)[0], 0) << x << " " << y;
  EXPECT_EQ(scene.at(15, 4)[0], 255);
  EXPECT_EQ(scene.at(1, 8)[0], 255);

  view->directRenderOutputPoint(ZaGePoint3d(16.4, 2.6, 0), rgb(0, 0, 255));
  EXPECT_EQ(scene.count(0, 0, 255), 1);
  EXPECT_EQ(scene.at(16, 7)[2], 0);

  // Red and green in scan line 0, blue and yellow in scan line 1.
  ZaSmartPtr<ZaGiRasterImage> image = image24(2, {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF});
  const ZaGePoint3d corners[4] = {{14, 1, 0}, {18, 1, 0}, {18, 5, 0}, {14, 5, 0}};
  view->directRenderOutputImage(corners, image.get(), false, 50, 50, 0);
  // Texel positions round to the nearest: the pixels of corner 0 and the
  // next column and row show the four texels.
  auto same = [&](std::uint32_t x, std::uint32_t y, std::uint32_t color) {
    const std::uint8_t* p = scene.at(x, 9 - y);
    return (p[2] | p[1] << 8 | p[0] << 16) == std::int32_t(color);
  };
  EXPECT_TRUE(same(14, 1, 0x0000FF));
  EXPECT_TRUE(same(16, 1, 0x00FF00));
  EXPECT_TRUE(same(14, 2, 0xFF0000));
  EXPECT_TRUE(same(16, 2, 0x00FFFF));
  EXPECT_TRUE(same(18, 1, 0x0000FF)) << "u = 1 wraps to the first texel";
  EXPECT_FALSE(scene.bitmap->hasTexture()) << "the texture is let go";
}

// Triangles drawn while the view holds a texture take its texels. A
// one-bit image shows the current colour where its bits are set; its
// background is the device's, left unchanged when transparency is asked.
TEST(ExBitmapModule, TexturedTrianglesAndOneBitImages) {
  const struct {
    const char* name;
    bool oneBit, transparency;
    std::uint8_t left[3], right[3];  // blue, green, red
  } cases[] = {
      {"one bit, transparent", true, true, {255, 255, 255}, {0, 0, 255}},
      {"one bit, opaque", true, false, {0, 0, 0}, {0, 0, 255}},
      {"24 bits", false, false, {0, 0, 255}, {0, 255, 0}},
  };
  for (const auto& c : cases) {
    Scene scene({});
    ZaRasterImageImpl::Fields f;
    f.width = 2, f.height = 1, f.depth = 1, f.numColors = 2;
    f.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    f.rows = {0x40, 0, 0, 0};  // texel 1 set
    ZaSmartPtr<ZaGiRasterImage> bits = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(f));
    ZaSmartPtr<ZaGiRasterImage> colours = image24(2, {0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00});
    scene.device->update();
    auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
    ASSERT_TRUE(view);
    const ZaGePoint3d quad[4] = {{0, 0, 0}, {8, 0, 0}, {8, 4, 0}, {0, 4, 0}};
    const std::int32_t first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
    view->setColor(0xFF0000FF);
    view->setVertexData(4, quad);
    view->initTexture(ZaGePoint3d(0, 0, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 4, 0),
                      c.oneBit ? bits.get() : colours.get(), c.transparency, 50, 50, 0);
    view->triangleOut(first, nullptr);
    view->triangleOut(second, nullptr);
    view->uninitTexture();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(scene.at(1, 8)[k], c.left[k]) << c.name << " " << k;
      EXPECT_EQ(scene.at(6, 7)[k], c.right[k]) << c.name << " " << k;
    }
    EXPECT_EQ(scene.at(12, 7)[0], 255) << c.name;
  }
}

// Snapshots copy the device rectangle bottom row first, leave 0 where the
// rectangle leaves the device (or, through a view, its viewport), and keep
// nothing for an empty rectangle.
TEST(ExBitmapModule, SnapshotsCutTheDevicePicture) {
  Shape square;
  square.polygon = true, square.color = rgb(0, 0, 255);
  square.points = {{2, 4, 0}, {6, 4, 0}, {6, 8, 0}, {2, 8, 0}};  // cells 2-5, rows 4-7
  Scene scene({&square});
  scene.view->setViewport(ZaGsDCRect{0, 10, 10, 0});
  scene.view->setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
  scene.device->update();
  auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
  ASSERT_TRUE(view);
  // Device y runs down: rows 4 to 7 from the bottom are y 5 down to 2.
  const struct {
    const char* name;
    ZaGsDCRect rect;
    bool throughView;
    std::uint32_t width, height;
    int blue, black;
  } cases[] = {
      {"left half", {0, 10, 10, 0}, false, 10, 10, 16, 0},
      {"corners swapped", {10, 0, 0, 10}, false, 10, 10, 16, 0},
      {"past the left edge", {-4, 6, 4, 2}, false, 8, 4, 4 * 2, 4 * 4},
      {"past the viewport", {8, 10, 14, 0}, true, 6, 10, 0, 4 * 10},
      {"beyond the device", {18, 10, 24, 0}, false, 6, 10, 0, 4 * 10},
  };
  for (const auto& c : cases) {
    ZaSmartPtr<ZaGiRasterImage> shot;
    if (c.throughView) view->getSnapShot(shot, c.rect);
    else scene.bitmap->getSnapShot(shot, c.rect);
    ASSERT_TRUE(shot) << c.name;
    EXPECT_EQ(shot->pixelWidth(), c.width) << c.name;
    EXPECT_EQ(shot->pixelHeight(), c.height) << c.name;
    EXPECT_EQ(shot->colorDepth(), 24u) << c.name;
    EXPECT_EQ(shot->imageSource(), ZaGiRasterImage::kFromBitmapDevice) << c.name;
    int blue = 0, black = 0;
    for (std::uint32_t y = 0; y < c.height; ++y)
      for (std::uint32_t x = 0; x < c.width; ++x) {
        const std::uint8_t* p = shot->scanLines() + y * shot->scanLineSize() + 3 * x;
        blue += p[0] == 255 && p[1] == 0 && p[2] == 0;
        black += p[0] == 0 && p[1] == 0 && p[2] == 0;
      }
    EXPECT_EQ(blue, c.blue) << c.name;
    EXPECT_EQ(black, c.black) << c.name;
  }
  ZaSmartPtr<ZaGiRasterImage> shot;
  scene.bitmap->getSnapShot(shot, ZaGsDCRect{3, 3, 3, 8});
  EXPECT_FALSE(shot);
  // Rows keep the device's order: the square's lowest row is row 4.
  scene.bitmap->getSnapShot(shot, ZaGsDCRect{0, 10, 10, 0});
  EXPECT_EQ(shot->scanLines()[4 * shot->scanLineSize() + 3 * 2], 255);
  EXPECT_EQ(shot->scanLines()[3 * shot->scanLineSize() + 3 * 2 + 1], 255);
}

namespace zatest_ExBitmapModuleTest {
/// Inverts colours and counts its calls.
class CountingConverter : public ZaStaticRxObject<ZaColorConverterCallback> {
 public:
  mutable int calls = 0;
  std::uint32_t convert(std::uint32_t color) const override { return ++calls, ~color; }
  bool convertBackgroundColor() const override { return false; }
};
}  // namespace zatest_ExBitmapModuleTest

// The cache answers from its last four conversions, the most recently used
// kept longest; without a converter colours pass unchanged.
TEST(ExBitmapModule, ColourCacheKeepsTheLastFourConversions) {
  ZaColorConverterCallbackCaching cache;
  EXPECT_EQ(cache.convert(0x12345678), 0x12345678u);
  CountingConverter converter;
  cache.setConverter(&converter);
  for (std::uint32_t c : {1u, 2u, 3u, 4u}) EXPECT_EQ(cache.convert(c), ~c);
  EXPECT_EQ(cache.convert(1), ~1u);
  EXPECT_EQ(converter.calls, 4) << "1 was still cached";
  cache.convert(5);  // evicts 2, the least recently used
  EXPECT_EQ(converter.calls, 5);
  for (std::uint32_t c : {1u, 3u, 4u, 5u}) cache.convert(c);
  EXPECT_EQ(converter.calls, 5);
  EXPECT_EQ(cache.convert(2), ~2u);
  EXPECT_EQ(converter.calls, 6);
  cache.setConverter(&converter);  // emptied
  cache.convert(5);
  EXPECT_EQ(converter.calls, 7);
}

// Shaded modes draw as wireframe; hidden-line mode stays only on a device
// that removes hidden lines itself.
TEST(ExBitmapModule, RenderModesTheViewCanDraw) {
  Scene scene({});
  const struct {
    int asked;
    bool softwareHLR;
    int kept;
  } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 1}, {2, true, 2}, {3, true, 1}, {4, false, 1}, {6, true, 1}};
  for (const auto& c : cases) {
    scene.bitmap->setSoftwareHLR(c.softwareHLR);
    scene.view->setRenderMode(c.asked);
    EXPECT_EQ(scene.view->renderMode(), c.kept) << c.asked << " " << c.softwareHLR;
  }
}

// Catches hidden-line mode drawing lines that a face in front covers, or
// hiding lines behind the viewer's side of a face: a red line at y 5.5
// under a triangle spanning x 7.5 to 12.5 there, the triangle nearer the
// viewer or farther.
TEST(ExBitmapModule, HiddenLineModeDropsCoveredLines) {
  const auto redAt = [](const Scene& scene, std::uint32_t x) {
    const std::uint8_t* p = scene.at(x, 5);
    return p[2] == 255 && p[1] == 0 && p[0] == 0;
  };
  for (double z : {1.0, -1.0}) {
    SCOPED_TRACE(z);
    Shape line;
    line.points = {{-1, 5.5, 0}, {21, 5.5, 0}};
    Faces face;
    face.points = {{5, 2, z}, {15, 2, z}, {10, 9, z}};
    Scene scene({&line, &face});
    ScopedRxClass<ZaGiHLRemover> remover;
    ScopedRxClass<ZaGiHlrResults> results;
    scene.bitmap->setSoftwareHLR(true);
    scene.view->setRenderMode(2);
    scene.device->update();
    for (std::uint32_t x : {9u, 10u}) EXPECT_EQ(redAt(scene, x), z < 0) << x;
    for (std::uint32_t x : {2u, 17u}) EXPECT_TRUE(redAt(scene, x)) << x;
    // The face itself is never filled: the pixel below its apex stays white.
    const std::uint8_t* inside = scene.at(10, 3);
    EXPECT_EQ(inside[0] + inside[1] + inside[2], 3 * 255);
  }
}

// Face lists from files may lie: counts past the list, the least integer
// as a hole count and indices past the vertices draw what is sound and
// never read beyond the list. (The lists go to the view straight: the
// vectorizer's transform reads them first.)
TEST(ExBitmapModule, ShellsSurviveBrokenFaceLists) {
  const struct {
    std::vector<std::int32_t> list;
    bool drawn;
  } cases[] = {{{3, 0, 1, 2}, true},         {{3, 0, 1, 2, INT32_MIN, 0, 1}, true}, {{INT32_MIN, 0, 1, 2}, false},
               {{3, 0, 1, 2, INT32_MAX, 0}, true}, {{3, 0, 7, 2, -2, 0}, false},     {{4, 0, 1, 2}, false}};
  const ZaGePoint3d points[3] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
  const ZaCmEntityColor colors[3] = {rgb(0, 255, 0), rgb(0, 255, 0), rgb(0, 255, 0)};
  for (bool coloured : {false, true})
    for (const auto& c : cases) {
      Scene scene({});
      scene.device->update();
      auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
      ASSERT_TRUE(view);
      view->subEntityTraits().setFillType(kZaGiFillAlways);
      view->setColor(0xFFFF0000);
      ZaGiVertexData vertexData;
      if (coloured) vertexData.setTrueColors(colors);
      view->shellProc(3, points, std::int32_t(c.list.size()), c.list.data(), nullptr, nullptr, &vertexData);
      const int drawn = scene.count(0, 0, 255) + scene.count(0, 255, 0);
      EXPECT_EQ(drawn + scene.count(255, 255, 255), 200);
      EXPECT_EQ(drawn > 0, c.drawn) << coloured << " " << c.list.size();
    }
}

// Points far beyond the device's integer range still draw what crosses it.
TEST(ExBitmapModule, LinesFromFarOffTheDevice) {
  Shape line;
  line.points = {{-1e20, 5.5, 0}, {1e20, 5.5, 0}};
  Scene scene({&line});
  scene.device->update();
  EXPECT_EQ(scene.count(255, 0, 0), 20);
}

// Perspective views clip before the eye: a line running from the target
// plane past the eye (at z 10) goes down off the device instead of folding
// back up over it. Clipped parallel views keep their picture and drop
// what lies beyond the planes.
TEST(ExBitmapModule, PerspectiveAndClippedViewsClipInEyeSpace) {
  {
    Shape line;
    line.points = {{10, 2, 0}, {10, 2, 30}};
    Scene scene({&line});
    scene.view->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10, ZaGsView::kPerspective);
    scene.device->update();
    for (std::uint32_t y = 0; y < 3; ++y) EXPECT_EQ(scene.at(10, y)[0], 0) << y;
    EXPECT_EQ(scene.count(255, 0, 0), 3) << "nothing above the line's foot";
  }
  Shape near, far;
  near.polygon = far.polygon = true, near.color = far.color = rgb(0, 0, 255);
  near.points = {{2, 4, 0}, {6, 4, 0}, {6, 8, 0}, {2, 8, 0}};
  far.points = {{12, 4, 5}, {16, 4, 5}, {16, 8, 5}, {12, 8, 5}};
  for (double front : {100.0, 1.0}) {
    Scene scene({&near, &far});
    auto* view = dynamic_cast<ZaGsViewImpl*>(scene.view.get());
    ASSERT_TRUE(view);
    view->setFrontClip(front);
    view->setEnableFrontClip(true);
    view->setBackClip(-100);
    view->setEnableBackClip(true);
    scene.device->update();
    EXPECT_EQ(scene.count(0, 0, 255), front > 5 ? 32 : 16) << front;
    EXPECT_EQ(scene.at(3, 5)[0], 255) << front;
  }
}

// Thin lines are smoothed only in 2D and only when both the context and
// the view switch bit 0 of their anti-aliasing mode on; a view starts
// with it on.
TEST(ExBitmapModule, AntiAliasingNeedsTheContextTheViewAnd2D) {
  const struct {
    std::uint32_t context, view;
    int mode;
    bool smoothed;
  } cases[] = {{1, 3, 0, true}, {1, 1, 0, true}, {3, 2, 0, false}, {0, 3, 0, false}, {1, 0, 0, false},
               {1, 3, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.context << " " << c.view << " " << c.mode);
    Shape line;
    line.points = {{0.5, 1.2, 0}, {19.5, 8.7, 0}};
    Scene scene({&line});
    auto* view = dynamic_cast<ZaGsViewImpl*>(scene.view.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->antiAliasingMode(), 3u);
    scene.context.smoothing = c.context;
    view->enableAntiAliasing(c.view);
    scene.view->setRenderMode(c.mode);
    scene.device->update();
    // Smoothing leaves shades between the line's red and the white ground.
    const int pure = scene.count(255, 0, 0) + scene.count(255, 255, 255);
    EXPECT_EQ(pure < 200, c.smoothed);
  }
  // A new mode invalidates the view, the same one does not.
  Scene scene({});
  scene.device->update();
  auto* view = dynamic_cast<ZaGsViewImpl*>(scene.view.get());
  ASSERT_TRUE(view && view->isValid());
  view->enableAntiAliasing(3);
  EXPECT_TRUE(view->isValid());
  view->enableAntiAliasing(2);
  EXPECT_FALSE(view->isValid());
}

namespace zatest_ExBitmapModuleTest {
/// Viewport properties whose background fills the device green through
/// the direct render output and draws a red line through the vectorizer
/// at eye depth 5, beyond a front clip at 1; they note how they are asked.
class GreenBackground : public ZaGsProperties {
 public:
  ZA_DECLARE_MEMBERS(GreenBackground);
  static inline int updates = 0, displays = 0;
  static inline std::uint32_t updateMask = 0, displayMask = 0, drawFlags = 0;
  void update(const ZaGiDrawable*, ZaGsViewImpl*, std::uint32_t mask) override { ++updates, updateMask = mask; }
  void display(ZaGsBaseVectorizer& vectorizer, ZaGsPropertiesDirectRenderOutput* output,
               std::uint32_t mask) override {
    ++displays, displayMask = mask, drawFlags = vectorizer.subEntityTraits().drawFlags();
    ASSERT_TRUE(output && (output->directRenderOutputFlags() & ZaGsPropertiesDirectRenderOutput::kPolygonFlat));
    const ZaGePoint3d corners[4] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    output->directRenderOutputPolygoneFlat(4, corners, rgb(0, 255, 0));
    vectorizer.subEntityTraits().setTrueColor(rgb(255, 0, 0));
    const ZaGePoint3d line[2] = {{-9.5, 2.5, 5}, {9.5, 2.5, 5}};  // cell row 7
    vectorizer.polylineEye(2, line);
  }
};
ZA_DEFINE_MEMBERS_EX(GreenBackground, ZaGsProperties, L"ZaGsViewportProperties", ::zaRxNewObject<GreenBackground>)

/// The class registered under the name of the graphics system's viewport
/// properties, beside its base when the graphics module is not loaded.
struct GreenBackgroundClass {
  bool base = !ZaGsProperties::desc();
  GreenBackgroundClass() {
    if (base) ZaGsProperties::rxInit();
    GreenBackground::rxInit();
  }
  ~GreenBackgroundClass() {
    GreenBackground::rxUninit();
    if (base) ZaGsProperties::rxUninit();
  }
};
}  // namespace zatest_ExBitmapModuleTest

namespace zatest_ExBitmapModuleTest {
/// Turns red into blue, alpha kept; background colours stay.
class RedToBlue : public ZaStaticRxObject<ZaColorConverterCallback> {
 public:
  std::uint32_t convert(std::uint32_t color) const override {
    return (color & 0xFFFFFF) == 0x0000FF ? (color & 0xFF000000) | 0xFF0000 : color;
  }
  bool convertBackgroundColor() const override { return false; }
};
}  // namespace zatest_ExBitmapModuleTest

// In 2D the view leaves the viewport properties to the graphics system;
// in the 3D modes it draws them before the drawables, marked with draw
// flag 0x80 (so a converter that leaves backgrounds alone leaves their
// colours too), and (in a clipped view) past the clipping planes. The
// view's traits and conveyor are as before afterwards.
TEST(ExBitmapModule, ShadedModesDrawTheViewportBackground) {
  const struct {
    int mode;
    bool frontClipped, converted, drawn;
  } cases[] = {{0, false, false, false}, {1, false, false, true}, {4, false, false, true},
               {1, true, false, true},   {1, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.frontClipped << " " << c.converted);
    Shape line;
    line.points = {{0.5, 1.5, 0}, {19.5, 1.5, 0}};  // cell row 1
    RedToBlue converter;  // outlives the device that holds it
    Scene scene({&line});
    GreenBackgroundClass registered;
    GreenBackground::updates = GreenBackground::displays = 0;
    if (c.converted) ZaRxDictionaryPtr(scene.device->properties())->putAt(ZaString(L"ColorConverter"), &converter);
    auto* view = dynamic_cast<ZaGsBitmapVectorizeView*>(scene.view.get());
    ASSERT_TRUE(view);
    view->setBackground(reinterpret_cast<ZaDbStub*>(std::uintptr_t(16)));
    view->setFrontClip(1.0);
    view->setEnableFrontClip(c.frontClipped);
    view->setRenderMode(c.mode);
    scene.device->update();
    EXPECT_EQ(GreenBackground::updates, 1);
    EXPECT_EQ(GreenBackground::updateMask, 3u);
    EXPECT_EQ(GreenBackground::displays, c.drawn ? 1 : 0);
    // The drawables come after the background, converted when asked.
    EXPECT_EQ(scene.at(10, 1)[c.converted ? 0 : 2], 255);
    EXPECT_EQ(scene.at(10, 1)[1], 0);
    if (!c.drawn) {
      EXPECT_EQ(scene.count(255, 255, 255), 181);
      continue;
    }
    EXPECT_EQ(GreenBackground::displayMask, 3u);
    EXPECT_EQ(GreenBackground::drawFlags & 0x80, 0x80u);
    EXPECT_EQ(view->subEntityTraits().drawFlags() & 0x80, 0u);
    // Each line covers 19 cells of its row (the last end falls off the device).
    EXPECT_EQ(scene.count(0, 255, 0), 162);
    EXPECT_EQ(scene.count(255, 0, 0), c.converted ? 19 : 38);
    EXPECT_EQ(scene.at(10, 7)[2], 255) << "the background's own line, red and not clipped";
    EXPECT_EQ(scene.at(10, 7)[1], 0);
  }
}
