// Plot styles as a table of jobs run through the program: each job's
// "Plot-styles" restyles the same drawing, and the colours of the page
// rendered by pdftoppm (without smoothing) are those the job asks; qpdf
// checks each page file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "AppJobFixture.h"

namespace zatest_AppPlotStyleJobsTest {
namespace fs = std::filesystem;

std::string groups(std::initializer_list<std::pair<int, std::string>> pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}
std::string line(const char* layer, const char* colour, double y) {
  return groups({{0, "LINE"}, {8, layer}, {62, colour}, {10, "0"}, {20, std::to_string(y)}, {30, "0"},
                 {11, "100"}, {21, std::to_string(y)}, {31, "0"}});
}
/// A red line (colour 1) on layer WALLS and a green one (colour 3) on layer 0.
std::string drawing() {
  std::string out = groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}});
  out += groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"}, {0, "LAYER"}, {2, "0"},
                 {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}, {0, "LAYER"}, {2, "WALLS"}, {70, "0"}, {62, "7"},
                 {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
  out += groups({{0, "SECTION"}, {2, "ENTITIES"}}) + line("WALLS", "1", 0) + line("0", "3", 50);
  return out + groups({{0, "ENDSEC"}, {0, "EOF"}});
}
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
/// The colours of a binary PPM other than white, as 0xRRGGBB, each seen
/// on at least 20 pixels.
std::set<long> inkColours(const std::string& ppm) {
  std::set<long> out;
  int w = 0, h = 0, max = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255) return out;
  std::map<long, int> seen;
  for (std::size_t i = std::size_t(used) + 1; i + 2 < ppm.size(); i += 3) {
    const long c = long(std::uint8_t(ppm[i])) << 16 | long(std::uint8_t(ppm[i + 1])) << 8 | std::uint8_t(ppm[i + 2]);
    if (c != 0xFFFFFF && ++seen[c] == 20) out.insert(c);
  }
  return out;
}

/// A named plot style table file written byte by byte: the 48-byte header,
/// the Adler-32 and the lengths, then the text through zlib. Its one style
/// "Normal" (every layer's style by default) plots blue (colour word
/// 0xC30000FF, written signed).
void writeBlueNormalTable(const fs::path& path) {
  const std::string text =
      "description=\"\naci_table_available=FALSE\nscale_factor=1.0\napply_factor=FALSE\n"
      "custom_lineweight_display_units=0\nplot_style{\n 0{\n  name=\"Normal\n  localized_name=\"Normal\n"
      "  color=-1023409921\n  color_policy=5\n  screen=100\n  linetype=31\n  lineweight=0\n  fill_style=73\n"
      "  end_style=4\n  join_style=5\n }\n}\ncustom_lineweight_table{\n}\n";
  uLongf packedSize = compressBound(uLong(text.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
           uLong(text.size()));
  packed.resize(packedSize);
  const std::uint32_t words[3] = {
      std::uint32_t(adler32(1, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size()))),
      std::uint32_t(text.size()), std::uint32_t(packed.size())};
  std::ofstream out(path, std::ios::binary);
  out << "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
  for (std::uint32_t w : words)
    for (int b = 0; b < 4; ++b) out.put(char(w >> (8 * b)));
  out << packed;
}

