// Tests of the system services: messages, module names, environment,
// temporary folder, GUIDs, file access and files as streams.
#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "ZaCharMapperTestUtil.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_RxSystemServicesTest {

namespace fs = std::filesystem;

using Services = ZaStaticRxObject<RxSystemServicesImpl>;

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : m_name(name) {
    if (const char* v = std::getenv(name)) m_old = v;
  }
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// A fresh folder per test, removed afterwards.
class RxSystemServicesFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "zasysserv_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    m_dir = templ;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  ZaString file(const std::string& name, std::size_t size) const {
    std::ofstream((m_dir / name).string(), std::ios::binary) << std::string(size, 'q');
    return ZaString((m_dir / name).c_str());
  }

  fs::path m_dir;
  Services m_services;
};

// Messages come from the table; ids above 949 are unknown, with or without arguments.
TEST(RxSystemServices, FormatMessage) {
  Services s;
  EXPECT_EQ(s.formatMessage(0), ZaString(L"No error"));
  EXPECT_EQ(s.formatMessage(5), ZaString(L"Invalid input"));
  EXPECT_EQ(s.formatMessage(26), ZaString(L"Key not found"));
  EXPECT_NE(s.formatMessage(949), ZaString(L"Unknown message (code: 949)"));
  EXPECT_EQ(s.formatMessage(950), ZaString(L"Unknown message (code: 950)"));
  EXPECT_EQ(s.formatMsg(950, 1, 2), ZaString(L"Unknown message (code: 950)"));
  EXPECT_EQ(s.formatMsg(873, L"A", L"B"), ZaString(L"Object of class A can't be cast to B."));
  EXPECT_EQ(s.formatMessage(873), ZaString(L"Object of class %ls can't be cast to %ls."));
}

// Module names are trimmed and get ".qx" unless they end in it (any case).
TEST(RxSystemServices, FindModule) {
  Services s;
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"  Foo ", L"Foo.qx"}, {L"Foo.QX", L"Foo.QX"},  {L"Foo.dll", L"Foo.dll.qx"},
      {L".qx", L".qx.qx"},    {L"a.so", L"a.so.qx"},   {L"\tBar.qx\n", L"Bar.qx"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(s.findModule(in), ZaString(out)) << in;
  EXPECT_EQ(s.findModule(L"Foo", static_cast<ZavApp::LoadReasons>(3)), ZaString(L"Foo.qx"));
}

