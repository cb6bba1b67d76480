// What a read leaves for the indexes: a real drawing read, with the end
// of the database's file entry, gives model space its block change iterator when
// the indexing mode asks for one, and notes model space's last entity as
// a plain scan of the file's ENTITIES section finds it. Skipped when the
// corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_readindexcorpus {
namespace fs = std::filesystem;

std::string trimmedLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

/// The handle of the last entity of the ENTITIES section that model space
/// owns: paper-space entities (67 1) and the parts that follow their owner
/// (vertices, attributes, the sequence end) are left out.
std::string lastModelSpaceHandle(const std::string& text) {
  std::istringstream in(text);
  std::string code, value, section, type, handle, last;
  bool paper = false;
  const auto close = [&] {
    if (!type.empty() && !paper && type != "VERTEX" && type != "ATTRIB" && type != "SEQEND" && type != "ENDSEC")
      last = handle;
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmedLine(code), v = trimmedLine(value);
    if (c == "2" && type == "SECTION") section = v;
    if (c == "0") {
      if (section == "ENTITIES") close();
      type = v, handle.clear(), paper = false;
      if (v == "ENDSEC" && section == "ENTITIES") break;
    } else if (c == "5" && handle.empty()) {
      handle = v;
    } else if (c == "67") {
      paper = trimmedLine(v) == "1";
    }
  }
  return last;
}

std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Catches a read that leaves model space without its change iterator (the
// indexes then miss every later edit), one that makes it although the
// indexing mode does not ask, and a last-entity cache that is not the
// file's last model-space entity.
TEST(ZaDbReadIndexCorpus, ReadGivesModelSpaceItsChangeIteratorAndLastEntity) {
  DxfRuntime rt;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2000" / "entities-2d.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << path << " is absent";
  const std::string bytes = wholeFile(path);
  const std::string last = lastModelSpaceHandle(bytes);
  ASSERT_FALSE(last.empty());
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->setIndexingMode(mode);
    readDrawing(db.get(), bytes);
    // The end of the database's file read, which the module's read leaves
    // out when called alone.
    ZaDbDatabaseImpl::getImpl(db.get())->updateEntLastCache(db.get());
    auto space = ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    ASSERT_TRUE(space);
    EXPECT_EQ(zaDbGetBlockChangeIterator(space.get(), false) != nullptr, mode == 2);
    const ZaDbDatabaseImpl::EntLastCache& cache = ZaDbDatabaseImpl::getImpl(db.get())->entLastCache();
    EXPECT_EQ(cache.modelSpace, db->getModelSpaceId());
    EXPECT_EQ(cache.lastEntity.getHandle(), ZaDbHandle(ZaString(last.c_str())));
    EXPECT_EQ(cache.nextHandle, db->handseed());
  }
}

}  // namespace zatest_readindexcorpus
