// Whole-file entry points: the host services open the file, make an empty
// database and hand the stream to the I/O module; errors pass on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RxDynamicLinker.h"
#include "RxTestRuntime.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbIOModule.h"
#include "ZaStreamBuf.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDbFileEntryTest {

/// Reads a stream by setting LTSCALE to its length; fails on an empty one.
class TestIOModule : public ZaDbIOModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
  void ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool, ZaAuditInfo*, const ZaString&, bool) override {
    if (stream->length() == 0) throw ZaError(eInvalidFileVersion);
    ZaDbDatabaseImpl::getImpl(db)->setLTSCALE(double(stream->length()));
  }
  void WriteFile(ZaDbDatabase*, ZaStreamBuf*, int, ZaDb::DwgVersion, bool, int) override {}
};

ZaRxModule* makeTestIOModule(const ZaString& name) { return ZaRxStaticModule<TestIOModule>::createModule(name); }

struct FileRuntime : CoreRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Catches a read that does not reach the I/O module, file names not taken
// from the stream, or an error of the reader lost on the way.
TEST(ZaDbFileEntry, ReadThroughTheIOModule) {
  FileRuntime rt;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / ("za_entry_" + std::to_string(::getpid()) + ".dwg");
  const std::filesystem::path empty = dir / ("za_entry_empty_" + std::to_string(::getpid()) + ".dwg");
  std::ofstream(file) << "12345";
  std::ofstream{empty};
  // Without the I/O module the read fails with the linker's error.
  EXPECT_NE(thrownCode([&] { rt.host.readFile(ZaString(file.wstring().c_str())); }), eOk);
  ASSERT_NE(zarxLoadModuleInternal(L"KV_DbIO.qx", makeTestIOModule), nullptr);
  ZaSmartPtr<ZaDbDatabase> db = rt.host.readFile(ZaString(file.wstring().c_str()));
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getLTSCALE(), 5.0);
  EXPECT_EQ(db->appServices(), &rt.host);
  EXPECT_EQ(std::wstring(db->getFilename().c_str()), file.wstring());
  EXPECT_EQ(std::wstring(db->originalFilename().c_str()), file.wstring());
  EXPECT_EQ(thrownCode([&] { rt.host.readFile(ZaString(empty.wstring().c_str())); }), eInvalidFileVersion);
  EXPECT_EQ(thrownCode([&] { rt.host.readFile(ZaString()); }), eNoFileName);
  EXPECT_NE(thrownCode([&] { rt.host.readFile(ZaString((dir / "za_no_such_file.dwg").wstring().c_str())); }), eOk);
  db.release();
  zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
  std::filesystem::remove(file);
  std::filesystem::remove(empty);
}

}  // namespace zatest_ZaDbFileEntryTest
