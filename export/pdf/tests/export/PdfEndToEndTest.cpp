// One page with lines, arcs, filled polygons, an RGB image and text in subset
// TrueType fonts (a single font and a face of a collection), made through the
// font makers and the optimizer, written to disk and judged by the outside
// tools: qpdf, poppler (pdfinfo, pdffonts, pdftotext, pdftoppm), MuPDF
// (mutool) and fontTools. Each check skips when its tool or font is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/document/PdfImage.h"
#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"
#include "PdfToolSupport.h"
#include "TrueTypeTestFont.h"
#include "pdf/document/EllipseArc2Bezier.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace zatest_PdfEndToEndTest {

using namespace KV_PDF;
using namespace KV_PDF::KV_PDF_HELPER_FUNCS;
namespace fs = std::filesystem;

constexpr const char* kCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char16_t kLatinText[] = u"Hello PDF w\u00F6rld";
const char16_t kFaceText[] = u"\u4E2D\u6587 Mono";

/// A font used on the page: its file, face, text and embedded program object.
struct UsedFont {
  std::string path;
  std::uint32_t face;
  std::u16string text;
  std::uint32_t programId = 0;
};

/// Serves each style the font file named by its typeface ("path#face").
class PathFontProvider : public PDFStyleFontProvider {
 public:
  const PDFFontDataSource* fontData(const ZaGiTextStyle& style) override {
    ZaAnsiString key;
    key = style.ttfdescriptor().typeface();
    std::string named = key.c_str();
    auto& source = m_Sources[named];
    if (!source) {
      std::size_t hash = named.find('#');
      source = std::make_unique<PDFMemoryFontDataSource>(tttest::readFile(named.substr(0, hash).c_str()),
                                                         std::uint32_t(std::stoul(named.substr(hash + 1))));
    }
    return source.get();
  }
  ZaString fontFilePath(const ZaGiTextStyle& style) override { return style.ttfdescriptor().typeface(); }
  bool synthesizesItalic(const ZaGiTextStyle&) override { return false; }

 private:
  std::map<std::string, std::unique_ptr<PDFMemoryFontDataSource>> m_Sources;
};

std::string hexOf(const std::u16string& text) {
  std::string hex;
  char buffer[8];
  for (char16_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(c));
    hex += buffer;
  }
  return hex;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

/// The object number of the embedded program of a Type 0 font, 0 for none.
std::uint32_t programId(PDFFont& font) {
  PDFSmartPtr<PDFDictionary> cid(PDFSmartPtr<PDFArray>(font.Find("DescendantFonts"))->first());
  PDFSmartPtr<PDFDictionary> descriptor(cid->Find("FontDescriptor"));
  PDFSmartPtr<PDFObject> program = descriptor->Find("FontFile2");
  PDFObjectID id;
  if (program) program->IndirectObjectID(id);
  return id.m_Id;
}

/// A 2 x 2 RGB image: green, blue over yellow, magenta (rows from the top).
PDFSmartPtr<PDFImage> quadrantImage(PDFDocument& doc) {
  auto image = PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", 2);
  dict->AddInt32("Height", 2);
  dict->AddItem("ColorSpace", PDFName::createObject(doc, "DeviceRGB", false));
  dict->AddInt32("BitsPerComponent", 8);
  const std::uint8_t pixels[12] = {0, 255, 0, 0, 0, 255, 255, 255, 0, 255, 0, 255};
  image->getStreamData()->putBytes(pixels, sizeof pixels);
  image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  return image;
}

/// Lines, a filled polygon, a filled circle and an open elliptical arc.
void drawGeometry(PDFContentStream& c) {
  c.w(2);
  c.RG(0.0, 0.0, 0.0);
  c.m(50, 50, kRealCoords);
  c.l(300, 50, kRealCoords);
  c.l(300, 120, kRealCoords);
  c.S();
  c.rg(1.0, 0.0, 0.0);
  const double polygon[][2] = {{100, 500}, {260, 480}, {250, 650}, {175, 700}, {90, 640}};
  c.m(polygon[0][0], polygon[0][1], kRealCoords);
  for (int i = 1; i < 5; ++i) c.l(polygon[i][0], polygon[i][1], kRealCoords);
  c.h();
  c.f();
  c.rg(0.0, 0.0, 1.0);
  PDFIContentCommands::drawEllipse(&c, AUX::pdfEllipArc({450, 600}, {1, 0}, {0, 1}, 60, 60, 0, 2 * M_PI), false, 0.1, kRealCoords);
  c.f();
  const ZaGeEllipArc2d arc = AUX::pdfEllipArc({150, 250}, {1, 0}, {0, 1}, 80, 40, 0.2, 3.5);
  PDFIContentCommands::drawEllipse(&c, arc, false, 0.1, kRealCoords);
  c.S();
}

