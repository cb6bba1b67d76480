// Previews of a drawing and of its layouts: the drawing's BMP handed out
// (a PNG made BMP once), a layout's preview as bytes and as a raster image,
// and the layout preview that DWG and DXF files up to 2010 carry as an
// xrecord of 127-byte chunks, taken back as a PNG after a read.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "PreviewTestImages.h"
#include "RxRasterServicesModule.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbLayout.h"
#include "ZaDbPlotSettings.h"
#include "ZaDbXrecord.h"
#include "ZaDwgSaveAs.h"
#include "ZaMemoryStream.h"
#include "ZaResBuf.h"
#include "ZaTestTable.h"

namespace zatest_ZaDbLayoutPreviewTest {
using namespace zatest_preview_images;

/// Layouts of their own class and the raster services the conversions
/// load by name.
struct PreviewRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  PreviewRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ExRasterModule>::createModule(L"RxRasterServices"), false);
  }
  ~PreviewRuntime() { zarxDynamicLinker()->unloadModule(L"RxRasterServices"); }
};

Bytes pngOfHandMade() {
  ZaThumbnailImage image;
  image.bmp = handMadeDib();
  EXPECT_TRUE(image.convBmpToPng());
  return image.png;
}

ZaSmartPtr<ZaDbLayout> paperLayout(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  return ZaDbLayout::cast(space->getLayoutId().safeOpenObject(mode).get());
}

/// The sizes of the binary chunks of the layout's preview xrecord; empty
/// without one.
std::vector<std::size_t> previewChunks(ZaDbLayout* layout, Bytes* bytes = nullptr) {
  std::vector<std::size_t> sizes;
  if (layout->extensionDictionary().isNull()) return sizes;
  auto dict = ZaDbDictionary::cast(layout->extensionDictionary().safeOpenObject().get());
  const ZaDbObjectId id = dict ? dict->getAt(L"ADSK_XREC_LAYOUTTHUMBNAIL") : ZaDbObjectId();
  auto xrecord = id.isNull() ? ZaSmartPtr<ZaDbXrecord>() : ZaDbXrecord::cast(id.safeOpenObject().get());
  if (!xrecord) return sizes;
  for (ZaSmartPtr<ZaResBuf> rb = xrecord->rbChain(); rb; rb = rb->next()) {
    if (rb->restype() != 310) continue;
    const ZaBinaryData& chunk = rb->getBinaryChunk();
    sizes.push_back(chunk.length());
    if (bytes) bytes->insert(bytes->end(), chunk.asArrayPtr(), chunk.asArrayPtr() + chunk.length());
  }
  return sizes;
}

/// Composes the paper layout of `db` after a read of a `version` file.
void composePaperLayout(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbLayout> layout = paperLayout(db, ZaDb::kForWrite);
  ZaDbSystemInternals::getImpl(layout.get())->composeForLoad(layout.get(), ZaDb::kDwg, version, nullptr);
}

std::string dxfOf(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

std::string dwgOf(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db, version, out, nullptr, 7);
  return std::string(out.begin(), out.end());
}

}  // namespace zatest_ZaDbLayoutPreviewTest
using namespace zatest_ZaDbLayoutPreviewTest;

// Catches a PNG preview handed out as it is, converted on every call, or
// its BMP not owned by the database; and a set BMP without the zero
// header or dropping the PNG.
TEST(DatabasePreview, ThumbnailBitmapIsTheBmpOfThePreview) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaThumbnailImage& preview = ZaDbDatabaseImpl::getImpl(db.get())->thumbnail();
  std::size_t size = 9;
  EXPECT_EQ(db->thumbnailBitmap(size), nullptr);
  EXPECT_EQ(size, 0u);
  preview.png = pngOfHandMade();
  const void* first = db->thumbnailBitmap(size);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(preview.hasPng());
  ZaThumbnailImage asPng;
  asPng.bmp = Bytes(static_cast<const std::uint8_t*>(first), static_cast<const std::uint8_t*>(first) + size);
  ASSERT_TRUE(asPng.convBmpToPng());
  EXPECT_EQ(pngPixels(asPng.png), handMadePixels());
  std::size_t again = 0;
  EXPECT_EQ(db->thumbnailBitmap(again), first);
  EXPECT_EQ(again, size);

  preview.png = {7, 7};
  const Bytes bmp = {40, 0, 0, 0, 1};
  db->setThumbnailBitmap(bmp.data(), bmp.size());
  EXPECT_EQ(preview.bmp, bmp);
  EXPECT_EQ(preview.header, Bytes(80, 0));
  EXPECT_EQ(preview.png, Bytes({7, 7}));
  db->setRetainOriginalThumbnailBitmap(true);
  EXPECT_TRUE(db->retainOriginalThumbnailBitmap());
  db->setRetainOriginalThumbnailBitmap(false);
  EXPECT_FALSE(db->retainOriginalThumbnailBitmap());
}

