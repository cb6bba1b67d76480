// Drawings opened partially: objects read when first opened give the same
// drawing as a whole read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zatest_ZaDwgOnDemandTest {

using OnDemandRuntime = DwgLoaderRuntime<DxfRuntime>;

/// Every corpus drawing file of R13 and later.
std::vector<std::string> corpusDwgs() {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.rfind("AC10", 0) == 0 && head >= "AC1012"; });
}

/// A partial open drops the drawing's decomposed data-storage entry (it
/// reads no data storage on demand); the whole read compared with it
/// loses the same entry.
void dropDecomposedData(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  if (nod && nod->has(ZaDbFileLiterals::kDsDecomposeData)) nod->remove(ZaString(ZaDbFileLiterals::kDsDecomposeData));
}

ZaDbReadOptions partially() {
  ZaDbReadOptions options;
  options.partial = true;
  return options;
}

}  // namespace zatest_ZaDwgOnDemandTest

namespace zatest_ZaDwgOnDemandTest {

// A partial open that reads every object at once, loses or changes an
// object read later, or completes one differently from a whole read.
TEST(OnDemand, CorpusDumpsAsAWholeRead) {
  OnDemandRuntime rt;
  const std::vector<std::string> files = corpusDwgs();
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = dwgFileBytes(path);
    DwgDrawing whole(bytes);
    DwgDrawing partial(bytes, partially());
    ASSERT_NE(partial.loader(), nullptr);
    EXPECT_TRUE(partial.loader()->isPartiallyOpened());
    // The read left objects on disk; the dump reads them.
    EXPECT_GT(dwgObjectsLeftOnDisk(partial.db.get()), 0u);
    const std::string dump = dwgDumpOf(partial.db.get());
    dropDecomposedData(whole.db.get());
    EXPECT_EQ(dwgFirstDifference(dump, dwgDumpOf(whole.db.get())), "");
    EXPECT_EQ(dwgObjectsLeftOnDisk(whole.db.get()), 0u);
  }
}

// Opening one object of a partial drawing reads that object alone.
TEST(OnDemand, OpeningReadsThatObject) {
  OnDemandRuntime rt;
  const std::vector<std::string> files = corpusDwgs();
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " ZA_CORPUS_DIR;
  DwgDrawing partial(dwgFileBytes(files.front()), partially());
  ZaDbDatabase* db = partial.db.get();
  const std::size_t before = dwgObjectsLeftOnDisk(db);
  // The highest handle of the map is read by nothing of the open.
  ZaDbObjectId last;
  for (const auto& [handle, offset] : partial.loader()->objectMap())
    if (db->getZaDbObjectId(ZaDbHandle(handle), false).objectLeftOnDisk()) last = db->getZaDbObjectId(ZaDbHandle(handle), false);
  ASSERT_FALSE(last.isNull());
  ZaSmartPtr<ZaDbObject> object = last.openObject(ZaDb::kForRead);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->objectId(), last);
  EXPECT_FALSE(last.objectLeftOnDisk());
  EXPECT_LT(dwgObjectsLeftOnDisk(db), before);
}

// A partial open into a drawing that keeps unloading data gives each
// object read the offset of its record in the map, and nothing to an
// object not read yet; a drawing that keeps none is given nothing.
TEST(OnDemand, ObjectsReadKeepTheirRecordOffsets) {
  OnDemandRuntime rt;
  const std::vector<std::string> files = corpusDwgs();
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " ZA_CORPUS_DIR;
  std::string bytes = dwgFileBytes(files.back());
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
    impl->setKeepsUnloadingData(keep);
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), s.get(), nullptr, ZaString(), partially());
    auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get());
    ASSERT_NE(loader, nullptr);
    std::size_t onDisk = 0, read = 0;
    for (const auto& [handle, offset] : loader->objectMap()) {
      ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), false);
      if (id.isNull()) continue;
      if (id.objectLeftOnDisk()) {
        ++onDisk;
        EXPECT_EQ(impl->unloadingDataOf(id), -1) << handle;
        ASSERT_TRUE(id.openObject(ZaDb::kForRead)) << handle;
      }
      ++read;
      EXPECT_EQ(impl->unloadingDataOf(id), keep ? std::int64_t(offset) : -1) << handle;
    }
    EXPECT_GT(onDisk, 0u);
    EXPECT_GT(read, onDisk);
  }
}

}  // namespace zatest_ZaDwgOnDemandTest

namespace zatest_ZaDwgOnDemandTest {

// A read on several threads that loses, doubles or changes an object, or
// reads nothing on its threads.
TEST(LoadTogether, CorpusDumpsAsOnOneThread) {
  OnDemandRuntime rt;
  const std::vector<std::string> files = corpusDwgs();
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " ZA_CORPUS_DIR;
  std::size_t together = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = dwgFileBytes(path);
    ZaDbReadOptions one, four;
    one.threads = 1;
    four.threads = 4;
    DwgDrawing single(bytes, one);
    DwgDrawing several(bytes, four);
    ASSERT_NE(several.loader(), nullptr);
    EXPECT_EQ(single.loader()->objectsReadTogether(), 0u);
    together += several.loader()->objectsReadTogether();
    EXPECT_EQ(several.loader()->realObjects(), single.loader()->realObjects());
    EXPECT_EQ(several.loader()->standIns(), single.loader()->standIns());
    EXPECT_EQ(several.loader()->warnings().size(), single.loader()->warnings().size());
    EXPECT_EQ(dwgFirstDifference(dwgDumpOf(several.db.get()), dwgDumpOf(single.db.get())), "");
  }
  EXPECT_GT(together, 0u);
}

}  // namespace zatest_ZaDwgOnDemandTest