class PlotStyleJobs : public zatest_support::AppJobFixture {
 protected:
  /// The ink colours of `input` (the test's drawing when empty) converted
  /// with `plotStyles` (a JSON object, or empty for none); empty when the
  /// run, qpdf or pdftoppm failed.
  std::set<long> strokesWith(const std::string& plotStyles, const std::string& input = "") {
    if (input.empty()) std::ofstream(dir / "in.dxf", std::ios::binary) << drawing();
    std::ofstream(dir / "job.json", std::ios::binary)
        << "{" << (plotStyles.empty() ? "" : R"("Plot-styles":)" + plotStyles + ",")
        << R"("Input-options":{"Input-file":")" << (input.empty() ? "in.dxf" : input)
        << R"(","Output-file":"out.pdf","Output-json":"report.json",)"
        << R"("Temp-path":"tmp"},"User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
    fs::remove(dir / "out.pdf");
    const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
    const std::string check = "cd '" + dir.string() + "' && qpdf --check out.pdf > /dev/null";
    const std::string render = "cd '" + dir.string() + "' && pdftoppm -r 72 -aa no -aaVector no -singlefile out.pdf page";
    if (std::system(run.c_str()) != 0 || std::system(check.c_str()) != 0 || std::system(render.c_str()) != 0) return {};
    return inkColours(slurp(dir / "page.ppm"));
  }
  static bool toolsMissing() {
    return std::system("command -v qpdf > /dev/null 2>&1 && command -v pdftoppm > /dev/null 2>&1") != 0;
  }
};
}  // namespace zatest_AppPlotStyleJobsTest
namespace zatest_AppPlotStyleJobsTest {

// Catches plot styles that do not reach the page, or restyle what they
// should not: each job's ink as its plot styles say. The drawing is an R12
// DXF, which holds no layouts: a style table goes on the layouts the
// database makes for it.
TEST_F(PlotStyleJobs, EachMechanismRestylesThePage) {
  if (toolsMissing()) GTEST_SKIP() << "qpdf or poppler-utils missing";
  const struct {
    const char* name;
    std::string plotStyles;
    std::set<long> strokes;
  } jobs[] = {
      {"none", "", {0xFF0000, 0x00FF00}},
      {"direct colour override", R"({"Direct-overrides":{"Colors":{"1":"0000FF"}}})", {0x0000FF, 0x00FF00}},
      {"direct override of another colour", R"({"Direct-overrides":{"Colors":{"5":"0000FF"}}})",
       {0xFF0000, 0x00FF00}},
      {"direct override of two colours", R"({"Direct-overrides":{"Colors":{"1":"000000","3":"FF00FF"}}})",
       {0x000000, 0xFF00FF}},
      {"named style on layer WALLS",
       R"({"Named-styles":{"Styles":{"Blue":{"ColorRGBVal":"0000FF"}},"Layer-to-style-map":{"WALLS":"Blue"}}})",
       {0x0000FF, 0x00FF00}},
      {"named styles on both layers",
       R"({"Named-styles":{"Styles":{"Blue":{"ColorRGBVal":"0000FF"},"Black":{"ColorRGBVal":"000000"}},)"
       R"("Layer-to-style-map":{"WALLS":"Blue","0":"Black"}}})",
       {0x0000FF, 0x000000}},
      {"input table", R"({"Input-stb-file":"in.stb"})", {0x0000FF}},
      {"named style on a layer the drawing lacks",
       R"({"Named-styles":{"Styles":{"Blue":{"ColorRGBVal":"0000FF"}},"Layer-to-style-map":{"DOORS":"Blue"}}})",
       {0xFF0000, 0x00FF00}},
  };
  writeBlueNormalTable(dir / "in.stb");
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.name);
    const std::set<long> strokes = strokesWith(job.plotStyles);
    ASSERT_FALSE(strokes.empty()) << "no page or no ink";
    for (long c : job.strokes) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06lX", c);
      EXPECT_TRUE(strokes.count(c)) << "no ink in #" << hex;
    }
    EXPECT_EQ(strokes.count(0xFF0000) != 0, job.strokes.count(0xFF0000) != 0) << "red where the job says";
    EXPECT_EQ(strokes.count(0x00FF00) != 0, job.strokes.count(0x00FF00) != 0) << "green where the job says";
    EXPECT_EQ(slurp(dir / "report.json").find("Error: applying plot styles"), std::string::npos);
  }
}

// Catches R12 and older drawings, DWG and DXF, that refuse a style table
// ("Error: Failed to apply plotstyle on layout"): their layers plot in the
// style's magenta, with no error in the report. (The map names the
// layers the drawings draw on, Greek and German letters among them.)
TEST_F(PlotStyleJobs, OldDrawingsTakeAStyleTable) {
  if (toolsMissing()) GTEST_SKIP() << "qpdf or poppler-utils missing";
  const fs::path corpus = ZA_CORPUS_DIR;
  const fs::path drawings[] = {corpus / "dwg" / "r11" / "entities-2d.dwg", corpus / "dwg" / "example_r12.dxf",
                               corpus / ".." / "realworld" / "ezdxf" / "integration_tests" / "data" / "ASCII_R12.dxf"};
  const std::string styles =
      R"({"Named-styles":{"Styles":{"Pink":{"ColorRGBVal":"FF00FF"}},"Layer-to-style-map":{"0":"Pink","TAVOLO_2":"Pink","TAVOLO_3":"Pink",)"
      "\"\u039B\u0391\u0393\u0395\u03A1\u0394\u03AC\u03A6\":\"Pink\",\"\u039B\u0391\u0393\u0395\u03A1\u00C4\u00DC\u00D6\":\"Pink\"}}}";
  int converted = 0;
  for (const fs::path& drawing : drawings) {
    if (!fs::exists(drawing)) continue;
    SCOPED_TRACE(drawing.string());
    ++converted;
    EXPECT_TRUE(strokesWith(styles, drawing.string()).count(0xFF00FF)) << "no ink in the style's colour";
    EXPECT_NE(slurp(dir / "report.json").find(R"("pipe_data":"")"), std::string::npos) << slurp(dir / "report.json");
  }
  if (converted == 0) GTEST_SKIP() << "no R12 drawing at " << corpus;
}

}  // namespace zatest_AppPlotStyleJobsTest
