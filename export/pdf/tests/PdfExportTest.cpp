// The export from a drawing to a PDF file: pages per layout with their
// sizes, geometry at computed places, layers as optional content, error
// codes and the file written only on success. The outside tools (qpdf,
// poppler, MuPDF) judge the files; each check skips when its tool is missing.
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

#include "FontTestSupport.h"
#include "GiCommonDraw.h"
#include "GiContext.h"
#include "GiDrawable.h"
#include "GiGeometry.h"
#include "GiTextStyle.h"
#include "GiTraits.h"
#include "PdfDocument.h"
#include "PdfExport.h"
#include "PdfExportErrors.h"
#include "PdfExportParams.h"
#include "PdfOCManager.h"
#include "PdfPages.h"
#include "PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "RxTestRuntime.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"
#include "ZaTestTable.h"
#include "fonts/ZaTrueTypeEngine.h"
#include "fonts/ZaTrueTypeFont.h"

namespace zatest_PdfExportTest {

using namespace KV_PDF_2D_EXPORT;
namespace fs = std::filesystem;

ZaDbStub* layerStub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }

/// A line, circle, arc or polyline in one colour on one layer (millimetres).
class Shape : public ZaGiDrawable {
 public:
  enum Kind { kLine, kCircle, kArc, kPolyline, kShell };
  Shape(Kind k, std::vector<ZaGePoint3d> pts, std::int16_t aci, ZaDbStub* layer, double radius = 0)
      : kind(k), points(std::move(pts)), color(aci), layerId(layer), r(radius) {}
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

  Kind kind;
  std::vector<ZaGePoint3d> points;
  std::int16_t color;
  ZaDbStub* layerId;
  double r;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    if (t.isNull()) return 0;
    ZaCmEntityColor c;
    c.setColorIndex(color);
    t->setTrueColor(c);
    t->setLayer(layerId);
    t->setLineWeight(ZaDb::LineWeight(100));
    if (kind == kShell) t->setFillType(kZaGiFillAlways);
    return 0;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    ZaGiWorldGeometry& g = wd->geometry();
    switch (kind) {
      case kLine:
      case kPolyline:
        g.polyline(std::int32_t(points.size()), points.data());
        break;
      case kCircle:
        g.circle(points[0], r, ZaGeVector3d::kZAxis);
        break;
      case kArc:
        g.circularArc(points[0], r, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 3.141592653589793);
        break;
      case kShell: {
        const std::int32_t faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
        g.shell(std::int32_t(points.size()), points.data(), 10, faces);
        break;
      }
    }
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

/// A line of text in a TrueType font; draws nothing without its font.
class TextShape : public Shape {
 public:
  TextShape(ZaGePoint3d at, double height, std::wstring text)
      : Shape(kLine, {at}, 7, nullptr), message(std::move(text)) {
    style.setTextSize(height);
  }
  ZaGiTextStyle style;
  std::wstring message;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (style.getFont() == nullptr) return true;
    wd->geometry().text(points[0], ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, message.c_str(),
                        std::int32_t(message.size()), false, &style);
    return true;
  }
};

/// The kernel's TrueType engine and its classes, up for one test.
struct FontEngine {
  ScopedRxClass<ZaTrueTypeFontBase> base;
  ScopedRxClass<ZaTrueTypeFont> font;
  ScopedRxClass<ZaTrueTypeEngine> engineClass;
  ScopedRxClass<ZaTrueTypeEngineFT> engineFT;
  ScopedRxClass<ZaTrueTypeFontFT> fontFT;
  ZaStaticRxObject<ZaTrueTypeEngineFT> engine;
  ZaSmartPtr<ZaTrueTypeFont> open(const char* path, const wchar_t* typeface) {
    ZaTtfDescriptor d;
    d.setTypeFace(ZaString(typeface));
    return engine.createFont(ZaString(path), d);
  }
};

class PlainContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
};

