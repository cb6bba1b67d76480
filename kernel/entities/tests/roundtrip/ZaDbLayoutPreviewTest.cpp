// Previews of a drawing and of its layouts: the drawing's BMP handed out
// (a PNG made BMP once), a layout's preview as bytes and as a raster image,
// the layout preview that DWG and DXF files up to 2010 carry as an xrecord
// of 127-byte chunks and later files as a PNG thumbnail record of the
// drawing's data storage, each taken back by the layout when it is read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "PreviewTestImages.h"
#include "raster/RxRasterServicesModule.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbLayoutPreviewTest {
using namespace zatest_preview_images;
namespace fs = std::filesystem;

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

/// A new drawing whose paper layout has `image` as its preview.
ZaSmartPtr<ZaDbDatabase> newDrawingWithPreview(const Bytes& image) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
  layout->setThumbnailBitmap(image.data(), image.size());
  return db;
}

/// A drawing read, with the bytes of a DWG read kept as long as it lives.
struct ReadBack {
  std::unique_ptr<DwgDrawing> dwg;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabase* get() const { return db.get(); }
};

/// `db` saved as a `version` DWG or DXF and read again.
ReadBack readBack(ZaDbDatabase* db, ZaDb::DwgVersion version, bool asDwg) {
  ReadBack read;
  if (asDwg) {
    read.dwg = std::make_unique<DwgDrawing>(dwgOf(db, version));
    read.db = read.dwg->db;
  } else {
    readDrawing(read.get(), dxfOf(db, version));
  }
  return read;
}

std::uint64_t handleOf(const ZaDbObject* object) { return std::uint64_t(object->objectId().getHandle()); }

/// The pixels of the layout's preview (its PNG, else its bitmap).
std::vector<int> previewPixels(ZaDbLayout* layout) {
  std::size_t size = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(layout->thumbnailBitmap(size));
  ZaThumbnailImage image;
  image.setImageData(bytes, size);
  return pixelsOf(image);
}

/// The hand-made bitmap with its top row's indices 1 2 3 turned 40 50 60.
Bytes otherDib() {
  Bytes dib = handMadeDib();
  const std::size_t top = dib.size() - 4;
  dib[top] = 40, dib[top + 1] = 50, dib[top + 2] = 60;
  return dib;
}

std::vector<int> otherPixels() {
  std::vector<int> rgb;
  for (int i : {40, 50, 60, 10, 20, 30}) rgb.insert(rgb.end(), {255 - i, i, (3 * i) & 0xFF});
  return rgb;
}

