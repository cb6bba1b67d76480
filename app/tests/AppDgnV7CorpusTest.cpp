// The V7 design files of the real-world drawings (format "DGN-V7" in
// MANIFEST.tsv) converted by the program, each once, and judged from
// outside against the test's own walk over the file's records: qpdf
// accepts every PDF; a design file holds one model, so one page; the page's
// content strokes or fills exactly when the file holds a line, curve or
// point record of a kind converted here on a level the first open view
// shows; every text on such a level comes back from pdftotext, none of a
// level the view hides; the report's layers are layer "0" and one per
// level in use. The deliberately malformed knot_oob.dgn may instead end
// with a clear error. Skipped without the drawings or the PDF tools.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppJobFixture.h"

namespace zatest_AppDgnV7CorpusTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

bool haveTools() { return std::system("command -v qpdf pdfinfo pdftotext > /dev/null 2>&1") == 0; }

fs::path realWorld() {
  const fs::path p = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  return fs::exists(p / "MANIFEST.tsv") ? p : fs::path();
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string compact(std::string s) {
  std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; });
  return s;
}

unsigned word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

/// What the test's walk over a V7 file finds.
struct V7Scan {
  bool draws = false;                  // a line, curve or point string on a shown level
  std::set<unsigned> levels;           // levels 1 to 63 of the converted records
  std::vector<std::string> shownTexts; // texts on levels the first open view shows
  std::vector<std::string> hiddenTexts;
};

/// The kinds converted here whose own records draw: lines, line strings,
/// shapes, curves, ellipses, arcs, point strings.
bool drawingKind(unsigned type) {
  return type == 3 || type == 4 || type == 6 || type == 11 || type == 15 || type == 16 || type == 22;
}

/// The kinds converted here: the drawing kinds, cells, text nodes, complex
/// chains and shapes, texts.
bool convertedKind(unsigned type) {
  return drawingKind(type) || type == 2 || type == 7 || type == 12 || type == 14 || type == 17;
}

/// The displayed levels of the first open view of the design-file header
/// (the first record): nine saved views of 118 bytes from byte 46, each a
/// flag word (bit 7: the view is open) and 64 level bits (bit n - 1 for
/// level n); none when no view is open.
std::uint64_t shownLevels(const Bytes& b) {
  for (std::size_t v = 0; v < 9 && b.size() >= 46 + 118 * (v + 1); ++v) {
    const std::size_t at = 46 + 118 * v;
    if (!(word(b, at) & 0x80)) continue;
    std::uint64_t levels = 0;
    for (std::size_t i = 8; i-- > 0;) levels = levels << 8 | b[at + 2 + i];
    return levels;
  }
  return 0;
}

/// A text record's plain ASCII string (2D: the count at byte 58, the
/// characters from 60; 3D: at 74 and 76), or nothing.
std::string textOf(const Bytes& b, std::size_t at, std::size_t size, bool is3d) {
  const std::size_t start = is3d ? 76 : 60;
  if (size < start) return {};
  const std::size_t n = b[at + start - 2];
  if (start + n > size) return {};
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = b[at + start + i];
    if (c < 0x20 || c > 0x7E) return {};
    text += char(c);
  }
  return compact(text);
}

/// The walk: 16-bit little-endian words; word 0 holds the level (bits 0 to
/// 5), the 3D flag on the first record (bit 6), the complex bit (7), the
/// type (8 to 14) and the deleted bit (15); word 1 the words to follow; the
/// word 0xFFFF ends the design. A record with the complex bit belongs to
/// the last one without it and is drawn when that one is a cell, a text
/// node or a complex chain or shape.
V7Scan scanV7(const Bytes& b) {
  V7Scan scan;
  const bool is3d = !b.empty() && (b[0] & 0x40);
  const std::uint64_t shown = shownLevels(b);
  unsigned owner = 0;
  for (std::size_t at = 0; at + 4 <= b.size() && word(b, at) != 0xFFFF;) {
    const unsigned w0 = word(b, at), type = w0 >> 8 & 0x7F, level = w0 & 0x3F;
    const std::size_t size = 4 + 2 * std::size_t(word(b, at + 2));
    if (at + size > b.size()) break;
    if (!(w0 & 0x8000)) {
      if (!(w0 & 0x80)) owner = type;
      const bool converted = (w0 & 0x80) ? (owner == 2 || owner == 7 || owner == 12 || owner == 14) : convertedKind(type);
      const bool onShown = level >= 1 && (shown >> (level - 1) & 1);
      if (converted && level >= 1) scan.levels.insert(level);
      if (converted && onShown && drawingKind(type)) scan.draws = true;
      const std::string text = converted && type == 17 ? textOf(b, at, size, is3d) : std::string();
      if (!text.empty()) (onShown ? scan.shownTexts : scan.hiddenTexts).push_back(text);
    }
    at += size;
  }
  return scan;
}