/// Two layouts: "Portrait" on A4 and "Landscape" on A3 across, both with
/// their plot window equal to the paper, so a drawing unit is a millimetre.
class TwoLayoutDrawing : public PdfExportDatabase {
 public:
  PlainContext context;
  std::map<ZaDbStub*, ZaString> layerNames{{layerStub(0x10), ZaString(L"Walls")}};
  Shape line{Shape::kLine, {{20, 250, 0}, {190, 250, 0}}, 7, layerStub(0x10)};
  Shape circle{Shape::kCircle, {{60, 150, 0}}, 1, layerStub(0x10), 30};
  Shape arc{Shape::kArc, {{150, 150, 0}}, 5, layerStub(0x10), 30};
  Shape polyline{Shape::kPolyline, {{20, 50, 0}, {100, 50, 0}, {100, 80, 0}}, 3, layerStub(0x10)};
  Shape landscapeLine{Shape::kLine, {{10, 10, 0}, {410, 10, 0}}, 1, layerStub(0x10)};
  Shape shell{
      Shape::kShell,
      {{150, 50, 0}, {190, 50, 0}, {190, 90, 0}, {150, 90, 0}, {160, 60, 0}, {180, 60, 0}, {180, 80, 0}, {160, 80, 0}},
      6,
      layerStub(0x10)};
  Shape turnedLine{Shape::kLine, {{20, 10, 0}, {190, 10, 0}}, 7, layerStub(0x10)};
  TextShape latin{{20, 200, 0}, 10, L"Hello PDF"};
  TextShape face{{20, 100, 0}, 10, L"Mono \u4E2D"};
  TextShape shapes{{120, 200, 0}, 10, L"LIL"};

  ZaString activeLayoutName() const override { return ZaString(L"Portrait"); }
  bool layoutPage(const ZaString& name, PdfLayoutPage& page) override {
    if (name == ZaString(L"Portrait")) {
      page.paper = PdfPageParams{210, 297, 0, 0, 0, 0};
      page.drawables = {&line, &circle, &arc, &polyline, &shell, &latin, &face, &shapes};
    } else if (name == ZaString(L"Landscape")) {
      page.paper = PdfPageParams{420, 297, 0, 0, 0, 0};
      page.drawables = {&landscapeLine};
    } else if (name == ZaString(L"Long")) {
      page.paper = PdfPageParams{300, 6000, 0, 0, 0, 0};
    } else if (name == ZaString(L"Limit")) {
      page.paper = PdfPageParams{300, 5080, 0, 0, 0, 0};
    } else if (name == ZaString(L"Turned")) {
      page.paper = PdfPageParams{210, 297, 0, 0, 0, 0};
      page.plotRotation = 1;
      page.drawables = {&turnedLine};
    } else {
      return false;
    }
    page.plotMinX = page.plotMinY = 0;
    page.plotMaxX = page.paper.paperWidth;
    page.plotMaxY = page.paper.paperHeight;
    return true;
  }
  ZaGiContext* giContext() override { return &context; }
  ZaString layerName(ZaDbStub* id) const override {
    auto it = layerNames.find(id);
    return it == layerNames.end() ? ZaString() : it->second;
  }
};

/// Output of one tool run.
struct ToolRun {
  int status;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

/// The runtime, the module and a scratch folder.
class PdfExportFixture : public ::testing::Test {
 protected:
  PdfExportFixture() {
    module = zarxLoadModuleInternal(kPdfExportModuleName, zarxCreateModuleObject_For_ZaPdfExportModule);
    exporter = static_cast<PdfExportModule*>(module)->create();
    fs::create_directories(dir);
  }
  ~PdfExportFixture() override {
    exporter = ZaPdfExportPtr();
    if (!std::getenv("PDF_EXPORT_KEEP")) fs::remove_all(dir);
  }
  ToolRun run(const std::string& command) {
    fs::path out = dir / "out.txt", err = dir / "err.txt";
    std::string line = "cd '" + dir.string() + "' && " + command + " > out.txt 2> err.txt";
    ToolRun r{std::system(line.c_str()), "", ""};
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }
  std::uint32_t exportTo(const std::string& name, PDFExportParams& params) {
    params.database = &drawing;
    params.flags &= ~std::uint32_t(kZoomToExtentsMode);
    params.outputFile = (dir / name).string();
    return exporter->exportPdf(params);
  }
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }

