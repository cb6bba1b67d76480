// Tests of the file buffers on temporary files, and of the folder path helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileBuf.h"
#include "runtime/io/ZaFilePath.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaFileBufTest {

namespace fs = std::filesystem;
using ZaDb::kSeekFromCurrent;
using ZaDb::kSeekFromEnd;
using ZaDb::kSeekFromStart;

char patternAt(std::size_t i) { return static_cast<char>((i * 7 + i / 251) & 0xFF); }

// A fresh folder per test, removed afterwards.
class ZaFileBufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "zafilebuf_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    m_dir = templ;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string pathOf(const std::string& name) const { return (m_dir / name).string(); }
  ZaString zpath(const std::string& name) const { return ZaString(pathOf(name).c_str()); }
  ZaString writePattern(const std::string& name, std::size_t size) const {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = patternAt(i);
    std::ofstream(pathOf(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    return zpath(name);
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  template <class Buf>
  static ZaSmartPtr<ZaStreamBuf> open(Buf* buf, const ZaString& path, std::uint32_t access,
                                      Zav::FileCreationDisposition disposition,
                                      std::uint32_t share = Zav::kShareDenyNo) {
    ZaSmartPtr<ZaStreamBuf> holder(buf, kZaRxObjAttach);
    buf->open(path, static_cast<Zav::FileShareMode>(share), static_cast<Zav::FileAccessMode>(access), disposition);
    return holder;
  }
  static ZaSmartPtr<ZaStreamBuf> openRead(const ZaString& path) {
    return open(new ZaRdFileBuf, path, Zav::kFileRead, Zav::kOpenExisting);
  }

  fs::path m_dir;
};

std::string expected(std::size_t from, std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = patternAt(from + i);
  return out;
}

std::string readAll(ZaStreamBuf& s, std::uint32_t n) {
  std::string out(n, '\0');
  s.getBytes(out.data(), n);
  return out;
}

// 10,000 bytes: a read crossing the first block boundary, and one past the end.
TEST_F(ZaFileBufTest, ReadBufferAcrossBlocks) {
  ZaSmartPtr<ZaStreamBuf> s = openRead(writePattern("f", 10000));
  EXPECT_EQ(s->length(), 10000u);
  EXPECT_EQ(s->seek(9000, kSeekFromStart), 9000u);
  std::string buf(1001, '\0');
  EXPECT_ZA_ERROR(s->getBytes(buf.data(), 1001), eEndOfFile);
  EXPECT_EQ(s->tell(), 9000u);
  s->seek(8000, kSeekFromStart);
  EXPECT_EQ(readAll(*s, 1000), expected(8000, 1000));
  EXPECT_EQ(s->tell(), 9000u);
  EXPECT_EQ(s->getByte(), static_cast<std::uint8_t>(patternAt(9000)));
  s->seek(-10, kSeekFromEnd);
  EXPECT_EQ(readAll(*s, 10), expected(9990, 10));
  EXPECT_ZA_ERROR(s->seek(-1, kSeekFromStart), eFileInternalErr);
  EXPECT_ZA_ERROR(s->seek(-10001, kSeekFromCurrent), eFileInternalErr);
  EXPECT_ZA_ERROR(s->seek(1, kSeekFromEnd), eEndOfFile);
  EXPECT_EQ(s->tell(), 10000u);
  EXPECT_EQ(s->getShareMode(), 0x40u);
  EXPECT_ZA_ERROR(s->putByte(1), eNotApplicable);
  EXPECT_ZA_ERROR(s->truncate(), eNotApplicable);
}

// A file of exactly two blocks: the end is reachable and is the end.
TEST_F(ZaFileBufTest, ReadBufferEndOnBlockBoundary) {
  ZaSmartPtr<ZaStreamBuf> s = openRead(writePattern("f", 16384));
  EXPECT_EQ(s->seek(16384, kSeekFromStart), 16384u);
  EXPECT_EQ(s->tell(), 16384u);
  EXPECT_TRUE(s->isEof());
  EXPECT_ZA_ERROR(s->getByte(), eEndOfFile);
  s->rewind();
  std::size_t n = 0;
  while (s->tell() < s->length()) {
    ASSERT_EQ(s->getByte(), static_cast<std::uint8_t>(patternAt(n)));
    ++n;
  }
  EXPECT_TRUE(s->isEof());
  EXPECT_EQ(s->tell(), 16384u);
}

// The runs up to each line end, at most 4,000 bytes, then the line end:
// the file buffer's and the flat stream's scans against a memory stream's
// byte-by-byte default,
// over a line across the block boundary, CR, LF and CR LF ends, a line
// longer than the limit and a last line without an end.
std::vector<std::string> runsAndEnds(ZaStreamBuf& s) {
  std::vector<std::string> out;
  while (!s.isEof()) {
    std::string run;
    const std::size_t n = s.getBytesToLineEnd(run, 4000);
    EXPECT_EQ(n, run.size());
    out.push_back(run);
    if (run.size() < 4000 && !s.isEof()) out.push_back(std::string(1, char(s.getByte())));
  }
  return out;
}

TEST_F(ZaFileBufTest, BytesToLineEndAcrossBlocks) {
  const std::string a(4000, 'a'), z(4000, 'z');
  const std::string text = a + a + std::string(190, 'a') + "\r\nbcd\rxy\n" + z + std::string(1000, 'z') + "\nend";
  std::ofstream(pathOf("t"), std::ios::binary) << text;
  const std::vector<std::string> expected = {a,  a,    std::string(190, 'a'), "\r", "", "\n", "bcd", "\r",
                                             "xy", "\n", z, std::string(1000, 'z'), "\n", "end"};
  ZaSmartPtr<ZaStreamBuf> file = openRead(zpath("t"));
  EXPECT_EQ(runsAndEnds(*file), expected);
  EXPECT_EQ(file->tell(), text.size());
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(4096);
  memory->putBytes(text.data(), std::uint32_t(text.size()));
  memory->rewind();
  EXPECT_EQ(runsAndEnds(*memory), expected);
  std::string copy = text;
  ZaSmartPtr<ZaFlatMemStream> flat =
      ZaFlatMemStream::createNew(reinterpret_cast<std::uint8_t*>(copy.data()), copy.size());
  EXPECT_EQ(runsAndEnds(*flat), expected);
}

// Random seeks and reads over twelve blocks: the eight slots are reused
// without mixing up blocks.
TEST_F(ZaFileBufTest, ReadCacheRandomAccess) {
  const std::size_t size = 12 * 8192 + 123;
  ZaSmartPtr<ZaStreamBuf> s = openRead(writePattern("f", size));
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const std::size_t at = rng() % size;
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(rng() % 20000, size - at));
    s->seek(static_cast<std::int64_t>(at), kSeekFromStart);
    ASSERT_EQ(readAll(*s, n), expected(at, n)) << at << "+" << n;
    ASSERT_EQ(s->tell(), at + n);
  }
}

