// The preview a save stores: the drawing's thumbnail, asked for by the
// save, as PNG in DWG files from 2013 on and as BMP before (converted
// through the raster services), in the preview section of every paged
// version and the image of R13 to R2000 files; read back by a load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gi/vectorizer/GiModule.h"
#include "gs/GsBaseModule.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/geodata/ZaDbGeoDataMarker.h"

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "PreviewTestImages.h"
#include "raster/RxRasterServicesModule.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDwgPreviewSaveTest {
namespace fs = std::filesystem;
using namespace zatest_preview_images;

/// The I/O module's services (the runtime registers the classes) and the
/// raster services the conversions load by name.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct PreviewRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
  PreviewRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ExRasterModule>::createModule(L"RxRasterServices"), false);
  }
  ~PreviewRuntime() {
    zarxDynamicLinker()->unloadModule(L"RxRasterServices");
    zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
  }
};

ZaSmartPtr<ZaDbDatabase> drawingWithPreview(const ZaThumbnailImage& preview) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->thumbnail() = preview;
  return db;
}

std::string save(ZaDbDatabase* db, int type, ZaDb::DwgVersion version, bool preview) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), type, version, 16, preview);
  std::string out(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

/// The preview a load of `bytes` reads.
ZaThumbnailImage loadedPreview(const std::string& bytes) {
  DwgDrawing read(bytes);
  return ZaDbDatabaseImpl::getImpl(read.db.get())->thumbnail();
}

/// Each image the preview directory at the start sentinel in `file` lists
/// lies at the file offset it gives (a plain page holds it unchanged).
void expectFileOffsets(const std::string& file, const ZaThumbnailImage& image) {
  const std::string sentinel(reinterpret_cast<const char*>(ZaDwgSentinels::kPreviewStart), 16);
  const std::size_t at = file.find(sentinel);
  ASSERT_NE(at, std::string::npos);
  const auto* p = reinterpret_cast<const std::uint8_t*>(file.data()) + at + 20;
  const int count = p[0];
  ASSERT_EQ(count, image.getNumEntries());
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* entry = p + 1 + 9 * i;
    const std::uint32_t start = get32(entry + 1), size = get32(entry + 5);
    const Bytes& part = entry[0] == 1 ? image.header : entry[0] == 2 ? image.bmp : image.png;
    ASSERT_LE(std::uint64_t(start) + size, file.size());
    EXPECT_TRUE(std::memcmp(file.data() + start, part.data(), size) == 0) << "entry " << int(entry[0]);
  }
}

/// An 8-bit image with a palette of 256 entries (entry i: i, 255 - i, 7,
/// 0) whose pixel (x, y) is index x + y, rows of the width padded to four.
class PaletteImage : public ZaGiRasterImage {
 public:
  void setSize(std::uint32_t w, std::uint32_t h) { m_w = w, m_h = h; }
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return 8; }
  std::uint32_t numColors() const override { return 256; }
  std::uint32_t color(std::uint32_t i) const override { return i | (255 - i) << 8 | 7u << 16; }
  std::uint32_t paletteDataSize() const override { return 1024; }
  void paletteData(std::uint8_t* bytes) const override {
    for (std::uint32_t i = 0; i < 256; ++i) bytes[4 * i] = std::uint8_t(i), bytes[4 * i + 1] = std::uint8_t(255 - i),
                                             bytes[4 * i + 2] = 7, bytes[4 * i + 3] = 0;
  }
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    const std::uint32_t line = scanLineSize();
    for (std::uint32_t y = first; y < first + count; ++y)
      for (std::uint32_t x = 0; x < line; ++x) bytes[(y - first) * line + x] = x < m_w ? std::uint8_t(x + y) : 0;
  }
  PixelFormatInfo pixelFormat() const override { return PixelFormatInfo{}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w = 0, m_h = 0;
};

/// A bitmap device that, on update, offers the image of its size under
/// "RasterImage" and notes what it was asked.
class PreviewDevice : public ZaGsBaseVectorizeDevice {
 public:
  ZaRxDictionaryPtr props = zarxCreateRxDictionary();
  std::uint32_t bitsAsked = 0;
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(props.get()); }
  void update(ZaGsDCRect* rect) override {
    ZaGsBaseVectorizeDevice::update(rect);
    if (props->has(L"BitPerPixel")) bitsAsked = ZaRxVariantValue(props->getAt(L"BitPerPixel").get())->getUInt32();
    ZaGsDCRect size;
    getSize(size);
    ZaSmartPtr<PaletteImage> image = ZaRxObjectImpl<PaletteImage>::createObject();
    image->setSize(std::uint32_t(size.m_maxX - size.m_minX), std::uint32_t(size.m_minY - size.m_maxY));
    props->putAt(L"RasterImage", image.get());
  }
};

class PreviewView : public ZaGsBaseVectorizeViewJoin<ZaGsBaseVectorizer> {};