  ScopedRxRuntime runtime;
  ZaRxModule* module = nullptr;
  ZaPdfExportPtr exporter;
  TwoLayoutDrawing drawing;
  fs::path dir = fs::temp_directory_path() / ("pdf_export_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

/// Packed RGB of the pixel of a binary PPM ("P6") image; -1 when outside.
long pixelAt(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  std::size_t data = std::size_t(in.tellg()) + 1;
  if (magic != "P6" || maxValue != 255 || x < 0 || y < 0 || x >= width || y >= height) return -1;
  std::size_t at = data + 3 * (std::size_t(y) * width + x);
  if (at + 2 >= ppm.size()) return -1;
  return long(std::uint8_t(ppm[at])) << 16 | long(std::uint8_t(ppm[at + 1])) << 8 | std::uint8_t(ppm[at + 2]);
}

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
// the top of the 842-point page) at points computed from the millimetres.
TEST_F(PdfExportFixture, GeometryLandsAtComputedCoordinates) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  PDFExportParams params;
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
  const Probe probes[] = {{"black line", 100, 250, 0x000000},      {"red circle, right", 90, 150, 0xFF0000},
                          {"red circle, top", 60, 180, 0xFF0000},  {"inside the circle", 60, 150, 0xFFFFFF},
                          {"blue arc, top", 150, 180, 0x0000FF},   {"below the arc", 150, 120, 0xFFFFFF},
                          {"green polyline", 60, 50, 0x00FF00},    {"green polyline, up", 100, 65, 0x00FF00},
                          {"blank paper", 180, 20, 0xFFFFFF},      {"filled shell", 155, 70, 0xFF00FF},
                          {"hole of the shell", 170, 70, 0xFFFFFF}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const long got = pixelAt(ppm, int(p.xMm * 72 / 25.4), int(842 - p.yMm * 72 / 25.4));
    ASSERT_GE(got, 0);
    for (int shift : {16, 8, 0}) EXPECT_NEAR((got >> shift) & 0xFF, (p.rgb >> shift) & 0xFF, 40) << std::hex << got;
  }
}

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Catches text that is not extractable or not drawn in a Type 0 font, and a
// collection face chosen by family embedded as the whole collection or as
// another face (its glyphs, widths and name would then be face 0's).
TEST_F(PdfExportFixture, TrueTypeTextAsType0FontsFromTheKernelsFonts) {
  if (!fs::exists(kDejaVuSans) || !fs::exists(kCollection)) GTEST_SKIP() << "DejaVu Sans or WenQuanYi missing";
  if (!have("pdftotext") || !have("pdffonts") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ZaSmartPtr<ZaTrueTypeFont> mono = fonts.open(kCollection, L"WenQuanYi Micro Hei Mono");
  ASSERT_FALSE(latin.isNull());
  ASSERT_FALSE(mono.isNull());
  drawing.latin.style.setFontObjects(latin.get(), nullptr);
  drawing.face.style.setFontObjects(mono.get(), nullptr);
  PDFExportParams params;
  params.flags |= kEmbededTTF | kEmbededOptimizedTTF;
  ASSERT_EQ(exportTo("text.pdf", params), 0u);
  ToolRun text = run("pdftotext text.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Hello PDF"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Mono \xE4\xB8\xAD"), std::string::npos) << text.out;
  ToolRun list = run("pdffonts text.pdf");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.err, "");
  EXPECT_NE(list.out.find("DejaVuSans"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("WenQuanYiMicroHeiMono"), std::string::npos) << list.out;
  ToolRun check = run("qpdf --check text.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  // No embedded program is a collection.
  ToolRun programs = run("qpdf --qdf --object-streams=disable text.pdf plain.pdf && grep -c -a '^ttcf' plain.pdf");
  EXPECT_EQ(programs.out, "0\n");
}

// Catches pages PDF 1.x cannot hold written anyway, or refused for PDF 2.0:
// 6000 mm is about 17008 points, beyond the 14400 of PDF 1.x.
TEST_F(PdfExportFixture, LongPaperNeedsPdf20) {
  struct Row {
    std::int32_t version;
    std::uint32_t code;
  };
  for (const Row& r : {Row{17, kInvalidPageParams}, Row{20, 0}}) {
    SCOPED_TRACE(r.version);
    PDFExportParams params;
    params.version = r.version;
    params.layouts = {ZaString(L"Long")};
    EXPECT_EQ(exportTo("long.pdf", params), r.code);
    EXPECT_EQ(fs::exists(dir / "long.pdf"), r.code == 0);
  }
  // 5080 mm is exactly 14400 points: the largest page PDF 1.x holds.
  PDFExportParams limit;
  limit.version = 17;
  limit.layouts = {ZaString(L"Limit")};
  EXPECT_EQ(exportTo("limit.pdf", limit), 0u);
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  ToolRun check = run("qpdf --check long.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("PDF Version: 2.0"), std::string::npos) << check.out;
}

// Catches a quarter-turned plot drawn upright or on upright paper: A4 turned
// across is 842 x 595 points, and the drawing's point (x, y) lands at
// (297 - y, x) millimetres on the page.
TEST_F(PdfExportFixture, QuarterTurnedPlotTurnsPaperAndDrawing) {
  if (!have("pdfinfo") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  PDFExportParams params;
  params.layouts = {ZaString(L"Turned")};
  ASSERT_EQ(exportTo("turned.pdf", params), 0u);
  ToolRun info = run("pdfinfo turned.pdf");
  EXPECT_NE(info.out.find("Page size:       842 x 595 pts"), std::string::npos) << info.out;
  ToolRun render = run("pdftoppm -r 72 -singlefile turned.pdf turned");
  ASSERT_EQ(render.status, 0);
  const std::string ppm = slurp(dir / "turned.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(595 - yMm * 72 / 25.4)); };
  EXPECT_LT(at(287, 100) & 0xFF, 100) << "the turned line";
  EXPECT_EQ(at(100, 10), 0xFFFFFF) << "where the unturned line would be";
}

// Catches shape-font text that is not real text or lands in the wrong
// place: Type 3 glyphs extractable through their ToUnicode map, the stem of
// the first "L" (10 mm high at 120 mm) drawn where the text starts.
TEST_F(PdfExportFixture, ShapeFontTextAsType3Glyphs) {
  if (!have("pdftotext") || !have("pdffonts") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ScopedRxClass<ZaShxFont> shxClass;
  // L: up 10 with the pen up, down 10 and right 6 with it down, then right 4.
  // I: up 10, back down with the pen up, right 4.
  ZaSmartPtr<ZaShxFont> shx = programFont({{std::uint16_t('L'), {0x02, 0xA4, 0x01, 0xAC, 0x60, 0x02, 0x40, 0x00}},
                                           {std::uint16_t('I'), {0x01, 0xA4, 0x02, 0xAC, 0x40, 0x00}}});
  ASSERT_FALSE(shx.isNull());
  drawing.shapes.style.setFontObjects(shx.get(), nullptr);
  drawing.shapes.style.setShxFont(true);
  PDFExportParams params;
  ASSERT_EQ(exportTo("shapes.pdf", params), 0u);
  ToolRun text = run("pdftotext shapes.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("LIL"), std::string::npos) << text.out;
  ToolRun list = run("pdffonts shapes.pdf");
  EXPECT_NE(list.out.find("Type 3"), std::string::npos) << list.out;
  ToolRun check = run("qpdf --check shapes.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ToolRun render = run("pdftoppm -r 72 -singlefile shapes.pdf shapes");
  ASSERT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  const std::string ppm = slurp(dir / "shapes.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
  EXPECT_LT(at(120, 205) & 0xFF, 100) << "stem of the L";
  EXPECT_EQ(at(123, 205), 0xFFFFFF) << "inside the L";
}

// Catches a measure that reports lengths in other units than the drawing's:
// a millimetre of the drawing is 72 / 25.4 points on the page.
TEST_F(PdfExportFixture, MeasuringViewportInDrawingUnits) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  PDFExportParams params;
  params.flags |= kMeasuring;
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

// Catches layer names that break the file or decode differently: each name
// becomes one optional-content group whose decoded name is the layer's.
TEST_F(PdfExportFixture, LayersBecomeOptionalContentGroupsNamedAfterThem) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  const std::vector<std::wstring> names = {L"Walls", L"a(b", L"c)d\\", L"\u5C42", L"\u010D"};
  drawing.layerNames.clear();
  Shape* shapes[] = {&drawing.line, &drawing.circle, &drawing.arc, &drawing.polyline, &drawing.landscapeLine};
  for (std::size_t i = 0; i < names.size(); ++i) {
    drawing.layerNames[layerStub(0x100 + i)] = ZaString(names[i].c_str());
    shapes[i]->layerId = layerStub(0x100 + i);
  }
  drawing.polyline.points.push_back({20, 20, 0});
  PDFExportParams params;
  params.flags |= kEnableLayers;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Landscape")};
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
  std::vector<std::string> want = {"Walls", "a(b", "c)d\\", "\xE5\xB1\x82", "\xC4\x8D"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// Catches a failed export that leaves a partial or stale file under the
// output name, or temporary files beside it.
TEST_F(PdfExportFixture, FailedExportLeavesNoFile) {
  PDFExportParams params;
  params.layouts = {ZaString(L"Portrait"), ZaString(L"Nowhere")};
  EXPECT_EQ(exportTo("failed.pdf", params), std::uint32_t(kLayoutNotFound));
  EXPECT_TRUE(filesInDir().empty());
  PDFExportParams intoMissingFolder;
  EXPECT_EQ(exportTo("missing/out.pdf", intoMissingFolder), std::uint32_t(kInternalError));
  EXPECT_TRUE(filesInDir().empty());
  PDFExportParams lenient;
  lenient.layouts = {ZaString(L"Nowhere"), ZaString(L"Portrait")};
  lenient.stopOnLayoutError = false;
  EXPECT_EQ(exportTo("lenient.pdf", lenient), 0u);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"lenient.pdf"});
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

}  // namespace zatest_PdfExportTest
