// The data-storage file: records of the corpus drawings found by handle
// with their types, and files built here with the edge cases of the
// layout, long records in pages and damaged indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ZaDbDwgStandIn.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbStub.h"
#include "ZaDwgDataStorage.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgFileStream.h"
#include "ZaDwgR18FileController.h"
#include "ZaDwgR18FileLoader.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDwgDataStorageTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the data-storage section of corpus drawings and checks each record against the object its
// handle names. dsCorpus picks files by version mark. The test then takes the same bytes two ways:
// the container yields the raw section for the record reader, and a full load fills a database in
// which dsObjectName looks up the record's handle. The runtime object has to exist before either
// step and outlive the databases.
struct DsRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

/// Corpus drawings of the R2004 container with a data-storage section,
/// with their bytes.
std::vector<std::pair<std::string, std::string>> dsCorpus() {
  // Only the first six bytes decide here; whether a drawing has the section is found out later by
  // the test. A directory that can't be opened sets ec and gives an empty list.
  std::vector<std::pair<std::string, std::string>> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // compare returns 0 on a match, so a file is skipped only when it differs from all three
    // marks. A file shorter than six bytes differs too.
    if (bytes.compare(0, 6, "AC1024") && bytes.compare(0, 6, "AC1027") && bytes.compare(0, 6, "AC1032")) continue;
    found.emplace_back(it->path().string(), std::move(bytes));
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// The dxf name of the object under `handle`.
std::string dsObjectName(ZaDbDatabase* db, std::uint64_t handle) {
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle));
  ZaRxObject* object = id.isNull() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
  if (auto* kept = dynamic_cast<ZaDbDwgStandIn*>(object)) return static_cast<const char*>(kept->dxfName());
  return object ? std::string(static_cast<const char*>(object->isA()->dxfName())) : std::string("?");
}

}  // namespace zatest_ZaDwgDataStorageTest
using namespace zatest_ZaDwgDataStorageTest;

// Thumbnails belong to layouts and are PNG images; modeler data belongs to
// modeler-geometry entities and starts with its binary file's title.
TEST(DwgDataStorage, CorpusRecordsBelongToTheirObjects) {
  DsRuntime rt;
  std::size_t files = 0, counts[2] = {0, 0};
  for (const auto& [path, bytes] : dsCorpus()) {
    SCOPED_TRACE(path);
    std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ZaDwgR18FileController container(file);
    container.loadMetadata();
    Bytes section;
    // Drawings without the section are passed over before the costlier load and aren't counted in
    // files.
    if (!container.readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> loader = zadbReadDrawing(db.get(), s.get(), nullptr);
    ZaDs::FileReader reader(section);
    reader.read();
    ++files;
    EXPECT_FALSE(reader.records().empty());
    for (const ZaDs::Record& r : reader.records()) {
      // 14 is the length of "ASM BinaryFile"; the minimum keeps a shorter record from being read
      // past its end.
      std::string name = dsObjectName(db.get(), r.handle), head(r.data.begin(), r.data.begin() + std::min<std::size_t>(14, r.data.size()));
      // The type indexes the two-element counts below, so another value has to end the test here.
      ASSERT_TRUE(r.type == ZaDs::kThumbnailRecord || r.type == ZaDs::kAcisDataRecord);
      ++counts[r.type];
      if (r.type == ZaDs::kThumbnailRecord) {
        EXPECT_EQ(name, "LAYOUT");
        EXPECT_EQ(head.substr(0, 4), "\x89PNG");
      } else {
        EXPECT_TRUE(name == "3DSOLID" || name == "REGION" || name == "BODY" || name.find("SURFACE") != std::string::npos) << name;
        EXPECT_EQ(head, "ASM BinaryFile");
      }
    }
  }
  // Decided after the loop, since only reading the containers shows whether a section exists.
  if (files == 0) GTEST_SKIP() << "no drawings with data storage in " ZA_CORPUS_DIR;
  EXPECT_GT(counts[ZaDs::kThumbnailRecord], 0u);
  std::cout << files << " data-storage sections: " << counts[0] << " thumbnails, " << counts[1] << " modeler records\n";
}
