// The container writer: what it writes reads back section for section,
// with the ids, page numbering and header fields of a full save, and the
// plain header block round-trips for every paged version.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR18PagedWriterTest {
using Bytes = std::vector<std::uint8_t>;

Bytes someBytes(std::size_t n, unsigned seed, unsigned alphabet) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = std::uint8_t(rng() % alphabet);
  return b;
}

struct Planned {
  const char* name;
  std::uint32_t pageSize;
  std::uint32_t compression;
  Bytes data;
};
}  // namespace zatest_ZaDwgR18PagedWriterTest
namespace zatest_ZaDwgR18PagedWriterTest {

TEST(DwgR18PagedWriter, SectionsReadBackWithTheFullSaveLayout) {
  Bytes zeroTail = someBytes(0x7400 + 100, 4, 16);
  std::fill(zeroTail.begin() + 0x7400, zeroTail.end(), 0);
  const std::vector<Planned> planned = {
      {"", 0x7400, 2, {}},
      {"AcDb:AppInfo", 0x80, 1, someBytes(0x6B, 1, 256)},
      {"AcDb:AcDbObjects", 0x7400, 2, someBytes(3 * 0x7400 + 17, 2, 7)},
      {"AcDb:Template", 0x7400, 2, zeroTail},
      {"AcDb:Header", 0x7400, 2, someBytes(900, 3, 256)},
  };
  ZaDwgR18PagedWriter w;
  for (const Planned& s : planned) w.createSection(s.name, s.pageSize, s.compression, 0);
  // Written in another order than created.
  for (std::size_t i : {1u, 2u, 3u, 4u, 0u}) w.writeSection(planned[i].name, planned[i].data.data(), planned[i].data.size());
  ZaDwgR18PlainHeader plain;
  plain.version = "AC1032";
  plain.maintenanceVersion = 0x12345;
  plain.codePage = 30;
  const Bytes file = w.finish(plain);

  const std::uint32_t k = 1 + 4 + 1 + 1;  // data pages; the zero tail is not stored
  EXPECT_EQ(w.header().maxPageId, k + 4);
  ZaDwgR18FileController c(file);
  c.loadMetadata();
  EXPECT_EQ(c.header().sectionMapId, std::int32_t(k + 2));
  EXPECT_EQ(c.header().pageMapId, std::int32_t(k + 4));
  EXPECT_EQ(c.header().lastPageId, std::int32_t(k + 4));
  EXPECT_EQ(c.header().headerCopyAddress, file.size() - ZaDwgR18FileHeader::kBlockSize);
  ASSERT_EQ(c.sections().size(), planned.size());
  const std::uint32_t ids[] = {0, 4, 3, 2, 1};
  for (std::size_t i = 0; i < planned.size(); ++i) {
    SCOPED_TRACE(planned[i].name);
    const ZaDwgR18FileSection& s = c.sections()[i];
    EXPECT_EQ(s.name, planned[i].name);
    EXPECT_EQ(s.sectionId, ids[i]);
    Bytes data;
    c.readSection(s, data);
    EXPECT_EQ(data, planned[i].data);
  }
  EXPECT_EQ(c.findSection("AcDb:Template")->pages.size(), 1u) << "the zero tail page is not stored";
  ZaDwgR18PlainHeader back;
  back.read(file.data(), file.size());
  EXPECT_EQ(back.version, "AC1032");
  EXPECT_EQ(back.maintenanceVersion, 0x12345u);
  EXPECT_EQ(back.codePage, 30);
  EXPECT_EQ(back.writerMaintenance, 0x37u);
}

TEST(DwgR18PagedWriter, PlainHeaderOfOlderVersionsKeepsOneByteVersions) {
  ZaDwgR18PlainHeader h;
  h.version = "AC1024";
  h.maintenanceVersion = 6;
  h.previewAddress = 0x1C0;
  h.securityFlags = 4;  // neither bit 0 nor bit 1: written as 0
  h.summaryInfoAddress = 0x220;
  std::uint8_t block[ZaDwgR18PlainHeader::kSize];
  h.write(block);
  ZaDwgR18PlainHeader back;
  back.read(block, sizeof block);
  EXPECT_EQ(back.maintenanceVersion, 6u);
  EXPECT_EQ(back.previewAddress, 0x1C0u);
  EXPECT_EQ(back.securityFlags, 0u);
  EXPECT_EQ(back.summaryInfoAddress, 0x220u);
  EXPECT_EQ(block[0x28], 0x80);
  EXPECT_EQ(std::count(block + 0x30, block + 0x80, 0), 0x50);
  EXPECT_ZA_ERROR(back.read(block, 0x7F), eDwgNeedsRecovery);
}

TEST(DwgR18PagedWriter, MisuseIsRejected) {
  ZaDwgR18PagedWriter w;
  w.createSection("", 0x7400, 2, 0);
  w.createSection("AcDb:SummaryInfo", 0, 1, 0);
  const Bytes data(10, 1);
  EXPECT_ZA_ERROR(w.writeSection("AcDb:Nothing", data.data(), data.size()), eInvalidInput);
  EXPECT_ZA_ERROR(w.writeSection("AcDb:SummaryInfo", data.data(), data.size()), eInvalidInput);
  EXPECT_ZA_ERROR(w.createSection("AcDb:Late", 0x80, 1, 0), eInvalidInput);
}

// The header names the gap tree's root and its outermost nodes: the
// smallest and the largest gap of the tree by size, the root itself when
// it is the only gap.
TEST(DwgR18PagedWriter, IncrementalHeaderNamesTheOutermostGaps) {
  struct Case {
    std::vector<const char*> dropped;
    std::size_t gaps;
  };
  // Dropped in order of falling size, the tree grows down its left side.
  const Case cases[] = {{{"S5", "S3", "S1"}, 3}, {{"S3"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped.front());
    ZaDwgR18PagedWriter full;
    // The last section keeps the gaps off the end of the file.
    const std::uint32_t sizes[] = {0x400, 0x800, 0x80, 0x1000, 0x100, 0x2000, 0x80};
    full.createSection("", 0x7400, 2, 0);
    for (std::size_t i = 0; i < 7; ++i) full.createSection("S" + std::to_string(i), sizes[i], 1, 0);
    for (std::size_t i = 0; i < 7; ++i) {
      const Bytes data = someBytes(sizes[i], unsigned(i), 256);
      full.writeSection("S" + std::to_string(i), data.data(), data.size());
    }
    ZaDwgR18PlainHeader plain;
    plain.version = "AC1032";
    // The controllers look at the bytes they are given: these stay.
    const Bytes first = full.finish(plain);
    ZaDwgR18FileController read(first);
    read.loadMetadata();
    ZaDwgR18PagedWriter again(Bytes(read.fileBytes().begin(), read.fileBytes().end()), read);
    for (const char* name : c.dropped) ASSERT_TRUE(again.dropSection(name));
    const Bytes second = again.finish(plain);
    ZaDwgR18FileController saved(second);
    saved.loadMetadata();
    std::vector<ZaDwgR18PageEntry> gaps;
    for (const ZaDwgR18PageEntry& e : saved.pageList())
      if (e.id < 0) gaps.push_back(e);
    // The section map may take the start of a gap.
    ASSERT_GE(gaps.size(), c.gaps);
    const auto bySize = [](const auto& a, const auto& b) { return a.size < b.size; };
    EXPECT_EQ(saved.header().gapCount, gaps.size());
    EXPECT_EQ(saved.header().leftGapId, std::min_element(gaps.begin(), gaps.end(), bySize)->id);
    EXPECT_EQ(saved.header().rightGapId, std::max_element(gaps.begin(), gaps.end(), bySize)->id);
  }
}

}  // namespace zatest_ZaDwgR18PagedWriterTest
