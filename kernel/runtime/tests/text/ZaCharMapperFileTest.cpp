// Tests of reading the code-page data file: hand-made files in a temporary
// folder, the generated "voruvo.dat", and mutated copies of a small file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "runtime/text/ZaCharMapper.h"
#include "ZaCharMapperTestUtil.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaCharMapperFileTest {

namespace fs = std::filesystem;

// The ids listed in the offset table, in file order.
const int kOffsetIds[38] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                            19, 20, 21, 23, 42, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};

using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;  // code, character

void putLE(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  }
}

// Builds a data file: header, offset table, then one block per id.
std::string makeFile(const std::map<int, Pairs>& blocks, const std::string& header = "test H") {
  std::string body;
  std::map<int, std::uint64_t> offsets;
  const std::uint64_t start = header.size() + 1 + 4 * 38;
  for (const auto& [id, pairs] : blocks) {
    offsets[id] = start + body.size();
    body.append(256, '\0');
    putLE(body, pairs.size(), 2);
    for (const auto& p : pairs) putLE(body, p.first, 2);
    for (const auto& p : pairs) putLE(body, p.second, 2);
  }
  std::string file = header;
  file.push_back('\0');
  for (int id : kOffsetIds) {
    putLE(file, offsets.count(id) ? offsets[id] : 0, 4);
  }
  return file + body;
}

// Cp932: 0x8140 -> U+3000, 0x82A0 -> U+3042 (python3 codecs).
const Pairs kSmall932 = {{0x8140, 0x3000}, {0x82A0, 0x3042}};

