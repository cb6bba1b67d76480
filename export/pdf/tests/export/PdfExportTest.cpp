// The export from a drawing database to a PDF file: one page per layout
// with its paper, geometry placed by the layout's plot settings, layers as
// optional content, error codes and the file written only on success. The
// outside tools (qpdf, poppler, MuPDF) judge the files; each check skips
// when its tool is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/db/DbLib.h"
#include "gi/vectorizer/GiModule.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExport.h"
#include "pdf/export/PdfExportErrors.h"
#include "pdf/export/PdfExportParams.h"
#include "pdf/document/PdfOCManager.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "PdfToolSupport.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "entities/curves/ZaDbArc.h"
#include "database/entity/ZaDbBlockReference.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabasePE.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/rtext/RText.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaDbHyperlink.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "entities/curves/ZaDbLine.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbRay.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "runtime/text/ZaTimeStamp.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "raster/RxRasterServicesModule.h"
#include <png.h>

namespace zatest_PdfExportTest {

using namespace KV_PDF_2D_EXPORT;
namespace fs = std::filesystem;

const STATIC_MODULE_DESC* exportModules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RText.qx", zarxCreateModuleObject_For_RTextModule},
      {L"KV_PdfExport", zarxCreateModuleObject_For_ZaPdfExportModule},
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {nullptr, nullptr},
  };
  return map;
}

template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForWrite) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// A new entity in a block, in a colour, 1 mm wide, on a layer.
template <class T, class... Args>
ZaDbObjectId append(const ZaDbObjectId& blockId, std::uint16_t aci, const ZaDbObjectId& layer, Args&&... args) {
  ZaSmartPtr<T> entity(new T(std::forward<Args>(args)...), kZaRxObjAttach);
  entity->setColorIndex(aci);
  entity->setLineWeight(ZaDb::kLnWt100);
  if (!layer.isNull()) entity->setLayer(layer);
  return openFor<ZaDbBlockTableRecord>(blockId)->appendZaDbEntity(entity.get());
}

/// A drawing with the layouts "Portrait" (ISO A4 of the device "None",
/// plotted as a layout at 1:1: a paper-space millimetre is one on the page,
/// from the printable corner 7.5 mm right and 20 mm up), "Landscape" (ISO
/// A3 across) and "Model" (ISO A4, plot type and scale set per test).
class Drawing {
 public:
  explicit Drawing(ZaDbHostAppServices& services) : db(services.createDatabase(true, ZaDb::kMetric)) {
    validator = services.plotSettingsValidator();
    portraitBlock = db->paperSpaceId();
    auto portrait = layoutOf(portraitBlock);
    portrait->setLayoutName(ZaString(L"Portrait"));
    setPaper(*portrait, L"ISO_A4_(210.00_x_297.00_MM)", ZaDbPlotSettings::kLayout);
    // The new drawing's second layout.
    landscapeBlock = db->blockIdOf(L"*Paper_Space0");
    auto landscape = layoutOf(landscapeBlock);
    landscape->setLayoutName(ZaString(L"Landscape"));
    setPaper(*landscape, L"ISO_A3_(420.00_x_297.00_MM)", ZaDbPlotSettings::kLayout);
    setPaper(*layoutOf(db->modelSpaceId()), L"ISO_A4_(210.00_x_297.00_MM)", ZaDbPlotSettings::kExtents);
  }
  ZaSmartPtr<ZaDbLayout> layoutOf(const ZaDbObjectId& blockId) {
    return openFor<ZaDbLayout>(openFor<ZaDbBlockTableRecord>(blockId)->getLayoutId());
  }
  void setPaper(ZaDbLayout& layout, const wchar_t* media, ZaDbPlotSettings::PlotType type) {
    // The paper is taken before the plot data are recalculated, which may
    // refuse a layout without its viewport.
    validator->setPlotCfgName(&layout, ZaString(L"None"), ZaString(media));
    validator->setPlotPaperUnits(&layout, ZaDbPlotSettings::kMillimeters);
    validator->setPlotType(&layout, type);
    validator->setStdScaleType(&layout, ZaDbPlotSettings::k1_1);
    validator->setPlotCentered(&layout, false);
    validator->setPlotOrigin(&layout, 0.0, 0.0);
    layout.setPaperImageOrigin(ZaGePoint2d(0.0, 0.0));
  }
  ZaDbObjectId addPaperBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(ZaString(name));
    return openFor<ZaDbSymbolTable>(db->getBlockTableId())->add(block.get());
  }
  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(ZaString(name));
    return openFor<ZaDbSymbolTable>(db->getLayerTableId())->add(layer.get());
  }

  ZaSmartPtr<ZaDbDatabase> db;
  ZaDbPlotSettingsValidator* validator = nullptr;
  ZaDbObjectId portraitBlock, landscapeBlock;
};

using pdftest::have;
using pdftest::pixelAt;
using pdftest::slurp;
using pdftest::ToolRun;

/// A host's page-processing extension: logs the pages, skips the ones it
/// is told to and adds a line of its own to every page.
class LoggingPagesPE : public ZaPdfExportPE {
 public:
  void addRef() override {}
  void release() override {}
  ZaSmartPtr<ZaGiDefaultContext> createPageGiContext(ZaRxObject*) override { return {}; }
  void collectExtraDrawables(ZaGsDevice*, std::vector<ZaSmartPtr<ZaGiDrawable>>& drawables) override {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(10, 150, 0), ZaGePoint3d(150, 150, 0)), kZaRxObjAttach);
    line->setLineWeight(ZaDb::kLnWt100);
    drawables.push_back(ZaSmartPtr<ZaGiDrawable>(line.get()));
  }
  void setupLayoutDevice(ZaGsDevice* device) override { log += device ? "setup " : "no device "; }
  bool onBeginPage(ZaRxObject*, const PDFExportParams&, std::uint32_t page) override {
    log += "begin " + std::to_string(page) + " ";
    return page != skipped;
  }
  void onEndPage(ZaRxObject*, const PDFExportParams&, std::uint32_t page) override {
    log += "end " + std::to_string(page) + " ";
  }
  std::string log;
  std::uint32_t skipped = 99;
};

/// A geographic location for every view: WGS 84, a drawing unit a
/// thousandth of a degree east and north of 8 E, 47 N.
class FakeGeoData : public ZaDbBaseGeoDataExportPE {
 public:
  void addRef() override {}
  void release() override {}
  ZaResult getGeoDataParams(const ZaRxObject*, ZaString& wkt, int& projected, int& epsg) override {
    wkt = ZaString(L"GEOGCS[\"WGS 84\"]");
    projected = 0;
    epsg = 4326;
    return eOk;
  }
  ZaResult getGeoExtents(const ZaRxObject*, ZaArray<ZaGePoint2d>& geographic, ZaArray<ZaGePoint2d>& model) override {
    for (unsigned i = 0; i < model.length(); ++i)
      geographic.append(ZaGePoint2d(8 + model[i].x / 1000, 47 + model[i].y / 1000));
    return eOk;
  }
};

/// The drawing database's extension, with that location.
class GeoDatabasePE : public ZaDbDatabasePE {
 public:
  void addRef() override {}
  void release() override {}
  ZaRxObjectPtr getGeoData(ZaRxObject*, ZaGsDevice*, ZaGsView*) const override { return ZaRxObjectPtr(&geo); }
  mutable FakeGeoData geo;
};

/// One hyperlink for every line: an address with a space, or with an empty
/// address a link to the layout its sub-location names.
class LineLinks : public ZaDbHyperlinkCollection {
 public:
  void addRef() override {}
  void release() override {}
  void addHead(const ZaString&, const ZaString&, const ZaString&) override {}
  void addTail(const ZaString&, const ZaString&, const ZaString&) override {}
  void addAt(std::int32_t, const ZaString&, const ZaString&, const ZaString&) override {}
  void removeHead() override {}
  void removeTail() override {}
  void removeAt(std::int32_t) override {}
  std::int32_t count() const override { return 1; }
  ZaDbHyperlink* item(std::int32_t) const override { return const_cast<ZaDbHyperlinkImpl*>(&link); }
  ZaDbHyperlinkImpl link;
};

class LineLinksPE : public ZaDbEntityHyperlinkPE {
 public:
  void addRef() override {}
  void release() override {}
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const ZaRxObject*, bool, bool) override {
    return ZaSmartPtr<ZaDbHyperlinkCollection>(&links);
  }
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollectionEx(const ZaRxObject*, bool, bool) override {
    return ZaSmartPtr<ZaDbHyperlinkCollection>(&links);
  }
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const IdArray*&, bool, bool) override {
    return ZaSmartPtr<ZaDbHyperlinkCollection>(&links);
  }
  void setHyperlinkCollection(const ZaRxObject*, ZaDbHyperlinkCollection*) override {}
  std::uint32_t getHyperlinkCount(const ZaRxObject*, bool) override { return 1; }
  std::uint32_t getHyperlinkCount(const IdArray*&, bool) override { return 1; }
  bool hasHyperlink(const ZaRxObject*, bool) override { return true; }
  bool hasHyperlink(const IdArray*&, bool) override { return true; }
  LineLinks links;
};

/// A host's stand-in for a drawing in the list of databases.
class WrappedDatabase : public ZaPDF::ZaDatabaseToPdfWrapperInterface {
 public:
  void addRef() override {}
  void release() override {}
  void beginPage() override { log += "begin "; }
  void pageProcessed(std::uint32_t code) override { log += "end " + std::to_string(code) + " "; }
  ZaRxObjectPtr database() override { return ZaRxObjectPtr(db); }
  ZaRxObject* db = nullptr;
  std::string log;
};

/// A host clock stopped at 2026-03-04 05:06:07 (no zone offset), while it lives.
class FixedClock {
 public:
  FixedClock() : m_saved(g_pLocalTimeFunc) { g_pLocalTimeFunc = &FixedClock::now; }
  ~FixedClock() { g_pLocalTimeFunc = m_saved; }
  static void now(ZaTimeStamp& stamp) {
    stamp.setDate(3, 4, 2026);
    stamp.setTime(5, 6, 7, 0);
  }

 private:
  ZaLocalTimeFunc m_saved;
};

/// The kernel as a host starts it, the exporter, a drawing and a scratch folder.
class PdfExportFixture : public ::testing::Test {
 protected:
  PdfExportFixture() {
    zarxInitStaticModuleMap(exportModules());
    zaInitialize(&system);
    module = zarxDynamicLinker()->loadApp(kPdfExportModuleName, false);
    exporter = static_cast<PdfExportModule*>(module.get())->create();
    drawing = std::make_unique<Drawing>(host);
    fs::create_directories(dir);
  }
  ~PdfExportFixture() override {
    exporter = ZaPdfExportPtr();
    module = ZaRxModulePtr();
    drawing.reset();
    zaUninitialize();
    if (!std::getenv("PDF_EXPORT_KEEP")) fs::remove_all(dir);
  }
  ToolRun run(const std::string& command) { return pdftest::runIn(dir, command); }
  /// Exports by the layouts' own page setups (no zoom to extents).
  std::uint32_t exportTo(const std::string& name, PDFExportParams& params) {
    params.database = drawing->db.get();
    params.flags &= ~std::uint32_t(kZoomToExtentsMode);
    params.outputFile = (dir / name).string();
    return exporter->exportPdf(params);
  }
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  /// The pixel at a place of a page rendered at 72 dpi (a pixel a point),
  /// in millimetres from the lower left corner of a page `pageHeight` points high.
  static long pixelAtMm(const std::string& ppm, double xMm, double yMm, int pageHeight) {
    return pixelAt(ppm, int(xMm * 72 / 25.4), int(pageHeight - yMm * 72 / 25.4));
  }