/// The bytes of the page and the fonts it uses.
struct EndToEndFile {
  std::string bytes;
  std::vector<UsedFont> fonts;
};

EndToEndFile makeFile() {
  EndToEndFile result;
  if (!tttest::readFile(tttest::kDejaVuSans).empty()) result.fonts.push_back({tttest::kDejaVuSans, 0, kLatinText});
  if (!tttest::readFile(kCollection).empty()) result.fonts.push_back({kCollection, 1, kFaceText});
  pdftest::ScopedDocument d;
  PDFDocument& doc = d.doc;
  auto root = PDFPageNodeDictionary::createObject(doc, true);
  auto catalog = PDFCatalogDictionary::createObject(doc, true);
  catalog->AddItem("Pages", root);
  doc.setRoot(catalog);
  auto page = PDFPageDictionary::createObject(doc, true);
  auto box = PDFRectangle::createObject(doc, false);
  box->set(0, 0, 612, 792);
  page->AddItem("MediaBox", box);
  auto resources = PDFResourceDictionary::createObject(doc, false);
  page->setResources(resources);
  auto content = PDFContentStream::createObject(doc, true);
  page->AddItem("Contents", content);
  root->AddKids(page);

  drawGeometry(*content);
  PDFSmartPtr<PDFName> imageName = resources->getXObject()->AddUniqueProperty("Im", quadrantImage(doc));
  content->q();
  content->cm(100, 0, 0, 100, 350, 300);
  content->Do(imageName);
  content->Q();

  PathFontProvider provider;
  PDFFontOptimizer optimizer;
  optimizer.clear(true, true);
  std::vector<PDFSmartPtr<PDFFont>> made;
  double y = 730;
  for (const UsedFont& f : result.fonts) {
    ZaGiTextStyle style;
    style.ttfdescriptor().setTypeFace(ZaString((f.path + "#" + std::to_string(f.face)).c_str()));
    PDFSmartPtr<PDFFont> font;
    bool editable = false;
    ZaAnsiString key = addType0Font(doc, style, true, true, font, resources, editable, &provider);
    EXPECT_FALSE(key.isEmpty()) << f.path;
    if (key.isEmpty()) continue;
    ZaArray<std::uint16_t> codes;
    for (char16_t c : f.text) codes.push_back(std::uint16_t(c));
    optimizer.addUnicodeText(font, codes);
    content->BT();
    content->rg(0.0, 0.0, 0.0);
    content->Tf(PDFName::createObject(doc, key.c_str(), false), 24);
    content->Td(72, y);
    content->putString(("<" + hexOf(f.text) + "> Tj").c_str());
    content->ET();
    y -= 40;
    made.push_back(font);
  }
  optimizer.Optimize();
  for (std::size_t i = 0; i < made.size(); ++i) result.fonts[i].programId = programId(*made[i]);
  auto out = pdftest::memoryOut();
  EXPECT_TRUE(doc.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  result.bytes = pdftest::contents(out.get());
  return result;
}

/// The file, made once and written to a temporary directory.
struct Workspace {
  EndToEndFile file = makeFile();
  fs::path dir = fs::temp_directory_path() / ("pdf_e2e_" + std::to_string(getpid()));
  fs::path pdf = dir / "page.pdf";
  Workspace() {
    fs::create_directories(dir);
    std::ofstream(pdf, std::ios::binary) << file.bytes;
  }
  ~Workspace() { if (!std::getenv("PDF_E2E_KEEP")) fs::remove_all(dir); }
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

using pdftest::have;
using pdftest::pixelAt;
using pdftest::slurp;
using pdftest::ToolRun;

/// Runs the command line in the workspace directory with stdout and stderr captured apart.
ToolRun run(const std::string& command) { return pdftest::runIn(workspace().dir, command); }

/// A python interpreter with fontTools, or empty.
std::string fontToolsPython() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    std::string probe = std::string(python) + " -c 'import fontTools' > /dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return std::string();
}

// Catches structural faults any reader trips over (offsets, lengths, filters,
// fonts, images), reported as errors or as warnings by qpdf, poppler or MuPDF.
TEST(PdfEndToEnd, FileOpensWithoutWarnings) {
  if (!have("qpdf") || !have("pdfinfo") || !have("mutool")) GTEST_SKIP() << "qpdf, poppler-utils or mupdf-tools missing";
  if (tttest::readFile(tttest::kDejaVuSans).empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  ToolRun check = run("qpdf --check page.pdf");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
  EXPECT_EQ((check.out + check.err).find("WARNING"), std::string::npos) << check.out << check.err;
  ToolRun info = run("pdfinfo page.pdf");
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.err, "");
  EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +1\n"))) << info.out;
  EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size: +612 x 792 pts"))) << info.out;
  for (const char* command : {"mutool info page.pdf", "mutool draw -q -N -r 72 -o drawn.png page.pdf"}) {
    ToolRun mu = run(command);
    EXPECT_EQ(mu.status, 0) << command;
    EXPECT_EQ(mu.err, "") << command;
    EXPECT_EQ(mu.out.find("warning"), std::string::npos) << mu.out;
  }
}

// Catches a cross-reference line that is not exactly 20 bytes or points beside
// its object.
TEST(PdfEndToEnd, CrossReferenceLinesAreTwentyBytes) {
  const std::string& bytes = workspace().file.bytes;
  std::size_t start = std::stoul(bytes.substr(bytes.rfind("startxref\r\n") + 11));
  ASSERT_EQ(bytes.compare(start, 6, "xref\r\n"), 0);
  std::size_t count = 0;
  std::size_t at = bytes.find("\r\n", start + 6) + 2;
  ASSERT_EQ(std::sscanf(bytes.c_str() + bytes.find("0 ", start + 6) + 2, "%zu", &count), 1);
  const std::regex line("\\d{10} \\d{5} [fn]\r\n");
  for (std::size_t i = 0; i < count; ++i, at += 20) {
    std::string entry = bytes.substr(at, 20);
    ASSERT_TRUE(std::regex_match(entry, line)) << i << ": " << entry;
    if (i == 0) continue;
    std::string object = std::to_string(i) + " 0 obj";
    EXPECT_EQ(bytes.compare(std::stoul(entry), object.size(), object), 0) << entry;
  }
  EXPECT_EQ(bytes.compare(at, 7, "trailer"), 0);
}

// Catches fonts not embedded or not subset, and text that cannot be
// extracted (glyph map, ToUnicode map or subset program wrong).
TEST(PdfEndToEnd, FontsEmbeddedSubsetAndTextExtracts) {
  if (!have("pdffonts") || !have("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  if (tttest::readFile(tttest::kDejaVuSans).empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  Workspace& w = workspace();
  ToolRun fonts = run("pdffonts page.pdf");
  EXPECT_EQ(fonts.status, 0);
  EXPECT_EQ(fonts.err, "");
  const std::regex dejavu("AAAAAA\\+DejaVuSans +CID TrueType +Identity-H +yes yes yes");
  EXPECT_TRUE(std::regex_search(fonts.out, dejavu)) << fonts.out;
  if (w.file.fonts.size() > 1) {
    const std::regex face("AAAAAA\\+WenQuanYiMicroHeiMono +CID TrueType +Identity-H +yes yes yes");
    EXPECT_TRUE(std::regex_search(fonts.out, face)) << fonts.out;
  }
  ToolRun text = run("pdftotext -enc UTF-8 page.pdf -");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "");
  for (const UsedFont& f : w.file.fonts) EXPECT_NE(text.out.find(utf8(f.text)), std::string::npos) << text.out;
}

// Catches geometry, colours or the image drawn in the wrong place or not at
// all: pixel colours at probe points of a 72 dpi rendering (one pixel a point,
// rows from the top).
TEST(PdfEndToEnd, RenderedColoursAtProbePoints) {
  if (!have("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  if (tttest::readFile(tttest::kDejaVuSans).empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  ToolRun render = run("pdftoppm -r 72 -singlefile page.pdf rendered");
  ASSERT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  std::string ppm = slurp(workspace().dir / "rendered.ppm");
  struct Probe {
    const char* what;
    int x, y;
    long rgb;
  };
  const Probe probes[] = {{"inside the red polygon", 175, 792 - 575, 0xFF0000},
                          {"inside the blue circle", 450, 792 - 600, 0x0000FF},
                          {"image, top left", 375, 792 - 375, 0x00FF00},
                          {"image, top right", 425, 792 - 375, 0x0000FF},
                          {"image, bottom left", 375, 792 - 325, 0xFFFF00},
                          {"image, bottom right", 425, 792 - 325, 0xFF00FF},
                          {"on the black line", 175, 792 - 50, 0x000000},
                          {"blank paper", 500, 792 - 100, 0xFFFFFF},
                          {"blank paper inside the open arc", 150, 792 - 250, 0xFFFFFF}};
  for (const Probe& p : probes) {
    long got = pixelAt(ppm, p.x, p.y);
    ASSERT_GE(got, 0) << p.what;
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR((got >> shift) & 0xFF, (p.rgb >> shift) & 0xFF, 8) << p.what << " " << std::hex << got;
    }
  }
}

// Catches an embedded program that is no valid font (bad tables, checksums or
// glyph count), a Length1 other than the decoded program length, a collection
// embedded whole or the wrong face of it. Expected glyphs: .notdef, the glyphs
// of the text and their components, counted by fontTools on the source font.
TEST(PdfEndToEnd, SubsetProgramsAreValidFonts) {
  std::string python = fontToolsPython();
  if (!have("qpdf") || python.empty()) GTEST_SKIP() << "qpdf or python3 fontTools missing";
  if (tttest::readFile(tttest::kDejaVuSans).empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  const char* script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "src, face, text, prog = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]\n"
      "s = TTFont(src, fontNumber=face)\n"
      "cmap = s.getBestCmap(); glyf = s['glyf']\n"
      "need = {'.notdef'}\n"
      "todo = [cmap[ord(c)] for c in text]\n"
      "while todo:\n"
      "  g = todo.pop()\n"
      "  if g in need: continue\n"
      "  need.add(g)\n"
      "  if glyf[g].isComposite(): todo += [c.glyphName for c in glyf[g].components]\n"
      "p = TTFont(prog, checkChecksums=2)\n"
      "for t in ('glyf', 'loca', 'head', 'hhea', 'hmtx', 'maxp'): p[t]\n"
      "print(len(need), p['maxp'].numGlyphs, len(p.getGlyphOrder()), p.sfntVersion == '\\0\\1\\0\\0',\n"
      "      s['name'].getDebugName(6) == p['name'].getDebugName(6))\n";
  Workspace& w = workspace();
  std::ofstream(w.dir / "check.py") << script;
  for (const UsedFont& f : w.file.fonts) {
    ASSERT_NE(f.programId, 0u) << f.path;
    std::string id = std::to_string(f.programId);
    std::string program = "program" + id + ".ttf";
    ToolRun data = run("qpdf --show-object=" + id + " --filtered-stream-data page.pdf > " + program + "; echo");
    ToolRun dict = run("qpdf --show-object=" + id + " page.pdf");
    std::uintmax_t size = fs::file_size(w.dir / program);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dict.out, m, std::regex("/Length1 (\\d+)"))) << dict.out;
    EXPECT_EQ(std::stoull(m[1]), size) << f.path;
    ToolRun fonttools = run(python + " check.py '" + f.path + "' " + std::to_string(f.face) + " '" + utf8(f.text) +
                        "' " + program);
    ASSERT_EQ(fonttools.status, 0) << fonttools.err;
    int need = 0, numGlyphs = 0, order = 0;
    char sfnt[8] = {}, sameName[8] = {};
    ASSERT_EQ(std::sscanf(fonttools.out.c_str(), "%d %d %d %7s %7s", &need, &numGlyphs, &order, sfnt, sameName), 5)
        << fonttools.out;
    EXPECT_EQ(numGlyphs, need) << f.path;
    EXPECT_EQ(order, need) << f.path;
    EXPECT_STREQ(sfnt, "True") << f.path;
    EXPECT_STREQ(sameName, "True") << f.path;
  }
}

}  // namespace zatest_PdfEndToEndTest
