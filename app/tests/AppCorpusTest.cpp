// Every DXF drawing of the corpus through the converter, checked against a
// plain group-code scan of the file made here: exit code and report, a
// clean qpdf check, one page per non-empty layout in tab order, the text of
// TEXT, ATTRIB and MTEXT records on visible, plottable layers in the PDF's
// text, and every page's ink on its paper.
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zatest_AppCorpusTest {

namespace fs = std::filesystem;

using Items = std::vector<std::pair<int, std::string>>;

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Latin-1 / code page 1252 bytes as UTF-8 (the corpus's older files).
std::string latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8Of(unsigned code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

/// "\U+XXXX" escapes as UTF-8.
std::string unescapeUnicode(const std::string& s) {
  static const std::regex code(R"(\\U\+([0-9A-Fa-f]{4}))");
  std::string out;
  std::size_t last = 0;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), code); it != std::sregex_iterator(); ++it) {
    out += s.substr(last, std::size_t(it->position()) - last);
    out += utf8Of(unsigned(std::stoul((*it)[1].str(), nullptr, 16)));
    last = std::size_t(it->position() + it->length());
  }
  return out + s.substr(last);
}

/// MText contents without their format codes: paragraph breaks and hard
/// spaces become spaces, stacked fractions their two parts.
std::string stripMText(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    const char k = s[++i];
    if (k == 'P' || k == '~' || k == 'N') {
      out += ' ';
    } else if (k == '\\' || k == '{' || k == '}') {
      out += k;
    } else if (std::string("LlOoKk").find(k) != std::string::npos) {
      // toggles
    } else if (k == 'S') {
      const std::size_t end = s.find(';', i);
      for (char f : s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1))
        out += (f == '^' || f == '/' || f == '#') ? ' ' : f;
      i = end == std::string::npos ? s.size() : end;
    } else {
      const std::size_t end = s.find(';', i);  // \f..; \H..; \C..; \A..; \T..; \Q..; \W..; \p..;
      i = end == std::string::npos ? s.size() : end;
    }
  }
  return out;
}

struct Layer {
  bool visible = true;
  bool plottable = true;
};

/// What a plain scan of a text DXF finds.
struct DxfScan {
  bool text = false;
  std::string version;
  std::vector<std::string> layers;  // LAYER records in table order
  std::map<std::string, Layer> layerState;
  std::map<std::string, std::string> blockRecordNames;  // handle -> name
  struct LayoutRow {
    std::string name;
    int tab = 0;
    std::string block;  // block record handle
  };
  std::vector<LayoutRow> layouts;
  std::map<std::string, int> drawnPerBlock;  // block record handle or "*model"/"*paper" -> entities
  std::vector<std::string> texts;            // shown strings of visible, plottable text
  std::set<std::string> sheetViewports;      // handles of each block's own viewport
};

Items readItems(const fs::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  Items items;
  ok = false;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const std::string c = trimmed(code);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return items;
    items.emplace_back(std::stoi(c), value.size() && value.back() == '\r' ? value.substr(0, value.size() - 1) : value);
  }
  ok = !items.empty();
  return items;
}

/// One record: its name and items up to the next group 0.
struct Record {
  std::string section, name;
  Items items;
  const std::string* first(int code) const {
    for (const auto& [c, v] : items)
      if (c == code) return &v;
    return nullptr;
  }
  /// The owner handle: the first 330 outside "{...}" application groups.
  std::string owner() const {
    bool inGroup = false;
    for (const auto& [c, v] : items) {
      if (c == 102) inGroup = trimmed(v).rfind('{', 0) == 0;
      if (c == 330 && !inGroup) return trimmed(v);
    }
    return std::string();
  }
  std::string value(int code, const std::string& fallback = "") const {
    const std::string* v = first(code);
    return v ? trimmed(*v) : fallback;
  }
};

std::vector<Record> records(const Items& items) {
  std::vector<Record> out;
  std::string section;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].first != 0) {
      if (!out.empty()) out.back().items.push_back(items[i]);
      continue;
    }
    const std::string name = trimmed(items[i].second);
    if (name == "SECTION" && i + 1 < items.size()) section = trimmed(items[i + 1].second);
    out.push_back(Record{section, name, {}});
  }
  return out;
}

/// A LAYOUT record's own part: name, tab order and block record.
DxfScan::LayoutRow layoutOf(const Record& r) {
  DxfScan::LayoutRow row;
  bool own = false;
  for (const auto& [c, v] : r.items) {
    if (c == 100) own = trimmed(v) == "AcDbLayout";
    if (!own) continue;
    if (c == 1) row.name = v;
    if (c == 71) row.tab = std::stoi(trimmed(v));
    if (c == 330) row.block = trimmed(v);
  }
  return row;
}