  ZaStaticRxObject<RxSystemServicesImpl> system;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaRxModulePtr module;
  ZaPdfExportPtr exporter;
  std::unique_ptr<Drawing> drawing;
  fs::path dir = fs::temp_directory_path() / ("pdf_export_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Catches wrong codes for the failures the entry owns and wrong messages.
TEST_F(PdfExportFixture, ErrorCodesAndMessages) {
  PDFExportParams params;
  params.resultStrings = {ZaString(L"kept")};
  EXPECT_EQ(exporter->exportPdf(params), 0x10005u);
  EXPECT_EQ(params.resultStrings.size(), 1u);
  struct Row {
    std::uint32_t code;
    const wchar_t* text;
  };
  const Row rows[] = {{0, L"No error."},
                      {6, L"There is no requested key in the dictionary."},
                      {0x10005, L"Input parameter database is null."},
                      {0x10012, L"Undefined error."},
                      {9, L"Undefined error."},
                      {0x20005, L"Invalid input"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(exporter->exportPdfErrorCode(r.code).c_str(), r.text);
  }
}

// Catches pages missing, in the wrong order or of the wrong size, and files
// that readers reject or warn about.
TEST_F(PdfExportFixture, TwoLayoutsGiveTwoPagesOfTheirPaperSizes) {
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  append<ZaDbLine>(drawing->landscapeBlock, 1, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(400, 10, 0));
  ASSERT_EQ(exportTo("two.pdf", params), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"two.pdf"});
  if (!have("pdfinfo") || !have("qpdf") || !have("mutool"))
    GTEST_SKIP() << "poppler-utils, qpdf or mupdf-tools missing";
  ToolRun info = run("pdfinfo -f 1 -l 2 two.pdf");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.err, "");
  // 210 x 297 mm and 420 x 297 mm in points, rounded.
  EXPECT_NE(info.out.find("Page    1 size:  595 x 842 pts"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Page    2 size:  1191 x 842 pts"), std::string::npos) << info.out;
  ToolRun check = run("qpdf --check two.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.err, "");
  ToolRun mu = run("mutool info two.pdf");
  EXPECT_EQ(mu.status, 0);
  EXPECT_EQ(mu.err, "");
}

// Catches geometry in the wrong place, curves drawn as the wrong shape and
// wrong colours: pixels of a 72 dpi rendering (a pixel a point, rows from
// the top of the 842-point page) at points computed from the millimetres of
// paper space, which start at the printable corner (7.5, 20).
TEST_F(PdfExportFixture, GeometryLandsAtComputedCoordinates) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  const ZaDbObjectId paper = drawing->portraitBlock;
  append<ZaDbLine>(paper, 7, ZaDbObjectId(), ZaGePoint3d(20, 230, 0), ZaGePoint3d(180, 230, 0));
  append<ZaDbCircle>(paper, 1, ZaDbObjectId(), ZaGePoint3d(50, 130, 0), ZaGeVector3d::kZAxis, 30.0);
  append<ZaDbArc>(paper, 5, ZaDbObjectId(), ZaGePoint3d(140, 130, 0), ZaGeVector3d::kZAxis, 30.0, 0.0,
                  3.141592653589793);
  ZaSmartPtr<ZaDbPolyline> polyline(new ZaDbPolyline, kZaRxObjAttach);
  for (const ZaGePoint2d& p : {ZaGePoint2d(10, 30), ZaGePoint2d(90, 30), ZaGePoint2d(90, 60)})
    polyline->addVertexAt(polyline->numVerts(), p);
  polyline->setColorIndex(3);
  polyline->setLineWeight(ZaDb::kLnWt100);
  openFor<ZaDbBlockTableRecord>(paper)->appendZaDbEntity(polyline.get());
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("geometry.pdf", params), 0u);
  ToolRun render = run("pdftoppm -r 72 -singlefile geometry.pdf rendered");
  ASSERT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  const std::string ppm = slurp(dir / "rendered.ppm");
  struct Probe {
    const char* what;
    double xMm, yMm;
    long rgb;
  };
  const Probe probes[] = {{"black line", 107.5, 250, 0x000000},    {"red circle, right", 87.5, 150, 0xFF0000},
                          {"red circle, top", 57.5, 180, 0xFF0000}, {"inside the circle", 57.5, 150, 0xFFFFFF},
                          {"blue arc, top", 147.5, 180, 0x0000FF},  {"below the arc", 147.5, 120, 0xFFFFFF},
                          {"green polyline", 57.5, 50, 0x00FF00},   {"green polyline, up", 97.5, 65, 0x00FF00},
                          {"blank paper", 180, 20, 0xFFFFFF}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const long got = pixelAtMm(ppm, p.xMm, p.yMm, 842);
    ASSERT_GE(got, 0);
    for (int shift : {16, 8, 0}) EXPECT_NEAR((got >> shift) & 0xFF, (p.rgb >> shift) & 0xFF, 40) << std::hex << got;
  }
}

// Catches a plot scale that is not honoured, or an origin or centring that
// is: a 100 mm line of model space plotted at 1:2 is 50 mm long on the page
// (a 254 dpi rendering has 10 pixels a millimetre), centred or at the plot
// origin from the printable corner (7.5, 20) as the page setup says.
TEST_F(PdfExportFixture, PlotScaleCentringAndOrigin) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 0, 0));
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 40, 0), ZaGePoint3d(0, 40, 0));
  struct Row {
    const char* what;
    bool centred;
    double originX, originY;
    double leftMm, bottomMm;  // where the line starts on the page
  };
  // The window is the extents (0, 0)-(100, 40), 50 x 20 mm at 1:2; the
  // printable area is 195 x 257 mm from (7.5, 20).
  const Row rows[] = {{"at the printable corner", false, 0, 0, 7.5, 20},
                      {"at the plot origin", false, 30, 40, 37.5, 60},
                      {"centred", true, 0, 0, 7.5 + (195 - 50) / 2.0, 20 + (257 - 20) / 2.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto model = drawing->layoutOf(drawing->db->modelSpaceId());
    drawing->validator->setStdScaleType(model.get(), ZaDbPlotSettings::k1_2);
    drawing->validator->setPlotCentered(model.get(), r.centred);
    drawing->validator->setPlotOrigin(model.get(), r.originX, r.originY);
    model.release();
    PDFExportParams params;
    params.layouts = {ZaString(L"Model")};
    ASSERT_EQ(exportTo("scale.pdf", params), 0u);
    ASSERT_EQ(run("pdftoppm -r 254 -gray -singlefile scale.pdf scale").status, 0);
    const std::string pgm = slurp(dir / "scale.pgm");
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    const std::size_t data = std::size_t(in.tellg()) + 1;
    const int row = int(h - r.bottomMm * 10);
    int first = -1, last = -1;
    for (int y = row - 6; y <= row + 6 && first < 0; ++y)
      for (int x = 0; x < w; ++x)
        if (static_cast<unsigned char>(pgm[data + std::size_t(y) * w + x]) < 128) last = x, first = first < 0 ? x : first;
    ASSERT_GE(first, 0) << "no line near row " << row;
    EXPECT_NEAR(last - first, 500, 14);  // 50 mm, and the 1 mm pen's round caps
    EXPECT_NEAR(first, r.leftMm * 10, 8);
  }
}

// Catches links that stay visible when their layer is switched off: with
// layers on, each link carries its layer's group (the renamed one), and a
// page's first bound link gets one empty placeholder of a group of its own.
TEST_F(PdfExportFixture, HyperlinksFollowTheirLayersOptionalContent) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  const ZaDbObjectId walls = drawing->addLayer(L"Walls");
  append<ZaDbLine>(drawing->portraitBlock, 7, walls, ZaGePoint3d(20, 30, 0), ZaGePoint3d(120, 30, 0));
  append<ZaDbLine>(drawing->portraitBlock, 7, walls, ZaGePoint3d(20, 90, 0), ZaGePoint3d(120, 90, 0));
  LineLinksPE pe;
  pe.links.link.setName(ZaString(L"https://example.com/"));
  ZaDbLine::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
  PDFExportParams params;
  params.version = 17;
  params.layouts = {ZaString(L"Portrait")};
  params.flags |= kExportHyperLinks | kEnableLayers;
  params.layerNames[ZaString(L"Walls")] = ZaString(L"Murs");
  const std::uint32_t code = exportTo("layered.pdf", params);
  ZaDbLine::desc()->delX(ZaDbEntityHyperlinkPE::desc());
  ASSERT_EQ(code, 0u);
  EXPECT_EQ(run("qpdf --check layered.pdf").status, 0);
  ToolRun json = run(
      "qpdf --json=2 --json-key=pages --json-key=qpdf layered.pdf | python3 -c \"import json,sys; "
      "d=json.load(sys.stdin); o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; "
      "a=[v(x) for x in v(d['pages'][0]['object'])['/Annots']]; "
      "print(*[x['/Subtype'] + ('/' + v(x['/OC'])['/Name'][2:] if '/OC' in x else '') for x in a]); "
      "print(a[0]['/OC'] != a[1]['/OC'], v(a[0]['/OC'])['/Name'] != 'u:Murs')\"");
  ASSERT_EQ(json.status, 0) << json.err;
  const std::string lines = json.out;
  const std::size_t first = lines.find('\n');
  ASSERT_NE(first, std::string::npos) << lines;
  EXPECT_EQ(lines.substr(lines.find(' ')), " /Link/Murs /Link/Murs\nTrue True\n") << lines;
  EXPECT_EQ(lines.rfind("/Square/", 0), 0u) << lines;
}

// Catches a drawing of infinite lines alone plotting an empty page: with no
// extents the plot keeps the model view's field (the view of the "*Active"
// viewport record), and the construction line crosses the whole plot while
// the ray leaves its base one way only.
TEST_F(PdfExportFixture, InfiniteLinesAloneCrossThePlot) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  const ZaDbObjectId model = drawing->db->modelSpaceId();
  // The model view: the "*Active" viewport record's, 100 x 100 around the origin.
  auto table = openFor<ZaDbSymbolTable>(drawing->db->getViewportTableId());
  auto active = openFor<ZaDbAbstractViewTableRecord>(table->getAt(ZaString(L"*Active")));
  ASSERT_TRUE(active);
  active->setCenterPoint(ZaGePoint2d(0, 0));
  active->setHeight(100);
  active->setWidth(100);
  active.release();
  ZaSmartPtr<ZaDbXline> xline(new ZaDbXline, kZaRxObjAttach);
  xline->setUnitDir(ZaGeVector3d::kYAxis);
  ZaSmartPtr<ZaDbRay> ray(new ZaDbRay, kZaRxObjAttach);
  ray->setUnitDir(ZaGeVector3d::kXAxis);
  for (ZaDbEntity* e : {static_cast<ZaDbEntity*>(xline.get()), static_cast<ZaDbEntity*>(ray.get())}) {
    e->setLineWeight(ZaDb::kLnWt100);
    openFor<ZaDbBlockTableRecord>(model)->appendZaDbEntity(e);
  }
  auto layout = drawing->layoutOf(model);
  drawing->validator->setStdScaleType(layout.get(), ZaDbPlotSettings::kScaleToFit);
  layout.release();
  PDFExportParams params;
  params.layouts = {ZaString(L"Model")};
  ASSERT_EQ(exportTo("infinite.pdf", params), 0u);
  ASSERT_EQ(run("pdftoppm -r 72 -gray -singlefile infinite.pdf infinite").status, 0);
  const std::string pgm = slurp(dir / "infinite.pgm");
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  const std::size_t data = std::size_t(in.tellg()) + 1;
  ASSERT_EQ(pgm.size(), data + std::size_t(w) * h);
  auto dark = [&](int x, int y) { return static_cast<unsigned char>(pgm[data + std::size_t(y) * w + x]) < 128; };
  std::vector<int> perColumn(w, 0), perRow(h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dark(x, y)) ++perColumn[x], ++perRow[y];
  const int column = int(std::max_element(perColumn.begin(), perColumn.end()) - perColumn.begin());
  const int row = int(std::max_element(perRow.begin(), perRow.end()) - perRow.begin());
  EXPECT_GT(perColumn[column], h / 2) << "the construction line crosses the plot";
  EXPECT_GT(perRow[row], 20) << "the ray is drawn";
  int left = 0, right = 0;
  for (int x = 0; x < w; ++x) (x < column - 3 ? left : x > column + 3 ? right : x) += dark(x, row) ? 1 : 0;
  EXPECT_EQ(left, 0) << "the ray goes one way only";
  EXPECT_GT(right, 20);
}

