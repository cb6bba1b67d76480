// The commands "bmpout" and "bmpoutbg" of the module "KV_RasterExport": a
// drawing rendered through the converter's bitmap device into a PNG file,
// the dialogue's prompts and answers, the rectangle FitToExtents takes and
// the background words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaCmColorBaseImpl.h"
#include "entities/curves/ZaDbLine.h"
#include "runtime/db/DbLib.h"
#include "runtime/testsupport/EdTestCommand.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

#include "AppRasterExportSession.h"

namespace zatest_AppRasterExportTest {
namespace fs = std::filesystem;

using ScriptedIO = RasterExportScriptedIO;

class RasterExportFixture : public RasterExportSession {
 protected:
  RasterExportFixture() : RasterExportSession("za_raster_export_") {}
  ZaEdCommandPtr command(const wchar_t* name) {
    return zaedRegCmds()->lookupCmd(ZaString(name), ZaEdCommandStack::kGlobalNames, ZaString(L"EXPORTS"));
  }
  /// A drawing of one red line from (0, 0) to `to`, or of none.
  ZaSmartPtr<ZaDbDatabase> drawing(bool withLine, const ZaGePoint3d& to = ZaGePoint3d(200, 100, 0)) {
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    if (!withLine) return db;
    ZaSmartPtr<ZaDbObject> object;
    EXPECT_EQ(db->getModelSpaceId().openObject(object, ZaDb::kForWrite), eOk);
    auto* model = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), to), kZaRxObjAttach);
    line->setColorIndex(1);
    model->appendZaDbEntity(line.get());
    return db;
  }
  void run(const wchar_t* name, ScriptedIO& io, ZaRxObject* db) {
    ZaStaticRxObject<EdTestCommandContext> context(&io, db);
    command(name)->execute(&context);
  }
  ZaSmartPtr<ZaGiRasterImage> load(const fs::path& path) {
    ZaRxModulePtr raster = zarxDynamicLinker()->loadModule(ZaString(L"RxRasterServices"), false);
    return ZaRxRasterServices::cast(raster.get())->loadRasterImage(ZaString(path.string().c_str()), nullptr);
  }
};

/// Red, green and blue of the pixel at (x, y), top row first, of a 24-bit
/// picture stored bottom row first as blue, green, red.
std::array<int, 3> pixel(const ZaGiRasterImage& image, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> row(image.scanLineSize());
  image.scanLines(row.data(), image.pixelHeight() - 1 - y, 1);
  return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

int redPixels(const ZaGiRasterImage& image) {
  int red = 0;
  for (std::uint32_t y = 0; y < image.pixelHeight(); ++y)
    for (std::uint32_t x = 0; x < image.pixelWidth(); ++x) red += pixel(image, x, y) == std::array<int, 3>{255, 0, 0};
  return red;
}
}  // namespace zatest_AppRasterExportTest
using namespace zatest_AppRasterExportTest;

// Catches commands missing from the stack, prompts out of order, a filter
// or default extension not built from the raster services' types, the
// rectangle's sides swapped, and a background other than black.
TEST_F(RasterExportFixture, BmpoutRendersExtentsIntoAPng) {
  ASSERT_FALSE(command(L"bmpout").isNull());
  ASSERT_FALSE(command(L"bmpoutbg").isNull());
  ZaSmartPtr<ZaDbDatabase> db = drawing(true);
  ZaStaticRxObject<ScriptedIO> io;
  const fs::path out = dir / "plan.png";
  io.answers = {"1", "24", "320", "200", "1", out.string()};
  run(L"bmpout", io, db.get());
  const std::vector<std::string> prompts = {"What to export? [ActiveView/Extents/FitToExtents]", "BitPerPixel <24>:",
                                            "Bitmap width <2000>:", "Bitmap height <2000>:",
                                            "PlotGeneration [OFF/ON] ", "Enter file name to save image:"};
  EXPECT_EQ(io.prompts, prompts);
  EXPECT_EQ(io.defaultExt, "png");
  EXPECT_EQ(io.filter.rfind("Windows or OS/2 Bitmap (*.bmp)|*.bmp|", 0), 0u) << io.filter;
  EXPECT_NE(io.filter.find("|Portable Network Graphics (*.png)|*.png|"), std::string::npos);
  EXPECT_EQ(io.filter.substr(io.filter.size() - 2), "||");
  ZaSmartPtr<ZaGiRasterImage> image = load(out);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelWidth(), 320u);
  EXPECT_EQ(image->pixelHeight(), 200u);
  EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_GT(redPixels(*image), 150);
}