class PreviewModule : public ZaGsBaseModule {
 protected:
  ZaRxObjectPtr createDeviceObject() override {
    return ZaRxObjectPtr(ZaRxObjectImpl<PreviewDevice, ZaGsDevice>::createObject().get());
  }
  ZaSmartPtr<ZaGsView> createViewObject() override { return ZaRxObjectImpl<PreviewView, ZaGsView>::createObject(); }
};

/// A host whose thumbnails are 100 x 60 pixels, drawn by the module's
/// device.
class DeviceHost : public ZaDbHostAppServices {
 public:
  ZaGsBaseModule* module = nullptr;
  ZaSmartPtr<PreviewDevice> last;
  std::uint32_t flagsAsked = 0;
  void getThumbSize(std::uint32_t& w, std::uint32_t& h) const override { w = 100, h = 60; }
  ZaSmartPtr<ZaGsDevice> gsBitmapDevice(ZaRxObject*, ZaRxObject*, std::uint32_t flags) override {
    flagsAsked = flags;
    ZaSmartPtr<ZaGsDevice> device = module->createDevice();
    last = ZaSmartPtr<PreviewDevice>(dynamic_cast<PreviewDevice*>(device.get()));
    return device;
  }
};

struct VersionCase {
  ZaDb::DwgVersion version;
  bool png;
  bool plainPage;
};

}  // namespace zatest_ZaDwgPreviewSaveTest
namespace zatest_ZaDwgPreviewSaveTest {

// Catches saves without the preview section, images at offsets that are
// not where they lie in the file, the wrong form for the version and
// pixels changed by the conversion: a drawing with a hand-made 8-bit BMP
// preview saved (made fresh) as each version with a preview asked for
// loads again with the same pixels, as PNG from 2013 on.
TEST(DwgPreviewSave, EveryVersionCarriesThePreview) {
  PreviewRuntime rt;
  const VersionCase cases[] = {
      {ZaDb::kDHL_1012, false, true}, {ZaDb::kDHL_1014, false, true}, {ZaDb::kDHL_1015, false, true},
      {ZaDb::kDHL_1800, false, true}, {ZaDb::kDHL_1021, false, false}, {ZaDb::kDHL_1024, false, true},
      {ZaDb::kDHL_1027, true, true},  {ZaDb::kDHL_1032, true, true},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaThumbnailImage preview;
    preview.header.assign(80, 0);
    preview.bmp = handMadeDib();
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(preview);
    const std::string file = save(db.get(), ZaDb::kDwg, c.version, true);
    const ZaThumbnailImage read = loadedPreview(file);
    EXPECT_EQ(read.hasPng(), c.png);
    EXPECT_EQ(read.hasBmp(), !c.png);
    EXPECT_EQ(read.header, preview.header);
    if (!c.png) {
      EXPECT_EQ(read.bmp, preview.bmp);
    }
    EXPECT_EQ(pixelsOf(read), handMadePixels());
    if (c.plainPage) expectFileOffsets(file, read);
  }
}

// Catches the thumbnail flag ignored and a PNG preview stored where the
// file holds only bitmaps: without the flag the file's preview is empty;
// a PNG preview saved as R2000 comes back as a bitmap of the PNG's own
// depth (8 bits: the PNG keeps the hand-made palette) and the same pixels; R12 files and DXF files up to R14 get none, R2000 DXF files the
// bitmap.
TEST(DwgPreviewSave, FlagAndFormsOfTheSave) {
  PreviewRuntime rt;
  ZaThumbnailImage bmpOnly;
  bmpOnly.bmp = handMadeDib();
  {
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(bmpOnly);
    const ZaThumbnailImage read = loadedPreview(save(db.get(), ZaDb::kDwg, ZaDb::kDHL_1032, false));
    EXPECT_EQ(read.getNumEntries(), 0);
  }
  {
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(bmpOnly);
    save(db.get(), ZaDb::kDwg, ZaDb::kDHL_1032, true);
    // The drawing keeps its preview in the form last saved.
    EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(db.get())->thumbnail().hasPng());
    const ZaThumbnailImage read = loadedPreview(save(db.get(), ZaDb::kDwg, ZaDb::kDHL_1015, true));
    ASSERT_TRUE(read.hasBmp());
    EXPECT_FALSE(read.hasPng());
    EXPECT_EQ(read.bmp[14], 8);
    EXPECT_EQ(pixelsOf(read), handMadePixels());
  }
  {
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(bmpOnly);
    EXPECT_NO_THROW(save(db.get(), ZaDb::kDwg, ZaDb::kDHL_1009, true));
  }
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015}) {
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(bmpOnly);
    const std::string dxf = save(db.get(), ZaDb::kDxf, version, true);
    EXPECT_EQ(dxf.find("THUMBNAILIMAGE") != std::string::npos, version == ZaDb::kDHL_1015);
    if (version != ZaDb::kDHL_1015) continue;
    DwgDrawing read(dxf);
    EXPECT_EQ(pixelsOf(ZaDbDatabaseImpl::getImpl(read.db.get())->thumbnail()), handMadePixels());
  }
}

