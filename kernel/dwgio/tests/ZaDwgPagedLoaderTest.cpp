// The loaders of paged drawings (R2004 and later): every corpus drawing of
// each version loads, its objects read by their classes or kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ZaDbDwgStandIn.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgFileStream.h"
#include "ZaDwgR18FileLoader.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDwgPagedLoaderTest {
namespace fs = std::filesystem;

struct PagedRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

std::string pagedBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings whose first six bytes are `version`.
std::vector<std::string> pagedCorpusFiles(const std::string& version) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    if (version == head) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct PagedDwg {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;

  explicit PagedDwg(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  ZaDwgFileLoader* loader() const { return dynamic_cast<ZaDwgFileLoader*>(controller.get()); }
};

class PagedCorpus : public ::testing::TestWithParam<const char*> {};

}  // namespace zatest_ZaDwgPagedLoaderTest
using namespace zatest_ZaDwgPagedLoaderTest;

// Every object of the map is read, by its class or as a stand-in that
// knows its owner; header, classes and the model space are there.
TEST_P(PagedCorpus, EveryDrawingLoads) {
  PagedRuntime rt;
  std::vector<std::string> files = pagedCorpusFiles(GetParam());
  if (files.empty()) GTEST_SKIP() << "no " << GetParam() << " drawings in " ZA_CORPUS_DIR;
  std::size_t real = 0, kept = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      PagedDwg dwg(pagedBytes(path));
      ASSERT_NE(dwg.loader(), nullptr);
      const ZaDwgFileLoader& l = *dwg.loader();
      EXPECT_EQ(l.realObjects() + l.standIns(), l.objectMap().size());
      EXPECT_EQ(l.ownerless(), 0u);
      EXPECT_FALSE(l.classes().empty());
      EXPECT_FALSE(dwg.db->modelSpaceId().isNull());
      EXPECT_TRUE(l.warnings().empty());
      real += l.realObjects();
      kept += l.standIns();
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  std::cout << GetParam() << ": " << files.size() << " drawings, " << real << " objects read, " << kept
            << " kept\n";
  // Later versions keep more objects of classes not built yet.
  EXPECT_GT(real * 4, kept);
}

INSTANTIATE_TEST_SUITE_P(Versions, PagedCorpus, ::testing::Values("AC1018", "AC1021", "AC1024", "AC1027", "AC1032"));
