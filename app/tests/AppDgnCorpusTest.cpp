// The V8 files of the real-world drawings converted by the program and
// judged from outside: qpdf accepts every PDF; the pages are those of the
// layouts that hold entities as the test's own reading of the file (its
// own compound-file reader, zlib and a walk over the record heads) tells;
// the ink of each page (pdftoppm) stays off the paper's edge; the
// optional-content groups are named after levels of the file (the level
// "Default" as layer "0", which keeps that name in the PDF); the ".i.dgn"
// files end with the converter's message for them and its error code, and
// no PDF; the report's reference tree is the file alone with layers named
// after its levels; every string of a visible text on a level that is on,
// in the models the pages show, comes back from pdftotext.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppDgnScan.h"
#include "AppJobFixture.h"

namespace zatest_AppDgnCorpusTest {
namespace fs = std::filesystem;
using zatest_AppDgnScan::Bytes;
using zatest_AppDgnScan::chunkRecords;
using zatest_AppDgnScan::inflateChunk;
using zatest_AppDgnScan::le32;
using DgCfbFile = zatest_AppDgnScan::DgnScanFile;

bool haveTools() { return std::system("command -v qpdf pdfinfo pdftoppm pdftotext > /dev/null 2>&1") == 0; }

fs::path realWorld() {
  const fs::path p = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  return fs::exists(p / "MANIFEST.tsv") ? p : fs::path();
}

/// The line and curve kinds that always draw: lines, line strings, shapes,
/// curves, complex strings and shapes, ellipses, arcs.
bool alwaysDraws(std::uint32_t type) {
  return type == 3 || type == 4 || type == 6 || type == 11 || type == 12 || type == 14 || type == 15 || type == 16;
}

/// A text record's string and level.
struct StoredText {
  std::u16string text;
  std::uint32_t level = 0;
};

/// One model as the file stores it.
struct StoredModel {
  std::uint32_t entryId = 0;
  bool sheet = false;
  bool draws = false;     // holds a record of a kind that always draws
  bool graphics = false;  // holds any graphic record
  std::vector<StoredText> texts;
};

/// A stream inflated whole (the model header), or nothing.
Bytes inflateAll(const Bytes& raw) {
  Bytes framed(16, 0);
  framed.insert(framed.end(), raw.begin(), raw.end());
  Bytes out = inflateChunk(framed);
  return out.size() < 16 ? Bytes() : Bytes(out.begin() + 16, out.end());
}

/// The records of the "$n" chunks of a storage, by chunk number up to the
/// last, handed to `visit` with their chunk.
template <class Visit>
void walkRecords(const DgCfbFile& cfb, const std::wstring& storage, Visit visit) {
  std::vector<std::pair<long, const Bytes*>> chunks;
  for (const auto& [path, bytes] : cfb.streams()) {
    if (path.size() <= storage.size() + 2 || path.compare(0, storage.size() + 1, storage + L"/") != 0) continue;
    const std::wstring name = path.substr(storage.size() + 1);
    if (name.find(L'/') != std::wstring::npos || name[0] != L'$') continue;
    chunks.emplace_back(std::wcstol(name.c_str() + 1, nullptr, 10), &bytes);
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& chunk : chunks) {
    const Bytes raw = inflateChunk(*chunk.second);
    for (const auto& [at, size] : chunkRecords(raw)) visit(raw, at, size);
    if (raw.size() >= 8 && (raw[4] & 1)) break;
  }
}

std::uint32_t typeAt(const Bytes& raw, std::size_t at) { return std::uint32_t(raw[at + 4] | raw[at + 5] << 8) & 0x7F; }
std::uint16_t le16(const Bytes& raw, std::size_t at) { return std::uint16_t(raw[at] | raw[at + 1] << 8); }
double leDouble(const Bytes& raw, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t(raw[at + i]) << (8 * i);
  double v = 0.0;
  std::memcpy(&v, &bits, 8);
  return v;
}

/// The string of a visible 2D text record of some height (type 17: the
/// element header, the display header with its properties at 44, then
/// font, justification, character count at 114, the length and height
/// multipliers at 116 and 124, the rotation and origin, the data-field
/// count and the bytes at 174). 3D texts are not judged: the page draws
/// a text out of the view's plane as geometry. Plain 8-bit text, FF FE 01 00 with 8-bit text, or
/// FF FE with 16-bit units; big-font codes (FF FD) and characters beyond
/// plain ASCII in 8-bit text give none, as does anything cut short.
bool storedText(const Bytes& raw, std::size_t at, std::size_t size, StoredText& out) {
  if (size < 174 || (le16(raw, at + 44) & 0x0880)) return false;
  const std::size_t start = at + 174, n = le16(raw, at + 114);
  if (start + n > at + size || !(std::fabs(leDouble(raw, at + 124)) > 1e-10) || !(std::fabs(leDouble(raw, at + 116)) > 1e-10))
    return false;
  out.level = le32(raw, at + 16);
  out.text.clear();
  if (n >= 4 && raw[start] == 0xFF && raw[start + 1] == 0xFE && raw[start + 2] == 1 && raw[start + 3] == 0) {
    for (std::size_t i = 4; i < n && raw[start + i]; ++i) out.text += char16_t(raw[start + i]);
  } else if (n >= 2 && raw[start] == 0xFF && raw[start + 1] == 0xFE) {
    for (std::size_t i = 2; i + 1 < n; i += 2) out.text += char16_t(le16(raw, start + i));
  } else if (n >= 2 && raw[start] == 0xFF && raw[start + 1] == 0xFD) {
    return false;
  } else {
    for (std::size_t i = 0; i < n && raw[start + i]; ++i) {
      if (raw[start + i] > 0x7E) return false;
      out.text += char16_t(raw[start + i]);
    }
  }
  return true;
}

/// The file as the test reads it: its models, the active model's entry id
/// and the bytes of its level records.
struct StoredFile {
  std::vector<StoredModel> models;
  std::uint32_t activeEntry = 0xFFFFFFFFu;
  Bytes levelRecords;
  std::map<std::uint32_t, bool> levelsOn;
};

StoredFile readStored(const std::string& path) {
  StoredFile file;
  DgCfbFile cfb(path);
  // Level records: entry id at 36, flags at 46 (0x20 displayed, 0x4000
  // frozen).
  if (!cfb.ok()) return file;
  walkRecords(cfb, L"Dgn^Nm", [&](const Bytes& raw, std::size_t at, std::size_t size) {
    const std::uint32_t type = typeAt(raw, at);
    if (type == 9 && size >= 36 + 564) file.activeEntry = le32(raw, at + 36 + 560);
    if (type == 95 && size >= 48) file.levelsOn[le32(raw, at + 36)] = (le16(raw, at + 46) & 0x4020) == 0x20;
    if (type == 95 || type == 96) file.levelRecords.insert(file.levelRecords.end(), raw.begin() + std::ptrdiff_t(at),
                                                           raw.begin() + std::ptrdiff_t(at + size));
  });
  for (const std::wstring& storage : cfb.storages()) {
    const std::wstring prefix = L"Dgn-Md/#";
    if (storage.compare(0, prefix.size(), prefix) != 0 || storage.find(L'/', prefix.size()) != std::wstring::npos)
      continue;
    StoredModel model;
    model.entryId = std::uint32_t(std::wcstoul(storage.c_str() + prefix.size(), nullptr, 16));
    auto header = cfb.streams().find(storage + L"/Dgn~Mh");
    if (header != cfb.streams().end()) {
      const Bytes mh = inflateAll(header->second);
      if (mh.size() >= 4096 + 76) {
        const std::uint32_t flags = le32(mh, 4096 + 72);
        const std::uint16_t type = std::uint16_t(mh[4096 + 38] | mh[4096 + 39] << 8);
        model.sheet = type == 1 && !(flags & 0x400);
      }
    }
    walkRecords(cfb, storage + L"/Dgn^G", [&](const Bytes& raw, std::size_t at, std::size_t size) {
      model.graphics = true;
      if (alwaysDraws(typeAt(raw, at))) model.draws = true;
      StoredText text;
      if (typeAt(raw, at) == 17 && storedText(raw, at, size, text)) model.texts.push_back(text);
    });
    file.models.push_back(model);
  }
  return file;
}

/// The models the pages show: model space from the active model (from the
/// only design model when the active one is a sheet), and the sheets.
std::vector<const StoredModel*> pageModels(const StoredFile& file) {
  std::size_t designs = 0;
  const StoredModel* active = nullptr;
  for (const StoredModel& m : file.models) {
    designs += m.sheet ? 0 : 1;
    if (m.entryId == file.activeEntry) active = &m;
  }
  const StoredModel* space = active;
  if (active && active->sheet && designs == 1)
    for (const StoredModel& m : file.models)
      if (!m.sheet) space = &m;
  if (!space)
    for (const StoredModel& m : file.models)
      if (!m.sheet && !space) space = &m;
  std::vector<const StoredModel*> shown;
  for (const StoredModel& m : file.models)
    if (&m == space || m.sheet) shown.push_back(&m);
  return shown;
}

/// The least and most pages the layouts of the file can give: a model
/// counts surely when it holds a kind that always draws, possibly when it
/// holds any graphics.
std::pair<std::size_t, std::size_t> expectedPages(const StoredFile& file) {
  std::size_t least = 0, most = 0;
  for (const StoredModel* m : pageModels(file)) {
    least += m->draws ? 1 : 0;
    most += m->graphics ? 1 : 0;
  }
  // A drawing without entities still gives its one page.
  return {std::max<std::size_t>(least, 1), std::max<std::size_t>(most, 1)};
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The optional-content group names of a PDF (UTF-16 names decoded).
std::vector<std::u16string> ocgNames(const fs::path& pdf, const fs::path& dir) {
  const fs::path plain = dir / "plain.pdf";
  const std::string run = "qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + plain.string() + "' 2>/dev/null";
  if (std::system(run.c_str()) != 0 && !fs::exists(plain)) return {};
  const std::string text = slurp(plain);
  std::vector<std::u16string> names;
  static const std::regex ocg(R"(/Name\s*<feff([0-9a-fA-F]*)>\s*/Type\s*/OCG)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), ocg); it != std::sregex_iterator(); ++it) {
    const std::string hex = (*it)[1];
    std::u16string name;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) name += char16_t(std::stoul(hex.substr(i, 4), nullptr, 16));
    names.push_back(name);
  }
  return names;
}

/// Whether the level records hold the name as 16-bit or 8-bit text ("_"
/// of a repaired character matches any character).
bool inLevels(const Bytes& records, const std::u16string& name) {
  if (name.empty()) return false;
  for (std::size_t width : {std::size_t(2), std::size_t(1)})
    for (std::size_t at = 0; at + width * name.size() <= records.size(); ++at) {
      bool all = true;
      for (std::size_t i = 0; i < name.size() && all; ++i) {
        const std::size_t p = at + width * i;
        const char16_t c = width == 2 ? char16_t(records[p] | records[p + 1] << 8) : char16_t(records[p]);
        all = c == name[i] || name[i] == u'_';
      }
      if (all) return true;
    }
  return false;
}

/// Renders the pages in gray and counts the dark pixels on the outermost
/// row and column of each.
std::size_t edgeInk(const fs::path& pdf, const fs::path& dir) {
  const std::string run = "pdftoppm -r 20 -gray '" + pdf.string() + "' '" + (dir / "page").string() + "' 2>/dev/null";
  if (std::system(run.c_str()) != 0) return 0;
  std::size_t dark = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".pgm") continue;
    const std::string d = slurp(entry.path());
    std::istringstream head(d);
    std::string magic;
    int w = 0, h = 0, max = 0;
    head >> magic >> w >> h >> max;
    const std::size_t start = std::size_t(head.tellg()) + 1;
    if (magic != "P5" || w <= 0 || h <= 0 || d.size() < start + std::size_t(w) * std::size_t(h)) continue;
    auto px = [&](int x, int y) { return std::uint8_t(d[start + std::size_t(y) * std::size_t(w) + std::size_t(x)]); };
    for (int x = 0; x < w; ++x) dark += (px(x, 0) < 128) + (px(x, h - 1) < 128);
    for (int y = 0; y < h; ++y) dark += (px(0, y) < 128) + (px(w - 1, y) < 128);
  }
  return dark;
}