// Catches pages PDF 1.x cannot hold written anyway, or refused for PDF 2.0:
// 6000 mm is about 17008 points, beyond the 14400 of PDF 1.x.
TEST_F(PdfExportFixture, LongPaperNeedsPdf20) {
  auto zoomed = [&](const char* name, std::int32_t version, double height) {
    PDFExportParams params;
    params.version = version;
    params.layouts = {ZaString(L"Portrait")};
    params.pageParams = {PdfPageParams{300, height, 0, 0, 0, 0}};
    params.database = drawing->db.get();
    params.flags |= kZoomToExtentsMode;
    params.outputFile = (dir / name).string();
    return exporter->exportPdf(params);
  };
  struct Row {
    std::int32_t version;
    std::uint32_t code;
  };
  for (const Row& r : {Row{17, kInvalidPageParams}, Row{20, 0}}) {
    SCOPED_TRACE(r.version);
    EXPECT_EQ(zoomed("long.pdf", r.version, 6000), r.code);
    EXPECT_EQ(fs::exists(dir / "long.pdf"), r.code == 0);
  }
  // 5080 mm is exactly 14400 points: the largest page PDF 1.x holds.
  EXPECT_EQ(zoomed("limit.pdf", 17, 5080), 0u);
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  ToolRun check = run("qpdf --check long.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("PDF Version: 2.0"), std::string::npos) << check.out;
}

// Catches a quarter-turned sheet left on upright paper or turned twice: A4
// turned across is 842 x 595 points, its margins turn with it (the top one
// becomes the left one), and the sheet lies upright on it, so the
// paper-space point (x, y) lands at (20 + x, 7.5 + y) millimetres.
TEST_F(PdfExportFixture, QuarterTurnedPlotTurnsPaperNotDrawing) {
  if (!have("pdfinfo") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 10, 0), ZaGePoint3d(190, 10, 0));
  auto layout = drawing->layoutOf(drawing->portraitBlock);
  drawing->validator->setPlotRotation(layout.get(), ZaDbPlotSettings::k90degrees);
  layout.release();
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("turned.pdf", params), 0u);
  ToolRun info = run("pdfinfo turned.pdf");
  EXPECT_NE(info.out.find("Page size:       842 x 595 pts"), std::string::npos) << info.out;
  ToolRun render = run("pdftoppm -r 72 -singlefile turned.pdf turned");
  ASSERT_EQ(render.status, 0);
  const std::string ppm = slurp(dir / "turned.ppm");
  EXPECT_LT(pixelAtMm(ppm, 125, 17.5, 595) & 0xFF, 100) << "the upright line";
  EXPECT_EQ(pixelAtMm(ppm, 267, 107.5, 595), 0xFFFFFF) << "where a turned line would be";
}

// Catches layer names that break the file or decode differently, and the
// layer-name map not applied: each name becomes one optional-content group
// whose decoded name is the layer's, or the one the map gives it ("0" and
// "Walls", whose new name holds a backslash no layer name may hold).
TEST_F(PdfExportFixture, LayersBecomeOptionalContentGroupsNamedAfterThem) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  const std::vector<std::wstring> names = {L"Walls", L"a(b", L"c)d", L"\u5C42", L"\u010D"};
  double y = 10;
  for (const std::wstring& name : names) {
    append<ZaDbLine>(drawing->portraitBlock, 7, drawing->addLayer(name.c_str()), ZaGePoint3d(10, y, 0),
                     ZaGePoint3d(100, y, 0));
    y += 10;
  }
  append<ZaDbLine>(drawing->landscapeBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  PDFExportParams params;
  params.flags |= kEnableLayers;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
  params.layerNames[ZaString(L"0")] = ZaString(L"Default");
  params.layerNames[ZaString(L"Walls")] = ZaString(L"e)f\\");
  ASSERT_EQ(exportTo("layers.pdf", params), 0u);
  ToolRun check = run("qpdf --check layers.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.err, "");
  ToolRun json =
      run("qpdf --json=2 --json-key=qpdf layers.pdf | python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]; "
          "[print(v['value']['/Name'][2:]) for v in o.values() if isinstance(v.get('value'),dict) and "
          "v['value'].get('/Type')=='/OCG']\"");
  ASSERT_EQ(json.status, 0) << json.err;
  std::vector<std::string> got;
  std::istringstream lines(json.out);
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  std::sort(got.begin(), got.end());
  std::vector<std::string> want = {"e)f\\", "a(b", "c)d", "\xE5\xB1\x82", "\xC4\x8D", "Default"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// Catches layers that are off or frozen left out when they are to be
// included, drawn visible, or drawn when they are not to be included: with
// `kIncludeOffLayers` a line on each of "Off" and "Ice" is drawn into a
// group that starts hidden (listed under "OFF"), so poppler shows only the
// line on "On"; without it those layers make no group at all.
TEST_F(PdfExportFixture, OffAndFrozenLayersIncludedAsHiddenGroups) {
  if (!have("qpdf") || !have("python3") || !have("pdftoppm")) GTEST_SKIP() << "qpdf, python3 or poppler-utils missing";
  const ZaDbObjectId on = drawing->addLayer(L"On"), off = drawing->addLayer(L"Off"), ice = drawing->addLayer(L"Ice");
  openFor<ZaDbLayerTableRecord>(off)->setIsOff(true);
  openFor<ZaDbLayerTableRecord>(ice)->setIsFrozen(true);
  append<ZaDbLine>(drawing->portraitBlock, 7, on, ZaGePoint3d(20, 200, 0), ZaGePoint3d(180, 200, 0));
  append<ZaDbLine>(drawing->portraitBlock, 7, off, ZaGePoint3d(20, 150, 0), ZaGePoint3d(180, 150, 0));
  append<ZaDbLine>(drawing->portraitBlock, 7, ice, ZaGePoint3d(20, 100, 0), ZaGePoint3d(180, 100, 0));
  const std::string groups =
      "qpdf --json=2 --json-key=qpdf %s | python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]; "
      "v=lambda r: o['obj:' + r]['value']; d=[x['value'] for x in o.values() if isinstance(x.get('value'),dict) and "
      "'/OCProperties' in x['value']][0]['/OCProperties']['/D']; n=lambda r: v(r)['/Name'][2:]; "
      "print(' '.join(sorted(n(r) for r in d.get('/ON', []))), '|', ' '.join(sorted(n(r) for r in d.get('/OFF', []))))\"";
  struct Row {
    std::uint32_t flags;
    const char* groups;  // visible | hidden
  } rows[] = {{kEnableLayers | kIncludeOffLayers, "On | Ice Off\n"}, {kEnableLayers, "On | \n"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    PDFExportParams params;
    params.flags |= r.flags;
    params.layouts = {ZaString(L"Portrait")};
    ASSERT_EQ(exportTo("hidden.pdf", params), 0u);
    char command[1024];
    std::snprintf(command, sizeof command, groups.c_str(), "hidden.pdf");
    ToolRun json = run(command);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, r.groups);
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile hidden.pdf hidden").status, 0);
    const std::string ppm = slurp(dir / "hidden.ppm");
    EXPECT_LT(pixelAtMm(ppm, 107.5, 220, 842) & 0xFF, 100) << "the line on On";
    EXPECT_EQ(pixelAtMm(ppm, 107.5, 170, 842), 0xFFFFFF) << "the line on Off";
    EXPECT_EQ(pixelAtMm(ppm, 107.5, 120, 842), 0xFFFFFF) << "the line on Ice";
  }
}

// Catches layer names that nest ("A|B|C": C inside B inside A) written as
// flat brackets, or brackets that do not balance: A|B|C, A|B|D, A|E and X in
// turn keep open the groups they share, close the others and open their own.
TEST_F(PdfExportFixture, NestedLayerNamesAsNestedBrackets) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  double y = 200;
  for (const wchar_t* name : {L"A|B|C", L"A|B|D", L"A|E", L"X"}) {
    append<ZaDbLine>(drawing->portraitBlock, 7, drawing->addLayer(name), ZaGePoint3d(20, y, 0), ZaGePoint3d(180, y, 0));
    y -= 20;
  }
  PDFExportParams params;
  params.flags |= kEnableLayers;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("nested.pdf", params), 0u);
  EXPECT_EQ(run("qpdf --check nested.pdf").status, 0);
  // Each bracket as "+name" or "-", the names read through the page's
  // "Properties" resources.
  ToolRun brackets = run(
      "qpdf --qdf --object-streams=disable nested.pdf plain.pdf && qpdf --json=2 --json-key=qpdf nested.pdf > "
      "objects.json && grep -a -E ' BDC$|^EMC$' plain.pdf | python3 -c \"import json,sys; "
      "o=json.load(open('objects.json'))['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; props={}\n"
      "def walk(d):\n"
      " if isinstance(d, dict):\n"
      "  p=d.get('/Properties'); p=v(p) if isinstance(p, str) else p\n"
      "  if isinstance(p, dict): props.update({k: v(r) for k, r in p.items()})\n"
      "  [walk(x) for x in d.values()]\n"
      "[walk(x.get('value')) for x in o.values()]\n"
      "print(' '.join('-' if l.strip() == 'EMC' else '+' + props[l.split()[1]]['/Name'][2:] for l in sys.stdin))\"");
  ASSERT_EQ(brackets.status, 0) << brackets.err;
  EXPECT_EQ(brackets.out, "+A +B +A|B|C - +A|B|D - - +A|E - - +X -\n");
}

// Catches a layer frozen in a viewport drawn visible there, or left out
// when off layers are included: a model line on "Walls" frozen in the
// sheet's viewport goes into the hidden group "Walls_VpFrozen" (the layer is
// on elsewhere), and poppler does not show it; without the switch it makes
// no group. The line's hyperlink binds to the line's group, the hidden one.
TEST_F(PdfExportFixture, ViewportFrozenLayerDrawnIntoAHiddenGroup) {
  if (!have("qpdf") || !have("python3") || !have("pdftoppm")) GTEST_SKIP() << "qpdf, python3 or poppler-utils missing";
  const ZaDbObjectId walls = drawing->addLayer(L"Walls");
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, walls, ZaGePoint3d(60, 110, 0), ZaGePoint3d(140, 110, 0));
  const ZaDbObjectId paper = drawing->portraitBlock;
  append<ZaDbViewport>(paper, 7, ZaDbObjectId());  // the sheet's own viewport
  auto vp = openFor<ZaDbViewport>(append<ZaDbViewport>(paper, 7, ZaDbObjectId()));
  vp->setCenterPoint(ZaGePoint3d(100, 110, 0));
  vp->setWidth(100);
  vp->setHeight(120);
  vp->setViewCenter(ZaGePoint2d(100, 110));
  vp->setViewHeight(120);
  vp->setOn();
  ZaDbObjectIdArray frozen;
  frozen.append(walls);
  vp->freezeLayersInViewport(frozen);
  vp.release();
  struct Row {
    std::uint32_t flags;
    const char* hidden;
  } rows[] = {{kEnableLayers | kIncludeOffLayers, "Walls_VpFrozen\n"}, {kEnableLayers, "\n"}};
  LineLinksPE pe;
  pe.links.link.setName(ZaString(L"https://example.com/"));
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    PDFExportParams params;
    params.flags |= r.flags | kExportHyperLinks;
    params.layouts = {ZaString(L"Portrait")};
    ZaDbLine::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
    const std::uint32_t code = exportTo("vpfrozen.pdf", params);
    ZaDbLine::desc()->delX(ZaDbEntityHyperlinkPE::desc());
    ASSERT_EQ(code, 0u);
    if (r.flags & kIncludeOffLayers) {
      ToolRun links = run(
          "qpdf --json=2 --json-key=pages --json-key=qpdf vpfrozen.pdf | python3 -c \"import json,sys; "
          "d=json.load(sys.stdin); o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; "
          "a=[v(x) for x in v(d['pages'][0]['object']).get('/Annots', [])]; "
          "print(*[v(x['/OC'])['/Name'][2:] for x in a if x['/Subtype'] == '/Link' and '/OC' in x])\"");
      ASSERT_EQ(links.status, 0) << links.err;
      EXPECT_EQ(links.out, "Walls_VpFrozen\n");
    }
    ToolRun json = run(
        "qpdf --json=2 --json-key=qpdf vpfrozen.pdf | python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]; "
        "v=lambda r: o['obj:' + r]['value']; d=[x['value'] for x in o.values() if isinstance(x.get('value'),dict) and "
        "'/OCProperties' in x['value']][0]['/OCProperties']['/D']; "
        "print(' '.join(sorted(v(r)['/Name'][2:] for r in d.get('/OFF', []))))\"");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, r.hidden);
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile vpfrozen.pdf vpfrozen").status, 0);
    EXPECT_EQ(pixelAtMm(slurp(dir / "vpfrozen.ppm"), 7.5 + 100, 20 + 110, 842), 0xFFFFFF);
  }
}

