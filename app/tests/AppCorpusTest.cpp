// Every DXF drawing of the corpus through the converter, checked against a
// plain group-code scan of the file made here: the model page and the layer
// names of the report.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zatest_AppCorpusTest {

namespace fs = std::filesystem;

// What a plain scan of a text DXF finds.
struct DxfScan {
  bool text = false;
  int modelEntities = 0;
  std::vector<std::string> layers;  // LAYER records in table order
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

DxfScan scanDxf(const fs::path& file) {
  DxfScan scan;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::pair<int, std::string>> items;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    try {
      items.emplace_back(std::stoi(trimmed(code)), trimmed(value));
    } catch (...) {
      return scan;  // binary or damaged: not scanned
    }
  }
  scan.text = true;
  std::string section, record;
  bool paper = false;
  auto finish = [&] {
    if (section == "ENTITIES" && !record.empty() && record != "ENDSEC" && !paper) ++scan.modelEntities;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& [code, value] = items[i];
    if (code == 0) {
      finish();
      record = value;
      paper = false;
      if (value == "SECTION" && i + 1 < items.size()) section = items[i + 1].second;
      if (value == "SECTION") record.clear();
      continue;
    }
    if (code == 67 && value == "1") paper = true;
    if (code == 2 && section == "TABLES" && record == "LAYER") scan.layers.push_back(value);
  }
  return scan;
}

int runJob(const fs::path& dir, const fs::path& input) {
  std::ofstream(dir / "job.json") << "{\"Input-options\":{\"Input-file\":\"" << input.string()
                                  << "\",\"Output-file\":\"out.pdf\",\"Output-json\":\"report.json\","
                                     "\"Temp-path\":\"tmp\"}}";
  const std::string command = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool passedOver(const std::string& name) {
  return name == "0" || name == "Defpoints" || name == "Mview" || name.find('|') != std::string::npos;
}

TEST(AppCorpus, EveryDxfReachesTheExportOrReportsTheReadersError) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const fs::path dir = fs::temp_directory_path() / ("zapdf_corpus_" + std::to_string(::getpid()));
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dxf") continue;
    SCOPED_TRACE(entry.path().string());
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const int code = runJob(dir, entry.path());
    std::ifstream in(dir / "report.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json report = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    ++files;
    const DxfScan scan = scanDxf(entry.path());
    if (code != 0) {
      EXPECT_NE(report["pipe_data"].get<std::string>().find("Morvik Error: "), std::string::npos);
      EXPECT_FALSE(report.contains("model_page"));
      continue;
    }
    if (!scan.text) continue;
    EXPECT_EQ(report.contains("model_page"), scan.modelEntities > 0);
    EXPECT_EQ(report["pages_data"].size(), scan.modelEntities > 0 ? 1u : 0u);
    std::vector<std::string> expected, got;
    for (const std::string& l : scan.layers)
      if (!passedOver(l)) expected.push_back(l);
    for (const auto& l : report["xref-tree-v2"][0]["layers"]) got.push_back(l.get<std::string>());
    EXPECT_EQ(got, expected);
  }
  fs::remove_all(dir);
  EXPECT_GT(files, 0);
}

}  // namespace zatest_AppCorpusTest
