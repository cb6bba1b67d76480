// The loaders of paged drawings (R2004 and later): every corpus drawing of
// each version loads, its objects read by their classes or kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "../../../fuzz/ZaDwgPagedSeeds.h"

namespace zatest_ZaDwgPagedLoaderTest {
namespace fs = std::filesystem;

using PagedRuntime = DwgLoaderRuntime<DxfRuntime>;

constexpr auto& pagedBytes = dwgFileBytes;

/// Corpus drawings whose first six bytes are `version`.
std::vector<std::string> pagedCorpusFiles(const std::string& version) {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [&](const std::string& head) { return head == version; });
}

using PagedDwg = DwgDrawing;

class PagedCorpus : public ::testing::TestWithParam<const char*> {};

}  // namespace zatest_ZaDwgPagedLoaderTest
namespace zatest_ZaDwgPagedLoaderTest {

// Every object of the map is read, by its class or as a stand-in that
// knows its owner; header, classes and the model space are there.
TEST_P(PagedCorpus, EveryDrawingLoads) {
  PagedRuntime rt;
  std::vector<std::string> files = pagedCorpusFiles(GetParam());
  if (files.empty()) GTEST_SKIP() << "no " << GetParam() << " drawings in " ZA_CORPUS_DIR;
  std::size_t real = 0, kept = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      PagedDwg dwg(pagedBytes(path));
      ASSERT_NE(dwg.loader(), nullptr);
      const ZaDwgFileLoader& l = *dwg.loader();
      EXPECT_EQ(l.realObjects() + l.standIns(), l.objectMap().size());
      EXPECT_EQ(l.ownerless(), 0u);
      EXPECT_FALSE(l.classes().empty());
      EXPECT_FALSE(dwg.db->modelSpaceId().isNull());
      EXPECT_TRUE(l.warnings().empty());
      real += l.realObjects();
      kept += l.standIns();
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  std::cout << GetParam() << ": " << files.size() << " drawings, " << real << " objects read, " << kept
            << " kept\n";
  // Later versions keep more objects of classes not built yet.
  EXPECT_GT(real * 4, kept);
}

INSTANTIATE_TEST_SUITE_P(Versions, PagedCorpus, ::testing::Values("AC1018", "AC1021", "AC1024", "AC1027", "AC1032"));


struct MadeDrawing {
  const char* version;
  zaseeds::Bytes (*make)(ZaDbDatabase* db);
};

const MadeDrawing kMadeDrawings[] = {
    {"AC1018", [](ZaDbDatabase* db) { return zaseeds::pagedR18("AC1018", zaseeds::Kind::r2004, db); }},
    {"AC1021", [](ZaDbDatabase*) { return zaseeds::pagedR21(); }},
    {"AC1024", [](ZaDbDatabase*) { return zaseeds::pagedR18("AC1024", zaseeds::Kind::r2010, nullptr); }},
    {"AC1032", [](ZaDbDatabase*) { return zaseeds::pagedR18("AC1032", zaseeds::Kind::r2013, nullptr); }},
};


// The drawings made for the fuzz seeds load: their one dictionary is read
// by its class, with its owner; cut short they fail with a clear error.
TEST(DwgPagedMade, LoadWholeAndFailCut) {
  PagedRuntime rt;
  for (const MadeDrawing& made : kMadeDrawings) {
    SCOPED_TRACE(made.version);
    ZaSmartPtr<ZaDbDatabase> source = ZaDbDatabase::createObject();
    zaseeds::Bytes bytes = made.make(source.get());
    try {
      PagedDwg dwg(std::string(bytes.begin(), bytes.end()));
      ASSERT_NE(dwg.loader(), nullptr);
      EXPECT_EQ(dwg.loader()->realObjects(), 1u);
      EXPECT_EQ(dwg.loader()->standIns(), 0u);
      EXPECT_EQ(dwg.loader()->recordType(0x20), 42);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
    std::string cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    EXPECT_THROW(PagedDwg{cut}, ZaError);
  }
}


/// Loads `bytes` with check sums off: true when it loads, false for a
/// ZaError; any other exception fails the test.
bool pagedLoadsOrFails(const std::string& bytes) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(s.get(), false);
    if (auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get())) loader->setCrcCheck(false);
    controller->startDbLoading(db.get(), nullptr);
    controller->closeInput();
    return true;
  } catch (const ZaError&) {
    return false;
  }
}


