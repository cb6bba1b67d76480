#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>

#include "PdfUnderlayTestSupport.h"
#include "pdfunderlay/import/ZaPdfImport.h"

namespace zatest_PdfImportTextTest {

using namespace zatest_pdfunderlay;

/// Takes paths and text; one line per call.
struct TextGrabber : ZaPdfImportBaseObjectGrabber {
  std::vector<std::string> lines;
  bool needToAddGraphics(bool*) override { return true; }
  bool needToAddText(bool*) override { return true; }
  static std::string narrow(const wchar_t* text) {
    std::string out;
    for (const wchar_t* c = text; *c; ++c) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "<%04X>", unsigned(*c));
      out += *c < 128 ? std::string(1, char(*c)) : std::string(hex);
    }
    return out;
  }
  void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor* fill,
               const ZaPdfImportColor* stroke, const float*, bool, const wchar_t*, bool, const LineTypeInfo*,
               const char*, bool isTextOutline) override {
    char text[160];
    std::snprintf(text, sizeof text, "path n=%lu first=%.4f,%.4f fill=%d,%d,%d stroke=%d,%d,%d%s", count,
                  points[0].point.x, points[0].point.y, fill->red, fill->green, fill->blue, stroke->red,
                  stroke->green, stroke->blue, isTextOutline ? " outline" : "");
    lines.push_back(text);
  }
  void addText(const wchar_t* text, const PdfImportFontParams* font, const ZaPdfImportColor* color,
               const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*) override {
    char at[160];
    std::snprintf(at, sizeof at, " w=%.4f h=%.4f at=%.4f,%.4f cs=%d%s%s color=%d,%d,%d", font->width, font->height,
                  m->e, m->f, font->charset, font->rightToLeft ? " rtl" : "", font->runMetrics ? " metrics" : "",
                  color->red, color->green, color->blue);
    lines.push_back("text " + narrow(text) + at);
  }
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return 612; }
  float getHeight() override { return -792; }
};

/// A page with three fonts: F1 Helvetica; F2 a Type 3 font whose "A" is a
/// 500 x 700 box and "B" a 300 x 500 box (widths 600 and 400, no space);
/// F3 Helvetica whose codes C and D stand for the Hebrew letters gimel and
/// dalet.
std::vector<std::string> textObjects(const std::string& content) {
  const char* toUnicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Heb def /CMapType 2 def\n"
      "1 begincodespacerange <00> <FF> endcodespacerange\n"
      "5 beginbfchar <20> <0020> <41> <0041> <42> <0042> <43> <05D2> <44> <05D3> endbfchar\n"
      "endcmap CMapName currentdict /CMap defineresource pop end end";
  return {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 9 0 R >> >> >>",
      stream("", content),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
      "/CharProcs << /A 7 0 R /B 8 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] >> "
      "/FirstChar 65 /LastChar 66 /Widths [600 400] /Resources << >> >>",
      stream("", "600 0 0 0 500 700 d1 0 0 500 700 re f"),
      stream("", "400 0 0 0 300 500 d1 0 0 300 500 re f"),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R >>",
      stream("", toUnicode),
  };
}