void scanTables(const std::vector<Record>& recs, DxfScan& scan) {
  for (const Record& r : recs) {
    if (r.name == "LAYER" && r.section == "TABLES") {
      const std::string name = r.value(2);
      scan.layers.push_back(name);
      Layer& l = scan.layerState[name];
      const int flags = std::stoi(r.value(70, "0"));
      l.visible = std::stoi(r.value(62, "7")) >= 0 && (flags & 1) == 0;
      l.plottable = r.value(290, "1") != "0" && name != "Defpoints";
    }
    if (r.name == "BLOCK_RECORD") scan.blockRecordNames[r.value(5)] = r.value(2);
    if (r.name == "LAYOUT") scan.layouts.push_back(layoutOf(r));
  }
}

/// The space an entity of the ENTITIES section lies in.
std::string spaceOf(const Record& r) {
  const std::string owner = r.owner();
  if (!owner.empty()) return owner;
  return r.value(67, "0") == "1" ? "*paper" : "*model";
}

bool isEntity(const Record& r) {
  return r.section == "ENTITIES" && r.name != "SECTION" && r.name != "ENDSEC" && r.name != "SEQEND" &&
         r.name != "VERTEX" && r.name != "ATTRIB" && r.name != "EOF";
}

std::string textOf(const Record& r) {
  if (r.name != "MTEXT") return r.value(1);
  std::string s;
  for (const auto& [c, v] : r.items)
    if (c == 3) s += v;
  if (const std::string* last = r.first(1)) s += *last;
  return stripMText(s);
}

/// The sheet's own viewport of each block: the first by its stored number
/// (group 69), a 0 coming last.
std::set<std::string> sheetViewportsOf(const std::vector<Record>& recs) {
  std::map<std::string, std::pair<unsigned, std::string>> first;
  for (const Record& r : recs) {
    if (r.name != "VIEWPORT") continue;
    const unsigned key = std::uint16_t(std::stoi(r.value(69, "0")) - 1);
    auto [it, added] = first.try_emplace(r.owner(), key, r.value(5));
    if (!added && key < it->second.first) it->second = {key, r.value(5)};
  }
  std::set<std::string> out;
  for (const auto& [owner, row] : first) out.insert(row.second);
  return out;
}

/// A viewport shows something of its own only with extension data (an
/// extension dictionary); the sheet's own viewport never counts.
bool viewportWithoutData(const Record& r, const DxfScan& scan) {
  return r.name == "VIEWPORT" && (r.value(69) == "1" || !r.first(360) || scan.sheetViewports.count(r.value(5)));
}

/// Entities that blocks of layouts hold in the BLOCKS section.
void scanLayoutBlocks(const std::vector<Record>& recs, DxfScan& scan) {
  std::string owner;
  for (const Record& r : recs) {
    if (r.section != "BLOCKS") continue;
    if (r.name == "BLOCK") owner = r.owner();
    if (r.name == "BLOCK" || r.name == "ENDBLK" || r.name == "SEQEND" || r.name == "VERTEX" || r.name == "ATTRIB")
      continue;
    if (r.name == "SECTION" || r.name == "ENDSEC" || viewportWithoutData(r, scan)) continue;
    ++scan.drawnPerBlock[r.owner().empty() ? owner : r.owner()];
  }
}

void scanEntities(const std::vector<Record>& recs, DxfScan& scan) {
  scan.sheetViewports = sheetViewportsOf(recs);
  scanLayoutBlocks(recs, scan);
  for (const Record& r : recs) {
    if (r.section != "ENTITIES") continue;
    if (isEntity(r) && !viewportWithoutData(r, scan)) ++scan.drawnPerBlock[spaceOf(r)];
    if (r.name != "TEXT" && r.name != "MTEXT" && r.name != "ATTRIB") continue;
    if (std::stoi(r.value(70, "0")) & 1 && r.name == "ATTRIB") continue;  // invisible attribute
    const Layer& l = scan.layerState[r.value(8, "0")];
    if (!l.visible || !l.plottable) continue;
    scan.texts.push_back(textOf(r));
  }
}