class ZaCharMapperFile : public ZaCharMapperFresh {
 protected:
  void SetUp() override {
    ZaCharMapperFresh::SetUp();
    m_dir = fs::temp_directory_path() / ("zacm_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    ZaCharMapperFresh::TearDown();
    fs::remove_all(m_dir);
  }
  ZaString write(const std::string& bytes, const std::string& name = "voruvo.dat") {
    const fs::path path = m_dir / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ZaString(path.wstring().c_str());
  }
  ZaResult initializeWith(const std::string& bytes) { return ZaCharMapper::initialize(write(bytes)); }
  fs::path m_dir;
};

// Catches a good file whose pairs are not read or not searched correctly.
TEST_F(ZaCharMapperFile, GoodFileLoadsOnFirstUse) {
  ASSERT_EQ(initializeWith(makeFile({{38, kSmall932}})), eOk);
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0\x81\x40"), L"\x3042\x3000");
  EXPECT_EQ(toWide(CP_DOS932, "\x82\xA0"), L"\x3042");
  EXPECT_EQ(toWide(CP_ANSI_1252, "\\M+182A0"), L"\x3042");
  EXPECT_EQ(toWide(CP_ANSI_932, "\x81\x41"), L"\\M+18141");  // not in the file
  EXPECT_EQ(toNarrow(CP_ANSI_932, L"\x3042\xFF71"), "\x82\xA0\xB1");
  EXPECT_TRUE(ZaCharMapper::isConversionSupported(CP_ANSI_932));
  EXPECT_FALSE(ZaCharMapper::isConversionSupported(CP_ANSI_936));  // no block
}

// Catches a rebuilt table that keeps stale offsets, or a second initialize
// that cannot bring the file back.
TEST_F(ZaCharMapperFile, ReleaseForgetsOffsetsUntilInitialize) {
  const ZaString path = write(makeFile({{38, kSmall932}}));
  ASSERT_EQ(ZaCharMapper::initialize(path), eOk);
  zaCleanupCodepageMapper();
  zaInitCodepageMapper();
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\\M+182A0");
  ASSERT_EQ(ZaCharMapper::initialize(path), eOk);
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\x3042");
}

struct BadInit {
  const char* what;
  std::string bytes;
  ZaResult result;  // returned
  ZaResult thrown;  // raised instead, or eOk
};

// Catches bad headers and offset tables that are accepted, crash, or are
// reported with the wrong code.
TEST_F(ZaCharMapperFile, BadFilesAreRejected) {
  const std::string good = makeFile({{38, kSmall932}});
  std::string beyond = good;
  beyond[7 + 4 * 34 + 3] = '\x7F';  // offset of id 38 far past the end
  const BadInit cases[] = {
      {"header X", makeFile({}, "X"), eIncorrectInitFileVersion, eOk},
      {"empty header", makeFile({}, ""), eIncorrectInitFileVersion, eOk},
      {"no zero byte", "abcH", eOk, eEndOfFile},
      {"truncated offsets", good.substr(0, 7 + 4 * 10 + 2), eOk, eEndOfFile},
      {"offset beyond end", beyond, eIncorrectInitFileVersion, eOk},
  };
  for (const BadInit& c : cases) {
    ZaResult result = eOk;
    EXPECT_EQ(thrownCode([&] { result = initializeWith(c.bytes); }), c.thrown) << c.what;
    if (c.thrown == eOk) {
      EXPECT_EQ(result, c.result) << c.what;
    }
    EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\\M+182A0") << c.what;
  }
}

// Catches an open attempt for an empty path and a missing or folder path
// that is fatal instead of leaving escapes.
TEST_F(ZaCharMapperFile, MissingFileIsNotFatal) {
  EXPECT_EQ(ZaCharMapper::initialize(ZaString(L"")), eIncorrectInitFileVersion);
  EXPECT_EQ(ZaCharMapper::initialize(ZaString((m_dir / "absent.dat").wstring().c_str())), eIncorrectInitFileVersion);
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\\M+182A0");
  EXPECT_EQ(ZaCharMapper::initialize(ZaString(m_dir.wstring().c_str())), eIncorrectInitFileVersion);
  EXPECT_EQ(toNarrow(CP_ANSI_932, L"\x3042"), "\\U+3042");
}

// Catches a block whose count runs past the file (must raise eEndOfFile
// without reading or allocating) and a block with unordered codes (must not
// be used, as its binary search would give wrong characters).
TEST_F(ZaCharMapperFile, BadBlocksAreNotLoaded) {
  std::string cut = makeFile({{38, kSmall932}});
  cut.resize(cut.size() - 2);
  ASSERT_EQ(initializeWith(cut), eOk);
  EXPECT_EQ(thrownCode([] { toWide(CP_ANSI_932, "\x82\xA0"); }), eEndOfFile);
  EXPECT_EQ(thrownCode([] { ZaCharMapper::isConversionSupported(CP_ANSI_932); }), eEndOfFile);

  std::string huge = makeFile({{38, kSmall932}});
  huge[7 + 4 * 38 + 256] = '\xFF';  // count 0xFFFF
  huge[7 + 4 * 38 + 257] = '\xFF';
  ASSERT_EQ(initializeWith(huge), eOk);
  EXPECT_EQ(thrownCode([] { toWide(CP_ANSI_932, "\x82\xA0"); }), eEndOfFile);

  ASSERT_EQ(initializeWith(makeFile({{38, {{0x82A0, 0x3042}, {0x8140, 0x3000}}}})), eOk);
  EXPECT_FALSE(ZaCharMapper::isConversionSupported(CP_ANSI_932));
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\\M+182A0");

  ASSERT_EQ(initializeWith(makeFile({{38, kSmall932}})), eOk);  // a good file still loads
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\xA0"), L"\x3042");
}

// Catches crashes, hangs and undocumented errors on damaged files.
TEST_F(ZaCharMapperFile, MutatedFilesNeverCrash) {
  const std::string seed = makeFile({{38, kSmall932}, {39, {{0xC4E3, 0x4F60}}}, {41, {{0xA4A4, 0x4E2D}}}});
  zatest::Mutation m;
  m.rounds = 400;
  m.sanitizedRounds = 100;
  m.seed = 20260;
  m.maxEdits = 6;
  m.cutOneIn = 4;
  unsigned round = 0;
  zatest::mutateAndCheck(zatest::bytesOf(seed), m, [&](const zatest::Bytes& damaged) {
    SCOPED_TRACE(round++);
    const std::string bytes(damaged.begin(), damaged.end());
    ZaCharMapperFresh::reset();
    ZaResult result = eOk;
    const ZaResult thrown = thrownCode([&] { result = initializeWith(bytes); });
    EXPECT_TRUE(thrown == eOk || thrown == eEndOfFile);
    EXPECT_TRUE(result == eOk || result == eIncorrectInitFileVersion);
    for (ZaCodePageId cp : {CP_ANSI_932, CP_ANSI_936, CP_ANSI_949, CP_ANSI_950}) {
      const ZaResult t = thrownCode([&] {
        toWide(cp, "\x82\xA0\xC4\xE3\xA4\xA4");
        toNarrow(cp, L"\x3042\x4F60\x4E2D");
      });
      EXPECT_TRUE(t == eOk || t == eEndOfFile);
    }
    return true;
  });
}

#ifdef ZA_VORUVO_DAT
class ZaCharMapperVoruvo : public ZaCharMapperFresh {
 protected:
  void SetUp() override {
    ZaCharMapperFresh::SetUp();
    if (!fs::exists(ZA_VORUVO_DAT)) {
      GTEST_SKIP() << "no generated " << ZA_VORUVO_DAT;
    }
    ASSERT_EQ(ZaCharMapper::initialize(ZaString(fs::path(ZA_VORUVO_DAT).wstring().c_str())), eOk);
  }
};

// Catches a generated data file with wrong pairs or a wrong block order;
// expected characters come from python3's cp932, gbk, cp949 and cp950.
TEST_F(ZaCharMapperVoruvo, AsianCodepagesConvert) {
  const std::tuple<ZaCodePageId, std::string, std::wstring> cases[] = {
      {CP_ANSI_932, "\x82\xA0\x81\x40", L"\x3042\x3000"}, {CP_DOS932, "\x82\xA0", L"\x3042"},
      {CP_ANSI_936, "\xC4\xE3", L"\x4F60"},              {CP_GB2312, "\xC4\xE3", L"\x4F60"},
      {CP_ANSI_949, "\xB0\xA1", L"\xAC00"},              {CP_KSC5601, "\xB0\xA1", L"\xAC00"},
      {CP_ANSI_950, "\xA4\xA4", L"\x4E2D"},              {CP_BIG5, "\xA4\xA4", L"\x4E2D"},
  };
  for (const auto& [cp, bytes, chars] : cases) {
    EXPECT_EQ(toWide(cp, bytes), chars) << cp;
    EXPECT_EQ(toNarrow(cp, chars), bytes) << cp;
    EXPECT_TRUE(ZaCharMapper::isConversionSupported(cp)) << cp;
  }
  EXPECT_EQ(toWide(CP_ANSI_1252, "\\M+182A0\\M+5C4E3"), L"\x3042\x4F60");
  EXPECT_EQ(toWide(CP_ANSI_932, "\x82\x7F"), L"\\M+1827F");  // unassigned pair
}

// Catches a load that races: concurrent first uses must all see full pairs.
TEST_F(ZaCharMapperVoruvo, ConcurrentFirstUse) {
  std::vector<std::thread> threads;
  std::vector<std::wstring> results(6);
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] { results[i] = toWide(CP_ANSI_936, "\xC4\xE3"); });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  for (const std::wstring& r : results) {
    EXPECT_EQ(r, L"\x4F60");
  }
}
#endif

}  // namespace zatest_ZaCharMapperFileTest
