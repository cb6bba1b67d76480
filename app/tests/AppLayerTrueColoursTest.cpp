// Real drawings whose layers carry a true colour (group 420): lines of
// colour ByLayer on such a layer are stroked in that colour on the page.
// The colours expected come from a plain scan of each file; the page's
// colours from the stroke operators of its uncompressed content streams.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppJobFixture.h"

namespace zatest_AppLayerTrueColoursTest {
namespace fs = std::filesystem;

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  const std::size_t a = s.find_first_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// One record of the file: its type and its first value of each group.
struct Record {
  std::string type;
  std::map<int, std::string> groups;
  bool has(int code) const { return groups.count(code) != 0; }
  int integer(int code, int fallback) const { return has(code) ? std::atoi(groups.at(code).c_str()) : fallback; }
};

std::vector<Record> records(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Record> out;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmed(code);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return {};
    const int g = std::stoi(c);
    if (g == 0) out.push_back(Record{trimmed(value), {}});
    else if (!out.empty()) out.back().groups.emplace(g, trimmed(value));
  }
  return out;
}

/// The true colours (0xRRGGBB) of the visible, plottable layers that hold a
/// model-space line of colour ByLayer.
std::set<long> expectedStrokeColours(const std::vector<Record>& file) {
  std::map<std::string, long> layerColour;
  std::set<std::string> lineLayers;
  bool inEntities = false;
  for (const Record& r : file) {
    if (r.type == "SECTION") inEntities = r.has(2) && r.groups.at(2) == "ENTITIES";
    const bool visible = r.integer(62, 7) > 0 && (r.integer(70, 0) & 1) == 0 && r.integer(290, 1) != 0;
    // White beside colour 7 restates the index, which plots black.
    const bool restatedWhite = r.integer(62, 7) == 7 && r.has(420) && (std::atol(r.groups.at(420).c_str()) & 0xFFFFFF) == 0xFFFFFF;
    if (r.type == "LAYER" && r.has(2) && r.has(420) && visible && !restatedWhite)
      layerColour[r.groups.at(2)] = std::atol(r.groups.at(420).c_str());
    if (inEntities && r.type == "LINE" && r.has(8) && !r.has(62) && !r.has(420) && r.integer(67, 0) == 0)
      lineLayers.insert(r.groups.at(8));
  }
  std::set<long> colours;
  for (const auto& [name, colour] : layerColour)
    if (lineLayers.count(name)) colours.insert(colour & 0xFFFFFF);
  return colours;
}

/// The colours of the page's "r g b RG" operators, as 0xRRGGBB.
std::set<long> strokeColoursOf(const std::string& pdf) {
  static const std::regex rg(R"((?:^|\s)([\d.]+) ([\d.]+) ([\d.]+) RG\b)");
  std::set<long> out;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), rg); it != std::sregex_iterator(); ++it) {
    long word = 0;
    for (int i = 1; i <= 3; ++i) word = word * 256 + std::lround(std::stod((*it)[i].str()) * 255.0);
    out.insert(word);
  }
  return out;
}

/// Drawings of the real-world set whose true-colour layers hold lines.
const char* const kFiles[] = {
    "qcad/examples/isometric_grid.dxf",
    "qcad/libraries/default/Mechanics/M4x25_DIN931_f.dxf",
    "qcad/libraries/templates/metric/iso_en_a0.dxf",
    "qcad/examples/projection.dxf",
};

// Catches a layer's true colour dropped on reading, which strokes its lines
// in the layer's fallback index colour instead.
TEST(AppLayerTrueColours, LinesOnTrueColourLayersAreStrokedInThatColour) {
  const fs::path realWorld = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  if (!fs::is_directory(realWorld)) GTEST_SKIP() << "no real-world drawings at " << realWorld;
  if (std::system("command -v qpdf > /dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf missing";
  const fs::path dir = fs::temp_directory_path() / ("zapdf_layer_colours_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  int checked = 0;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const fs::path input = realWorld / file;
    if (!fs::is_regular_file(input)) continue;
    const std::set<long> expected = expectedStrokeColours(records(input));
    ASSERT_FALSE(expected.empty()) << "the file no longer has lines on a true-colour layer";
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, input), 0);
    const std::string qdf = "cd '" + dir.string() + "' && qpdf --qdf --object-streams=disable out.pdf qdf.pdf";
    ASSERT_EQ(std::system(qdf.c_str()), 0);
    const std::set<long> stroked = strokeColoursOf(slurp(dir / "qdf.pdf"));
    for (long colour : expected) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06lX", colour);
      EXPECT_TRUE(stroked.count(colour)) << "no stroke in #" << hex;
      ++checked;
    }
  }
  fs::remove_all(dir);
  if (checked == 0) GTEST_SKIP() << "none of the drawings is in " << realWorld;
}
}  // namespace zatest_AppLayerTrueColoursTest