std::vector<std::string> import(const std::string& name, const std::string& content, std::int64_t flags) {
  FPDF_DOCUMENT doc = FPDF_LoadDocument(makePdf(name, textObjects(content)).c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  TextGrabber grabber;
  EXPECT_TRUE(FPDF_ImportPage(page, &grabber, flags));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return grabber.lines;
}

// Catches words glued together or split apart at the wrong gaps: Helvetica
// at 10 points has A, B 6.67, C, D 7.22 and a space of 2.78 points wide;
// the TJ numbers open gaps of 0.3, 0.6 and 2 spaces (83, 167 and 556
// thousandths). Widths and places in inches are those sums / 72.
TEST(PdfImportText, SegmentsAtWordGaps) {
  struct Case {
    const char* name;
    const char* show;
    std::vector<std::string> expected;
  } cases[] = {
      {"spaced", "(AB CD) Tj", {"text AB CD w=0.4244 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0"}},
      {"kern03", "[(AB) -83 (CD)] TJ", {"text ABCD w=0.3974 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0"}},
      {"kern06", "[(AB) -167 (CD)] TJ", {"text AB CD w=0.4090 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0"}},
      {"kern2",
       "[(AB) -556 (CD)] TJ",
       {"text AB w=0.1853 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0",
        "text CD w=0.2006 h=0.1389 at=1.6514,1.3889 cs=0 color=0,0,0"}},
      // The first of two spaces is dropped; the second then stands two
      // spaces from B, too far to join.
      {"twospaces",
       "(AB  CD) Tj",
       {"text AB w=0.1853 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0",
        "text CD w=0.2006 h=0.1389 at=1.6514,1.3889 cs=0 color=0,0,0"}},
      {"outerspaces", "( AB ) Tj", {"text AB w=0.1853 h=0.1389 at=1.4275,1.3889 cs=0 color=0,0,0"}},
      {"empty", "() Tj", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(import(c.name, std::string("BT /F1 10 Tf 100 100 Td ") + c.show + " ET", 0), c.expected);
  }
}

// Catches a Hebrew word passed in the Latin run, left to right, or without
// its character set.
TEST(PdfImportText, HebrewWordIsARunOfItsOwn) {
  const std::vector<std::string> expected = {
      "text AB w=0.1853 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0",
      "text <05D3><05D2> w=0.2006 h=0.1389 at=1.6128,1.3889 cs=177 rtl color=0,0,0",
  };
  EXPECT_EQ(import("hebrew", "BT /F3 10 Tf 100 100 Td (AB CD) Tj ET", 0), expected);
}

// Catches rendering modes drawn against the import flags: clip-only text
// is filled only with the plain-colour bit, stroked text is outlines unless
// all text is to be filled, invisible text is never drawn.
TEST(PdfImportText, RenderingModesFollowTheImportFlags) {
  const std::string filled = "text AB w=0.1853 h=0.1389 at=1.3889,1.3889 cs=0 color=0,0,0";
  struct Case {
    const char* name;
    int mode;
    std::int64_t flags;
    std::vector<std::string> expected;
  } cases[] = {
      {"clip0", 7, 0, {}},
      {"clip32", 7, 32, {filled}},
      {"invisible", 3, 2 | 32, {}},
      {"stroke2", 1, 2, {filled}},
      {"fillstroke2", 2, 2, {filled}},
      {"fillclip32", 4, 32, {filled}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = "BT /F1 10 Tf " + std::to_string(c.mode) + " Tr 100 100 Td (AB) Tj ET";
    EXPECT_EQ(import(c.name, content, c.flags), c.expected);
  }
  // Stroked without the bit: one outline a glyph, in the stroke colour.
  std::vector<std::string> lines = import("stroke0", "BT /F1 10 Tf 1 Tr 0 0 1 RG 100 100 Td (AB) Tj ET", 0);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_NE(line.find("fill=0,0,0 stroke=0,0,255 outline"), std::string::npos);
}

// Catches Type 3 text drawn the wrong way for the flags: without bit 1 its
// glyph procedures arrive as boxes filled in the text's colour; with it,
// one run measured by its ink (9 x 7 points: A's box, then B's 6 points
// on) and as tall as its letter A, placed at the corner of the ink. The
// font has no space, so its narrowest glyph (B, 4 points) is the space: a
// gap of 1 point between A and B stays in the run.
TEST(PdfImportText, Type3TextAsGlyphProceduresOrRuns) {
  const std::string content = "BT /F2 10 Tf 1 0 0 rg 100 100 Td (AB) Tj ET";
  const std::vector<std::string> asContent = {
      "path n=4 first=1.3889,1.3889 fill=255,0,0 stroke=0,0,0",
      "path n=4 first=1.4722,1.3889 fill=255,0,0 stroke=0,0,0",
  };
  EXPECT_EQ(import("type3paths", content, 0), asContent);
  // Filled and stroked (mode 2): the procedures once; stroked only (mode
  // 1): in the stroke colour, as the font has no outlines to stroke.
  EXPECT_EQ(import("type3fillstroke", "BT /F2 10 Tf 2 Tr 1 0 0 rg 100 100 Td (AB) Tj ET", 0), asContent);
  EXPECT_EQ(import("type3stroke", "BT /F2 10 Tf 1 Tr 1 0 0 RG 100 100 Td (AB) Tj ET", 0), asContent);
  const std::vector<std::string> asText = {
      "text AB w=0.1250 h=0.0972 at=1.3889,1.3889 cs=0 metrics color=255,0,0"};
  EXPECT_EQ(import("type3text", content, 2), asText);
  const std::vector<std::string> gapped = {
      "text AB w=0.1389 h=0.0972 at=1.3889,1.3889 cs=0 metrics color=255,0,0"};
  EXPECT_EQ(import("type3gap", "BT /F2 10 Tf 1 0 0 rg 100 100 Td [(A) -100 (B)] TJ ET", 2), gapped);
}

/// Combines text objects and records what the font choice gives.
struct CombiningGrabber : TextGrabber {
  bool combine = true;
  std::string preferred;
  std::vector<std::string> asked;
  bool combineTextObjects() const override { return combine; }
  bool getPreferableFont(const char* fontName, const char* family, bool found, ImportPreferableFontType kind,
                         char* out, unsigned int& length) override {
    asked.push_back(std::string(fontName) + "|" + family + "|" + (found ? "found" : "substitute") + "|" +
                    std::to_string(int(kind)));
    if (preferred.empty()) return false;
    std::snprintf(out, length, "%s", kind == kPreferableFontName ? preferred.c_str() : "/fonts/preferred.ttf");
    return true;
  }
  void addText(const wchar_t* text, const PdfImportFontParams* font, const ZaPdfImportColor*,
               const ZaPdfImportMatrix* m, bool, const wchar_t*, const char*) override {
    char line[200];
    std::snprintf(line, sizeof line, "%s w=%.4f at=%.4f %s%s%s font=%s%s%s", narrow(text).c_str(), font->width, m->e,
                  font->joinedToPrevious ? "joined" : "", font->spaceToPrevious ? "space" : "",
                  font->preferred ? " preferred" : "", font->fontName,
                  font->preferredFontFile ? " file=" : "", font->preferredFontFile ? font->preferredFontFile : "");
    lines.push_back(line);
  }
};

std::vector<std::string> importWith(CombiningGrabber& grabber, const std::string& name, const std::string& content) {
  std::vector<std::string> objects = textObjects(content);
  // F4: Helvetica under a subset name.
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
               "/Resources << /Font << /F1 5 0 R /F4 11 0 R >> >> >>";
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Helvetica >>");
  FPDF_DOCUMENT doc = FPDF_LoadDocument(makePdf(name, objects).c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  EXPECT_TRUE(FPDF_ImportPage(page, &grabber, 0));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return grabber.lines;
}

// Catches text objects that continue one another passed as unrelated runs:
// "CD" in its own object starts 0.5, 1 or 2 spaces (of 2.78 points) after
// the end of "AB" (13.34 points from 100): glued, joined by a space, or
// apart. A joined run carries the width of the whole line (13.34 + gap +
// 14.44 points). Runs from one origin, and runs of a grabber that does not
// combine, are never joined. The standard font goes by the family of the
// face that serves it.
TEST(PdfImportText, TextObjectsCombineBySpaceFactors) {
  struct Case {
    const char* name;
    const char* second;
    bool combine;
    std::string expected;
  } cases[] = {
      {"half", "114.73", true, "CD w=0.4051 at=1.5935 joined font=Nimbus Sans"},
      {"one", "116.12", true, "CD w=0.4244 at=1.6128 space font=Nimbus Sans"},
      {"two", "118.9", true, "CD w=0.2006 at=1.6514  font=Nimbus Sans"},
      {"same", "100", true, "CD w=0.2006 at=1.3889  font=Nimbus Sans"},
      {"off", "114.73", false, "CD w=0.2006 at=1.5935  font=Nimbus Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombiningGrabber grabber;
    grabber.combine = c.combine;
    std::vector<std::string> lines = importWith(
        grabber, c.name,
        std::string("BT /F1 10 Tf 100 100 Td (AB) Tj ET BT /F1 10 Tf ") + c.second + " 100 Td (CD) Tj ET");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "AB w=0.1853 at=1.3889  font=Nimbus Sans");
    EXPECT_EQ(lines[1], c.expected);
  }
}

// Catches a subset tag passed to the grabber's font choice, or the font it
// prefers not used: its name and file reach the text, marked preferred.
TEST(PdfImportText, GrabberChoosesTheFont) {
  CombiningGrabber plain;
  importWith(plain, "subset", "BT /F4 10 Tf 100 100 Td (AB) Tj ET");
  ASSERT_FALSE(plain.asked.empty());
  EXPECT_EQ(plain.asked[0].substr(0, plain.asked[0].find('|')), "Helvetica");
  CombiningGrabber choosing;
  choosing.preferred = "Drafting";
  std::vector<std::string> lines = importWith(choosing, "preferred", "BT /F1 10 Tf 100 100 Td (AB) Tj ET");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "AB w=0.1853 at=1.3889  preferred font=Drafting file=/fonts/preferred.ttf");
  EXPECT_EQ(choosing.asked.size(), 2u);
}

/// A TrueType font of the machine, embedded by the tests that need one;
/// they skip without it.
const char* kTrueTypeFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// F5: the TrueType font embedded under a subset name, its code A mapped
/// to U+4E00 (a character the font has no glyph for).
std::vector<std::string> embeddedObjects(const std::string& program, const std::string& content) {
  std::vector<std::string> objects = textObjects(content);
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
               "/Resources << /Font << /F5 11 0 R >> >> >>";
  objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /Encoding /WinAnsiEncoding "
                    "/FontDescriptor 12 0 R /ToUnicode 14 0 R >>");
  objects.push_back("<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /FontBBox [0 -200 1000 900] "
                    "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 13 0 R >>");
  objects.push_back(stream("/Length1 " + std::to_string(program.size()), program));
  objects.push_back(stream("",
                           "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Pua def "
                           "/CMapType 2 def\n1 begincodespacerange <00> <FF> endcodespacerange\n"
                           "2 beginbfchar <41> <4E00> <42> <0042> endbfchar\n"
                           "endcmap CMapName currentdict /CMap defineresource pop end end"));
  return objects;
}

struct FontGrabber : TextGrabber {
  bool extract = false;
  std::vector<std::string> fonts;
  bool extractEmbeddedFonts() const override { return extract; }
  void addText(const wchar_t* text, const PdfImportFontParams* font, const ZaPdfImportColor* color,
               const ZaPdfImportMatrix* m, bool visible, const wchar_t* layer, const char* link) override {
    fonts.push_back(std::string(font->fontName) + " data=" + std::to_string(font->fontDataSize) + " " +
                    (font->embeddedFontName ? font->embeddedFontName : "-"));
    TextGrabber::addText(text, font, color, m, visible, layer, link);
  }
};

std::vector<std::string> importEmbedded(FontGrabber& grabber, const std::string& name, std::int64_t flags) {
  std::vector<std::string> objects = embeddedObjects(readFile(kTrueTypeFile), "BT /F5 10 Tf 100 100 Td (AB) Tj ET");
  FPDF_DOCUMENT doc = FPDF_LoadDocument(makePdf(name, objects).c_str(), "");
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  EXPECT_TRUE(FPDF_ImportPage(page, &grabber, flags));
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return grabber.lines;
}

// Catches an embedded program not handed over when the grabber extracts
// fonts (its bytes are the file's, named after the font without its subset
// tag), or handed over when it does not (then "Arial" stands in).
TEST(PdfImportText, EmbeddedFontExtraction) {
  const std::string program = readFile(kTrueTypeFile);
  if (program.empty()) GTEST_SKIP() << kTrueTypeFile << " is not installed";
  FontGrabber extracting;
  extracting.extract = true;
  importEmbedded(extracting, "extract", 0);
  ASSERT_EQ(extracting.fonts.size(), 1u);
  EXPECT_EQ(extracting.fonts[0].substr(0, extracting.fonts[0].rfind('_') + 1),
            "DejaVu Sans data=" + std::to_string(program.size()) + " DejaVuSans_");
  FontGrabber plain;
  importEmbedded(plain, "noextract", 0);
  ASSERT_EQ(plain.fonts.size(), 1u);
  EXPECT_EQ(plain.fonts[0], "Arial data=0 -");
}

// Catches the glyph check ignored: with import flag 4, a run of an embedded
// font with a character the font lacks goes as glyph outlines (one a
// glyph); without it, as text.
TEST(PdfImportText, GlyphCheckFallsBackToOutlines) {
  if (readFile(kTrueTypeFile).empty()) GTEST_SKIP() << kTrueTypeFile << " is not installed";
  FontGrabber checking;
  std::vector<std::string> lines = importEmbedded(checking, "check", 4);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_NE(line.find(" outline"), std::string::npos) << line;
  FontGrabber plain;
  lines = importEmbedded(plain, "nocheck", 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 16), "text <4E00>B w=0");
}

// Catches the face's character map ignored under import flag 16: the
// file maps code A to U+4E00, the embedded face's Unicode map gives its
// glyph the letter A.
TEST(PdfImportText, FaceCharacterMapUnderFlag16) {
  if (readFile(kTrueTypeFile).empty()) GTEST_SKIP() << kTrueTypeFile << " is not installed";
  FontGrabber grabber;
  std::vector<std::string> lines = importEmbedded(grabber, "facemap", 16);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 10), "text AB w=");
}

}  // namespace zatest_PdfImportTextTest