DxfScan scanDxf(const fs::path& file) {
  DxfScan scan;
  const Items items = readItems(file, scan.text);
  if (!scan.text) return scan;
  const std::vector<Record> recs = records(items);
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    if (items[i].second == "$ACADVER") scan.version = trimmed(items[i + 1].second);
  scanTables(recs, scan);
  scanEntities(recs, scan);
  const bool utf8 = scan.version >= "AC1021";
  for (std::string& t : scan.texts) t = unescapeUnicode(utf8 ? t : latin1ToUtf8(t));
  return scan;
}

bool isModelBlock(const DxfScan& scan, const std::string& handle) {
  auto it = scan.blockRecordNames.find(handle);
  if (it == scan.blockRecordNames.end()) return false;
  std::string name = it->second;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return name == "*MODEL_SPACE";
}

/// The labels of the pages the converter makes: the layouts with drawn
/// entities in tab order; a drawing without layouts (R14 and older) shows
/// its model space when that holds entities.
std::vector<std::string> expectedPages(const DxfScan& scan) {
  std::vector<DxfScan::LayoutRow> rows = scan.layouts;
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.tab < b.tab; });
  std::vector<std::string> pages;
  bool modelSeen = false;
  for (const auto& row : rows) {
    const bool model = isModelBlock(scan, row.block);
    modelSeen = modelSeen || model;
    auto n = scan.drawnPerBlock.find(row.block);
    if (n != scan.drawnPerBlock.end() && n->second > 0) pages.push_back(model ? "Model" : row.name);
  }
  if (modelSeen) return pages;
  int modelEntities = 0;
  for (const auto& [block, n] : scan.drawnPerBlock)
    if (block == "*model" || isModelBlock(scan, block)) modelEntities += n;
  if (modelEntities > 0) pages.insert(pages.begin(), "Model");
  return pages;
}

/// Output and status of a shell command run in `dir`.
struct Run {
  int status = -1;
  std::string out;
};

Run shell(const fs::path& dir, const std::string& command) {
  const std::string line = "cd '" + dir.string() + "' && (" + command + ") > cmd.out 2>&1";
  const int status = std::system(line.c_str());
  return Run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "cmd.out")};
}

/// Ink of a PGM page: the box of pixels darker than white; empty when none.
struct Ink {
  int width = 0, height = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool any() const { return maxX >= 0; }
};

Ink inkOf(const std::string& pgm) {
  Ink ink;
  std::istringstream in(pgm);
  std::string magic;
  int maxValue = 0;
  in >> magic >> ink.width >> ink.height >> maxValue;
  in.get();
  const std::size_t start = std::size_t(in.tellg());
  if (magic != "P5" || pgm.size() < start + std::size_t(ink.width) * std::size_t(ink.height)) return Ink{};
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (static_cast<unsigned char>(pgm[start + std::size_t(y * ink.width + x)]) > 250) continue;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

/// The PDF with every page's media box grown to three times its size
/// around the paper, so that ink beyond the paper shows when rendered.
bool writeWidePages(const fs::path& dir) {
  if (shell(dir, "qpdf --qdf --object-streams=disable out.pdf qdf.pdf").status != 0) return false;
  std::string text = slurp(dir / "qdf.pdf");
  static const std::regex box(R"(/MediaBox \[\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s*\])");
  std::string wide;
  std::size_t last = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), box); it != std::sregex_iterator(); ++it) {
    const double w = std::stod((*it)[3].str()), h = std::stod((*it)[4].str());
    wide += text.substr(last, std::size_t(it->position()) - last);
    wide += "/MediaBox [ " + std::to_string(-w) + " " + std::to_string(-h) + " " + std::to_string(2 * w) + " " +
            std::to_string(2 * h) + " ]";
    last = std::size_t(it->position() + it->length());
  }
  std::ofstream(dir / "wide-qdf.pdf", std::ios::binary) << wide + text.substr(last);
  return shell(dir, "fix-qdf wide-qdf.pdf > wide.pdf").status == 0;
}

/// Everything the checks need of one converted drawing.
struct Outcome {
  fs::path input;
  int exitCode = -1;
  nlohmann::json report;
  bool tmpEmpty = false;
  Run qpdf;
  int pages = 0;
  std::string text;
  std::vector<Ink> inks;  // per page, on the widened pages
};

int runJob(const fs::path& dir, const fs::path& input) {
  std::ofstream(dir / "job.json") << "{\"Input-options\":{\"Input-file\":\"" << input.string()
                                  << "\",\"Output-file\":\"out.pdf\",\"Output-json\":\"report.json\","
                                     "\"Temp-path\":\"tmp\"}}";
  return shell(dir, "'" ZA_APP_PROGRAM "' job.json").status;
}