// An empty file opens without a cache; every read is the end of the file.
TEST_F(ZaFileBufTest, EmptyFileReads) {
  ZaSmartPtr<ZaStreamBuf> s = openRead(writePattern("e", 0));
  EXPECT_EQ(s->length(), 0u);
  EXPECT_TRUE(s->isEof());
  EXPECT_ZA_ERROR(s->getByte(), eEndOfFile);
  char c;
  EXPECT_ZA_ERROR(s->getBytes(&c, 1), eEndOfFile);
}

// Opening errors: missing file, folder, empty path, refused dispositions.
TEST_F(ZaFileBufTest, OpenErrors) {
  const ZaString missing = zpath("missing");
  EXPECT_ZA_ERROR(openRead(missing), eCantOpenFile);
  EXPECT_ZA_ERROR(openRead(ZaString(m_dir.c_str())), eCantOpenFile);
  EXPECT_ZA_ERROR(openRead(ZaString(L"")), eNoFileName);
  const ZaString existing = writePattern("x", 10);
  const std::uint32_t rw = Zav::kFileRead | Zav::kFileWrite;
  EXPECT_ZA_ERROR(open(new ZaWrFileBuf, existing, rw, Zav::kCreateNew), eCantOpenFile);
  EXPECT_ZA_ERROR(open(new ZaWrFileBuf, missing, rw, Zav::kTruncateExisting), eCantOpenFile);
  EXPECT_ZA_ERROR(open(new ZaWrFileBuf, existing, rw, static_cast<Zav::FileCreationDisposition>(9)), eNotApplicable);
  EXPECT_ZA_ERROR(open(new ZaRdFileBuf, existing, rw, Zav::kOpenExisting), eCantOpenFile);
  EXPECT_ZA_ERROR(open(new ZaWrFileBuf, existing, Zav::kFileRead, Zav::kOpenExisting), eCantOpenFile);
  EXPECT_FALSE(fs::exists(pathOf("missing")));
  try {
    openRead(missing);
  } catch (const ZaError_CantOpenFile& e) {
    EXPECT_EQ(e.getFileName(), missing);
  }
}

// Share mode 0x40 without write access opens read-only, 0x20 for update.
TEST_F(ZaFileBufTest, OpenExistingModes) {
  const ZaString path = writePattern("x", 10);
  const std::uint32_t readOnly = Zav::kFileRead | Zav::kFileLargeBuffer;
  ZaSmartPtr<ZaStreamBuf> ro = open(new ZaWrFileBuf, path, readOnly, Zav::kOpenExisting, 0x40);
  EXPECT_ZA_ERROR(ro->putBytes("ab", 2), eFileWriteError);
  ro.release();
  ZaSmartPtr<ZaStreamBuf> upd = open(new ZaWrFileBuf, path, readOnly, Zav::kOpenExisting, 0x20);
  upd->seek(2, kSeekFromStart);
  upd->putBytes("ab", 2);
  upd.release();
  EXPECT_EQ(contents("x"), expected(0, 2) + "ab" + expected(4, 6));
}