// Catches a background colour the page does not show, or one painted over
// the drawing or under the monochrome policy: red paper (red in the low
// byte) behind a black line; white and monochrome leave the paper white;
// on black or dark blue paper a colour-7 line that stays black.
TEST_F(PdfExportFixture, PageFilledWithTheBackgroundColour) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 200, 0), ZaGePoint3d(180, 200, 0));
  // On a dark page colour 7 plots white, as the dark background's palette
  // has it, instead of vanishing into the page.
  struct Row {
    std::uint32_t background;
    std::int32_t policy;
    long paper;
    bool whiteLine;
  } rows[] = {{0x0000FF, 0, 0xFF0000, false},
              {0xFFFFFF, 0, 0xFFFFFF, false},
              {0x0000FF, 1, 0xFFFFFF, false},
              {0x000000, 0, 0x000000, true},
              {0x500000, 0, 0x000050, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    PDFExportParams params;
    params.backgroundColor = r.background;
    params.colorPolicy = r.policy;
    params.layouts = {ZaString(L"Portrait")};
    ASSERT_EQ(exportTo("background.pdf", params), 0u);
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile background.pdf background").status, 0);
    const std::string ppm = slurp(dir / "background.ppm");
    EXPECT_EQ(pixelAtMm(ppm, 150, 100, 842), r.paper);
    EXPECT_EQ(pixelAtMm(ppm, 2, 2, 842), r.paper) << "outside the printable area too";
    const long line = pixelAtMm(ppm, 107.5, 220, 842);
    if (r.whiteLine) EXPECT_EQ(line, 0xFFFFFF) << "the line";
    else EXPECT_LT(line & 0xFF, 100) << "the line";
  }
}

// Catches a viewport clipped to the chords of its clip polyline instead of
// its arcs, or not clipped at all: the viewport shows model space at 1:1
// around (100, 100) through a clip outline whose top edge is a half circle
// over (60, 120)-(140, 120). A model line at y = 150 shows where the arc
// covers it (|x - 100| < 26.5) and nowhere else; paper space starts at the
// printable corner (7.5, 20) of the page.
TEST_F(PdfExportFixture, ViewportClippedToTheArcsOfItsOutline) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 150, 0), ZaGePoint3d(200, 150, 0));
  const ZaDbObjectId paper = drawing->portraitBlock;
  append<ZaDbViewport>(paper, 7, ZaDbObjectId());  // the sheet's own viewport
  ZaSmartPtr<ZaDbPolyline> outline(new ZaDbPolyline, kZaRxObjAttach);
  outline->addVertexAt(0, ZaGePoint2d(60, 60));
  outline->addVertexAt(1, ZaGePoint2d(140, 60));
  outline->addVertexAt(2, ZaGePoint2d(140, 120), 1.0);
  outline->addVertexAt(3, ZaGePoint2d(60, 120));
  outline->setClosed(true);
  const ZaDbObjectId outlineId = openFor<ZaDbBlockTableRecord>(paper)->appendZaDbEntity(outline.get());
  auto vp = openFor<ZaDbViewport>(append<ZaDbViewport>(paper, 7, ZaDbObjectId()));
  vp->setCenterPoint(ZaGePoint3d(100, 110, 0));
  vp->setWidth(100);
  vp->setHeight(120);
  vp->setViewCenter(ZaGePoint2d(100, 110));
  vp->setViewHeight(120);
  vp->setOn();
  vp->setNonRectClipEntityId(outlineId);
  vp->setNonRectClipOn();
  vp.release();
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("clip.pdf", params), 0u);
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile clip.pdf clip").status, 0);
  const std::string ppm = slurp(dir / "clip.ppm");
  struct Probe {
    const char* what;
    double x;
    bool ink;
  };
  for (const Probe& p : {Probe{"under the top of the arc", 100, true}, Probe{"under the arc, off centre", 120, true},
                         Probe{"beside the arc, inside the chord box", 70, false},
                         Probe{"outside the viewport", 30, false}}) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + p.x, 20 + 150, 842) != 0xFFFFFF, p.ink);
  }
}

// Catches outline entries missing, on the wrong page, under wrong titles or
// with titles that break the file: one entry per page going to that page,
// the caller's titles (escaped, also as page labels "[n] title") or the
// layout's name for a single layout.
TEST_F(PdfExportFixture, BookmarksOnePerPage) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  struct Row {
    std::vector<ZaString> layouts, titles;
    std::string outline;  // title and page number of each entry
  };
  const Row rows[] = {{{ZaString(L"Portrait"), ZaString(L"Landscape")},
                       {ZaString(L"Plan (A)"), ZaString(L"Section \\ B")},
                       "Plan (A) 0\nSection \\ B 1\n0 [1] Plan (A)\n1 [2] Section \\ B\n"},
                      {{ZaString(L"Landscape")}, {}, "Landscape 0\n"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.outline);
    PDFExportParams params;
    params.layouts = r.layouts;
    params.bookmarkTitles = r.titles;
    params.createBookmarks = true;
    ASSERT_EQ(exportTo("outline.pdf", params), 0u);
    ToolRun check = run("qpdf --check outline.pdf");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    ToolRun json = run(
        "qpdf --json=2 --json-key=outlines --json-key=pagelabels outline.pdf | python3 -c \"import json,sys; "
        "d=json.load(sys.stdin); [print(o['title'], o['destpageposfrom1'] - 1) for o in d['outlines']]; "
        "[print(l['index'], l['label']['/P'][2:]) for l in d['pagelabels']]\"");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, r.outline);
  }
}

// Catches passwords ignored, the wrong security handler for the version,
// permissions not passed on and linearization not done: qpdf reports the
// handler revision and the switches; the file opens with its password only.
TEST_F(PdfExportFixture, PasswordsEncryptAndFlagLinearizes) {
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  struct Row {
    std::int32_t version;
    const char* revision;  // as qpdf --show-encryption reports it
  };
  for (const Row& r : {Row{17, "R = 6"}, Row{16, "R = 4"}, Row{14, "R = 3"}}) {
    SCOPED_TRACE(r.version);
    PDFExportParams params;
    params.version = r.version;
    params.layouts = {ZaString(L"Portrait")};
    params.userPassword = ZaString(L"s\u00E9same");
    params.ownerPassword = ZaString(L"owner");
    params.accessPermissions = 0x21;  // extract, print at full quality
    ASSERT_EQ(exportTo("locked.pdf", params), 0u);
    EXPECT_NE(run("qpdf --check locked.pdf").status, 0) << "opens without its password";
    ToolRun shown = run("qpdf --password=owner --show-encryption locked.pdf");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(r.revision), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("extract for any purpose: allowed"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("modify other: not allowed"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("print high resolution: allowed"), std::string::npos) << shown.out;
  }
  PDFExportParams linear;
  linear.layouts = {ZaString(L"Portrait")};
  linear.flags |= kLinearized;
  ASSERT_EQ(exportTo("linear.pdf", linear), 0u);
  ToolRun check = run("qpdf --check-linearization linear.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(run("qpdf --show-encryption linear.pdf").out, "File is not encrypted\n");
}

// Catches watermarks missing, on the wrong pages, not shared or not seen:
// a text watermark for every page and one for the second page only become
// watermark annotations; two of opacity 30 share one graphics state with
// "CA" 0.3; the opaque one for the second page darkens the page centre.
TEST_F(PdfExportFixture, TextWatermarksAsAnnotations) {
  if (!fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "DejaVu Sans missing";
  if (!have("qpdf") || !have("python3") || !have("pdftoppm")) GTEST_SKIP() << "qpdf, python3 or poppler missing";
  Watermark every;
  every.text = ZaString(L"DRAFT");
  every.fontName = ZaString(L"DejaVu Sans");
  every.opacity = 30;
  every.position = 3;  // top left
  Watermark second = every;
  second.pageIndex = 1;
  second.opacity = 100;
  second.position = 0;  // centre
  second.fontSize = 200;
  second.text = ZaString(L"\u2588\u2588");  // full blocks: solid ink
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
  params.watermarks = {every, second};
  ASSERT_EQ(exportTo("marked.pdf", params), 0u);
  ToolRun check = run("qpdf --check marked.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ToolRun json = run(
      "qpdf --json=2 --json-key=pages --json-key=qpdf marked.pdf | python3 -c \"import json,sys; d=json.load(sys.stdin); "
      "o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; "
      "print([[v(a).get('/Subtype') for a in v(p['object']).get('/Annots', [])] for p in d['pages']]); "
      "print(sorted(str(x['value'].get('/CA')) for x in o.values() if isinstance(x.get('value'), dict) and "
      "x['value'].get('/Type') == '/ExtGState'))\"");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "[['/Watermark'], ['/Watermark', '/Watermark']]\n['0.3']\n");
  ASSERT_EQ(run("pdftoppm -r 72 -f 2 -l 2 -singlefile marked.pdf second").status, 0);
  const std::string ppm = slurp(dir / "second.ppm");
  EXPECT_LT(pixelAt(ppm, 595, 421) & 0xFF, 100) << "the centre of the A3 page";
  ASSERT_EQ(run("pdftoppm -r 72 -f 1 -l 1 -singlefile marked.pdf first").status, 0);
  EXPECT_EQ(pixelAt(slurp(dir / "first.ppm"), 297, 421), 0xFFFFFF) << "the centre of the first page";
}

// Catches picture watermarks missing or misplaced: a red 4 x 2 PNG of
// 100 x 50 mm at the centre of the A4 page (297.6, 421 at 72 dpi) covers
// the centre and ends 50 mm (142 px) either side of it; a picture file that
// cannot be read adds nothing, even with a text.
TEST_F(PdfExportFixture, PictureWatermarkAtTheCentre) {
  if (!have("qpdf") || !have("pdftoppm")) GTEST_SKIP() << "qpdf or poppler missing";
  std::uint8_t red[4 * 2 * 3];
  for (std::size_t i = 0; i < sizeof red; i += 3) red[i] = 255, red[i + 1] = 0, red[i + 2] = 0;
  png_image made{};
  made.version = PNG_IMAGE_VERSION;
  made.width = 4, made.height = 2, made.format = PNG_FORMAT_RGB;
  const std::string png = (dir / "red.png").string();
  ASSERT_TRUE(png_image_write_to_file(&made, png.c_str(), 0, red, 0, nullptr));
  Watermark picture;
  picture.imagePath = ZaString(png.c_str());
  picture.imageWidth = 100, picture.imageHeight = 50;
  picture.position = 0;
  Watermark missing = picture;
  missing.imagePath = ZaString((dir / "missing.png").c_str());
  missing.text = ZaString(L"ignored");
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  params.watermarks = {picture, missing};
  ASSERT_EQ(exportTo("picture.pdf", params), 0u);
  ToolRun check = run("qpdf --check picture.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile picture.pdf picture").status, 0);
  const std::string ppm = slurp(dir / "picture.ppm");
  EXPECT_EQ(pixelAt(ppm, 297, 421), 0xFF0000) << "the centre";
  EXPECT_EQ(pixelAt(ppm, 160, 421), 0xFF0000) << "47 mm left of the centre";
  EXPECT_EQ(pixelAt(ppm, 150, 421), 0xFFFFFF) << "52 mm left of the centre";
  EXPECT_EQ(pixelAt(ppm, 297, 345), 0xFFFFFF) << "27 mm above the centre";
  EXPECT_EQ(run("qpdf --json=2 --json-key=qpdf picture.pdf | grep -c '\"/Subtype\": \"/Watermark\"'").out, "1\n");
}

// Catches a host's extension not asked, a page it declines drawn anyway, a
// page it was told of left without its end, and its drawables not drawn:
// pages 0 and 2 are drawn with the host's line, page 1 is declined. Model
// space spans (0, 0)-(200, 200) and is plotted at 1:1 from the printable
// corner (7.5, 20).
TEST_F(PdfExportFixture, PageProcessingExtensionTakesPart) {
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(200, 200, 0));
  LoggingPagesPE pe;
  pe.skipped = 1;
  ZaPdfExport::desc()->addX(ZaPdfExportPE::desc(), &pe);
  PDFExportParams params;
  params.layouts = {ZaString(L"Model"), ZaString(L"Landscape"), ZaString(L"Model")};
  params.stopOnLayoutError = false;
  const std::uint32_t code = exportTo("hosted.pdf", params);
  ZaPdfExport::desc()->delX(ZaPdfExportPE::desc());
  ASSERT_EQ(code, 0u);
  EXPECT_EQ(pe.log, "begin 0 setup end 0 begin 1 end 1 begin 2 setup end 2 ");
  params.stopOnLayoutError = true;
  ZaPdfExport::desc()->addX(ZaPdfExportPE::desc(), &pe);
  EXPECT_EQ(exportTo("declined.pdf", params), std::uint32_t(kInvalidPageParamsFromLayout));
  ZaPdfExport::desc()->delX(ZaPdfExportPE::desc());
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_EQ(run("pdftoppm -r 72 -f 3 -l 3 -singlefile hosted.pdf third").status, 0);
  EXPECT_LT(pixelAt(slurp(dir / "third.ppm"), int(87.5 * 72 / 25.4), int(842 - 170 * 72 / 25.4)) & 0xFF, 100)
      << "the host's line at (80, 150) of model space";
}

