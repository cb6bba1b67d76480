// "bmpout" and "bmpoutbg" through the command stack write a BMP file whose
// pixels are the bitmap device's picture of the active layout, rendered
// here the way the command renders it, at every depth the device gives.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/root/ZaCmColorBaseImpl.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbLine.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/db/DbLib.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/testsupport/EdTestCommand.h"

#include "AppRasterExportSession.h"

namespace zatest_AppRasterExportBmpTest {
namespace fs = std::filesystem;

using ScriptedIO = RasterExportScriptedIO;

/// A picture as blue, green, red per pixel, bottom row first.
struct Pixels {
  std::uint32_t width = 0, height = 0, bits = 0;
  std::vector<std::array<std::uint8_t, 3>> bgr;
  bool operator==(const Pixels&) const = default;
};

std::uint32_t word(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

/// The pixels of a row of `bits` per pixel through its palette (BGRA
/// entries), or the row's own BGR triples at 24 bits.
void appendRow(Pixels& out, const std::uint8_t* row, const std::uint8_t* palette, std::size_t colours) {
  for (std::uint32_t x = 0; x < out.width; ++x) {
    if (out.bits == 24) {
      out.bgr.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
      continue;
    }
    const std::uint32_t shift = 8 - out.bits - (x * out.bits) % 8;
    const std::uint32_t index = (row[x * out.bits / 8] >> shift) & ((1u << out.bits) - 1);
    if (index >= colours) return out.bgr.push_back({1, 2, 3});  // marks an index past the palette
    out.bgr.push_back({palette[4 * index], palette[4 * index + 1], palette[4 * index + 2]});
  }
}

/// A BMP file as written: a bottom-up, uncompressed picture of 1, 4, 8 or
/// 24 bits per pixel; empty when it is not one.
Pixels readBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pixels out;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
  const std::uint32_t offset = word(b, 10), header = word(b, 14);
  const std::int32_t height = std::int32_t(word(b, 22));
  const std::uint32_t bits = std::uint8_t(b[28]) | std::uint8_t(b[29]) << 8;
  if (word(b, 30) != 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return out;
  out.width = word(b, 18), out.height = std::uint32_t(height), out.bits = bits;
  const std::size_t colours = bits == 24 ? 0 : (word(b, 46) ? word(b, 46) : 1u << bits);
  const std::size_t line = (std::size_t(out.width) * bits + 31) / 32 * 4;
  if (14 + std::size_t(header) + 4 * colours > offset || offset + line * out.height > b.size()) return Pixels{};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(b.data());
  for (std::uint32_t y = 0; y < out.height; ++y) appendRow(out, bytes + offset + y * line, bytes + 14 + header, colours);
  return out;
}

Pixels pixelsOf(const ZaGiRasterImage& image) {
  Pixels out;
  out.width = image.pixelWidth(), out.height = image.pixelHeight(), out.bits = image.colorDepth();
  std::vector<std::uint8_t> palette(image.paletteDataSize());
  if (!palette.empty()) image.paletteData(palette.data());
  std::vector<std::uint8_t> row(image.scanLineSize());
  for (std::uint32_t y = 0; y < out.height; ++y) {
    image.scanLines(row.data(), y, 1);
    appendRow(out, row.data(), palette.data(), palette.size() / 4);
  }
  return out;
}

ZaRxDictionary& propertiesOf(ZaGsDevice& device, ZaRxObjectPtr& holder) {
  holder = device.properties();
  return *dynamic_cast<ZaRxDictionary*>(holder.get());
}

/// One run of a command: what to export (0 active view, 1 extents), the
/// depth and size asked for, plot generation, and the background answer
/// of "bmpoutbg" with the colour word it stands for.
struct Case {
  const wchar_t* command;
  const char* what;
  int bits;
  std::uint32_t width, height;
  bool plotGeneration;
  const char* background;
  std::uint32_t backgroundWord;
};

class RasterExportBmp : public RasterExportSession {
 protected:
  RasterExportBmp() : RasterExportSession("za_raster_export_bmp_") {}

  /// Lines in red, green, blue and the foreground colour, and a yellow
  /// circle: every depth keeps some of them apart.
  ZaSmartPtr<ZaDbDatabase> drawing() {
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaSmartPtr<ZaDbObject> object;
    EXPECT_EQ(db->getModelSpaceId().openObject(object, ZaDb::kForWrite), eOk);
    auto* model = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
    const struct {
      ZaGePoint3d from, to;
      int colour;
    } lines[] = {{{0, 0, 0}, {300, 200, 0}, 1}, {{0, 200, 0}, {300, 0, 0}, 3}, {{0, 100, 0}, {300, 100, 0}, 5},
                 {{150, 0, 0}, {150, 200, 0}, 7}};
    for (const auto& l : lines) {
      ZaSmartPtr<ZaDbLine> line(new ZaDbLine(l.from, l.to), kZaRxObjAttach);
      line->setColorIndex(std::uint16_t(l.colour));
      model->appendZaDbEntity(line.get());
    }
    ZaSmartPtr<ZaDbCircle> circle(new ZaDbCircle(ZaGePoint3d(150, 100, 0), ZaGeVector3d::kZAxis, 80),
                                  kZaRxObjAttach);
    circle->setColorIndex(2);
    model->appendZaDbEntity(circle.get());
    return db;
  }

  /// Runs the command with the case's answers into `out`.
  void run(const Case& c, ZaRxObject* db, const fs::path& out) {
    ZaStaticRxObject<ScriptedIO> io;
    io.answers = {c.what, std::to_string(c.bits), std::to_string(c.width), std::to_string(c.height),
                  c.plotGeneration ? "1" : "0"};
    if (c.background) io.answers.push_back(c.background);
    io.answers.push_back(out.string());
    ZaStaticRxObject<EdTestCommandContext> context(&io, db);
    ZaEdCommandPtr command =
        zaedRegCmds()->lookupCmd(ZaString(c.command), ZaEdCommandStack::kGlobalNames, ZaString(L"EXPORTS"));
    ASSERT_FALSE(command.isNull());
    command->execute(&context);
  }

  /// The device's "RasterImage" of the active layout, set up as the case
  /// asks.
  Pixels devicePicture(const Case& c, ZaRxObject* db) {
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db);
    ZaSmartPtr<ZaGsDevice> device = services.gsBitmapDevice(nullptr, nullptr, 0);
    ZaGsDCRect rect{0, std::int64_t(c.height), std::int64_t(c.width), 0};
    ZaSmartPtr<ZaGiDefaultContext> context = pe->createGiContext(db);
    ZaSmartPtr<ZaGsDevice> laidOut = pe->setupActiveLayoutViews(device.get(), context.get());
    if (laidOut) device = laidOut;
    if (std::string(c.what) == "1") {
      ZaGeBoundBlock3d none;
      const ZaGsDCRectDouble area{0.0, double(c.height), double(c.width), 0.0};
      pe->zoomToExtents(area, device.get(), db, none, 0, nullptr);
    }
    ZaRxObjectPtr holder;
    propertiesOf(*device, holder).putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::uint32_t(c.bits)).get());
    context->setPlotGeneration(c.plotGeneration);
    pe->setupPalette(device.get(), context.get(), nullptr, c.backgroundWord);
    device->onSize(rect);
    device->update(nullptr);
    ZaRxObjectPtr value = propertiesOf(*device, holder).getAt(ZaString(L"RasterImage"));
    ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImage::cast(value.get());
    return image ? pixelsOf(*image) : Pixels{};
  }

  /// The file the command writes equals the device's picture, which shows
  /// more than one colour.
  void check(const Case& c, ZaRxObject* db) {
    const fs::path out = dir / "picture.bmp";
    fs::remove(out);
    run(c, db, out);
    const Pixels written = readBmp(out), expected = devicePicture(c, db);
    EXPECT_EQ(written.width, c.width);
    EXPECT_EQ(written.height, c.height);
    EXPECT_EQ(written.bits, expected.bits);
    ASSERT_EQ(expected.bgr.size(), std::size_t(c.width) * c.height);
    const std::set<std::array<std::uint8_t, 3>> colours(expected.bgr.begin(), expected.bgr.end());
    EXPECT_GT(colours.size(), 1u);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < std::min(written.bgr.size(), expected.bgr.size()); ++i)
      differ += written.bgr[i] != expected.bgr[i];
    EXPECT_TRUE(written == expected) << differ << " of " << expected.bgr.size() << " pixels differ";
  }

};

