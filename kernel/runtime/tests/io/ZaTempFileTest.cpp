// Tests of exclusive file creation: temporary files and kCreateNew.
#include "runtime/io/ZaTempFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileBuf.h"

namespace zatest_ZaTempFileTest {

namespace fs = std::filesystem;

// A fresh folder to create files in, and a second one standing for
// "outside"; both removed afterwards.
class ZaTempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inside = makeFolder();
    outside = makeFolder();
  }
  void TearDown() override {
    fs::remove_all(inside);
    fs::remove_all(outside);
  }
  static fs::path makeFolder() {
    std::string templ = (fs::temp_directory_path() / "zatempfile_XXXXXX").string();
    EXPECT_NE(::mkdtemp(templ.data()), nullptr);
    return templ;
  }
  static ZaString z(const fs::path& p) { return ZaString(p.string().c_str()); }
  static unsigned modeOf(const ZaString& path) {
    struct stat st {};
    ::stat(fs::path(path.c_str()).string().c_str(), &st);
    return st.st_mode & 0777;
  }

  fs::path inside;
  fs::path outside;
};

// Catches files that are world-readable, not really written, or created
// over an existing name.
TEST_F(ZaTempFileTest, CreatesExclusivelyWithOwnerOnlyMode) {
  ZaTempFile file = zaCreateFileInFolder(z(inside), L"page1.png");
  EXPECT_EQ(file.path, z(inside / "page1.png"));
  EXPECT_EQ(modeOf(file.path), 0600u);
  file.stream->putBytes("abc", 3);
  file.stream->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(file.stream->getByte(), 'a');
  file.stream.release();
  EXPECT_EQ(fs::file_size(inside / "page1.png"), 3u);
  EXPECT_ZA_ERROR(zaCreateFileInFolder(z(inside), L"page1.png"), eFileExists);
  EXPECT_EQ(fs::file_size(inside / "page1.png"), 3u);  // left alone
}

// Catches a symbolic link followed out of the folder, whether its target
// exists or not, and names that reach other folders.
TEST_F(ZaTempFileTest, RefusesLinksAndNamesLeadingOutOfTheFolder) {
  fs::create_symlink(outside / "victim", inside / "dangling");
  { std::ofstream(outside / "kept") << "keep"; }
  fs::create_symlink(outside / "kept", inside / "existing");
  for (const wchar_t* name : {L"dangling", L"existing"}) {
    try {
      zaCreateFileInFolder(z(inside), name);
      ADD_FAILURE() << "link followed";
    } catch (const ZaError_FileException& e) {
      EXPECT_EQ(e.code(), eFileAccessErr);
      EXPECT_NE(std::wstring(e.description().c_str()).find(L"symbolic link"), std::wstring::npos);
    }
  }
  EXPECT_FALSE(fs::exists(outside / "victim"));
  EXPECT_EQ(fs::file_size(outside / "kept"), 4u);
  for (const wchar_t* name : {L"..", L"../escape", L"sub/file"}) {
    EXPECT_ZA_ERROR(zaCreateFileInFolder(z(inside), name), eFileAccessErr);
  }
  EXPECT_FALSE(fs::exists(inside.parent_path() / "escape"));
  EXPECT_ZA_ERROR(zaCreateFileInFolder(z(inside), L""), eNoFileName);
  EXPECT_ZA_ERROR(zaCreateFileInFolder(z(inside / "missing"), L"f"), eCantOpenFile);
}

// Catches repeated names, a lost extension, and delete-on-close ignored.
TEST_F(ZaTempFileTest, UniqueNamesAndDeleteOnClose) {
  ZaTempFile a = zaCreateTempFile(z(inside), L".png");
  ZaTempFile b = zaCreateTempFile(z(inside) + L"/", L".png");
  EXPECT_NE(a.path, b.path);
  EXPECT_EQ(fs::path(a.path.c_str()).extension(), ".png");
  EXPECT_EQ(fs::path(b.path.c_str()).parent_path(), inside);
  ZaTempFile gone = zaCreateTempFile(z(inside), L"", Zav::kFileRead | Zav::kFileWrite | Zav::kFileDeleteOnClose);
  const fs::path gonePath(gone.path.c_str());
  EXPECT_TRUE(fs::exists(gonePath));
  gone.stream.release();
  EXPECT_FALSE(fs::exists(gonePath));
}

// Catches kCreateNew opening through a dangling link, which would create
// the link's target wherever it points.
TEST_F(ZaTempFileTest, CreateNewDoesNotFollowALink) {
  fs::create_symlink(outside / "victim", inside / "out.pdf");
  ZaWrFileBuf* buffer = new ZaWrFileBuf;
  ZaSmartPtr<ZaStreamBuf> holder(buffer, kZaRxObjAttach);
  EXPECT_ZA_ERROR(buffer->open(z(inside / "out.pdf"), Zav::kShareDenyNo, Zav::kFileWrite, Zav::kCreateNew),
                  eCantOpenFile);
  EXPECT_FALSE(fs::exists(outside / "victim"));
  buffer->open(z(inside / "new.pdf"), Zav::kShareDenyNo, Zav::kFileWrite, Zav::kCreateNew);
  buffer->putByte(7);
  buffer->close();
  EXPECT_EQ(fs::file_size(inside / "new.pdf"), 1u);
}

}  // namespace zatest_ZaTempFileTest