/// A picture drawn per viewport: 200 x 10 red pixels of 5 drawing units
/// from (-400, 50), far wider than any page.
class WidePicture : public ZaGiDrawable {
 public:
  WidePicture() {
    const std::vector<std::uint8_t> rgb(200 * 10 * 3, 0);
    picture->setRgb(200, 10, rgb.data());
  }
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    vd->geometry().rasterImageDc(ZaGePoint3d(-400, 50, 0), ZaGeVector3d(5, 0, 0), ZaGeVector3d(0, 5, 0),
                                 picture.get(), nullptr, 0);
  }

 private:
  ZaSmartPtr<ZaExGiRasterImage> picture = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
};

/// A host that adds the wide picture to every page.
class PicturePagesPE : public LoggingPagesPE {
 public:
  void collectExtraDrawables(ZaGsDevice*, std::vector<ZaSmartPtr<ZaGiDrawable>>& drawables) override {
    drawables.push_back(ZaSmartPtr<ZaGiDrawable>(&picture));
  }
  WidePicture picture;
};

// Catches images left whole beyond the page, or cut to less than the page
// shows: the run hands the plotted area to the page's device, and the
// picture keeps only the columns over it (well under its 200).
TEST_F(PdfExportFixture, ImagesCroppedToThePlottedArea) {
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(200, 200, 0));
  PicturePagesPE pe;
  for (bool cropping : {true, false}) {
    SCOPED_TRACE(cropping);
    PDFExportParams params;
    params.layouts = {ZaString(L"Model")};
    params.imageCropping = cropping;
    ZaPdfExport::desc()->addX(ZaPdfExportPE::desc(), &pe);
    const std::uint32_t code = exportTo("picture.pdf", params);
    ZaPdfExport::desc()->delX(ZaPdfExportPE::desc());
    ASSERT_EQ(code, 0u);
    const std::string pdf = slurp(dir / "picture.pdf");
    const std::size_t at = pdf.find("/Height 10");
    ASSERT_NE(at, std::string::npos);
    // The picture's dictionary: the "/Width" after its opening "<<".
    const std::size_t width = pdf.find("/Width ", pdf.rfind("<<", at));
    ASSERT_NE(width, std::string::npos);
    const int columns = std::atoi(pdf.c_str() + width + 7);
    if (cropping) {
      EXPECT_GT(columns, 30);  // the page is wider than 150 drawing units
      EXPECT_LT(columns, 100);
    } else {
      EXPECT_EQ(columns, 200);
    }
  }
}

// Catches geographic measures missing, in the wrong order or not normalised:
// the model page (extents (0, 0)-(200, 200) at 1:1 from the printable
// corner) gets one "GEO" measure with the coordinate system, the corners'
// latitudes before longitudes, page points normalised to 0 and 1, PDF 2.0.
TEST_F(PdfExportFixture, GeospatialMeasuresForLocatedViews) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(200, 200, 0));
  GeoDatabasePE located;
  ZaRxObjectPtr original = ZaDbDatabase::desc()->getX(ZaDbBaseDatabasePE::desc());
  ZaDbDatabase::desc()->addX(ZaDbBaseDatabasePE::desc(), &located);
  PDFExportParams params;
  params.layouts = {ZaString(L"Model")};
  params.flags |= kMeasuring;
  params.measuringMode = 1;
  const std::uint32_t code = exportTo("geo.pdf", params);
  ZaDbDatabase::desc()->addX(ZaDbBaseDatabasePE::desc(), original.get());
  ASSERT_EQ(code, 0u);
  ToolRun check = run("qpdf --check geo.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("PDF Version: 2.0"), std::string::npos) << check.out;
  ToolRun json = run(
      "qpdf --json=2 --json-key=qpdf geo.pdf | python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]; "
      "m=[v['value'] for v in o.values() if isinstance(v.get('value'),dict) and v['value'].get('/Subtype')=='/GEO']; "
      "print(len(m), m[0]['/GCS']['/Type'], m[0]['/GCS']['/EPSG'], [round(x, 4) for x in m[0]['/GPTS'][:4]], "
      "[round(x, 4) for x in m[0]['/LPTS']])\"");
  ASSERT_EQ(json.status, 0) << json.err;
  // The view spans the window (0, 0)-(200, 200) grown to whole device units.
  EXPECT_EQ(json.out, "1 /GEOGCS 4326 [47.0, 8.0, 47.2, 8.0] [0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0]\n");
}

// Catches hyperlinks dropped, written as addresses readers refuse, placed
// away from their entity or going to the wrong page: a line from (20, 30)
// to (120, 30) of paper space (page (27.5, 50)-(127.5, 50) mm) gets a link
// over it, to the encoded address or to the page of the named layout.
TEST_F(PdfExportFixture, HyperlinksBecomeLinkAnnotations) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 30, 0), ZaGePoint3d(120, 30, 0));
  struct Row {
    const wchar_t* name;
    const wchar_t* subLocation;
    std::string action;
  };
  const Row rows[] = {{L"https://example.com/a b\u00E9", L"", "/URI https://example.com/a%20b%C3%A9"},
                      {L"C:\\plans\\site.dwg", L"", "/URI file:///C:/plans/site.dwg"},
                      {L"", L"Landscape", "/GoTo 2"},
                      {L"", L"Plan view,Landscape", "/GoTo 2"},
                      {L"www.example.com", L"Landscape", "/URI www.example.com"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    LineLinksPE pe;
    pe.links.link.setName(ZaString(r.name));
    pe.links.link.setSubLocation(ZaString(r.subLocation));
    ZaDbLine::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
    params.flags |= kExportHyperLinks;
    const std::uint32_t code = exportTo("links.pdf", params);
    ZaDbLine::desc()->delX(ZaDbEntityHyperlinkPE::desc());
    ASSERT_EQ(code, 0u);
    EXPECT_EQ(run("qpdf --check links.pdf").status, 0);
    ToolRun json = run(
        "qpdf --json=2 --json-key=pages --json-key=qpdf links.pdf | python3 -c \"import json,sys; d=json.load(sys.stdin); "
        "o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; pages=[p['object'] for p in d['pages']]; "
        "a=[v(x) for x in v(pages[0]).get('/Annots', [])]; s=a[0]['/A']; "
        "print(len(a), a[0]['/Subtype'], s['/S'], s['/URI'][2:] if '/URI' in s else pages.index(s['/D'][0]) + 1); "
        "print(*[round(x * 25.4 / 72) for x in a[0]['/Rect']])\"");
    ASSERT_EQ(json.status, 0) << json.err;
    // The line's extents on the page in whole points (77, 141, 362, 142),
    // as millimetres rounded.
    EXPECT_EQ(json.out, "1 /Link " + r.action + "\n27 50 128 50\n");
  }
}

// Catches a measure that reports lengths in other units than the drawing's:
// a millimetre of the drawing is 72 / 25.4 points on the page.
TEST_F(PdfExportFixture, MeasuringViewportInDrawingUnits) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  PDFExportParams params;
  params.flags |= kMeasuring;
  params.layouts = {ZaString(L"Portrait")};
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  ASSERT_EQ(exportTo("measure.pdf", params), 0u);
  ToolRun check = run("qpdf --check measure.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ToolRun json = run(
      "qpdf --json=2 --json-key=pages measure.pdf > pages.json && qpdf --json=2 --json-key=qpdf measure.pdf | "
      "python3 -c \"import json,sys; o=json.load(sys.stdin)['qpdf'][1]; "
      "m=[v['value'] for v in o.values() if isinstance(v.get('value'),dict) and v['value'].get('/Subtype')=='/RL']; "
      "print(len(m), round(m[0]['/X'][0]['/C'], 6), m[0]['/D'][0]['/C'])\"");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "1 0.352778 1.0\n");
}

// Catches a failed export that leaves a partial or stale file under the
// output name, or temporary files beside it.
TEST_F(PdfExportFixture, FailedExportLeavesNoFile) {
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Nowhere")};
  EXPECT_EQ(exportTo("failed.pdf", params), std::uint32_t(kLayoutNotFound));
  EXPECT_TRUE(filesInDir().empty());
  PDFExportParams intoMissingFolder;
  intoMissingFolder.layouts = {ZaString(L"Portrait")};
  EXPECT_EQ(exportTo("missing/out.pdf", intoMissingFolder), std::uint32_t(kInternalError));
  EXPECT_TRUE(filesInDir().empty());
  PDFExportParams lenient;
  lenient.layouts = {ZaString(L"Nowhere"), ZaString(L"Portrait")};
  lenient.stopOnLayoutError = false;
  EXPECT_EQ(exportTo("lenient.pdf", lenient), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"lenient.pdf"});
}