void inspectPdf(const fs::path& dir, Outcome& o) {
  o.qpdf = shell(dir, "qpdf --check out.pdf");
  const Run info = shell(dir, "pdfinfo out.pdf");
  std::smatch m;
  if (std::regex_search(info.out, m, std::regex(R"(Pages:\s+(\d+))"))) o.pages = std::stoi(m[1].str());
  if (shell(dir, "pdftotext -q out.pdf text.txt").status == 0) o.text = slurp(dir / "text.txt");
  if (!writeWidePages(dir)) return;
  for (int page = 1; page <= o.pages; ++page) {
    const std::string p = std::to_string(page);
    if (shell(dir, "pdftoppm -q -gray -r 6 -f " + p + " -l " + p + " -singlefile wide.pdf wide").status != 0) break;
    o.inks.push_back(inkOf(slurp(dir / "wide.pgm")));
  }
}

Outcome convert(const fs::path& input, const fs::path& dir) {
  Outcome o;
  o.input = input;
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  o.exitCode = runJob(dir, input);
  o.report = nlohmann::json::parse(slurp(dir / "report.json"), nullptr, false);
  o.tmpEmpty = fs::is_empty(dir / "tmp");
  if (o.exitCode == 0 && fs::exists(dir / "out.pdf")) inspectPdf(dir, o);
  fs::remove_all(dir);
  return o;
}

/// Converts the drawings on a few threads; results in input order.
std::vector<Outcome> convertAll(const std::vector<fs::path>& inputs) {
  std::vector<Outcome> out(inputs.size());
  std::atomic<std::size_t> next{0};
  const fs::path base = fs::temp_directory_path() / ("zapdf_corpus_" + std::to_string(::getpid()));
  auto work = [&](int worker) {
    for (std::size_t i; (i = next++) < inputs.size();)
      out[i] = convert(inputs[i], base / std::to_string(worker));
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
  for (std::thread& t : threads) t.join();
  fs::remove_all(base);
  return out;
}

std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

bool passedOver(const std::string& name) {
  return name == "0" || name == "Defpoints" || name == "Mview" || name.find('|') != std::string::npos;
}

void checkPages(const Outcome& o, const DxfScan& scan) {
  std::vector<std::string> labels;
  for (const auto& page : o.report["pages_data"]) labels.push_back(page["label"].get<std::string>());
  const std::vector<std::string> expected = expectedPages(scan);
  std::string seen;
  for (const auto& [block, n] : scan.drawnPerBlock) seen += block + ":" + std::to_string(n) + " ";
  for (const auto& row : scan.layouts) seen += "[" + row.name + " " + row.block + "]";
  EXPECT_EQ(labels, expected) << seen;  // an empty drawing lists no page but still has one
  EXPECT_EQ(o.pages, std::max<int>(1, int(expected.size())));
  std::vector<std::string> layers, got;
  for (const std::string& l : scan.layers)
    if (!passedOver(l)) layers.push_back(l);
  for (const auto& l : o.report["xref-tree-v2"][0]["layers"]) got.push_back(l.get<std::string>());
  EXPECT_EQ(got, layers);
}

void checkText(const Outcome& o, const DxfScan& scan) {
  const std::string shown = squeezed(o.text);
  for (const std::string& t : scan.texts) {
    std::istringstream words(t);
    for (std::string word; words >> word;) {
      if (word.find("%%") != std::string::npos) continue;  // control codes are drawn as symbols
      EXPECT_NE(shown.find(word), std::string::npos) << "\"" << word << "\" of \"" << t << "\"";
    }
  }
}

/// Every page's ink lies on the paper: the middle third of the widened page.
void checkInk(const Outcome& o) {
  ASSERT_EQ(int(o.inks.size()), o.pages);
  for (std::size_t i = 0; i < o.inks.size(); ++i) {
    const Ink& ink = o.inks[i];
    SCOPED_TRACE("page " + std::to_string(i + 1));
    if (!ink.any()) continue;
    const int slackX = std::max(1, ink.width / 60), slackY = std::max(1, ink.height / 60);
    EXPECT_GE(ink.minX, ink.width / 3 - slackX);
    EXPECT_LE(ink.maxX, 2 * ink.width / 3 + slackX);
    EXPECT_GE(ink.minY, ink.height / 3 - slackY);
    EXPECT_LE(ink.maxY, 2 * ink.height / 3 + slackY);
  }
}

void checkOne(const Outcome& o) {
  SCOPED_TRACE(o.input.string());
  ASSERT_TRUE(o.report.is_object());
  EXPECT_TRUE(o.tmpEmpty);
  const DxfScan scan = scanDxf(o.input);
  if (o.exitCode != 0) {
    // Only a drawing the reader rightly rejects fails: the pre-DXF text form.
    EXPECT_EQ(o.input.parent_path().filename(), "r1.4");
    EXPECT_NE(o.report["pipe_data"].get<std::string>().find("Morvik Error: "), std::string::npos);
    return;
  }
  EXPECT_EQ(o.qpdf.status, 0) << o.qpdf.out;
  if (!scan.text) return;
  checkPages(o, scan);
  checkInk(o);
  checkText(o, scan);
}

bool haveTools() {
  return std::system("command -v qpdf fix-qdf pdftotext pdftoppm pdfinfo > /dev/null 2>&1") == 0;
}

TEST(AppCorpus, EveryDxfBecomesAFaithfulPdf) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  if (!haveTools()) GTEST_SKIP() << "qpdf or poppler-utils missing";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::recursive_directory_iterator(corpus))
    if (entry.path().extension() == ".dxf") inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const Outcome& o : convertAll(inputs)) checkOne(o);
}