// Catches a default file name that keeps the drawing's extension or cuts at
// another dot: the last dot of the whole path, when past its first
// character.
TEST_F(RasterExportFixture, DefaultNameIsTheDrawingsPathWithoutItsExtension) {
  const struct {
    const char* file;
    const char* name;
  } rows[] = {{"/work/plans/site.v2.dwg", "/work/plans/site.v2"}, {".dwg", ".dwg"}, {"", ""}, {"plan", "plan"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    ZaSmartPtr<ZaDbDatabase> db = drawing(false);
    db->setFilename(ZaString(row.file));
    ZaStaticRxObject<ScriptedIO> io;
    io.answers = {"0", "24", "10", "10", "0", ""};
    run(L"bmpout", io, db.get());
    EXPECT_EQ(io.fileName, row.name);
  }
}

/// A host without a bitmap device.
class NoDeviceHost : public CVXPdfExport {
 public:
  ZaSmartPtr<ZaGsDevice> gsBitmapDevice(ZaRxObject*, ZaRxObject*, std::uint32_t) override { return {}; }
};

// Catches a dialogue that starts without a device to render through: the
// command ends with eNotApplicable before its first question.
TEST(RasterExportWithoutDevice, RefusedBeforeAnyQuestion) {
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  NoDeviceHost services;
  zaInitialize(&services);
  {
    ZaRxModulePtr module = zarxDynamicLinker()->loadModule(ZaString(L"KV_RasterExport"), false);
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    ZaEdCommandPtr command =
        zaedRegCmds()->lookupCmd(ZaString(L"bmpout"), ZaEdCommandStack::kGlobalNames, ZaString(L"EXPORTS"));
    ASSERT_FALSE(command.isNull());
    ZaStaticRxObject<ScriptedIO> io;
    ZaStaticRxObject<EdTestCommandContext> context(&io, db.get());
    try {
      command->execute(&context);
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eNotApplicable);
    }
    EXPECT_TRUE(io.prompts.empty());
  }
  zaUninitialize();
}

// Catches the colour word's bytes in the wrong order, an empty answer not
// giving white, and the colour query's options.
TEST_F(RasterExportFixture, BmpoutbgAsksTheBackground) {
  ZaSmartPtr<ZaDbDatabase> db = drawing(true);
  const struct {
    const char* answer;
    std::array<int, 3> corner;
  } cases[] = {{"", {255, 255, 255}}, {"0,0,255", {0, 0, 255}}, {"0,128,0", {0, 128, 0}}};
  for (const auto& c : cases) {
    ZaStaticRxObject<ScriptedIO> io;
    const fs::path out = dir / "bg.png";
    io.answers = {"1", "24", "64", "48", "0", c.answer, out.string()};
    run(L"bmpoutbg", io, db.get());
    EXPECT_EQ(io.prompts[5], "Specify background color <255, 255, 255>:");
    EXPECT_EQ(io.colorOptions, int(0x80000000u));
    ZaSmartPtr<ZaGiRasterImage> image = load(out);
    ASSERT_FALSE(image.isNull()) << c.answer;
    EXPECT_EQ(pixel(*image, 0, 0), c.corner) << c.answer;
  }
}

// The width follows the layout's extents at the height asked for; extents
// that stay untouched give a square, flat ones keep the width answered.
TEST_F(RasterExportFixture, FitToExtentsKeepsTheExtentsShape) {
  const struct {
    bool line;
    ZaGePoint3d to;
    std::uint32_t width;
  } cases[] = {{true, ZaGePoint3d(200, 100, 0), 600}, {true, ZaGePoint3d(100, 300, 0), 100}, {false, {}, 300},
               {true, ZaGePoint3d(200, 0, 0), 2000}};
  for (const auto& c : cases) {
    ZaSmartPtr<ZaDbDatabase> db = drawing(c.line, c.to);
    ZaStaticRxObject<ScriptedIO> io;
    const fs::path out = dir / "fit.png";
    io.answers = {"2", "24", "", "300", "0", out.string()};
    run(L"bmpout", io, db.get());
    ZaSmartPtr<ZaGiRasterImage> image = load(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image->pixelWidth(), c.width);
    EXPECT_EQ(image->pixelHeight(), 300u);
    if (c.line && c.to.y > 0) {
      EXPECT_GT(redPixels(*image), 80);
    }
  }
}

// An empty file answer writes nothing; a context without a drawing ends
// before any question.
TEST_F(RasterExportFixture, EmptyFileAndNoDrawing) {
  ZaSmartPtr<ZaDbDatabase> db = drawing(true);
  ZaStaticRxObject<ScriptedIO> io;
  io.answers = {"0", "24", "10", "10", "0", ""};
  run(L"bmpout", io, db.get());
  EXPECT_EQ(io.prompts.size(), 6u);
  EXPECT_TRUE(fs::is_empty(dir));
  ZaStaticRxObject<ScriptedIO> none;
  try {
    run(L"bmpout", none, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNoDatabase);
  }
  EXPECT_TRUE(none.prompts.empty());
}
