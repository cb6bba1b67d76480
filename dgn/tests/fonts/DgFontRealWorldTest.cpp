// The font numbers of the real V8 drawings: every number a text, text node,
// font record or text style of a file names (found by the test's own walk
// over the stored records) must resolve through the file's font table to
// its record or to a fallback font. The test prints, per file, each number
// and what it resolved to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "elements/DgCompoundScan.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgFontRealWorldTest {
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::DgCompoundFile;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::isElementChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif
// The corpus sits beside the real-world drawings.
const std::string kCorpus = std::string(kRoot) + "/../corpus";

class DgFontHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

// Where in a record the font numbers sit: after the 36-byte element header
// and the 72-byte display header of texts (type 17) and of text nodes (type
// 7, after the complex header's word count and the node number); after the entry id and the referenced word of
// font records (95/2) and text styles (95/3, the big font after it).
void fontNumbersOf(const Bytes& raw, std::size_t at, std::size_t size, std::set<std::uint32_t>& numbers,
                   std::set<std::uint32_t>& records) {
  const std::uint16_t type = std::uint16_t(raw[at + 4] | raw[at + 5] << 8);
  const std::uint16_t flags = std::uint16_t(raw[at + 6] | raw[at + 7] << 8);
  const std::uint32_t subtype = le32(raw, at + 16);
  auto word = [&](std::size_t offset) -> std::uint32_t { return offset + 4 <= size ? le32(raw, at + offset) : 0; };
  if ((type == 17 || type == 7) && (flags & Dgn8::kHdrDisplayHeader) && size >= 120)
    numbers.insert(word(type == 17 ? 108 : 116));
  if (type == 95 && subtype == 2 && size >= 48) {
    numbers.insert(word(44));
    records.insert(word(44));
  }
  if (type == 95 && subtype == 3 && size >= 52) {
    numbers.insert(word(44));
    if (word(48)) numbers.insert(word(48));
  }
}

std::set<std::uint32_t> storedFontNumbers(const std::string& path, std::set<std::uint32_t>& records) {
  std::set<std::uint32_t> numbers;
  DgCompoundFile file(path);
  for (const auto& stream : file.streams()) {
    if (!isElementChunk(stream.path)) continue;
    const Bytes raw = inflateChunk(stream.bytes);
    for (const auto& [at, size] : chunkRecords(raw)) fontNumbersOf(raw, at, size, numbers, records);
  }
  return numbers;
}

std::vector<std::string> corpusDgnFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus, ec)) {
    std::string name = entry.path().string();
    if (entry.is_regular_file() && name.size() > 4 && name.compare(name.size() - 4, 4, ".dgn") == 0) files.push_back(name);
  }
  return files;
}

const char* kindName(ZaTagFontType kind) {
  switch (kind) {
    case kFontTypeRsc: return "resource";
    case kFontTypeShx: return "SHX";
    case kFontTypeTrueType: return "TrueType";
    case kFontTypeBig: return "big";
    default: return "unknown";
  }
}

class DgFontRealWorld : public DgModuleTest {};

// Catches a font number of a real drawing that finds neither its record
// nor a fallback (a text would then draw without any font).
TEST_F(DgFontRealWorld, EveryFontNumberOfTheV8DrawingsResolves) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  for (const std::string& f : corpusDgnFiles()) files.push_back(f);
  if (files.empty()) GTEST_SKIP() << "no V8 drawings";
  DgFontHost host;
  ZaDgRscFontMap::init(&host);
  std::size_t checked = 0, numbersSeen = 0;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;  // encrypted
    SCOPED_TRACE(path);
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->setAppServices(&host);
    try {
      db->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    } catch (const ZaError&) {
      continue;  // not a V8 file this reader takes
    }
    ++checked;
    std::set<std::uint32_t> records;
    const std::set<std::uint32_t> numbers = storedFontNumbers(path, records);
    const bool hasTable = !db->getFontTable().isNull();
    std::string line = std::filesystem::path(path).filename().string() + (hasTable ? "" : " (no font table)") + ":";
    for (std::uint32_t n : numbers) {
      ++numbersSeen;
      ZaDgFontTableRecordPtr font = ZaDgFontTable::getFont(db.get(), n);
      EXPECT_FALSE(font.isNull()) << "font " << n;
      if (font.isNull()) continue;
      // A number the file's font table holds finds that record itself.
      if (records.count(n) && n > 255) {
        EXPECT_EQ(font->getNumber(), n);
      }
      const std::wstring name = font->getName().c_str();
      char buffer[256];
      std::snprintf(buffer, sizeof buffer, " %u->%s%ls[%s]", n, font->getNumber() == n ? "" : "fallback ", name.c_str(),
                    kindName(font->getType()));
      line += buffer;
    }
    std::printf("%s\n", line.c_str());
  }
  std::printf("%zu files, %zu font numbers\n", checked, numbersSeen);
  EXPECT_GT(checked, 0u);
  ZaDgRscFontMap::uninit();
}

// Catches a text style of a real drawing whose parent chain or font does
// not resolve: each style, and the default style where the file has one,
// gives its effective height and a drawing text style with a font.
TEST_F(DgFontRealWorld, EveryTextStyleOfTheV8DrawingsGivesADrawingStyle) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no V8 drawings";
  DgFontHost host;
  ZaDgRscFontMap::init(&host);
  std::size_t tables = 0, styles = 0, defaults = 0;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;  // encrypted
    SCOPED_TRACE(path);
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->setAppServices(&host);
    try {
      db->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    } catch (const ZaError&) {
      continue;
    }
    ZaDgTextStyleTablePtr table = db->getTextStyleTable();
    if (table.isNull()) continue;
    ++tables;
    std::vector<ZaDgTextStyleTableRecordPtr> found;
    for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step())
      found.push_back(ZaDgTextStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead).get()));
    ZaDgTextStyleTableRecordPtr def = table->getDefaultData();
    if (!def.isNull()) {
      ++defaults;
      found.push_back(def);
    }
    for (const ZaDgTextStyleTableRecordPtr& style : found) {
      ASSERT_FALSE(style.isNull());
      ++styles;
      ZaGiTextStyle gi;
      EXPECT_NO_THROW(style->getGiTextStyle(gi)) << style->getName().c_str();
      const bool hasFont = !gi.ttfdescriptor().fileName().isEmpty() || !gi.ttfdescriptor().typeface().isEmpty();
      EXPECT_TRUE(hasFont) << style->getName().c_str();
      EXPECT_TRUE(std::isfinite(style->getTextHeight()));
    }
  }
  std::printf("%zu text style tables, %zu default styles, %zu styles in all\n", tables, defaults, styles);
  ZaDgRscFontMap::uninit();
}
}  // namespace zatest_DgFontRealWorldTest