bool hasDecomposition(ZaDbDatabase* db) {
  auto nod = ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject().get());
  return nod && !nod->getAt(L"AcDsDecomposeData").isNull();
}

}  // namespace zatest_ZaDbLayoutPreviewTest
namespace zatest_ZaDbLayoutPreviewTest {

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

// Catches a preview lost on the way through a file or given in another
// form than the version's, an xrecord or a record left in the drawing by a
// save, a record left by the read that takes it back, and pixels changed:
// a PNG preview saved as 2010, 2013 and 2018 DWG and DXF is read back as
// the same picture; 2010 files carry the data storage's decomposition
// beside the xrecord.
TEST(LayoutPreview, SurvivesDwgAndDxfOfEachVersion) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawingWithPreview(pngOfHandMade());
  const struct {
    ZaDb::DwgVersion version;
    bool asDwg;
  } cases[] = {{ZaDb::kDHL_1024, true}, {ZaDb::kDHL_1024, false}, {ZaDb::kDHL_1027, true},
               {ZaDb::kDHL_1027, false}, {ZaDb::kDHL_1032, true}, {ZaDb::kDHL_1032, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const ReadBack read = readBack(db.get(), c.version, c.asDwg);
    EXPECT_TRUE(previewChunks(paperLayout(db.get(), ZaDb::kForRead).get()).empty());
    EXPECT_EQ(ZaDs::keptRecordCount(db.get()), 0u);
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(read.get(), ZaDb::kForRead);
    // The xrecord read stays (the layout's record, written as read, names
    // it): the PNG, which keeps the 8-bit palette of the hand-made bitmap,
    // went as an 8-bit bitmap, 40 + 1024 + 2 x 4 bytes, in 127-byte chunks.
    EXPECT_EQ(previewChunks(layout.get()),
              c.version == ZaDb::kDHL_1024 ? std::vector<std::size_t>({127, 127, 127, 127, 127, 127, 127, 127, 56})
                                           : std::vector<std::size_t>());
    EXPECT_TRUE(ZaDs::extractDsData(read.get(), ZaDs::kThumbnailRecord, handleOf(layout.get())).empty());
    EXPECT_EQ(previewPixels(layout.get()), handMadePixels());
    EXPECT_EQ(hasDecomposition(read.get()), c.version == ZaDb::kDHL_1024);
  }
}

// Catches a record of an earlier save or of the file read written again
// after the preview changed, and a preview lost between the forms: a
// preview changed after a 2018 save, or after a read of a 2018 file that is
// saved in its own version, written as read or written back with the DXF
// read's contents, is what the next save writes, and the picture goes from
// a 2013 DWG through a 2010 DXF into a 2018 DWG.
TEST(LayoutPreview, NextSavesAndRoundTripsKeepThePreview) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawingWithPreview(pngOfHandMade());
  readBack(db.get(), ZaDb::kDHL_1032, true);
  {
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
    const Bytes other = otherDib();
    layout->setThumbnailBitmap(other.data(), other.size());
  }
  for (const bool asDwg : {true, false}) {
    SCOPED_TRACE(asDwg ? "DWG" : "DXF");
    const ReadBack read = readBack(db.get(), ZaDb::kDHL_1032, asDwg);
    EXPECT_EQ(previewPixels(paperLayout(read.get(), ZaDb::kForRead).get()), otherPixels());
  }
  // Saved in the version of its file, a drawing read writes the preview
  // changed since.
  const ReadBack own = readBack(db.get(), ZaDb::kDHL_1032, true);
  {
    ZaSmartPtr<ZaDbLayout> layout = paperLayout(own.get(), ZaDb::kForWrite);
    const Bytes png = pngOfHandMade();
    layout->setThumbnailBitmap(png.data(), png.size());
  }
  std::vector<std::uint8_t> same;
  zadwgSaveAs(own.get(), ZaDb::kDHL_1032, same, own.dwg->loader(), 7);
  DwgDrawing sameRead(std::string(same.begin(), same.end()));
  EXPECT_EQ(previewPixels(paperLayout(sameRead.db.get(), ZaDb::kForRead).get()), handMadePixels());
  // Written as read (no conversion), unchanged and then changed.
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unchanged");
    if (changed) {
      const Bytes other = otherDib();
      paperLayout(sameRead.db.get(), ZaDb::kForWrite)->setThumbnailBitmap(other.data(), other.size());
    }
    std::vector<std::uint8_t> asRead;
    zadwgWritePaged(sameRead.db.get(), *sameRead.loader(), asRead, 7);
    DwgDrawing asReadBack(std::string(asRead.begin(), asRead.end()));
    EXPECT_EQ(previewPixels(paperLayout(asReadBack.db.get(), ZaDb::kForRead).get()),
              changed ? otherPixels() : handMadePixels());
  }
  // A DXF read written back with the contents of its read.
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(fromDxf.get(), dxfOf(db.get(), ZaDb::kDHL_1032));
  const Bytes png = pngOfHandMade();
  paperLayout(fromDxf.get(), ZaDb::kForWrite)->setThumbnailBitmap(png.data(), png.size());
  ZaSmartPtr<ZaDbDatabase> writtenBack = ZaDbDatabase::createObject();
  readDrawing(writtenBack.get(), writeBack(fromDxf.get(), *loader, ZaDb::kDxf));
  EXPECT_EQ(previewPixels(paperLayout(writtenBack.get(), ZaDb::kForRead).get()), handMadePixels());
  const ReadBack first = readBack(newDrawingWithPreview(pngOfHandMade()).get(), ZaDb::kDHL_1027, true);
  const ReadBack second = readBack(first.get(), ZaDb::kDHL_1024, false);
  const ReadBack third = readBack(second.get(), ZaDb::kDHL_1032, true);
  EXPECT_EQ(previewPixels(paperLayout(third.get(), ZaDb::kForRead).get()), handMadePixels());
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