// Catches the accessors working on a layout not open for them, bytes
// stored in the wrong form and an image not stored as PNG: bytes and
// images go in and come out of the layout's preview.
TEST(LayoutPreview, AccessorsOfTheLayoutPreview) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  std::size_t size = 5;
  {
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForRead);
    EXPECT_EQ(layout->thumbnailBitmap(size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(layout->getPreviewImage().isNull());
    const Bytes dib = handMadeDib();
    EXPECT_THROW(layout->setThumbnailBitmap(dib.data(), dib.size()), ZaError);
  }
  ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
  Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes dib = handMadeDib();
  file.insert(file.end(), dib.begin(), dib.end());
  layout->setThumbnailBitmap(file.data(), file.size());
  const auto* bytes = static_cast<const std::uint8_t*>(layout->thumbnailBitmap(size));
  ASSERT_EQ(size, dib.size());
  EXPECT_TRUE(std::memcmp(bytes, dib.data(), size) == 0);
  ZaSmartPtr<ZaGiRasterImage> image = layout->getPreviewImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelWidth(), 3u);
  EXPECT_EQ(image->pixelHeight(), 2u);
  ZaSmartPtr<ZaDbLayout> model = ZaDbLayout::cast(
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get())->getLayoutId().safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(model->setPreviewImage(image.get()));
  bytes = static_cast<const std::uint8_t*>(model->thumbnailBitmap(size));
  EXPECT_EQ(pngPixels(Bytes(bytes, bytes + size)), handMadePixels());
}

// Catches chunks of another length, a last chunk padded or dropped, and
// files after 2010 given the xrecord: a BMP preview becomes 127-byte
// chunks and the rest.
TEST(LayoutPreview, SavedUpTo2010AsChunksOf127Bytes) {
  PreviewRuntime rt;
  const struct {
    std::size_t size;
    ZaDb::DwgVersion version;
    std::vector<std::size_t> chunks;
  } cases[] = {{300, ZaDb::kDHL_1024, {127, 127, 46}},
               {254, ZaDb::kDHL_1024, {127, 127}},
               {1, ZaDb::kDHL_1015, {1}},
               {300, ZaDb::kDHL_1027, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize();
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
    Bytes bmp(c.size);
    for (std::size_t i = 0; i < bmp.size(); ++i) bmp[i] = std::uint8_t(i % 200 + 1);
    layout->setThumbnailBitmap(bmp.data(), bmp.size());
    ZaDbSystemInternals::getImpl(layout.get())->decomposeForSave(layout.get(), ZaDb::kDwg, c.version);
    Bytes written;
    EXPECT_EQ(previewChunks(layout.get(), &written), c.chunks);
    if (!c.chunks.empty()) {
      EXPECT_EQ(written, bmp);
    }
  }
}

// Catches a preview lost on the way through a file, an xrecord left in
// the drawing after the save, one left after the read takes it back, and
// pixels changed: a PNG preview saved as 2010 DWG and DXF is read back as
// the chunks of its BMP and composed into the same picture as PNG.
TEST(LayoutPreview, SurvivesDwgAndDxfOf2010) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
    const Bytes png = pngOfHandMade();
    layout->setThumbnailBitmap(png.data(), png.size());
  }
  const std::string dwg = dwgOf(db.get(), ZaDb::kDHL_1024);
  const std::string dxf = dxfOf(db.get(), ZaDb::kDHL_1024);
  EXPECT_TRUE(previewChunks(paperLayout(db.get(), ZaDb::kForRead).get()).empty());
  for (const bool asDwg : {true, false}) {
    SCOPED_TRACE(asDwg ? "DWG" : "DXF");
    std::optional<DwgDrawing> fromDwg;
    ZaSmartPtr<ZaDbDatabase> read = ZaDbDatabase::createObject();
    if (asDwg) read = fromDwg.emplace(dwg).db;
    else readDrawing(read.get(), dxf);
    // The PNG went as a 24-bit bitmap: 40 + 2 x 12 bytes, one chunk.
    ZaThumbnailImage chunked;
    EXPECT_EQ(previewChunks(paperLayout(read.get(), ZaDb::kForRead).get(), &chunked.bmp),
              std::vector<std::size_t>({64}));
    ASSERT_TRUE(chunked.convBmpToPng());
    EXPECT_EQ(pngPixels(chunked.png), handMadePixels());
    composePaperLayout(read.get(), ZaDb::kDHL_1024);
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(read.get(), ZaDb::kForRead);
    EXPECT_TRUE(previewChunks(layout.get()).empty());
    EXPECT_TRUE(layout->extensionDictionary().isNull());
    std::size_t size = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(layout->thumbnailBitmap(size));
    EXPECT_EQ(pngPixels(Bytes(bytes, bytes + size)), handMadePixels());
  }
}

// Catches a damaged xrecord taken as a preview or erased: its BMP does not
// convert, the preview keeps no BMP and the xrecord stays.
TEST(LayoutPreview, AnXrecordThatDoesNotConvertStays) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
    const Bytes damaged(10, 40);
    layout->setThumbnailBitmap(damaged.data(), damaged.size());
    ZaDbSystemInternals::getImpl(layout.get())->decomposeForSave(layout.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  }
  ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
  layout->setThumbnailBitmap(Bytes{1}.data(), 1);
  ZaDbSystemInternals::getImpl(layout.get())->composeForLoad(layout.get(), ZaDb::kDwg, ZaDb::kDHL_1024, nullptr);
  EXPECT_EQ(previewChunks(layout.get()), std::vector<std::size_t>({10}));
  std::size_t size = 0;
  EXPECT_EQ(layout->thumbnailBitmap(size), nullptr);
}