/// UTF-8 of a string without its white space.
std::string compactUtf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c <= 0x20 || c == 0xA0) continue;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

/// The text of the PDF without white space.
std::string pdfText(const fs::path& pdf, const fs::path& dir) {
  const fs::path out = dir / "text.txt";
  std::system(("pdftotext -q -enc UTF-8 '" + pdf.string() + "' '" + out.string() + "'").c_str());
  std::string text = slurp(out);
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; });
  return text;
}

/// Every text string of the pages' models on a level that is on is in the
/// PDF's text.
void expectTexts(const StoredFile& stored, const fs::path& pdf, const fs::path& dir) {
  const std::string text = pdfText(pdf, dir);
  for (const StoredModel* model : pageModels(stored))
    for (const StoredText& t : model->texts) {
      const auto level = stored.levelsOn.find(t.level);
      if (level != stored.levelsOn.end() && !level->second) continue;
      const std::string want = compactUtf8(t.text);
      EXPECT_NE(text.find(want), std::string::npos) << want;
    }
}

class AppDgnCorpus : public zatest_support::AppJobFixture {};

TEST_F(AppDgnCorpus, EveryV8FileConvertsAsItsOwnReadingSays) {
  const fs::path root = realWorld();
  if (root.empty() || !haveTools()) GTEST_SKIP() << "no real-world drawings or no PDF tools";
  std::vector<std::string> files;
  {
    std::ifstream manifest(root / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);)
      if (line.size() > 6 && line.ends_with("\tDGN-V8")) files.push_back((root / line.substr(0, line.find('\t'))).string());
  }
  std::size_t converted = 0, refused = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const fs::path work = dir / std::to_string(converted + refused);
    fs::create_directories(work / "tmp");
    std::ofstream(work / "job.json", std::ios::binary)
        << R"({"Input-options":{"Input-file":")" << path
        << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp"},)"
        << R"("User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
    const zatest_support::CommandOutput run =
        zatest_support::runCommand("cd '" + work.string() + "' && '" ZA_APP_PROGRAM "' job.json 2>/dev/null");
    if (path.ends_with(".i.dgn")) {
      ++refused;
      const std::string message = "i-model files are not supported at this time.";
      EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
      EXPECT_NE(slurp(work / "report.json").find(message), std::string::npos);
      EXPECT_EQ(run.exitCode, 431 & 0xFF);  // the encrypted-data error
      EXPECT_FALSE(fs::exists(work / "out.pdf"));
      continue;
    }
    ++converted;
    ASSERT_TRUE(fs::exists(work / "out.pdf")) << run.out;
    EXPECT_EQ(zatest_support::runCommand("qpdf --check '" + (work / "out.pdf").string() + "' > /dev/null 2>&1").exitCode, 0);
    const StoredFile stored = readStored(path);
    const auto [least, most] = expectedPages(stored);
    const std::string info = zatest_support::runCommand("pdfinfo '" + (work / "out.pdf").string() + "'").out;
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    const std::size_t pages = std::stoul(info.substr(at + 6));
    EXPECT_GE(pages, least);
    EXPECT_LE(pages, most);
    EXPECT_EQ(edgeInk(work / "out.pdf", work), 0u);
    expectTexts(stored, work / "out.pdf", work);
    // The report's reference tree: the file alone, with its used layers.
    const nlohmann::json report = nlohmann::json::parse(slurp(work / "report.json"), nullptr, false);
    ASSERT_TRUE(report.contains("xref-tree-v2"));
    const nlohmann::json& tree = report["xref-tree-v2"];
    ASSERT_EQ(tree.size(), 1u);
    const std::string file = fs::path(path).filename().string();
    EXPECT_EQ(tree[0]["name"], file.substr(0, file.size() - 4));
    EXPECT_EQ(tree[0]["parent"], -1);
    for (const auto& layer : tree[0]["layers"]) {
      const std::string name = layer.get<std::string>();
      EXPECT_EQ(name.find("Defpoints"), std::string::npos);
      const std::u16string wide(name.begin(), name.end());
      EXPECT_TRUE(name == "0" || inLevels(stored.levelRecords, wide) ||
                  inLevels(stored.levelRecords, wide.substr(std::min<std::size_t>(4, wide.size()))))
          << name;
    }
    for (const std::u16string& name : ocgNames(work / "out.pdf", work)) {
      // Layer "0" (where the level "Default" goes) keeps its name in the
      // PDF of a DGN input.
      EXPECT_TRUE(name != u"Default");
      if (name == u"0") continue;
      const std::u16string level = name.starts_with(u"DGN_") && !inLevels(stored.levelRecords, name) ? name.substr(4) : name;
      EXPECT_TRUE(inLevels(stored.levelRecords, level)) << std::string(name.begin(), name.end());
    }
  }
  EXPECT_EQ(converted, 60u);
  EXPECT_EQ(refused, 11u);
}

}  // namespace zatest_AppDgnCorpusTest