// Catches document information lost, garbled (parentheses, non-ASCII) or
// without the exporter's own producer when the caller gives none.
TEST_F(PdfExportFixture, DocumentInformationFromTheParameters) {
  if (!have("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  const FixedClock clock;
  PDFExportParams given;
  given.title = ZaString(L"Plan (rev. 2\u010D");
  given.author = ZaString(L"A. \u5C42");
  given.subject = ZaString(L"Walls)");
  given.keywords = ZaString(L"plan, walls");
  given.creator = ZaString(L"Drafter");
  given.producer = ZaString(L"Our plotter");
  struct Row {
    const char* what;
    PDFExportParams params;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"all given", given,
       {"Title:           Plan (rev. 2\xC4\x8D", "Author:          A. \xE5\xB1\x82", "Subject:         Walls)",
        "Keywords:        plan, walls", "Creator:         Drafter", "Producer:        Our plotter"}},
      {"none given", PDFExportParams{}, {"Producer:        ZAV PDF Export v26.4.0.0 (v26.4.0.0)"}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PDFExportParams params = r.params;
    params.layouts = {ZaString(L"Portrait")};
    ASSERT_EQ(exportTo("info.pdf", params), 0u);
    ToolRun info = run("pdfinfo -isodates info.pdf");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.err, "");
    for (const std::string& line : r.lines) EXPECT_NE(info.out.find(line + "\n"), std::string::npos) << line << "\n" << info.out;
    EXPECT_EQ(info.out.find("Title:") != std::string::npos, !r.params.title.isEmpty()) << info.out;
    // The clock is local time; written in universal time, it moves by the zone.
    EXPECT_NE(info.out.find("CreationDate:    2026-03-0"), std::string::npos) << info.out;
  }
}

// Catches an export that changes the drawing or depends on the previous
// one: the same drawing exported twice gives the same bytes, and the
// current layout stays what it was.
TEST_F(PdfExportFixture, ExportLeavesTheDrawingAsItWas) {
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  append<ZaDbLine>(drawing->db->modelSpaceId(), 7, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(9, 9, 0));
  const ZaDbObjectId current = drawing->db->currentLayoutId();
  const FixedClock clock;  // the creation date is the only thing that may differ
  std::string first;
  for (const char* name : {"first.pdf", "second.pdf"}) {
    PDFExportParams params;
    params.layouts = {ZaString(L"Model"), ZaString(L"Landscape"), ZaString(L"Portrait")};
    ASSERT_EQ(exportTo(name, params), 0u);
    EXPECT_EQ(drawing->db->currentLayoutId(), current);
    if (first.empty()) first = slurp(dir / name);
  }
  EXPECT_EQ(slurp(dir / "second.pdf"), first);
}
// Catches streams filtered against the export flags: hex-encoded without
// kASCIIHexEncoding, or compressed twice by the page and by the document.
TEST_F(PdfExportFixture, StreamFiltersFollowTheFlags) {
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(100, 10, 0));
  const struct {
    std::uint32_t flags;
    const char* filter;  // of the page's content stream
    bool hex;            // any stream hex-encoded
  } rows[] = {{kFlateCompression, "/Filter /FlateDecode\r\n", false},
              {kFlateCompression | kASCIIHexEncoding, "/Filter [/ASCIIHexDecode /FlateDecode ]", true},
              {kASCIIHexEncoding, "/Filter /ASCIIHexDecode\r\n", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.filter);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait")};
    params.flags = (params.flags & ~std::uint32_t(kFlateCompression | kASCIIHexEncoding)) | r.flags;
    ASSERT_EQ(exportTo("filters.pdf", params), 0u);
    const std::string pdf = slurp(dir / "filters.pdf");
    EXPECT_NE(pdf.find(r.filter), std::string::npos);
    EXPECT_EQ(pdf.find("/FlateDecode /ASCIIHexDecode"), std::string::npos);  // compressed after hex
    EXPECT_EQ(pdf.find("ASCIIHexDecode") != std::string::npos, r.hex);
  }
}

// Catches layer names written unescaped: parentheses, backslashes and
// UTF-16 code units holding those bytes or a carriage return.
TEST(PdfOCGroupName, EscapedAsLiteralString) {
  struct Row {
    const wchar_t* name;
    std::string written;
  };
  using namespace std::string_literals;
  const Row rows[] = {{L"Walls", "(\xFE\xFF\0W\0a\0l\0l\0s)"s},   {L"a(b", "(\xFE\xFF\0a\0\\(\0b)"s},
                      {L"c)d\\", "(\xFE\xFF\0c\0\\)\0d\0\\\\)"s}, {L"\u5C42", "(\xFE\xFF\\\\B)"s},
                      {L"\u010D", "(\xFE\xFF\x01\\r)"s},          {L"\u2829", "(\xFE\xFF\\(\\))"s}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.written);
    pdftest::ScopedDocument d;
    auto root = KV_PDF::PDFPageNodeDictionary::createObject(d.doc, true);
    auto catalog = KV_PDF::PDFCatalogDictionary::createObject(d.doc, true);
    catalog->AddItem("Pages", root);
    d.doc.setRoot(catalog);
    auto resources = KV_PDF::PDFResourceDictionary::createObject(d.doc, false);
    KV_PDF::PDFOCManager::CreateOC4Layer(ZaString(r.name), d.doc, resources, true, false);
    auto group = KV_PDF::PDFOCManager::getOCGNodeByName(ZaString(r.name), d.doc);
    ASSERT_FALSE(group.isNull());
    EXPECT_EQ(pdftest::exported(group->Find("Name").get()), r.written);
  }
}


// Catches a gradient drawn flat, reversed, turned or off its boundary: a
// linear red-to-blue gradient hatch 160 mm wide is a smooth shading whose
// pixels follow round((1 - t) * red + t * blue), t the share of the width.
TEST_F(PdfExportFixture, LinearGradientHatchIsSmoothlyShaded) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(20, 100), ZaGePoint2d(180, 100), ZaGePoint2d(180, 200), ZaGePoint2d(20, 200)})
    corners.append(p);
  ZaArray<double> bulges;
  bulges.setLogicalLength(4);
  for (unsigned i = 0; i < 4; ++i) bulges[i] = 0.0;
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, bulges);
  hatch->setHatchObjectType(ZaDbHatch::kGradientObject);
  hatch->setGradient(ZaDbHatch::kPreDefinedGradient, ZaString(L"LINEAR"));
  ZaCmColor red, blue;
  red.setRGB(255, 0, 0);
  blue.setRGB(0, 0, 255);
  ZaArray<ZaCmColor> colors;
  colors.append(red);
  colors.append(blue);
  ZaArray<double> values;
  values.append(0.0);
  values.append(1.0);
  hatch->setGradientColors(colors, values);
  openFor<ZaDbBlockTableRecord>(drawing->portraitBlock)->appendZaDbEntity(hatch.get());
  hatch.release();
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("gradient.pdf", params), 0u);
  EXPECT_NE(slurp(dir / "gradient.pdf").find("/ShadingType 4"), std::string::npos);
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile gradient.pdf gradient").status, 0);
  const std::string ppm = slurp(dir / "gradient.ppm");
  struct Probe {
    double x;
    long rgb;
  };
  // Red and blue of round((1 - t) * 255) and round(t * 255), t = (x - 20) / 160.
  const Probe probes[] = {{24, 0xF80007}, {60, 0xC00040}, {100, 0x800080}, {140, 0x4000C0}, {176, 0x0700F8}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.x);
    const long got = pixelAtMm(ppm, 7.5 + p.x, 20 + 150, 842);
    ASSERT_GE(got, 0);
    for (int shift : {16, 8, 0}) EXPECT_NEAR((got >> shift) & 0xFF, (p.rgb >> shift) & 0xFF, 8) << std::hex << got;
  }
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 10, 20 + 150, 842), 0xFFFFFF);  // left of the hatch
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 100, 20 + 210, 842), 0xFFFFFF);  // above it
}

// Catches linetypes that do not reach the page: a line of a 10 mm dash and
// 10 mm gap pattern, 1 mm wide, is ink on the dashes and paper in the gaps.
TEST_F(PdfExportFixture, LinetypeDashesReachThePage) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbLinetypeTableRecord> dashed(new ZaDbLinetypeTableRecord, kZaRxObjAttach);
  dashed->setName(ZaString(L"TENS"));
  dashed->setNumDashes(2);
  ZaGiLinetypeDash dash;
  dash.length = 10.0;
  dashed->setDashAt(0, dash);
  dash.length = -10.0;
  dashed->setDashAt(1, dash);
  dashed->setPatternLength(20.0);
  openFor<ZaDbSymbolTable>(drawing->db->getLinetypeTableId())->add(dashed.get());
  dashed.release();
  const ZaDbObjectId line =
      append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 100, 0), ZaGePoint3d(100, 100, 0));
  openFor<ZaDbEntity>(line)->setLinetype(ZaString(L"TENS"));
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  ASSERT_EQ(exportTo("dashed.pdf", params), 0u);
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile dashed.pdf dashed").status, 0);
  const std::string ppm = slurp(dir / "dashed.ppm");
  // The pattern is aligned to start and end on half a dash: dashes over
  // 20-25, 35-45, 55-65, 75-85 and 95-100 of paper space, gaps between.
  for (double x : {40.0, 60.0, 80.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + x, 20 + 100, 842), 0x000000);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + x - 10, 20 + 100, 842), 0xFFFFFF);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + x + 10, 20 + 100, 842), 0xFFFFFF);
  }
}

/// The paths painted by the first page's content of a file that qpdf wrote
/// in its QDF form, each as its operators ("m l S", "re S"), in order.
std::vector<std::string> paintedPaths(const std::string& qdf) {
  std::vector<std::string> paths;
  std::string ops;
  const std::size_t from = qdf.find("%% Contents for page 1");
  std::istringstream in(qdf.substr(from == std::string::npos ? qdf.size() : from));
  for (std::string line; std::getline(in, line) && line != "endstream";) {
    std::istringstream words(line);
    std::string word, op;
    while (words >> word) op = word;
    if (op == "m" || op == "l" || op == "re" || op == "c" || op == "h") ops += op + " ";
    if (op == "W" || op == "n") ops.clear();
    if (op == "S" || op == "s" || op == "f" || op == "b" || op == "f*" || op == "b*")
      paths.push_back(ops + op), ops.clear();
  }
  return paths;
}

/// Ink pixels (darker than mid grey) of one 595 x 842 rendering without a
/// pixel of ink within one pixel in the other, both ways; and the ink
/// count of `a`.
int strayInk(const std::string& a, const std::string& b, int& inkPixels) {
  // The darkness of every pixel, the header read once.
  auto inkMap = [](const std::string& ppm) {
    std::vector<bool> ink(595 * 842, false);
    std::istringstream in(ppm);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    const std::size_t data = std::size_t(in.tellg()) + 1;
    if (magic != "P6" || w != 595 || h != 842 || data + 3 * ink.size() > ppm.size()) return ink;
    for (std::size_t i = 0; i < ink.size(); ++i) {
      const long rgb = long(std::uint8_t(ppm[data + 3 * i])) << 16 | long(std::uint8_t(ppm[data + 3 * i + 1])) << 8 |
                       std::uint8_t(ppm[data + 3 * i + 2]);
      ink[i] = rgb < 0x808080;
    }
    return ink;
  };
  const std::vector<bool> inkA = inkMap(a), inkB = inkMap(b);
  auto near = [](const std::vector<bool>& ink, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && x + dx < 595 && y + dy >= 0 && y + dy < 842 && ink[std::size_t(y + dy) * 595 + (x + dx)])
          return true;
    return false;
  };
  int strays = 0;
  inkPixels = 0;
  for (int y = 0; y < 842; ++y)
    for (int x = 0; x < 595; ++x) {
      const std::size_t i = std::size_t(y) * 595 + x;
      inkPixels += inkA[i];
      strays += (inkA[i] && !near(inkB, x, y)) + (inkB[i] && !near(inkA, x, y));
    }
  return strays;
}

