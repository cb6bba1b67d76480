// The R12-generation drawing loader: header, tables, entity lists and
// their damage, on files built here and on the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "ZaDwgFileSections.h"
#include "ZaDwgR12File.h"
#include "ZaDwgR12Loader.h"
#include "ZaError.h"

namespace zatest_ZaDwgR12LoaderTest {
namespace fs = std::filesystem;

struct R12Runtime : DxfEntityRuntime {
  ScopedRxClass<ZaDwgR12Loader> r12;
};

std::string r12Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings of the R12 generation and before, by their first bytes.
std::vector<std::string> r12CorpusFiles() {
  static const char* kVersions[] = {"AC1001", "AC1002", "AC1003", "AC1004", "AC1005", "AC1006", "AC1007",
                                    "AC1008", "AC1009", "AC1.2",  "AC1.40", "AC1.50", "AC2.10", "AC2.21", "AC2.22"};
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::string head = r12Bytes(it->path().string()).substr(0, 6);
    for (const char* v : kVersions)
      if (head.compare(0, std::strlen(v), v) == 0) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct R12Load {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit R12Load(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  ZaDwgR12Loader* loader() const { return dynamic_cast<ZaDwgR12Loader*>(controller.get()); }
};

ZaResult r12LoadError(const std::string& bytes) {
  try {
    R12Load load(bytes);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

}  // namespace zatest_ZaDwgR12LoaderTest
using namespace zatest_ZaDwgR12LoaderTest;

// Versions from "AC1001" load; the earlier generations are refused by
// version; where the DXF of the drawing lies beside, every block holds the
// same entities.
TEST(DwgR12Corpus, EveryDrawingLoadsOrIsRefusedByVersion) {
  R12Runtime rt;
  std::vector<std::string> files = r12CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R12 drawings in " ZA_CORPUS_DIR;
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = r12Bytes(path);
    if (bytes[4] == '.' || bytes[3] == '.') {
      EXPECT_EQ(r12LoadError(bytes), eUnsupportedEarlyDwgVersion);
      continue;
    }
    try {
      R12Load dwg(bytes);
      ASSERT_NE(dwg.loader(), nullptr);
      EXPECT_GT(dwg.loader()->entitiesRead(), 0u);
      std::string dxfPath = path.substr(0, path.size() - 4) + ".dxf";
      if (!fs::exists(dxfPath)) continue;
      R12Load dxf(r12Bytes(dxfPath));
      // 3DLINE records are read as lines; older DXF files keep the name.
      auto expected = containerEntityCounts(dxf.db.get());
      for (auto it = expected.begin(); it != expected.end();) {
        if (it->first.second != "3DLINE") {
          ++it;
          continue;
        }
        expected[{it->first.first, "LINE"}] += it->second;
        it = expected.erase(it);
      }
      EXPECT_EQ(containerEntityCounts(dwg.db.get()), expected);
      ++compared;
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  EXPECT_GT(compared, 0);
}
