// The PDF page device and its views on their own: drawables given to a view
// whose camera shows a millimetre of the drawing as one on an A4 page,
// drawn into a page of a document written to a file; the text paths of the
// geometry (TrueType fonts of the kernel as Type 0 fonts, shape fonts as
// Type 3 glyphs) judged by poppler, qpdf and fontTools' readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/testsupport/FontTestSupport.h"
#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/gi/GiVertexData.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/fonts/PDFType3Optimizer.h"
#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExport.h"
#include "pdf/export/PdfExportParams.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/fonts/PdfKernelFonts.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfToolSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "TrueTypeTestFont.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "database/fonts/ZaTrueTypeEngine.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace zatest_PdfExportViewTest {

using namespace KV_PDF_2D_EXPORT;
namespace fs = std::filesystem;

/// A line, circle, arc or polyline in one colour on one layer (millimetres).
class Shape : public ZaGiDrawable {
 public:
  enum Kind { kLine, kCircle, kArc, kPolyline, kShell, kNurbs };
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
  ZaCmTransparency transparency{std::uint8_t(255)};
  /// A true colour (red, green, blue) instead of the colour index when set.
  std::array<std::uint8_t, 3> rgb{};
  bool byRgb = false;
  /// The curve of kNurbs.
  ZaGeNurbCurve3d nurbs;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    if (t.isNull()) return 0;
    ZaCmEntityColor c;
    c.setColorIndex(color);
    if (byRgb) c.setRGB(rgb[0], rgb[1], rgb[2]);
    t->setTrueColor(c);
    t->setLayer(layerId);
    t->setLineWeight(ZaDb::LineWeight(100));
    t->setTransparency(transparency);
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
      case kNurbs:
        g.nurbs(nurbs);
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
  ZaGeVector3d normal = ZaGeVector3d::kZAxis;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (style.getFont() == nullptr) return true;
    wd->geometry().text(points[0], normal, ZaGeVector3d::kXAxis, message.c_str(),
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
  /// With `measuresText`, the box of plain text by its font's advances:
  /// from the font's depth below the base line to the text's height.
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* pEndPos) override {
    if (failsMeasuring) throw ZaError(eInvalidInput);
    ZaFont* font = style.getFont();
    if (!measuresText || font == nullptr || !(font->getAbove() > 0)) return;
    double advance = 0;
    for (std::int32_t i = 0; length < 0 ? msg[i] != 0 : i < length; ++i) {
      ZaTextProperties props;
      ZaGePoint2d step(0, 0);
      font->drawCharacter(msg[i], step, &ZaGiEmptyGeometry::kVoid, props);
      advance += step.x * style.textSize() / font->getAbove();
    }
    min.set(0, -style.textSize() * std::fabs(font->getBelow()) / font->getAbove(), 0);
    max.set(advance, style.textSize(), 0);
    if (pEndPos) pEndPos->set(advance, 0, 0);
  }
  bool measuresText = false;
  /// Measuring text fails, as a damaged font does.
  bool failsMeasuring = false;
  /// A plot whose colour-dependent style gives every colour red.
  bool isPlotGeneration() const override { return plotsRed; }
  std::uint32_t plotStyleType() const override { return plotsRed ? 1u : 0u; }
  void plotStyle(std::int32_t, ZaPsPlotStyleData& data) const override {
    data = ZaPsPlotStyleData::kDefault;
    data.m_color = ZaCmEntityColor(255, 0, 0);
  }
  bool plotsRed = false;
};

using pdftest::have;
using pdftest::pixelAt;
using pdftest::slurp;
using pdftest::ToolRun;

