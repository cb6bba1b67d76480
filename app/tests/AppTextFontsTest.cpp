// Text of small DXF drawings written here, converted by the program and
// judged from outside: the fonts pdffonts lists, the text pdftotext
// extracts; and the font searches the services make for many styles.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "AppJobFixture.h"
#include "app/ZaAppDrawingAccess.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppTextFontsTest {

namespace fs = std::filesystem;

/// One text style of a drawing: name, font file name, and an optional
/// TrueType typeface with its flags word (bit 24 italic, bit 25 bold).
struct Style {
  std::string name, font, typeface;
  long flags = 0;
};

struct Text {
  double x, y;
  std::string text, style;
  std::string extra;  // group codes after the style (alignment, points)
};

std::string pair(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string styleRecord(const Style& s) {
  std::string out = pair(0, "STYLE") + pair(2, s.name) + pair(70, "0") + pair(40, "0.0") + pair(41, "1.0") +
                    pair(50, "0.0") + pair(71, "0") + pair(42, "2.5") + pair(3, s.font) + pair(4, "");
  if (!s.typeface.empty()) out += pair(1001, "ACAD") + pair(1000, s.typeface) + pair(1071, std::to_string(s.flags));
  return out;
}

std::string line(double x0, double y0, double x1, double y1) {
  return pair(0, "LINE") + pair(8, "0") + pair(10, std::to_string(x0)) + pair(20, std::to_string(y0)) +
         pair(11, std::to_string(x1)) + pair(21, std::to_string(y1));
}

/// An R12 drawing of the styles and texts (height 5), framed: inside a
/// frame from (-5, -5) to (150, 60) that sets the page.
std::string drawing(const std::vector<Style>& styles, const std::vector<Text>& texts, bool framed = true) {
  std::string out = pair(0, "SECTION") + pair(2, "HEADER") + pair(9, "$ACADVER") + pair(1, "AC1009") +
                    pair(9, "$DWGCODEPAGE") + pair(3, "ANSI_1252") + pair(0, "ENDSEC") + pair(0, "SECTION") +
                    pair(2, "TABLES") + pair(0, "TABLE") + pair(2, "STYLE") + pair(70, std::to_string(styles.size()));
  for (const Style& s : styles) out += styleRecord(s);
  out += pair(0, "ENDTAB") + pair(0, "ENDSEC") + pair(0, "SECTION") + pair(2, "ENTITIES");
  for (const Text& t : texts)
    out += pair(0, "TEXT") + pair(8, "0") + pair(10, std::to_string(t.x)) + pair(20, std::to_string(t.y)) +
           pair(40, "5") + pair(1, t.text) + pair(7, t.style) + t.extra;
  if (framed) out += line(-5, -5, 150, -5) + line(150, -5, 150, 60) + line(150, 60, -5, 60) + line(-5, 60, -5, -5);
  return out + pair(0, "ENDSEC") + pair(0, "EOF");
}

std::string run(const std::string& command) { return zatest_support::runCommand(command).out; }

bool haveTools() { return std::system("command -v pdffonts pdftotext > /dev/null 2>&1") == 0; }

class TextFontsFixture : public zatest_support::AppJobFixture {
 protected:
  bool convert(const std::string& dxf) { return convertDxf(dxf); }
  std::string fonts() { return run("pdffonts '" + (dir / "out.pdf").string() + "' 2>&1"); }
  std::string text() { return run("pdftotext -q '" + (dir / "out.pdf").string() + "' - 2>&1"); }
};

struct FontRow {
  Style style;
  const char* family;  // the embedded font's name after its subset tag
};

// The machine holds no "arial.ttf" nor shape fonts: "substitution.json"
// maps them to Liberation; "DejaVuSans.ttf" lies below the font folder.
const FontRow kFontRows[] = {
    {{"A", "arial.ttf", "", 0}, "+LiberationSans "},
    {{"D", "DejaVuSans.ttf", "", 0}, "+DejaVuSans "},
    {{"T", "txt", "", 0}, "+LiberationSans "},
    {{"S", "simplex.shx", "", 0}, "+LiberationSans "},
    {{"F", "", "Arial", 0}, "+LiberationSans "},
    {{"B", "arial.ttf", "Arial", 1L << 25}, "+LiberationSans-Bold "},
    {{"I", "arial.ttf", "Arial", 1L << 24}, "+LiberationSans-Italic "},
    {{"U", "nosuchface.ttf", "", 0}, "+LiberationSans "},
};

TEST_F(TextFontsFixture, EachStyleDrawsWithItsTrueTypeFace) {
  if (!haveTools()) GTEST_SKIP() << "poppler-utils missing";
  for (const FontRow& row : kFontRows) {
    SCOPED_TRACE(row.style.name + " " + row.style.font + " " + row.style.typeface);
    ASSERT_TRUE(convert(drawing({row.style}, {{0, 0, "Hello", row.style.name, ""}})));
    const std::string listed = fonts();
    EXPECT_NE(listed.find(row.family), std::string::npos) << listed;
    EXPECT_EQ(listed.find("Type 3"), std::string::npos) << listed;
    EXPECT_NE(text().find("Hello"), std::string::npos);
  }
}

struct TextRow {
  const char* font;
  const char* dxfText;    // as the file holds it
  const char* extracted;  // what pdftotext must find, UTF-8
};

// Each drawing holds one text alone, so its extents make the page: text
// measured as narrower than it is was clipped to its first characters.
const TextRow kTextRows[] = {
    {"arial.ttf", "Gr\\U+00FC\\U+00DFe \\U+03A9\\U+03BC\\U+03AD\\U+03B3\\U+03B1 \\U+041F\\U+0440\\U+0438 \\U+2211\\U+2264",
     "Grüße Ωμέγα При ∑≤"},
    {"arial.ttf", "\\U+4E2D\\U+6587\\U+5B57", "中文字"},
    {"simplex.shx", "\\U+03A9\\U+03BC\\U+03AD\\U+03B3\\U+03B1 \\U+4E2D\\U+6587", "Ωμέγα 中文"},
    {"arial.ttf", "%%uUnder%%u 45%%d %%c10 %%p0.1 %%177", "Under 45° Ø10 ±0.1 ±"},
    {"simplex.shx", "%%oOver%%o %%kstruck%%k %%d", "Over struck °"},
};

TEST_F(TextFontsFixture, EveryCharacterStaysTextAndExtracts) {
  if (!haveTools()) GTEST_SKIP() << "poppler-utils missing";
  for (const TextRow& row : kTextRows) {
    SCOPED_TRACE(std::string(row.font) + " " + row.dxfText);
    ASSERT_TRUE(convert(drawing({{"A", row.font, "", 0}}, {{0, 0, row.dxfText, "A", ""}}, false)));
    EXPECT_NE(text().find(row.extracted), std::string::npos) << text();
    EXPECT_EQ(fonts().find("Type 3"), std::string::npos) << fonts();
  }
}

/// A grey rendering of the page: width, height and one byte per pixel.
struct Pixels {
  int width = 0, height = 0;
  std::string bytes;
  bool dark(int x, int y) const { return static_cast<unsigned char>(bytes[std::size_t(y * width + x)]) < 128; }
};

Pixels render(const fs::path& pdf, int dpi) {
  Pixels p;
  const fs::path stem = pdf.parent_path() / "page";
  if (std::system(("pdftoppm -q -gray -r " + std::to_string(dpi) + " -singlefile '" + pdf.string() + "' '" +
                   stem.string() + "'").c_str()) != 0)
    return p;
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (p.bytes.size() < std::size_t(p.width) * std::size_t(p.height)) p.width = p.height = 0;
  return p;
}

/// The box of dark pixels in drawing units, the frame's outer lines
/// (drawing box `frame`) found as the outermost ink and left out.
struct InkBox {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

InkBox inkInsideFrame(const Pixels& p, double fx0, double fy0, double fx1, double fy1) {
  int left = p.width, right = -1, top = p.height, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.dark(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  InkBox box;
  if (right - left < 10 || bottom - top < 10) return box;
  const double sx = (fx1 - fx0) / (right - left), sy = (fy1 - fy0) / (bottom - top);
  for (int y = top + 3; y <= bottom - 3; ++y)
    for (int x = left + 3; x <= right - 3; ++x) {
      if (!p.dark(x, y)) continue;
      const double dx = fx0 + (x - left) * sx, dy = fy1 - (y - top) * sy;
      box.x0 = std::min(box.x0, dx), box.x1 = std::max(box.x1, dx);
      box.y0 = std::min(box.y0, dy), box.y1 = std::max(box.y1, dy);
    }
  return box;
}

// An aligned text of a vertical style from (0, 0) to (40, 0), rotation and
// height as the file gives them: its characters stack along that line,
// not lie in one row across it at the points' direction plus 90 degrees.
TEST_F(TextFontsFixture, AlignedVerticalTextStacksAlongItsPoints) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  for (const char* font : {"txt", "arial.ttf"}) {
    SCOPED_TRACE(font);
    std::string dxf = drawing({{"V", font, "", 0}}, {{0, 0, "ABCD", "V", "50\n90\n11\n40\n21\n0\n72\n3\n"}}, false);
    dxf.replace(dxf.find("70\n0\n40\n0.0"), 5, "70\n4\n");  // the style stacks its text
    dxf.insert(dxf.find("0\nENDSEC\n0\nEOF"), line(-60, -60, 60, -60) + line(60, -60, 60, 60) +
                                                     line(60, 60, -60, 60) + line(-60, 60, -60, -60));
    ASSERT_TRUE(convert(dxf));
    const InkBox ink = inkInsideFrame(render(dir / "out.pdf", 50), -60, -60, 60, 60);
    EXPECT_LT(ink.x0, 3);
    EXPECT_GT(ink.x1, 37);
    EXPECT_LT(ink.x1, 43);
    EXPECT_GT(ink.y0, -12);
    EXPECT_LT(ink.y1, 12);
  }
}

struct JustifiedRow {
  const char* font;
  int horizontal, vertical;  // groups 72 and 73
  double inkX, inkY;         // where the text's ink must be: x of its centre (right end for
                             // right-justified text), y of its baseline (centre for middle)
};

// A text justified at its second point (100, 20), first point (0, 0): a
// style with no font name drew it at the first.
const JustifiedRow kJustifiedRows[] = {
    {"", 1, 0, 100, 20}, {"", 2, 0, 100, 20}, {"", 4, 0, 100, 20}, {"", 1, 2, 100, 20},
    {"txt", 1, 0, 100, 20}, {"txt", 2, 0, 100, 20},
};

TEST_F(TextFontsFixture, JustifiedTextStandsAtItsSecondPoint) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  for (const JustifiedRow& row : kJustifiedRows) {
    SCOPED_TRACE(tableRow(kJustifiedRows, row));
    const std::string extra = "11\n100\n21\n20\n72\n" + std::to_string(row.horizontal) + "\n73\n" +
                              std::to_string(row.vertical) + "\n";
    ASSERT_TRUE(convert(drawing({{"J", row.font, "", 0}}, {{0, 0, "MID", "J", extra}})));
    const InkBox ink = inkInsideFrame(render(dir / "out.pdf", 50), -5, -5, 150, 60);
    const double x = row.horizontal == 2 ? ink.x1 : (ink.x0 + ink.x1) / 2;
    const double y = row.horizontal == 4 || row.vertical == 2 ? (ink.y0 + ink.y1) / 2 : ink.y0;
    EXPECT_NEAR(x, row.inkX, 2.0);
    EXPECT_NEAR(y, row.inkY, 2.0);
  }
}


/// The searches of one conversion of `count` texts, each with a style of
/// its own, all in one missing font.
int searchesFor(int count, const fs::path& dir) {
  std::vector<Style> styles;
  std::vector<Text> texts;
  for (int i = 0; i < count; ++i) {
    styles.push_back({"S" + std::to_string(i), "nosuchfont.shx", "", 0});
    texts.push_back({0, double(i % 50), "T", styles.back().name, ""});
  }
  std::ofstream(dir / "many.dxf", std::ios::binary) << drawing(styles, texts);
  CVXPdfExport services;
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  zaInitialize(&services);
  services.fontFolders = {ZA_APP_SOURCE_DIR "/fonts", "/usr/share/fonts"};
  services.loadFontSubstitutionInfoFromJsonFile(ZA_APP_SOURCE_DIR "/fonts/substitution.json");
  int searches = -1;
  {
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, (dir / "many.dxf").string(), recovered);
    overwriteShapeFontsInStyles(db.get(), services);
    ZaAppPdfExportParams params;
    params.database = db.get();
    params.outputPath = (dir / "many.pdf").string();
    params.flags = 0x800;
    params.layouts = {L"Model"};
    params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
    std::string error;
    if (zaRunPdfExport(params, error) == 0) searches = int(services.fileSearchesMade());
  }
  zaUninitialize();
  return searches;
}