// Catches a path optimizer that changes the drawing or does not optimize:
// two lines meeting end to end in a straight run become one segment, a
// closed axis-aligned polyline a rectangle, a closed triangle a closed path
// and a long zigzag loses its one straight-run point, while the rendering
// stays that of the plain output.
TEST_F(PdfExportFixture, PathOptimizerJoinsMergesAndFindsRectangles) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  const ZaDbObjectId paper = drawing->portraitBlock;
  append<ZaDbLine>(paper, 7, ZaDbObjectId(), ZaGePoint3d(20, 200, 0), ZaGePoint3d(60, 200, 0));
  append<ZaDbLine>(paper, 7, ZaDbObjectId(), ZaGePoint3d(60, 200, 0), ZaGePoint3d(100, 200, 0));
  auto closed = [&](std::initializer_list<ZaGePoint2d> corners) {
    ZaSmartPtr<ZaDbPolyline> polyline(new ZaDbPolyline, kZaRxObjAttach);
    for (const ZaGePoint2d& p : corners) polyline->addVertexAt(polyline->numVerts(), p);
    polyline->setClosed(true);
    polyline->setColorIndex(7);
    polyline->setLineWeight(ZaDb::kLnWt100);
    openFor<ZaDbBlockTableRecord>(paper)->appendZaDbEntity(polyline.get());
  };
  closed({ZaGePoint2d(20, 100), ZaGePoint2d(80, 100), ZaGePoint2d(80, 150), ZaGePoint2d(20, 150)});
  closed({ZaGePoint2d(120, 100), ZaGePoint2d(180, 100), ZaGePoint2d(150, 150)});
  // A zigzag longer than the optimizer's window, (45, 20) on a straight run.
  ZaSmartPtr<ZaDbPolyline> zigzag(new ZaDbPolyline, kZaRxObjAttach);
  for (const ZaGePoint2d& p : {ZaGePoint2d(20, 20), ZaGePoint2d(30, 40), ZaGePoint2d(40, 20), ZaGePoint2d(45, 20),
                               ZaGePoint2d(50, 20), ZaGePoint2d(60, 40), ZaGePoint2d(70, 20), ZaGePoint2d(80, 40)})
    zigzag->addVertexAt(zigzag->numVerts(), p);
  zigzag->setLineWeight(ZaDb::kLnWt100);
  openFor<ZaDbBlockTableRecord>(paper)->appendZaDbEntity(zigzag.get());
  for (const bool optimize : {false, true}) {
    SCOPED_TRACE(optimize);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait")};
    if (optimize) params.flags |= kGeometryOptimization;
    const std::string name = optimize ? "optimized" : "plain";
    ASSERT_EQ(exportTo(name + ".pdf", params), 0u);
    // With the optimizer the content stream joins the strokes into one
    // path and makes the two lines one segment; without it each entity is
    // a path of its own (the zigzag's straight run one segment either way).
    const std::vector<std::string> expected =
        optimize ? std::vector<std::string>{"m l re m l l h m l l l l l l S"}
                 : std::vector<std::string>{"m l S", "m l S", "m l l l l S", "m l l l S", "m l l l l l l S"};
    ASSERT_EQ(run("qpdf --qdf --object-streams=disable " + name + ".pdf " + name + ".qdf").status, 0);
    EXPECT_EQ(paintedPaths(slurp(dir / (name + ".qdf"))), expected);
    ASSERT_EQ(run("pdftoppm -r 72 -aa no -aaVector no -singlefile " + name + ".pdf " + name).status, 0);
  }
  // Whole device units move edges by a fraction of a pixel: every ink pixel
  // of one rendering has ink within a pixel in the other.
  int inkPixels = 0;
  const int strays = strayInk(slurp(dir / "plain.ppm"), slurp(dir / "optimized.ppm"), inkPixels);
  EXPECT_GT(inkPixels, 1000);
  EXPECT_EQ(strays, 0);
}

// Catches watermarks in a standard font left out: Helvetica text is shown
// through a Type 1 font named alone and inks the page.
TEST_F(PdfExportFixture, WatermarkInAStandardFont) {
  if (!fs::exists("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm")) GTEST_SKIP() << "URW fonts missing";
  if (!have("qpdf") || !have("pdftoppm")) GTEST_SKIP() << "qpdf or poppler missing";
  Watermark mark;
  mark.text = ZaString(L"WWW");
  mark.font = 1;  // Helvetica
  mark.fontSize = 150;
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  params.watermarks = {mark};
  ASSERT_EQ(exportTo("standard.pdf", params), 0u);
  ToolRun check = run("qpdf --check standard.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ASSERT_EQ(run("qpdf --qdf --object-streams=disable standard.pdf standard.qdf").status, 0);
  const std::string qdf = slurp(dir / "standard.qdf");
  EXPECT_NE(qdf.find("/BaseFont /Helvetica"), std::string::npos);
  EXPECT_NE(qdf.find("(WWW) Tj"), std::string::npos);
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile standard.pdf standard").status, 0);
  const std::string ppm = slurp(dir / "standard.ppm");
  // Dark bytes of the pixel data (after the three header lines). Three W
  // of 150 points cover about 350 by 110 points, a good part of it ink.
  std::size_t data = 0;
  for (int line = 0; line < 3; ++line) data = ppm.find('\n', data) + 1;
  const auto ink = std::count_if(ppm.begin() + std::ptrdiff_t(data), ppm.end(), [](char c) { return std::uint8_t(c) < 0x80; });
  EXPECT_GT(ink, 3 * 4000);
}

// Catches solid hatches that miss the page's hatch route or fill wrongly:
// with the paths mode a hatch of a square whose bottom edge bulges into a
// half circle, around a round island, is one path of its two loops (arcs
// as Bezier segments) filled even-odd, and renders as the plain shell does.
TEST_F(PdfExportFixture, SolidHatchLoopsBecomeOneEvenOddPath) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(20, 100), ZaGePoint2d(100, 100), ZaGePoint2d(100, 180), ZaGePoint2d(20, 180)})
    corners.append(p);
  ZaArray<double> bulges;
  for (double b : {1.0, 1e-11, 0.0, 0.0}) bulges.append(b);
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, bulges);
  ZaArray<ZaGeCurve2d*> island;
  island.append(new ZaGeCircArc2d(ZaGePoint2d(60, 140), 15.0));
  hatch->appendLoop(ZaDbHatch::kDefault, island);
  hatch->setColorIndex(5);
  openFor<ZaDbBlockTableRecord>(drawing->portraitBlock)->appendZaDbEntity(hatch.get());
  hatch.release();
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait")};
    params.solidHatchMode = mode;
    const std::string name = "hatch" + std::to_string(mode);
    ASSERT_EQ(exportTo(name + ".pdf", params), 0u);
    ASSERT_EQ(run("qpdf --qdf --object-streams=disable " + name + ".pdf " + name + ".qdf").status, 0);
    const std::vector<std::string> paths = paintedPaths(slurp(dir / (name + ".qdf")));
    ASSERT_EQ(paths.size(), 1u);
    if (mode == 2) EXPECT_EQ(paths[0], "m c c l l l h m c c c c h b*");
    else EXPECT_EQ(paths[0].substr(paths[0].size() - 2), "f*");
    ASSERT_EQ(run("pdftoppm -r 72 -aa no -aaVector no -singlefile " + name + ".pdf " + name).status, 0);
  }
  const std::string ppm = slurp(dir / "hatch2.ppm");
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 30, 20 + 170, 842), 0x0000FF);  // inside the square
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 60, 20 + 70, 842), 0x0000FF);   // inside the half circle
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 60, 20 + 140, 842), 0xFFFFFF);  // the island
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 60, 20 + 55, 842), 0xFFFFFF);   // below the half circle
  int inkPixels = 0;
  EXPECT_EQ(strayInk(slurp(dir / "hatch0.ppm"), ppm, inkPixels), 0);
  EXPECT_GT(inkPixels, 10000);
}

// Catches the hatch style's choice of loops ignored, or a fill lost when
// the loop bits leave nothing: with style "outer" an island without the
// outermost bit is filled over; with no loop marked external the shell is
// drawn as before.
TEST_F(PdfExportFixture, OuterStyleHatchLoopsByTheirBits) {
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  struct Row {
    std::int32_t outerFlags;
    const char* painted;
  } rows[] = {{ZaDbHatch::kExternal | ZaDbHatch::kPolyline, "m l l l l h b*"}, {ZaDbHatch::kPolyline, "f*"}};
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.painted);
    ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
    hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
    hatch->setHatchStyle(ZaDbHatch::kOuter);
    ZaArray<ZaGePoint2d> corners;
    for (const ZaGePoint2d& p : {ZaGePoint2d(20, 100), ZaGePoint2d(100, 100), ZaGePoint2d(100, 180), ZaGePoint2d(20, 180)})
      corners.append(p);
    ZaArray<double> bulges;
    hatch->appendLoop(r.outerFlags, corners, bulges);
    ZaArray<ZaGeCurve2d*> island;
    island.append(new ZaGeCircArc2d(ZaGePoint2d(60, 140), 15.0));
    hatch->appendLoop(ZaDbHatch::kDefault, island);
    const ZaDbObjectId id = openFor<ZaDbBlockTableRecord>(drawing->portraitBlock)->appendZaDbEntity(hatch.get());
    hatch.release();
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait")};
    params.solidHatchMode = 2;
    const std::string name = "outer" + std::to_string(n++);
    ASSERT_EQ(exportTo(name + ".pdf", params), 0u);
    ASSERT_EQ(run("qpdf --qdf --object-streams=disable " + name + ".pdf " + name + ".qdf").status, 0);
    const std::vector<std::string> paths = paintedPaths(slurp(dir / (name + ".qdf")));
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(paths[0].ends_with(r.painted)) << paths[0];
    openFor<ZaDbEntity>(id)->erase();
  }
}

// Catches blocks written once per insertion, or forms placed wrongly: a
// block of by-block colour inserted four times in red (one turned a
// quarter in the page plane) and once in blue becomes two forms ("0_Door"
// and "0_Door_x"), painted five times, and the page renders as the one
// drawn without forms.
TEST_F(PdfExportFixture, RepeatedBlocksBecomeFormsPaintedPerInsertion) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  ZaSmartPtr<ZaDbBlockTableRecord> door(new ZaDbBlockTableRecord, kZaRxObjAttach);
  door->setName(ZaString(L"Door"));
  const ZaDbObjectId doorId = openFor<ZaDbSymbolTable>(drawing->db->getBlockTableId())->add(door.get());
  door.release();
  append<ZaDbLine>(doorId, 0, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(20, 0, 0));
  append<ZaDbLine>(doorId, 0, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 20, 0));
  append<ZaDbArc>(doorId, 0, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 20.0, 0.0, 1.5707963267948966);
  struct Insert {
    double x, y, rotation;
    std::uint16_t aci;
  };
  for (const Insert& i : {Insert{20, 200, 0, 1}, Insert{80, 200, 0, 1}, Insert{140, 200, 0, 1},
                          Insert{60, 100, 1.5707963267948966, 1}, Insert{120, 100, 0, 5}}) {
    ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
    insert->setBlockTableRecord(doorId);
    insert->setPosition(ZaGePoint3d(i.x, i.y, 0));
    insert->setRotation(i.rotation);
    insert->setColorIndex(i.aci);
    openFor<ZaDbBlockTableRecord>(drawing->portraitBlock)->appendZaDbEntity(insert.get());
  }
  for (const bool forms : {false, true}) {
    SCOPED_TRACE(forms);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait")};
    params.blocksAsForms = forms;
    params.useGsCache = forms ? 1 : 0;
    const std::string name = forms ? "forms" : "inline";
    ASSERT_EQ(exportTo(name + ".pdf", params), 0u);
    ToolRun check = run("qpdf --check " + name + ".pdf");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    ASSERT_EQ(run("qpdf --qdf --object-streams=disable " + name + ".pdf " + name + ".qdf").status, 0);
    const std::string qdf = slurp(dir / (name + ".qdf"));
    auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = qdf.find(what); at != std::string::npos; at = qdf.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("/Subtype /Form"), forms ? 2u : 0u);
    EXPECT_EQ(count(" Do\n"), forms ? 5u : 0u);
    // Named in the page tree's and the page's resources, and placed once.
    EXPECT_EQ(count("/0_Door_x "), forms ? 3u : 0u);
    ToolRun render = run("pdftoppm -r 72 -aa no -aaVector no -singlefile " + name + ".pdf " + name);
    ASSERT_EQ(render.status, 0);
    EXPECT_EQ(render.err, "");
  }
  int inkPixels = 0;
  EXPECT_EQ(strayInk(slurp(dir / "inline.ppm"), slurp(dir / "forms.ppm"), inkPixels), 0);
  EXPECT_GT(inkPixels, 500);
  const std::string rendered = slurp(dir / "forms.ppm");
  // The blue insertion's arc top at (120, 120) and the turned one's line
  // end at (60, 120) of paper space.
  EXPECT_EQ(pixelAtMm(rendered, 7.5 + 120, 20 + 120, 842) & 0xFF, 0xFF);
  EXPECT_NE(pixelAtMm(rendered, 7.5 + 60, 20 + 119, 842), 0xFFFFFF);
}