// Write buffer: a write after a read lands at the read position; truncate
// cuts the file; the length follows the writes.
TEST_F(ZaFileBufTest, WriteBufferReadWriteTruncate) {
  const ZaString path = zpath("w");
  ZaSmartPtr<ZaStreamBuf> s = open(new ZaWrFileBuf, path, Zav::kFileRead | Zav::kFileWrite, Zav::kCreateAlways);
  s->putBytes("abcdef", 6);
  EXPECT_EQ(s->length(), 6u);
  s->seek(0, kSeekFromStart);
  EXPECT_EQ(readAll(*s, 2), "ab");
  s->putBytes("XY", 2);
  EXPECT_EQ(s->getByte(), 'e');
  s->putByte('Z');
  EXPECT_EQ(s->tell(), 6u);
  s->seek(-2, kSeekFromCurrent);
  EXPECT_EQ(readAll(*s, 2), "eZ");
  char buf[3];
  EXPECT_ZA_ERROR(s->getBytes(buf, 3), eEndOfFile);
  EXPECT_EQ(s->tell(), 6u);
  s->putBytes("gh", 2);
  s->seek(5, kSeekFromStart);
  EXPECT_EQ(s->getByte(), 'Z');  // a failed read must not move the file
  s->seek(4, kSeekFromStart);
  s->truncate();
  EXPECT_EQ(s->length(), 4u);
  EXPECT_ZA_ERROR(s->seek(-5, kSeekFromEnd), eFileInternalErr);
  EXPECT_EQ(s->fileName(), path);
  s.release();
  EXPECT_EQ(contents("w"), "abXY");
}

// The delete-on-close bit removes the file with the buffer.
TEST_F(ZaFileBufTest, DeleteOnClose) {
  const ZaString path = zpath("tmp");
  ZaSmartPtr<ZaStreamBuf> s =
      open(new ZaWrFileBuf, path, Zav::kFileWrite | Zav::kFileDeleteOnClose, Zav::kCreateAlways);
  s->putByte(1);
  EXPECT_TRUE(fs::exists(pathOf("tmp")));
  s.release();
  EXPECT_FALSE(fs::exists(pathOf("tmp")));
}

// A closed buffer reports -1 and refuses work instead of touching a null file.
TEST_F(ZaFileBufTest, ClosedBuffer) {
  auto* buf = new ZaWrFileBuf;
  ZaSmartPtr<ZaStreamBuf> s(buf, kZaRxObjAttach);
  EXPECT_EQ(buf->getAccessMode(), 0u);
  EXPECT_EQ(s->length(), ~std::uint64_t(0));
  EXPECT_ZA_ERROR(s->getByte(), eEndOfFile);
  EXPECT_ZA_ERROR(s->putByte(0), eFileWriteError);
  EXPECT_THROW(s->putByte(0), ZaError_FileWriteError);
  EXPECT_ZA_ERROR(s->truncate(), eFileInternalErr);
}

struct RelativeCase {
  const wchar_t* base;
  const wchar_t* target;
  bool ok;
  const wchar_t* result;
};

// Relative folder paths, including a one-letter last folder of the base.
TEST(ZaFilePath, MakeRelativePath) {
  const RelativeCase cases[] = {
      {L"/d1/d2", L"/d1/d3/d4", true, L"../d3/d4/"}, {L"/d1/d2", L"/d1/d2", true, L"./"},
      {L"/d1/d2/d3", L"/d1", true, L"../../"},       {L"a/b", L"c/d", false, L"unchanged"},
      {L"/d1/x", L"/d1/y", true, L"../y/"},          {L"/d1/d2/", L"/d1/d3", true, L"../d3/"},
      {L"", L"/d1", false, L"unchanged"},
  };
  for (const RelativeCase& c : cases) {
    ZaString result(L"unchanged");
    EXPECT_EQ(Zav::makeRelativePath(c.base, c.target, result), c.ok) << c.base << " " << c.target;
    EXPECT_EQ(result, ZaString(c.result)) << c.base << " " << c.target;
  }
  ZaString result;
  EXPECT_TRUE(Zav::makeRelativePath(L"\\d1\\d2", L"\\d1\\d3", result, true));
  EXPECT_EQ(result, ZaString(L"..\\d3\\"));
}

// "/./" steps vanish and "/../" folds into the folder before it.
TEST(ZaFilePath, AdjustPath) {
  const struct {
    const wchar_t* in;
    bool ok;
    const wchar_t* out;
  } cases[] = {{L"/a/./b/../c", true, L"/a/c"}, {L"../x", true, L"../x"}, {L"/../x", false, L"/../x"},
               {L"/a/b/c/../../d", true, L"/a/d"}, {L"/a/././b", true, L"/a/b"}};
  for (const auto& c : cases) {
    ZaString path(c.in);
    EXPECT_EQ(Zav::adjustPath(path), c.ok) << c.in;
    EXPECT_EQ(path, ZaString(c.out)) << c.in;
  }
  ZaString path(L"C:\\a\\b\\..\\c");
  EXPECT_TRUE(Zav::adjustPath(path, true));
  EXPECT_EQ(path, ZaString(L"C:\\a\\c"));
}

}  // namespace zatest_ZaFileBufTest
