// A DWG save that stores the drawing's preview renders it through the
// converter's bitmap device, and the file read back carries that picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaThumbnailImage.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/curves/ZaDbLine.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppThumbnailSaveTest {
class ThumbnailSaveFixture : public ::testing::Test {
 protected:
  ThumbnailSaveFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~ThumbnailSaveFixture() override { zaUninitialize(); }
  /// A drawing of one red diagonal line.
  ZaSmartPtr<ZaDbDatabase> drawing() {
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaSmartPtr<ZaDbObject> object;
    EXPECT_EQ(db->getModelSpaceId().openObject(object, ZaDb::kForWrite), eOk);
    auto* model = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(-1000, -1000, 0), ZaGePoint3d(1000, 1000, 0)),
                              kZaRxObjAttach);
    line->setColorIndex(1);
    model->appendZaDbEntity(line.get());
    return db;
  }
  CVXPdfExport services;
};

std::string savedWithPreview(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(65536);
  zadbWriteDrawing(db, stream.get(), ZaDb::kDwg, version, 16, true);
  std::string bytes(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// The preview of the drawing `bytes` hold.
ZaThumbnailImage previewRead(std::string bytes) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), stream.get(), nullptr);
  return ZaDbDatabaseImpl::getImpl(db.get())->thumbnail();
}
}  // namespace zatest_AppThumbnailSaveTest
using namespace zatest_AppThumbnailSaveTest;

// Catches a save that stores a stale or empty preview, or one drawn by
// anything but the host's device: the file of 2004 holds the very bitmap
// the device renders for the drawing, the file of 2018 the same picture as
// the PNG the save made of it.
TEST_F(ThumbnailSaveFixture, SavedPreviewIsTheDevicePicture) {
  ZaSmartPtr<ZaDbDatabase> reference = drawing();
  const ZaThumbnailImage* rendered = zadbGetThumbnailImage(reference.get());
  ASSERT_NE(rendered, nullptr);
  const std::vector<std::uint8_t> picture = rendered->bmp;
  ASSERT_GT(picture.size(), 40u);
  EXPECT_EQ(picture[14], 8u);  // 8 bits per pixel, as previews are drawn

  ZaSmartPtr<ZaDbDatabase> db2004 = drawing();
  const ZaThumbnailImage read2004 = previewRead(savedWithPreview(db2004.get(), ZaDb::kDHL_1800));
  EXPECT_EQ(read2004.bmp, picture);
  EXPECT_FALSE(read2004.hasPng());

  ZaSmartPtr<ZaDbDatabase> db2018 = drawing();
  const ZaThumbnailImage read2018 = previewRead(savedWithPreview(db2018.get(), ZaDb::kDHL_1032));
  ASSERT_TRUE(read2018.hasPng());
  EXPECT_EQ(read2018.png, ZaDbDatabaseImpl::getImpl(db2018.get())->thumbnail().png);
  ZaThumbnailImage asBmp = read2018;
  ASSERT_TRUE(asBmp.convPngToBmp());
  ZaThumbnailImage expected;
  expected.bmp = picture;
  ASSERT_TRUE(expected.convBmpToPng());
  ASSERT_TRUE(expected.convPngToBmp());
  EXPECT_EQ(asBmp.bmp, expected.bmp);
}
