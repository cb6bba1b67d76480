// Pictures a sheet embeds become raster images: a PNG inside a hand-made
// plain stream lands at its corners with a definition holding the decoded
// picture, bytes that are no picture add nothing, and the one picture of
// the real underlay package is placed inside its paper.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "DwfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zatest_DwfImagesTest {

namespace fs = std::filesystem;

// A PNG of 2 by 1 pixels (red, blue), written once with python3's zlib.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\xe2\x23"
    "\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

std::string i16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string i32(long v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}

/// A plain stream holding one PNG opcode over (0,0) to (20,10).
std::string streamWithPicture(const std::string& file) {
  const std::string payload = i16(2) + i16(1) + i32(0) + i32(0) + i32(20) + i32(10) + i32(0) + i32(long(file.size())) +
                              file + "}";
  return "(W2D V06.00){" + i32(long(payload.size() + 2)) + i16(0x0C) + payload + "(EndOfDWF)";
}

std::vector<ZaSmartPtr<ZaDbRasterImage>> imagesIn(const ZaDbObjectId& blockId) {
  std::vector<ZaSmartPtr<ZaDbRasterImage>> out;
  ZaSmartPtr<ZaDbObject> o;
  if (blockId.openObject(o, ZaDb::kForRead) != eOk) return out;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (auto* image = dynamic_cast<ZaDbRasterImage*>(e.get())) out.emplace_back(image);
  }
  return out;
}

ZaGeVector2d pixelsOf(const ZaDbRasterImage& image) {
  ZaSmartPtr<ZaDbObject> def;
  if (image.imageDefId().openObject(def, ZaDb::kForRead) != eOk) return ZaGeVector2d();
  return dynamic_cast<ZaDbRasterImageDef&>(*def).size();
}

class DwfImages : public zatest_dwf::ImportFixture {
 protected:
  std::string write(const std::string& bytes) {
    const std::string path = zatest_dwf::scratch("picture.w2d");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// Catches a picture left out, placed off its corners (the plain stream is
// fitted to the 297 x 210 paper: scale 14.85, centred upright), or shown
// without its decoded pixels.
TEST_F(DwfImages, PictureOfAPlainStreamLandsAtItsCorners) {
  ASSERT_EQ(importFile(write(streamWithPicture(kPng))), 0);
  const auto images = imagesIn(db->getActiveLayoutBTRId());
  ASSERT_EQ(images.size(), 1u);
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  images[0]->getOrientation(origin, u, v);
  EXPECT_NEAR(origin.x, 0.0, 1e-9);
  EXPECT_NEAR(origin.y, 30.75, 1e-9);
  EXPECT_NEAR(u.x, 297.0, 1e-9);
  EXPECT_NEAR(v.y, 148.5, 1e-9);
  EXPECT_EQ(pixelsOf(*images[0]), ZaGeVector2d(2, 1));
}

std::string be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

/// A well-formed PNG of one-bit grey pixels.
std::string bitonalPng(std::uint32_t width, std::uint32_t height) {
  const auto chunk = [](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(std::uint32_t(data.size())) + body +
           be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  const std::string raw(std::size_t(height) * (1 + (width + 7) / 8), '\0');
  uLongf n = compressBound(uLong(raw.size()));
  std::string z(n, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 1);
  z.resize(n);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", be32(width) + be32(height) + std::string("\x01\x00\x00\x00\x00", 5)) +
         chunk("IDAT", z) + chunk("IEND", "");
}

// Catches damaged picture bytes that crash the decoder or leave an image
// without a picture behind, and a small file that asks for more pixels
// than the raster services decode (2^24: 4096 x 4096 is decoded, 4096 x
// 4097 is not).
TEST_F(DwfImages, BytesThatAreNoPictureAddNoImage) {
  std::string damaged = kPng;
  damaged.resize(30);
  db = host.createDatabase(true, ZaDb::kEnglish);
  newImporter();
  ASSERT_EQ(importFile(write(streamWithPicture(bitonalPng(4096, 4096)))), 0);
  EXPECT_EQ(imagesIn(db->getActiveLayoutBTRId()).size(), 1u);
  for (const std::string& file : {damaged, std::string("not a picture at all"), bitonalPng(4096, 4097)}) {
    db = host.createDatabase(true, ZaDb::kEnglish);
    newImporter();
    ASSERT_EQ(importFile(write(streamWithPicture(file))), 0);
    EXPECT_TRUE(imagesIn(db->getActiveLayoutBTRId()).empty());
  }
}

// Catches the underlay's one picture (808 x 571 pixels, a plain scan of
// the stream) left out or placed outside its 11 x 8.5 in sheet.
TEST_F(DwfImages, UnderlayPictureInsideItsPaper) {
  if (zatest_dwf::realWorld().empty()) GTEST_SKIP() << "real-world drawings absent";
  const fs::path underlay = zatest_dwf::realWorld() / "ezdxf/examples/entities/underlay.dwf";
  ASSERT_EQ(importFile(underlay.string()), 0);
  // The picture shows without its frame.
  EXPECT_EQ(db->getSysVar(ZaString(L"IMAGEFRAME"))->getInt16(), 0);
  const auto images = imagesIn(db->modelSpaceId());
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(pixelsOf(*images[0]), ZaGeVector2d(808, 571));
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  images[0]->getOrientation(origin, u, v);
  EXPECT_GT(origin.x, 0.0);
  EXPECT_GT(origin.y, 0.0);
  EXPECT_LT(origin.x + u.x, 11.0);
  EXPECT_LT(origin.y + v.y, 8.5);
  // The picture keeps its pixels' shape.
  EXPECT_NEAR(u.x / v.y, 808.0 / 571.0, 0.01);
}

}  // namespace zatest_DwfImagesTest