/// A document of one A4 page, the page's device with one view, and a
/// scratch folder.
class PdfExportViewFixture : public ::testing::Test {
 protected:
  // The exporter keeps the geometry interface up, as during an export.
  PdfExportViewFixture() {
    module = zarxLoadModuleInternal(kPdfExportModuleName, zarxCreateModuleObject_For_ZaPdfExportModule);
    exporter = static_cast<PdfExportModule*>(module)->create();
    fs::create_directories(dir);
  }
  ~PdfExportViewFixture() override {
    exporter = ZaPdfExportPtr();
    if (!std::getenv("PDF_EXPORT_KEEP")) fs::remove_all(dir);
  }
  ToolRun run(const std::string& command) { return pdftest::runIn(dir, command); }
  /// Draws the drawables on an A4 page (a drawing millimetre a page
  /// millimetre) and writes the document; false when it cannot be written.
  bool drawPage(const std::string& name, const std::vector<ZaGiDrawable*>& drawables, std::uint32_t flags,
                std::uint32_t searchable = 0) {
    KV_PDF::PDFDocument doc;
    KV_PDF::PDFFontOptimizer fonts;
    KV_PDF::PDFKernelFontProvider provider;
    PDFType3Optimizer glyphs;
    PdfExportParamsHolder holder(doc);
    holder.setFontOptimizer(&fonts);
    holder.setFontProvider(fontProvider ? fontProvider : &provider);
    holder.setType3Optimizer(&glyphs);
    PDFExportParams params;
    params.flags = 0x100 | flags;
    params.searchableTextFlags = searchable;
    params.searchableTextAsHiddenText = hiddenText;
    params.version = 17;
    params.database = &context;  // any object: the view is given its drawables here
    params.outputFile = (dir / name).string();
    if (holder.init(params) != 0) return false;
    holder.setPlotTransparency(plotTransparency);
    auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
    auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", root);
    doc.setRoot(catalog);
    root->getResources();
    auto page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    auto box = KV_PDF::PDFRectangle::createObject(doc, false);
    box->set(0, 0, 595, 842);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    auto content = KV_PDF::PDFContentStream::createObject(doc, true);
    content->cm(72.0 / 600, 0, 0, 72.0 / 600, 0, 0);  // device units to points
    page->AddItem("Contents", content);
    root->AddKids(page);
    holder.setCurrentPage(page.get());
    holder.setContentCommands(content.get());
    fonts.clear((flags & kEmbededOptimizedTTF) != 0, (flags & kEmbededTTF) != 0);
    glyphs.clear();
    {
      ZaStaticRxObject<PDF2dExportDevice> device;
      device.setParams(&holder);
      device.setUserGiContext(&context);
      ZaSmartPtr<ZaGsView> view = device.createView();
      for (ZaGiDrawable* d : drawables) view->add(d, nullptr);
      // 600 device units an inch: A4 is 4961 x 7016 of them, whole.
      view->setView(ZaGePoint3d(105, 148.5, 1), ZaGePoint3d(105, 148.5, 0), ZaGeVector3d::kYAxis, 210, 297);
      view->setViewport(ZaGePoint2d(0, 0), ZaGePoint2d(1, 1));
      device.onSize(ZaGsDCRect{0, 0, 4961, 7016});
      if (viewportWidth > 0) view->setViewport(ZaGsDCRectDouble{0, 0, viewportWidth, 7016});
      device.update();
      if (afterDrawing) afterDrawing(device);
      device.eraseAllViews();
    }
    fonts.Optimize();
    glyphs.Optimize();
    auto out = KV_PDF::PDFSmartPtr<KV_PDF::PDFIStream>(KV_PDF::PDFMemoryStream::createObject());
    const bool ok = doc.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::PDFFormatVersions(17)));
    std::string bytes(std::size_t(out->length()), '\0');
    out->rewind();
    if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    doc.clearDictionaries();
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return ok;
  }

  /// The fonts' tables, when not the kernel's own.
  KV_PDF::PDFStyleFontProvider* fontProvider = nullptr;
  /// Called with the page's device once the page is drawn.
  std::function<void(PDF2dExportDevice&)> afterDrawing;
  /// Whether the page plots the transparency of objects.
  bool plotTransparency = false;
  /// Whether searchable text drawn as geometry gets an invisible copy.
  bool hiddenText = false;
  /// The width of the view's rectangle on the page (device units), when
  /// not the whole page.
  double viewportWidth = 0;
  ScopedRxRuntime runtime;
  ZaRxModule* module = nullptr;
  ZaPdfExportPtr exporter;
  PlainContext context;
  TextShape latinText{{20, 200, 0}, 10, L"Hello PDF"};
  TextShape faceText{{20, 100, 0}, 10, L"Mono \u4E2D"};
  TextShape shapeText{{120, 200, 0}, 10, L"LIL"};
  fs::path dir = fs::temp_directory_path() / ("pdf_view_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Catches text that is not extractable or not drawn in a Type 0 font, and a
// collection face chosen by family embedded as the whole collection or as
// another face (its glyphs, widths and name would then be face 0's).
TEST_F(PdfExportViewFixture, TrueTypeTextAsType0FontsFromTheKernelsFonts) {
  if (!fs::exists(kDejaVuSans) || !fs::exists(kCollection)) GTEST_SKIP() << "DejaVu Sans or WenQuanYi missing";
  if (!have("pdftotext") || !have("pdffonts") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ZaSmartPtr<ZaTrueTypeFont> mono = fonts.open(kCollection, L"WenQuanYi Micro Hei Mono");
  ASSERT_FALSE(latin.isNull());
  ASSERT_FALSE(mono.isNull());
  latinText.style.setFontObjects(latin.get(), nullptr);
  faceText.style.setFontObjects(mono.get(), nullptr);
  ASSERT_TRUE(drawPage("text.pdf", {&latinText, &faceText}, kEmbededTTF | kEmbededOptimizedTTF));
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

// Catches shape-font text that is not real text or lands in the wrong
// place: Type 3 glyphs extractable through their ToUnicode map, the stem of
// the first "L" (10 mm high at 120 mm) drawn where the text starts.
TEST_F(PdfExportViewFixture, ShapeFontTextAsType3Glyphs) {
  if (!have("pdftotext") || !have("pdffonts") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ScopedRxClass<ZaShxFont> shxClass;
  // L: up 10 with the pen up, down 10 and right 6 with it down, then right 4.
  // I: up 10, back down with the pen up, right 4.
  ZaSmartPtr<ZaShxFont> shx = programFont({{std::uint16_t('L'), {0x02, 0xA4, 0x01, 0xAC, 0x60, 0x02, 0x40, 0x00}},
                                           {std::uint16_t('I'), {0x01, 0xA4, 0x02, 0xAC, 0x40, 0x00}}});
  ASSERT_FALSE(shx.isNull());
  shapeText.style.setFontObjects(shx.get(), nullptr);
  shapeText.style.setShxFont(true);
  ASSERT_TRUE(drawPage("shapes.pdf", {&shapeText}, 0));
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

/// The kernel's fonts, their character map replaced by a byte-encoding
/// (format 0) table of the Latin-1 codes, which composite fonts cannot use.
class ByteCmapFonts : public KV_PDF::PDFKernelFontProvider {
 public:
  explicit ByteCmapFonts(const char* path) {
    const tttest::Bytes file = tttest::readFile(path);
    tttest::OpenedFont opened{file};
    if (opened.font == nullptr || opened.font->mapper == nullptr || file.size() < 12) return;
    tttest::Bytes format0;
    for (std::uint32_t v : {0u, 262u, 0u}) tttest::be16(format0, v);
    for (std::uint32_t c = 0; c < 256; ++c) {
      const std::uint32_t glyph = opened.font->mapper(opened.font->cmap, opened.font->cmapLength, std::uint16_t(c));
      format0.push_back(std::uint8_t(glyph < 256 ? glyph : 0));
    }
    std::map<std::uint32_t, tttest::Bytes> tables;
    for (std::uint32_t i = 0, n = tttest::get16(file.data(), 4); i < n && 28 + 16 * i <= file.size(); ++i) {
      const std::uint8_t* entry = file.data() + 12 + 16 * i;
      const std::uint32_t at = tttest::get32(entry, 8), size = tttest::get32(entry, 12);
      if (std::uint64_t(at) + size <= file.size())
        tables[tttest::get32(entry, 0)] = tttest::Bytes(file.begin() + at, file.begin() + at + size);
    }
    tables[tttest::tag("cmap")] = tttest::cmapTable(3, 1, format0);
    m_source = std::make_unique<KV_PDF::PDFMemoryFontDataSource>(tttest::buildFont(tables));
  }
  const KV_PDF::PDFFontDataSource* fontData(const ZaGiTextStyle&) override { return m_source.get(); }

 private:
  std::unique_ptr<KV_PDF::PDFMemoryFontDataSource> m_source;
};

// Catches TrueType text of a font the composite route refuses drawn as
// outlines or with two-byte codes: a font whose character map encodes
// bytes alone becomes a simple TrueType font showing each character as one
// byte, extractable; text with a character beyond one byte is drawn as
// geometry instead.
TEST_F(PdfExportViewFixture, TrueTypeTextInASimpleFontWhenCompositeRefused) {
  if (!fs::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans missing";
  if (!have("pdftotext") || !have("pdffonts") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ASSERT_FALSE(latin.isNull());
  ByteCmapFonts byteCmap(kDejaVuSans);
  fontProvider = &byteCmap;
  latinText.style.setFontObjects(latin.get(), nullptr);
  faceText.style.setFontObjects(latin.get(), nullptr);
  faceText.message = L"Wide \u0100";
  ASSERT_TRUE(drawPage("simple.pdf", {&latinText, &faceText}, kEmbededTTF));
  ToolRun text = run("pdftotext simple.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Hello PDF"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("Wide"), std::string::npos) << text.out;
  ToolRun list = run("pdffonts simple.pdf");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.err, "");
  EXPECT_NE(list.out.find(" TrueType "), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("CID"), std::string::npos) << list.out;
  ToolRun check = run("qpdf --check simple.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ToolRun shown = run("qpdf --qdf --object-streams=disable simple.pdf - | grep -a -c '^(Hello PDF) Tj'");
  EXPECT_EQ(shown.out, "1\n") << "one byte a character";
}

/// A text drawn under a clip boundary that keeps the drawing left of `clipX`.
class ClippedText : public TextShape {
 public:
  using TextShape::TextShape;
  double clipX = 0;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    ZaGiClipBoundary boundary;
    boundary.m_Points.append(ZaGePoint2d(-1000, -1000));
    boundary.m_Points.append(ZaGePoint2d(clipX, 1000));
    wd->geometry().pushClipBoundary(&boundary);
    TextShape::subWorldDraw(wd);
    wd->geometry().popClipBoundary();
    return true;
  }
};

// Catches text crossing a clip boundary drawn whole as clipped outlines (no
// searchable text left) or shown past the boundary: "Hello PDF" 10 mm high
// from x 20 under a boundary at x 45 keeps its first characters as text,
// and nothing is drawn right of the boundary.
TEST_F(PdfExportViewFixture, TextCrossingAClipBoundaryDrawnByFragments) {
  if (!fs::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans missing";
  if (!have("pdftotext") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ASSERT_FALSE(latin.isNull());
  context.measuresText = true;
  ClippedText clipped({20, 200, 0}, 10, L"Hello PDF");
  clipped.clipX = 45;
  clipped.style.setFontObjects(latin.get(), nullptr);
  ASSERT_TRUE(drawPage("fragments.pdf", {&clipped}, kEmbededTTF));
  ToolRun text = run("pdftotext fragments.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.rfind("Hel", 0), 0u) << text.out;
  EXPECT_EQ(text.out.find("PDF"), std::string::npos) << text.out;
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile fragments.pdf fragments").status, 0);
  const std::string ppm = slurp(dir / "fragments.ppm");
  int left = 0, right = 0;
  for (double x = 20; x < 100; x += 0.25)
    for (double y = 199; y < 211; y += 0.5) {
      if ((pixelAt(ppm, int(x * 72 / 25.4), int(842 - y * 72 / 25.4)) & 0xFF) >= 0x80) continue;
      ++(x < 45 ? left : right);
    }
  EXPECT_GT(left, 20);
  EXPECT_EQ(right, 0);
}

// Catches TrueType text written as its codes stand ("%%d" and "%%p" are the
// degree and plus-minus signs) and tracking left out (the tracked word must
// come out wider, each advance grown by the same amount).
TEST_F(PdfExportViewFixture, TrueTypeTextDecodedAndTracked) {
  if (!fs::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans missing";
  if (!have("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ASSERT_FALSE(latin.isNull());
  latinText.style.setFontObjects(latin.get(), nullptr);
  latinText.message = L"90%%d%%p1";
  faceText.style.setFontObjects(latin.get(), nullptr);
  faceText.style.setTrackingPercent(2.0);
  faceText.message = latinText.message;
  ASSERT_TRUE(drawPage("decoded.pdf", {&latinText, &faceText}, kEmbededTTF | kEmbededOptimizedTTF));
  ToolRun text = run("pdftotext -bbox decoded.pdf - | grep '<word'");
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream words(text.out);
  std::map<double, std::pair<double, double>> lines;  // yMin: xMin, xMax of its words
  std::string joined;
  for (std::string line; std::getline(words, line);) {
    double x0 = 0, y0 = 0, x1 = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + line.find("xMin"), "xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\"", &x0, &y0, &x1),
              3)
        << line;
    auto [at, fresh] = lines.emplace(y0, std::make_pair(x0, x1));
    if (!fresh) at->second.first = std::min(at->second.first, x0), at->second.second = std::max(at->second.second, x1);
    joined += line.substr(line.find('>') + 1, line.rfind('<') - line.find('>') - 1);
  }
  EXPECT_EQ(joined, "90\u00B0\u00B1190\u00B0\u00B11");
  ASSERT_EQ(lines.size(), 2u) << text.out;
  const double plain = lines.begin()->second.second - lines.begin()->second.first;
  const double tracked = lines.rbegin()->second.second - lines.rbegin()->second.first;
  EXPECT_GT(tracked, 1.3 * plain);
}

// Catches shape-font text written as its codes stand ("%%127" shown as
// five glyphs, "%%%" as three) or drawn as text objects where the geometry
// must draw it (the export's shape-font-as-geometry flag, a glyph whose
// scale carries on into the next), or scored text left unextractable: the
// text that poppler extracts, and whether a Type 3 font is used at all.
TEST_F(PdfExportViewFixture, ShapeFontTextDecodedAsItsFontDrawsIt) {
  if (!have("pdftotext") || !have("pdffonts")) GTEST_SKIP() << "poppler-utils missing";
  ScopedRxClass<ZaShxFont> shxClass;
  const std::vector<std::uint8_t> stroke = {0x01, 0xA4, 0x02, 0xAC, 0x40, 0x00};
  ZaSmartPtr<ZaShxFont> shx = programFont({{std::uint16_t('L'), stroke}, {std::uint16_t('I'), stroke},
                                           {std::uint16_t('%'), stroke}, {std::uint16_t(127), stroke},
                                           {std::uint16_t(0xE9), stroke},
                                           // Halves the lengths of what follows, in this glyph and after it.
                                           {std::uint16_t('S'), {0x03, 0x02, 0x01, 0xA4, 0x00}}});
  ASSERT_FALSE(shx.isNull());
  shapeText.style.setFontObjects(shx.get(), nullptr);
  shapeText.style.setShxFont(true);
  shapeText.style.setCodePage(CP_ANSI_1251);
  struct Row {
    const wchar_t* text;
    std::uint32_t flags;
    bool type3;
    const char* extracted;  // what pdftotext finds, the glyph of 127 standing for itself
  };
  const Row rows[] = {
      {L"L%%127I", 0, true, "L\\x7fI"},
      // Code 233 of the style's code page 1251 is U+0439; typed, the letter
      // is drawn by the same glyph.
      {L"L%%233I", 0, true, "L\\u0439I"},
      {L"L\u0439I", 0, true, "L\\u0439I"},
      {L"50%%%", 0, true, nullptr},  // no glyphs for the digits: only "%" is shown
      {L"L%%%I", 0, true, "L%I"},
      {L"%%uLI%%u", 0, true, "LI"},  // score lines as geometry, the characters as an invisible copy
      {L"LI", kSHXTextAsGeometry, false, nullptr},
      {L"SL", 0, false, nullptr},  // the scale "S" leaves would reach the "L"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    shapeText.message = r.text;
    ASSERT_TRUE(drawPage("decoded.pdf", {&shapeText}, r.flags));
    ToolRun list = run("pdffonts decoded.pdf");
    EXPECT_EQ(list.out.find("Type 3") != std::string::npos, r.type3) << list.out;
    ToolRun text = run("pdftotext decoded.pdf - | python3 -c \"import sys; print(ascii(sys.stdin.read().strip()))\"");
    ASSERT_EQ(text.status, 0) << text.err;
    if (r.extracted != nullptr) {
      EXPECT_EQ(text.out, "'" + std::string(r.extracted) + "'\n");
    }
    if (!r.type3) {
      EXPECT_EQ(text.out, "''\n");
    }
  }
}

// Catches searchable shape-font text that the flags draw as geometry left
// unsearchable, or its copy left visible: with the hidden-text switch the
// text is written once more in text render mode 3 (and makes no note);
// without it the copy is missing.
TEST_F(PdfExportViewFixture, SearchableGeometryTextGetsAnInvisibleCopy) {
  if (!have("pdftotext") || !have("qpdf") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  ScopedRxClass<ZaShxFont> shxClass;
  ZaSmartPtr<ZaShxFont> shx = programFont({{std::uint16_t('L'), {0x02, 0xA4, 0x01, 0xAC, 0x60, 0x02, 0x40, 0x00}},
                                           {std::uint16_t('I'), {0x01, 0xA4, 0x02, 0xAC, 0x40, 0x00}}});
  ASSERT_FALSE(shx.isNull());
  shapeText.style.setFontObjects(shx.get(), nullptr);
  shapeText.style.setShxFont(true);
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden copy" : "no copy");
    hiddenText = hidden;
    ASSERT_TRUE(drawPage("hidden.pdf", {&shapeText}, kSHXTextAsGeometry, kPdfSearchableShx));
    ToolRun text = run("pdftotext hidden.pdf -");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("LIL") != std::string::npos, hidden) << text.out;
    ToolRun ops = run("qpdf --qdf --object-streams=disable hidden.pdf plain.pdf && grep -a -c -E '^3 Tr$' plain.pdf");
    EXPECT_EQ(ops.out, hidden ? "1\n" : "0\n");
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile hidden.pdf hidden").status, 0);
    const std::string ppm = slurp(dir / "hidden.ppm");
    auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
    EXPECT_EQ(at(120, 205), 0xFFFFFF) << "the copy shows";
  }
}

/// A text, then a line under it, in one drawable.
class LabelledLine : public TextShape {
 public:
  LabelledLine() : TextShape({120, 200, 0}, 10, L"LIL") {}

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    TextShape::subWorldDraw(wd);
    const ZaGePoint3d line[2] = {{20, 100, 0}, {190, 100, 0}};
    wd->geometry().polyline(2, line);
    return true;
  }
};

// Catches a string whose measuring fails taking the rest of its drawable
// with it: the line drawn after it is still on the page.
TEST_F(PdfExportViewFixture, FailingTextLeavesTheRestOfItsDrawable) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ScopedRxClass<ZaShxFont> shxClass;
  ZaSmartPtr<ZaShxFont> shx = programFont({{std::uint16_t('L'), {0x02, 0xA4, 0x01, 0xAC, 0x60, 0x02, 0x40, 0x00}},
                                           {std::uint16_t('I'), {0x01, 0xA4, 0x02, 0xAC, 0x40, 0x00}}});
  ASSERT_FALSE(shx.isNull());
  LabelledLine labelled;
  labelled.style.setFontObjects(shx.get(), nullptr);
  labelled.style.setShxFont(true);
  context.failsMeasuring = true;
  ASSERT_TRUE(drawPage("failing.pdf", {&labelled}, kSHXTextAsGeometry, kPdfSearchableShx));
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile failing.pdf failing").status, 0);
  const std::string ppm = slurp(dir / "failing.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
  EXPECT_NE(at(100, 100), 0xFFFFFF) << "the line after the text";
}

// Catches text half inside the view cut down to its visible characters
// (the page's clip path hides the rest, so the string stays whole and
// searchable), and searchable text drawn as outlines with an invisible copy
// that leaves the entity's note without its text.
TEST_F(PdfExportViewFixture, TextHalfInsideTheViewIsWrittenWhole) {
  if (!fs::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans missing";
  if (!have("pdftotext") || !have("qpdf") || !have("python3")) GTEST_SKIP() << "poppler-utils, qpdf or python3 missing";
  FontEngine fonts;
  ZaSmartPtr<ZaTrueTypeFont> latin = fonts.open(kDejaVuSans, L"");
  ASSERT_FALSE(latin.isNull());
  context.measuresText = true;
  latinText.style.setFontObjects(latin.get(), nullptr);
  viewportWidth = 40 / 25.4 * 600;  // the view ends at x = 40 mm, in the middle of "Hello PDF"
  ASSERT_TRUE(drawPage("half.pdf", {&latinText}, kEmbededTTF));
  ToolRun text = run("pdftotext half.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Hello PDF"), std::string::npos) << text.out;
  hiddenText = true;
  ASSERT_TRUE(drawPage("outlines.pdf", {&latinText}, kEmbededTTF | kTTFTextAsGeometry, kPdfSearchableTtf));
  text = run("pdftotext outlines.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Hello PDF"), std::string::npos) << text.out;
  ToolRun notes = run(
      "qpdf --json=2 --json-key=pages --json-key=qpdf outlines.pdf | python3 -c \"import json,sys; "
      "d=json.load(sys.stdin); o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; "
      "[print(v(x).get('/Contents')) for x in v(d['pages'][0]['object']).get('/Annots', [])]\"");
  ASSERT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(notes.out, "u:Hello PDF\n");
}

// Catches text notes that viewers cannot search or that ignore their
// layer: the note's contents and title come through as written, escaped;
// bound to a layer it carries the layer's group after the page's one
// placeholder; an empty rectangle makes none.
TEST_F(PdfExportViewFixture, TextNotesAsSquareAnnotations) {
  if (!have("qpdf") || !have("python3")) GTEST_SKIP() << "qpdf or python3 missing";
  afterDrawing = [](PDF2dExportDevice& device) {
    device.geometry().dc_textAnnot(10, 20, 110, 40, ZaString(L"Text"), ZaString(L"Gate (north) \u00E9"), ZaString());
    device.geometry().dc_textAnnot(10, 50, 110, 70, ZaString(L"Text"), ZaString(L"Door"), ZaString(L"Walls"));
    device.geometry().dc_textAnnot(5, 5, 5, 5, ZaString(L"Text"), ZaString(L"nowhere"), ZaString());
  };
  ASSERT_TRUE(drawPage("notes.pdf", {}, kEnableLayers));
  EXPECT_EQ(run("qpdf --check notes.pdf").status, 0);
  ToolRun json = run(
      "qpdf --json=2 --json-key=pages --json-key=qpdf notes.pdf | python3 -c \"import json,sys; "
      "d=json.load(sys.stdin); o=d['qpdf'][1]; v=lambda r: o['obj:' + r]['value']; "
      "a=[v(x) for x in v(d['pages'][0]['object']).get('/Annots', [])]; "
      "[print(x['/Subtype'], x.get('/T'), x.get('/Contents'), x['/Border'], *x['/Rect'], "
      "v(x['/OC'])['/Name'][2:] if '/OC' in x else '-') for x in a]\"");
  ASSERT_EQ(json.status, 0) << json.err;
  const std::string out = json.out;
  const std::string plain = "/Square u:Text u:Gate (north) \u00E9 [0, 0, 0] 10 20 110 40 -\n";
  ASSERT_EQ(out.rfind(plain, 0), 0u) << out;
  const std::string rest = out.substr(plain.size());
  EXPECT_EQ(rest.rfind("/Square None None [0, 0, 0] 10 50 110 70 {", 0), 0u) << out;  // the placeholder
  EXPECT_NE(rest.find("\n/Square u:Text u:Door [0, 0, 0] 10 50 110 70 Walls\n"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
}

// Catches splines reaching the page as many short segments, or cut into
// pieces that leave the curve: the cubic Bezier pieces of each polynomial
// spline (the two-piece one's control points computed once with python by
// Boehm insertion of its inner knot), the
// rational one sampled, and with the path optimizer a spline shorter than a
// device unit drawn as its chord.
TEST_F(PdfExportViewFixture, SplinesAsBezierPieces) {
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  // The view's field, 297 mm high and centred on (105, 148.5), fills the
  // 7016 units of the page's height with square units.
  auto device = [](double v, int axis) { return (v - (axis == 0 ? 105 : 148.5)) * 7016 / 297 + (axis == 0 ? 2480.5 : 3508); };
  struct Row {
    int degree;
    std::vector<double> knots;
    std::vector<ZaGePoint3d> points;
    std::vector<double> weights;
    std::uint32_t flags;
    const char* operators;  // the operators of the path, in order
  };
  const Row rows[] = {
      // One cubic piece: its own control points.
      {3, {0, 0, 0, 0, 1, 1, 1, 1}, {{10, 10, 0}, {20, 40, 0}, {40, 40, 0}, {50, 10, 0}}, {}, 0, "m c S"},
      // Two cubic pieces, split at knot 1 (checked below), one subpath.
      {3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {{10, 10, 0}, {20, 40, 0}, {40, 40, 0}, {50, 10, 0}, {50, 10, 0}}, {}, 0,
       "m c S"},
      // A quadratic piece raised to a cubic one.
      {2, {0, 0, 0, 1, 1, 1}, {{10, 10, 0}, {20, 40, 0}, {40, 10, 0}}, {}, 0, "m c S"},
      // Rational: sampled.
      {2, {0, 0, 0, 1, 1, 1}, {{10, 10, 0}, {20, 40, 0}, {40, 10, 0}}, {1, 0.5, 1}, 0, "m l"},
      // Under a device unit with the path optimizer: its chord.
      {3, {0, 0, 0, 0, 1, 1, 1, 1}, {{10, 10, 0}, {10.01, 10.02, 0}, {10.02, 10.02, 0}, {10.03, 10, 0}}, {},
       kGeometryOptimization, "m l S"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    Shape spline(Shape::kNurbs, {}, 7, nullptr);
    ZaGeKnotVector knots;
    for (double k : r.knots) knots.append(k);
    ZaGePoint3dArray points;
    for (const ZaGePoint3d& p : r.points) points.append(p);
    ZaGeDoubleArray weights;
    for (double w : r.weights) weights.append(w);
    spline.nurbs = weights.isEmpty() ? ZaGeNurbCurve3d(r.degree, knots, points) : ZaGeNurbCurve3d(r.degree, knots, points, weights);
    ASSERT_TRUE(drawPage("spline.pdf", {&spline}, r.flags));
    ToolRun ops = run(
        "qpdf --qdf --object-streams=disable spline.pdf plain.pdf && "
        "grep -a -E '(^| )(m|l|c|S)$' plain.pdf | awk '{print $NF}' | uniq | tr '\\n' ' '");
    ASSERT_EQ(ops.status, 0) << ops.err;
    const std::string seen = ops.out.substr(0, std::string(r.operators).size());
    EXPECT_EQ(seen, r.operators) << ops.out;
    if (r.degree == 3 && r.knots.size() == 9) {
      ToolRun curves = run("grep -a ' c$' plain.pdf");
      std::istringstream in(curves.out);
      const double expected[2][6] = {{20, 40, 30, 40, 37.5, 32.5}, {45, 25, 50, 10, 50, 10}};
      for (const auto& piece : expected) {
        double v[6] = {};
        for (double& x : v) in >> x;
        // Control points go out in whole device units.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], device(piece[i], i % 2), 0.5 + 1e-9) << curves.out;
        in.ignore(4, '\n');
      }
    }
  }
}

// Catches views too narrow to show anything drawn all the same: a view
// 0.9 device units wide draws nothing, one 1.5 units wide draws its line
// (clipped to that strip).
TEST_F(PdfExportViewFixture, ViewsUnderAUnitWideAreNotDrawn) {
  if (!have("qpdf")) GTEST_SKIP() << "qpdf missing";
  Shape line(Shape::kLine, {{0, 100, 0}, {200, 100, 0}}, 7, nullptr);
  for (const double units : {0.9, 1.5}) {
    SCOPED_TRACE(units);
    viewportWidth = units;
    ASSERT_TRUE(drawPage("narrow.pdf", {&line}, 0));
    ToolRun ops = run("qpdf --qdf --object-streams=disable narrow.pdf plain.pdf && grep -a -c -E ' l$' plain.pdf");
    EXPECT_EQ(ops.out, units < 1 ? "0\n" : "1\n");
  }
}

// Catches shells drawn unfilled, filled over their holes or in the wrong
// colour: a 40 mm square face with a 20 mm hole, filled magenta.
TEST_F(PdfExportViewFixture, ShellsFilledEvenOddWithHoles) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  Shape shell{
      Shape::kShell,
      {{150, 50, 0}, {190, 50, 0}, {190, 90, 0}, {150, 90, 0}, {160, 60, 0}, {180, 60, 0}, {180, 80, 0}, {160, 80, 0}},
      6,
      nullptr};
  ASSERT_TRUE(drawPage("shell.pdf", {&shell}, 0));
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile shell.pdf shell").status, 0);
  const std::string ppm = slurp(dir / "shell.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
  EXPECT_EQ(at(155, 70), 0xFF00FF) << "the face";
  EXPECT_EQ(at(170, 70), 0xFFFFFF) << "its hole";
  EXPECT_EQ(at(195, 70), 0xFFFFFF) << "beside it";
}

/// A square of two triangles shaded from green on the left to blue on the
/// right by its vertex colours.
class GradientSquare : public Shape {
 public:
  GradientSquare() : Shape(kShell, {{150, 50, 0}, {190, 50, 0}, {190, 90, 0}, {150, 90, 0}}, 3, nullptr) {}

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const std::int32_t faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
    const ZaCmEntityColor colors[] = {{0, 255, 0}, {0, 0, 255}, {0, 0, 255}, {0, 255, 0}};
    ZaGiVertexData vertexData;
    vertexData.setTrueColors(colors);
    wd->geometry().shell(4, points.data(), 8, faces, nullptr, nullptr, &vertexData);
    return true;
  }
};

// Catches a gradient that keeps its own colours under a plot style that
// gives the entity a colour of its own (a red style paints it red, as the
// style paints the rest of the entity); without styles it stays shaded.
TEST_F(PdfExportViewFixture, GradientsFollowThePlotStyleColour) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  GradientSquare square;
  for (const bool red : {false, true}) {
    SCOPED_TRACE(red);
    context.plotsRed = red;
    ASSERT_TRUE(drawPage("gradient.pdf", {&square}, 0));
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile gradient.pdf gradient").status, 0);
    const std::string ppm = slurp(dir / "gradient.ppm");
    auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
    if (red) {
      EXPECT_EQ(at(155, 70), 0xFF0000);
      EXPECT_EQ(at(185, 70), 0xFF0000);
    } else {
      EXPECT_GT(at(155, 70) >> 8 & 0xFF, at(155, 70) & 0xFF) << "green on the left";
      EXPECT_GT(at(185, 70) & 0xFF, at(185, 70) >> 8 & 0xFF) << "blue on the right";
    }
  }
}

/// A square filled in its secondary colour (green, index 3) and outlined
/// in its own (blue, index 5): a contour fill.
class ContourSquare : public Shape {
 public:
  ContourSquare() : Shape(kPolyline, {{150, 50, 0}, {190, 50, 0}, {190, 90, 0}, {150, 90, 0}}, 5, nullptr) {}

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    Shape::subSetAttributes(traits);
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    if (t.isNull()) return 0;
    ZaCmEntityColor green;
    green.setColorIndex(3);
    t->setSecondaryTrueColor(green);
    t->setDrawFlags(t->drawFlags() | 0x8000);
    return 0;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    wd->geometry().polygon(std::int32_t(points.size()), points.data());
    return true;
  }
};

// Catches a contour fill whose secondary colour keeps its own value under
// a plot style that recolours the entity: the red style paints the fill
// red too; without styles it stays green.
TEST_F(PdfExportViewFixture, SecondaryColourFollowsThePlotStyle) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  ContourSquare square;
  for (const bool red : {false, true}) {
    SCOPED_TRACE(red);
    context.plotsRed = red;
    ASSERT_TRUE(drawPage("contour.pdf", {&square}, 0));
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile contour.pdf contour").status, 0);
    const std::string ppm = slurp(dir / "contour.ppm");
    auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
    EXPECT_EQ(at(170, 70), red ? 0xFF0000 : 0x00FF00);
  }
}

/// A 2 x 2 picture, bottom row red and green, top row blue and yellow,
/// drawn as a raster image over a 40 mm square from (20, 20).
class Picture : public ZaStaticRxObject<ZaGiRasterImage>, public Shape {
 public:
  Picture() : Shape(kLine, {}, 7, nullptr) {}
  std::uint32_t pixelWidth() const override { return 2; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return 32; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    static const std::uint8_t bgra[2][8] = {{0, 0, 255, 255, 0, 255, 0, 255}, {255, 0, 0, 255, 0, 255, 255, 255}};
    for (std::uint32_t i = 0; i < count; ++i) std::copy(bgra[first + i], bgra[first + i] + 8, bytes + i * 8);
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.setBGRA();
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }
  void addRef() override {}
  void release() override {}

 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    vd->geometry().rasterImageDc(ZaGePoint3d(20, 20, 0), ZaGeVector3d(20, 0, 0), ZaGeVector3d(0, 20, 0), this,
                                 nullptr, 0, false, 50, 50, 0);
  }
};

// Catches raster images that the vectorizer drops on their way to the page,
// or that land turned or mirrored: each quadrant's colour where it belongs.
TEST_F(PdfExportViewFixture, RasterImagesThroughTheView) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  Picture picture;
  ASSERT_TRUE(drawPage("picture.pdf", {&picture}, 0));
  EXPECT_EQ(run("qpdf --check picture.pdf").status, 0);
  ASSERT_EQ(run("pdftoppm -r 72 -singlefile picture.pdf picture").status, 0);
  const std::string ppm = slurp(dir / "picture.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
  EXPECT_EQ(at(30, 30), 0xFF0000) << "bottom left";
  EXPECT_EQ(at(50, 30), 0x00FF00) << "bottom right";
  EXPECT_EQ(at(30, 50), 0x0000FF) << "top left";
  EXPECT_EQ(at(50, 50), 0xFFFF00) << "top right";
  EXPECT_EQ(at(70, 30), 0xFFFFFF) << "beside it";
}

// Catches transparency that is lost, applied without being asked for, or
// that leaks past its entity: a blue shell (alpha byte 128 or 0) over a red
// one, the overlap probed in the renderings. Expected colours: blue at
// 128/255 over red in normal blending (poppler rounds 127, 0, 128), and
// darken blending of blue over red giving black.
TEST_F(PdfExportViewFixture, TransparencyAndColourMerging) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  struct Case {
    const char* name;
    std::uint8_t alpha;
    bool plot;
    std::uint32_t flags;
    long overlap;
  };
  const Case cases[] = {
      {"opaque plot", 128, false, 0, 0x0000FF},      {"plot transparency", 128, true, 0, 0x7F0080},
      {"colour merge", 128, false, kPdfTransparency, 0x000000},
      {"merge and plot transparency", 128, true, kPdfTransparency, 0x7F0080},
      {"invisible", 0, true, 0, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape red{Shape::kShell,
              {{150, 50, 0}, {190, 50, 0}, {190, 90, 0}, {150, 90, 0}, {160, 60, 0}, {180, 60, 0}, {180, 80, 0},
               {160, 80, 0}},
              1, nullptr};
    Shape blue{Shape::kShell,
               {{175, 50, 0}, {215, 50, 0}, {215, 90, 0}, {175, 90, 0}, {185, 60, 0}, {205, 60, 0}, {205, 80, 0},
                {185, 80, 0}},
               5, nullptr};
    blue.transparency = ZaCmTransparency(c.alpha);
    // A third shell after the translucent one is drawn opaque again.
    Shape after = red;
    for (ZaGePoint3d& p : after.points) p.y += 100;
    plotTransparency = c.plot;
    ASSERT_TRUE(drawPage("merge.pdf", {&red, &blue, &after}, c.flags));
    EXPECT_EQ(run("qpdf --check merge.pdf").status, 0);
    ASSERT_EQ(run("pdftoppm -r 72 -singlefile merge.pdf merge").status, 0);
    const std::string ppm = slurp(dir / "merge.ppm");
    auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
    const long overlap = at(177, 55);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR((overlap >> shift) & 0xFF, (c.overlap >> shift) & 0xFF, 2) << std::hex << overlap;
    EXPECT_EQ(at(155, 55), 0xFF0000) << "red alone";
    EXPECT_EQ(at(155, 155), 0xFF0000) << "the shell after";
  }
}

// Catches index colours tracked apart from RGB ones (the third shell would
// keep the true colour of the second) and a palette the page cannot name:
// index, true colour, the same index again, each where it belongs.
TEST_F(PdfExportViewFixture, PaletteAndTrueColoursInTurn) {
  if (!have("pdftoppm") || !have("qpdf")) GTEST_SKIP() << "poppler-utils or qpdf missing";
  auto square = [](double x) {
    return std::vector<ZaGePoint3d>{{x, 50, 0}, {x + 20, 50, 0}, {x + 20, 70, 0}, {x, 70, 0},
                                    {x + 5, 55, 0}, {x + 6, 55, 0}, {x + 6, 56, 0}, {x + 5, 56, 0}};
  };
  Shape first{Shape::kShell, square(20), 1, nullptr};
  Shape second{Shape::kShell, square(60), 1, nullptr};
  second.byRgb = true, second.rgb = {0, 128, 0};
  Shape third{Shape::kShell, square(100), 1, nullptr};
  Shape fourth{Shape::kShell, square(140), 5, nullptr};
  ASSERT_TRUE(drawPage("palette.pdf", {&first, &second, &third, &fourth}, 0));
  ToolRun check = run("qpdf --check palette.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  ToolRun render = run("pdftoppm -r 72 -singlefile palette.pdf palette");
  ASSERT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  const std::string ppm = slurp(dir / "palette.ppm");
  auto at = [&](double xMm, double yMm) { return pixelAt(ppm, int(xMm * 72 / 25.4), int(842 - yMm * 72 / 25.4)); };
  EXPECT_EQ(at(30, 65), 0xFF0000) << "index 1";
  EXPECT_EQ(at(70, 65), 0x008000) << "true colour";
  EXPECT_EQ(at(110, 65), 0xFF0000) << "index 1 again";
  EXPECT_EQ(at(150, 65), 0x0000FF) << "index 5";
}

}  // namespace zatest_PdfExportViewTest