// Catches a file that is not a BMP, rows written upside down or with the
// wrong padding (odd widths), a palette other than the device's at 8, 4
// and 1 bits, and a background or plot generation the file ignores.
TEST_F(RasterExportBmp, FileIsTheDevicePicture) {
  ZaSmartPtr<ZaDbDatabase> db = drawing();
  const Case cases[] = {
      {L"bmpout", "1", 24, 161, 97, false, nullptr, 0},
      {L"bmpout", "0", 24, 64, 48, true, nullptr, 0},
      {L"bmpout", "1", 8, 123, 77, true, nullptr, 0},
      {L"bmpout", "1", 4, 99, 61, false, nullptr, 0},
      {L"bmpout", "1", 1, 75, 50, false, nullptr, 0},
      {L"bmpoutbg", "1", 24, 90, 70, false, "0,0,255", 0xFFFF0000u},
      {L"bmpoutbg", "1", 8, 90, 70, true, "", 0xFFFFFFFFu},
      {L"bmpoutbg", "1", 1, 90, 70, false, "255,255,255", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                 (c.background ? std::string(", background \"") + c.background + "\"" : std::string()));
    check(c, db.get());
  }
}

// A corpus drawing of every kind of entity, when the corpus is there.
TEST_F(RasterExportBmp, CorpusDrawingFileIsTheDevicePicture) {
  const fs::path input = fs::path(ZA_CORPUS_DIR) / "dwg" / "2000" / "entities-2d.dwg";
  if (!fs::exists(input)) GTEST_SKIP() << "no corpus drawing " << input;
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, input.string(), recovered);
  ASSERT_TRUE(db);
  for (const Case& c : {Case{L"bmpout", "1", 24, 301, 203, true, nullptr, 0},
                        Case{L"bmpoutbg", "1", 8, 300, 200, true, "", 0xFFFFFFFFu}}) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits");
    check(c, db.get());
  }
}

}  // namespace zatest_AppRasterExportBmpTest