// Empty values are values; missing variables leave the out value alone.
TEST(RxSystemServices, EnvironmentVariables) {
  ScopedEnv keep("ZA_TEST_VAR");
  Services s;
  ASSERT_EQ(s.setEnvVar(L"ZA_TEST_VAR", L""), eOk);
  ZaString value(L"old");
  EXPECT_EQ(s.getEnvVar(L"ZA_TEST_VAR", value), eOk);
  EXPECT_TRUE(value.isEmpty());
  ASSERT_EQ(s.setEnvVar(L"ZA_TEST_VAR", L"caf\xE9 \x20AC"), eOk);
  EXPECT_STREQ(std::getenv("ZA_TEST_VAR"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(s.getEnvVar(L"ZA_TEST_VAR", value), eOk);
  EXPECT_EQ(value, ZaString(L"caf\xE9 \x20AC"));
  ::unsetenv("ZA_TEST_VAR");
  value = ZaString(L"kept");
  EXPECT_EQ(s.getEnvVar(L"ZA_TEST_VAR", value), eKeyNotFound);
  EXPECT_EQ(value, ZaString(L"kept"));
}

// TMPDIR naming a folder wins (with one trailing "/"); a missing one falls back.
TEST_F(RxSystemServicesFiles, TemporaryPath) {
  ScopedEnv keep("TMPDIR");
  const std::string dir = m_dir.string();
  ::setenv("TMPDIR", dir.c_str(), 1);
  EXPECT_EQ(m_services.getTemporaryPath(), ZaString((dir + "/").c_str()));
  ::setenv("TMPDIR", (dir + "/").c_str(), 1);
  EXPECT_EQ(m_services.getTemporaryPath(), ZaString((dir + "/").c_str()));
  ::setenv("TMPDIR", (dir + "/missing").c_str(), 1);
  EXPECT_EQ(m_services.getTemporaryPath(), ZaString(L"/tmp/"));
  ::unsetenv("TMPDIR");
  EXPECT_EQ(m_services.getTemporaryPath(), ZaString(L"/tmp/"));
}

// Version 4 GUIDs: byte 6 starts with hex 4, byte 8 with bits 10; the text
// forms have 38 and 36 characters.
TEST(RxSystemServices, Guids) {
  Services s;
  for (int i = 0; i < 50; ++i) {
    const ZaGUID g = s.createZaGUID();
    EXPECT_EQ(g.data()[6] >> 4, 4);
    EXPECT_EQ(g.data()[8] >> 6, 2);
  }
  const ZaString braced = s.createGuid();
  EXPECT_EQ(braced.getLength(), 38);
  EXPECT_EQ(braced.c_str()[0], L'{');
  EXPECT_EQ(braced.c_str()[37], L'}');
  const ZaString name = s.getTempFileName();
  EXPECT_EQ(name.getLength(), 36);
  EXPECT_EQ(name.c_str()[8], L'-');
  EXPECT_NE(name, s.getTempFileName());
}

// Folders and "rx:" paths are never accessible files; sizes come from status.
TEST_F(RxSystemServicesFiles, AccessAndSize) {
  const ZaString f = file("f", 10000);
  EXPECT_TRUE(m_services.accessFile(f, Zav::kFileRead));
  EXPECT_TRUE(m_services.accessFile(f, 0));
  EXPECT_FALSE(m_services.accessFile(ZaString(m_dir.c_str()), Zav::kFileRead));
  EXPECT_FALSE(m_services.accessFile(L"rx:anything", 0));
  EXPECT_FALSE(m_services.accessFile(L"", 0));
  EXPECT_FALSE(m_services.accessFile(ZaString((m_dir / "none").c_str()), 0));
  EXPECT_EQ(m_services.getFileSize(f), 10000);
  EXPECT_EQ(m_services.getFileSize(ZaString((m_dir / "none").c_str())), -1);
  EXPECT_EQ(m_services.getFileMTime(f), -1);
}

// createFile gives a read buffer without write access and a write buffer
// with it; a missing file is an open error, not a null stream.
TEST_F(RxSystemServicesFiles, CreateFile) {
  const ZaString f = file("f", 3);
  ZaStreamBufPtr r = m_services.createFile(f, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  EXPECT_EQ(r->length(), 3u);
  EXPECT_EQ(r->getByte(), 'q');
  EXPECT_ZA_ERROR(r->putByte('x'), eNotApplicable);
  ZaStreamBufPtr w = m_services.createFile(ZaString((m_dir / "out").c_str()), Zav::kFileRead | Zav::kFileWrite,
                                           Zav::kShareDenyNo, Zav::kCreateAlways);
  w->putBytes("xyz", 3);
  w->rewind();
  EXPECT_EQ(w->getByte(), 'x');
  EXPECT_ZA_ERROR(m_services.createFile(L"", Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting), eNoFileName);
  EXPECT_ZA_ERROR(m_services.createFile(ZaString((m_dir / "none").c_str()), Zav::kFileRead, Zav::kShareDenyNo,
                                        Zav::kOpenExisting),
                  eCantOpenFile);
}

// Defaults of the interface and the code page the services start with.
TEST(RxSystemServices, Defaults) {
  Services s;
  EXPECT_EQ(s.systemCodePage(), ZaCharMapper::systemCodePage());
  s.setSystemCodePage(CP_ANSI_1252);
  EXPECT_EQ(s.systemCodePage(), CP_ANSI_1252);
  EXPECT_EQ(s.initModelerLibrary(nullptr), eNotImplementedYet);
  EXPECT_EQ(s.uninitModelerLibrary(nullptr), eNotImplementedYet);
  EXPECT_TRUE(s.loadModule(L"Nothing", true).isNull());
  EXPECT_ZA_ERROR(s.loadModule(L"Nothing", false), eFileNotFound);
  EXPECT_FALSE(s.getUserName(Zav::kLoginName).isEmpty());
}

// The character mapper asks the installed services for the system code page
// (and falls back to UTF-8 for a non-code-page answer).
class RxSystemServicesCharMapper : public ZaCharMapperFresh {};

TEST_F(RxSystemServicesCharMapper, UsesInstalledCodePage) {
  Services s;
  s.setSystemCodePage(CP_ANSI_1252);
  auto runtime = std::make_unique<ScopedRxRuntime>(&s);
  ZaArray<wchar_t> out;
  ZaCharMapper::multiByteToWideChar(CP_CNT, "\x8D", 1, out);
  EXPECT_EQ(out[0], L'\x164');
  s.setSystemCodePage(CP_CNT);
  ZaCharMapper::multiByteToWideChar(CP_CNT, "\xC3\xA9", 2, out);
  EXPECT_EQ(out[0], L'\xE9');
  runtime.reset();
}

// Services that count the files they are asked to open, or refuse them all.
class CountingServices : public RxSystemServicesImpl {
 public:
  ZaSmartPtr<ZaStreamBuf> createFile(const ZaString& path, Zav::FileAccessMode access, Zav::FileShareMode share,
                                     Zav::FileCreationDisposition disposition) override {
    ++opened;
    if (refuse) throw ZaError(eCantOpenFile);
    return RxSystemServicesImpl::createFile(path, access, share, disposition);
  }
  int opened = 0;
  bool refuse = false;
};

// The data file is opened through the installed services, and a refused
// open only leaves the file unused.
TEST_F(RxSystemServicesCharMapper, DataFileThroughCreateFile) {
  ZaStaticRxObject<CountingServices> s;
  auto runtime = std::make_unique<ScopedRxRuntime>(&s);
  EXPECT_EQ(ZaCharMapper::initialize(ZaString(ZA_VORUVO_DAT)), eOk);
  EXPECT_GE(s.opened, 1);
  s.refuse = true;
  EXPECT_EQ(ZaCharMapper::initialize(ZaString(ZA_VORUVO_DAT)), eIncorrectInitFileVersion);
  runtime.reset();
}

// Services whose messages are all one host text.
class HostMessageServices : public RxSystemServicesImpl {
 public:
  ZaString formatMessage(unsigned int, va_list*) override { return ZaString(L"host text"); }
};

// Catches error descriptions that bypass the installed services: a host that
// overrides formatMessage must replace every message.
TEST(RxSystemServices, HostReplacesEveryMessage) {
  ZaStaticRxObject<HostMessageServices> s;
  auto runtime = std::make_unique<ScopedRxRuntime>(&s);
  const ZaString described = ZaError(eInvalidInput).description();
  runtime.reset();
  EXPECT_EQ(described, ZaString(L"host text"));
  EXPECT_EQ(ZaError(eInvalidInput).description(), ZaString(L"Invalid input"));
}

}  // namespace zatest_RxSystemServicesTest
