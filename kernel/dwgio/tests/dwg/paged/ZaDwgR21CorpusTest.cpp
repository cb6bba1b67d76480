// R2007 drawings of other programs ("AC1021", found by their first six
// bytes): the header page, page map and section map decode with every CRC
// right, every section's pages decode and check, and the header and classes
// sections start with their sentinels. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR21CorpusTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A missing corpus directory sets the error code instead of throwing, so the list comes back empty
// and the tests skip. An error in the middle of the walk ends it and keeps the files found so far.
std::vector<fs::path> r21Files() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // The zero fill keeps a file of fewer than six bytes from matching. The array has no
    // terminator, hence the explicit length in the comparison.
    char head[6] = {};
    std::ifstream(it->path(), std::ios::binary).read(head, 6);
    if (std::string_view(head, 6) == "AC1021") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the runs and their traces repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

const Bytes kHeaderSentinel = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                               0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const Bytes kClassesSentinel = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
}  // namespace zatest_ZaDwgR21CorpusTest
namespace zatest_ZaDwgR21CorpusTest {

TEST(DwgR21Corpus, EverySectionDecodes) {
  const auto files = r21Files();
  if (files.empty()) GTEST_SKIP() << "no R2007 DWG files in " ZA_CORPUS_DIR;
  // Counts the sections that decoded over all files, for the check at the end that the loops
  // really had something to test.
  std::size_t sectionsRead = 0;
  // One compressor serves every section of every file, so a result that depended on an earlier
  // call would show up in the round trip.
  ZaDwgR21Compressor lz;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZaDwgR21FileController c(file);
    try {
      c.loadMetadata();
    } catch (const ZaError& e) {
      // A file that fails here is recorded and passed over, so one bad drawing does not hide the
      // results of the others. Sections are treated the same way below.
      ADD_FAILURE() << "metadata: code " << int(e.code());
      continue;
    }
    EXPECT_NE(c.findSection(ZaDbFileLiterals::kDwgSectionObjects), nullptr);
    for (const ZaDwgR21FileSection& s : c.sections()) {
      SCOPED_TRACE(s.name);
      Bytes data;
      try {
        c.readSection(s, data);
      } catch (const ZaError& e) {
        ADD_FAILURE() << "section: code " << int(e.code());
        continue;
      }
      ++sectionsRead;
      Bytes packed, unpacked;
      lz.compress(data.data(), data.size(), packed);
      lz.decompress(packed.data(), packed.size(), unpacked, data.size());
      EXPECT_TRUE(unpacked == data) << "R2007 compression round trip";
      // Stays null for sections other than the header and the classes, which then skip the
      // sentinel check.
      const Bytes* sentinel = s.name == ZaDbFileLiterals::kDwgSectionHeader    ? &kHeaderSentinel
                              : s.name == ZaDbFileLiterals::kDwgSectionClasses ? &kClassesSentinel
                                                                               : nullptr;
      if (sentinel) {
        // The comparison below reads 16 bytes of the section whatever its size, so a shorter one
        // has to stop the test first.
        ASSERT_GE(data.size(), 16u);
        EXPECT_TRUE(std::equal(sentinel->begin(), sentinel->end(), data.begin()));
      }
    }
  }
  // More than ten sections per file are needed on average: three files need at least 31. An empty
  // section list would otherwise pass unnoticed.
  EXPECT_GT(sectionsRead, 10 * files.size());
}

TEST(DwgR21Corpus, DamagedCopiesFailCleanly) {
  const auto files = r21Files();
  if (files.empty()) GTEST_SKIP() << "no R2007 DWG files in " ZA_CORPUS_DIR;
  // The list is known not to be empty here, so the iterator may be dereferenced. Each damaged copy
  // is decoded as a whole, and the smallest file keeps that short.
  const fs::path smallest = *std::min_element(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return fs::file_size(a) < fs::file_size(b);
  });
  std::ifstream in(smallest, std::ios::binary);
  const Bytes seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zatest::Mutation m;
  m.rounds = 200;
  m.sanitizedRounds = 30;
  m.headBytes = 0x480;
  m.wordOneIn = 3;
  m.cutOneIn = 6;
  // The callback tells the mutation helper whether the damaged copy still read completely.
  zatest::mutateAndCheck(seed, m, [](const Bytes& file) {
    const ZaResult code = thrownCode([&] {
      ZaDwgR21FileController c(file);
      c.loadMetadata();
      Bytes data;
      for (const ZaDwgR21FileSection& s : c.sections()) c.readSection(s, data);
    });
    // Success is allowed, because damage can fall on bytes that are not read or that the page
    // coding repairs. Other codes than these fail the test and are printed.
    EXPECT_TRUE(code == eOk || code == eDwgNeedsRecovery || code == eDwgCRCError || code == eEndOfFile ||
                code == eDwgObjectImproperlyRead || code == eInvalidInput || code == eInvalidIndex)
        << code;
    return code == eOk;
  });
}

// Each section keeps its name, hash code, page size and encoding, but its pages are coded anew.
// The comparison is therefore between decoded contents, not between file bytes.
TEST(DwgR21Corpus, SectionsWrittenAgainReadBackUnchanged) {
  const auto files = r21Files();
  if (files.empty()) GTEST_SKIP() << "no R2007 DWG files in " ZA_CORPUS_DIR;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZaDwgR21FileController c(file);
    c.loadMetadata();
    ZaDwgR21PagedWriter w(7);
    // Indexed in step with c.sections(). The contents are kept because they are needed again once
    // the new file has been read.
    std::vector<Bytes> data(c.sections().size());
    for (const ZaDwgR21FileSection& s : c.sections())
      w.createSection({s.name, s.hashCode, s.maxPageSize, 0, s.encoding, s.encoding == 4});
    for (std::size_t i = 0; i < data.size(); ++i) {
      c.readSection(c.sections()[i], data[i]);
      w.writeSection(c.sections()[i].name, data[i].data(), data[i].size());
    }
    const Bytes written = w.finish(ZaDwgR18PlainHeader{});
    ZaDwgR21FileController again(written);
    again.loadMetadata();
    for (std::size_t i = 0; i < data.size(); ++i) {
      SCOPED_TRACE(c.sections()[i].name);
      Bytes back;
      // The writer leaves sections without data out of the map, so reading one back by name
      // returns false and `back` stays empty, equal to the empty original.
      EXPECT_EQ(again.readSection(c.sections()[i].name, back), !data[i].empty());
      EXPECT_TRUE(back == data[i]);
    }
  }
}

}  // namespace zatest_ZaDwgR21CorpusTest