/// First six bytes of a file.
std::string fileVersion(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[7] = {};
  in.read(head, 6);
  return head;
}

/// Drawings of the R1.x and R2.x generation ("AC1.40", "AC2.10"), which
/// the reader refuses by their version.
bool dwgTooEarly(const fs::path& path) {
  const std::string version = fileVersion(path);
  return version.size() > 3 && version[3] == '.';
}

// DWG pages are checked against the DXF beside them.
constexpr bool kDwgSpacesRead = true;

/// DWG drawings whose page list still differs from their DXF twin's, with
/// the reason; their texts and ink are checked all the same.
constexpr const char* kDwgNoViewportNumber =
    "DWG viewports carry no viewport number (DXF group 69): a paper layout's overall viewport counts as drawn";
const std::map<std::string, std::string> kDwgPagesDiffer = {
    {"2000/PolyLine2D.dwg", kDwgNoViewportNumber},
    {"example_2000.dwg", kDwgNoViewportNumber},
    {"example_2004.dwg", kDwgNoViewportNumber},
    {"example_r13.dwg", kDwgNoViewportNumber},
    {"2018/Leader.dwg", "the R2018 DXF file puts the annotative leader on the decomposition layer \"0 @ 1\", the DWG "
                        "file on layer 0"},
};

bool dwgPagesDiffer(const fs::path& input) {
  const std::string path = input.generic_string();
  for (const auto& [name, reason] : kDwgPagesDiffer)
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return true;
  return false;
}

void checkDwg(const Outcome& o) {
  SCOPED_TRACE(o.input.string());
  ASSERT_TRUE(o.report.is_object());
  EXPECT_TRUE(o.tmpEmpty);
  if (dwgTooEarly(o.input)) {
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.report["pipe_data"].get<std::string>().find("Morvik Error: "), std::string::npos);
    return;
  }
  ASSERT_EQ(o.exitCode, 0) << o.report.dump();
  EXPECT_EQ(o.qpdf.status, 0) << o.qpdf.out;
  EXPECT_GE(o.pages, 1);
  fs::path dxf = o.input;
  dxf.replace_extension(".dxf");
  if (!kDwgSpacesRead || !fs::exists(dxf)) return checkInk(o);
  const DxfScan scan = scanDxf(dxf);
  if (!scan.text) return checkInk(o);
  if (!dwgPagesDiffer(o.input)) checkPages(o, scan);
  checkInk(o);
  checkText(o, scan);
}

TEST(AppCorpus, EveryDwgBecomesASoundPdf) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  if (!haveTools()) GTEST_SKIP() << "qpdf or poppler-utils missing";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::recursive_directory_iterator(corpus))
    if (entry.path().extension() == ".dwg") inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const Outcome& o : convertAll(inputs)) checkDwg(o);
}

TEST(AppCorpus, MTextStripperKeepsOnlyTheShownText) {
  const std::pair<const char*, const char*> rows[] = {
      {R"({\fArial|b0|i0;Big} text)", "Big text"},
      {R"(one\Ptwo)", "one two"},
      {R"(\H2.5x;\C1;red\~hot)", "red hot"},
      {R"(\S1/2;)", "1 2"},
      {R"(a\\b\{c\})", R"(a\b{c})"},
      {R"(\Lunder\l)", "under"},
  };
  for (const auto& [in, out] : rows) {
    SCOPED_TRACE(in);
    EXPECT_EQ(stripMText(in), out);
  }
}

}  // namespace zatest_AppCorpusTest
