// The R2007 container writer: what it writes reads back through the
// R2007 reader, section for section, with both page codings, pages
// compressed or stored, and a page map that outgrows its reserved pages.
#include <gtest/gtest.h>

#include <random>

#include "dwgio/dwg/paged/ZaDwgR21Crc64.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR21PagedWriterTest {
using Bytes = std::vector<std::uint8_t>;

Bytes r21wBytes(std::size_t n, unsigned seed, unsigned alphabet) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = std::uint8_t(rng() % alphabet);
  return b;
}

// Empty data stands for a section that is set up and written but must not be found when the file
// is read.
struct Written {
  std::string name;
  Bytes data;
};

// All sections are created before the first one is written, and the two lists are matched by name,
// so they may differ in order. The fixed constructor argument keeps the output the same from run
// to run.
Bytes writeAll(const std::vector<ZaDwgR21PagedWriter::SectionSetup>& setups, const std::vector<Written>& sections) {
  ZaDwgR21PagedWriter w(0x1234567890ABCDEFull);
  for (const auto& s : setups) w.createSection(s);
  for (const Written& s : sections) w.writeSection(s.name, s.data.data(), s.data.size());
  return w.finish(ZaDwgR18PlainHeader{});
}

// A failed ASSERT leaves only this helper, so the rest of the calling test still runs.
void expectReadBack(const Bytes& file, const std::vector<Written>& sections) {
  ZaDwgR21FileController c(file);
  c.loadMetadata();
  for (const Written& s : sections) {
    SCOPED_TRACE(s.name);
    Bytes back;
    // The return value tells whether the section was found: it must be false for a section without
    // data.
    ASSERT_EQ(c.readSection(s.name, back), !s.data.empty());
    EXPECT_TRUE(back == s.data || s.data.empty());
  }
}
}  // namespace zatest_ZaDwgR21PagedWriterTest
namespace zatest_ZaDwgR21PagedWriterTest {

TEST(DwgR21PagedWriter, SectionsReadBack) {
  const std::vector<ZaDwgR21PagedWriter::SectionSetup> setups = {
      {"AcDb:AppInfo", 0x3FA0043E, 0x300, 0, 1, false},
      {"AcDb:RevHistory", 0x60A205B3, 0x1000, 0, 4, true},
      {"AcDb:AcDbObjects", 0x674C05A9, 0xF800, 0, 4, true},
      {"AcDb:Template", 0x4A1404CE, 0x400, 0, 4, true},
      {"AcDb:Header", 0x32B803D9, 0x800, 0, 4, true},
  };
  // The sizes cross page borders: 0x301 bytes in pages of 0x300 leave one byte for a second page,
  // and 2 * 0xF800 + 99 bytes need three pages.
  const std::vector<Written> sections = {
      {"AcDb:AppInfo", r21wBytes(0x301, 1, 256)},
      {"AcDb:RevHistory", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"AcDb:AcDbObjects", r21wBytes(2 * 0xF800 + 99, 2, 5)},
      {"AcDb:Template", {}},
      {"AcDb:Header", r21wBytes(0x900, 3, 256)},
  };
  const Bytes file = writeAll(setups, sections);
  expectReadBack(file, sections);
  ZaDwgR21FileController c(file);
  c.loadMetadata();
  EXPECT_EQ(c.findSection("AcDb:Template"), nullptr) << "sections without data are left out of the map";
  EXPECT_EQ(c.findSection("AcDb:Header")->hashCode, 0x32B803D9u);
  EXPECT_EQ(zaDwgR21HeaderCrcStart(272), 0xFC61189A45A9E6E5ull);
  EXPECT_EQ(zaDwgR21SeededStart(0, 232), 0xD51A295DFCE3C3F4ull) << "the pre-release header's start";
}

TEST(DwgR21PagedWriter, PageMapOutgrowingItsReservedPages) {
  // Many small pages make the page map larger than 0x400 bytes coded.
  const std::vector<ZaDwgR21PagedWriter::SectionSetup> setups = {{"AcDb:Handles", 0x3F6E0450, 0x40, 0, 4, true}};
  // 0x40 * 200 + 7 bytes in pages of 0x40 make 201 pages, the last with 7 bytes, and each of them
  // needs its entry in the page map.
  const std::vector<Written> sections = {{"AcDb:Handles", r21wBytes(0x40 * 200 + 7, 9, 256)}};
  const Bytes file = writeAll(setups, sections);
  expectReadBack(file, sections);
}

// Unhiding receives only the hidden word, so the second argument of the hiding call must not
// affect the result. All ones and all zeros are its two extremes.
TEST(DwgR21PagedWriter, HiddenSeedsRoundTrip) {
  for (std::uint32_t v : {0u, 1u, 0x2A5u, 0x3FFu}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(zaDwgR21UnhideSeed(zaDwgR21HideSeed(v, 0xFFFFFFFFFFFFFFFFull)), v);
    EXPECT_EQ(zaDwgR21UnhideSeed(zaDwgR21HideSeed(v, 0)), v);
  }
}

TEST(DwgR21PagedWriter, DamagedBytesOfACodedPageAreCorrectedUpToTheCodesLimit) {
  // One stored (incompressible) 256-byte page: two interleaved blocks, byte
  // i of block j at j + 2i from the page's start.
  const Bytes data = r21wBytes(0x100, 17, 256);
  ZaDwgR21PagedWriter w(3);
  w.createSection({"AcDb:Header", 0x32B803D9, 0x100, 0, 4, true});
  // The section is a single page, and the value returned for it is used as the page's offset in
  // the finished file, to which the damaged places are added.
  const std::size_t page = std::size_t(w.writeSection("AcDb:Header", data.data(), data.size()));
  const Bytes file = w.finish(ZaDwgR18PlainHeader{});
  // Places 0 and 2 are bytes 0 and 1 of block 0, places 1 and 3 the same bytes of block 1. Places
  // 2 * 251 and 2 * 254 are the first and last parity bytes of block 0. Each block can have two
  // bytes corrected, so 0, 2 and 4 together are one too many for block 0.
  struct Row {
    const char* what;
    std::vector<std::size_t> places;  // from the page's start
    bool readable;
  } rows[] = {
      {"two bytes in each block", {0, 2, 1, 3}, true},
      {"two parity bytes of one block", {2 * 251, 2 * 254}, true},
      {"three bytes in one block", {0, 2, 4}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bytes damaged = file;
    // XOR with a value other than zero changes the byte whatever it held, so each place counts as
    // a real error.
    for (std::size_t p : r.places) damaged[page + p] ^= 0xA5;
    ZaDwgR21FileController c(damaged);
    c.loadMetadata();
    Bytes back;
    const ZaResult code = thrownCode([&] { c.readSection("AcDb:Header", back); });
    if (r.readable) {
      EXPECT_EQ(code, eOk);
      EXPECT_EQ(back, data);
    } else {
      // Damage past the limit has to surface as an error and must not hand back wrong bytes.
      EXPECT_EQ(code, eDwgCRCError);
    }
  }
}

}  // namespace zatest_ZaDwgR21PagedWriterTest
