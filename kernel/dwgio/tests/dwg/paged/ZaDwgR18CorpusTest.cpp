// Paged drawings of other programs ("AC1018", "AC1024", "AC1027",
// "AC1032", found by their first six bytes): the container opens, every
// section decodes to its stated size with all checksums matching, the
// header and classes sections start with their sentinels, and the LZ coder
// round-trips every section. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR18CorpusTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the container reader, the LZ coder and the paged writer over real drawings found below
// ZA_CORPUS_DIR. dwgFiles picks the paths by version string and fileBytes loads a file whole; a
// test with no files is skipped. Files are opened through ZaDwgR18FileController, where
// loadMetadata comes before any use of sections(). One test decodes the sections and packs them
// again, one opens damaged copies of the smallest file, and one writes the sections into a new
// container and compares them after reading that back.
Bytes fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corpus DWG files whose version string is one of `versions`.
std::vector<fs::path> dwgFiles(std::initializer_list<std::string_view> versions) {
  std::vector<fs::path> files;
  // The error code forms keep a missing corpus directory from throwing: the loop does not start
  // and the list stays empty. An error during the walk ends it with the files found so far.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // Zero-filled, so a file shorter than six bytes leaves zeros in the tail and matches none of
    // the versions.
    char head[6] = {};
    std::ifstream(it->path(), std::ios::binary).read(head, 6);
    for (std::string_view v : versions) {
      if (std::string_view(head, 6) == v) files.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting gives the tests the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

const Bytes kHeaderSentinel = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                               0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const Bytes kClassesSentinel = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

// The size test has to come first, because std::equal reads prefix.size() bytes from data.
bool startsWith(const Bytes& data, const Bytes& prefix) {
  return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

}  // namespace zatest_ZaDwgR18CorpusTest
namespace zatest_ZaDwgR18CorpusTest {

TEST(DwgR18Corpus, EverySectionDecodesAndRoundTrips) {
  // AC1021 is left out: files of that version are read by ZaDwgR21FileController.
  const auto files = dwgFiles({"AC1018", "AC1024", "AC1027", "AC1032"});
  if (files.empty()) GTEST_SKIP() << "no paged DWG files in " ZA_CORPUS_DIR;
  ZaDwgR18Compressor lz;
  std::size_t sectionsRead = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const Bytes file = fileBytes(path);
    ZaDwgR18FileController c(file);
    try {
      c.loadMetadata();
    } catch (const ZaError& e) {
      ADD_FAILURE() << "metadata: code " << int(e.code());
      // A file whose metadata fails is recorded and passed over, so the others are still checked.
      // A section that fails is treated the same way below.
      continue;
    }
    EXPECT_NE(c.findSection(ZaDbFileLiterals::kDwgSectionObjects), nullptr);
    for (const ZaDwgR18FileSection& s : c.sections()) {
      SCOPED_TRACE(s.name);
      Bytes data;
      try {
        c.readSection(s, data);
      } catch (const ZaError& e) {
        ADD_FAILURE() << "section: code " << int(e.code());
        continue;
      }
      // Unlike the two handlers above, a wrong size ends the whole test, not only this file.
      ASSERT_EQ(data.size(), s.length);
      ++sectionsRead;
      if (s.name == ZaDbFileLiterals::kDwgSectionHeader) {
        EXPECT_TRUE(startsWith(data, kHeaderSentinel));
      }
      if (s.name == ZaDbFileLiterals::kDwgSectionClasses) {
        EXPECT_TRUE(startsWith(data, kClassesSentinel));
      }
      Bytes packed, unpacked;
      lz.compress(data.data(), data.size(), packed);
      lz.decompress(packed.data(), packed.size(), unpacked, data.size());
      EXPECT_TRUE(unpacked == data);
    }
  }
  // Only sections that decoded are counted. The total must exceed ten per file on average, so the
  // test cannot pass by reading next to nothing.
  EXPECT_GT(sectionsRead, 10 * files.size());
}

TEST(DwgR18Corpus, DamagedCopiesFailCleanly) {
  const auto files = dwgFiles({"AC1018", "AC1024", "AC1027", "AC1032"});
  if (files.empty()) GTEST_SKIP() << "no paged DWG files in " ZA_CORPUS_DIR;
  // Each round opens a whole copy of the seed, so the time taken grows with the size of the file
  // chosen here.
  const fs::path smallest = *std::min_element(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return fs::file_size(a) < fs::file_size(b);
  });
  const Bytes seed = fileBytes(smallest);
  zatest::Mutation m;
  m.rounds = 200;
  m.sanitizedRounds = 30;
  m.headBytes = 0x100;
  m.wordOneIn = 3;
  m.cutOneIn = 6;
  zatest::mutateAndCheck(seed, m, [](const Bytes& file) {
    const ZaResult code = thrownCode([&] {
      ZaDwgR18FileController c(file);
      c.loadMetadata();
      Bytes data;
      for (const ZaDwgR18FileSection& s : c.sections()) c.readSection(s, data);
    });
    // Damage may go unnoticed or raise one of these codes; any other code fails. The number of
    // copies that still open is not checked here.
    EXPECT_TRUE(code == eOk || code == eDwgNeedsRecovery || code == eDwgCRCError || code == eEndOfFile ||
                code == eDwgObjectImproperlyRead || code == eInvalidInput)
        << code;
    return code == eOk;
  });
}

TEST(DwgR18Corpus, SectionsWrittenAgainReadBackUnchanged) {
  const auto files = dwgFiles({"AC1018", "AC1024", "AC1027", "AC1032"});
  if (files.empty()) GTEST_SKIP() << "no paged DWG files in " ZA_CORPUS_DIR;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const Bytes file = fileBytes(path);
    ZaDwgR18FileController c(file);
    c.loadMetadata();
    ZaDwgR18PagedWriter w;
    // Keeps the bytes of each section, by its index in the source, for the comparison after the
    // new container is read.
    std::vector<Bytes> data(c.sections().size());
    // All sections are created, with the page size, compression and encryption of the source,
    // before the first is written; writeSection then finds its section by name.
    for (const ZaDwgR18FileSection& s : c.sections()) w.createSection(s.name, s.pageSize, s.compression, s.encryption);
    for (std::size_t i = 0; i < data.size(); ++i) {
      c.readSection(c.sections()[i], data[i]);
      w.writeSection(c.sections()[i].name, data[i].data(), data[i].size());
    }
    // The plain header comes from the start of the source file and is handed to finish, which
    // returns the whole new file.
    ZaDwgR18PlainHeader plain;
    plain.read(file.data(), file.size());
    const Bytes written = w.finish(plain);
    ZaDwgR18FileController again(written);
    again.loadMetadata();
    // Sections are matched by index from here on, so the writer has to keep the order in which
    // they were created. Equal counts also keep the indexing in range.
    ASSERT_EQ(again.sections().size(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
      SCOPED_TRACE(again.sections()[i].name);
      Bytes back;
      again.readSection(again.sections()[i], back);
      EXPECT_TRUE(back == data[i]);
    }
  }
}

}  // namespace zatest_ZaDwgR18CorpusTest