// Catches a damaged record ending the read or taken as a preview: a
// record left in the file whose bytes lie past it gives no preview and
// stays; bytes that are no PNG are kept (saved again as they came) but
// give no image.
TEST(LayoutPreview, DamagedRecordGivesNoPreview) {
  PreviewRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbLayout> layout = paperLayout(db.get(), ZaDb::kForWrite);
  ZaDs::StoredRecord record;
  record.handle = handleOf(layout.get());
  record.type = ZaDs::kThumbnailRecord;
  record.locator = std::make_shared<ZaDs::DataInFileAsRecord>(10, 1000);
  ZaDs::keepLocatedRecords(db.get(), {record}, std::make_shared<const Bytes>(Bytes(16, 0x89)));
  ZaDbLayoutImpl::getImpl(layout.get())->composePreview(layout.get(), ZaDb::kDHL_1032, false);
  std::size_t size = 0;
  EXPECT_EQ(layout->thumbnailBitmap(size), nullptr);
  EXPECT_EQ(ZaDs::keptRecordCount(db.get()), 1u);
  record.locator.reset();
  record.data = {0x89, 'P', 'N', 'G', 0};
  ZaDs::keepRecords(db.get(), {record});
  ZaDbLayoutImpl::getImpl(layout.get())->composePreview(layout.get(), ZaDb::kDHL_1032, false);
  EXPECT_NE(layout->thumbnailBitmap(size), nullptr);
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(layout->getPreviewImage().isNull());
  layout.release();
  const ReadBack read = readBack(db.get(), ZaDb::kDHL_1032, false);
  layout = paperLayout(read.get(), ZaDb::kForRead);
  EXPECT_NE(layout->thumbnailBitmap(size), nullptr);
  EXPECT_EQ(size, 5u);
}


/// The thumbnail records of a DXF file, read here from its groups: the
/// bytes of each by the handle it names.
std::map<std::uint64_t, Bytes> dxfThumbnails(const std::string& text) {
  std::map<std::uint64_t, Bytes> found;
  std::istringstream lines(text);
  bool inRecord = false, inData = false;
  std::uint64_t handle = 0;
  for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);) {
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    const int group = std::stoi(code);
    if (group == 0) inRecord = value == "ACDSRECORD", inData = false;
    if (!inRecord) continue;
    if (group == 320) handle = std::stoull(value, nullptr, 16);
    if (group == 2) inData = value == "Thumbnail_Data";
    if (group != 310 || !inData) continue;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2)
      found[handle].push_back(std::uint8_t(std::stoi(value.substr(i, 2), nullptr, 16)));
  }
  return found;
}

/// The previews of the layouts of `db` by the layouts' handles.
std::map<std::uint64_t, Bytes> layoutPreviews(ZaDbDatabase* db) {
  std::map<std::uint64_t, Bytes> found;
  auto dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(false).safeOpenObject().get());
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(it->objectId().safeOpenObject().get());
    std::size_t size = 0;
    const auto* bytes = layout ? static_cast<const std::uint8_t*>(layout->thumbnailBitmap(size)) : nullptr;
    if (bytes) found[handleOf(layout.get())] = Bytes(bytes, bytes + size);
  }
  return found;
}


// Catches layouts of 2013 and later files left without the preview their
// file holds, another record's bytes taken, and the record kept beside the
// preview: the corpus drawings whose data storage holds layout thumbnails
// give each layout the PNG of its record (for DXF files, the record's
// chunks read here from the file), and the DWG drawing of the same name
// a PNG to the same layouts.
TEST(LayoutPreview, CorpusLayoutsTakeTheirThumbnails) {
  PreviewRuntime rt;
  int files = 0;
  for (const char* stem : {"2013/Constraints", "2013/Leader", "2018/Constraints", "2018/Leader", "example_2018"}) {
    const fs::path dxf = fs::path(ZA_CORPUS_DIR) / "dwg" / (std::string(stem) + ".dxf");
    const fs::path dwg = fs::path(ZA_CORPUS_DIR) / "dwg" / (std::string(stem) + ".dwg");
    if (!fs::exists(dxf)) continue;
    SCOPED_TRACE(stem);
    ++files;
    const std::string text = dwgFileBytes(dxf);
    const std::map<std::uint64_t, Bytes> expected = dxfThumbnails(text);
    ASSERT_FALSE(expected.empty());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), text);
    EXPECT_EQ(layoutPreviews(db.get()), expected);
    for (const auto& [handle, png] : expected) {
      EXPECT_TRUE(ZaDs::extractDsData(db.get(), ZaDs::kThumbnailRecord, handle).empty());
      EXPECT_FALSE(pngPixels(png).empty());
    }
    if (!fs::exists(dwg)) continue;
    // The DWG of the same name may hold another picture of the sheet.
    DwgDrawing fromDwg(dwgFileBytes(dwg));
    const std::map<std::uint64_t, Bytes> previews = layoutPreviews(fromDwg.db.get());
    ASSERT_EQ(previews.size(), expected.size());
    for (const auto& [handle, png] : previews) {
      EXPECT_TRUE(expected.count(handle));
      EXPECT_FALSE(pngPixels(png).empty());
    }
  }
  if (files == 0) GTEST_SKIP() << "no corpus drawing with layout thumbnails in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDbLayoutPreviewTest
