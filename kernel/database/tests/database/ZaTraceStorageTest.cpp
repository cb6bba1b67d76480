// The trace storage: its modified flag, the bytes from a file, and the
// database's slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/database/ZaTraceStorage.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaTraceStorageTest {
namespace fs = std::filesystem;

ZaBinaryData bytesOf(std::initializer_list<std::uint8_t> list) {
  ZaBinaryData out;
  for (std::uint8_t b : list) out.append(b);
  return out;
}

// Catches a loaded trace that counts as changed, a set that does not, and
// a file read short or not at all.
TEST(ZaTraceStorage, BytesAndModifiedFlag) {
  CoreRuntime rt;
  ScopedRxClass<ZaTraceStorage> cls;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  EXPECT_FALSE(zadbTraceStorage(db.get()));
  ZaTraceStoragePtr storage = zadbTraceStorage(db.get(), true);
  ASSERT_TRUE(storage);
  EXPECT_EQ(zadbTraceStorage(db.get()).get(), storage.get());
  EXPECT_FALSE(storage->isModified());
  storage->onDrawingLoading(bytesOf({1, 2, 3}));
  EXPECT_FALSE(storage->isModified());
  EXPECT_EQ(storage->getTraceStorageData().length(), 3u);
  storage->setTraceStorageData(bytesOf({9}));
  EXPECT_TRUE(storage->isModified());
  EXPECT_EQ(storage->getTraceStorageData()[0], 9);

  const fs::path file = fs::temp_directory_path() / "za_trace_storage.bin";
  { std::ofstream(file, std::ios::binary) << std::string("\0trace\xff", 7); }
  storage->onDrawingLoading(ZaBinaryData());
  storage->setTraceStorageData(ZaString(file.string().c_str()));
  EXPECT_TRUE(storage->isModified());
  const ZaBinaryData read = storage->getTraceStorageData();
  ASSERT_EQ(read.length(), 7u);
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read[6], 0xFF);
  storage->onDrawingLoading(read);
  storage->setTraceStorageData(ZaString());
  EXPECT_TRUE(storage->isModified());
  EXPECT_TRUE(storage->getTraceStorageData().isEmpty());
  fs::remove(file);
  EXPECT_THROW(storage->setTraceStorageData(ZaString(file.string().c_str())), ZaError);
  EXPECT_TRUE(ZaTraceStorage::createObject());
}

}  // namespace zatest_ZaTraceStorageTest