// Catches PDF/A-1 files without their metadata or output intent, or with
// what PDF/A-1 forbids: version 1.4, XMP metadata repeating the title and
// naming part 1, an sRGB output intent with the system's profile, a file
// identifier, no optional content even when layers were asked for, and a
// file that qpdf and poppler read cleanly.
// Catches the later PDF/A parts without their colour spaces named or with
// annotations that do not print: every page content names DeviceRGB for
// stroking and filling, and a link annotation carries the print flag, which
// plain PDF leaves off.
TEST_F(PdfExportFixture, PdfA2NamesColourSpacesAndPrintsAnnotations) {
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  if (!fs::exists("/usr/share/color/icc/colord/sRGB.icc")) GTEST_SKIP() << "colord-data missing";
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 30, 0), ZaGePoint3d(120, 30, 0));
  LineLinksPE pe;
  pe.links.link.setName(ZaString(L"https://example.com/"));
  ZaDbLine::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    PDFExportParams params;
    params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
    params.flags |= kExportHyperLinks;
    params.pdfAMode = mode;
    const std::string name = "a" + std::to_string(mode);
    ASSERT_EQ(exportTo(name + ".pdf", params), 0u);
    ToolRun check = run("qpdf --check " + name + ".pdf");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    ASSERT_EQ(run("qpdf --qdf --object-streams=disable " + name + ".pdf " + name + ".qdf").status, 0);
    const std::string qdf = slurp(dir / (name + ".qdf"));
    std::size_t spaces = 0;
    for (std::size_t at = qdf.find("/DeviceRGB CS\n/DeviceRGB cs"); at != std::string::npos;
         at = qdf.find("/DeviceRGB CS\n/DeviceRGB cs", at + 1))
      ++spaces;
    EXPECT_EQ(spaces, mode == 2 ? 2u : 0u);
    EXPECT_NE(qdf.find("/PageLayout /SinglePage"), std::string::npos);
    const std::size_t link = qdf.find("/Subtype /Link");
    ASSERT_NE(link, std::string::npos);
    const std::size_t from = qdf.rfind(" obj", link), to = qdf.find("endobj", link);
    EXPECT_EQ(qdf.substr(from, to - from).find("/F 4") != std::string::npos, mode == 2);
  }
  ZaDbLine::desc()->delX(ZaDbEntityHyperlinkPE::desc());
}

TEST_F(PdfExportFixture, PdfA1CarriesMetadataAndOutputIntent) {
  if (!have("qpdf") || !have("pdfinfo")) GTEST_SKIP() << "qpdf or poppler-utils missing";
  if (!fs::exists("/usr/share/color/icc/colord/sRGB.icc")) GTEST_SKIP() << "colord-data missing";
  const ZaDbObjectId walls = drawing->addLayer(L"Walls");
  append<ZaDbLine>(drawing->portraitBlock, 7, walls, ZaGePoint3d(20, 30, 0), ZaGePoint3d(120, 30, 0));
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  params.pdfAMode = 1;
  params.flags |= kEnableLayers;
  params.title = ZaString(L"Plan <1> & more");
  ASSERT_EQ(exportTo("a1.pdf", params), 0u);
  const std::string pdf = slurp(dir / "a1.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
  ToolRun check = run("qpdf --check a1.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.err, "");
  ASSERT_EQ(run("qpdf --qdf --object-streams=disable a1.pdf a1.qdf").status, 0);
  const std::string qdf = slurp(dir / "a1.qdf");
  for (const char* part : {"<pdfaid:part>1</pdfaid:part>", "<pdfaid:conformance>B</pdfaid:conformance>",
                           "<rdf:li xml:lang=\"x-default\">Plan &lt;1&gt; &amp; more</rdf:li>", "/Type /Metadata",
                           "/S /GTS_PDFA1", "/DestOutputProfile", "/N 3", "/ID ["}) {
    SCOPED_TRACE(part);
    EXPECT_NE(qdf.find(part), std::string::npos);
  }
  EXPECT_EQ(qdf.find("/OCProperties"), std::string::npos);
  EXPECT_EQ(qdf.find("BDC"), std::string::npos);
  ToolRun info = run("pdfinfo -meta a1.pdf");
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("pdfaid:part"), std::string::npos);
}
// Catches a solid hatch that crosses its viewport's border drawn as a shell
// or not clipped: a model square (120, 80)-(180, 140) seen at 1:1 through a
// viewport over x 50 to 150 is the path of its loop filled even-odd under
// the viewport's clip, blue inside the viewport and nothing beyond it.
TEST_F(PdfExportFixture, HatchCrossingItsViewportIsAClippedPath) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(120, 80), ZaGePoint2d(180, 80), ZaGePoint2d(180, 140), ZaGePoint2d(120, 140)})
    corners.append(p);
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, ZaArray<double>());
  hatch->setColorIndex(5);
  openFor<ZaDbBlockTableRecord>(drawing->db->modelSpaceId())->appendZaDbEntity(hatch.get());
  hatch.release();
  const ZaDbObjectId paper = drawing->portraitBlock;
  append<ZaDbViewport>(paper, 7, ZaDbObjectId());  // the sheet's own viewport
  auto vp = openFor<ZaDbViewport>(append<ZaDbViewport>(paper, 7, ZaDbObjectId()));
  vp->setCenterPoint(ZaGePoint3d(100, 110, 0));
  vp->setWidth(100);
  vp->setHeight(120);
  vp->setViewCenter(ZaGePoint2d(100, 110));
  vp->setViewHeight(120);
  vp->setOn();
  vp.release();
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait")};
  params.solidHatchMode = 2;
  ASSERT_EQ(exportTo("vphatch.pdf", params), 0u);
  ASSERT_EQ(run("qpdf --qdf --object-streams=disable vphatch.pdf vphatch.qdf").status, 0);
  // The hatch, then the viewport's frame: the layout draws its viewports
  // first and its paper space over them.
  EXPECT_EQ(paintedPaths(slurp(dir / "vphatch.qdf")), (std::vector<std::string>{"m l l l l h b*", "m l l l h S"}));
  ASSERT_EQ(run("pdftoppm -r 72 -aa no -aaVector no -singlefile vphatch.pdf vphatch").status, 0);
  const std::string ppm = slurp(dir / "vphatch.ppm");
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 135, 20 + 110, 842), 0x0000FF);  // inside the viewport
  EXPECT_EQ(pixelAtMm(ppm, 7.5 + 165, 20 + 110, 842), 0xFFFFFF);  // beyond its border
}
// Catches layouts drawn from the wrong drawing when several are exported,
// a host's wrapper not told of its page, or a null database in the list
// taken as success: two drawings whose "Portrait" layouts hold a line at
// 200 mm and at 100 mm give two pages, each with its own line (also when a
// wrapper stands for the second); a null entry fails with 0x10005 and
// writes no file.
TEST_F(PdfExportFixture, LayoutsOfSeveralDrawings) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  Drawing second(host);
  append<ZaDbLine>(drawing->portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 200, 0), ZaGePoint3d(180, 200, 0));
  append<ZaDbLine>(second.portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 100, 0), ZaGePoint3d(180, 100, 0));
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Portrait")};
  params.databases = {ZaRxObjectPtr(drawing->db.get()), ZaRxObjectPtr(second.db.get())};
  params.flags &= ~std::uint32_t(kZoomToExtentsMode);
  params.outputFile = (dir / "two.pdf").string();
  ASSERT_EQ(exporter->exportPdf(params), 0u);
  ASSERT_EQ(run("pdftoppm -r 72 two.pdf two").status, 0);
  struct Row {
    const char* page;
    long at200, at100;
  } rows[] = {{"two-1.ppm", 0, 0xFFFFFF}, {"two-2.ppm", 0xFFFFFF, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    const std::string ppm = slurp(dir / r.page);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + 100, 20 + 200, 842) == 0xFFFFFF, r.at200 == 0xFFFFFF);
    EXPECT_EQ(pixelAtMm(ppm, 7.5 + 100, 20 + 100, 842) == 0xFFFFFF, r.at100 == 0xFFFFFF);
  }
  // A host's wrapper standing for the second drawing hears of its page.
  WrappedDatabase wrapper;
  wrapper.db = second.db.get();
  params.databases[1] = ZaRxObjectPtr(&wrapper);
  params.outputFile = (dir / "wrapped.pdf").string();
  ASSERT_EQ(exporter->exportPdf(params), 0u);
  EXPECT_EQ(wrapper.log, "begin end 0 ");
  ASSERT_EQ(run("pdftoppm -r 72 -f 2 -singlefile wrapped.pdf wrapped").status, 0);
  EXPECT_NE(pixelAtMm(slurp(dir / "wrapped.ppm"), 7.5 + 100, 20 + 100, 842), 0xFFFFFF);
  params.databases[1] = ZaRxObjectPtr();
  params.outputFile = (dir / "null.pdf").string();
  EXPECT_EQ(exporter->exportPdf(params), std::uint32_t(kNullDatabase));
  EXPECT_FALSE(fs::exists(dir / "null.pdf"));
}
// Catches a link to a layout that lands on the layout of that name in
// another drawing: with two drawings whose layouts are both "Portrait", a
// line of the second linking to its own "Portrait" goes to the second page.
TEST_F(PdfExportFixture, LayoutLinksStayInTheirDrawing) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  Drawing second(host);
  append<ZaDbLine>(second.portraitBlock, 7, ZaDbObjectId(), ZaGePoint3d(20, 30, 0), ZaGePoint3d(120, 30, 0));
  LineLinksPE pe;
  pe.links.link.setSubLocation(ZaString(L",Portrait"));
  ZaDbLine::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Portrait")};
  params.databases = {ZaRxObjectPtr(drawing->db.get()), ZaRxObjectPtr(second.db.get())};
  params.flags = (params.flags | kExportHyperLinks) & ~std::uint32_t(kZoomToExtentsMode);
  params.outputFile = (dir / "links.pdf").string();
  const std::uint32_t code = exporter->exportPdf(params);
  ZaDbLine::desc()->delX(ZaDbEntityHyperlinkPE::desc());
  ASSERT_EQ(code, 0u);
  ToolRun json = run(
      "qpdf --json=2 --json-key=pages --json-key=qpdf links.pdf | python3 -c \"import json,sys; d=json.load(sys.stdin); "
      "o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; pages=[p['object'] for p in d['pages']]; "
      "print([[pages.index(v(x)['/A']['/D'][0]) + 1 for x in v(p).get('/Annots', [])] for p in pages])\"");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "[[], [2]]\n");
}
}  // namespace zatest_PdfExportTest