/// The strokes and fills of the pages' content streams, as qpdf's QDF form
/// writes them uncompressed.
std::size_t paintOperators(const fs::path& pdf, const fs::path& dir) {
  const fs::path plain = dir / "plain.pdf";
  zatest_support::runCommand("qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + plain.string() + "' 2>&1");
  const std::string text = slurp(plain);
  static const std::set<std::string> paint = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"};
  const std::string marker = "%% Contents for page";
  std::size_t count = 0;
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const std::size_t begin = text.find("stream\n", at);
    const std::size_t end = begin == std::string::npos ? begin : text.find("endstream", begin);
    if (end == std::string::npos) break;
    std::istringstream ops(text.substr(begin + 7, end - begin - 7));
    for (std::string token; ops >> token;) count += paint.count(token);
  }
  return count;
}

/// The PDF's text in content order without white space.
std::string pdfText(const fs::path& pdf) {
  return compact(zatest_support::runCommand("pdftotext -q -raw -enc UTF-8 '" + pdf.string() + "' -").out);
}

std::size_t pageCount(const fs::path& pdf) {
  const std::string info = zatest_support::runCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null").out;
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoul(info.substr(at + 6));
}

/// Layer "0" and one layer per level in use, named after the level ("Level
/// N" when the file gives it no name).
void expectLayers(const nlohmann::json& report, const std::string& stem, const V7Scan& scan) {
  ASSERT_TRUE(report.contains("xref-tree-v2"));
  const nlohmann::json& tree = report["xref-tree-v2"];
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0]["name"], stem);
  std::size_t levels = 0;
  for (const auto& layer : tree[0]["layers"]) {
    const std::string name = layer.get<std::string>();
    if (name == "0") continue;
    ++levels;
    if (name.starts_with("Level ")) {
      EXPECT_EQ(scan.levels.count(unsigned(std::stoul(name.substr(6)))), 1u) << name;
    }
  }
  EXPECT_EQ(levels, scan.levels.size());
}

void expectTexts(const V7Scan& scan, const fs::path& pdf) {
  const std::string text = pdfText(pdf);
  for (const std::string& want : scan.shownTexts) EXPECT_NE(text.find(want), std::string::npos) << want;
  // Short strings of a hidden level may come back inside longer ones.
  for (const std::string& hidden : scan.hiddenTexts)
    if (hidden.size() >= 4) {
      EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    }
}

class AppDgnV7Corpus : public zatest_support::AppJobFixture {};

// Catches V7 files that crash or hang the program, PDFs qpdf rejects, a
// design drawn empty or its texts lost, the view's level display ignored,
// and levels lost on the way to layers.
TEST_F(AppDgnV7Corpus, EveryV7FileConvertsAsItsOwnRecordsSay) {
  const fs::path root = realWorld();
  if (root.empty() || !haveTools()) GTEST_SKIP() << "no real-world drawings or no PDF tools";
  std::vector<fs::path> files;
  {
    std::ifstream manifest(root / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);)
      if (line.ends_with("\tDGN-V7")) files.push_back(root / line.substr(0, line.find('\t')));
  }
  std::size_t converted = 0, refused = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const fs::path work = dir / std::to_string(converted + refused);
    fs::create_directories(work / "tmp");
    std::ofstream(work / "job.json", std::ios::binary)
        << R"({"Input-options":{"Input-file":")" << path.string()
        << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp"},)"
        << R"("User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
    const zatest_support::CommandOutput run =
        zatest_support::runCommand("cd '" + work.string() + "' && '" ZA_APP_PROGRAM "' job.json 2>&1");
    ASSERT_GE(run.exitCode, 0) << "the program did not end normally";
    const fs::path pdf = work / "out.pdf";
    if (!fs::exists(pdf) && path.filename() == "knot_oob.dgn") {
      ++refused;
      EXPECT_NE(run.exitCode, 0);
      EXPECT_FALSE(run.out.empty());
      continue;
    }
    ++converted;
    ASSERT_TRUE(fs::exists(pdf)) << run.out;
    EXPECT_EQ(zatest_support::runCommand("qpdf --check '" + pdf.string() + "' > /dev/null 2>&1").exitCode, 0);
    EXPECT_EQ(pageCount(pdf), 1u);
    std::ifstream in(path, std::ios::binary);
    const V7Scan scan = scanV7(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(paintOperators(pdf, work) > 0, scan.draws);
    expectTexts(scan, pdf);
    expectLayers(nlohmann::json::parse(slurp(work / "report.json"), nullptr, false), path.stem().string(), scan);
  }
  EXPECT_EQ(converted + refused, 10u);
  EXPECT_LE(refused, 1u);
}

}  // namespace zatest_AppDgnV7CorpusTest
