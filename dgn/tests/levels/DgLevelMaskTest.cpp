// Level masks: the stored record and its 0x5710 cells, the bit array and
// linkage queries and setters in and outside a database, the level-mask
// index table, and the masks of the real-world V8 files against the test's
// own reading of their records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "elements/DgCompoundScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgLevelMaskTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// A stored mask: bit count and words, then the linkage bytes.
Bytes maskRecord(std::uint32_t bitCount, const std::vector<std::uint16_t>& words, const Bytes& linkage = {}) {
  Bytes r(36 + 20, 0);
  r[4] = 99;
  r[7] = 0x44;  // non-model component
  put16(r, 36 + 2, 1);
  put32(r, 36 + 16, bitCount);
  for (std::uint16_t w : words) {
    r.push_back(std::uint8_t(w));
    r.push_back(std::uint8_t(w >> 8));
  }
  put32(r, 12, std::uint32_t(r.size() - 4) / 2);
  r.insert(r.end(), linkage.begin(), linkage.end());
  put32(r, 8, std::uint32_t(r.size() - 4) / 2);
  return r;
}

/// A 0x5710 linkage with these cell words and highest mask index.
Bytes cellLinkage(std::uint32_t highest, const std::vector<std::uint16_t>& words) {
  Bytes l(20, 0);
  put16(l, 4, 1);
  put16(l, 6, 2);
  put32(l, 8, 2);
  put32(l, 12, highest);
  put32(l, 16, std::uint32_t(words.size()));
  for (std::uint16_t w : words) {
    l.push_back(std::uint8_t(w));
    l.push_back(std::uint8_t(w >> 8));
  }
  l.resize((l.size() + 7) & ~std::size_t(7), 0);
  put32(l, 0, (0x5710u << 16) | 0x1000u | std::uint32_t(l.size() / 2 - 1));
  return l;
}

ZaDgLevelMaskPtr readMask(const Bytes& r) {
  ZaDgElementPtr element = zadgElementFromRecord(r.data(), std::uint32_t(r.size()), ZaDg::kFileFiler, 0);
  return ZaDgLevelMask::cast(element.get());
}

Bytes written(const ZaDgElement& element) {
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  element.dgnOut(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

using DgLevelMask = DgModuleTest;

TEST_F(DgLevelMask, StoredRecordReadsAndWritesBack) {
  const Bytes bitsOnly = maskRecord(64, {0xFFFF, 0xFFFD, 0xFFFF, 0xFFFF});
  const Bytes withCells = maskRecord(64, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, cellLinkage(1, {0xAAA9}));
  for (const Bytes* r : {&bitsOnly, &withCells}) {
    ZaDgLevelMaskPtr mask = readMask(*r);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(written(*mask), *r);
  }
  ZaDgLevelMaskPtr bits = readMask(bitsOnly);
  EXPECT_FALSE(bits->rec().getUseLinkageData());
  EXPECT_FALSE(bits->getLevelIsVisible(18u));
  EXPECT_TRUE(bits->getLevelIsVisible(17u));
  EXPECT_TRUE(readMask(withCells)->rec().getUseLinkageData());
}
// ----- The real-world files -----
std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

/// The stored masks of the element chunks of a file, each record whole.
std::vector<Bytes> storedMasks(const DgCfbFile& cfb) {
  std::vector<Bytes> masks;
  for (const auto& [path, bytes] : cfb.streams()) {
    if (!zatest_DgCompoundScan::isElementChunk(path)) continue;
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw))
      if (raw[at + 4] == 99) masks.emplace_back(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
  }
  return masks;
}

/// The cells of a record's first 0x5710 linkage, read by the test:
/// (highest mask index, words); none without one.
bool storedCells(const Bytes& r, std::uint32_t& highest, std::vector<std::uint16_t>& words) {
  std::size_t at = 2 * std::size_t(le32(r, 12)) + 4;
  while (at + 4 <= r.size()) {
    ZaDgAttributeLinkageHeader header;
    header.setLinkageHeaderValue(le32(r, at));
    const std::size_t size = header.getLinkageDataSize();
    if (size == 0) return false;
    if (le16(r, at + 2) == 0x5710 && size >= 20 && at + size <= r.size()) {
      highest = le32(r, at + 12);
      const std::uint32_t count = le32(r, at + 16);
      for (std::uint32_t i = 0; i < count && at + 22 + 2 * i <= at + size; ++i) words.push_back(le16(r, at + 20 + 2 * i));
      return true;
    }
    at += size;
  }
  return false;
}

std::string hexOf(const Bytes& r) {
  std::string hex;
  for (std::uint8_t b : r) {
    char t[4];
    std::snprintf(t, sizeof t, "%02x", b);
    hex += t;
  }
  return hex;
}

TEST_F(DgLevelMask, RealWorldMasksReadTheirBitsAndCells) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t masks = 0, withCells = 0, hiddenBits = 0, hiddenCells = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    if (!cfb.ok()) continue;
    for (const Bytes& r : storedMasks(cfb)) {
      ZaDgLevelMaskPtr mask = readMask(r);
      ASSERT_FALSE(mask.isNull());
      const ZaDgLevelMaskImpl& rec = mask->rec();
      const std::uint32_t bitCount = le32(r, 36 + 16);
      EXPECT_EQ(rec.bitCount(), bitCount);
      EXPECT_EQ(mask->getViewIndex(), le16(r, 36 + 6));
      EXPECT_EQ(mask->getReferenceAttachHandleId(), std::uint64_t(le32(r, 44)) | std::uint64_t(le32(r, 48)) << 32);
      for (std::uint32_t e = 1; e <= bitCount; ++e) {
        const bool bit = (le16(r, 56 + 2 * ((e - 1) >> 4)) >> ((e - 1) & 15) & 1) != 0;
        EXPECT_EQ(rec.getLevelIsVisible(e, false), bit) << e;
        hiddenBits += bit ? 0 : 1;
      }
      std::uint32_t highest = 0;
      std::vector<std::uint16_t> words;
      const bool cells = storedCells(r, highest, words);
      EXPECT_EQ(rec.getUseLinkageData(), cells) << hexOf(r);
      if (cells) {
        ++withCells;
        EXPECT_EQ(rec.linkageData().m_highestIndex, highest);
        ASSERT_EQ(rec.linkageData().m_words.length(), words.size());
        for (std::uint32_t m = 1; m <= highest && ((m - 1) >> 3) < words.size(); ++m) {
          const unsigned shift = 2 * ((m - 1) & 7);
          const bool absent = (words[(m - 1) >> 3] >> (shift + 1) & 1) != 0;
          const bool visible = (words[(m - 1) >> 3] >> shift & 1) != 0;
          EXPECT_EQ(rec.linkageData().isAbsent(m), absent);
          EXPECT_EQ(rec.linkageData().isVisible(m), visible);
          hiddenCells += !absent && !visible ? 1 : 0;
        }
      }
      // The fields come back as stored; the linkages too, though in the
      // order of their ids.
      Bytes back = written(*mask);
      const std::size_t fixed = 2 * std::size_t(le32(r, 12)) + 4;
      ASSERT_EQ(back.size(), r.size());
      EXPECT_TRUE(std::equal(r.begin(), r.begin() + std::ptrdiff_t(fixed), back.begin()));
      ++masks;
    }
  }
  std::printf("level masks: %zu, %zu with cells; %zu hidden bits, %zu hidden cells\n", masks, withCells, hiddenBits,
              hiddenCells);
  EXPECT_GT(masks, 0u);
}
}  // namespace zatest_DgLevelMaskTest
