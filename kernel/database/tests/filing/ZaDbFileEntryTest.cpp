// Whole-file entry points: the host services open the file, make an empty
// database and hand the stream to the I/O module; errors pass on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbIOModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbFileEntryTest {

/// An audit information that counts the ones alive.
struct CountedAudit : ZaAuditInfo {
  static inline int alive = 0;
  CountedAudit() { ++alive; }
  ~CountedAudit() override { --alive; }
};

/// What the I/O module was given by the last read.
struct LastRead {
  ZaAuditInfo* audit = nullptr;
  bool fixErrors = false;
  bool partial = true;
  bool codePageConversion = true;
  bool counted = false;
};
LastRead g_lastRead;

/// Reads a stream by setting LTSCALE to its length; fails on an empty one.
class TestIOModule : public ZaDbIOModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
  void ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool partial, ZaAuditInfo* audit, const ZaString&,
                bool codePageConversion) override {
    g_lastRead = {audit, audit && audit->fixErrors(), partial, codePageConversion,
                  dynamic_cast<CountedAudit*>(audit) != nullptr};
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

/// The entities module's audit information: a counted one.
class TestEntitiesModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaAuditInfo* CreateAuditInfo() override { return new CountedAudit; }
};

ZaRxModule* makeTestEntitiesModule(const ZaString& name) {
  return ZaRxStaticModule<TestEntitiesModule>::createModule(name);
}

/// A stream of `n` bytes.
ZaSmartPtr<ZaStreamBuf> streamOf(std::size_t n) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(64);
  const std::string bytes(n, 'x');
  stream->putBytes(bytes.data(), std::uint32_t(n));
  stream->seek(0, ZaDb::kSeekFromStart);
  return ZaSmartPtr<ZaStreamBuf>(stream.get());
}

// A recovery reads whole, without code-page conversion, fixing errors: into
// the caller's audit information, else into one of the entities module's
// (a plain one without that module), given back when the read ends, also
// when it fails.
TEST(ZaDbFileEntry, RecoverFixesIntoAnAuditOfItsOwn) {
  FileRuntime rt;
  ASSERT_NE(zarxLoadModuleInternal(L"KV_DbIO.qx", makeTestIOModule), nullptr);
  ZaAuditInfo given;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.recoverFile(streamOf(5).get(), &given);
  EXPECT_EQ(g_lastRead.audit, &given);
  EXPECT_TRUE(given.fixErrors());
  EXPECT_FALSE(g_lastRead.partial);
  EXPECT_FALSE(g_lastRead.codePageConversion);
  db = rt.host.recoverFile(streamOf(5).get(), nullptr);
  EXPECT_NE(g_lastRead.audit, nullptr);
  EXPECT_FALSE(g_lastRead.counted);
  EXPECT_TRUE(g_lastRead.fixErrors);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getLTSCALE(), 5.0);
  ASSERT_NE(zarxLoadModuleInternal(L"KV_DbEntities.qx", makeTestEntitiesModule), nullptr);
  db = rt.host.recoverFile(streamOf(3).get(), nullptr);
  EXPECT_TRUE(g_lastRead.counted);
  EXPECT_TRUE(g_lastRead.fixErrors);
  EXPECT_EQ(CountedAudit::alive, 0);
  EXPECT_EQ(thrownCode([&] { rt.host.recoverFile(streamOf(0).get(), nullptr); }), eInvalidFileVersion);
  EXPECT_EQ(CountedAudit::alive, 0);
  db.release();
  zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
  zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
}

}  // namespace zatest_ZaDbFileEntryTest