// Paged drawings cut short or with bytes changed, check sums off: each
// loads or fails with a ZaError (the capped run also bounds their memory).
TEST(DwgCorpusMutated, PagedCutAndFlipped) {
  PagedRuntime rt;
  std::size_t tried = 0;
  for (const char* version : {"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
    std::vector<std::string> files = pagedCorpusFiles(version);
    for (std::size_t i = 0; i < files.size() && i < 3; ++i) {
      std::string bytes = pagedBytes(files[i]);
      if (bytes.size() > 200000) continue;  // the smaller drawings cover the same code
      SCOPED_TRACE(files[i]);
      ++tried;
      for (std::size_t cut : {std::size_t(0x80), std::size_t(0x200), bytes.size() / 2}) {
        EXPECT_FALSE(pagedLoadsOrFails(bytes.substr(0, cut))) << "cut at " << cut;
      }
      // The last byte belongs to the header copy, which loading does not need.
      pagedLoadsOrFails(bytes.substr(0, bytes.size() - 1));
      for (std::size_t step = 0; step < 24; ++step) {
        std::string damaged = bytes;
        std::size_t at = (step * 7919 + 13) % damaged.size();
        damaged[at] = char(damaged[at] ^ (0x5A + step));
        pagedLoadsOrFails(damaged);
      }
    }
  }
  if (tried == 0) GTEST_SKIP() << "no paged drawings in " ZA_CORPUS_DIR;
}


/// `textBits` zero bits of texts, the length words (farthest first, each
/// a raw little-endian word) and the flag set: the end of a split record.
std::vector<std::uint8_t> stringTrailer(std::uint64_t textBits, std::vector<std::uint16_t> words,
                                        std::uint64_t& dataBits) {
  std::vector<bool> bits(textBits, false);
  for (std::uint16_t w : words) {
    std::uint16_t raw = std::uint16_t((w >> 8) | (w << 8));
    for (int i = 15; i >= 0; --i) bits.push_back((raw >> i) & 1);
  }
  bits.push_back(true);
  dataBits = bits.size();
  std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) bytes[i / 8] |= std::uint8_t(0x80 >> (i % 8));
  return bytes;
}

struct StringDataCase {
  const char* name;
  std::uint64_t textBits;
  std::vector<std::uint16_t> words;
  bool r2007;
  bool fails;
};


// The string data found backwards from the data size: one length word,
// R2007's whole second word, later versions' 15-bit groups, and lengths
// that reach before the record.
TEST(DwgStringData, FoundFromTheEnd) {
  const StringDataCase cases[] = {
      {"one word", 10, {10}, false, false},
      {"one word, R2007", 10, {10}, true, false},
      {"R2007 second word whole", 0x8003, {0x0001, 0x8003}, true, false},
      {"later 15-bit groups", 0x8003, {0x0001, 0x8003}, false, false},
      // 0x8001 continues in later versions (a 0 group follows) but is a
      // whole word in R2007: (0x8001 << 15) + 3 bits do not fit.
      {"later continuation", 0x8003, {0x0000, 0x8001, 0x8003}, false, false},
      {"R2007 whole word too long", 0x8003, {0x8001, 0x8003}, true, true},
      {"length before the record", 4, {100}, false, true},
  };
  for (const StringDataCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t dataBits = 0;
    std::vector<std::uint8_t> bytes = stringTrailer(c.textBits, c.words, dataBits);
    if (c.fails) {
      EXPECT_THROW(zadwgFindStringData(bytes.data(), bytes.size(), dataBits, c.r2007), ZaError);
      continue;
    }
    ZaDwgStringData found = zadwgFindStringData(bytes.data(), bytes.size(), dataBits, c.r2007);
    EXPECT_EQ(found.start, 0u);
    EXPECT_EQ(found.end, c.textBits);
  }
  // No texts: the flag alone, clear; no data, or data past the bytes.
  std::uint8_t zero = 0;
  ZaDwgStringData none = zadwgFindStringData(&zero, 1, 8, false);
  EXPECT_EQ(none.start, 7u);
  EXPECT_EQ(none.end, 7u);
  EXPECT_THROW(zadwgFindStringData(&zero, 1, 0, false), ZaError);
  EXPECT_THROW(zadwgFindStringData(&zero, 1, 9, false), ZaError);
}

// The preview section of paged drawings: its image positions are file
// offsets. Sizes from the section's directory; a BMP image starts with its
// 40-byte info header, a PNG image with the PNG signature. A save as R2000
// carries a BMP preview; a PNG one, which such files do not hold, is left
// out.
TEST(DwgPagedPreview, ReadAndCarriedIntoR2000) {
  PagedRuntime rt;
  struct Row {
    const char* file;
    std::size_t header, bmp, png;
  };
  const Row rows[] = {{"example_2004.dwg", 80, 31304, 0}, {"example_2018.dwg", 80, 0, 5665}};
  std::size_t tried = 0;
  for (const Row& row : rows) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / row.file;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(row.file);
    DwgDrawing dwg(dwgFileBytes(path));
    const ZaThumbnailImage& preview = dwg.loader()->previewImage();
    EXPECT_EQ(preview.header.size(), row.header);
    EXPECT_EQ(preview.bmp.size(), row.bmp);
    EXPECT_EQ(preview.png.size(), row.png);
    if (preview.hasBmp()) {
      EXPECT_EQ(preview.bmp[0], 40);
    }
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G'};
    if (preview.hasPng()) {
      EXPECT_TRUE(std::equal(signature.begin(), signature.end(), preview.png.begin()));
    }
    std::vector<std::uint8_t> out;
    zadwgSaveAs(dwg.db.get(), ZaDb::kDHL_1015, out, dwg.loader());
    DwgDrawing back(std::string(out.begin(), out.end()));
    ASSERT_NE(back.loader(), nullptr);
    EXPECT_EQ(back.loader()->previewImage().bmp, preview.bmp);
    EXPECT_FALSE(back.loader()->previewImage().hasPng());
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no paged corpus drawings in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDwgPagedLoaderTest
