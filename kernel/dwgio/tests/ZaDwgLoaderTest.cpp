// The R13 to R2000 drawing loader: file header, object map, modular
// numbers, classes, header variables and objects, on built files and on
// the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ZaByteReader.h"
#include "ZaDbDwgStandIn.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgFileSections.h"
#include "ZaDwgFileStream.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDwgLoaderTest {
namespace fs = std::filesystem;

struct DwgRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings of this generation, found by their first six bytes.
std::vector<std::string> corpusDwgFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    std::string v(head);
    if (v == "AC1012" || v == "AC1014" || v == "AC1015") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct LoadedDwg {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;

  explicit LoadedDwg(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  ZaDwgFileLoader* loader() const { return dynamic_cast<ZaDwgFileLoader*>(controller.get()); }
};

}  // namespace zatest_ZaDwgLoaderTest
using namespace zatest_ZaDwgLoaderTest;

TEST(DwgCorpus, EveryDrawingLoads) {
  DwgRuntime rt;
  std::vector<std::string> files = corpusDwgFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      LoadedDwg dwg(fileBytes(path));
      ASSERT_NE(dwg.loader(), nullptr);
      const ZaDwgFileLoader& l = *dwg.loader();
      EXPECT_EQ(l.realObjects() + l.standIns(), l.objectMap().size());
      std::printf("%s: %zu objects, %zu real, %zu ownerless\n", path.c_str(), l.objectMap().size(),
                  l.realObjects(), l.ownerless());
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
}