// A drawing of a thousand styles in one missing font searches for that
// font's files no more often than a drawing of ten.
TEST_F(TextFontsFixture, FontSearchesDoNotGrowWithTheText) {
  const int few = searchesFor(10, dir);
  ASSERT_GT(few, 0);
  EXPECT_EQ(searchesFor(1000, dir), few);
}

/// Whether a text DXF file holds a non-empty TEXT or MTEXT whose style
/// names a TrueType file or typeface (a plain scan of its group codes).
bool hasTrueTypeText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::set<std::string> trueType;
  std::string code, value, record, name, font, typeface, style, text;
  bool any = false;
  auto lower = [](std::string t) {
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  auto trim = [](std::string t) {
    while (!t.empty() && (t.back() == '\r' || t.back() == ' ')) t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
  };
  auto endRecord = [&] {
    const std::string f = lower(font);
    const bool ttf = f.ends_with(".ttf") || f.ends_with(".ttc") || f.ends_with(".otf") || !typeface.empty();
    if (record == "STYLE" && ttf) trueType.insert(lower(name));
    if ((record == "TEXT" || record == "MTEXT") && !text.empty() && trueType.count(lower(style.empty() ? "Standard" : style)))
      any = true;
    name.clear(), font.clear(), typeface.clear(), style.clear(), text.clear();
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code), value = trim(value);
    if (code == "0") endRecord(), record = value;
    else if (code == "2" && name.empty()) name = value;
    else if (code == "3" && font.empty()) font = value;
    else if (code == "1000" && typeface.empty() && record == "STYLE") typeface = value;
    else if (code == "7") style = value;
    else if (code == "1" && (record == "TEXT" || record == "MTEXT")) text = value;
  }
  return any;
}

// Real drawings with TrueType-styled text: a page that shows any font
// shows a TrueType one (every text came out in the stroke font before).
TEST_F(TextFontsFixture, RealDrawingsDrawTrueTypeStylesWithTrueTypeFonts) {
  const fs::path realworld = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  if (!fs::is_directory(realworld)) GTEST_SKIP() << "no drawings at " << realworld;
  if (!haveTools()) GTEST_SKIP() << "poppler-utils missing";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::recursive_directory_iterator(realworld)) {
    if (entry.path().extension() != ".dxf" || entry.file_size() > 3000000) continue;
    std::ifstream head(entry.path(), std::ios::binary);
    char start[14] = {};
    head.read(start, sizeof start);
    if (std::string(start, sizeof start) != "AutoCAD Binary" && hasTrueTypeText(entry.path())) inputs.push_back(entry.path());
  }
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream file(input, std::ios::binary);
    ASSERT_TRUE(convert(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
    const std::string listed = fonts();
    if (listed.find("Type 3") == std::string::npos && listed.find("TrueType") == std::string::npos) continue;
    EXPECT_NE(listed.find("TrueType"), std::string::npos) << listed;
  }
}

}  // namespace zatest_AppTextFontsTest