// Catches a held preview lost when the host renders none, and the kept
// original replaced: without a bitmap device every form stays as it is,
// the PNG included; a drawing that keeps its original likewise.
TEST(DwgPreviewSave, ThumbnailWithoutDevice) {
  PreviewRuntime rt;
  for (bool retain : {false, true}) {
    SCOPED_TRACE(retain);
    ZaThumbnailImage held;
    held.bmp = handMadeDib();
    held.wmf = {0xD7, 0xCD, 0xC6};
    held.png = {0x89, 'P', 'N', 'G'};
    ZaSmartPtr<ZaDbDatabase> db = drawingWithPreview(held);
    ZaDbDatabaseImpl::getImpl(db.get())->setRetainOriginalThumbnailBitmap(retain);
    ZaThumbnailImage* got = zadbGetThumbnailImage(db.get());
    ASSERT_EQ(got, &ZaDbDatabaseImpl::getImpl(db.get())->thumbnail());
    EXPECT_EQ(got->bmp, held.bmp);
    EXPECT_EQ(got->wmf, held.wmf);
    EXPECT_EQ(got->png, held.png);
  }
}

// Corpus drawings keep their previews' pixels through saves that ask for
// one, in their own version and across the change of form at 2013.
TEST(DwgPreviewSave, CorpusPreviewsSurviveSaves) {
  PreviewRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2000.dwg", "example_2007.dwg", "example_2018.dwg"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    DwgDrawing drawing(dwgFileBytes(path));
    const std::vector<int> pixels = pixelsOf(ZaDbDatabaseImpl::getImpl(drawing.db.get())->thumbnail());
    ASSERT_FALSE(pixels.empty());
    for (ZaDb::DwgVersion version : {drawing.loader()->getDwgVer(nullptr), ZaDb::kDHL_1032, ZaDb::kDHL_1800}) {
      SCOPED_TRACE(int(version));
      const ZaThumbnailImage read = loadedPreview(save(drawing.db.get(), ZaDb::kDwg, version, true));
      EXPECT_EQ(read.hasPng(), version >= ZaDb::kDHL_1027);
      EXPECT_EQ(pixelsOf(read), pixels);
    }
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
}

// The host's bitmap device renders the preview: asked with flag 8, sized
// 100 x 60, white, 8 bits per pixel; its image becomes a bitmap of
// 40 + 1024 + 60 x 100 = 7064 bytes (rows as the image gives them), the
// header 80 zero bytes, and the PNG held goes.
TEST(DwgPreviewSave, ThumbnailFromTheHostsDevice) {
  PreviewRuntime rt;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDbPlotSettingsValidatorPE> validatorPE;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaGiContextForDbDatabase> context;
  ScopedRxClass<ZaGsLayoutHelper> helper;
  ScopedRxClass<ZaGsPaperLayoutHelper> paperHelper;
  ScopedRxClass<ZaGsModelLayoutHelper> modelHelper;
  ScopedRxClass<ZaDbGeoDataMarker> geoMarker;
  ScopedRxClass<ZaDbGeoDataChunks> geoChunks;
  ScopedRxClass<ZaDbGeoDataProvidersString> geoProviders;
  ZaRxStaticModule<PreviewModule> module{ZaString(L"TestPreviewGs")};
  ZaStaticRxObject<DeviceHost> host;
  host.module = &module;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaThumbnailImage& held = ZaDbDatabaseImpl::getImpl(db.get())->thumbnail();
  held.png = {0x89, 'P', 'N', 'G'};
  ZaThumbnailImage* got = zadbGetThumbnailImage(db.get());
  ASSERT_EQ(got, &held);
  EXPECT_EQ(host.flagsAsked, 8u);
  ASSERT_TRUE(host.last);
  EXPECT_EQ(host.last->bitsAsked, 8u);
  EXPECT_EQ(host.last->getBackgroundColor(), 0xFFFFFFu);
  EXPECT_FALSE(held.hasPng());
  EXPECT_EQ(held.header, Bytes(80, 0));
  ASSERT_EQ(held.bmp.size(), 7064u);
  const std::uint8_t* b = held.bmp.data();
  EXPECT_EQ(get32(b), 40u);
  EXPECT_EQ(get32(b + 4), 100u);
  EXPECT_EQ(get32(b + 8), 60u);
  EXPECT_EQ(b[12], 1);
  EXPECT_EQ(b[14], 8);
  EXPECT_EQ(get32(b + 16), 0u);
  EXPECT_EQ(get32(b + 40 + 4 * 9), 9u | 246u << 8 | 7u << 16);
  // Pixel (x, y) is index x + y; row y starts at 40 + 1024 + 100 y.
  EXPECT_EQ(b[1064 + 100 * 59 + 40], 99);
  EXPECT_EQ(b[1064 + 3], 3);
}

}  // namespace zatest_ZaDwgPreviewSaveTest
